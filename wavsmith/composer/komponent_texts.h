// Texts of the standard component types: tree names, parameter summaries,
// unit words, toggle glyphs and warnings, English and Russian (UTF-8).
#pragma once

namespace wavsmith::texts {

// Tree names of types 1..20 (index = type - 1).
inline constexpr const char *kTypeNameEn[20] = {
    "DC",
    "SINUS",
    "SINC",
    "SINUS-VERSUS",
    "COSINUS-VERSUS",
    "HAVERSINUS",
    "RECTANG  IMP",
    "ONESIDE  EXP  IMP",
    "TWOSIDE  EXP  IMP",
    "ASYM TRIGON IMP",
    "SYM  TRIGON  IMP",
    "GAUSS  IMP",
    "RECTANG  IMP  SEQ",
    "TRAPEZ  IMP  SEQ",
    "SAWT  IMP  SEQ",
    "TRIGON  IMP  SEQ",
    "LAM",
    "LFM",
    "LPM",
    "WHITE NOISE",
};
// Russian tree names, in the same order as kTypeNameEn: a type reads index type - 1, so type 20
// reads index 19 in either array. Both arrays hold exactly 20 entries, so a type outside 1..20 has
// no name here and must be checked before indexing.
inline constexpr const char *kTypeNameRu[20] = {
    "DC",
    "СИНУСОИДА",
    "SINC",
    "СИНУС-ВЕРЗУС",
    "КОСИНУС-ВЕРЗУС",
    "ГАВЕРСИНУС",
    "ПРЯМОУГ  ИМП",
    "ОДНОСТОРОН  ЭКСП  ИМП",
    "ДВУСТОРОН  ЭКСП  ИМП",
    "НЕСИМ  ТРЕУГ  ИМП",
    "СИММЕТР  ТРЕУГ  ИМП",
    "ГАУССОВ  ИМП",
    "ПОСЛЕД  ПРЯМОУГ  ИМП",
    "ПОСЛЕД  ТРАПЕЦ  ИМП",
    "ПОСЛЕД  ПИЛООБР  ИМП",
    "ПОСЛЕД  ТРЕУГ  ИМП",
    "ЛАМ",
    "ЛЧМ",
    "ЛФМ",
    "Белый шум",
};

// Summary formats of types 1..20 (index = type - 1); the arguments per type
// are listed where the summary is formatted.
inline constexpr const char *kSummaryEn[20] = {
    "Udc=%.2fV",
    "As=%.2fV,   Ph=%.2f%s,   Ush=%.2fV,   Fс=%.1eHz,   Ncyc=%.1f",
    "As=%.2fV",
    "Аs=%.2fV,   Ph=%.2f%s,   Ush=%.2fV,   Fс=%.1eHz,   Ncyc=%.1f",
    "As=%.2fV,   Ph=%.2f%s,   Ush=%.2fV,   Fс=%.1eHz,   Nсус=%.1f",
    "As=%.2fV,   Ph=%.2f%s,   Ush=%.2fV,   Fс=%.1eHz,   Nсус=%.1f",
    "Ai=%.2fV,   di=%.1es,   ti=%.1es,   Ush=%.2fV,   %s",
    "Ai=%.2fV,   di=%.1es,   t=%.1es,   Ush=%.2fV,   %s",
    "Ai=%.2fV,   di=%.1es,   t=%.1es,   Ush=%.2fV",
    "Ai=%.2fV,   di=%.1es,   ti=%.1es,   trs=%.1es,   Ush=%.2fV,   %s",
    "Ai=%.2fV,   di=%.1es,   ti=%.1es,   Ush=%.2fV,   %s",
    "Ai=%.2fV,   di=%.1es,   t=%.1es,   Ush=%.2fV",
    "As=%.2fV,   Ph=%.2f%s,   Ush=%.2fV,   D=%.1f%%,   Fс=%.1eHz,   Nсус=%.1f",
    "As=%.2fV,   ti=%.1es,   trs=%.1es,   tf=%.1es,   Ush=%.2fV,   Fс=%.1eHz,   Nсус=%.1f,   %s",
    "As=%.2fV,   Ph=%.2f%s,   Ush=%.2fV,   ti=%.1es,   Fс=%.1eHz,   Nсус=%.1f",
    "As=%.2fV,   Ph=%.2f%s,   Ush=%.2fV,   Fс=%.1eHz,   Nсус=%.1f",
    "Ainit=%.2fV,   Afin=%.2fV,   Ush=%.2fV,   Fс=%.1eHz,   Nсус=%.1f",
    "As=%.2fV,   Finit: %.1eHz,   Ffin: %.1eHz,   Ush=%.2fV",
    "As=%.2fV,   Phinit.=%.2f%s,   Phfin.=%.2f%s,   Ush=%.2fV,   Fс=%.1eHz,   Nсус=%.1f",
    "As=%.2fV",
};
// Russian summary formats, in the same order as kSummaryEn. At each index the Russian entry must
// take the same arguments, with the same conversions and in the same order, as the English one,
// since one argument list is formatted with whichever language is chosen. A %s takes a phase unit
// word or a toggle glyph, and %% prints a literal percent sign, as in the duty field of type 13.
inline constexpr const char *kSummaryRu[20] = {
    "Udc=%.2fВ",
    "Аc=%.2fВ,   Ph=%.2f%s,   Ucм=%.2fВ,   Fс=%.1eHz,   Nцикл=%.1f",
    "Ac=%.2fВ",
    "Аc=%.2fВ,   Ph=%.2f%s,   Ucм=%.2fВ,   Fс=%.1eHz,   Nцикл=%.1f",
    "Аc=%.2fВ,   Ph=%.2f%s,   Ucм=%.2fВ,   Fс=%.1eГц,   Nцикл=%.1f",
    "Аc=%.2fВ,   Ph=%.2f%s,   Ucм=%.2fВ,   Fс=%.1eГц,   Nцикл=%.1f",
    "Аи=%.2fВ,   dи=%.1ec,   tи=%.1ec,   Uсм=%.2fВ,   %s",
    "Аи=%.2fВ,   dи=%.1ec,   t=%.1ec,   Uсм=%.2fВ,   %s",
    "Аи=%.2fВ,   dи=%.1ec,   t=%.1ec,   Uсм=%.2fВ",
    "Аи=%.2fВ,   dи=%.1ec,   tи=%.1ec,   tфр=%.1eс,   Uсм=%.2fВ,   %s",
    "Аи=%.2fВ,   dи=%.1ec,   tи=%.1ec,   Uсм=%.2fВ,   %s",
    "Аи=%.2fВ,   dи=%.1ec,   t=%.1ec,   Uсм=%.2fВ",
    "Аc=%.2fВ,   Ph=%.2f%s,   Ucм=%.2fВ,   D=%.1f%%,   Fс=%.1eГц,   Nцикл=%.1f",
    "Аc=%.2fВ,   tи=%.1eс,   tфр=%.1eс,   tср=%.1eс,   Ucм=%.2fВ,   Fс=%.1eHz,   Nцикл=%.1f,   %s",
    "Аc=%.2fВ,   Ph=%.2f%s,   Ucм=%.2fВ,   tи=%.1eс,   Fс=%.1eГц,   Nцикл=%.1f",
    "Аc=%.2fВ,   Ph=%.2f%s,   Ucм=%.2fВ,   Fс=%.1eГц,   Nцикл=%.1f",
    "Анач=%.2fВ,   Акон=%.2fВ,   Ucм=%.2fВ,   Fс=%.1eHz,   Nцикл=%.1f",
    "Аc=%.2fВ,   Fнач: %.1eHz,   Fкон: %.1eHz,   Ucм=%.2fВ",
    "Аc=%.2fВ,   Phнач.=%.2f%s,   Phкон.=%.2f%s,   Ucм=%.2fВ,   Fс=%.1eHz,   Nцикл=%.1f",
    "Аc=%.2fВ",
};

// Unit words of a phase ring: degrees (ring value 2) and radians.
inline constexpr const char *kDegreeEn = "degre";
// The radian word is the one shown when the phase ring holds any value other than 2.
inline constexpr const char *kRadianEn = "rad";
// The Russian degree and radian words are chosen by the same ring value as the English pair above.
inline constexpr const char *kDegreeRu = "град";
inline constexpr const char *kRadianRu = "рад";

// Glyphs of the four toggles: [toggle - 1][0] for state 1, [1] for state 0.
inline constexpr const char *kToggleGlyph[4][2] = {
    {"_||_", "|_|"},
    {"/|/|", "|\\|\\"},
    {"|\\_", "_/|"},
    {"/\\", "\\/"},
};

// Warnings of inconsistent parameters: title and text.
inline constexpr const char *kAsymTitleEn = "Error setting parameters";
// Each warning is a title and a text, given in an English and a Russian version, and the version
// shown follows the chosen language. The asymmetric triangular pulse warning is the only one whose
// text names the pulse kind.
inline constexpr const char *kAsymTextEn = "Error setting parameters of asymmetric triangular impulse.";
inline constexpr const char *kAsymTitleRu = "Ошибка задания параметров";
inline constexpr const char *kAsymTextRu = "Ошибка задания параметров несимметричного треугольного импульса.";
// The trapeze warning has a title of its own but the same generic text as the sawtooth warning, in
// both languages.
inline constexpr const char *kTrapezeTitleEn = "Trapeze";
inline constexpr const char *kTrapezeTextEn = "Error setting parameters";
inline constexpr const char *kTrapezeTitleRu = "Трапеция";
inline constexpr const char *kTrapezeTextRu = "Ошибка задания параметров";
// The sawtooth warning differs from the trapeze one only in its title; the English and Russian
// texts repeat the generic one word for word.
inline constexpr const char *kSawTitleEn = "Sawtooth waves";
inline constexpr const char *kSawTextEn = "Error setting parameters";
inline constexpr const char *kSawTitleRu = "Пилообразные волны";
inline constexpr const char *kSawTextRu = "Ошибка задания параметров";

// Names of types 1..20 as the type chooser lists them (index = type - 1).
inline constexpr const char *kCatalogueName[20] = {
    "Напряжение постоянного тока",
    "Синусоидальный сигнал",
    "Кардинальный синус",
    "Синус-верзус",
    "Косинус-верзус",
    "Гаверсинус",
    "Прямоугольный импульс",
    "Односторонний экспоненциальный импульс",
    "Двусторонний экспоненциальный импульс",
    "Несимметричный треугольный импульс",
    "Симметричный треугольный импульс",
    "Гауссов импульс",
    "Последовательность прямоугольных импульсов",
    "Последовательность трапециевидных импульсов",
    "Последовательность пилообразных импульсов",
    "Последовательность треугольных импульсов",
    "Линейно-амплитудная модуляция",
    "Линейно-частотная модуляция",
    "Линейно-фазовая модуляция",
    "Белый шум",
};

}  // namespace wavsmith::texts
