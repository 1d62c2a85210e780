// Shared state of the simulated carrier and module drivers. Lives in
// vexcore_32; vexnor_32 reaches it through these declarations. Not for the
// front panel.
#pragma once

#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "vexsim_control.h"

namespace vexsim::detail {

struct Carrier {
  CarrierConfig config;
};

struct Module {
  ModuleState state;
  std::deque<StatePair> script;
  InterruptHandler interruptHandler = nullptr;  // receives the module's interrupts
};

struct Injection {
  std::string call;
  ViStatus status = 0;
  Repeat repeat = Repeat::Once;
  ViSession session = 0;
};

struct Perturbation {
  std::string getter;
  int output = 0;
  double delta = 0;
  Repeat repeat = Repeat::Once;
  ViSession session = 0;
};

struct Engine {
  std::recursive_mutex mutex;
  ViSession nextSession = 101;
  std::vector<std::pair<ViSession, Carrier>> carriers;
  std::vector<std::pair<ViSession, Module>> modules;
  std::vector<Injection> injections;
  std::vector<Perturbation> perturbations;
  std::vector<Call> journal;
  // The clock of playback: the steady clock, or one that tests move (UseManualClock).
  bool manualClock = false;
  double manualNow = 0;

  Carrier *FindCarrier(ViSession s);
  Module *FindModule(ViSession s);  // open modules only
};

Engine &GetEngine();

// Marks an output argument in the journal.
struct Out {};

inline void AppendArg(std::string &s, Out) { s += "&"; }
inline void AppendArg(std::string &s, const char *v) {
  if (!v) {
    s += "NULL";
    return;
  }
  s.push_back('"');
  s.append(v);
  s.push_back('"');
}
template <typename T>
void AppendArg(std::string &s, T v) {
  char buf[40];
  if constexpr (std::is_floating_point_v<T>)
    std::snprintf(buf, sizeof buf, "%.17g", static_cast<double>(v));
  else if constexpr (std::is_signed_v<T>)
    std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
  else
    std::snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(v));
  s += buf;
}

template <typename... A>
std::string Args(A... a) {
  std::string s;
  ((s.empty() ? void() : void(s += ", "), AppendArg(s, a)), ...);
  return s;
}

// One driver call: holds the engine lock, looks up a pending injection and
// writes the journal entry when it finishes.
class CallScope {
 public:
  CallScope(const char *function, ViSession session, std::string args, const char *detail = nullptr);
  CallScope(const CallScope &) = delete;
  CallScope &operator=(const CallScope &) = delete;

  ViStatus injected() const { return injected_; }
  bool injectedError() const { return injected_ < 0; }
  // Records the call; a success turns into an injected warning.
  ViStatus Finish(ViStatus status);

  Module *module() { return engine_.FindModule(session_); }
  Engine &engine() { return engine_; }

  // Applies the perturbations of this getter's output.
  void Perturb(int output, double &value);
  template <typename T>
  void PerturbInt(int output, T &value) {
    double d = static_cast<double>(value);
    const double before = d;
    Perturb(output, d);
    if (d != before) value = static_cast<T>(static_cast<long long>(d));
  }

 private:
  std::unique_lock<std::recursive_mutex> lock_;
  Engine &engine_;
  std::string function_;
  ViSession session_;
  std::string args_;
  ViStatus injected_ = 0;
  bool finished_ = false;
};

}  // namespace vexsim::detail
