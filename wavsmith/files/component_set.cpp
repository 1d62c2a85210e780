/*
 * Encodes, decodes, writes and reads component-set files. Such a file holds the DateSignalRecord
 * (header, current segment state and MAX_HISTORY undo states) as a fixed-size little-endian image
 * with the texts in Windows-1251 fields, optionally followed by blocks of zone samples. Encoding
 * works on a heap copy: it clears the reserved words, converts and checks the texts, then lays out
 * the image and the blocks. Decoding parses the trailing blocks, unpacks the image into a scratch
 * record and checks it state by state before anything reaches the caller's record. Every failure
 * becomes a bilingual FileResult popup built by SetFail.
 */
#include "files/component_set.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

#include "sys/cp1251.h"
#include "sys/safe_file.h"

namespace wavsmith::files {

// A set command reports through the signal files' result and problem codes.
using formats::FileResult;
using formats::Problem;

static_assert(std::endian::native == std::endian::little,
              "the component-set image is the little-endian state record, copied with memcpy");

namespace {

// Picks the first line of a failure popup: the file could not be opened, written or read.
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
  // Both texts get a new line with the file name and a colon, then the language's own detail, e.g.
  // "Error reading file\n<name>: <detail>".
  for (std::string *text : {&r.textEn, &r.textRu}) text->append("\n").append(name).append(": ");
  r.textEn.append(detailEn);
  r.textRu.append(detailRu);
  return r;
}

// A file whose bytes are not a valid component set: always a BadRecord read failure, with the
// common prefix before the detail.
FileResult Damaged(std::string_view name, const std::string &en, const std::string &ru) {
  return SetFail(Problem::BadRecord, Base::Read, name, "not a component set of this editor: " + en,
                 "это не файл компонент редактора: " + ru);
}

std::string Num(int64_t v) { return std::to_string(v); }

// Where a state lies, for the messages.
std::string StateEn(int s) { return s < 0 ? "the current state" : "undo copy " + Num(s + 1); }
std::string StateRu(int s) { return s < 0 ? "текущее состояние" : "копия отмены " + Num(s + 1); }

// Every text field of a state, for the conversions: the field, its size in memory and the size
// of its field in the file.
template <typename State, typename Fn>
void ForEachText(State &seg, Fn &&fn) {
  for (int k = 0; k < MAX_KOMPON; ++k) {
    fn(k, seg.records[k].text, sizeof seg.records[k].text, kFileTextSize);
    fn(k, seg.records[k].typeName, sizeof seg.records[k].typeName, kFileTypeNameSize);
  }
}

template <typename Fn>
void ForEachState(DateSignalRecord &rec, Fn &&fn) {
  // The current state comes first as index -1, then the undo copies 0..MAX_HISTORY-1; the messages
  // and the first-error rule of the checks follow this order.
  fn(-1, rec.segment);
  for (int h = 0; h < MAX_HISTORY; ++h) fn(h, rec.history[h]);
}

// A byte-wise test, used to tell an undo slot that was never filled from one that must be checked.
bool AllZero(const void *p, std::size_t n) {
  const auto *b = static_cast<const unsigned char *>(p);
  for (std::size_t i = 0; i < n; ++i)
    if (b[i] != 0) return false;
  return true;
}

bool KnownPeriod(double dt) {
  for (int ring : {0, 1}) {
    const double want = formats::SamplingRateOfRing(ring).dt;
    // A relative tolerance: dt counts as known when it is within a billionth of either ring's
    // period, so a value rounded on its way into the file still passes.
    if (std::fabs(dt - want) <= want * 1e-9) return true;
  }
  return false;
}

// Checks one state; "" when it is good, else what is wrong (English, Russian).
struct Bad {
  std::string en, ru;
  // Only en decides: a Bad with an empty English text counts as no fault.
  explicit operator bool() const { return !en.empty(); }
};

// A number of a record with the range its field on the segment panel allows.
struct FieldRange {
  // A pointer to a double member of KomponentRec, so one table entry both reads the value and
  // names it in messages.
  double KomponentRec::*field;
  const char *en, *ru;
  double lo, hi;
};

// The numbers a standard record carries, by what the synthesis reads into them: the voltages
// of the parameter rows take -10 .. 10 V (the amplitude is half a peak-to-peak of up to 20 V, or
// a pulse level), frequencies up to 1 GHz, times up to 1 s (a delay or a sinc shift may be
// negative), the cycles up to the largest segment, the duty 0 .. 100 %, phases +-1e6.
constexpr FieldRange kAmplitude{&KomponentRec::amplitude, "amplitude", "амплитуда", -10, 10};
constexpr FieldRange kLevel{&KomponentRec::level, "level", "уровень", -10, 10};
constexpr FieldRange kShift{&KomponentRec::shiftVoltage, "shift voltage", "напряжение смещения", -10, 10};
constexpr FieldRange kFrequency{&KomponentRec::frequency, "frequency", "частота", 0, 1e9};
constexpr FieldRange kPeriod{&KomponentRec::period, "period", "период", 0, 1};
constexpr FieldRange kCycles{&KomponentRec::cycles, "cycles", "число циклов", 0, MAX_POINTS};
constexpr FieldRange kCarrierFrequency{&KomponentRec::carrierFrequency, "carrier frequency", "несущая частота", 0, 1e9};
constexpr FieldRange kCarrierPeriod{&KomponentRec::carrierPeriod, "carrier period", "период несущей", 0, 1};
constexpr FieldRange kDuty{&KomponentRec::duty, "duty", "скважность", 0, 100};
constexpr FieldRange kPulse{&KomponentRec::pulseDuration, "pulse duration", "длительность импульса", 0, 1};
constexpr FieldRange kRise{&KomponentRec::riseDuration, "rise duration", "длительность фронта", 0, 1};
constexpr FieldRange kFall{&KomponentRec::fallDuration, "fall duration", "длительность среза", 0, 1};
constexpr FieldRange kDelay{&KomponentRec::delay, "delay", "задержка", -1, 1};
constexpr FieldRange kFrequency1{&KomponentRec::initialFrequency, "initial frequency", "начальная частота", 0, 1e9};
constexpr FieldRange kFrequency2{&KomponentRec::finalFrequency, "final frequency", "конечная частота", 0, 1e9};
constexpr FieldRange kAmplitude1{&KomponentRec::initialAmplitude, "initial amplitude", "начальная амплитуда", -10, 10};
constexpr FieldRange kAmplitude2{&KomponentRec::finalAmplitude, "final amplitude", "конечная амплитуда", -10, 10};
constexpr FieldRange kPhase1{&KomponentRec::initialPhase, "initial phase", "начальная фаза", -1e6, 1e6};
constexpr FieldRange kPhase2{&KomponentRec::finalPhase, "final phase", "конечная фаза", -1e6, 1e6};
constexpr FieldRange kSincShift{&KomponentRec::sincShift, "sinc shift", "сдвиг sinc", -1, 1};
constexpr FieldRange kSincInterval{&KomponentRec::sincInterval, "sinc interval", "интервал sinc", 0, 1};
constexpr FieldRange kTau{&KomponentRec::timeConstant, "time constant", "постоянная времени", 0, 1};

// The fields a standard type's synthesis takes from its record besides the four every type gets
// (frequency, period, cycles, amplitude): only these are rebuilt into samples.
std::vector<FieldRange> OwnFields(int type) {
  // Types 1..19 are listed here; any other type, 20 included, is checked on the four common fields
  // only.
  switch (type) {
    case 1: return {kLevel};
    case 2: case 4: case 5: case 6: case 16: return {kPhase1, kShift};
    case 3: return {kSincShift, kSincInterval, kShift};
    case 7: case 11: return {kDelay, kPulse, kShift};
    case 8: case 9: case 12: return {kDelay, kTau, kShift};
    case 10: return {kDelay, kPulse, kRise, kShift};
    case 13: return {kPhase1, kShift, kDuty};
    case 14: return {kPulse, kRise, kFall, kShift};
    case 15: return {kPhase1, kShift, kPulse};
    case 17: return {kAmplitude1, kAmplitude2, kShift};
    case 18: return {kFrequency1, kFrequency2, kShift};
    case 19: return {kCarrierFrequency, kCarrierPeriod, kPhase1, kPhase2, kShift};
    default: return {};
  }
}

std::string Text(double v) {
  char b[32];
  // %g keeps the messages short: 1e9 prints as 1e+09 and 0.5 as 0.5.
  std::snprintf(b, sizeof b, "%g", v);
  return b;
}

// The numbers of a record in use: none may be infinite or no number at all, and those a
// standard type is rebuilt from lie within their fields' ranges; flags are 0 or 1.
Bad CheckNumbers(const KomponentRec &r, const std::string &at, const std::string &atRu) {
  const double KomponentRec::*const all[] = {
      &KomponentRec::amplitude,      &KomponentRec::level,          &KomponentRec::frequency,
      &KomponentRec::carrierFrequency, &KomponentRec::period,       &KomponentRec::carrierPeriod,
      &KomponentRec::cycles,         &KomponentRec::shiftVoltage,   &KomponentRec::duty,
      &KomponentRec::pulseDuration,  &KomponentRec::riseDuration,   &KomponentRec::fallDuration,
      &KomponentRec::delay,          &KomponentRec::initialFrequency, &KomponentRec::finalFrequency,
      &KomponentRec::initialAmplitude, &KomponentRec::finalAmplitude, &KomponentRec::initialPhase,
      &KomponentRec::finalPhase,     &KomponentRec::sincShift,      &KomponentRec::sincInterval,
      &KomponentRec::timeConstant};
  // Every numeric field is checked for being finite whatever the type, including those the type
  // does not use.
  for (const auto field : all)
    if (!std::isfinite(r.*field))
      return {at + "a parameter is " + Text(r.*field) + ".", atRu + "параметр равен " + Text(r.*field) + "."};
  if (r.shown != 0 && r.shown != 1) return {at + "shown flag " + Num(r.shown) + ".", atRu + "признак показа " + Num(r.shown) + "."};
  if (r.brokenRef != 0 && r.brokenRef != 1)
    return {at + "broken-reference flag " + Num(r.brokenRef) + ".", atRu + "признак битой ссылки " + Num(r.brokenRef) + "."};
  if (r.colour < 0 || r.colour > 0xFFFFFF) return {at + "colour " + Num(r.colour) + ".", atRu + "цвет " + Num(r.colour) + "."};
  // Formula (-1) and zone (-2) records have no parameter ranges to keep, so their checks stop
  // here.
  if (r.type < 1 || r.type > 20) return {};
  // The ranges are tried in order, common fields first, and the first value outside its range is
  // reported; e.g. a type 13 duty of 120 fails as outside 0 .. 100.
  std::vector<FieldRange> fields = {kFrequency, kPeriod, kCycles, kAmplitude};
  for (const FieldRange &f : OwnFields(r.type)) fields.push_back(f);
  for (const FieldRange &f : fields) {
    const double v = r.*(f.field);
    if (v < f.lo || v > f.hi)
      return {at + "the " + std::string(f.en) + " " + Text(v) + " lies outside " + Text(f.lo) + " .. " + Text(f.hi) + ".",
              atRu + std::string(f.ru) + " " + Text(v) + " вне пределов " + Text(f.lo) + " .. " + Text(f.hi) + "."};
  }
  // Only for these types is toggle required to be 0 or 1.
  if ((r.type == 7 || r.type == 8 || r.type == 10 || r.type == 11 || r.type == 15) && r.toggle != 0 && r.toggle != 1)
    return {at + "toggle state " + Num(r.toggle) + ".", atRu + "состояние переключателя " + Num(r.toggle) + "."};
  return {};
}

Bad CheckState(const SegmentState &s) {
  // A count outside the record's slots is caught before any slot is read, so the loop below stays
  // within records.
  if (s.componentCount < 0 || s.componentCount > MAX_KOMPON)
    return {"component count " + Num(s.componentCount) + " (0 to 15 allowed).",
            "число компонент " + Num(s.componentCount) + " (допустимо от 0 до 15)."};
  // A segment of no points (and no duration) is what the editor holds before a length is set and
  // after a signal of no points was loaded; it is saved like any other.
  if (s.Nseg < 0 || s.Nseg > MAX_POINTS)
    return {"points per segment " + Num(s.Nseg) + " (0 to 5000009 allowed).",
            "число точек сегмента " + Num(s.Nseg) + " (допустимо от 0 до 5000009)."};
  // A duration must be finite and not negative, and positive exactly when there are points: Nseg 0
  // with 0 s passes, while Nseg 100 with 0 s or Nseg 0 with 1 ms fails.
  if (!std::isfinite(s.segmentDuration) || s.segmentDuration < 0.0 || (s.Nseg > 0) != (s.segmentDuration > 0.0))
    return {"the segment duration does not fit its point count.", "длительность сегмента не соответствует числу точек."};
  // Marks the component numbers seen so far (number n at index n-1), so a number given to two
  // slots is caught.
  bool used[MAX_KOMPON_NUMBERS] = {};
  for (int k = 0; k < s.componentCount; ++k) {
    const KomponentRec &r = s.records[k];
    const std::string at = "K slot " + Num(k + 1) + ": ", atRu = "ячейка " + Num(k + 1) + ": ";
    if (!(r.type == -1 || r.type == kZoneKomponType || (r.type >= 1 && r.type <= 20)))
      return {at + "type " + Num(r.type) + ".", atRu + "тип " + Num(r.type) + "."};
    if (r.number < 1 || r.number > MAX_KOMPON_NUMBERS)
      return {at + "component number " + Num(r.number) + ".", atRu + "номер компоненты " + Num(r.number) + "."};
    if (used[r.number - 1])
      return {at + "component number K" + Num(r.number) + " appears twice.",
              atRu + "номер компоненты K" + Num(r.number) + " встречается дважды."};
    used[r.number - 1] = true;
    // Read from the file, a text ends within the file's field.
    if (std::memchr(r.text, 0, kFileTextSize) == nullptr || std::memchr(r.typeName, 0, kFileTypeNameSize) == nullptr)
      return {at + "a text has no end.", atRu + "текст не завершён."};
    if (Bad b = CheckNumbers(r, at, atRu)) return b;
  }
  return {};
}

// Where state j lies in the file (-1: the current state).
std::size_t StateOffset(int j) { return kDateSignalHeaderSize + kFileStateSize * std::size_t(j + 1); }

// The file image of a record whose texts are already Windows-1251 (and no longer than the
// file's fields): the header, each state's settings and each record's numbers as they lie in
// memory, each text in its file field.
void Serialize(const DateSignalRecord &rec, unsigned char *image) {
  // The header bytes are copied as they lie in memory, which the little-endian assertion above
  // allows.
  std::memcpy(image, &rec, kDateSignalHeaderSize);
  // ForEachState takes a non-const record; this lambda only reads the state.
  ForEachState(const_cast<DateSignalRecord &>(rec), [&](int j, SegmentState &seg) {
    unsigned char *state = image + StateOffset(j);
    // The state's settings, everything before its records, go over unchanged.
    std::memcpy(state, &seg, offsetof(SegmentState, records));
    for (int k = 0; k < MAX_KOMPON; ++k) {
      const KomponentRec &r = seg.records[k];
      // In the file each record takes kFileRecordSize bytes: its numbers up to text, then
      // kFileTextSize bytes of text and kFileTypeNameSize bytes of type name.
      unsigned char *at = state + offsetof(SegmentState, records) + kFileRecordSize * std::size_t(k);
      std::memcpy(at, &r, offsetof(KomponentRec, text));
      std::memcpy(at + offsetof(KomponentRec, text), r.text, kFileTextSize);
      std::memcpy(at + offsetof(KomponentRec, text) + kFileTextSize, r.typeName, kFileTypeNameSize);
    }
  });
}

// The reverse of Serialize into a zeroed record: the texts stay Windows-1251 in the first bytes
// of their fields.
void Deserialize(const unsigned char *image, DateSignalRecord &rec) {
  std::memcpy(&rec, image, kDateSignalHeaderSize);
  ForEachState(rec, [&](int j, SegmentState &seg) {
    const unsigned char *state = image + StateOffset(j);
    // Mirrors Serialize step by step; any bytes of a memory field beyond its file size keep what
    // rec already held.
    std::memcpy(&seg, state, offsetof(SegmentState, records));
    for (int k = 0; k < MAX_KOMPON; ++k) {
      KomponentRec &r = seg.records[k];
      const unsigned char *at = state + offsetof(SegmentState, records) + kFileRecordSize * std::size_t(k);
      std::memcpy(&r, at, offsetof(KomponentRec, text));
      std::memcpy(r.text, at + offsetof(KomponentRec, text), kFileTextSize);
      std::memcpy(r.typeName, at + offsetof(KomponentRec, text) + kFileTextSize, kFileTypeNameSize);
    }
  });
}

// A Windows-1251 field turned into UTF-8 in place; false when the UTF-8 does not fit the field.
bool FieldToUtf8(char *field, std::size_t size) {
  // Only the bytes up to the first NUL, or the whole field when it has none, are converted.
  const std::string utf8 = sys::Cp1251ToUtf8(std::string_view(field, strnlen(field, size)));
  // Room is needed for the terminator: a Cyrillic letter takes one byte in Windows-1251 but two in
  // UTF-8, so 6 such letters in a 10-byte field need 13 bytes and fail, leaving the field
  // unchanged.
  if (utf8.size() >= size) return false;
  std::memcpy(field, utf8.data(), utf8.size());
  // The tail is zeroed, so the field holds nothing past the converted text.
  std::memset(field + utf8.size(), 0, size - utf8.size());
  return true;
}

// Keys of the zone samples that the components in use of every state name, each once.
std::vector<uint32_t> ZoneKeysInUse(DateSignalRecord &rec) {
  std::vector<uint32_t> keys;
  ForEachState(rec, [&](int, SegmentState &seg) {
    // Clamped because this also runs on states that have not been checked.
    const int n = std::clamp(seg.componentCount, 0, MAX_KOMPON);
    for (int k = 0; k < n; ++k) {
      const KomponentRec &r = seg.records[k];
      // The linear search keeps first-seen order; EncodeComponentSet writes the blocks in this
      // order.
      if (IsZoneKomponent(r) && std::find(keys.begin(), keys.end(), ZoneKey(r)) == keys.end())
        keys.push_back(ZoneKey(r));
    }
  });
  return keys;
}

void PutU32(std::vector<unsigned char> &out, uint32_t v) {
  // Least significant byte first, the order GetU32 reads back.
  for (int b = 0; b < 4; ++b) out.push_back(static_cast<unsigned char>(v >> (8 * b)));
}

uint32_t GetU32(const unsigned char *p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Parses the zone blocks after the record; "" when they are good.
Bad ParseZoneBlocks(const unsigned char *p, std::size_t size, std::vector<ZoneBlock> &blocks) {
  // The layout after the record is the magic, then a 32-bit block count at byte 8, then for each
  // block a key, a sample count and that many 32-bit floats, all little-endian.
  const Bad cut{"the zone samples after the record are cut short.", "отсчёты зоны после записи обрезаны."};
  if (size < 12) return cut;
  if (std::memcmp(p, kZoneRowsMagic, sizeof kZoneRowsMagic) != 0)
    return {"there are bytes after the record that are no zone samples.",
            "после записи есть байты, которые не являются отсчётами зоны."};
  const uint32_t count = GetU32(p + 8);
  if (count < 1 || count > kMaxZoneBlocks)
    return {"the number of zone sample blocks is " + Num(count) + " (1 to 6 allowed).",
            "число блоков отсчётов зоны " + Num(count) + " (допустимо от 1 до 6)."};
  std::size_t at = 12;
  for (uint32_t b = 0; b < count; ++b) {
    // Written as the bytes remaining, since at never exceeds size here, so the test cannot
    // overflow.
    if (size - at < 8) return cut;
    ZoneBlock block;
    block.key = GetU32(p + at);
    const uint32_t n = GetU32(p + at + 4);
    at += 8;
    const std::string which = "zone sample block " + Num(b + 1), whichRu = "блок отсчётов зоны " + Num(b + 1);
    // Keys must be unique and nonzero, as ZoneSamples::Add hands them out; the search is linear
    // over at most kMaxZoneBlocks blocks.
    if (block.key == 0 || std::any_of(blocks.begin(), blocks.end(), [&](const ZoneBlock &z) { return z.key == block.key; }))
      return {which + ": its key " + Num(block.key) + " is 0 or repeated.",
              whichRu + ": его ключ " + Num(block.key) + " равен 0 или повторяется."};
    if (n < 1 || n > static_cast<uint32_t>(MAX_POINTS) + 1)
      return {which + ": sample count " + Num(n) + " (1 to 5000010 allowed).",
              whichRu + ": число отсчётов " + Num(n) + " (допустимо от 1 до 5000010)."};
    // Divides instead of multiplying n by 4; e.g. 10 bytes left hold 2 samples, so an n of 3 is
    // cut.
    if ((size - at) / 4 < n) return cut;
    block.samples.resize(n);
    // A raw copy of the floats, which relies on the little-endian layout asserted above.
    std::memcpy(block.samples.data(), p + at, std::size_t(n) * 4);
    at += std::size_t(n) * 4;
    for (uint32_t i = 0; i < n; ++i)
      if (!std::isfinite(block.samples[i]))
        return {which + ": sample " + Num(i) + " is not a finite number.",
                whichRu + ": отсчёт " + Num(i) + " не является конечным числом."};
    blocks.push_back(std::move(block));
  }
  // Bytes after the last block are rejected rather than ignored.
  if (at != size)
    return {"there are bytes after the last zone sample block.", "после последнего блока отсчётов зоны есть лишние байты."};
  return {};
}

}  // namespace

FileResult EncodeComponentSet(const DateSignalRecord &rec, std::string_view name, std::vector<unsigned char> &out,
                              const ZoneSamples *zones) {
  // Works on a heap copy, so the caller's record stays untouched and the large record stays off
  // the stack.
  auto image = std::make_unique<DateSignalRecord>(rec);
  image->reserved0 = 0;
  std::memset(&image->reserved1, 0, sizeof image->reserved1);
  std::string badEn, badRu;
  ForEachState(*image, [&](int state, SegmentState &seg) {
    // The state's reserved word is cleared in every state, used or not.
    seg.reserved = 0;
    // A zone component in use keeps the key of its samples; every other reserved word is zero.
    for (int k = 0; k < MAX_KOMPON; ++k)
      if (!(IsZoneKomponent(seg.records[k]) && k < seg.componentCount)) seg.records[k].reserved = 0;
    ForEachText(seg, [&](int k, char *field, std::size_t size, std::size_t fileSize) {
      bool lossless = true;
      // Characters that Windows-1251 lacks become '?' and clear lossless.
      const std::string cp = sys::Utf8ToCp1251(std::string_view(field, strnlen(field, size)), '?', &lossless);
      // Only the texts of components in use matter; the others are written as well as they go.
      if (!lossless && badEn.empty() && k < seg.componentCount) {
        badEn = StateEn(state) + ", slot " + Num(k + 1) + ": the text \"" + std::string(field, strnlen(field, size)) +
                "\" holds a character that Windows-1251 cannot store.";
        badRu = StateRu(state) + ", ячейка " + Num(k + 1) + ": текст \"" + std::string(field, strnlen(field, size)) +
                "\" содержит знак, которого нет в кодировке Windows-1251.";
      }
      // The file field needs a terminator, so a Windows-1251 text of fileSize bytes or more does
      // not fit.
      if (cp.size() >= fileSize && badEn.empty() && k < seg.componentCount) {
        badEn = StateEn(state) + ", slot " + Num(k + 1) + ": a text is longer than the " + Num(int64_t(fileSize - 1)) +
                " characters the file holds.";
        badRu = StateRu(state) + ", ячейка " + Num(k + 1) + ": текст длиннее " + Num(int64_t(fileSize - 1)) +
                " знаков, которые вмещает файл.";
      }
      // Texts of unused slots are cut to fileSize-1 bytes instead of failing.
      const std::size_t n = std::min(cp.size(), fileSize - 1);
      std::memcpy(field, cp.data(), n);
      // Zeroing up to the memory size leaves the terminator and no stale bytes for Serialize to
      // copy.
      std::memset(field + n, 0, size - n);
    });
  });
  // Text problems fail before out is touched.
  if (!badEn.empty()) return SetFail(Problem::BadArgument, Base::Write, name, badEn, badRu);
  // The samples of every zone component follow the record.
  const std::vector<uint32_t> keys = ZoneKeysInUse(*image);
  std::vector<ZoneSampleRow> rows;
  for (uint32_t key : keys) {
    ZoneSampleRow row = zones != nullptr ? zones->Find(key) : nullptr;
    // An absent or empty row, an oversized one, or more keys than kMaxZoneBlocks each fail the
    // write; these are the limits ParseZoneBlocks applies on reading.
    if (row == nullptr || row->empty() || row->size() > static_cast<std::size_t>(MAX_POINTS) + 1 ||
        keys.size() > kMaxZoneBlocks)
      return SetFail(Problem::BadArgument, Base::Write, name,
                     "the samples of a component made from a zone of the signal are not at hand.",
                     "отсчёты компоненты, полученной из зоны сигнала, недоступны.");
    rows.push_back(std::move(row));
  }
  // The record size, plus 12 bytes of block header and 8 + 4n bytes per block; e.g. one block of
  // 1000 samples adds 12 + 8 + 4000 bytes.
  std::size_t total = kComponentSetSize;
  if (!rows.empty()) {
    total += 12;
    for (const ZoneSampleRow &row : rows) total += 8 + 4 * row->size();
  }
  out.clear();
  out.reserve(total);
  // Sized to the record image first so Serialize writes into it; the blocks are appended after.
  out.resize(kComponentSetSize);
  Serialize(*image, out.data());
  if (!rows.empty()) {
    out.insert(out.end(), std::begin(kZoneRowsMagic), std::end(kZoneRowsMagic));
    PutU32(out, static_cast<uint32_t>(rows.size()));
    for (std::size_t b = 0; b < rows.size(); ++b) {
      PutU32(out, keys[b]);
      PutU32(out, static_cast<uint32_t>(rows[b]->size()));
      // The floats go out as their memory bytes, which are little-endian by the assertion above.
      const auto *bytes = reinterpret_cast<const unsigned char *>(rows[b]->data());
      out.insert(out.end(), bytes, bytes + 4 * rows[b]->size());
    }
  }
  return {};
}

FileResult DecodeComponentSet(const unsigned char *bytes, std::size_t size, std::string_view name,
                              DateSignalRecord &out, std::vector<ZoneBlock> *zones) {
  // The record image must be present; anything beyond it must be zone blocks.
  if (size < kComponentSetSize)
    return Damaged(name, "it is " + Num(int64_t(size)) + " bytes long; a component set is 76736 bytes.",
                   "его длина " + Num(int64_t(size)) + " байт, а файл компонент занимает 76736 байт.");
  std::vector<ZoneBlock> blocks;
  if (size > kComponentSetSize) {
    // The trailing blocks are parsed first, and a bad block fails the whole read.
    if (Bad b = ParseZoneBlocks(bytes + kComponentSetSize, size - kComponentSetSize, blocks)) return Damaged(name, b.en, b.ru);
  }
  auto tmp = std::make_unique<DateSignalRecord>();
  // Unpacked into scratch space, so a failed check leaves out as it was.
  Deserialize(bytes, *tmp);
  // A loaded signal keeps its own point count, none included.
  if (tmp->N > static_cast<uint32_t>(MAX_POINTS))
    return Damaged(name, "signal point count " + Num(tmp->N) + " (0 to 5000009 allowed).",
                   "число точек сигнала " + Num(tmp->N) + " (допустимо от 0 до 5000009).");
  // Only finiteness is checked for these header numbers.
  for (const double v : {tmp->columnTime, tmp->rowVolts, tmp->samplingFrequency, tmp->windowStart, tmp->windowEnd,
                         tmp->T, tmp->windowWidth})
    if (!std::isfinite(v))
      return Damaged(name, "a number of the signal header is " + Text(v) + ".",
                     "число в заголовке сигнала равно " + Text(v) + ".");
  // dt must match one of the two rings' sampling periods within KnownPeriod's tolerance.
  if (!KnownPeriod(tmp->dt))
    return Damaged(name, "the sampling period is neither 0.8E-9 s nor 0.4E-9 s.",
                   "период дискретизации не равен ни 0.8E-9 с, ни 0.4E-9 с.");
  // Each entry may be from 0 up to MAX_KOMPON; a value outside that fails, naming the K number it
  // belongs to.
  for (int n = 0; n < MAX_KOMPON_NUMBERS; ++n)
    if (tmp->KomponMap[n] < 0 || tmp->KomponMap[n] > MAX_KOMPON)
      return Damaged(name, "the entry of K" + Num(n + 1) + " names slot " + Num(tmp->KomponMap[n]) + ".",
                     "запись K" + Num(n + 1) + " указывает на ячейку " + Num(tmp->KomponMap[n]) + ".");
  Bad bad;
  ForEachState(*tmp, [&](int state, SegmentState &seg) {
    // The current state is always checked; an undo copy of all zero bytes is an empty slot and is
    // skipped, as is everything after the first fault.
    if (bad || (state >= 0 && AllZero(&seg, sizeof seg))) return;
    if (Bad b = CheckState(seg)) bad = {StateEn(state) + ": " + b.en, StateRu(state) + ": " + b.ru};
  });
  if (bad) return Damaged(name, bad.en, bad.ru);
  // Every zone component in use names samples that the file carries.
  ForEachState(*tmp, [&](int state, SegmentState &seg) {
    const int n = std::clamp(seg.componentCount, 0, MAX_KOMPON);
    for (int k = 0; k < n && !bad; ++k) {
      const KomponentRec &r = seg.records[k];
      if (IsZoneKomponent(r) &&
          std::none_of(blocks.begin(), blocks.end(), [&](const ZoneBlock &z) { return z.key == ZoneKey(r); }))
        bad = {StateEn(state) + ", slot " + Num(k + 1) + ": the samples of the zone component are missing.",
               StateRu(state) + ", ячейка " + Num(k + 1) + ": нет отсчётов компоненты из зоны сигнала."};
    }
  });
  if (bad) return Damaged(name, bad.en, bad.ru);
  // Texts into UTF-8; the records in use must keep theirs whole.
  ForEachState(*tmp, [&](int state, SegmentState &seg) {
    ForEachText(seg, [&](int k, char *field, std::size_t size, std::size_t) {
      if (bad) return;
      // Unused slots are not checked by CheckState and may lack a terminator, so the last byte is
      // forced to NUL to keep the conversion inside the field.
      if (std::memchr(field, 0, size) == nullptr) field[size - 1] = '\0';  // a slot not in use
      // Only an in-use text that no longer fits once grown to UTF-8 fails; an unused one that does
      // not fit stays in Windows-1251.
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
    for (int k = 0; k < MAX_KOMPON; ++k)
      if (!(IsZoneKomponent(seg.records[k]) && k < seg.componentCount)) seg.records[k].reserved = 0;
  });
  // Copied out only once every check has passed; on failure, out and zones keep their old
  // contents.
  out = *tmp;
  if (zones != nullptr) *zones = std::move(blocks);
  return {};
}

FileResult WriteComponentSetFile(const std::string &path, const DateSignalRecord &rec, const ZoneSamples *zones) {
  std::vector<unsigned char> image;
  try {
    // Encoding, with its text and sample checks, runs before any file is touched.
    if (FileResult r = EncodeComponentSet(rec, path, image, zones); !r) return r;
  } catch (const std::bad_alloc &) {
    return SetFail(Problem::WriteFailed, Base::Write, path, "there is not enough memory to prepare the file.",
                   "не хватает памяти, чтобы подготовить файл.");
  }
  // The image goes into a temporary beside the file, which replaces it only once complete.
  std::size_t written = 0;
  const sys::FileStatus status = sys::WriteFileSafely(path, [&](int fd, std::string *reason) {
    if (!sys::WriteAll(fd, image.data(), image.size(), reason)) return false;
    // Set only after the whole image went out, so the message below can tell an incomplete write
    // from a failure after the callback finished.
    written = image.size();
    return true;
  });
  const std::string &why = status.reason;
  switch (status.problem) {
    case sys::FileProblem::None: return {};
    case sys::FileProblem::Failed:
      return SetFail(Problem::WriteFailed, Base::Write, path,
                     written == image.size() ? "the file cannot be written (" + why + ")."
                                             : "the " + Num(int64_t(image.size())) + " bytes were not all written (" + why + ").",
                     written == image.size() ? "файл не удаётся записать (" + why + ")."
                                             : "записаны не все " + Num(int64_t(image.size())) + " байт (" + why + ").");
    case sys::FileProblem::ReadOnly:
      return SetFail(Problem::OpenFailed, Base::Open, path, "the file is read-only; it was not replaced.",
                     "файл только для чтения, он не заменён.");
    case sys::FileProblem::NotRegular:
      return SetFail(Problem::OpenFailed, Base::Open, path, "the name is taken by something that is no file (" + why + ").",
                     "имя занято не файлом (" + why + ").");
    // Any other problem reported by WriteFileSafely is taken as the file not being creatable.
    default:
      return SetFail(Problem::OpenFailed, Base::Open, path, "the file cannot be created (" + why + ").",
                     "файл не удаётся создать (" + why + ").");
  }
}

FileResult ReadComponentSetFile(const std::string &path, DateSignalRecord &out, std::vector<ZoneBlock> *zones) {
  sys::FileStatus status;
  const int fd = sys::OpenForReading(path, &status);
  if (fd < 0)
    return SetFail(Problem::OpenFailed, Base::Open, path, "the file cannot be opened (" + status.reason + ").",
                   "файл не удаётся открыть (" + status.reason + ").");
  // Closes the descriptor on every return below, failures included.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  std::size_t expected = kComponentSetSize;
  // If fstat fails, the read still goes ahead, sized for a bare record.
  if (::fstat(fd, &st) == 0) {
    // Sizes below the record or above kMaxComponentSetFileSize are refused before any buffer is
    // allocated.
    if (st.st_size < static_cast<off_t>(kComponentSetSize) ||
        st.st_size > static_cast<off_t>(kMaxComponentSetFileSize))
      return Damaged(path, "it is " + Num(int64_t(st.st_size)) + " bytes long; a component set is 76736 bytes.",
                     "его длина " + Num(int64_t(st.st_size)) + " байт, а файл компонент занимает 76736 байт.");
    expected = static_cast<std::size_t>(st.st_size);
  }
  // One byte more is asked for, so a file that grew since its size was taken is seen too.
  std::vector<unsigned char> image;
  try {
    image.resize(expected + 1);
  } catch (const std::bad_alloc &) {
    return SetFail(Problem::ReadFailed, Base::Read, path, "there is not enough memory to read the file.",
                   "не хватает памяти, чтобы прочитать файл.");
  }
  std::size_t got = 0;
  while (got < image.size()) {
    const ssize_t r = ::read(fd, image.data() + got, image.size() - got);
    // Interrupted reads are retried; other errors stop the read and report the byte count reached.
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      const std::string why = std::strerror(errno);
      return SetFail(Problem::ReadFailed, Base::Read, path,
                     "read error after " + Num(int64_t(got)) + " bytes (" + why + ").",
                     "ошибка чтения после " + Num(int64_t(got)) + " байт (" + why + ").");
    }
    // End of file; got falls short of expected if the file shrank, which the decoder reports.
    if (r == 0) break;
    got += std::size_t(r);
  }
  try {
    // got can reach expected+1, so a file that grew is seen with one extra byte, which the decoder
    // rejects as cut zone samples or stray trailing bytes.
    return DecodeComponentSet(image.data(), got, path, out, zones);
  } catch (const std::bad_alloc &) {
    return SetFail(Problem::ReadFailed, Base::Read, path, "there is not enough memory to read the file.",
                   "не хватает памяти, чтобы прочитать файл.");
  }
}

}  // namespace wavsmith::files
