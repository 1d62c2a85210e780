// Every text of the editor fits its control, in Russian and in English. The editor starts in
// Russian; its panels are opened through the menus and the segment window's own controls (every
// type from the chooser, components added to the list), and every panel it has loaded is
// measured at the default font. The language is then switched from the menu and the editor
// started again to do the same in English. Each start runs in a process of its own (this
// program started again with a role), as the language changes at the next start.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../common/menu_driver.h"
#include "../common/temp_dir.h"
#include "composer/param_layout.h"
#include "state/handles.h"
#include "shell/shell.h"
#include "state/signal_state.h"
#include "ui/wavsmith_uir.h"
#include "uikit/uikit.h"

namespace fs = std::filesystem;
using namespace wavsmith;

namespace {

std::string gSelf;   // this program's path
std::set<std::string> gCut;

void Fail(const std::string &why) {
  std::fprintf(stderr, "editor walk: %s\n", why.c_str());
  std::_Exit(3);
}

void Measure() {
  QApplication::processEvents();
  for (int panel : LoadedPanels())
    for (const std::string &s : CutTexts(panel)) gCut.insert(s);
}

std::string MenuText(int item) {
  char name[256] = "";
  GetMenuBarAttribute(menubar1, item, ATTR_ITEM_NAME, name, sizeof name);
  return name;
}

void Choose(std::initializer_list<int> items) {
  std::vector<std::string> texts;
  for (int item : items) texts.push_back(MenuText(item));
  bool ok = false;
  switch (texts.size()) {
    case 1: ok = suite_test::ChooseMenu(panelMP, {texts[0]}); break;
    case 2: ok = suite_test::ChooseMenu(panelMP, {texts[0], texts[1]}); break;
    default: ok = suite_test::ChooseMenu(panelMP, {texts[0], texts[1], texts[2]}); break;
  }
  if (!ok) Fail("menu item " + texts.back() + " cannot be chosen");
}

void ClickCell(QTableWidget *table, int row, int column) {
  QTableWidgetItem *item = table->item(row, column);
  if (item == nullptr) Fail("a table cell to click is missing");
  table->scrollToItem(item);
  QApplication::processEvents();
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(item).center());
  QApplication::processEvents();
  ProcessSystemEvents();   // the chooser applies its choice as a deferred call
}

// Opens the chooser from the type table and picks each type, adding components while the list
// has room, then opens the other panels of the menu bar.
void Walk() {
  Measure();
  // The longest signal first: a segment of 5,000,009 points gives the longest periods the upper
  // parameter rows show ("4.0000072E-3"), for the sine and for the rows of type 19.
  if (OperateCtrl(toolbar2, ctrlKOL_TOCH, 5000009.0) != 0) Fail("the point count cannot be typed");
  Choose({MENUBAR_SEGMENT22});
  auto *types = qobject_cast<QTableWidget *>(CtrlWidget(panelPR, PR_TABLE));
  if (types == nullptr || !types->isVisible()) Fail("the segment window did not open");
  Measure();
  ClickCell(types, 0, 2);
  auto *longest = qobject_cast<QTableWidget *>(CtrlWidget(panelPVF, PVF_TABLE));
  if (longest == nullptr) Fail("the chooser has no table");
  ClickCell(longest, ChooserRowOf(19) - 1, 2);
  Measure();
  if (OperateCtrl(toolbar2, ctrlKOL_TOCH, 1024.0) != 0) Fail("the point count cannot be typed");
  Choose({MENUBAR_SEGMENT22});
  for (int type = 1; type <= 20; ++type) {
    ClickCell(types, 0, 2);
    if (panelPVF <= 0) Fail("the chooser did not open");
    Measure();
    auto *chooser = qobject_cast<QTableWidget *>(CtrlWidget(panelPVF, PVF_TABLE));
    if (chooser == nullptr) Fail("the chooser has no table");
    ClickCell(chooser, ChooserRowOf(type) - 1, 2);
    if (panelPVF > 0) Fail("the chooser stayed open after type " + std::to_string(type));
    Measure();
    if (type <= 15) {
      auto *add = CtrlWidget(panelPR, PR_COMMANDBUTTON_7);
      QTest::mouseClick(add, Qt::LeftButton, {}, add->rect().center());
      QApplication::processEvents();
      Measure();
    }
  }
  Choose({MENUBAR_KOORDIN});
  Measure();
  Choose({MENUBAR_DAT});
  Measure();
  Choose({MENUBAR_ABOUT, MENUBAR_ABOUT_VERS});
  Measure();
}

// Walks the editor started in `folder` and writes its language and every cut text into `out`;
// a Russian run switches the language from the menu before it leaves.
int WalkRole(const std::string &out) {
  SetPopupResponder([](const PopupRequest &r) {
    PopupAnswer a;
    a.result = r.kind == PopupRequest::Generic ? VAL_GENERIC_POPUP_BTN2 : 1;   // leave without saving
    return a;
  });
  QTimer::singleShot(100, [out] {
    Walk();
    std::ofstream report(out);
    report << (LangFlag != 0 ? "English" : "Russian") << "\n";
    for (const std::string &s : gCut) report << s << "\n";
    report.close();
    if (LangFlag == 0) Choose({MENUBAR_OPCII, MENUBAR_OPCII_LIBRE, MENUBAR_OPCII_LIBRE_A});
    Choose({MENUBAR_FILE, MENUBAR_FILE_EXIT});
  });
  static char program[] = "wavsmith";
  static char *argv[] = {program, nullptr};
  return WavsmithMain(1, argv);
}

std::vector<std::string> RunWalk(const fs::path &folder, const fs::path &out) {
  const std::string command = "'" + gSelf + "' --walk '" + folder.string() + "' '" + out.string() + "'";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the editor walk failed";
  std::ifstream in(out);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Joined(const std::vector<std::string> &lines) {
  std::string s;
  for (std::size_t i = 1; i < lines.size(); ++i) s += lines[i] + "\n";
  return s;
}

TEST(EditorTexts, FitTheirControlsInBothLanguages) {
  suite_test::TempDir dir("wavsmith_text_fit_");
  std::ofstream(dir.path() / "wavsmith.ini") << "[ENGLISH]\nENGLISH = 0\n";
  fs::copy_file(SUITE_SOURCE_DIR "/wavsmith/ui/wavsmith_english.lwl", dir.path() / "wavsmith_english.lwl");
  const std::vector<std::string> russian = RunWalk(dir.path(), dir.path() / "russian.txt");
  ASSERT_FALSE(russian.empty());
  EXPECT_EQ(russian[0], "Russian");
  EXPECT_EQ(russian.size(), 1u) << "cut in Russian:\n" << Joined(russian);
  const std::vector<std::string> english = RunWalk(dir.path(), dir.path() / "english.txt");
  ASSERT_FALSE(english.empty());
  EXPECT_EQ(english[0], "English") << "the menu did not switch the language";
  EXPECT_EQ(english.size(), 1u) << "cut in English:\n" << Joined(english);
}

}  // namespace

int main(int argc, char **argv) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  gSelf = fs::canonical("/proc/self/exe").string();
  if (argc == 4 && std::strcmp(argv[1], "--walk") == 0) {
    fs::current_path(argv[2]);
    static int qtArgc = 1;
    static char name[] = "wavsmith";
    static char *qtArgv[] = {name, nullptr};
    QApplication app(qtArgc, qtArgv);
    QTimer::singleShot(60000, [] { Fail("the editor did not end"); });
    return WalkRole(argv[3]);
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
