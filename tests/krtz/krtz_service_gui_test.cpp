// The AFG channel's start toggle, state label and preview, and the main menu's commands, as the
// operator reaches them: the front panel runs inside krtz_display on the simulated module,
// offscreen; popups are answered by a script that records them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QTimer>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../common/menu_driver.h"
#include "callbacks.h"
#include "channel_state.h"
#include "front_state.h"
#include "krtz.h"
#include "krtz_fixture.h"
#include "sys/sysfolders.h"
#include "uikit/graph.h"
#include "uikit/uikit.h"
#include "vexnor_32.h"
#include "vexsim_control.h"

namespace fs = std::filesystem;
using namespace krtz;

namespace {

using krtz_test::Shown;

// Each test runs the front panel through PanelTest::Session; popups land in shown_, and the file
// dialog's answer is taken from chosen_.
class Service : public krtz_test::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    // Sets the self-test wait to 0.01 before each test.
    Timing.selfTestWait = 0.01;
  }
  void TearDown() override {
    // Returns to the real clock even when a test that switched to the test clock ended early, so
    // the next test does not start on it.
    UseTestClock(false);
    PanelTest::TearDown();
  }

  // The AFG is switched off before the main panel closes, so that it may close; what the display
  // itself shows is tested elsewhere.
  void Session(const std::function<void()> &body) {
    PanelTest::Session([&] {
      // Popups recorded before the body are dropped, so every count in a body refers only to what
      // that body caused; shown_ is not cleared after it, so a test can still read it once Session
      // returns.
      shown_.clear();
      body();
      GenStateAFG = 0;
    });
  }

  // Adds an AFG tab with a type, as the operator does, and returns its record.
  static SignalRecord &AddAfg(int type) {
    // Opens the AFG channel panel from the main panel; the three steps must run in this order,
    // since the type is chosen on the tab that AddGraf has just made current.
    SendCtrlEvent(panelMP, MP_DisplPafg, EVENT_COMMIT, 0, 0);
    Commit(panelCH_AFG, CH_AFG_AddGraf);
    Choose(panelCH_AFG, CH_AFG_TYPE_SignalAFG, type);
    // The record of the tab just added, taken through TabsAFG.currentSlot; tests change its values
    // through this reference before they toggle the start.
    return SignalTableAFG[TabsAFG.currentSlot];
  }
};

// ------------------------------------------------------------------------------------------
// AFG start, state label, stop

TEST_F(Service, StartToggleGeneratesTheTabsSignalAndStopStopsIt) {
  Session([&] {
    ASSERT_GT(module_, 100u);
    // Type 7 is sent to the module as signal call 72.
    SignalRecord &r = AddAfg(7);
    r.p64 = 1234.5678;
    r.p56 = 1e4;
    Toggle(panelCH_AFG, CH_AFG_StartGenAFG, 1);
    // A snapshot taken right after the start; later calls do not change it.
    const vexsim::AfgState afg = vexsim::Module(module_).afg;
    EXPECT_EQ(afg.signalCall, 72);
    EXPECT_EQ(afg.state, VEXNOR_STATE_RUNNING);
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(Text(panelCH_AFG, CH_AFG_LedGen), "Воспроизведение");
    // signalParams[3] is the modulating frequency the module realised; the panel shows it scaled
    // by 0.001, not the record's 1234.5678.
    EXPECT_NEAR(Num(TypePanelsAFG[7], AFG_FMod_FmodDate), 0.001 * afg.signalParams[3], 1e-12)
        << "the panel shows the module's modulating frequency";
    EXPECT_EQ(r.p64, 1234.5678) << "the record keeps the operator's value";
    EXPECT_EQ(Int(panelCH_AFG, CH_AFG_StartGenAFG), 1);

    // Stopping clears GenStateAFG and blanks the state label.
    Toggle(panelCH_AFG, CH_AFG_StartGenAFG, 0);
    EXPECT_EQ(vexsim::Module(module_).afg.state, VEXNOR_STATE_IDLE);
    EXPECT_EQ(GenStateAFG, 0);
    EXPECT_EQ(Text(panelCH_AFG, CH_AFG_LedGen), " ");
  });
}

// The channel level the module read back is shown from the channel step on, and the module's
// modulating frequency from the signal step on, whatever fails after them.
TEST_F(Service, ChannelLevelAndModulatingFrequencyShowOnceTheirStepHasPassed) {
  struct Case {
    const char *failing;  // the call that fails after them
    bool levelShown, frequencyShown;
  };
  // Cases are in sequence order; the level shows once vexnor_getConfChanAFG has passed, and the
  // frequency only when the failure comes after the signal call, at vexnor_start.
  const Case cases[] = {
      {"vexnor_getConfChanAFG", false, false},
      {"vexnor_setOffsetAFG", true, false},
      {"vexnor_setParamSignal72AFG", true, false},
      {"vexnor_start", true, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.failing);
    Session([&] {
      SignalRecord &r = AddAfg(7);
      r.p64 = 1234.5678;
      r.p56 = 1e4;
      // The asked level is 0, so a field reading 0.25 can only come from the perturbed read-back.
      SetCtrlVal(panelCH_AFG, CH_AFG_Attun, 0.0);
      // The field before the start, for the cases where it must stay unchanged.
      const double before = Num(TypePanelsAFG[7], AFG_FMod_FmodDate);
      vexsim::Perturb("vexnor_getConfChanAFG", 2, 0.25);  // the module's level differs from the asked one
      vexsim::Inject(c.failing, VEXNOR_ERROR_PARAMETER);
      Toggle(panelCH_AFG, CH_AFG_StartGenAFG, 1);
      // A start that fails turns its toggle back off.
      EXPECT_EQ(Int(panelCH_AFG, CH_AFG_StartGenAFG), 0);
      EXPECT_EQ(Num(panelCH_AFG, CH_AFG_Attun), c.levelShown ? 0.25 : 0.0);
      const std::vector<double> sent = vexsim::Module(module_).afg.signalParams;
      // When the signal call never reached the module there may be no parameter 3, so 0 is used
      // instead of reading past the end.
      const double m = sent.size() > 3 ? sent[3] : 0.0;
      EXPECT_EQ(Num(TypePanelsAFG[7], AFG_FMod_FmodDate), c.frequencyShown ? 0.001 * m : before);
      if (c.frequencyShown) {
        // Checks that the shown value really changed, so the equality above cannot pass on the old
        // value.
        EXPECT_NE(0.001 * m, before);
      }
      // Injections and perturbations are cleared inside the Session so that the switch-off in
      // Session and the next case run against a clean module.
      vexsim::ClearInjections();
    });
  }
}

TEST_F(Service, StartOnATabWithoutSignalIsRefused) {
  Session([&] {
    // Opens the AFG panel without adding a tab, so there is no signal to start.
    SendCtrlEvent(panelMP, MP_DisplPafg, EVENT_COMMIT, 0, 0);
    Toggle(panelCH_AFG, CH_AFG_StartGenAFG, 1);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].title, "Сообщение управляющей панели");
    EXPECT_EQ(shown_[0].text, "Не выбран сигнал для генерации");
    EXPECT_EQ(Int(panelCH_AFG, CH_AFG_StartGenAFG), 0);
    // The refusal comes before any start reaches the module.
    EXPECT_EQ(vexsim::Module(module_).afg.starts, 0u);
  });
}

// The timer follows the module: waiting, running, idle (toggle off, timer off); a query that
// fails tick after tick is shown once. The timer ticks on the test clock.
TEST_F(Service, TimerFollowsTheModuleAndShowsAFailingQueryOnce) {
  Session([&] {
    AddAfg(0);
    // From here the channel timer runs on the test clock, so AdvanceTestClock decides how many
    // ticks fire.
    UseTestClock(true);
    Toggle(panelCH_AFG, CH_AFG_StartGenAFG, 1);
    vexsim::ScriptState(module_, {{-1, 3}});  // each answer stays the module's state
    // The state label shows the waiting time to one decimal.
    AdvanceTestClock(0.26);
    EXPECT_EQ(Text(panelCH_AFG, CH_AFG_LedGen), "Ожидание - 0.2с");
    vexsim::ScriptState(module_, {{-1, 7}});
    AdvanceTestClock(0.05);
    EXPECT_EQ(Text(panelCH_AFG, CH_AFG_LedGen), "Воспроизведение");

    // Every state query now fails, tick after tick, until ClearInjections.
    vexsim::Inject("vexnor_state", VEXNOR_ERROR_PARAMETER, vexsim::Repeat::Always);
    const std::size_t before = shown_.size();
    AdvanceTestClock(0.5);  // ten ticks
    EXPECT_EQ(shown_.size(), before + 1) << "one popup for the failing streak";
    // The first failing tick also turns the toggle off.
    EXPECT_EQ(Int(panelCH_AFG, CH_AFG_StartGenAFG), 0);
    vexsim::ClearInjections();

    // Stops the module directly, not through the panel, so only the timer can notice that it went
    // idle.
    vexnor_stop(module_, 1);
    AdvanceTestClock(0.05);
    EXPECT_EQ(GenStateAFG, 0) << "the poll still sees the idle module";
    int enabled = -1;
    // Starts at -1 so that a read that fails cannot pass the check for 0.
    GetCtrlAttribute(panelCH_AFG, CH_AFG_TimerGen, ATTR_ENABLED, &enabled);
    EXPECT_EQ(enabled, 0);
    EXPECT_EQ(Text(panelCH_AFG, CH_AFG_LedGen), " ");
    UseTestClock(false);
  });
}

TEST_F(Service, PreviewDrawsTheTabsSignalAndNothingForUnusableValues) {
  Session([&] {
    SignalRecord &r = AddAfg(0);
    // Turning the preview on draws the current tab's signal as one plot.
    Toggle(panelCH_AFG, CH_AFG_WindowSign, 1);
    int plots = 0;
    GetPlotCount(TabsAFG.graphPanel, GRAF_GRAPH, &plots);
    EXPECT_EQ(plots, 1);
    // The sample buffer holds 7300 values, though a sine preview uses 7200 of them.
    EXPECT_EQ(AfgSamples.size(), 7300u);
    // A frequency of 0 gives no drawable preview: CalcSignalAFG returns nonzero and removes the
    // earlier plot instead of leaving it shown.
    r.frequency = 0;
    EXPECT_NE(CalcSignalAFG(TabsAFG.graphPanel), 0);
    GetPlotCount(TabsAFG.graphPanel, GRAF_GRAPH, &plots);
    EXPECT_EQ(plots, 0);
  });
}

// ------------------------------------------------------------------------------------------
// Menu and service

TEST_F(Service, OutputChecksFromTheMenuAndTheButton) {
  Session([&] {
    // One check from the menu shows two popups, both titled with its number; the first one's text
    // quotes the connector to use.
    Menu(MENUBAR_OKoff3);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Проверка ОК отключен 3", "Проверка ОК отключен 3"}));
    EXPECT_NE(shown_[0].text.find("\"ГСПФ ВХ МОДУЛ\""), std::string::npos);
    // The menu item also sets the check-type control to its number.
    EXPECT_EQ(Int(panelMP, MP_typeOKoff), 3);

    shown_.clear();
    vexsim::Inject("vexnor_testOK_off2", VEXNOR_ERROR_PARAMETER);
    // Type 0 with the button runs all five checks, two popups each, and the second popup of each
    // pair is titled with the check's number: k = 5 reads index 9.
    SetCtrlVal(panelMP, MP_typeOKoff, 0);
    Toggle(panelMP, MP_TestOKoff, 1);
    ASSERT_EQ(shown_.size(), 10u) << "a failed check does not stop the others";
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(shown_[2 * k - 1].title, "Проверка ОК отключен " + std::to_string(k));
    // After the run both the type control and the button are back at 0.
    EXPECT_EQ(Int(panelMP, MP_typeOKoff), 0);
    EXPECT_EQ(Int(panelMP, MP_TestOKoff), 0);

    shown_.clear();
    vexsim::Inject("vexnor_testOK_off5", VEXNOR_ERROR_PARAMETER);
    Menu(MENUBAR_OKoff5);
    // A failing check lights the result LED.
    EXPECT_EQ(Int(panelMP, MP_LedResultTest), 1);
  });
}

TEST_F(Service, SelfTestShowsItsResultAndLightsTheLedOnFailure) {
  Session([&] {
    // A good self-test shows one popup with its result and leaves the LED dark.
    Menu(MENUBAR_SELFTEST);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].title, "Самоконтроль");
    EXPECT_FALSE(shown_[0].text.empty());
    EXPECT_EQ(Int(panelMP, MP_LedResultTest), 0);
    vexsim::Inject("vexnor_self_test", VEXNOR_ERROR_PARAMETER);
    Toggle(panelMP, MP_SELFTEST, 1);
    EXPECT_EQ(Int(panelMP, MP_LedResultTest), 1);
    // The toggle springs back to 0 after the run, whatever the result.
    EXPECT_EQ(Int(panelMP, MP_SELFTEST), 0);
  });
}

TEST_F(Service, LogicCommandsReportTheirResult) {
  Session([&] {
    Menu(MENUBAR_LOAD_PLM);
    // Each logic command reports through a fixed message slot.
    EXPECT_EQ(shown_.back().text, Msg(26));
    vexsim::Inject("vexnor_prgPLD", VEXNOR_ERROR_PARAMETER);
    Menu(MENUBAR_LOAD_RPZU);
    EXPECT_EQ(shown_.back().text, Msg(23));
    EXPECT_EQ(Int(panelMP, MP_LedResultTest), 1);
    shown_.clear();
    // The simulated flash no longer matches, so the verify command reports message 28 and opens
    // the versions panel.
    vexsim::SetFlashMatches(module_, false);
    Menu(MENUBAR_VRF_KOD_PLM);
    ASSERT_FALSE(shown_.empty());
    EXPECT_EQ(shown_[0].text, Msg(28));
    EXPECT_EQ(PanelVisible(panelABOUT), 1) << "a mismatch shows the versions";
    EXPECT_EQ(Text(panelABOUT, ABOUT_SOFT_VERSION), "    1.13");
  });
}

TEST_F(Service, DdsRegisterWrittenFromItsBytesAndReadBack) {
  Session([&] {
    Menu(MENUBAR_DDS);
    EXPECT_EQ(PanelVisible(panelDDS), 1);
    // Column 1 holds the register address; columns 2 to 9 hold its eight bytes.
    SetTableCellVal(panelDDS, pnDDS_DateDDS, Point{1, 1}, 0x20);
    for (int b = 1; b <= 8; ++b) SetTableCellVal(panelDDS, pnDDS_DateDDS, Point{b + 1, 1}, static_cast<double>(b));
    Commit(panelDDS, pnDDS_WriteDDS);
    const auto dds = vexsim::Module(module_).dds;
    ASSERT_EQ(dds.count(0x20), 1u);
    // Bytes pair up from the end: bytes 7 and 8 make the first word 0x0708, bytes 1 and 2 the last
    // word 0x0102.
    EXPECT_EQ(dds.at(0x20), (std::array<uint16_t, 4>{0x0708, 0x0506, 0x0304, 0x0102}));
    // The cells are zeroed first, so the values read back can only come from the module.
    for (int b = 1; b <= 8; ++b) SetTableCellVal(panelDDS, pnDDS_DateDDS, Point{b + 1, 1}, 0.0);
    Commit(panelDDS, pnDDS_ReadDDS);
    for (int b = 1; b <= 8; ++b) {
      double v = -1;
      GetTableCellVal(panelDDS, pnDDS_DateDDS, Point{b + 1, 1}, &v);
      EXPECT_EQ(v, b);
    }
    // A failed read leaves the cells and says why.
    vexsim::Inject("vexnor_readDateDDS", VEXNOR_ERROR_PARAMETER);
    Commit(panelDDS, pnDDS_ReadDDS);
    EXPECT_EQ(shown_.back().title, "Сообщение драйвера");
    double v = -1;
    // Column 9, the last byte, still holds the 8 that was read before.
    GetTableCellVal(panelDDS, pnDDS_DateDDS, Point{9, 1}, &v);
    EXPECT_EQ(v, 8);
  });
}

TEST_F(Service, AdcShowsAReadingOnlyWhenTheModuleGaveOne) {
  Session([&] {
    Menu(MENUBAR_ADC);
    // Chooses ADC channel 3, the same channel the simulator is given a voltage for below.
    SetCtrlVal(panelADC, ADC_CommADC, 3);
    SetCtrlVal(panelADC, ADC_StADC, 1);
    vexsim::SetAdcVolts(module_, 3, 2.75);
    Commit(panelADC, ADC_ReadADC);
    EXPECT_EQ(Num(panelADC, ADC_VoltADC), 2.75);
    vexsim::Inject("vexnor_readADC", VEXNOR_ERROR_PARAMETER);
    // The module now holds another voltage, but the failing read must not show it.
    vexsim::SetAdcVolts(module_, 3, 1.0);
    Commit(panelADC, ADC_ReadADC);
    EXPECT_EQ(Num(panelADC, ADC_VoltADC), 2.75);
    EXPECT_EQ(shown_.back().title, "Сообщение драйвера");
  });
}

TEST_F(Service, ResetReturnsTheChannelsToIdleAndSendsTheGroupsAgain) {
  Session([&] {
    AddAfg(0);
    Toggle(panelCH_AFG, CH_AFG_StartGenAFG, 1);
    // After the first start all three once-sent groups are marked sent.
    ASSERT_EQ(RefSourceSent + StartSourceSentAFG + InputSentAFG, 3);
    SetCtrlVal(panelMP, MP_LedResultTest, 1);
    Menu(MENUBAR_RESET);
    EXPECT_EQ(vexsim::Module(module_).resets, 1u);
    // Reset clears every sent flag, so the next start sends each group again.
    EXPECT_EQ(RefSourceSent + StartSourceSentAFG + InputSentAFG, 0);
    EXPECT_EQ(Int(panelCH_AFG, CH_AFG_StartGenAFG), 0);
    EXPECT_EQ(Text(panelCH_AFG, CH_AFG_LedGen), " ");
    // Reset also returns the AFG tabs to slot 0.
    EXPECT_EQ(TabsAFG.currentSlot, 0);
    EXPECT_EQ(Int(panelMP, MP_LedResultTest), 0);

    // Before an instrument is chosen the reset only clears the result LED.
    DriverSession = 0;
    RefSourceSent = 1;
    SetCtrlVal(panelMP, MP_LedResultTest, 1);
    Commit(panelMP, MP_RESET);
    EXPECT_EQ(Int(panelMP, MP_LedResultTest), 0);
    EXPECT_EQ(RefSourceSent, 1);
    EXPECT_EQ(vexsim::Module(module_).resets, 1u);
  });
}

// A later display of the front panel in the same host talks to a module that has been sent
// nothing yet: its first start sends every group again.
TEST_F(Service, NextDisplaySendsEveryGroupToItsModule) {
  // Two displays in turn; each one's module must get every group exactly once.
  for (int display = 0; display < 2; ++display) {
    SCOPED_TRACE(display);
    Session([&] {
      AddAfg(0);
      Toggle(panelCH_AFG, CH_AFG_StartGenAFG, 1);
      EXPECT_EQ(vexsim::Module(module_).afg.state, VEXNOR_STATE_RUNNING);
      for (const char *group : {"vexnor_setSourceFreq", "vexnor_setStartSourceAFG", "vexnor_setInpAmAFG"})
        EXPECT_EQ(Calls(group, module_), 1) << group;
      Toggle(panelCH_AFG, CH_AFG_StartGenAFG, 0);
    });
  }
}

// What the operator reads after each action, in both languages, as the panel's description
// words it: the read-back mismatches of both channels, the state label, a tab without a signal,
// the file dialog's title and the refusal of a file's extension.
TEST_F(Service, TextsReadAsDescribedInBothLanguages) {
  struct Texts {
    const char *language;
    const char *refSource, *delay, *channel, *offset, *rate, *running, *none, *fileTitle, *extension;
  };
  // Each texts row lists the fields in the order of the Texts members.
  const Texts cases[] = {
      {"Russian", "Ошибка установки источника ОЧ", "Ошибка установки задержки воспроизведения",
       "Ошибка установки параметров канала", "Ошибка установки смещения выходного сигнала",
       "Ошибка установки частоты семплирования", "Воспроизведение", "Сигнал не выбран",
       "Выбор файла для загрузки в канал ГСПФ",
       "Вами выбран файл с недопустимым расширением.\nДопустимые расширения файла - wfe и wfm"},
      {"English", "RF source error", "Run delay setting error", "Channel parametrs setting error",
       "Output shift setting error", "Sampling frequency setting error", "Run", "The signal is not selected",
       "Select file for loadig in AWG channel",
       "Selected file has an illegal extension.\nPermissible file extensions - wfe и wfm"},
  };
  for (const Texts &c : cases) {
    SCOPED_TRACE(c.language);
    // Set before the Session, so the panel loads in that language.
    UseLanguage(c.language);
    std::vector<std::string> panelTexts;
    std::string running, none;
    Session([&] {
      AddAfg(0);
      // Each read-back differs in turn; the groups sent once are sent again until they pass.
      const std::pair<const char *, int> perturbed[] = {{"vexnor_getSourceFreq", 0},
                                                        {"vexnor_getDelayAFG", 0},
                                                        {"vexnor_getConfChanAFG", 3},
                                                        {"vexnor_getOffsetAFG", 0}};
      for (const auto &[getter, output] : perturbed) {
        // The offset is compared within a tolerance, so it is moved by 0.01; every other read-back
        // by 1.0.
        vexsim::Perturb(getter, output, getter == std::string("vexnor_getOffsetAFG") ? 0.01 : 1.0);
        shown_.clear();
        // Each start fails at the one perturbed read-back; the groups that passed earlier are not
        // sent again, so each pass adds exactly one panel message.
        Toggle(panelCH_AFG, CH_AFG_StartGenAFG, 1);
        for (const Shown &s : shown_)
          if (s.title == kPanelMessageTitle) panelTexts.push_back(s.text);
        vexsim::ClearInjections();
      }
      // With nothing perturbed, this start runs and gives the running label.
      Toggle(panelCH_AFG, CH_AFG_StartGenAFG, 1);
      running = Text(panelCH_AFG, CH_AFG_LedGen);
      Toggle(panelCH_AFG, CH_AFG_StartGenAFG, 0);
      Commit(panelCH_AFG, CH_AFG_AddGraf);
      // A second tab with no signal, whose sheet text is read from its own panel.
      Choose(panelCH_AFG, CH_AFG_TYPE_SignalAFG, kTypeNone);
      none = Text(TabsAFG.sheets[TabsAFG.currentSlot], GrafSig_TEXT_PANEL);

      SendCtrlEvent(panelMP, MP_DisplPawg, EVENT_COMMIT, 0, 0);
      Commit(panelCH_AWG, CH_AWG_AddGraf);
      Choose(panelCH_AWG, CH_AWG_TypeSignalAWG, 0);
      Choose(panelCH_AWG, CH_AWG_TYPE_SignalAWG_AFG, 0);
      // The AWG channel then gives the sampling-rate message, the last of the five.
      vexsim::Perturb("vexnor_getFreqSampleAWG", 0, 1.0);
      shown_.clear();
      Toggle(panelCH_AWG, CH_AWG_SetParamAWG, 1);
      for (const Shown &s : shown_)
        if (s.title == kPanelMessageTitle) panelTexts.push_back(s.text);
      vexsim::ClearInjections();
      Choose(panelCH_AWG, CH_AWG_TypeSignalAWG, 1);
      Choose(panelCH_AWG, CH_AWG_TYPE_SignalAWG_AWG, 0);
      // The dialog's answer is a file ending in upper-case WFE, which the panel refuses, as the
      // expected second popup shows.
      chosen_ = (home_ / "signal.WFE").string();
      shown_.clear();
      Commit(panelAWG_File, AWG_File_SelectFile);
      // Cleared for the same reason Session clears GenStateAFG.
      GenStateAWG = 0;
    });
    EXPECT_EQ(panelTexts,
              (std::vector<std::string>{c.refSource, c.delay, c.channel, c.offset, c.rate}));
    EXPECT_EQ(running, c.running);
    EXPECT_EQ(none, c.none);
    // shown_ still holds the popups of the file selection, since Session does not clear them
    // afterwards.
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_EQ(shown_[0].title, c.fileTitle);
    EXPECT_EQ(shown_[1].title, "");
    EXPECT_EQ(shown_[1].text, c.extension);
  }
}

TEST_F(Service, LanguageNoticeInTheCurrentLanguageThenTheSwitch) {
  Session([&] {
    // The notice is worded in the language in use before the switch.
    Menu(MENUBAR_ENG);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].text, "Смена языка произойдет при следующем запуске панели.");
    EXPECT_EQ(LanguageFlag, 1);
    int eng = 0, rus = 1;
    GetMenuBarAttribute(GetPanelMenuBar(panelMP), MENUBAR_ENG, ATTR_CHECKED, &eng);
    GetMenuBarAttribute(GetPanelMenuBar(panelMP), MENUBAR_RUS, ATTR_CHECKED, &rus);
    EXPECT_EQ(eng, 1);
    EXPECT_EQ(rus, 0);
    Menu(MENUBAR_RUS);
    // The switch back to Russian is announced in English, the language just chosen.
    EXPECT_EQ(shown_.back().text, "Language changes after next panel load.");
    EXPECT_EQ(LanguageFlag, 0);
  });
}

TEST_F(Service, InterruptEventsToggleAndVersions) {
  Session([&] {
    // Toggling interrupt events clears the AWG events flag, so the events are sent again.
    EventsSentAWG = 1;
    Menu(MENUBAR_INTERRUPT_EVENT);
    EXPECT_EQ(InterruptEventsOn, 1);
    EXPECT_EQ(EventsSentAWG, 0);
    Menu(MENUBAR_INTERRUPT_EVENT);
    EXPECT_EQ(InterruptEventsOn, 0);
    Menu(MENUBAR_VERS);
    EXPECT_EQ(PanelVisible(panelABOUT), 1);
    EXPECT_EQ(Text(panelABOUT, ABOUT_SOFT_VERSION), "    1.13");
    // The driver version is padded with four leading spaces, like the software version above.
    EXPECT_EQ(Text(panelABOUT, ABOUT_DRVR_VERSION).rfind("    ", 0), 0u);
    EXPECT_GT(Text(panelABOUT, ABOUT_DEV_VERSION).size(), 4u);
  });
}

TEST_F(Service, VersionsThatCannotBeReadSayWhy) {
  Session([&] {
    vexsim::Inject("vexnor_revision_query", VEXNOR_ERROR_PARAMETER);
    // Reaches the item by its visible menu labels instead of its constant.
    ASSERT_TRUE(suite_test::ChooseMenu(panelMP, {"Справка", "Версии"}));
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].title, kPanelMessageTitle);
    // The message joins a fixed prefix with the driver's text for the injected error.
    EXPECT_EQ(shown_[0].text, "Версии драйвера и модуля не прочитаны:\nНедопустимое значение параметра");
    EXPECT_EQ(PanelVisible(panelABOUT), 0);
    // The next reading that succeeds shows the panel without a message.
    shown_.clear();
    ASSERT_TRUE(suite_test::ChooseMenu(panelMP, {"Справка", "Версии"}));
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(PanelVisible(panelABOUT), 1);
  });
}

TEST_F(Service, EditorStartReportsAProgramThatDoesNotStart) {
  Session([&] {
    // An editor path that cannot be run; the third argument of setenv replaces any earlier value.
    setenv("KRTZ_EDITOR", (home_ / "no_such_editor").c_str(), 1);
    Menu(MENUBAR_START_EDITOR);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_NE(shown_[0].text.find("Редактор сигналов не запущен"), std::string::npos);
    shown_.clear();
    // A program that starts and exits at once gives no popup.
    setenv("KRTZ_EDITOR", "/bin/true", 1);
    Menu(MENUBAR_START_EDITOR);
    EXPECT_TRUE(shown_.empty());
  });
}

}  // namespace
