/*
 * Maps each shell message to its English and Russian text as one pair, and the caller picks the
 * language with Pick. The texts are string literals, so the returned pointers stay valid for the
 * whole run.
 */
#include "shell/messages.h"

namespace wavsmith {

MessagePair MessageTexts(Msg msg) {
  // Each enumerator of Msg has its own case, and every case returns directly.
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
    // Shown for the results of edit::CheckDate: kStep for a step below 1, and kRange for the first
    // and last samples out of order or outside 0 .. N - 1.
    case Msg::kDateStep:
      return {"The step must be at least 1; nothing was written.", "Шаг должен быть не меньше 1; ничего не записано."};
    case Msg::kDateRange:
      return {"The first and the last sample must lie within the signal, the first not after the last; "
              "nothing was written.",
              "Первый и последний отсчёты должны лежать в пределах сигнала, первый не дальше последнего; "
              "ничего не записано."};
    case Msg::kCoordinateRange:
      return {"The time must lie within the signal; nothing was written.",
              "Время должно лежать в пределах сигнала; ничего не записано."};
    case Msg::kNoMemory:
      return {"Not enough memory; the signal is unchanged.", "Недостаточно памяти; сигнал не изменён."};
    case Msg::kZoneTooShort:
      return {"The zone must hold at least two samples.", "Зона должна содержать не меньше двух отсчётов."};
    case Msg::kPulseOverPeriod:
      return {"Impulse period must be longer than the duration", "Период импульса должен быть больше длительности"};
    // The 32 and 16 samples here are the same thresholds below which marker::CheckPulse refuses a
    // period or a length.
    case Msg::kPulsePeriodShort:
      return {"The impulse period must be at least 32 samples; the markers are unchanged.",
              "Период импульсов должен быть не меньше 32 отсчётов; маркеры не изменены."};
    case Msg::kPulseLengthShort:
      return {"The impulse duration must be at least 16 samples; the markers are unchanged.",
              "Длительность импульса должна быть не меньше 16 отсчётов; маркеры не изменены."};
    // Shown for joining::Status::kIncreaseWidth; the next case is for kChangeWidth.
    case Msg::kJoinIncreaseWidth:
      return {"Increase the width of the selected coupling zone", "Увеличьте ширину выделенной зоны сопряжения"};
    case Msg::kJoinChangeWidth:
      return {"Change the width of the selected coupling zone", "Измените ширину выделенной зоны сопряжения"};
  }
  // Reached only by a value that matches no enumerator, such as a cast integer, so the function
  // never ends without returning.
  return {"", ""};
}

}  // namespace wavsmith
