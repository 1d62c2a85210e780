// Component-set files against a fixture built from the byte layout by a separate script
// (fixtures/make_fixtures.py): byte-exact reading and writing, Windows-1251 texts, damaged
// images refused with nothing changed, and writes that fail keeping the old file.
#include "files/component_set.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "../common/byte_files.h"
#include "../common/temp_dir.h"

namespace fs = std::filesystem;
using namespace wavsmith;
using namespace wavsmith::files;
using formats::FileResult;
using formats::Problem;

namespace {

const fs::path kFixture = fs::path(SUITE_SOURCE_DIR) / "tests/files/fixtures/set.cmn";

using suite_test::Slurp;
using suite_test::Spit;

template <class T>
void Poke(std::string &image, std::size_t at, T v) {
  std::memcpy(image.data() + at, &v, sizeof v);
}

// Offsets in the image.
constexpr std::size_t kCurrent = 224;
constexpr std::size_t History(int j) { return 12976 + 12752 * std::size_t(j); }
constexpr std::size_t Rec(std::size_t state, int k) { return state + 32 + 848 * std::size_t(k); }

class ComponentSet : public ::testing::Test {
 protected:
  suite_test::TempDir dir_{"wavsmith_cmn_"};
  fs::path Path(const std::string &name) const { return dir_.path() / name; }
  std::unique_ptr<DateSignalRecord> Fresh() const { return std::make_unique<DateSignalRecord>(); }
};

TEST_F(ComponentSet, FixtureReadsWithUtf8TextsAndWritesBackByteForByte) {
  auto rec = Fresh();
  ASSERT_TRUE(ReadComponentSetFile(kFixture.string(), *rec));
  EXPECT_EQ(rec->N, 1000u);
  EXPECT_DOUBLE_EQ(rec->dt, 8e-10);
  EXPECT_EQ(rec->KomponMap[0], 1);
  EXPECT_EQ(rec->KomponMap[1], 2);
  const SegmentState &s = rec->segment;
  EXPECT_EQ(s.componentCount, 2);
  EXPECT_EQ(s.Nseg, 1000);
  EXPECT_EQ(s.records[0].type, 2);
  EXPECT_EQ(s.records[0].colour, 0xFF0000);
  EXPECT_STREQ(s.records[0].text, "Синус: 5 МГц, 1 В");
  EXPECT_STREQ(s.records[0].typeName, "Синусоида");
  EXPECT_EQ(s.records[1].type, -1);
  EXPECT_EQ(s.records[1].number, 2);
  EXPECT_STREQ(s.records[1].text, "ЛСГ3(K1*2)");
  EXPECT_EQ(rec->history[0].componentCount, 1);
  EXPECT_EQ(rec->history[2].Nseg, 0);  // never filled

  std::vector<unsigned char> image;
  ASSERT_TRUE(EncodeComponentSet(*rec, "set.cmn", image));
  const std::string fixture = Slurp(kFixture);
  ASSERT_EQ(image.size(), fixture.size());
  EXPECT_EQ(std::memcmp(image.data(), fixture.data(), fixture.size()), 0);

  // The same through a file: the write gives the fixture's bytes.
  ASSERT_TRUE(WriteComponentSetFile(Path("copy.cmn").string(), *rec));
  EXPECT_EQ(Slurp(Path("copy.cmn")), fixture);
}

// Reserved fields and the bytes after a text's end are written as zero, whatever memory held.
TEST_F(ComponentSet, ReservedBytesAndTextTailsAreWrittenAsZero) {
  auto rec = Fresh();
  ASSERT_TRUE(ReadComponentSetFile(kFixture.string(), *rec));
  rec->reserved0 = 7;
  rec->segment.reserved = 9;
  rec->segment.records[0].reserved = 11;
  std::strcpy(rec->segment.records[1].text + 20, "garbage");
  std::vector<unsigned char> image;
  ASSERT_TRUE(EncodeComponentSet(*rec, "x.cmn", image));
  const std::string fixture = Slurp(kFixture);
  EXPECT_EQ(std::memcmp(image.data(), fixture.data(), fixture.size()), 0);
}

TEST_F(ComponentSet, EmptySetRoundTrips) {
  auto rec = Fresh();
  rec->N = 1024;
  rec->dt = 4e-10;
  rec->segment = MakeInitialSegmentState();
  rec->segment.Nseg = 1024;
  rec->segment.segmentDuration = 1024 * 4e-10;
  ASSERT_TRUE(WriteComponentSetFile(Path("empty.cmn").string(), *rec));
  EXPECT_EQ(fs::file_size(Path("empty.cmn")), 76736u);
  auto back = Fresh();
  ASSERT_TRUE(ReadComponentSetFile(Path("empty.cmn").string(), *back));
  EXPECT_EQ(std::memcmp(back.get(), rec.get(), sizeof *rec), 0);
}

TEST_F(ComponentSet, DamagedImagesAreRefusedAndChangeNothing) {
  const std::string good = Slurp(kFixture);
  struct Case {
    const char *what;
    std::function<void(std::string &)> damage;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"one byte short", [](std::string &b) { b.pop_back(); }},
      {"one byte long", [](std::string &b) { b.push_back('\0'); }},
      {"count 16", [](std::string &b) { Poke<int32_t>(b, kCurrent + 20, 16); }},
      {"count 99 in an undo copy", [](std::string &b) { Poke<int32_t>(b, History(1) + 20, 99); }},
      {"count -1", [](std::string &b) { Poke<int32_t>(b, kCurrent + 20, -1); }},
      {"type 0", [](std::string &b) { Poke<int32_t>(b, Rec(kCurrent, 0), 0); }},
      {"type 21", [](std::string &b) { Poke<int32_t>(b, Rec(kCurrent, 1), 21); }},
      {"type 21 in one undo copy", [](std::string &b) { Poke<int32_t>(b, Rec(History(0), 0), 21); }},
      {"K number 0", [](std::string &b) { Poke<int32_t>(b, Rec(kCurrent, 0) + 4, 0); }},
      {"K number 32", [](std::string &b) { Poke<int32_t>(b, Rec(kCurrent, 0) + 4, 32); }},
      {"K number twice", [](std::string &b) { Poke<int32_t>(b, Rec(kCurrent, 1) + 4, 1); }},
      {"text without end", [](std::string &b) { std::memset(b.data() + Rec(kCurrent, 1) + 208, 'K', 512); }},
      {"type name without end", [](std::string &b) { std::memset(b.data() + Rec(kCurrent, 0) + 720, 'x', 128); }},
      {"Nseg 0 with a duration", [](std::string &b) { Poke<int32_t>(b, kCurrent + 16, 0); }},
      {"Nseg 5000010", [](std::string &b) { Poke<int32_t>(b, kCurrent + 16, 5000010); }},
      {"NaN duration", [nan](std::string &b) { Poke<double>(b, kCurrent + 8, nan); }},
      {"zero duration", [](std::string &b) { Poke<double>(b, kCurrent + 8, 0.0); }},
      {"N 5000010", [](std::string &b) { Poke<uint32_t>(b, 80, 5000010); }},
      {"dt of no rate", [](std::string &b) { Poke<double>(b, 8, 1e-9); }},
      {"map entry 16", [](std::string &b) { Poke<int32_t>(b, 100 + 4 * 5, 16); }},
      // Numbers no field holds: not finite, or outside the range of the field they came from.
      {"NaN amplitude of the sine", [nan](std::string &b) { Poke<double>(b, Rec(kCurrent, 0) + 32, nan); }},
      {"infinite shift in an undo copy",
       [](std::string &b) { Poke<double>(b, Rec(History(0), 0) + 88, std::numeric_limits<double>::infinity()); }},
      {"NaN level of a formula component", [nan](std::string &b) { Poke<double>(b, Rec(kCurrent, 1) + 40, nan); }},
      {"amplitude 1e300", [](std::string &b) { Poke<double>(b, Rec(kCurrent, 0) + 32, 1e300); }},
      {"amplitude 10.5", [](std::string &b) { Poke<double>(b, Rec(kCurrent, 0) + 32, 10.5); }},
      {"negative frequency", [](std::string &b) { Poke<double>(b, Rec(kCurrent, 0) + 48, -1.0); }},
      {"cycles 1e12", [](std::string &b) { Poke<double>(b, Rec(kCurrent, 0) + 80, 1e12); }},
      {"initial phase 2e6", [](std::string &b) { Poke<double>(b, Rec(kCurrent, 0) + 168, 2e6); }},
      {"shown flag 2", [](std::string &b) { Poke<int32_t>(b, Rec(kCurrent, 0) + 8, 2); }},
      {"NaN window end", [nan](std::string &b) { Poke<double>(b, 56, nan); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::string bad = good;
    c.damage(bad);
    auto rec = Fresh();
    rec->N = 4242;
    rec->segment.records[0].type = 77;
    const auto before = *rec;
    const FileResult r =
        DecodeComponentSet(reinterpret_cast<const unsigned char *>(bad.data()), bad.size(), "bad.cmn", *rec);
    EXPECT_FALSE(r);
    EXPECT_EQ(std::memcmp(&before, rec.get(), sizeof before), 0);
    EXPECT_NE(r.Text(1).find("Error reading file\nbad.cmn: "), std::string::npos) << r.Text(1);
    EXPECT_EQ(r.Title(0), "Редактор сигналов");

    // The file reader says the same about the file.
    Spit(Path("bad.cmn"), bad);
    EXPECT_FALSE(ReadComponentSetFile(Path("bad.cmn").string(), *rec));
    EXPECT_EQ(rec->N, 4242u);
  }
}

// A component made from a zone of the signal (type -2, its key in the record's word at offset 20)
// has its samples after the record: "ZONEROWS", the block count, then per block the key, the
// sample count and the float32 samples.
std::string U32(uint32_t v) { return std::string(reinterpret_cast<const char *>(&v), 4); }
std::string F32(float v) { return std::string(reinterpret_cast<const char *>(&v), 4); }
std::string ZoneBlockBytes(uint32_t key, const std::vector<float> &samples) {
  std::string b = U32(key) + U32(static_cast<uint32_t>(samples.size()));
  for (float v : samples) b += F32(v);
  return b;
}
// The fixture with its first component turned into a zone component of key 7 and three samples.
std::string ZoneImage() {
  std::string b = Slurp(kFixture);
  Poke<int32_t>(b, Rec(kCurrent, 0), -2);
  Poke<int32_t>(b, Rec(kCurrent, 0) + 20, 7);
  return b + "ZONEROWS" + U32(1) + ZoneBlockBytes(7, {0.25f, -0.5f, 1.5f});
}

TEST_F(ComponentSet, ZoneSamplesTravelAfterTheRecordAndOlderSetsStillRead) {
  const std::string image = ZoneImage();
  ASSERT_EQ(image.size(), 76736u + 12 + 8 + 12);
  auto rec = Fresh();
  std::vector<ZoneBlock> blocks;
  Spit(Path("zone.cmn"), image);
  ASSERT_TRUE(ReadComponentSetFile(Path("zone.cmn").string(), *rec, &blocks));
  EXPECT_EQ(rec->segment.records[0].type, -2);
  EXPECT_EQ(rec->segment.records[0].reserved, 7);
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0].key, 7u);
  EXPECT_EQ(blocks[0].samples, (std::vector<float>{0.25f, -0.5f, 1.5f}));

  // Written again from a store that keeps the samples under a key of its own: the same bytes,
  // with that key in the record and in the block.
  ZoneSamples store;
  store.Add({9.0f});  // another zone no state names: not written
  const uint32_t key = store.Add(blocks[0].samples);
  rec->segment.records[0].reserved = static_cast<int32_t>(key);
  std::vector<unsigned char> out;
  ASSERT_TRUE(EncodeComponentSet(*rec, "zone.cmn", out, &store));
  std::string want = image;
  Poke<int32_t>(want, Rec(kCurrent, 0) + 20, static_cast<int32_t>(key));
  want.replace(76736 + 12, 4, U32(key));
  ASSERT_EQ(out.size(), want.size());
  EXPECT_EQ(std::memcmp(out.data(), want.data(), want.size()), 0);

  // Without the samples at hand the set is not written.
  ZoneSamples empty;
  const FileResult refused = EncodeComponentSet(*rec, "zone.cmn", out, &empty);
  EXPECT_FALSE(refused);
  EXPECT_NE(refused.Text(0).find("Ошибка записи в файл!"), std::string::npos) << refused.Text(0);

  // A set with no zone component is the record alone, as older sets are, and reads as before.
  blocks.clear();
  ASSERT_TRUE(ReadComponentSetFile(kFixture.string(), *rec, &blocks));
  EXPECT_TRUE(blocks.empty());
  ASSERT_TRUE(EncodeComponentSet(*rec, "set.cmn", out, &store));
  EXPECT_EQ(out.size(), 76736u);
}

TEST_F(ComponentSet, DamagedZoneSamplesAreRefusedAndChangeNothing) {
  const std::string good = ZoneImage();
  const std::size_t trailer = 76736;
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char *what;
    std::function<void(std::string &)> damage;
  };
  const Case cases[] = {
      {"no samples after the record", [](std::string &b) { b.resize(76736); }},
      {"other bytes after the record", [=](std::string &b) { b[trailer] = 'X'; }},
      {"block count 0", [=](std::string &b) { b.replace(trailer + 8, 4, U32(0)); }},
      {"block count 7", [=](std::string &b) { b.replace(trailer + 8, 4, U32(7)); }},
      {"key 0", [=](std::string &b) { b.replace(trailer + 12, 4, U32(0)); }},
      {"record names another key", [](std::string &b) { Poke<int32_t>(b, Rec(kCurrent, 0) + 20, 8); }},
      {"zone record in an undo copy without samples",
       [](std::string &b) {
         Poke<int32_t>(b, Rec(History(0), 0), -2);
         Poke<int32_t>(b, Rec(History(0), 0) + 20, 5);
       }},
      {"sample count 0", [=](std::string &b) { b.replace(trailer + 16, 4, U32(0)); }},
      {"sample count 5000011", [=](std::string &b) { b.replace(trailer + 16, 4, U32(5000011)); }},
      {"sample count past the end", [=](std::string &b) { b.replace(trailer + 16, 4, U32(4)); }},
      {"NaN sample", [=](std::string &b) { b.replace(trailer + 24, 4, F32(nan)); }},
      {"infinite sample", [=](std::string &b) { b.replace(trailer + 28, 4, F32(-inf)); }},
      {"cut in a sample", [](std::string &b) { b.pop_back(); }},
      {"one byte after the last block", [](std::string &b) { b.push_back('\0'); }},
      {"the same key twice",
       [=](std::string &b) {
         b.replace(trailer + 8, 4, U32(2));
         b += ZoneBlockBytes(7, {1.0f});
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::string bad = good;
    c.damage(bad);
    auto rec = Fresh();
    rec->N = 4242;
    const auto before = *rec;
    std::vector<ZoneBlock> blocks{ZoneBlock{3, {1.0f}}};
    const FileResult r = DecodeComponentSet(reinterpret_cast<const unsigned char *>(bad.data()), bad.size(),
                                            "bad.cmn", *rec, &blocks);
    EXPECT_FALSE(r);
    EXPECT_EQ(std::memcmp(&before, rec.get(), sizeof before), 0);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].key, 3u);
    EXPECT_EQ(r.Text(0).rfind("Ошибка чтения файла!\nbad.cmn: ", 0), 0u) << r.Text(0);
    Spit(Path("bad.cmn"), bad);
    EXPECT_FALSE(ReadComponentSetFile(Path("bad.cmn").string(), *rec, &blocks));
    EXPECT_EQ(rec->N, 4242u);
  }
}

// The ranges hold the values the editor's fields give, at their ends too, and a number a type
// is not rebuilt from may be anything finite.
TEST_F(ComponentSet, NumbersWithinTheirFieldsAreRead) {
  const std::string good = Slurp(kFixture);
  const struct {
    const char *what;
    std::size_t at;
    double value;
  } cases[] = {
      {"amplitude 10", Rec(kCurrent, 0) + 32, 10.0},
      {"amplitude -10", Rec(kCurrent, 0) + 32, -10.0},
      {"frequency 1e9", Rec(kCurrent, 0) + 48, 1e9},
      {"phase -1e6", Rec(kCurrent, 0) + 168, -1e6},
      {"duty 250 of a sine", Rec(kCurrent, 0) + 96, 250.0},
      {"level 99 of a formula component", Rec(kCurrent, 1) + 40, 99.0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    std::string image = good;
    Poke<double>(image, c.at, c.value);
    auto rec = Fresh();
    ASSERT_TRUE(DecodeComponentSet(reinterpret_cast<const unsigned char *>(image.data()), image.size(), "ok.cmn", *rec));
    // Written again, the number is where it was.
    std::vector<unsigned char> again;
    ASSERT_TRUE(EncodeComponentSet(*rec, "ok.cmn", again));
    double back = 0;
    std::memcpy(&back, again.data() + c.at, sizeof back);
    EXPECT_EQ(back, c.value);
  }
}

// Texts as long as the file's fields hold, in Cyrillic letters (two bytes each in UTF-8, one in
// Windows-1251), are read whole and written back byte for byte.
TEST_F(ComponentSet, TextsAsLongAsTheFieldsHoldAreReadWhole) {
  std::string image = Slurp(kFixture);
  std::string formula = "K1*2+";
  formula.resize(511, '\xD1');                       // "С" after the formula
  std::string typeName(127, '\xC6');                 // "Ж"
  std::memcpy(image.data() + Rec(kCurrent, 1) + 208, formula.c_str(), 512);
  std::memcpy(image.data() + Rec(History(0), 0) + 720, typeName.c_str(), 128);
  auto rec = Fresh();
  ASSERT_TRUE(DecodeComponentSet(reinterpret_cast<const unsigned char *>(image.data()), image.size(), "long.cmn", *rec));
  std::string want = "K1*2+";
  for (int i = 0; i < 506; ++i) want += "С";
  EXPECT_EQ(std::string(rec->segment.records[1].text), want);
  std::string wantName;
  for (int i = 0; i < 127; ++i) wantName += "Ж";
  EXPECT_EQ(std::string(rec->history[0].records[0].typeName), wantName);
  std::vector<unsigned char> again;
  ASSERT_TRUE(EncodeComponentSet(*rec, "long.cmn", again));
  ASSERT_EQ(again.size(), image.size());
  EXPECT_EQ(std::memcmp(again.data(), image.data(), image.size()), 0);

  // A text longer than the file's field is not cut on the way out: the set is refused.
  std::string longer = want + "С";
  std::memcpy(rec->segment.records[1].text, longer.c_str(), longer.size() + 1);
  const FileResult r = EncodeComponentSet(*rec, "long.cmn", again);
  EXPECT_FALSE(r);
  EXPECT_NE(r.Text(1).find("a text is longer than the 511 characters the file holds."), std::string::npos) << r.Text(1);
}

TEST_F(ComponentSet, SpecialFilesAreRefusedWithoutBlocking) {
  auto rec = Fresh();
  ASSERT_EQ(mkfifo(Path("fifo.cmn").c_str(), 0600), 0);
  EXPECT_EQ(ReadComponentSetFile(Path("fifo.cmn").string(), *rec).problem, Problem::OpenFailed);
  EXPECT_EQ(ReadComponentSetFile(dir_.path().string(), *rec).problem, Problem::OpenFailed);
  EXPECT_EQ(ReadComponentSetFile(Path("missing.cmn").string(), *rec).problem, Problem::OpenFailed);
  const FileResult r = ReadComponentSetFile("/dev/zero", *rec);
  EXPECT_EQ(r.problem, Problem::OpenFailed);
  EXPECT_NE(r.Text(1).find("Error opening file!"), std::string::npos);
}

TEST_F(ComponentSet, TextsWithoutAWindows1251CodeAreRefusedNotCut) {
  auto rec = Fresh();
  ASSERT_TRUE(ReadComponentSetFile(kFixture.string(), *rec));
  Spit(Path("keep.cmn"), "precious");
  std::strcpy(rec->segment.records[1].text, "K1*2 \xE2\x9C\x93");  // a check mark
  const FileResult r = WriteComponentSetFile(Path("keep.cmn").string(), *rec);
  EXPECT_EQ(r.problem, Problem::BadArgument);
  EXPECT_NE(r.Text(1).find("Error writing file!"), std::string::npos);
  EXPECT_EQ(Slurp(Path("keep.cmn")), "precious");

  // The same character in a slot not in use is no obstacle.
  std::strcpy(rec->segment.records[1].text, "ЛСГ3(K1*2)");
  std::strcpy(rec->segment.records[5].text, "\xE2\x9C\x93");
  EXPECT_TRUE(WriteComponentSetFile(Path("keep.cmn").string(), *rec));
}

TEST_F(ComponentSet, FailedWritesKeepTheOldFileAndLeaveNothingBehind) {
  auto rec = Fresh();
  ASSERT_TRUE(ReadComponentSetFile(kFixture.string(), *rec));
  Spit(Path("keep.cmn"), "precious");
  fs::permissions(Path("keep.cmn"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  // A write cut short by the file-size limit (as a full disk would).
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const FileResult r = WriteComponentSetFile(Path("keep.cmn").string(), *rec);
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(r.problem, Problem::WriteFailed);
  EXPECT_NE(r.Text(1).find("were not all written"), std::string::npos) << r.Text(1);
  EXPECT_EQ(Slurp(Path("keep.cmn")), "precious");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 1);

  // A device where the file would be is not written.
  EXPECT_EQ(WriteComponentSetFile("/dev/null", *rec).problem, Problem::OpenFailed);
  // A link leads to the file it names, which is replaced; the link stays a link.
  Spit(Path("target"), "other");
  fs::create_symlink(Path("target"), Path("link.cmn"));
  ASSERT_TRUE(WriteComponentSetFile(Path("link.cmn").string(), *rec));
  EXPECT_TRUE(fs::is_symlink(Path("link.cmn")));
  EXPECT_EQ(fs::file_size(Path("target")), 76736u);

  // A folder that does not exist.
  EXPECT_EQ(WriteComponentSetFile(Path("no/such.cmn").string(), *rec).problem, Problem::OpenFailed);

  // A good write replaces the old file and keeps its permissions.
  ASSERT_TRUE(WriteComponentSetFile(Path("keep.cmn").string(), *rec));
  EXPECT_EQ(fs::file_size(Path("keep.cmn")), 76736u);
  EXPECT_EQ(fs::status(Path("keep.cmn")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

}  // namespace
