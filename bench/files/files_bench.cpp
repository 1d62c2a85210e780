// Signal files and insertion at the largest signal (5,000,009 samples), each against
// a baseline measured in the same run:
//   - binary save/load against copying a file of the same size in 1 MB blocks
//     (and std::filesystem::copy_file for reference);
//   - ".csv" save/load against formatting the same records with std::to_chars into
//     one buffer and writing it with one call;
//   - insertion (the tail moved in place) against one memmove of the same tail.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <unistd.h>
#include <vector>

#include "files/insertion.h"
#include "files/signal_files.h"

namespace fs = std::filesystem;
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

// A file of `size` bytes to copy.
std::string Source(uint64_t size) {
  const std::string p = D().Path(("src_" + std::to_string(size)).c_str());
  if (!fs::exists(p) || fs::file_size(p) != size) {
    std::vector<char> block(1 << 20, 'x');
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (uint64_t left = size; left > 0;) {
      const std::size_t k = std::size_t(std::min<uint64_t>(left, block.size()));
      if (::write(fd, block.data(), k) != ssize_t(k)) break;
      left -= k;
    }
    ::close(fd);
  }
  return p;
}

void CopyLoop(benchmark::State &state, uint64_t size) {
  const std::string src = Source(size), dst = D().Path("copy_dst");
  std::vector<char> block(1 << 20);
  for (auto _ : state) {
    const int in = ::open(src.c_str(), O_RDONLY);
    const int out = ::open(dst.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ssize_t r;
    while ((r = ::read(in, block.data(), block.size())) > 0)
      if (::write(out, block.data(), std::size_t(r)) != r) state.SkipWithError("write");
    ::close(in);
    ::close(out);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}

void CopyFileCall(benchmark::State &state, uint64_t size) {
  const std::string src = Source(size), dst = D().Path("copy_dst2");
  for (auto _ : state) fs::copy_file(src, dst, fs::copy_options::overwrite_existing);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}

constexpr uint64_t kWfeSize = 12 + 8ull * kN;
constexpr uint64_t kWfmSize = 48 + 8ull * kN;

void BM_Baseline_CopyLoop_WfeSize(benchmark::State &s) { CopyLoop(s, kWfeSize); }
void BM_Baseline_CopyFile_WfeSize(benchmark::State &s) { CopyFileCall(s, kWfeSize); }
void BM_Baseline_CopyLoop_WfmSize(benchmark::State &s) { CopyLoop(s, kWfmSize); }

void Save(benchmark::State &state, const char *name, int32_t markers) {
  const SignalView v = D().View(markers);
  const std::string p = D().Path(name);
  for (auto _ : state)
    if (!WriteSignalFile(p, v)) state.SkipWithError("save failed");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fs::file_size(p)));
}

void Load(benchmark::State &state, const char *name, int32_t markers) {
  const std::string p = D().Path(name);
  WriteSignalFile(p, D().View(markers));
  ReadOptions o;
  o.csvSampleCount = kN;
  for (auto _ : state) {
    LoadedSignal s;
    if (!ReadSignalFile(p, o, s)) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(s.samples.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fs::file_size(p)));
}

void BM_SaveWfe_Markers(benchmark::State &s) { Save(s, "b.wfe", 1); }
void BM_SaveWfe_Plain(benchmark::State &s) { Save(s, "p.wfe", 0); }
void BM_LoadWfe_Markers(benchmark::State &s) { Load(s, "lb.wfe", 1); }
void BM_LoadWfe_Plain(benchmark::State &s) { Load(s, "lp.wfe", 0); }
void BM_SaveWfm(benchmark::State &s) { Save(s, "b.wfm", 0); }
void BM_LoadWfm(benchmark::State &s) { Load(s, "lb.wfm", 0); }

// The same records formatted with std::to_chars into one buffer, written with one call.
void BM_Baseline_CsvFormatAndWrite(benchmark::State &state) {
  const auto &x = D().x;
  const std::string p = D().Path("baseline.csv");
  std::vector<char> buf(64 * (9 + std::size_t(kN)));
  for (auto _ : state) {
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
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (::write(fd, buf.data(), buf.size()) != ssize_t(buf.size())) state.SkipWithError("write");
    ::close(fd);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(buf.size()));
}

void BM_SaveCsv(benchmark::State &s) { Save(s, "b.csv", 0); }
void BM_LoadCsv(benchmark::State &s) { Load(s, "lb.csv", 0); }

// Insertion of one 1024-sample segment at the start of a filled signal: the whole
// tail (N - 1024 samples) moves back.
void BM_Baseline_MemmoveTail(benchmark::State &state) {
  std::vector<float> s(D().x.begin(), D().x.end());
  for (auto _ : state) {
    std::memmove(s.data() + 1024, s.data(), (kN - 1024) * sizeof(float));
    benchmark::ClobberMemory();
  }
}

void BM_InsertAtStart(benchmark::State &state) {
  std::vector<float> s(D().x.begin(), D().x.end());
  std::vector<float> row(1025, 0.25f);
  InsertionGeometry g;
  g.N = kN;
  g.dt = 8e-10;
  g.T = kN * g.dt;
  g.Nseg = 1024;
  g.seg = 1024 * g.dt;
  for (auto _ : state) {
    const InsertOutcome o = InsertIntoSignal(s.data(), g, kN - 1024, 0, 1.0, row.data(), 1);
    benchmark::DoNotOptimize(o.point);
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_Baseline_CopyLoop_WfeSize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_CopyFile_WfeSize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveWfe_Markers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveWfe_Plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadWfe_Markers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadWfe_Plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_CopyLoop_WfmSize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveWfm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadWfm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_CsvFormatAndWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_MemmoveTail)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertAtStart)->Unit(benchmark::kMillisecond);

}  // namespace
