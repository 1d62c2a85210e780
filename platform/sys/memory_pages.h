// The memory of large arrays: handing freed memory back to the system, and giving a fresh array
// its pages ahead of the code that fills it.
#pragma once

#include <atomic>
#include <cstddef>
#include <thread>

namespace sys {

// Hands the memory freed so far back to the system. The C library keeps a large freed block
// with the process (and, once such a block was freed, serves later large blocks from its heap
// rather than from pages of their own), so without this every replaced signal would stay in
// the editor's memory. Costs a walk over the free blocks: call it once after a large block was
// freed, not in a loop.
void ReleaseFreedMemory();

// Gives the fresh array [data, data + bytes), which its owner is about to fill front to back,
// its pages ahead of the owner's stores: where the owner may run on more than one processor, a
// thread of its own takes the pages in, front to back, so the system's work of finding and
// clearing them runs beside the owner's stores instead of inside them. Only advice: where the
// system refuses it, the owner's stores take the pages in as they would have. The contents are
// never touched. Small arrays are left alone. The destructor stops the thread and waits for
// it: destroy this before the array is freed.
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
