#include "sys/memory_pages.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <new>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace sys {

namespace {

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

// A large page, and the step the thread takes pages in by: small enough that a stop is seen
// soon after it was asked for.
constexpr uintptr_t kStep = uintptr_t(2) << 20;

// The sanitizers check the C library's memory only: there every array comes from it.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(__SANITIZE_MEMORY__)
constexpr bool kOwnPages = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool kOwnPages = false;
#else
constexpr bool kOwnPages = true;
#endif
#else
constexpr bool kOwnPages = true;
#endif

bool OwnPages(std::size_t bytes) { return kOwnPages && bytes >= kOwnPagesFrom; }

std::size_t PageSize() {
  const long size = sysconf(_SC_PAGESIZE);
  return size > 0 ? static_cast<std::size_t>(size) : 4096;
}

// The length of the mapping of an array of `bytes`: whole small pages.
std::size_t MappedLength(std::size_t bytes) {
  const std::size_t page = PageSize();
  return (bytes + page - 1) / page * page;
}

bool SeveralProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  return sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 1;
}

}  // namespace

void *AllocateLarge(std::size_t bytes) {
  if (!OwnPages(bytes)) return ::operator new(bytes);
  const std::size_t length = MappedLength(bytes);
  if (length < bytes || length > static_cast<std::size_t>(-1) - kStep) throw std::bad_alloc();
  // A mapping one large page longer, cut down to the stretch that starts at a multiple of 2 MiB.
  void *mapped = mmap(nullptr, length + kStep, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const uintptr_t at = reinterpret_cast<uintptr_t>(mapped);
  const uintptr_t start = (at + kStep - 1) / kStep * kStep;
  if (start > at) munmap(mapped, start - at);
  if (at + kStep > start) munmap(reinterpret_cast<void *>(start + length), at + kStep - start);
  // Only advice: a system without large pages (or refusing them) gives small ones.
  if (const std::size_t whole = bytes / kStep * kStep; whole > 0)
    madvise(reinterpret_cast<void *>(start), whole, MADV_HUGEPAGE);
  return reinterpret_cast<void *>(start);
}

bool LargePagesFor(std::size_t bytes) {
  // The system's setting for large pages: "always" or "madvise" serve memory that asks for them
  // (the current one in brackets); "never", or no such setting, serves small pages only.
  static const bool offered = [] {
    char text[128] = {};
    const int fd = open("/sys/kernel/mm/transparent_hugepage/enabled", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const ssize_t got = read(fd, text, sizeof text - 1);
    close(fd);
    return got > 0 && (std::strstr(text, "[always]") != nullptr || std::strstr(text, "[madvise]") != nullptr);
  }();
  return OwnPages(bytes) && offered;
}

void FreeLarge(void *data, std::size_t bytes) noexcept {
  if (data == nullptr) return;
  if (!OwnPages(bytes)) {
    ::operator delete(data);
    return;
  }
  munmap(data, MappedLength(bytes));
}

void ReleaseFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

void TakePagesIn(void *data, std::size_t bytes) {
  if (data == nullptr) return;
  const uintptr_t page = PageSize();
  const uintptr_t at = reinterpret_cast<uintptr_t>(data);
  const uintptr_t first = (at + page - 1) / page * page;
  const uintptr_t end = (at + bytes) / page * page;
  if (end > first) madvise(reinterpret_cast<void *>(first), end - first, MADV_POPULATE_WRITE);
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
