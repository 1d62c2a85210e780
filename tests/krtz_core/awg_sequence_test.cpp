// The AWG parameters, start, stop and state poll against the simulated module: which groups go
// when, the read-back comparisons, every driver status ending the sequence (the busy status
// leaving the start toggle on), the "no interruption" deadline; and the simulated module's
// trigger, end of playback and interrupts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "awg_sequence.h"
#include "message_table.h"
#include "sim_module.h"
#include "vexnor_32.h"
#include "vexsim_control.h"

using namespace krtz;

namespace {

int HandlerCalls = 0;
int HandlerValue = 0;
void CountingHandler(int, int value) {
  ++HandlerCalls;
  HandlerValue = value;
}

class AwgSequence : public ::testing::Test {
 protected:
  void SetUp() override {
    krtz_test::OpenSimulatedModule(&s_);
    if (HasFatalFailure()) return;
    LanguageFlag = 0;
    c_.refSource = 1;
    c_.events = 0;
    c_.rateIndex = 2;
    c_.delay = 1e-6;
    c_.offset = 0.1234;
    c_.mode = 0;
    c_.cycles = 5;
    c_.startSource = 0;
    c_.startLevel = 7;
    c_.sync = 1;
    c_.inputMode = 1;
    c_.inputLevel = 0.25;
    c_.filter = 1;
    c_.gain = 1;
    c_.attun = 0.75;
    c_.markers = 1;
    vexsim::ClearJournal();
    HandlerCalls = HandlerValue = 0;
  }
  void TearDown() override { vexsim::ResetAll(); }

  AwgReporter Reporter() {
    return AwgReporter{[this](int status) { driver_.push_back(status); },
                       [this](const char *text) { panel_.push_back(text); }};
  }
  AwgParamResult Params(bool fromButton, uint32_t session = 0) {
    return SendAwgParams(session ? session : s_, c_, AwgSentFlags{&ref_, &events_, &params_, &start_, &input_, &chan_},
                         fromButton, Reporter());
  }
  void ClearFlags() { ref_ = events_ = params_ = start_ = input_ = chan_ = 0; }
  // Samples in the module, so that the AWG can start.
  void Load(uint32_t n = 1000) {
    const std::vector<double> samples(n, 0.5);
    ASSERT_EQ(vexnor_setParamModeAWG(s_, n), 0);
    ASSERT_EQ(vexnor_writeDataAWG(s_, n, 1, samples.data()), 0);
  }
  AwgTickResult Tick(double now, uint32_t session = 0) {
    const AwgPoll poll{&stateAWG_, &stateAFG_, eventsOn_, &seen_, &deadline_, startTime_, &failing_};
    return AwgTimerTick(session ? session : s_, now, poll, Reporter());
  }

  ViSession s_ = 0;
  AwgControls c_;
  int ref_ = 0, events_ = 0, params_ = 0, start_ = 0, input_ = 0, chan_ = 0;
  int stateAWG_ = 0, stateAFG_ = 0;
  int eventsOn_ = 0, seen_ = 0, failing_ = 0;
  double deadline_ = 0, startTime_ = 0;
  std::vector<int> driver_;
  std::vector<std::string> panel_;
};

const std::vector<std::string> kFromTheRate = {
    "vexnor_setFreqSampleAWG", "vexnor_getFreqSampleAWG", "vexnor_setDelayAWG",      "vexnor_getDelayAWG",
    "vexnor_setOffsetAWG",     "vexnor_getOffsetAWG",     "vexnor_setModeSignalAWG", "vexnor_getModeSignalAWG",
    "vexnor_setStartSourceAWG", "vexnor_setInpAmAWG",     "vexnor_getInpAmAWG",      "vexnor_setConfChanAWG",
    "vexnor_getConfChanAWG"};

std::vector<std::string> AllCalls() {
  std::vector<std::string> all = {"vexnor_setSourceFreq", "vexnor_getSourceFreq", "vexnor_setEventsAWG",
                                  "vexnor_getEventsAWG"};
  all.insert(all.end(), kFromTheRate.begin(), kFromTheRate.end());
  return all;
}

// The first start sends every group with the panel's values; a second start sends nothing; the
// button sends everything from the sample rate on, while the reference source and the events
// keep to their flags.
TEST_F(AwgSequence, GroupsGoOnceAndTheButtonSendsFromTheRateOn) {
  const AwgParamResult r = Params(false);
  EXPECT_EQ(r.rc, 0);
  EXPECT_EQ(vexsim::JournalNames(), AllCalls());
  EXPECT_EQ(ref_ + events_ + params_ + start_ + input_ + chan_, 6);
  const vexsim::ModuleState m = vexsim::Module(s_);
  EXPECT_EQ(m.refSource, 1);
  EXPECT_EQ(m.awg.rateIndex, 2);
  EXPECT_EQ(m.awg.delay, 1e-6);
  EXPECT_NEAR(m.awg.offset, 0.123, 1.0 / 4096);
  EXPECT_EQ(m.awg.mode, 0);
  EXPECT_EQ(m.awg.count, 1) << "the count goes only with the cyclic mode";
  EXPECT_EQ(m.awg.startSource, 0);
  EXPECT_EQ(m.awg.startLevel, 7);
  EXPECT_EQ(m.awg.inputSync, 1);
  EXPECT_EQ(m.awg.filter, 1);
  EXPECT_EQ(m.awg.amplitude, 0.75);
  EXPECT_EQ(m.awg.markers, 1);
  EXPECT_TRUE(r.channelRead);
  EXPECT_EQ(r.attun, 0.75);
  const std::vector<vexsim::Call> calls = vexsim::Journal();
  EXPECT_EQ(calls[4].args, "2");
  EXPECT_EQ(std::stod(calls[8].args), 0.123) << "the offset goes rounded to 3 decimals";

  vexsim::ClearJournal();
  EXPECT_EQ(Params(false).rc, 0);
  EXPECT_TRUE(vexsim::JournalNames().empty()) << "a second start sends no parameter";

  vexsim::ClearJournal();
  EXPECT_EQ(Params(true).rc, 0);
  EXPECT_EQ(vexsim::JournalNames(), kFromTheRate);

  // A changed control clears its group's flag and the whole set's: only that group goes again
  // besides the ones sent at every pass of the gate.
  input_ = params_ = 0;
  vexsim::ClearJournal();
  EXPECT_EQ(Params(false).rc, 0);
  const std::vector<std::string> names = vexsim::JournalNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), "vexnor_setInpAmAWG"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), "vexnor_setConfChanAWG"), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), "vexnor_setStartSourceAWG"), 0);
  EXPECT_TRUE(driver_.empty() && panel_.empty());
}

// Each read-back perturbed: the text of its group, the sequence ends there, nothing is marked as
// sent; the tolerated differences pass.
TEST_F(AwgSequence, ReadBacksDecideTheParameters) {
  struct Case {
    const char *what;
    const char *getter;
    int output;
    double delta;
    int32_t mode;
    uint16_t sync;
    std::string text;  // empty = passes
  };
  const double ulp = std::nextafter(1e-6, 1.0) - 1e-6;
  const Case cases[] = {
      {"reference source", "vexnor_getSourceFreq", 0, 1, 0, 1, Msg(8)},
      {"events", "vexnor_getEventsAWG", 0, 1, 0, 1, Msg(15)},
      {"sample rate", "vexnor_getFreqSampleAWG", 0, 1, 0, 1, Msg(16)},
      {"delay one ulp off", "vexnor_getDelayAWG", 0, ulp, 0, 1, kAwgDelayMismatchText},
      {"offset 0.002 off", "vexnor_getOffsetAWG", 0, 0.002, 0, 1, Msg(14)},
      {"offset 0.0005 off passes", "vexnor_getOffsetAWG", 0, 0.0005, 0, 1, ""},
      {"mode 0, mode differs", "vexnor_getModeSignalAWG", 0, 1, 0, 1, kAwgModeMismatchText},
      {"mode 1, count differs", "vexnor_getModeSignalAWG", 1, 1, 1, 1, kAwgModeMismatchText},
      {"mode 2, count differs passes", "vexnor_getModeSignalAWG", 1, 1, 2, 1, ""},
      {"mode 2, mode differs", "vexnor_getModeSignalAWG", 0, 1, 2, 1, kAwgModeMismatchText},
      {"mode 3, mode differs passes", "vexnor_getModeSignalAWG", 0, 1, 3, 1, ""},
      {"mode 3, count differs passes", "vexnor_getModeSignalAWG", 1, 1, 3, 1, ""},
      {"input sync", "vexnor_getInpAmAWG", 0, 1, 0, 1, Msg(11)},
      {"input mode, sync on", "vexnor_getInpAmAWG", 1, 1, 0, 1, Msg(12)},
      {"input level, sync on", "vexnor_getInpAmAWG", 2, 0.01, 0, 1, Msg(12)},
      {"input level, sync off passes", "vexnor_getInpAmAWG", 2, 0.5, 0, 0, ""},
      {"channel enable", "vexnor_getConfChanAWG", 0, -1, 0, 1, Msg(13)},
      {"channel output", "vexnor_getConfChanAWG", 1, -1, 0, 1, Msg(13)},
      {"filter", "vexnor_getConfChanAWG", 2, 1, 0, 1, Msg(13)},
      {"amplitude in the last bit", "vexnor_getConfChanAWG", 3, std::nextafter(0.75, 1.0) - 0.75, 0, 1, Msg(13)},
      {"gain", "vexnor_getConfChanAWG", 4, 1, 0, 1, Msg(13)},
      {"markers", "vexnor_getConfChanAWG", 5, -1, 0, 1, Msg(13)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ClearFlags();
    panel_.clear();
    c_.mode = c.mode;
    c_.sync = c.sync;
    vexsim::Perturb(c.getter, c.output, c.delta);
    const AwgParamResult r = Params(false);
    vexsim::ClearInjections();
    EXPECT_TRUE(driver_.empty());
    EXPECT_FALSE(r.toggleOff);
    if (c.text.empty()) {
      EXPECT_EQ(r.rc, 0);
      EXPECT_TRUE(panel_.empty());
      EXPECT_EQ(params_, 1);
    } else {
      EXPECT_EQ(r.rc, 1);
      EXPECT_EQ(panel_, std::vector<std::string>{c.text});
      EXPECT_EQ(params_, 0) << "a failed set is sent again at the next start";
      EXPECT_FALSE(r.channelRead);
    }
  }
}

// Every call with an injected error and with a warning: shown once, the sequence ends at that
// call, the toggle goes off. The busy status ends it too but leaves the toggle on.
TEST_F(AwgSequence, EveryStatusButZeroEndsTheParameters) {
  for (const std::string &call : AllCalls()) {
    for (const int status : {VEXNOR_ERROR_PARAMETER, VEXNOR_WARN_VALUE_ADJUSTED, kAwgBusyStatus}) {
      SCOPED_TRACE(call + " " + std::to_string(status));
      ClearFlags();
      driver_.clear();
      vexsim::ClearJournal();
      vexsim::Inject(call, status);
      const AwgParamResult r = Params(false);
      EXPECT_EQ(r.rc, 1);
      EXPECT_EQ(r.toggleOff, status != kAwgBusyStatus);
      EXPECT_EQ(driver_, std::vector<int>{status});
      EXPECT_TRUE(panel_.empty());
      EXPECT_EQ(vexsim::JournalNames().back(), call);
      EXPECT_EQ(params_, 0);
    }
  }
}

TEST_F(AwgSequence, StartShowsTheStateAndAFailureLeavesNothingPlaying) {
  Load();
  ASSERT_EQ(Params(false).rc, 0);
  stateAWG_ = 1;
  AwgStartResult r = StartAwg(s_, Reporter(), &stateAWG_, &stateAFG_);
  EXPECT_TRUE(r.started);
  EXPECT_EQ(stateAWG_, VEXNOR_STATE_RUNNING);
  EXPECT_EQ(std::string(Msg(r.labelSlot)), "Воспроизведение");
  EXPECT_EQ(r.labelColour, 0x00FF00);
  bool toggleOff = true;
  ASSERT_TRUE(StopAwg(s_, Reporter(), &stateAWG_, &toggleOff));
  EXPECT_EQ(stateAWG_, 0);

  // An external start source: the module waits for its trigger.
  c_.startSource = 1;
  ASSERT_EQ(Params(true).rc, 0);
  r = StartAwg(s_, Reporter(), &stateAWG_, &stateAFG_);
  EXPECT_EQ(stateAWG_, VEXNOR_STATE_WAIT_TRIGGER);
  EXPECT_EQ(std::string(Msg(r.labelSlot)), "Ожид.сигнала");
  EXPECT_EQ(r.labelColour, 0xFFFF00);
  StopAwg(s_, Reporter(), &stateAWG_, &toggleOff);

  struct Case {
    const char *call;
    int status;
    int stateAfter;  // GenStateAWG after the failure
  };
  const Case cases[] = {
      {"vexnor_start", VEXNOR_ERROR_PARAMETER, 1},        // nothing started: the state stays
      {"vexnor_start", VEXNOR_WARN_VALUE_ADJUSTED, 0},    // it started: stopped again
      {"vexnor_state", VEXNOR_ERROR_PARAMETER, 0},        // it started: stopped again
      {"vexnor_state", kAwgBusyStatus, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.call) + " " + std::to_string(c.status));
    driver_.clear();
    stateAWG_ = 1;
    vexsim::Inject(c.call, c.status);
    r = StartAwg(s_, Reporter(), &stateAWG_, &stateAFG_);
    EXPECT_FALSE(r.started);
    EXPECT_EQ(driver_, std::vector<int>{c.status});
    EXPECT_EQ(stateAWG_, c.stateAfter);
    EXPECT_EQ(vexsim::Module(s_).awg.state, VEXNOR_STATE_IDLE) << "no playback behind a toggle that is off";
  }
}

TEST_F(AwgSequence, StopReportsTheRefusalAndOnlyBusyKeepsTheToggle) {
  Load();
  Params(false);
  StartAwg(s_, Reporter(), &stateAWG_, &stateAFG_);
  bool toggleOff = false;
  vexsim::Inject("vexnor_stop", VEXNOR_ERROR_PARAMETER);
  EXPECT_FALSE(StopAwg(s_, Reporter(), &stateAWG_, &toggleOff));
  EXPECT_TRUE(toggleOff);
  vexsim::Inject("vexnor_stop", kAwgBusyStatus);
  EXPECT_FALSE(StopAwg(s_, Reporter(), &stateAWG_, &toggleOff));
  EXPECT_FALSE(toggleOff);
  EXPECT_EQ(stateAWG_, VEXNOR_STATE_RUNNING);
  EXPECT_EQ(driver_, (std::vector<int>{VEXNOR_ERROR_PARAMETER, kAwgBusyStatus}));
  EXPECT_TRUE(StopAwg(s_, Reporter(), &stateAWG_, &toggleOff));
  EXPECT_EQ(stateAWG_, 0);
  EXPECT_EQ(vexsim::Module(s_).awg.state, VEXNOR_STATE_IDLE);
}

// The poll follows scripted states; a busy module is shown once over a streak of ticks, keeps
// the toggle on and is polled again; another failure is shown and switches the toggle off.
TEST_F(AwgSequence, TimerFollowsTheModuleAndABusyModuleKeepsTheToggle) {
  Load();
  Params(false);
  StartAwg(s_, Reporter(), &stateAWG_, &stateAFG_);
  startTime_ = 10.0;
  vexsim::ScriptState(s_, {{3, -1}, {7, -1}});
  AwgTickResult tick = Tick(12.34);
  EXPECT_EQ(stateAWG_, 3);
  EXPECT_EQ(tick.label, "Ожидание - 2.3с");
  EXPECT_EQ(tick.colour, 0xFFFF00);
  tick = Tick(13);
  EXPECT_EQ(tick.label, "Воспроизведение");
  EXPECT_EQ(tick.colour, 0x00FF00);

  vexsim::Inject("vexnor_state", kAwgBusyStatus, vexsim::Repeat::Always);
  for (int i = 0; i < 5; ++i) {
    tick = Tick(14 + i);
    EXPECT_FALSE(tick.toggleOff || tick.disableTimer);
    EXPECT_EQ(stateAWG_, 1);
  }
  EXPECT_EQ(driver_, std::vector<int>{kAwgBusyStatus});
  vexsim::ClearInjections();
  vexsim::Inject("vexnor_state", VEXNOR_ERROR_TIMEOUT);
  tick = Tick(20);
  EXPECT_TRUE(tick.toggleOff);
  EXPECT_FALSE(tick.disableTimer) << "the timer stays enabled";
  EXPECT_EQ(driver_, (std::vector<int>{kAwgBusyStatus, VEXNOR_ERROR_TIMEOUT}));

  tick = Tick(21);
  EXPECT_EQ(stateAWG_, 7) << "the module is seen again";
  vexnor_stop(s_, 0);
  tick = Tick(22);
  EXPECT_TRUE(tick.toggleOff && tick.disableTimer);
  EXPECT_EQ(tick.label, " ");
  EXPECT_EQ(stateAWG_, 0);
}

// With interrupt events on, an idle AWG arms a 2.0 s deadline; past it without an interrupt the
// label says so and the poll goes on; an interrupt ends the poll.
TEST_F(AwgSequence, IdleWithoutInterruptShowsItAfterTheDeadline) {
  eventsOn_ = 1;
  AwgTickResult tick = Tick(100.0);
  EXPECT_EQ(deadline_, 102.0);
  EXPECT_FALSE(tick.setLabel || tick.toggleOff || tick.disableTimer);
  tick = Tick(102.0);
  EXPECT_FALSE(tick.setLabel) << "not past the deadline yet";
  tick = Tick(102.1);
  EXPECT_EQ(tick.label, "Нет прерывания");
  EXPECT_EQ(tick.colour, 0xFF00FF);
  EXPECT_FALSE(tick.toggleOff || tick.disableTimer);
  EXPECT_EQ(deadline_, 102.0);

  seen_ = 1;
  tick = Tick(103);
  EXPECT_TRUE(tick.toggleOff && tick.disableTimer);
  EXPECT_EQ(tick.label, " ");
}

TEST_F(AwgSequence, DemoMakesNoCall) {
  stateAWG_ = 1;
  EXPECT_EQ(Params(true, 1).rc, 0);
  const AwgStartResult r = StartAwg(1, Reporter(), &stateAWG_, &stateAFG_);
  EXPECT_TRUE(r.started);
  EXPECT_EQ(std::string(Msg(r.labelSlot)), "Ожид.сигнала");
  const AwgTickResult tick = Tick(5, 1);
  EXPECT_EQ(stateAWG_, 1);
  EXPECT_FALSE(tick.setLabel || tick.toggleOff);
  bool toggleOff = false;
  EXPECT_TRUE(StopAwg(1, Reporter(), &stateAWG_, &toggleOff));
  EXPECT_EQ(stateAWG_, 0);
  EXPECT_TRUE(vexsim::JournalNames().empty());
  EXPECT_TRUE(driver_.empty() && panel_.empty());
}

// ------------------------------------------------------------------------------------------
// The simulated module over time.

TEST_F(AwgSequence, ModuleTriggerRunsAWaitingChannel) {
  Load();
  ASSERT_EQ(vexnor_setStartSourceAWG(s_, 1, 0), 0);
  EXPECT_EQ(vexsim::FireTrigger(s_), 0) << "nothing waits yet";
  ASSERT_EQ(vexnor_start(s_, 0), 0);
  EXPECT_EQ(vexsim::Module(s_).awg.state, VEXNOR_STATE_WAIT_TRIGGER);
  EXPECT_EQ(vexsim::FireTrigger(), 1);
  EXPECT_EQ(vexsim::Module(s_).awg.state, VEXNOR_STATE_RUNNING);
  EXPECT_EQ(vexsim::FireTrigger(), 0);
}

// Mode 1 plays count times, mode 2 once, after the start delay; mode 0 until stopped. The end
// raises the interrupt when the events are on.
TEST_F(AwgSequence, ModulePlaybackEndsAfterItsCyclesAndRaisesTheInterrupt) {
  vexsim::UseManualClock(true);
  vexsim::SetInterruptHandler(s_, &CountingHandler);
  Load(2500);  // 1 us at 2.5 GS/s
  ASSERT_EQ(vexnor_setFreqSampleAWG(s_, 2), 0);
  struct Case {
    int32_t mode, count;
    uint16_t events;
    double lasts;  // s; 0 = until stopped
  };
  const Case cases[] = {{1, 4, 1, 4e-6 + 1e-6}, {2, 9, 0, 1e-6 + 1e-6}, {0, 1, 1, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.mode);
    HandlerCalls = 0;
    ASSERT_EQ(vexnor_setModeSignalAWG(s_, c.mode, c.count), 0);
    ASSERT_EQ(vexnor_setDelayAWG(s_, 1e-6), 0);
    ASSERT_EQ(vexnor_setEventsAWG(s_, c.events), 0);
    ASSERT_EQ(vexnor_start(s_, 0), 0);
    int32_t awg = -1;
    vexsim::AdvanceManualClock(c.lasts == 0 ? 3600 : c.lasts * 0.99);
    ASSERT_EQ(vexnor_state(s_, &awg, nullptr, nullptr), 0);
    EXPECT_EQ(awg, VEXNOR_STATE_RUNNING);
    if (c.lasts > 0) {
      vexsim::AdvanceManualClock(c.lasts * 0.02);
      ASSERT_EQ(vexnor_state(s_, &awg, nullptr, nullptr), 0);
      EXPECT_EQ(awg, VEXNOR_STATE_IDLE);
    }
    EXPECT_EQ(HandlerCalls, c.lasts > 0 && c.events ? 1 : 0);
    vexnor_stop(s_, 0);
  }
  EXPECT_EQ(HandlerValue, 1);
  EXPECT_EQ(vexsim::Module(s_).awg.interrupts, 1u) << "only the end with the events on raised one";
  EXPECT_TRUE(vexsim::FireInterrupt(s_)) << "an interrupt by hand reaches the handler";
  vexsim::SetInterruptHandler(s_, nullptr);
  EXPECT_FALSE(vexsim::FireInterrupt());
}

}  // namespace
