// The strongest floor of the redraw benchmarks: one min/max pass over float samples, compiled
// for the processor it runs on (native_pass.cpp is built with -O3 -march=native), starting with a
// vzeroupper so that no state left by earlier code slows it. It is the least work any redraw that
// may see a changed signal has to do, done the best way this machine allows.
#pragma once

#include <cstddef>

namespace suite_bench {

// The minimum and maximum of p[0, count); NaN samples take no part (lo > hi when all are NaN).
void NativeMinMaxPass(const float *p, std::size_t count, float *lo, float *hi);

// True when the pass runs in AVX2 code (the build machine had it).
bool NativeMinMaxPassUsesAvx2();

}  // namespace suite_bench
