// The editor's user-interface resource "wavsmith.uir": every panel and both menu bars, authored
// in Russian. English labels come from wavsmith_english.lwl.
#include "ui/wavsmith_uir.h"

#include <string>

#include "uikit/graph.h"
#include "uikit/resource_helpers.h"
#include "uikit/uikit.h"

namespace wavsmith {
namespace {

// Background of PAN2.
constexpr int kPanelGrey = 0xD4D0C8;
// Every graph built through Graph gets this background, the digital tracks included.
constexpr int kGraphBlack = 0x000000;
// 1024 of these periods make 819.2e-9 s, the default window and segment length used below; it is
// one period of the first rate of CHASTOTA_DISKR, 1 / 1.25E9.
constexpr double kDt = 8e-10;             // sampling period at the default rate
// Used as the largest count and, times kDt, as the largest time: 5000009 * 8e-10 ≈ 4.0e-3 s.
constexpr double kMaxPoints = 5000009.0;  // largest point count
// Columns of the chooser and of the type table: picture, blank, type name (the longest name
// whole, "Последовательность трапециевидных импульсов"), type code.
constexpr int kChooserColumns[4] = {60, 10, 340, 40};

using uikit_res::Ctrl;
using uikit_res::Int;
using uikit_res::Num;

// The shown text comes from `text`; the label handed to Ctrl stays empty.
CtrlDef Text(int id, const char *name, const char *text, int top, int left, int width, int height = 16,
             const char *callback = nullptr) {
  CtrlDef c = Ctrl(id, CTRL_TEXT_MSG, name, "", top, left, width, height, callback);
  c.text = text;
  return c;
}

// The label is passed both as the control's label and as its text.
CtrlDef Button(int id, const char *name, const char *label, int top, int left, int width, int height,
               const char *callback) {
  CtrlDef c = Ctrl(id, CTRL_COMMAND_BUTTON, name, label, top, left, width, height, callback);
  c.text = label;
  return c;
}

// Serves both kinds of graph; kind defaults to CTRL_GRAPH, and the digital tracks pass
// CTRL_DIGITAL_GRAPH.
CtrlDef Graph(int id, const char *name, int top, int left, int width, int height, const char *callback,
              CtrlKind kind = CTRL_GRAPH) {
  CtrlDef c = Ctrl(id, kind, name, "", top, left, width, height, callback);
  c.bgColor = kGraphBlack;
  return c;
}

// A graph whose cursors only mirror the times of the main graph's cursors: vertical lines.
CtrlDef TimeMirror(CtrlDef c) {
  c.crossHair = VAL_VERTICAL_LINE;
  return c;
}

// Every picture is 32 x 23, and image names a picture registered by icons.cpp under the same name.
CtrlDef Picture(int id, const char *name, const char *image, int top, int left) {
  CtrlDef c = Ctrl(id, CTRL_PICTURE, name, "", top, left, 32, 23);
  c.image = image;
  return c;
}

// Sets mode to 0 and leaves everything else as given.
CtrlDef Indicator(CtrlDef c) {
  c.mode = 0;
  return c;
}

// Seconds and hertz of the signal's scale (down to fractions of a nanosecond): shown as a
// mantissa 1 .. 999 with an exponent in thousands, "819.2E-9", with `precision` digits after
// the point.
CtrlDef Engineering(CtrlDef c, int precision) {
  // Replaces whatever precision the control had, so for these controls the precision given to Num
  // is overridden.
  c.format = VAL_ENGINEERING_FORMAT;
  c.precision = precision;
  return c;
}

// ------------------------------------------------------------------------------------------
// MP: the main window. The main toolbar runs across the top, the one-button toolbars down the
// left edge; the main graph takes the middle (plot area about 750 x 387), the marker window
// views below it, then the horizontal scroll bar (made at start-up), the overview and the two
// whole-track views.
PanelDef MakeMP() {
  // PanelDef fields in order: id, constant name, title, top, left, width, height, panel callback
  // and controls.
  PanelDef p{MP, "MP", "Редактор сигналов", 40, 20, 1000, 836, "CloseCallback", {}};
  auto &c = p.controls;
  // A slide from 0 to 1 in steps of 0.001, 1001 positions. M2 below is a copy that changes only
  // its id, name, top and callback, so both slides share range, width and left edge.
  CtrlDef m1 = Ctrl(MP_M1, CTRL_SLIDE, "M1", "", 60, 94, 762, 14, "CollbakCursor1");
  m1.minValue = 0;
  m1.maxValue = 1;
  m1.increment = 0.001;
  c.push_back(m1);
  CtrlDef m2 = m1;
  m2.id = MP_M2;
  m2.constName = "M2";
  m2.top = 75;
  m2.callback = "CollbakCursor2";
  c.push_back(m2);
  // The main graph spans rows 90..510; the marker views start two pixels below it.
  c.push_back(Graph(MP_GRAPH, "GRAPH", 90, 50, 812, 420, "CollbakGraf"));
  // Marker views of the visible window: the zone overlay spans both tracks, the digital views
  // lie on it, one band per track.
  c.push_back(TimeMirror(Graph(MP_GRAPH_2, "GRAPH_2", 512, 50, 812, 104, "CollbacGGrafDDD")));
  // Nothing places cursors on the digital views: they carry none.
  CtrlDef track1 = Graph(MP_DIGGRAPH1, "DIGGRAPH1", 514, 50, 812, 48, "CollbacGGrafDDD", CTRL_DIGITAL_GRAPH);
  // Both tracks are built with no cursors.
  track1.numCursors = 0;
  c.push_back(track1);
  CtrlDef track2 = Graph(MP_DIGGRAPH2, "DIGGRAPH2", 564, 50, 812, 48, "CollbacGGrafDDD", CTRL_DIGITAL_GRAPH);
  track2.numCursors = 0;
  c.push_back(track2);
  // The horizontal scroll bar of the main graph is created at start-up at top 90 + 420 + 123.
  c.push_back(TimeMirror(Graph(MP_GRAPH_4, "GRAPH_4", 654, 50, 812, 86, "CollbacPanorama")));
  // GRAPH_5 takes rows 742..786 and GRAPH_6 rows 788..832, within the panel's 836.
  c.push_back(TimeMirror(Graph(MP_GRAPH_5, "GRAPH_5", 742, 50, 812, 44, "CollbacGGrafDDD")));
  c.push_back(TimeMirror(Graph(MP_GRAPH_6, "GRAPH_6", 788, 50, 812, 44, "CollbacGGrafDDD")));
  // Whole-signal marker selection at the left of the whole-track views.
  CtrlDef canvas = Ctrl(MP_CANVAS, CTRL_CANVAS, "CANVAS", "", 742, 4, 42, 90, "CollbakMarkAll");
  canvas.bgColor = 0xC8D0D8;
  c.push_back(canvas);
  c.push_back(Text(MP_TEXTMSG_6, "TEXTMSG_6", "M1", 756, 12, 26, 16, "CollbakMarkAll"));
  c.push_back(Text(MP_TEXTMSG_3, "TEXTMSG_3", "M2", 802, 12, 26, 16, "CollbakMarkAll"));
  // Coordinate scales and readouts in the right-hand column.
  c.push_back(Indicator(Engineering(Num(MP_KoordX, "KoordX", "X, с", 110, 880, 110, 0, 0, 819.2e-9, kDt, 10), 4)));
  c.push_back(Indicator(Num(MP_KoordY, "KoordY", "Y, В", 160, 880, 110, 0, -0.5, 0.5, 0.001, 4)));
  c.push_back(Indicator(Engineering(Num(MP_KoordX_2, "KoordX_2", "X, с", 530, 880, 110, 0, 0, 819.2e-9, kDt, 10), 4)));
  c.push_back(Indicator(Engineering(Num(MP_KoordX_4, "KoordX_4", "X, с", 668, 880, 110, 0, 0, 819.2e-9, kDt, 10), 4)));
  c.push_back(Indicator(Engineering(Num(MP_KoordX_6, "KoordX_6", "X, с", 712, 880, 110, 0, 0, 819.2e-9, kDt, 10), 4)));
  c.push_back(Text(MP_TEXTMSG11, "TEXTMSG11", "Маркер 1", 580, 880, 110));
  c.push_back(Text(MP_TEXTMSG21, "TEXTMSG21", "Маркер 2", 598, 880, 110));
  c.push_back(Text(MP_TEXTMSG12, "TEXTMSG12", "Маркер 1", 756, 880, 110));
  c.push_back(Text(MP_TEXTMSG22, "TEXTMSG22", "Маркер 2", 802, 880, 110));
  // A zero-sized timer, disabled at first, with a 0.05 s interval.
  CtrlDef timer = Ctrl(MP_TIMER, CTRL_TIMER, "TIMER", "", 0, 0, 0, 0, "CollbakTimer");
  timer.interval = 0.05;
  timer.enabled = 0;
  c.push_back(timer);
  return p;
}

PanelDef MakeABOUT() {
  // No panel callback; the CLOSE button carries the closing handler.
  PanelDef p{ABOUT, "ABOUT", "О программе", 200, 300, 360, 170, nullptr, {}};
  p.controls.push_back(Text(ABOUT_TEXTMSG, "TEXTMSG", "Редактор сигналов генератора", 20, 20, 320, 18));
  // The version field starts empty and has mode 0.
  CtrlDef v = Ctrl(ABOUT_SOFT_VERSION, CTRL_STRING, "SOFT_VERSION", "Версия", 70, 120, 120, 20);
  v.mode = 0;
  v.text = "";
  p.controls.push_back(v);
  p.controls.push_back(Button(ABOUT_CLOSE, "CLOSE", "Закрыть", 125, 140, 80, 24, "ClosePanelCallback"));
  return p;
}

// Parameter-row labels of PR: symbol at the left of a row, unit at its right.
struct RowLabel {
  int id;
  const char *name;
  const char *text;
  int top;
  int left;
};

PanelDef MakePR() {
  PanelDef p{PR, "PR", "Формирование сегментов  -  СЕГМЕНТ 1", 30, 10, 1056, 840, nullptr, {}};
  auto &c = p.controls;
  // The composer toolbar (toolbar11) takes the top 29 pixels.
  // Segment graph and its coordinates.
  c.push_back(Graph(PR_GRAPH, "GRAPH", 34, 8, 600, 290, nullptr));
  c.push_back(Indicator(Engineering(Num(PR_KoordX, "KoordX", "X, с", 330, 30, 110, 0, 0, 819.2e-9, kDt, 10), 4)));
  c.push_back(Indicator(Num(PR_KoordY, "KoordY", "Y, В", 330, 160, 110, 0, -0.5, 0.5, 0.001, 4)));
  CtrlDef del = Button(PR_DELET_SEGM, "DELET_SEGM", "Очистить график", 330, 480, 126, 22, "CollbakDeleteSegm");
  c.push_back(del);
  // Segment length and the insertion into the signal.
  c.push_back(Engineering(Num(PR_DLINA_SCHKALY, "DLINA_SCHKALY", "Длительность сегмента, с", 52, 630, 150, 819.2e-9, kDt,
                  819.2e-9, kDt, 10, "CollbakParamSegm"), 4));
  // At least one point, at most kMaxPoints; shares CollbakParamSegm with the duration field.
  c.push_back(Int(PR_KOL_TOCH, "KOL_TOCH", "Точек в сегменте", 52, 800, 110, 1024, 1, kMaxPoints,
                  "CollbakParamSegm"));
  // The period text "0.8E-9" is kDt in seconds; mode 0 and a grey background.
  CtrlDef period = Ctrl(PR_PERIOD_DISKR, CTRL_TEXT_BOX, "PERIOD_DISKR", "Период дискретизации, с", 100, 630, 150, 22);
  period.text = "0.8E-9";
  period.mode = 0;
  period.bgColor = 0xE0E0E0;
  c.push_back(period);
  // The insertion place in seconds (up to 1 s) and in points (up to kMaxPoints) share
  // CollbakParamVstavka.
  c.push_back(Engineering(Num(PR_VSTAVKA_1, "VSTAVKA_1", "Позиция вставки, с", 148, 630, 150, 0, 0, 1.0, kDt, 10,
                  "CollbakParamVstavka"), 4));
  CtrlDef v2 = Int(PR_VSTAVKA_2, "VSTAVKA_2", "Позиция вставки, точек", 148, 800, 110, 0, 0, kMaxPoints,
                   "CollbakParamVstavka");
  c.push_back(v2);
  // Default, minimum and maximum are all 1, so the count starts fixed at 1.
  c.push_back(Num(PR_KOL, "KOL", "Число сегментов", 196, 630, 110, 1, 1, 1, 1, 2, "CollbakKolSegm"));
  c.push_back(Button(PR_COMMANDBUTTON, "COMMANDBUTTON", "Вставить", 196, 800, 90, 24, "PaketInput"));
  c.push_back(Button(PR_COMMANDBUTTON_8, "COMMANDBUTTON_8", "Заменить", 196, 898, 90, 24, "PaketReplase"));
  c.push_back(Button(PR_COMMANDBUTTON_9, "COMMANDBUTTON_9", "В начало", 236, 630, 90, 24, "CollbakSTART"));
  // Both step buttons share CollbakSchag; the handler has only the control to tell them apart.
  c.push_back(Button(PR_PICTUREBUTTON1, "PICTUREBUTTON1", "<<", 236, 728, 40, 24, "CollbakSchag"));
  c.push_back(Button(PR_PICTUREBUTTON2, "PICTUREBUTTON2", ">>", 236, 774, 40, 24, "CollbakSchag"));
  c.push_back(Button(PR_COMMANDBUTTON_10, "COMMANDBUTTON_10", "В конец", 236, 820, 90, 24, "CollbakSTOP"));
  CtrlDef zone = Ctrl(PR_CHECKBOX_2, CTRL_TOGGLE_BUTTON, "CHECKBOX_2", "Показать зону вставки", 276, 630, 180, 20,
                      "CollbakKomponent");
  c.push_back(zone);
  c.push_back(Button(PR_CLOSE, "CLOSE", "Закрыть", 306, 898, 90, 24, "ClosePanelCallback"));

  // Component list: the tree and fifteen rows of controls beside it. The tree shows its six
  // columns whole, with room for its vertical scroll bar.
  CtrlDef tree = Ctrl(PR_TREE, CTRL_TREE, "TREE", "", 362, 8, 862, 262, "CollbakTree");
  tree.columns = {"Имя", "Тип", "Параметры", "", "", ""};
  tree.columnWidths = {61, 151, 435, 48, 57, 90};
  c.push_back(tree);
  CtrlDef all = Ctrl(PR_CHECKBOX, CTRL_TOGGLE_BUTTON, "CHECKBOX", "Все", 338, 300, 60, 18, "CollbakAll");
  c.push_back(all);
  // Starts hidden.
  CtrlDef delAll = Button(PR_DELET_K_0, "DELET_K_0", "Удалить все", 340, 860, 100, 18, "CollbakDeleteAllK");
  delAll.visible = 0;
  c.push_back(delAll);
  // These four tables hold kKomponRows entries and give 15 names each; a larger kKomponRows would
  // leave null names in the last rows, a smaller one would not compile.
  static const char *kNames[kKomponRows] = {"C_100", "C_101", "C_102", "C_103", "C_104", "C_105", "C_106", "C_107",
                                            "C_108", "C_109", "C_110", "C_111", "C_112", "C_113", "C_114"};
  static const char *kDelete[kKomponRows] = {"DELET_K_1",  "DELET_K_2",  "DELET_K_3",  "DELET_K_4",  "DELET_K_5",
                                             "DELET_K_6",  "DELET_K_7",  "DELET_K_8",  "DELET_K_9",  "DELET_K_10",
                                             "DELET_K_11", "DELET_K_12", "DELET_K_13", "DELET_K_14", "DELET_K_15"};
  static const char *kColour[kKomponRows] = {"COLOR_K_1",  "COLOR_K_2",  "COLOR_K_3",  "COLOR_K_4",  "COLOR_K_5",
                                             "COLOR_K_6",  "COLOR_K_7",  "COLOR_K_8",  "COLOR_K_9",  "COLOR_K_10",
                                             "COLOR_K_11", "COLOR_K_12", "COLOR_K_13", "COLOR_K_14", "COLOR_K_15"};
  static const char *kEdit[kKomponRows] = {"RED_K_1",  "RED_K_2",  "RED_K_3",  "RED_K_4",  "RED_K_5",
                                           "RED_K_6",  "RED_K_7",  "RED_K_8",  "RED_K_9",  "RED_K_10",
                                           "RED_K_11", "RED_K_12", "RED_K_13", "RED_K_14", "RED_K_15"};
  // Row k stands at 364 + 17k; the last, k = 14, at 602..618, within the tree's rows 362..624.
  for (int k = 0; k < kKomponRows; ++k) {
    const int top = 364 + 17 * k;
    // Across a row: name button 876..920, delete 924..946, colour 950..990 and edit toggle
    // 994..1052, all to the right of the tree, which ends at 870. Every control of a row starts
    // hidden.
    CtrlDef name = Button(PR_C[k], kNames[k], "K", top, 876, 44, 16, "CollbakFormulaStr");
    name.visible = 0;
    c.push_back(name);
    CtrlDef d = Button(PR_DELETE_K[k], kDelete[k], "X", top, 924, 22, 16, "CollbakDeleteK");
    d.visible = 0;
    c.push_back(d);
    CtrlDef col = Ctrl(PR_COLOR_K[k], CTRL_COLOR_NUMERIC, kColour[k], "", top, 950, 40, 16, "CollbakColorK");
    col.visible = 0;
    c.push_back(col);
    CtrlDef e = Ctrl(PR_RED_K[k], CTRL_TOGGLE_BUTTON, kEdit[k], "Ред.", top, 994, 58, 16, "CollbakRedakt");
    e.visible = 0;
    e.bgColor = 0xFFFFFF;  // the colour the list gives a toggle that is off
    c.push_back(e);
  }

  // Formula area: the text box, the keypad and the apply button.
  c.push_back(Ctrl(PR_DECORATION_5, CTRL_DECORATION, "DECORATION_5", "", 632, 4, 470, 204));
  CtrlDef formula = Ctrl(PR_FORMULA, CTRL_TEXT_BOX, "FORMULA", "Формула", 640, 10, 456, 40, "CollbakFormulaStr3");
  formula.text = "";
  c.push_back(formula);
  struct Key {
    int id;
    const char *name;
    const char *label;
  };
  // A 4 x 10 grid of keys; cells holding id 0 are empty and skipped, so no real key may have id 0.
  static const Key kKeys[4][10] = {
      {{PR_C_1, "C_1", "sin"}, {PR_C_2, "C_2", "cos"}, {PR_C_3, "C_3", "tg"}, {PR_C_4, "C_4", "ctg"},
       {PR_C_5, "C_5", "ln"}, {PR_C_6, "C_6", "log10"}, {PR_C_7, "C_7", "exp"}, {PR_C_8, "C_8", "sqrt"},
       {PR_C_116, "C_116", "H"}, {PR_C_115, "C_115", "d"}},
      {{PR_C_22, "C_22", "7"}, {PR_C_23, "C_23", "8"}, {PR_C_24, "C_24", "9"}, {PR_C_11, "C_11", "+"},
       {PR_C_12, "C_12", "-"}, {PR_C_34, "C_34", "("}, {PR_C_35, "C_35", ")"}, {PR_C_31, "C_31", "pi"},
       {PR_C_32, "C_32", "e"}, {PR_C_33, "C_33", "x"}},
      {{PR_C_19, "C_19", "4"}, {PR_C_20, "C_20", "5"}, {PR_C_21, "C_21", "6"}, {PR_C_13, "C_13", "*"},
       {PR_C_14, "C_14", "/"}, {PR_C_15, "C_15", "^"}, {PR_C_36, "C_36", "+/-"}, {PR_C_119, "C_119", "D( ; )"},
       {PR_C_120, "C_120", "F"}, {0, nullptr, nullptr}},
      {{PR_C_16, "C_16", "1"}, {PR_C_17, "C_17", "2"}, {PR_C_18, "C_18", "3"}, {PR_C_25, "C_25", "0"},
       {PR_C_26, "C_26", "."}, {0, nullptr, nullptr}, {0, nullptr, nullptr}, {0, nullptr, nullptr},
       {0, nullptr, nullptr}, {0, nullptr, nullptr}},
  };
  for (int r = 0; r < 4; ++r) {
    for (int k = 0; k < 10; ++k) {
      const Key &key = kKeys[r][k];
      if (key.id == 0) continue;
      // Most keys use CollbakFormulaStr; the "D( ; )" key goes to CollbakSdvig, "F" to
      // CollbakFunctijaF, and "+/-" gets no callback.
      const char *cb = "CollbakFormulaStr";
      if (key.id == PR_C_119) cb = "CollbakSdvig";
      if (key.id == PR_C_120) cb = "CollbakFunctijaF";
      if (key.id == PR_C_36) cb = nullptr;
      // Key (r, k) stands at top 688 + 26r, left 10 + 45k; the "x" key (1, 9) takes columns
      // 415..457, inside the frame that ends at 474.
      c.push_back(Button(key.id, key.name, key.label, 688 + 26 * r, 10 + 45 * k, 42, 23, cb));
    }
  }
  // Row 766 is the fourth key row (688 + 3 * 26); its five keys end at 232, so these two buttons
  // follow them.
  c.push_back(Button(PR_COMMANDBUTTON_11, "COMMANDBUTTON_11", "<- BS", 766, 244, 70, 23, "FormulaDeleteSimvol"));
  c.push_back(Button(PR_COMMANDBUTTON_5, "COMMANDBUTTON_5", "Очистить", 766, 320, 70, 23, "FormulaDelete"));
  c.push_back(Button(PR_COMMANDBUTTON_6, "COMMANDBUTTON_6", "Применить формулу", 800, 10, 170, 26, "ttttttttt"));

  // Standard-function area: the type table and the two stacks of parameter rows (toolbars
  // toolbar5 at left 505 and toolbar6 at left 700, both from top 679).
  c.push_back(Ctrl(PR_DECORATION_6, CTRL_DECORATION, "DECORATION_6", "", 632, 478, 518, 204));
  // One row without column headers, its name column as wide as the longest type name.
  CtrlDef table = Ctrl(PR_TABLE, CTRL_TABLE, "TABLE", "", 638, 484, 506, 36, "CollbakVyborFunk");
  table.columns = {"", "", "Тип", "Код"};
  table.columnWidths = {kChooserColumns[0], kChooserColumns[1], kChooserColumns[2], kChooserColumns[3]};
  table.columnLabels = 0;
  c.push_back(table);
  // Shares the button row at 808 with nothing else in the area.
  c.push_back(Button(PR_COMMANDBUTTON_7, "COMMANDBUTTON_7", "Добавить", 808, 890, 100, 24, "SignInput"));
  // Symbol labels of the upper rows stand left of 505, their units between the stacks; symbols
  // of the lower rows stand left of 700, their units right of the rows.
  constexpr int kRow = 23;
  constexpr int kTop = 682;
  // The upper rows are 116 pixels wide (their periods need it), so what stands right of them
  // stands 16 pixels further right than in a layout of 100-pixel rows.
  constexpr int kUpperUnits = 624, kLowerSymbols = 656, kLowerUnits = 804;
  // Several labels share one place, such as F, Fн and Uсм on upper row 0; every label starts
  // hidden.
  static const RowLabel kLabels[] = {
      {PR_TEXTMSG_10, "TEXTMSG_10", "F", kTop, 484},
      {PR_TEXTMSG_101, "TEXTMSG_101", "Fн", kTop, 484},
      {PR_TEXTMSG_61, "TEXTMSG_61", "Uсм", kTop, 476},
      {PR_TEXTMSG_13, "TEXTMSG_13", "Гц", kTop, kUpperUnits},
      {PR_TEXTMSG_611, "TEXTMSG_611", "В", kTop, kUpperUnits},
      {PR_TEXTMSG_11, "TEXTMSG_11", "T", kTop + kRow, 484},
      {PR_TEXTMSG_111, "TEXTMSG_111", "Tн", kTop + kRow, 484},
      {PR_TEXTMSG_14, "TEXTMSG_14", "с", kTop + kRow, kUpperUnits},
      {PR_TEXTMSG_12, "TEXTMSG_12", "N", kTop + 2 * kRow, 484},
      {PR_TEXTMSG_102, "TEXTMSG_102", "F", kTop + 2 * kRow, 484},
      {PR_TEXTMSG_131, "TEXTMSG_131", "Гц", kTop + 2 * kRow, kUpperUnits},
      {PR_TEXTMSG_91, "TEXTMSG_91", "Uсм", kTop + 3 * kRow, 476},
      {PR_TEXTMSG_911, "TEXTMSG_911", "В", kTop + 3 * kRow, kUpperUnits},
      {PR_TEXTMSG_112, "TEXTMSG_112", "T", kTop + 3 * kRow, 484},
      {PR_TEXTMSG_141, "TEXTMSG_141", "с", kTop + 3 * kRow, kUpperUnits},
      {PR_TEXTMSG_121, "TEXTMSG_121", "N", kTop + 4 * kRow, 484},
      // Lower stack, row 0
      {PR_TEXTMSG_23, "TEXTMSG_23", "U", kTop, kLowerSymbols},
      {PR_TEXTMSG_15, "TEXTMSG_15", "Uрр", kTop, kLowerSymbols},
      {PR_TEXTMSG_84, "TEXTMSG_84", "Uи", kTop, kLowerSymbols},
      {PR_TEXTMSG_71, "TEXTMSG_71", "Uн", kTop, kLowerSymbols},
      {PR_TEXTMSG_16, "TEXTMSG_16", "В", kTop, kLowerUnits},
      {PR_TEXTMSG_711, "TEXTMSG_711", "В", kTop, kLowerUnits},
      // row 1
      {PR_TEXTMSG_27, "TEXTMSG_27", "φн", kTop + kRow, kLowerSymbols},
      {PR_TEXTMSG_96, "TEXTMSG_96", "φн", kTop + kRow, kLowerSymbols},
      {PR_TEXTMSG_24, "TEXTMSG_24", "tз", kTop + kRow, kLowerSymbols},
      {PR_TEXTMSG_20, "TEXTMSG_20", "tи", kTop + kRow, kLowerSymbols},
      {PR_TEXTMSG_72, "TEXTMSG_72", "Uк", kTop + kRow, kLowerSymbols},
      {PR_TEXTMSG_63, "TEXTMSG_63", "Fн", kTop + kRow, kLowerSymbols},
      {PR_TEXTMSG_241, "TEXTMSG_241", "с", kTop + kRow, kLowerUnits},
      {PR_TEXTMSG_201, "TEXTMSG_201", "с", kTop + kRow, kLowerUnits},
      {PR_TEXTMSG_721, "TEXTMSG_721", "В", kTop + kRow, kLowerUnits},
      {PR_TEXTMSG_631, "TEXTMSG_631", "Гц", kTop + kRow, kLowerUnits},
      // row 2
      {PR_TEXTMSG_19, "TEXTMSG_19", "Uсм", kTop + 2 * kRow, kLowerSymbols},
      {PR_TEXTMSG_25, "TEXTMSG_25", "tи", kTop + 2 * kRow, kLowerSymbols},
      {PR_TEXTMSG_99, "TEXTMSG_99", "τ", kTop + 2 * kRow, kLowerSymbols},
      {PR_TEXTMSG_21, "TEXTMSG_21", "tф", kTop + 2 * kRow, kLowerSymbols},
      {PR_TEXTMSG_64, "TEXTMSG_64", "Fк", kTop + 2 * kRow, kLowerSymbols},
      {PR_TEXTMSG_97, "TEXTMSG_97", "φк", kTop + 2 * kRow, kLowerSymbols},
      {PR_TEXTMSG_191, "TEXTMSG_191", "В", kTop + 2 * kRow, kLowerUnits},
      {PR_TEXTMSG_251, "TEXTMSG_251", "с", kTop + 2 * kRow, kLowerUnits},
      {PR_TEXTMSG_211, "TEXTMSG_211", "с", kTop + 2 * kRow, kLowerUnits},
      {PR_TEXTMSG_641, "TEXTMSG_641", "Гц", kTop + 2 * kRow, kLowerUnits},
      // row 3
      {PR_TEXTMSG_26, "TEXTMSG_26", "Uсм", kTop + 3 * kRow, kLowerSymbols},
      {PR_TEXTMSG_81, "TEXTMSG_81", "tф", kTop + 3 * kRow, kLowerSymbols},
      {PR_TEXTMSG_17, "TEXTMSG_17", "Kз", kTop + 3 * kRow, kLowerSymbols},
      {PR_TEXTMSG_22, "TEXTMSG_22", "tс", kTop + 3 * kRow, kLowerSymbols},
      {PR_TEXTMSG_55, "TEXTMSG_55", "tи", kTop + 3 * kRow, kLowerSymbols},
      {PR_TEXTMSG_261, "TEXTMSG_261", "В", kTop + 3 * kRow, kLowerUnits},
      {PR_TEXTMSG_221, "TEXTMSG_221", "с", kTop + 3 * kRow, kLowerUnits},
      {PR_TEXTMSG_171, "TEXTMSG_171", "%", kTop + 3 * kRow, kLowerUnits},
      {PR_TEXTMSG_551, "TEXTMSG_551", "с", kTop + 3 * kRow, kLowerUnits},
  };
  // Each label is 34 x 18 and starts hidden.
  for (const RowLabel &l : kLabels) {
    CtrlDef t = Text(l.id, l.name, l.text, l.top, l.left, 34, 18);
    t.visible = 0;
    c.push_back(t);
  }
  // Phase units of the initial and final phase rows.
  for (int k = 0; k < 2; ++k) {
    // RING1 stands on lower row 1 (top 705), RING2 on row 2 (top 728), both in the units column at
    // 804.
    CtrlDef r = Ctrl(k == 0 ? PR_RING1 : PR_RING2, CTRL_RING, k == 0 ? "RING1" : "RING2", "",
                     kTop + (k == 0 ? 1 : 2) * kRow, kLowerUnits, 64, 20);
    // Two items valued 1 and 2; the first is selected.
    r.items = {{"рад", 1}, {"град", 2}};
    r.value = 1;
    r.visible = 0;
    c.push_back(r);
  }
  return p;
}

// A child panel with no title bar, no title, no callback and no controls, placed at 0, 0.
PanelDef MakeSmallChild(int id, const char *name, int width, int height) {
  PanelDef p{id, name, "", 0, 0, width, height, nullptr, {}};
  p.titleBar = 0;
  return p;
}

PanelDef MakePZ() {
  // 4 x 4 pixels, with CloseCallback as its panel callback.
  PanelDef p = MakeSmallChild(PZ, "PZ", 4, 4);
  p.callback = "CloseCallback";
  return p;
}

PanelDef MakePZ2() {
  // 66 x 20 with a pale yellow background; its one readout fills it.
  PanelDef p = MakeSmallChild(PZ2, "PZ2", 66, 20);
  p.bgColor = 0xFFFFE0;
  // Times of the nanosecond scale read best as "163.8E-9".
  p.controls.push_back(Indicator(Engineering(Num(PZ2_NUMERIC, "NUMERIC", "", 0, 0, 66, 0, 0, 1, kDt, 10), 1)));
  return p;
}

PanelDef MakePZ3() {
  // 90 x 20 with one readout of the same width.
  PanelDef p = MakeSmallChild(PZ3, "PZ3", 90, 20);
  p.bgColor = 0xFFFFE0;
  p.controls.push_back(Indicator(Engineering(Num(PZ3_RING, "RING", "", 0, 0, 90, 0, 0, 1, kDt, 10), 1)));
  return p;
}

PanelDef MakePZ7() {
  // Two readouts stacked at rows 0 and 20 fill the panel's 40 rows; the second is a plain number
  // of ±1e6.
  PanelDef p = MakeSmallChild(PZ7, "PZ7", 90, 40);
  p.bgColor = 0xFFFFE0;
  p.controls.push_back(Indicator(Engineering(Num(PZ7_RING1, "RING1", "", 0, 0, 90, 0, 0, 1, kDt, 10), 1)));
  p.controls.push_back(Indicator(Num(PZ7_RING2, "RING2", "", 20, 0, 90, 0, -1e6, 1e6, 0.001, 4)));
  return p;
}

// IMAGES: never shown. Its picture controls carry the toolbar icons and backgrounds; its value
// controls are the templates that start-up copies onto the toolbars.
PanelDef MakeIMAGES() {
  PanelDef p{IMAGES, "IMAGES", "Шаблоны", 0, 0, 900, 500, nullptr, {}};
  auto &c = p.controls;
  // From 0.001 to 20, starting at 1.
  c.push_back(Num(IMAGES_AMPLITUDA, "AMPLITUDA", "", 10, 10, 70, 1.0, 0.001, 20.0, 0.1, 3, "CollbakParamRazmax"));
  // The duration's 1024-period minimum comes with the first rate (a change of the rate or a
  // load); until then the field can show the length of any typed point count.
  c.push_back(Engineering(Num(IMAGES_DLINA_SCHKALY, "DLINA_SCHKALY", "", 10, 90, 111, 819.2e-9, 0.0, kMaxPoints * kDt, kDt,
                  1, "CollbakParamGraf"), 1));
  // The template count may go down to 0, where PR's own KOL_TOCH stops at 1.
  c.push_back(Int(IMAGES_KOL_TOCH, "KOL_TOCH", "", 10, 210, 84, 1024, 0, kMaxPoints, "CollbakParamGraf"));
  // Two items valued 0 and 1, the first selected; kDt is the period of the first rate.
  CtrlDef rate = Ctrl(IMAGES_CHASTOTA_DISKR, CTRL_RING, "CHASTOTA_DISKR", "", 10, 300, 84, 20, "CallbackChastota");
  rate.items = {{"1.25E9", 0}, {"2.5E9", 1}};
  rate.value = 0;
  c.push_back(rate);
  c.push_back(Engineering(Num(IMAGES_KoordXX, "KoordXX", "", 10, 390, 97, 0, 0, kMaxPoints * kDt, kDt, 10, "CallbackKOORDINAT"), 4));
  c.push_back(Num(IMAGES_KoordYY, "KoordYY", "", 10, 490, 97, 0, -10, 10, 0.001, 4, "CallbackKOORDINAT"));
  // Upper parameter rows
  c.push_back(Engineering(Num(IMAGES_FREGUENC, "FREGUENC", "", 40, 10, 100, 1.0 / 819.2e-9, 0, 5e8, 1.0 / kDt, 3,
                  "CollbakColCikl"), 4));
  c.push_back(Engineering(Num(IMAGES_FREGUENC_0, "FREGUENC_0", "", 40, 120, 100, 1.0 / 819.2e-9, 0, 5e8, 1.0 / kDt, 3,
                  "CollbakColCikl_0"), 4));
  c.push_back(Num(IMAGES_OFFS, "OFFS", "", 40, 230, 100, 0, -10, 10, 0.01, 3));
  c.push_back(Engineering(Num(IMAGES_PERIOD_KOMP, "PERIOD_KOMP", "", 40, 340, 100, 819.2e-9, kDt, 1.0, kDt, 10, "CollbakColCikl"), 4));
  c.push_back(Engineering(Num(IMAGES_PERIOD_KOMP_0, "PERIOD_KOMP_0", "", 40, 450, 100, 819.2e-9, kDt, 1.0, kDt, 10,
                  "CollbakColCikl_0"), 4));
  // A count from 0 up to kMaxPoints, starting at 1.
  c.push_back(Num(IMAGES_KOL_CIKL, "KOL_CIKL", "", 40, 560, 100, 1, 0, kMaxPoints, 1, 3, "CollbakColCikl"));
  // Lower parameter rows
  c.push_back(Num(IMAGES_AMPLITUDA2, "AMPLITUDA2", "", 70, 10, 100, 1.0, 0, 20, 0.1, 3));
  c.push_back(Num(IMAGES_UROVENI, "UROVENI", "", 70, 120, 100, 0.5, -10, 10, 0.1, 3));
  c.push_back(Num(IMAGES_Urov1, "Urov1", "", 70, 230, 100, 0.5, 0, 10, 0.1, 3));
  // Accepts negative delays down to -1 s.
  c.push_back(Engineering(Num(IMAGES_DELAY, "DELAY", "", 100, 10, 100, 0, -1, 1, kDt, 10), 4));
  c.push_back(Num(IMAGES_Urov2, "Urov2", "", 100, 120, 100, 0.5, 0, 10, 0.1, 3));
  c.push_back(Engineering(Num(IMAGES_BEGIN_FREG, "BEGIN_FREG", "", 100, 230, 100, 1e6, 0, 5e8, 1e3, 3), 4));
  c.push_back(Engineering(Num(IMAGES_DO_IMP, "DO_IMP", "", 100, 340, 100, 0, 0, 1, kDt, 10), 4));
  c.push_back(Num(IMAGES_FASA, "FASA", "", 100, 450, 100, 0, -1e6, 1e6, 1, 3, "CollbakColCikl_0"));
  c.push_back(Engineering(Num(IMAGES_DLINA_IMPULS, "DLINA_IMPULS", "", 100, 560, 100, 100 * kDt, kDt, 1, kDt, 10), 4));
  // Starts at 10 periods of kDt, 8 ns.
  c.push_back(Engineering(Num(IMAGES_Dt, "Dt", "", 130, 10, 100, 10 * kDt, kDt, 1, kDt, 10), 4));
  c.push_back(Num(IMAGES_FASA2, "FASA2", "", 130, 120, 100, 0, -1e6, 1e6, 1, 3, "CollbakColCikl_0"));
  c.push_back(Engineering(Num(IMAGES_END_FREG, "END_FREG", "", 130, 230, 100, 1e7, 0, 5e8, 1e3, 3), 4));
  c.push_back(Engineering(Num(IMAGES_DLINA_IMP, "DLINA_IMP", "", 130, 340, 100, 100 * kDt, kDt, 1, kDt, 10), 4));
  // Two items valued 1 and 2, the first selected; RING2 below is a copy that changes only id,
  // name, top and left.
  CtrlDef ring1 = Ctrl(IMAGES_RING1, CTRL_RING, "RING1", "", 130, 450, 100, 20);
  ring1.items = {{"рад", 1}, {"град", 2}};
  ring1.value = 1;
  c.push_back(ring1);
  c.push_back(Engineering(Num(IMAGES_DLINA_FRONTA, "DLINA_FRONTA", "", 130, 560, 100, 10 * kDt, kDt, 1, kDt, 10), 4));
  CtrlDef ring2 = ring1;
  ring2.id = IMAGES_RING2;
  ring2.constName = "RING2";
  ring2.top = 160;
  ring2.left = 10;
  c.push_back(ring2);
  c.push_back(Engineering(Num(IMAGES_DLINA_SREZA, "DLINA_SREZA", "", 160, 120, 100, 10 * kDt, kDt, 1, kDt, 10), 4));
  c.push_back(Num(IMAGES_SKVAJN, "SKVAJN", "", 160, 230, 100, 50, 0, 100, 1, 2));
  // The two-state toggles of the lower row 4: one picture button per state.
  struct Pic {
    int id;
    const char *name;
    const char *cb;
  };
  // Eight picture buttons, two for each of the four callbacks.
  static const Pic kPics[] = {
      {IMAGES_PICTUREBUTTON11, "PICTUREBUTTON11", "PolarCallback"},
      {IMAGES_PICTUREBUTTON12, "PICTUREBUTTON12", "PolarCallback"},
      {IMAGES_PICTUREBUTTON21, "PICTUREBUTTON21", "PolarCallback2"},
      {IMAGES_PICTUREBUTTON22, "PICTUREBUTTON22", "PolarCallback2"},
      {IMAGES_PICTUREBUTTON31, "PICTUREBUTTON31", "PolarCallback3"},
      {IMAGES_PICTUREBUTTON32, "PICTUREBUTTON32", "PolarCallback3"},
      {IMAGES_PICTUREBUTTON41, "PICTUREBUTTON41", "PolarCallback4"},
      {IMAGES_PICTUREBUTTON42, "PICTUREBUTTON42", "PolarCallback4"},
  };
  // Buttons are 48 wide and stand 52 apart, leaving 4-pixel gaps; the eighth starts at 10 + 7 * 52
  // = 374.
  int left = 10;
  for (const Pic &pic : kPics) {
    CtrlDef b = Ctrl(pic.id, CTRL_PICTURE_BUTTON, pic.name, "", 190, left, 48, 20, pic.cb);
    // Each button's image is its own constant name.
    b.image = pic.name;
    c.push_back(b);
    left += 52;
  }
  // Icons and backgrounds
  struct Icon {
    int id;
    const char *name;
  };
  // The same 26 names that DrawWavsmithIcons draws, so each picture control has a registered
  // image.
  static const Icon kIcons[] = {
      {IMAGES_MM_5, "MM_5"},   {IMAGES_MM_6, "MM_6"},   {IMAGES_MM_11, "MM_11"}, {IMAGES_MM_13, "MM_13"},
      {IMAGES_MM_16, "MM_16"}, {IMAGES_MM_17, "MM_17"}, {IMAGES_MM_18, "MM_18"}, {IMAGES_MM_19, "MM_19"},
      {IMAGES_MM_25, "MM_25"}, {IMAGES_MM_26, "MM_26"}, {IMAGES_MM_27, "MM_27"}, {IMAGES_MM_28, "MM_28"},
      {IMAGES_MM_31, "MM_31"}, {IMAGES_MM_32, "MM_32"}, {IMAGES_MM_33, "MM_33"}, {IMAGES_MM_34, "MM_34"},
      {IMAGES_MM_35, "MM_35"}, {IMAGES_MM_36, "MM_36"}, {IMAGES_MM_37, "MM_37"}, {IMAGES_MM_38, "MM_38"},
      {IMAGES_MM_39, "MM_39"}, {IMAGES_MM_40, "MM_40"}, {IMAGES_MM_42, "MM_42"}, {IMAGES_MM_43, "MM_43"},
      {IMAGES_OSN1, "OSN1"},   {IMAGES_CANVAS, "CANVAS"},
  };
  int i = 0;
  for (const Icon &icon : kIcons) {
    // Twelve pictures a row, 40 apart, rows 30 apart; the 26th (i = 25) stands at row 2, column 1:
    // top 290, left 50.
    c.push_back(Picture(icon.id, icon.name, icon.name, 230 + 30 * (i / 12), 10 + 40 * (i % 12)));
    ++i;
  }
  return p;
}

PanelDef MakeMARK() {
  PanelDef p{MARK, "MARK", " Маркеры ", 200, 300, 370, 150, nullptr, {}};
  // Both the duration and the period step by 16 * kDt = 12.8 ns; the duration spans 16 to 1024
  // periods, the period starts at 32.
  p.controls.push_back(Engineering(Num(MARK_DLINA_MARKER, "DLINA_MARKER", "Длительность импульса, с", 30, 20, 150, 16 * kDt, 16 * kDt,
                           819.2e-9, 16 * kDt, 10), 4));
  p.controls.push_back(Engineering(Num(MARK_PERIOD_MARKER, "PERIOD_MARKER", "Период импульсов, с", 30, 200, 150, 32 * kDt,
                           32 * kDt, 819.2e-9, 16 * kDt, 10), 4));
  p.controls.push_back(Button(MARK_COMMANDBUTTON, "COMMANDBUTTON", "Сформировать", 100, 20, 120, 26, "ColldakMarker"));
  p.controls.push_back(Button(MARK_CLOSE, "CLOSE", "Закрыть", 100, 260, 90, 26, "ClosePanelCallback"));
  return p;
}

// Builds both cursor panels; they share the KURSORY_ control ids and differ in panel id, name and
// panel callback.
PanelDef MakeKURSORY(int id, const char *name, const char *panelCallback) {
  PanelDef p{id, name, "  Координаты курсоров  ", 120, 1030, 250, 250, panelCallback, {}};
  auto &c = p.controls;
  // X spans the longest signal, kMaxPoints * kDt; Y spans ±10 V.
  c.push_back(Engineering(Num(KURSORY_X1, "X1", "X1, с", 24, 10, 110, 0, 0, kMaxPoints * kDt, kDt, 10, "CollbakKursor"), 4));
  c.push_back(Num(KURSORY_Y1, "Y1", "Y1, В", 24, 130, 110, 0, -10, 10, 0.001, 4, "CollbakKursor"));
  c.push_back(Engineering(Num(KURSORY_X2, "X2", "X2, с", 70, 10, 110, 0, 0, kMaxPoints * kDt, kDt, 10, "CollbakKursor"), 4));
  c.push_back(Num(KURSORY_Y2, "Y2", "Y2, В", 70, 130, 110, 0, -10, 10, 0.001, 4, "CollbakKursor"));
  c.push_back(Indicator(Engineering(Num(KURSORY_X12, "X12", "X2 - X1, с", 116, 10, 110, 0, -1, 1, kDt, 10), 4)));
  // ±20 V, the widest gap two values of ±10 V can have.
  c.push_back(Indicator(Num(KURSORY_Y12, "Y12", "Y2 - Y1, В", 116, 130, 110, 0, -20, 20, 0.001, 4)));
  CtrlDef c1 = Ctrl(KURSORY_COLOR_1, CTRL_COLOR_NUMERIC, "COLOR_1", "Курсор 1", 162, 10, 50, 20, "CollbakColor1");
  c1.value = 0xFF0000;   // the colours the marker readouts give each cursor: 1 red, 2 yellow
  c.push_back(c1);
  CtrlDef c2 = Ctrl(KURSORY_COLOR_2, CTRL_COLOR_NUMERIC, "COLOR_2", "Курсор 2", 162, 130, 50, 20, "CollbakColor1");
  c2.value = 0xFFFF00;
  c.push_back(c2);
  c.push_back(Button(KURSORY_CLOSE, "CLOSE", "Закрыть", 210, 80, 90, 24, "ClosePanel"));
  return p;
}

PanelDef MakePAN1() {
  // Its component ring lists 31 items.
  PanelDef p{PAN1, "PAN1", "Сдвиг", 300, 300, 320, 170, nullptr, {}};
  auto &c = p.controls;
  CtrlDef comp = Ctrl(PAN1_RING, CTRL_RING, "RING", "Компонента", 24, 10, 90, 20);
  // Every component number a segment can hold, K1 .. K31.
  static const char *kNumbers[31] = {"K1",  "K2",  "K3",  "K4",  "K5",  "K6",  "K7",  "K8",  "K9",  "K10", "K11",
                                     "K12", "K13", "K14", "K15", "K16", "K17", "K18", "K19", "K20", "K21", "K22",
                                     "K23", "K24", "K25", "K26", "K27", "K28", "K29", "K30", "K31"};
  // Item n is labelled kNumbers[n - 1] and has the value n, 1 .. 31.
  for (int n = 1; n <= 31; ++n) comp.items.push_back({kNumbers[n - 1], static_cast<double>(n)});
  comp.value = 1;
  c.push_back(comp);
  CtrlDef dir = Ctrl(PAN1_RING2, CTRL_RING, "RING2", "Направление", 24, 160, 140, 20);
  // Two items valued 0 and 1; no value is set.
  dir.items = {{"задержка", 0}, {"опережение", 1}};
  c.push_back(dir);
  // Points and seconds share CollbakSdvigKol, and both buttons below share CollbakFormulaStr2.
  c.push_back(Int(PAN1_SDVIG2, "SDVIG2", "Сдвиг, точек", 70, 10, 110, 0, 0, kMaxPoints, "CollbakSdvigKol"));
  c.push_back(Engineering(Num(PAN1_SDVIG1, "SDVIG1", "Сдвиг, с", 70, 160, 140, 0, 0, kMaxPoints * kDt, kDt, 10, "CollbakSdvigKol"), 4));
  c.push_back(Button(PAN1_ADDformula, "ADDformula", "Добавить", 125, 40, 100, 26, "CollbakFormulaStr2"));
  c.push_back(Button(PAN1_VYXOD, "VYXOD", "Выход", 125, 180, 100, 26, "CollbakFormulaStr2"));
  return p;
}

PanelDef MakePAN2() {
  // An empty grey child of 518 x 204, the size of the standard-function frame on PR.
  PanelDef p = MakeSmallChild(PAN2, "PAN2", 518, 204);
  p.bgColor = kPanelGrey;
  return p;
}

PanelDef MakePAN3() {
  PanelDef p{PAN3, "PAN3", "Функция", 300, 300, 250, 130, nullptr, {}};
  CtrlDef f = Ctrl(PAN3_FUNCTIJA, CTRL_RING, "FUNCTIJA", "Функция", 24, 20, 100, 20);
  // Two items valued 1 and 2, the first selected.
  f.items = {{"ABS", 1}, {"FIX", 2}};
  f.value = 1;
  p.controls.push_back(f);
  p.controls.push_back(Button(PAN3_ADDformula, "ADDformula", "Вставить", 80, 20, 90, 26, "CollbakFormulaStr"));
  p.controls.push_back(Button(PAN3_VYXOD, "VYXOD", "Выход", 80, 140, 90, 26, "ClosePanelCallback"));
  return p;
}

PanelDef MakePM() {
  PanelDef p = MakeSmallChild(PM, "PM", 400, 60);
  p.top = 380;
  p.left = 300;
  p.bgColor = 0xFFFFE0;
  CtrlDef t = Text(PM_TEXTMSG, "TEXTMSG", "", 20, 10, 380, 20);
  p.controls.push_back(t);
  return p;
}

PanelDef MakePK() {
  PanelDef p{PK, "PK", "Выбор канала", 250, 300, 320, 160, nullptr, {}};
  // The three text lines use the literal ids 3, 4 and 6.
  p.controls.push_back(Text(3, "TEXTMSG", "В файле находятся данные 3-х каналов.", 12, 10, 300));
  p.controls.push_back(Text(4, "TEXTMSG_2", "Выберите канал, данные которого", 32, 10, 300));
  p.controls.push_back(Text(6, "TEXTMSG_3", "необходимо загрузить в редактор.", 50, 10, 300));
  // Channel from 1 to 3, starting at 1.
  p.controls.push_back(Int(PK_KANAL, "KANAL", "канал", 90, 20, 70, 1, 1, 3));
  p.controls.push_back(Button(PK_CLOSE, "CLOSE", "OK", 100, 200, 90, 26, "CollbakClosePK"));
  return p;
}

PanelDef MakeDATE() {
  PanelDef p{DATE, "DATE", "Коррекция данных", 200, 1030, 260, 200, nullptr, {}};
  auto &c = p.controls;
  // First sample from 0 to kMaxPoints - 1; the last sample is capped at 1024 and the step starts
  // at 1.
  c.push_back(Int(DATE_X1, "X1", "Первый отсчёт", 24, 10, 110, 0, 0, kMaxPoints - 1));
  c.push_back(Int(DATE_X2, "X2", "Последний отсчёт", 24, 140, 110, 0, 0, 1024));
  c.push_back(Int(DATE_DX, "DX", "Шаг", 74, 10, 110, 1, 1, kMaxPoints));
  c.push_back(Num(DATE_Y, "Y", "Значение, В", 74, 140, 110, 0, -10, 10, 0.001, 4));
  c.push_back(Button(DATE_COMMANDBUTTON, "COMMANDBUTTON", "Записать", 150, 20, 100, 26, "CollbakDate"));
  c.push_back(Button(DATE_CLOSE, "CLOSE", "Закрыть", 150, 140, 100, 26, "ClosePanel"));
  return p;
}

// The same panel MakeSmallChild builds.
PanelDef MakeToolbarHost(int id, const char *name, int width, int height) {
  PanelDef p = MakeSmallChild(id, name, width, height);
  return p;
}

PanelDef MakePVF() {
  // No title bar; the blue canvas and the title text over it both go to MoveCalllback.
  PanelDef p{PVF, "PVF", "Стандартные функции", 100, 300, 516, 560, "CollbakPanel", {}};
  p.titleBar = 0;
  CtrlDef canvas = Ctrl(PVF_CANVAS, CTRL_CANVAS, "CANVAS", "", 0, 0, 516, 26, "MoveCalllback");
  canvas.bgColor = 0x3A5A8C;
  p.controls.push_back(canvas);
  CtrlDef title = Text(PVF_TEXTMSG_2, "TEXTMSG_2", "Стандартные функции", 4, 10, 300, 18, "MoveCalllback");
  title.textColor = 0xFFFFFF;
  p.controls.push_back(title);
  // Rows 30..520; headers keep whatever default the table has, as columnLabels is not set here.
  CtrlDef table = Ctrl(PVF_TABLE, CTRL_TABLE, "TABLE", "", 30, 4, 508, 490, "CollbacVybor");
  table.columns = {"", "", "Тип", "Код"};
  table.columnWidths = {kChooserColumns[0], kChooserColumns[1], kChooserColumns[2], kChooserColumns[3]};
  p.controls.push_back(table);
  // Left 213 = (516 - 90) / 2 centres the button.
  p.controls.push_back(Button(PVF_QUIT, "QUIT", "Закрыть", 526, 213, 90, 26, "ClosePanelCallback"));
  return p;
}

// Menu bars -----------------------------------------------------------------------------------
MenuBarDef MakeMenuBar1() {
  // Item fields in order: id, parent id, constant name, label and callback; parent 0 puts an item
  // on the bar itself, and each parent is pushed before its children.
  MenuBarDef m{MENUBAR, "MENUBAR", {}};
  auto &i = m.items;
  i.push_back({MENUBAR_FILE, 0, "MENUBAR_FILE", "Файл", nullptr});
  i.push_back({MENUBAR_FILE_ZAGR_FILE, MENUBAR_FILE, "MENUBAR_FILE_ZAGR_FILE", "Загрузить сигнал из файла",
               "MenjuReadSignal"});
  i.push_back({MENUBAR_FILE_SOXR_FILE, MENUBAR_FILE, "MENUBAR_FILE_SOXR_FILE", "Сохранить сигнал в файле",
               "MenjuSaveSignal"});
  MenuItemDef sep{MENUBAR_FILE_SEPARATOR, MENUBAR_FILE, "MENUBAR_FILE_SEPARATOR", "", nullptr};
  sep.separator = 1;
  i.push_back(sep);
  i.push_back({MENUBAR_FILE_EXIT, MENUBAR_FILE, "MENUBAR_FILE_EXIT", "Выход", "MenuCallback"});
  // These three bar items have no submenu and call MenuCallback directly.
  i.push_back({MENUBAR_SEGMENT22, 0, "MENUBAR_SEGMENT22", "Формирование сигнала", "MenuCallback"});
  i.push_back({MENUBAR_KOORDIN, 0, "MENUBAR_KOORDIN", "Курсоры", "MenuCallback"});
  i.push_back({MENUBAR_DAT, 0, "MENUBAR_DAT", "Коррекция данных", "MenuCallback"});
  i.push_back({MENUBAR_OPCII, 0, "MENUBAR_OPCII", "Опции", nullptr});
  // Checkable, unchecked at start.
  MenuItemDef kratn{MENUBAR_OPCII_KRATN, MENUBAR_OPCII, "MENUBAR_OPCII_KRATN", "Кратность 16", "MenuCallback"};
  kratn.checkable = 1;
  i.push_back(kratn);
  i.push_back({MENUBAR_OPCII_LIBRE, MENUBAR_OPCII, "MENUBAR_OPCII_LIBRE", "Язык", nullptr});
  MenuItemDef ru{MENUBAR_OPCII_LIBRE_R, MENUBAR_OPCII_LIBRE, "MENUBAR_OPCII_LIBRE_R", "Русский", "MenuCallback"};
  ru.checkable = 1;
  ru.checked = 1;   // Russian until the settings file says otherwise
  i.push_back(ru);
  // Checkable and unchecked, so of the two language items only the Russian one starts checked.
  MenuItemDef en{MENUBAR_OPCII_LIBRE_A, MENUBAR_OPCII_LIBRE, "MENUBAR_OPCII_LIBRE_A", "Английский", "MenuCallback"};
  en.checkable = 1;
  i.push_back(en);
  i.push_back({MENUBAR_ABOUT, 0, "MENUBAR_ABOUT", "Справка", nullptr});
  i.push_back({MENUBAR_ABOUT_PANEL, MENUBAR_ABOUT, "MENUBAR_ABOUT_PANEL", "О панели", "MenuCallback"});
  i.push_back({MENUBAR_ABOUT_VERS, MENUBAR_ABOUT, "MENUBAR_ABOUT_VERS", "Версия", "MenuCallback"});
  return m;
}

MenuBarDef MakeMenuBar2() {
  // Every leaf item of the second bar calls MenuCallback2.
  MenuBarDef m{MENUBAR2, "MENUBAR2", {}};
  auto &i = m.items;
  i.push_back({MENUBAR2_SIGNAL, 0, "MENUBAR2_SIGNAL", "Сигнал", nullptr});
  i.push_back({MENUBAR2_SIGNAL_DELETE, MENUBAR2_SIGNAL, "MENUBAR2_SIGNAL_DELETE", "Удалить", "MenuCallback2"});
  i.push_back({MENUBAR2_SIGNAL_COPY, MENUBAR2_SIGNAL, "MENUBAR2_SIGNAL_COPY", "Копировать", "MenuCallback2"});
  i.push_back({MENUBAR2_ZONA, 0, "MENUBAR2_ZONA", "Выделенная зона", nullptr});
  i.push_back({MENUBAR2_ZONA_DELETE, MENUBAR2_ZONA, "MENUBAR2_ZONA_DELETE", "Удалить", "MenuCallback2"});
  i.push_back({MENUBAR2_ZONA_COPY, MENUBAR2_ZONA, "MENUBAR2_ZONA_COPY", "Копировать", "MenuCallback2"});
  i.push_back({MENUBAR2_ZONA_PASTE, MENUBAR2_ZONA, "MENUBAR2_ZONA_PASTE", "Вставить", "MenuCallback2"});
  i.push_back({MENUBAR2_ZONA_WAVSMITH, MENUBAR2_ZONA, "MENUBAR2_ZONA_WAVSMITH", "Редактирование", "MenuCallback2"});
  return m;
}

Resource BuildResource() {
  // Resource fields: name, panels and menu bars.
  Resource r{kResourceName, {}, {}};
  r.panels.push_back(MakeMP());
  r.panels.push_back(MakeABOUT());
  r.panels.push_back(MakePR());
  r.panels.push_back(MakePZ());
  r.panels.push_back(MakePZ2());
  r.panels.push_back(MakePZ3());
  r.panels.push_back(MakePZ7());
  r.panels.push_back(MakeIMAGES());
  r.panels.push_back(MakeMARK());
  r.panels.push_back(MakeKURSORY(KURSORY, "KURSORY", "CollbakPanelKursory"));
  r.panels.push_back(MakePAN1());
  r.panels.push_back(MakePAN2());
  r.panels.push_back(MakePAN3());
  r.panels.push_back(MakePM());
  r.panels.push_back(MakePK());
  r.panels.push_back(MakeDATE());
  // The toolbar hosts: 1000 x 29, 40 x 29 and 104 x 114.
  r.panels.push_back(MakeToolbarHost(PTB, "PTB", 1000, 29));
  r.panels.push_back(MakeToolbarHost(PTB5, "PTB5", 40, 29));
  r.panels.push_back(MakeToolbarHost(PTB6, "PTB6", 104, 114));
  r.panels.push_back(MakePVF());
  // The second cursor panel, with no panel callback.
  r.panels.push_back(MakeKURSORY(KURSORY_2, "KURSORY_2", nullptr));
  r.menuBars.push_back(MakeMenuBar1());
  r.menuBars.push_back(MakeMenuBar2());
  return r;
}

}  // namespace

// The function-local static is built on the first call, once even under concurrent calls, and
// every later call returns the same object.
const ::Resource &WavsmithResource() {
  static const ::Resource resource = BuildResource();
  return resource;
}

}  // namespace wavsmith
