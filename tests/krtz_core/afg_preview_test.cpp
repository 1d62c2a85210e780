// The AFG previews against values computed here from their definitions, and the records whose
// values give no drawable preview.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "afg_preview.h"
#include "service.h"

using namespace krtz;

namespace {

constexpr double kPi = 3.14159265358979323846;

SignalRecord Record(int type, double amplitude, double frequency) {
  // All other fields start at zero, so each test sets only what its kind reads.
  SignalRecord r{};
  r.type = type;
  r.amplitude = amplitude;
  r.frequency = frequency;
  return r;
}

TEST(AfgPreview, SineShowsTenCyclesFromTheRecordPhase) {
  SignalRecord r = Record(0, 1.0, 1e6);
  r.phase = 90;
  std::vector<double> samples, envelope;
  const AfgPreview p = ComputeAfgPreview(r, samples, envelope);
  ASSERT_TRUE(p.ok);
  // 1e6 Hz drawn as ten cycles of 720 samples gives 7200 samples.
  EXPECT_EQ(p.count, 7200);
  // 1 / (1e6 * 720) = 1.3889e-9, rounded to whole picoseconds gives 1.389e-9.
  EXPECT_EQ(p.step, 1.389e-9);
  // A peak of 0.5 for amplitude 1, widened by 20 % to 0.6.
  EXPECT_DOUBLE_EQ(p.minimum, -0.6);
  EXPECT_DOUBLE_EQ(p.maximum, 0.6);
  ASSERT_EQ(samples.size(), 7300u);
  // A phase of 90 turns the sine into a cosine; checking every 37th sample covers all ten cycles.
  for (int i = 0; i < 7200; i += 37) EXPECT_NEAR(samples[i], 0.5 * std::cos(2 * kPi * i / 720.0), 1e-9) << i;
  EXPECT_FALSE(p.keying);
}

TEST(AfgPreview, OffsetShiftsSamplesAndRange) {
  SignalRecord r = Record(0, 2.0, 1e3);
  r.offset = 1.0;
  std::vector<double> samples, envelope;
  const AfgPreview p = ComputeAfgPreview(r, samples, envelope);
  ASSERT_TRUE(p.ok);
  // Sample 180 is a quarter of a 720-sample cycle, where amplitude 2 gives e = 1 on top of the
  // offset 1.
  EXPECT_NEAR(samples[180], 2.0, 1e-9);  // a quarter cycle: e + r0
  EXPECT_DOUBLE_EQ(p.minimum, 0.0);      // r0 - e = 0 widens by nothing
  EXPECT_DOUBLE_EQ(p.maximum, 2.4);
}

TEST(AfgPreview, KeyingKeepsItsCarrierForTheDutyAndKeysTheRest) {
  SignalRecord r = Record(1, 1.0, 1e5);
  r.p64 = 1e-3;  // keying period: 100 carrier cycles, the most the preview draws
  r.p80 = 25;
  r.p56 = 1;     // rest (1 - 1) / (1 + 1) = 0
  std::vector<double> samples, envelope;
  const AfgPreview p = ComputeAfgPreview(r, samples, envelope);
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.count, 7200);
  EXPECT_TRUE(p.keying);
  EXPECT_DOUBLE_EQ(p.envelopeOffset, 0.5);
  // 1 + 0.5 + 0 = 1.5, times 1.2 gives 1.8.
  EXPECT_DOUBLE_EQ(p.maximum, 1.8);  // (1 + e + r0) widened by 20 %
  ASSERT_EQ(envelope.size(), 7200u);
  for (int block = 0; block < 2; ++block)
    for (int j = 0; j < 3600; ++j) {
      // The 7200 samples form two blocks of 3600; 25 % of each block, 900 samples, keeps the
      // carrier.
      const int i = block * 3600 + j;
      const double carrier = 0.5 * std::sin(2 * kPi * i / 72.0);  // 100 cycles of 72 samples
      ASSERT_EQ(envelope[i], j < 900 ? 1.0 : 0.0) << i;
      ASSERT_NEAR(samples[i], j < 900 ? carrier : 0.0, 1e-9) << i;
    }
}

TEST(AfgPreview, ModulationKindsFollowTheirFormulas) {
  SignalRecord r = Record(6, 1.0, 1e6);
  r.p64 = 1e4;
  r.p56 = 50;
  std::vector<double> samples, envelope;
  AfgPreview p = ComputeAfgPreview(r, samples, envelope);
  ASSERT_TRUE(p.ok);
  // Two blocks of 1024 samples, each one modulating cycle of 1 / 1e4 s.
  EXPECT_EQ(p.count, 2048);
  EXPECT_EQ(p.step, std::round(1e-4 / 1024 * 1e12) / 1e12);
  const int j = 300;
  const double t = j * p.step;
  EXPECT_NEAR(samples[j], 0.5 * (std::cos(2 * kPi * 1e4 * t) * 0.5 + 1) * std::cos(2 * kPi * 1e6 * t), 1e-9);
  EXPECT_NEAR(samples[1024 + j], samples[j], 1e-9) << "each block is one modulating cycle from t = 0";
  EXPECT_DOUBLE_EQ(p.maximum, 1.2);
  r.type = 7;
  p = ComputeAfgPreview(r, samples, envelope);
  const double wm = 2 * kPi * 1e4;
  // Type 7 shifts the phase by sin(wm t) times the deviation p56 over wm.
  EXPECT_NEAR(samples[j], 0.5 * std::cos(std::sin(wm * t) * 50 / wm + 2 * kPi * 1e6 * t), 1e-9);
}

// The linear FM and sweep blocks stay inside the buffer, each one whole cycle; the linear AM
// steps its amplitude block by block.
TEST(AfgPreview, SteppedKindsStayInsideTheBuffer) {
  // Types 2 and 5 each get a start value in p40 and a modulation time of 1e-3 s, drawn over 7200
  // samples.
  for (int type : {2, 5}) {
    SCOPED_TRACE(type);
    SignalRecord r = Record(type, 1.0, 1e6);
    r.p40 = type == 2 ? 5e5 : 3e6;
    r.p56 = 1e-3;
    std::vector<double> samples, envelope;
    const AfgPreview p = ComputeAfgPreview(r, samples, envelope);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(samples.size(), 7300u);
    EXPECT_EQ(p.step, 1e-3 / 7200 > 0 ? std::round(1e-3 / 7200 * 1e12) / 1e12 : 0);
  }
  SignalRecord r = Record(3, 1.0, 1e6);
  r.p32 = 3.0;
  r.p56 = 1e-3;
  std::vector<double> samples, envelope;
  const AfgPreview p = ComputeAfgPreview(r, samples, envelope);
  ASSERT_TRUE(p.ok);
  EXPECT_DOUBLE_EQ(p.maximum, 1.8);
  double peakFirst = 0, peakLast = 0;
  // Type 3 draws ten blocks of 720 samples; the peak grows by 1/10 per block, from 0.5 in block 0
  // to 1.4 in block 9.
  for (int j = 0; j < 720; ++j) {
    peakFirst = std::max(peakFirst, std::fabs(samples[j]));
    peakLast = std::max(peakLast, std::fabs(samples[9 * 720 + j]));
  }
  EXPECT_NEAR(peakFirst, 0.5, 0.01);
  EXPECT_NEAR(peakLast, 0.5 + 1.0 / 10 * 9, 0.01);
}

// Values that would divide by zero or give blocks outside the buffer draw nothing.
TEST(AfgPreview, ValuesWithoutAPreviewAreRefused) {
  struct Case {
    const char *what;
    int type;
    double frequency, p40, p56, p64;
  };
  // Each row gives type, frequency, p40, p56 and p64, in the order of the Case members.
  const Case cases[] = {
      {"sine at 0 Hz", 0, 0, 0, 0, 0},
      {"keying with less than one carrier cycle", 1, 1e3, 0, 0, 1e-4},
      {"keying period 0", 1, 1e6, 0, 0, 0},
      {"linear FM below 0 Hz", 2, 1e6, 2e6, 1e-3, 0},
      {"linear FM down to 0 Hz", 2, 1e6, 1e6, 1e-3, 0},
      {"sweep from 0 Hz", 5, 0, 1e6, 1e-3, 0},
      {"sweep down to a ten-thousandth: a first block of no sample", 5, 1e6, 100, 1e-3, 0},
      {"modulation time 0", 3, 1e6, 0, 0, 0},
      {"modulating frequency 0", 8, 1e6, 0, 10, 0},
      {"no signal", kTypeNone, 1e6, 0, 1e-3, 1e3},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    SignalRecord r = Record(c.type, 1.0, c.frequency);
    r.p40 = c.p40;
    r.p56 = c.p56;
    r.p64 = c.p64;
    std::vector<double> samples, envelope;
    EXPECT_FALSE(ComputeAfgPreview(r, samples, envelope).ok);
  }
}

TEST(DdsRegister, BytesAndWordsPairUp) {
  const std::array<uint8_t, 8> bytes{1, 2, 3, 4, 5, 6, 7, 8};
  const std::array<uint16_t, 4> words = DdsWordsFromBytes(bytes);
  EXPECT_EQ(words, (std::array<uint16_t, 4>{0x0708, 0x0506, 0x0304, 0x0102}));
  EXPECT_EQ(DdsBytesFromWords(words), bytes);
  // Word 0 fills bytes 6 and 7 high byte first; word 3 fills bytes 0 and 1.
  EXPECT_EQ(DdsBytesFromWords({0xFF00, 0, 0, 0x00AB}), (std::array<uint8_t, 8>{0, 0xAB, 0, 0, 0, 0, 0xFF, 0}));
}

TEST(OutputChecks, TitlesNumberTheCheck) {
  EXPECT_EQ(OutputCheckTitle(3), "Проверка ОК отключен 3");
  // Every one of the five prompts contains the same reference string.
  for (int k = 1; k <= 5; ++k) EXPECT_NE(std::string(OutputCheckPrompt(k)).find("ЖРЛВ.685661.009"), std::string::npos);
}

}  // namespace
