// One input of each reader's fuzz target, also replayed by a plain test over the checked-in
// corpora: the signal files as the editor loads them, INI files, language files and the
// Windows-1251 conversion. Each check returns an empty text when the reader behaved, else what
// went wrong; a crash or a sanitizer report is a failure too.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/component_set.h"
#include "formats/byte_io.h"
#include "formats/signal_files.h"
#include "sys/cp1251.h"
#include "sys/inifile.h"
#include "uikit/plain_langfile.h"

namespace readers_fuzz {

// Bytes in memory as a file.
class MemoryInput final : public formats::ByteInput {
 public:
  MemoryInput(const uint8_t *data, std::size_t size) : data_(data), size_(size) {}
  int64_t Size() override { return static_cast<int64_t>(size_); }
  int64_t Read(void *dst, std::size_t n) override {
    const std::size_t take = std::min(n, size_ - pos_);
    if (take) std::memcpy(dst, data_ + pos_, take);
    pos_ += take;
    return static_cast<int64_t>(take);
  }
  std::string Error() const override { return {}; }

 private:
  const uint8_t *data_;
  std::size_t size_, pos_ = 0;
};

class MemoryOutput final : public formats::ByteOutput {
 public:
  int64_t Write(const void *src, std::size_t n) override {
    bytes.append(static_cast<const char *>(src), n);
    return static_cast<int64_t>(n);
  }
  std::string Error() const override { return {}; }
  std::string bytes;
};

template <class RowA, class RowB>
bool SameSamples(const RowA &a, const RowB &b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!(a[i] == b[i] || (std::isnan(a[i]) && std::isnan(b[i])))) return false;
  return true;
}

// A signal file loaded as the editor loads it. The first byte picks the layout (and for .csv
// the point count the editor holds, for .wfm the channel the operator answers); the rest is the
// file. A loaded signal must be whole and consistent; a refusal must say why in both languages;
// a loaded .wfm written back must read back the same.
inline std::string CheckSignalFile(const uint8_t *data, std::size_t size) {
  namespace f = formats;
  if (size == 0) return {};
  const uint8_t pick = data[0];
  ++data;
  --size;
  const f::Layout layout = pick % 3 == 0 ? f::Layout::Wfm : pick % 3 == 1 ? f::Layout::Wfe : f::Layout::Csv;
  f::ReadOptions options;
  options.csvSampleCount = (pick / 3) % 40;
  if (layout == f::Layout::Wfm) {
    MemoryInput head(data, size);
    f::WfmHeader header;
    const f::FileResult r = f::ReadWfmHeader(head, "fuzz.wfm", header);
    if (!r) return r.textEn.empty() || r.textRu.empty() ? "header refused without a message" : "";
    if (header.channelCount > 1) options.wfmChannel = 1 + (pick / 3) % header.channelCount;
  }
  MemoryInput in(data, size);
  f::LoadedSignal s;
  const f::FileResult r = f::ReadSignal(in, "fuzz", layout, options, s);
  if (!r) {
    if (r.textEn.empty() || r.textRu.empty()) return "refused without a message";
    if (!s.samples.empty()) return "a refused file changed the result";
    return {};
  }
  if (s.samples.size() != s.count || s.count > f::kMaxSamples) return "samples and count disagree";
  if (s.samples.capacity() <= s.count) return "no room for the guard element";
  if (s.hasMarkersFlag && s.markersPresent != 0 && (s.marker1.size() != s.count || s.marker2.size() != s.count))
    return "marker tracks of the wrong length";
  if (layout == f::Layout::Wfe) {
    // The editor reads its files with the marker tracks packed: the same samples, the same flags.
    f::ReadOptions packedOptions = options;
    packedOptions.packedMarkers = true;
    MemoryInput again(data, size);
    f::LoadedSignal p;
    if (!f::ReadSignal(again, "fuzz", layout, packedOptions, p)) return "read with packed markers refused";
    if (p.count != s.count || !SameSamples(p.samples, s.samples)) return "packed-marker read gives other samples";
    if (s.hasMarkersFlag && s.markersPresent != 0) {
      if (p.markerBits1.size() != f::PackedMarkerBytes(s.count) || p.markerBits2.size() != f::PackedMarkerBytes(s.count))
        return "packed marker tracks of the wrong length";
      for (uint32_t i = 0; i < s.count; ++i) {
        const bool b1 = (p.markerBits1[i / 8] >> (i % 8)) & 1u, b2 = (p.markerBits2[i / 8] >> (i % 8)) & 1u;
        if (b1 != (s.marker1[i] != 0) || b2 != (s.marker2[i] != 0)) return "packed marker flags differ";
      }
    }
  }
  if (layout == f::Layout::Wfm && s.count > 0) {
    f::SignalView v{s.samples.data(), s.count, s.dt, s.plotColour, 0, nullptr, nullptr};
    MemoryOutput out;
    if (!f::WriteSignal(out, "fuzz.wfm", layout, v)) return {};  // refused to write (a bad period, say)
    MemoryInput again(reinterpret_cast<const uint8_t *>(out.bytes.data()), out.bytes.size());
    f::LoadedSignal back;
    if (!f::ReadSignal(again, "fuzz.wfm", layout, {}, back)) return "a written signal cannot be read";
    if (!SameSamples(back.samples, s.samples)) return "a written signal reads back changed";
  }
  return {};
}

// INI text (the first byte picks strict or skipping reading): once read, writing and reading
// again must give the same text, and a refused text must name its line.
inline std::string CheckIni(const uint8_t *data, std::size_t size) {
  if (size == 0) return {};
  const bool skip = data[0] & 1;
  const std::string text(reinterpret_cast<const char *>(data + 1), size - 1);
  IniText ini = Ini_New(data[0] & 2);
  Ini_SetSkipBadLines(ini, skip);
  Ini_SetDuplicateChecking(ini, !(data[0] & 4));
  std::string problem;
  const int r = Ini_ReadFromString(ini, text.c_str());
  if (r < 0) {
    if (std::string(Ini_LastErrorDetail(ini)).find("line ") == std::string::npos) problem = "refusal names no line";
  } else {
    std::vector<char> first(text.size() * 4 + 4096);
    if (Ini_WriteToString(ini, first.data(), first.size()) != 0) {
      problem = "cannot be written";
    } else {
      IniText again = Ini_New(data[0] & 2);
      Ini_SetDuplicateChecking(again, !(data[0] & 4));
      std::vector<char> second(first.size());
      if (Ini_ReadFromString(again, first.data()) != 0)
        problem = std::string("written text does not read: ") + Ini_LastErrorDetail(again);
      else if (Ini_WriteToString(again, second.data(), second.size()) != 0 ||
               std::strcmp(first.data(), second.data()) != 0)
        problem = "written text reads back changed";
      Ini_Dispose(again);
    }
  }
  Ini_Dispose(ini);
  return problem;
}

// A language file: parsed or refused with a reason; every text found is reachable by its key.
inline std::string CheckLanguageFile(const uint8_t *data, std::size_t size) {
  uikit_lang::LanguageTable table;
  std::string error;
  const bool ok = uikit_lang::ParseLanguageText(
      std::string_view(reinterpret_cast<const char *>(data), size), table, &error);
  if (!ok && error.empty()) return "refused without a reason";
  for (const auto &[key, value] : table.texts)
    if (table.Find(key) != &value) return "a key does not find its text";
  return {};
}

inline bool ValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    uint32_t cp = n == 1 ? c : c & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
      const auto d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += n;
  }
  return true;
}

// Windows-1251 bytes decode to valid UTF-8 that encodes back to the same bytes (the one
// unassigned byte 0x98 comes back as the replacement); any bytes taken as UTF-8 encode without
// a fault, losslessly only when they were valid UTF-8 of the code page's characters.
inline std::string CheckCp1251(const uint8_t *data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char *>(data), size);
  const std::string utf8 = sys::Cp1251ToUtf8(bytes);
  if (!ValidUtf8(utf8)) return "decoded text is no valid UTF-8";
  bool lossless = false;
  const std::string back = sys::Utf8ToCp1251(utf8, '?', &lossless);
  std::string expected(bytes);
  std::replace(expected.begin(), expected.end(), '\x98', '?');
  if (back != expected) return "decoded text encodes back changed";
  if (lossless != (bytes.find('\x98') == std::string_view::npos)) return "lossless flag wrong";
  bool anyLossless = false;
  const std::string encoded = sys::Utf8ToCp1251(bytes, '?', &anyLossless);
  if (anyLossless && !ValidUtf8(bytes)) return "invalid UTF-8 called lossless";
  if (anyLossless && sys::Cp1251ToUtf8(encoded) != bytes) return "lossless encoding does not decode back";
  return {};
}

// A component-set file: a good image of two components and a component made from a zone of the
// signal (its samples after the record) with the input's changes applied. The first byte, when
// odd, takes the image's last byte off; then each group of four bytes writes its last byte at the
// offset its first three give (little-endian, modulo the image size). A refused image must say
// why in both languages and change nothing; an accepted one must keep every limit the editor
// relies on and, written again, read back the same, zone samples included.
inline std::string CheckComponentSet(const uint8_t *data, std::size_t size) {
  namespace f = wavsmith::files;
  using wavsmith::DateSignalRecord;
  auto good = std::make_unique<DateSignalRecord>();
  good->N = 1000;
  good->dt = 8e-10;
  good->KomponMap[0] = 1;
  good->KomponMap[1] = 2;
  good->segment = wavsmith::MakeInitialSegmentState();
  good->segment.Nseg = 1000;
  good->segment.segmentDuration = 8e-7;
  good->segment.componentCount = 2;
  good->segment.records[0].type = 2;
  good->segment.records[0].number = 1;
  std::strcpy(good->segment.records[0].text, "Синус");
  good->segment.records[1].type = -1;
  good->segment.records[1].number = 2;
  std::strcpy(good->segment.records[1].text, "ЛСГ3(K1*2)");
  good->history[0] = good->segment;
  wavsmith::ZoneSamples zones;
  good->segment.componentCount = 3;
  good->segment.records[2].type = wavsmith::kZoneKomponType;
  good->segment.records[2].number = 3;
  good->segment.records[2].reserved = static_cast<int32_t>(zones.Add({0.25f, -0.5f, 0.75f, 0.0f}));
  std::vector<unsigned char> image;
  if (!f::EncodeComponentSet(*good, "fuzz.cmn", image, &zones)) return "the good image cannot be written";
  if (size > 0 && (data[0] & 1)) image.pop_back();
  for (std::size_t i = 1; i + 4 <= size; i += 4) {
    const std::size_t at = (data[i] | data[i + 1] << 8 | data[i + 2] << 16) % image.size();
    image[at] = data[i + 3];
  }
  auto out = std::make_unique<DateSignalRecord>();
  std::memset(out.get(), 0x5A, sizeof *out);
  const auto before = std::make_unique<DateSignalRecord>(*out);
  std::vector<f::ZoneBlock> blocks{f::ZoneBlock{77, {1.0f}}};
  const formats::FileResult r = f::DecodeComponentSet(image.data(), image.size(), "fuzz.cmn", *out, &blocks);
  if (!r) {
    if (r.textEn.empty() || r.textRu.empty()) return "refused without a message";
    if (std::memcmp(out.get(), before.get(), sizeof *out) != 0) return "a refused image changed the record";
    if (blocks.size() != 1 || blocks[0].key != 77) return "a refused image changed the zone samples";
    return {};
  }
  for (const f::ZoneBlock &b : blocks) {
    if (b.key == 0 || b.samples.empty() || b.samples.size() > static_cast<std::size_t>(wavsmith::MAX_POINTS) + 1)
      return "a zone sample block out of range passed";
    for (float v : b.samples)
      if (!std::isfinite(v)) return "a zone sample that is no finite number passed";
  }
  // The samples are kept as the editor keeps them, and the records name them by the new keys.
  wavsmith::ZoneSamples kept;
  std::vector<std::pair<uint32_t, uint32_t>> keys;
  for (const f::ZoneBlock &b : blocks) keys.emplace_back(b.key, kept.Add(b.samples));
  bool named = true;
  auto remap = [&](wavsmith::SegmentState &st) {
    for (int k = 0; k < std::clamp(st.componentCount, 0, wavsmith::MAX_KOMPON); ++k) {
      wavsmith::KomponentRec &rec = st.records[k];
      if (!wavsmith::IsZoneKomponent(rec)) continue;
      const auto it = std::find_if(keys.begin(), keys.end(), [&](const auto &p) { return p.first == wavsmith::ZoneKey(rec); });
      if (it == keys.end()) named = false;
      else rec.reserved = static_cast<int32_t>(it->second);
    }
  };
  remap(out->segment);
  for (wavsmith::SegmentState &h : out->history) remap(h);
  if (!named) return "a zone component without samples passed";
  const wavsmith::SegmentState &seg = out->segment;
  if (seg.componentCount < 0 || seg.componentCount > wavsmith::MAX_KOMPON) return "a count out of range passed";
  if (seg.Nseg < 0 || seg.Nseg > wavsmith::MAX_POINTS || !(seg.segmentDuration >= 0) ||
      (seg.Nseg > 0) != (seg.segmentDuration > 0))
    return "a segment length out of range passed";
  if (out->N > static_cast<uint32_t>(wavsmith::MAX_POINTS)) return "a point count out of range passed";
  for (int k = 0; k < seg.componentCount; ++k) {
    const wavsmith::KomponentRec &rec = seg.records[k];
    if (rec.type != -1 && rec.type != wavsmith::kZoneKomponType && (rec.type < 1 || rec.type > 20))
      return "a type out of range passed";
    if (rec.number < 1 || rec.number > wavsmith::MAX_KOMPON_NUMBERS) return "a K number out of range passed";
    if (!std::memchr(rec.text, 0, sizeof rec.text)) return "a text without its end passed";
  }
  std::vector<unsigned char> again;
  if (!f::EncodeComponentSet(*out, "fuzz.cmn", again, &kept)) return {};  // a text the code page lacks (0x98)
  auto back = std::make_unique<DateSignalRecord>();
  std::vector<f::ZoneBlock> backBlocks;
  if (!f::DecodeComponentSet(again.data(), again.size(), "fuzz.cmn", *back, &backBlocks))
    return "a written set cannot be read";
  for (const f::ZoneBlock &b : backBlocks) {
    const wavsmith::ZoneSampleRow row = kept.Find(b.key);
    if (row == nullptr || *row != b.samples) return "zone samples read back changed";
  }
  // The header, each state's settings and the records in use read back as they were (texts of
  // slots not in use may lose characters the code page lacks).
  if (std::memcmp(back.get(), out.get(), wavsmith::kDateSignalHeaderSize) != 0) return "a written header reads back changed";
  const wavsmith::SegmentState *states[2][6] = {{&out->segment}, {&back->segment}};
  for (int h = 0; h < wavsmith::MAX_HISTORY; ++h) {
    states[0][h + 1] = &out->history[h];
    states[1][h + 1] = &back->history[h];
  }
  for (int j = 0; j < 6; ++j) {
    const wavsmith::SegmentState &a = *states[0][j], &b = *states[1][j];
    const std::size_t used = offsetof(wavsmith::SegmentState, records) +
                             sizeof(wavsmith::KomponentRec) * static_cast<std::size_t>(std::clamp(a.componentCount, 0, 15));
    if (std::memcmp(&a, &b, used) != 0) return "a written set reads back changed";
  }
  return {};
}

}  // namespace readers_fuzz
