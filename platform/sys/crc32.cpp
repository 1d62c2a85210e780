#include "sys/crc32.h"

#include <array>
#include <bit>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define SYS_CRC32_X86 1
#endif

namespace sys {
namespace {

constexpr uint32_t kPoly = 0xEDB88320u;

// Table k gives the CRC contribution of a byte followed by k zero bytes, so
// sixteen lookups advance the register over sixteen bytes at once.
using Tables = std::array<std::array<uint32_t, 256>, 16>;

constexpr Tables MakeTables() {
  Tables t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int b = 0; b < 8; ++b) c = (c & 1u) ? (c >> 1) ^ kPoly : c >> 1;
    t[0][i] = c;
  }
  for (std::size_t k = 1; k < t.size(); ++k)
    for (uint32_t i = 0; i < 256; ++i)
      t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFFu];
  return t;
}

constexpr Tables kTables = MakeTables();

// The functions below work on the raw register (the complemented CRC).
uint32_t RegBytewise(uint32_t reg, const uint8_t *p, std::size_t n) {
  const auto &t0 = kTables[0];
  while (n--) reg = (reg >> 8) ^ t0[(reg ^ *p++) & 0xFFu];
  return reg;
}

inline uint32_t Load32(const uint8_t *p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

uint32_t RegSlicing16(uint32_t reg, const uint8_t *p, std::size_t n) {
  if constexpr (std::endian::native != std::endian::little) {
    return RegBytewise(reg, p, n);
  } else {
    const auto &t = kTables;
    while (n >= 16) {
      const uint32_t a = Load32(p) ^ reg;
      const uint32_t b = Load32(p + 4);
      const uint32_t c = Load32(p + 8);
      const uint32_t d = Load32(p + 12);
      reg = t[15][a & 0xFF] ^ t[14][(a >> 8) & 0xFF] ^ t[13][(a >> 16) & 0xFF] ^ t[12][a >> 24] ^
            t[11][b & 0xFF] ^ t[10][(b >> 8) & 0xFF] ^ t[9][(b >> 16) & 0xFF] ^ t[8][b >> 24] ^
            t[7][c & 0xFF] ^ t[6][(c >> 8) & 0xFF] ^ t[5][(c >> 16) & 0xFF] ^ t[4][c >> 24] ^
            t[3][d & 0xFF] ^ t[2][(d >> 8) & 0xFF] ^ t[1][(d >> 16) & 0xFF] ^ t[0][d >> 24];
      p += 16;
      n -= 16;
    }
    return RegBytewise(reg, p, n);
  }
}

#ifdef SYS_CRC32_X86
#define SYS_CLMUL_TARGET __attribute__((target("pclmul,sse4.1")))

SYS_CLMUL_TARGET inline __m128i Load128(const uint8_t *q) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i *>(q));
}

// acc * k (both halves, each by its own constant) xor next.
SYS_CLMUL_TARGET inline __m128i Fold128(__m128i acc, __m128i next, __m128i k) {
  return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(acc, k, 0x00), _mm_clmulepi64_si128(acc, k, 0x11)),
                       next);
}

// Folding with carry-less multiplication: four 128-bit accumulators move 64
// bytes ahead at a time (each half multiplied by x^(4*128+32) or
// x^(4*128-32) mod P) and absorb the next 64 bytes; they are then folded into
// one across 16 bytes (x^(128+32), x^(128-32)), reduced to 64 bits (x^64) and
// to 32 bits by Barrett reduction (P and floor(x^64 / P)). All constants are
// in the bit-reflected domain of the polynomial. Needs n >= 64 and n a
// multiple of 16.
SYS_CLMUL_TARGET uint32_t RegFold(uint32_t reg, const uint8_t *p, std::size_t n) {
  const __m128i k1k2 = _mm_set_epi64x(0x01c6e41596LL, 0x0154442bd4LL);
  const __m128i k3k4 = _mm_set_epi64x(0x00ccaa009eLL, 0x01751997d0LL);
  const __m128i k5 = _mm_set_epi64x(0, 0x0163cd6124LL);
  const __m128i polyMu = _mm_set_epi64x(0x01f7011641LL, 0x01db710641LL);
  const __m128i low32 = _mm_setr_epi32(-1, 0, -1, 0);

  __m128i x1 = _mm_xor_si128(Load128(p), _mm_cvtsi32_si128(static_cast<int>(reg)));
  __m128i x2 = Load128(p + 16);
  __m128i x3 = Load128(p + 32);
  __m128i x4 = Load128(p + 48);
  p += 64;
  n -= 64;
  while (n >= 64) {
    x1 = Fold128(x1, Load128(p), k1k2);
    x2 = Fold128(x2, Load128(p + 16), k1k2);
    x3 = Fold128(x3, Load128(p + 32), k1k2);
    x4 = Fold128(x4, Load128(p + 48), k1k2);
    p += 64;
    n -= 64;
  }
  x1 = Fold128(x1, x2, k3k4);
  x1 = Fold128(x1, x3, k3k4);
  x1 = Fold128(x1, x4, k3k4);
  while (n >= 16) {
    x1 = Fold128(x1, Load128(p), k3k4);
    p += 16;
    n -= 16;
  }
  // 128 -> 64 bits.
  __m128i t = _mm_clmulepi64_si128(x1, k3k4, 0x10);
  x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), t);
  t = _mm_srli_si128(x1, 4);
  x1 = _mm_and_si128(x1, low32);
  x1 = _mm_xor_si128(_mm_clmulepi64_si128(x1, k5, 0x00), t);
  // Barrett reduction 64 -> 32 bits.
  t = _mm_and_si128(x1, low32);
  t = _mm_clmulepi64_si128(t, polyMu, 0x10);
  t = _mm_and_si128(t, low32);
  t = _mm_clmulepi64_si128(t, polyMu, 0x00);
  x1 = _mm_xor_si128(x1, t);
  return static_cast<uint32_t>(_mm_extract_epi32(x1, 1));
}

bool DetectClmul() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
}
#else
bool DetectClmul() { return false; }
#endif

const bool kHasClmul = DetectClmul();

uint32_t RegClmul(uint32_t reg, const uint8_t *p, std::size_t n) {
#ifdef SYS_CRC32_X86
  if (kHasClmul && n >= 64) {
    const std::size_t body = n & ~static_cast<std::size_t>(15);
    reg = RegFold(reg, p, body);
    p += body;
    n -= body;
  }
#endif
  return RegSlicing16(reg, p, n);
}

}  // namespace

uint32_t Crc32Bytewise(uint32_t crc, const void *data, std::size_t length) {
  return ~RegBytewise(~crc, static_cast<const uint8_t *>(data), length);
}

uint32_t Crc32Slicing16(uint32_t crc, const void *data, std::size_t length) {
  return ~RegSlicing16(~crc, static_cast<const uint8_t *>(data), length);
}

uint32_t Crc32Clmul(uint32_t crc, const void *data, std::size_t length) {
  return ~RegClmul(~crc, static_cast<const uint8_t *>(data), length);
}

bool Crc32HasClmul() { return kHasClmul; }

uint32_t Crc32Update(uint32_t crc, const void *data, std::size_t length) {
  if (length == 0) return crc;
  return Crc32Clmul(crc, data, length);
}

uint32_t CalcCRC32(const void *data, std::size_t length) { return Crc32Update(0, data, length); }

}  // namespace sys
