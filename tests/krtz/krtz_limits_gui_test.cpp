// Values within their limits wherever they come from, fields that show what is stored and sent,
// and channel tables and settings that survive: the front panel runs inside krtz_display on the
// simulated module, offscreen; popups are answered by a script; table files are built byte by
// byte from the file layout (record i at 416 x i; doubles at 0 .. 80, slot at 88, type at 92,
// path at 100).
#include <gtest/gtest.h>

#include <QTabWidget>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "channel_state.h"
#include "front_state.h"
#include "krtz.h"
#include "krtz_fixture.h"
#include "uikit/uikit.h"
#include "vexnor_32.h"
#include "vexsim_control.h"

namespace fs = std::filesystem;
using namespace krtz;

namespace {

constexpr int kStride = 416;
// The module sets an output offset in steps of 1/4096 V.
constexpr double kOffsetQuantum = 1.0 / 4096;

// The bytes of a table file: `count` records of 416 bytes, every type "none" (666), cut at
// `size` bytes.
class TableBytes {
 public:
  TableBytes(int count, std::size_t size) : bytes_(static_cast<std::size_t>(count) * kStride, '\0'), size_(size) {
    for (int i = 0; i < count; ++i) Int(i, 92, 666);
  }
  void Double(int record, std::size_t at, double v) { Put(record, at, &v, 8); }
  void Int(int record, std::size_t at, int32_t v) { Put(record, at, &v, 4); }
  // A record with a tab (slot = its index) of a type.
  void Record(int record, int type) {
    Int(record, 88, record);
    Int(record, 92, type);
  }
  void Write(const fs::path &path) const {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes_.data(), static_cast<std::streamsize>(size_));
  }

 private:
  void Put(int record, std::size_t at, const void *v, std::size_t n) {
    unsigned char b[8];
    std::memcpy(b, v, n);  // the machine is little-endian, as the files are
    for (std::size_t i = 0; i < n; ++i) bytes_[static_cast<std::size_t>(record) * kStride + at + i] = static_cast<char>(b[i]);
  }
  std::string bytes_;
  std::size_t size_;
};

class Limits : public krtz_test::PanelTest {
 protected:
  // One display session; a channel left generating is stopped so that the panel may close.
  void Session(const std::function<void()> &body) {
    PanelTest::Session([&] {
      body();
      if (GenStateAFG != 0) Toggle(panelCH_AFG, CH_AFG_StartGenAFG, 0);
      if (GenStateAWG != 0) Commit(panelCH_AWG, CH_AWG_ERR_STOP);
      EXPECT_EQ(GenStateAFG + GenStateAWG, 0) << "a channel is left generating";
      GenStateAFG = GenStateAWG = 0;
    });
  }
  static std::vector<std::string> TabLabels(int panel, int canvas) {
    std::vector<std::string> labels;
    auto *tabs = qobject_cast<QTabWidget *>(CtrlWidget(panel, canvas));
    for (int i = 0; tabs && i < tabs->count(); ++i) labels.push_back(tabs->tabText(i).toStdString());
    return labels;
  }
  // Popups of the panel whose text names a table file.
  int TableReports(const std::string &file) const {
    int n = 0;
    for (const krtz_test::Shown &s : shown_) n += s.title == kPanelMessageTitle && s.text.find(file) != std::string::npos;
    return n;
  }
  bool Reported(const std::string &file, const std::string &part) const {
    for (const krtz_test::Shown &s : shown_)
      if (s.title == kPanelMessageTitle && s.text.find(file) != std::string::npos && s.text.find(part) != std::string::npos)
        return true;
    return false;
  }
  void WriteLanguage(const char *language) {
    fs::create_directories(Settings());
    std::ofstream(Settings() / "krtz.ini") << "[LANGUAGE]\nLanguage = \"" << language << "\"\n";
  }
  std::string ReadText(const fs::path &p) const {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

// ------------------------------------------------------------------------------------------
// Amplitude of the modulation kinds and its twins

// Whichever twin is typed, the amplitude stays within 0 .. 10 V, the three fields show what is
// stored, and ПУСК sends that amplitude.
TEST_F(Limits, ModulationTwinsKeepTheAmplitudeWithinItsLimitAndStartSendsIt) {
  struct Kind {
    int type, uforc, urms, pow, call;
  } kinds[] = {{6, AFG_AMod_Uforc, AFG_AMod_Urms, AFG_AMod_Pow, 71},
               {7, AFG_FMod_Uforc, AFG_FMod_Urms, AFG_FMod_Pow, 72},
               {8, AFG_PhMod_Uforc, AFG_PhMod_Urms, AFG_PhMod_Pow, 73}};
  struct Entry {
    const char *what;
    int Kind::*control;
    double typed, volts;
  } entries[] = {{"40 dBm", &Kind::pow, 40, 10},
                 {"10 V rms", &Kind::urms, 10, 10},
                 {"0 dBm", &Kind::pow, 0, 0.6324},
                 {"2 V", &Kind::uforc, 2, 2}};
  Session([&] {
    OpenAfg();
    for (const Kind &k : kinds) {
      AddAfg(k.type);
      const int panel = TypePanelsAFG[k.type];
      SignalRecord &r = SignalTableAFG[TabsAFG.currentSlot];
      for (const Entry &e : entries) {
        SCOPED_TRACE(std::to_string(k.type) + " " + e.what);
        OperateCtrl(panel, k.*e.control, e.typed);
        EXPECT_NEAR(r.amplitude, e.volts, 5e-5);
        EXPECT_DOUBLE_EQ(Num(panel, k.uforc), r.amplitude);
        EXPECT_NEAR(Num(panel, k.urms), std::sqrt(2.0) * r.amplitude / 4, 1e-12);
        EXPECT_NEAR(Num(panel, k.pow), 20 * std::log10(std::sqrt(2.0) * r.amplitude / 4 / 0.2236), 1e-9);

        Toggle(panelCH_AFG, CH_AFG_StartGenAFG, 1);
        const vexsim::AfgState afg = vexsim::Module(module_).afg;
        EXPECT_EQ(afg.signalCall, k.call);
        ASSERT_GE(afg.signalParams.size(), 2u);
        EXPECT_DOUBLE_EQ(afg.signalParams[1], Num(panel, k.uforc)) << "the module got what the field shows";
        EXPECT_DOUBLE_EQ(afg.signalParams[0], Num(panel, AFG_AMod_F_Date) * 1e6) << "the carrier";
        Toggle(panelCH_AFG, CH_AFG_StartGenAFG, 0);
      }
    }
  });
}

// ------------------------------------------------------------------------------------------
// Table files

// Records whose values lie outside their controls read as no signal, told once; a 0 that is a
// field not set yet takes the panel's value; good records show what they hold, and ПУСК sends it.
TEST_F(Limits, TableRecordsOutsideTheirLimitsReadAsNoSignalOnce) {
  TableBytes afg(kAfgRecords, kAfgFileBytes);
  afg.Record(1, 0);  // a sine at 1e300 Hz
  afg.Double(1, 8, 0.5);
  afg.Double(1, 16, 1e300);
  afg.Record(2, 0);  // a good sine
  afg.Double(2, 0, 0.04);
  afg.Double(2, 8, 0.25);
  afg.Double(2, 16, 2e6);
  afg.Double(2, 24, 30);
  afg.Record(3, 6);  // amplitude modulation at 63.24 V
  afg.Double(3, 8, 63.24);
  afg.Double(3, 16, 1e6);
  afg.Double(3, 64, 1000);
  afg.Record(4, 2);  // linear FM without its modulation time
  afg.Double(4, 8, 0.5);
  afg.Double(4, 16, 1e6);
  afg.Double(4, 40, 1e5);
  afg.Record(5, 7);  // frequency modulation whose deviation is no number the control takes
  afg.Double(5, 8, 1);
  afg.Double(5, 16, 1e6);
  afg.Double(5, 56, -3e6);
  afg.Write(Settings() / "param.afg");
  TableBytes awg(kAwgRecords, kAwgFileBytes);
  awg.Record(1, 16);  // a saw of -5 V
  awg.Double(1, 8, -5.0);
  awg.Double(1, 16, 1e6);
  awg.Double(1, 72, 1);
  awg.Record(2, 21);  // noise of kind 1e12
  awg.Double(2, 8, 0.5);
  awg.Double(2, 16, 1e12);
  awg.Record(3, 18);  // a good triangle of 4 blocks
  awg.Double(3, 8, 0.3);
  awg.Double(3, 16, 1e6);
  awg.Double(3, 56, 4);
  awg.Record(4, 15);  // a level of 1e12 blocks
  awg.Double(4, 8, 0.1);
  awg.Double(4, 56, 1e12);
  awg.Write(Settings() / "param.awg");

  Session([&] {
    OpenAfg();
    OpenAwg();
    EXPECT_EQ(TabLabels(panelCH_AFG, CH_AFG_AFG_CANVAS), (std::vector<std::string>{" S0 ", " S2 ", " S4 "}));
    EXPECT_EQ(TabLabels(panelCH_AWG, CH_AWG_AWG_CANVAS), (std::vector<std::string>{" S0 ", " S3 "}));
    EXPECT_TRUE(Reported("param.afg", "S1 S3 S5")) << (shown_.empty() ? "" : shown_.back().text);
    EXPECT_TRUE(Reported("param.awg", "S1 S2 S4"));
    for (int i : {1, 3, 5}) {
      EXPECT_EQ(SignalTableAFG[i].type, kTypeNone) << i;
      EXPECT_EQ(SignalTableAFG[i].amplitude, 0) << "the bad numbers go with the record " << i;
    }
    // The unset modulation time took the panel's 0.001 s.
    EXPECT_DOUBLE_EQ(SignalTableAFG[4].p56, 0.001);
    Commit(panelMP, MP_DisplPafg);
    auto *tabs = qobject_cast<QTabWidget *>(CtrlWidget(panelCH_AFG, CH_AFG_AFG_CANVAS));
    ASSERT_NE(tabs, nullptr);
    tabs->setCurrentIndex(1);
    ASSERT_EQ(TabsAFG.currentSlot, 2);
    const int sine = TypePanelsAFG[0];
    EXPECT_DOUBLE_EQ(Num(sine, AFG_SIN_A_Date), 250);
    EXPECT_DOUBLE_EQ(Num(sine, AFG_SIN_F_Date), 2);
    EXPECT_DOUBLE_EQ(Num(panelCH_AFG, CH_AFG_OffsetSignInt), 40);
    Toggle(panelCH_AFG, CH_AFG_StartGenAFG, 1);
    const vexsim::AfgState sent = vexsim::Module(module_).afg;
    ASSERT_EQ(sent.signalCall, 1);
    EXPECT_DOUBLE_EQ(sent.signalParams[0], Num(sine, AFG_SIN_F_Date) * 1e6);
    EXPECT_DOUBLE_EQ(sent.signalParams[1], Num(sine, AFG_SIN_A_Date) * 0.001);
    EXPECT_DOUBLE_EQ(sent.signalParams[2], Num(sine, AFG_SIN_Ph_Date));
    EXPECT_NEAR(sent.offset, Num(panelCH_AFG, CH_AFG_OffsetSignInt) * 0.001, kOffsetQuantum / 2);
    Toggle(panelCH_AFG, CH_AFG_StartGenAFG, 0);
    tabs->setCurrentIndex(2);
    ASSERT_EQ(TabsAFG.currentSlot, 4);
    EXPECT_DOUBLE_EQ(Num(TypePanelsAFG[2], AFG_LFM_DeptInfl), 0.001);
  });
  // The next display reads the repaired tables without a word.
  shown_.clear();
  Session([&] {
    OpenAfg();
    OpenAwg();
    EXPECT_EQ(TableReports("param.afg") + TableReports("param.awg"), 0);
    EXPECT_EQ(TabLabels(panelCH_AFG, CH_AFG_AFG_CANVAS), (std::vector<std::string>{" S0 ", " S2 ", " S4 "}));
  });
}

// A loaded record may hold no value that no field of its panels shows: the keying and the three
// modulation kinds have no phase field, yet ПУСК sends the record's phase; the AWG's "Режим" ring
// shows only 0 and 1; the fixed tab S0 shows no parameters, yet ПУСК on S0 would send record 0.
// Such records read as no signal; the same records without the stray value show their tabs, and
// ПУСК sends a phase of 0.
TEST_F(Limits, TableRecordsWithValuesNoFieldShowsReadAsNoSignal) {
  struct AfgRow {
    int type;
    double phase;
    std::vector<std::pair<std::size_t, double>> fields;  // offset, value
  } afgRows[] = {
      {1, 45, {{8, 0.5}, {16, 1e6}, {56, 0.5}, {64, 0.001}, {72, 0.0005}, {80, 50}}},
      {6, 30, {{8, 1}, {16, 1e6}, {56, 50}, {64, 1000}}},
      {7, -90, {{8, 1}, {16, 1e6}, {56, 1e5}, {64, 1000}}},
      {8, 1e-3, {{8, 1}, {16, 1e6}, {56, 90}, {64, 1000}}},
      {6, 0, {{8, 1}, {16, 1e6}, {56, 50}, {64, 1000}}},
      {1, 0, {{8, 0.5}, {16, 1e6}, {56, 0.5}, {64, 0.001}, {72, 0.0005}, {80, 50}}},
  };
  TableBytes afg(kAfgRecords, kAfgFileBytes);
  afg.Int(0, 92, 0);  // a sine in S0
  afg.Double(0, 8, 0.5);
  afg.Double(0, 16, 1e6);
  int slot = 1;
  for (const AfgRow &row : afgRows) {
    afg.Record(slot, row.type);
    afg.Double(slot, 24, row.phase);
    for (const auto &[at, v] : row.fields) afg.Double(slot, at, v);
    ++slot;
  }
  afg.Write(Settings() / "param.afg");
  struct AwgRow {
    int type, auxMode;
  } awgRows[] = {{17, 7}, {18, -1}, {17, 1}, {18, 0}};
  TableBytes awg(kAwgRecords, kAwgFileBytes);
  awg.Int(0, 92, 18);  // a triangle in S0
  awg.Double(0, 8, 0.5);
  awg.Double(0, 16, 1e6);
  slot = 1;
  for (const AwgRow &row : awgRows) {
    awg.Record(slot, row.type);
    awg.Double(slot, 8, 0.5);
    awg.Double(slot, 16, 1e6);
    awg.Double(slot, 72, 1);
    awg.Double(slot, 80, 50);
    awg.Int(slot, 96, row.auxMode);
    ++slot;
  }
  awg.Write(Settings() / "param.awg");

  Session([&] {
    OpenAfg();
    OpenAwg();
    EXPECT_TRUE(Reported("param.afg", "S0 S1 S2 S3 S4")) << (shown_.empty() ? "" : shown_.back().text);
    EXPECT_FALSE(Reported("param.afg", "S5"));
    EXPECT_TRUE(Reported("param.awg", "S0 S1 S2"));
    EXPECT_FALSE(Reported("param.awg", "S3"));
    EXPECT_EQ(TabLabels(panelCH_AFG, CH_AFG_AFG_CANVAS), (std::vector<std::string>{" S0 ", " S5 ", " S6 "}));
    EXPECT_EQ(TabLabels(panelCH_AWG, CH_AWG_AWG_CANVAS), (std::vector<std::string>{" S0 ", " S3 ", " S4 "}));
    auto *tabs = qobject_cast<QTabWidget *>(CtrlWidget(panelCH_AFG, CH_AFG_AFG_CANVAS));
    ASSERT_NE(tabs, nullptr);
    // S0 holds no signal: its ring says so and ПУСК starts nothing.
    tabs->setCurrentIndex(0);
    ASSERT_EQ(TabsAFG.currentSlot, 0);
    EXPECT_EQ(Int(panelCH_AFG, CH_AFG_TYPE_SignalAFG), kTypeNone);
    shown_.clear();
    Toggle(panelCH_AFG, CH_AFG_StartGenAFG, 1);
    EXPECT_TRUE(WasShown(kPanelMessageTitle, "Не выбран сигнал для генерации"));
    EXPECT_EQ(vexsim::Module(module_).afg.signalCall, 0) << "nothing was sent";
    Toggle(panelCH_AFG, CH_AFG_StartGenAFG, 0);
    struct Shown {
      int index, slot, call;
    } shownTabs[] = {{1, 5, 71}, {2, 6, 2}};
    for (const Shown &t : shownTabs) {
      Commit(panelMP, MP_DisplPafg);
      tabs->setCurrentIndex(t.index);
      ASSERT_EQ(TabsAFG.currentSlot, t.slot);
      Toggle(panelCH_AFG, CH_AFG_StartGenAFG, 1);
      const vexsim::AfgState sent = vexsim::Module(module_).afg;
      ASSERT_EQ(sent.signalCall, t.call);
      ASSERT_GE(sent.signalParams.size(), 3u);
      EXPECT_EQ(sent.signalParams[2], 0) << "no phase field, no phase sent (slot " << t.slot << ")";
      Toggle(panelCH_AFG, CH_AFG_StartGenAFG, 0);
    }
    Commit(panelMP, MP_DisplPawg);
    auto *awgTabs = qobject_cast<QTabWidget *>(CtrlWidget(panelCH_AWG, CH_AWG_AWG_CANVAS));
    ASSERT_NE(awgTabs, nullptr);
    awgTabs->setCurrentIndex(1);
    ASSERT_EQ(TabsAWG.currentSlot, 3);
    EXPECT_EQ(Int(panelCH_AWG, CH_AWG_KOEFFpr), 1) << "the ring shows the record's mode";
  });
}

// The linear FM's deviation field shows the record's deviation whichever tab was shown before:
// a tab whose carrier held the deviation's maximum low does not cut the next tab's deviation.
TEST_F(Limits, LinearFmDeviationShowsTheRecordAfterATabWithALowCarrier) {
  Session([&] {
    OpenAfg();
    const int lfm = TypePanelsAFG[2];
    struct Tab {
      double carrierMHz, deviationMHz;
    } tabsMade[] = {{10, 1.5}, {0.5, 0.2}, {1.5, 1.2}};
    for (const Tab &t : tabsMade) {
      AddAfg(2);
      OperateCtrl(lfm, AFG_LFM_F_Date, t.carrierMHz);
      OperateCtrl(lfm, AFG_LFM_F_DateCtrlDevLFM, t.deviationMHz);
      ASSERT_DOUBLE_EQ(SignalTableAFG[TabsAFG.currentSlot].p40, t.deviationMHz * 1e6);
    }
    auto *tabs = qobject_cast<QTabWidget *>(CtrlWidget(panelCH_AFG, CH_AFG_AFG_CANVAS));
    ASSERT_NE(tabs, nullptr);
    // Each tab after the one with the 0.5 MHz carrier (deviation at most 0.495 MHz).
    for (int index : {2, 1, 2, 3}) {
      tabs->setCurrentIndex(index);
      const SignalRecord &r = SignalTableAFG[TabsAFG.currentSlot];
      SCOPED_TRACE("S" + std::to_string(TabsAFG.currentSlot));
      EXPECT_DOUBLE_EQ(Num(lfm, AFG_LFM_F_DateCtrlDevLFM) * 1e6, r.p40);
      Toggle(panelCH_AFG, CH_AFG_StartGenAFG, 1);
      const vexsim::AfgState afg = vexsim::Module(module_).afg;
      ASSERT_EQ(afg.signalCall, 3);
      EXPECT_DOUBLE_EQ(afg.signalParams[2], Num(lfm, AFG_LFM_F_DateCtrlDevLFM) * 1e6) << "sent as shown";
      Toggle(panelCH_AFG, CH_AFG_StartGenAFG, 0);
    }
  });
}

// The phase deviation's two fields, degrees and radians, show the same stored deviation at
// either end of their range, whichever was typed, and the deviation stays within 0 .. 3600°.
TEST_F(Limits, PhaseDeviationTwinsShowTheStoredDeviation) {
  struct Entry {
    int control;
    double typed, degrees;
  } entries[] = {{AFG_PhMod_DateCtrlDevPhMod, 3600, 3600},
                 {AFG_PhMod_DateCtrlDevPhMod_Rad, 1.5708, 360 * 1.5708 / 6.28318530718},
                 {AFG_PhMod_DateCtrlDevPhMod_Rad, 62.8319, 3600},
                 {AFG_PhMod_DateCtrlDevPhMod, 0, 0}};
  Session([&] {
    OpenAfg();
    AddAfg(8);
    const int pm = TypePanelsAFG[8];
    const SignalRecord &r = SignalTableAFG[TabsAFG.currentSlot];
    for (const Entry &e : entries) {
      SCOPED_TRACE(std::to_string(e.control) + " " + std::to_string(e.typed));
      OperateCtrl(pm, e.control, e.typed);
      EXPECT_NEAR(r.p56, e.degrees, 1e-9);
      EXPECT_DOUBLE_EQ(Num(pm, AFG_PhMod_DateCtrlDevPhMod), r.p56);
      EXPECT_NEAR(Num(pm, AFG_PhMod_DateCtrlDevPhMod_Rad), 6.28318530718 * r.p56 / 360, 1e-9);
    }
  });
}

// The AWG's amplitude fields hold what its samples can carry (-0.5 .. +0.5 of full scale; the
// integer part of a sample is its marker bits): typed beyond, the field shows its limit, and the
// module receives samples whose peak is the amplitude the field shows. A table record beyond reads
// as no signal.
TEST_F(Limits, AwgAmplitudeStaysWithinWhatItsSamplesCarry) {
  TableBytes file(kAwgRecords, kAwgFileBytes);
  file.Record(1, 15);  // a level of 0.8 V
  file.Double(1, 8, 0.8);
  file.Double(1, 56, 1);
  file.Write(Settings() / "param.awg");
  struct Kind {
    int type, control;
    double typed, shown;  // mV
    bool level;           // the samples are the value itself, not half of it
  } kinds[] = {{0, AFG_SIN_A_Date, 3000, 1000, false},      {15, KRTZ_LEVEL_A_Date, -3000, -500, true},
               {16, KRTZ_SAW_A_Date, 3000, 1000, false},    {17, KRTZ_SQUAR_A_Date, 2500, 1000, false},
               {18, KRTZ_TRIAN_A_Date, 1200, 1000, false},  {19, KRTZ_TRAP_A_Date, 5000, 1000, false},
               {20, KRTZ_PULSE_A_Date, 900, 500, true},     {16, KRTZ_SAW_A_Date, 640, 640, false}};
  Session([&] {
    OpenAwg();
    EXPECT_TRUE(Reported("param.awg", "S1"));
    for (const Kind &k : kinds) {
      SCOPED_TRACE(std::to_string(k.type) + ": " + std::to_string(k.typed) + " mV");
      AddAwg(k.type);
      const int panel = TypePanelsAWG[k.type];
      OperateCtrl(panel, k.control, k.typed);
      EXPECT_DOUBLE_EQ(Num(panel, k.control), k.shown);
      const SignalRecord &r = SignalTableAWG[TabsAWG.currentSlot];
      EXPECT_DOUBLE_EQ(r.amplitude, Num(panel, k.control) * 0.001);
      Choose(panelCH_AWG, CH_AWG_WriteDataAWG, 1);
      const uint32_t n = AwgSampleCount;
      ASSERT_GT(n, 0u);
      EXPECT_EQ(vexsim::Module(module_).awg.digest, vexsim::SampleDigest(AwgSamples.data(), n)) << "what was sent";
      double low = 0, high = 0;
      for (uint32_t i = 0; i < n; ++i) {
        low = std::min(low, AwgSamples[i]);
        high = std::max(high, AwgSamples[i]);
      }
      const double peak = Num(panel, k.control) * 0.001 / (k.level ? 1 : 2);
      EXPECT_NEAR(peak < 0 ? low : high, peak, 1e-4) << "the samples peak at the amplitude shown";
      EXPECT_LE(std::max(-low, high), 0.5 + 1e-9);
    }
  });
}

// A file cut short: the record it cuts and those it never reaches hold no signal, not a sine of
// zeros, when their tabs are added.
TEST_F(Limits, RecordsAShortTableFileNeverReachesHoldNoSignal) {
  TableBytes awg(kAwgRecords, 2 * kStride + 60);
  awg.Record(1, 18);
  awg.Double(1, 8, 0.3);
  awg.Double(1, 16, 1e6);
  awg.Write(Settings() / "param.awg");
  for (SignalRecord &r : SignalTableAWG) r.type = 0;  // what an earlier session may leave
  Session([&] {
    OpenAwg();
    EXPECT_EQ(TabLabels(panelCH_AWG, CH_AWG_AWG_CANVAS), (std::vector<std::string>{" S0 ", " S1 "}));
    Commit(panelCH_AWG, CH_AWG_AddGraf);
    Commit(panelCH_AWG, CH_AWG_AddGraf);
    ASSERT_EQ(TabsAWG.currentSlot, 3);
    EXPECT_EQ(Text(TabsAWG.sheets[3], GrafSig_TEXT_PANEL), "Сигнал не выбран");
    for (int i = 2; i < kAwgRecords; ++i) EXPECT_EQ(SignalTableAWG[i].type, kTypeNone) << i;
  });
  EXPECT_TRUE(Reported("param.awg", "S2"));
}

// A table file that cannot be opened is told once; reopening the channel window keeps the tabs
// and records of the session.
TEST_F(Limits, ReopenedChannelWindowKeepsItsTabsWhenTheTableCannotBeOpened) {
  fs::create_directories(Settings() / "param.afg");
  Session([&] {
    OpenAfg();
    AddAfg(0);
    OperateCtrl(TypePanelsAFG[0], AFG_SIN_A_Date, 300);
    SendPanelEvent(panelCH_AFG, EVENT_CLOSE, 0, 0);
    EXPECT_EQ(PanelVisible(panelCH_AFG), 0);
    OpenAfg();
    EXPECT_EQ(TabLabels(panelCH_AFG, CH_AFG_AFG_CANVAS), (std::vector<std::string>{" S0 ", " S1 "}));
    EXPECT_EQ(SignalTableAFG[1].type, 0);
    EXPECT_DOUBLE_EQ(SignalTableAFG[1].amplitude, 0.3);
    EXPECT_EQ(TableReports("param.afg"), 1);
  });
}

// The tables go back through a temporary beside them: the close leaves the two files, the
// settings file and nothing else.
TEST_F(Limits, ClosedSessionLeavesTheTableFilesAndNoTemporary) {
  Session([&] {
    OpenAfg();
    AddAfg(0);
    OpenAwg();
    AddAwg(18);
  });
  std::vector<std::string> names;
  for (const auto &e : fs::directory_iterator(Settings())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"krtz.ini", "param.afg", "param.awg"}));
  EXPECT_EQ(fs::file_size(Settings() / "param.afg"), 5754u);
  EXPECT_EQ(fs::file_size(Settings() / "param.awg"), 5343u);
}

// ------------------------------------------------------------------------------------------
// Parameter entry

// Modulation and sweep times keep microseconds below 1 ms, never 0 s, and show what is stored.
TEST_F(Limits, ModulationAndSweepTimesAreNeverZero) {
  struct Kind {
    int type, control;
  } kinds[] = {{2, AFG_LFM_DeptInfl}, {3, AFG_LAM_DeptInfl}, {4, AFG_LPM_DeptInfl}, {5, AFG_SWEEP_DeptInfl}};
  struct Entry {
    double typed, stored;
  } entries[] = {{0.0004, 0.0004}, {0.0000004, 0.000001}, {0.00012345, 0.000123}, {2.3456, 2.346}, {0.0009996, 0.001}};
  Session([&] {
    OpenAfg();
    Toggle(panelCH_AFG, CH_AFG_WindowSign, 1);
    for (const Kind &k : kinds) {
      AddAfg(k.type);
      const int panel = TypePanelsAFG[k.type];
      for (const Entry &e : entries) {
        OperateCtrl(panel, k.control, e.typed);
        const double stored = SignalTableAFG[TabsAFG.currentSlot].p56;
        EXPECT_NEAR(stored, e.stored, 1e-12) << k.type << " " << e.typed;
        EXPECT_GT(stored, 0);
        EXPECT_DOUBLE_EQ(Num(panel, k.control), stored);
      }
    }
  });
}

// The linear FM's deviation at a carrier of exactly 2 MHz is held to 0.99 x 2 = 1.98 MHz; above
// 2 MHz the control goes up to 2 MHz. ПУСК sends the deviation the field shows.
TEST_F(Limits, LinearFmDeviationAtExactlyTwoMegahertz) {
  struct Case {
    double carrierMHz, typedMHz, maximumMHz, storedHz;
  } cases[] = {{2, 2, 1.98, 1980000}, {2, 1.5, 1.98, 1500000}, {2.000001, 2, 2, 2000000}, {1, 1.5, 0.99, 990000}};
  Session([&] {
    OpenAfg();
    AddAfg(2);
    const int lfm = TypePanelsAFG[2];
    SignalRecord &r = SignalTableAFG[TabsAFG.currentSlot];
    for (const Case &c : cases) {
      SCOPED_TRACE(std::to_string(c.carrierMHz) + " MHz, " + std::to_string(c.typedMHz) + " MHz typed");
      OperateCtrl(lfm, AFG_LFM_F_Date, c.carrierMHz);
      OperateCtrl(lfm, AFG_LFM_F_DateCtrlDevLFM, c.typedMHz);
      double maximum = 0;
      GetCtrlAttribute(lfm, AFG_LFM_F_DateCtrlDevLFM, ATTR_MAX_VALUE, &maximum);
      EXPECT_DOUBLE_EQ(maximum, c.maximumMHz);
      EXPECT_DOUBLE_EQ(r.p40, c.storedHz);
      EXPECT_DOUBLE_EQ(Num(lfm, AFG_LFM_F_DateCtrlDevLFM) * 1e6, r.p40);
      Toggle(panelCH_AFG, CH_AFG_StartGenAFG, 1);
      const vexsim::AfgState afg = vexsim::Module(module_).afg;
      ASSERT_EQ(afg.signalCall, 3);
      ASSERT_GE(afg.signalParams.size(), 3u);
      EXPECT_DOUBLE_EQ(afg.signalParams[1], Num(lfm, AFG_LFM_F_Date) * 1e6);
      EXPECT_DOUBLE_EQ(afg.signalParams[2], Num(lfm, AFG_LFM_F_DateCtrlDevLFM) * 1e6);
      Toggle(panelCH_AFG, CH_AFG_StartGenAFG, 0);
    }
  });
}

// Another type clears the record's offset and the offset field shows it, on both channels.
TEST_F(Limits, AnotherTypeClearsTheOffsetField) {
  Session([&] {
    OpenAfg();
    AddAfg(0);
    OperateCtrl(panelCH_AFG, CH_AFG_OffsetSignInt, 40);
    ASSERT_DOUBLE_EQ(SignalTableAFG[1].offset, 0.04);
    Choose(panelCH_AFG, CH_AFG_TYPE_SignalAFG, 3);
    EXPECT_EQ(SignalTableAFG[1].offset, 0);
    EXPECT_EQ(Num(panelCH_AFG, CH_AFG_OffsetSignInt), 0);
    OpenAwg();
    AddAwg(16);
    OperateCtrl(panelCH_AWG, CH_AWG_OffsetSignInt, -70);
    Choose(panelCH_AWG, CH_AWG_TYPE_SignalAWG_AFG, 18);
    EXPECT_EQ(SignalTableAWG[1].offset, 0);
    EXPECT_EQ(Num(panelCH_AWG, CH_AWG_OffsetSignInt), 0);
  });
}

// ------------------------------------------------------------------------------------------
// Waveform files

class LimitsFiles : public Limits {
 protected:
  template <typename T>
  static void Put(std::ofstream &out, T v) {
    out.write(reinterpret_cast<const char *>(&v), sizeof v);
  }
  // A ".wfm" file of 4-byte samples with an offset in its header.
  std::string WriteWfm(const std::string &name, uint32_t count, double offset) {
    const std::string path = (home_ / name).string();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    Put(out, int32_t{1});
    Put(out, count);
    Put(out, 4e-10);
    Put(out, int32_t{4});
    Put(out, 0.5);
    Put(out, 0.0);
    Put(out, offset);
    Put(out, int32_t{0xFF});
    const std::vector<float> samples(count, 0.25f);
    out.write(reinterpret_cast<const char *>(samples.data()), static_cast<std::streamsize>(count * 4));
    return path;
  }
  void ChooseFile(const std::string &path) {
    chosen_ = path;
    Commit(panelAWG_File, AWG_File_SelectFile);
  }
};

// The file's offset shows in the offset field and ПУСК sends it; a refused file leaves no length
// of the file before it on the panel.
TEST_F(LimitsFiles, HeaderOffsetShowsAndARefusedFileShowsNoLength) {
  const std::string good = WriteWfm("good.wfm", 4096, 0.1);
  const std::string far = WriteWfm("far.wfm", 4096, 7.5);
  Session([&] {
    OpenAwg();
    Commit(panelCH_AWG, CH_AWG_AddGraf);
    Choose(panelCH_AWG, CH_AWG_TypeSignalAWG, 1);
    Choose(panelCH_AWG, CH_AWG_TYPE_SignalAWG_AWG, 1);
    ChooseFile(good);
    Choose(panelCH_AWG, CH_AWG_WriteDataAWG, 1);
    EXPECT_DOUBLE_EQ(Num(panelCH_AWG, CH_AWG_OffsetSignInt), 100);
    EXPECT_EQ(Text(panelCH_AWG, CH_AWG_SetKSamplDate), "4.0");
    Choose(panelCH_AWG, CH_AWG_StartGenAWG, 1);
    EXPECT_NEAR(vexsim::Module(module_).awg.offset, Num(panelCH_AWG, CH_AWG_OffsetSignInt) * 0.001,
                kOffsetQuantum / 2);
    Commit(panelCH_AWG, CH_AWG_ERR_STOP);

    shown_.clear();
    ChooseFile(far);
    Choose(panelCH_AWG, CH_AWG_WriteDataAWG, 1);
    EXPECT_TRUE(WasShown("far.wfm"));
    EXPECT_EQ(Text(panelCH_AWG, CH_AWG_SetKSamplDate), "0.0");
    EXPECT_DOUBLE_EQ(SignalTableAWG[1].offset, 0.1) << "the refused file's offset never reached the record";
    EXPECT_DOUBLE_EQ(Num(panelCH_AWG, CH_AWG_OffsetSignInt), 100);
  });
}

// The last AWG record keeps 250 characters of path: a longer one already in the name field is not
// taken by "Данные из файла редактора" either; the operator is told in the panel's language.
TEST_F(LimitsFiles, LongPathInTheNameFieldIsNotStoredInTheLastRecord) {
  struct Language {
    const char *name, *text;
  } languages[] = {{"Russian", "длиннее 250 символов"}, {"English", "longer than 250 characters"}};
  for (const Language &l : languages) {
    SCOPED_TRACE(l.name);
    WriteLanguage(l.name);
    fs::remove(Settings() / "param.awg");
    for (SignalRecord &r : SignalTableAWG) r = SignalRecord{};
    shown_.clear();
    const std::string longPath = "/" + std::string(270, 'd') + ".wfe";
    Session([&] {
      OpenAwg();
      for (int i = 0; i < 11; ++i) Commit(panelCH_AWG, CH_AWG_AddGraf);
      ASSERT_EQ(TabsAWG.currentSlot, 11);
      ChooseFileKind();
      ChooseFile(longPath);
      ASSERT_EQ(std::string(SignalTableAWG[11].path), longPath) << "S11 keeps 310 characters";
      Commit(panelCH_AWG, CH_AWG_AddGraf);
      ASSERT_EQ(TabsAWG.currentSlot, 12);
      ASSERT_EQ(Text(panelAWG_File, AWG_File_NameFile), longPath);
      ChooseFileKind();
      EXPECT_EQ(SignalTableAWG[12].type, kTypeWfe);
      EXPECT_STREQ(SignalTableAWG[12].path, "");
      EXPECT_EQ(Text(panelAWG_File, AWG_File_NameFile), "");
      EXPECT_TRUE(WasShown(kPanelMessageTitle, l.text));
    });
  }
}

// ------------------------------------------------------------------------------------------
// krtz.ini

// The language chosen from the menu is in krtz.ini afterwards; an end-of-session write that
// fails is told as a failed language switch is.
TEST_F(Limits, LanguageGoesIntoKrtzIniAndAFailedWriteIsTold) {
  Session([&] { Menu(MENUBAR_ENG); });
  std::string ini = ReadText(Settings() / "krtz.ini");
  EXPECT_NE(ini.find("[LANGUAGE]"), std::string::npos) << ini;
  EXPECT_NE(ini.find("\"English\""), std::string::npos) << ini;
  Session([&] { Menu(MENUBAR_RUS); });
  ini = ReadText(Settings() / "krtz.ini");
  EXPECT_NE(ini.find("\"Russian\""), std::string::npos) << ini;

  shown_.clear();
  Session([&] {
    // The file gives way to a folder of its name while the panel runs.
    fs::remove(Settings() / "krtz.ini");
    fs::create_directories(Settings() / "krtz.ini" / "x");
  });
  EXPECT_TRUE(WasShown(kPanelMessageTitle, "krtz.ini")) << (shown_.empty() ? "" : shown_.back().text);
}

}  // namespace
