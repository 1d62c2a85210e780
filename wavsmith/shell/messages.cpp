#include "shell/messages.h"

namespace wavsmith {

MessagePair MessageTexts(Msg msg) {
  switch (msg) {
    case Msg::kIniRead:
      return {"Ini-file reading error", "Ошибка чтения ini-файла"};
    case Msg::kIniWrite:
      return {"Ini-file writing error", "Ошибка записи в ini-файл"};
    case Msg::kLanguageNextStart:
      return {"Language changes after next panel load.", "Смена языка произойдет при следующем запуске панели."};
    case Msg::kPathTooLong:
      return {"The file path is longer than 259 characters; the file is not loaded.",
              "Путь к файлу длиннее 259 символов; файл не загружен."};
    case Msg::kLengthTooLarge:
      return {"The signal cannot be longer than 5000009 points.",
              "Длина сигнала не может превышать 5000009 точек."};
  }
  return {"", ""};
}

}  // namespace wavsmith
