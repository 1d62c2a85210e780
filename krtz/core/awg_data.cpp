#include "awg_data.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <new>

#include "awg_synthesis.h"
#include "files/signal_files.h"
#include "instruments.h"
#include "message_table.h"
#include "vexnor_32.h"

namespace krtz {

namespace files = wavsmith::files;

namespace {

std::string Num(uint64_t v) { return std::to_string(v); }

// A refusal of a waveform file in the shape of the editor's file messages: the first line says
// what failed, the second names the file and the problem.
AwgDataMessage ReadProblem(const std::string &name, const std::string &ru, const std::string &en) {
  return {"Ошибка чтения файла!\n" + name + ": " + ru, "Error reading file\n" + name + ": " + en};
}

AwgDataMessage OpenProblem(const std::string &path, const std::string &reason) {
  return {"Ошибка при открытии файла!\n" + path + ": файл не удаётся открыть (" + reason + ").",
          "Error opening file\n" + path + ": the file cannot be opened (" + reason + ")."};
}

AwgDataMessage Of(const files::FileResult &r) { return {r.textRu, r.textEn}; }

bool ReadHeader(files::ByteInput &in, const std::string &name, AwgFileHeader &header, AwgDataMessage &why) {
  AwgFileHeader h;
  h.wfe = IsWfePath(name);
  if (h.wfe) {
    files::WfeHeader w;
    if (const files::FileResult r = files::ReadWfeHeader(in, name, w, kAwgMemorySamples); !r) {
      why = Of(r);
      return false;
    }
    h.markersFlag = w.markersFlag;
    h.period = w.dt;
    h.sampleCount = w.sampleCount;
    h.dataStart = files::kWfeHeaderSize;
  } else {
    files::WfmHeader w;
    if (const files::FileResult r = files::ReadWfmHeader(in, name, w, kAwgMemorySamples); !r) {
      why = Of(r);
      return false;
    }
    h.period = w.dt;
    h.sampleCount = w.sampleCount;
    h.bytesPerSample = w.bytesPerSample;
    h.offset = w.offset;
    h.dataStart = files::kWfmHeaderSize;
    if (h.bytesPerSample != 4 && h.bytesPerSample != 8) {
      why = ReadProblem(name, "ширина отсчёта " + std::to_string(h.bytesPerSample) + " байт, а бывает 4 или 8.",
                        "a sample is " + std::to_string(h.bytesPerSample) + " bytes wide; 4 or 8 are known.");
      return false;
    }
    if (!std::isfinite(h.offset)) {
      why = ReadProblem(name, "смещение в заголовке не является числом.", "the offset in the header is not a number.");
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

bool IsDemo(uint32_t session) { return session <= kDemoSessionLimit; }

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

// Adds the bit to the magnitude of samples [from, to), keeping the sign (zero counts as positive).
void CodeRange(double *s, uint64_t from, uint64_t to, double bit) {
  for (uint64_t i = from; i < to; ++i) s[i] = s[i] < 0 ? s[i] - bit : s[i] + bit;
}

// Whole samples in a time: truncated, except that a quotient within a millionth of a sample of
// a whole number is that number (995 x 4e-10 / 4e-10 comes out as 994.9999999999999).
double WholeSamples(double t, double dt) {
  const double q = t / dt;
  const double r = std::round(q);
  return std::fabs(q - r) < 1e-6 ? r : std::trunc(q);
}

void CodeMarker(double *s, uint64_t n, const AwgMarker &m, double dt, double bit) {
  if (!m.on || !(dt > 0) || n == 0) return;
  const double length = WholeSamples(m.duration, dt);
  const double spacing = WholeSamples(m.offset, dt);
  if (!(length >= 1)) return;
  const double count = static_cast<double>(n);
  const uint64_t len = length >= count ? n : static_cast<uint64_t>(length);
  if (!m.periodic) {
    // One pulse from the offset; the part of it inside the record is coded.
    if (!(spacing < count) || !(spacing + length > 0)) return;
    const uint64_t from = spacing > 0 ? static_cast<uint64_t>(spacing) : 0;
    CodeRange(s, from, static_cast<uint64_t>(std::min(spacing + length, count)), bit);
    return;
  }
  if (!(spacing >= 1)) {
    // Every pulse would start at sample 0: they are one pulse.
    CodeRange(s, 0, len, bit);
    return;
  }
  if (len >= spacing) {
    // The pulses touch or overlap: the marker is on through the whole record.
    CodeRange(s, 0, n, bit);
    return;
  }
  const uint64_t step = static_cast<uint64_t>(spacing);
  for (uint64_t start = 0; start < n; start += step) CodeRange(s, start, std::min(n, start + len), bit);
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

bool ReadAwgFileHeader(const std::string &path, AwgFileHeader &header, AwgDataMessage &why) {
  if (path.empty()) {
    why = {"Не выбран файл сигнала.", "No waveform file has been chosen."};
    return false;
  }
  files::FileInput in(path);
  if (!in.IsOpen()) {
    why = OpenProblem(path, in.Error());
    return false;
  }
  return ReadHeader(in, path, header, why);
}

int AwgRateIndexOfPeriod(double period) {
  if (period == 8e-10) return 1;
  if (period == 4e-10 || period == 2e-10) return 2;
  return 1;
}

void ClearMarkersAWG(double *samples, uint64_t n) {
  for (uint64_t i = 0; i < n; ++i) {
    const double a = std::fabs(samples[i]);
    // Samples carry no integer part unless markers were coded: the test keeps the pass cheap.
    if (a >= 1.0) samples[i] = std::copysign(a - std::trunc(a), samples[i]);
  }
}

void SetMarkersAWG(double *samples, uint64_t n, const AwgMarker &marker1, const AwgMarker &marker2, double dt) {
  ClearMarkersAWG(samples, n);
  CodeMarker(samples, n, marker1, dt, kAwgMarker1Bit);
  CodeMarker(samples, n, marker2, dt, kAwgMarker2Bit);
}

AwgTransferResult SendAwgRecord(uint32_t session, const double *samples, uint64_t n) {
  AwgTransferResult r;
  if (!IsDemo(session)) {
    if (const int status = vexnor_setParamModeAWG(session, static_cast<uint32_t>(n)); status != 0)
      return DriverFailure(status, 0);
    if (const int status = vexnor_writeDataAWG(session, static_cast<uint32_t>(n), 1, samples); status != 0)
      return DriverFailure(status, 0);
  }
  r.sent = n;
  return r;
}

AwgTransferResult StreamAwgInput(uint32_t session, files::ByteInput &in, const std::string &name,
                                 const AwgFileHeader &expected, std::vector<double> &block,
                                 std::vector<float> &floats) {
  AwgFileHeader now;
  AwgDataMessage why;
  if (!ReadHeader(in, name, now, why)) return FileFailure(why, 0);
  if (!(now == expected))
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
  const bool demo = IsDemo(session);
  if (!demo)
    if (const int status = vexnor_setParamModeAWG(session, static_cast<uint32_t>(total)); status != 0)
      return DriverFailure(status, 0);
  for (uint64_t done = 0; done < total;) {
    const uint64_t count = std::min<uint64_t>(total - done, kAwgBlockSamples);
    const uint64_t bytes = count * uint64_t(now.bytesPerSample);
    const int64_t got = narrow ? in.Read(floats.data(), bytes) : in.Read(block.data(), bytes);
    if (got < 0)
      return FileFailure(ReadProblem(name,
                                     "ошибка чтения после " + Num(done) + " отсчётов (" + in.Error() +
                                         "); передача прервана.",
                                     "read error after " + Num(done) + " samples (" + in.Error() +
                                         "); the transfer was stopped."),
                         done);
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
  files::FileInput in(path);
  if (!in.IsOpen())
    return FileFailure(OpenProblem(path, in.Error()), 0);
  return StreamAwgInput(session, in, path, expected, block, floats);
}

}  // namespace krtz
