// Start-up of the editor on uikit, as an operator meets it. One start-up per process: the
// scenario (settings file and command line) is chosen at compile time, one test program each.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../common/temp_dir.h"
#include "state/callbacks.h"
#include "state/handles.h"
#include "shell/shell.h"
#include "state/signal_state.h"
#include "shell/toolbar_tables.h"
#include "ui/wavsmith_uir.h"
#include "uikit/graph.h"
#include "uikit/toolbar.h"
#include "uikit/uikit.h"

namespace fs = std::filesystem;
using namespace wavsmith;

// Compile-time scenarios. Each test program is built with one of these as SCENARIO, and the value
// decides the settings file and the command line passed to start-up.
#define SCENARIO_RUSSIAN 1
#define SCENARIO_ENGLISH 2
#define SCENARIO_ENGLISH_2 3
#define SCENARIO_NO_INI 4
#define SCENARIO_LONG_PATH 5
#define SCENARIO_PATH_259 6
#ifndef SCENARIO
#define SCENARIO SCENARIO_RUSSIAN
#endif

// The loader of the command-line file is tested with the files; this test stands in for it and
// records what it was handed: the linker sends the start-up's call of MenjuReadSignal22 here
// (suite_stand_in in CMakeLists.txt).
static std::vector<std::string> gLoaderCalls;
// Receives the start-up's call of the file loader in place of the real one. It records FilePath as
// it is at the moment of the call and reports 0.
extern "C" int __wrap__ZN8wavsmith17MenjuReadSignal22Ev() {
  gLoaderCalls.push_back(wavsmith::FilePath);
  return 0;
}

namespace {

// Title and text of one message box, as captured by the popup responder.
struct Shown {
  std::string title, text;
};
std::vector<Shown> gPopups;
std::vector<Shown> gStartupPopups;   // what start-up itself showed
// 1 means start-up has not run yet. WavsmithStartup's result replaces it, and 0 is the success
// every test requires.
int gStartResult = 1;
fs::path gDir;

std::string ReadText(const fs::path &p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Builds a path of exactly n bytes: "/tmp/" (5 bytes) padded with 'x' up to n - 4 bytes, then
// ".wfm" (4 bytes). For n = 259 that is 255 + 4. n must be at least 9 so "/tmp/" stays whole.
std::string ArgumentOfLength(std::size_t n) {
  std::string s = "/tmp/";
  s.resize(n - 4, 'x');
  return s + ".wfm";
}

// Starts the editor once per process in a fresh folder holding the scenario's settings file.
void StartOnce() {
  // Later calls return at once, so start-up runs only once per process however many suites ask.
  if (gStartResult != 1) return;
  // Static so the folder lives until the program ends and is removed then, after every test has
  // used it.
  static suite_test::TempDir dir("wavsmith_start_");  // removed when the program ends
  gDir = dir.path();
  const char *ini = nullptr;
  switch (SCENARIO) {
    case SCENARIO_ENGLISH: ini = "[ENGLISH]\nENGLISH = 1\n"; break;
    case SCENARIO_ENGLISH_2: ini = "[ENGLISH]\nENGLISH = 2\n"; break;
    case SCENARIO_NO_INI: break;
    // The Russian scenario and both path scenarios use a settings file selecting Russian; the
    // no-file scenario writes nothing.
    default: ini = "[ENGLISH]\nENGLISH = 0\n"; break;
  }
  if (ini != nullptr) std::ofstream(gDir / "wavsmith.ini") << ini;
  // The language file is copied next to the settings file, and the working folder is switched to
  // it before start-up.
  fs::copy_file(SUITE_SOURCE_DIR "/wavsmith/ui/wavsmith_english.lwl", gDir / "wavsmith_english.lwl");
  fs::current_path(gDir);
  // Every message box is recorded and answered with result 1, so no dialog waits for input.
  SetPopupResponder([](const PopupRequest &r) {
    gPopups.push_back({r.title, r.text});
    PopupAnswer a;
    a.result = 1;
    return a;
  });
  // argv points into arg and program, so both are static and outlive argv for the whole process.
  static std::string arg;
  if (SCENARIO == SCENARIO_LONG_PATH) arg = ArgumentOfLength(300);
  if (SCENARIO == SCENARIO_PATH_259) arg = ArgumentOfLength(259);
  static char program[] = "wavsmith";
  // Without an argument, argv[1] is null and argc is 1; with one, argc is 2.
  static char *argv[] = {program, arg.empty() ? nullptr : arg.data(), nullptr};
  gStartResult = WavsmithStartup(arg.empty() ? 1 : 2, argv);
  // Keeps what start-up showed, because later tests clear gPopups for their own checks.
  gStartupPopups = gPopups;
}

class Startup : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { StartOnce(); }
  // Resets QuitFlag before each test, so a test that chose Exit cannot leave the flag set for the
  // next one.
  void SetUp() override {
    ASSERT_EQ(gStartResult, 0);
    QuitFlag = 0;
  }
};

// Both English scenarios expect English texts, since any non-zero ENGLISH value selects English.
bool English() { return SCENARIO == SCENARIO_ENGLISH || SCENARIO == SCENARIO_ENGLISH_2; }

std::string MenuName(int bar, int item) {
  char name[256] = {};
  GetMenuBarAttribute(bar, item, ATTR_ITEM_NAME, name, sizeof name);
  return name;
}

// Returns -1 if the attribute could not be read, so a failed read is told apart from 0 and 1.
int MenuChecked(int bar, int item) {
  int v = -1;
  GetMenuBarAttribute(bar, item, ATTR_CHECKED, &v);
  return v;
}

std::string PanelTitle(int panel) {
  char title[256] = {};
  GetPanelAttribute(panel, ATTR_TITLE, title, sizeof title);
  return title;
}

int Dimmed(int toolbar, int item) {
  int v = -1;
  Toolbar_GetItemAttribute(toolbar, item, TOOLBAR_ATTR_ITEM_DIMMED, &v);
  return v;
}

// What kind of item the operator meets, judged from its control: 0 separator (no control),
// 1 command button, 2 toggle button, 4 numeric field, 5 text field, 7 label, 9 colour field.
int ItemKind(int toolbar, int item) {
  // An item whose description resolves to no control counts as a separator (0).
  int panel = 0, control = 0;
  char description[256] = {};
  Toolbar_GetItemAttribute(toolbar, item, TOOLBAR_ATTR_ITEM_DESCRIPTION, description, sizeof description);
  if (Toolbar_GetCtrlFromDescription(toolbar, description, &panel, &control) != 0) return 0;
  QWidget *w = CtrlWidget(panel, control);
  int on = 0;
  if (qobject_cast<QToolButton *>(w) != nullptr)
    return Toolbar_GetItemAttribute(toolbar, item, TOOLBAR_ATTR_ITEM_TOGGLE_STATE, &on) == 0 ? 2 : 1;
  if (qobject_cast<QAbstractSpinBox *>(w) != nullptr) return 4;
  if (qobject_cast<QLineEdit *>(w) != nullptr) return 5;
  if (qobject_cast<QLabel *>(w) != nullptr) return 7;
  // A push button is counted as the colour field (9). -1 marks any other widget kind.
  if (qobject_cast<QPushButton *>(w) != nullptr) return 9;
  return -1;
}

int Background(int toolbar) {
  int v = -1;
  Toolbar_GetAttribute(toolbar, TOOLBAR_ATTR_BACKGROUND_BITMAP, &v);
  return v;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

TEST_F(Startup, MainWindowComesUpWithTheDefaultSignal) {
  // After start-up, the signal matches the Qt-free defaults: 1024 points at 0.8e-9 s, 819.2e-9 s
  // long, sampled at 1.25e9 Hz.
  EXPECT_EQ(DateSignal.N, 1024u);
  EXPECT_DOUBLE_EQ(DateSignal.dt, 0.8e-9);
  EXPECT_NEAR(DateSignal.T, 819.2e-9, 1e-18);
  EXPECT_DOUBLE_EQ(DateSignal.samplingFrequency, 1.25e9);
  EXPECT_DOUBLE_EQ(Razmax, 1.0);
  EXPECT_DOUBLE_EQ(MinY, -0.5);
  EXPECT_DOUBLE_EQ(MaxY, 0.5);
  EXPECT_EQ(GrafMode, 7);
  EXPECT_EQ(KursorMode, 1);
  EXPECT_EQ(DateSignal.fillPosition, 0);
  EXPECT_EQ(DateSignal.plotColour, 0xFFFFFF);
  EXPECT_EQ(ScrollHMax, 1024);
  EXPECT_GT(PlotWidth, 0);
  EXPECT_GT(PlotHeight, 0);

  // What the operator reads on the main toolbar.
  double points = 0, duration = 0, swing = 0;
  GetCtrlVal(toolbar2, ctrlKOL_TOCH, &points);
  GetCtrlVal(toolbar2, ctrlDLINA_SCHKALY, &duration);
  GetCtrlVal(toolbar2, ctrlAMPLITUDA, &swing);
  EXPECT_EQ(points, 1024);
  EXPECT_NEAR(duration, 819.2e-9, 1e-18);
  EXPECT_EQ(swing, 1.0);
  int rateIndex = -1;
  // Index 0 of the sampling-frequency ring matches 1.25e9 Hz.
  GetCtrlIndex(toolbar2, ctrlCHASTOTA_DISKR, &rateIndex);
  EXPECT_EQ(rateIndex, 0);
  char period[64] = {};
  // Item 20 is the period text field. It shows 0.8e-9 in the text form "0.8E-9".
  GetCtrlVal(toolbar2Items[19].panel, toolbar2Items[19].control, period, sizeof period);
  EXPECT_STREQ(period, "0.8E-9");

  // The segment window follows the signal length.
  int segPoints = 0;
  GetCtrlVal(panelPR, PR_KOL_TOCH, &segPoints);
  EXPECT_EQ(segPoints, 1024);
  EXPECT_EQ(DateSignal.segment.Nseg, 1024);
  EXPECT_EQ(PanelTitle(panelPR),
            English() ? "Forming segments  -  SEGMENT 1" : "Формирование сегментов  -  СЕГМЕНТ 1");

  // Two cross-hair cursors on the main graph; two vertical-line cursors on the graphs that
  // mirror their times; none on the digital marker views.
  const struct {
    int control, cursors, shape;
  } graphs[] = {{MP_GRAPH, 2, VAL_LONG_CROSS},       {MP_GRAPH_2, 2, VAL_VERTICAL_LINE},
                {MP_GRAPH_4, 2, VAL_VERTICAL_LINE},  {MP_GRAPH_5, 2, VAL_VERTICAL_LINE},
                {MP_GRAPH_6, 2, VAL_VERTICAL_LINE},  {MP_DIGGRAPH1, 0, -1},
                {MP_DIGGRAPH2, 0, -1}};
  for (const auto &g : graphs) {
    int n = -1;
    GetCtrlAttribute(panelMP, g.control, ATTR_NUM_CURSORS, &n);
    EXPECT_EQ(n, g.cursors) << g.control;
    for (int k = 1; k <= g.cursors; ++k) {
      int shape = -2;
      // Each expected cursor must carry the listed shape.
      GetCursorAttribute(panelMP, g.control, k, ATTR_CROSS_HAIR_STYLE, &shape);
      EXPECT_EQ(shape, g.shape) << g.control << " cursor " << k;
    }
  }

  // The main window is visible, the others wait.
  EXPECT_TRUE(PanelWidget(panelMP)->isVisible());
  EXPECT_FALSE(PanelWidget(panelPR)->isVisible());
  EXPECT_FALSE(PanelWidget(panelIMAGES)->isVisible());
}

TEST_F(Startup, LanguageFromTheSettingsFile) {
  // The language flag and the two exclusive check marks follow the settings file read at start-up.
  EXPECT_EQ(LangFlag, English() ? 1 : 0);
  EXPECT_EQ(MenuChecked(menubar1, MENUBAR_OPCII_LIBRE_A), English() ? 1 : 0);
  EXPECT_EQ(MenuChecked(menubar1, MENUBAR_OPCII_LIBRE_R), English() ? 0 : 1);
  const struct {
    int bar, item;
    const char *english, *russian;
  } menus[] = {
      {menubar1, MENUBAR_FILE, "File", "Файл"},
      {menubar1, MENUBAR_FILE_EXIT, "Exit", "Выход"},
      {menubar1, MENUBAR_OPCII_KRATN, "Multiple of 16", "Кратность 16"},
      {menubar1, MENUBAR_OPCII_LIBRE_A, "English", "Английский"},
      {menubar2, MENUBAR2_ZONA, "Selected zone", "Выделенная зона"},
      {menubar2, MENUBAR2_ZONA_PASTE, "Paste", "Вставить"},
  };
  for (const auto &m : menus) EXPECT_EQ(MenuName(m.bar, m.item), English() ? m.english : m.russian);
  const struct {
    int *panel;
    const char *english, *russian;
  } titles[] = {
      {&panelMP, "Signal editor", "Редактор сигналов"},
      {&panelKURSORY, "  Cursor coordinates  ", "  Координаты курсоров  "},
      {&panelMARK, " Markers ", " Маркеры "},
      {&panelPAN1, "Shift", "Сдвиг"},
      // Kept in Russian whatever the language.
      {&panelDATE, "Коррекция данных", "Коррекция данных"},
  };
  // Titles are read through the panel handle variables, which start-up fills in.
  for (const auto &t : titles) EXPECT_EQ(PanelTitle(*t.panel), English() ? t.english : t.russian);
}

TEST_F(Startup, SettingsProblemsAreReportedInRussian) {
  // Without a settings file, exactly one message box reports the read error, in Russian, and the
  // language stays Russian. The long-path scenario also shows a message box, so it is not checked
  // for an empty list.
  if (SCENARIO == SCENARIO_NO_INI) {
    ASSERT_EQ(gPopups.size(), 1u);
    EXPECT_EQ(gPopups[0].title, "Редактор сигналов");
    EXPECT_EQ(gPopups[0].text, "Ошибка чтения ini-файла");
    EXPECT_EQ(LangFlag, 0);
  } else if (SCENARIO != SCENARIO_LONG_PATH) {
    EXPECT_TRUE(gPopups.empty()) << gPopups.front().text;
  }
}

TEST_F(Startup, ToolbarItemsTooltipsAndDimmedStates) {
  // Tooltip and dimmed state per item, as the operator sees them. Where no English text exists,
  // the English column repeats the Russian one.
  const struct {
    int toolbar, item;
    const char *russian, *english;
    int dimmed;
  } cases[] = {
      {toolbar2, 1, "Открыть файл", "Open file", 0},
      {toolbar2, 3, "Сохранить файл", "Save file", 0},
      {toolbar2, 5, "Удаление сигнала и маркеров", "Delete signal end markers", 0},
      {toolbar2, 12, "Размах сигнала, В", "Peak-to-peak voltage, V", 0},
      {toolbar2, 20, "Период дискретизации, c", "Sampling period, s", 0},
      {toolbar2, 23, "X-координата мыши", "X-координата мыши", 0},
      {toolbar11, 5, "Шаг назад", "Step back", 1},
      {toolbar11, 7, "Шаг вперёд", "Step forward", 1},
      {toolbar11, 9, "Удаление сигналов", "Delete signal", 0},
      {toolbar4[0], 1, "Цвет графика", "Graph color", 0},
      {toolbar41[0], 1, "Рисование произвольной линии", "Drowing of random line", 0},
      {toolbar1[0], 1, "Увеличить по Х", "X-scale zoom in", 0},
      {toolbar1[1], 1, "Уменьшить по Х", "X-scale zoom out", 1},
      {toolbar1[2], 1, "Увеличить по У", "Y-scale zoom in", 0},
      {toolbar1[3], 1, "Уменьшить по У", "Y-scale zoom out", 1},
      {toolbar1[4], 1, "Восстановить", "Rebuild", 1},
      {toolbar8[1], 1, "Сопряжение", "Coupling", 0},
      {toolbar7[0], 1, "Курсоры активны", "Cursors are active", 0},
      {toolbar7[2], 1, "Отображение дискретов", "Show the discrets", 0},
      {toolbar3[0], 1, "0", "0", 0},
      {toolbar3[4], 1, "Удалить маркеры", "Delete markers", 0},
      {toolbar5[3], 1, "Напряжение смещения", "Shift voltage", 0},
      {toolbar6[0], 1, "Размах сигнала", "Peak-to-peak voltage", 0},
      {toolbar6[2], 1, "************", "************", 0},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(Toolbar_ItemTooltip(c.toolbar, c.item), English() ? c.english : c.russian) << c.russian;
    EXPECT_EQ(Dimmed(c.toolbar, c.item), c.dimmed) << c.russian;
  }
  // Every item of every table: it is on its toolbar at its place, its own control exists unless
  // it is a separator, and its tooltip is in the interface language.
  int *const arrays[kToolbarCount] = {nullptr, nullptr, toolbar4, toolbar41, toolbar1,
                                      toolbar8, toolbar7, toolbar3, toolbar5, toolbar6};
  for (std::size_t t = 0; t < kToolbarCount; ++t) {
    const ToolbarTable &table = kToolbarTables[t];
    for (std::size_t r = 0; r < table.count; ++r) {
      const ToolbarItemRec &row = table.rows[r];
      // A one-item table's row r is item 1 of toolbar arrays[t][r]. Otherwise it is item r + 1 of
      // toolbar2 (table 0) or toolbar11.
      const int tb = table.oneItemToolbars ? arrays[t][r] : (t == 0 ? toolbar2 : toolbar11);
      const int item = table.oneItemToolbars ? 1 : static_cast<int>(r) + 1;
      ASSERT_GT(tb, 0) << table.name << " row " << r;
      if (row.type == kItemSeparator) {
        EXPECT_EQ(row.control, 0) << table.name << " row " << r;
        continue;
      }
      EXPECT_GT(row.control, 0) << table.name << " row " << r;
      EXPECT_EQ(row.panel, tb) << table.name << " row " << r;
      // Falls back to the description when English is active but the row has no English text.
      const char *want = English() && row.tooltipEnglish != nullptr ? row.tooltipEnglish : row.description;
      EXPECT_EQ(Toolbar_ItemTooltip(tb, item), want) << table.name << " row " << r;
      char tip[256] = {};
      GetCtrlAttribute(row.panel, row.control, ATTR_TOOLTIP_TEXT, tip, sizeof tip);
      EXPECT_STREQ(tip, want) << table.name << " row " << r;
      if (row.iconControl != 0) {
        // Rows with an icon must record their item number and have an image set on the toolbar.
        EXPECT_EQ(row.index, item) << table.name << " row " << r;
        int image = 0;
        Toolbar_GetItemAttribute(tb, item, TOOLBAR_ATTR_ITEM_IMAGE, &image);
        EXPECT_GT(image, 0) << table.name << " row " << r;
      }
    }
  }
  int count = 0;
  Toolbar_GetNumItems(toolbar2, &count);
  // toolbar2 has 26 items and toolbar11 has 10, the lengths of the kind strings below.
  EXPECT_EQ(count, 26);
  Toolbar_GetNumItems(toolbar11, &count);
  EXPECT_EQ(count, 10);

  // Item kinds, written out per toolbar item by item (the one-item toolbars: one digit each).
  const struct {
    const int *toolbars;
    int n;
    bool oneItem;
    const char *kinds;
  } kinds[] = {
      {&toolbar2, 26, false, "10101000000404040405075750"},
      {&toolbar11, 10, false, "1010101010"},
      {toolbar4, 1, true, "9"},
      {toolbar41, 3, true, "222"},
      {toolbar1, 5, true, "22221"},
      {toolbar8, 2, true, "21"},
      {toolbar7, 3, true, "222"},
      {toolbar3, 5, true, "11111"},
      {toolbar5, 5, true, "44444"},
      {toolbar6, 5, true, "44444"},
  };
  for (const auto &k : kinds) {
    for (int i = 0; i < k.n; ++i) {
      const int tb = k.oneItem ? k.toolbars[i] : k.toolbars[0];
      const int item = k.oneItem ? 1 : i + 1;
      // Converts the expected digit character to its number for comparison with ItemKind.
      EXPECT_EQ(ItemKind(tb, item), k.kinds[i] - '0') << "toolbar " << tb << " item " << item;
    }
  }
}

TEST_F(Startup, OneButtonToolbarsShowWhetherTheirToolIsOn) {
  // Distinct backgrounds are what make on and off visible. The first two toolbar7 tools start on,
  // and the others checked start off.
  EXPECT_NE(ToolbarBgOn, ToolbarBgOff);
  EXPECT_EQ(Background(toolbar7[0]), ToolbarBgOn);
  EXPECT_EQ(Background(toolbar7[1]), ToolbarBgOn);
  for (int tb : {toolbar7[2], toolbar4[0], toolbar41[0], toolbar41[1], toolbar41[2], toolbar1[0], toolbar1[4],
                 toolbar8[0], toolbar8[1], toolbar3[0], toolbar3[4]})
    EXPECT_EQ(Background(tb), ToolbarBgOff) << tb;
  int on = -1;
  Toolbar_GetItemAttribute(toolbar7[0], 1, TOOLBAR_ATTR_ITEM_TOGGLE_STATE, &on);
  EXPECT_EQ(on, 1);
  Toolbar_GetItemAttribute(toolbar7[1], 1, TOOLBAR_ATTR_ITEM_TOGGLE_STATE, &on);
  EXPECT_EQ(on, 1);
  Toolbar_GetItemAttribute(toolbar7[2], 1, TOOLBAR_ATTR_ITEM_TOGGLE_STATE, &on);
  EXPECT_EQ(on, 0);
}

TEST_F(Startup, TemplateCopiesCarryTheirCallbacks) {
  // The swing copy: 4 V sets the Y axes to -2 .. +2 V.
  ASSERT_GT(ctrlAMPLITUDA, 0);
  // A swing of 4 V puts the Y limits at half the swing on each side: -2 to +2 V, on the main
  // graph's left axis too. The swing is set back to 1 V afterwards so later tests see the default.
  OperateCtrl(toolbar2, ctrlAMPLITUDA, 4.0);
  EXPECT_DOUBLE_EQ(Razmax, 4.0);
  EXPECT_DOUBLE_EQ(MinY, -2.0);
  int mode = -1;
  double lo = 0, hi = 0;
  GetAxisScalingMode(panelMP, MP_GRAPH, VAL_LEFT_YAXIS, &mode, &lo, &hi);
  EXPECT_DOUBLE_EQ(lo, -2.0);
  EXPECT_DOUBLE_EQ(hi, 2.0);
  OperateCtrl(toolbar2, ctrlAMPLITUDA, 1.0);

  // The point-count copy: 2048 points give 1.6384 us, shown in the duration field and on PR.
  OperateCtrl(toolbar2, ctrlKOL_TOCH, 2048.0);
  EXPECT_EQ(DateSignal.N, 2048u);
  double duration = 0;
  GetCtrlVal(toolbar2, ctrlDLINA_SCHKALY, &duration);
  EXPECT_NEAR(duration, 1.6384e-6, 1e-18);
  int segPoints = 0;
  GetCtrlVal(panelPR, PR_KOL_TOCH, &segPoints);
  EXPECT_EQ(segPoints, 2048);

  // "Multiple of 16" from the menu, then point counts typed: remainder 8 and above goes up, below
  // goes down; a typed count keeps at least 1024 points; the duration field shows the new length.
  OperateMenuItem(menubar1, MENUBAR_OPCII_KRATN);
  EXPECT_EQ(MenuChecked(menubar1, MENUBAR_OPCII_KRATN), 1);
  const struct {
    double typed;
    uint32_t N;
  } m16[] = {{1032, 1040}, {1048, 1056}, {1047, 1040}, {1000, 1024}, {999, 1024}, {1008, 1024}};
  for (const auto &c : m16) {
    OperateCtrl(toolbar2, ctrlKOL_TOCH, c.typed);
    EXPECT_EQ(DateSignal.N, c.N) << c.typed;
    double shown = 0;
    GetCtrlVal(toolbar2, ctrlKOL_TOCH, &shown);
    EXPECT_EQ(shown, c.N) << c.typed;
    GetCtrlVal(toolbar2, ctrlDLINA_SCHKALY, &duration);
    EXPECT_NEAR(duration, c.N * 0.8e-9, 1e-18) << c.typed;
  }
  // The second choice turns the option off. The length is then set back to 1024, leaving the
  // defaults later tests expect.
  OperateMenuItem(menubar1, MENUBAR_OPCII_KRATN);
  OperateCtrl(toolbar2, ctrlKOL_TOCH, 1024.0);

  // Every copy of the tables exists on its row's panel.
  for (int c : {ctrlFREGUENC_5_0, ctrlKOL_CIKL_5_4, ctrlPICTUREBUTTON42, ctrlOFFS_6_3, ctrlDLINA_IMP_6_3})
    EXPECT_GT(c, 0);
  EXPECT_NE(CtrlWidget(toolbar6[3], ctrlOFFS_6_3), nullptr);
  EXPECT_NE(CtrlWidget(toolbar5[4], ctrlKOL_CIKL_5_4), nullptr);
}

TEST_F(Startup, ExitMenuAndWindowCloseBothEndTheLoop) {
  // Choosing Exit and closing the main window each set QuitFlag; it is reset between them and
  // after.
  OperateMenuItem(menubar1, MENUBAR_FILE_EXIT);
  EXPECT_EQ(QuitFlag, 1);
  QuitFlag = 0;
  SendPanelEvent(panelMP, EVENT_CLOSE, 0, 0);
  EXPECT_EQ(QuitFlag, 1);
  QuitFlag = 0;
}

TEST_F(Startup, LanguageItemsWriteTheSettingsFileAndAnswerInTheRunningLanguage) {
  gPopups.clear();
  // Choosing English rewrites the settings file and answers in the running language. The language
  // flag and check marks are not changed until the next start.
  OperateMenuItem(menubar1, MENUBAR_OPCII_LIBRE_A);
  EXPECT_NE(ReadText(gDir / "wavsmith.ini").find("ENGLISH = 1"), std::string::npos) << ReadText(gDir / "wavsmith.ini");
  ASSERT_EQ(gPopups.size(), 1u);
  EXPECT_EQ(gPopups[0].title, English() ? "Signal editor" : "Редактор сигналов");
  EXPECT_EQ(gPopups[0].text,
            English() ? "Language changes after next panel load." : "Смена языка произойдет при следующем запуске панели.");
  // The check marks follow the file only at the next start.
  EXPECT_EQ(MenuChecked(menubar1, MENUBAR_OPCII_LIBRE_A), English() ? 1 : 0);
  // Choosing Russian writes ENGLISH = 0 back, leaving the file as the Russian scenarios expect.
  OperateMenuItem(menubar1, MENUBAR_OPCII_LIBRE_R);
  EXPECT_NE(ReadText(gDir / "wavsmith.ini").find("ENGLISH = 0"), std::string::npos);

  // A settings file that cannot be written.
  gPopups.clear();
  // Writing into a folder that does not exist yields one message box with the write error, in the
  // running language.
  SavefileINI((gDir / "missing" / "wavsmith.ini").c_str(), 1);
  ASSERT_EQ(gPopups.size(), 1u);
  EXPECT_EQ(gPopups[0].text, English() ? "Ini-file writing error" : "Ошибка записи в ini-файл");
}

TEST_F(Startup, CommandLinePath) {
  // A 300-byte path is refused before any loading: FilePath stays empty, the loader is never
  // called, and start-up's last message box explains why. A 259-byte path reaches the loader
  // exactly once with the path unchanged.
  if (SCENARIO == SCENARIO_LONG_PATH) {
    EXPECT_TRUE(gLoaderCalls.empty());
    EXPECT_STREQ(FilePath, "");
    ASSERT_FALSE(gStartupPopups.empty());
    EXPECT_EQ(gStartupPopups.back().text, "Путь к файлу длиннее 259 символов; файл не загружен.");
  } else if (SCENARIO == SCENARIO_PATH_259) {
    ASSERT_EQ(gLoaderCalls.size(), 1u);
    EXPECT_EQ(gLoaderCalls[0], ArgumentOfLength(259));
  } else {
    EXPECT_TRUE(gLoaderCalls.empty());
  }
}

TEST_F(Startup, Screenshot) {
  // Writes the main window picture when asked (WAVSMITH_SCREENSHOT=path).
  const char *path = std::getenv("WAVSMITH_SCREENSHOT");
  if (path == nullptr) GTEST_SKIP() << "WAVSMITH_SCREENSHOT not set";
  QWidget *w = PanelWidget(panelMP);
  ASSERT_NE(w, nullptr);
  // Lets pending events be handled before grabbing, so the picture shows the laid-out window.
  ProcessSystemEvents();
  EXPECT_TRUE(w->grab().save(QString::fromUtf8(path)));
  // The segment window too, when asked (WAVSMITH_SCREENSHOT_PR=path).
  if (const char *pr = std::getenv("WAVSMITH_SCREENSHOT_PR")) {
    // The segment window is hidden again after its picture, as the other tests expect.
    DisplayPanel(panelPR);
    ProcessSystemEvents();
    EXPECT_TRUE(PanelWidget(panelPR)->grab().save(QString::fromUtf8(pr)));
    HidePanel(panelPR);
  }
}

TEST_F(Startup, PollingLoopEndsWhenTheExitItemIsChosen) {
  // Runs last: the loop discards the main window when it ends.
  PostDeferredCall([](void *) { OperateMenuItem(menubar1, MENUBAR_FILE_EXIT); }, nullptr);
  EXPECT_EQ(WavsmithRun(), 0);
  EXPECT_EQ(QuitFlag, 1);
  EXPECT_EQ(PanelWidget(panelMP), nullptr);
}
