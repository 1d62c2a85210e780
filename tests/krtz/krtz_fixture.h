// The fixture shared by the front panel's GUI tests: a settings folder of the test's own, the
// simulated module reset, the front panel's globals cleared, popups answered by a script that
// records them, display sessions run as a host runs them, and the readers and actions an
// operator uses on the panels.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <QObject>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "channel_state.h"
#include "front_state.h"
#include "krtz.h"
#include "session.h"
#include "sys/sysfolders.h"
#include "uikit/uikit.h"
#include "vexnor_32.h"
#include "vexsim_control.h"

namespace krtz_test {

// A popup the front panel showed.
struct Shown {
  std::string title, text;
};

class PanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedFolder_ = std::filesystem::current_path();
    const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("krtz_") + info->test_suite_name() + "_" + std::to_string(::getpid()) + "_" +
                       info->name();
    std::replace(name.begin(), name.end(), '/', '_');
    home_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(home_);
    std::filesystem::create_directories(home_);
    setenv(sys::kDataHomeEnv, home_.c_str(), 1);
    vexsim::ResetAll();
    krtz::Timing.hideWait = krtz::Timing.closeWait = krtz::Timing.endWait = 0.01;
    krtz::LanguageFlag = 0;
    krtz::DriverSession = 1;
    krtz::GenStateAFG = krtz::GenStateAWG = 0;
    krtz::PanelQuitFlag = 0;
    krtz::AwgFilePath.clear();
    for (krtz::SignalRecord &r : krtz::SignalTableAFG) r = krtz::SignalRecord{};
    for (krtz::SignalRecord &r : krtz::SignalTableAWG) r = krtz::SignalRecord{};
    shown_.clear();
    previous_ = SetPopupResponder([this](const PopupRequest &request) {
      shown_.push_back({request.title, request.text});
      return Answer(request);
    });
  }
  void TearDown() override {
    SetPopupResponder(previous_);
    std::filesystem::current_path(savedFolder_);
    unsetenv(sys::kDataHomeEnv);
    unsetenv("KRTZ_EDITOR");
    std::filesystem::remove_all(home_);
    krtz::LanguageFlag = 0;
    krtz::Timing = krtz::HostTiming{};
  }

  // The script's answer: generic popups press button genericAnswer_, a file dialog returns
  // chosen_ (nothing when it is empty), every other popup is confirmed.
  virtual PopupAnswer Answer(const PopupRequest &request) {
    PopupAnswer answer;
    answer.result = 1;
    if (request.kind == PopupRequest::Generic) answer.result = genericAnswer_;
    if (request.kind == PopupRequest::FileSelect) {
      answer.result = chosen_.empty() ? VAL_NO_FILE_SELECTED : VAL_EXISTING_FILE_SELECTED;
      answer.path = chosen_;
    }
    return answer;
  }

  static vexsim::CarrierConfig Carrier(uint16_t type) {
    vexsim::CarrierConfig config;
    config.interfaceType = type;
    if (type == VI_INTF_VXI) {
      config.resourceName = "VXI0::16::INSTR";
      config.logicalAddress = 16;
      config.slot = 5;
    }
    return config;
  }
  ViSession OpenCarrier(uint16_t type = VI_INTF_TCPIP) {
    ViSession carrier = 0;
    EXPECT_EQ(vexsim::OpenCarrier(Carrier(type), &carrier), 0);
    return carrier;
  }

  void *Init(ViSession carrier, uint16_t mezzanine = 1, int hostPanel = 0) {
    void *data = reinterpret_cast<void *>(static_cast<intptr_t>(hostPanel));
    EXPECT_EQ(krtz_init(carrier, mezzanine, 1, 0, &data), 0);
    return data;
  }

  // Runs krtz_display with steps that run inside its loop at the given times (ms after the
  // display starts); a watchdog ends a loop that does not close.
  int32_t Display(void *vg, std::vector<std::pair<int, std::function<void()>>> steps) {
    QObject context;
    for (auto &[ms, step] : steps) QTimer::singleShot(ms, &context, step);
    QTimer::singleShot(15000, &context, [] {
      ADD_FAILURE() << "the display loop did not end";
      krtz::PanelQuitFlag = 1;
    });
    return krtz_display(vg);
  }

  // One display session on a module: the body runs inside the display loop, then the main panel
  // closes. module_ holds the module's driver session while the body runs.
  void Session(const std::function<void()> &body) {
    ViSession carrier = 0;
    ASSERT_EQ(vexsim::OpenCarrier(Carrier(VI_INTF_TCPIP), &carrier), 0);
    void *vg = nullptr;
    ASSERT_EQ(krtz_init(carrier, 1, 1, 0, &vg), 0);
    QObject context;
    QTimer::singleShot(20, &context, [&] {
      module_ = krtz::DriverSession;
      body();
      krtz_close(&vg);
    });
    QTimer::singleShot(30000, &context, [] {
      ADD_FAILURE() << "the display loop did not end";
      krtz::PanelQuitFlag = 1;
    });
    ASSERT_EQ(krtz_display(vg), 0);
  }

  static krtz::KrtzSession *S(void *vg) { return static_cast<krtz::KrtzSession *>(vg); }
  static ViSession ModuleOf(void *vg) { return S(vg)->driverSession; }

  std::filesystem::path Settings() const { return home_ / "Veltamer" / "KRTZ"; }

  // The panel's next display reads `language` ("Russian" or "English") from krtz.ini, with the
  // English language file beside it, as an operator's earlier choice leaves them.
  void UseLanguage(const std::string &language) const {
    std::filesystem::create_directories(Settings());
    std::filesystem::copy_file(std::filesystem::path(SUITE_SOURCE_DIR) / "krtz/ui/krtz_english.lwl",
                               Settings() / "krtz_english.lwl", std::filesystem::copy_options::overwrite_existing);
    std::ofstream(Settings() / "krtz.ini") << "[LANGUAGE]\nLanguage = \"" << language << "\"\n";
  }

  // Whether a popup with the title held the text (anywhere in it).
  bool WasShown(const std::string &title, const std::string &textPart) const {
    return std::any_of(shown_.begin(), shown_.end(), [&](const Shown &s) {
      return s.title == title && s.text.find(textPart) != std::string::npos;
    });
  }
  // Whether any popup held the text.
  bool WasShown(const std::string &textPart) const {
    return std::any_of(shown_.begin(), shown_.end(),
                       [&](const Shown &s) { return s.text.find(textPart) != std::string::npos; });
  }
  std::vector<std::string> Titles() const {
    std::vector<std::string> t;
    for (const Shown &s : shown_) t.push_back(s.title);
    return t;
  }
  int CountShown(const std::string &title) const {
    int n = 0;
    for (const Shown &s : shown_) n += s.title == title;
    return n;
  }

  // Number of journalled calls of a driver function on a session.
  static long Calls(const std::string &function, ViSession session) {
    const auto journal = vexsim::Journal();
    return std::count_if(journal.begin(), journal.end(),
                         [&](const vexsim::Call &c) { return c.function == function && c.session == session; });
  }

  // What the operator reads on a control or a panel.
  static std::string Text(int panel, int control) {
    std::string s;
    GetCtrlVal(panel, control, &s);
    return s;
  }
  static double Num(int panel, int control) {
    double v = 0;
    GetCtrlVal(panel, control, &v);
    return v;
  }
  static int Int(int panel, int control) {
    int v = -1;
    GetCtrlVal(panel, control, &v);
    return v;
  }
  static std::string Label(int panel, int control) {
    char text[256] = "";
    GetCtrlAttribute(panel, control, ATTR_LABEL_TEXT, text, sizeof text);
    return text;
  }
  static int Visible(int panel, int control) {
    int v = -1;
    GetCtrlAttribute(panel, control, ATTR_VISIBLE, &v);
    return v;
  }
  static int PanelVisible(int panel) {
    int v = -1;
    GetPanelAttribute(panel, ATTR_VISIBLE, &v);
    return v;
  }

  // What the operator does: presses a button, sets a ring or a toggle (a value change, as the
  // control sends it), chooses a main menu item.
  static void Commit(int panel, int control) { SendCtrlEvent(panel, control, EVENT_COMMIT, 0, 0); }
  static void Choose(int panel, int control, int value) {
    SetCtrlVal(panel, control, value);
    SendCtrlEvent(panel, control, EVENT_VAL_CHANGED, 0, 0);
  }
  static void Toggle(int panel, int control, int value) { Choose(panel, control, value); }
  static void Menu(int item) { ASSERT_EQ(OperateMenuItem(GetPanelMenuBar(krtz::panelMP), item), 0); }

  // The channel windows, opened from the main panel; a new tab given a computed type; the current
  // AWG tab made one of a waveform file (the ".wfe" type, no file chosen yet).
  static void OpenAfg() { Commit(krtz::panelMP, krtz::MP_DisplPafg); }
  static void OpenAwg() { Commit(krtz::panelMP, krtz::MP_DisplPawg); }
  static void AddAfg(int type) {
    Commit(krtz::panelCH_AFG, krtz::CH_AFG_AddGraf);
    Choose(krtz::panelCH_AFG, krtz::CH_AFG_TYPE_SignalAFG, type);
  }
  static void AddAwg(int type) {
    Commit(krtz::panelCH_AWG, krtz::CH_AWG_AddGraf);
    // After a file tab the new tab offers the file kind: the computed kind is chosen first.
    int shown = 0;
    GetCtrlAttribute(krtz::panelCH_AWG, krtz::CH_AWG_TYPE_SignalAWG_AFG, ATTR_VISIBLE, &shown);
    if (shown == 0) Choose(krtz::panelCH_AWG, krtz::CH_AWG_TypeSignalAWG, 0);
    Choose(krtz::panelCH_AWG, krtz::CH_AWG_TYPE_SignalAWG_AFG, type);
  }
  static void ChooseFileKind() {
    Choose(krtz::panelCH_AWG, krtz::CH_AWG_TypeSignalAWG, 1);
    Choose(krtz::panelCH_AWG, krtz::CH_AWG_TYPE_SignalAWG_AWG, 0);
  }

  // Runs the event loop until the condition holds or the seconds have passed.
  static bool RunUntil(const std::function<bool()> &done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < end) {
      ProcessSystemEvents();
      usleep(2000);
    }
    return done();
  }

  std::filesystem::path savedFolder_, home_;
  std::vector<Shown> shown_;
  PopupResponder previous_;
  int genericAnswer_ = 1;
  std::string chosen_;
  ViSession module_ = 0;
};

}  // namespace krtz_test
