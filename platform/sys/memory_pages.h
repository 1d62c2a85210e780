// The memory of large arrays: memory of their own on large pages, handing freed memory back to
// the system, and giving a fresh array its pages ahead of the code that fills it.
#pragma once

#include <atomic>
#include <cstddef>
#include <new>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace sys {

// Arrays of this many bytes or more get memory of their own (AllocateLarge).
inline constexpr std::size_t kOwnPagesFrom = std::size_t(4) << 20;

// Memory for an array of `bytes`: from kOwnPagesFrom on, pages of its own, starting at a multiple
// of 2 MiB, with the whole 2 MiB stretches inside the array asked to be backed by large pages
// where the system offers them (the system then finds and clears 2 MiB at a time instead of 512
// small pages, and hands them back as cheaply); the pages go back to the system as soon as the
// array is freed, whatever the C library keeps. The part after the last whole 2 MiB stays on
// small pages, so the array never takes more memory than its bytes. Smaller arrays (and every
// array in a sanitizer build, whose checks cover the C library's memory only) come from the C
// library. Throws std::bad_alloc when there is no memory. Free with FreeLarge and the same size.
void *AllocateLarge(std::size_t bytes);
void FreeLarge(void *data, std::size_t bytes) noexcept;
// True when an array of `bytes` from AllocateLarge lies on large pages: it has pages of its own
// and the system offers large pages to memory that asks for them.
bool LargePagesFor(std::size_t bytes);

// An allocator for std::vector over AllocateLarge: for arrays that come and go whole and large,
// as a loaded signal's samples do. Elements made without a value (resize(n), LargeArray<T>(n))
// are left unwritten, as `new T[n]` leaves them: such an array is written whole by its owner
// right after (a load converts the file's samples straight into it), and zeroing it first would
// write every byte twice. Give the value where one is meant: resize(n, T{}) for zeros.
template <class T>
struct LargeArrayAllocator {
  using value_type = T;
  LargeArrayAllocator() = default;
  template <class U>
  LargeArrayAllocator(const LargeArrayAllocator<U> &) noexcept {}
  T *allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T *>(AllocateLarge(n * sizeof(T)));
  }
  void deallocate(T *data, std::size_t n) noexcept { FreeLarge(data, n * sizeof(T)); }
  template <class U>
  void construct(U *p) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void *>(p)) U;
  }
  template <class U, class... Args>
  void construct(U *p, Args &&...args) {
    ::new (static_cast<void *>(p)) U(std::forward<Args>(args)...);
  }
  friend bool operator==(const LargeArrayAllocator &, const LargeArrayAllocator &) { return true; }
};

template <class T>
using LargeArray = std::vector<T, LargeArrayAllocator<T>>;

// Hands the memory freed so far back to the system. The C library keeps a large freed block
// with the process (and, once such a block was freed, serves later large blocks from its heap
// rather than from pages of their own), so without this every replaced signal would stay in
// the editor's memory. Costs a walk over the free blocks: call it once after a large block was
// freed, not in a loop.
void ReleaseFreedMemory();

// Takes in at once, in one request to the system, the pages of the fresh array [data, data +
// bytes) that its owner is about to write whole: cheaper than the owner's stores taking them in
// one fault at a time. Whole pages inside the array only; the contents are never touched. Only
// advice: where the system refuses it, the owner's stores take the pages in as they would have.
void TakePagesIn(void *data, std::size_t bytes);

// Gives the fresh array [data, data + bytes), which its owner is about to fill front to back,
// its pages ahead of the owner's stores, 2 MiB at a time: where the owner may run on more than one processor, a
// thread of its own takes the pages in, front to back, so the system's work of finding and
// clearing them runs beside the owner's stores instead of inside them. Only advice: where the
// system refuses it, the owner's stores take the pages in as they would have. The contents are
// never touched. Small arrays are left alone. The destructor stops the thread and waits for
// it: destroy this before the array is freed. Meant for small pages: an array on large pages
// (LargePagesFor) is best left to its owner's stores, since the system clears each large page on
// the processor that first writes to it, where the owner's stores then find it in the cache.
class PagesAhead {
 public:
  PagesAhead(void *data, std::size_t bytes);
  ~PagesAhead();
  PagesAhead(const PagesAhead &) = delete;
  PagesAhead &operator=(const PagesAhead &) = delete;

  // True while a thread takes the pages in (for tests).
  bool Threaded() const { return thread_.joinable(); }

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace sys
