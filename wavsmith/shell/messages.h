// The shell's messages: each one in Russian and English, chosen by LangFlag where shown.
#pragma once

namespace wavsmith {

enum class Msg {
  kIniRead,             // the settings file cannot be read or holds no language item
  kIniWrite,            // the settings file cannot be written
  kLanguageNextStart,   // the language item was stored
  kPathTooLong,         // the command-line path does not fit FilePath
  kLengthTooLarge,      // a duration or point count beyond the storage limit
  kDateStep,            // data correction: a step below 1
  kDateRange,           // data correction: first or last sample outside the signal
  kCoordinateRange,     // typed mouse coordinates: a time outside the signal
  kNoMemory,            // a zone operation could not get its memory
  kZoneTooShort,        // a zone of one sample cannot become a segment
  kPulseOverPeriod,     // pulse train: the length exceeds the period
  kPulsePeriodShort,    // pulse train: a period under 32 samples
  kPulseLengthShort,    // pulse train: a length under 16 samples
  kJoinIncreaseWidth,   // joining: the middle line meets a tangent nowhere
  kJoinChangeWidth,     // joining: an arc gets no sample
};

struct MessagePair {
  const char *english;
  const char *russian;
};

inline constexpr MessagePair kEditorTitle{"Signal editor", "Редактор сигналов"};
inline constexpr MessagePair kCouplingTitle{"Coupling", "Сопряжение"};

MessagePair MessageTexts(Msg msg);
// The text in the language given (english != 0).
inline const char *Pick(const MessagePair &p, int english) { return english != 0 ? p.english : p.russian; }

// Shows the message with the title "Signal editor" in the interface language (gui side).
void ShowEditorMessage(Msg msg);

}  // namespace wavsmith
