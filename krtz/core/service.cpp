/*
 * Converts a DDS register between the eight bytes of its table row and the four 16-bit words the
 * driver takes, and gives each output check its title and cable prompt. The two conversions undo
 * each other exactly.
 */
#include "service.h"

namespace krtz {

std::array<uint16_t, 4> DdsWordsFromBytes(const std::array<uint8_t, 8> &bytes) {
  std::array<uint16_t, 4> words{};
  for (int k = 0; k < 4; ++k)
    words[k] = static_cast<uint16_t>(bytes[7 - 2 * k] + 256 * bytes[6 - 2 * k]);
  return words;
}

std::array<uint8_t, 8> DdsBytesFromWords(const std::array<uint16_t, 4> &words) {
  std::array<uint8_t, 8> bytes{};
  for (int k = 0; k < 4; ++k) {
    bytes[7 - 2 * k] = static_cast<uint8_t>(words[k] & 0xFF);
    bytes[6 - 2 * k] = static_cast<uint8_t>(words[k] >> 8);
  }
  return bytes;
}

std::string OutputCheckTitle(int k) { return "Проверка ОК отключен " + std::to_string(k); }

const char *OutputCheckPrompt(int k) {
  switch (k) {
    case 1:
      return "Подключите кабель \"SMB-SMB\" ЖРЛВ.685661.009 к соединителям модуля \"ГФ ВЫХОД\" и \"КОНТРОЛЬ\"";
    case 2:
      return "Подключите кабель \"SMB-SMB\" ЖРЛВ.685661.009 к соединителям модуля \"ГСПФ ВЫХОД\" и \"КОНТРОЛЬ\"";
    case 3:
      return "Подключите первый кабель \"SMB-SMB\" ЖРЛВ.685661.009 к соединителям модуля \"ГСПФ ВХ МОДУЛ\" и \"ГФ "
             "ВЫХОД\"\nПодключите второй кабель \"SMB-SMB\" ЖРЛВ.685661.009 к соединителям модуля \"ГСПФ ВЫХОД\" и "
             "\"КОНТРОЛЬ\"";
    case 4:
      return "Подключите первый кабель \"SMB-SMB\" ЖРЛВ.685661.009 к соединителям модуля \"ГСПФ МАРКЕР1\" и \"ГФ ВХ "
             "МОДУЛ\"\nПодключите второй кабель \"SMB-SMB\" ЖРЛВ.685661.009 к соединителям модуля \"ГСПФ МАРКЕР2\" и "
             "\"ЗАПУСК\"";
    case 5:
      return "Подключите кабель \"SMB-SMB\" ЖРЛВ.685661.009 к соединителям модуля \"ГФ ВЫХОД\" и \"ОЧ\"";
    // A number outside 1 .. 5 gives an empty prompt, while the title still carries the number.
    default:
      return "";
  }
}

}  // namespace krtz
