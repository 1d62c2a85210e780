// Layout of the parameter rows of the segment panel per component type: which value controls
// and labels each type shows, the descriptions of its rows in both languages, the heights of
// the two stacks and the toggle it uses; plus the type catalogue of the chooser. Plain tables:
// the panel code turns them into control operations.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wavsmith {

// The template copies on the rows, named by template and row. Upper stack (toolbar5): *_5_r;
// lower stack (toolbar6): the rest. Order is fixed: the panel maps each to its handle.
enum class RowCtrl : int {
  FREGUENC_5_0,
  FREGUENC_0,       // upper row 0
  OFFS_5_0,
  PERIOD_KOMP_5_1,
  PERIOD_KOMP_0,    // upper row 1
  KOL_CIKL_5_2,
  FREGUENC_5_2,
  OFFS_5_3,
  PERIOD_KOMP_5_3,
  KOL_CIKL_5_4,
  AMPLITUDA2,       // lower row 0
  UROVENI,
  Urov1,
  DELAY,            // lower row 1
  Urov2,
  BEGIN_FREG,
  DO_IMP,
  FASA,
  DLINA_IMPULS,
  Dt,               // lower row 2
  FASA2,
  END_FREG,
  DLINA_IMP_6_2,
  RING1,
  OFFS_6_2,
  DLINA_FRONTA,
  RING2,            // lower row 3
  DLINA_SREZA,
  OFFS_6_3,
  SKVAJN,
  DLINA_IMP_6_3,
  PICTUREBUTTON11,  // lower row 4: two buttons per toggle
  PICTUREBUTTON12,
  PICTUREBUTTON21,
  PICTUREBUTTON22,
  PICTUREBUTTON31,
  PICTUREBUTTON32,
  PICTUREBUTTON41,
  PICTUREBUTTON42,
  Count,
};
inline constexpr int kRowCtrlCount = static_cast<int>(RowCtrl::Count);

// Stack (5 upper, 6 lower) and row (0..4) of a copy.
struct RowPlace {
  int stack;
  int row;
};
RowPlace PlaceOf(RowCtrl c);

// Row descriptions (the tooltips of the rows).
enum class RowDesc : int {
  None = 0,
  DcVoltage,
  PeakToPeak,
  PulsePeakToPeak,
  PulseAmplitude,
  InitialPhase,
  FinalPhase,
  ShiftVoltage,
  Shift,
  SamplingInterval,
  DutyRatio,
  PulseDuration,
  RiseDuration,
  FallDuration,
  SawtoothDuration,
  InitialAmplitude,
  FinalAmplitude,
  InitialFrequency,
  FinalFrequency,
  SignalDelay,
  TimeConstant,
  Polarity,
  Rising,
  Falling,
  InitialPeriod,
  SignalFrequency,
  SignalPeriod,
  CycleNumber,
  Count,
};
// The description in the interface language (English when langFlag is non-zero).
const char *RowDescText(RowDesc d, int langFlag);

// One row shown: its value control, its description, and the label controls of the panel
// shown beside it (control ids of the segment panel, 0 = none).
struct ShownRow {
  int row;          // 0..4
  RowCtrl ctrl;
  RowDesc desc;
  int label1;
  int label2;
};

// Upper-stack layout of one mode (0..4).
struct UpperLayout {
  const ShownRow *rows;
  std::size_t count;
  bool setsDescriptions;  // mode 4 describes its rows
  int height;             // of the upper host panel
};
// nullptr for a mode outside 0..4.
const UpperLayout *UpperLayoutOf(int mode);

// Layout of one standard type.
struct TypeLayout {
  int upperMode;
  const ShownRow *lower;  // lower rows 0..3 that the type shows
  std::size_t lowerCount;
  int toggle;             // 1..4, 0 none
  RowDesc toggleDesc;     // description of lower row 4 when the type has a toggle
  int lowerHeight;        // of the lower host panel
};
// nullptr for a type outside 1..20.
const TypeLayout *TypeLayoutOf(int type);

// Every label control of the panel that belongs to the rows (texts and the two phase rings).
extern const int kRowLabelCtrls[];
extern const std::size_t kRowLabelCtrlCount;

// The two buttons of toggle t (1..4).
RowCtrl ToggleButton(int toggle, int which /* 0 first, 1 second */);
// Description of lower row 4 after toggle t was set to state s.
RowDesc ToggleDesc(int toggle, int32_t state);

// --- Type catalogue of the chooser ---------------------------------------------------------

inline constexpr int kChooserRows = 51;
// Type code of chooser row r (1-based, 1..51); 0 for a separator or a row out of range.
int ChooserCode(int row);
// Chooser row (1-based) of a type code 1..20; 0 otherwise.
int ChooserRowOf(int code);
// Name of a type as the chooser row shows it: Russian as authored, or English when langFlag is
// non-zero; "" outside 1..20.
const char *CatalogueName(int code, int langFlag = 0);
// A small picture of the type's shape for the first column ("" outside 1..20).
const char *CataloguePicture(int code);

}  // namespace wavsmith
