/*
 * Runs the vexnor module driver and the vexcore carrier calls against the vexsim simulator,
 * checking status codes, read-back values and the simulator's record of what each call did. Each
 * fixture test starts from a carrier opened and a module session connected at position 2, with the
 * journal emptied so it holds only the test's own calls. Results are checked two ways: through the
 * driver's own getters, and through vexsim::Module snapshots of the simulated state. The simulator
 * can also inject statuses, perturb read-backs, script generation states and bound its journal,
 * and these tests exercise each of those. ResetAll in SetUp and TearDown keeps every test
 * independent, and the last test drives the device models directly on a ModuleState.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "vexcore_32.h"
#include "vexcore_model.h"
#include "vexnor_32.h"
#include "vexnor_model.h"
#include "vexsim_control.h"

namespace {

// A LAN carrier with a module at position 2, opened and connected as the
// front panel's initialisation does it.
class Module : public ::testing::Test {
 protected:
  // ResetAll comes first so that sessions, injections and journal entries from an earlier test
  // cannot leak in; each ASSERT aborts the test if the setup step fails.
  void SetUp() override {
    vexsim::ResetAll();
    ASSERT_EQ(vexsim::OpenCarrier(carrierConfig_, &carrier_), 0);
    // The module session is opened on the same resource name as the carrier.
    ASSERT_EQ(vexnor_init(carrierConfig_.resourceName.c_str(), 1, 1, &s_), 0);
    ASSERT_EQ(vexnor_connect(s_, carrier_, 2, 1, 1), 0);
    // Clearing here keeps the setup calls out of the journal; JournalRecordsEveryCall counts on
    // finding exactly its own four entries.
    vexsim::ClearJournal();
  }
  void TearDown() override { vexsim::ResetAll(); }

  // Returns the driver's text for a status, asked with session 0. EXPECT rather than ASSERT is
  // used because gtest's ASSERT macros only work in functions returning void.
  std::string Text(ViStatus status) {
    char text[VEXNOR_TEXT_SIZE];
    EXPECT_EQ(vexnor_error_message(0, status, text), 0);
    return text;
  }

  // Default-constructed; its resource name is what the module session is opened on.
  vexsim::CarrierConfig carrierConfig_;
  ViSession carrier_ = 0;
  ViSession s_ = 0;
};

// Real sessions sit above 100, which is what separates them from the demo sessions below; the
// snapshot confirms the connect was stored against position 2 and this carrier.
TEST_F(Module, SessionsAreAbove100) {
  EXPECT_GT(carrier_, 100u);
  EXPECT_GT(s_, 100u);
  EXPECT_NE(s_, carrier_);
  const auto st = vexsim::Module(s_);
  EXPECT_TRUE(st.open);
  EXPECT_TRUE(st.connected);
  EXPECT_EQ(st.mezzanine, 2);
  EXPECT_EQ(st.carrier, carrier_);
}

// Walks the init and connect failures in order. A failed connect at the empty position 3 leaves
// the session usable, since position 1 still connects afterwards; after close, a second close and
// any call report an invalid session.
TEST_F(Module, InitAndConnectFailures) {
  ViSession s = 0;
  EXPECT_EQ(vexnor_init("TCPIP0::10.0.0.99::INSTR", 0, 0, &s), VEXNOR_ERROR_RESOURCE_NOT_FOUND);
  EXPECT_EQ(vexnor_init(carrierConfig_.resourceName.c_str(), 0, 0, nullptr), VEXNOR_ERROR_PARAMETER);
  ASSERT_EQ(vexnor_init(carrierConfig_.resourceName.c_str(), 0, 0, &s), 0);
  EXPECT_EQ(vexnor_connect(s, carrier_, 3, 0, 0), VEXNOR_ERROR_NO_MODULE);
  // A session that was opened but is not yet connected refuses parameter calls.
  EXPECT_EQ(vexnor_setDelayAFG(s, 1.0), VEXNOR_ERROR_NOT_CONNECTED);
  EXPECT_EQ(vexnor_connect(s, 55555, 1, 0, 0), VEXNOR_ERROR_RESOURCE_NOT_FOUND);
  EXPECT_EQ(vexnor_connect(s, carrier_, 1, 0, 0), 0);
  EXPECT_EQ(vexnor_close(s), 0);
  EXPECT_EQ(vexnor_close(s), VEXNOR_ERROR_INVALID_SESSION);
  EXPECT_EQ(vexnor_setDelayAFG(s, 1.0), VEXNOR_ERROR_INVALID_SESSION);
}

// Demo mode: sessions of 100 or less name no module. Service calls made with
// them still get a status, a text and (for the temperatures) defined values.
TEST_F(Module, DemoSessionAnswers) {
  // Seeded with 5 so the zeros prove the driver writes defined temperatures even while it returns
  // an error.
  double t1 = 5, t2 = 5;
  EXPECT_EQ(vexnor_get_temp(1, &t1, &t2), VEXNOR_ERROR_INVALID_SESSION);
  EXPECT_EQ(t1, 0.0);
  EXPECT_EQ(t2, 0.0);
  // The result and text are seeded with 7 and "old" to show which outputs an error overwrites:
  // self_test fills the text with the status text, while testOK_off3 leaves the result untouched.
  int16_t result = 7;
  char text[VEXNOR_TEXT_SIZE] = "old";
  EXPECT_EQ(vexnor_self_test(1, &result, text), VEXNOR_ERROR_INVALID_SESSION);
  EXPECT_EQ(std::string(text), Text(VEXNOR_ERROR_INVALID_SESSION));
  EXPECT_EQ(vexnor_testOK_off3(1, &result, text), VEXNOR_ERROR_INVALID_SESSION);
  EXPECT_EQ(result, 7);  // not written on an error
  EXPECT_EQ(vexnor_reset(1), VEXNOR_ERROR_INVALID_SESSION);
  EXPECT_EQ(vexnor_close(1), VEXNOR_ERROR_INVALID_SESSION);
}

// Each setter is followed by its getter; values come back either exactly as set or snapped to the
// module's step.
TEST_F(Module, ParametersReadBackAsSetOrQuantised) {
  ASSERT_EQ(vexnor_setSourceFreq(s_, 1), 0);
  int32_t i = -1;
  ASSERT_EQ(vexnor_getSourceFreq(s_, &i), 0);
  EXPECT_EQ(i, 1);

  // Delays read back bit for bit.
  const double delay = 0.1 + 0.2;
  // 0.1 + 0.2 is not exactly 0.3 in binary, so exact equality shows delays are stored without any
  // rounding.
  double d = 0;
  ASSERT_EQ(vexnor_setDelayAFG(s_, delay), 0);
  ASSERT_EQ(vexnor_getDelayAFG(s_, &d), 0);
  EXPECT_EQ(d, delay);
  ASSERT_EQ(vexnor_setDelayAWG(s_, 1.28e-8), 0);
  ASSERT_EQ(vexnor_getDelayAWG(s_, &d), 0);
  EXPECT_EQ(d, 1.28e-8);

  // Offsets on a 1/4096 V grid: within half a step, and 3-decimal values
  // still round back to themselves.
  struct {
    double set, expected;
  } offsets[] = {{0.123, 504.0 / 4096}, {-0.5, -0.5}, {0.0001, 0.0}, {1.0, 1.0}};
  for (const auto &o : offsets) {
    ASSERT_EQ(vexnor_setOffsetAFG(s_, o.set), 0);
    ASSERT_EQ(vexnor_getOffsetAFG(s_, &d), 0);
    EXPECT_EQ(d, o.expected) << o.set;
    ASSERT_EQ(vexnor_setOffsetAWG(s_, o.set), 0);
    ASSERT_EQ(vexnor_getOffsetAWG(s_, &d), 0);
    EXPECT_EQ(d, o.expected) << o.set;
  }

  uint16_t sync = 0, mode = 0;
  ASSERT_EQ(vexnor_setInpAmAFG(s_, 1, 2, 0.25), 0);
  ASSERT_EQ(vexnor_getInpAmAFG(s_, &sync, &mode, &d), 0);
  EXPECT_EQ(sync, 1);
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(d, 0.25);
  // The AWG input level uses a grid of 1/2048 V. The AFG level of 0.25 above is 512 such steps, so
  // it reads back unchanged either way.
  ASSERT_EQ(vexnor_setInpAmAWG(s_, 1, 0, 0.3333), 0);
  ASSERT_EQ(vexnor_getInpAmAWG(s_, &sync, &mode, &d), 0);
  EXPECT_EQ(d, 683.0 / 2048);  // 682.6 steps of 1/2048 V

  uint16_t a = 0, b = 0, markers = 0;
  int32_t gain = 0, filter = 0;
  // The AFG amplitude 0.70711 reads back near 0.707; EXPECT_DOUBLE_EQ allows the few-ulp
  // difference a decimal rounding leaves.
  ASSERT_EQ(vexnor_setConfChanAFG(s_, 1, 1, 0.70711, 3), 0);
  ASSERT_EQ(vexnor_getConfChanAFG(s_, &a, &b, &d, &gain), 0);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  EXPECT_DOUBLE_EQ(d, 0.707);
  EXPECT_EQ(gain, 3);
  ASSERT_EQ(vexnor_setConfChanAWG(s_, 1, 1, 2, 0.70711, 4, 1), 0);
  ASSERT_EQ(vexnor_getConfChanAWG(s_, &a, &b, &filter, &d, &gain, &markers), 0);
  EXPECT_EQ(filter, 2);
  EXPECT_EQ(d, 0.70711);  // the AWG amplitude is compared exactly by its callers
  EXPECT_EQ(gain, 4);
  EXPECT_EQ(markers, 1);

  int32_t m = 0, n = 0;
  ASSERT_EQ(vexnor_setModeSignalAWG(s_, 1, 25), 0);
  ASSERT_EQ(vexnor_getModeSignalAWG(s_, &m, &n), 0);
  EXPECT_EQ(m, 1);
  EXPECT_EQ(n, 25);
  ASSERT_EQ(vexnor_setFreqSampleAWG(s_, 2), 0);
  ASSERT_EQ(vexnor_getFreqSampleAWG(s_, &m), 0);
  EXPECT_EQ(m, 2);
  uint16_t ev = 9;
  ASSERT_EQ(vexnor_setEventsAWG(s_, 1), 0);
  ASSERT_EQ(vexnor_getEventsAWG(s_, &ev), 0);
  EXPECT_EQ(ev, 1);
}

// The two channels share the shapes of their start source, delay, input and
// offset settings but never each other's values.
TEST_F(Module, ChannelsKeepTheirOwnSettings) {
  ASSERT_EQ(vexnor_setStartSourceAFG(s_, 2, 300), 0);
  ASSERT_EQ(vexnor_setStartSourceAWG(s_, 1, 700), 0);
  ASSERT_EQ(vexnor_setDelayAFG(s_, 1e-6), 0);
  ASSERT_EQ(vexnor_setDelayAWG(s_, 2e-6), 0);
  ASSERT_EQ(vexnor_setInpAmAFG(s_, 1, 0, 0.5), 0);
  ASSERT_EQ(vexnor_setInpAmAWG(s_, 0, 1, -0.25), 0);
  ASSERT_EQ(vexnor_setOffsetAFG(s_, 0.25), 0);
  ASSERT_EQ(vexnor_setOffsetAWG(s_, -0.75), 0);

  // Pairs each channel's getters with the values expected from it, so one loop checks both
  // channels the same way.
  struct Channel {
    const char *name;
    ViStatus (*getDelay)(ViSession, double *);
    ViStatus (*getInput)(ViSession, uint16_t *, uint16_t *, double *);
    ViStatus (*getOffset)(ViSession, double *);
    double delay;
    uint16_t sync, mode;
    double level, offset;
  };
  const Channel channels[] = {
      {"AFG", vexnor_getDelayAFG, vexnor_getInpAmAFG, vexnor_getOffsetAFG, 1e-6, 1, 0, 0.5, 0.25},
      {"AWG", vexnor_getDelayAWG, vexnor_getInpAmAWG, vexnor_getOffsetAWG, 2e-6, 0, 1, -0.25, -0.75},
  };
  for (const Channel &ch : channels) {
    double d = 0, level = 0, offset = 0;
    // Seeded with 9 so that an output the getter fails to write is caught.
    uint16_t sync = 9, mode = 9;
    ASSERT_EQ(ch.getDelay(s_, &d), 0) << ch.name;
    ASSERT_EQ(ch.getInput(s_, &sync, &mode, &level), 0) << ch.name;
    ASSERT_EQ(ch.getOffset(s_, &offset), 0) << ch.name;
    EXPECT_EQ(d, ch.delay) << ch.name;
    EXPECT_EQ(sync, ch.sync) << ch.name;
    EXPECT_EQ(mode, ch.mode) << ch.name;
    EXPECT_EQ(level, ch.level) << ch.name;
    EXPECT_EQ(offset, ch.offset) << ch.name;
  }
  // The start source has no getter in these calls, so it is checked through the simulator
  // snapshot.
  const vexsim::ModuleState state = vexsim::Module(s_);
  EXPECT_EQ(state.afg.startSource, 2);
  EXPECT_EQ(state.afg.startLevel, 300);
  EXPECT_EQ(state.awg.startSource, 1);
  EXPECT_EQ(state.awg.startLevel, 700);
}

// 2.0 is set first so it can be seen to survive the refused NaN and negative delays.
TEST_F(Module, BadValuesAreRefusedAndKeepTheOldOnes) {
  ASSERT_EQ(vexnor_setDelayAFG(s_, 2.0), 0);
  EXPECT_EQ(vexnor_setDelayAFG(s_, std::nan("")), VEXNOR_ERROR_PARAMETER);
  EXPECT_EQ(vexnor_setDelayAFG(s_, -1.0), VEXNOR_ERROR_PARAMETER);
  double d = 0;
  ASSERT_EQ(vexnor_getDelayAFG(s_, &d), 0);
  EXPECT_EQ(d, 2.0);
  // Rate 2 is accepted in ParametersReadBackAsSetOrQuantised; 0, 4 and -1 are each refused.
  const int32_t badRates[] = {0, 4, -1};
  for (int32_t r : badRates) EXPECT_EQ(vexnor_setFreqSampleAWG(s_, r), VEXNOR_ERROR_PARAMETER) << r;
  // A duty of 1.5 is refused here, while 0.25 is accepted in the next test.
  EXPECT_EQ(vexnor_setParModSignal2AFG(s_, 0, 2500, 1.5), VEXNOR_ERROR_PARAMETER);
  EXPECT_EQ(vexnor_start(s_, 2), VEXNOR_ERROR_PARAMETER);
  EXPECT_EQ(vexnor_getDelayAFG(s_, nullptr), VEXNOR_ERROR_PARAMETER);
  // Mode 8 is refused, while ServiceCalls sets mode 3 successfully.
  EXPECT_EQ(vexnor_setADCMode(s_, 1, 8), VEXNOR_ERROR_PARAMETER);
}

// signalCall records which numbered signal setter ran last and signalParams its arguments, so the
// simulator can tell the signal kinds apart.
TEST_F(Module, SignalKindsAndRealisedModulatingFrequency) {
  ASSERT_EQ(vexnor_setParamSignal2AFG(s_, 1e6, 0.5, 0, 3), 0);
  ASSERT_EQ(vexnor_setParModSignal2AFG(s_, 1, 2500, 0.25), 0);
  auto st = vexsim::Module(s_).afg;
  EXPECT_EQ(st.signalCall, 2);
  EXPECT_EQ(st.signalParams, (std::vector<double>{1e6, 0.5, 0, 3}));
  EXPECT_TRUE(st.keyingSet);
  EXPECT_EQ(st.keyFrequency, 2500);
  EXPECT_EQ(st.keyDuty, 0.25);

  // The modulating frequency is in and out: the driver replaces it with the realised value.
  // Worked: the step is 1e7 / 2^32, about 0.0023283 Hz; 1000 / step = 429496.73, which rounds to
  // 429497 steps, about 1000.0006 Hz.
  double m = 1000.0;
  ASSERT_EQ(vexnor_setParamSignal72AFG(s_, 2e6, 0.5, 10, &m, 5e4), 0);
  const double step = 1e7 / 4294967296.0;
  EXPECT_EQ(m, std::round(1000.0 / step) * step);
  EXPECT_LE(std::fabs(m - 1000.0), step / 2);
  st = vexsim::Module(s_).afg;
  EXPECT_EQ(st.signalCall, 72);
  // The stored parameters hold the realised frequency m, not the 1000 that was asked for.
  EXPECT_EQ(st.signalParams, (std::vector<double>{2e6, 0.5, 10, m, 5e4}));
}

TEST_F(Module, GenerationStates) {
  int32_t awg = -1, afg = -1;
  // Starting before any signal is configured reports NOT_CONFIGURED.
  EXPECT_EQ(vexnor_start(s_, VEXNOR_CHANNEL_AFG), VEXNOR_ERROR_NOT_CONFIGURED);
  ASSERT_EQ(vexnor_setParamSignal1AFG(s_, 1e6, 0.5, 0), 0);
  ASSERT_EQ(vexnor_start(s_, VEXNOR_CHANNEL_AFG), 0);  // internal start: runs
  ASSERT_EQ(vexnor_state(s_, &awg, &afg, nullptr), 0);
  EXPECT_EQ(afg, VEXNOR_STATE_RUNNING);
  EXPECT_EQ(awg, VEXNOR_STATE_IDLE);
  ASSERT_EQ(vexnor_setStartSourceAFG(s_, 2, 100), 0);  // external start: waits
  ASSERT_EQ(vexnor_start(s_, VEXNOR_CHANNEL_AFG), 0);
  ASSERT_EQ(vexnor_state(s_, &awg, &afg, nullptr), 0);
  EXPECT_EQ(afg, VEXNOR_STATE_WAIT_TRIGGER);
  ASSERT_EQ(vexnor_stop(s_, VEXNOR_CHANNEL_AFG), 0);
  ASSERT_EQ(vexnor_state(s_, &awg, &afg, nullptr), 0);
  EXPECT_EQ(afg, VEXNOR_STATE_IDLE);

  // A scripted sequence: each answer becomes the state; -1 keeps the channel.
  ASSERT_EQ(vexnor_start(s_, VEXNOR_CHANNEL_AFG), 0);
  // Each pair gives the AWG and AFG answers. Every state call uses up one pair, and once the
  // script runs out the last answer stays, which is why 7 is expected twice. The -1 keeps the AWG
  // at idle.
  vexsim::ScriptState(s_, {{-1, 2}, {-1, 3}, {-1, 7}});
  const int32_t expected[] = {2, 3, 7, 7};
  for (int32_t e : expected) {
    ASSERT_EQ(vexnor_state(s_, &awg, &afg, nullptr), 0);
    EXPECT_EQ(afg, e);
    EXPECT_EQ(awg, VEXNOR_STATE_IDLE);
  }
  // Reset returns the AFG to idle and clears the record of the signal setter.
  ASSERT_EQ(vexnor_reset(s_), 0);
  ASSERT_EQ(vexnor_state(s_, &awg, &afg, nullptr), 0);
  EXPECT_EQ(afg, VEXNOR_STATE_IDLE);
  EXPECT_EQ(vexsim::Module(s_).afg.signalCall, 0);
}

// Covers the block rules of an AWG transfer: announce the total, write the first block flagged 1
// and the rest flagged 0, and start only once every announced sample has arrived.
TEST_F(Module, AwgTransferInBlocks) {
  std::vector<double> samples(10);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = 0.05 * static_cast<double>(i) - 0.25;
  // Sample 3 now carries a large integer part, and the digest below must cover it like any other
  // value.
  samples[3] += 16384;  // marker bits ride in the integer part

  EXPECT_EQ(vexnor_start(s_, VEXNOR_CHANNEL_AWG), VEXNOR_ERROR_NOT_CONFIGURED);
  EXPECT_EQ(vexnor_writeDataAWG(s_, 4, 1, samples.data()), VEXNOR_ERROR_SAMPLE_ORDER);  // not announced
  ASSERT_EQ(vexnor_setParamModeAWG(s_, 10), 0);
  EXPECT_EQ(vexnor_writeDataAWG(s_, 4, 0, samples.data()), VEXNOR_ERROR_SAMPLE_ORDER);  // not first
  ASSERT_EQ(vexnor_writeDataAWG(s_, 4, 1, samples.data()), 0);
  EXPECT_EQ(vexnor_writeDataAWG(s_, 4, 1, samples.data() + 4), VEXNOR_ERROR_SAMPLE_ORDER);  // first again
  // 4 received plus 7 more would pass the 10 announced, so this block is refused, and the 4-sample
  // block after it is still accepted.
  EXPECT_EQ(vexnor_writeDataAWG(s_, 7, 0, samples.data() + 4), VEXNOR_ERROR_SAMPLE_OVERFLOW);
  ASSERT_EQ(vexnor_writeDataAWG(s_, 4, 0, samples.data() + 4), 0);
  EXPECT_EQ(vexnor_start(s_, VEXNOR_CHANNEL_AWG), VEXNOR_ERROR_SAMPLES_INCOMPLETE);
  ASSERT_EQ(vexnor_writeDataAWG(s_, 2, 0, samples.data() + 8), 0);

  // Each block is recorded as its sample count and first flag, in order of arrival.
  auto w = vexsim::Module(s_).awg;
  EXPECT_EQ(w.announced, 10u);
  EXPECT_EQ(w.received, 10u);
  EXPECT_EQ(w.blocks, (std::vector<vexsim::Block>{{4, 1}, {4, 0}, {2, 0}}));
  // The digest follows the samples in order, whatever the block split.
  uint64_t byHand = vexsim::kDigestSeed;
  for (double x : samples) {
    uint64_t bits;
    std::memcpy(&bits, &x, 8);
    byHand = (byHand ^ bits) * 0x100000001B3ull;
  }
  EXPECT_EQ(w.digest, byHand);
  EXPECT_EQ(w.digest, vexsim::SampleDigest(samples.data(), samples.size()));
  // Swapping two samples changes the digest, which shows it depends on sample order and not only
  // on the set of values.
  std::swap(samples[0], samples[1]);
  EXPECT_NE(w.digest, vexsim::SampleDigest(samples.data(), samples.size()));

  int32_t info[VEXNOR_STATE_INFO_SIZE] = {};
  int32_t awg = -1;
  ASSERT_EQ(vexnor_start(s_, VEXNOR_CHANNEL_AWG), 0);
  // The info array reports 10, 10 and 3, matching the announced count, the received count and the
  // three blocks.
  ASSERT_EQ(vexnor_state(s_, &awg, nullptr, info), 0);
  EXPECT_EQ(awg, VEXNOR_STATE_RUNNING);
  EXPECT_EQ(info[0], 10);
  EXPECT_EQ(info[1], 10);
  EXPECT_EQ(info[2], 3);
  // No new transfer while the AWG generates: the busy status.
  EXPECT_EQ(vexnor_setParamModeAWG(s_, 5), VEXNOR_ERROR_AWG_BUSY);
  // Pins the numeric value of this status, since hosts may compare against the raw code.
  EXPECT_EQ(static_cast<uint32_t>(VEXNOR_ERROR_AWG_BUSY), 0xBFFC0814u);
  ASSERT_EQ(vexnor_stop(s_, VEXNOR_CHANNEL_AWG), 0);
  // Once the AWG is stopped a new announcement is accepted and the block list starts over.
  ASSERT_EQ(vexnor_setParamModeAWG(s_, 5), 0);
  EXPECT_TRUE(vexsim::Module(s_).awg.blocks.empty());
  const double bad[] = {0.1, std::nan("")};
  // A NaN in the second sample refuses the whole block; received stays 0, so none of the block's
  // samples are kept.
  EXPECT_EQ(vexnor_writeDataAWG(s_, 2, 1, bad), VEXNOR_ERROR_PARAMETER);
  EXPECT_EQ(vexsim::Module(s_).awg.received, 0u);
}

// Inject takes a function name, a status, a repeat mode and optionally one session; the default
// repeat is once.
TEST_F(Module, InjectedStatuses) {
  // An error, once: the call does nothing; the next one acts.
  vexsim::Inject("vexnor_setOffsetAFG", VEXNOR_ERROR_TIMEOUT);
  EXPECT_EQ(vexnor_setOffsetAFG(s_, 0.5), VEXNOR_ERROR_TIMEOUT);
  EXPECT_EQ(vexsim::Module(s_).afg.offset, 0.0);
  EXPECT_EQ(vexnor_setOffsetAFG(s_, 0.5), 0);
  EXPECT_EQ(vexsim::Module(s_).afg.offset, 0.5);

  // A warning, always: the call acts and reports it each time.
  vexsim::Inject("vexnor_setDelayAWG", VEXNOR_WARN_VALUE_ADJUSTED, vexsim::Repeat::Always);
  EXPECT_EQ(vexnor_setDelayAWG(s_, 1e-6), VEXNOR_WARN_VALUE_ADJUSTED);
  EXPECT_EQ(vexnor_setDelayAWG(s_, 2e-6), VEXNOR_WARN_VALUE_ADJUSTED);
  EXPECT_EQ(vexsim::Module(s_).awg.delay, 2e-6);
  vexsim::ClearInjections();
  EXPECT_EQ(vexnor_setDelayAWG(s_, 3e-6), 0);

  // Limited to another session: this one is not touched.
  vexsim::Inject("vexnor_reset", VEXNOR_ERROR_TIMEOUT, vexsim::Repeat::Once, s_ + 50);
  EXPECT_EQ(vexnor_reset(s_), 0);

  // Service texts tell the injected failure.
  vexsim::Inject("vexnor_self_test", VEXNOR_ERROR_SELF_TEST);
  int16_t result = 0;
  char text[VEXNOR_TEXT_SIZE];
  EXPECT_EQ(vexnor_self_test(s_, &result, text), VEXNOR_ERROR_SELF_TEST);
  EXPECT_EQ(std::string(text), Text(VEXNOR_ERROR_SELF_TEST));
  EXPECT_EQ(vexnor_self_test(s_, &result, text), 0);
  EXPECT_EQ(result, 0);
  // On success the self test reports result 0 and its fixed success text.
  EXPECT_EQ(std::string(text), "Самоконтроль выполнен: неисправностей не обнаружено");

  // So does the text of a status when its call fails.
  vexsim::Inject("vexnor_error_message", VEXNOR_ERROR_TIMEOUT);
  // Filling with 'x' lets memchr show that a terminator was written even though the call itself
  // failed.
  std::memset(text, 'x', sizeof text);
  EXPECT_EQ(vexnor_error_message(0, VEXNOR_ERROR_PLD, text), VEXNOR_ERROR_TIMEOUT);
  ASSERT_NE(std::memchr(text, '\0', sizeof text), nullptr);
  EXPECT_EQ(std::string(text), Text(VEXNOR_ERROR_TIMEOUT));

  // The special AWG status can be injected like any other.
  vexsim::Inject("vexnor_state", VEXNOR_ERROR_AWG_BUSY);
  int32_t awg = 0, afg = 0;
  // The status comes back with the same raw code as the pinned AWG status.
  EXPECT_EQ(static_cast<uint32_t>(vexnor_state(s_, &awg, &afg, nullptr)), 0xBFFC0814u);
}

// Perturb names a function, the index of the output to change, a delta and a repeat mode. Index 0
// here is the offset and index 1 below is the count.
TEST_F(Module, PerturbedReadBack) {
  ASSERT_EQ(vexnor_setOffsetAFG(s_, 0.125), 0);
  vexsim::Perturb("vexnor_getOffsetAFG", 0, 0.002);
  double d = 0;
  ASSERT_EQ(vexnor_getOffsetAFG(s_, &d), 0);
  // 0.125 + 0.002 = 0.127; EXPECT_DOUBLE_EQ allows for the sum's rounding.
  EXPECT_DOUBLE_EQ(d, 0.127);
  ASSERT_EQ(vexnor_getOffsetAFG(s_, &d), 0);  // once only
  EXPECT_EQ(d, 0.125);

  ASSERT_EQ(vexnor_setModeSignalAWG(s_, 1, 5), 0);
  vexsim::Perturb("vexnor_getModeSignalAWG", 1, 1, vexsim::Repeat::Always);
  int32_t mode = 0, count = 0;
  for (int k = 0; k < 2; ++k) {
    ASSERT_EQ(vexnor_getModeSignalAWG(s_, &mode, &count), 0);
    EXPECT_EQ(mode, 1);
    // The count of 5 reads as 6 on both calls because the perturbation is set to Always.
    EXPECT_EQ(count, 6);
  }
  EXPECT_EQ(vexsim::Module(s_).awg.count, 5);  // the module keeps its value
}

// Every call is journalled, whether it succeeds, fails, or names an unknown session such as 77.
TEST_F(Module, JournalRecordsEveryCall) {
  ASSERT_EQ(vexnor_setInpAmAFG(s_, 1, 0, 0.5), 0);
  uint16_t sync, mode;
  double level;
  ASSERT_EQ(vexnor_getInpAmAFG(s_, &sync, &mode, &level), 0);
  EXPECT_EQ(vexnor_start(s_, 1), VEXNOR_ERROR_NOT_CONFIGURED);
  EXPECT_EQ(vexnor_setDelayAFG(77, 1.0), VEXNOR_ERROR_INVALID_SESSION);
  const auto j = vexsim::Journal();
  ASSERT_EQ(j.size(), 4u);
  EXPECT_EQ(j[0].function, "vexnor_setInpAmAFG");
  EXPECT_EQ(j[0].session, s_);
  EXPECT_EQ(j[0].args, "1, 0, 0.5");
  EXPECT_EQ(j[0].status, 0);
  // Values are written into the argument string as given, while pointer arguments appear as "&".
  EXPECT_EQ(j[1].args, "&, &, &");
  EXPECT_EQ(j[2].function, "vexnor_start");
  EXPECT_EQ(j[2].status, VEXNOR_ERROR_NOT_CONFIGURED);
  EXPECT_EQ(j[3].session, 77u);
  EXPECT_EQ(vexsim::JournalNames(), (std::vector<std::string>{"vexnor_setInpAmAFG", "vexnor_getInpAmAFG",
                                                              "vexnor_start", "vexnor_setDelayAFG"}));
  vexsim::ClearJournal();
  EXPECT_TRUE(vexsim::Journal().empty());
}

// A host that polls for days must not grow the journal without end: at the
// limit the older half goes and the latest calls stay, in order.
TEST_F(Module, JournalKeepsTheLatestCallsAtItsLimit) {
  vexsim::ClearJournal();
  const int32_t calls = static_cast<int32_t>(vexsim::kJournalLimit) + 1;
  for (int32_t i = 0; i < calls; ++i) ASSERT_EQ(vexnor_setSourceFreq(s_, i), 0);
  const auto journal = vexsim::Journal();
  ASSERT_EQ(journal.size(), vexsim::kJournalLimit / 2 + 1);
  EXPECT_EQ(journal.front().args, std::to_string(vexsim::kJournalLimit / 2));
  EXPECT_EQ(journal.back().args, std::to_string(vexsim::kJournalLimit));
}

// Known statuses get their own text, an unknown code is named by its hex value, VISA statuses are
// covered too, and a null text buffer is refused.
TEST_F(Module, StatusTexts) {
  EXPECT_EQ(Text(0), "Операция выполнена успешно");
  EXPECT_EQ(Text(VEXNOR_ERROR_AWG_BUSY), "ГСПФ занят: идёт генерация, повторите запрос после её окончания");
  EXPECT_EQ(Text(static_cast<ViStatus>(0xBFFC0999u)), "Неизвестный код состояния 0xBFFC0999");
  EXPECT_EQ(Text(VISA_STATUS_ATTR_NOT_SUPPORTED), "Атрибут не поддерживается этим сеансом");
  EXPECT_EQ(vexnor_error_message(0, 0, nullptr), VEXNOR_ERROR_PARAMETER);
}

TEST_F(Module, ServiceCalls) {
  uint16_t words[4] = {0x0708, 0x0506, 0x0304, 0x0102};
  // The four words written to register 0x12 read back unchanged, while the untouched 0x13 reads
  // back all zeros.
  ASSERT_EQ(vexnor_writeDateDDS(s_, 0x12, words), 0);
  uint16_t back[4] = {9, 9, 9, 9};
  ASSERT_EQ(vexnor_readDateDDS(s_, 0x12, back), 0);
  EXPECT_EQ(std::vector<uint16_t>(back, back + 4), std::vector<uint16_t>(words, words + 4));
  ASSERT_EQ(vexnor_readDateDDS(s_, 0x13, back), 0);
  EXPECT_EQ(std::vector<uint16_t>(back, back + 4), std::vector<uint16_t>(4, 0));

  double v = 9;
  // While the ADC is off the read gives 0.0, not the seeded 9.
  ASSERT_EQ(vexnor_readADC(s_, &v), 0);
  EXPECT_EQ(v, 0.0);  // ADC off
  // The simulator is given 1.75 V for 3; after the mode is set with 3, the read returns that
  // value.
  vexsim::SetAdcVolts(s_, 3, 1.75);
  ASSERT_EQ(vexnor_setADCMode(s_, 1, 3), 0);
  ASSERT_EQ(vexnor_readADC(s_, &v), 0);
  EXPECT_EQ(v, 1.75);

  vexsim::SetTemperatures(s_, 40.5, 52.25);
  double t1 = 0, t2 = 0;
  ASSERT_EQ(vexnor_get_temp(s_, &t1, &t2), 0);
  EXPECT_EQ(t1, 40.5);
  EXPECT_EQ(t2, 52.25);

  // Verification passes until the simulated flash is made to differ; programming makes it match
  // again.
  EXPECT_EQ(vexnor_vrfPLD(s_), 0);
  vexsim::SetFlashMatches(s_, false);
  EXPECT_EQ(vexnor_vrfPLD(s_), VEXNOR_ERROR_PLD);
  EXPECT_EQ(vexnor_prgPLD(s_), 0);
  EXPECT_EQ(vexnor_vrfPLD(s_), 0);

  char driver[VEXNOR_TEXT_SIZE], module[VEXNOR_TEXT_SIZE];
  // Both revision strings only need to be non-empty here.
  ASSERT_EQ(vexnor_revision_query(s_, driver, module), 0);
  EXPECT_FALSE(std::string(driver).empty());
  EXPECT_FALSE(std::string(module).empty());
  int16_t result = 1;
  char text[VEXNOR_TEXT_SIZE];
  ASSERT_EQ(vexnor_testOK_off4(s_, &result, text), 0);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(std::string(text), "Проверка выхода 4: уровень сигнала в норме");
}

// Opens a LAN and a VXI carrier, each with its own module session, and checks that attributes read
// through a module session come from that session's carrier.
TEST(Attributes, LanAndVxiCarriers) {
  vexsim::ResetAll();
  vexsim::CarrierConfig lan;
  lan.resourceName = "TCPIP0::192.168.5.5::INSTR";
  vexsim::CarrierConfig vxi;
  vxi.resourceName = "VXI0::5::INSTR";
  vxi.interfaceType = VI_INTF_VXI;
  vxi.mainframeAddress = 0;
  vxi.logicalAddress = 40;
  vxi.slot = 5;
  ViSession cl = 0, cv = 0, ml = 0, mv = 0;
  ASSERT_EQ(vexsim::OpenCarrier(lan, &cl), 0);
  ASSERT_EQ(vexsim::OpenCarrier(vxi, &cv), 0);
  ASSERT_EQ(vexnor_init(lan.resourceName.c_str(), 1, 0, &ml), 0);
  ASSERT_EQ(vexnor_connect(ml, cl, 1, 1, 0), 0);
  ASSERT_EQ(vexnor_init(vxi.resourceName.c_str(), 1, 0, &mv), 0);
  ASSERT_EQ(vexnor_connect(mv, cv, 2, 1, 0), 0);

  char name[VI_RSRC_NAME_SIZE];
  ASSERT_EQ(viGetAttribute(cl, VI_ATTR_RSRC_NAME, name), 0);
  EXPECT_EQ(std::string(name), lan.resourceName);
  ASSERT_EQ(viGetAttribute(ml, VI_ATTR_RSRC_NAME, name), 0);
  EXPECT_EQ(std::string(name), lan.resourceName);
  uint16_t intf = 0;
  ASSERT_EQ(viGetAttribute(ml, VI_ATTR_INTF_TYPE, &intf), 0);
  EXPECT_EQ(intf, VI_INTF_TCPIP);
  int16_t v16 = -1;
  // A LAN session has no slot, so reading one reports the attribute as not supported.
  EXPECT_EQ(viGetAttribute(ml, VI_ATTR_SLOT, &v16), VISA_STATUS_ATTR_NOT_SUPPORTED);

  ASSERT_EQ(viGetAttribute(mv, VI_ATTR_INTF_TYPE, &intf), 0);
  EXPECT_EQ(intf, VI_INTF_VXI);
  struct {
    ViAttr attr;
    int16_t value;
  } vxiAttrs[] = {{VI_ATTR_MAINFRAME_LA, 0}, {VI_ATTR_VXI_LA, 40}, {VI_ATTR_SLOT, 5}};
  for (const auto &a : vxiAttrs) {
    ASSERT_EQ(viGetAttribute(mv, a.attr, &v16), 0);
    EXPECT_EQ(v16, a.value);
  }
  // An unknown session and a null output pointer each get their own VISA status.
  EXPECT_EQ(viGetAttribute(4, VI_ATTR_RSRC_NAME, name), VISA_STATUS_INVALID_SESSION);
  EXPECT_EQ(viGetAttribute(ml, VI_ATTR_RSRC_NAME, nullptr), VISA_STATUS_INVALID_POINTER);

  char model[VEXCORE_TEXT_SIZE];
  ASSERT_EQ(vexcore_m_get_attribute(mv, VEXCORE_ATTR_MODEL_NAME, model), 0);
  EXPECT_EQ(std::string(model), vxi.modelName);
  EXPECT_EQ(vexcore_m_get_attribute(mv, 0x1234, model), VISA_STATUS_ATTR_NOT_SUPPORTED);

  // One attribute can be made to fail by name.
  vexsim::Inject("viGetAttribute:VI_ATTR_SLOT", VISA_STATUS_INVALID_SESSION);
  ASSERT_EQ(viGetAttribute(mv, VI_ATTR_VXI_LA, &v16), 0);
  EXPECT_EQ(viGetAttribute(mv, VI_ATTR_SLOT, &v16), VISA_STATUS_INVALID_SESSION);
  ASSERT_EQ(viGetAttribute(mv, VI_ATTR_SLOT, &v16), 0);
  // This test has no fixture, so it resets the simulator itself before and after.
  vexsim::ResetAll();
}

}  // namespace

// The device models run on a state of their own, without sessions, injections or journal: the
// exported calls only look the session up and hand their values over.
TEST(DeviceModels, RunOnAStateOfTheirOwn) {
  namespace model = vexsim::vexnor;
  // Session 101 is passed to the model by hand, since no session table is involved here.
  vexsim::ResetAll();
  const vexsim::CarrierConfig lan;
  vexsim::ModuleState s;
  model::Open(s, 101, lan.resourceName.c_str());
  // A failed connect at position 3 leaves connected false; the successful connect at 2 counts as
  // one reset.
  EXPECT_EQ(model::Connect(s, 101, lan, 3, true), VEXNOR_ERROR_NO_MODULE);
  EXPECT_FALSE(s.connected);
  ASSERT_EQ(model::Connect(s, 101, lan, 2, true), 0);
  EXPECT_EQ(s.resets, 1u);

  EXPECT_EQ(model::SetOffset(s.awg, 0.3), 0);
  // Worked: 0.3 * 4096 = 1228.8, which rounds to 1229 steps, the same grid the driver's offsets
  // use.
  EXPECT_EQ(s.awg.offset, std::round(0.3 * 4096) / 4096);
  const double samples[] = {0.1, 0.2, 0.3};
  EXPECT_EQ(model::Start(s, VEXNOR_CHANNEL_AWG), VEXNOR_ERROR_NOT_CONFIGURED);
  ASSERT_EQ(model::AnnounceTransfer(s.awg, 3), 0);
  ASSERT_EQ(model::WriteSamples(s.awg, 3, 1, samples), 0);
  ASSERT_EQ(model::Start(s, VEXNOR_CHANNEL_AWG), 0);
  EXPECT_EQ(s.awg.state, VEXNOR_STATE_RUNNING);
  // While the AWG runs, a new announcement gets the busy status, as in the driver test.
  EXPECT_EQ(model::AnnounceTransfer(s.awg, 3), VEXNOR_ERROR_AWG_BUSY);
  // An empty journal shows the model functions bypass the recording that the exported calls do.
  EXPECT_TRUE(vexsim::Journal().empty());

  vexsim::CarrierConfig vxi;
  vxi.interfaceType = VI_INTF_VXI;
  vxi.slot = 5;
  int16_t slot = 0;
  // Session attributes come from the configuration alone: a LAN config has no slot, while a VXI
  // config returns its slot.
  EXPECT_EQ(vexsim::vexcore::ReadSessionAttribute(lan, lan.resourceName, VI_ATTR_SLOT, &slot),
            VISA_STATUS_ATTR_NOT_SUPPORTED);
  ASSERT_EQ(vexsim::vexcore::ReadSessionAttribute(vxi, vxi.resourceName, VI_ATTR_SLOT, &slot), 0);
  EXPECT_EQ(slot, 5);
  char modelName[VEXCORE_TEXT_SIZE] = {};
  ASSERT_EQ(vexsim::vexcore::ReadCarrierAttribute(lan, VEXCORE_ATTR_MODEL_NAME, modelName), 0);
  EXPECT_EQ(std::string(modelName), lan.modelName);
}
