// The front panel driven as a host drives it: the four calls on the simulated module, the
// display loop, the close and its refusal, the table files, the language and the
// identification of the math library. Offscreen, popups answered by a script.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "../common/file_size_limit.h"
#include "../common/menu_driver.h"
#include "front_state.h"
#include "krtz_fixture.h"
#include "krtz.h"
#include "session.h"
#include "sys/sysfolders.h"
#include "uikit/uikit.h"
#include "veltmar_crc32.h"
#include "vexnor_32.h"
#include "vexsim_control.h"

namespace fs = std::filesystem;
using namespace krtz;

namespace {
// krtz_init allocates its session with new (std::nothrow); a test makes that one allocation fail.
std::atomic<bool> failSessionAllocation{false};
}  // namespace

void *operator new(std::size_t size, const std::nothrow_t &) noexcept {
  if (size == sizeof(KrtzSession) && failSessionAllocation.exchange(false)) return nullptr;
  try {
    return ::operator new(size);
  } catch (...) {
    return nullptr;
  }
}

namespace {

// No math library is on the search path unless a test puts one there.
using krtz_test::Shown;

class FrontPanel : public krtz_test::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    const char *path = std::getenv("PATH");
    savedPath_ = path ? path : "";
    setenv("PATH", (home_ / "nothing-here").c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", savedPath_.c_str(), 1);
    PanelTest::TearDown();
  }

  // What the front panel's loop adds to the bare loop as a share of one core (display loop tests).
  double LoopShareAboveBareLoop(const std::function<void()> &generate, const std::function<void()> &stop,
                                const char *what);

  std::string savedPath_;
};

// ------------------------------------------------------------------------------------------
TEST_F(FrontPanel, CallsRefuseNullArgumentsAndCallNothing) {
  EXPECT_EQ(krtz_init(OpenCarrier(), 1, 1, 0, nullptr), -1);
  vexsim::ClearJournal();
  EXPECT_EQ(krtz_init(123, 1, 1, 0, nullptr), -1);
  EXPECT_EQ(krtz_display(nullptr), -1);
  EXPECT_EQ(krtz_hide(nullptr), -1);
  EXPECT_EQ(krtz_close(nullptr), -1);
  void *none = nullptr;
  EXPECT_EQ(krtz_close(&none), -1);
  EXPECT_TRUE(vexsim::Journal().empty());
  EXPECT_TRUE(shown_.empty());
}

TEST_F(FrontPanel, UnreadableCarrierNameReturnsItsStatus) {
  const ViSession carrier = OpenCarrier();
  vexsim::Inject("viGetAttribute:VI_ATTR_RSRC_NAME", VISA_STATUS_INVALID_SESSION);
  vexsim::ClearJournal();
  void *data = reinterpret_cast<void *>(intptr_t{7});
  EXPECT_EQ(krtz_init(carrier, 1, 1, 0, &data), VISA_STATUS_INVALID_SESSION);
  EXPECT_EQ(data, nullptr);
  const auto names = vexsim::JournalNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), "vexnor_init"), 0);
}

TEST_F(FrontPanel, FailedConnectOrInitClosesTheModuleSession) {
  const ViSession carrier = OpenCarrier();
  vexsim::Inject("vexnor_connect", VEXNOR_ERROR_NO_MODULE);
  vexsim::ClearJournal();
  void *data = nullptr;
  EXPECT_EQ(krtz_init(carrier, 1, 1, 0, &data), VEXNOR_ERROR_NO_MODULE);
  EXPECT_EQ(data, nullptr);
  const auto calls = vexsim::Journal();
  auto connect = std::find_if(calls.begin(), calls.end(), [](const vexsim::Call &c) { return c.function == "vexnor_connect"; });
  ASSERT_NE(connect, calls.end());
  EXPECT_FALSE(vexsim::Module(connect->session).open);
  EXPECT_EQ(vexsim::JournalNames().back(), "vexnor_close");
}

TEST_F(FrontPanel, FailedAllocationReportsAndClosesTheModuleSession) {
  const ViSession carrier = OpenCarrier();
  vexsim::ClearJournal();
  void *data = reinterpret_cast<void *>(intptr_t{7});
  failSessionAllocation = true;
  EXPECT_EQ(krtz_init(carrier, 1, 1, 0, &data), 4);
  const bool allocationFailed = !failSessionAllocation.exchange(false);
  ASSERT_TRUE(allocationFailed) << "the session was not allocated with new (std::nothrow)";
  EXPECT_EQ(data, nullptr);
  EXPECT_TRUE(WasShown("КРТЗ", "Не хватает оперативной памяти"));
  const auto calls = vexsim::Journal();
  auto connect = std::find_if(calls.begin(), calls.end(), [](const vexsim::Call &c) { return c.function == "vexnor_connect"; });
  ASSERT_NE(connect, calls.end());
  EXPECT_FALSE(vexsim::Module(connect->session).open);
  EXPECT_EQ(calls.back().function, "vexnor_close");
  EXPECT_EQ(calls.back().session, connect->session);
}

// The two shared popups: a driver status shown with the driver's own text, and a panel text.
TEST_F(FrontPanel, DriverAndPanelMessagesCarryTheirTitles) {
  ShowDriverMessage(static_cast<int>(0xBFFC0814u));
  ShowDriverMessage(0x12345678);
  PanelMessage("Сигнал не выбран");
  ASSERT_EQ(shown_.size(), 3u);
  EXPECT_EQ(shown_[0].title, "Сообщение драйвера");
  EXPECT_EQ(shown_[0].text, "ГСПФ занят: идёт генерация, повторите запрос после её окончания");
  EXPECT_EQ(shown_[1].title, "Сообщение драйвера");
  EXPECT_EQ(shown_[1].text, "Неизвестный код состояния 0x12345678");
  EXPECT_EQ(shown_[2].title, "Сообщение управляющей панели");
  EXPECT_EQ(shown_[2].text, "Сигнал не выбран");
}

TEST_F(FrontPanel, LanCarrierNamesTheModuleAndHasNoAddress) {
  void *vg = Init(OpenCarrier(VI_INTF_TCPIP), 2, 5);
  ASSERT_NE(vg, nullptr);
  const vexsim::ModuleState module = vexsim::Module(ModuleOf(vg));
  EXPECT_TRUE(module.open);
  EXPECT_EQ(std::string(S(vg)->displayName), module.resourceName + ", мез.№ 2");
  EXPECT_EQ(S(vg)->interfaceType, 6);
  EXPECT_EQ(S(vg)->mainframeAddress, 0);
  EXPECT_EQ(S(vg)->slot, 0);
  EXPECT_EQ(S(vg)->mezzanine, 2);
  EXPECT_EQ(S(vg)->hostPanel, 5);
  EXPECT_EQ(S(vg)->displayed, 0);
  Display(vg, {{50, [&] { krtz_close(&vg); }}});
}

TEST_F(FrontPanel, VxiCarrierReadsItsAddressesOrFailsCleanly) {
  void *vg = Init(OpenCarrier(VI_INTF_VXI), 2);
  ASSERT_NE(vg, nullptr);
  EXPECT_EQ(S(vg)->interfaceType, 2);
  EXPECT_EQ(S(vg)->slot, 5);
  EXPECT_EQ(S(vg)->logicalAddress, 16);
  EXPECT_EQ(std::string(S(vg)->displayName), "Носитель мезонинов НМ-4, мез.№ 2");
  // The main panel shows the address fields of a VXI module, and no carrier label.
  int k = -1, slot = -1, mez = -1, vexcase = -1, usb = -1;
  std::string item;
  Display(vg, {{50, [&] {
                  GetCtrlVal(panelMP, MP_K, &k);
                  GetCtrlVal(panelMP, MP_S, &slot);
                  GetCtrlVal(panelMP, MP_Mez, &mez);
                  vexcase = Visible(panelMP, MP_VEXCASE);
                  usb = Visible(panelMP, MP_USB);
                  char text[256] = "";
                  GetLabelFromIndex(panelSI, SI_LIST, 0, text, sizeof text);
                  item = text;
                  krtz_close(&vg);
                }}});
  EXPECT_EQ(k, 0);
  EXPECT_EQ(slot, 5);
  EXPECT_EQ(mez, 2);
  EXPECT_EQ(vexcase, 0);
  EXPECT_EQ(usb, 0);
  EXPECT_EQ(item.substr(item.size() - 7), "\x1bp290l2");

  const ViSession carrier = OpenCarrier(VI_INTF_VXI);
  vexsim::Inject("viGetAttribute:VI_ATTR_SLOT", VISA_STATUS_ATTR_NOT_SUPPORTED);
  void *data = nullptr;
  EXPECT_EQ(krtz_init(carrier, 2, 1, 0, &data), VISA_STATUS_ATTR_NOT_SUPPORTED);
  EXPECT_EQ(data, nullptr);
  EXPECT_TRUE(WasShown("КРТЗ", "Не возможно узнать атрибут"));
  EXPECT_EQ(vexsim::JournalNames().back(), "vexnor_close");
}

TEST_F(FrontPanel, DisplayRunsUntilClosedAndShowsTheInstrument) {
  void *vg = Init(OpenCarrier(VI_INTF_TCPIP), 2);
  const ViSession module = ModuleOf(vg);
  vexsim::SetTemperatures(module, 40.5, 42.25);
  int32_t second = 99;
  int displayedInLoop = 0;
  double tc = 0, tp = 0;
  std::string item;
  // From 600 ms on, the checks wait for the first temperature reading: a slow loop (a sanitizer
  // build under load) may not have made it yet.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (Calls("vexnor_get_temp", module) == 0) return;
    poll.stop();
    GetCtrlVal(panelMP, MP_Tc, &tc);
    GetCtrlVal(panelMP, MP_Tp, &tp);
    char text[256] = "";
    GetLabelFromIndex(panelSI, SI_LIST, 0, text, sizeof text);
    item = text;
    EXPECT_EQ(DriverSession, module);
    EXPECT_EQ(Visible(panelMP, MP_VEXCASE), 1);
    EXPECT_EQ(Visible(panelMP, MP_USB), 0);
    EXPECT_EQ(Visible(panelMP, MP_K), 0);
    int led = 0;
    GetCtrlVal(panelMP, MP_LED, &led);
    EXPECT_EQ(led, 1);
    krtz_close(&vg);
  });
  const int32_t result = Display(vg, {{30, [&] {
                                         displayedInLoop = S(vg)->displayed;
                                         second = krtz_display(vg);  // shows the panels again
                                       }},
                                      {600, [&] { poll.start(5); }}});
  EXPECT_EQ(result, 0);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(displayedInLoop, 1);
  EXPECT_DOUBLE_EQ(tc, 40.5);
  EXPECT_DOUBLE_EQ(tp, 42.25);
  EXPECT_NE(item.find("vexcase"), std::string::npos);
  // The close reset and closed the module; the session is gone.
  EXPECT_FALSE(vexsim::Module(module).open);
  EXPECT_EQ(Calls("vexnor_reset", module), 1);
  EXPECT_EQ(Calls("vexnor_close", module), 1);
  EXPECT_FALSE(IsLiveSession(vg));
  EXPECT_EQ(panelMP, 0);
  EXPECT_EQ(SelectedInstrRow, kNoSelectedRow);
}

TEST_F(FrontPanel, CloseIsRefusedWhileAChannelGenerates) {
  void *vg = Init(OpenCarrier());
  const ViSession module = ModuleOf(vg);
  int quitAfterRefusal = -1;
  uint32_t resetsAfterRefusal = 99;
  const int32_t result = Display(vg, {{50,
                                       [&] {
                                         // The AWG waits for a trigger on the module.
                                         vexnor_start(module, VEXNOR_CHANNEL_AWG);
                                         GenStateAWG = 3;
                                         krtz_close(&vg);
                                         SendCtrlEvent(panelMP, MP_CLOSE, EVENT_COMMIT, 0, 0);
                                         quitAfterRefusal = PanelQuitFlag;
                                         resetsAfterRefusal = vexsim::Module(module).resets;
                                       }},
                                      {150,
                                       [&] {
                                         GenStateAWG = 0;  // stopped
                                         krtz_close(&vg);
                                       }}});
  EXPECT_EQ(result, 0);
  EXPECT_EQ(quitAfterRefusal, 0);
  EXPECT_EQ(resetsAfterRefusal, 0u);
  EXPECT_EQ(Calls("vexnor_reset", module), 1);
  EXPECT_EQ(std::count_if(shown_.begin(), shown_.end(),
                          [](const Shown &s) {
                            return s.title == "Панель инструмента" && s.text == "Остановите процессы генерации в КРТЗ";
                          }),
            2);
  EXPECT_FALSE(vexsim::Module(module).open);
}

TEST_F(FrontPanel, TableFilesOfOpenedChannelsAreWrittenAtClose) {
  void *vg = Init(OpenCarrier());
  const int32_t result = Display(vg, {{50,
                                       [&] {
                                         SendCtrlEvent(panelMP, MP_DisplPafg, EVENT_COMMIT, 0, 0);
                                         SendCtrlEvent(panelMP, MP_DisplPawg, EVENT_COMMIT, 0, 0);
                                         EXPECT_EQ(ChannelShownAFG, 1);
                                         EXPECT_EQ(ChannelShownAWG, 1);
                                         // A missing file reads as "no signal" everywhere.
                                         EXPECT_EQ(SignalTableAFG[13].type, kTypeNone);
                                         SignalTableAFG[1].slot = 1;
                                         SignalTableAFG[1].type = 0;
                                         SignalTableAFG[1].amplitude = 0.5;
                                         SignalTableAWG[2].slot = 2;
                                         SignalTableAWG[2].type = 100;
                                         std::strcpy(SignalTableAWG[2].path, "/data/signal.wfe");
                                         krtz_close(&vg);
                                       }}});
  ASSERT_EQ(result, 0);
  EXPECT_TRUE(ParamFileAFG.path.empty() && !ParamFileAFG.read);
  EXPECT_TRUE(ParamFileAWG.path.empty() && !ParamFileAWG.read);
  ASSERT_EQ(fs::file_size(Settings() / "param.afg"), 5754u);
  ASSERT_EQ(fs::file_size(Settings() / "param.awg"), 5343u);

  // The next display session reads the tables back.
  for (SignalRecord &r : SignalTableAFG) r = SignalRecord{};
  for (SignalRecord &r : SignalTableAWG) r = SignalRecord{};
  vg = Init(OpenCarrier());
  Display(vg, {{50, [&] {
                  SendCtrlEvent(panelMP, MP_DisplPafg, EVENT_COMMIT, 0, 0);
                  SendCtrlEvent(panelMP, MP_DisplPawg, EVENT_COMMIT, 0, 0);
                  krtz_close(&vg);
                }}});
  EXPECT_EQ(SignalTableAFG[1].slot, 1);
  EXPECT_EQ(SignalTableAFG[1].type, 0);
  EXPECT_DOUBLE_EQ(SignalTableAFG[1].amplitude, 0.5);
  EXPECT_EQ(SignalTableAFG[2].type, kTypeNone);
  EXPECT_EQ(SignalTableAWG[2].type, 100);
  EXPECT_STREQ(SignalTableAWG[2].path, "/data/signal.wfe");
}

// A table file that cannot take the tables at the close (a full disk) is reported, not
// passed over in silence; the other table is still written.
// Something other than a regular file in a table file's place is refused at once (a FIFO
// would block the panel for good) and reported to the operator; the other table is unharmed.
TEST_F(FrontPanel, SpecialFileInPlaceOfATableIsReportedAndNeverBlocks) {
  const auto fifo = [](const fs::path &p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); };
  const auto link = [](const char *to) { return [to](const fs::path &p) { fs::create_symlink(to, p); }; };
  const std::vector<std::pair<const char *, std::function<void(const fs::path &)>>> cases = {
      {"FIFO", fifo},
      {"/dev/zero", link("/dev/zero")},
      {"/dev/full", link("/dev/full")},
      {"folder", [](const fs::path &p) { fs::create_directories(p); }},
  };
  for (const auto &[name, plant] : cases) {
    SCOPED_TRACE(name);
    fs::remove_all(home_);
    fs::create_directories(Settings());
    plant(Settings() / "param.afg");
    shown_.clear();
    void *vg = Init(OpenCarrier());
    ASSERT_EQ(Display(vg, {{50, [&] {
                              SendCtrlEvent(panelMP, MP_DisplPafg, EVENT_COMMIT, 0, 0);
                              SendCtrlEvent(panelMP, MP_DisplPawg, EVENT_COMMIT, 0, 0);
                              krtz_close(&vg);
                            }}}),
              0);
    EXPECT_TRUE(WasShown(kPanelMessageTitle, "param.afg")) << (shown_.empty() ? "" : shown_.back().text);
    EXPECT_TRUE(WasShown(kPanelMessageTitle, "файл не открывается (это не обычный файл, а папка, канал или устройство)"));
    EXPECT_TRUE(ParamFileAFG.path.empty() && !ParamFileAFG.read);
    EXPECT_EQ(fs::file_size(Settings() / "param.awg"), 5343u);
  }
}

// A table that cannot be written at the close (here: the file size limit) is reported to the
// operator, in the language of the panel.
TEST_F(FrontPanel, TableFileThatCannotBeWrittenIsReported) {
  fs::create_directories(Settings());
  void *vg = Init(OpenCarrier());
  std::unique_ptr<suite_test::FileSizeLimit> limit;
  testing::internal::CaptureStderr();
  Display(vg, {{50, [&] {
                  SendCtrlEvent(panelMP, MP_DisplPafg, EVENT_COMMIT, 0, 0);
                  limit = std::make_unique<suite_test::FileSizeLimit>(1000);
                  krtz_close(&vg);
                }}});
  limit.reset();
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("cannot write param.afg"), std::string::npos) << errors;
  EXPECT_TRUE(WasShown(kPanelMessageTitle, "Ошибка в файлах настроек панели:\nparam.afg: файл не записан"));
  EXPECT_FALSE(WasShown(kPanelMessageTitle, "param.awg"));
  EXPECT_TRUE(ParamFileAFG.path.empty() && !ParamFileAFG.read);
}

TEST_F(FrontPanel, HostCallsAfterTheDisplayReturnedAreRefused) {
  void *vg = Init(OpenCarrier());
  const ViSession module = ModuleOf(vg);
  ASSERT_EQ(Display(vg, {{50, [&] { krtz_close(&vg); }}}), 0);
  EXPECT_EQ(Calls("vexnor_reset", module), 1);
  vexsim::ClearJournal();
  // vg is the host's stale copy of the freed handle.
  EXPECT_EQ(krtz_hide(vg), -1);
  EXPECT_EQ(krtz_close(&vg), -1);
  EXPECT_EQ(krtz_display(vg), -1);
  EXPECT_TRUE(vexsim::Journal().empty());
  EXPECT_EQ(PanelQuitFlag, 0);
  EXPECT_EQ(Calls("vexnor_reset", module), 0);
}

// The panels and the module in use belong to the process: a second session asked to display
// while the first one runs is refused and leaves the first one's panels and module alone.
TEST_F(FrontPanel, SecondSessionCannotDisplayInsideTheFirst) {
  void *first = Init(OpenCarrier(), 1);
  void *second = Init(OpenCarrier(), 2);
  const ViSession firstModule = ModuleOf(first), secondModule = ModuleOf(second);
  ASSERT_NE(firstModule, secondModule);
  int32_t nested = 99;
  int mainBefore = -1, mainAfter = -1;
  Display(first, {{50,
                   [&] {
                     mainBefore = panelMP;
                     nested = krtz_display(second);
                     mainAfter = panelMP;
                     krtz_close(&first);
                   }},
                  // Ends a nested display loop that should not have started.
                  {300, [&] { if (nested == 99) PanelQuitFlag = 1; }}});
  EXPECT_EQ(nested, -1);
  EXPECT_EQ(mainAfter, mainBefore);
  EXPECT_FALSE(vexsim::Module(firstModule).open);
  EXPECT_TRUE(vexsim::Module(secondModule).open);
  EXPECT_EQ(Calls("vexnor_close", secondModule), 0);
  EXPECT_FALSE(IsLiveSession(first));
  ASSERT_TRUE(IsLiveSession(second));

  // Once the first display has ended, the second one runs on its own module.
  ViSession inUse = 0;
  EXPECT_EQ(Display(second, {{50, [&] {
                                inUse = DriverSession;
                                krtz_close(&second);
                              }}}),
            0);
  EXPECT_EQ(inUse, secondModule);
  EXPECT_FALSE(vexsim::Module(secondModule).open);
}

TEST_F(FrontPanel, CloseBeforeDisplayDoesNotEndTheNextDisplay) {
  void *vg = Init(OpenCarrier());
  const ViSession module = ModuleOf(vg);
  testing::internal::CaptureStdout();
  EXPECT_EQ(krtz_close(&vg), 0);
  EXPECT_EQ(krtz_hide(vg), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "close\nhide\n");
  EXPECT_TRUE(vexsim::Module(module).open);
  EXPECT_EQ(vexsim::Module(module).resets, 0u);
  EXPECT_EQ(PanelQuitFlag, 0);
  bool running = false;
  Display(vg, {{100, [&] {
                  running = PanelQuitFlag == 0 && panelMP > 0;
                  krtz_close(&vg);
                }}});
  EXPECT_TRUE(running);
}

TEST_F(FrontPanel, HideHidesTheShownPanels) {
  void *vg = Init(OpenCarrier());
  int mpVisibleAfterHide = -1, afgVisibleAfterHide = -1, mpVisibleAgain = -1;
  Display(vg, {{50,
                [&] {
                  SendCtrlEvent(panelMP, MP_DisplPafg, EVENT_COMMIT, 0, 0);
                  krtz_hide(vg);
                  GetPanelAttribute(panelMP, ATTR_VISIBLE, &mpVisibleAfterHide);
                  GetPanelAttribute(panelCH_AFG, ATTR_VISIBLE, &afgVisibleAfterHide);
                  krtz_display(vg);
                  GetPanelAttribute(panelMP, ATTR_VISIBLE, &mpVisibleAgain);
                  krtz_close(&vg);
                }}});
  EXPECT_EQ(mpVisibleAfterHide, 0);
  EXPECT_EQ(afgVisibleAfterHide, 0);
  EXPECT_EQ(mpVisibleAgain, 1);
}

TEST_F(FrontPanel, ServicePanelsCloseAndFieldsClearOnClick) {
  void *vg = Init(OpenCarrier());
  const ViSession module = ModuleOf(vg);
  int adcVisible = -1, stAdc = -1, siVisible = -1, led = -1;
  ViSession session = 0;
  Display(vg, {{50, [&] {
                  // The ADC panel switches the ADC off when it closes.
                  DisplayPanel(panelADC);
                  SetCtrlVal(panelADC, ADC_StADC, 1);
                  vexnor_setADCMode(DriverSession, 1, 3);
                  SendCtrlEvent(panelADC, ADC_CLOSE, EVENT_COMMIT, 0, 0);
                  GetPanelAttribute(panelADC, ATTR_VISIBLE, &adcVisible);
                  GetCtrlVal(panelADC, ADC_StADC, &stAdc);
                  // OK on the row already selected keeps the instrument and hides the list.
                  DisplayPanel(panelSI);
                  SendCtrlEvent(panelSI, SI_OK, EVENT_COMMIT, 0, 0);
                  GetPanelAttribute(panelSI, ATTR_VISIBLE, &siVisible);
                  session = DriverSession;
                  // A click on the LED clears it.
                  SendCtrlEvent(panelMP, MP_LED, EVENT_LEFT_CLICK, 0, 0);
                  GetCtrlVal(panelMP, MP_LED, &led);
                  EXPECT_EQ(vexsim::Module(module).adcMode, 0);
                  krtz_close(&vg);
                }}});
  EXPECT_EQ(adcVisible, 0);
  EXPECT_EQ(stAdc, 0);
  EXPECT_EQ(siVisible, 0);
  EXPECT_EQ(session, module);
  EXPECT_EQ(led, 0);
}

// Driver calls of the session's start that used to fail in silence: an error is shown with the
// driver's own text and the session goes on with what is known; a warning goes on quietly.
TEST_F(FrontPanel, AttributeReadsAtInitReportTheirErrorsAndPassWarnings) {
  struct Case {
    const char *call;
    uint16_t carrier;
    bool onModule;  // the injection is aimed at the module session (the carrier has the same call)
  };
  const Case cases[] = {
      {"vexcore_m_get_attribute", VI_INTF_VXI, false},
      {"viGetAttribute:VI_ATTR_INTF_TYPE", VI_INTF_VXI, false},
      {"viGetAttribute:VI_ATTR_RSRC_NAME", VI_INTF_TCPIP, true},
  };
  char errorText[512] = "";
  vexnor_error_message(0, VEXNOR_ERROR_TIMEOUT, errorText);
  for (const Case &c : cases) {
    for (const ViStatus status : {VEXNOR_ERROR_TIMEOUT, VEXNOR_WARN_VALUE_ADJUSTED}) {
      SCOPED_TRACE(std::string(c.call) + " " + std::to_string(status));
      vexsim::ResetAll();
      shown_.clear();
      const ViSession carrier = OpenCarrier(c.carrier);
      vexsim::Inject(c.call, status, vexsim::Repeat::Once, c.onModule ? carrier + 1 : 0);
      void *data = nullptr;
      ASSERT_EQ(krtz_init(carrier, 1, 1, 0, &data), 0);
      ASSERT_NE(data, nullptr);
      if (status < 0) {
        ASSERT_EQ(shown_.size(), 1u);
        EXPECT_EQ(shown_[0].title, kDriverMessageTitle);
        EXPECT_EQ(shown_[0].text, errorText);
      } else {
        EXPECT_TRUE(shown_.empty());
      }
      const KrtzSession *session = S(data);
      if (std::string(c.call) == "viGetAttribute:VI_ATTR_INTF_TYPE" && status < 0) {
        EXPECT_EQ(session->interfaceType, 0);  // not a VXI carrier with addresses 0
      } else if (c.carrier == VI_INTF_VXI) {
        EXPECT_EQ(session->logicalAddress, 16);
      }
      // The display name always ends in the mezzanine, and is never the text of a status.
      const std::string name = session->displayName;
      EXPECT_EQ(name.find(errorText), std::string::npos) << name;
      EXPECT_NE(name.find(", мез.№ 1"), std::string::npos) << name;
      ASSERT_EQ(Display(data, {{20, [&] { krtz_close(&data); }}}), 0);
    }
  }
}

// Calls of the display loop and of the closes: errors reach the operator and the panel stays
// consistent; a failing or absurd temperature reading shows no value instead of a number.
TEST_F(FrontPanel, DriverFaultsDuringTheDisplayAreReported) {
  Timing.tempEvery = 1;
  char resetText[512] = "", adcText[512] = "";
  vexnor_error_message(0, VEXNOR_ERROR_NOT_CONNECTED, resetText);
  vexnor_error_message(0, VEXNOR_ERROR_PARAMETER, adcText);
  void *vg = Init(OpenCarrier());
  const ViSession module = ModuleOf(vg);
  double tc = 0, tp = 0, tcBad = 0, tpBad = 0, tcAbsurd = 0, tpAbsurd = 0;
  int stAdc = -1, stAdcAfterWarning = -1, adcVisible = -1;
  // Each stage waits for a temperature reading made after the previous stage (the loop shows a
  // reading before it handles events), however slowly the loop runs.
  int stage = 0;
  long readsBefore = 0;
  const auto newReading = [&] { return Calls("vexnor_get_temp", module) > readsBefore; };
  const auto nextStage = [&] {
    readsBefore = Calls("vexnor_get_temp", module);
    ++stage;
  };
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (!newReading()) return;
    if (stage == 0) {
      GetCtrlVal(panelMP, MP_Tc, &tc);
      GetCtrlVal(panelMP, MP_Tp, &tp);
      vexsim::Inject("vexnor_get_temp", VEXNOR_ERROR_TIMEOUT, vexsim::Repeat::Always);
      nextStage();
    } else if (stage == 1) {
      GetCtrlVal(panelMP, MP_Tc, &tcBad);
      GetCtrlVal(panelMP, MP_Tp, &tpBad);
      vexsim::ClearInjections();
      vexsim::SetTemperatures(module, std::nan(""), 1e9);
      nextStage();
    } else if (stage == 2) {
      poll.stop();
      GetCtrlVal(panelMP, MP_Tc, &tcAbsurd);
      GetCtrlVal(panelMP, MP_Tp, &tpAbsurd);
      DisplayPanel(panelADC);
      SetCtrlVal(panelADC, ADC_StADC, 1);
      vexnor_setADCMode(DriverSession, 1, 3);
      vexsim::Inject("vexnor_setADCMode", VEXNOR_ERROR_PARAMETER);
      SendCtrlEvent(panelADC, ADC_CLOSE, EVENT_COMMIT, 0, 0);
      GetCtrlVal(panelADC, ADC_StADC, &stAdc);
      DisplayPanel(panelADC);
      vexsim::Inject("vexnor_setADCMode", VEXNOR_WARN_VALUE_ADJUSTED);
      SendCtrlEvent(panelADC, ADC_CLOSE, EVENT_COMMIT, 0, 0);
      GetCtrlVal(panelADC, ADC_StADC, &stAdcAfterWarning);
      GetPanelAttribute(panelADC, ATTR_VISIBLE, &adcVisible);
      vexsim::Inject("vexnor_reset", VEXNOR_ERROR_NOT_CONNECTED);
      vexsim::Inject("vexnor_close", VEXNOR_WARN_VALUE_ADJUSTED);
      krtz_close(&vg);
    }
  });
  Display(vg, {{0, [&] { poll.start(5); }}});
  EXPECT_DOUBLE_EQ(tc, 36.5);
  EXPECT_DOUBLE_EQ(tp, 41.0);
  EXPECT_TRUE(std::isnan(tcBad) && std::isnan(tpBad)) << tcBad << " " << tpBad;
  EXPECT_TRUE(std::isnan(tcAbsurd) && std::isnan(tpAbsurd)) << tcAbsurd << " " << tpAbsurd;
  EXPECT_EQ(stAdc, 1);  // the ADC was not switched off: the switch says so
  EXPECT_EQ(stAdcAfterWarning, 0);
  EXPECT_EQ(adcVisible, 0);
  std::vector<std::string> driverTexts;
  for (const Shown &m : shown_)
    if (m.title == kDriverMessageTitle) driverTexts.push_back(m.text);
  EXPECT_EQ(driverTexts, (std::vector<std::string>{adcText, resetText}));
  EXPECT_EQ(PanelQuitFlag, 0);  // the display ended all the same
  EXPECT_EQ(Calls("vexnor_close", module), 1);
}

// A message call that fails itself: the operator sees the number of the status to be reported,
// not the text of the message call's own failure.
TEST_F(FrontPanel, FailingMessageCallShowsTheOriginalStatus) {
  vexsim::Inject("vexnor_error_message", VEXNOR_ERROR_PARAMETER);
  ShowDriverMessage(static_cast<int>(0xBFFC0814u));
  LanguageFlag = 1;
  vexsim::Inject("vexnor_error_message", VEXNOR_ERROR_PARAMETER);
  ShowDriverMessage(static_cast<int>(0xBFFC0814u));
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[0].title, kDriverMessageTitle);
  EXPECT_EQ(shown_[0].text, "Статус драйвера -1074001900 (0xBFFC0814)");
  EXPECT_EQ(shown_[1].text, "Driver status -1074001900 (0xBFFC0814)");
}

TEST_F(FrontPanel, HostPanelIsShownAgainWhenTheDisplayEnds) {
  static const Resource hostResource{"krtz_gui_test_host.uir",
                                     {PanelDef{1, "HOSTP", "Host", 10, 10, 100, 60, nullptr, {}}},
                                     {}};
  RegisterResource(&hostResource);
  const int hostPanel = LoadPanel(0, "krtz_gui_test_host.uir", 1);
  ASSERT_GT(hostPanel, 0);
  HidePanel(hostPanel);
  void *vg = Init(OpenCarrier(), 1, hostPanel);
  Display(vg, {{50, [&] { krtz_close(&vg); }}});
  int visible = 0;
  GetPanelAttribute(hostPanel, ATTR_VISIBLE, &visible);
  EXPECT_EQ(visible, 1);
  DiscardPanel(hostPanel);
}

TEST_F(FrontPanel, MissingSettingsGiveRussianAndANewFile) {
  void *vg = Init(OpenCarrier());
  std::string title;
  Display(vg, {{50, [&] {
                  char text[128] = "";
                  GetPanelAttribute(panelMP, ATTR_TITLE, text, sizeof text);
                  title = text;
                  krtz_close(&vg);
                }}});
  EXPECT_EQ(title, "КРТЗ");
  std::ifstream in(Settings() / "krtz.ini");
  const std::string ini((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(ini.find("\"Russian\""), std::string::npos) << ini;
}

TEST_F(FrontPanel, EnglishSettingsRelabelThePanelsAndTexts) {
  UseLanguage("English");
  void *vg = Init(OpenCarrier());
  std::string title, afgTitle, slot0;
  int engChecked = -1, rusChecked = -1;
  Display(vg, {{50, [&] {
                  char text[128] = "";
                  GetPanelAttribute(panelMP, ATTR_TITLE, text, sizeof text);
                  title = text;
                  GetPanelAttribute(panelCH_AFG, ATTR_TITLE, text, sizeof text);
                  afgTitle = text;
                  slot0 = Msg(0);
                  const int bar = GetPanelMenuBar(panelMP);
                  GetMenuBarAttribute(bar, MENUBAR_ENG, ATTR_CHECKED, &engChecked);
                  GetMenuBarAttribute(bar, MENUBAR_RUS, ATTR_CHECKED, &rusChecked);
                  krtz_close(&vg);
                }}});
  EXPECT_EQ(title, "KRTX");
  EXPECT_EQ(afgTitle, "AFG CHANNEL");
  EXPECT_EQ(slot0, "Message to the operator");
  EXPECT_EQ(engChecked, 1);
  EXPECT_EQ(rusChecked, 0);
  std::ifstream in(Settings() / "krtz.ini");
  const std::string ini((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(ini.find("\"English\""), std::string::npos) << ini;
}

// ------------------------------------------------------------------------------------------
// The main menu, driven through the menu bar itself.

// Columns (left edges, pixels) where the row of a list box shows ink, and whether that ink is
// dark blue (its dark pixels are all blue, none black or grey).
struct RowInk {
  std::vector<int> starts;
  int bluePixels = 0, neutralDarkPixels = 0;
};
RowInk InkOfRow(QListWidget *list, int row) {
  list->viewport()->update();
  const QImage image = list->viewport()->grab().toImage();
  const QRect r = list->visualItemRect(list->item(row));
  const QRgb background = image.pixel(r.left() + 1, r.center().y());
  RowInk ink;
  int lastInk = -100;
  for (int x = r.left() + 2; x < std::min(r.right() - 2, image.width()); ++x) {
    bool any = false;
    for (int y = r.top() + 2; y <= r.bottom() - 2 && y < image.height(); ++y) {
      const QRgb p = image.pixel(x, y);
      if (p == background || std::min({qRed(p), qGreen(p), qBlue(p)}) > 200) continue;   // paper, faint edges
      any = true;
      if (qRed(p) < 90 && qGreen(p) < 90 && qBlue(p) > qRed(p) + 60) ++ink.bluePixels;
      if (std::max({qRed(p), qGreen(p), qBlue(p)}) < 110 && qBlue(p) < qRed(p) + 30) ++ink.neutralDarkPixels;
    }
    if (!any) continue;
    if (x - lastInk > 8) ink.starts.push_back(x - r.left());
    lastInk = x;
  }
  return ink;
}

TEST_F(FrontPanel, EveryMenuTitleOpensItsItems) {
  void *vg = Init(OpenCarrier());
  std::vector<std::string> empty;
  int titles = 0;
  Display(vg, {{50, [&] {
                  QMenuBar *bar = suite_test::PanelMenuBar(panelMP);
                  ASSERT_NE(bar, nullptr);
                  for (QAction *a : bar->actions()) {
                    ++titles;
                    if (a->menu() == nullptr || a->menu()->actions().isEmpty()) empty.push_back(a->text().toStdString());
                  }
                  krtz_close(&vg);
                }}});
  EXPECT_EQ(titles, 6);
  EXPECT_TRUE(empty.empty()) << empty.front();
}


TEST_F(FrontPanel, InstrumentListFromTheMenuShowsItsColumnsInDarkBlue) {
  void *vg = Init(OpenCarrier(VI_INTF_VXI));
  int shown = 0;
  RowInk ink;
  std::string raw;
  Display(vg, {{50, [&] {
                  ASSERT_TRUE(suite_test::ChooseMenu(panelMP, {"Инструмент", "Выбор инструмента"}));
                  GetPanelAttribute(panelSI, ATTR_VISIBLE, &shown);
                  auto *list = qobject_cast<QListWidget *>(CtrlWidget(panelSI, SI_LIST));
                  ASSERT_NE(list, nullptr);
                  ASSERT_EQ(list->count(), 1);
                  raw = list->item(0)->text().toStdString();
                  {
                    // Unselected, the row shows the colour of its codes.
                    QSignalBlocker quiet(list);
                    list->clearSelection();
                    list->setCurrentItem(nullptr);
                  }
                  ink = InkOfRow(list, 0);
                  krtz_close(&vg);
                }}});
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(raw.rfind("\033fg000080", 0), 0u);   // the program's text keeps its codes
  EXPECT_GT(ink.bluePixels, 20);
  EXPECT_EQ(ink.neutralDarkPixels, 0);
  // Model, interface, mainframe, logical address, slot, mezzanine: six columns whose left
  // edges keep the distances 60, 125, 175, 245 and 290 from the first, so that the widest
  // header of either language clears the next column.
  ASSERT_EQ(ink.starts.size(), 6u) << raw;
  const int first = ink.starts[0];
  const int expected[] = {0, 60, 125, 175, 245, 290};
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(ink.starts[k] - first, expected[k], 2) << "column " << k;
}

// Runs of ink (columns holding a dark pixel) in a band of a picture: [start, end) pairs, split
// where more than `gap` empty columns lie between them.
std::vector<std::pair<int, int>> InkRuns(const QImage &image, const QRect &band, int gap) {
  std::vector<std::pair<int, int>> runs;
  for (int x = band.left(); x <= band.right() && x < image.width(); ++x) {
    bool any = false;
    for (int y = band.top(); y <= band.bottom() && y < image.height() && !any; ++y) {
      const QRgb p = image.pixel(x, y);
      any = std::max({qRed(p), qGreen(p), qBlue(p)}) < 140;
    }
    if (!any) continue;
    if (runs.empty() || x - runs.back().second > gap)
      runs.push_back({x, x + 1});
    else
      runs.back().second = x + 1;
  }
  return runs;
}

// On a VXI carrier, in both languages: each column header of the instrument list starts where
// the values of its column start, and no header touches the next one.
TEST_F(FrontPanel, InstrumentListHeadersStandOverTheirColumns) {
  for (const char *language : {"Russian", "English"}) {
    SCOPED_TRACE(language);
    UseLanguage(language);
    void *vg = Init(OpenCarrier(VI_INTF_VXI));
    std::vector<std::pair<int, int>> heads, values;
    Display(vg, {{50, [&] {
                    Menu(MENUBAR_SELECT);
                    QWidget *panel = PanelWidget(panelSI);
                    auto *list = qobject_cast<QListWidget *>(CtrlWidget(panelSI, SI_LIST));
                    ASSERT_NE(list, nullptr);
                    ASSERT_EQ(list->count(), 1);
                    {
                      QSignalBlocker quiet(list);
                      list->clearSelection();
                      list->setCurrentItem(nullptr);
                    }
                    const QImage image = panel->grab().toImage();
                    const QRect row = list->visualItemRect(list->item(0))
                                          .translated(list->viewport()->mapTo(panel, QPoint(0, 0)))
                                          .adjusted(2, 2, -2, -2);
                    const QRect head = CtrlWidget(panelSI, SI_HEAD_MODEL)->geometry();
                    heads = InkRuns(image, QRect(row.left(), head.top(), row.width(), head.height()), 5);
                    values = InkRuns(image, row, 5);
                    krtz_close(&vg);
                  }}});
    ASSERT_EQ(heads.size(), 6u) << "headers that touch run together";
    ASSERT_EQ(values.size(), 6u);
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(heads[k].first, values[k].first, 3) << "column " << k;
  }
}


// ------------------------------------------------------------------------------------------
// A small file that carries the checksum marker, stamped.
fs::path MakeMathLibrary(const fs::path &folder) {
  fs::create_directories(folder);
  const fs::path file = folder / kMathLibraryFile;
  std::string bytes = "\x7f" "ELF some code ";
  bytes += sys::kEmbeddedCrcMarker;
  bytes += std::string("00000000") + '\0';
  bytes += " more code and data";
  std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  EXPECT_EQ(sys::WriteEmbeddedCRC32(file.string()), 0);
  return file;
}

TEST_F(FrontPanel, IdentificationReportsAMissingLibrary) {
  void *vg = Init(OpenCarrier());
  std::string cert = "unset";
  Display(vg, {{50, [&] {
                  cert = Text(panelABOUT, ABOUT_CERT_MSG);
                  krtz_close(&vg);
                }}});
  EXPECT_TRUE(WasShown("ВНИМАНИЕ!", "не найден"));
  EXPECT_EQ(cert, "");
}

TEST_F(FrontPanel, IdentificationShowsTheLibraryFoundOnTheSearchPath) {
  const fs::path file = MakeMathLibrary(home_ / "lib");
  setenv("PATH", ((home_ / "empty").string() + ":" + (home_ / "lib").string() + "/").c_str(), 1);
  uint32_t whole = 0;
  ASSERT_EQ(sys::CheckEmbeddedCRC32(file.string(), nullptr, nullptr, &whole), 0);
  char expectedCrc[16];
  std::snprintf(expectedCrc, sizeof expectedCrc, "CRC32=%08X", whole);
  void *vg = Init(OpenCarrier());
  std::string cert;
  Display(vg, {{50, [&] {
                  cert = Text(panelABOUT, ABOUT_CERT_MSG);
                  krtz_close(&vg);
                }}});
  EXPECT_FALSE(WasShown("ВНИМАНИЕ!", ""));
  EXPECT_NE(cert.find(expectedCrc), std::string::npos) << cert;

  // Digits changed by hand: the warning names both values, the version line is still shown.
  {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), {});
    const std::size_t at = bytes.find(sys::kEmbeddedCrcMarker) + sys::kEmbeddedCrcMarkerSize;
    f.seekp(static_cast<std::streamoff>(at));
    f.write(bytes[at] == '1' ? "2" : "1", 1);
  }
  vg = Init(OpenCarrier());
  cert.clear();
  Display(vg, {{50, [&] {
                  cert = Text(panelABOUT, ABOUT_CERT_MSG);
                  krtz_close(&vg);
                }}});
  EXPECT_TRUE(WasShown("ВНИМАНИЕ!", "Некорректная контрольная сумма"));
  EXPECT_NE(cert.find("CRC32="), std::string::npos) << cert;
}

// ------------------------------------------------------------------------------------------
double CpuSeconds() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
         (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

// What the front panel's loop adds to the bare pass (sleep 10 ms, process events, measured in
// the same attempt), as a share of one core: the best of up to three attempts. `generate` runs in
// the loop before the measurement and `stop` after it, before the panel closes.
double FrontPanel::LoopShareAboveBareLoop(const std::function<void()> &generate, const std::function<void()> &stop,
                                          const char *what) {
  auto seconds = [](const timeval &v) { return static_cast<double>(v.tv_sec) + v.tv_usec / 1e6; };
  double best = 1.0;
  for (int attempt = 0; attempt < 3 && best >= 0.05; ++attempt) {
    const double baseStart = Timer(), baseCpu = CpuSeconds();
    while (Timer() - baseStart < 1.5) {
      Sleep(10);
      ProcessSystemEvents();
    }
    const double baseline = (CpuSeconds() - baseCpu) / (Timer() - baseStart);

    void *vg = Init(OpenCarrier());
    rusage before{}, after{};
    double start = 0, end = 0;
    Display(vg, {{300,
                    [&] {
                      generate();
                      getrusage(RUSAGE_SELF, &before);
                      start = Timer();
                    }},
                   {3300, [&] {
                      getrusage(RUSAGE_SELF, &after);
                      end = Timer();
                      stop();
                      krtz_close(&vg);
                    }}});
    const double cpu = seconds(after.ru_utime) + seconds(after.ru_stime) - seconds(before.ru_utime) -
                       seconds(before.ru_stime);
    const double share = cpu / (end - start);
    std::printf("display loop %s: %.4f s CPU over %.2f s = %.2f%% of one core (bare loop %.2f%%)\n", what, cpu,
                end - start, 100 * share, 100 * baseline);
    ::testing::Test::RecordProperty(std::string(what) + "_cpu_percent", std::to_string(100 * share));
    best = std::min(best, share - baseline);
  }
  return best;
}

TEST_F(FrontPanel, DisplayLoopIdlesWithoutBusyWaiting) {
  // On a quiet machine the loop adds about 1 % of one core. Other programs running beside the
  // test inflate CPU accounting by a few percent at times, so the test guards against a loop
  // that stops sleeping (which would take a whole core): the best attempt stays below 5 %.
  EXPECT_LT(LoopShareAboveBareLoop([] {}, [] {}, "idle"), 0.05);
}

// Both channels generating: their state timers (0.05 s and 0.1 s) poll the module and keep the
// loop within the same budget.
TEST_F(FrontPanel, DisplayLoopStaysWithinItsBudgetWhileBothChannelsGenerate) {
  auto toggle = [](int panel, int control, int value) {
    SetCtrlVal(panel, control, value);
    SendCtrlEvent(panel, control, EVENT_VAL_CHANGED, 0, 0);
  };
  auto generate = [&] {
    SendCtrlEvent(panelMP, MP_DisplPafg, EVENT_COMMIT, 0, 0);
    SendCtrlEvent(panelCH_AFG, CH_AFG_AddGraf, EVENT_COMMIT, 0, 0);
    toggle(panelCH_AFG, CH_AFG_TYPE_SignalAFG, 0);
    toggle(panelCH_AFG, CH_AFG_StartGenAFG, 1);
    SendCtrlEvent(panelMP, MP_DisplPawg, EVENT_COMMIT, 0, 0);
    SendCtrlEvent(panelCH_AWG, CH_AWG_AddGraf, EVENT_COMMIT, 0, 0);
    toggle(panelCH_AWG, CH_AWG_TYPE_SignalAWG_AFG, 0);
    // Samples in the module, so that the AWG starts whatever the transfer does.
    const std::vector<double> samples(1000, 0.25);
    vexnor_setParamModeAWG(DriverSession, 1000);
    vexnor_writeDataAWG(DriverSession, 1000, 1, samples.data());
    toggle(panelCH_AWG, CH_AWG_StartGenAWG, 1);
    int afgTimer = 0, awgTimer = 0;
    GetCtrlAttribute(panelCH_AFG, CH_AFG_TimerGen, ATTR_ENABLED, &afgTimer);
    GetCtrlAttribute(panelCH_AWG, CH_AWG_TimerGen, ATTR_ENABLED, &awgTimer);
    EXPECT_EQ(afgTimer + awgTimer, 2) << "both channels generate";
  };
  auto stop = [&] {
    EXPECT_EQ(GenStateAFG, VEXNOR_STATE_RUNNING);
    EXPECT_EQ(GenStateAWG, VEXNOR_STATE_RUNNING);
    toggle(panelCH_AFG, CH_AFG_StartGenAFG, 0);
    toggle(panelCH_AWG, CH_AWG_StartGenAWG, 0);
  };
  EXPECT_LT(LoopShareAboveBareLoop(generate, stop, "generating"), 0.05);
}

}  // namespace
// Captions and texts of a panel that come within `gap` pixels of another caption or control
// beside them, or lie over one, as the panel shows them: one line per pair.
std::vector<std::string> TextsTooClose(int panel, int gap) {
  std::vector<std::string> out;
  QWidget *root = PanelWidget(panel);
  if (root == nullptr) return {"no panel"};
  struct Thing {
    QRect rect;
    std::string what;
    bool text;
  };
  std::vector<Thing> things;
  for (QWidget *w : root->findChildren<QWidget *>()) {
    if (!w->isVisibleTo(root)) continue;
    const QRect at(w->mapTo(root, QPoint(0, 0)), w->size());
    if (auto *l = qobject_cast<QLabel *>(w)) {
      if (l->text().trimmed().isEmpty()) continue;
      const QRect box = l->contentsRect();
      int width = 0;
      for (const QString &line : l->text().split('\n')) width = std::max(width, l->fontMetrics().horizontalAdvance(line));
      width = std::min(width, box.width());
      int left = box.left();
      if (l->alignment() & Qt::AlignRight) left = box.right() + 1 - width;
      else if (l->alignment() & Qt::AlignHCenter) left = box.left() + (box.width() - width) / 2;
      const int height = std::min(box.height(), l->fontMetrics().height());
      const int top = box.top() + (box.height() - height) / 2;
      things.push_back({QRect(left, top, width, height).translated(at.topLeft()), l->text().toStdString(), true});
    } else if (qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QComboBox *>(w) ||
               qobject_cast<QAbstractButton *>(w) || qobject_cast<QAbstractItemView *>(w) ||
               (qobject_cast<QLineEdit *>(w) && !qobject_cast<QAbstractSpinBox *>(w->parentWidget()) &&
                !qobject_cast<QComboBox *>(w->parentWidget()))) {
      std::string name = w->metaObject()->className();
      if (auto *b = qobject_cast<QAbstractButton *>(w)) name += " \"" + b->text().toStdString() + "\"";
      things.push_back({at, name, false});
    }
  }
  for (const Thing &t : things) {
    if (!t.text) continue;
    const QRect near = t.rect.adjusted(-gap, 0, gap, 0);
    for (const Thing &o : things) {
      if (&o == &t || !near.intersects(o.rect)) continue;
      if (!o.text && o.rect.contains(t.rect)) continue;  // a text inside its own control
      out.push_back("\"" + t.what + "\" and " + (o.text ? "\"" + o.what + "\"" : o.what));
    }
  }
  return out;
}

std::string Lines(const std::vector<std::string> &lines) {
  std::string s;
  for (const std::string &l : lines) s += l + "\n";
  return s;
}

// In both languages, on a VXI carrier: the captions of the main panel, the instrument list, the
// keying panel with an external source and the AWG markers keep clear of their neighbours.
TEST_F(FrontPanel, CaptionsKeepClearOfTheirNeighbours) {
  for (const char *language : {"Russian", "English"}) {
    SCOPED_TRACE(language);
    UseLanguage(language);
    void *vg = Init(OpenCarrier(VI_INTF_VXI));
    std::vector<std::pair<std::string, std::vector<std::string>>> found;
    Display(vg, {{50, [&] {
                    found.push_back({"main panel", TextsTooClose(panelMP, 4)});
                    Menu(MENUBAR_SELECT);
                    found.push_back({"instrument list", TextsTooClose(panelSI, 4)});
                    OpenAfg();
                    Commit(panelCH_AFG, CH_AFG_AddGraf);
                    Choose(panelCH_AFG, CH_AFG_TYPE_SignalAFG, 1);
                    OperateCtrl(TypePanelsAFG[1], AFG_AM_SourceSext, 1);
                    found.push_back({"AFG keying", TextsTooClose(panelCH_AFG, 4)});
                    OpenAwg();
                    Commit(panelCH_AWG, CH_AWG_AddGraf);
                    Choose(panelCH_AWG, CH_AWG_TYPE_SignalAWG_AFG, 0);
                    for (int control : {CH_AWG_stMarker1, CH_AWG_stMarker2, CH_AWG_FrequMarker2})
                      OperateCtrl(panelCH_AWG, control, 1);
                    found.push_back({"AWG markers", TextsTooClose(panelCH_AWG, 4)});
                    krtz_close(&vg);
                  }}});
    ASSERT_EQ(found.size(), 4u);
    for (const auto &[where, lines] : found) EXPECT_TRUE(lines.empty()) << where << ":\n" << Lines(lines);
  }
}

// The darkest pixel of a control as drawn (0 black .. 255 white).
int Darkest(int panel, int control) {
  const QImage image = CtrlWidget(panel, control)->grab().toImage();
  int darkest = 255;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) darkest = std::min(darkest, qGray(image.pixel(x, y)));
  return darkest;
}

// With the keying source "Внешний" the keying frequency, the duty and "Меандр" are dimmed and
// look it: their texts are drawn grey, not black.
TEST_F(FrontPanel, DimmedKeyingControlsLookDimmed) {
  void *vg = Init(OpenCarrier());
  std::vector<int> internal, external;
  Display(vg, {{50, [&] {
                  OpenAfg();
                  Commit(panelCH_AFG, CH_AFG_AddGraf);
                  Choose(panelCH_AFG, CH_AFG_TYPE_SignalAFG, 1);
                  const int am = TypePanelsAFG[1];
                  for (int source : {0, 1}) {
                    OperateCtrl(am, AFG_AM_SourceSext, source);
                    for (int control : {AFG_AM_FamDate, AFG_AM_PamDate, AFG_AM_Mean})
                      (source ? external : internal).push_back(Darkest(am, control));
                  }
                  krtz_close(&vg);
                }}});
  ASSERT_EQ(internal.size(), 3u);
  ASSERT_EQ(external.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    EXPECT_LT(internal[k], 80) << "control " << k << " enabled";
    EXPECT_GT(external[k], 100) << "control " << k << " dimmed";
  }
}

// The state label of each channel looks the same whenever the channel is idle: at the first
// display and after a start and a stop.
TEST_F(FrontPanel, IdleStateLabelLooksTheSameBeforeAndAfterARun) {
  void *vg = Init(OpenCarrier());
  std::vector<std::pair<QRgb, QRgb>> colours;
  Display(vg, {{50, [&] {
                  auto centre = [](int panel, int control) {
                    const QImage image = CtrlWidget(panel, control)->grab().toImage();
                    return image.pixel(image.width() - 5, image.height() / 2) & 0xFFFFFFu;  // past the text
                  };
                  OpenAfg();
                  Commit(panelCH_AFG, CH_AFG_AddGraf);
                  Choose(panelCH_AFG, CH_AFG_TYPE_SignalAFG, 0);
                  const QRgb afgBefore = centre(panelCH_AFG, CH_AFG_LedGen);
                  Toggle(panelCH_AFG, CH_AFG_StartGenAFG, 1);
                  const QRgb afgRunning = centre(panelCH_AFG, CH_AFG_LedGen);
                  Toggle(panelCH_AFG, CH_AFG_StartGenAFG, 0);
                  colours.push_back({afgBefore, centre(panelCH_AFG, CH_AFG_LedGen)});
                  colours.push_back({afgRunning, 0x00FF00});
                  OpenAwg();
                  Commit(panelCH_AWG, CH_AWG_AddGraf);
                  Choose(panelCH_AWG, CH_AWG_TYPE_SignalAWG_AFG, 0);
                  const QRgb awgBefore = centre(panelCH_AWG, CH_AWG_LedGen);
                  Toggle(panelCH_AWG, CH_AWG_StartGenAWG, 1);
                  Toggle(panelCH_AWG, CH_AWG_StartGenAWG, 0);
                  colours.push_back({awgBefore, centre(panelCH_AWG, CH_AWG_LedGen)});
                  GenStateAFG = GenStateAWG = 0;
                  krtz_close(&vg);
                }}});
  ASSERT_EQ(colours.size(), 3u);
  EXPECT_EQ(colours[0].first, colours[0].second) << "AFG";
  EXPECT_EQ(colours[1].first, colours[1].second) << "AFG running";
  EXPECT_EQ(colours[2].first, colours[2].second) << "AWG";
}
