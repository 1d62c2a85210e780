/*
 * Drives the AFG channel of the module through the vexnor driver. StartAfg checks the record, then
 * sends the settings in a fixed order: reference source, start source, delay, input, channel
 * configuration, offset, signal and start. It reads most of them back and stops at the first
 * driver error or differing readback. The reference source, start source and input are skipped
 * while their sent flags are 1, and each flag is set once its step succeeds. StopAfg stops the
 * channel, and AfgTimerTick polls its state to choose the label and toggle.
 */
#include "afg_sequence.h"

#include <cmath>
#include <cstdio>

#include "message_table.h"
#include "rounding.h"
#include "vexnor_32.h"

namespace krtz {

namespace {

constexpr int kYellow = 0xFFFF00;
constexpr int kGreen = 0x00FF00;
constexpr uint16_t kChannelAFG = 1;

// An empty list counts as finite.
bool Finite(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

// Values the module could not take: a zero or negative carrier frequency, a keying period
// of 0 (its frequency would be 1/0), anything not finite.
bool SignalValuesUsable(const SignalRecord &r, const AfgControls &c) {
  if (!Finite({r.offset, r.amplitude, r.frequency, r.phase, r.p32, r.p40, r.p48, r.p56, r.p64, r.p80, c.delay,
               c.inputLevel, c.attun}))
    return false;
  if (!(r.frequency > 0)) return false;
  // Type 1 also needs its keying period p64 above 0.
  if (r.type == 1 && !(r.p64 > 0)) return false;
  return true;
}

// The signal call of the record's type. For types 6 .. 8 *m receives the modulating frequency
// the module realises.
int SendSignal(uint32_t s, const SignalRecord &r, const AfgControls &c, const AfgReporter &reporter,
               double *m) {
  switch (r.type) {
    case 0:
      return vexnor_setParamSignal1AFG(s, r.frequency, r.amplitude, r.phase);
    case 1: {
      // A warning from the carrier call is shown and the keying call still follows; the keying
      // call's status is the one returned.
      const int status = vexnor_setParamSignal2AFG(s, r.frequency, r.amplitude, r.phase, r.p56);
      if (status < 0) return status;
      if (status > 0) reporter.driverMessage(status);
      // The keying frequency is rounded to whole hertz: p64 = 0.003 s gives 333.
      const double keyFrequency = RoundToDecimals(1.0 / r.p64, 0);
      // p80 is a percentage and is passed as a fraction: 25 becomes 0.25.
      return vexnor_setParModSignal2AFG(s, c.keySource, keyFrequency, 0.01 * r.p80);
    }
    case 2:
      return vexnor_setParamSignal3AFG(s, r.p56, r.frequency, r.p40, r.amplitude, r.phase);
    case 3:
      return vexnor_setParamSignal4AFG(s, r.p56, r.amplitude, r.p32, r.frequency, r.phase);
    case 4:
      return vexnor_setParamSignal5AFG(s, r.p56, r.phase, r.p48, r.frequency, r.amplitude);
    case 5:
      return vexnor_setParamSignal6AFG(s, r.p56, r.frequency, r.p40, r.amplitude, r.phase);
    case 6:
      return vexnor_setParamSignal71AFG(s, r.frequency, r.amplitude, r.phase, m, r.p56);
    case 7:
      return vexnor_setParamSignal72AFG(s, r.frequency, r.amplitude, r.phase, m, r.p56);
    // Only type 8 reaches here, since StartAfg lets through types 0 to 8 only.
    default:
      return vexnor_setParamSignal73AFG(s, r.frequency, r.amplitude, r.phase, m, r.p56);
  }
}

}  // namespace

const char *NoSignalText(int language) {
  return language == 1 ? "No signal chosen for generation" : "Не выбран сигнал для генерации";
}

const char *BadSignalValuesText(int language) {
  return language == 1 ? "The signal parameters cannot be generated (a frequency or period of 0)"
                       : "Параметры сигнала не могут быть воспроизведены (частота или период равны 0)";
}

AfgStartResult StartAfg(uint32_t session, const SignalRecord &record, const AfgControls &c, AfgSentFlags flags,
                        const AfgReporter &reporter, int *stateAFG, int *stateAWG, int language) {
  AfgStartResult result;
  // Holds the requested attenuation until the channel configuration is read back.
  result.attun = c.attun;
  // A record without a signal would start whatever the module held before.
  if (record.type < 0 || record.type > 8) {
    reporter.panelMessage(NoSignalText(language));
    return result;
  }
  if (!SignalValuesUsable(record, c)) {
    reporter.panelMessage(BadSignalValuesText(language));
    return result;
  }
  const bool demo = IsDemoSession(session);
  // Writes into result through the capture, so a plain return of result after a failed call
  // carries DriverError. The AFG state is left as it was.
  auto fail = [&](int status) {
    reporter.driverMessage(status);
    result.outcome = AfgOutcome::DriverError;
    return result;
  };
  // A readback that differs leaves the channel marked as stopped.
  auto mismatch = [&](int slot) {
    reporter.panelMessage(Msg(slot));
    *stateAFG = 0;
    result.outcome = AfgOutcome::Mismatch;
    return result;
  };
  // Runs a driver call unless in the demo; false when it gave an error (already shown).
  auto call = [&](auto &&fn) {
    // In the demo each step counts as done, so the sent flags are set without any driver call.
    if (demo) return true;
    const int status = fn();
    if (status < 0) {
      fail(status);
      return false;
    }
    if (status > 0) reporter.driverMessage(status);
    return true;
  };

  if (*flags.refSource == 0) {
    // Each readback starts at the requested value, so every comparison matches in the demo.
    int32_t rb = c.refSource;
    if (!call([&] { return vexnor_setSourceFreq(session, c.refSource); })) return result;
    if (!call([&] { return vexnor_getSourceFreq(session, &rb); })) return result;
    if (rb != c.refSource) return mismatch(kSlotRefSource);
    *flags.refSource = 1;
  }
  if (*flags.startSource == 0) {
    if (!call([&] { return vexnor_setStartSourceAFG(session, c.startSource, c.startLevel); })) return result;
    *flags.startSource = 1;
  }
  {
    double rb = c.delay;
    if (!call([&] { return vexnor_setDelayAFG(session, c.delay); })) return result;
    if (!call([&] { return vexnor_getDelayAFG(session, &rb); })) return result;
    // The delay must read back exactly equal.
    if (rb != c.delay) return mismatch(kSlotDelay);
  }
  if (*flags.input == 0) {
    const double level = RoundToDecimals(c.inputLevel, 3);
    uint16_t rbSync = c.sync, rbMode = c.inputMode;
    double rbLevel = level;
    if (!call([&] { return vexnor_setInpAmAFG(session, c.sync, c.inputMode, level); })) return result;
    if (!call([&] { return vexnor_getInpAmAFG(session, &rbSync, &rbMode, &rbLevel); })) return result;
    if (rbSync != c.sync) return mismatch(kSlotInputMode);
    // The level is compared only when sync is nonzero. After rounding to three decimals it may
    // differ by up to 0.0011, so 0.250 against a read of 0.2514 (0.251) passes.
    if (c.sync != 0 && !(std::fabs(RoundToDecimals(rbLevel, 3) - level) <= 0.0011)) return mismatch(kSlotInputLevel);
    *flags.input = 1;
  }
  {
    uint16_t a = 1, b = 1;
    double rbLevel = c.attun;
    int32_t rbGain = c.gain;
    if (!call([&] { return vexnor_setConfChanAFG(session, 1, 1, c.attun, c.gain); })) return result;
    if (!call([&] { return vexnor_getConfChanAFG(session, &a, &b, &rbLevel, &rbGain); })) return result;
    // Both returned flags must be nonzero and the gain must match. The attenuation is not
    // compared; it is handed back as read.
    if (a == 0 || b == 0 || rbGain != c.gain) return mismatch(kSlotChannel);
    result.attunRead = true;
    result.attun = rbLevel;
  }
  {
    const double v = RoundToDecimals(record.offset, 3);
    double rb = v;
    if (!call([&] { return vexnor_setOffsetAFG(session, v); })) return result;
    if (!call([&] { return vexnor_getOffsetAFG(session, &rb); })) return result;
    if (!(std::fabs(v - RoundToDecimals(rb, 3)) <= 0.0011)) return mismatch(kSlotOffset);
  }
  // Starts at the requested modulating frequency, which is what the demo reports.
  double m = record.p64;
  if (!call([&] { return SendSignal(session, record, c, reporter, &m); })) return result;
  if (record.type >= 6) {
    result.modulationShown = true;
    result.modulatingHz = m;
  }
  if (!call([&] { return vexnor_start(session, kChannelAFG); })) return result;
  if (!demo) {
    int32_t awg = *stateAWG, afg = *stateAFG;
    // In the demo both states stay as the caller passed them.
    const int status = vexnor_state(session, &awg, &afg, nullptr);
    if (status < 0) {
      // The channel runs: stop it, so that what the panel shows (stopped) is true.
      vexnor_stop(session, kChannelAFG);
      *stateAFG = 0;
      return fail(status);
    }
    if (status > 0) reporter.driverMessage(status);
    *stateAWG = awg;
    *stateAFG = afg;
  }
  result.outcome = AfgOutcome::Started;
  // States 1 and 3 show waiting in yellow; any other state shows running in green.
  if (*stateAFG == 1 || *stateAFG == 3) {
    result.labelSlot = kSlotWaiting;
    result.labelColour = kYellow;
  } else {
    result.labelSlot = kSlotRunning;
    result.labelColour = kGreen;
  }
  return result;
}

bool StopAfg(uint32_t session, const AfgReporter &reporter, int *stateAFG) {
  if (!IsDemoSession(session)) {
    const int status = vexnor_stop(session, kChannelAFG);
    // After a warning the channel still counts as stopped; an error leaves the state as it was.
    if (status != 0) reporter.driverMessage(status);
    if (status < 0) return false;
  }
  *stateAFG = 0;
  return true;
}

AfgTickResult AfgTimerTick(uint32_t session, double now, double startTime, const AfgReporter &reporter,
                           int *stateAFG, bool *failing) {
  AfgTickResult tick;
  *stateAFG = 1;
  if (IsDemoSession(session)) return tick;
  int32_t afg = 1;
  const int status = vexnor_state(session, nullptr, &afg, nullptr);
  if (status < 0) {
    // One popup per failing streak; the poll goes on.
    if (!*failing) {
      *failing = true;
      reporter.driverMessage(status);
      tick.toggleOff = true;
    }
    return tick;
  }
  *failing = false;
  if (status > 0) reporter.driverMessage(status);
  *stateAFG = afg;
  // State 0 switches the toggle off, disables the timer and blanks the label.
  if (afg == 0) {
    tick.toggleOff = tick.disableTimer = tick.setLabel = true;
    tick.label = std::string(1, ' ');
    tick.colour = 0;
  } else {
    LabelWaitingOrRunning(afg, now - startTime, tick);
  }
  return tick;
}

// State 3 shows the waiting time to a tenth of a second, so 2.46 s reads "Ожидание - 2.5с". State
// 7 shows running, and any other state leaves the label as it is.
void LabelWaitingOrRunning(int state, double waited, AfgTickResult &tick) {
  if (state == 3) {
    char text[64];
    std::snprintf(text, sizeof text, "Ожидание - %0.1fс", waited);
    tick.setLabel = true;
    tick.label = std::string(text);
    tick.colour = kYellow;
  } else if (state == 7) {
    tick.setLabel = true;
    tick.label = std::string(Msg(kSlotRunning));
    tick.colour = kGreen;
  }
}

}  // namespace krtz
