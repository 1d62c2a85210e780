// Large arrays' memory: pages given ahead never change what the owner writes or what lies
// around the array, and freed memory goes back to the system.
#include "sys/memory_pages.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <string>
#include <vector>

namespace {

uint8_t Pattern(std::size_t i) { return static_cast<uint8_t>((i * 2654435761u) >> 13); }

// Runs f with this thread allowed on one processor only.
template <class F>
void OnOneProcessor(F &&f) {
  cpu_set_t all, one;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  CPU_ZERO(&one);
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &all)) {
      CPU_SET(c, &one);
      break;
    }
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  f();
  sched_setaffinity(0, sizeof all, &all);
}

// Writes an array while PagesAhead takes its pages in, then checks every byte of the array and
// of 64 KiB on either side of it.
void CheckPagesAheadKeepsBytes() {
  constexpr std::size_t kMiB = std::size_t(1) << 20;
  const struct {
    std::size_t offset, bytes;
    bool threaded;  // with several processors
  } cases[] = {
      {0, 0, false},                  // nothing
      {3, 1000, false},               // a small array: left alone
      {0, 4 * kMiB - 1, false},       // just below two large pages
      {12, 4 * kMiB + 12, true},      // starts and ends inside pages
      {4096, 33 * kMiB + 4, true},    // starts at a page, ends inside one
      {100, 64 * kMiB, true},
  };
  for (const auto &c : cases) {
    for (bool onePro : {false, true}) {
      SCOPED_TRACE("offset " + std::to_string(c.offset) + ", " + std::to_string(c.bytes) + " bytes" +
                   (onePro ? ", one processor" : ""));
      constexpr std::size_t kGuard = 64 * 1024;
      std::vector<uint8_t> block(c.offset + c.bytes + 2 * kGuard);
      for (std::size_t i = 0; i < block.size(); ++i) block[i] = Pattern(i);
      uint8_t *array = block.data() + kGuard + c.offset;
      const auto run = [&] {
        // The array's first half is written before the pages are asked for, the rest after,
        // front to back as the readers do, while the thread takes pages in.
        const std::size_t half = c.bytes / 2;
        std::memset(array, 0x5a, half);
        sys::PagesAhead ahead(c.bytes ? array : nullptr, c.bytes);
        EXPECT_EQ(ahead.Threaded(), c.threaded && !onePro);
        for (std::size_t i = half; i < c.bytes; i += 4096)
          std::memset(array + i, 0xa5, std::min<std::size_t>(4096, c.bytes - i));
      };
      if (onePro)
        OnOneProcessor(run);
      else
        run();
      std::size_t wrong = 0;
      for (std::size_t i = 0; i < block.size(); ++i) {
        const std::size_t j = i - kGuard - c.offset;  // index in the array when inside it
        const bool inside = i >= kGuard + c.offset && j < c.bytes;
        const uint8_t want = !inside ? Pattern(i) : j < c.bytes / 2 ? 0x5a : 0xa5;
        wrong += block[i] != want;
      }
      EXPECT_EQ(wrong, 0u);
    }
  }
}

TEST(PagesAhead, TheOwnersBytesAndTheirNeighboursStayAsWritten) { CheckPagesAheadKeepsBytes(); }

// Pages taken in at once keep every byte already written, in the array and around it, however
// the array lies against the pages; the owner's writes after it land as made.
TEST(TakePagesIn, BytesAlreadyWrittenAndTheNeighboursStayAsTheyWere) {
  constexpr std::size_t kGuard = 64 * 1024;
  const struct {
    std::size_t offset, bytes;
  } cases[] = {{0, 0}, {3, 1000}, {12, 4096 + 12}, {4096, 3 * 1024 * 1024 + 4}, {100, 1 << 20}};
  for (const auto &c : cases) {
    SCOPED_TRACE("offset " + std::to_string(c.offset) + ", " + std::to_string(c.bytes) + " bytes");
    std::vector<uint8_t> block(c.offset + c.bytes + 2 * kGuard);
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = Pattern(i);
    uint8_t *array = block.data() + kGuard + c.offset;
    sys::TakePagesIn(c.bytes ? array : nullptr, c.bytes);
    std::memset(array, 0x5a, c.bytes / 2);
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < block.size(); ++i) {
      const std::size_t j = i - kGuard - c.offset;
      const bool written = i >= kGuard + c.offset && j < c.bytes / 2;
      wrong += block[i] != (written ? 0x5a : Pattern(i));
    }
    EXPECT_EQ(wrong, 0u);
  }
}

// Large arrays hold what is written to them through every way a vector takes memory (sizes at
// and around the size from which arrays get pages of their own, whole large pages and not),
// two arrays alive at once never share a byte, and growing or copying one keeps its elements.
TEST(LargeArray, ElementsStayAsWrittenThroughGrowthCopyAndMove) {
  constexpr std::size_t kMiB = std::size_t(1) << 20;
  const std::size_t sizes[] = {0, 1, 1000, sys::kOwnPagesFrom - 1, sys::kOwnPagesFrom, sys::kOwnPagesFrom + 1,
                               6 * kMiB + 4100, 10 * kMiB};
  for (std::size_t bytes : sizes) {
    SCOPED_TRACE(std::to_string(bytes) + " bytes");
    sys::LargeArray<uint8_t> a, b;
    a.reserve(bytes);
    for (std::size_t i = 0; i < bytes; ++i) a.push_back(Pattern(i));
    b.assign(bytes, 0x77);
    if (bytes > 0) {
      EXPECT_TRUE(a.data() + bytes <= b.data() || b.data() + bytes <= a.data());
    }
    a.resize(bytes + bytes / 3 + 5, 0xee);   // a new array, the old one freed
    sys::LargeArray<uint8_t> copy = a;
    const sys::LargeArray<uint8_t> moved = std::move(a);
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < moved.size(); ++i) {
      const uint8_t want = i < bytes ? Pattern(i) : 0xee;
      wrong += (moved[i] != want) + (copy[i] != want);
    }
    for (uint8_t v : b) wrong += v != 0x77;
    EXPECT_EQ(wrong, 0u);
  }
}


// What memory does under a sanitizer is its own allocator's business.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// Resident memory of this process in bytes.
double Resident() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) * 1024.0;
  return 0;
}

// Touches every page of a block of `bytes` through a volatile pointer: the compiler may not leave
// out a block nobody reads.
void Fill(char *b, std::size_t bytes) {
  for (std::size_t i = 0; i < bytes; i += 4096) static_cast<volatile char *>(b)[i] = 1;
}

TEST(ReleaseFreedMemory, AFreedLargeBlockLeavesTheProcess) {
  // Once a large block of its own pages was freed, the C library serves the next one of that
  // size from its heap and keeps it when freed: the case of a signal replaced by a load.
  constexpr std::size_t kBytes = std::size_t(24) << 20;
  const double start = Resident();
  const auto fill = [](char *b) { Fill(b, kBytes); };
  char *block = static_cast<char *>(std::malloc(kBytes));
  ASSERT_NE(block, nullptr);
  fill(block);
  std::free(block);
  block = static_cast<char *>(std::malloc(kBytes));
  ASSERT_NE(block, nullptr);
  fill(block);
  const double used = Resident();
  ASSERT_GT(used, start + kBytes / 2);
  std::free(block);
  const double freed = Resident();
  if (used - freed > kBytes / 2) GTEST_SKIP() << "this C library handed the block back by itself";
  sys::ReleaseFreedMemory();
  EXPECT_LT(Resident(), freed - kBytes / 2) << "resident before " << freed << ", after " << Resident();
}

// No memory for an array is a std::bad_alloc the caller can answer, not a crash. (A sanitizer's
// allocator ends the program on such a request instead.)
TEST(LargeArray, AnArrayBeyondTheMemoryIsRefusedWithBadAlloc) {
  sys::LargeArray<float> v;
  EXPECT_THROW(v.reserve(std::size_t(1) << 60), std::bad_alloc);
  EXPECT_THROW(sys::AllocateLarge(std::size_t(-1) - 4096), std::bad_alloc);
  EXPECT_TRUE(v.empty());
}

// A large array takes no more memory than its bytes (the part after its last whole large page
// stays on small pages), and its memory leaves the process as it is freed, without a trim.
TEST(LargeArray, TakesItsBytesAndGivesThemBackAsItIsFreed) {
  constexpr std::size_t kMiB = std::size_t(1) << 20;
  for (std::size_t bytes : {24 * kMiB, 9 * kMiB + 4100}) {
    SCOPED_TRACE(std::to_string(bytes) + " bytes");
    const double before = Resident();
    {
      sys::LargeArray<char> a(bytes, 'x');
      const double used = Resident() - before;
      EXPECT_GT(used, 0.9 * static_cast<double>(bytes));
      EXPECT_LT(used, static_cast<double>(bytes) + 256.0 * 1024);
    }
    EXPECT_LT(Resident() - before, 256.0 * 1024);
  }
}

// Elements made without a value are left for the owner to write (a load converts the file's
// samples straight into them): sizing a fresh large array writes none of its pages, so each byte
// is written once. Elements given a value hold it (the tests above).
TEST(LargeArray, SizingWithoutAValueLeavesThePagesUnwritten) {
  constexpr std::size_t kCount = std::size_t(6) << 20;   // 24 MiB of floats
  sys::LargeArray<float> a;
  a.reserve(kCount + 1);
  const double before = Resident();
  a.resize(kCount);
  EXPECT_LT(Resident() - before, 1024.0 * 1024) << "sizing wrote the array";
  ASSERT_EQ(a.size(), kCount);
  a[kCount - 1] = 2.5f;
  a.push_back(0.0f);   // the guard element fits the room taken
  EXPECT_EQ(a.capacity(), kCount + 1);
  EXPECT_EQ(a[kCount - 1], 2.5f);
}

#endif

}  // namespace
