// The AWG channel's data path and synthesis at 5,000,009 samples, each interleaved with its floor
// in the same run (bench/common/interleaved.h; "vs_floor" is the median ratio of the subject's
// time to the floor's):
// - streaming a ".wfe" file into the simulated module, against reading the same file in the same
//   blocks plus the simulator's digest of them (so the front panel's share is measured, not the
//   simulator's);
// - marker coding of a computed record, against one pass rewriting every sample (also the
//   baseline code alone, for processors without AVX2);
// - a periodic kind (square), against memcpy of a record of the same length;
// - the FM sine, against a libm loop over one modulation period plus the copies of it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "../../tests/common/temp_dir.h"
#include "../common/interleaved.h"
#include "awg_data.h"
#include "awg_synthesis.h"
#include "vexnor_32.h"
#include "vexsim_control.h"

using namespace krtz;

namespace {

constexpr uint64_t kN = 5000009;
constexpr double kRate = 2.5e9;

void Die(const char *what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

std::vector<double> Samples(uint64_t n) {
  std::vector<double> s(n);
  for (uint64_t i = 0; i < n; ++i) s[i] = 0.5 * std::sin(1e-3 * static_cast<double>(i));
  return s;
}

// A module session on the simulated carrier.
ViSession Session() {
  static ViSession s = [] {
    vexsim::CarrierConfig config;
    ViSession carrier = 0, session = 0;
    if (vexsim::OpenCarrier(config, &carrier) != 0 || vexnor_init(config.resourceName.c_str(), 1, 1, &session) != 0 ||
        vexnor_connect(session, carrier, 1, 1, 1) != 0)
      Die("no simulated module");
    return session;
  }();
  return s;
}

// ---------------------------------------------------------------- streaming

const std::string &WfeFile() {
  static suite_test::TempDir dir("krtz_awg_bench_");
  static const std::string path = [] {
    const std::string p = (dir.path() / "record.wfe").string();
    const std::vector<double> s = Samples(kN);
    std::ofstream out(p, std::ios::binary);
    const int32_t flag = 0;
    const double dt = 4e-10;
    out.write(reinterpret_cast<const char *>(&flag), sizeof flag);
    out.write(reinterpret_cast<const char *>(&dt), sizeof dt);
    out.write(reinterpret_cast<const char *>(s.data()), static_cast<std::streamsize>(s.size() * sizeof(double)));
    if (!out) Die("cannot write the benchmark's file");
    return p;
  }();
  return path;
}

void BM_StreamWfe_vs_ReadAndDigest(benchmark::State &state) {
  const std::string &path = WfeFile();
  AwgFileHeader header;
  AwgDataMessage why;
  if (!ReadAwgFileHeader(path, header, why)) Die(why.en.c_str());
  std::vector<double> block(kAwgBlockSamples), floorBlock(kAwgBlockSamples);
  std::vector<float> floats;
  uint64_t floorDigest = 0;
  const auto floor = [&] {
    const int fd = ::open(path.c_str(), O_RDONLY);
    char head[12];
    if (fd < 0 || ::read(fd, head, sizeof head) != sizeof head) Die("cannot read the benchmark's file");
    uint64_t digest = vexsim::kDigestSeed;
    for (uint64_t done = 0; done < kN;) {
      const uint64_t count = std::min<uint64_t>(kN - done, kAwgBlockSamples);
      char *p = reinterpret_cast<char *>(floorBlock.data());
      for (uint64_t want = count * 8; want > 0;) {
        const ssize_t got = ::read(fd, p, want);
        if (got <= 0) Die("short read");
        p += got;
        want -= static_cast<uint64_t>(got);
      }
      digest = vexsim::SampleDigest(floorBlock.data(), count, digest);
      done += count;
    }
    ::close(fd);
    floorDigest = digest;
  };
  suite_bench::Interleaved(state, "read of the file in the same blocks + the simulator's digest", floor, [&] {
    if (StreamAwgFile(Session(), path, header, block, floats).outcome != AwgTransferOutcome::Sent)
      Die("the stream failed");
  });
  if (vexsim::Module(Session()).awg.digest != floorDigest) state.SkipWithError("the module got other samples");
}
BENCHMARK(BM_StreamWfe_vs_ReadAndDigest)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- markers

template <void (*Code)(double *, uint64_t, const AwgMarker &, const AwgMarker &, double)>
void MarkerCodingVsRewritePass(benchmark::State &state) {
  std::vector<double> s = Samples(kN), floorSamples = Samples(kN);
  const double dt = 4e-10;
  const AwgMarker m1{true, 16 * dt, 64 * dt, true}, m2{true, 1000 * dt, 2000000 * dt, false};
  suite_bench::Interleaved(
      state, "one pass rewriting every sample",
      [&] {
        double *p = floorSamples.data();
        for (uint64_t i = 0; i < kN; ++i) p[i] = -p[i];
        benchmark::ClobberMemory();
      },
      [&] {
        Code(s.data(), kN, m1, m2, dt);
        benchmark::ClobberMemory();
      });
}
// What the front panel runs (AVX2 where the processor has it), and the baseline code alone.
void BM_MarkerCoding_vs_RewritePass(benchmark::State &state) { MarkerCodingVsRewritePass<SetMarkersAWG>(state); }
void BM_MarkerCodingBaseline_vs_RewritePass(benchmark::State &state) {
  MarkerCodingVsRewritePass<SetMarkersAWGBaseline>(state);
}
BENCHMARK(BM_MarkerCodingBaseline_vs_RewritePass)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkerCoding_vs_RewritePass)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- synthesis

void BM_PeriodicSquare_vs_Memcpy(benchmark::State &state) {
  AwgSignal square;
  square.type = kAwgSquare;
  square.amplitude = 0.8;
  square.frequency = 1e6;
  square.blocks = 5000000.0 / 1024;  // 5,000,000 samples: whole periods of 1 MHz at 2.5 GS/s
  square.edgeSpeed = 1.0;
  square.duty = 50;
  std::vector<double> samples;
  const AwgSynthesis first = SynthesizeAwg(square, kRate, samples);
  if (first.refusal != AwgRefusal::kNone) Die("the square was refused");
  const uint64_t n = first.n;
  std::vector<double> from(n, 0.25), to(n);
  suite_bench::Interleaved(
      state, "memcpy of the record",
      [&] {
        std::memcpy(to.data(), from.data(), n * sizeof(double));
        benchmark::ClobberMemory();
      },
      [&] {
        SynthesizeAwg(square, kRate, samples);
        benchmark::ClobberMemory();
      });
  state.counters["n"] = static_cast<double>(n);
}
BENCHMARK(BM_PeriodicSquare_vs_Memcpy)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FmSine_vs_LibmPeriodAndCopies(benchmark::State &state) {
  // 1050 Hz at 2.5 GS/s: two periods of 2,380,952 samples, 4,761,904 in all.
  const double a = 0.4, fc0 = 1e8, dev0 = 50000, fm0 = 1050;
  std::vector<double> samples, floorSamples;
  uint64_t n = 0, period = 0;
  {
    double fc = fc0, dev = dev0, fm = fm0;
    if (genFM_Sine(a, fc, dev, fm, kRate, n, period, samples) != 0) Die("the FM sine was refused");
  }
  floorSamples.resize(n);
  suite_bench::Interleaved(
      state, "libm loop over one modulation period + copies",
      [&] {
        const double w = 2 * M_PI * fc0, wm = 2 * M_PI * fm0, index = dev0 / fm0, step = 1.0 / kRate;
        double *p = floorSamples.data();
        for (uint64_t j = 0; j < period; ++j) {
          const double t = static_cast<double>(j) * step;
          p[j] = a * std::cos(w * t + index * std::sin(wm * t));
        }
        for (uint64_t at = period; at < n; at += period)
          std::memcpy(p + at, p, std::min(period, n - at) * sizeof(double));
        benchmark::ClobberMemory();
      },
      [&] {
        double fc = fc0, dev = dev0, fm = fm0;
        uint64_t nn = 0, pp = 0;
        genFM_Sine(a, fc, dev, fm, kRate, nn, pp, samples);
        benchmark::ClobberMemory();
      });
  state.counters["n"] = static_cast<double>(n);
}
BENCHMARK(BM_FmSine_vs_LibmPeriodAndCopies)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
