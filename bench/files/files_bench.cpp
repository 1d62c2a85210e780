// Signal files and insertion at the largest signal (5,000,009 samples), each run in
// turn with a baseline of the same run, the two alternating iteration by iteration so
// that a busy machine slows both alike. The counter "ratio" is the subject's total time
// over the baseline's; the time column is the subject's alone.
//   - binary save and load against copying a file of the same size with the `cp`
//     program, run through the shell;
//   - ".csv" save and load against formatting the same records with std::to_chars into
//     one buffer and writing it with one call;
//   - insertion (the tail moved in place) against one memmove of the same tail.
#include <benchmark/benchmark.h>

#include <chrono>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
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

double Seconds(const std::function<void()> &f) {
  const auto a = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
}

// Runs baseline and subject alternately (the order swapped every iteration) and reports
// the subject's time as the iteration time and "ratio" = subject total / baseline total.
void Paired(benchmark::State &state, const std::function<void()> &baseline, const std::function<void()> &subject) {
  double base = 0, subj = 0;
  bool baseFirst = true;
  for (auto _ : state) {
    double t;
    if (baseFirst) {
      base += Seconds(baseline);
      subj += t = Seconds(subject);
    } else {
      subj += t = Seconds(subject);
      base += Seconds(baseline);
    }
    baseFirst = !baseFirst;
    state.SetIterationTime(t);
  }
  state.counters["ratio"] = base > 0 ? subj / base : 0.0;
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

// The `cp` program copying a file of `size` bytes; the fork and exec of the shell are part of it.
std::function<void()> Cp(uint64_t size) {
  const std::string command = "cp '" + Source(size) + "' '" + D().Path("copy_dst") + "'";
  return [command] {
    if (std::system(command.c_str()) != 0) std::abort();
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

std::function<void()> Load(const char *name, int32_t markers) {
  const std::string p = D().Path(name);
  if (!WriteSignalFile(p, D().View(markers))) std::abort();
  return [p] {
    ReadOptions o;
    o.csvSampleCount = kN;
    LoadedSignal s;
    if (!ReadSignalFile(p, o, s)) std::abort();
    benchmark::DoNotOptimize(s.samples.data());
  };
}

void BM_SaveWfe_Markers_vs_Cp(benchmark::State &s) { Paired(s, Cp(kWfeSize), Save("s1.wfe", 1)); }
void BM_SaveWfe_Plain_vs_Cp(benchmark::State &s) { Paired(s, Cp(kWfeSize), Save("s0.wfe", 0)); }
void BM_LoadWfe_Markers_vs_Cp(benchmark::State &s) { Paired(s, Cp(kWfeSize), Load("l1.wfe", 1)); }
void BM_LoadWfe_Plain_vs_Cp(benchmark::State &s) { Paired(s, Cp(kWfeSize), Load("l0.wfe", 0)); }
void BM_SaveWfm_vs_Cp(benchmark::State &s) { Paired(s, Cp(kWfmSize), Save("s.wfm", 0)); }
void BM_LoadWfm_vs_Cp(benchmark::State &s) { Paired(s, Cp(kWfmSize), Load("l.wfm", 0)); }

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
    ::close(fd);
  };
}

void BM_SaveCsv_vs_ToChars(benchmark::State &s) { Paired(s, CsvBaseline(), Save("s.csv", 0)); }
void BM_LoadCsv_vs_ToChars(benchmark::State &s) { Paired(s, CsvBaseline(), Load("l.csv", 0)); }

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
  Paired(
      state,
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

BENCHMARK(BM_SaveWfe_Markers_vs_Cp)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveWfe_Plain_vs_Cp)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadWfe_Markers_vs_Cp)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadWfe_Plain_vs_Cp)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveWfm_vs_Cp)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadWfm_vs_Cp)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveCsv_vs_ToChars)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCsv_vs_ToChars)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertAtStart_vs_Memmove)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
