// Panel, control and menu constants of the editor's user-interface resource "wavsmith.uir"
// (defined in wavsmith_uir.cpp). Plain constants: usable from Qt-free code.
#pragma once

namespace wavsmith {

// Panels
enum WavsmithPanel {
  MP = 1,          // main window
  ABOUT = 2,       // version
  PR = 3,          // segment forming window
  PZ = 4,          // host of the zone menu (never shown)
  PZ2 = 5,         // zone edge label
  PZ3 = 6,         // time hint
  PZ7 = 7,         // time and value hint
  IMAGES = 8,      // hidden template panel: icons and template controls
  MARK = 9,        // marker pulse-train dialog
  KURSORY = 10,    // cursor coordinates
  PAN1 = 11,       // formula shift dialog
  PAN2 = 12,       // cover panel
  PAN3 = 13,       // formula function dialog
  PM = 14,         // wait message
  PK = 15,         // channel choice
  DATE = 16,       // data correction
  PTB = 17,        // toolbar host (main toolbar, composer toolbar)
  PTB5 = 18,       // host of one-button toolbars
  PTB6 = 19,       // host of parameter rows
  PVF = 20,        // standard-function chooser
  KURSORY_2 = 21,  // second cursor panel of the resource, not used
};

// MP
enum {
  MP_GRAPH_6 = 2,
  MP_KoordX_6 = 3,
  MP_KoordX_4 = 4,
  MP_GRAPH_5 = 5,
  MP_GRAPH_4 = 6,
  MP_DIGGRAPH2 = 14,
  MP_KoordX_2 = 15,
  MP_DIGGRAPH1 = 16,
  MP_GRAPH_2 = 17,
  MP_GRAPH = 18,
  MP_KoordX = 19,
  MP_TEXTMSG_6 = 24,
  MP_CANVAS = 25,
  MP_TEXTMSG_3 = 26,
  MP_KoordY = 27,
  MP_M2 = 30,
  MP_M1 = 31,
  MP_TIMER = 32,
  MP_TEXTMSG11 = 33,
  MP_TEXTMSG21 = 34,
  MP_TEXTMSG12 = 35,
  MP_TEXTMSG22 = 36,
};
// Marker views by track: whole track, visible window.
inline constexpr int MP_GRAPH22[2] = {MP_GRAPH_5, MP_GRAPH_6};
inline constexpr int MP_DIGGRAPH[2] = {MP_DIGGRAPH1, MP_DIGGRAPH2};

// ABOUT
enum { ABOUT_CLOSE = 2, ABOUT_SOFT_VERSION = 3, ABOUT_TEXTMSG = 4 };

// PR
enum {
  PR_TABLE = 2,
  PR_KoordX = 3,
  PR_KOL_TOCH = 4,
  PR_CLOSE = 5,
  PR_C_15 = 6,      // keypad "^"
  PR_C_14 = 7,      // "/"
  PR_FORMULA = 8,
  PR_C_13 = 9,      // "*"
  PR_C_12 = 10,     // "-"
  PR_C_11 = 11,     // "+"
  PR_C_36 = 12,     // "+/-"
  PR_C_26 = 13,     // "."
  PR_C_25 = 14,     // "0"
  PR_C_24 = 15,     // "9"
  PR_C_23 = 16,     // "8"
  PR_PERIOD_DISKR = 24,
  PR_C_22 = 33,     // "7"
  PR_C_21 = 34,
  PR_C_20 = 35,
  PR_C_19 = 36,
  PR_C_18 = 37,
  PR_COMMANDBUTTON_11 = 38,   // "<- BS"
  PR_COMMANDBUTTON_5 = 39,    // clear the formula
  PR_C_17 = 40,
  PR_COMMANDBUTTON_6 = 41,    // apply the formula
  PR_C_16 = 42,
  PR_C_35 = 43,
  PR_C_33 = 44,
  PR_C_32 = 45,
  PR_C_34 = 46,
  PR_C_31 = 47,
  PR_C_8 = 48,
  PR_C_7 = 49,
  PR_C_6 = 50,
  PR_C_5 = 51,
  PR_C_120 = 52,    // "F"
  PR_C_119 = 53,    // "D( ; )"
  PR_C_116 = 54,
  PR_C_4 = 55,
  PR_C_3 = 56,
  PR_C_2 = 57,
  PR_C_1 = 58,
  PR_KoordY = 59,
  PR_COMMANDBUTTON_7 = 62,    // add the standard component
  PR_VSTAVKA_2 = 64,
  PR_VSTAVKA_1 = 65,
  PR_DLINA_SCHKALY = 66,
  PR_GRAPH = 68,
  PR_COMMANDBUTTON_10 = 69,
  PR_COMMANDBUTTON_9 = 70,
  PR_COMMANDBUTTON_8 = 71,
  PR_COMMANDBUTTON = 72,
  PR_KOL = 75,
  PR_TREE = 76,
  PR_CHECKBOX = 84,
  PR_DECORATION_5 = 85,
  PR_DECORATION_6 = 86,
  PR_DELET_SEGM = 87,
  PR_DELET_K_0 = 88,
  PR_C_115 = 187,
  PR_PICTUREBUTTON2 = 188,
  PR_PICTUREBUTTON1 = 189,
  PR_CHECKBOX_2 = 191,
  PR_RING2 = 192,
  PR_RING1 = 193,
  // Symbol and unit labels of the parameter rows (shown per component type).
  PR_TEXTMSG_10 = 200,
  PR_TEXTMSG_11,
  PR_TEXTMSG_12,
  PR_TEXTMSG_13,
  PR_TEXTMSG_14,
  PR_TEXTMSG_15,
  PR_TEXTMSG_16,
  PR_TEXTMSG_17,
  PR_TEXTMSG_171,
  PR_TEXTMSG_19,
  PR_TEXTMSG_191,
  PR_TEXTMSG_20,
  PR_TEXTMSG_201,
  PR_TEXTMSG_21,
  PR_TEXTMSG_211,
  PR_TEXTMSG_22,
  PR_TEXTMSG_221,
  PR_TEXTMSG_23,
  PR_TEXTMSG_24,
  PR_TEXTMSG_241,
  PR_TEXTMSG_25,
  PR_TEXTMSG_251,
  PR_TEXTMSG_26,
  PR_TEXTMSG_261,
  PR_TEXTMSG_27,
  PR_TEXTMSG_55,
  PR_TEXTMSG_551,
  PR_TEXTMSG_61,
  PR_TEXTMSG_611,
  PR_TEXTMSG_63,
  PR_TEXTMSG_631,
  PR_TEXTMSG_64,
  PR_TEXTMSG_641,
  PR_TEXTMSG_71,
  PR_TEXTMSG_711,
  PR_TEXTMSG_72,
  PR_TEXTMSG_721,
  PR_TEXTMSG_81,
  PR_TEXTMSG_84,
  PR_TEXTMSG_91,
  PR_TEXTMSG_911,
  PR_TEXTMSG_96,
  PR_TEXTMSG_97,
  PR_TEXTMSG_99,
  PR_TEXTMSG_101,
  PR_TEXTMSG_102,
  PR_TEXTMSG_111,
  PR_TEXTMSG_112,
  PR_TEXTMSG_121,
  PR_TEXTMSG_131,
  PR_TEXTMSG_141,
  PR_TEXTMSG_LAST,
};
// Component rows of PR, slot k at index k: name buttons (keys "K%d" of the keypad), delete
// buttons, colour fields, edit toggles.
inline constexpr int kKomponRows = 15;
inline constexpr int PR_C[kKomponRows] = {32, 31, 30, 29, 28, 27, 26, 25, 23, 22, 21, 20, 19, 18, 17};
inline constexpr int PR_DELETE_K[kKomponRows] = {100, 101, 102, 103, 104, 105, 106, 107,
                                                 108, 109, 110, 111, 112, 113, 114};
inline constexpr int PR_COLOR_K[kKomponRows] = {120, 121, 122, 123, 124, 125, 126, 127,
                                                128, 129, 130, 131, 132, 133, 134};
inline constexpr int PR_RED_K[kKomponRows] = {140, 141, 142, 143, 144, 145, 146, 147,
                                              148, 149, 150, 151, 152, 153, 154};

// PZ2, PZ3, PZ7
enum { PZ2_NUMERIC = 2 };
enum { PZ3_RING = 2 };
enum { PZ7_RING2 = 2, PZ7_RING1 = 3 };

// IMAGES: templates, icons and the two toolbar backgrounds
enum {
  IMAGES_AMPLITUDA = 2,
  IMAGES_DLINA_SCHKALY = 3,
  IMAGES_KOL_TOCH = 4,
  IMAGES_CHASTOTA_DISKR = 5,
  IMAGES_KoordXX = 6,
  IMAGES_KoordYY = 7,
  IMAGES_FREGUENC = 8,
  IMAGES_FREGUENC_0 = 9,
  IMAGES_OFFS = 10,
  IMAGES_PERIOD_KOMP = 11,
  IMAGES_PERIOD_KOMP_0 = 12,
  IMAGES_KOL_CIKL = 13,
  IMAGES_AMPLITUDA2 = 14,
  IMAGES_UROVENI = 15,
  IMAGES_Urov1 = 16,
  IMAGES_DELAY = 17,
  IMAGES_Urov2 = 18,
  IMAGES_BEGIN_FREG = 19,
  IMAGES_DO_IMP = 20,
  IMAGES_FASA = 21,
  IMAGES_DLINA_IMPULS = 22,
  IMAGES_Dt = 23,
  IMAGES_FASA2 = 24,
  IMAGES_END_FREG = 25,
  IMAGES_DLINA_IMP = 26,
  IMAGES_RING1 = 27,
  IMAGES_DLINA_FRONTA = 28,
  IMAGES_RING2 = 29,
  IMAGES_DLINA_SREZA = 30,
  IMAGES_SKVAJN = 31,
  IMAGES_PICTUREBUTTON11 = 40,
  IMAGES_PICTUREBUTTON12 = 41,
  IMAGES_PICTUREBUTTON21 = 42,
  IMAGES_PICTUREBUTTON22 = 43,
  IMAGES_PICTUREBUTTON31 = 44,
  IMAGES_PICTUREBUTTON32 = 45,
  IMAGES_PICTUREBUTTON41 = 46,
  IMAGES_PICTUREBUTTON42 = 47,
  IMAGES_OSN1 = 67,     // background of a switched-off one-button toolbar
  IMAGES_CANVAS = 68,   // background of a switched-on one-button toolbar
  IMAGES_MM_5 = 105,
  IMAGES_MM_6 = 106,
  IMAGES_MM_11 = 111,
  IMAGES_MM_13 = 113,
  IMAGES_MM_16 = 116,
  IMAGES_MM_17 = 117,
  IMAGES_MM_18 = 118,
  IMAGES_MM_19 = 119,
  IMAGES_MM_25 = 125,   // background of the parameter rows
  IMAGES_MM_26 = 126,   // background of the main toolbar
  IMAGES_MM_27 = 127,
  IMAGES_MM_28 = 128,
  IMAGES_MM_31 = 131,
  IMAGES_MM_32 = 132,
  IMAGES_MM_33 = 133,
  IMAGES_MM_34 = 134,
  IMAGES_MM_35 = 135,
  IMAGES_MM_36 = 136,
  IMAGES_MM_37 = 137,
  IMAGES_MM_38 = 138,
  IMAGES_MM_39 = 139,
  IMAGES_MM_40 = 140,
  IMAGES_MM_42 = 142,
  IMAGES_MM_43 = 143,
};

// MARK
enum { MARK_CLOSE = 2, MARK_DLINA_MARKER = 3, MARK_PERIOD_MARKER = 4, MARK_COMMANDBUTTON = 7 };

// KURSORY (and the unused KURSORY_2 of the same shape)
enum {
  KURSORY_CLOSE = 2,
  KURSORY_COLOR_2 = 4,
  KURSORY_COLOR_1 = 5,
  KURSORY_X1 = 8,
  KURSORY_Y1 = 9,
  KURSORY_Y2 = 10,
  KURSORY_Y12 = 11,
  KURSORY_X12 = 12,
  KURSORY_X2 = 13,
};

// PAN1, PAN3
enum { PAN1_SDVIG2 = 2, PAN1_ADDformula = 3, PAN1_SDVIG1 = 4, PAN1_RING2 = 5, PAN1_RING = 6, PAN1_VYXOD = 9 };
enum { PAN3_ADDformula = 2, PAN3_VYXOD = 4, PAN3_FUNCTIJA = 5 };

// PM, PK
enum { PM_TEXTMSG = 2 };
enum { PK_KANAL = 2, PK_CLOSE = 5 };

// DATE
enum { DATE_DX = 3, DATE_X2 = 6, DATE_X1 = 7, DATE_Y = 8, DATE_COMMANDBUTTON = 9, DATE_CLOSE = 10 };

// PVF
enum { PVF_TABLE = 2, PVF_QUIT = 3, PVF_CANVAS = 4, PVF_TEXTMSG_2 = 5 };

// Menu bars
enum { MENUBAR = 1, MENUBAR2 = 2 };
enum {
  MENUBAR_FILE = 2,
  MENUBAR_FILE_ZAGR_FILE = 3,
  MENUBAR_FILE_SOXR_FILE = 4,
  MENUBAR_FILE_SEPARATOR = 5,
  MENUBAR_FILE_EXIT = 6,
  MENUBAR_SEGMENT22 = 7,
  MENUBAR_KOORDIN = 8,
  MENUBAR_DAT = 9,
  MENUBAR_OPCII = 10,
  MENUBAR_OPCII_KRATN = 11,
  MENUBAR_OPCII_LIBRE = 12,
  MENUBAR_OPCII_LIBRE_SUBMENU = 13,
  MENUBAR_OPCII_LIBRE_R = 14,
  MENUBAR_OPCII_LIBRE_A = 15,
  MENUBAR_ABOUT = 16,
  MENUBAR_ABOUT_PANEL = 17,
  MENUBAR_ABOUT_VERS = 18,
};
enum {
  MENUBAR2_SIGNAL = 2,
  MENUBAR2_SIGNAL_DELETE = 3,
  MENUBAR2_SIGNAL_COPY = 4,
  MENUBAR2_ZONA = 5,
  MENUBAR2_ZONA_DELETE = 6,
  MENUBAR2_ZONA_COPY = 7,
  MENUBAR2_ZONA_PASTE = 8,
  MENUBAR2_ZONA_WAVSMITH = 9,
};

inline constexpr const char *kResourceName = "wavsmith.uir";
inline constexpr const char *kLanguageFile = "wavsmith_english.lwl";
inline constexpr const char *kSettingsFile = "wavsmith.ini";

}  // namespace wavsmith

struct Resource;
namespace wavsmith {
// The editor's resource (panels and menu bars), built once on first use.
const ::Resource &WavsmithResource();
// Registers the resource with uikit under kResourceName (idempotent).
void RegisterWavsmithResource();
}  // namespace wavsmith
