#include "formats/signal_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "sys/cp1251.h"
#include "sys/memory_pages.h"
#include "sys/safe_file.h"

namespace formats {

static_assert(std::endian::native == std::endian::little,
              "the signal files are little-endian and are copied field by field with memcpy");

namespace {

// Files move through a buffer of this size: large enough to keep the system
// calls few, small enough to stay in cache while samples are widened or narrowed.
constexpr std::size_t kBlockBytes = 1u << 20;
constexpr std::size_t kBlockDoubles = kBlockBytes / sizeof(double);
constexpr std::size_t kBlockRecords = kBlockBytes / kCsvRecordSize;

// ---------------------------------------------------------------- messages

enum class Op { Load, Save };

std::string Num(uint64_t v) { return std::to_string(v); }

// Builds the popup texts: the editor's own first line, then the file and the detail.
FileResult Fail(Problem problem, Op op, std::string_view name, const std::string &detailEn,
                const std::string &detailRu) {
  FileResult r;
  r.problem = problem;
  r.titleEn = "ERROR";
  r.titleRu = "ОШИБКА";
  std::string baseEn, baseRu;
  if (op == Op::Save) {
    if (problem == Problem::OpenFailed) {
      baseEn = "Error opening file!";
      baseRu = "Ошибка при открытии файла!";
    } else {
      baseEn = "Error writing file";
      baseRu = "Ошибка записи в файл!";
    }
  } else {
    if (problem == Problem::OpenFailed) {
      baseEn = "Error opening file";
      baseRu = "Ошибка при открытии файла!";
    } else {
      baseEn = "Error reading file";
      baseRu = "Ошибка чтения файла!";
    }
  }
  r.textEn = baseEn + "\n" + std::string(name) + ": " + detailEn;
  r.textRu = baseRu + "\n" + std::string(name) + ": " + detailRu;
  return r;
}

FileResult NoLayoutFail(Op op, std::string_view name) {
  return Fail(Problem::NoLayout, op, name, "the name contains none of .wfm, .wfe, .csv, so it names no file layout.",
              "имя не содержит ни .wfm, ни .wfe, ни .csv, формат файла не определён.");
}

FileResult ReadErrorFail(std::string_view name, uint64_t at, const std::string &reason) {
  return Fail(Problem::ReadFailed, Op::Load, name, "read error after " + Num(at) + " bytes (" + reason + ").",
              "ошибка чтения после " + Num(at) + " байт (" + reason + ").");
}

FileResult TooManyFail(std::string_view name, uint64_t count, uint64_t limit = kMaxSamples) {
  return Fail(Problem::TooManySamples, Op::Load, name,
              "the file holds " + Num(count) + " samples, more than the " + Num(limit) + " that can be taken.",
              "в файле " + Num(count) + " отсчётов, больше допустимых " + Num(limit) + ".");
}

FileResult HeaderFail(std::string_view name, uint64_t got, std::size_t need) {
  return Fail(Problem::HeaderTruncated, Op::Load, name,
              "the file is " + Num(got) + " bytes long and ends inside its " + Num(need) + "-byte header.",
              "длина файла " + Num(got) + " байт, он обрывается внутри заголовка длиной " + Num(need) + " байт.");
}

FileResult SamplesShortFail(std::string_view name, uint64_t have, uint64_t need, const char *whatEn,
                            const char *whatRu) {
  return Fail(Problem::SamplesTruncated, Op::Load, name,
              "the file is cut short: it holds " + Num(have) + " of the " + Num(need) + " " + whatEn + " expected.",
              "файл обрезан: в нём " + Num(have) + " из " + Num(need) + " ожидаемых " + whatRu + ".");
}

// A ".csv" holds as many sample records as the editor's point count, not a count of its own:
// the message says so, or the operator would look for a damaged file.
FileResult CsvShortFail(std::string_view name, uint64_t have, uint64_t need) {
  return Fail(Problem::SamplesTruncated, Op::Load, name,
              "the point count asks for " + Num(need) + " sample records and the file holds " + Num(have) + ".",
              "количество точек требует " + Num(need) + " записей отсчётов, а в файле их " + Num(have) + ".");
}

// Reads exactly n bytes; `pos` counts the bytes read so far for the messages.
// Returns Problem::None, ReadFailed, or SamplesTruncated (with *got set) at an early end.
Problem ReadExact(ByteInput &in, void *dst, std::size_t n, uint64_t &pos, std::size_t *got) {
  const int64_t r = in.Read(dst, n);
  if (r < 0) return Problem::ReadFailed;
  pos += uint64_t(r);
  if (got) *got = std::size_t(r);
  return std::size_t(r) == n ? Problem::None : Problem::SamplesTruncated;
}

template <class T>
T Field(const unsigned char *p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

template <class T>
unsigned char *Put(unsigned char *p, T v) {
  std::memcpy(p, &v, sizeof v);
  return p + sizeof v;
}

// One marker step: a set flag moves the magnitude up by `bit`, keeping the sign
// (x >= 0, a negative zero included, gives x + bit; anything else -(|x| + bit));
// a clear flag leaves x as it is. Done on the bit patterns with integer selects, so
// the loop over a block has no branches.
inline double CodeStep(double x, int16_t flag, double bit) {
  constexpr uint64_t kSign = 0x8000000000000000ull;
  const uint64_t bits = std::bit_cast<uint64_t>(x);
  const uint64_t mag = bits & ~kSign;
  // Not x >= 0: a negative number (not -0.0) or a NaN.
  const bool negative = (bits > kSign) | (mag > 0x7FF0000000000000ull);
  const uint64_t coded = std::bit_cast<uint64_t>(std::bit_cast<double>(mag) + bit) | (negative ? kSign : 0);
  return std::bit_cast<double>(flag ? coded : bits);
}

inline double Code(double x, int16_t m1, int16_t m2) {
  return CodeStep(CodeStep(x, m1, kMarker1Bit), m2, kMarker2Bit);
}

#if defined(__x86_64__)
// The processor runs the AVX2 variants of the marker coding, decoding and unpacking.
const bool kAvx2 = __builtin_cpu_supports("avx2");

// All-ones in the 64-bit lanes of four flags that are clear.
__attribute__((target("avx2"))) inline __m256d ClearFlagsAvx2(const int16_t *flags) {
  int64_t four;
  std::memcpy(&four, flags, sizeof four);
  return _mm256_castsi256_pd(
      _mm256_cmpeq_epi64(_mm256_cvtepi16_epi64(_mm_cvtsi64_si128(four)), _mm256_setzero_si256()));
}

// The marker coding of WriteSamples four samples at a time; returns how many samples it coded
// (all but the last n % 4). Both steps of Code at once: a step whose flag is clear adds zero to
// the magnitude, which leaves it as it is; the sign both steps give is the sign of x ("not
// x >= 0", the unordered compare: true for a negative number and a NaN, false for a negative
// zero); a sample with both flags clear is stored as it is.
__attribute__((target("avx2"))) std::size_t CodeBlockAvx2(const float *x, const int16_t *f1, const int16_t *f2,
                                                           std::size_t n, double *d) {
  const __m256d sign = _mm256_set1_pd(-0.0), zero = _mm256_setzero_pd();
  const __m256d bit1 = _mm256_set1_pd(kMarker1Bit), bit2 = _mm256_set1_pd(kMarker2Bit);
  std::size_t k = 0;
  for (; k + 4 <= n; k += 4) {
    const __m256d v = _mm256_cvtps_pd(_mm_loadu_ps(x + k));
    const __m256d clear1 = ClearFlagsAvx2(f1 + k), clear2 = ClearFlagsAvx2(f2 + k);
    const __m256d magnitude =
        _mm256_add_pd(_mm256_add_pd(_mm256_andnot_pd(sign, v), _mm256_andnot_pd(clear1, bit1)),
                      _mm256_andnot_pd(clear2, bit2));
    const __m256d coded = _mm256_or_pd(magnitude, _mm256_and_pd(_mm256_cmp_pd(v, zero, _CMP_NGE_UQ), sign));
    _mm256_storeu_pd(d + k, _mm256_blendv_pd(coded, v, _mm256_and_pd(clear1, clear2)));
  }
  return k;
}
#endif

inline DecodedSample Decode(float v) {
  const float a = std::fabs(v);
  uint32_t m = 0;
  DecodedSample d;
  if (a < 2147483648.0f) {
    const int32_t whole = int32_t(a);
    m = uint32_t(whole);
    // v minus v truncated toward zero; float(whole) is exact below 2^31 and
    // copysign keeps the truncated value's sign (a negative zero too).
    d.value = v - std::copysign(float(whole), v);
  } else {
    if (std::isfinite(a)) {
      // Integer parts beyond 32 bits: their low bits decide, as for any other value.
      m = uint32_t(std::fmod(double(a), 4294967296.0));
    }
    d.value = v - std::trunc(v);
  }
  d.marker1 = (m & 0x4000u) ? 1 : 0;
  d.marker2 = (m & 0x8000u) ? 1 : 0;
  return d;
}

// ------------------------------------------------------------------- writing

FileResult WriteFail(std::string_view name, uint64_t at, int64_t r, std::size_t asked, const std::string &reason) {
  if (r < 0)
    return Fail(Problem::WriteFailed, Op::Save, name, "write error after " + Num(at) + " bytes (" + reason + ").",
                "ошибка записи после " + Num(at) + " байт (" + reason + ").");
  std::string why = reason.empty() ? std::string() : " (" + reason + ")";
  return Fail(Problem::WriteFailed, Op::Save, name,
              "only " + Num(uint64_t(r)) + " of " + Num(asked) + " bytes were written after " + Num(at) +
                  " bytes" + why + "; the file is incomplete.",
              "записано только " + Num(uint64_t(r)) + " из " + Num(asked) + " байт после " + Num(at) + " байт" +
                  why + "; файл неполон.");
}

struct Writer {
  ByteOutput &out;
  std::string_view name;
  uint64_t pos = 0;
  FileResult failure;

  bool Write(const void *p, std::size_t n) {
    if (n == 0) return true;
    const int64_t r = out.Write(p, n);
    if (r != int64_t(n)) {
      failure = WriteFail(name, pos, r, n, out.Error());
      return false;
    }
    pos += n;
    return true;
  }
};

// The samples widened (and marker-coded when asked), in blocks of 1 MB.
bool WriteSamples(Writer &w, const SignalView &s, bool coded, double *__restrict d) {
  for (std::size_t i = 0; i < s.count;) {
    const std::size_t n = std::min<std::size_t>(kBlockDoubles, s.count - i);
    const float *__restrict x = s.samples + i;
    if (coded) {
      const int16_t *__restrict f1 = s.marker1 + i;
      const int16_t *__restrict f2 = s.marker2 + i;
      std::size_t k = 0;
#if defined(__x86_64__)
      if (kAvx2) k = CodeBlockAvx2(x, f1, f2, n, d);
#endif
      for (; k < n; ++k) d[k] = Code(double(x[k]), f1[k], f2[k]);
    } else {
      for (std::size_t k = 0; k < n; ++k) d[k] = double(x[k]);
    }
    if (!w.Write(d, n * sizeof(double))) return false;
    i += n;
  }
  return true;
}

// One 64-byte record: the text, a line feed, a zero byte, spaces through byte 61,
// zero bytes at 62 and 63.
inline void EndRecord(char *rec, std::size_t len) {
  rec[len] = '\n';
  rec[len + 1] = '\0';
  std::memset(rec + len + 2, ' ', 62 - (len + 2));
  rec[62] = '\0';
  rec[63] = '\0';
}

inline void PutRecord(char *rec, const char *text, std::size_t len) {
  std::memcpy(rec, text, len);
  EndRecord(rec, len);
}

// Labels of the ".csv" header as they appear in the file.
const std::string &CsvLabel(int k) {
  static const std::string labels[] = {
      sys::Utf8ToCp1251("число каналов"),  sys::Utf8ToCp1251("количество данных"),
      sys::Utf8ToCp1251("период дискр-ции"), sys::Utf8ToCp1251("диапазон изм."),
      sys::Utf8ToCp1251("коэф. усиления"), sys::Utf8ToCp1251("коэф. смещения"),
      sys::Utf8ToCp1251("цвет графика"),   sys::Utf8ToCp1251("Канал 1"),
  };
  return labels[k];
}

bool WriteCsv(Writer &w, const SignalView &s, char *buf) {
  char num[64];
  auto pair = [&](char *rec, std::string_view value, int label) {
    std::string t(value);
    t += ';';
    t += CsvLabel(label);
    PutRecord(rec, t.data(), t.size());
  };
  char *rec = buf;
  pair(rec, "1", 0);
  rec += kCsvRecordSize;
  pair(rec, std::string_view(num, std::size_t(std::to_chars(num, num + sizeof num, int32_t(s.count)).ptr - num)), 1);
  rec += kCsvRecordSize;
  pair(rec, std::string_view(num, std::size_t(std::to_chars(num, num + sizeof num, s.dt).ptr - num)), 2);
  rec += kCsvRecordSize;
  pair(rec, "0.5", 3);
  rec += kCsvRecordSize;
  pair(rec, "0.0", 4);
  rec += kCsvRecordSize;
  pair(rec, "0.0", 5);
  rec += kCsvRecordSize;
  pair(rec, std::string_view(num, std::size_t(std::to_chars(num, num + sizeof num, uint32_t(s.plotColour), 16).ptr - num)),
       6);
  // "%X": upper-case digits.
  for (char *c = rec; *c != ';'; ++c) *c = char(std::toupper(static_cast<unsigned char>(*c)));
  rec += kCsvRecordSize;
  PutRecord(rec, "", 0);
  rec += kCsvRecordSize;
  PutRecord(rec, CsvLabel(7).data(), CsvLabel(7).size());
  rec += kCsvRecordSize;

  std::size_t used = kCsvHeaderRecords;
  std::size_t i = 0;
  for (;;) {
    const std::size_t n = std::min<std::size_t>(kBlockRecords - used, s.count - i);
    for (std::size_t k = 0; k < n; ++k, rec += kCsvRecordSize) {
      const auto res = std::to_chars(rec, rec + kCsvMaxText, double(s.samples[i + k]), std::chars_format::fixed, 5);
      EndRecord(rec, std::size_t(res.ptr - rec));
    }
    i += n;
    if (!w.Write(buf, (used + n) * kCsvRecordSize)) return false;
    if (i >= s.count) return true;
    used = 0;
    rec = buf;
  }
}

FileResult CheckWritable(std::string_view name, Layout layout, const SignalView &s) {
  if (layout == Layout::None) return NoLayoutFail(Op::Save, name);
  if (s.count > kMaxSamples)
    return Fail(Problem::BadArgument, Op::Save, name,
                "the signal has " + Num(s.count) + " samples, more than " + Num(kMaxSamples) + ".",
                "в сигнале " + Num(s.count) + " отсчётов, больше " + Num(kMaxSamples) + ".");
  if (s.count > 0 && !s.samples)
    return Fail(Problem::BadArgument, Op::Save, name, "no samples were given.", "не переданы отсчёты сигнала.");
  if (layout == Layout::Wfe && s.markersPresent && s.count > 0 && (!s.marker1 || !s.marker2))
    return Fail(Problem::BadArgument, Op::Save, name, "the marker tracks were not given.",
                "не переданы маркерные дорожки.");
  return {};
}

// ------------------------------------------------------------------- reading

// Text of a ".csv" sample record parsed as a decimal number, as a C reader would
// take it: leading blanks and a plus sign allowed, trailing blanks and a carriage return too.
bool ParseCsvNumber(const char *b, const char *e, double &v) {
  while (b < e && (*b == ' ' || *b == '\t')) ++b;
  while (e > b && (e[-1] == ' ' || e[-1] == '\t' || e[-1] == '\r')) --e;
  if (b < e && *b == '+') {
    ++b;
    if (b < e && *b == '-') return false;
  }
  if (b == e) return false;
  const auto r = std::from_chars(b, e, v, std::chars_format::general);
  return r.ec == std::errc() && r.ptr == e;
}

// n elements with room for the zero guard element the editor keeps after the last one, so
// the caller can append it and take the vector over without a copy.
template <class T>
std::vector<T> LoadVector(uint64_t n) {
  std::vector<T> v;
  v.reserve(std::size_t(n) + 1);
  v.resize(std::size_t(n));
  return v;
}

// Room for n samples and the zero guard element, none of them written yet: the readers append
// the samples as they convert them, so the 4 bytes a sample are written once, not zero-filled
// first and overwritten after.
sys::LargeArray<float> SampleVector(uint64_t n) {
  sys::LargeArray<float> v;
  v.reserve(std::size_t(n) + 1);
  return v;
}

// The fresh samples' pages: small pages are taken in ahead of the reader (sys::PagesAhead); large
// ones are left to the reader's stores, which then find each one in the cache (a thread taking
// them in ahead made the loads slower).
class SamplePages {
 public:
  explicit SamplePages(sys::LargeArray<float> &samples) {
    const std::size_t bytes = samples.capacity() * sizeof(float);
    if (!sys::LargePagesFor(bytes)) ahead_.emplace(samples.data(), bytes);
  }

 private:
  std::optional<sys::PagesAhead> ahead_;
};

// The block buffer the samples go through, its pages taken in at once (it is fresh memory of
// its own when the C library maps blocks this large).
double *BlockBuffer() {
  double *buf = new double[kBlockDoubles];
  sys::TakePagesIn(buf, kBlockBytes);
  return buf;
}

// Appends k samples narrowed from f64 to the loaded samples (their room is reserved).
void AppendNarrowed(sys::LargeArray<float> &samples, const double *b, std::size_t k) {
  samples.insert(samples.end(), b, b + k);
}

// Sets or clears flag j of a packed track (a flag at a multiple of 8 starts its byte afresh).
inline void PutBit(uint8_t *bits, std::size_t j, unsigned flag) {
  const unsigned shift = static_cast<unsigned>(j % 8);
  const unsigned byte = shift == 0 ? 0u : bits[j / 8];
  bits[j / 8] = static_cast<uint8_t>(byte | (flag << shift));
}

// Samples v[first, end) decoded in place by the one-sample rule (Decode), their flags packed
// into bits1 and bits2; first is a multiple of 8.
void DecodeOneByOne(float *v, std::size_t first, std::size_t end, uint8_t *bits1, uint8_t *bits2) {
  for (std::size_t j = first; j < end; ++j) {
    const DecodedSample d = Decode(v[j]);
    v[j] = d.value;
    PutBit(bits1, j, unsigned(d.marker1));
    PutBit(bits2, j, unsigned(d.marker2));
  }
}

#if defined(__x86_64__)
// Eight samples narrowed from f64 as a conversion to float narrows them (the current rounding).
__attribute__((target("avx2"))) inline __m256 NarrowEightAvx2(const double *b) {
  return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm256_cvtpd_ps(_mm256_loadu_pd(b))),
                              _mm256_cvtpd_ps(_mm256_loadu_pd(b + 4)), 1);
}

// The value of each of eight narrowed samples: x less x truncated toward zero, a truncated value
// of zero keeping x's sign as in Decode.
__attribute__((target("avx2"))) inline __m256 FractionAvx2(__m256 x) {
  return _mm256_sub_ps(x, _mm256_round_ps(x, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC));
}

// Bit `bit` of each of eight integer parts, gathered into one byte (lane j to bit j).
template <int kBit>
__attribute__((target("avx2"))) inline unsigned BitOfEachAvx2(__m256i whole) {
  return static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_slli_epi32(whole, 31 - kBit))));
}

// NarrowAndDecode sixteen samples at a time, up to the last whole sixteen; returns where it
// stopped.
__attribute__((target("avx2"))) std::size_t NarrowAndDecodeAvx2(const double *b, std::size_t k, float *v,
                                                                uint8_t *bits1, uint8_t *bits2) {
  const __m256 signMask = _mm256_set1_ps(-0.0f);
  std::size_t j = 0;
  for (; j + 16 <= k; j += 16) {
    const __m256 x = NarrowEightAvx2(b + j), y = NarrowEightAvx2(b + j + 8);
    // The integer parts of the magnitudes; 0x80000000 (the sign bit alone) for a magnitude of
    // 2^31 or more, or not a number: such sixteen go through the one-sample rule.
    const __m256i wx = _mm256_cvttps_epi32(_mm256_andnot_ps(signMask, x));
    const __m256i wy = _mm256_cvttps_epi32(_mm256_andnot_ps(signMask, y));
    if (_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_or_si256(wx, wy))) != 0) {
      _mm256_storeu_ps(v + j, x);
      _mm256_storeu_ps(v + j + 8, y);
      DecodeOneByOne(v, j, j + 16, bits1, bits2);
      continue;
    }
    _mm256_storeu_ps(v + j, FractionAvx2(x));
    _mm256_storeu_ps(v + j + 8, FractionAvx2(y));
    // Bits 14 and 15 of the integer parts: two bytes of each track.
    const uint16_t f1 = static_cast<uint16_t>(BitOfEachAvx2<14>(wx) | BitOfEachAvx2<14>(wy) << 8);
    const uint16_t f2 = static_cast<uint16_t>(BitOfEachAvx2<15>(wx) | BitOfEachAvx2<15>(wy) << 8);
    std::memcpy(bits1 + j / 8, &f1, sizeof f1);
    std::memcpy(bits2 + j / 8, &f2, sizeof f2);
  }
  return j;
}
#endif

// Samples b[0, k) narrowed from f64 into v and marker-decoded in the same pass, each sample read
// and written once (see Decode): v[j] becomes the value, and the flags of the two tracks go into
// bits1 and bits2 (flag j is bit j % 8 of byte j / 8).
void NarrowAndDecode(const double *b, std::size_t k, float *v, uint8_t *bits1, uint8_t *bits2) {
  std::size_t j = 0;
#if defined(__x86_64__)
  if (kAvx2) j = NarrowAndDecodeAvx2(b, k, v, bits1, bits2);
#endif
  for (std::size_t i = j; i < k; ++i) v[i] = float(b[i]);
  DecodeOneByOne(v, j, k, bits1, bits2);
}

std::string Printable(std::string_view raw) {
  std::string s = sys::Cp1251ToUtf8(raw);
  for (char &c : s)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return s;
}

// Reads `n` f64 samples block by block through `buf` (kBlockDoubles long), handing each
// block to take(first sample index, block, count). A read error or an early end is a failure.
template <class Take>
FileResult ReadSampleBlocks(ByteInput &in, std::string_view name, uint64_t n, uint64_t &pos, double *buf, Take &&take) {
  for (uint64_t i = 0; i < n;) {
    const std::size_t k = std::size_t(std::min<uint64_t>(kBlockDoubles, n - i));
    std::size_t got = 0;
    const Problem p = ReadExact(in, buf, k * sizeof(double), pos, &got);
    if (p == Problem::ReadFailed) return ReadErrorFail(name, pos, in.Error());
    if (p != Problem::None) return SamplesShortFail(name, i + got / 8, n, "samples", "отсчётов");
    take(i, static_cast<const double *>(buf), k);
    i += k;
  }
  return {};
}

FileResult ReadWfmSamples(ByteInput &in, std::string_view name, const ReadOptions &opt, LoadedSignal &out) {
  const int64_t size = in.Size();
  WfmHeader h;
  if (FileResult r = ReadWfmHeader(in, name, h); !r) return r;
  uint64_t pos = kWfmHeaderSize;
  const int32_t channel = h.channelCount > 1 ? opt.wfmChannel : 1;
  if (channel < 1 || channel > std::max(h.channelCount, 1))
    return Fail(Problem::BadChannel, Op::Load, name,
                "channel " + std::to_string(channel) + " was asked for; the file holds channels 1 to " +
                    std::to_string(h.channelCount) + ".",
                "запрошен канал " + std::to_string(channel) + ", в файле каналы с 1 по " +
                    std::to_string(h.channelCount) + ".");
  const uint64_t n = h.sampleCount;
  const uint64_t skip = uint64_t(channel - 1) * n * sizeof(double);
  if (size >= 0 && uint64_t(size) < kWfmHeaderSize + skip + n * sizeof(double)) {
    const uint64_t avail = uint64_t(size) > kWfmHeaderSize + skip ? (uint64_t(size) - kWfmHeaderSize - skip) / 8 : 0;
    return SamplesShortFail(name, avail, n, "samples", "отсчётов");
  }
  std::unique_ptr<double[]> buf(BlockBuffer());
  for (uint64_t left = skip; left > 0;) {
    const std::size_t k = std::size_t(std::min<uint64_t>(left, kBlockBytes));
    std::size_t got = 0;
    const Problem p = ReadExact(in, buf.get(), k, pos, &got);
    if (p == Problem::ReadFailed) return ReadErrorFail(name, pos, in.Error());
    if (p != Problem::None) return SamplesShortFail(name, 0, n, "samples", "отсчётов");
    left -= k;
  }
  sys::LargeArray<float> samples = SampleVector(n);
  const SamplePages pages(samples);
  if (FileResult r = ReadSampleBlocks(in, name, n, pos, buf.get(),
                                      [&](uint64_t, const double *b, std::size_t k) { AppendNarrowed(samples, b, k); });
      !r)
    return r;
  out.layout = Layout::Wfm;
  out.samples = std::move(samples);
  out.count = uint32_t(n);
  out.hasDt = true;
  out.dt = h.dt;
  out.hasPlotColour = true;
  out.plotColour = h.plotColour;
  out.channelCount = h.channelCount;
  return {};
}

FileResult ReadWfeSamples(ByteInput &in, std::string_view name, const ReadOptions &opt, LoadedSignal &out) {
  WfeHeader h;
  if (FileResult r = ReadWfeHeader(in, name, h); !r) return r;
  uint64_t pos = kWfeHeaderSize;
  const uint64_t n = h.sampleCount;
  // Bytes after the last whole sample are a sample cut off: the file is refused as cut short,
  // as a ".wfm" or ".csv" that ends early is, rather than loaded as a shorter signal.
  if (const int64_t size = in.Size(); size >= 0 && (uint64_t(size) - kWfeHeaderSize) % sizeof(double) != 0) {
    const uint64_t part = (uint64_t(size) - kWfeHeaderSize) % sizeof(double);
    return Fail(Problem::SamplesTruncated, Op::Load, name,
                "the file is cut short: it holds only " + Num(part) + " of the 8 bytes of sample " + Num(n + 1) + ".",
                "файл обрезан: в нём только " + Num(part) + " из 8 байт отсчёта " + Num(n + 1) + ".");
  }
  const bool markers = h.markersFlag != 0;
  sys::LargeArray<float> samples = SampleVector(n);
  const SamplePages pages(samples);
  // With markers the samples are converted straight into their storage (NarrowAndDecode): it is
  // sized at once, left unwritten until then.
  if (markers) samples.resize(std::size_t(n));
  // The flags are decoded into packed tracks; flags one to a sample are unpacked from them
  // block by block, while the block is in the cache, unless the caller takes the packed tracks.
  std::vector<uint8_t> bits1, bits2;
  std::vector<int16_t> m1, m2;
  if (markers) {
    for (std::vector<uint8_t> *bits : {&bits1, &bits2}) {
      bits->reserve(PackedMarkerBytes(n));
      sys::TakePagesIn(bits->data(), bits->capacity());
      bits->resize(PackedMarkerBytes(n));
    }
    if (!opt.packedMarkers) {
      m1 = LoadVector<int16_t>(n);
      m2 = LoadVector<int16_t>(n);
    }
  }
  std::unique_ptr<double[]> buf(BlockBuffer());
  const auto take = [&](uint64_t i, const double *b, std::size_t k) {
    if (!markers) {
      AppendNarrowed(samples, b, k);
      return;
    }
    // Blocks start at multiples of 8 samples, so each starts a byte of the packed tracks.
    NarrowAndDecode(b, k, samples.data() + i, bits1.data() + i / 8, bits2.data() + i / 8);
    if (!opt.packedMarkers) {
      UnpackMarkerBits(bits1.data(), std::size_t(i), std::size_t(i + k), m1.data());
      UnpackMarkerBits(bits2.data(), std::size_t(i), std::size_t(i + k), m2.data());
    }
  };
  if (FileResult r = ReadSampleBlocks(in, name, n, pos, buf.get(), take); !r) return r;
  out.layout = Layout::Wfe;
  out.samples = std::move(samples);
  out.count = uint32_t(n);
  out.hasDt = true;
  out.dt = h.dt;
  out.hasMarkersFlag = true;
  out.markersPresent = h.markersFlag;
  if (opt.packedMarkers) {
    out.markerBits1 = std::move(bits1);
    out.markerBits2 = std::move(bits2);
  } else {
    out.marker1 = std::move(m1);
    out.marker2 = std::move(m2);
  }
  return {};
}

FileResult ReadCsvSamples(ByteInput &in, std::string_view name, const ReadOptions &opt, LoadedSignal &out) {
  const uint64_t n = opt.csvSampleCount;
  if (n > kMaxSamples) return TooManyFail(name, n);
  const int64_t size = in.Size();
  const uint64_t need = (kCsvHeaderRecords + n) * kCsvRecordSize;
  if (size >= 0 && uint64_t(size) < kCsvHeaderRecords * kCsvRecordSize)
    return HeaderFail(name, uint64_t(size), kCsvHeaderRecords * kCsvRecordSize);
  if (size >= 0 && uint64_t(size) < need)
    return CsvShortFail(name, (uint64_t(size) / kCsvRecordSize) - kCsvHeaderRecords, n);
  std::unique_ptr<char[]> buf(new char[kBlockBytes]);
  sys::TakePagesIn(buf.get(), kBlockBytes);
  uint64_t pos = 0;
  std::size_t got = 0;
  Problem p = ReadExact(in, buf.get(), kCsvHeaderRecords * kCsvRecordSize, pos, &got);
  if (p == Problem::ReadFailed) return ReadErrorFail(name, pos, in.Error());
  if (p != Problem::None) return HeaderFail(name, got, kCsvHeaderRecords * kCsvRecordSize);

  sys::LargeArray<float> samples = SampleVector(n);
  const SamplePages pages(samples);
  for (uint64_t i = 0; i < n;) {
    const std::size_t k = std::size_t(std::min<uint64_t>(kBlockRecords, n - i));
    p = ReadExact(in, buf.get(), k * kCsvRecordSize, pos, &got);
    if (p == Problem::ReadFailed) return ReadErrorFail(name, pos, in.Error());
    if (p != Problem::None) return CsvShortFail(name, i + got / kCsvRecordSize, n);
    for (std::size_t j = 0; j < k; ++j) {
      const char *rec = buf.get() + j * kCsvRecordSize;
      const char *end = static_cast<const char *>(std::memchr(rec, '\n', kCsvMaxText + 1));
      const uint64_t recNo = kCsvHeaderRecords + i + j + 1;  // 1-based, as a text editor counts lines
      if (!end)
        return Fail(Problem::BadRecord, Op::Load, name,
                    "record " + Num(recNo) + " has no line end within its 64 bytes.",
                    "в записи " + Num(recNo) + " нет конца строки в пределах 64 байт.");
      double v = 0.0;
      // A value beyond single precision (3.5e38) would become infinity in the signal.
      if (!ParseCsvNumber(rec, end, v) || !std::isfinite(float(v))) {
        const std::string text = Printable(std::string_view(rec, std::size_t(end - rec)));
        return Fail(Problem::BadNumber, Op::Load, name,
                    "record " + Num(recNo) + " holds \"" + text + "\", which is not a number.",
                    "запись " + Num(recNo) + " содержит «" + text + "», это не число.");
      }
      samples.push_back(float(v));
    }
    i += k;
  }
  out.layout = Layout::Csv;
  out.samples = std::move(samples);
  out.count = uint32_t(n);
  return {};
}

}  // namespace

// ------------------------------------------------------------------- public

Layout LayoutOfPath(std::string_view path) {
  // Only the file's own name counts: a folder called "take1.wfm" must not turn the ".csv" saved
  // in it into a binary file.
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (name.find(".wfm") != std::string_view::npos) return Layout::Wfm;
  if (name.find(".wfe") != std::string_view::npos) return Layout::Wfe;
  if (name.find(".csv") != std::string_view::npos) return Layout::Csv;
  return Layout::None;
}

Layout WaveformLayoutOfPath(std::string_view path) {
  return path.size() >= 4 && path.substr(path.size() - 4) == ".wfe" ? Layout::Wfe : Layout::Wfm;
}

double CodeMarkers(double x, bool marker1, bool marker2) { return Code(x, marker1, marker2); }

DecodedSample DecodeMarkers(float v) { return Decode(v); }

uint64_t CountMarkerCodingLosses(const SignalView &s, uint32_t first, uint32_t end) {
  // Beyond the coding's own rounding of a marked sample (2^-9 or 2^-8), a sample that comes back
  // further off lost its integer part.
  constexpr double kRounding = 1.0 / 256;
  uint64_t lost = 0;
  end = std::min(end, s.count);
  for (uint32_t i = first; i < end; ++i) {
    const double x = s.samples[i];
    const bool m1 = s.marker1 && s.marker1[i] != 0, m2 = s.marker2 && s.marker2[i] != 0;
    const DecodedSample d = Decode(static_cast<float>(Code(x, m1, m2)));
    if (!(std::fabs(d.value - x) <= kRounding)) ++lost;
  }
  return lost;
}

#if defined(__x86_64__)
namespace {
// Sixteen flags from two bytes at a time: the two bytes in every 16-bit lane, each lane tests
// its own bit. From a flag at a multiple of 8 up to the last whole 16; returns where it stopped.
// Streamed stores go past the cache and need the flag's address at a multiple of 32 bytes.
template <bool kStream>
__attribute__((target("avx2"))) std::size_t UnpackAvx2(const uint8_t *bits, std::size_t i, std::size_t end,
                                                       int16_t *flags) {
  const __m256i lanes = _mm256_setr_epi16(1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192, 16384,
                                          static_cast<int16_t>(0x8000));
  for (; i + 16 <= end; i += 16) {
    uint16_t word;
    std::memcpy(&word, bits + i / 8, sizeof word);
    const __m256i set =
        _mm256_cmpeq_epi16(_mm256_and_si256(_mm256_set1_epi16(static_cast<int16_t>(word)), lanes), lanes);
    __m256i *to = reinterpret_cast<__m256i *>(flags + i);
    if constexpr (kStream)
      _mm256_stream_si256(to, _mm256_srli_epi16(set, 15));
    else
      _mm256_storeu_si256(to, _mm256_srli_epi16(set, 15));
  }
  return i;
}
}  // namespace
#endif

void UnpackMarkerBitsUncached(const uint8_t *bits, std::size_t first, std::size_t end, int16_t *flags) {
#if defined(__x86_64__)
  if (kAvx2 && first % 8 == 0 && reinterpret_cast<uintptr_t>(flags + first) % 16 == 0) {
    std::size_t i = first;
    // One ordinary store of eight flags brings the address to a multiple of 32 bytes.
    if (reinterpret_cast<uintptr_t>(flags + i) % 32 != 0) {
      const std::size_t to = std::min(i + 8, end);
      UnpackMarkerBits(bits, i, to, flags);
      i = to;
    }
    i = UnpackAvx2<true>(bits, i, end, flags);
    // The streamed flags are in memory before anything after this reads or publishes them.
    _mm_sfence();
    UnpackMarkerBits(bits, i, end, flags);
    return;
  }
#endif
  UnpackMarkerBits(bits, first, end, flags);
}

void UnpackMarkerBits(const uint8_t *bits, std::size_t first, std::size_t end, int16_t *flags) {
  std::size_t i = first;
  for (; i < end && i % 8 != 0; ++i) flags[i] = int16_t((bits[i / 8] >> (i % 8)) & 1);
#if defined(__x86_64__)
  if (kAvx2) i = UnpackAvx2<false>(bits, i, end, flags);
  // Eight flags from one byte in the baseline vector code.
  const __m128i lanes = _mm_setr_epi16(1, 2, 4, 8, 16, 32, 64, 128);
  for (; i + 8 <= end; i += 8) {
    const __m128i set = _mm_cmpeq_epi16(_mm_and_si128(_mm_set1_epi16(bits[i / 8]), lanes), lanes);
    _mm_storeu_si128(reinterpret_cast<__m128i *>(flags + i), _mm_srli_epi16(set, 15));
  }
#endif
  for (; i < end; ++i) flags[i] = int16_t((bits[i / 8] >> (i % 8)) & 1);
}

SamplingRate SamplingRateOfRing(int ringValue) {
  if (ringValue == 1) return {1, 2.5e9, 1.0 / 2.5e9, "0.4E-9", 1e9};
  return {0, 1.25e9, 1.0 / 1.25e9, "0.8E-9", 5e8};
}

SnappedRate SnapSamplePeriod(double dt) { return SamplingRateOfRing(dt >= 6e-10 ? 0 : 1); }

FileResult WriteSignal(ByteOutput &out, std::string_view name, Layout layout, const SignalView &s) {
  if (FileResult r = CheckWritable(name, layout, s); !r) return r;
  Writer w{out, name, 0, {}};
  std::unique_ptr<double[]> buf(BlockBuffer());
  bool ok = true;
  if (layout == Layout::Wfm) {
    unsigned char head[kWfmHeaderSize];
    unsigned char *p = head;
    p = Put<int32_t>(p, 1);
    p = Put<uint32_t>(p, s.count);
    p = Put<double>(p, s.dt);
    p = Put<int32_t>(p, 8);
    p = Put<double>(p, 0.5);
    p = Put<double>(p, 0.0);
    p = Put<double>(p, 0.0);
    p = Put<int32_t>(p, s.plotColour);
    ok = w.Write(head, sizeof head) && WriteSamples(w, s, false, buf.get());
  } else if (layout == Layout::Wfe) {
    unsigned char head[kWfeHeaderSize];
    unsigned char *p = head;
    p = Put<int32_t>(p, s.markersPresent);
    p = Put<double>(p, s.dt);
    ok = w.Write(head, sizeof head) && WriteSamples(w, s, s.markersPresent != 0, buf.get());
  } else {
    ok = WriteCsv(w, s, reinterpret_cast<char *>(buf.get()));
  }
  return ok ? FileResult{} : w.failure;
}

FileResult WriteSignalFile(const std::string &path, const SignalView &s) {
  const Layout layout = LayoutOfPath(path);
  // Refused before the file is opened, so an existing file is not emptied.
  if (FileResult r = CheckWritable(path, layout, s); !r) return r;
  // The samples go into a temporary beside the file, which replaces it only once complete: a
  // failed save never leaves the operator without the file they had.
  FileResult written;
  const sys::FileStatus status = sys::WriteFileSafely(path, [&](int fd, std::string *) {
    FileOutput out(fd);
    written = WriteSignal(out, path, layout, s);
    return bool(written);
  });
  if (!written) return written;
  const std::string &why = status.reason;
  switch (status.problem) {
    case sys::FileProblem::None: return {};
    case sys::FileProblem::ReadOnly:
      return Fail(Problem::OpenFailed, Op::Save, path, "the file is read-only; it was not replaced.",
                  "файл только для чтения, он не заменён.");
    case sys::FileProblem::NotRegular:
      return Fail(Problem::OpenFailed, Op::Save, path, "the name is taken by something that is no file (" + why + ").",
                  "имя занято не файлом (" + why + ").");
    case sys::FileProblem::NoTemporary:
      return Fail(Problem::OpenFailed, Op::Save, path,
                  "no temporary file can be made in its folder, so the file cannot be saved safely (" + why + ").",
                  "в его папке нельзя создать временный файл, сохранить файл надёжно невозможно (" + why + ").");
    case sys::FileProblem::Missing:
    case sys::FileProblem::NoAccess:
    case sys::FileProblem::TooLarge:
      return Fail(Problem::OpenFailed, Op::Save, path, "the file cannot be created (" + why + ").",
                  "файл не удаётся создать (" + why + ").");
    default:
      return Fail(Problem::WriteFailed, Op::Save, path, "the file cannot be written (" + why + ").",
                  "файл не удаётся записать (" + why + ").");
  }
}

FileResult ReadWfmHeader(ByteInput &in, std::string_view name, WfmHeader &header, uint64_t maxSamples) {
  unsigned char b[kWfmHeaderSize];
  uint64_t pos = 0;
  std::size_t got = 0;
  const Problem p = ReadExact(in, b, sizeof b, pos, &got);
  if (p == Problem::ReadFailed) return ReadErrorFail(name, pos, in.Error());
  if (p != Problem::None) return HeaderFail(name, got, kWfmHeaderSize);
  WfmHeader h;
  h.channelCount = Field<int32_t>(b + 0);
  h.sampleCount = Field<uint32_t>(b + 4);
  h.dt = Field<double>(b + 8);
  h.bytesPerSample = Field<int32_t>(b + 16);
  h.range = Field<double>(b + 20);
  h.gain = Field<double>(b + 28);
  h.offset = Field<double>(b + 36);
  h.plotColour = Field<int32_t>(b + 44);
  if (h.sampleCount > maxSamples) return TooManyFail(name, h.sampleCount, maxSamples);
  header = h;
  return {};
}

FileResult ReadWfeHeader(ByteInput &in, std::string_view name, WfeHeader &header, uint64_t maxSamples) {
  const int64_t size = in.Size();
  if (size < 0)
    return Fail(Problem::ReadFailed, Op::Load, name, "the file size cannot be taken (" + in.Error() + ").",
                "не удаётся определить размер файла (" + in.Error() + ").");
  if (uint64_t(size) < kWfeHeaderSize) return HeaderFail(name, uint64_t(size), kWfeHeaderSize);
  const uint64_t n = (uint64_t(size) - kWfeHeaderSize) / sizeof(double);
  if (n > maxSamples) return TooManyFail(name, n, maxSamples);
  unsigned char b[kWfeHeaderSize];
  uint64_t pos = 0;
  std::size_t got = 0;
  const Problem p = ReadExact(in, b, sizeof b, pos, &got);
  if (p == Problem::ReadFailed) return ReadErrorFail(name, pos, in.Error());
  if (p != Problem::None) return HeaderFail(name, got, kWfeHeaderSize);
  header.markersFlag = Field<int32_t>(b + 0);
  header.dt = Field<double>(b + 4);
  header.sampleCount = n;
  return {};
}

FileResult ReadSignal(ByteInput &in, std::string_view name, Layout layout, const ReadOptions &options,
                      LoadedSignal &result) {
  LoadedSignal tmp;
  FileResult r;
  switch (layout) {
    case Layout::Wfm: r = ReadWfmSamples(in, name, options, tmp); break;
    case Layout::Wfe: r = ReadWfeSamples(in, name, options, tmp); break;
    case Layout::Csv: r = ReadCsvSamples(in, name, options, tmp); break;
    case Layout::None: return NoLayoutFail(Op::Load, name);
  }
  if (r) result = std::move(tmp);
  return r;
}

namespace {
FileResult OpenFail(const std::string &path, const std::string &reason) {
  return Fail(Problem::OpenFailed, Op::Load, path, "the file cannot be opened (" + reason + ").",
              "файл не удаётся открыть (" + reason + ").");
}
}  // namespace

FileResult ReadSignalFile(const std::string &path, const ReadOptions &options, LoadedSignal &result) {
  const Layout layout = LayoutOfPath(path);
  if (layout == Layout::None) return NoLayoutFail(Op::Load, path);
  FileInput in(path);
  if (!in.IsOpen()) return OpenFail(path, in.Error());
  return ReadSignal(in, path, layout, options, result);
}

FileResult ReadWfmHeaderFile(const std::string &path, WfmHeader &header, uint64_t maxSamples) {
  FileInput in(path);
  if (!in.IsOpen()) return OpenFail(path, in.Error());
  return ReadWfmHeader(in, path, header, maxSamples);
}

FileResult ReadWfeHeaderFile(const std::string &path, WfeHeader &header, uint64_t maxSamples) {
  FileInput in(path);
  if (!in.IsOpen()) return OpenFail(path, in.Error());
  return ReadWfeHeader(in, path, header, maxSamples);
}

}  // namespace formats
