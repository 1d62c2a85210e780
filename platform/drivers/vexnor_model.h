// The simulated generator module: what the module does with the values a driver call hands it
// (state machine of both channels, parameters, sample transfer, playback, temperatures, ADC,
// DDS registers, programmable logic, service texts).
//
// The exported calls in vexnor_32.cpp find the session, check the pointers, take injections
// and write the journal; the functions here act on one module's state and return a driver
// status. Tests may drive them directly.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "sim_engine.h"
#include "vexnor_32.h"

namespace vexsim::vexnor {

// Steps the simulated module realises.
inline constexpr double kOffsetStep = 1.0 / 4096.0;            // output offsets, V
inline constexpr double kInputLevelStep = 1.0 / 2048.0;        // external input levels, V
inline constexpr double kChannelLevelStep = 0.001;             // AFG channel level
inline constexpr double kModulationStep = 1e7 / 4294967296.0;  // modulating frequency, Hz

// ---------------------------------------------------------------- session

// A module opened on `carrier` under the resource name, not yet connected.
void Open(ModuleState &s, ViSession carrier, const char *resourceName);
// Connects the module to the mezzanine position of a carrier; a position without a generator
// module gives VEXNOR_ERROR_NO_MODULE.
ViStatus Connect(ModuleState &s, ViSession carrier, const CarrierConfig &config, uint16_t mezzanine,
                 bool reset);
void Close(ModuleState &s);
// Power-on state of the generation part; connection, temperatures, ADC inputs and
// programmable-logic state survive a reset.
void Reset(ModuleState &s);

// ------------------------------------------------------------- parameters

ViStatus SetReferenceSource(ModuleState &s, int32_t source);

// Settings both channels have (start source, delay, external input, offset); Channel is
// AfgState or AwgState.
template <typename Channel>
ViStatus SetStartSource(Channel &ch, int32_t source, uint16_t level);
template <typename Channel>
ViStatus SetDelay(Channel &ch, double delay);
template <typename Channel>
ViStatus SetInput(Channel &ch, uint16_t sync, uint16_t inputMode, double level);
template <typename Channel>
ViStatus SetOffset(Channel &ch, double offset);

ViStatus SetAfgChannel(AfgState &a, uint16_t enable, uint16_t output, double level, int32_t gain);
// The signal of kind `call` (1 .. 6) with its doubles in argument order.
ViStatus SetSignal(AfgState &a, int call, std::initializer_list<double> params);
// Kinds 71 to 73: the modulating frequency is replaced by the one realised.
ViStatus SetModulated(AfgState &a, int call, double frequency, double amplitude, double phase,
                      double &modulatingFrequency, double p5);
ViStatus SetKeying(AfgState &a, int32_t source, double keyFrequency, double duty);

void SetEvents(AwgState &w, uint16_t on);
ViStatus SetSampleRate(AwgState &w, int32_t rateIndex);
ViStatus SetPlayback(AwgState &w, int32_t mode, int32_t count);
ViStatus SetAwgChannel(AwgState &w, uint16_t enable, uint16_t output, int32_t filter, double amplitude,
                       int32_t gain, uint16_t markers);

// --------------------------------------------------------------- transfer

// Samples the AWG's memory holds.
inline constexpr uint32_t kAwgMemorySamples = 0x20000000;

// Announces a transfer of `total` samples, at most the memory holds; refused while the AWG
// generates.
ViStatus AnnounceTransfer(AwgState &w, uint32_t total);
// One block of the announced transfer: opened by its first block (first != 0), continued by
// the others, never past the announced total; every sample finite. Samples whose integer part
// is no marker code are counted (AwgState::markersCodedTwice, valuesOutOfRange).
ViStatus WriteSamples(AwgState &w, uint32_t count, uint16_t first, const double *samples);

// ------------------------------------------------------------- generation

// Starts a channel (VEXNOR_CHANNEL_AFG or _AWG): running, or waiting for its trigger when it
// has a start source. The AFG needs a signal, the AWG a complete transfer.
ViStatus Start(ModuleState &s, uint16_t channel);
ViStatus Stop(ModuleState &s, uint16_t channel);
// Takes the next scripted answer, if any, as the channels' states.
void AdvanceState(detail::Module &m);
// Playback against the simulation's clock (vexnor_playback.cpp). A start that left the AWG
// running begins its playback at `now`; a trigger runs the waiting channels (their number);
// a query ends a playback of mode 1 or 2 whose time is over, raising the interrupt when the
// events are on (true when it ended).
void BeginPlayback(AwgState &w, double now);
int Trigger(ModuleState &s, double now);
bool EndPlayback(detail::Module &m, double now);
// Delivers an interrupt to the module's handler; true when there is one.
bool RaiseInterrupt(detail::Module &m);
// Seconds on the simulation's clock.
double Now(const detail::Engine &e);

// [0] samples announced, [1] samples received, [2] blocks received, [3] reserved.
void TransferInfo(const ModuleState &s, int32_t info[VEXNOR_STATE_INFO_SIZE]);

// ---------------------------------------------------------------- service

void ReadTemperatures(const ModuleState &s, double &t1, double &t2);
ViStatus SetAdcMode(ModuleState &s, int32_t mode, int32_t channel);
// 0.0 V while the ADC is off.
double ReadAdc(const ModuleState &s);
void WriteDds(ModuleState &s, uint16_t address, const uint16_t words[4]);
void ReadDds(const ModuleState &s, uint16_t address, uint16_t words[4]);
void LoadPld(ModuleState &s);
void ProgramPld(ModuleState &s);
ViStatus VerifyPld(const ModuleState &s);

// Result texts of the service calls that succeed.
inline constexpr const char *kSelfTestText = "Самоконтроль выполнен: неисправностей не обнаружено";
std::string OutputCheckText(int output);
inline constexpr const char *kDriverRevision = "vexnor_32 1.0 (имитатор модуля)";
inline constexpr const char *kModuleRevision = "КРТЗ, ПЛИС 1.0 (имитатор)";

}  // namespace vexsim::vexnor
