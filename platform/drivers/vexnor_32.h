// Module driver of the two-channel generator module (AFG: function generator,
// AWG: arbitrary-waveform generator).
//
// Every function returns a status: 0 success, negative error, positive
// warning; vexnor_error_message gives its operator text. Module sessions are
// numbers above 100; a session of 100 or less names no module and gives
// VEXNOR_ERROR_INVALID_SESSION. On an error no output is written, except that
// text outputs receive the status text and vexnor_get_temp writes 0.0.
// Channel numbers of start and stop: 0 AWG, 1 AFG.
// Text outputs take buffers of at least VEXNOR_TEXT_SIZE bytes (UTF-8).
#pragma once

#include "visa_attr.h"

inline constexpr int VEXNOR_TEXT_SIZE = 256;

// Generation states reported by vexnor_state.
enum : int32_t {
  VEXNOR_STATE_IDLE = 0,
  VEXNOR_STATE_STARTED = 1,
  VEXNOR_STATE_STARTING = 2,
  VEXNOR_STATE_WAIT_TRIGGER = 3,
  VEXNOR_STATE_RUNNING = 7,
};

enum : uint16_t { VEXNOR_CHANNEL_AWG = 0, VEXNOR_CHANNEL_AFG = 1 };

// Out area of vexnor_state: [0] samples announced, [1] samples received,
// [2] blocks received, [3] reserved (0).
inline constexpr int VEXNOR_STATE_INFO_SIZE = 4;

// Statuses.
inline constexpr ViStatus VEXNOR_SUCCESS = 0;
inline constexpr ViStatus VEXNOR_ERROR_INVALID_SESSION = static_cast<ViStatus>(0xBFFC0801u);
inline constexpr ViStatus VEXNOR_ERROR_PARAMETER = static_cast<ViStatus>(0xBFFC0802u);
inline constexpr ViStatus VEXNOR_ERROR_RESOURCE_NOT_FOUND = static_cast<ViStatus>(0xBFFC0803u);
inline constexpr ViStatus VEXNOR_ERROR_NO_MODULE = static_cast<ViStatus>(0xBFFC0804u);
inline constexpr ViStatus VEXNOR_ERROR_NOT_CONNECTED = static_cast<ViStatus>(0xBFFC0805u);
inline constexpr ViStatus VEXNOR_ERROR_SAMPLE_ORDER = static_cast<ViStatus>(0xBFFC0806u);
inline constexpr ViStatus VEXNOR_ERROR_SAMPLE_OVERFLOW = static_cast<ViStatus>(0xBFFC0807u);
inline constexpr ViStatus VEXNOR_ERROR_SAMPLES_INCOMPLETE = static_cast<ViStatus>(0xBFFC0808u);
inline constexpr ViStatus VEXNOR_ERROR_NOT_CONFIGURED = static_cast<ViStatus>(0xBFFC0809u);
inline constexpr ViStatus VEXNOR_ERROR_TIMEOUT = static_cast<ViStatus>(0xBFFC080Au);
inline constexpr ViStatus VEXNOR_ERROR_SELF_TEST = static_cast<ViStatus>(0xBFFC080Bu);
inline constexpr ViStatus VEXNOR_ERROR_PLD = static_cast<ViStatus>(0xBFFC080Cu);
// More AWG samples announced than the module's memory holds.
inline constexpr ViStatus VEXNOR_ERROR_MEMORY = static_cast<ViStatus>(0xBFFC080Du);
// The AWG is busy with a previous request; asking again later may succeed.
// The front panel leaves the AWG start toggle on for this status alone.
inline constexpr ViStatus VEXNOR_ERROR_AWG_BUSY = static_cast<ViStatus>(0xBFFC0814u);
inline constexpr ViStatus VEXNOR_WARN_VALUE_ADJUSTED = static_cast<ViStatus>(0x3FFC0801u);

extern "C" {

// Session.
ViStatus vexnor_init(const char *resourceName, uint16_t idQuery, uint16_t doReset, ViSession *session);
ViStatus vexnor_connect(ViSession session, ViSession carrier, uint16_t mezzanine, uint16_t idQuery,
                        uint16_t doReset);
ViStatus vexnor_close(ViSession session);
ViStatus vexnor_reset(ViSession session);
ViStatus vexnor_error_message(ViSession session, ViStatus status, char *text);
ViStatus vexnor_get_temp(ViSession session, double *t1, double *t2);

// Reference frequency source (both channels).
ViStatus vexnor_setSourceFreq(ViSession session, int32_t source);
ViStatus vexnor_getSourceFreq(ViSession session, int32_t *source);

// AFG parameters. The output offset reads back quantised to 1/4096 V, the
// external input level to 1/2048 V, the channel level to 0.001; the
// modulating frequency of vexnor_setParamSignal7xAFG is replaced by the
// nearest one the module realises (steps of 1e7 / 2^32 Hz).
ViStatus vexnor_setStartSourceAFG(ViSession session, int32_t source, uint16_t level);
ViStatus vexnor_setDelayAFG(ViSession session, double delay);
ViStatus vexnor_getDelayAFG(ViSession session, double *delay);
ViStatus vexnor_setInpAmAFG(ViSession session, uint16_t sync, uint16_t inputMode, double level);
ViStatus vexnor_getInpAmAFG(ViSession session, uint16_t *sync, uint16_t *inputMode, double *level);
ViStatus vexnor_setConfChanAFG(ViSession session, uint16_t enable, uint16_t output, double level,
                               int32_t gain);
ViStatus vexnor_getConfChanAFG(ViSession session, uint16_t *enable, uint16_t *output, double *level,
                               int32_t *gain);
ViStatus vexnor_setOffsetAFG(ViSession session, double offset);
ViStatus vexnor_getOffsetAFG(ViSession session, double *offset);

// AFG signal parameters, one call per kind (frequencies in Hz, phases in
// degrees, durations in seconds).
ViStatus vexnor_setParamSignal1AFG(ViSession session, double frequency, double amplitude, double phase);
ViStatus vexnor_setParamSignal2AFG(ViSession session, double frequency, double amplitude, double phase,
                                   double p4);
ViStatus vexnor_setParModSignal2AFG(ViSession session, int32_t source, double keyFrequency, double duty);
ViStatus vexnor_setParamSignal3AFG(ViSession session, double p1, double p2, double p3, double p4, double p5);
ViStatus vexnor_setParamSignal4AFG(ViSession session, double p1, double p2, double p3, double p4, double p5);
ViStatus vexnor_setParamSignal5AFG(ViSession session, double p1, double p2, double p3, double p4, double p5);
ViStatus vexnor_setParamSignal6AFG(ViSession session, double p1, double p2, double p3, double p4, double p5);
ViStatus vexnor_setParamSignal71AFG(ViSession session, double frequency, double amplitude, double phase,
                                    double *modulatingFrequency, double p5);
ViStatus vexnor_setParamSignal72AFG(ViSession session, double frequency, double amplitude, double phase,
                                    double *modulatingFrequency, double p5);
ViStatus vexnor_setParamSignal73AFG(ViSession session, double frequency, double amplitude, double phase,
                                    double *modulatingFrequency, double p5);

// AWG parameters. The offset and input level quantise as for the AFG; the
// amplitude reads back exactly as set. Sample-rate index 1, 2 or 3.
ViStatus vexnor_setEventsAWG(ViSession session, uint16_t on);
ViStatus vexnor_getEventsAWG(ViSession session, uint16_t *on);
ViStatus vexnor_setFreqSampleAWG(ViSession session, int32_t rateIndex);
ViStatus vexnor_getFreqSampleAWG(ViSession session, int32_t *rateIndex);
ViStatus vexnor_setDelayAWG(ViSession session, double delay);
ViStatus vexnor_getDelayAWG(ViSession session, double *delay);
ViStatus vexnor_setOffsetAWG(ViSession session, double offset);
ViStatus vexnor_getOffsetAWG(ViSession session, double *offset);
ViStatus vexnor_setModeSignalAWG(ViSession session, int32_t mode, int32_t count);
ViStatus vexnor_getModeSignalAWG(ViSession session, int32_t *mode, int32_t *count);
ViStatus vexnor_setStartSourceAWG(ViSession session, int32_t source, uint16_t level);
ViStatus vexnor_setInpAmAWG(ViSession session, uint16_t sync, uint16_t inputMode, double level);
ViStatus vexnor_getInpAmAWG(ViSession session, uint16_t *sync, uint16_t *inputMode, double *level);
ViStatus vexnor_setConfChanAWG(ViSession session, uint16_t enable, uint16_t output, int32_t filter,
                               double amplitude, int32_t gain, uint16_t markers);
ViStatus vexnor_getConfChanAWG(ViSession session, uint16_t *enable, uint16_t *output, int32_t *filter,
                               double *amplitude, int32_t *gain, uint16_t *markers);

// AWG samples: announce the total, then send it in blocks, the first with
// first = 1 and the others with first = 0; the blocks must add up to the
// total before the AWG can start.
ViStatus vexnor_setParamModeAWG(ViSession session, uint32_t totalSamples);
ViStatus vexnor_writeDataAWG(ViSession session, uint32_t count, uint16_t first, const double *samples);

// Generation. vexnor_state writes both channels' states; any pointer may be null.
ViStatus vexnor_start(ViSession session, uint16_t channel);
ViStatus vexnor_stop(ViSession session, uint16_t channel);
ViStatus vexnor_state(ViSession session, int32_t *stateAWG, int32_t *stateAFG,
                      int32_t info[VEXNOR_STATE_INFO_SIZE]);

// Service.
ViStatus vexnor_self_test(ViSession session, int16_t *result, char *text);
ViStatus vexnor_testOK_off1(ViSession session, int16_t *result, char *text);
ViStatus vexnor_testOK_off2(ViSession session, int16_t *result, char *text);
ViStatus vexnor_testOK_off3(ViSession session, int16_t *result, char *text);
ViStatus vexnor_testOK_off4(ViSession session, int16_t *result, char *text);
ViStatus vexnor_testOK_off5(ViSession session, int16_t *result, char *text);
ViStatus vexnor_loadPLD(ViSession session);
ViStatus vexnor_prgPLD(ViSession session);
ViStatus vexnor_vrfPLD(ViSession session);
ViStatus vexnor_revision_query(ViSession session, char *driverRevision, char *moduleRevision);
// ADC: mode 0 off; channels 0 .. 7; a reading with the ADC off is 0.0 V.
ViStatus vexnor_setADCMode(ViSession session, int32_t mode, int32_t channel);
ViStatus vexnor_readADC(ViSession session, double *volts);
// DDS registers: four 16-bit words per address.
ViStatus vexnor_writeDateDDS(ViSession session, uint16_t address, const uint16_t words[4]);
ViStatus vexnor_readDateDDS(ViSession session, uint16_t address, uint16_t words[4]);

}
