/*
 * Keeps all simulated driver state in one engine behind a recursive mutex, which every driver call
 * and every test control takes. A driver call runs inside a CallScope: its constructor locks and
 * takes a matching injected status, Perturb shifts the values a getter reports, and Finish writes
 * the journal entry. The control functions set up injections, perturbations, scripts and module
 * values before the driver calls and read the journal after them; ResetAll returns everything,
 * session numbers included, to the starting state.
 */
#include "sim_engine.h"

#include <algorithm>
#include <cstring>

namespace vexsim {
namespace detail {

// A function-local static, built on first use.
Engine &GetEngine() {
  static Engine engine;
  return engine;
}

Carrier *Engine::FindCarrier(ViSession s) {
  for (auto &c : carriers)
    if (c.first == s) return &c.second;
  return nullptr;
}

// Closed modules stay in the list but this lookup, and every control function that uses it, skips
// them.
Module *Engine::FindModule(ViSession s) {
  for (auto &m : modules)
    if (m.first == s && m.second.state.open) return &m.second;
  return nullptr;
}

// lock_ is the first declared member, so the lock is held before the injection list is scanned.
CallScope::CallScope(const char *function, ViSession session, std::string args, const char *detail)
    : lock_(GetEngine().mutex), engine_(GetEngine()), function_(function), session_(session),
      args_(std::move(args)) {
  // A detail gives a second key such as "viGetAttribute:VI_ATTR_SLOT", so an injection can target
  // one variant of a call.
  const std::string withDetail = detail ? function_ + ":" + detail : std::string();
  auto &list = engine_.injections;
  // Only the first match in insertion order is taken, and the loop stops right after a Once entry
  // is erased. A session of 0 matches every session.
  for (auto it = list.begin(); it != list.end(); ++it) {
    const bool nameMatches = it->call == function_ || (!withDetail.empty() && it->call == withDetail);
    if (!nameMatches || (it->session != 0 && it->session != session_)) continue;
    injected_ = it->status;
    if (it->repeat == Repeat::Once) list.erase(it);
    break;
  }
}

ViStatus CallScope::Finish(ViStatus status) {
  // Only a positive injected status replaces a success; negative ones are returned by the caller
  // through injected().
  if (status == 0 && injected_ > 0) status = injected_;
  // Finish may run more than once, but only the first call is journaled.
  if (!finished_) {
    finished_ = true;
    // A host polling for days must not grow the journal without end: past
    // the limit the older half is dropped.
    auto &journal = engine_.journal;
    // With a limit of 1000, the 1000th entry triggers removal of the oldest 500, and the journal
    // then holds 501.
    if (journal.size() >= kJournalLimit)
      journal.erase(journal.begin(), journal.begin() + static_cast<std::ptrdiff_t>(kJournalLimit / 2));
    journal.push_back(Call{function_, session_, args_, status});
  }
  return status;
}

// Every matching entry adds its delta, so several perturbations stack, and Once entries are
// removed once applied.
void CallScope::Perturb(int output, double &value) {
  auto &list = engine_.perturbations;
  for (auto it = list.begin(); it != list.end();) {
    if (it->getter == function_ && it->output == output &&
        (it->session == 0 || it->session == session_)) {
      value += it->delta;
      if (it->repeat == Repeat::Once) {
        it = list.erase(it);
        continue;
      }
    }
    ++it;
  }
}

}  // namespace detail

using detail::GetEngine;

// Hashes the raw bit patterns in order, so 0.0 and -0.0 give different digests. Passing the
// previous digest chains rows together.
uint64_t SampleDigest(const double *samples, std::size_t count, uint64_t digest) {
  for (std::size_t i = 0; i < count; ++i) {
    uint64_t bits;
    std::memcpy(&bits, samples + i, sizeof bits);
    digest = (digest ^ bits) * 0x100000001B3ull;
  }
  return digest;
}

void ResetAll() {
  auto &e = GetEngine();
  std::lock_guard lock(e.mutex);
  e.nextSession = 101;
  e.carriers.clear();
  e.modules.clear();
  e.injections.clear();
  e.perturbations.clear();
  e.journal.clear();
  e.manualClock = false;
  e.manualNow = 0;
}

// Handles count up from 101 and are not reused until ResetAll.
ViStatus OpenCarrier(const CarrierConfig &config, ViSession *carrier) {
  if (!carrier) return VISA_STATUS_INVALID_POINTER;
  auto &e = GetEngine();
  std::lock_guard lock(e.mutex);
  const ViSession s = e.nextSession++;
  e.carriers.emplace_back(s, detail::Carrier{config});
  *carrier = s;
  return 0;
}

void Inject(const std::string &call, ViStatus status, Repeat repeat, ViSession session) {
  auto &e = GetEngine();
  std::lock_guard lock(e.mutex);
  e.injections.push_back(detail::Injection{call, status, repeat, session});
}

void Perturb(const std::string &getter, int output, double delta, Repeat repeat, ViSession session) {
  auto &e = GetEngine();
  std::lock_guard lock(e.mutex);
  e.perturbations.push_back(detail::Perturbation{getter, output, delta, repeat, session});
}

void ClearInjections() {
  auto &e = GetEngine();
  std::lock_guard lock(e.mutex);
  e.injections.clear();
  e.perturbations.clear();
}

// An unknown or closed session is ignored without an error.
void ScriptState(ViSession session, const std::vector<StatePair> &answers) {
  auto &e = GetEngine();
  std::lock_guard lock(e.mutex);
  if (auto *m = e.FindModule(session)) m->script.assign(answers.begin(), answers.end());
}

// Returns a copy, or a default ModuleState when the session is unknown or closed.
ModuleState Module(ViSession session) {
  auto &e = GetEngine();
  std::lock_guard lock(e.mutex);
  if (auto *m = e.FindModule(session)) return m->state;
  return ModuleState{};
}

void SetTemperatures(ViSession session, double t1, double t2) {
  auto &e = GetEngine();
  std::lock_guard lock(e.mutex);
  if (auto *m = e.FindModule(session)) {
    m->state.temp1 = t1;
    m->state.temp2 = t2;
  }
}

void SetAdcVolts(ViSession session, int channel, double volts) {
  auto &e = GetEngine();
  std::lock_guard lock(e.mutex);
  auto *m = e.FindModule(session);
  // A channel outside the module's adcVolts range is ignored.
  if (m && channel >= 0 && channel < static_cast<int>(m->state.adcVolts.size()))
    m->state.adcVolts[static_cast<std::size_t>(channel)] = volts;
}

void SetFlashMatches(ViSession session, bool matches) {
  auto &e = GetEngine();
  std::lock_guard lock(e.mutex);
  if (auto *m = e.FindModule(session)) m->state.flashMatches = matches;
}

std::vector<Call> Journal() {
  auto &e = GetEngine();
  std::lock_guard lock(e.mutex);
  // A copy, so the caller reads it without holding the lock.
  return e.journal;
}

void ClearJournal() {
  auto &e = GetEngine();
  std::lock_guard lock(e.mutex);
  e.journal.clear();
}

std::vector<std::string> JournalNames() {
  auto &e = GetEngine();
  std::lock_guard lock(e.mutex);
  std::vector<std::string> names;
  names.reserve(e.journal.size());
  for (const auto &c : e.journal) names.push_back(c.function);
  return names;
}

}  // namespace vexsim
