// Control of the simulated module and carrier, for the host and for tests
// only (the front panel never calls it).
//
// - Carriers are opened here (the host's part); modules are opened on them
//   with vexnor_init / vexnor_connect. Sessions are numbered from 101 up.
// - Inject: make a named call return a status, once or always. An error
//   (negative) makes the call do nothing but return it (text outputs get the
//   status text); a warning (positive) lets the call act and then returns it.
//   The name may be "function" or "function:detail", where the detail of
//   viGetAttribute and vexcore_m_get_attribute is the attribute name
//   (e.g. "viGetAttribute:VI_ATTR_SLOT").
// - Perturb: add a delta to one output of a getter (outputs counted from 0
//   in the order of the call's arguments), once or always.
// - ScriptState: the answers of the next vexnor_state calls of a session;
//   each answer becomes the channel's state (-1 keeps the modelled state).
// - Journal: every driver call with its arguments and its status.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "visa_attr.h"

namespace vexsim {

enum class Repeat { Once, Always };

struct CarrierConfig {
  std::string resourceName = "TCPIP0::192.168.1.10::INSTR";
  uint16_t interfaceType = VI_INTF_TCPIP;
  int16_t mainframeAddress = 0;
  int16_t logicalAddress = 0;
  int16_t slot = 0;
  std::string modelName = "Носитель мезонинов НМ-4";
  std::vector<int> mezzanines = {1, 2};  // positions that hold a generator module
};

struct Block {
  uint32_t count = 0;
  uint16_t first = 0;
  bool operator==(const Block &) const = default;
};

inline constexpr uint64_t kDigestSeed = 0xCBF29CE484222325ull;
// Digest of samples in order: h = (h xor bits(x)) * 0x100000001B3 per sample,
// over the 64-bit patterns of the doubles. Continue with the previous digest
// to chain blocks.
uint64_t SampleDigest(const double *samples, std::size_t count, uint64_t digest = kDigestSeed);

struct AfgState {
  int32_t startSource = 0;
  uint16_t startLevel = 0;
  double delay = 0;
  uint16_t inputSync = 0, inputMode = 0;
  double inputLevel = 0;
  uint16_t enable = 0, output = 0;
  double level = 0;
  int32_t gain = 0;
  double offset = 0;
  int signalCall = 0;  // 1 .. 6, 71, 72, 73: the last vexnor_setParamSignal<N>AFG
  std::vector<double> signalParams;  // its doubles in argument order (7x: m as realised)
  bool keyingSet = false;
  int32_t keySource = 0;
  double keyFrequency = 0, keyDuty = 0;
  int32_t state = 0;
  uint32_t starts = 0;
};

struct AwgState {
  uint16_t events = 0;
  int32_t rateIndex = 0;
  double delay = 0, offset = 0;
  int32_t mode = 0, count = 0;
  int32_t startSource = 0;
  uint16_t startLevel = 0;
  uint16_t inputSync = 0, inputMode = 0;
  double inputLevel = 0;
  uint16_t enable = 0, output = 0;
  int32_t filter = 0;
  double amplitude = 0;
  int32_t gain = 0;
  uint16_t markers = 0;
  uint32_t announced = 0, received = 0;
  std::vector<Block> blocks;  // blocks of the current transfer in arrival order
  uint64_t digest = kDigestSeed;
  // Samples of the current transfer whose integer part is not a marker code (0, 16384, 32768,
  // 49152): a multiple of 16384 beyond them has a marker bit added twice; any other integer part
  // means a value of magnitude 1 or more.
  uint32_t markersCodedTwice = 0, valuesOutOfRange = 0;
  int32_t state = 0;
  uint32_t starts = 0;
  double playStart = 0;     // clock time at which the current playback began (running)
  uint32_t interrupts = 0;  // interrupts the module raised
};

struct ModuleState {
  bool open = false, connected = false;
  ViSession carrier = 0;
  int mezzanine = 0;
  std::string resourceName;
  int32_t refSource = 0;
  AfgState afg;
  AwgState awg;
  double temp1 = 36.5, temp2 = 41.0;
  int32_t adcMode = 0, adcChannel = 0;
  std::array<double, 8> adcVolts = {0.0, 1.2, 2.5, 3.3, 5.0, -5.0, 12.0, -12.0};
  std::map<uint16_t, std::array<uint16_t, 4>> dds;
  bool pldLoaded = false, flashMatches = true;
  uint32_t resets = 0;
};

struct Call {
  std::string function;
  ViSession session = 0;
  std::string args;  // arguments after the session, ", "-separated; "&" marks an output
  ViStatus status = 0;
};

// Drops every session, injection, perturbation, script and the journal.
void ResetAll();

// Opens a carrier; 0 on success.
ViStatus OpenCarrier(const CarrierConfig &config, ViSession *carrier);

void Inject(const std::string &call, ViStatus status, Repeat repeat = Repeat::Once,
            ViSession session = 0 /* any */);
void Perturb(const std::string &getter, int output, double delta, Repeat repeat = Repeat::Once,
             ViSession session = 0 /* any */);
void ClearInjections();  // injections and perturbations

struct StatePair {
  int32_t awg = -1, afg = -1;
};
void ScriptState(ViSession session, const std::vector<StatePair> &answers);

// A copy of the module's state; an unknown session gives a default state
// with open = false.
ModuleState Module(ViSession session);
void SetTemperatures(ViSession session, double t1, double t2);
void SetAdcVolts(ViSession session, int channel, double volts);
void SetFlashMatches(ViSession session, bool matches);

// Trigger, end of playback and interrupts (in the module driver, vexnor_32):
// - A channel waiting for its trigger (state 3) runs (state 7) when FireTrigger sends the
//   external or software trigger to the module of a session (0: every open module); the number
//   of channels it started.
// - The AWG plays its samples after its start delay: playback mode 1 repeats them `count`
//   times, mode 2 once; then the AWG is idle, which a state query sees. The other modes play
//   until stopped. Playback time follows the steady clock, or, after UseManualClock(true), a
//   clock that only AdvanceManualClock moves.
// - At the end of a playback with interrupt events on (vexnor_setEventsAWG 1), and whenever
//   FireInterrupt is called, the module raises an interrupt: its registered handler gets
//   (0, 1). FireInterrupt tells whether a handler received it.
using InterruptHandler = void (*)(int ignored, int value);
void SetInterruptHandler(ViSession session, InterruptHandler handler);
int FireTrigger(ViSession session = 0);
bool FireInterrupt(ViSession session = 0);
void UseManualClock(bool on);
void AdvanceManualClock(double seconds);

// The journal keeps the latest calls: when it reaches kJournalLimit entries
// the older half is dropped.
inline constexpr std::size_t kJournalLimit = 200000;
std::vector<Call> Journal();
void ClearJournal();
// Names of the journalled calls in order (handy for sequence checks).
std::vector<std::string> JournalNames();

}  // namespace vexsim
