// Plain logic of the front panel: rounding, message table, channel-table files, instrument
// texts, display name, language file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "../common/file_size_limit.h"
#include "../common/hostile_files.h"
#include "channel_tables.h"
#include "instruments.h"
#include "message_table.h"
#include "rounding.h"
#include "settings.h"
#include "sys/sysfolders.h"

namespace fs = std::filesystem;
using namespace krtz;

namespace {

// A scratch data folder that the settings folder is built in; the current folder is restored.
class ScratchHome : public ::testing::Test {
 protected:
  void SetUp() override {
    // ReadLanguageIni changes into the settings folder (see
    // MissingFileCreatesTheFolderChainAndRussian), so the current folder is saved here for
    // TearDown.
    saved_ = fs::current_path();
    home_ = fs::temp_directory_path() /
            ("krtz_plain_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(home_);
    fs::create_directories(home_);
    // Points the data-home variable at the scratch folder, so the settings folder becomes
    // home_/Veltamer/KRTZ and the user's real settings are not touched.
    setenv(sys::kDataHomeEnv, home_.c_str(), 1);
    // LanguageFlag is global, so each test starts from Russian whatever the previous test left.
    LanguageFlag = 0;
  }
  void TearDown() override {
    // The current folder is restored before removal, since the process may be standing inside the
    // folder being removed.
    fs::current_path(saved_);
    fs::remove_all(home_);
    unsetenv(sys::kDataHomeEnv);
    LanguageFlag = 0;
  }
  fs::path Settings() const { return home_ / "Veltamer" / "KRTZ"; }
  fs::path saved_, home_;
};

std::string ReadFile(const fs::path &p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// ------------------------------------------------------------------------------------------
TEST(RoundToDecimals, RoundsTheFractionAsItIsShown) {
  struct Case {
    double x;
    int n;
    double expected;
  };
  // Ties round away from zero: 0.125 and 1.375 are exact in binary and still round up to 0.13 and
  // 1.38. 0.49999999999999994, the largest double below 0.5, goes to 0, and the next double above
  // 0.5 goes to 1.
  const Case cases[] = {
      {1.23456789, 7, 1.2345679},  // 1.23456789 MHz entry keeps 7 decimals
      {1234567.89, 1, 1234567.9},
      {0.1, 3, 0.1},               // 100 mV x 0.001
      {0.0004, 3, 0.0},            // 0.4 mV
      {12.6, 0, 13.0},             // offset 12.6 mV
      {-12.6, 0, -13.0},           // the fraction keeps the sign of x
      {-0.1234, 3, -0.123},
      {0.1241, 3, 0.124},
      {0.1252, 3, 0.125},
      {2.9996, 3, 3.0},            // the fraction rounds up into the integer part
      {5.5, 0, 6.0},               // exact ties round away from zero
      {-2.5, 0, -3.0},
      {0.125, 2, 0.13},
      {1.375, 2, 1.38},
      {0.5000000000000001, 0, 1.0},
      {0.49999999999999994, 0, 0.0},
      {7.0, 12, 7.0},
      {0.123456789012345, 12, 0.123456789012},
  };
  // EXPECT_DOUBLE_EQ allows a difference of four units in the last place, so the expected values
  // need not match the rounding bit for bit.
  for (const Case &c : cases) EXPECT_DOUBLE_EQ(RoundToDecimals(c.x, c.n), c.expected) << c.x << " to " << c.n;
}

TEST(RoundToDecimals, ClampsTheDecimalsAndKeepsNonFiniteValues) {
  // The decimals count is clamped to 0..12: -3 rounds 2.75 to a whole number and 40 acts as 12.
  EXPECT_DOUBLE_EQ(RoundToDecimals(2.75, -3), 3.0);             // below 0 counts as 0
  EXPECT_DOUBLE_EQ(RoundToDecimals(0.1234567890123456, 40), 0.123456789012);  // above 12 as 12
  // NaN and infinity pass through unchanged rather than being turned into a finite number.
  EXPECT_TRUE(std::isnan(RoundToDecimals(std::nan(""), 3)));
  EXPECT_EQ(RoundToDecimals(INFINITY, 3), INFINITY);
}

// ------------------------------------------------------------------------------------------
TEST(MessageTable, SlotsFollowTheLanguageFlag) {
  struct Case {
    int slot;
    const char *russian;
    const char *english;
  };
  const Case cases[] = {
      {0, "Сообщение оператору", "Message to the operator"},
      {7, "Сигнал не выбран", "The signal is not selected"},
      {17, "Ожид.сигнала", "Signal waiting"},
      {32, "Смена языка произойдет при следующем запуске панели.", "Language changes after next panel load."},
      {33, "tимп", "timp"},
      {36, "Точно", "Exact"},
      {37, "", ""},  // unused slots are empty
      {49, "", ""},
      {50, "", ""},  // outside the table
      {-1, "", ""},
  };
  for (const Case &c : cases) {
    // Msg takes the text from LanguageFlag at each call: 0 gives Russian, 1 English. Out-of-range
    // slots give an empty string, not a null pointer.
    LanguageFlag = 0;
    EXPECT_STREQ(Msg(c.slot), c.russian) << c.slot;
    LanguageFlag = 1;
    EXPECT_STREQ(Msg(c.slot), c.english) << c.slot;
  }
  // Reset so that tests run after this one start in Russian.
  LanguageFlag = 0;
}

// Every pair of the operator texts, as the panel's description gives them, character for
// character (some mix Latin and Cyrillic letters).
TEST(MessageTable, EveryPairReadsAsDescribed) {
  // Indexed [slot][language] in the order of the message slots 0..36, so pairs[slot][LanguageFlag]
  // is the text Msg must return.
  const char *const pairs[][2] = {
      {"Сообщение оператору", "Message to the operator"},
      {"Количество отсчётов в развёртке сигнала превышает объём памяти модуля.", "The number of counts in timebase of the signal exceeds the memory capacity of the mezzanine."},
      {"Для развёртки сигнала требуется объём памяти, не предоставляемый системой.", "To sweep the signal requires the amount of memory is not provided by the system."},
      {"Ошибка запроса области памяти для генерации.", "The memory area for generation request failed."},
      {"Выбор файла для загрузки в канал ГСПФ", "Select file for loadig in AWG channel"},
      {"Вами выбран файл с недопустимым расширением.", "Selected file has an illegal extension."},
      {"Допустимые расширения файла", "Permissible file extensions"},
      {"Сигнал не выбран", "The signal is not selected"},
      {"Ошибка установки источника ОЧ", "RF source error"},
      {"Ошибка установки источника запуска", "Trigger source setting error"},
      {"Ошибка установки задержки воспроизведения", "Run delay setting error"},
      {"Ошибка установки режима модулирующего сигнала", "Modulation signal regim setting error"},
      {"Ошибка установки параметров модулирующего сигнала", "Modulation signal parametrs setting error"},
      {"Ошибка установки параметров канала", "Channel parametrs setting error"},
      {"Ошибка установки смещения выходного сигнала", "Output shift setting error"},
      {"Ошибка установки обработчика прерываний", "Interruption setting error"},
      {"Ошибка установки частоты семплирования", "Sampling frequency setting error"},
      {"Ожид.сигнала", "Signal waiting"},
      {"Воспроизведение", "Run"},
      {"Ожидание", "Wait"},
      {"Нет прерывания", "No interruption"},
      {"Выбор КРТЗ не произведён", "KRTX not selected"},
      {"Инструмент не найден. Управляющая панель запускается в демо-режиме", "KRTX not found. Panel loads in demo-mode"},
      {"Запись кодов в РПЗУ и загрузка кодов в контроллер не произведена", "Writing to the FLASH-memory is not made"},
      {"Запись кодов в РПЗУ и загрузка кодов в контроллер произведена успешно", "Writing to the FLASH-memory and loading controller is made successfully"},
      {"Загрузка кодов в контроллер не произведена", "Loading controller is not made"},
      {"Загрузка кодов в контроллер произведена успешно", "Controller loaded successfully"},
      {"Коды в РПЗУ и в драйвере совпадают", "Codes in FLASH-memory and the driver is matching"},
      {"Коды в РПЗУ и в драйвере не совпадают", "Codes in FLASH-memory and the driver is not matching"},
      {"ПЕРИОД", "PERIOD"},
      {"ДЛИТ", "DURATION"},
      {"СКВАЖНОСТЬ", "PULSE RATIO"},
      {"Смена языка произойдет при следующем запуске панели.", "Language changes after next panel load."},
      {"tимп", "timp"},
      {"СКВАЖ", "Pulse ratio"},
      {"Грубо", "Coarse"},
      {"Точно", "Exact"},
  };
  for (int slot = 0; slot < 37; ++slot) {
    for (int language : {0, 1}) {
      LanguageFlag = language;
      EXPECT_STREQ(Msg(slot), pairs[slot][language]) << "slot " << slot << ", language " << language;
    }
  }
  LanguageFlag = 0;
}

TEST(MessageTable, LongestTextsAreWhole) {
  // Slot 1 is the longest text of each language.
  EXPECT_STREQ(MessageTable[0][1], "Количество отсчётов в развёртке сигнала превышает объём памяти модуля.");
  EXPECT_STREQ(MessageTable[1][1],
               "The number of counts in timebase of the signal exceeds the memory capacity of the mezzanine.");
  // Slot 33 begins with a Latin t followed by Cyrillic letters.
  EXPECT_EQ(static_cast<unsigned char>(MessageTable[0][33][0]), 't');
  // 0xD0 is the lead byte of a two-byte UTF-8 Cyrillic letter, so the second character is Cyrillic
  // and not a Latin i.
  EXPECT_EQ(static_cast<unsigned char>(MessageTable[0][33][1]), 0xD0);
}

// ------------------------------------------------------------------------------------------
TEST(InstrumentList, ItemTextEndsInTheMezzanineOrTheCarrierKind) {
  struct Case {
    int16_t type, mainframe, logical, slot, mezzanine;
    const char *last;
  };
  const Case cases[] = {{2, 0, 16, 5, 2, "2"}, {3, 1, 24, 7, 1, "1"}, {6, 0, 0, 0, 1, "vexcase"},
                        {7, 0, 0, 0, 2, "usb"}};
  for (const Case &c : cases) {
    InstrumentRow row{};
    std::strcpy(row.model, "КРТЗ");
    row.interfaceType = c.type;
    row.mainframeAddress = c.mainframe;
    row.logicalAddress = c.logical;
    row.slot = c.slot;
    row.mezzanine = c.mezzanine;
    // The literal is split after \x1b because a hex escape would otherwise take the following f as
    // another hex digit.
    const std::string expected = "\x1b" "fg000080\x1bp0lКРТЗ\x1bp60l0\x1bp125l" + std::to_string(c.mainframe) +
                                 "\x1bp175l" + std::to_string(c.logical) + "\x1bp245l" + std::to_string(c.slot) +
                                 "\x1bp290l" + c.last;
    EXPECT_EQ(FormatInstrItem(row), expected);
  }
}

TEST(DisplayName, SuffixAlwaysFitsAndNoCharacterIsCut) {
  char out[128];
  // The mezzanine number is appended to the carrier text as a suffix.
  BuildDisplayName(out, sizeof out, "TCPIP0::192.168.1.10::INSTR", 2);
  EXPECT_STREQ(out, "TCPIP0::192.168.1.10::INSTR, мез.№ 2");

  // A carrier text longer than the field: cut so that the suffix fits, at a whole letter.
  std::string longText;
  // Each Ж takes two bytes in UTF-8, so the text is 200 bytes, longer than the 128-byte buffer.
  for (int i = 0; i < 100; ++i) longText += "Ж";  // 200 bytes
  // Filling with 'x' makes a missing terminator show up as a longer string.
  std::memset(out, 'x', sizeof out);
  BuildDisplayName(out, sizeof out, longText.c_str(), 12);
  const std::string s = out;
  EXPECT_LT(s.size(), sizeof out);
  const std::string suffix = ", мез.№ 12";
  ASSERT_GE(s.size(), suffix.size());
  EXPECT_EQ(s.substr(s.size() - suffix.size()), suffix);
  const std::string head = s.substr(0, s.size() - suffix.size());
  EXPECT_EQ(head.size() % 2, 0u);  // whole two-byte letters only
  EXPECT_EQ(head, longText.substr(0, head.size()));
  // The suffix is 15 bytes and the buffer holds 127 characters. The head must be at least 111
  // bytes, which allows at most one byte lost to cutting at a letter boundary.
  EXPECT_GE(head.size(), sizeof out - 1 - suffix.size() - 1);

  // A tiny buffer stays terminated.
  char tiny[4];
  // In a 4-byte buffer the text is cut to three bytes plus the terminator, with no room left for
  // the suffix.
  BuildDisplayName(tiny, sizeof tiny, "ABC", 1);
  EXPECT_EQ(std::strlen(tiny), 3u);
}

// ------------------------------------------------------------------------------------------
class TableFiles : public ScratchHome {};

TEST_F(TableFiles, MissingFileIsCreatedAndEveryRecordReadsNoSignal) {
  std::vector<SignalRecord> table(kAfgRecords);
  // The non-default type shows that a missing file resets every record, not only records already
  // empty.
  table[3].type = 5;
  const fs::path path = home_ / "param.afg";
  PanelText message;
  std::size_t got = 99;
  // A missing file is created, nothing is read (got becomes 0) and every record is set to
  // kTypeNone.
  ASSERT_TRUE(ReadTableFile(path.string(), table.data(), kAfgRecords, kAfgFileBytes, &got, &message)) << message.en;
  EXPECT_EQ(got, 0u);
  EXPECT_TRUE(fs::exists(path));
  for (const SignalRecord &r : table) EXPECT_EQ(r.type, kTypeNone);
  table[1].slot = 1;
  table[1].type = 0;
  table[1].amplitude = 0.5;
  ASSERT_EQ(WriteTableFile(path.string(), table.data(), kAfgRecords, kAfgFileBytes), 0);
  // 5754 = 14 x 411: the written file has the table's file size, not its in-memory size.
  EXPECT_EQ(fs::file_size(path), 5754u);
}

// Little-endian bytes of a value, as the table files hold them.
template <class T>
void Put(std::string &image, std::size_t at, T value) {
  unsigned char bytes[sizeof(T)];
  // Copies the value's bytes as the host stores them. The explicit Put<int32_t> calls below fix
  // the field width at four bytes.
  std::memcpy(bytes, &value, sizeof bytes);
  for (std::size_t i = 0; i < sizeof bytes; ++i) image[at + i] = static_cast<char>(bytes[i]);
}

// A table file built byte by byte from the file layout (record i at 416 x i: doubles at 0, 8,
// 16, ... 80, slot at 88, type at 92, aux mode at 96, path at 100, 5 bytes of padding at 411)
// reads into the right fields, and is written back byte for byte the same.
TEST_F(TableFiles, FileBuiltFromTheLayoutReadsIntoItsFieldsAndWritesBackTheSame) {
  for (const auto &[count, bytes, name] : {std::tuple{kAfgRecords, kAfgFileBytes, "param.afg"},
                                          std::tuple{kAwgRecords, kAwgFileBytes, "param.awg"}}) {
    SCOPED_TRACE(name);
    // Records are 416 bytes apart in memory, but the file holds 411 x count bytes. The file is
    // therefore the start of the record array, and the last record is cut short.
    ASSERT_EQ(bytes, static_cast<std::size_t>(count) * 411);
    std::string image(bytes, '\0');
    for (int i = 0; i < count; ++i) {
      const std::size_t r = 416 * static_cast<std::size_t>(i);
      for (int f = 0; f < 11; ++f) Put(image, r + 8 * f, 100.0 * i + f + 0.25);  // offset .. p80
      Put<int32_t>(image, r + 88, i);                // slot
      Put<int32_t>(image, r + 92, i == 3 ? 17 : 0);  // type
      Put<int32_t>(image, r + 96, -i);               // aux mode
      // The bound on r + c keeps the last record's tail from being written past the end of the
      // file image.
      for (std::size_t c = 100; c < 411 && r + c < bytes; ++c) image[r + c] = c < 110 ? 'a' + i : '\0';
      // Padding bytes get distinct values, so the test can see that the read copies them too.
      for (std::size_t c = 411; c < 416 && r + c < bytes; ++c) image[r + c] = static_cast<char>(0xA0 + c - 411);
    }
    const fs::path path = home_ / name;
    std::ofstream(path, std::ios::binary) << image;

    std::vector<SignalRecord> table(count);
    std::size_t got = 0;
    ASSERT_TRUE(ReadTableFile(path.string(), table.data(), count, bytes, &got));
    EXPECT_EQ(got, bytes);
    for (int i = 0; i < count; ++i) {
      const SignalRecord &t = table[i];
      const double numbers[] = {t.offset, t.amplitude, t.frequency, t.phase, t.p32, t.p40,
                                t.p48,    t.p56,       t.p64,       t.p72,   t.p80};
      for (int f = 0; f < 11; ++f) EXPECT_EQ(numbers[f], 100.0 * i + f + 0.25) << i << " " << f;
      EXPECT_EQ(t.slot, i);
      EXPECT_EQ(t.type, i == 3 ? 17 : 0);
      EXPECT_EQ(t.auxMode, -i);
      // Only the first ten path characters are checked. The rest of each path is zero bytes.
      EXPECT_EQ(std::string(t.path, strnlen(t.path, 10)), std::string(10, static_cast<char>('a' + i)));
    }
    EXPECT_EQ(static_cast<unsigned char>(table[0].padding[0]), 0xA0);
    EXPECT_EQ(static_cast<unsigned char>(table[0].padding[4]), 0xA4);

    // Removed so that the write must create the file anew from the table alone.
    fs::remove(path);
    ASSERT_EQ(WriteTableFile(path.string(), table.data(), count, bytes), 0);
    EXPECT_EQ(ReadFile(path), image) << "written back byte for byte";
  }
}

TEST_F(TableFiles, WrittenTableReadsBackWithItsLastRecordCut) {
  for (const auto &[count, bytes, name] : {std::tuple{kAfgRecords, kAfgFileBytes, "param.afg"},
                                          std::tuple{kAwgRecords, kAwgFileBytes, "param.awg"}}) {
    std::vector<SignalRecord> table(count);
    for (int i = 0; i < count; ++i) {
      table[i].offset = 0.001 * i;
      table[i].frequency = 1e6 + i;
      table[i].slot = i;
      table[i].type = i % 2 ? 0 : kTypeNone;
      // The last path byte stays zero. Any cut that shows would come from the file size, not from
      // a missing terminator.
      std::memset(table[i].path, 'a' + i, sizeof table[i].path - 1);
    }
    const fs::path path = home_ / name;
    std::vector<SignalRecord> scratch(count);
    std::size_t got = 0;
    // This first read finds no file and creates it. The write below then replaces it.
    ASSERT_TRUE(ReadTableFile(path.string(), scratch.data(), count, bytes, &got));
    ASSERT_EQ(WriteTableFile(path.string(), table.data(), count, bytes), 0);
    ASSERT_EQ(fs::file_size(path), bytes);

    // The bytes are the records' image: record i starts at 416 x i.
    const std::string raw = ReadFile(path);
    double offset = 0;
    int32_t slot = 0;
    // Record 2 starts at 832. Offset is its first field and slot sits 88 bytes in.
    std::memcpy(&offset, raw.data() + 416 * 2, 8);
    std::memcpy(&slot, raw.data() + 416 * 2 + 88, 4);
    EXPECT_DOUBLE_EQ(offset, 0.002);
    EXPECT_EQ(slot, 2);

    std::vector<SignalRecord> back(count);
    // Path bytes are set to 'z' so any byte the read does not reach keeps it.
    for (SignalRecord &r : back) std::memset(r.path, 'z', sizeof r.path);
    ASSERT_TRUE(ReadTableFile(path.string(), back.data(), count, bytes, &got));
    for (int i = 0; i < count; ++i) {
      EXPECT_DOUBLE_EQ(back[i].frequency, 1e6 + i);
      EXPECT_EQ(back[i].type, table[i].type);
    }
    // The last record is cut inside its path: 411 x count - 416 x (count - 1) - 100 characters.
    const std::size_t kept = bytes - 416 * (count - 1) - 100;
    const SignalRecord &last = back[count - 1];
    EXPECT_EQ(last.path[kept - 1], 'a' + count - 1);
    EXPECT_EQ(last.path[kept], 'z');
  }
}

TEST_F(TableFiles, ShortFileFillsOnlyTheBytesRead) {
  const fs::path path = home_ / "param.awg";
  {
    std::ofstream out(path, std::ios::binary);
    const double offset = 0.25;
    out.write(reinterpret_cast<const char *>(&offset), 8);
    // The file holds only ten bytes: the offset and two bytes of the amplitude.
    out.write("\x01\x02", 2);  // part of the amplitude
  }
  std::vector<SignalRecord> table(kAwgRecords);
  table[0].amplitude = 7.0;
  table[0].type = 17;
  table[5].type = 21;
  std::size_t got = 0;
  ASSERT_TRUE(ReadTableFile(path.string(), table.data(), kAwgRecords, kAwgFileBytes, &got));
  // A short file is read as far as it goes. Records past the end keep their old values and are not
  // reset to kTypeNone as with a missing file.
  EXPECT_EQ(got, 10u);
  EXPECT_DOUBLE_EQ(table[0].offset, 0.25);
  EXPECT_NE(table[0].amplitude, 7.0);  // its first two bytes were replaced
  EXPECT_EQ(table[0].type, 17);
  EXPECT_EQ(table[5].type, 21);
}

// A longer file is rewritten whole at its size; the reader read the table from it first. A file
// that cannot be opened is reported and changes nothing.
TEST_F(TableFiles, LongerFileIsRewrittenAtItsSizeAndUnopenedFileIsReported) {
  const fs::path path = home_ / "param.afg";
  // 6000 bytes is more than the 5754 the table needs, so only the first 5754 are read.
  std::ofstream(path, std::ios::binary) << std::string(6000, '\x07');
  std::vector<SignalRecord> table(kAfgRecords);
  std::size_t got = 0;
  ASSERT_TRUE(ReadTableFile(path.string(), table.data(), kAfgRecords, kAfgFileBytes, &got));
  EXPECT_EQ(got, kAfgFileBytes);
  // Slot is at byte 88 of record 0, so its four bytes are all 0x07.
  EXPECT_EQ(table[0].slot, 0x07070707);  // the table was read from the file first
  table[0].type = 0;
  ASSERT_EQ(WriteTableFile(path.string(), table.data(), kAfgRecords, kAfgFileBytes), 0);
  const std::string raw = ReadFile(path);
  ASSERT_EQ(raw.size(), 5754u);
  // Bytes 92..95 are record 0's type, now zero.
  EXPECT_EQ(raw.substr(92, 4), std::string(4, '\0'));  // the changed type went into the file
  EXPECT_EQ(raw[5753], '\x07');  // inside the last record's path, written from the table
  EXPECT_EQ(raw[0], '\x07');

  PanelText message;
  std::vector<SignalRecord> before = table;
  const std::string none_path = (home_ / "no" / "such" / "param.afg").string();
  // A folder chain that does not exist fails to open. The reason comes in both languages and the
  // table is left byte for byte as before.
  EXPECT_FALSE(ReadTableFile(none_path, table.data(), kAfgRecords, kAfgFileBytes, &got, &message));
  EXPECT_EQ(message.ru, none_path + ": файл не открывается (нет такого файла или папки)");
  EXPECT_EQ(message.en, none_path + ": the file cannot be opened (no such file or folder)");
  EXPECT_EQ(std::memcmp(before.data(), table.data(), sizeof(SignalRecord) * kAfgRecords), 0);
}

// A table that cannot be written keeps the old file whole and leaves nothing beside it.
TEST_F(TableFiles, FailedWriteKeepsTheOldFile) {
  const fs::path path = home_ / "param.awg";
  std::vector<SignalRecord> table(kAwgRecords);
  table[1].slot = 1;
  table[1].type = 16;
  ASSERT_EQ(WriteTableFile(path.string(), table.data(), kAwgRecords, kAwgFileBytes), 0);
  const std::string old = ReadFile(path);
  table[1].type = 18;
  {
    // Within this scope the file size limit is 1000 bytes, less than the table file, so the write
    // fails.
    suite_test::FileSizeLimit limit(1000);
    sys::FileStatus status;
    EXPECT_NE(WriteTableFile(path.string(), table.data(), kAwgRecords, kAwgFileBytes, &status), 0);
    // The status object tests false after the failed write.
    EXPECT_FALSE(status);
  }
  EXPECT_EQ(ReadFile(path), old);
  EXPECT_EQ(std::distance(fs::directory_iterator(home_), fs::directory_iterator{}), 1) << "no temporary left";
}

// ------------------------------------------------------------------------------------------
class LanguageIni : public ScratchHome {};

TEST_F(LanguageIni, MissingFileCreatesTheFolderChainAndRussian) {
  // Set to English first, so switching to Russian shows that the missing file forced the choice.
  LanguageFlag = 1;
  ASSERT_EQ(ReadLanguageIni(), 0);
  EXPECT_EQ(LanguageFlag, 0);
  // Reading the settings changes the current folder to the settings folder, and the folder chain
  // is created for it.
  EXPECT_EQ(fs::canonical(fs::current_path()), fs::canonical(Settings()));
  const std::string text = ReadFile(Settings() / "krtz.ini");
  EXPECT_NE(text.find("[LANGUAGE]"), std::string::npos) << text;
  EXPECT_NE(text.find("\"Russian\""), std::string::npos) << text;
}

TEST_F(LanguageIni, OnlyExactlyRussianSelectsRussian) {
  struct Case {
    const char *file;
    int expected;
  };
  // Only the exact quoted value Russian, under the LANGUAGE section, gives 0. A different spelling
  // or case, an empty value, a missing key or another section all give 1.
  const Case cases[] = {
      {"[LANGUAGE]\nLanguage = \"Russian\"\n", 0},
      {"[LANGUAGE]\nLanguage = \"English\"\n", 1},
      {"[LANGUAGE]\nLanguage = \"Rusian\"\n", 1},
      {"[LANGUAGE]\nLanguage = \"russian\"\n", 1},
      {"[LANGUAGE]\nLanguage = \"\"\n", 1},
      {"[LANGUAGE]\n", 1},
      {"[OTHER]\nLanguage = \"Russian\"\n", 1},
  };
  fs::create_directories(Settings());
  for (const Case &c : cases) {
    std::ofstream(Settings() / "krtz.ini") << c.file;
    // The flag starts at the opposite value, so a read that left the flag alone would fail.
    LanguageFlag = 1 - c.expected;
    ASSERT_EQ(ReadLanguageIni(), 0);
    EXPECT_EQ(LanguageFlag, c.expected) << c.file;
  }
}

// A bad line is passed over and what could be read is kept (the file is left as it is); a file
// with nothing readable counts as no file: Russian, written anew.
TEST_F(LanguageIni, DamagedOrEmptyFilesKeepWhatTheyHold) {
  struct Case {
    const char *file;
    int expected;
    bool rewritten;
  };
  // A file with at least one readable entry is kept as written. An empty, comment-only or
  // unreadable file is replaced by the default Russian file.
  const Case cases[] = {
      {"[LANGUAGE]\ngarbage\nLanguage = \"English\"\n", 1, false},
      {"stray line\n[LANGUAGE]\nLanguage = \"Russian\"\n", 0, false},
      {"", 0, true},
      {"; nothing but a comment\n", 0, true},
      {"garbage only\n", 0, true},
  };
  fs::create_directories(Settings());
  for (const Case &c : cases) {
    std::ofstream(Settings() / "krtz.ini") << c.file;
    LanguageFlag = 1 - c.expected;
    PanelText message;
    ASSERT_EQ(ReadLanguageIni(&message), 0);
    EXPECT_EQ(LanguageFlag, c.expected) << c.file;
    // These cases give no message for the operator.
    EXPECT_TRUE(message.empty()) << c.file;
    const std::string text = ReadFile(Settings() / "krtz.ini");
    if (c.rewritten)
      EXPECT_EQ(text, "[LANGUAGE]\nLanguage = \"Russian\"\n") << c.file;
    else
      EXPECT_EQ(text, c.file);
  }
}

// Something that is no file in the place of "krtz.ini" neither hangs the panel nor is replaced:
// Russian, and the reason for the operator. A huge file is not read but replaced by a new one.
TEST_F(LanguageIni, SpecialFilesNeverHang) {
  for (const auto &c : suite_test::kSpecialFiles) {
    SCOPED_TRACE(c.name);
    fs::remove_all(Settings());
    fs::create_directories(Settings());
    ASSERT_TRUE(suite_test::PlantSpecial(c.kind, Settings() / "krtz.ini"));
    LanguageFlag = 1;
    PanelText message;
    ASSERT_EQ(ReadLanguageIni(&message), 0);
    EXPECT_EQ(LanguageFlag, 0);
    // A huge file is replaced by the default file without a message. Any other special kind is
    // left in place and reported in both languages.
    if (c.kind == suite_test::Special::Huge) {
      EXPECT_TRUE(message.empty());
      EXPECT_EQ(ReadFile(Settings() / "krtz.ini"), "[LANGUAGE]\nLanguage = \"Russian\"\n");
    } else {
      EXPECT_EQ(message.ru, "krtz.ini: файл не записан (это не обычный файл, а папка, канал или устройство)");
      EXPECT_EQ(message.en, "krtz.ini: the file cannot be written (not a regular file but a folder, a FIFO or a device)");
      EXPECT_FALSE(fs::is_regular_file(Settings() / "krtz.ini"));
    }
  }
}

TEST_F(LanguageIni, WrittenFlagReadsBack) {
  // The order 1, 0, 1 makes each write change the stored value, so a read that saw an old file
  // would fail.
  for (int flag : {1, 0, 1}) {
    LanguageFlag = flag;
    ASSERT_EQ(WriteLanguageIni(), 0);
    // The flag is flipped before reading, so only the file can restore it.
    LanguageFlag = 1 - flag;
    ASSERT_EQ(ReadLanguageIni(), 0);
    EXPECT_EQ(LanguageFlag, flag);
  }
}

TEST_F(LanguageIni, UnusableSettingsFolderKeepsTheFlagAndReports) {
  // The data folder is a file: the settings folder cannot be made.
  const fs::path blocker = home_ / "file";
  std::ofstream(blocker) << "x";
  // With the data home set to a regular file, the settings folder cannot be created.
  setenv(sys::kDataHomeEnv, blocker.c_str(), 1);
  LanguageFlag = 1;
  // Reading fails with -1 and leaves the flag as it was, rather than falling back to Russian.
  EXPECT_EQ(ReadLanguageIni(), -1);
  EXPECT_EQ(LanguageFlag, 1);
  // Writing fails as well, with a non-zero result.
  EXPECT_NE(WriteLanguageIni(), 0);
}
