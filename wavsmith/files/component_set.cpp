#include "files/component_set.h"

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "sys/cp1251.h"
#include "sys/safe_file.h"

namespace wavsmith::files {

static_assert(std::endian::native == std::endian::little,
              "the component-set image is the little-endian state record, copied with memcpy");

namespace {

enum class Base { Open, Write, Read };

// The popup of a failed set command: the editor's title, the command's first line, then the
// file and what is wrong with it.
FileResult SetFail(Problem problem, Base base, std::string_view name, const std::string &detailEn,
                   const std::string &detailRu) {
  FileResult r;
  r.problem = problem;
  r.titleEn = "Signal editor";
  r.titleRu = "Редактор сигналов";
  switch (base) {
    case Base::Open:
      r.textEn = "Error opening file!";
      r.textRu = "Ошибка при открытии файла!";
      break;
    case Base::Write:
      r.textEn = "Error writing file!";
      r.textRu = "Ошибка записи в файл!";
      break;
    case Base::Read:
      r.textEn = "Error reading file";
      r.textRu = "Ошибка чтения файла!";
      break;
  }
  for (std::string *text : {&r.textEn, &r.textRu}) text->append("\n").append(name).append(": ");
  r.textEn.append(detailEn);
  r.textRu.append(detailRu);
  return r;
}

FileResult Damaged(std::string_view name, const std::string &en, const std::string &ru) {
  return SetFail(Problem::BadRecord, Base::Read, name, "not a component set of this editor: " + en,
                 "это не файл компонент редактора: " + ru);
}

std::string Num(int64_t v) { return std::to_string(v); }

// Where a state lies, for the messages.
std::string StateEn(int s) { return s < 0 ? "the current state" : "undo copy " + Num(s + 1); }
std::string StateRu(int s) { return s < 0 ? "текущее состояние" : "копия отмены " + Num(s + 1); }

// Every text field of a state, for the conversions.
template <typename State, typename Fn>
void ForEachText(State &seg, Fn &&fn) {
  for (int k = 0; k < MAX_KOMPON; ++k) {
    fn(k, seg.records[k].text, sizeof seg.records[k].text);
    fn(k, seg.records[k].typeName, sizeof seg.records[k].typeName);
  }
}

template <typename Fn>
void ForEachState(DateSignalRecord &rec, Fn &&fn) {
  fn(-1, rec.segment);
  for (int h = 0; h < MAX_HISTORY; ++h) fn(h, rec.history[h]);
}

bool AllZero(const void *p, std::size_t n) {
  const auto *b = static_cast<const unsigned char *>(p);
  for (std::size_t i = 0; i < n; ++i)
    if (b[i] != 0) return false;
  return true;
}

bool KnownPeriod(double dt) {
  for (int ring : {0, 1}) {
    const double want = SamplingRateOfRing(ring).dt;
    if (std::fabs(dt - want) <= want * 1e-9) return true;
  }
  return false;
}

// Checks one state; "" when it is good, else what is wrong (English, Russian).
struct Bad {
  std::string en, ru;
  explicit operator bool() const { return !en.empty(); }
};

Bad CheckState(const SegmentState &s) {
  if (s.componentCount < 0 || s.componentCount > MAX_KOMPON)
    return {"component count " + Num(s.componentCount) + " (0 to 15 allowed).",
            "число компонент " + Num(s.componentCount) + " (допустимо от 0 до 15)."};
  // A segment of no points (and no duration) is what the editor holds before a length is set and
  // after a signal of no points was loaded; it is saved like any other.
  if (s.Nseg < 0 || s.Nseg > MAX_POINTS)
    return {"points per segment " + Num(s.Nseg) + " (0 to 5000009 allowed).",
            "число точек сегмента " + Num(s.Nseg) + " (допустимо от 0 до 5000009)."};
  if (!std::isfinite(s.segmentDuration) || s.segmentDuration < 0.0 || (s.Nseg > 0) != (s.segmentDuration > 0.0))
    return {"the segment duration does not fit its point count.", "длительность сегмента не соответствует числу точек."};
  bool used[MAX_KOMPON_NUMBERS] = {};
  for (int k = 0; k < s.componentCount; ++k) {
    const KomponentRec &r = s.records[k];
    const std::string at = "K slot " + Num(k + 1) + ": ", atRu = "ячейка " + Num(k + 1) + ": ";
    if (!(r.type == -1 || (r.type >= 1 && r.type <= 20)))
      return {at + "type " + Num(r.type) + ".", atRu + "тип " + Num(r.type) + "."};
    if (r.number < 1 || r.number > MAX_KOMPON_NUMBERS)
      return {at + "component number " + Num(r.number) + ".", atRu + "номер компоненты " + Num(r.number) + "."};
    if (used[r.number - 1])
      return {at + "component number K" + Num(r.number) + " appears twice.",
              atRu + "номер компоненты K" + Num(r.number) + " встречается дважды."};
    used[r.number - 1] = true;
    if (std::memchr(r.text, 0, sizeof r.text) == nullptr || std::memchr(r.typeName, 0, sizeof r.typeName) == nullptr)
      return {at + "a text has no end.", atRu + "текст не завершён."};
  }
  return {};
}

// A Windows-1251 field turned into UTF-8 in place; false when the UTF-8 does not fit the field.
bool FieldToUtf8(char *field, std::size_t size) {
  const std::string utf8 = sys::Cp1251ToUtf8(std::string_view(field, strnlen(field, size)));
  if (utf8.size() >= size) return false;
  std::memcpy(field, utf8.data(), utf8.size());
  std::memset(field + utf8.size(), 0, size - utf8.size());
  return true;
}

}  // namespace

FileResult EncodeComponentSet(const DateSignalRecord &rec, std::string_view name, std::vector<unsigned char> &out) {
  auto image = std::make_unique<DateSignalRecord>(rec);
  image->reserved0 = 0;
  std::memset(&image->reserved1, 0, sizeof image->reserved1);
  std::string badEn, badRu;
  ForEachState(*image, [&](int state, SegmentState &seg) {
    seg.reserved = 0;
    for (KomponentRec &r : seg.records) r.reserved = 0;
    ForEachText(seg, [&](int k, char *field, std::size_t size) {
      bool lossless = true;
      const std::string cp = sys::Utf8ToCp1251(std::string_view(field, strnlen(field, size)), '?', &lossless);
      // Only the texts of components in use matter; the others are written as well as they go.
      if (!lossless && badEn.empty() && k < seg.componentCount) {
        badEn = StateEn(state) + ", slot " + Num(k + 1) + ": the text \"" + std::string(field, strnlen(field, size)) +
                "\" holds a character that Windows-1251 cannot store.";
        badRu = StateRu(state) + ", ячейка " + Num(k + 1) + ": текст \"" + std::string(field, strnlen(field, size)) +
                "\" содержит знак, которого нет в кодировке Windows-1251.";
      }
      const std::size_t n = std::min(cp.size(), size - 1);
      std::memcpy(field, cp.data(), n);
      std::memset(field + n, 0, size - n);
    });
  });
  if (!badEn.empty()) return SetFail(Problem::BadArgument, Base::Write, name, badEn, badRu);
  out.resize(kComponentSetSize);
  std::memcpy(out.data(), image.get(), kComponentSetSize);
  return {};
}

FileResult DecodeComponentSet(const unsigned char *bytes, std::size_t size, std::string_view name,
                              DateSignalRecord &out) {
  if (size != kComponentSetSize)
    return Damaged(name, "it is " + Num(int64_t(size)) + " bytes long; a component set is 76736 bytes.",
                   "его длина " + Num(int64_t(size)) + " байт, а файл компонент занимает 76736 байт.");
  auto tmp = std::make_unique<DateSignalRecord>();
  std::memcpy(tmp.get(), bytes, kComponentSetSize);
  // A loaded signal keeps its own point count, none included.
  if (tmp->N > static_cast<uint32_t>(MAX_POINTS))
    return Damaged(name, "signal point count " + Num(tmp->N) + " (0 to 5000009 allowed).",
                   "число точек сигнала " + Num(tmp->N) + " (допустимо от 0 до 5000009).");
  if (!KnownPeriod(tmp->dt))
    return Damaged(name, "the sampling period is neither 0.8E-9 s nor 0.4E-9 s.",
                   "период дискретизации не равен ни 0.8E-9 с, ни 0.4E-9 с.");
  for (int n = 0; n < MAX_KOMPON_NUMBERS; ++n)
    if (tmp->KomponMap[n] < 0 || tmp->KomponMap[n] > MAX_KOMPON)
      return Damaged(name, "the entry of K" + Num(n + 1) + " names slot " + Num(tmp->KomponMap[n]) + ".",
                     "запись K" + Num(n + 1) + " указывает на ячейку " + Num(tmp->KomponMap[n]) + ".");
  Bad bad;
  ForEachState(*tmp, [&](int state, SegmentState &seg) {
    if (bad || (state >= 0 && AllZero(&seg, sizeof seg))) return;
    if (Bad b = CheckState(seg)) bad = {StateEn(state) + ": " + b.en, StateRu(state) + ": " + b.ru};
  });
  if (bad) return Damaged(name, bad.en, bad.ru);
  // Texts into UTF-8; the records in use must keep theirs whole.
  ForEachState(*tmp, [&](int state, SegmentState &seg) {
    ForEachText(seg, [&](int k, char *field, std::size_t size) {
      if (bad) return;
      if (std::memchr(field, 0, size) == nullptr) field[size - 1] = '\0';  // a slot not in use
      if (!FieldToUtf8(field, size) && k < seg.componentCount)
        bad = {StateEn(state) + ", slot " + Num(k + 1) + ": a text is too long for the editor.",
               StateRu(state) + ", ячейка " + Num(k + 1) + ": текст слишком длинный для редактора."};
    });
  });
  if (bad) return Damaged(name, bad.en, bad.ru);
  // Reserved fields carry nothing: they are held as zero, as the editor writes them.
  tmp->reserved0 = 0;
  std::memset(&tmp->reserved1, 0, sizeof tmp->reserved1);
  ForEachState(*tmp, [](int, SegmentState &seg) {
    seg.reserved = 0;
    for (KomponentRec &r : seg.records) r.reserved = 0;
  });
  out = *tmp;
  return {};
}

FileResult WriteComponentSetFile(const std::string &path, const DateSignalRecord &rec) {
  std::vector<unsigned char> image;
  if (FileResult r = EncodeComponentSet(rec, path, image); !r) return r;
  // The image goes into a temporary beside the file, which replaces it only once complete.
  std::size_t written = 0;
  const sys::FileStatus status = sys::WriteFileSafely(path, [&](int fd, std::string *reason) {
    if (!sys::WriteAll(fd, image.data(), image.size(), reason)) return false;
    written = image.size();
    return true;
  });
  const std::string &why = status.reason;
  switch (status.problem) {
    case sys::FileProblem::None: return {};
    case sys::FileProblem::Failed:
      return SetFail(Problem::WriteFailed, Base::Write, path,
                     written == image.size() ? "the file cannot be written (" + why + ")."
                                             : "the 76736 bytes were not all written (" + why + ").",
                     written == image.size() ? "файл не удаётся записать (" + why + ")."
                                             : "записаны не все 76736 байт (" + why + ").");
    case sys::FileProblem::ReadOnly:
      return SetFail(Problem::OpenFailed, Base::Open, path, "the file is read-only; it was not replaced.",
                     "файл только для чтения, он не заменён.");
    case sys::FileProblem::NotRegular:
      return SetFail(Problem::OpenFailed, Base::Open, path, "the name is taken by something that is no file (" + why + ").",
                     "имя занято не файлом (" + why + ").");
    default:
      return SetFail(Problem::OpenFailed, Base::Open, path, "the file cannot be created (" + why + ").",
                     "файл не удаётся создать (" + why + ").");
  }
}

FileResult ReadComponentSetFile(const std::string &path, DateSignalRecord &out) {
  sys::FileStatus status;
  const int fd = sys::OpenForReading(path, &status);
  if (fd < 0)
    return SetFail(Problem::OpenFailed, Base::Open, path, "the file cannot be opened (" + status.reason + ").",
                   "файл не удаётся открыть (" + status.reason + ").");
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) == 0 && st.st_size != static_cast<off_t>(kComponentSetSize))
    return Damaged(path, "it is " + Num(int64_t(st.st_size)) + " bytes long; a component set is 76736 bytes.",
                   "его длина " + Num(int64_t(st.st_size)) + " байт, а файл компонент занимает 76736 байт.");
  // One byte more is asked for, so a file that grew since its size was taken is seen too.
  std::vector<unsigned char> image(kComponentSetSize + 1);
  std::size_t got = 0;
  while (got < image.size()) {
    const ssize_t r = ::read(fd, image.data() + got, image.size() - got);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      const std::string why = std::strerror(errno);
      return SetFail(Problem::ReadFailed, Base::Read, path,
                     "read error after " + Num(int64_t(got)) + " bytes (" + why + ").",
                     "ошибка чтения после " + Num(int64_t(got)) + " байт (" + why + ").");
    }
    if (r == 0) break;
    got += std::size_t(r);
  }
  return DecodeComponentSet(image.data(), got, path, out);
}

}  // namespace wavsmith::files
