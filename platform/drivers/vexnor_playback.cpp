// The simulated module over time: the trigger that runs a waiting channel, the end of a finite
// AWG playback, and the interrupts the module raises; with the control calls that drive them.
#include <chrono>

#include "sim_engine.h"
#include "vexnor_model.h"

namespace vexsim {

namespace vexnor {

namespace {

// Sampling rates by the AWG's rate index 1 .. 3 (samples per second).
double SampleRate(int32_t rateIndex) {
  switch (rateIndex) {
    case 1: return 1.25e9;
    case 3: return 5e9;
    default: return 2.5e9;
  }
}

// Seconds a playback lasts from its start: the delay, then the samples as often as the mode
// says; negative for the modes that play until stopped.
double PlaybackSeconds(const AwgState &w) {
  double repeats = 0;
  if (w.mode == 1) repeats = w.count;
  else if (w.mode == 2) repeats = 1;
  else return -1;
  return w.delay + repeats * static_cast<double>(w.announced) / SampleRate(w.rateIndex);
}

}  // namespace

double Now(const detail::Engine &e) {
  if (e.manualClock) return e.manualNow;
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void BeginPlayback(AwgState &w, double now) {
  if (w.state == VEXNOR_STATE_RUNNING) w.playStart = now;
}

int Trigger(ModuleState &s, double now) {
  int started = 0;
  if (s.afg.state == VEXNOR_STATE_WAIT_TRIGGER) {
    s.afg.state = VEXNOR_STATE_RUNNING;
    ++started;
  }
  if (s.awg.state == VEXNOR_STATE_WAIT_TRIGGER) {
    s.awg.state = VEXNOR_STATE_RUNNING;
    s.awg.playStart = now;
    ++started;
  }
  return started;
}

bool RaiseInterrupt(detail::Module &m) {
  ++m.state.awg.interrupts;
  if (!m.interruptHandler) return false;
  m.interruptHandler(0, 1);
  return true;
}

bool EndPlayback(detail::Module &m, double now) {
  AwgState &w = m.state.awg;
  if (w.state != VEXNOR_STATE_RUNNING) return false;
  const double seconds = PlaybackSeconds(w);
  if (seconds < 0 || now - w.playStart < seconds) return false;
  w.state = VEXNOR_STATE_IDLE;
  if (w.events != 0) RaiseInterrupt(m);
  return true;
}

}  // namespace vexnor

void SetInterruptHandler(ViSession session, InterruptHandler handler) {
  auto &e = detail::GetEngine();
  std::lock_guard lock(e.mutex);
  if (auto *m = e.FindModule(session)) m->interruptHandler = handler;
}

int FireTrigger(ViSession session) {
  auto &e = detail::GetEngine();
  std::lock_guard lock(e.mutex);
  int started = 0;
  for (auto &[id, m] : e.modules)
    if (m.state.open && (session == 0 || id == session)) started += vexnor::Trigger(m.state, vexnor::Now(e));
  return started;
}

bool FireInterrupt(ViSession session) {
  auto &e = detail::GetEngine();
  std::lock_guard lock(e.mutex);
  bool delivered = false;
  for (auto &[id, m] : e.modules)
    if (m.state.open && (session == 0 || id == session)) delivered = vexnor::RaiseInterrupt(m) || delivered;
  return delivered;
}

void UseManualClock(bool on) {
  auto &e = detail::GetEngine();
  std::lock_guard lock(e.mutex);
  e.manualClock = on;
  e.manualNow = 0;
}

void AdvanceManualClock(double seconds) {
  auto &e = detail::GetEngine();
  std::lock_guard lock(e.mutex);
  e.manualNow += seconds;
}

}  // namespace vexsim
