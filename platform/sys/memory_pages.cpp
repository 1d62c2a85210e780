#include "sys/memory_pages.h"

#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <exception>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace sys {

namespace {

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

// The step the thread takes pages in by: small enough that a stop is seen soon after it was
// asked for.
constexpr uintptr_t kStep = uintptr_t(2) << 20;

bool SeveralProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  return sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 1;
}

}  // namespace

void ReleaseFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

PagesAhead::PagesAhead(void *data, std::size_t bytes) {
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (data == nullptr || pageSize <= 0 || bytes < 2 * kStep) return;
  // Whole pages inside the array only: the pages at its ends may hold other blocks.
  const uintptr_t page = static_cast<uintptr_t>(pageSize);
  const uintptr_t at = reinterpret_cast<uintptr_t>(data);
  const uintptr_t first = (at + page - 1) / page * page;
  const uintptr_t end = (at + bytes) / page * page;
  if (end <= first || !SeveralProcessors()) return;
  try {
    thread_ = std::thread([this, first, end] {
      for (uintptr_t p = first; p < end && !stop_.load(std::memory_order_relaxed); p += kStep) {
        const std::size_t n = static_cast<std::size_t>(std::min(kStep, end - p));
        // A system without this advice (or any refusal) leaves the rest to the owner's stores.
        if (madvise(reinterpret_cast<void *>(p), n, MADV_POPULATE_WRITE) != 0) return;
      }
    });
  } catch (const std::exception &) {
    // No thread (none could be started, or no memory for it): the owner's stores take the pages in.
  }
}

PagesAhead::~PagesAhead() {
  stop_.store(true, std::memory_order_relaxed);
  if (thread_.joinable()) thread_.join();
}

}  // namespace sys
