// Every text of the front panel fits its control, in Russian and in English. The front panel
// runs inside krtz_display on the simulated module, offscreen; its panels are opened through
// the main panel's buttons and menu, each channel shows every signal type, and every panel it
// has loaded is measured at the default font. The language is then switched from the menu and
// the front panel displayed again to do the same in English.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "../common/menu_driver.h"
#include "../common/temp_dir.h"
#include "channel_state.h"
#include "front_state.h"
#include "krtz.h"
#include "sys/sysfolders.h"
#include "uikit/uikit.h"
#include "vexnor_32.h"
#include "vexsim_control.h"

namespace fs = std::filesystem;
using namespace krtz;

namespace {

std::set<std::string> gCut;

void Measure() {
  QApplication::processEvents();
  for (int panel : LoadedPanels())
    for (const std::string &s : CutTexts(panel)) gCut.insert(s);
}

void Click(int panel, int control) {
  QWidget *w = CtrlWidget(panel, control);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->isVisible()) << "control " << control << " is not shown";
  QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
  ProcessSystemEvents();
}

std::string MenuText(int item) {
  char name[256] = "";
  GetMenuBarAttribute(GetPanelMenuBar(panelMP), item, ATTR_ITEM_NAME, name, sizeof name);
  return name;
}

void Choose(int menu, int item) { EXPECT_TRUE(suite_test::ChooseMenu(panelMP, {MenuText(menu), MenuText(item)})); }

// Each value of a ring in turn, as the operator picks them, measuring after each.
void EveryItem(int panel, int ring) {
  int count = 0;
  GetNumListItems(panel, ring, &count);
  for (int i = 0; i < count; ++i) {
    double value = 0;
    GetValueFromIndex(panel, ring, i, &value);
    OperateCtrl(panel, ring, value);
    ProcessSystemEvents();
    Measure();
  }
}

void Walk() {
  Measure();
  Click(panelMP, MP_DisplPafg);
  Click(panelCH_AFG, CH_AFG_AddGraf);
  EveryItem(panelCH_AFG, CH_AFG_TYPE_SignalAFG);
  Click(panelMP, MP_DisplPawg);
  Click(panelCH_AWG, CH_AWG_AddGraf);
  EveryItem(panelCH_AWG, CH_AWG_TYPE_SignalAWG_AFG);
  OperateCtrl(panelCH_AWG, CH_AWG_TypeSignalAWG, 1.0);
  ProcessSystemEvents();
  EveryItem(panelCH_AWG, CH_AWG_TYPE_SignalAWG_AWG);
  for (const auto &[menu, item] : {std::pair{MENUBAR_INSTR, MENUBAR_SELECT}, std::pair{MENUBAR_HELP, MENUBAR_VERS},
                                   std::pair{MENUBAR_SERVICE, MENUBAR_ADC}, std::pair{MENUBAR_SERVICE, MENUBAR_DDS}}) {
    Choose(menu, item);
    Measure();
  }
}

std::string Joined() {
  std::string s;
  for (const std::string &line : gCut) s += line + "\n";
  return s;
}

TEST(FrontPanelTexts, FitTheirControlsInBothLanguages) {
  suite_test::TempDir home("krtz_text_fit_");
  setenv(sys::kDataHomeEnv, home.path().c_str(), 1);
  const fs::path settings = home.path() / "Veltamer" / "KRTZ";
  fs::create_directories(settings);
  fs::copy_file(fs::path(SUITE_SOURCE_DIR) / "krtz/ui/krtz_english.lwl", settings / "krtz_english.lwl");
  Timing.hideWait = Timing.closeWait = Timing.endWait = 0.01;
  SetPopupResponder([](const PopupRequest &) {
    PopupAnswer answer;
    answer.result = 1;
    return answer;
  });
  for (int language : {0, 1}) {
    gCut.clear();
    vexsim::ResetAll();
    vexsim::CarrierConfig config;
    config.interfaceType = VI_INTF_TCPIP;
    ViSession carrier = 0;
    ASSERT_EQ(vexsim::OpenCarrier(config, &carrier), 0);
    void *vg = nullptr;
    ASSERT_EQ(krtz_init(carrier, 1, 1, 0, &vg), 0);
    int shownLanguage = -1;
    QObject context;
    QTimer::singleShot(50, &context, [&] {
      shownLanguage = LanguageFlag;
      Walk();
      if (LanguageFlag == 0) Choose(MENUBAR_LANGUAGE, MENUBAR_ENG);
      krtz_close(&vg);
    });
    QTimer::singleShot(30000, &context, [] {
      ADD_FAILURE() << "the display loop did not end";
      PanelQuitFlag = 1;
    });
    krtz_display(vg);
    EXPECT_EQ(shownLanguage, language) << "the menu did not switch the language";
    EXPECT_TRUE(gCut.empty()) << (language ? "cut in English:\n" : "cut in Russian:\n") << Joined();
  }
  SetPopupResponder({});
  unsetenv(sys::kDataHomeEnv);
}

}  // namespace
