// The marker tools' arithmetic: zone ranges, constant and inverted fills, the pulse train and its
// checks, the zone of a drag and the limits of the pulse-train panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "shell/marker_tools.h"

using namespace wavsmith;
using namespace wavsmith::marker;

namespace {

constexpr double kDt = 0.8e-9;
constexpr int16_t kUntouched = 7;

// N + 1 flags (the one at N included) preset to a value no tool writes.
std::vector<int16_t> Track(uint32_t N) { return std::vector<int16_t>(N + 1, kUntouched); }

}  // namespace

TEST(MarkerZone, RangeOfTheZoneStaysInsideTheSignal) {
  struct Case {
    double start, end;
    uint32_t N;
    int64_t first, end_;
  } cases[] = {
      {0.0, 0.0, 1000, 0, 1001},                  // no zone: the whole signal and the flag at N
      {16 * kDt, 32 * kDt, 1000, 16, 33},         // both edges included
      {16 * kDt, 16 * kDt, 1000, 16, 17},         // a click without a drag: one sample
      {0.0, 5000 * kDt, 1000, 0, 1001},           // a zone dragged past the end stops at N
      {-64 * kDt, 32 * kDt, 1000, 0, 33},         // and past the start at 0
      {2000 * kDt, 3000 * kDt, 1000, 1000, 1001}, // wholly beyond: only the flag at N
      {0.0, 0.0, 0, 0, 0},                        // no signal: nothing
  };
  for (const Case &c : cases) {
    const edit::Range r = ZoneRange(c.start, c.end, kDt, c.N);
    EXPECT_EQ(r.first, c.first) << c.start / kDt << " .. " << c.end / kDt;
    EXPECT_EQ(r.end, c.end_) << c.start / kDt << " .. " << c.end / kDt;
  }
}

TEST(MarkerZone, ConstantAndInversionWriteExactlyTheZone) {
  std::vector<int16_t> f(101, 0);
  const edit::Range r = ZoneRange(16 * kDt, 48 * kDt, kDt, 100);
  FillFlags(f.data(), r, 1);
  for (int i = 0; i <= 100; ++i) EXPECT_EQ(f[i], i >= 16 && i <= 48 ? 1 : 0) << i;
  InvertFlags(f.data(), ZoneRange(0.0, 0.0, kDt, 100));
  for (int i = 0; i <= 100; ++i) EXPECT_EQ(f[i], i >= 16 && i <= 48 ? 0 : 1) << i;
  InvertFlags(f.data(), ZoneRange(0.0, 0.0, kDt, 100));
  for (int i = 0; i <= 100; ++i) EXPECT_EQ(f[i], i >= 16 && i <= 48 ? 1 : 0) << i;
}

TEST(MarkerPulse, ChecksRefuseTrainsThatCannotAdvance) {
  struct Case {
    double P, L;
    PulseCheck want;
  } cases[] = {
      {64 * kDt, 16 * kDt, PulseCheck::kOk},
      {32 * kDt, 16 * kDt, PulseCheck::kOk},          // the minima themselves (0.8 ns in binary)
      {32 * kDt, 32 * kDt, PulseCheck::kOk},          // L = P: ones only
      {64 * kDt, 65 * kDt, PulseCheck::kLengthOverPeriod},
      {31 * kDt, 16 * kDt, PulseCheck::kPeriodTooShort},
      {0.0, 0.0, PulseCheck::kPeriodTooShort},        // an empty panel never advances
      {64 * kDt, 15 * kDt, PulseCheck::kLengthTooShort},
      {64 * kDt, 0.0, PulseCheck::kLengthTooShort},
  };
  for (const Case &c : cases) EXPECT_EQ(CheckPulse(c.P, c.L, kDt), c.want) << c.P / kDt << " " << c.L / kDt;
}

TEST(MarkerPulse, TrainOf48ZerosAnd16OnesOverAZoneOfAThousandPeriods) {
  const uint32_t N = 70000;
  std::vector<int16_t> f = Track(N);
  const double P = 64 * kDt, L = 16 * kDt;
  const double start = 160 * kDt;
  const double end = TrimToPeriods(start, start + 1000 * P + 40 * kDt, P);
  EXPECT_EQ(edit::CeilIndex(end, kDt), 160 + 64000);   // trimmed to whole periods
  const edit::Range r = PulseTrain(f.data(), N, start, end, kDt, P, L);
  EXPECT_EQ(r.first, 160);
  EXPECT_EQ(r.end, 160 + 64000);
  for (int64_t i = 0; i <= N; ++i) {
    const int16_t want = i < 160 || i >= 160 + 64000 ? kUntouched : (i - 160) % 64 < 48 ? 0 : 1;
    ASSERT_EQ(f[i], want) << i;
  }
}

TEST(MarkerPulse, WholeSignalTrainStopsBeforeTheGuardFlagAndLEqualPGivesOnes) {
  const uint32_t N = 1000;   // 15 whole periods and 40 samples of the 16th
  std::vector<int16_t> f = Track(N);
  const edit::Range r = PulseTrain(f.data(), N, 0.0, 0.0, kDt, 64 * kDt, 16 * kDt);
  EXPECT_EQ(r.first, 0);
  EXPECT_EQ(r.end, N);
  for (int64_t i = 0; i < N; ++i) ASSERT_EQ(f[i], i % 64 < 48 ? 0 : 1) << i;
  EXPECT_EQ(f[N], kUntouched);

  std::vector<int16_t> g = Track(N);
  PulseTrain(g.data(), N, 32 * kDt, 320 * kDt, kDt, 32 * kDt, 32 * kDt);
  for (int64_t i = 0; i <= N; ++i) ASSERT_EQ(g[i], i >= 32 && i < 320 ? 1 : kUntouched) << i;

  // A refused train writes nothing.
  std::vector<int16_t> h = Track(N);
  EXPECT_TRUE(PulseTrain(h.data(), N, 0.0, 0.0, kDt, 16 * kDt, 16 * kDt).Empty());
  for (int16_t v : h) ASSERT_EQ(v, kUntouched);
}

TEST(MarkerZone, DragZoneIsSortedConfinedAndOnSixteenSampleBoundaries) {
  struct Case {
    int64_t press, last;
    int64_t start, end;   // sample indices
  } cases[] = {
      {40, 200, 32, 192},
      {200, 40, 32, 192},      // dragged leftwards
      {-50, 100, 0, 96},       // pressed left of the plot area
      {900, 99999, 896, 992},  // dragged past the end: inside 0 .. N - 1 = 999
      {10, 12, 0, 0},          // within the first 16 samples: the zone 0 .. 0 (whole signal)
  };
  for (const Case &c : cases) {
    const Zone z = DragZone(c.press, c.last, 1000, kDt);
    EXPECT_EQ(edit::NearestIndex(z.start, kDt), c.start) << c.press << " " << c.last;
    EXPECT_EQ(edit::NearestIndex(z.end, kDt), c.end) << c.press << " " << c.last;
  }
}

TEST(MarkerZone, PanelLimitsFollowTheZoneAndNeverFallBelowTheMinima) {
  const PulseLimits z = Limits(160 * kDt, 800 * kDt, kDt, 1024 * kDt);
  EXPECT_DOUBLE_EQ(z.increment, 16 * kDt);
  EXPECT_DOUBLE_EQ(z.periodMin, 32 * kDt);
  EXPECT_DOUBLE_EQ(z.lengthMin, 16 * kDt);
  EXPECT_DOUBLE_EQ(z.periodMax, 640 * kDt);
  EXPECT_DOUBLE_EQ(z.lengthMax, 320 * kDt);
  const PulseLimits none = Limits(0.0, 0.0, kDt, 1024 * kDt);   // the tools act on the whole signal
  EXPECT_DOUBLE_EQ(none.periodMax, 1024 * kDt);
  const PulseLimits tiny = Limits(160 * kDt, 160 * kDt, kDt, 1024 * kDt);
  EXPECT_DOUBLE_EQ(tiny.periodMax, tiny.periodMin);
  EXPECT_DOUBLE_EQ(tiny.lengthMax, tiny.lengthMin);
}

namespace {

// The pulse train written period by period, run by run: periods of ceil((P - L) / dt) zeros and
// ceil(L / dt) ones from the zone's first index while a period starts before the zone end, a run
// cut where it reaches the zone's last index.
edit::Range TrainRunByRun(std::vector<int16_t> &f, uint32_t N, double start, double end, double P, double L) {
  const int64_t zeros = edit::CeilIndex(P - L, kDt), ones = edit::CeilIndex(L, kDt);
  int64_t s = 0, before = N, last = static_cast<int64_t>(N) - 1;
  if (!(start == 0.0 && end == 0.0)) {
    s = std::clamp<int64_t>(edit::CeilIndex(start, kDt), 0, N);
    before = std::clamp<int64_t>(edit::CeilIndex(end, kDt), 0, N);
    last = std::clamp<int64_t>(edit::FloorIndex(end, kDt), -1, N);
  }
  const int64_t first = s;
  while (s < before) {
    bool cut = false;
    for (const auto &[count, value] : {std::pair{zeros, 0}, std::pair{ones, 1}}) {
      const int64_t k = std::min(count, last + 1 - s);
      for (int64_t i = 0; i < k; ++i) f[static_cast<std::size_t>(s + i)] = static_cast<int16_t>(value);
      s += std::max<int64_t>(k, 0);
      if (k < count) {
        cut = true;
        break;
      }
    }
    if (cut) break;
  }
  return {first, s};
}

}  // namespace

// The train is written run by run only at its start and copied from there: every kind of period
// (shorter and longer than a copied stretch, ones only, not dividing the zone) must give the
// flags of the run-by-run train, and the stretches handed on must cover exactly what was written.
TEST(MarkerPulse, CopiedTrainEqualsTheTrainWrittenRunByRun) {
  const uint32_t N = 5 * static_cast<uint32_t>(kChunk) + 777;
  struct Case {
    double start, end;   // sample indices; 0 .. 0 is the whole signal
    int64_t P, L;        // samples
  } cases[] = {
      {0, 0, 64, 16},                         // the 48 + 16 train over the whole signal
      {0, 0, 32, 32},                         // ones only
      {0, 0, 4096, 16},                       // a period of one whole stretch
      {0, 0, 4112, 4000},                     // longer than a stretch: runs only
      {0, 0, 7000, 3500},                     //   and not dividing the signal
      {160, 160 + 1000 * 64 / 4, 64, 16},     // a zone inside the signal
      {33, 20033, 80, 48},                    // a zone that is no whole number of periods: cut at its end
      {4095, 3 * 4096 + 1, 48, 16},           // zone edges at stretch boundaries
      {100, 100, 32, 16},                     // a zone of one sample
      {500, 400, 32, 16},                     // a reversed zone writes nothing
      {N - 200, N + 5000, 96, 32},            // a zone past the end stops at N
  };
  for (const Case &c : cases) {
    const double start = c.start * kDt, end = c.end * kDt, P = static_cast<double>(c.P) * kDt,
                 L = static_cast<double>(c.L) * kDt;
    SCOPED_TRACE(testing::Message() << c.start << " .. " << c.end << " P " << c.P << " L " << c.L);
    std::vector<int16_t> want = Track(N), got = Track(N);
    const edit::Range wantRange = TrainRunByRun(want, N, start, end, P, L);
    std::vector<char> handed(N + 1, 0);
    const edit::Range r = PulseTrain(got.data(), N, start, end, kDt, P, L, [&](int64_t a, int64_t b) {
      ASSERT_LT(a, b);
      for (int64_t i = a; i < b; ++i) handed[static_cast<std::size_t>(i)] = 1;
    });
    EXPECT_EQ(r.first, wantRange.first);
    EXPECT_EQ(r.end, wantRange.end);
    ASSERT_EQ(got, want);
    for (int64_t i = 0; i <= N; ++i) ASSERT_EQ(handed[static_cast<std::size_t>(i)], i >= r.first && i < r.end) << i;
  }
}
