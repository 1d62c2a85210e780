// The AFG start, stop and state poll against the simulated module: what reaches the module for
// each kind, which groups are sent once, the read-back comparisons, and the handling of driver
// errors and warnings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "afg_sequence.h"
#include "message_table.h"
#include "vexnor_32.h"
#include "sim_module.h"
#include "vexsim_control.h"

using namespace krtz;

namespace {

class AfgSequence : public ::testing::Test {
 protected:
  void SetUp() override {
    krtz_test::OpenSimulatedModule(&s_);
    LanguageFlag = 0;
    record_ = SignalRecord{};
    record_.type = 0;
    record_.frequency = 1e6;
    record_.amplitude = 1.0;
    controls_.attun = 0.5;
    controls_.gain = 1;
    controls_.delay = 1e-6;
  }
  void TearDown() override { vexsim::ResetAll(); }

  AfgReporter Reporter() {
    return AfgReporter{[this](int status) { driver_.push_back(status); },
                       [this](const char *text) { panel_.push_back(text); }};
  }
  AfgStartResult Start(uint32_t session = 0) {
    return StartAfg(session ? session : s_, record_, controls_, AfgSentFlags{&ref_, &startSource_, &input_},
                    Reporter(), &stateAFG_, &stateAWG_, 0);
  }
  int Count(const std::string &name) const {
    const std::vector<std::string> names = vexsim::JournalNames();
    return static_cast<int>(std::count(names.begin(), names.end(), name));
  }

  ViSession s_ = 0;
  SignalRecord record_{};
  AfgControls controls_;
  int ref_ = 0, startSource_ = 0, input_ = 0;
  int stateAFG_ = 0, stateAWG_ = 0;
  std::vector<int> driver_;
  std::vector<std::string> panel_;
};

// Each kind sends its own call with the record's values in the module's argument order.
TEST_F(AfgSequence, EachKindSendsItsCallAndArguments) {
  struct Case {
    int type, call;
    std::vector<double> params;
  };
  // r0 offset, r8 amplitude, r16 frequency, r24 phase, r32, r40, r48, r56, r64, r80
  const double r8 = 0.8, r16 = 2e6, r24 = 30, r32 = 0.4, r40 = 1e5, r48 = 90, r56 = 1e-3, r64 = 0.0004;
  const Case cases[] = {
      {0, 1, {r16, r8, r24}},
      {1, 2, {r16, r8, r24, r56}},
      {2, 3, {r56, r16, r40, r8, r24}},
      {3, 4, {r56, r8, r32, r16, r24}},
      {4, 5, {r56, r24, r48, r16, r8}},
      {5, 6, {r56, r16, r40, r8, r24}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.type);
    record_ = SignalRecord{};
    record_.type = c.type;
    record_.amplitude = r8;
    record_.frequency = r16;
    record_.phase = r24;
    record_.p32 = r32;
    record_.p40 = r40;
    record_.p48 = r48;
    record_.p56 = r56;
    record_.p64 = r64;
    record_.p80 = 25;
    ASSERT_EQ(Start().outcome, AfgOutcome::Started);
    const vexsim::AfgState afg = vexsim::Module(s_).afg;
    EXPECT_EQ(afg.signalCall, c.call);
    EXPECT_EQ(afg.signalParams, c.params);
    EXPECT_EQ(afg.state, VEXNOR_STATE_RUNNING);
  }
  // Keying: the keying frequency is 1 / r64 rounded to whole hertz, the duty a fraction.
  const vexsim::AfgState afg = [&] {
    record_.type = 1;
    controls_.keySource = 2;
    Start();
    return vexsim::Module(s_).afg;
  }();
  EXPECT_TRUE(afg.keyingSet);
  EXPECT_EQ(afg.keySource, 2);
  EXPECT_EQ(afg.keyFrequency, 2500.0);
  EXPECT_DOUBLE_EQ(afg.keyDuty, 0.25);
}

// The modulation kinds: the module realises its own modulating frequency, which the start
// hands back for the display while the record keeps the operator's value.
TEST_F(AfgSequence, ModulationKindsReturnTheRealisedFrequency) {
  const int calls[] = {71, 72, 73};
  for (int type = 6; type <= 8; ++type) {
    SCOPED_TRACE(type);
    record_.type = type;
    record_.p56 = 50;
    record_.p64 = 1234.5678;
    const AfgStartResult r = Start();
    ASSERT_EQ(r.outcome, AfgOutcome::Started);
    const vexsim::AfgState afg = vexsim::Module(s_).afg;
    EXPECT_EQ(afg.signalCall, calls[type - 6]);
    ASSERT_EQ(afg.signalParams.size(), 5u);
    EXPECT_TRUE(r.modulationShown);
    EXPECT_EQ(r.modulatingHz, afg.signalParams[3]);
    EXPECT_NE(r.modulatingHz, 1234.5678) << "the module's step differs from the record";
    EXPECT_NEAR(r.modulatingHz, 1234.5678, 1e7 / 4294967296.0);
    EXPECT_EQ(record_.p64, 1234.5678);
  }
}

TEST_F(AfgSequence, SecondStartSendsOnlyDelayChannelOffsetAndSignal) {
  ASSERT_EQ(Start().outcome, AfgOutcome::Started);
  EXPECT_EQ(ref_ + startSource_ + input_, 3);
  vexsim::ClearJournal();
  ASSERT_EQ(Start().outcome, AfgOutcome::Started);
  EXPECT_EQ(vexsim::JournalNames(),
            (std::vector<std::string>{"vexnor_setDelayAFG", "vexnor_getDelayAFG", "vexnor_setConfChanAFG",
                                      "vexnor_getConfChanAFG", "vexnor_setOffsetAFG", "vexnor_getOffsetAFG",
                                      "vexnor_setParamSignal1AFG", "vexnor_start", "vexnor_state"}));
  // A changed control clears its flag: that group goes again.
  input_ = 0;
  vexsim::ClearJournal();
  Start();
  EXPECT_EQ(Count("vexnor_setInpAmAFG"), 1);
  EXPECT_EQ(Count("vexnor_setSourceFreq"), 0);
}

// Read-backs: the offset within 0.0011 after rounding to 3 decimals, the delay exactly, the
// input level only while sync is on; the channel level taken from the module.
TEST_F(AfgSequence, ReadBacksDecideTheStart) {
  const double readBack = std::round(0.123 * 4096) / 4096;  // what the module reads back for 0.123
  struct Case {
    const char *what;
    const char *getter;
    int output;
    double delta;
    uint16_t sync;
    int slot;  // 0 = starts
  };
  const Case cases[] = {
      {"offset 0.1241 passes", "vexnor_getOffsetAFG", 0, 0.1241 - readBack, 0, 0},
      {"offset 0.1252 fails", "vexnor_getOffsetAFG", 0, 0.1252 - readBack, 0, 14},
      {"delay one ulp off fails", "vexnor_getDelayAFG", 0, std::nextafter(1e-6, 1.0) - 1e-6, 0, 10},
      {"sync off: any level passes", "vexnor_getInpAmAFG", 2, 0.5, 0, 0},
      {"sync on: level off fails", "vexnor_getInpAmAFG", 2, 0.5, 1, 12},
      {"sync read back wrong fails", "vexnor_getInpAmAFG", 0, 1, 0, 11},
      {"gain read back wrong fails", "vexnor_getConfChanAFG", 3, 1, 0, 13},
      {"reference source wrong fails", "vexnor_getSourceFreq", 0, 1, 0, 8},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ref_ = startSource_ = input_ = 0;
    stateAFG_ = 7;
    panel_.clear();
    record_.offset = 0.1234;
    controls_.sync = c.sync;
    vexsim::Perturb(c.getter, c.output, c.delta);
    const AfgStartResult r = Start();
    vexsim::ClearInjections();
    if (c.slot == 0) {
      EXPECT_EQ(r.outcome, AfgOutcome::Started);
      EXPECT_TRUE(panel_.empty());
    } else {
      EXPECT_EQ(r.outcome, AfgOutcome::Mismatch);
      ASSERT_EQ(panel_.size(), 1u);
      EXPECT_EQ(panel_[0], Msg(c.slot));
      EXPECT_EQ(stateAFG_, 0);
    }
  }
  const std::vector<vexsim::Call> calls = vexsim::Journal();
  const auto sent = std::find_if(calls.rbegin(), calls.rend(),
                                 [](const vexsim::Call &c) { return c.function == "vexnor_setOffsetAFG"; });
  ASSERT_NE(sent, calls.rend());
  EXPECT_EQ(std::stod(sent->args), 0.123) << "the offset goes rounded to 3 decimals";
}

TEST_F(AfgSequence, ChannelLevelComesFromTheModule) {
  controls_.attun = 0.12345;
  const AfgStartResult r = Start();
  ASSERT_EQ(r.outcome, AfgOutcome::Started);
  EXPECT_EQ(r.attun, vexsim::Module(s_).afg.level);
  EXPECT_NEAR(r.attun, 0.123, 1e-12);
}

// Every call of the sequence with an injected error: shown once, nothing after it is called;
// with a warning: shown, and the channel starts.
TEST_F(AfgSequence, DriverErrorsEndTheStartAndWarningsGoOn) {
  record_.type = 1;
  record_.p64 = 0.001;
  record_.p80 = 50;
  const char *calls[] = {"vexnor_setSourceFreq",      "vexnor_getSourceFreq",  "vexnor_setStartSourceAFG",
                         "vexnor_setDelayAFG",        "vexnor_getDelayAFG",    "vexnor_setInpAmAFG",
                         "vexnor_getInpAmAFG",        "vexnor_setConfChanAFG", "vexnor_getConfChanAFG",
                         "vexnor_setOffsetAFG",       "vexnor_getOffsetAFG",   "vexnor_setParamSignal2AFG",
                         "vexnor_setParModSignal2AFG", "vexnor_start"};
  for (const char *call : calls) {
    SCOPED_TRACE(call);
    ref_ = startSource_ = input_ = 0;
    vexnor_stop(s_, 1);
    driver_.clear();
    vexsim::ClearJournal();
    vexsim::Inject(call, VEXNOR_ERROR_PARAMETER);
    EXPECT_EQ(Start().outcome, AfgOutcome::DriverError);
    EXPECT_EQ(driver_, std::vector<int>{VEXNOR_ERROR_PARAMETER});
    EXPECT_EQ(vexsim::JournalNames().back(), call);
    EXPECT_EQ(vexsim::Module(s_).afg.state, VEXNOR_STATE_IDLE);

    ref_ = startSource_ = input_ = 0;
    driver_.clear();
    vexsim::Inject(call, 1);
    EXPECT_EQ(Start().outcome, AfgOutcome::Started);
    EXPECT_EQ(driver_, std::vector<int>{1});
    EXPECT_EQ(vexsim::Module(s_).afg.state, VEXNOR_STATE_RUNNING);
  }
}

// A failing state query after a good start: the channel is stopped before the error is shown,
// so the stopped toggle tells the truth.
TEST_F(AfgSequence, FailedStateQueryAfterTheStartStopsTheChannel) {
  stateAFG_ = 7;
  vexsim::Inject("vexnor_state", VEXNOR_ERROR_PARAMETER);
  EXPECT_EQ(Start().outcome, AfgOutcome::DriverError);
  EXPECT_EQ(driver_, std::vector<int>{VEXNOR_ERROR_PARAMETER});
  EXPECT_EQ(vexsim::Module(s_).afg.state, VEXNOR_STATE_IDLE);
  EXPECT_EQ(vexsim::JournalNames().back(), "vexnor_stop");
  EXPECT_EQ(stateAFG_, 0);
}

// No signal, or values that would send 1/0 or a zero frequency: refused before any call.
TEST_F(AfgSequence, RefusesNoSignalAndUnusableValuesBeforeAnyCall) {
  struct Case {
    const char *what;
    int type;
    double frequency, p64;
    const char *text;
  };
  const Case cases[] = {
      {"no signal", kTypeNone, 1e6, 0, "Не выбран сигнал для генерации"},
      {"keying period 0", 1, 1e6, 0, BadSignalValuesText(0)},
      {"frequency 0", 0, 0, 0, BadSignalValuesText(0)},
      {"frequency NaN", 7, std::nan(""), 1e3, BadSignalValuesText(0)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    panel_.clear();
    record_.type = c.type;
    record_.frequency = c.frequency;
    record_.p64 = c.p64;
    EXPECT_EQ(Start().outcome, AfgOutcome::Refused);
    EXPECT_EQ(panel_, std::vector<std::string>{c.text});
    EXPECT_TRUE(vexsim::JournalNames().empty());
    EXPECT_EQ(ref_ + startSource_ + input_, 0);
  }
}

TEST_F(AfgSequence, DemoMakesNoCallAndShowsRunning) {
  const AfgStartResult r = Start(1);
  EXPECT_EQ(r.outcome, AfgOutcome::Started);
  EXPECT_TRUE(vexsim::JournalNames().empty());
  EXPECT_EQ(r.attun, controls_.attun);
  EXPECT_EQ(std::string(Msg(r.labelSlot)), "Воспроизведение");
  bool failing = false;
  stateAFG_ = 0;
  const AfgTickResult tick = AfgTimerTick(1, 1.0, 0.0, Reporter(), &stateAFG_, &failing);
  EXPECT_EQ(stateAFG_, 1);
  EXPECT_FALSE(tick.setLabel);
}

TEST_F(AfgSequence, StartWaitingForTriggerShowsWaiting) {
  controls_.startSource = 1;
  const AfgStartResult r = Start();
  EXPECT_EQ(stateAFG_, VEXNOR_STATE_WAIT_TRIGGER);
  EXPECT_EQ(std::string(Msg(r.labelSlot)), "Ожид.сигнала");
  EXPECT_EQ(r.labelColour, 0xFFFF00);
}

// The poll follows scripted states 3, 7, 0; a failing query over several ticks is shown once
// and the poll goes on.
TEST_F(AfgSequence, TimerFollowsTheStatesAndShowsAFailingStreakOnce) {
  ASSERT_EQ(Start().outcome, AfgOutcome::Started);
  vexsim::ScriptState(s_, {{-1, 3}, {-1, 7}, {-1, 0}});
  bool failing = false;
  AfgTickResult tick = AfgTimerTick(s_, 12.34, 10.0, Reporter(), &stateAFG_, &failing);
  EXPECT_EQ(stateAFG_, 3);
  EXPECT_EQ(tick.label, "Ожидание - 2.3с");
  EXPECT_EQ(tick.colour, 0xFFFF00);
  tick = AfgTimerTick(s_, 13, 10.0, Reporter(), &stateAFG_, &failing);
  EXPECT_EQ(tick.label, "Воспроизведение");
  EXPECT_EQ(tick.colour, 0x00FF00);
  EXPECT_FALSE(tick.toggleOff);
  tick = AfgTimerTick(s_, 14, 10.0, Reporter(), &stateAFG_, &failing);
  EXPECT_EQ(stateAFG_, 0);
  EXPECT_TRUE(tick.toggleOff && tick.disableTimer);
  EXPECT_EQ(tick.label, " ");

  vexsim::Inject("vexnor_state", VEXNOR_ERROR_PARAMETER, vexsim::Repeat::Always);
  int toggledOff = 0;
  for (int i = 0; i < 5; ++i) {
    tick = AfgTimerTick(s_, 15, 10.0, Reporter(), &stateAFG_, &failing);
    toggledOff += tick.toggleOff;
    EXPECT_FALSE(tick.disableTimer) << "the poll goes on";
  }
  EXPECT_EQ(driver_, std::vector<int>{VEXNOR_ERROR_PARAMETER});
  EXPECT_EQ(toggledOff, 1);
  vexsim::ClearInjections();
  tick = AfgTimerTick(s_, 16, 10.0, Reporter(), &stateAFG_, &failing);
  EXPECT_EQ(stateAFG_, 0) << "the idle module is seen again";
  EXPECT_FALSE(failing);
}

TEST_F(AfgSequence, StopStopsTheChannelOrReportsTheRefusal) {
  ASSERT_EQ(Start().outcome, AfgOutcome::Started);
  vexsim::Inject("vexnor_stop", VEXNOR_ERROR_PARAMETER);
  EXPECT_FALSE(StopAfg(s_, Reporter(), &stateAFG_));
  EXPECT_NE(stateAFG_, 0);
  EXPECT_TRUE(StopAfg(s_, Reporter(), &stateAFG_));
  EXPECT_EQ(stateAFG_, 0);
  EXPECT_EQ(vexsim::Module(s_).afg.state, VEXNOR_STATE_IDLE);
}

}  // namespace
