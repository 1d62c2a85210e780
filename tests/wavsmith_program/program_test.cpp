// The editor as it ships: its own main, linked from the same callback libraries as the program,
// started once to compose a signal through its menus and controls and save it, and once more with
// the saved file on its command line. Each start runs in a process of its own (this program,
// started again with a role), as the operator starts the editor twice.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../common/menu_driver.h"
#include "../common/temp_dir.h"
#include "composer/gui_composer.h"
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

// What a start of the editor saw of its signal: count, period and every sample.
std::string Summary() {
  std::ostringstream s;
  s << "N=" << DateSignal.N << " dt=" << DateSignal.dt << "\n";
  for (uint32_t i = 0; i < DateSignal.N; ++i) s << MasSignal[i] << "\n";
  return s.str();
}

void Fail(const std::string &why) {
  std::fprintf(stderr, "editor run: %s\n", why.c_str());
  std::_Exit(3);
}

void Click(QWidget *w) {
  if (w == nullptr || !w->isVisible()) Fail("a control to click is not shown");
  QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
  QApplication::processEvents();
}

// Types a value into a parameter row and commits it with Enter, as the operator does.
void Type(RowCtrl c, const char *text) {
  if (OperateCtrl(RowPanel(c), RowControl(c), text) < 0) Fail("a parameter row refused its value");
}

// Compose a sine through the segment window, insert it twice, save the signal into `file`,
// leave through the menu. Popups: the save dialog names the file; messages are recorded.
int ComposeAndSave(const std::string &file, const std::string &summaryOut) {
  SetPopupResponder([file](const PopupRequest &r) {
    PopupAnswer a;
    if (r.kind == PopupRequest::FileSelect) {
      a.result = fs::exists(file) ? VAL_EXISTING_FILE_SELECTED : VAL_NEW_FILE_SELECTED;
      a.path = file;
    } else if (r.kind == PopupRequest::Message) {
      Fail("unexpected message: " + r.title + ": " + r.text);
    } else {
      a.result = 1;
    }
    return a;
  });
  QTimer::singleShot(100, [summaryOut] {
    if (!suite_test::ChooseMenu(panelMP, {"Формирование сигнала"})) Fail("no segment window menu");
    int shown = 0;
    GetPanelAttribute(panelPR, ATTR_VISIBLE, &shown);
    if (!shown) Fail("the segment window did not open");
    Type(RowCtrl::AMPLITUDA2, "1");
    Click(CtrlWidget(panelPR, PR_COMMANDBUTTON_7));   // "Добавить"
    if (DateSignal.segment.componentCount != 1) Fail("the component was not added");
    auto *tree = qobject_cast<QTreeWidget *>(CtrlWidget(panelPR, PR_TREE));
    if (tree == nullptr || tree->topLevelItemCount() != 1) Fail("the component list does not show it");
    tree->topLevelItem(0)->setCheckState(0, Qt::Checked);   // mark it for the insertion
    QApplication::processEvents();
    OperateCtrl(panelPR, PR_KOL, "2");
    Click(CtrlWidget(panelPR, PR_COMMANDBUTTON));     // "Вставить"
    if (DateSignal.fillPosition == 0) Fail("nothing was inserted");
    if (!suite_test::ChooseMenu(panelMP, {"Файл", "Сохранить сигнал в файле"})) Fail("no save menu");
    std::ofstream(summaryOut) << Summary();
    suite_test::ChooseMenu(panelMP, {"Файл", "Выход"});
  });
  static char program[] = "wavsmith";
  static char *argv[] = {program, nullptr};
  return WavsmithMain(1, argv);
}

// Start with the file on the command line and write down what was loaded.
int Reopen(const std::string &file, const std::string &summaryOut) {
  SetPopupResponder([](const PopupRequest &r) {
    if (r.kind == PopupRequest::Message) Fail("unexpected message: " + r.title + ": " + r.text);
    if (r.kind != PopupRequest::Generic) Fail("unexpected question: " + r.title);
    PopupAnswer a;
    a.result = VAL_GENERIC_POPUP_BTN2;   // leave without saving again
    return a;
  });
  QTimer::singleShot(100, [summaryOut] {
    std::ofstream(summaryOut) << Summary();
    suite_test::ChooseMenu(panelMP, {"Файл", "Выход"});
  });
  static std::string program = "wavsmith", arg;
  arg = file;
  static char *argv[] = {program.data(), arg.data(), nullptr};
  return WavsmithMain(2, argv);
}

int RunEditor(const std::vector<std::string> &args) {
  std::string command = "'" + gSelf + "'";
  for (const std::string &a : args) command += " '" + a + "'";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadText(const fs::path &p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ShippedEditor, ComposesSavesAndOpensItsFileAgain) {
  suite_test::TempDir dir("wavsmith_program_");
  const fs::path file = dir.path() / "composed.wfe";
  const fs::path first = dir.path() / "first.txt", second = dir.path() / "second.txt";
  ASSERT_EQ(RunEditor({"--compose", dir.path().string(), file.string(), first.string()}), 0);
  ASSERT_TRUE(fs::exists(file));
  ASSERT_EQ(RunEditor({"--reopen", dir.path().string(), file.string(), second.string()}), 0);
  const std::string composed = ReadText(first), reopened = ReadText(second);
  ASSERT_FALSE(composed.empty());
  EXPECT_EQ(composed.substr(0, composed.find('\n')), reopened.substr(0, reopened.find('\n')));
  EXPECT_TRUE(composed == reopened) << "the reopened signal differs from the saved one";
  EXPECT_EQ(composed.rfind("N=0 ", 0), std::string::npos) << "nothing was composed";
}

}  // namespace

int main(int argc, char **argv) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  gSelf = fs::canonical("/proc/self/exe").string();
  if (argc == 5 && (std::strcmp(argv[1], "--compose") == 0 || std::strcmp(argv[1], "--reopen") == 0)) {
    // A role: the editor starts in the given folder, where it keeps its settings file.
    fs::current_path(argv[2]);
    std::ofstream("wavsmith.ini") << "[ENGLISH]\nENGLISH = 0\n";
    static int qtArgc = 1;
    static char name[] = "wavsmith";
    static char *qtArgv[] = {name, nullptr};
    QApplication app(qtArgc, qtArgv);
    SetOperatorOnly(true, [](const std::string &why) { Fail("an operator cannot do this: " + why); });
    QTimer::singleShot(30000, [] { Fail("the editor did not end"); });
    return std::strcmp(argv[1], "--compose") == 0 ? ComposeAndSave(argv[3], argv[4]) : Reopen(argv[3], argv[4]);
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
