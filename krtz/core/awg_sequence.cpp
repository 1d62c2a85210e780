/*
 * Sends the AWG channel's parameters, starts and stops it, and polls its state through the vexnor
 * driver. Each function turns the outcome into a result the panels act on. SendAwgParams writes
 * each group and reads it back to compare, and the caller's sent flags decide which groups go. A
 * Calls object per sequence skips driver calls in a demo session and keeps the status that ended
 * the sequence. StartAwg and StopAwg update the caller's state ints, and AwgTimerTick keeps its
 * failing streak and no-interruption deadline in the AwgPoll pointers between ticks.
 */
#include "awg_sequence.h"

#include <cmath>

#include "message_table.h"
#include "rounding.h"
#include "vexnor_32.h"

namespace krtz {

namespace {

constexpr int kYellow = 0xFFFF00;
constexpr int kGreen = 0x00FF00;
constexpr int kMagenta = 0xFF00FF;
constexpr uint16_t kChannelAWG = 0;
constexpr double kNoInterruptWait = 2.0;  // s of idle state before "no interruption" shows

// Runs the driver calls of one sequence: in the demo none is made; any status but 0 is shown and
// remembered, and the sequence ends.
class Calls {
 public:
  Calls(uint32_t session, const AwgReporter &reporter) : demo_(IsDemoSession(session)), reporter_(reporter) {}

  template <typename Fn>
  bool operator()(Fn &&fn) {
    // In a demo session fn is never run, so every read-back variable keeps the value it was seeded
    // with. Each one below starts as the sent value, so the comparisons pass.
    if (demo_) return true;
    const int status = fn();
    if (status == 0) return true;
    status_ = status;
    reporter_.driverMessage(status);
    return false;
  }
  int status() const { return status_; }

 private:
  bool demo_;
  const AwgReporter &reporter_;
  int status_ = 0;
};

}  // namespace

AwgParamResult SendAwgParams(uint32_t session, const AwgControls &c, AwgSentFlags flags, bool fromButton,
                             const AwgReporter &reporter) {
  AwgParamResult result;
  result.attun = c.attun;
  Calls call(session, reporter);
  auto failed = [&] {
    result.rc = 1;
    // rc is 1 either way; only a busy status leaves the toggle on.
    result.toggleOff = call.status() != kAwgBusyStatus;
    return result;
  };
  auto mismatch = [&](const char *text) {
    reporter.panelMessage(text);
    result.rc = 1;
    return result;
  };

  if (*flags.refSource == 0) {
    int32_t rb = c.refSource;
    if (!call([&] { return vexnor_setSourceFreq(session, c.refSource); })) return failed();
    if (!call([&] { return vexnor_getSourceFreq(session, &rb); })) return failed();
    if (rb != c.refSource) return mismatch(Msg(kSlotRefSource));
    *flags.refSource = 1;
  }
  if (*flags.events == 0) {
    uint16_t rb = c.events;
    if (!call([&] { return vexnor_setEventsAWG(session, c.events); })) return failed();
    if (!call([&] { return vexnor_getEventsAWG(session, &rb); })) return failed();
    if (rb != c.events) return mismatch(Msg(kSlotEvents));
    *flags.events = 1;
  }
  // From the start with the whole set already sent, this returns rc 0, and only the reference
  // source or events may have gone.
  if (!fromButton && *flags.params == 1) return result;
  {
    int32_t rb = c.rateIndex;
    if (!call([&] { return vexnor_setFreqSampleAWG(session, c.rateIndex); })) return failed();
    if (!call([&] { return vexnor_getFreqSampleAWG(session, &rb); })) return failed();
    if (rb != c.rateIndex) return mismatch(Msg(kSlotRate));
  }
  {
    double rb = c.delay;
    if (!call([&] { return vexnor_setDelayAWG(session, c.delay); })) return failed();
    if (!call([&] { return vexnor_getDelayAWG(session, &rb); })) return failed();
    if (rb != c.delay) return mismatch(kAwgDelayMismatchText);
  }
  {
    // The offset is compared at 3 decimals with a tolerance of 0.0011. For example, 0.123 sent and
    // 0.1244 read round to a difference of 0.001 and pass, while 0.1254 gives 0.002 and fails.
    const double v = RoundToDecimals(c.offset, 3);
    double rb = v;
    if (!call([&] { return vexnor_setOffsetAWG(session, v); })) return failed();
    if (!call([&] { return vexnor_getOffsetAWG(session, &rb); })) return failed();
    if (!(std::fabs(v - RoundToDecimals(rb, 3)) <= 0.0011)) return mismatch(Msg(kSlotOffset));
  }
  {
    // Only the cycles mode sends the cycle count; every other mode sends 1.
    const int32_t count = c.mode == 1 ? c.cycles : 1;
    int32_t rbMode = c.mode, rbCount = count;
    if (!call([&] { return vexnor_setModeSignalAWG(session, c.mode, count); })) return failed();
    if (!call([&] { return vexnor_getModeSignalAWG(session, &rbMode, &rbCount); })) return failed();
    // Modes above 2 read back in the module's own terms and are not compared.
    const bool differs = c.mode < 2 ? (rbMode != c.mode || rbCount != count) : c.mode == 2 && rbMode != c.mode;
    // For mode 2 only the mode is compared, not the count.
    if (differs) return mismatch(kAwgModeMismatchText);
  }
  // The start source has no read-back, so its flag is set as soon as the call succeeds.
  if (fromButton || *flags.startSource == 0) {
    if (!call([&] { return vexnor_setStartSourceAWG(session, c.startSource, c.startLevel); })) return failed();
    *flags.startSource = 1;
  }
  if (fromButton || *flags.input == 0) {
    const double level = RoundToDecimals(c.inputLevel, 3);
    uint16_t rbSync = c.sync, rbMode = c.inputMode;
    double rbLevel = level;
    if (!call([&] { return vexnor_setInpAmAWG(session, c.sync, c.inputMode, level); })) return failed();
    if (!call([&] { return vexnor_getInpAmAWG(session, &rbSync, &rbMode, &rbLevel); })) return failed();
    if (rbSync != c.sync) return mismatch(Msg(kSlotInputMode));
    // The input mode and level matter only with external sync on, so they are compared only when
    // sync is not 0.
    if (c.sync != 0 && (rbMode != c.inputMode || !(std::fabs(level - RoundToDecimals(rbLevel, 3)) <= 0.0011)))
      return mismatch(Msg(kSlotInputLevel));
    *flags.input = 1;
  }
  if (fromButton || *flags.channel == 0) {
    // a and b are seeded with 1, so a demo session passes the nonzero check below.
    uint16_t a = 1, b = 1, rbMarkers = c.markers;
    int32_t rbFilter = c.filter, rbGain = c.gain;
    double rbAmplitude = c.attun;
    if (!call([&] { return vexnor_setConfChanAWG(session, 1, 1, c.filter, c.attun, c.gain, c.markers); }))
      return failed();
    if (!call([&] {
          return vexnor_getConfChanAWG(session, &a, &b, &rbFilter, &rbAmplitude, &rbGain, &rbMarkers);
        }))
      return failed();
    if (a == 0 || b == 0 || rbFilter != c.filter || rbAmplitude != c.attun || rbGain != c.gain ||
        rbMarkers != c.markers)
      return mismatch(Msg(kSlotChannel));
    result.channelRead = true;
    // Without a channel read-back, attun stays the control's value copied at the top.
    result.attun = rbAmplitude;
    *flags.channel = 1;
  }
  *flags.params = 1;
  // The params flag is reached only when every group passed. Any early return leaves it 0, so the
  // next call from the start sends the set again.
  return result;
}

AwgStartResult StartAwg(uint32_t session, const AwgReporter &reporter, int *stateAWG, int *stateAFG) {
  AwgStartResult result;
  if (!IsDemoSession(session)) {
    // A start that acted (a warning) or a query after it that failed leaves the module playing
    // while the toggle goes off: stop it again, so that the panel shows the truth.
    auto stopAgain = [&] {
      if (vexnor_stop(session, kChannelAWG) == 0) *stateAWG = 0;
    };
    const int started = vexnor_start(session, kChannelAWG);
    if (started != 0) {
      reporter.driverMessage(started);
      // A negative status is an error: nothing is stopped and the state keeps its value.
      if (started > 0) stopAgain();
      return result;
    }
    // The query is seeded with the current states; its third output is not asked for.
    int32_t awg = *stateAWG, afg = *stateAFG;
    const int status = vexnor_state(session, &awg, &afg, nullptr);
    if (status != 0) {
      reporter.driverMessage(status);
      stopAgain();
      return result;
    }
    *stateAWG = awg;
    *stateAFG = afg;
  }
  result.started = true;
  // States 1 and 3 show "waiting" in yellow and every other state "running" in green. In a demo
  // session the caller's state decides.
  if (*stateAWG == 1 || *stateAWG == 3) {
    result.labelSlot = kSlotWaiting;
    result.labelColour = kYellow;
  } else {
    result.labelSlot = kSlotRunning;
    result.labelColour = kGreen;
  }
  return result;
}

bool StopAwg(uint32_t session, const AwgReporter &reporter, int *stateAWG, bool *toggleOff) {
  *toggleOff = false;
  if (!IsDemoSession(session)) {
    const int status = vexnor_stop(session, kChannelAWG);
    if (status != 0) {
      reporter.driverMessage(status);
      *toggleOff = status != kAwgBusyStatus;
      return false;
    }
  }
  *stateAWG = 0;
  return true;
}

AwgTickResult AwgTimerTick(uint32_t session, double now, const AwgPoll &poll, const AwgReporter &reporter) {
  AwgTickResult tick;
  *poll.stateAWG = 1;
  if (IsDemoSession(session)) return tick;
  int32_t awg = 1, afg = *poll.stateAFG;
  const int status = vexnor_state(session, &awg, &afg, nullptr);
  if (status != 0) {
    // One popup per failing streak: a busy module keeps the toggle on and the poll asks again.
    if (*poll.failingStatus != status) {
      *poll.failingStatus = status;
      reporter.driverMessage(status);
    }
    tick.toggleOff = status != kAwgBusyStatus;
    return tick;
  }
  *poll.failingStatus = 0;
  *poll.stateAWG = awg;
  *poll.stateAFG = afg;
  // Ends the poll: toggle off, timer off and the label blanked with a space.
  auto idle = [&] {
    tick.toggleOff = tick.disableTimer = tick.setLabel = true;
    tick.label = std::string(1, ' ');
    tick.colour = 0;
  };
  // When stopped, the sequence ends at once unless interrupt events are on and none has come. The
  // first such tick arms a deadline 2 s ahead, for example 12.0 at now 10.0. Ticks after it (say
  // 12.5) show the magenta no-interruption label while the poll goes on.
  if (awg == 0) {
    if (poll.interruptEventsOn == 0 || *poll.interruptSeen != 0) {
      idle();
    } else if (*poll.noInterruptDeadline == 0.0) {
      *poll.noInterruptDeadline = now + kNoInterruptWait;
    } else if (now > *poll.noInterruptDeadline) {
      tick.setLabel = true;
      tick.label = std::string(Msg(kSlotNoInterrupt));
      tick.colour = kMagenta;
    }
  } else {
    // A running or waiting state gets its label from the seconds since the last start.
    LabelWaitingOrRunning(awg, now - poll.startTime, tick);
  }
  return tick;
}

}  // namespace krtz
