/*
 * Applies each driver call's values to one module's ModuleState and returns a driver status.
 * Parameter setters check finiteness and ranges, store the values and round some to the steps the
 * module realises. AnnounceTransfer followed by WriteSamples builds the AWG's sample memory, which
 * Start requires to be complete. Start moves a channel to running or to waiting for a trigger,
 * while Stop and scripted answers in AdvanceState can move it back. Service calls read or record
 * temperatures, ADC, DDS words and programmable-logic flags held in the same state.
 */
#include "vexnor_model.h"

#include <cmath>
#include <cstdio>

namespace vexsim::vexnor {

namespace {

// Rounds to the nearest multiple of step, with halves away from zero; e.g. 0.0003 with step 1/4096
// is 1.2288 steps, which rounds to 1, giving 0.000244140625.
double Quantise(double v, double step) { return std::round(v / step) * step; }

template <typename... D>
bool AllFinite(D... v) {
  // A fold over the pack: true only when every argument is finite, so NaN or infinity in any
  // single argument makes the caller reject the call.
  return (std::isfinite(v) && ...);
}

// Any state other than idle, including waiting for a trigger, counts as generating and blocks
// transfers.
bool Generating(const AwgState &awg) { return awg.state != VEXNOR_STATE_IDLE; }

}  // namespace

// ---------------------------------------------------------------- session

void Open(ModuleState &s, ViSession carrier, const char *resourceName) {
  // Only records the session; the connected flag stays as it was until Connect.
  s.open = true;
  s.carrier = carrier;
  s.resourceName = resourceName;
}

ViStatus Connect(ModuleState &s, ViSession carrier, const CarrierConfig &config, uint16_t mezzanine,
                 bool reset) {
  bool present = false;
  // Scans every listed position; a carrier that lists no positions makes every mezzanine absent.
  for (int p : config.mezzanines) present = present || p == mezzanine;
  // On failure nothing in the state changes, not even carrier or the connected flag.
  if (!present) return VEXNOR_ERROR_NO_MODULE;
  s.connected = true;
  s.carrier = carrier;
  s.mezzanine = mezzanine;
  // Reset runs after the new carrier and mezzanine are stored, and it leaves them in place.
  if (reset) Reset(s);
  return 0;
}

void Close(ModuleState &s) {
  // Carrier, mezzanine and all settings stay as they were; only the two flags change.
  s.open = false;
  s.connected = false;
}

void Reset(ModuleState &s) {
  s.refSource = 0;
  s.afg = AfgState{};
  s.awg = AwgState{};
  s.adcMode = 0;
  s.adcChannel = 0;
  // Forgets every DDS register, so ReadDds returns zeros until an address is written again.
  s.dds.clear();
  // Counts every reset, including those that Connect requests.
  ++s.resets;
}

// ------------------------------------------------------------- parameters

ViStatus SetReferenceSource(ModuleState &s, int32_t source) {
  if (source < 0) return VEXNOR_ERROR_PARAMETER;
  s.refSource = source;
  return 0;
}

// A zero source makes Start run the channel at once; any positive source makes it wait for a
// trigger.
template <typename Channel>
ViStatus SetStartSource(Channel &ch, int32_t source, uint16_t level) {
  if (source < 0) return VEXNOR_ERROR_PARAMETER;
  ch.startSource = source;
  ch.startLevel = level;
  return 0;
}

template <typename Channel>
ViStatus SetDelay(Channel &ch, double delay) {
  // Negative delays are refused; the playback clock adds the delay ahead of the sample time.
  if (!AllFinite(delay) || delay < 0) return VEXNOR_ERROR_PARAMETER;
  ch.delay = delay;
  return 0;
}

template <typename Channel>
ViStatus SetInput(Channel &ch, uint16_t sync, uint16_t inputMode, double level) {
  if (!AllFinite(level)) return VEXNOR_ERROR_PARAMETER;
  ch.inputSync = sync;
  ch.inputMode = inputMode;
  ch.inputLevel = Quantise(level, kInputLevelStep);
  return 0;
}

template <typename Channel>
ViStatus SetOffset(Channel &ch, double offset) {
  if (!AllFinite(offset)) return VEXNOR_ERROR_PARAMETER;
  ch.offset = Quantise(offset, kOffsetStep);
  return 0;
}

// Explicit instantiations for both channel types, since the template bodies exist only in this
// file.
template ViStatus SetStartSource(AfgState &, int32_t, uint16_t);
template ViStatus SetStartSource(AwgState &, int32_t, uint16_t);
template ViStatus SetDelay(AfgState &, double);
template ViStatus SetDelay(AwgState &, double);
template ViStatus SetInput(AfgState &, uint16_t, uint16_t, double);
template ViStatus SetInput(AwgState &, uint16_t, uint16_t, double);
template ViStatus SetOffset(AfgState &, double);
template ViStatus SetOffset(AwgState &, double);

ViStatus SetAfgChannel(AfgState &a, uint16_t enable, uint16_t output, double level, int32_t gain) {
  if (!AllFinite(level)) return VEXNOR_ERROR_PARAMETER;
  a.enable = enable;
  a.output = output;
  a.level = Quantise(level, kChannelLevelStep);
  a.gain = gain;
  return 0;
}

ViStatus SetSignal(AfgState &a, int call, std::initializer_list<double> params) {
  for (double p : params)
    if (!std::isfinite(p)) return VEXNOR_ERROR_PARAMETER;
  a.signalCall = call;
  // Copies the list as given, so the number of stored parameters is whatever the caller passed.
  a.signalParams = params;
  return 0;
}

ViStatus SetModulated(AfgState &a, int call, double frequency, double amplitude, double phase,
                      double &modulatingFrequency, double p5) {
  // All five doubles are checked before either the state or the caller's frequency is touched, so
  // a refused call changes nothing.
  if (!AllFinite(frequency, amplitude, phase, modulatingFrequency, p5) || modulatingFrequency < 0)
    return VEXNOR_ERROR_PARAMETER;
  // Writes the realised value back to the caller; e.g. 1000 Hz is 429496.73 steps of about
  // 0.0023283 Hz, which rounds to 429497 steps, about 1000.00063 Hz.
  modulatingFrequency = Quantise(modulatingFrequency, kModulationStep);
  a.signalCall = call;
  a.signalParams = {frequency, amplitude, phase, modulatingFrequency, p5};
  return 0;
}

ViStatus SetKeying(AfgState &a, int32_t source, double keyFrequency, double duty) {
  // Duty is a fraction from 0 to 1 inclusive; a zero key frequency is accepted.
  if (source < 0 || !AllFinite(keyFrequency, duty) || keyFrequency < 0 || duty < 0 || duty > 1)
    return VEXNOR_ERROR_PARAMETER;
  a.keyingSet = true;
  a.keySource = source;
  a.keyFrequency = keyFrequency;
  a.keyDuty = duty;
  return 0;
}

void SetEvents(AwgState &w, uint16_t on) { w.events = on; }

ViStatus SetSampleRate(AwgState &w, int32_t rateIndex) {
  // Only indexes 1 to 3 are accepted; the playback clock maps them to 1.25, 2.5 and 5 gigasamples
  // per second.
  if (rateIndex < 1 || rateIndex > 3) return VEXNOR_ERROR_PARAMETER;
  w.rateIndex = rateIndex;
  return 0;
}

ViStatus SetPlayback(AwgState &w, int32_t mode, int32_t count) {
  if (mode < 0 || count < 0) return VEXNOR_ERROR_PARAMETER;
  w.mode = mode;
  w.count = count;
  return 0;
}

ViStatus SetAwgChannel(AwgState &w, uint16_t enable, uint16_t output, int32_t filter, double amplitude,
                       int32_t gain, uint16_t markers) {
  if (!AllFinite(amplitude)) return VEXNOR_ERROR_PARAMETER;
  w.enable = enable;
  w.output = output;
  w.filter = filter;
  w.amplitude = amplitude;
  w.gain = gain;
  w.markers = markers;
  return 0;
}

// --------------------------------------------------------------- transfer

namespace {

// Counts the samples whose integer part is not one of the marker codes.
void CheckSampleCodes(AwgState &w, const double *samples, uint32_t count) {
  // Magnitudes below 1 pass, as do integer parts of exactly 16384, 32768 or 49152, whatever the
  // sign; e.g. -32768.4 passes, 65536.0 counts as coded twice and 2.7 counts as out of range.
  constexpr double kBit = 16384.0;
  for (uint32_t i = 0; i < count; ++i) {
    const double a = std::fabs(samples[i]);
    if (a < 1.0) continue;
    const double m = std::trunc(a);
    if (m == kBit || m == 2 * kBit || m == 3 * kBit) continue;
    if (std::fmod(m, kBit) == 0)
      ++w.markersCodedTwice;
    else
      ++w.valuesOutOfRange;
  }
}

}  // namespace

// Starts a fresh transfer: blocks, digest and counters from any earlier one are discarded, so
// announcing again restarts the block sequence.
ViStatus AnnounceTransfer(AwgState &w, uint32_t total) {
  if (Generating(w)) return VEXNOR_ERROR_AWG_BUSY;
  if (total == 0) return VEXNOR_ERROR_PARAMETER;
  // The checks run in this order, so a generating AWG reports busy even for a zero or oversized
  // total.
  if (total > kAwgMemorySamples) return VEXNOR_ERROR_MEMORY;
  w.announced = total;
  w.received = 0;
  w.blocks.clear();
  w.digest = kDigestSeed;
  w.markersCodedTwice = 0;
  w.valuesOutOfRange = 0;
  return 0;
}

ViStatus WriteSamples(AwgState &w, uint32_t count, uint16_t first, const double *samples) {
  if (Generating(w)) return VEXNOR_ERROR_AWG_BUSY;
  if (!samples || count == 0) return VEXNOR_ERROR_PARAMETER;
  // The first flag must be set exactly when nothing has been received yet; e.g. after 100 of 300
  // samples a block flagged first is refused, and so is an unflagged opening block.
  if (w.announced == 0 || (first != 0) != (w.received == 0)) return VEXNOR_ERROR_SAMPLE_ORDER;
  // Subtracting avoids wrap-around, and received never exceeds announced, so the difference is
  // always valid.
  if (count > w.announced - w.received) return VEXNOR_ERROR_SAMPLE_OVERFLOW;
  // Every sample is checked before any state changes, so a refused block leaves the counters,
  // digest and received count untouched.
  for (uint32_t i = 0; i < count; ++i)
    if (!std::isfinite(samples[i])) return VEXNOR_ERROR_PARAMETER;
  CheckSampleCodes(w, samples, count);
  // Chains onto the digest of earlier blocks, so the result covers every sample in arrival order.
  w.digest = SampleDigest(samples, count, w.digest);
  w.received += count;
  w.blocks.push_back(Block{count, first});
  return 0;
}

// ------------------------------------------------------------- generation

ViStatus Start(ModuleState &s, uint16_t channel) {
  if (channel == VEXNOR_CHANNEL_AFG) {
    // The AFG counts as configured once any signal call has set signalCall, which Reset returns to
    // 0.
    if (s.afg.signalCall == 0) return VEXNOR_ERROR_NOT_CONFIGURED;
    s.afg.state = s.afg.startSource == 0 ? VEXNOR_STATE_RUNNING : VEXNOR_STATE_WAIT_TRIGGER;
    ++s.afg.starts;
    return 0;
  }
  if (channel == VEXNOR_CHANNEL_AWG) {
    if (s.awg.announced == 0) return VEXNOR_ERROR_NOT_CONFIGURED;
    // A partial transfer refuses the start; the announcement check comes first.
    if (s.awg.received != s.awg.announced) return VEXNOR_ERROR_SAMPLES_INCOMPLETE;
    // playStart is not set here; BeginPlayback sets it when the AWG ends up running.
    s.awg.state = s.awg.startSource == 0 ? VEXNOR_STATE_RUNNING : VEXNOR_STATE_WAIT_TRIGGER;
    ++s.awg.starts;
    return 0;
  }
  return VEXNOR_ERROR_PARAMETER;
}

ViStatus Stop(ModuleState &s, uint16_t channel) {
  // Stopping an already idle channel also succeeds; only an unknown channel is refused.
  if (channel == VEXNOR_CHANNEL_AFG) s.afg.state = VEXNOR_STATE_IDLE;
  else if (channel == VEXNOR_CHANNEL_AWG) s.awg.state = VEXNOR_STATE_IDLE;
  else return VEXNOR_ERROR_PARAMETER;
  return 0;
}

// Each call consumes one scripted answer; a negative field leaves that channel's modelled state
// alone, and an empty script changes nothing.
void AdvanceState(detail::Module &m) {
  if (m.script.empty()) return;
  const StatePair next = m.script.front();
  m.script.pop_front();
  if (next.awg >= 0) m.state.awg.state = next.awg;
  if (next.afg >= 0) m.state.afg.state = next.afg;
}

void TransferInfo(const ModuleState &s, int32_t info[VEXNOR_STATE_INFO_SIZE]) {
  // Describes the current transfer only; the block count is the number of WriteSamples calls
  // accepted since the last announcement.
  info[0] = static_cast<int32_t>(s.awg.announced);
  info[1] = static_cast<int32_t>(s.awg.received);
  info[2] = static_cast<int32_t>(s.awg.blocks.size());
  info[3] = 0;
}

// ---------------------------------------------------------------- service

void ReadTemperatures(const ModuleState &s, double &t1, double &t2) {
  t1 = s.temp1;
  t2 = s.temp2;
}

ViStatus SetAdcMode(ModuleState &s, int32_t mode, int32_t channel) {
  // The channel must index adcVolts, which ReadAdc relies on when it reads without a bounds check.
  if (mode < 0 || channel < 0 || channel >= static_cast<int32_t>(s.adcVolts.size()))
    return VEXNOR_ERROR_PARAMETER;
  s.adcMode = mode;
  s.adcChannel = channel;
  return 0;
}

double ReadAdc(const ModuleState &s) {
  // Mode 0 means off; any other mode returns the stored voltage of the selected channel.
  return s.adcMode == 0 ? 0.0 : s.adcVolts[static_cast<std::size_t>(s.adcChannel)];
}

void WriteDds(ModuleState &s, uint16_t address, const uint16_t words[4]) {
  // Writing the same address again replaces all four words.
  s.dds[address] = {words[0], words[1], words[2], words[3]};
}

void ReadDds(const ModuleState &s, uint16_t address, uint16_t words[4]) {
  const auto it = s.dds.find(address);
  // An address that was never written, or was cleared by Reset, reads back as four zeros.
  for (int k = 0; k < 4; ++k) words[k] = it == s.dds.end() ? 0 : it->second[static_cast<std::size_t>(k)];
}

void LoadPld(ModuleState &s) { s.pldLoaded = true; }

// Marks the flash as matching, so VerifyPld then succeeds, and also marks the logic as loaded.
void ProgramPld(ModuleState &s) {
  s.flashMatches = true;
  s.pldLoaded = true;
}

ViStatus VerifyPld(const ModuleState &s) { return s.flashMatches ? 0 : VEXNOR_ERROR_PLD; }

std::string OutputCheckText(int output) {
  char text[VEXNOR_TEXT_SIZE];
  // snprintf cuts the text to VEXNOR_TEXT_SIZE bytes, zero byte included.
  std::snprintf(text, sizeof text, "Проверка выхода %d: уровень сигнала в норме", output);
  return text;
}

}  // namespace vexsim::vexnor
