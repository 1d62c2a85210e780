// CRC-32 throughput on a 40 MB buffer. Baselines in the same run: zlib's
// crc32 and the byte-wise table; compare bytes_per_second as ratios.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "sys/crc32.h"

namespace {

const std::vector<unsigned char> &Buffer() {
  static const std::vector<unsigned char> buf = [] {
    std::vector<unsigned char> b(40u * 1000u * 1000u);
    std::mt19937_64 rng(7);
    for (auto &x : b) x = static_cast<unsigned char>(rng());
    // All paths must agree before anything is timed.
    const uint32_t z = static_cast<uint32_t>(crc32(0L, b.data(), static_cast<uInt>(b.size())));
    if (sys::CalcCRC32(b.data(), b.size()) != z || sys::Crc32Slicing16(0, b.data(), b.size()) != z) {
      std::fprintf(stderr, "CRC-32 paths disagree with zlib\n");
      std::abort();
    }
    return b;
  }();
  return buf;
}

template <typename F>
void Run(benchmark::State &state, F f) {
  const auto &b = Buffer();
  for (auto _ : state) benchmark::DoNotOptimize(f(b.data(), b.size()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(b.size()));
}

void BM_Crc32_Zlib(benchmark::State &state) {
  Run(state, [](const unsigned char *p, std::size_t n) {
    return crc32(0L, p, static_cast<uInt>(n));
  });
}

void BM_Crc32_Bytewise(benchmark::State &state) {
  Run(state, [](const unsigned char *p, std::size_t n) { return sys::Crc32Bytewise(0, p, n); });
}

void BM_Crc32_Slicing16(benchmark::State &state) {
  Run(state, [](const unsigned char *p, std::size_t n) { return sys::Crc32Slicing16(0, p, n); });
}

// What CalcCRC32 runs: the folding path when the CPU has carry-less multiply.
void BM_Crc32_CalcCRC32(benchmark::State &state) {
  state.SetLabel(sys::Crc32HasClmul() ? "clmul" : "slicing-16");
  Run(state, [](const unsigned char *p, std::size_t n) { return sys::CalcCRC32(p, n); });
}

BENCHMARK(BM_Crc32_Zlib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Crc32_Bytewise)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Crc32_Slicing16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Crc32_CalcCRC32)->Unit(benchmark::kMillisecond);

}  // namespace
