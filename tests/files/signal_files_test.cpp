#include "formats/signal_files.h"

#include <gtest/gtest.h>
#include <csignal>
#include <sys/resource.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <utility>
#include <string>
#include <unistd.h>
#include <vector>

#include "../common/byte_files.h"
#include "../common/cut_input.h"
#include "../common/file_size_limit.h"
#include "../common/hostile_files.h"

namespace fs = std::filesystem;
using namespace formats;

namespace {

const fs::path kFixtures = fs::path(SUITE_SOURCE_DIR) / "tests/files/fixtures";

using suite_test::Slurp;
using suite_test::Spit;

template <class T>
std::string Bytes(T v) {
  std::string s(sizeof v, '\0');
  std::memcpy(s.data(), &v, sizeof v);
  return s;
}

class SignalFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("files_test_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string &name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

// The loaded samples as a plain vector, to compare with the expected ones.
std::vector<float> Values(const sys::LargeArray<float> &samples) { return {samples.begin(), samples.end()}; }

// A loaded signal with recognisable contents, to show that a failed read leaves it alone.
LoadedSignal Sentinel() {
  LoadedSignal s;
  s.layout = Layout::Csv;
  s.samples = {7.0f, 8.0f};
  s.count = 2;
  s.dt = 1.0;
  return s;
}

void ExpectUntouched(const LoadedSignal &s) {
  EXPECT_EQ(s.layout, Layout::Csv);
  EXPECT_EQ(Values(s.samples), (std::vector<float>{7.0f, 8.0f}));
  EXPECT_EQ(s.count, 2u);
  EXPECT_EQ(s.dt, 1.0);
}

// ------------------------------------------------------------ layout by path

TEST(LayoutChoice, SubstringInFixedOrder) {
  struct Case {
    const char *path;
    Layout layout;
  } cases[] = {
      {"/data/sig.wfm", Layout::Wfm},
      {"/data/sig.wfe", Layout::Wfe},
      {"/data/sig.csv", Layout::Csv},
      {"/data/old.wfm/x.csv", Layout::Csv},  // folder names do not count
      {"take1.wfm/export.csv", Layout::Csv},
      {"/data/a.wfe/b.csv/sig", Layout::None},
      {"/data/x.csv/sig.wfe", Layout::Wfe},
      {"/data/sig.wfe.csv", Layout::Wfe},
      {"/data/sig.csv.wfm", Layout::Wfm},
      {"/data/sig.wfe.wfm", Layout::Wfm},
      {"/data/SIG.WFE", Layout::None},  // case-sensitive
      {"/data/sig.txt", Layout::None},
      {"/data/sigwfe", Layout::None},
      {"", Layout::None},
  };
  for (const auto &c : cases) EXPECT_EQ(LayoutOfPath(c.path), c.layout) << c.path;
}

TEST(LayoutChoice, WaveformFilesByTheirEnding) {
  struct Case {
    const char *path;
    Layout layout;
  } cases[] = {
      {"/w/sig.wfe", Layout::Wfe}, {"/w/sig.WFE", Layout::Wfm}, {"/w/sig.wfm", Layout::Wfm},
      {"/w/a.wfe/sig.wfm", Layout::Wfm}, {"/w/sig.wfe.bak", Layout::Wfm}, {".wfe", Layout::Wfe}, {"fe", Layout::Wfm},
  };
  for (const auto &c : cases) EXPECT_EQ(WaveformLayoutOfPath(c.path), c.layout) << c.path;
}

// ------------------------------------------------------------ marker coding

TEST(MarkerCoding, CodedValues) {
  struct Case {
    double x;
    bool m1, m2;
    double stored;
  } cases[] = {
      {0.25, true, false, 16384.25},   {-0.25, true, true, -49152.25}, {0.0, false, true, 32768.0},
      {0.25, false, false, 0.25},      {-0.5, true, false, -16384.5},  {0.75, false, true, 32768.75},
      {-0.0, true, false, 16384.0},  // zero counts as positive
  };
  for (const auto &c : cases) EXPECT_EQ(CodeMarkers(c.x, c.m1, c.m2), c.stored) << c.x;
  // Without markers a sample is stored unchanged, a negative zero too.
  EXPECT_TRUE(std::signbit(CodeMarkers(-0.0, false, false)));
  EXPECT_FALSE(std::signbit(CodeMarkers(-0.0, false, true)));
  // A tiny value next to a marker rounds as the two additions do one after the other.
  const double tiny = std::ldexp(1.0, -40) * 3.0;
  EXPECT_EQ(CodeMarkers(tiny, true, true), (tiny + 16384.0) + 32768.0);
  EXPECT_EQ(CodeMarkers(-tiny, true, true), -((tiny + 16384.0) + 32768.0));
}

TEST(MarkerCoding, DecodedValues) {
  struct Case {
    double stored;
    float value;
    int m1, m2;
  } cases[] = {
      {16384.25, 0.25f, 1, 0},
      {-49152.25, -0.25f, 1, 1},
      {32768.0, 0.0f, 0, 1},
      {0.25, 0.25f, 0, 0},
      {16384.0 + double(0.1f), 0.099609375f, 1, 0},  // rounded to a multiple of 2^-9
      {1.5, 0.5f, 0, 0},                              // an integer part without marker bits is dropped
      {16385.5, 0.5f, 1, 0},
      {-32768.75, -0.75f, 0, 1},
      {65536.0 + 16384.0, 0.0f, 1, 0},  // bits above 15 play no part
  };
  for (const auto &c : cases) {
    const DecodedSample d = DecodeMarkers(float(c.stored));
    EXPECT_EQ(d.value, c.value) << c.stored;
    EXPECT_EQ(d.marker1, c.m1) << c.stored;
    EXPECT_EQ(d.marker2, c.m2) << c.stored;
  }
}

TEST(MarkerCoding, HugeAndNonFiniteSamplesDecodeSafely) {
  for (float v : {3.0e9f, -3.0e38f, INFINITY, -INFINITY, NAN}) {
    const DecodedSample d = DecodeMarkers(v);
    EXPECT_TRUE(d.marker1 == 0 || d.marker1 == 1);
    EXPECT_TRUE(d.marker2 == 0 || d.marker2 == 1);
  }
}

// ------------------------------------------------------------ rate snapping

TEST(RateSnap, PeriodPicksTheNearerRate) {
  struct Case {
    double dt;
    int ring;
    double snapped;
  } cases[] = {
      {4e-10, 1, 4e-10}, {8e-10, 0, 8e-10}, {5e-10, 1, 4e-10}, {1e-9, 0, 8e-10},
      {6e-10, 0, 8e-10}, {5.99e-10, 1, 4e-10}, {0.0, 1, 4e-10}, {1.0, 0, 8e-10},
  };
  for (const auto &c : cases) {
    const SnappedRate r = SnapSamplePeriod(c.dt);
    EXPECT_EQ(r.ringIndex, c.ring) << c.dt;
    EXPECT_DOUBLE_EQ(r.dt, c.snapped) << c.dt;
    EXPECT_DOUBLE_EQ(r.frequency * r.dt, 1.0) << c.dt;
  }
  // A period that is no number takes the faster rate rather than none.
  EXPECT_EQ(SnapSamplePeriod(std::nan("")).ringIndex, 1);
}

TEST(RateSnap, RingValueGivesRatePeriodTextAndFrequencyLimit) {
  struct Case {
    int ring;
    int index;
    double frequency, dt;
    const char *text;
    double frequencyMax;
  } cases[] = {
      {0, 0, 1.25e9, 8e-10, "0.8E-9", 5e8},
      {1, 1, 2.5e9, 4e-10, "0.4E-9", 1e9},
      {7, 0, 1.25e9, 8e-10, "0.8E-9", 5e8},  // no such item: the first
  };
  for (const auto &c : cases) {
    const SamplingRate r = SamplingRateOfRing(c.ring);
    EXPECT_EQ(r.ringIndex, c.index) << c.ring;
    EXPECT_EQ(r.frequency, c.frequency) << c.ring;
    EXPECT_DOUBLE_EQ(r.dt, c.dt) << c.ring;
    EXPECT_STREQ(r.periodText, c.text) << c.ring;
    EXPECT_EQ(r.componentFrequencyMax, c.frequencyMax) << c.ring;
  }
}

// ------------------------------------------------------------ byte-exact writers

struct Fixture {
  const char *file;
  std::vector<float> samples;
  double dt;
  int32_t colour;
  int32_t markers;
  std::vector<int16_t> m1, m2;
};

const std::vector<Fixture> &Fixtures() {
  static const std::vector<Fixture> f = {
      {"empty.wfm", {}, 8e-10, 0xFFFFFF, 0, {}, {}},
      {"empty.wfe", {}, 8e-10, 0xFFFFFF, 0, {}, {}},
      {"empty.csv", {}, 8e-10, 0xFFFFFF, 0, {}, {}},
      {"few.wfm", {0.5f, -0.25f, 0.1f, -3.0f}, 4e-10, 0x0000FF, 0, {}, {}},
      {"markers.wfe", {0.25f, -0.25f, 0.0f, 0.25f, -0.5f}, 4e-10, 0, 1, {1, 1, 0, 0, 1}, {0, 1, 1, 0, 0}},
      {"plain.wfe", {0.25f, -0.75f, 1.5f}, 8e-10, 0, 0, {1, 1, 1}, {1, 1, 1}},  // flag 0: tracks not stored
      {"few.csv", {-0.123456f, 0.5f, 2.0f, -0.000001f}, 4e-10, 0x0000FF, 0, {}, {}},
  };
  return f;
}

TEST_F(SignalFiles, WritersMatchTheFixturesByteForByte) {
  for (const Fixture &f : Fixtures()) {
    SignalView v;
    v.samples = f.samples.data();
    v.count = uint32_t(f.samples.size());
    v.dt = f.dt;
    v.plotColour = f.colour;
    v.markersPresent = f.markers;
    v.marker1 = f.m1.data();
    v.marker2 = f.m2.data();
    const std::string out = Path(std::string("out_") + f.file);
    ASSERT_TRUE(WriteSignalFile(out, v)) << f.file;
    EXPECT_EQ(Slurp(out), Slurp(kFixtures / f.file)) << f.file;
  }
}

TEST_F(SignalFiles, EmptySignalSizes) {
  EXPECT_EQ(fs::file_size(kFixtures / "empty.wfm"), 48u);
  EXPECT_EQ(fs::file_size(kFixtures / "empty.wfe"), 12u);
  EXPECT_EQ(fs::file_size(kFixtures / "empty.csv"), 576u);
}

TEST_F(SignalFiles, CsvColourIsUpperCaseHexWithoutLeadingZeros) {
  struct Case {
    int32_t colour;
    const char *text;
  } cases[] = {{0x0000FF, "FF;"}, {0xFFFFFF, "FFFFFF;"}, {0x00A0B0, "A0B0;"}, {0, "0;"}};
  for (const auto &c : cases) {
    SignalView v;
    v.plotColour = c.colour;
    const std::string out = Path("colour.csv");
    ASSERT_TRUE(WriteSignalFile(out, v));
    const std::string bytes = Slurp(out);
    ASSERT_EQ(bytes.size(), 576u);
    EXPECT_EQ(bytes.substr(6 * 64, std::strlen(c.text)), c.text) << c.colour;
  }
}

// ------------------------------------------------------------ readers

TEST_F(SignalFiles, ReadWfmFixture) {
  LoadedSignal s;
  ASSERT_TRUE(ReadSignalFile((kFixtures / "few.wfm").string(), {}, s));
  EXPECT_EQ(s.layout, Layout::Wfm);
  EXPECT_EQ(s.count, 4u);
  EXPECT_EQ(Values(s.samples), (std::vector<float>{0.5f, -0.25f, 0.1f, -3.0f}));
  EXPECT_TRUE(s.hasDt);
  EXPECT_EQ(s.dt, 4e-10);
  EXPECT_TRUE(s.hasPlotColour);
  EXPECT_EQ(s.plotColour, 0x0000FF);
  EXPECT_FALSE(s.hasMarkersFlag);
}

TEST_F(SignalFiles, ReadWfeFixtureWithMarkers) {
  LoadedSignal s;
  ASSERT_TRUE(ReadSignalFile((kFixtures / "markers.wfe").string(), {}, s));
  EXPECT_EQ(s.layout, Layout::Wfe);
  EXPECT_EQ(s.count, 5u);
  EXPECT_EQ(Values(s.samples), (std::vector<float>{0.25f, -0.25f, 0.0f, 0.25f, -0.5f}));
  EXPECT_EQ(s.dt, 4e-10);
  EXPECT_TRUE(s.hasMarkersFlag);
  EXPECT_EQ(s.markersPresent, 1);
  EXPECT_EQ(s.marker1, (std::vector<int16_t>{1, 1, 0, 0, 1}));
  EXPECT_EQ(s.marker2, (std::vector<int16_t>{0, 1, 1, 0, 0}));
  EXPECT_FALSE(s.hasPlotColour);
}

TEST_F(SignalFiles, ReadWfeWithoutFlagKeepsIntegerParts) {
  LoadedSignal s;
  ASSERT_TRUE(ReadSignalFile((kFixtures / "plain.wfe").string(), {}, s));
  EXPECT_EQ(Values(s.samples), (std::vector<float>{0.25f, -0.75f, 1.5f}));
  EXPECT_EQ(s.markersPresent, 0);
  EXPECT_TRUE(s.marker1.empty());
  EXPECT_TRUE(s.marker2.empty());
}

TEST_F(SignalFiles, ReadCsvFixtureTakesTheCallersCount) {
  LoadedSignal s;
  ReadOptions o;
  o.csvSampleCount = 4;
  ASSERT_TRUE(ReadSignalFile((kFixtures / "few.csv").string(), o, s));
  EXPECT_EQ(s.layout, Layout::Csv);
  EXPECT_EQ(Values(s.samples), (std::vector<float>{-0.12346f, 0.5f, 2.0f, -0.0f}));
  EXPECT_FALSE(s.hasDt);
  EXPECT_FALSE(s.hasPlotColour);
  EXPECT_FALSE(s.hasMarkersFlag);
  // Fewer than the file holds: exactly that many, the rest ignored.
  o.csvSampleCount = 2;
  ASSERT_TRUE(ReadSignalFile((kFixtures / "few.csv").string(), o, s));
  EXPECT_EQ(Values(s.samples), (std::vector<float>{-0.12346f, 0.5f}));
}

TEST_F(SignalFiles, WfeSampleCountComesFromTheSizeAndACutSampleIsReported) {
  const std::string base = Slurp(kFixtures / "markers.wfe");  // 12 + 5 x 8
  struct Case {
    std::size_t size;
    uint32_t count;        // samples read from a whole file
    const char *cutEn;     // the message of a file cut inside a sample
  } cases[] = {{12 + 40, 5, nullptr},
               {12 + 32, 4, nullptr},
               {12, 0, nullptr},
               {12 + 40 + 5, 0, "it holds only 5 of the 8 bytes of sample 6."},
               {12 + 32 + 7, 0, "it holds only 7 of the 8 bytes of sample 5."},
               {12 + 1, 0, "it holds only 1 of the 8 bytes of sample 1."}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.size);
    std::string bytes = base;
    bytes.resize(c.size, '\x55');
    Spit(Path("s.wfe"), bytes);
    LoadedSignal s = Sentinel();
    const FileResult r = ReadSignalFile(Path("s.wfe"), {}, s);
    if (c.cutEn) {
      EXPECT_EQ(r.problem, Problem::SamplesTruncated);
      EXPECT_NE(r.textEn.find(c.cutEn), std::string::npos) << r.textEn;
      EXPECT_EQ(r.textRu.rfind("Ошибка чтения файла!", 0), 0u) << r.textRu;
      EXPECT_NE(r.textRu.find("файл обрезан"), std::string::npos) << r.textRu;
      ExpectUntouched(s);
      continue;
    }
    ASSERT_TRUE(r) << r.textEn;
    EXPECT_EQ(s.count, c.count);
    EXPECT_EQ(s.samples.size(), c.count);
    EXPECT_EQ(s.marker1.size(), c.count);
  }
}

TEST_F(SignalFiles, MultiChannelWfmChannelChoice) {
  // Three channels of two samples, one block after the other.
  std::string bytes = Bytes<int32_t>(3) + Bytes<uint32_t>(2) + Bytes<double>(8e-10) + Bytes<int32_t>(8) +
                      Bytes<double>(0.5) + Bytes<double>(0.0) + Bytes<double>(0.0) + Bytes<int32_t>(0x123456);
  for (double x : {0.1, 0.2, 1.1, 1.2, 2.1, 2.2}) bytes += Bytes(x);
  Spit(Path("m.wfm"), bytes);
  WfmHeader h;
  ASSERT_TRUE(ReadWfmHeaderFile(Path("m.wfm"), h));
  EXPECT_EQ(h.channelCount, 3);
  EXPECT_EQ(h.sampleCount, 2u);
  EXPECT_EQ(h.plotColour, 0x123456);
  struct Case {
    int channel;
    bool ok;
    std::vector<float> samples;
  } cases[] = {{1, true, {0.1f, 0.2f}}, {2, true, {1.1f, 1.2f}}, {3, true, {2.1f, 2.2f}}, {0, false, {}}, {4, false, {}}};
  for (const auto &c : cases) {
    LoadedSignal s = Sentinel();
    ReadOptions o;
    o.wfmChannel = c.channel;
    const FileResult r = ReadSignalFile(Path("m.wfm"), o, s);
    EXPECT_EQ(r.ok(), c.ok) << c.channel;
    if (c.ok) {
      EXPECT_EQ(Values(s.samples), c.samples) << c.channel;
      EXPECT_EQ(s.channelCount, 3);
    } else {
      EXPECT_EQ(r.problem, Problem::BadChannel);
      ExpectUntouched(s);
    }
  }
  // A header that claims more samples than the editor holds is refused by the header
  // reader already, before anyone is asked for a channel; a streaming reader may allow more.
  std::string huge = bytes;
  const uint32_t tooMany = 5000010;
  std::memcpy(huge.data() + 4, &tooMany, 4);
  Spit(Path("huge.wfm"), huge);
  EXPECT_EQ(ReadWfmHeaderFile(Path("huge.wfm"), h).problem, Problem::TooManySamples);
  EXPECT_EQ(h.sampleCount, 2u);  // the header of the earlier file is kept
  ASSERT_TRUE(ReadWfmHeaderFile(Path("huge.wfm"), h, 8388608));
  EXPECT_EQ(h.sampleCount, 5000010u);
  // A file that holds only the first channel's block cannot deliver the second.
  bytes.resize(48 + 16);
  Spit(Path("m.wfm"), bytes);
  LoadedSignal s = Sentinel();
  ReadOptions o;
  o.wfmChannel = 2;
  EXPECT_EQ(ReadSignalFile(Path("m.wfm"), o, s).problem, Problem::SamplesTruncated);
  ExpectUntouched(s);
}

// ------------------------------------------------------------ round trips

TEST_F(SignalFiles, RoundTrips) {
  std::mt19937 rng(12345);
  std::uniform_real_distribution<float> u(-0.99f, 0.99f);
  for (uint32_t n : {0u, 1u, 17u, 131072u + 5u, 300000u}) {
    std::vector<float> x(n);
    std::vector<int16_t> m1(n), m2(n);
    for (uint32_t i = 0; i < n; ++i) {
      x[i] = u(rng);
      m1[i] = int16_t(rng() & 1);
      m2[i] = int16_t(rng() % 3 == 0);
    }
    SignalView v{x.data(), n, 4e-10, 0x00FF00, 1, m1.data(), m2.data()};
    ReadOptions o;
    o.csvSampleCount = n;

    // .wfm and an unflagged .wfe give every sample back exactly.
    for (const char *name : {"r.wfm", "r.wfe"}) {
      SignalView plain = v;
      plain.markersPresent = 0;
      ASSERT_TRUE(WriteSignalFile(Path(name), plain));
      LoadedSignal s;
      ASSERT_TRUE(ReadSignalFile(Path(name), o, s)) << name;
      EXPECT_EQ(Values(s.samples), x) << name << " " << n;
      EXPECT_EQ(s.dt, 4e-10);
    }
    // A flagged .wfe gives the markers back exactly, the values within the step of the coded magnitude.
    ASSERT_TRUE(WriteSignalFile(Path("m.wfe"), v));
    LoadedSignal s;
    ASSERT_TRUE(ReadSignalFile(Path("m.wfe"), o, s));
    ASSERT_EQ(s.count, n);
    EXPECT_EQ(s.marker1, m1);
    EXPECT_EQ(s.marker2, m2);
    // Taken packed: the same samples, and tracks that unpack to the same flags.
    {
      ReadOptions packed = o;
      packed.packedMarkers = true;
      LoadedSignal p;
      ASSERT_TRUE(ReadSignalFile(Path("m.wfe"), packed, p));
      EXPECT_EQ(Values(p.samples), Values(s.samples));
      EXPECT_TRUE(p.marker1.empty() && p.marker2.empty());
      ASSERT_EQ(p.markerBits1.size(), PackedMarkerBytes(n));
      ASSERT_EQ(p.markerBits2.size(), PackedMarkerBytes(n));
      std::vector<int16_t> u1(n, 7), u2(n, 7);
      UnpackMarkerBits(p.markerBits1.data(), 0, n, u1.data());
      UnpackMarkerBits(p.markerBits2.data(), 0, n, u2.data());
      EXPECT_EQ(u1, m1);
      EXPECT_EQ(u2, m2);
    }
    for (uint32_t i = 0; i < n; ++i) {
      const double step = m2[i] ? 1.0 / 256 : m1[i] ? 1.0 / 512 : 0.0;
      ASSERT_LE(std::fabs(double(s.samples[i]) - double(x[i])), step / 2) << i;
      if (x[i] != 0.0f && std::fabs(x[i]) > step) {
        ASSERT_EQ(std::signbit(s.samples[i]), std::signbit(x[i])) << i;
      }
    }
    // .csv: five decimals.
    ASSERT_TRUE(WriteSignalFile(Path("r.csv"), v));
    EXPECT_EQ(fs::file_size(Path("r.csv")), 64u * (9 + n));
    ASSERT_TRUE(ReadSignalFile(Path("r.csv"), o, s));
    ASSERT_EQ(s.samples.size(), n);
    for (uint32_t i = 0; i < n; ++i) ASSERT_NEAR(s.samples[i], x[i], 5.1e-6) << i;
  }
}

// Any stretch of a packed track unpacks to its own flags and writes nothing outside it: starts
// and ends inside a byte, whole bytes, stretches shorter than one vector step.
TEST(MarkerBits, UnpackWritesExactlyTheStretch) {
  const std::size_t n = 203;
  std::vector<int16_t> flags(n);
  std::mt19937 rng(7);
  for (int16_t &f : flags) f = int16_t(rng() & 1);
  std::vector<uint8_t> bits(PackedMarkerBytes(n), 0);
  for (std::size_t i = 0; i < n; ++i) bits[i / 8] = uint8_t(bits[i / 8] | (flags[i] << (i % 8)));
  const std::pair<std::size_t, std::size_t> stretches[] = {{0, n}, {0, 16}, {8, 200}, {3, 5}, {5, 77}, {16, 32},
                                                           {190, n}, {64, 64}, {1, 2}};
  for (const auto &[first, end] : stretches) {
    std::vector<int16_t> out(n + 2, -1);
    UnpackMarkerBits(bits.data(), first, end, out.data());
    for (std::size_t i = 0; i < n + 2; ++i)
      ASSERT_EQ(out[i], i >= first && i < end ? flags[i] : -1) << first << " .. " << end << " at " << i;
    // The variant that writes past the cache, with the flags at every offset from a multiple of
    // 32 bytes (the streamed part needs one).
    for (std::size_t shift = 0; shift < 16; ++shift) {
      alignas(32) int16_t storage[n + 2 + 16];
      int16_t *at = storage + shift;
      std::fill(at, at + n + 2, int16_t(-1));
      UnpackMarkerBitsUncached(bits.data(), first, end, at);
      for (std::size_t i = 0; i < n + 2; ++i)
        ASSERT_EQ(at[i], i >= first && i < end ? flags[i] : -1)
            << first << " .. " << end << " at " << i << ", shifted by " << shift;
    }
  }
}

TEST_F(SignalFiles, FlaggedWfeExamples) {
  // 0.1 with marker 1 comes back as 0.099609375; 1.5 without markers as 0.5.
  const std::vector<float> x = {0.1f, 1.5f};
  const std::vector<int16_t> m1 = {1, 0}, m2 = {0, 0};
  SignalView v{x.data(), 2, 8e-10, 0, 1, m1.data(), m2.data()};
  ASSERT_TRUE(WriteSignalFile(Path("e.wfe"), v));
  LoadedSignal s;
  ASSERT_TRUE(ReadSignalFile(Path("e.wfe"), {}, s));
  EXPECT_EQ(Values(s.samples), (std::vector<float>{0.099609375f, 0.5f}));
  EXPECT_EQ(s.marker1, (std::vector<int16_t>{1, 0}));
  EXPECT_EQ(s.marker2, (std::vector<int16_t>{0, 0}));
}

// The samples a ".wfe" with markers cannot give back are those that, written and read through
// the real file, come back further off than the coding's rounding.
TEST_F(SignalFiles, MarkerCodingLossesAreTheSamplesThatComeBackChanged) {
  const struct {
    float x;
    int16_t m1, m2;
    bool lost;
  } cases[] = {
      {0.5f, 1, 0, false},       {-0.75f, 1, 1, false},    {0.999f, 0, 0, false},  {0.999f, 1, 0, false},
      {1.0066f, 0, 0, true},     {1.0f, 0, 1, true},       {-1.5f, 1, 1, true},    {0.9995f, 1, 0, true},
      {-0.9998f, 0, 1, true},    {0.0f, 0, 0, false},      {16384.5f, 0, 0, true},
  };
  std::vector<float> x;
  std::vector<int16_t> m1, m2;
  for (const auto &c : cases) {
    x.push_back(c.x);
    m1.push_back(c.m1);
    m2.push_back(c.m2);
  }
  const uint32_t n = static_cast<uint32_t>(x.size());
  SignalView v{x.data(), n, 8e-10, 0, 1, m1.data(), m2.data()};
  ASSERT_TRUE(WriteSignalFile(Path("loss.wfe"), v));
  LoadedSignal back;
  ASSERT_TRUE(ReadSignalFile(Path("loss.wfe"), {}, back));
  uint64_t lost = 0;
  for (uint32_t i = 0; i < n; ++i) {
    SCOPED_TRACE(cases[i].x);
    const bool cameBackChanged = !(std::fabs(back.samples[i] - cases[i].x) <= 1.0 / 256);
    EXPECT_EQ(cameBackChanged, cases[i].lost);
    EXPECT_EQ(CountMarkerCodingLosses(v, i, i + 1), cases[i].lost ? 1u : 0u);
    lost += cases[i].lost;
  }
  EXPECT_EQ(CountMarkerCodingLosses(v, 0, n), lost);
  EXPECT_EQ(CountMarkerCodingLosses(v, 0, n + 100), lost);   // stops at the signal's end
}

TEST_F(SignalFiles, FlaggedWfeWithHugeOrNonFiniteSamples) {
  // A block holding values beyond 2^31 or not finite decodes its ordinary samples as usual.
  std::string bytes = Bytes<int32_t>(1) + Bytes<double>(8e-10);
  for (double v : {16384.25, -3.0e10, std::nan(""), -49152.5, 1.0 / 0.0}) bytes += Bytes(v);
  Spit(Path("huge.wfe"), bytes);
  LoadedSignal s;
  ASSERT_TRUE(ReadSignalFile(Path("huge.wfe"), {}, s));
  ASSERT_EQ(s.count, 5u);
  EXPECT_EQ(s.samples[0], 0.25f);
  EXPECT_EQ(s.marker1[0], 1);
  EXPECT_EQ(s.marker2[0], 0);
  EXPECT_EQ(s.samples[1], 0.0f);  // a whole number: no fraction left
  EXPECT_EQ(s.samples[3], -0.5f);
  EXPECT_EQ(s.marker1[3], 1);
  EXPECT_EQ(s.marker2[3], 1);
  for (int16_t f : s.marker1) EXPECT_TRUE(f == 0 || f == 1);
}

// Every sample of a flagged file decodes as DecodeMarkers decodes it alone, whatever its place in
// a block (narrowed and decoded sixteen at a time in vector code, the rest one by one): signs,
// negative zero, values around the flag bits and the float grid's coarse end, fractions lost to
// single precision, values that round to another float as they are narrowed, and magnitudes of
// 2^31 and more or not numbers, which send the sixteen around them through the one-sample rule,
// among sixteens that are not sent. Tracks as flags and as packed bits alike.
TEST_F(SignalFiles, FlaggedWfeDecodesEverySampleAsTheOneSampleRule) {
  std::vector<double> raw;
  for (double base : {0.0, 16384.0, 32768.0, 49152.0, 65536.0 + 16384.0, 8388608.0, 16777215.0, 16777216.0 + 49152.0,
                      1073741824.0 + 32768.0, 2147483520.0})
    for (double frac : {0.0, 0.25, 0.5, 0.999999, 1e-9, 0.1})
      for (double sign : {1.0, -1.0}) raw.push_back(sign * (base + frac));
  raw.push_back(-0.0);
  // Doubles between two floats: narrowing rounds them, and the flags are those of the float.
  for (double v : {16384.0 + 0x1p-30, -(32768.0 - 0x1p-40), 49151.99999999, 1.0 - 0x1p-60, -0x1p-160})
    raw.push_back(v);
  // At the first sample, inside and at the ends of later sixteens, and in the last, partial one
  // (the file holds 133 samples: eight sixteens and five).
  const double inf = std::numeric_limits<double>::infinity();
  const std::pair<std::size_t, double> odd[] = {{0, 2147483648.0 + 16384.0}, {13, -3.0e10},  {16, std::nan("")},
                                                {47, -inf},                  {48, 4294967296.0 + 49152.5},
                                                {90, inf},                   {raw.size() - 1, -2147483904.0}};
  for (const auto &[at, v] : odd) raw.insert(raw.begin() + static_cast<std::ptrdiff_t>(at), v);
  ASSERT_EQ(raw.size(), 133u);
  std::string bytes = Bytes<int32_t>(1) + Bytes<double>(8e-10);
  for (double v : raw) bytes += Bytes(v);
  Spit(Path("rule.wfe"), bytes);
  for (bool packed : {false, true}) {
    SCOPED_TRACE(packed ? "packed tracks" : "tracks of flags");
    ReadOptions options;
    options.packedMarkers = packed;
    LoadedSignal s;
    ASSERT_TRUE(ReadSignalFile(Path("rule.wfe"), options, s));
    ASSERT_EQ(s.count, raw.size());
    std::vector<int16_t> m1(raw.size()), m2(raw.size());
    if (packed) {
      UnpackMarkerBits(s.markerBits1.data(), 0, raw.size(), m1.data());
      UnpackMarkerBits(s.markerBits2.data(), 0, raw.size(), m2.data());
    } else {
      m1.assign(s.marker1.begin(), s.marker1.end());
      m2.assign(s.marker2.begin(), s.marker2.end());
    }
    for (std::size_t i = 0; i < raw.size(); ++i) {
      const DecodedSample d = DecodeMarkers(float(raw[i]));
      ASSERT_EQ(std::memcmp(&s.samples[i], &d.value, sizeof(float)), 0) << i << ": " << raw[i];
      ASSERT_EQ(m1[i], d.marker1) << i << ": " << raw[i];
      ASSERT_EQ(m2[i], d.marker2) << i << ": " << raw[i];
    }
  }
}

// Every sample of a flagged file is coded as CodeMarkers codes it alone, whatever its place in
// the file (four at a time in vector code, the rest one by one): signs, zeros of both signs,
// subnormal, huge and non-finite values, with every pair of flags, a flag other than 1 counting
// as set.
TEST_F(SignalFiles, FlaggedWfeCodesEverySampleAsTheOneSampleRule) {
  const float values[] = {0.0f, -0.0f, 0.25f, -0.25f, 0.999999f, -0.999999f, 1e-40f, -1e-40f, 1.5f,
                          -16384.5f, 3.0e9f, -3.0e38f, INFINITY, -INFINITY, NAN, -NAN, 49152.0f};
  const int16_t flags[][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 0}, {0, -1}};
  std::vector<float> x;
  std::vector<int16_t> m1, m2;
  for (float v : values)
    for (const auto &f : flags) {
      x.push_back(v);
      m1.push_back(f[0]);
      m2.push_back(f[1]);
    }
  const uint32_t n = uint32_t(x.size());
  ASSERT_NE(n % 4, 0u);   // some samples are left to the one-by-one loop
  ASSERT_TRUE(WriteSignalFile(Path("coded.wfe"), SignalView{x.data(), n, 8e-10, 0, 1, m1.data(), m2.data()}));
  const std::string bytes = Slurp(Path("coded.wfe"));
  ASSERT_EQ(bytes.size(), kWfeHeaderSize + n * sizeof(double));
  for (uint32_t i = 0; i < n; ++i) {
    const double want = CodeMarkers(double(x[i]), m1[i] != 0, m2[i] != 0);
    ASSERT_EQ(std::memcmp(bytes.data() + kWfeHeaderSize + i * sizeof(double), &want, sizeof want), 0)
        << i << ": " << x[i] << " with flags " << m1[i] << ", " << m2[i];
  }
}

// ------------------------------------------------------------ bad input

TEST_F(SignalFiles, BadFilesAreRefusedAndChangeNothing) {
  const std::string wfm = Slurp(kFixtures / "few.wfm");
  const std::string csv = Slurp(kFixtures / "few.csv");
  auto withCount = [&](uint32_t n) {
    std::string b = wfm;
    std::memcpy(b.data() + 4, &n, 4);
    return b;
  };
  auto csvWithRecord = [&](int sample, const std::string &text) {
    std::string b = csv;
    std::string rec = text;
    rec.resize(64, ' ');
    b.replace((9 + std::size_t(sample)) * 64, 64, rec);
    return b;
  };
  struct Case {
    const char *name;
    std::string bytes;
    uint32_t csvCount;
    Problem problem;
  } cases[] = {
      {"cut_header.wfm", wfm.substr(0, 20), 0, Problem::HeaderTruncated},
      {"zero.wfm", "", 0, Problem::HeaderTruncated},
      {"cut_samples.wfm", wfm.substr(0, 48 + 8 * 3 + 4), 0, Problem::SamplesTruncated},
      {"claims_more.wfm", withCount(5), 0, Problem::SamplesTruncated},
      {"claims_too_many.wfm", withCount(5000010), 0, Problem::TooManySamples},
      {"claims_huge.wfm", withCount(0xFFFFFFFFu), 0, Problem::TooManySamples},
      {"short.wfe", std::string(11, '\0'), 0, Problem::HeaderTruncated},
      {"empty.wfe", "", 0, Problem::HeaderTruncated},
      {"cut_header.csv", csv.substr(0, 9 * 64 - 1), 0, Problem::HeaderTruncated},
      {"cut_samples.csv", csv.substr(0, 11 * 64 + 30), 4, Problem::SamplesTruncated},
      {"few_records.csv", csv, 5, Problem::SamplesTruncated},
      {"bad_number.csv", csvWithRecord(2, std::string("0.5x\n", 5)), 4, Problem::BadNumber},
      {"comma.csv", csvWithRecord(1, std::string("0,5\n", 4)), 4, Problem::BadNumber},
      {"blank.csv", csvWithRecord(3, std::string("\n", 1)), 4, Problem::BadNumber},
      {"no_line_end.csv", csvWithRecord(0, std::string(64, '1')), 4, Problem::BadRecord},
      // numbers a double holds but a single-precision sample does not
      {"beyond_float.csv", csvWithRecord(1, std::string("3.5e38\n", 7)), 4, Problem::BadNumber},
      {"beyond_double.csv", csvWithRecord(1, std::string("1e400\n", 6)), 4, Problem::BadNumber},
      {"negative_beyond.csv", csvWithRecord(3, std::string("-3.5e38\n", 8)), 4, Problem::BadNumber},
      {"inf.csv", csvWithRecord(0, std::string("inf\n", 4)), 4, Problem::BadNumber},
      {"nan.csv", csvWithRecord(2, std::string("nan\n", 4)), 4, Problem::BadNumber},
  };
  for (const auto &c : cases) {
    Spit(Path(c.name), c.bytes);
    LoadedSignal s = Sentinel();
    ReadOptions o;
    o.csvSampleCount = c.csvCount;
    const FileResult r = ReadSignalFile(Path(c.name), o, s);
    EXPECT_EQ(r.problem, c.problem) << c.name;
    ExpectUntouched(s);
    // The message names the file in both languages, under the editor's read-error line.
    EXPECT_NE(r.textEn.find(Path(c.name)), std::string::npos) << r.textEn;
    EXPECT_NE(r.textRu.find(Path(c.name)), std::string::npos) << r.textRu;
    EXPECT_EQ(r.textEn.rfind("Error reading file\n", 0), 0u) << r.textEn;
    EXPECT_EQ(r.textRu.rfind("Ошибка чтения файла!\n", 0), 0u) << r.textRu;
    EXPECT_EQ(r.Title(1), "ERROR");
    EXPECT_EQ(r.Title(0), "ОШИБКА");
  }
}

TEST_F(SignalFiles, BadNumberMessageShowsTheRecordAndText) {
  std::string csv = Slurp(kFixtures / "few.csv");
  std::memcpy(csv.data() + 10 * 64, "abc\n", 4);
  Spit(Path("b.csv"), csv);
  LoadedSignal s;
  ReadOptions o;
  o.csvSampleCount = 4;
  const FileResult r = ReadSignalFile(Path("b.csv"), o, s);
  EXPECT_EQ(r.problem, Problem::BadNumber);
  EXPECT_NE(r.textEn.find("record 11"), std::string::npos) << r.textEn;
  EXPECT_NE(r.textEn.find("\"abc\""), std::string::npos) << r.textEn;
}

TEST_F(SignalFiles, ShortCsvMessageSaysWhatThePointCountAsks) {
  // few.csv holds 4 sample records; the editor asks for as many as its point count.
  const std::string csv = Slurp(kFixtures / "few.csv");
  Spit(Path("few.csv"), csv);
  Spit(Path("cut.csv"), csv.substr(0, 11 * 64 + 30));   // two whole records and a part
  struct Case {
    const char *name;
    uint32_t count;
    const char *en;
    const char *ru;
  } cases[] = {
      {"few.csv", 1024, "the point count asks for 1024 sample records and the file holds 4.",
       "количество точек требует 1024 записей отсчётов, а в файле их 4."},
      {"cut.csv", 4, "the point count asks for 4 sample records and the file holds 2.",
       "количество точек требует 4 записей отсчётов, а в файле их 2."},
  };
  for (const Case &c : cases) {
    LoadedSignal s;
    ReadOptions o;
    o.csvSampleCount = c.count;
    const FileResult r = ReadSignalFile(Path(c.name), o, s);
    EXPECT_EQ(r.problem, Problem::SamplesTruncated) << c.name;
    EXPECT_NE(r.textEn.find(c.en), std::string::npos) << r.textEn;
    EXPECT_NE(r.textRu.find(c.ru), std::string::npos) << r.textRu;
  }
}

TEST_F(SignalFiles, CsvNumbersAsACReaderTakesThem) {
  std::string csv = Slurp(kFixtures / "few.csv");
  const char *texts[] = {" +0.25 \r\n", "1e-3\n", "-.5\n", "7\n"};
  for (int i = 0; i < 4; ++i) {
    std::string rec(texts[i]);
    rec.resize(64, ' ');
    csv.replace((9 + std::size_t(i)) * 64, 64, rec);
  }
  Spit(Path("c.csv"), csv);
  LoadedSignal s;
  ReadOptions o;
  o.csvSampleCount = 4;
  ASSERT_TRUE(ReadSignalFile(Path("c.csv"), o, s));
  EXPECT_EQ(Values(s.samples), (std::vector<float>{0.25f, 0.001f, -0.5f, 7.0f}));
}

TEST_F(SignalFiles, OversizedWfeIsRefused) {
  // A sparse file one sample longer than the editor holds.
  const std::string p = Path("big.wfe");
  Spit(p, Slurp(kFixtures / "markers.wfe"));
  fs::resize_file(p, 12 + 8ull * 5000010);
  LoadedSignal s = Sentinel();
  EXPECT_EQ(ReadSignalFile(p, {}, s).problem, Problem::TooManySamples);
  ExpectUntouched(s);
  WfeHeader h;
  EXPECT_EQ(ReadWfeHeaderFile(p, h).problem, Problem::TooManySamples);
  // A streaming reader may allow more.
  ASSERT_TRUE(ReadWfeHeaderFile(p, h, 8388608));
  EXPECT_EQ(h.sampleCount, 5000010u);
  // The largest signal itself is accepted.
  fs::resize_file(p, 12 + 8ull * 5000009 + 3);
  ASSERT_TRUE(ReadWfeHeaderFile(p, h));
  EXPECT_EQ(h.sampleCount, 5000009u);
  EXPECT_EQ(h.markersFlag, 1);
}

TEST_F(SignalFiles, HeaderReadersLeaveTheStreamAtTheFirstSample) {
  FileInput wfe((kFixtures / "markers.wfe").string());
  WfeHeader he;
  ASSERT_TRUE(ReadWfeHeader(wfe, "markers.wfe", he));
  EXPECT_EQ(he.markersFlag, 1);
  EXPECT_EQ(he.dt, 4e-10);
  EXPECT_EQ(he.sampleCount, 5u);
  double first = 0;
  ASSERT_EQ(wfe.Read(&first, 8), 8);
  EXPECT_EQ(first, 16384.25);

  FileInput wfm((kFixtures / "few.wfm").string());
  WfmHeader hm;
  ASSERT_TRUE(ReadWfmHeader(wfm, "few.wfm", hm));
  EXPECT_EQ(hm.channelCount, 1);
  EXPECT_EQ(hm.sampleCount, 4u);
  EXPECT_EQ(hm.bytesPerSample, 8);
  EXPECT_EQ(hm.range, 0.5);
  EXPECT_EQ(hm.plotColour, 0x0000FF);
  ASSERT_EQ(wfm.Read(&first, 8), 8);
  EXPECT_EQ(first, 0.5);
}

TEST_F(SignalFiles, PathProblemsOnLoad) {
  LoadedSignal s = Sentinel();
  FileResult r = ReadSignalFile(Path("missing.wfe"), {}, s);
  EXPECT_EQ(r.problem, Problem::OpenFailed);
  EXPECT_EQ(r.textEn.rfind("Error opening file\n", 0), 0u) << r.textEn;
  EXPECT_EQ(r.textRu.rfind("Ошибка при открытии файла!\n", 0), 0u) << r.textRu;
  Spit(Path("sig.txt"), Slurp(kFixtures / "few.wfm"));
  EXPECT_EQ(ReadSignalFile(Path("sig.txt"), {}, s).problem, Problem::NoLayout);
  // A folder is no signal file.
  fs::create_directories(Path("dir.wfe"));
  EXPECT_FALSE(ReadSignalFile(Path("dir.wfe"), {}, s));
  ExpectUntouched(s);
}

TEST_F(SignalFiles, ReadErrorHalfWayChangesNothing) {
  // Big enough to need several blocks, so the error comes after samples were taken.
  std::vector<float> x(400000, 0.25f);
  SignalView v{x.data(), uint32_t(x.size()), 8e-10, 0, 0, nullptr, nullptr};
  for (const char *name : {"h.wfm", "h.wfe", "h.csv"}) {
    ASSERT_TRUE(WriteSignalFile(Path(name), v));
    const std::string bytes = Slurp(Path(name));
    for (std::size_t failAt : {std::size_t(0), std::size_t(30), bytes.size() / 2, bytes.size() - 1}) {
      suite_test::CutInput in(bytes, failAt, true);   // fails after failAt bytes
      LoadedSignal s = Sentinel();
      ReadOptions o;
      o.csvSampleCount = uint32_t(x.size());
      const FileResult r = ReadSignal(in, name, LayoutOfPath(name), o, s);
      EXPECT_EQ(r.problem, Problem::ReadFailed) << name << " " << failAt;
      EXPECT_NE(r.textEn.find("Input/output error"), std::string::npos) << r.textEn;
      ExpectUntouched(s);
    }
  }
}

// ------------------------------------------------------------ writing failures

// A stream that accepts `limit` bytes in all, then writes short or fails.
class LimitedOutput : public ByteOutput {
 public:
  LimitedOutput(std::size_t limit, bool error) : limit_(limit), error_(error) {}
  int64_t Write(const void *, std::size_t n) override {
    if (written_ + n <= limit_) {
      written_ += n;
      return int64_t(n);
    }
    if (error_) return -1;
    const std::size_t k = limit_ - written_;
    written_ = limit_;
    return int64_t(k);
  }
  std::string Error() const override { return error_ ? "No space left on device" : ""; }

 private:
  std::size_t limit_, written_ = 0;
  bool error_;
};

TEST_F(SignalFiles, ShortOrFailedWritesAreFailures) {
  std::vector<float> x(300000, -0.5f);
  std::vector<int16_t> m(x.size(), 1);
  SignalView v{x.data(), uint32_t(x.size()), 8e-10, 0, 1, m.data(), m.data()};
  for (Layout layout : {Layout::Wfm, Layout::Wfe, Layout::Csv}) {
    const std::size_t total = layout == Layout::Csv ? 64 * (9 + x.size()) : (layout == Layout::Wfm ? 48 : 12) + 8 * x.size();
    LimitedOutput all(total, true);
    ASSERT_TRUE(WriteSignal(all, "x", layout, v));
    for (std::size_t limit : {std::size_t(0), std::size_t(10), std::size_t(1u << 20), total - 1}) {
      for (bool error : {false, true}) {
        LimitedOutput out(limit, error);
        const FileResult r = WriteSignal(out, "x", layout, v);
        EXPECT_EQ(r.problem, Problem::WriteFailed) << int(layout) << " " << limit << " " << error;
        EXPECT_EQ(r.textEn.rfind("Error writing file\n", 0), 0u) << r.textEn;
        EXPECT_EQ(r.textRu.rfind("Ошибка записи в файл!\n", 0), 0u) << r.textRu;
      }
    }
  }
}

// What is no regular file is refused at once with the reading error (a FIFO used to block the
// editor for good); a huge file is refused for its size, without reading it.
TEST_F(SignalFiles, SpecialFilesAreRefusedWithoutHanging) {
  for (const auto &c : suite_test::kSpecialFiles) {
    for (const char *ext : {".wfm", ".wfe", ".csv"}) {
      SCOPED_TRACE(std::string(c.name) + ext);
      const std::string p = Path(std::to_string(int(c.kind)) + ext);
      ASSERT_TRUE(suite_test::PlantSpecial(c.kind, p));
      LoadedSignal s;
      const FileResult r = ReadSignalFile(p, {}, s);
      // A huge file of zeros reads as its layout says (a header of no samples, say), bounded.
      EXPECT_LE(s.samples.size(), kMaxSamples + 1);
      if (c.kind != suite_test::Special::Huge) {
        EXPECT_EQ(r.problem, Problem::OpenFailed);
        EXPECT_EQ(r.textEn.rfind("Error opening file\n" + p + ": the file cannot be opened (not a regular file", 0), 0u)
            << r.textEn;
        WfmHeader h;
        EXPECT_EQ(ReadWfmHeaderFile(p, h).problem, Problem::OpenFailed);
      }
    }
  }
}

// Saving touches nothing but the file saved: links planted at temporary names are not followed,
// a save through a link replaces the file it points at (and keeps it whole when the save fails),
// a read-only file or something that is no file is refused with a message and kept.
TEST_F(SignalFiles, SavingNeverHurtsAnotherFile) {
  std::vector<float> x(300000, 0.25f);
  SignalView v{x.data(), uint32_t(x.size()), 8e-10, 0, 0, nullptr, nullptr};
  Spit(Path("victim"), "victim");
  for (const char *name : {"s.wfm.saving~", "s.wfm.tmp", ".s.wfm.XXXXXX"})
    fs::create_symlink(Path("victim"), Path(name));
  ASSERT_TRUE(WriteSignalFile(Path("s.wfm"), v));
  EXPECT_EQ(Slurp(Path("victim")), "victim");
  EXPECT_EQ(fs::file_size(Path("s.wfm")), 48u + 8u * x.size());

  fs::create_directories(Path("real"));
  Spit(Path("real/t.wfm"), "precious");
  fs::create_symlink("real/t.wfm", Path("link.wfm"));
  const FileResult failed = [&] {
    suite_test::FileSizeLimit limit(4096);
    return WriteSignalFile(Path("link.wfm"), v);
  }();
  EXPECT_EQ(failed.problem, Problem::WriteFailed);
  EXPECT_EQ(Slurp(Path("real/t.wfm")), "precious");
  EXPECT_EQ(std::distance(fs::directory_iterator(Path("real")), fs::directory_iterator()), 1);
  ASSERT_TRUE(WriteSignalFile(Path("link.wfm"), v));
  EXPECT_TRUE(fs::is_symlink(Path("link.wfm")));
  EXPECT_EQ(fs::file_size(Path("real/t.wfm")), 48u + 8u * x.size());

  Spit(Path("ro.wfm"), "precious");
  fs::permissions(Path("ro.wfm"), fs::perms::owner_read | fs::perms::group_read);
  FileResult r = WriteSignalFile(Path("ro.wfm"), v);
  EXPECT_EQ(r.problem, Problem::OpenFailed);
  EXPECT_EQ(r.textEn, "Error opening file!\n" + Path("ro.wfm") + ": the file is read-only; it was not replaced.");
  EXPECT_EQ(r.textRu, "Ошибка при открытии файла!\n" + Path("ro.wfm") + ": файл только для чтения, он не заменён.");
  EXPECT_EQ(Slurp(Path("ro.wfm")), "precious");

  if (fs::exists("/dev/full")) {
    fs::create_symlink("/dev/full", Path("full.wfe"));
    r = WriteSignalFile(Path("full.wfe"), v);
    EXPECT_EQ(r.problem, Problem::OpenFailed);
    EXPECT_NE(r.textEn.find("the name is taken by something that is no file (not a regular file but a device)"),
              std::string::npos)
        << r.textEn;
  }
}

// A save that fails half way over an existing file leaves that file as it was, and leaves no
// temporary behind; a save that succeeds replaces it and keeps its permissions.
TEST_F(SignalFiles, AFailedSaveKeepsTheFileItWouldHaveReplaced) {
  std::vector<float> x(300000, 0.25f);
  SignalView v{x.data(), uint32_t(x.size()), 8e-10, 0, 0, nullptr, nullptr};
  Spit(Path("keep.wfm"), "precious");
  fs::permissions(Path("keep.wfm"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const FileResult r = [&] {
    suite_test::FileSizeLimit limit(4096);
    return WriteSignalFile(Path("keep.wfm"), v);
  }();
  EXPECT_EQ(r.problem, Problem::WriteFailed);
  EXPECT_EQ(Slurp(Path("keep.wfm")), "precious");
  EXPECT_EQ(std::distance(fs::directory_iterator(Path("")), fs::directory_iterator()), 1);

  ASSERT_TRUE(WriteSignalFile(Path("keep.wfm"), v));
  EXPECT_EQ(fs::file_size(Path("keep.wfm")), 48u + 8u * x.size());
  EXPECT_EQ(fs::status(Path("keep.wfm")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A file name as long as a name may be (255 bytes) leaves no room for a temporary's suffix; the
// file is saved all the same, new or over an old one, and nothing else is left in the folder.
TEST_F(SignalFiles, LongestFileNamesAreSaved) {
  std::vector<float> x = {0.5f, -0.25f};
  SignalView v{x.data(), uint32_t(x.size()), 8e-10, 0, 0, nullptr, nullptr};
  for (const std::size_t length : {247u, 248u, 255u}) {
    const std::string name = std::string(length - 4, 'a') + ".wfm";
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ASSERT_TRUE(WriteSignalFile(Path(name), v)) << length;
    EXPECT_EQ(fs::file_size(Path(name)), 48u + 8u * x.size()) << length;
    x[0] = 0.75f;
    ASSERT_TRUE(WriteSignalFile(Path(name), v)) << length;
    LoadedSignal loaded;
    ASSERT_TRUE(ReadSignalFile(Path(name), {}, loaded)) << length;
    EXPECT_EQ(loaded.samples[0], 0.75f) << length;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1) << length;
    x[0] = 0.5f;
  }
}

TEST_F(SignalFiles, SaveProblemsLeaveExistingFilesAlone) {
  std::vector<float> x = {0.5f};
  SignalView v{x.data(), 1, 8e-10, 0, 0, nullptr, nullptr};
  // A path that names no layout: refused, the existing file keeps its bytes.
  Spit(Path("keep.txt"), "precious");
  FileResult r = WriteSignalFile(Path("keep.txt"), v);
  EXPECT_EQ(r.problem, Problem::NoLayout);
  EXPECT_NE(r.textEn.find(Path("keep.txt")), std::string::npos);
  EXPECT_EQ(Slurp(Path("keep.txt")), "precious");
  EXPECT_FALSE(WriteSignalFile(Path("new.txt"), v));
  EXPECT_FALSE(fs::exists(Path("new.txt")));
  // Markers asked for without tracks: refused before the file is touched.
  Spit(Path("keep.wfe"), "precious");
  v.markersPresent = 1;
  EXPECT_EQ(WriteSignalFile(Path("keep.wfe"), v).problem, Problem::BadArgument);
  EXPECT_EQ(Slurp(Path("keep.wfe")), "precious");
  // A folder that does not exist.
  v.markersPresent = 0;
  r = WriteSignalFile(Path("no/such/dir/x.wfm"), v);
  EXPECT_EQ(r.problem, Problem::OpenFailed);
  EXPECT_EQ(r.textEn.rfind("Error opening file!\n", 0), 0u) << r.textEn;
}

}  // namespace
