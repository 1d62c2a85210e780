// The AWG data path against the simulated module: the header of a waveform file, the marker
// bits coded into computed samples, and the transfers, checked by what the module received
// (blocks, their order and the digest of the samples) and by what it counted as badly coded.
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../common/cut_input.h"
#include "../common/hostile_files.h"
#include "../common/temp_dir.h"
#include "awg_data.h"
#include "message_table.h"
#include "vexnor_32.h"
#include "sim_module.h"
#include "vexsim_control.h"

using namespace krtz;

namespace {

namespace fs = std::filesystem;

const suite_test::TempDir &Dir() {
  static suite_test::TempDir dir("krtz_awg_data_");
  return dir;
}

std::string PathOf(const std::string &name) { return (fs::path(Dir().path()) / name).string(); }

template <typename T>
void Put(std::string &bytes, T v) {
  bytes.append(reinterpret_cast<const char *>(&v), sizeof v);
}

// Samples of a file: distinct values within +-0.5.
std::vector<double> Samples(uint64_t n) {
  std::vector<double> s(n);
  for (uint64_t i = 0; i < n; ++i) s[i] = static_cast<double>((i * 7919) % 100003) / 100003.0 - 0.5;
  return s;
}

std::string WfeBytes(int32_t flag, double dt, const std::vector<double> &s) {
  std::string b;
  Put(b, flag);
  Put(b, dt);
  b.append(reinterpret_cast<const char *>(s.data()), s.size() * sizeof(double));
  return b;
}

std::string WfmHeaderBytes(uint32_t n, double dt, int32_t bytesPerSample, double offset) {
  std::string b;
  Put(b, int32_t{1});
  Put(b, n);
  Put(b, dt);
  Put(b, bytesPerSample);
  Put(b, 0.5);
  Put(b, 0.0);
  Put(b, offset);
  Put(b, int32_t{0xFFFFFF});
  return b;
}

void WriteFile(const std::string &path, const std::string &bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

int OpenDescriptors() {
  int count = 0;
  if (DIR *d = opendir("/proc/self/fd")) {
    while (readdir(d) != nullptr) ++count;
    closedir(d);
  }
  return count;
}

class AwgData : public ::testing::Test {
 protected:
  void SetUp() override {
    krtz_test::OpenSimulatedModule(&s_);
  }
  void TearDown() override { vexsim::ResetAll(); }

  vexsim::AwgState Awg() const { return vexsim::Module(s_).awg; }
  int Count(const std::string &name) const {
    const std::vector<std::string> names = vexsim::JournalNames();
    return static_cast<int>(std::count(names.begin(), names.end(), name));
  }
  // Reads the header, then streams the file.
  AwgTransferResult Stream(const std::string &path) {
    AwgFileHeader h;
    AwgDataMessage why;
    EXPECT_TRUE(ReadAwgFileHeader(path, h, why)) << why.en;
    return StreamAwgFile(s_, path, h, block_, floats_);
  }

  ViSession s_ = 0;
  std::vector<double> block_;
  std::vector<float> floats_;
};

// ------------------------------------------------------------------ markers

// Marker bit a sample should carry: the samples a pulse covers, worked out sample by sample.
struct Pulse {
  bool periodic;
  uint64_t spacing, length;
};
bool Covered(const Pulse &p, uint64_t i) {
  if (!p.periodic) return i >= p.spacing && i < p.spacing + p.length;
  if (p.spacing == 0) return i < p.length;
  for (uint64_t start = 0; start <= i; start += p.spacing)
    if (i < start + p.length) return true;
  return false;
}

TEST(AwgMarkers, EachMarkerCodesTheSamplesOfItsPulsesOnce) {
  struct Case {
    const char *what;
    Pulse m1;
    bool on2;
    Pulse m2;
  } cases[] = {
      {"periodic 100/10", {true, 100, 10}, false, {}},
      {"single at 995 runs to the end", {false, 995, 10}, false, {}},
      {"single at 0", {false, 0, 3}, false, {}},
      {"periodic under one sample: one pulse", {true, 0, 10}, false, {}},
      {"overlapping pulses", {true, 5, 10}, false, {}},
      {"periodic spacing beyond the record", {true, 5000, 10}, false, {}},
      {"both markers", {true, 100, 10}, true, {false, 5, 200}},
      {"marker 2 alone, longer than the record", {true, 1, 0}, true, {false, 0, 5000}},
  };
  const double dt = 4e-10;  // the whole samples of the times must come out exact
  const uint64_t n = 1000;
  for (const Case &c : cases) {
    std::vector<double> s = Samples(n);
    s[0] = -0.25;
    s[1] = 0.0;
    const std::vector<double> plain = s;
    const AwgMarker m1{c.m1.length > 0, double(c.m1.length) * dt, double(c.m1.spacing) * dt, c.m1.periodic};
    const AwgMarker m2{c.on2, double(c.m2.length) * dt, double(c.m2.spacing) * dt, c.m2.periodic};
    SetMarkersAWG(s.data(), n, m1, m2, dt);
    for (uint64_t i = 0; i < n; ++i) {
      // Marker 1 first, then marker 2, each on the magnitude.
      double want = plain[i];
      if (m1.on && Covered(c.m1, i)) want = want < 0 ? want - 16384.0 : want + 16384.0;
      if (c.on2 && Covered(c.m2, i)) want = want < 0 ? want - 32768.0 : want + 32768.0;
      ASSERT_EQ(s[i], want) << c.what << " at sample " << i;
    }
    // Coding again gives the same samples: the old bits are cleared first.
    const std::vector<double> once = s;
    SetMarkersAWG(s.data(), n, m1, m2, dt);
    EXPECT_EQ(s, once) << c.what;
  }
}

// Times far beyond the record (a damaged table) code what lies inside it and nothing else.
TEST(AwgMarkers, TimesBeyondTheRecordStayInside) {
  const double dt = 4e-10;
  std::vector<double> s(100, 0.25);
  SetMarkersAWG(s.data(), s.size(), AwgMarker{true, 10 * dt, 1e300, true}, AwgMarker{true, 1e300, 1e300, false}, dt);
  for (std::size_t i = 0; i < s.size(); ++i) ASSERT_EQ(s[i], i < 10 ? 16384.25 : 0.25) << i;
  SetMarkersAWG(s.data(), s.size(), AwgMarker{true, 1e300, -50 * dt, false}, AwgMarker{true, 1e300, 0, true}, dt);
  for (double v : s) ASSERT_EQ(v, 49152.25);
}

TEST(AwgMarkers, ClearingKeepsSignAndFraction) {
  std::vector<double> s = {16384.25, -49152.25, 32768.0, 0.25, -0.0, -0.5, 1.5};
  ClearMarkersAWG(s.data(), s.size());
  EXPECT_EQ(s, (std::vector<double>{0.25, -0.25, 0.0, 0.25, -0.0, -0.5, 0.5}));
  EXPECT_TRUE(std::signbit(s[4]));
}

// A sample as coding leaves it, worked out plainly: the fraction of the magnitude, the marker
// bits added to it (marker 1 first), the sign of the sample back on it; a sample no marker covers
// keeps its sign even as a zero.
double CodedSample(double x, bool on1, bool on2) {
  const double a = std::fabs(x), f = a - std::floor(a);
  if (!on1 && !on2) return std::copysign(f, x);
  double v = f;
  if (on1) v += kAwgMarker1Bit;
  if (on2) v += kAwgMarker2Bit;
  return x < 0 && f != 0 ? -v : v;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The vector code (where the processor has it; else both calls run the baseline) and the baseline code both give, bit for bit, the
// samples worked out one by one: runs shorter than a vector and not a whole number of them, runs
// that cross the end, both markers, overlapping pulses, samples coded before, signed zeros,
// fractions next to 1, subnormals; and clearing after coding. Non-finite samples only have to
// come out the same from both codes.
TEST(AwgMarkers, VectorCodeGivesThePlainSamples) {
  struct Case {
    const char *what;
    uint64_t n;
    Pulse m1;
    bool on2;
    Pulse m2;
  } cases[] = {
      {"runs of 1 every 3", 61, {true, 3, 1}, false, {}},
      {"runs of 2 and 3 from both markers", 61, {true, 5, 2}, true, {true, 7, 3}},
      {"single of 3 at 5, record under one vector", 11, {false, 5, 3}, false, {}},
      {"periodic 7/4 crossing the end", 1003, {true, 7, 4}, false, {}},
      {"single crossing the end", 1003, {false, 998, 40}, true, {true, 64, 16}},
      {"overlapping: marker 2 inside marker 1's pulses", 1003, {true, 8, 5}, true, {false, 2, 11}},
      {"overlapping pulses of one marker", 1003, {true, 6, 9}, false, {}},
      {"spacing under one sample", 203, {true, 0, 13}, true, {true, 1, 0}},
      {"marker 2 only, long runs", 5003, {false, 0, 0}, true, {true, 1000, 333}},
      {"nothing on", 1003, {false, 0, 0}, false, {}},
  };
  const double special[] = {0.0,        -0.0,       0.25,      -0.25,   0.9999999999999999, -0.9999999999999999,
                            1e-310,     -1e-310,    16384.5,   -16384.5, 49152.125,          -32768.75,
                            3.0,        -7.0,       HUGE_VAL,  -HUGE_VAL, std::nan(""),      -0.5};
  const double dt = 4e-10;
  for (const Case &c : cases) {
    std::vector<double> plain(c.n);
    for (uint64_t i = 0; i < c.n; ++i)
      plain[i] = i % 3 == 0 ? special[(i / 3) % std::size(special)] : 0.9 * std::sin(0.37 * double(i));
    const AwgMarker m1{c.m1.length > 0, double(c.m1.length) * dt, double(c.m1.spacing) * dt, c.m1.periodic};
    const AwgMarker m2{c.on2, double(c.m2.length) * dt, double(c.m2.spacing) * dt, c.m2.periodic};
    std::vector<double> fast = plain, base = plain;
    // Twice: the second pass codes samples that already carry marker bits.
    for (int pass = 0; pass < 2; ++pass) {
      const std::vector<double> before = fast;
      SetMarkersAWG(fast.data(), c.n, m1, m2, dt);
      SetMarkersAWGBaseline(base.data(), c.n, m1, m2, dt);
      for (uint64_t i = 0; i < c.n; ++i) {
        ASSERT_TRUE(SameBits(fast[i], base[i])) << c.what << " pass " << pass << " at " << i;
        if (!std::isfinite(before[i])) continue;
        const double want = CodedSample(before[i], m1.on && Covered(c.m1, i), c.on2 && Covered(c.m2, i));
        ASSERT_TRUE(SameBits(fast[i], want)) << c.what << " pass " << pass << " at " << i << ": " << fast[i]
                                             << " instead of " << want;
      }
    }
    const std::vector<double> coded = fast;
    ClearMarkersAWG(fast.data(), c.n);
    ClearMarkersAWGBaseline(base.data(), c.n);
    for (uint64_t i = 0; i < c.n; ++i) {
      ASSERT_TRUE(SameBits(fast[i], base[i])) << c.what << " cleared at " << i;
      if (!std::isfinite(coded[i])) continue;
      ASSERT_TRUE(SameBits(fast[i], CodedSample(coded[i], false, false))) << c.what << " cleared at " << i;
    }
  }
}

// ------------------------------------------------------------------ headers

TEST_F(AwgData, HeaderGivesLayoutRateAndCount) {
  struct Case {
    const char *name;
    std::string bytes;
    bool wfe;
    int rateIndex;
    uint64_t count;
    int32_t markers;
    double offset;
  } cases[] = {
      {"a.wfe", WfeBytes(1, 8e-10, Samples(5)) + "abc", true, 1, 5, 1, 0.0},
      {"b.WFE", WfeBytes(0, 4e-10, Samples(3)), true, 2, 3, 0, 0.0},
      {"c.Wfe", WfeBytes(0, 2e-10, Samples(3)), true, 2, 3, 0, 0.0},
      {"d.wfe", WfeBytes(0, 3e-10, Samples(3)), true, 1, 3, 0, 0.0},
      {"e.wfm", WfmHeaderBytes(4, 4e-10, 8, 0.125) + std::string(32, '\0'), false, 2, 4, 0, 0.125},
      {"f.dat", WfmHeaderBytes(4, 8e-10, 4, 0.0) + std::string(16, '\0'), false, 1, 4, 0, 0.0},
      {"nan.wfe", WfeBytes(0, std::nan(""), Samples(2)), true, 1, 2, 0, 0.0},
  };
  for (const Case &c : cases) {
    WriteFile(PathOf(c.name), c.bytes);
    AwgFileHeader h;
    AwgDataMessage why;
    ASSERT_TRUE(ReadAwgFileHeader(PathOf(c.name), h, why)) << c.name << ": " << why.en;
    EXPECT_EQ(h.wfe, c.wfe) << c.name;
    EXPECT_EQ(AwgRateIndexOfPeriod(h.period), c.rateIndex) << c.name;
    EXPECT_EQ(h.sampleCount, c.count) << c.name;
    EXPECT_EQ(h.markersFlag, c.markers) << c.name;
    EXPECT_EQ(h.offset, c.offset) << c.name;
    // The transfer finds the same header again, whatever the period holds.
    EXPECT_EQ(StreamAwgFile(s_, PathOf(c.name), h, block_, floats_).outcome, AwgTransferOutcome::Sent) << c.name;
    EXPECT_EQ(Awg().received, c.count) << c.name;
  }
}

// Files that cannot be streamed are refused at the header, with a message naming the file.
TEST_F(AwgData, UnusableFilesAreRefusedAtTheHeader) {
  struct Case {
    const char *name;
    std::string bytes;
    const char *says;
  } cases[] = {
      {"short.wfe", std::string(11, '\0'), "header"},
      {"empty.wfe", WfeBytes(0, 4e-10, {}), "no sample"},
      {"short.wfm", std::string(47, '\0'), "header"},
      {"cut.wfm", WfmHeaderBytes(100, 4e-10, 8, 0) + std::string(8 * 50, '\0'), "50 of its 100"},
      {"wide.wfm", WfmHeaderBytes(4, 4e-10, 2, 0) + std::string(8, '\0'), "2 bytes"},
      {"nan.wfm", WfmHeaderBytes(1, 4e-10, 8, std::nan("")) + std::string(8, '\0'), "offset"},
      {"beyond.wfm", WfmHeaderBytes(0x20000001, 4e-10, 8, 0), "536870912"},
  };
  for (const Case &c : cases) {
    WriteFile(PathOf(c.name), c.bytes);
    AwgFileHeader h;
    AwgDataMessage why;
    EXPECT_FALSE(ReadAwgFileHeader(PathOf(c.name), h, why)) << c.name;
    EXPECT_NE(why.en.find(PathOf(c.name)), std::string::npos) << why.en;
    EXPECT_NE(why.en.find(c.says), std::string::npos) << why.en;
    EXPECT_NE(why.ru.find(PathOf(c.name)), std::string::npos) << why.ru;
  }
  AwgFileHeader h;
  AwgDataMessage why;
  EXPECT_FALSE(ReadAwgFileHeader("", h, why));
  EXPECT_FALSE(why.empty());
  EXPECT_FALSE(ReadAwgFileHeader(PathOf("missing.wfe"), h, why));
  EXPECT_NE(why.en.find("cannot be opened"), std::string::npos) << why.en;
}

TEST_F(AwgData, FileBeyondTheModuleMemoryIsRefused) {
  const std::string path = PathOf("beyond.wfe");
  {
    std::ofstream out(path, std::ios::binary);
  }
  fs::resize_file(path, 12 + 8ull * 0x20000001);  // sparse: takes no room
  AwgFileHeader h;
  AwgDataMessage why;
  EXPECT_FALSE(ReadAwgFileHeader(path, h, why));
  EXPECT_NE(why.en.find("536870913"), std::string::npos) << why.en;
  fs::resize_file(path, 12 + 8ull * 0x20000000);
  ASSERT_TRUE(ReadAwgFileHeader(path, h, why)) << why.en;
  EXPECT_EQ(h.sampleCount, 0x20000000u);
  fs::remove(path);
}

// A FIFO, a device, a folder: refused at once; a huge file has its header read and nothing more.
TEST_F(AwgData, SpecialFilesNeverHangOrLoad) {
  for (const suite_test::SpecialCase &c : suite_test::kSpecialFiles) {
    const std::string path = PathOf(std::string("special_") + std::to_string(int(c.kind)) + ".wfe");
    ASSERT_TRUE(suite_test::PlantSpecial(c.kind, path)) << c.name;
    AwgFileHeader h;
    AwgDataMessage why;
    const bool read = ReadAwgFileHeader(path, h, why);
    if (c.kind == suite_test::Special::Huge) {
      EXPECT_TRUE(read) << why.en;
      EXPECT_EQ(h.sampleCount, (suite_test::kHugeFileBytes - 12) / 8);
    } else {
      EXPECT_FALSE(read) << c.name;
      EXPECT_NE(why.en.find(path), std::string::npos) << why.en;
      EXPECT_EQ(Count("vexnor_setParamModeAWG"), 0);
    }
    std::error_code ec;
    fs::remove(path, ec);
  }
}

// Each replot reads the header: no descriptor may stay open behind it.
TEST_F(AwgData, HeaderReadClosesTheFile) {
  const std::string path = PathOf("closed.wfe");
  WriteFile(path, WfeBytes(0, 4e-10, Samples(16)));
  const int before = OpenDescriptors();
  for (int i = 0; i < 50; ++i) {
    AwgFileHeader h;
    AwgDataMessage why;
    ASSERT_TRUE(ReadAwgFileHeader(path, h, why));
  }
  EXPECT_EQ(OpenDescriptors(), before);
  Stream(path);
  EXPECT_EQ(OpenDescriptors(), before);
}

// ---------------------------------------------------------------- streaming

TEST_F(AwgData, StreamedFilesReachTheModuleWhole) {
  struct Case {
    const char *name;
    uint64_t n;
    int bytesPerSample;  // 0: ".wfe"
    std::vector<vexsim::Block> blocks;
  } cases[] = {
      {"one_more.wfe", 4194305, 0, {{4194304, 1}, {1, 0}}},
      {"two_full.wfe", 8388608, 0, {{4194304, 1}, {4194304, 0}}},
      {"capitals.WFE", 1000, 0, {{1000, 1}}},
      {"double.wfm", 4194305, 8, {{4194304, 1}, {1, 0}}},
      {"single.wfm", 4194305, 4, {{4194304, 1}, {1, 0}}},
  };
  for (const Case &c : cases) {
    const std::vector<double> s = Samples(c.n);
    std::string bytes;
    uint64_t digest = vexsim::kDigestSeed;
    if (c.bytesPerSample == 0) {
      bytes = WfeBytes(1, 4e-10, s);
      digest = vexsim::SampleDigest(s.data(), s.size());
    } else if (c.bytesPerSample == 8) {
      bytes = WfmHeaderBytes(uint32_t(c.n), 4e-10, 8, 0) +
              std::string(reinterpret_cast<const char *>(s.data()), s.size() * 8);
      digest = vexsim::SampleDigest(s.data(), s.size());
    } else {
      std::vector<float> f(s.begin(), s.end());
      const std::vector<double> widened(f.begin(), f.end());
      bytes = WfmHeaderBytes(uint32_t(c.n), 4e-10, 4, 0) +
              std::string(reinterpret_cast<const char *>(f.data()), f.size() * 4);
      digest = vexsim::SampleDigest(widened.data(), widened.size());
    }
    const std::string path = PathOf(c.name);
    WriteFile(path, bytes);
    const AwgTransferResult r = Stream(path);
    EXPECT_EQ(r.outcome, AwgTransferOutcome::Sent) << c.name << ": " << r.message.en;
    EXPECT_EQ(r.sent, c.n) << c.name;
    const vexsim::AwgState awg = Awg();
    EXPECT_EQ(awg.announced, c.n) << c.name;
    EXPECT_EQ(awg.received, c.n) << c.name;
    EXPECT_EQ(awg.blocks, c.blocks) << c.name;
    EXPECT_EQ(awg.digest, digest) << c.name;
    EXPECT_EQ(awg.markersCodedTwice + awg.valuesOutOfRange, 0u) << c.name;
    EXPECT_LE(block_.size(), kAwgBlockSamples);
    fs::remove(path);
  }
}

// A file cut after its header was read is refused before anything is announced.
TEST_F(AwgData, FileChangedSinceItsHeaderIsRefusedBeforeAnyTransfer) {
  const std::string path = PathOf("cut_later.wfe");
  WriteFile(path, WfeBytes(0, 4e-10, Samples(5000)));
  AwgFileHeader h;
  AwgDataMessage why;
  ASSERT_TRUE(ReadAwgFileHeader(path, h, why));
  fs::resize_file(path, 12 + 8 * 2000);
  const AwgTransferResult r = StreamAwgFile(s_, path, h, block_, floats_);
  EXPECT_EQ(r.outcome, AwgTransferOutcome::FileError);
  EXPECT_NE(r.message.en.find("changed"), std::string::npos) << r.message.en;
  EXPECT_EQ(Count("vexnor_setParamModeAWG"), 0);
  EXPECT_EQ(Count("vexnor_writeDataAWG"), 0);
  fs::remove(path);
  EXPECT_EQ(StreamAwgFile(s_, path, h, block_, floats_).outcome, AwgTransferOutcome::FileError);
}

// A read that ends early half way stops the transfer: no block of zeros reaches the module, and
// the module, holding less than was announced, does not start.
TEST_F(AwgData, ShortReadMidStreamStopsTheTransfer) {
  const uint64_t n = kAwgBlockSamples + 1000;
  const std::string bytes = WfeBytes(0, 4e-10, Samples(n));
  AwgFileHeader h;
  for (bool fails : {false, true}) {
    vexsim::ClearJournal();
    h = AwgFileHeader{true, 0, 4e-10, n, 8, 0.0, 12};
    suite_test::CutInput in(bytes, 12 + 8 * (kAwgBlockSamples + 10), fails);
    const AwgTransferResult r = StreamAwgInput(s_, in, "cut.wfe", h, block_, floats_);
    EXPECT_EQ(r.outcome, AwgTransferOutcome::FileError);
    EXPECT_EQ(r.sent, kAwgBlockSamples);
    EXPECT_NE(r.message.en.find(fails ? "read error" : "ends after 4194314 of"), std::string::npos) << r.message.en;
    EXPECT_EQ(Awg().received, kAwgBlockSamples);
    EXPECT_EQ(Count("vexnor_writeDataAWG"), 1);
    EXPECT_NE(vexnor_start(s_, VEXNOR_CHANNEL_AWG), 0);
  }
}

TEST_F(AwgData, DriverFailuresEndTheTransferWithTheirStatus) {
  const std::string path = PathOf("driver.wfe");
  WriteFile(path, WfeBytes(0, 4e-10, Samples(kAwgBlockSamples + 5)));
  struct Case {
    const char *call;
    int writes;
  } cases[] = {{"vexnor_setParamModeAWG", 0}, {"vexnor_writeDataAWG", 1}};
  for (const Case &c : cases) {
    vexsim::ClearJournal();
    vexsim::Inject(c.call, VEXNOR_ERROR_AWG_BUSY);
    const AwgTransferResult r = Stream(path);
    EXPECT_EQ(r.outcome, AwgTransferOutcome::DriverError) << c.call;
    EXPECT_EQ(r.status, VEXNOR_ERROR_AWG_BUSY) << c.call;
    EXPECT_EQ(Count("vexnor_writeDataAWG"), c.writes) << c.call;
  }
  // A warning is a failure too: the transfer stops at it.
  vexsim::ClearJournal();
  vexsim::Inject("vexnor_writeDataAWG", VEXNOR_WARN_VALUE_ADJUSTED);
  EXPECT_EQ(Stream(path).outcome, AwgTransferOutcome::DriverError);
  EXPECT_EQ(Count("vexnor_writeDataAWG"), 1);
  fs::remove(path);
}

TEST_F(AwgData, ComputedRecordGoesInOneBlock) {
  std::vector<double> s = Samples(10000);
  SetMarkersAWG(s.data(), s.size(), AwgMarker{true, 40e-10, 400e-10, true}, AwgMarker{}, 4e-10);
  const AwgTransferResult r = SendAwgRecord(s_, s.data(), s.size());
  EXPECT_EQ(r.outcome, AwgTransferOutcome::Sent);
  const vexsim::AwgState awg = Awg();
  EXPECT_EQ(awg.blocks, (std::vector<vexsim::Block>{{10000, 1}}));
  EXPECT_EQ(awg.digest, vexsim::SampleDigest(s.data(), s.size()));
  EXPECT_EQ(awg.markersCodedTwice + awg.valuesOutOfRange, 0u);
  EXPECT_EQ(vexnor_start(s_, VEXNOR_CHANNEL_AWG), 0);
}

// Without a module (demo session) nothing is called and the transfer counts as done.
TEST_F(AwgData, DemoSessionCallsNothing) {
  const std::string path = PathOf("demo.wfe");
  WriteFile(path, WfeBytes(0, 4e-10, Samples(100)));
  std::vector<double> s = Samples(100);
  EXPECT_EQ(SendAwgRecord(1, s.data(), s.size()).outcome, AwgTransferOutcome::Sent);
  AwgFileHeader h;
  AwgDataMessage why;
  ASSERT_TRUE(ReadAwgFileHeader(path, h, why));
  EXPECT_EQ(StreamAwgFile(1, path, h, block_, floats_).outcome, AwgTransferOutcome::Sent);
  EXPECT_TRUE(vexsim::Journal().empty());
}

// --------------------------------------------------------- module's checks

TEST_F(AwgData, ModuleRefusesMoreThanItsMemoryAndCountsBadCodes) {
  EXPECT_EQ(vexnor_setParamModeAWG(s_, 0x20000001), VEXNOR_ERROR_MEMORY);
  EXPECT_EQ(vexnor_setParamModeAWG(s_, 0x20000000), 0);
  // Marker codes, a bit added twice (marker 2 twice; both twice), values of 1 or more.
  const std::vector<double> s = {0.1, -16384.2, 32768.3, -49152.4, 65536.1, -98304.2, 1.5, -16385.5};
  ASSERT_EQ(vexnor_setParamModeAWG(s_, uint32_t(s.size())), 0);
  ASSERT_EQ(vexnor_writeDataAWG(s_, uint32_t(s.size()), 1, s.data()), 0);
  EXPECT_EQ(Awg().markersCodedTwice, 2u);
  EXPECT_EQ(Awg().valuesOutOfRange, 2u);
  // A new transfer starts counting again.
  ASSERT_EQ(vexnor_setParamModeAWG(s_, 1), 0);
  EXPECT_EQ(Awg().markersCodedTwice + Awg().valuesOutOfRange, 0u);
}

}  // namespace
