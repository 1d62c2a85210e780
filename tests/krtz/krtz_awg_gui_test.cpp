// The AWG channel's start toggle, parameter button, stop button and state timer as the operator
// reaches them: the front panel runs inside krtz_display on the simulated module, offscreen;
// popups are answered by a script that records them; the timers tick on uikit's test clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "callbacks.h"
#include "krtz_fixture.h"

using namespace krtz;

namespace {

constexpr int kBusy = static_cast<int>(0xBFFC0814u);

class AwgGeneration : public krtz_test::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    InterruptEventsOn = EventsSentAWG = 0;
  }
  void TearDown() override {
    UseTestClock(false);
    PanelTest::TearDown();
  }

  // The popup script also runs duringPopup_, standing in for what the popup's own event loop
  // delivers while it is open.
  PopupAnswer Answer(const PopupRequest &request) override {
    if (duringPopup_) duringPopup_();
    return PanelTest::Answer(request);
  }

  // One display session with the timers on the test clock; the main panel then closes, which
  // it does only when both channels are idle.
  void Session(const std::function<void()> &body) {
    PanelTest::Session([&] {
      UseTestClock(true);
      shown_.clear();
      body();
      UseTestClock(false);
      if (GenStateAWG != 0 || GenStateAFG != 0) {
        ADD_FAILURE() << "a channel is left generating";
        GenStateAWG = GenStateAFG = 0;
      }
    });
  }

  // Opens the AWG window and adds a tab with a sine, as the operator does; samples are put into
  // the module so that it can start whatever the transfer does.
  void AddSine() {
    SendCtrlEvent(panelMP, MP_DisplPawg, EVENT_COMMIT, 0, 0);
    SendCtrlEvent(panelCH_AWG, CH_AWG_AddGraf, EVENT_COMMIT, 0, 0);
    Choose(panelCH_AWG, CH_AWG_TYPE_SignalAWG_AFG, 0);
    const std::vector<double> samples(1000, 0.25);
    ASSERT_EQ(vexnor_setParamModeAWG(module_, 1000), 0);
    ASSERT_EQ(vexnor_writeDataAWG(module_, 1000, 1, samples.data()), 0);
  }
  static void StartToggle(int value) { Choose(panelCH_AWG, CH_AWG_StartGenAWG, value); }
  static std::string Label() { return Text(panelCH_AWG, CH_AWG_LedGen); }
  static int LabelColour() {
    int v = -1;
    GetCtrlAttribute(panelCH_AWG, CH_AWG_LedGen, ATTR_TEXT_BGCOLOR, &v);
    return v;
  }
  static int TimerOn() {
    int v = -1;
    GetCtrlAttribute(panelCH_AWG, CH_AWG_TimerGen, ATTR_ENABLED, &v);
    return v;
  }
  static int Count(const std::string &name) {
    const std::vector<std::string> names = vexsim::JournalNames();
    return static_cast<int>(std::count(names.begin(), names.end(), name));
  }

  std::function<void()> duringPopup_;
};

// The toggle sends the parameters and starts; the timer follows the module; a second start sends
// no parameter, the button sends them from the sample rate on; the stop button stops, and then
// the panel closes.
TEST_F(AwgGeneration, StartPollStopAndClose) {
  Session([&] {
    ASSERT_GT(module_, 100u);
    AddSine();
    vexsim::ClearJournal();
    StartToggle(1);
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(Count("vexnor_setFreqSampleAWG"), 1);
    EXPECT_EQ(Count("vexnor_setConfChanAWG"), 1);
    EXPECT_EQ(vexsim::Module(module_).awg.state, VEXNOR_STATE_RUNNING);
    EXPECT_EQ(Label(), "Воспроизведение");
    EXPECT_EQ(LabelColour(), 0x00FF00);
    EXPECT_EQ(TimerOn(), 1);

    vexsim::ScriptState(module_, {{3, -1}});
    AdvanceTestClock(0.55);
    EXPECT_EQ(Label(), "Ожидание - 0.5с");
    EXPECT_EQ(LabelColour(), 0xFFFF00);
    vexsim::ScriptState(module_, {{7, -1}});
    AdvanceTestClock(0.1);
    EXPECT_EQ(Label(), "Воспроизведение");

    StartToggle(0);
    EXPECT_EQ(GenStateAWG, 0);
    EXPECT_EQ(Label(), " ");
    EXPECT_EQ(TimerOn(), 0);
    vexsim::ClearJournal();
    StartToggle(1);
    EXPECT_EQ(vexsim::JournalNames(), (std::vector<std::string>{"vexnor_start", "vexnor_state"}))
        << "a second start sends no parameter";

    vexsim::ClearJournal();
    Choose(panelCH_AWG, CH_AWG_SetParamAWG, 1);
    const std::vector<std::string> names = vexsim::JournalNames();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "vexnor_setFreqSampleAWG");
    EXPECT_EQ(names.back(), "vexnor_getConfChanAWG");
    EXPECT_EQ(Int(panelCH_AWG, CH_AWG_SetParamAWG), 0) << "the button springs back";

    EXPECT_TRUE(shown_.empty());
    Commit(panelMP, MP_CLOSE);
    EXPECT_EQ(PanelQuitFlag, 0);
    EXPECT_TRUE(WasShown("Остановите процессы генерации в КРТЗ"));

    Commit(panelCH_AWG, CH_AWG_ERR_STOP);
    EXPECT_EQ(Int(panelCH_AWG, CH_AWG_StartGenAWG), 0);
    EXPECT_EQ(GenStateAWG, 0);
    EXPECT_EQ(TimerOn(), 0);
    EXPECT_EQ(vexsim::Module(module_).awg.state, VEXNOR_STATE_IDLE);
    Commit(panelMP, MP_CLOSE);
    EXPECT_EQ(PanelQuitFlag, 1) << "after the stop button the panel closes";
  });
}

// The menu's reset switches the toggle off and leaves the state and the timer: the timer then does
// nothing, the panel stays open, and the stop button brings the state back to idle.
TEST_F(AwgGeneration, AfterTheResetTheTimerRestsAndTheStopButtonEndsIt) {
  Session([&] {
    AddSine();
    StartToggle(1);
    Menu(MENUBAR_RESET);
    EXPECT_EQ(Int(panelCH_AWG, CH_AWG_StartGenAWG), 0);
    EXPECT_EQ(TimerOn(), 1);
    EXPECT_NE(GenStateAWG, 0);
    vexsim::ClearJournal();
    AdvanceTestClock(0.5);
    EXPECT_EQ(Count("vexnor_state"), 0) << "a tick with the toggle off asks nothing";
    Commit(panelMP, MP_CLOSE);
    EXPECT_EQ(PanelQuitFlag, 0);
    Commit(panelCH_AWG, CH_AWG_ERR_STOP);
    EXPECT_EQ(GenStateAWG, 0);
    EXPECT_EQ(TimerOn(), 0);
  });
}

// An offset change keeps the samples sent: the next start sends the parameters with the new
// offset and no sample.
TEST_F(AwgGeneration, OffsetChangeSendsTheOffsetAndNoSample) {
  Session([&] {
    AddSine();
    Toggle(panelCH_AWG, CH_AWG_WindowSign, 1);
    StartToggle(1);
    StartToggle(0);
    ASSERT_EQ(SamplesStateAWG, 2);
    const uint64_t digest = vexsim::Module(module_).awg.digest;
    OperateCtrl(panelCH_AWG, CH_AWG_OffsetSignInt, 40);
    EXPECT_EQ(SamplesStateAWG, 2);
    vexsim::ClearJournal();
    StartToggle(1);
    EXPECT_EQ(Count("vexnor_writeDataAWG"), 0);
    EXPECT_EQ(Count("vexnor_setOffsetAWG"), 1);
    EXPECT_NEAR(vexsim::Module(module_).awg.offset, 0.04, 1.0 / 4096);
    EXPECT_EQ(vexsim::Module(module_).awg.digest, digest);
    EXPECT_EQ(vexsim::Module(module_).awg.state, VEXNOR_STATE_RUNNING);
    StartToggle(0);
    EXPECT_TRUE(shown_.empty());
  });
}

// A busy module answering the poll: one popup, the toggle stays on, no tick runs inside the
// popup, and the poll asks again until the module answers.
TEST_F(AwgGeneration, BusyModuleKeepsTheToggleAndPopsUpOnce) {
  Session([&] {
    AddSine();
    StartToggle(1);
    vexsim::Inject("vexnor_state", kBusy, vexsim::Repeat::Always);
    int queriesInPopup = -1;
    duringPopup_ = [&] {
      // What the popup's own event loop would deliver: more ticks of the timer.
      const int before = Count("vexnor_state");
      for (int i = 0; i < 3; ++i) SendCtrlEvent(panelCH_AWG, CH_AWG_TimerGen, EVENT_TIMER_TICK, 0, 0);
      queriesInPopup = Count("vexnor_state") - before;
    };
    vexsim::ClearJournal();
    AdvanceTestClock(1.05);
    duringPopup_ = nullptr;
    EXPECT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_.at(0).title, "Сообщение драйвера");
    EXPECT_EQ(queriesInPopup, 0);
    EXPECT_GE(Count("vexnor_state"), 9) << "the poll goes on";
    EXPECT_EQ(Int(panelCH_AWG, CH_AWG_StartGenAWG), 1);
    EXPECT_EQ(TimerOn(), 1);
    vexsim::ClearInjections();
    AdvanceTestClock(0.1);
    EXPECT_EQ(GenStateAWG, VEXNOR_STATE_RUNNING);
    StartToggle(0);
  });
}

// A failure in the parameters: the popup, the toggle off, the state idle, nothing started; a
// busy answer at the start still switches the start toggle off (it invoked the sequence).
TEST_F(AwgGeneration, FailedParametersLeaveTheChannelIdle) {
  Session([&] {
    AddSine();
    for (const int status : {static_cast<int>(VEXNOR_ERROR_PARAMETER), kBusy}) {
      SCOPED_TRACE(status);
      shown_.clear();
      ParamsSentAWG = 0;
      vexsim::Inject("vexnor_setOffsetAWG", status);
      StartToggle(1);
      ASSERT_EQ(shown_.size(), 1u);
      EXPECT_EQ(shown_[0].title, "Сообщение драйвера");
      EXPECT_EQ(Int(panelCH_AWG, CH_AWG_StartGenAWG), 0);
      EXPECT_EQ(GenStateAWG, 0);
      EXPECT_EQ(vexsim::Module(module_).awg.starts, 0u);
    }
    // A read-back mismatch: the panel's text.
    shown_.clear();
    vexsim::Perturb("vexnor_getDelayAWG", 0, 1e-3);
    StartToggle(1);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].title, "Сообщение управляющей панели");
    EXPECT_EQ(shown_[0].text, "Ошибка установки задержки времени воспроизведения");
    EXPECT_EQ(Int(panelCH_AWG, CH_AWG_StartGenAWG), 0);
  });
}

// The start sends the offset of the AWG's own record, also when the AFG is the active channel.
TEST_F(AwgGeneration, StartUsesTheAwgRecord) {
  Session([&] {
    AddSine();
    SignalTableAWG[TabsAWG.currentSlot].offset = 0.2;
    SendCtrlEvent(panelMP, MP_DisplPafg, EVENT_COMMIT, 0, 0);
    SendCtrlEvent(panelCH_AFG, CH_AFG_AddGraf, EVENT_COMMIT, 0, 0);
    Choose(panelCH_AFG, CH_AFG_TYPE_SignalAFG, 0);
    ASSERT_EQ(CurrentRecord, &SignalTableAFG[TabsAFG.currentSlot]);
    CurrentRecord->offset = 0.5;
    StartToggle(1);
    EXPECT_NEAR(vexsim::Module(module_).awg.offset, 0.2, 1.0 / 4096);
    StartToggle(0);
  });
}

// A start source other than the program: the module waits for its trigger, the label counts the
// wait, the trigger makes it run.
TEST_F(AwgGeneration, WaitingForTheTriggerThenRunning) {
  Session([&] {
    AddSine();
    SetCtrlVal(panelCH_AWG, CH_AWG_ModeStart, 1);
    Commit(panelCH_AWG, CH_AWG_ModeStart);
    StartToggle(1);
    EXPECT_EQ(Label(), "Ожид.сигнала");
    AdvanceTestClock(1.25);
    EXPECT_EQ(Label(), "Ожидание - 1.2с");
    EXPECT_EQ(vexsim::FireTrigger(), 1);
    AdvanceTestClock(0.1);
    EXPECT_EQ(Label(), "Воспроизведение");
    StartToggle(0);
  });
}

// Interrupt events on, a single playback: once it ended and 2.0 s passed without an interrupt
// the label says so and the toggle stays on. With the module's interrupt delivered to
// SetInterruptFlag, the end of the playback ends the poll instead.
TEST_F(AwgGeneration, EndOfPlaybackWithAndWithoutInterrupt) {
  Session([&] {
    vexsim::UseManualClock(true);
    AddSine();
    ASSERT_EQ(OperateMenuItem(GetPanelMenuBar(panelMP), MENUBAR_INTERRUPT_EVENT), 0);
    ASSERT_EQ(InterruptEventsOn, 1);
    SetCtrlVal(panelCH_AWG, CH_AWG_ModeReproductAWG, 2);
    Commit(panelCH_AWG, CH_AWG_ModeReproductAWG);
    StartToggle(1);
    EXPECT_EQ(vexsim::Module(module_).awg.events, 1);
    vexsim::AdvanceManualClock(1.0);  // the playback is over
    AdvanceTestClock(0.1);
    EXPECT_EQ(GenStateAWG, 0);
    AdvanceTestClock(1.9);
    EXPECT_EQ(Label(), "Воспроизведение") << "2.0 s have not passed";
    AdvanceTestClock(0.2);
    EXPECT_EQ(Label(), "Нет прерывания");
    EXPECT_EQ(LabelColour(), 0xFF00FF);
    EXPECT_EQ(Int(panelCH_AWG, CH_AWG_StartGenAWG), 1);
    EXPECT_EQ(TimerOn(), 1);
    StartToggle(0);

    vexsim::SetInterruptHandler(module_, &SetInterruptFlag);
    StartToggle(1);
    EXPECT_EQ(InterruptSeen, 0) << "cleared by the start";
    vexsim::AdvanceManualClock(1.0);
    AdvanceTestClock(0.1);
    EXPECT_EQ(InterruptSeen, 1);
    EXPECT_EQ(Label(), " ");
    EXPECT_EQ(Int(panelCH_AWG, CH_AWG_StartGenAWG), 0);
    EXPECT_EQ(TimerOn(), 0);
    EXPECT_EQ(GenStateAWG, 0);
    vexsim::SetInterruptHandler(module_, nullptr);
  });
}

// Without a module every driver call is skipped: the start waits, the state stays 1 until the
// toggle goes off.
TEST_F(AwgGeneration, DemoMakesNoDriverCall) {
  Session([&] {
    AddSine();
    const uint32_t session = DriverSession;
    DriverSession = 1;
    vexsim::ClearJournal();
    StartToggle(1);
    EXPECT_EQ(Label(), "Ожид.сигнала");
    AdvanceTestClock(0.5);
    EXPECT_EQ(GenStateAWG, 1);
    Choose(panelCH_AWG, CH_AWG_SetParamAWG, 1);
    StartToggle(0);
    EXPECT_EQ(GenStateAWG, 0);
    Commit(panelCH_AWG, CH_AWG_ERR_STOP);
    // Only the temperature poll, which runs on whatever session there is, reaches the driver.
    for (const std::string &name : vexsim::JournalNames()) EXPECT_EQ(name, "vexnor_get_temp");
    EXPECT_TRUE(shown_.empty());
    DriverSession = session;
  });
}

}  // namespace
