// Operator texts of the front panel in both languages, and the language flag that picks them.
#include "message_table.h"

#include <initializer_list>

namespace krtz {

// Msg takes any value other than 1 as Russian.
int LanguageFlag = 0;

namespace {

// One entry of kTexts: a slot index and its text in each language.
struct MessageText {
  int slot;
  const char *russian;
  const char *english;
};

// Slots without an entry stay empty.
constexpr MessageText kTexts[] = {
    {0, "Сообщение оператору", "Message to the operator"},
    {1, "Количество отсчётов в развёртке сигнала превышает объём памяти модуля.", "The number of counts in timebase of the signal exceeds the memory capacity of the mezzanine."},
    {2, "Для развёртки сигнала требуется объём памяти, не предоставляемый системой.", "To sweep the signal requires the amount of memory is not provided by the system."},
    {3, "Ошибка запроса области памяти для генерации.", "The memory area for generation request failed."},
    {4, "Выбор файла для загрузки в канал ГСПФ", "Select file for loadig in AWG channel"},
    {5, "Вами выбран файл с недопустимым расширением.", "Selected file has an illegal extension."},
    {6, "Допустимые расширения файла", "Permissible file extensions"},
    {7, "Сигнал не выбран", "The signal is not selected"},
    {8, "Ошибка установки источника ОЧ", "RF source error"},
    {9, "Ошибка установки источника запуска", "Trigger source setting error"},
    {10, "Ошибка установки задержки воспроизведения", "Run delay setting error"},
    {11, "Ошибка установки режима модулирующего сигнала", "Modulation signal regim setting error"},
    {12, "Ошибка установки параметров модулирующего сигнала", "Modulation signal parametrs setting error"},
    {13, "Ошибка установки параметров канала", "Channel parametrs setting error"},
    {14, "Ошибка установки смещения выходного сигнала", "Output shift setting error"},
    {15, "Ошибка установки обработчика прерываний", "Interruption setting error"},
    {16, "Ошибка установки частоты семплирования", "Sampling frequency setting error"},
    {17, "Ожид.сигнала", "Signal waiting"},
    {18, "Воспроизведение", "Run"},
    {19, "Ожидание", "Wait"},
    {20, "Нет прерывания", "No interruption"},
    {21, "Выбор КРТЗ не произведён", "KRTX not selected"},
    {22, "Инструмент не найден. Управляющая панель запускается в демо-режиме", "KRTX not found. Panel loads in demo-mode"},
    {23, "Запись кодов в РПЗУ и загрузка кодов в контроллер не произведена", "Writing to the FLASH-memory is not made"},
    {24, "Запись кодов в РПЗУ и загрузка кодов в контроллер произведена успешно", "Writing to the FLASH-memory and loading controller is made successfully"},
    {25, "Загрузка кодов в контроллер не произведена", "Loading controller is not made"},
    {26, "Загрузка кодов в контроллер произведена успешно", "Controller loaded successfully"},
    {27, "Коды в РПЗУ и в драйвере совпадают", "Codes in FLASH-memory and the driver is matching"},
    {28, "Коды в РПЗУ и в драйвере не совпадают", "Codes in FLASH-memory and the driver is not matching"},
    {29, "ПЕРИОД", "PERIOD"},
    {30, "ДЛИТ", "DURATION"},
    {31, "СКВАЖНОСТЬ", "PULSE RATIO"},
    {32, "Смена языка произойдет при следующем запуске панели.", "Language changes after next panel load."},
    {33, "tимп", "timp"},
    {34, "СКВАЖ", "Pulse ratio"},
    {35, "Грубо", "Coarse"},
    {36, "Точно", "Exact"},
};

// Its constructor, run once when kFiller is initialized, copies every kTexts entry into both
// language blocks; slots 37 to 49 have no entry and stay all zero bytes, so Msg gives an empty
// string for them.
struct TableFiller {
  TableFiller() {
    for (const MessageText &t : kTexts) {
      CopyMessage(MessageTable[0][t.slot], t.russian);
      CopyMessage(MessageTable[1][t.slot], t.english);
    }
  }
  static void CopyMessage(char (&slot)[kMessageTextSize], const char *text) {
    std::size_t i = 0;
    // Copies at most kMessageTextSize - 1 bytes and always terminates; TextsFit keeps the listed
    // texts from ever being cut here.
    for (; text[i] != '\0' && i + 1 < kMessageTextSize; ++i) slot[i] = text[i];
    slot[i] = '\0';
  }
};

// Every text must fit its slot whole, zero byte included.
constexpr bool TextsFit() {
  // Evaluated at compile time: a slot outside 0 to 49 or a text that does not fit stops the build
  // rather than being cut or written out of bounds.
  for (const MessageText &t : kTexts) {
    if (t.slot < 0 || t.slot >= kMessageSlots) return false;
    for (const char *s : {t.russian, t.english}) {
      std::size_t n = 0;
      while (s[n] != '\0') ++n;
      // n counts UTF-8 bytes, two per Cyrillic letter, and the terminator needs one more.
      if (n + 1 > kMessageTextSize) return false;
    }
  }
  return true;
}
static_assert(TextsFit(), "a message text does not fit its slot");

}  // namespace

// Zero-filled before any dynamic initialization, so kFiller, defined below, writes into a table
// that is already in place.
char MessageTable[2][kMessageSlots][kMessageTextSize] = {};

namespace {
// Exists only for its constructor.
const TableFiller kFiller;
}  // namespace

const char *Msg(int slot) {
  if (slot < 0 || slot >= kMessageSlots) return "";
  // Any flag but 1 gives block 0, so a stray value shows Russian rather than indexing outside the
  // table.
  return MessageTable[LanguageFlag == 1 ? 1 : 0][slot];
}

}  // namespace krtz
