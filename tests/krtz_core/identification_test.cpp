/*
 * Tests the embedded CRC-32 stamp and check, the byte search, the folder-list file search and the
 * math library identification, all on files built in a scratch folder. The fixture makes a fresh
 * folder under the temp directory for each test, named from the process id and the test name, and
 * removes it before and after the test. The CRC tests write an image holding the marker and eight
 * zero hex digits, stamp it with WriteEmbeddedCRC32, then read it back with CheckEmbeddedCRC32.
 * Its stored, computed and whole-file outputs are compared with Crc32Bytewise over the same bytes.
 * The identification tests stamp a small library image and fix its write time, so the expected
 * warning and certificate texts can be built in full.
 */
#include "veltmar_crc32.h"

#include <gtest/gtest.h>

#include "../common/hostile_files.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>
#include <utime.h>

#include "sys/fileinfo.h"

namespace fs = std::filesystem;

namespace {

// Built with the declared size rather than from a C string, so any zero byte inside the marker is
// kept when the marker is spliced into file images.
const std::string kMarker(sys::kEmbeddedCrcMarker, sys::kEmbeddedCrcMarkerSize);

// Reads raw bytes to end of file. A file that cannot be opened yields an empty string, because the
// stream iterator starts at its end.
std::string ReadAll(const fs::path &p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path &p, const std::string &bytes) {
  // Truncates first and writes with an explicit length, so zero bytes inside the image reach the
  // file and a shorter image fully replaces a longer one.
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Gives each test an empty folder of its own in root_, so file names such as lib.so can be reused
// across tests.
class Scratch : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep concurrent runs and separate tests apart. The remove_all
    // that follows clears anything left by an earlier run that did not reach TearDown.
    root_ = fs::temp_directory_path() /
            ("krtz_id_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path root_;
};

TEST(FindBytes, FirstOccurrence) {
  // Nine bytes with a zero byte at index 2, so the search must use the given length and not stop
  // at the zero: a b \0 c a b c a b.
  const std::string data = std::string("ab\0cabcab", 9);
  // "cab" first occurs at index 3 (c at 3, a at 4, b at 5). The match at 6 is not returned.
  EXPECT_EQ(sys::FindBytes(data.data(), data.size(), "cab"),
            reinterpret_cast<const unsigned char *>(data.data()) + 3);
  // "ab" at index 0 is followed by the zero byte, so the first full "abc" starts at index 4.
  EXPECT_EQ(sys::FindBytes(data.data(), data.size(), "abc"),
            reinterpret_cast<const unsigned char *>(data.data()) + 4);
  EXPECT_EQ(sys::FindBytes(data.data(), data.size(), "abd"), nullptr);
  // Only bytes 0..4 count here. "cab" starts at 3 but would need byte 5, so a match must lie
  // wholly inside the length.
  EXPECT_EQ(sys::FindBytes(data.data(), 5, "cab"), nullptr);  // beyond the size given
  // An empty needle matches nowhere rather than at the buffer start.
  EXPECT_EQ(sys::FindBytes(data.data(), data.size(), ""), nullptr);
}

using EmbeddedCrc = Scratch;

// "HEAD" marker "00000000" NUL "TAIL": CRC-32 4E5939E2 (computed independently).
TEST_F(EmbeddedCrc, StampThenCheck) {
  const fs::path f = root_ / "lib.so";
  // HEAD, the marker, eight zero digits, a zero byte and TAIL. The 13-byte length keeps the zero
  // byte between the digits and TAIL.
  WriteAll(f, "HEAD" + kMarker + std::string("00000000\0TAIL", 13));
  std::string message;
  // The message is streamed only when the assert fails, so it shows the reason the stamp was
  // refused.
  ASSERT_EQ(sys::WriteEmbeddedCRC32(f.string(), &message), 0) << message;
  const std::string after = ReadAll(f);
  // Only the eight digits change, written as uppercase hex. The bytes around them, including the
  // zero byte after them, stay as they were.
  EXPECT_EQ(after, "HEAD" + kMarker + std::string("4E5939E2\0TAIL", 13));

  // Each output starts at a distinct non-zero value, so the test sees that every one is
  // overwritten.
  uint32_t stored = 1, computed = 2, whole = 3;
  EXPECT_EQ(sys::CheckEmbeddedCRC32(f.string(), &stored, &computed, &whole), 0);
  EXPECT_EQ(stored, 0x4E5939E2u);
  // Computed matches stored because the check hashes the file with the digits read as zeros, which
  // is the image the stamp hashed.
  EXPECT_EQ(computed, 0x4E5939E2u);
  // Whole is the CRC of the file exactly as stored, with the stamped digits included.
  EXPECT_EQ(whole, sys::Crc32Bytewise(0, after.data(), after.size()));
}

TEST_F(EmbeddedCrc, ChangedByteIsReported) {
  const fs::path f = root_ / "lib.so";
  WriteAll(f, "HEAD" + kMarker + std::string("00000000\0TAIL", 13));
  ASSERT_EQ(sys::WriteEmbeddedCRC32(f.string()), 0);
  std::string bytes = ReadAll(f);
  // Byte 1 lies in HEAD, outside the digits, so the stored digits stay as stamped while the
  // content changes.
  bytes[1] = 'X';  // a byte of the data
  WriteAll(f, bytes);
  uint32_t stored = 0, computed = 0, whole = 0;
  // 1 reports a mismatch between the stored digits and the freshly computed value.
  EXPECT_EQ(sys::CheckEmbeddedCRC32(f.string(), &stored, &computed, &whole), 1);
  EXPECT_EQ(stored, 0x4E5939E2u);
  std::string zeroed = bytes;
  // 4 + 16 is where the digits start: after the four HEAD bytes and the 16-byte marker. Zeroing
  // them rebuilds the image the checker hashes.
  zeroed.replace(4 + 16, 8, "00000000");
  EXPECT_EQ(computed, sys::Crc32Bytewise(0, zeroed.data(), zeroed.size()));
  EXPECT_NE(computed, stored);

  // Digits changed by hand: stored follows the digits, computed stays.
  bytes[1] = 'E';
  // Restoring 'E' at byte 1 brings the content back, so computed returns to the stamped value,
  // while the hand-written digits parse as 0x0000ABCD.
  bytes.replace(4 + 16, 8, "0000ABCD");
  WriteAll(f, bytes);
  EXPECT_EQ(sys::CheckEmbeddedCRC32(f.string(), &stored, &computed, &whole), 1);
  EXPECT_EQ(stored, 0xABCDu);
  EXPECT_EQ(computed, 0x4E5939E2u);
}

TEST_F(EmbeddedCrc, UnreadableFilesAndFilesWithoutMarker) {
  uint32_t stored = 9, computed = 9, whole = 9;
  // A file that cannot be opened returns -1 and clears stored and whole to 0, not leaving the 9s.
  EXPECT_EQ(sys::CheckEmbeddedCRC32((root_ / "missing").string(), &stored, &computed, &whole), -1);
  EXPECT_EQ(stored, 0u);
  EXPECT_EQ(whole, 0u);

  WriteAll(root_ / "empty", "");
  // An empty file is refused too, and null pointers are accepted for outputs the caller does not
  // want.
  EXPECT_EQ(sys::CheckEmbeddedCRC32((root_ / "empty").string(), &stored, nullptr, nullptr), -1);

  WriteAll(root_ / "plain", "123456789");
  // Without a marker the result is still -1, but computed and whole are filled from the whole
  // content. 0xCBF43926 is the standard CRC-32 check value of "123456789".
  EXPECT_EQ(sys::CheckEmbeddedCRC32((root_ / "plain").string(), &stored, &computed, &whole), -1);
  EXPECT_EQ(stored, 0u);
  EXPECT_EQ(computed, 0xCBF43926u);
  EXPECT_EQ(whole, 0xCBF43926u);

  std::string message;
  // Stamping a file without a marker fails, names the marker in the message and leaves the bytes
  // unchanged.
  EXPECT_EQ(sys::WriteEmbeddedCRC32((root_ / "plain").string(), &message), -1);
  EXPECT_NE(message.find("marker"), std::string::npos);
  EXPECT_EQ(ReadAll(root_ / "plain"), "123456789");
  // A missing file is not created by a failed stamp.
  EXPECT_EQ(sys::WriteEmbeddedCRC32((root_ / "missing").string(), &message), -1);
  EXPECT_FALSE(fs::exists(root_ / "missing"));
}

// A marker near the end of the file: stamping stays within the file.
TEST_F(EmbeddedCrc, MarkerAtTheEndOfTheFile) {
  const fs::path f = root_ / "end.so";
  WriteAll(f, "abc" + kMarker + "00000000");  // no room for the zero byte
  ASSERT_EQ(sys::WriteEmbeddedCRC32(f.string()), 0);
  // The eight digits are written in place, with no terminator past the end, so the file keeps its
  // length.
  EXPECT_EQ(ReadAll(f), "abc" + kMarker + "5A7255E4");
  uint32_t stored = 0, computed = 0;
  EXPECT_EQ(sys::CheckEmbeddedCRC32(f.string(), &stored, &computed, nullptr), 0);
  EXPECT_EQ(stored, 0x5A7255E4u);

  const fs::path shortFile = root_ / "short.so";
  // Only four digit bytes follow the marker. The stamp is refused and the file is left exactly as
  // it was.
  WriteAll(shortFile, "abc" + kMarker + "1234");  // digits cut off by the end
  std::string message;
  EXPECT_EQ(sys::WriteEmbeddedCRC32(shortFile.string(), &message), -1);
  EXPECT_FALSE(message.empty());
  EXPECT_EQ(ReadAll(shortFile), "abc" + kMarker + "1234");
}

using PathSearch = Scratch;

TEST_F(PathSearch, StartFolderThenPathInOrder) {
  // FindFileOnPath returns entries (entry 0 for the start folder, then one per path folder), a
  // parallel tried flag per entry and valid. It also writes the last candidate path to out.
  const fs::path start = root_ / "start", a = root_ / "a", b = root_ / "b", c = root_ / "c";
  for (const auto &d : {start, a, b, c}) fs::create_directories(d);
  WriteAll(b / "lib.so", "b");
  WriteAll(c / "lib.so", "c");
  std::string out;

  // Found only in the second folder of the path; its entry is written with a
  // trailing slash and tried without it.
  auto list = krtz::FindFileOnPath(start.string(), "lib.so", out,
                                   a.string() + ":" + b.string() + "/:" + c.string());
  EXPECT_TRUE(list.valid);
  EXPECT_EQ(out, b.string() + "/lib.so");
  // Four entries: start, a, b and c. b is stored without the slash it was written with.
  ASSERT_EQ(list.entries.size(), 4u);
  EXPECT_EQ(list.entries[2], b.string());
  EXPECT_TRUE(list.tried[1]);
  EXPECT_TRUE(list.tried[2]);
  // The search stops at the first hit, so c after b is never tried.
  EXPECT_FALSE(list.tried[3]);

  // The starting folder comes first.
  WriteAll(start / "lib.so", "s");
  // A start folder given with a trailing slash still yields a single slash before the file name.
  list = krtz::FindFileOnPath(start.string() + "/", "lib.so", out, b.string());
  EXPECT_TRUE(list.valid);
  EXPECT_EQ(out, start.string() + "/lib.so");

  // An empty folder in the path ends the search.
  fs::remove(start / "lib.so");
  // The empty entry between the two colons stops the search before b. valid becomes false, entries
  // are cleared and out keeps the last candidate.
  list = krtz::FindFileOnPath(start.string(), "lib.so", out, a.string() + "::" + b.string());
  EXPECT_FALSE(list.valid);
  EXPECT_TRUE(list.entries.empty());
  EXPECT_EQ(out, a.string() + "/lib.so");  // the last path tried

  // The root folder "/" keeps its slash and the search goes on past it.
  list = krtz::FindFileOnPath(start.string(), "lib.so", out, "/:" + b.string());
  EXPECT_TRUE(list.valid);
  EXPECT_EQ(out, b.string() + "/lib.so");
  ASSERT_EQ(list.entries.size(), 3u);
  EXPECT_EQ(list.entries[1], "/");

  // Without a starting folder, entry 0 is the first folder of the path.
  list = krtz::FindFileOnPath("", "lib.so", out, c.string() + ":" + b.string());
  EXPECT_TRUE(list.valid);
  EXPECT_EQ(out, c.string() + "/lib.so");
}

TEST_F(PathSearch, AtMost256Folders) {
  const fs::path d = root_ / "d";
  fs::create_directories(d);
  WriteAll(d / "lib.so", "d");
  std::string path;
  // Each n<i> entry names a folder that is never created, so every one of them is tried and
  // missed.
  for (int i = 0; i < 254; ++i) {
    path += (root_ / "n").string();
    path += std::to_string(i);
    path += ':';
  }
  std::string out;
  // Entries 1 .. 254 are missing folders, entry 255 is the 255th folder: found.
  auto list = krtz::FindFileOnPath(root_.string(), "lib.so", out, path + d.string());
  EXPECT_TRUE(list.valid);
  EXPECT_EQ(list.entries.size(), 256u);
  // One more folder before it: the last entry takes the rest of the text, so
  // the folder is not found.
  list = krtz::FindFileOnPath(root_.string(), "lib.so", out, path + "/x:" + d.string());
  EXPECT_FALSE(list.valid);
  // The entry that takes the rest of the text keeps its colon, so the tried path is "/x:" and d
  // joined as one folder name.
  std::string lastTried = "/x:";
  lastTried += d.string();
  lastTried += "/lib.so";
  EXPECT_EQ(out, lastTried);
}

using Identification = Scratch;

// The image holds an ELF-like header, the marker with zero digits and a zero byte, then a version
// block and trailing bytes. The block length is the signature size + 17: "FileVersion\0" 12,
// "1.0\0" 4 and a closing zero 1.
std::string LibraryBytes() {
  return std::string("\x7F" "ELF-ish") + kMarker + std::string("00000000\0", 9) +
         std::string(SYS_VERSION_SIGNATURE "FileVersion\0" "1.0\0" "\0", sys::kVersionSignatureSize + 17) +
         "rest of the library";
}

// Sets access and modification time to local noon of the given day. With tm_isdst -1, mktime
// decides daylight saving itself, so the date read back stays on that day in the local zone.
void SetWriteTime(const fs::path &p, int year, int month, int day) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = 12;
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  utimbuf times{t, t};
  // A failing ASSERT here returns only from this helper, not from the calling test.
  ASSERT_EQ(::utime(p.c_str(), &times), 0);
}

TEST_F(Identification, NotFound) {
  // Empty path and no library in root_: check -1, a warning is raised and the certificate line
  // stays untouched.
  const auto id = krtz::IdentifyMathLibrary(root_.string(), "");
  EXPECT_EQ(id.check, -1);
  EXPECT_TRUE(id.warn);
  EXPECT_EQ(id.warningTitle, "ВНИМАНИЕ!");
  EXPECT_EQ(id.warningText, "Невозмжно определить контрольную сумму\nфайл vexnor_math.dll не найден!");
  EXPECT_FALSE(id.certChanged);
}

// A FIFO, a device, a folder or a huge file in the library's place: no hang, no reading of
// gigabytes, the library counts as not found.
TEST_F(Identification, SpecialFilesInTheLibrarysPlace) {
  for (const auto &c : suite_test::kSpecialFiles) {
    SCOPED_TRACE(c.name);
    // Each special kind gets its own folder, named by the kind's number, so earlier plants do not
    // collide.
    const fs::path dir = root_ / std::to_string(int(c.kind));
    fs::create_directories(dir);
    const fs::path lib = dir / krtz::kMathLibraryFile;
    ASSERT_TRUE(suite_test::PlantSpecial(c.kind, lib));
    // The same refusals hold at the lower level: no CRC and no version value from such a file.
    EXPECT_EQ(sys::CheckEmbeddedCRC32(lib.string(), nullptr, nullptr, nullptr), -1);
    EXPECT_FALSE(sys::FileVersionValue(lib.string(), "FileVersion"));
    const auto id = krtz::IdentifyMathLibrary(dir.string(), "");
    EXPECT_EQ(id.check, -1);
    EXPECT_TRUE(id.warn);
  }
}

TEST_F(Identification, GoodAndDamagedLibrary) {
  const fs::path dir = root_ / "path";
  fs::create_directories(dir);
  const fs::path lib = dir / krtz::kMathLibraryFile;
  WriteAll(lib, LibraryBytes());
  ASSERT_EQ(sys::WriteEmbeddedCRC32(lib.string()), 0);
  SetWriteTime(lib, 2025, 3, 7);
  const std::string bytes = ReadAll(lib);
  const uint32_t whole = sys::Crc32Bytewise(0, bytes.data(), bytes.size());
  // The certificate shows the version from the block, the write date as dd-mm-yyyy and the
  // whole-file CRC as eight uppercase hex digits.
  char expected[128];
  std::snprintf(expected, sizeof expected, "vexnor_math.dll, версия:1.0, дата:07-03-2025, CRC32=%08X",
                static_cast<unsigned>(whole));

  // root_ holds no library, and the first path entry does not exist, so the file is found in dir,
  // the second entry.
  auto id = krtz::IdentifyMathLibrary(root_.string(), "/nonexistent:" + dir.string());
  EXPECT_EQ(id.check, 0);
  EXPECT_EQ(id.path, lib.string());
  EXPECT_FALSE(id.warn);
  EXPECT_TRUE(id.certChanged);
  EXPECT_EQ(id.certText, expected);

  // Change the stored digits by hand.
  std::string damaged = bytes;
  // The digits start 16 bytes after the marker start. good keeps the stamped digits for the
  // warning text.
  const std::size_t at = damaged.find(kMarker) + 16;
  const std::string good = damaged.substr(at, 8);
  damaged.replace(at, 8, "12345678");
  WriteAll(lib, damaged);
  // Rewriting the file moved its write time, so it is set again for the date in the certificate.
  SetWriteTime(lib, 2025, 3, 7);
  id = krtz::IdentifyMathLibrary(root_.string(), dir.string());
  EXPECT_EQ(id.check, 1);
  EXPECT_TRUE(id.warn);
  EXPECT_EQ(id.warningTitle, "ВНИМАНИЕ!");
  // The first CRC in the warning is the computed value, which equals the old stamp because only
  // the digits changed. The second is the value stored in the file.
  EXPECT_EQ(id.warningText, "Некорректная контрольная сумма файла vexnor_math.dll!\nCRC32=" + good +
                                ". Ожидается CRC32=12345678");
  EXPECT_TRUE(id.certChanged);  // the version line is still shown
  // The certificate CRC covers the whole file, damaged digits included, so it differs from the
  // first run.
  std::snprintf(expected, sizeof expected, "vexnor_math.dll, версия:1.0, дата:07-03-2025, CRC32=%08X",
                static_cast<unsigned>(sys::Crc32Bytewise(0, damaged.data(), damaged.size())));
  EXPECT_EQ(id.certText, expected);
}

TEST_F(Identification, VersionDateTimeName) {
  const fs::path f = root_ / "noversion.bin";
  WriteAll(f, "data");
  SetWriteTime(f, 2026, 12, 1);
  std::string version = "x", date = "x", time = "x", name = "x";
  // Without a version block, the version reads "n/a". Date and time come from the write time set
  // to noon, and the name is the last path part.
  EXPECT_EQ(krtz::GetFileVersionDate(f.string(), &version, &date, &time, &name), 0);
  EXPECT_EQ(version, "n/a");
  EXPECT_EQ(date, "01-12-2026");
  EXPECT_EQ(time, "12:00");
  EXPECT_EQ(name, "noversion.bin");
  // Backslash separators also split off the name, and only the name output is asked for with the
  // others null.
  EXPECT_EQ(krtz::GetFileVersionDate("C:\\dir\\file.dll", nullptr, nullptr, nullptr, &name), 0);
  EXPECT_EQ(name, "file.dll");
}

}  // namespace
