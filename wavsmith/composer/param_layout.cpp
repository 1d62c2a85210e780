// Tables of the parameter rows per component type and of the chooser's catalogue.
#include "composer/param_layout.h"

#include "composer/komponent_texts.h"
#include "ui/wavsmith_uir.h"

namespace wavsmith {
namespace {

using R = RowCtrl;
using D = RowDesc;

// Indexed by the integer value of RowCtrl, so its order must follow the enum, which holds 39
// copies here. Each entry gives the stack (5 upper, 6 lower) and the row 0..4 of that copy.
// Several copies share one place; for example FREGUENC_5_0, FREGUENC_0 and OFFS_5_0 all sit on
// stack 5, row 0, and the layout of the type picks which one is shown.
constexpr RowPlace kPlaces[kRowCtrlCount] = {
    {5, 0}, {5, 0}, {5, 0},                                  // FREGUENC, FREGUENC_0, OFFS
    {5, 1}, {5, 1},                                          // PERIOD_KOMP, PERIOD_KOMP_0
    {5, 2}, {5, 2},                                          // KOL_CIKL, FREGUENC
    {5, 3}, {5, 3},                                          // OFFS, PERIOD_KOMP
    {5, 4},                                                  // KOL_CIKL
    {6, 0}, {6, 0}, {6, 0},                                  // AMPLITUDA2, UROVENI, Urov1
    {6, 1}, {6, 1}, {6, 1}, {6, 1}, {6, 1}, {6, 1},          // DELAY .. DLINA_IMPULS
    {6, 2}, {6, 2}, {6, 2}, {6, 2}, {6, 2}, {6, 2}, {6, 2},  // Dt .. DLINA_FRONTA
    {6, 3}, {6, 3}, {6, 3}, {6, 3}, {6, 3},                  // RING2 .. DLINA_IMP
    {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4},  // toggle buttons
};

// The two language versions of one description; RowDescText returns en for a non-zero langFlag and
// ru otherwise.
struct DescPair {
  const char *en;
  const char *ru;
};
// Indexed by RowDesc value, in enum order: RowDesc::Polarity (21) reads the pair at index 21.
// Entry 0 belongs to None and is never returned, because RowDescText gives "" for index 0.
constexpr DescPair kDesc[static_cast<int>(RowDesc::Count)] = {
    {"", ""},
    {"DC voltage", "Напряжение постоянного тока"},
    {"Peak-to-peak voltage", "Размах сигнала"},
    {"peak-to-peak voltage", "Размах импульса"},
    {"Impulse amplitude", "Амплитуда импульса"},
    {"Initial signal phase", "Начальная фаза сигнала"},
    {"Final signal phase", "Конечная фаза сигнала"},
    {"Shift voltage", "Напряжение смещения"},
    {"Shift", "Сдвиг"},
    {"Sampling interval", "Интервал выборки"},
    {"Duty ratio", "Коэффициент заполнения"},
    {"Impulse duraton", "Длительность импульса"},
    {"Rise duration", "Длительность фронта"},
    {"Fall duration", "Длительность среза"},
    {"Sawtooth pulse duration", "Длительность пилообразного импульса"},
    {"Initial amplitude", "Начальная амплитуда"},
    {"Final amplitude", "Конечная амплитуда"},
    {"Initial frequency", "Начальная частота"},
    {"Final frequency", "Конечная частота"},
    {"Signal delay", "Задержка начала формирования"},
    {"Time constant", "Постоянная времени"},
    {"Polarity", "Полярность"},
    {"Rising", "Возрастающая"},
    {"Falling", "Ниспадающая"},
    {"Initial period", "Начальный период"},
    {"Signal frequency", "Частота сигнала"},
    {"Signal period", "Период сигнала"},
    {"Cycle number", "Количество циклов"},
};

// --- Upper stack ---------------------------------------------------------------------------
constexpr ShownRow kUpper1[] = {
    {0, R::FREGUENC_5_0, D::None, PR_TEXTMSG_10, PR_TEXTMSG_13},
    {1, R::PERIOD_KOMP_5_1, D::None, PR_TEXTMSG_11, PR_TEXTMSG_14},
    {2, R::KOL_CIKL_5_2, D::None, PR_TEXTMSG_12, 0},
};
// Mode 2 shows the three rows of mode 1 and adds the OFFS_5_3 copy on row 3. Modes 1 to 3 carry
// D::None, which matches setsDescriptions being false for them.
constexpr ShownRow kUpper2[] = {
    {0, R::FREGUENC_5_0, D::None, PR_TEXTMSG_10, PR_TEXTMSG_13},
    {1, R::PERIOD_KOMP_5_1, D::None, PR_TEXTMSG_11, PR_TEXTMSG_14},
    {2, R::KOL_CIKL_5_2, D::None, PR_TEXTMSG_12, 0},
    {3, R::OFFS_5_3, D::None, PR_TEXTMSG_91, PR_TEXTMSG_911},
};
// Mode 3 shows only the offset copy on row 0; types 10 and 14 use it.
constexpr ShownRow kUpper3[] = {
    {0, R::OFFS_5_0, D::None, PR_TEXTMSG_61, PR_TEXTMSG_611},
};
// Uses the _0 copies on rows 0 and 1 and the _5_r copies on rows 2 to 4, each with a description.
// It is the one mode with setsDescriptions true; type 19 uses it.
constexpr ShownRow kUpper4[] = {
    {0, R::FREGUENC_0, D::InitialFrequency, PR_TEXTMSG_101, PR_TEXTMSG_13},
    {1, R::PERIOD_KOMP_0, D::InitialPeriod, PR_TEXTMSG_111, PR_TEXTMSG_14},
    {2, R::FREGUENC_5_2, D::SignalFrequency, PR_TEXTMSG_102, PR_TEXTMSG_131},
    {3, R::PERIOD_KOMP_5_3, D::SignalPeriod, PR_TEXTMSG_112, PR_TEXTMSG_141},
    {4, R::KOL_CIKL_5_4, D::CycleNumber, PR_TEXTMSG_121, 0},
};
// The count of a table is taken from its array type at compile time, so a count field cannot drift
// from its rows.
template <std::size_t N>
constexpr std::size_t Len(const ShownRow (&)[N]) {
  return N;
}
// Indexed by mode 0..4, the upperMode of a TypeLayout, and mode 0 shows no upper rows. The height
// is 22 for one row and 23 more for each further row: 68 for three rows, 91 for four, 114 for
// five.
constexpr UpperLayout kUpperModes[5] = {
    {nullptr, 0, false, 0},
    {kUpper1, Len(kUpper1), false, 68},
    {kUpper2, Len(kUpper2), false, 91},
    {kUpper3, Len(kUpper3), false, 22},
    {kUpper4, Len(kUpper4), true, 114},
};

// --- Lower stack ---------------------------------------------------------------------------
constexpr ShownRow kDc[] = {
    {0, R::UROVENI, D::DcVoltage, PR_TEXTMSG_23, PR_TEXTMSG_16},
};
// Shared by types 2, 4, 5, 6 and 16. Row 3 stays empty, so their lower height is 68 (three rows).
constexpr ShownRow kSine[] = {
    {0, R::AMPLITUDA2, D::PeakToPeak, PR_TEXTMSG_15, PR_TEXTMSG_16},
    {1, R::FASA, D::InitialPhase, PR_TEXTMSG_27, PR_RING1},
    {2, R::OFFS_6_2, D::ShiftVoltage, PR_TEXTMSG_19, PR_TEXTMSG_191},
};
// Type 3. Rows 1 and 2 have no label controls (0, 0), only their descriptions.
constexpr ShownRow kSinc[] = {
    {0, R::AMPLITUDA2, D::PeakToPeak, PR_TEXTMSG_15, PR_TEXTMSG_16},
    {1, R::DELAY, D::Shift, 0, 0},
    {2, R::Dt, D::SamplingInterval, 0, 0},
    {3, R::OFFS_6_3, D::ShiftVoltage, PR_TEXTMSG_26, PR_TEXTMSG_261},
};
// The offset sits on row 3 and so uses the OFFS_6_3 copy, which PlaceOf puts on stack 6, row 3.
// Tables with the offset on row 2 use OFFS_6_2 instead.
constexpr ShownRow kRect[] = {  // types 7 and 11
    {0, R::AMPLITUDA2, D::PulsePeakToPeak, PR_TEXTMSG_84, PR_TEXTMSG_16},
    {1, R::DO_IMP, D::SignalDelay, PR_TEXTMSG_24, PR_TEXTMSG_241},
    {2, R::DLINA_IMP_6_2, D::PulseDuration, PR_TEXTMSG_25, PR_TEXTMSG_251},
    {3, R::OFFS_6_3, D::ShiftVoltage, PR_TEXTMSG_26, PR_TEXTMSG_261},
};
// Same copies as kRect except UROVENI on row 0, which holds the pulse amplitude. Row 2 reuses the
// pulse duration copy but is described as a time constant, with label PR_TEXTMSG_99.
constexpr ShownRow kExp[] = {  // types 8, 9, 12
    {0, R::UROVENI, D::PulseAmplitude, PR_TEXTMSG_84, PR_TEXTMSG_16},
    {1, R::DO_IMP, D::SignalDelay, PR_TEXTMSG_24, PR_TEXTMSG_241},
    {2, R::DLINA_IMP_6_2, D::TimeConstant, PR_TEXTMSG_99, PR_TEXTMSG_251},
    {3, R::OFFS_6_3, D::ShiftVoltage, PR_TEXTMSG_26, PR_TEXTMSG_261},
};
// Row 3 shows the DLINA_SREZA copy, described here as the rise duration and labelled
// PR_TEXTMSG_81. There is no offset row, since the offset of type 10 is on the upper stack (mode
// 3).
constexpr ShownRow kAsym[] = {  // type 10
    {0, R::AMPLITUDA2, D::PulsePeakToPeak, PR_TEXTMSG_84, PR_TEXTMSG_16},
    {1, R::DO_IMP, D::SignalDelay, PR_TEXTMSG_24, PR_TEXTMSG_241},
    {2, R::DLINA_IMP_6_2, D::PulseDuration, PR_TEXTMSG_25, PR_TEXTMSG_251},
    {3, R::DLINA_SREZA, D::RiseDuration, PR_TEXTMSG_81, PR_TEXTMSG_221},
};
// The sine rows plus the duty ratio on row 3.
constexpr ShownRow kSquareSeq[] = {  // type 13
    {0, R::AMPLITUDA2, D::PeakToPeak, PR_TEXTMSG_15, PR_TEXTMSG_16},
    {1, R::FASA, D::InitialPhase, PR_TEXTMSG_27, PR_RING1},
    {2, R::OFFS_6_2, D::ShiftVoltage, PR_TEXTMSG_19, PR_TEXTMSG_191},
    {3, R::SKVAJN, D::DutyRatio, PR_TEXTMSG_17, PR_TEXTMSG_171},
};
// No offset row in the lower stack; type 14 takes its offset from upper mode 2, whose row 3 is
// OFFS_5_3.
constexpr ShownRow kTrapeze[] = {  // type 14
    {0, R::AMPLITUDA2, D::PeakToPeak, PR_TEXTMSG_15, PR_TEXTMSG_16},
    {1, R::DLINA_IMPULS, D::PulseDuration, PR_TEXTMSG_20, PR_TEXTMSG_201},
    {2, R::DLINA_FRONTA, D::RiseDuration, PR_TEXTMSG_21, PR_TEXTMSG_211},
    {3, R::DLINA_SREZA, D::FallDuration, PR_TEXTMSG_22, PR_TEXTMSG_221},
};
constexpr ShownRow kSaw[] = {  // type 15
    {0, R::AMPLITUDA2, D::PeakToPeak, PR_TEXTMSG_15, PR_TEXTMSG_16},
    {1, R::FASA, D::InitialPhase, PR_TEXTMSG_27, PR_RING1},
    {2, R::OFFS_6_2, D::ShiftVoltage, PR_TEXTMSG_19, PR_TEXTMSG_191},
    {3, R::DLINA_IMP_6_3, D::SawtoothDuration, PR_TEXTMSG_55, PR_TEXTMSG_551},
};
// Row 0 uses the Urov1 copy and row 1 the Urov2 copy, not AMPLITUDA2.
constexpr ShownRow kLam[] = {  // type 17
    {0, R::Urov1, D::InitialAmplitude, PR_TEXTMSG_71, PR_TEXTMSG_711},
    {1, R::Urov2, D::FinalAmplitude, PR_TEXTMSG_72, PR_TEXTMSG_721},
    {2, R::OFFS_6_2, D::ShiftVoltage, PR_TEXTMSG_19, PR_TEXTMSG_191},
};
constexpr ShownRow kLfm[] = {  // type 18
    {0, R::AMPLITUDA2, D::PeakToPeak, PR_TEXTMSG_15, PR_TEXTMSG_16},
    {1, R::BEGIN_FREG, D::InitialFrequency, PR_TEXTMSG_63, PR_TEXTMSG_631},
    {2, R::END_FREG, D::FinalFrequency, PR_TEXTMSG_64, PR_TEXTMSG_641},
    {3, R::OFFS_6_3, D::ShiftVoltage, PR_TEXTMSG_26, PR_TEXTMSG_261},
};
// The two phase rows are paired with PR_RING1 and PR_RING2 as their second label, one ring for
// each phase.
constexpr ShownRow kLpm[] = {  // type 19
    {0, R::AMPLITUDA2, D::PeakToPeak, PR_TEXTMSG_15, PR_TEXTMSG_16},
    {1, R::FASA, D::InitialPhase, PR_TEXTMSG_96, PR_RING1},
    {2, R::FASA2, D::FinalPhase, PR_TEXTMSG_97, PR_RING2},
    {3, R::OFFS_6_3, D::ShiftVoltage, PR_TEXTMSG_26, PR_TEXTMSG_261},
};
constexpr ShownRow kNoise[] = {
    {0, R::AMPLITUDA2, D::PeakToPeak, PR_TEXTMSG_15, PR_TEXTMSG_16},
};

// Expands to the pointer and the length that fill the lower and lowerCount fields of a TypeLayout.
#define WAVSMITH_ROWS(a) a, Len(a)
// Indexed by type code minus one; the fields are upper mode, lower rows and their count, toggle,
// description of the toggle row, and lower height. For example, type 10 has upper mode 3 (offset
// row only, height 22), the kAsym rows and toggle 4 described as Polarity, and height 114 because
// its toggle fills lower row 4.
constexpr TypeLayout kTypes[20] = {
    {0, WAVSMITH_ROWS(kDc), 0, D::None, 22},              // 1
    {1, WAVSMITH_ROWS(kSine), 0, D::None, 68},            // 2
    {0, WAVSMITH_ROWS(kSinc), 0, D::None, 91},            // 3
    {1, WAVSMITH_ROWS(kSine), 0, D::None, 68},            // 4
    {1, WAVSMITH_ROWS(kSine), 0, D::None, 68},            // 5
    {1, WAVSMITH_ROWS(kSine), 0, D::None, 68},            // 6
    {0, WAVSMITH_ROWS(kRect), 1, D::Polarity, 114},       // 7
    {0, WAVSMITH_ROWS(kExp), 3, D::Rising, 114},          // 8
    {0, WAVSMITH_ROWS(kExp), 0, D::None, 91},             // 9
    {3, WAVSMITH_ROWS(kAsym), 4, D::Polarity, 114},       // 10
    {0, WAVSMITH_ROWS(kRect), 4, D::Polarity, 114},       // 11
    {0, WAVSMITH_ROWS(kExp), 0, D::None, 91},             // 12
    {1, WAVSMITH_ROWS(kSquareSeq), 0, D::None, 91},       // 13
    {2, WAVSMITH_ROWS(kTrapeze), 0, D::None, 91},         // 14
    {1, WAVSMITH_ROWS(kSaw), 2, D::Rising, 113},          // 15
    {1, WAVSMITH_ROWS(kSine), 0, D::None, 68},            // 16
    {1, WAVSMITH_ROWS(kLam), 0, D::None, 68},             // 17
    {0, WAVSMITH_ROWS(kLfm), 0, D::None, 91},             // 18
    {4, WAVSMITH_ROWS(kLpm), 0, D::None, 91},             // 19
    {0, WAVSMITH_ROWS(kNoise), 0, D::None, 22},           // 20
};
#undef WAVSMITH_ROWS

// --- Catalogue -------------------------------------------------------------------------------
// The Russian names are the chooser rows' own (texts::kCatalogueName).
constexpr const char *kCatalogueNamesEn[20] = {
    "DC voltage",
    "Sine",
    "Cardinal sine",
    "Versed sine",
    "Versed cosine",
    "Haversine",
    "Rectangular impulse",
    "One-sided exponential impulse",
    "Two-sided exponential impulse",
    "Asymmetric triangular impulse",
    "Symmetric triangular impulse",
    "Gaussian impulse",
    "Rectangular impulse sequence",
    "Trapezoidal impulse sequence",
    "Sawtooth impulse sequence",
    "Triangular impulse sequence",
    "Linear amplitude modulation",
    "Linear frequency modulation",
    "Linear phase modulation",
    "White noise",
};
// Chooser rows of the types: one separator between two types of a group, three between
// groups, one at each end.
constexpr int kCatalogueRows[20] = {2,  6,  8,  10, 12, 14, 18, 20, 22, 24,
                                    26, 28, 32, 34, 36, 38, 42, 44, 46, 50};
// One picture per type code 1..20, read at code minus one by CataloguePicture.
constexpr const char *kPictures[20] = {
    "▁▁▁", "∿∿", "╌╨╌", "◡◡", "◠◠", "◡◡", "_⊓_", "_|╲_", "_╱╲_", "_╱|_",
    "_╱╲_", "_∩_", "⊓⊓⊓", "⏢⏢", "╱|╱|", "╱╲╱╲", "∿≋", "∿∿∿", "∿∿", "≋≋",
};

}  // namespace

// A value outside the enum gives stack 0 and row -1, which matches no real row.
RowPlace PlaceOf(RowCtrl c) {
  const int i = static_cast<int>(c);
  if (i < 0 || i >= kRowCtrlCount) return {0, -1};
  return kPlaces[i];
}

// None and out-of-range values give "", so a row without a description shows an empty tooltip.
const char *RowDescText(RowDesc d, int langFlag) {
  const int i = static_cast<int>(d);
  if (i <= 0 || i >= static_cast<int>(RowDesc::Count)) return "";
  return langFlag ? kDesc[i].en : kDesc[i].ru;
}

const UpperLayout *UpperLayoutOf(int mode) {
  if (mode < 0 || mode > 4) return nullptr;
  return &kUpperModes[mode];
}

// Type codes run 1..20 and map to kTypes[type - 1]; for example type 7 reads kTypes[6].
const TypeLayout *TypeLayoutOf(int type) {
  if (type < 1 || type > 20) return nullptr;
  return &kTypes[type - 1];
}

// Lists, once each, every label control id that the row tables name, including the two phase
// rings, so a caller can walk all of them in one pass. It holds 53 ids.
const int kRowLabelCtrls[] = {
    PR_TEXTMSG_10,  PR_TEXTMSG_11,  PR_TEXTMSG_12,  PR_TEXTMSG_13,  PR_TEXTMSG_14,  PR_TEXTMSG_15,
    PR_TEXTMSG_16,  PR_TEXTMSG_17,  PR_TEXTMSG_171, PR_TEXTMSG_19,  PR_TEXTMSG_191, PR_TEXTMSG_20,
    PR_TEXTMSG_201, PR_TEXTMSG_21,  PR_TEXTMSG_211, PR_TEXTMSG_22,  PR_TEXTMSG_221, PR_TEXTMSG_23,
    PR_TEXTMSG_24,  PR_TEXTMSG_241, PR_TEXTMSG_25,  PR_TEXTMSG_251, PR_TEXTMSG_26,  PR_TEXTMSG_261,
    PR_TEXTMSG_27,  PR_TEXTMSG_55,  PR_TEXTMSG_551, PR_TEXTMSG_61,  PR_TEXTMSG_611, PR_TEXTMSG_63,
    PR_TEXTMSG_631, PR_TEXTMSG_64,  PR_TEXTMSG_641, PR_TEXTMSG_71,  PR_TEXTMSG_711, PR_TEXTMSG_72,
    PR_TEXTMSG_721, PR_TEXTMSG_81,  PR_TEXTMSG_84,  PR_TEXTMSG_91,  PR_TEXTMSG_911, PR_TEXTMSG_96,
    PR_TEXTMSG_97,  PR_TEXTMSG_99,  PR_TEXTMSG_101, PR_TEXTMSG_102, PR_TEXTMSG_111, PR_TEXTMSG_112,
    PR_TEXTMSG_121, PR_TEXTMSG_131, PR_TEXTMSG_141, PR_RING1,       PR_RING2,
};
// Taken from the array size, so it follows any id added to the list.
const std::size_t kRowLabelCtrlCount = sizeof kRowLabelCtrls / sizeof kRowLabelCtrls[0];

// The buttons follow PICTUREBUTTON11 in pairs, one pair per toggle. For example, toggle 3 with
// which = 1 gives PICTUREBUTTON11 + 4 + 1 = PICTUREBUTTON32. A toggle outside 1..4 is treated as
// toggle 1.
RowCtrl ToggleButton(int toggle, int which) {
  const int first = static_cast<int>(RowCtrl::PICTUREBUTTON11);
  if (toggle < 1 || toggle > 4) toggle = 1;
  return static_cast<RowCtrl>(first + 2 * (toggle - 1) + (which ? 1 : 0));
}

// Toggles 1 and 4 are described as Polarity in every state. Toggles 2 and 3 show Rising for state
// 1 and Falling for any other state, matching the Rising start given to types 8 and 15 in kTypes.
RowDesc ToggleDesc(int toggle, int32_t state) {
  if (toggle == 1 || toggle == 4) return RowDesc::Polarity;
  return state == 1 ? RowDesc::Rising : RowDesc::Falling;
}

// Linear search of the 20 catalogue rows. For example, row 8 gives code 3, while a separator row
// such as 4 or any row not listed gives 0.
int ChooserCode(int row) {
  for (int k = 0; k < 20; ++k)
    if (kCatalogueRows[k] == row) return k + 1;
  return 0;
}

// The inverse of ChooserCode for codes 1..20; for example, code 20 gives row 50.
int ChooserRowOf(int code) { return code >= 1 && code <= 20 ? kCatalogueRows[code - 1] : 0; }

// The Russian name comes from texts::kCatalogueName and the English one from kCatalogueNamesEn,
// both read at code minus one.
const char *CatalogueName(int code, int langFlag) {
  if (code < 1 || code > 20) return "";
  return langFlag ? kCatalogueNamesEn[code - 1] : texts::kCatalogueName[code - 1];
}

const char *CataloguePicture(int code) { return code >= 1 && code <= 20 ? kPictures[code - 1] : ""; }

}  // namespace wavsmith
