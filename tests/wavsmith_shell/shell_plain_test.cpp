// Qt-free parts of the editor shell: defaults, signal storage, length commits, the command-line
// path, the settings file, the toolbar tables and the resource with its English labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../common/hostile_files.h"
#include "../common/temp_dir.h"
#include "shell/settings.h"
#include "state/signal_state.h"
#include "shell/toolbar_tables.h"
#include "ui/wavsmith_uir.h"
#include "uikit/uikit.h"

namespace fs = std::filesystem;
using namespace wavsmith;

namespace {

std::string ReadText(const fs::path &p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteText(const fs::path &p, const std::string &text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

class TempDir : public suite_test::TempDir {
 public:
  TempDir() : suite_test::TempDir("wavsmith_shell_") {}
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Defaults and storage

TEST(SignalState, FreshStartDefaults) {
  // Each SignalState test first resets the record and then applies the start-up defaults, because
  // DateSignal and MasSignal are globals shared by every test in this program. Without the reset,
  // values left by an earlier test would leak in. The expected values follow from 1024 samples at
  // 0.8e-9 s each: T = 1024 × 0.8e-9 = 819.2e-9, and the sampling frequency is 1 / 0.8e-9 =
  // 1.25e9.
  DateSignal = DateSignalRecord{};
  SetStartupDefaults();
  EXPECT_EQ(DateSignal.N, 1024u);
  EXPECT_DOUBLE_EQ(DateSignal.dt, 0.8e-9);
  EXPECT_NEAR(DateSignal.T, 819.2e-9, 1e-18);
  EXPECT_DOUBLE_EQ(DateSignal.samplingFrequency, 1.25e9);
  EXPECT_EQ(DateSignal.plotColour, 0xFFFFFF);
  EXPECT_EQ(DateSignal.fillPosition, 0);
  EXPECT_EQ(DateSignal.visiblePoints, 1024);
  EXPECT_DOUBLE_EQ(DateSignal.windowStart, 0.0);
  EXPECT_NEAR(DateSignal.windowEnd, 819.2e-9, 1e-18);
  // 819.2e-9 / 750 ≈ 1.0923e-9 s per column. The 1e-21 tolerance is far below one column.
  EXPECT_NEAR(DateSignal.columnTime, 819.2e-9 / 750, 1e-21);
  EXPECT_DOUBLE_EQ(DateSignal.segment.spare, 0.5);
  EXPECT_EQ(DateSignal.segment.componentCount, 0);
  EXPECT_EQ(GrafMode, 7);
  EXPECT_EQ(KursorMode, 1);
  EXPECT_EQ(SignalFormed, 0);
  EXPECT_DOUBLE_EQ(Razmax, 1.0);
  EXPECT_DOUBLE_EQ(MinY, -0.5);
  EXPECT_DOUBLE_EQ(MaxY, 0.5);
  EXPECT_EQ(ScrollHMax, 1024);
  // The signal can be read at index N (the element just past the signal).
  ASSERT_GE(MasSignal.size(), 1025u);
  // The element just past the signal reads as zero after start-up.
  EXPECT_EQ(MasSignal[1024], 0.0f);
}

TEST(SignalState, HeaderFieldsSitWhereComponentSetFilesExpectThem) {
  // Offsets of the header record as the component-set file lays it out: a value written
  // through the field must land at that byte offset of the record.
  DateSignalRecord r{};
  // The values are distinct byte patterns, so a field at the wrong offset reads back as a
  // different number, not as a coincidental match.
  r.N = 0x01020304u;
  r.fillPosition = 0x0A0B0C0D;
  r.KomponMap[30] = 0x11223344;
  r.segment.spare = 0.5;
  // The record is read as raw bytes, as a file reader would see it, so the test checks layout
  // rather than field access.
  const auto *bytes = reinterpret_cast<const unsigned char *>(&r);
  uint32_t n = 0;
  std::memcpy(&n, bytes + 80, 4);
  EXPECT_EQ(n, 0x01020304u);
  int32_t fill = 0;
  std::memcpy(&fill, bytes + 88, 4);
  EXPECT_EQ(fill, 0x0A0B0C0D);
  int32_t last = 0;
  // KomponMap starts at byte 100 with four-byte entries. Entry 30 therefore occupies bytes
  // 220..223, and segment.spare begins right after it at 224.
  std::memcpy(&last, bytes + 100 + 30 * 4, 4);
  EXPECT_EQ(last, 0x11223344);
  double spare = 0;
  std::memcpy(&spare, bytes + 224, 8);
  EXPECT_EQ(spare, 0.5);
}

TEST(SignalState, StorageGrowsToUseKeepsSamplesAndHasAZeroGuardAtTheLimit) {
  DateSignal = DateSignalRecord{};
  SetStartupDefaults();
  // Growing to 2048 makes index 1500 part of the storage, so the write on the next line is in
  // bounds.
  ApplyLength(2048, 2048 * 8e-10);
  MasSignal[1500] = 1.25f;
  // Shortening to 1024 changes the length only. Index 1500 keeps its value because the storage is
  // not cleared or shrunk.
  ApplyLength(1024, 1024 * 8e-10);
  EXPECT_EQ(DateSignal.N, 1024u);
  EXPECT_EQ(MasSignal[1500], 1.25f) << "samples past a shortened signal stay as in fixed storage";

  // At the limit, the storage holds MAX_POINTS samples plus one guard element, which reads as
  // zero.
  ApplyLength(MAX_POINTS, MAX_POINTS * 8e-10);
  EXPECT_EQ(DateSignal.N, static_cast<uint32_t>(MAX_POINTS));
  ASSERT_EQ(MasSignal.size(), static_cast<std::size_t>(MAX_POINTS) + 1);
  EXPECT_EQ(MasSignal[MAX_POINTS], 0.0f);
  // One point past the limit is refused, and the storage keeps its size.
  EXPECT_FALSE(EnsureSignalCapacity(MAX_POINTS + 1));
  EXPECT_EQ(MasSignal.size(), static_cast<std::size_t>(MAX_POINTS) + 1);
  // Back to a small signal: storage does not shrink below what was used.
  ApplyLength(1024, 1024 * 8e-10);
  EXPECT_EQ(MasSignal.size(), static_cast<std::size_t>(MAX_POINTS) + 1);
}

// Announced edits keep the signal's and the tracks' summaries true; storage that grows or is
// replaced whole is summarised too, and edits outside the storage are clamped.
TEST(SignalState, AnnouncedChangesKeepTheSummariesTrue) {
  DateSignal = DateSignalRecord{};
  SetStartupDefaults();
  // Replaces the storage with 100001 zeros, then announces the whole range so the summary covers
  // the new samples.
  MasSignal.assign(100001, 0.0f);
  const uint64_t g0 = SignalGeneration();
  SignalSamplesChanged(0, static_cast<int>(MasSignal.size()));
  MasSignal[70000] = 0.75f;
  MasSignal[70001] = -0.5f;
  // Ranges are half-open. The announcement [70000, 70002) covers exactly the two samples just
  // written, and range(0, 70000) below excludes index 70000, so its maximum stays 0.
  SignalSamplesChanged(70000, 70002);
  EXPECT_GT(SignalGeneration(), g0);
  // Queries the summary for the minimum and maximum of MasSignal over [a, b).
  auto range = [](std::size_t a, std::size_t b) { return SignalSummary().Range(MasSignal.data(), a, b); };
  EXPECT_EQ(range(0, 100001).hi, 0.75f);
  EXPECT_EQ(range(0, 100001).lo, -0.5f);
  EXPECT_EQ(range(0, 70000).hi, 0.0f);
  const uint64_t g1 = SignalGeneration();
  // An empty or negative range touches no storage, and neither does a range starting past the end.
  // The generation therefore stays at g1 across both calls.
  SignalSamplesChanged(-5, -1);            // nothing of the storage: nothing changes
  SignalSamplesChanged(200000, 300000);
  EXPECT_EQ(SignalGeneration(), g1);
  // 99990..2^30 is cut to 99990..100001. Because part of it lies in the storage, the generation
  // advances.
  SignalSamplesChanged(99990, 1 << 30);    // clamped to the storage
  EXPECT_GT(SignalGeneration(), g1);

  // Replaced whole, as a load moves its samples in: the next look summarises the new storage.
  MasSignal.assign(3000, 0.25f);
  // The assign was not announced, yet the summary already has the new size. A storage replaced
  // whole is picked up on the next query.
  EXPECT_EQ(SignalSummary().size(), 3000u);
  EXPECT_EQ(SignalSummary().Whole().lo, 0.25f);

  // Tracks: grown with zeros, then one flag set.
  MasMarker[1].flags.clear();
  // Capacity for 5000 marker samples gives 5001 flags, the same one-past-the-end layout as the
  // signal.
  ASSERT_TRUE(EnsureMarkerCapacity(5000));
  ASSERT_EQ(MasMarker[1].flags.size(), 5001u);
  EXPECT_EQ(MarkerSummary(1).Whole().hi, 0);
  const uint64_t m1 = MarkerGeneration(1), m0 = MarkerGeneration(0);
  MasMarker[1].flags[4321] = 1;
  // Announces only track 1's change, so only track 1's generation may advance.
  MarkerSamplesChanged(1, 4321, 4322);
  // Track 2 does not exist. The call must leave every generation alone, which the next two checks
  // confirm for tracks 1 and 0.
  MarkerSamplesChanged(2, 0, 10);          // no such track
  EXPECT_GT(MarkerGeneration(1), m1);
  EXPECT_EQ(MarkerGeneration(0), m0);
  EXPECT_EQ(MarkerSummary(1).Range(MasMarker[1].flags.data(), 4300, 4400).hi, 1);
  EXPECT_EQ(MarkerSummary(1).Range(MasMarker[1].flags.data(), 0, 4321).hi, 0);
}

// The owner's operations that replace, overwrite or clear the samples announce what they
// changed: the summaries the views draw from show the new samples at once.
TEST(SignalState, OwnerOperationsOnTheSamplesKeepTheSummariesTrue) {
  DateSignal = DateSignalRecord{};
  SetStartupDefaults();
  // Starts from 5000 samples of 0.5 so each operation below produces a visible change in the
  // summary.
  MasSignal.assign(5000, 0.5f);
  SignalSamplesChanged(0, 5000);
  ASSERT_EQ(SignalSummary().Whole().hi, 0.5f);

  // A load's samples taken over whole: 2000 samples and the zero guard.
  sys::LargeArray<float> loaded(2001, -0.25f);
  // The last element is the zero guard, so the taken-over array holds 2000 samples plus the guard.
  loaded[2000] = 0.0f;
  uint64_t g = SignalGeneration();
  // The array is moved into the storage and N becomes 2000. The summary includes the guard
  // element, so Whole().hi is 0.0, not the -0.25 held by every sample.
  TakeOverSamples(std::move(loaded), 2000);
  EXPECT_EQ(DateSignal.N, 2000u);
  ASSERT_EQ(MasSignal.size(), 2001u);
  EXPECT_GT(SignalGeneration(), g);
  EXPECT_EQ(SignalSummary().Whole().lo, -0.25f);
  EXPECT_EQ(SignalSummary().Whole().hi, 0.0f);

  // Samples copied over the start (a ".csv" of the editor's own length): the rest stays.
  const float csv[3] = {0.75f, -0.5f, 0.125f};
  g = SignalGeneration();
  // Copies 3 floats over indices 0..2. Index 3 keeps the -0.25 of the taken-over samples.
  OverwriteSamples(csv, 3);
  EXPECT_GT(SignalGeneration(), g);
  EXPECT_EQ(MasSignal[2], 0.125f);
  EXPECT_EQ(MasSignal[3], -0.25f);
  EXPECT_EQ(SignalSummary().Range(MasSignal.data(), 0, 3).hi, 0.75f);
  // The lowest value over all 2001 elements is now -0.5, from csv[1], not the -0.25 of the rest.
  EXPECT_EQ(SignalSummary().Range(MasSignal.data(), 0, 2001).lo, -0.5f);

  // The deletion: every sample and every flag of both tracks zero, and the summaries say so.
  ASSERT_TRUE(EnsureMarkerCapacity(2000));
  // Sets one flag on each of tracks 0 and 1 and confirms the summaries see it. The zeroing below
  // then has something to clear on both tracks.
  for (int t = 0; t < 2; ++t) {
    MasMarker[t].flags[1500] = 1;
    MarkerSamplesChanged(t, 1500, 1501);
    ASSERT_EQ(MarkerSummary(t).Whole().hi, 1);
  }
  // Zeroes every sample and every flag of both tracks, and the summaries must already report zero
  // without a separate announcement.
  ZeroSignalAndMarkers();
  EXPECT_TRUE(std::all_of(MasSignal.begin(), MasSignal.end(), [](float v) { return v == 0.0f; }));
  EXPECT_EQ(SignalSummary().Whole().lo, 0.0f);
  EXPECT_EQ(SignalSummary().Whole().hi, 0.0f);
  for (int t = 0; t < 2; ++t) EXPECT_EQ(MarkerSummary(t).Whole().hi, 0) << "track " << t;
}

TEST(SignalState, LengthBeyondTheStorageLimitChangesNothing) {
  DateSignal = DateSignalRecord{};
  SetStartupDefaults();
  // Whatever an earlier signal left in the storage, a refused length leaves it as it was.
  const auto before = MasSignal;
  // One point over the limit is refused. N, T and the storage all keep the start-up values: 1024
  // samples and 819.2e-9 s.
  ApplyLength(MAX_POINTS + 1, (MAX_POINTS + 1.0) * 8e-10);
  EXPECT_EQ(DateSignal.N, 1024u);
  EXPECT_DOUBLE_EQ(DateSignal.T, 819.2e-9);
  EXPECT_TRUE(MasSignal == before);
  // An empty signal is a length like any other: the element at N (here 0) can be read and
  // holds what the storage held there, as every sample past a shortened signal does.
  ApplyLength(0, 0.0);
  EXPECT_EQ(DateSignal.N, 0u);
  EXPECT_EQ(ScrollHMax, 0);
  ASSERT_GE(MasSignal.size(), 1u);
  EXPECT_TRUE(MasSignal == before);
}

// ---------------------------------------------------------------------------------------------
// Command-line path

TEST(FilePathArgument, PathsThatFitAreCopiedWholeLongerOnesAreRefused) {
  // Each case pairs an argument with whether it fits. The limit counts bytes, not characters: 259
  // bytes are accepted and 260 are refused.
  const struct {
    std::string path;
    bool accepted;
  } cases[] = {
      {"signal.wfm", true},
      {std::string(259, 'a'), true},
      {std::string(260, 'a'), false},
      {std::string(300, 'b'), false},
      // 130 Cyrillic letters are 260 bytes: they do not fit either.
      {[] {
         std::string s;
         // Each letter is two bytes in UTF-8, so 130 letters give 260 bytes, one over the limit.
         for (int i = 0; i < 130; ++i) s += "ж";
         return s;
       }(),
       false},
  };
  for (const auto &c : cases) {
    // Each case starts with a non-empty FilePath, so a refused argument visibly clears it to an
    // empty string rather than leaving the old text.
    std::strcpy(FilePath, "previous");
    EXPECT_EQ(SetFilePathFromArgument(c.path.c_str()), c.accepted) << c.path.size();
    EXPECT_EQ(std::string(FilePath), c.accepted ? c.path : std::string()) << c.path.size();
  }
  // A null argument is refused.
  EXPECT_FALSE(SetFilePathFromArgument(nullptr));
}

// ---------------------------------------------------------------------------------------------
// Settings file

TEST(LanguageSettingFile, ReadsEnglishFromAnyNonZeroIntegerValue) {
  TempDir dir;
  // Expected outcome per settings text. Any non-zero integer means English (langFlag 1). Section
  // and key match regardless of case. A missing file, section or key, or a value that does not
  // start with an integer, gives ok false and langFlag 0.
  const struct {
    const char *text;  // nullptr: no file
    bool ok;
    int lang;
  } cases[] = {
      {"[ENGLISH]\nENGLISH = 1\n", true, 1},
      {"[ENGLISH]\nENGLISH = 2\n", true, 1},
      {"[ENGLISH]\nENGLISH = 0\n", true, 0},
      {"[english]\nenglish=1\n", true, 1},
      {nullptr, false, 0},
      {"[ENGLISH]\n", false, 0},
      {"[OTHER]\nENGLISH = 1\n", false, 0},
      {"[ENGLISH]\nENGLISH = yes\n", false, 0},
      {"[ENGLISH]\nENGLISH = x1\n", false, 0},
      // The integer value the text starts with counts; what follows it does not.
      {"[ENGLISH]\nENGLISH = 1x\n", true, 1},
      {"[ENGLISH]\nENGLISH = 0x1\n", true, 0},
      {"[ENGLISH]\nENGLISH = -1\n", true, 1},
      {"[ENGLISH]\nENGLISH = 99999999999999999999\n", true, 1},
  };
  int n = 0;
  for (const auto &c : cases) {
    // Each case gets its own file name, so a skipped write for the no-file case cannot leave an
    // earlier case's file in its place.
    const fs::path p = dir.path() / ("case" + std::to_string(n++) + ".ini");
    if (c.text != nullptr) WriteText(p, c.text);
    const LanguageSetting s = ReadLanguageSetting(p.c_str());
    EXPECT_EQ(s.ok, c.ok) << (c.text ? c.text : "(no file)");
    EXPECT_EQ(s.langFlag, c.lang) << (c.text ? c.text : "(no file)");
  }
}

TEST(LanguageSettingFile, WriteThenReadRoundTripsAndAFailedWriteReportsIt) {
  TempDir dir;
  const fs::path p = dir.path() / "wavsmith.ini";
  // Starts from a file with another section, so the write has to update an existing ENGLISH key
  // rather than write into an empty file.
  WriteText(p, "[ENGLISH]\nENGLISH = 0\n[OTHER]\nX = 5\n");
  // Success is reported as 0. Writing true then reading back gives langFlag 1.
  ASSERT_EQ(WriteLanguageSetting(p.c_str(), true), 0);
  EXPECT_EQ(ReadLanguageSetting(p.c_str()).langFlag, 1);
  ASSERT_EQ(WriteLanguageSetting(p.c_str(), false), 0);
  const LanguageSetting back = ReadLanguageSetting(p.c_str());
  EXPECT_TRUE(back.ok);
  EXPECT_EQ(back.langFlag, 0);
  const fs::path missingDir = dir.path() / "no" / "such" / "wavsmith.ini";
  // A path whose folders do not exist cannot be written, and the write reports it with a negative
  // result.
  EXPECT_LT(WriteLanguageSetting(missingDir.c_str(), true), 0);
}

// Something other than a small regular file named "wavsmith.ini" gives Russian at once (a FIFO
// used to block the editor's start, a 2 GB file to abort it) and is never written over.
TEST(LanguageSettingFile, SpecialFilesGiveRussianAndAreNotReplaced) {
  TempDir dir;
  // Each special kind from the shared hostile-file list is planted under its own name. Every one
  // must read as not ok with langFlag 0.
  for (const auto &c : suite_test::kSpecialFiles) {
    SCOPED_TRACE(c.name);
    const fs::path p = dir.path() / (std::to_string(int(c.kind)) + ".ini");
    ASSERT_TRUE(suite_test::PlantSpecial(c.kind, p));
    const LanguageSetting s = ReadLanguageSetting(p.c_str());
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.langFlag, 0);
    // The write check is skipped for the Huge kind. For every other kind the write must fail and
    // the planted entry must remain a non-regular file.
    if (c.kind != suite_test::Special::Huge) {
      EXPECT_LT(WriteLanguageSetting(p.c_str(), true), 0);
      EXPECT_FALSE(fs::is_regular_file(p));
    }
  }
}

TEST(LanguageSettingFile, ShippedDefaultIsRussianAndReadable) {
  // Reads the settings file from the source tree, so a change to that file that breaks reading or
  // turns on English fails here.
  const LanguageSetting s = ReadLanguageSetting(SUITE_SOURCE_DIR "/wavsmith/ui/wavsmith.ini");
  EXPECT_TRUE(s.ok);
  EXPECT_EQ(s.langFlag, 0);
}

// ---------------------------------------------------------------------------------------------
// Toolbar tables

TEST(ToolbarTables, LookupKeysAreUniqueOnEveryToolbar) {
  // Items are found by their description; two non-separator items of one toolbar with the same
  // description would make the second unreachable.
  for (const ToolbarTable &t : kToolbarTables) {
    // Tables of one-item toolbars are skipped: each row sits on its own toolbar, so equal
    // descriptions there cannot hide each other.
    if (t.oneItemToolbars) continue;
    std::set<std::string> seen;
    for (std::size_t r = 0; r < t.count; ++r) {
      const ToolbarItemRec &row = t.rows[r];
      // Separators are not looked up by description and may repeat.
      if (row.type == kItemSeparator) continue;
      // insert returns false for a repeated description. The row number is printed 1-based.
      EXPECT_TRUE(seen.insert(row.description).second) << t.name << " item " << r + 1;
    }
  }
}

TEST(ToolbarTables, ItemsOfTheMainToolbarAsOtherPartsAddressThem) {
  // Items other parts reach by number (1-based), with their type, callback and English tooltip.
  const struct {
    int item;
    int type;
    const char *callback;
    const char *english;
  } cases[] = {
      {1, kItemCommand, "MenjuReadSignal", "Open file"},
      {3, kItemCommand, "MenjuSaveSignal", "Save file"},
      {5, kItemCommand, "delete_signal", "Delete signal end markers"},
      {7, kItemSeparator, "Callback22", nullptr},
      {12, kItemNumeric, "CollbakParamRazmax", "Peak-to-peak voltage, V"},
      {14, kItemNumeric, "CollbakParamGraf", "Signal duration, s"},
      {16, kItemNumeric, "CollbakParamGraf", "Points number"},
      {18, kItemNumeric, "CallbackChastota", "Sampling frequency, Hz"},
      {20, kItemText, "CallbackPeriod", "Sampling period, s"},
      {22, kItemLabel, nullptr, nullptr},
      {23, kItemText, "Callback22", nullptr},
      {25, kItemText, "Callback22", nullptr},
      {26, kItemSeparator, "Callback22", nullptr},
  };
  for (const auto &c : cases) {
    // The table is 0-based, so item n is row n - 1.
    const ToolbarItemRec &row = toolbar2Items[c.item - 1];
    EXPECT_EQ(row.type, c.type) << c.item;
    EXPECT_STREQ(row.callbackName, c.callback) << c.item;
    EXPECT_STREQ(row.tooltipEnglish, c.english) << c.item;
  }
  // Texts with a Latin letter among Cyrillic ones, byte for byte.
  EXPECT_STREQ(toolbar2Items[19].description, "\xD0\x9F\xD0\xB5\xD1\x80\xD0\xB8\xD0\xBE\xD0\xB4 "
                                              "\xD0\xB4\xD0\xB8\xD1\x81\xD0\xBA\xD1\x80\xD0\xB5\xD1\x82\xD0\xB8"
                                              "\xD0\xB7\xD0\xB0\xD1\x86\xD0\xB8\xD0\xB8, c");
  // toolbar2Items[22] is item 23, whose tooltip is also kept untranslated in the startup test.
  EXPECT_STREQ(toolbar2Items[22].description, "X-\xD0\xBA\xD0\xBE\xD0\xBE\xD1\x80\xD0\xB4\xD0\xB8\xD0\xBD"
                                              "\xD0\xB0\xD1\x82\xD0\xB0 \xD0\xBC\xD1\x8B\xD1\x88\xD0\xB8");
}

TEST(ToolbarTables, TooltipFallsBackToTheRussianDescription) {
  // With no English text, the English request falls back to the row's description. Item 0 of
  // toolbar3 has the description "0".
  EXPECT_STREQ(ToolbarTooltip(toolbar3Items[0], true), "0");
  EXPECT_STREQ(ToolbarTooltip(toolbar3Items[2], true), "Inversion");
  // A Russian request returns the description even when an English text exists.
  EXPECT_STREQ(ToolbarTooltip(toolbar3Items[2], false), "Инверсия");
  EXPECT_STREQ(ToolbarTooltip(toolbar6Items[1], true), "************");
  EXPECT_STREQ(ToolbarTooltip(toolbar6Items[0], true), "Peak-to-peak voltage");
}

// Logical numbers do not all match item positions. Logical 2 maps to item 4 and logical 3 to item
// 3, so those positions are swapped. Logical 23 and 24 both map to 24. Anything from 27 up, or
// below 0, gives 0.
TEST(ToolbarTables, LogicalNumbersOfTheMainToolbar) {
  const struct {
    int logical, item;
  } cases[] = {{0, 1}, {1, 2}, {2, 4}, {3, 3}, {4, 5}, {5, 7}, {6, 6}, {23, 24}, {24, 24}, {26, 26}, {27, 0},
               {28, 0}, {-1, 0}, {99, 0}};
  for (const auto &c : cases) EXPECT_EQ(Toolbar2ItemOf(c.logical), c.item) << c.logical;
}

TEST(ToolbarTables, EveryIconIsAPictureOfTheTemplatePanel) {
  // Finds the IMAGES panel in the resource; every icon must be one of its controls.
  const ::Resource &res = WavsmithResource();
  const PanelDef *images = nullptr;
  for (const PanelDef &p : res.panels)
    if (p.id == IMAGES) images = &p;
  ASSERT_NE(images, nullptr);
  std::map<int, const CtrlDef *> byId;
  // Maps control id to its definition for lookup by icon id.
  for (const CtrlDef &c : images->controls) byId[c.id] = &c;
  for (const ToolbarTable &t : kToolbarTables) {
    for (std::size_t r = 0; r < t.count; ++r) {
      const int icon = t.rows[r].iconControl;
      // An icon id of 0 means the row has no icon.
      if (icon == 0) continue;
      // ASSERT stops the test before byId[icon] on the next line could insert a null entry and
      // dereference it.
      ASSERT_TRUE(byId.count(icon)) << t.name << " row " << r;
      EXPECT_EQ(byId[icon]->kind, CTRL_PICTURE) << t.name << " row " << r;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Resource and language file

namespace {

// Linear search by panel id. Returns nullptr when no panel has that id.
const PanelDef *FindPanelDef(int id) {
  for (const PanelDef &p : WavsmithResource().panels)
    if (p.id == id) return &p;
  return nullptr;
}

// Finds a control by its constant name on the given panel. Returns nullptr if the panel or the
// control is absent.
const CtrlDef *FindCtrlDef(int panel, const char *name) {
  const PanelDef *p = FindPanelDef(panel);
  if (p == nullptr) return nullptr;
  for (const CtrlDef &c : p->controls)
    if (std::strcmp(c.constName, name) == 0) return &c;
  return nullptr;
}

// Parses the English language file as "key<TAB>text" lines. Empty lines, lines starting with '#'
// and lines without a tab are skipped. Everything after the first tab is the text, and a repeated
// key keeps its last text.
std::map<std::string, std::string> LanguageFile() {
  std::map<std::string, std::string> texts;
  std::istringstream in(ReadText(SUITE_SOURCE_DIR "/wavsmith/ui/wavsmith_english.lwl"));
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const auto tab = line.find('\t');
    if (tab == std::string::npos) continue;
    texts[line.substr(0, tab)] = line.substr(tab + 1);
  }
  return texts;
}

// Detects Cyrillic by the UTF-8 lead bytes 0xD0 and 0xD1, which start the two-byte encodings of
// U+0400..U+047F. A null pointer counts as no Cyrillic.
bool HasCyrillic(const char *s) {
  for (const unsigned char *p = reinterpret_cast<const unsigned char *>(s); p != nullptr && *p; ++p)
    if (*p == 0xD0 || *p == 0xD1) return true;
  return false;
}

}  // namespace

TEST(Resource, PanelsAndControlIdsOtherPartsRelyOn) {
  const struct {
    int panel;
    const char *name;
    int id;
  } cases[] = {
      {MP, "GRAPH", 18},          {MP, "GRAPH_2", 17},       {MP, "GRAPH_4", 6},          {MP, "GRAPH_5", 5},
      {MP, "GRAPH_6", 2},         {MP, "DIGGRAPH1", 16},     {MP, "DIGGRAPH2", 14},       {MP, "KoordX", 19},
      {MP, "KoordY", 27},         {MP, "KoordX_2", 15},      {MP, "KoordX_4", 4},         {MP, "KoordX_6", 3},
      {MP, "TIMER", 32},          {MP, "M1", 31},            {MP, "M2", 30},              {MP, "TEXTMSG11", 33},
      {MP, "TEXTMSG21", 34},      {MP, "TEXTMSG12", 35},     {MP, "TEXTMSG22", 36},       {MP, "CANVAS", 25},
      {MP, "TEXTMSG_6", 24},      {MP, "TEXTMSG_3", 26},     {PR, "KOL_TOCH", 4},         {PR, "DLINA_SCHKALY", 66},
      {PR, "KoordX", 3},          {PR, "GRAPH", 68},         {PR, "TREE", 76},            {PR, "KOL", 75},
      {PR, "COMMANDBUTTON", 72},  {PR, "PERIOD_DISKR", 24},  {PR, "FORMULA", 8},          {PR, "TABLE", 2},
      {PR, "CHECKBOX", 84},       {PR, "DELET_SEGM", 87},    {PR, "DELET_K_0", 88},       {PR, "CHECKBOX_2", 191},
      {PR, "VSTAVKA_1", 65},      {PR, "VSTAVKA_2", 64},     {PR, "COMMANDBUTTON_7", 62}, {PR, "COMMANDBUTTON_6", 41},
      {PR, "RING1", 193},         {PR, "RING2", 192},        {PR, "C_119", 53},           {PR, "C_120", 52},
      {PR, "COMMANDBUTTON_11", 38}, {PR, "COMMANDBUTTON_5", 39}, {PR, "C_1", 58},         {PR, "C_115", 187},
      {PR, "C_100", 32},          {PR, "C_107", 25},         {PR, "C_108", 23},           {PR, "C_114", 17},
      {DATE, "X1", 7},            {DATE, "X2", 6},           {DATE, "DX", 3},             {DATE, "Y", 8},
      {DATE, "COMMANDBUTTON", 9}, {IMAGES, "CANVAS", 68},    {IMAGES, "OSN1", 67},        {KURSORY, "X1", 8},
      {KURSORY, "X2", 13},        {KURSORY, "Y1", 9},        {KURSORY, "Y2", 10},         {KURSORY, "COLOR_1", 5},
      {KURSORY, "COLOR_2", 4},    {MARK, "COMMANDBUTTON", 7}, {MARK, "DLINA_MARKER", 3},  {MARK, "PERIOD_MARKER", 4},
      {PAN1, "SDVIG2", 2},        {PAN1, "SDVIG1", 4},       {PAN1, "VYXOD", 9},          {PAN3, "VYXOD", 4},
      {PAN3, "FUNCTIJA", 5},      {PM, "TEXTMSG", 2},        {PK, "KANAL", 2},            {PK, "CLOSE", 5},
      {PVF, "TABLE", 2},          {PVF, "QUIT", 3},          {PVF, "CANVAS", 4},          {PVF, "TEXTMSG_2", 5},
      {PZ3, "RING", 2},           {PZ7, "RING1", 3},         {PZ7, "RING2", 2},
  };
  // Each named control must exist on its panel with exactly the listed id; the message names panel
  // and control.
  for (const auto &c : cases) {
    const CtrlDef *def = FindCtrlDef(c.panel, c.name);
    ASSERT_NE(def, nullptr) << c.panel << "." << c.name;
    EXPECT_EQ(def->id, c.id) << c.panel << "." << c.name;
  }
}

TEST(Resource, IdsAreUniqueOnEachPanelAndEveryPanelIsThere) {
  const ::Resource &res = WavsmithResource();
  // The resource name and the uniqueness rules are checked for every panel in the resource.
  // Control ids must be positive and unique per panel, and constant names unique per panel.
  EXPECT_STREQ(res.name, "wavsmith.uir");
  std::set<int> panelIds;
  for (const PanelDef &p : res.panels) {
    EXPECT_TRUE(panelIds.insert(p.id).second) << p.constName;
    std::set<int> ids;
    std::set<std::string> names;
    for (const CtrlDef &c : p.controls) {
      EXPECT_GT(c.id, 0) << p.constName << "." << c.constName;
      EXPECT_TRUE(ids.insert(c.id).second) << p.constName << "." << c.constName << " id " << c.id;
      EXPECT_TRUE(names.insert(c.constName).second) << p.constName << "." << c.constName;
    }
  }
  // Every panel constant used by the program must match a panel in the resource.
  for (int id : {MP, ABOUT, PR, PZ, PZ2, PZ3, PZ7, IMAGES, MARK, KURSORY, PAN1, PAN2, PAN3, PM, PK, DATE, PTB, PTB5,
                 PTB6, PVF, KURSORY_2})
    EXPECT_TRUE(panelIds.count(id)) << id;
}

TEST(Resource, MenuBarsCarryEveryItemWithItsId) {
  const ::Resource &res = WavsmithResource();
  // Labels are compared as maps keyed by id. A missing, extra or relabelled id fails the
  // comparison, and so does a duplicate id, which would overwrite a label.
  ASSERT_EQ(res.menuBars.size(), 2u);
  std::map<int, std::string> bar1, bar2;
  for (const MenuItemDef &i : res.menuBars[0].items) bar1[i.id] = i.label;
  for (const MenuItemDef &i : res.menuBars[1].items) bar2[i.id] = i.label;
  const std::map<int, std::string> want1 = {
      {2, "Файл"},           {3, "Загрузить сигнал из файла"}, {4, "Сохранить сигнал в файле"}, {5, ""},
      {6, "Выход"},          {7, "Формирование сигнала"},      {8, "Курсоры"},                  {9, "Коррекция данных"},
      {10, "Опции"},         {11, "Кратность 16"},             {12, "Язык"},                    {14, "Русский"},
      {15, "Английский"},    {16, "Справка"},                  {17, "О панели"},                {18, "Версия"}};
  EXPECT_EQ(bar1, want1);
  const std::map<int, std::string> want2 = {{2, "Сигнал"},  {3, "Удалить"},         {4, "Копировать"},
                                            {5, "Выделенная зона"}, {6, "Удалить"}, {7, "Копировать"},
                                            {8, "Вставить"}, {9, "Редактирование"}};
  EXPECT_EQ(bar2, want2);
}

TEST(LanguageFile, EveryRussianTextOfTheRelabelledPanelsAndMenusHasAnEnglishOne) {
  const auto english = LanguageFile();
  // These panels are not translated, so their Cyrillic texts need no English key.
  const std::set<int> keptRussian = {PZ7, DATE, KURSORY_2, PTB, PTB5, PTB6};
  for (const PanelDef &p : WavsmithResource().panels) {
    if (keptRussian.count(p.id)) continue;
    const std::string panel = p.constName;
    // A Cyrillic panel title needs a key equal to the panel's constant name.
    if (HasCyrillic(p.title)) {
      EXPECT_TRUE(english.count(panel)) << panel;
    }
    for (const CtrlDef &c : p.controls) {
      const std::string key = panel + "." + c.constName;
      if (HasCyrillic(c.label) || HasCyrillic(c.text)) {
        // ASSERT, because at() on the next line would throw for a missing key. The English text
        // itself must contain no Cyrillic.
        ASSERT_TRUE(english.count(key)) << key;
        EXPECT_FALSE(HasCyrillic(english.at(key).c_str())) << key;
      }
      for (std::size_t i = 0; i < c.items.size(); ++i) {
        // Ring and list items use the key "PANEL.CONTROL[i]" with a 0-based index.
        if (HasCyrillic(c.items[i].label)) {
          EXPECT_TRUE(english.count(key + "[" + std::to_string(i) + "]")) << key;
        }
      }
    }
  }
  for (const MenuBarDef &m : WavsmithResource().menuBars) {
    for (const MenuItemDef &i : m.items) {
      if (HasCyrillic(i.label)) {
        // Menu items use the key "MENUBAR.ITEM" built from the two constant names.
        EXPECT_TRUE(english.count(std::string(m.constName) + "." + i.constName)) << i.constName;
      }
    }
  }
}

TEST(LanguageFile, EveryKeyNamesSomethingThatExists) {
  std::set<std::string> known;
  for (const PanelDef &p : WavsmithResource().panels) {
    known.insert(p.constName);
    for (const CtrlDef &c : p.controls) {
      known.insert(std::string(p.constName) + "." + c.constName);
      // Items of rings and list boxes, column headers of trees and tables.
      for (std::size_t i = 0; i < std::max(c.items.size(), c.columns.size()); ++i)
        known.insert(std::string(p.constName) + "." + c.constName + "[" + std::to_string(i) + "]");
    }
  }
  for (const MenuBarDef &m : WavsmithResource().menuBars)
    for (const MenuItemDef &i : m.items) known.insert(std::string(m.constName) + "." + i.constName);
  // Every key in the language file must name a panel, control, item, column or menu item that
  // exists. This catches stale keys.
  for (const auto &[key, text] : LanguageFile()) EXPECT_TRUE(known.count(key)) << key;
}
