#include "awg_data.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <new>

#if defined(__x86_64__)
#include <immintrin.h>
#define AWG_AVX2 1
#endif

#include "awg_synthesis.h"
#include "formats/signal_files.h"
#include "instruments.h"
#include "message_table.h"
#include "vexnor_32.h"

namespace krtz {

namespace {

std::string Num(uint64_t v) { return std::to_string(v); }

// A refusal of a waveform file in the shape of the editor's file messages: the first line says
// what failed, the second names the file and the problem.
AwgDataMessage ReadProblem(const std::string &name, const std::string &ru, const std::string &en) {
  return {"Ошибка чтения файла!\n" + name + ": " + ru, "Error reading file\n" + name + ": " + en};
}

AwgDataMessage OpenProblem(const std::string &path, const sys::FileStatus &status) {
  const PanelText why = FileProblemText(status);
  return {"Ошибка при открытии файла!\n" + path + ": файл не удаётся открыть (" + why.ru + ").",
          "Error opening file\n" + path + ": the file cannot be opened (" + why.en + ")."};
}

AwgDataMessage Of(const formats::FileResult &r) { return {r.textRu, r.textEn}; }

bool ReadHeader(formats::ByteInput &in, const std::string &name, AwgFileHeader &header, AwgDataMessage &why) {
  AwgFileHeader h;
  h.wfe = IsWfePath(name);
  if (h.wfe) {
    formats::WfeHeader w;
    if (const formats::FileResult r = formats::ReadWfeHeader(in, name, w, kAwgMemorySamples); !r) {
      why = Of(r);
      return false;
    }
    h.markersFlag = w.markersFlag;
    h.period = w.dt;
    h.sampleCount = w.sampleCount;
    h.dataStart = formats::kWfeHeaderSize;
  } else {
    formats::WfmHeader w;
    if (const formats::FileResult r = formats::ReadWfmHeader(in, name, w, kAwgMemorySamples); !r) {
      why = Of(r);
      return false;
    }
    h.period = w.dt;
    h.sampleCount = w.sampleCount;
    h.bytesPerSample = w.bytesPerSample;
    h.offset = w.offset;
    h.dataStart = formats::kWfmHeaderSize;
    if (h.bytesPerSample != 4 && h.bytesPerSample != 8) {
      why = ReadProblem(name, "ширина отсчёта " + std::to_string(h.bytesPerSample) + " байт, а бывает 4 или 8.",
                        "a sample is " + std::to_string(h.bytesPerSample) + " bytes wide; 4 or 8 are known.");
      return false;
    }
    if (!std::isfinite(h.offset)) {
      why = ReadProblem(name, "смещение в заголовке не является числом.", "the offset in the header is not a number.");
      return false;
    }
    // The offset goes into the record and the channel's offset field, which hold -5 .. +5 V.
    if (std::fabs(h.offset) > 5.0) {
      why = ReadProblem(name, "смещение в заголовке вне пределов от -5 до +5 В.",
                        "the offset in the header is outside -5 .. +5 V.");
      return false;
    }
    const int64_t size = in.Size();
    const uint64_t need = h.dataStart + h.sampleCount * uint64_t(h.bytesPerSample);
    if (size < 0 || uint64_t(size) < need) {
      const uint64_t have = size > int64_t(h.dataStart) ? (uint64_t(size) - h.dataStart) / h.bytesPerSample : 0;
      why = ReadProblem(name, "файл обрезан: в нём " + Num(have) + " из " + Num(h.sampleCount) + " отсчётов.",
                        "the file is cut short: it holds " + Num(have) + " of its " + Num(h.sampleCount) +
                            " samples.");
      return false;
    }
  }
  if (h.sampleCount == 0) {
    why = ReadProblem(name, "в файле нет ни одного отсчёта.", "the file holds no sample.");
    return false;
  }
  header = h;
  return true;
}

AwgTransferResult DriverFailure(int status, uint64_t sent) {
  AwgTransferResult r;
  r.outcome = AwgTransferOutcome::DriverError;
  r.status = status;
  r.sent = sent;
  return r;
}

AwgTransferResult FileFailure(AwgDataMessage message, uint64_t sent) {
  AwgTransferResult r;
  r.outcome = AwgTransferOutcome::FileError;
  r.message = std::move(message);
  r.sent = sent;
  return r;
}

// The integer part of a magnitude below 2^52, without branches so the loops vectorise (the file
// is built without trapping math for it): adding and taking away 2^52 rounds to a whole number,
// one too many when it rounded up. Samples, a few units at most with their marker bits, stay far
// below 2^52; from there on the sum itself rounds, and the result may be one below.
inline double WholePart(double a) {
  constexpr double kWhole = 4503599627370496.0;
  const double r = (a + kWhole) - kWhole;
  return r > a ? r - 1.0 : r;
}

// One run of samples that no marker covers: the integer part of each magnitude goes, the sign
// stays. Samples carry no integer part unless markers were coded, so the run mostly only reads:
// eight samples at a time are looked at without branches, and only a group with an integer part
// is written.
void ClearRun(double *s, uint64_t count) {
  constexpr uint64_t kGroup = 8;
  uint64_t i = 0;
  // The exponent fields of a group or-ed together reach that of 1.0 whenever one magnitude does
  // (and, rarely, when none does: such a group is rewritten unchanged).
  constexpr uint64_t kExponent = 0x7FF0000000000000ull, kOne = 0x3FF0000000000000ull;
  for (; i + kGroup <= count; i += kGroup) {
    uint64_t exponents = 0;
    for (uint64_t k = 0; k < kGroup; ++k) exponents |= std::bit_cast<uint64_t>(s[i + k]) & kExponent;
    if (exponents < kOne) continue;
    for (uint64_t k = i; k < i + kGroup; ++k) {
      const double a = std::fabs(s[k]);
      s[k] = std::copysign(a - WholePart(a), s[k]);
    }
  }
  for (; i < count; ++i) {
    const double a = std::fabs(s[i]);
    s[i] = std::copysign(a - WholePart(a), s[i]);
  }
}

// One run of samples under the same markers: the integer part of each magnitude goes and the
// bits of the markers come in, marker 1 first, then marker 2, each added to the magnitude. The
// sign is the cleared sample's, so a zero becomes positive.
template <bool kMarker1, bool kMarker2>
void CodeRun(double *s, uint64_t count) {
  for (uint64_t i = 0; i < count; ++i) {
    const double x = s[i];
    const double a = std::fabs(x);
    const double f = a - WholePart(a);
    double v = f;
    if constexpr (kMarker1) v += kAwgMarker1Bit;
    if constexpr (kMarker2) v += kAwgMarker2Bit;
    s[i] = x < 0 && f != 0 ? -v : v;
  }
}

#if AWG_AVX2
// The same two kernels in AVX2, four samples at a time, for processors that have it: the same
// additions and subtractions in the same order, so every sample comes out bit for bit as above
// (the run's last few samples go through the same scalar arithmetic, written out here rather than
// calling the kernels above: entering baseline code with the wide registers' upper halves in use
// made the whole pass twice as slow). Marker runs are often only 16 samples long, so the kernels
// take the marker bits as values (0 adds nothing to a non-negative magnitude) instead of being
// one function per combination.
__attribute__((target("avx2"))) inline __m256d WholePartAvx2(__m256d a) {
  const __m256d whole = _mm256_set1_pd(4503599627370496.0);
  const __m256d r = _mm256_sub_pd(_mm256_add_pd(a, whole), whole);
  return _mm256_sub_pd(r, _mm256_and_pd(_mm256_cmp_pd(r, a, _CMP_GT_OQ), _mm256_set1_pd(1.0)));
}

__attribute__((target("avx2"))) void ClearRunAvx2(double *s, uint64_t count) {
  const __m256d sign = _mm256_set1_pd(-0.0);
  // A lane's magnitude reaches 1 (or is not finite) when its exponent field is that of 1.0 or
  // more; groups without one are left unwritten, as in the scalar code.
  const __m256i belowOne = _mm256_set1_epi64x(0x3FEFFFFFFFFFFFFFll);
  uint64_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256d x0 = _mm256_loadu_pd(s + i), x1 = _mm256_loadu_pd(s + i + 4);
    const __m256d a0 = _mm256_andnot_pd(sign, x0), a1 = _mm256_andnot_pd(sign, x1);
    const __m256i big = _mm256_or_si256(_mm256_cmpgt_epi64(_mm256_castpd_si256(a0), belowOne),
                                        _mm256_cmpgt_epi64(_mm256_castpd_si256(a1), belowOne));
    if (_mm256_testz_si256(big, big)) continue;
    const __m256d f0 = _mm256_sub_pd(a0, WholePartAvx2(a0)), f1 = _mm256_sub_pd(a1, WholePartAvx2(a1));
    // copysign: the fraction's own sign bit (set on the NaN an infinity leaves) goes first.
    _mm256_storeu_pd(s + i, _mm256_or_pd(_mm256_andnot_pd(sign, f0), _mm256_and_pd(sign, x0)));
    _mm256_storeu_pd(s + i + 4, _mm256_or_pd(_mm256_andnot_pd(sign, f1), _mm256_and_pd(sign, x1)));
  }
  for (; i < count; ++i) {
    const double a = std::fabs(s[i]);
    s[i] = std::copysign(a - WholePart(a), s[i]);
  }
}

__attribute__((target("avx2"))) void CodeRunAvx2(double *s, uint64_t count, double bit1, double bit2) {
  const __m256d sign = _mm256_set1_pd(-0.0), zero = _mm256_setzero_pd();
  const __m256d b1 = _mm256_set1_pd(bit1), b2 = _mm256_set1_pd(bit2);
  uint64_t i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m256d x = _mm256_loadu_pd(s + i);
    const __m256d a = _mm256_andnot_pd(sign, x);
    const __m256d f = _mm256_sub_pd(a, WholePartAvx2(a));
    const __m256d v = _mm256_add_pd(_mm256_add_pd(f, b1), b2);
    const __m256d negative =
        _mm256_and_pd(_mm256_cmp_pd(x, zero, _CMP_LT_OQ), _mm256_cmp_pd(f, zero, _CMP_NEQ_UQ));
    _mm256_storeu_pd(s + i, _mm256_xor_pd(v, _mm256_and_pd(negative, sign)));
  }
  for (; i < count; ++i) {
    const double x = s[i];
    const double a = std::fabs(x);
    const double f = a - WholePart(a);
    const double v = (f + bit1) + bit2;
    s[i] = x < 0 && f != 0 ? -v : v;
  }
}

const bool kMarkersAvx2 = __builtin_cpu_supports("avx2");
#else
// Without the vector kernels the same calls go to the scalar ones (they are never chosen).
void ClearRunAvx2(double *s, uint64_t count) { ClearRun(s, count); }
void CodeRunAvx2(double *s, uint64_t count, double bit1, double bit2) {
  if (bit1 != 0 && bit2 != 0)
    CodeRun<true, true>(s, count);
  else if (bit1 != 0)
    CodeRun<true, false>(s, count);
  else if (bit2 != 0)
    CodeRun<false, true>(s, count);
  else
    CodeRun<false, false>(s, count);
}
const bool kMarkersAvx2 = false;
#endif

// Whole samples in a time: truncated, except that a quotient within a millionth of a sample of
// a whole number is that number (995 x 4e-10 / 4e-10 comes out as 994.9999999999999).
double WholeSamples(double t, double dt) {
  const double q = t / dt;
  const double r = std::round(q);
  return std::fabs(q - r) < 1e-6 ? r : std::trunc(q);
}

// The samples a marker covers: one pulse of `len` samples from `first` (step 0), or pulses of
// `len` samples every `step` samples from sample 0 (len below step). Asked about samples in
// rising order: it follows the pulse it is in without dividing.
struct Coverage {
  uint64_t first = 0, len = 0, step = 0;

  // Whether sample pos is covered, and the first sample after it (at most n) where that changes.
  bool At(uint64_t pos, uint64_t n, uint64_t &next) {
    bool on = false;
    if (len == 0) {
      next = n;
    } else if (step == 0) {
      on = pos >= first && pos < first + len;
      next = pos < first ? first : on ? first + len : n;
    } else {
      while (pos >= first + step) first += step;
      on = pos < first + len;
      next = first + (on ? len : step);
    }
    next = std::min(next, n);
    return on;
  }
};

Coverage CoverageOf(const AwgMarker &m, uint64_t n, double dt) {
  Coverage c;
  if (!m.on || !(dt > 0) || n == 0) return c;
  const double length = WholeSamples(m.duration, dt);
  const double spacing = WholeSamples(m.offset, dt);
  if (!(length >= 1)) return c;
  const double count = static_cast<double>(n);
  const uint64_t len = length >= count ? n : static_cast<uint64_t>(length);
  if (!m.periodic) {
    // One pulse from the offset; the part of it inside the record is coded.
    if (!(spacing < count) || !(spacing + length > 0)) return c;
    c.first = spacing > 0 ? static_cast<uint64_t>(spacing) : 0;
    c.len = static_cast<uint64_t>(std::min(spacing + length, count)) - c.first;
  } else if (!(spacing >= 1) || spacing >= count) {
    // Every pulse would start at sample 0, or only the first starts inside the record.
    c.len = len;
  } else if (length >= spacing) {
    // The pulses touch or overlap: the marker is on through the whole record, each sample once.
    c.len = n;
  } else {
    c.len = len;
    c.step = static_cast<uint64_t>(spacing);
  }
  return c;
}

}  // namespace

bool IsWfePath(std::string_view path) {
  if (path.size() < 4) return false;
  const std::string_view end = path.substr(path.size() - 4);
  const char *wfe = ".wfe";
  for (std::size_t i = 0; i < 4; ++i)
    if (std::tolower(static_cast<unsigned char>(end[i])) != wfe[i]) return false;
  return true;
}

bool SameHeader(const AwgFileHeader &a, const AwgFileHeader &b) {
  const auto bits = [](double v) { return std::bit_cast<uint64_t>(v); };
  return a.wfe == b.wfe && a.markersFlag == b.markersFlag && bits(a.period) == bits(b.period) &&
         a.sampleCount == b.sampleCount && a.bytesPerSample == b.bytesPerSample &&
         bits(a.offset) == bits(b.offset) && a.dataStart == b.dataStart;
}

bool ReadAwgFileHeader(const std::string &path, AwgFileHeader &header, AwgDataMessage &why) {
  if (path.empty()) {
    why = {"Не выбран файл сигнала.", "No waveform file has been chosen."};
    return false;
  }
  formats::FileInput in(path);
  if (!in.IsOpen()) {
    why = OpenProblem(path, in.Status());
    return false;
  }
  return ReadHeader(in, path, header, why);
}

int AwgRateIndexOfPeriod(double period) {
  if (period == 8e-10) return 1;
  if (period == 4e-10 || period == 2e-10) return 2;
  return 1;
}

namespace {

// One pass: the record is cut into runs of the same marker bits, each cleared and coded at once.
template <bool kAvx2>
void CodeMarkers(double *samples, uint64_t n, const AwgMarker &marker1, const AwgMarker &marker2, double dt) {
  Coverage c1 = CoverageOf(marker1, n, dt), c2 = CoverageOf(marker2, n, dt);
  for (uint64_t pos = 0; pos < n;) {
    uint64_t next1 = n, next2 = n;
    const bool on1 = c1.At(pos, n, next1), on2 = c2.At(pos, n, next2);
    const uint64_t end = std::min(next1, next2);
    double *run = samples + pos;
    if constexpr (kAvx2) {
      if (on1 || on2)
        CodeRunAvx2(run, end - pos, on1 ? kAwgMarker1Bit : 0.0, on2 ? kAwgMarker2Bit : 0.0);
      else
        ClearRunAvx2(run, end - pos);
    } else {
      if (on1 && on2)
        CodeRun<true, true>(run, end - pos);
      else if (on1)
        CodeRun<true, false>(run, end - pos);
      else if (on2)
        CodeRun<false, true>(run, end - pos);
      else
        ClearRun(run, end - pos);
    }
    pos = end;
  }
}

}  // namespace

bool MarkerCodingUsesAvx2() { return kMarkersAvx2; }

void ClearMarkersAWG(double *samples, uint64_t n) {
  if (kMarkersAvx2)
    ClearRunAvx2(samples, n);
  else
    ClearRun(samples, n);
}

void SetMarkersAWG(double *samples, uint64_t n, const AwgMarker &marker1, const AwgMarker &marker2, double dt) {
  if (kMarkersAvx2)
    CodeMarkers<true>(samples, n, marker1, marker2, dt);
  else
    CodeMarkers<false>(samples, n, marker1, marker2, dt);
}

void ClearMarkersAWGBaseline(double *samples, uint64_t n) { ClearRun(samples, n); }

void SetMarkersAWGBaseline(double *samples, uint64_t n, const AwgMarker &marker1, const AwgMarker &marker2,
                           double dt) {
  CodeMarkers<false>(samples, n, marker1, marker2, dt);
}

AwgTransferResult SendAwgRecord(uint32_t session, const double *samples, uint64_t n) {
  AwgTransferResult r;
  if (!IsDemoSession(session)) {
    if (const int status = vexnor_setParamModeAWG(session, static_cast<uint32_t>(n)); status != 0)
      return DriverFailure(status, 0);
    if (const int status = vexnor_writeDataAWG(session, static_cast<uint32_t>(n), 1, samples); status != 0)
      return DriverFailure(status, 0);
  }
  r.sent = n;
  return r;
}

AwgTransferResult StreamAwgInput(uint32_t session, formats::ByteInput &in, const std::string &name,
                                 const AwgFileHeader &expected, std::vector<double> &block,
                                 std::vector<float> &floats) {
  AwgFileHeader now;
  AwgDataMessage why;
  if (!ReadHeader(in, name, now, why)) return FileFailure(why, 0);
  if (!SameHeader(now, expected))
    return FileFailure(ReadProblem(name, "файл изменился после того, как был выбран; выберите его снова.",
                                   "the file changed after it was chosen; choose it again."),
                       0);
  const uint64_t total = now.sampleCount;
  const uint64_t blockSamples = std::min<uint64_t>(total, kAwgBlockSamples);
  const bool narrow = now.bytesPerSample == 4;
  try {
    if (block.size() < blockSamples) block.resize(blockSamples);
    if (narrow && floats.size() < blockSamples) floats.resize(blockSamples);
  } catch (const std::bad_alloc &) {
    return FileFailure({MessageTable[0][2], MessageTable[1][2]}, 0);
  }
  const bool demo = IsDemoSession(session);
  if (!demo)
    if (const int status = vexnor_setParamModeAWG(session, static_cast<uint32_t>(total)); status != 0)
      return DriverFailure(status, 0);
  for (uint64_t done = 0; done < total;) {
    const uint64_t count = std::min<uint64_t>(total - done, kAwgBlockSamples);
    const uint64_t bytes = count * uint64_t(now.bytesPerSample);
    const int64_t got = narrow ? in.Read(floats.data(), bytes) : in.Read(block.data(), bytes);
    if (got < 0) {
      const PanelText why = SystemErrorText(in.ErrorNumber() != 0 ? in.ErrorNumber() : EIO);
      return FileFailure(ReadProblem(name,
                                     "ошибка чтения после " + Num(done) + " отсчётов (" + why.ru +
                                         "); передача прервана.",
                                     "read error after " + Num(done) + " samples (" + why.en +
                                         "); the transfer was stopped."),
                         done);
    }
    if (uint64_t(got) != bytes) {
      const uint64_t have = done + uint64_t(got) / uint64_t(now.bytesPerSample);
      return FileFailure(ReadProblem(name,
                                     "файл обрывается после " + Num(have) + " из " + Num(total) +
                                         " отсчётов; передача прервана.",
                                     "the file ends after " + Num(have) + " of its " + Num(total) +
                                         " samples; the transfer was stopped."),
                         done);
    }
    if (narrow) std::copy(floats.data(), floats.data() + count, block.data());
    if (!demo)
      if (const int status = vexnor_writeDataAWG(session, static_cast<uint32_t>(count), done == 0 ? 1 : 0,
                                                 block.data());
          status != 0)
        return DriverFailure(status, done);
    done += count;
  }
  AwgTransferResult r;
  r.sent = total;
  return r;
}

AwgTransferResult StreamAwgFile(uint32_t session, const std::string &path, const AwgFileHeader &expected,
                                std::vector<double> &block, std::vector<float> &floats) {
  formats::FileInput in(path);
  if (!in.IsOpen())
    return FileFailure(OpenProblem(path, in.Status()), 0);
  return StreamAwgInput(session, in, path, expected, block, floats);
}

}  // namespace krtz
