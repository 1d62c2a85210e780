// Signal files and insertion at the largest signal (5,000,009 samples), each interleaved with
// its floor in the same process (bench/common/interleaved.h):
//   - binary save against write() of the same bytes into a new file, in 1 MiB blocks, flushed to
//     disk as a save is;
//   - binary load against read() of the same file, in 1 MiB blocks, into a buffer kept between
//     iterations;
//   - ".csv" save against formatting the same records with std::to_chars into one buffer and
//     writing it with one call; ".csv" load against reading the file and parsing the same
//     records with std::from_chars;
//   - ".wfe" with markers also against the same file without markers ("markers_vs_plain"), with
//     the tracks handed back as flags and packed;
//   - the two marker tracks unpacked into flags against streamed stores of the same bytes;
//   - insertion (the tail moved in place) against one memmove of the same tail.
#include <benchmark/benchmark.h>

#include <chrono>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <immintrin.h>
#include <memory>
#include <random>
#include <unistd.h>
#include <vector>

#include "../common/interleaved.h"
#include "files/insertion.h"
#include "formats/signal_files.h"

namespace fs = std::filesystem;
using namespace formats;
using namespace wavsmith::files;

namespace {

constexpr uint32_t kN = 5000009;

struct Data {
  std::vector<float> x;
  std::vector<int16_t> m1, m2;
  fs::path dir;

  Data() : x(kN), m1(kN), m2(kN) {
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> u(-0.5f, 0.5f);
    for (uint32_t i = 0; i < kN; ++i) {
      x[i] = u(rng);
      m1[i] = int16_t((i / 100) & 1);
      m2[i] = int16_t((i / 1000) & 1);
    }
    dir = fs::temp_directory_path() / ("files_bench_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  ~Data() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  SignalView View(int32_t markers) const {
    return SignalView{x.data(), kN, 8e-10, 0xFFFFFF, markers, m1.data(), m2.data()};
  }
  std::string Path(const char *name) const { return (dir / name).string(); }
};

Data &D() {
  static Data d;
  return d;
}

constexpr std::size_t kBlock = 1u << 20;

// Every save reaches the disk before the command ends (the file, then its folder), so each
// write floor ends the same way.
void CloseDurably(int fd) {
  if (::fsync(fd) != 0) std::abort();
  ::close(fd);
  const int dir = ::open(D().dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir < 0) std::abort();
  ::fsync(dir);
  ::close(dir);
}

// write() of `size` bytes into a new file in 1 MiB blocks.
std::function<void()> WriteFloor(uint64_t size) {
  const std::string p = D().Path("floor_dst");
  return [p, size] {
    static std::vector<char> block(kBlock, 'x');
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) std::abort();
    for (uint64_t left = size; left > 0;) {
      const std::size_t k = std::size_t(std::min<uint64_t>(left, kBlock));
      if (::write(fd, block.data(), k) != ssize_t(k)) std::abort();
      left -= k;
    }
    CloseDurably(fd);
  };
}

// read() of the whole file at `p` in 1 MiB blocks into a buffer kept between calls.
std::function<void()> ReadFloor(const std::string &p) {
  return [p] {
    static std::vector<char> buf;
    const int fd = ::open(p.c_str(), O_RDONLY);
    if (fd < 0) std::abort();
    for (std::size_t at = 0;;) {
      if (buf.size() < at + kBlock) buf.resize(at + kBlock);
      const ssize_t r = ::read(fd, buf.data() + at, kBlock);
      if (r <= 0) break;
      at += std::size_t(r);
    }
    ::close(fd);
    benchmark::DoNotOptimize(buf.data());
  };
}

constexpr uint64_t kWfeSize = 12 + 8ull * kN;
constexpr uint64_t kWfmSize = 48 + 8ull * kN;

std::function<void()> Save(const char *name, int32_t markers) {
  const std::string p = D().Path(name);
  return [p, markers] {
    if (!WriteSignalFile(p, D().View(markers))) std::abort();
  };
}

// Writes the file once and returns its path.
std::string Written(const char *name, int32_t markers) {
  const std::string p = D().Path(name);
  if (!WriteSignalFile(p, D().View(markers))) std::abort();
  return p;
}

std::function<void()> Load(const std::string &p, bool packedMarkers = false) {
  return [p, packedMarkers] {
    ReadOptions o;
    o.csvSampleCount = kN;
    o.packedMarkers = packedMarkers;
    LoadedSignal s;
    if (!ReadSignalFile(p, o, s)) std::abort();
    benchmark::DoNotOptimize(s.samples.data());
  };
}

const char *const kWrite = "write() of the same bytes in 1 MiB blocks, flushed to disk";
const char *const kRead = "read() of the same file in 1 MiB blocks into a kept buffer";

void BM_SaveWfe_Markers(benchmark::State &s) { suite_bench::Interleaved(s, kWrite, WriteFloor(kWfeSize), Save("s1.wfe", 1)); }
void BM_SaveWfe_Plain(benchmark::State &s) { suite_bench::Interleaved(s, kWrite, WriteFloor(kWfeSize), Save("s0.wfe", 0)); }
void BM_LoadWfe_Markers(benchmark::State &s) {
  const std::string p = Written("l1.wfe", 1);
  suite_bench::Interleaved(s, kRead, ReadFloor(p), Load(p));
}
void BM_LoadWfe_Plain(benchmark::State &s) {
  const std::string p = Written("l0.wfe", 0);
  suite_bench::Interleaved(s, kRead, ReadFloor(p), Load(p));
}
void BM_SaveWfe_MarkersVsPlain(benchmark::State &s) {
  suite_bench::Interleaved(s, "saving the same signal without markers", Save("p0.wfe", 0), Save("p1.wfe", 1));
}
void BM_LoadWfe_MarkersVsPlain(benchmark::State &s) {
  suite_bench::Interleaved(s, "loading the same signal without markers", Load(Written("q0.wfe", 0)),
                           Load(Written("q1.wfe", 1)));
}
// The tracks handed back packed, as the editor's load takes them.
void BM_LoadWfe_PackedMarkersVsPlain(benchmark::State &s) {
  suite_bench::Interleaved(s, "loading the same signal without markers", Load(Written("r0.wfe", 0)),
                           Load(Written("r1.wfe", 1), true));
}
void BM_SaveWfm(benchmark::State &s) { suite_bench::Interleaved(s, kWrite, WriteFloor(kWfmSize), Save("s.wfm", 0)); }
void BM_LoadWfm(benchmark::State &s) {
  const std::string p = Written("l.wfm", 0);
  suite_bench::Interleaved(s, kRead, ReadFloor(p), Load(p));
}

// The same records formatted with std::to_chars into one buffer, written with one call.
std::function<void()> CsvBaseline() {
  return [] {
    static std::vector<char> buf(64 * (9 + std::size_t(kN)));
    const auto &x = D().x;
    char *rec = buf.data();
    for (int k = 0; k < 9; ++k, rec += 64) {
      std::memset(rec, ' ', 62);
      rec[0] = '\n';
      rec[62] = rec[63] = '\0';
    }
    for (uint32_t i = 0; i < kN; ++i, rec += 64) {
      char *end = std::to_chars(rec, rec + 60, double(x[i]), std::chars_format::fixed, 5).ptr;
      *end++ = '\n';
      *end++ = '\0';
      std::memset(end, ' ', std::size_t(rec + 62 - end));
      rec[62] = rec[63] = '\0';
    }
    const int fd = ::open(D().Path("baseline.csv").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (::write(fd, buf.data(), buf.size()) != ssize_t(buf.size())) std::abort();
    CloseDurably(fd);
  };
}

// Reading the ".csv" file and parsing the same records with std::from_chars.
std::function<void()> CsvParseFloor(const std::string &p) {
  return [p] {
    static std::vector<char> buf;
    static std::vector<float> out(kN);
    const int fd = ::open(p.c_str(), O_RDONLY);
    if (fd < 0) std::abort();
    std::size_t at = 0;
    for (;;) {
      if (buf.size() < at + kBlock) buf.resize(at + kBlock);
      const ssize_t r = ::read(fd, buf.data() + at, kBlock);
      if (r <= 0) break;
      at += std::size_t(r);
    }
    ::close(fd);
    const char *rec = buf.data() + 9 * 64;
    for (uint32_t i = 0; i < kN && rec + 64 <= buf.data() + at; ++i, rec += 64) {
      double v = 0;
      const char *b = rec;
      while (*b == ' ') ++b;
      std::from_chars(b, rec + 62, v);
      out[i] = float(v);
    }
    benchmark::DoNotOptimize(out.data());
  };
}

void BM_SaveCsv(benchmark::State &s) {
  suite_bench::Interleaved(s, "std::to_chars of the same records, one write, flushed to disk", CsvBaseline(), Save("s.csv", 0));
}
void BM_LoadCsv(benchmark::State &s) {
  const std::string p = Written("l.csv", 0);
  suite_bench::Interleaved(s, "read() and std::from_chars of the same records", CsvParseFloor(p), Load(p));
}

// Streamed stores of one value over n flags from a multiple of 32 bytes: the least a fill of
// flags that nothing reads again soon can cost.
__attribute__((target("avx2"))) void StreamFlags(int16_t *flags, std::size_t n) {
  const __m256i one = _mm256_set1_epi16(1);
  std::size_t i = 0;
  for (; i + 16 <= n; i += 16) _mm256_stream_si256(reinterpret_cast<__m256i *>(flags + i), one);
  _mm_sfence();
  for (; i < n; ++i) flags[i] = 1;
}

// The two marker tracks of a loaded signal with markers unpacked from the packed bits the reader
// hands back into kept flags of 2 bytes each (UnpackMarkerBitsUncached, as the editor's load
// fills its tracks), against streamed stores of the same 20 MB: the track fill's share of the
// load with markers, next to what writing that memory costs at least.
void BM_UnpackTracks_vs_StreamedStores(benchmark::State &state) {
  if (!__builtin_cpu_supports("avx2")) {
    state.SkipWithError("the floor needs AVX2");
    return;
  }
  ReadOptions o;
  o.packedMarkers = true;
  LoadedSignal loaded;
  if (!ReadSignalFile(Written("u1.wfe", 1), o, loaded)) std::abort();
  struct Free {
    void operator()(int16_t *p) const { std::free(p); }
  };
  const std::size_t bytes = (std::size_t(kN) * 2 + 63) / 64 * 64;
  std::unique_ptr<int16_t, Free> t1(static_cast<int16_t *>(std::aligned_alloc(64, bytes)));
  std::unique_ptr<int16_t, Free> t2(static_cast<int16_t *>(std::aligned_alloc(64, bytes)));
  if (!t1 || !t2) std::abort();
  std::memset(t1.get(), 0, bytes);
  std::memset(t2.get(), 0, bytes);
  suite_bench::Interleaved(
      state, "streamed stores of the same 20 MB",
      [&] {
        StreamFlags(t1.get(), kN);
        StreamFlags(t2.get(), kN);
        benchmark::ClobberMemory();
      },
      [&] {
        UnpackMarkerBitsUncached(loaded.markerBits1.data(), 0, kN, t1.get());
        UnpackMarkerBitsUncached(loaded.markerBits2.data(), 0, kN, t2.get());
        benchmark::ClobberMemory();
      });
}

// Insertion of one 1024-sample segment at the start of a filled signal: the whole
// tail (N - 1024 samples) moves back, against one memmove of that tail.
void BM_InsertAtStart_vs_Memmove(benchmark::State &state) {
  std::vector<float> a(D().x.begin(), D().x.end()), b = a;
  std::vector<double> row(1025, 0.25);
  InsertionGeometry g;
  g.N = kN;
  g.dt = 8e-10;
  g.T = kN * g.dt;
  g.Nseg = 1024;
  g.seg = 1024 * g.dt;
  suite_bench::Interleaved(
      state, "one memmove of the same tail",
      [&] {
        std::memmove(a.data() + 1024, a.data(), (kN - 1024) * sizeof(float));
        benchmark::ClobberMemory();
      },
      [&] {
        const InsertOutcome o = InsertIntoSignal(b.data(), g, kN - 1024, 0, 1.0, row.data(), 1);
        benchmark::DoNotOptimize(o.point);
        benchmark::ClobberMemory();
      });
}

BENCHMARK(BM_SaveWfe_Markers)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveWfe_Plain)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveWfe_MarkersVsPlain)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadWfe_Markers)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadWfe_Plain)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadWfe_MarkersVsPlain)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadWfe_PackedMarkersVsPlain)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveWfm)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadWfm)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveCsv)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCsv)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnpackTracks_vs_StreamedStores)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertAtStart_vs_Memmove)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
