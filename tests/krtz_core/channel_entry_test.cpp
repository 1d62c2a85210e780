// The rules behind the channel tabs (free slots, type choice, damaged table files), the
// parameter arithmetic of the type and channel panels, and the field rule of the type handlers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "param_entry.h"
#include "signal_tabs.h"
#include "type_fields.h"
#include "ui/krtz_uir.h"

using namespace krtz;

namespace {

// A table whose records S1 and S5 have tabs, with distinct values in each record.
std::vector<SignalRecord> TableWithS1S5(Channel ch) {
  std::vector<SignalRecord> t(RecordCount(ch));
  for (std::size_t i = 0; i < t.size(); ++i) {
    t[i].type = kTypeNone;
    t[i].amplitude = 0.1 * static_cast<double>(i);
  }
  t[1].slot = 1;
  t[1].type = 0;
  t[5].slot = 5;
  t[5].type = ch == Channel::AFG ? 2 : 17;
  return t;
}

TEST(ChannelTabs, UsedAndFreeSlots) {
  auto t = TableWithS1S5(Channel::AFG);
  EXPECT_EQ(UsedSlots(t.data(), kAfgRecords), (std::vector<int>{1, 5}));
  EXPECT_EQ(LowestFreeSlot(t.data(), kAfgRecords), 2);
  for (auto &r : t) r.slot = 1;  // every slot taken: the add button names slot 1
  EXPECT_EQ(LowestFreeSlot(t.data(), kAfgRecords), 1);
  // Record 0 (the fixed tab S0) never counts as a used or free slot.
  std::vector<SignalRecord> empty(kAwgRecords);
  empty[0].slot = 7;
  EXPECT_TRUE(UsedSlots(empty.data(), kAwgRecords).empty());
  EXPECT_EQ(LowestFreeSlot(empty.data(), kAwgRecords), 1);
}

TEST(ChannelTabs, ChoosingATypeKeepsTheSlotAndSameTypeKeepsValues) {
  SignalRecord r{};
  r.slot = 3;
  r.type = 0;
  r.amplitude = 0.25;
  r.phase = 90;
  std::strcpy(r.path, "/tmp/a.wfe");
  EXPECT_FALSE(ChooseRecordType(r, 0));
  EXPECT_EQ(r.amplitude, 0.25);
  EXPECT_EQ(r.phase, 90);

  EXPECT_TRUE(ChooseRecordType(r, 5));
  EXPECT_EQ(r.type, 5);
  EXPECT_EQ(r.amplitude, 0);
  EXPECT_EQ(r.path[0], '\0');
  EXPECT_EQ(r.slot, 3) << "a cleared slot field would let the next add reuse the tab's slot";

  r.amplitude = 1;
  EXPECT_TRUE(ChooseRecordType(r, kTypeNone));
  EXPECT_TRUE(ChooseRecordType(r, kTypeNone)) << "none always clears";
  EXPECT_EQ(r.slot, 3);
  EXPECT_EQ(r.amplitude, 0);

  FreeRecord(r);
  EXPECT_EQ(r.slot, 0);
  EXPECT_EQ(r.type, kTypeNone);
}

TEST(ChannelTabs, TypesOfEachChannel) {
  struct Case {
    int type;
    bool afg, awg;
  } cases[] = {{0, true, true},    {1, true, false},   {8, true, false},   {9, false, false},
               {14, false, false}, {15, false, true},  {22, false, true},  {23, false, false},
               {100, false, true}, {101, false, true}, {102, false, false}, {666, true, true},
               {-1, false, false}};
  for (const Case &c : cases) {
    EXPECT_EQ(IsChannelType(Channel::AFG, c.type), c.afg) << c.type;
    EXPECT_EQ(IsChannelType(Channel::AWG, c.type), c.awg) << c.type;
    EXPECT_EQ(HasTypeHandler(c.type), c.type >= 0 && c.type <= 22 && (c.type <= 8 || c.type >= 15)) << c.type;
  }
}

// Damaged records read from a table file become "none"; good ones stay byte for byte.
TEST(ChannelTabs, DamagedRecordsBecomeNone) {
  auto t = TableWithS1S5(Channel::AWG);
  t[2].slot = 2;
  t[2].type = 9;  // no such type: would index the handler table out of range
  t[3].slot = 3;
  t[3].type = kTypeWfe;
  std::memset(t[3].path, 'x', sizeof t[3].path);  // no terminator
  t[4].slot = 4;
  t[4].type = 18;
  t[4].frequency = std::nan("");
  t[6].slot = 6;
  t[6].type = kTypeWfm;
  std::strcpy(t[6].path, "/data/sig.wfm");
  t[0].type = 18;  // the fixed tab S0 holds no signal
  const auto before = t;
  const std::vector<int> changed = RepairLoadedTable(Channel::AWG, t.data(), kAwgFileBytes);
  EXPECT_EQ(changed, (std::vector<int>{0, 2, 3, 4}));
  for (int i : {0, 2, 3, 4}) {
    EXPECT_EQ(t[i].type, kTypeNone) << i;
    EXPECT_EQ(t[i].slot, 0) << i;
  }
  for (int i : {1, 5, 6, 7, 12})
    EXPECT_EQ(std::memcmp(&t[i], &before[i], sizeof(SignalRecord)), 0) << "record " << i << " changed";
  // The repaired records lose their bad numbers too: the table, written and read again, is good
  // and the repair is told only once.
  EXPECT_TRUE(std::isfinite(t[4].frequency));
  EXPECT_TRUE(RepairLoadedTable(Channel::AWG, t.data(), kAwgFileBytes).empty());
}

// A short file: the record it cuts and the records it never reaches are none (not sine records
// of zeros); the records before the cut stay.
TEST(ChannelTabs, ShortFileClearsTheCutRecordAndThoseItNeverReaches) {
  auto t = TableWithS1S5(Channel::AFG);
  t[3].slot = 3;
  t[3].type = 4;
  t[4].slot = 4;  // beyond the end of the file
  t[4].type = 1;
  t[4].amplitude = 2;
  t[7] = SignalRecord{};  // a zero record: would read as a sine of zeros
  const auto before = t;
  // The file ends inside record 3.
  const std::vector<int> changed = RepairLoadedTable(Channel::AFG, t.data(), 3 * kRecordStride + 50);
  EXPECT_EQ(changed, (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
  for (int i = 3; i < kAfgRecords; ++i) {
    EXPECT_EQ(t[i].type, kTypeNone) << i;
    EXPECT_EQ(t[i].slot, 0) << i;
  }
  EXPECT_EQ(t[4].amplitude, 0);
  EXPECT_EQ(std::memcmp(&t[1], &before[1], sizeof(SignalRecord)), 0);
  EXPECT_TRUE(RepairLoadedTable(Channel::AFG, t.data(), 0).empty()) << "an empty file is a new one";
}

// The last AWG record keeps 251 path bytes in its file: a path that fills them has lost its
// terminator and would come back as another file; the chooser refuses such paths.
TEST(ChannelTabs, LastAwgRecordPath) {
  EXPECT_EQ(PathCapacity(Channel::AWG, 12), 250u);
  EXPECT_EQ(PathCapacity(Channel::AWG, 11), 310u);
  EXPECT_EQ(PathCapacity(Channel::AFG, 13), 245u);
  std::vector<SignalRecord> t(kAwgRecords);
  for (auto &r : t) r.type = kTypeNone;
  t[12].slot = 12;
  t[12].type = kTypeWfe;
  std::memset(t[12].path, 'p', 251);
  EXPECT_EQ(RepairLoadedTable(Channel::AWG, t.data(), kAwgFileBytes), (std::vector<int>{12}));
  t[12].slot = 12;
  t[12].type = kTypeWfe;
  std::memset(t[12].path, 0, sizeof t[12].path);
  std::memset(t[12].path, 'p', 250);
  EXPECT_TRUE(RepairLoadedTable(Channel::AWG, t.data(), kAwgFileBytes).empty());
}

TEST(ChannelTabs, WaveformExtensions) {
  const std::map<std::string, bool> cases = {
      {"/d/a.wfe", true}, {"/d/a.wfm", true}, {"/d/a.WFE", false}, {"/d/a.wfe ", false},
      {".wfe", true},     {"fe", false},      {"", false},         {"/d/a.csv", false}};
  for (const auto &[path, ok] : cases) EXPECT_EQ(HasWaveformExtension(path), ok) << '"' << path << '"';
}

TEST(ParameterEntry, UnitConversionsRound) {
  EXPECT_DOUBLE_EQ(FrequencyFromMHz(1.23456789), 1234567.9);
  EXPECT_DOUBLE_EQ(AmplitudeFromMillivolts(100), 0.1);
  EXPECT_DOUBLE_EQ(AmplitudeFromMillivolts(0.4), 0.0);
  EXPECT_DOUBLE_EQ(WholeHertzFromMHz(1.5000004), 1500000);
  EXPECT_DOUBLE_EQ(KeyingHertzFromKHz(2), 2000);
  EXPECT_DOUBLE_EQ(KeyingHertzFromKHz(0.04), 0);
  EXPECT_DOUBLE_EQ(ModulatingHertzFromKHz(1.2346), 1235);
}

TEST(ParameterEntry, KeyingTimesAndTexts) {
  Keying k;
  ASSERT_TRUE(KeyingFromHertz(2000, 25, &k));
  EXPECT_DOUBLE_EQ(k.T, 0.0005);
  EXPECT_DOUBLE_EQ(k.t, 0.000125);
  EXPECT_EQ(KeyingTimesText(k.T, k.t, "ПЕРИОД", "ДЛИТ"), "ПЕРИОД-500.0E-6, ДЛИТ-125.0E-6.");
  EXPECT_EQ(KeyingRatioText(k.T, k.t, "СКВАЖНОСТЬ"), "СКВАЖНОСТЬ-4.0.");
  EXPECT_EQ(KeyingTimesText(0.002, 0.001, "P", "D"), "P-2.0E-3, D-1.0E-3.");

  // A stored period gives back its keying frequency; the pulse follows the duty.
  ASSERT_TRUE(KeyingFromPeriod(0.001, 25, &k));
  EXPECT_DOUBLE_EQ(k.fKHz, 1);
  EXPECT_DOUBLE_EQ(k.t, 0.00025);

  // Zero or negative values would put 1/0 into the record: refused, output untouched.
  Keying kept;
  kept.T = 7;
  for (auto [hertz, duty] : {std::pair{0.0, 25.0}, {-5.0, 25.0}, {2000.0, 0.0}, {2000.0, -1.0}})
    EXPECT_FALSE(KeyingFromHertz(hertz, duty, &kept)) << hertz << " Hz, " << duty << " %";
  EXPECT_FALSE(KeyingFromPeriod(0, 50, &kept));
  EXPECT_EQ(kept.T, 7);
}

TEST(ParameterEntry, PulseText) {
  EXPECT_EQ(PulseText(1e6, 25, "tимп", "СКВАЖ"), "T=1.000E-6  tимп=0.250E-6  СКВАЖ=4.0");
  EXPECT_EQ(PulseText(100, 50, "t", "Q"), "T=10.000E-3  t=5.000E-3  Q=2.0");
  EXPECT_EQ(PulseText(0, 50, "t", "Q"), "");
  EXPECT_EQ(PulseText(1e6, 0, "t", "Q"), "");
}

TEST(ParameterEntry, AmplitudeRmsAndPower) {
  const ModAmplitude m = FromAmplitude(2);
  EXPECT_NEAR(m.rms, 0.7071, 5e-5);
  EXPECT_NEAR(m.dbm, 10.0003, 5e-5);
  EXPECT_NEAR(AmplitudeFromDbm(0), 0.6324, 5e-5);
  EXPECT_NEAR(AmplitudeFromRms(m.rms), 2, 1e-12);
}

TEST(ParameterEntry, DeviationLimitOfTheLinearFm) {
  DeviationLimit d = LimitDeviation(1e6, 1.5e6);
  EXPECT_TRUE(d.clamp);
  EXPECT_DOUBLE_EQ(d.maximumMHz, 0.99);
  EXPECT_DOUBLE_EQ(d.deviationHz, 990000);
  d = LimitDeviation(1e6, 0.5e6);
  EXPECT_FALSE(d.clamp);
  EXPECT_DOUBLE_EQ(d.maximumMHz, 0.99);
  d = LimitDeviation(3e6, 2.5e6);
  EXPECT_TRUE(d.raiseTo2);
  EXPECT_FALSE(d.clamp);
  // Exactly 2 MHz is still "up to 2 MHz": the limit is 0.99 x 2 = 1.98 MHz; just above it the
  // control goes up to 2 MHz.
  struct Case {
    double carrier, deviation;
    bool raise, clamp;
    double maximum, clamped;
  } cases[] = {{2000000, 2000000, false, true, 1.98, 1980000},
               {2000000, 1980000, false, true, 1.98, 1980000},
               {2000000, 1979999, false, false, 1.98, 0},
               {2000000.1, 2000000, true, false, 0, 0}};
  for (const Case &c : cases) {
    d = LimitDeviation(c.carrier, c.deviation);
    EXPECT_EQ(d.raiseTo2, c.raise) << c.carrier << " " << c.deviation;
    EXPECT_EQ(d.clamp, c.clamp) << c.carrier << " " << c.deviation;
    EXPECT_DOUBLE_EQ(d.maximumMHz, c.maximum) << c.carrier;
    if (c.clamp) {
      EXPECT_DOUBLE_EQ(d.deviationHz, c.clamped);
    }
  }
}

TEST(ParameterEntry, SnappingDelaysAndMarkerOffsets) {
  struct Case {
    double value, increment, expected;
  } delays[] = {{1.26, 0.1, 1.3}, {1.24, 0.1, 1.2}, {1.25, 0.1, 1.2}, {0, 0.1, 0}, {3e-8, 1e-8, 3e-8}};
  for (const Case &c : delays) EXPECT_NEAR(SnapToIncrement(c.value, c.increment), c.expected, 1e-12) << c.value;
  EXPECT_NEAR(SnapMarkerOffset(30e-9, 12.8e-9), 25.6e-9, 1e-15);
  EXPECT_NEAR(SnapMarkerOffset(20e-9, 12.8e-9), 25.6e-9, 1e-15);
  EXPECT_NEAR(SnapMarkerOffset(1.3e-9, 8e-10), 1.6e-9, 1e-15);
}

TEST(ParameterEntry, MarkerLengthsOfTheSamplingRate) {
  std::vector<std::string> labels;
  for (const MarkerLength &m : MarkerLengths(8e-10)) labels.push_back(m.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"12.8", "128.0", "640.0"}));
  labels.clear();
  for (const MarkerLength &m : MarkerLengths(4e-10)) labels.push_back(m.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"6.4", "64.0", "320.0"}));
  EXPECT_DOUBLE_EQ(MarkerLengths(8e-10)[2].seconds, 800 * 8e-10);
}

TEST(ParameterEntry, ChannelPanelsAlignSideBySide) {
  int a = 0, b = 0;
  // AFG at 10 moves to 400 - 500 = -100; both shift right by 100.
  ASSERT_TRUE(AlignSideBySide(10, 500, 400, 500, &a, &b));
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 500);
  // AWG further left moves; on a tie the AWG moves.
  ASSERT_TRUE(AlignSideBySide(900, 500, 600, 300, &a, &b));
  EXPECT_EQ(a, 900);
  EXPECT_EQ(b, 600);
  ASSERT_TRUE(AlignSideBySide(700, 500, 700, 300, &a, &b));
  EXPECT_EQ(b, 400);
  EXPECT_FALSE(AlignSideBySide(10, 500, 750, 500, &a, &b));
  EXPECT_EQ(a, 10);
  EXPECT_EQ(b, 750);
}

// The handler rule over a small panel of controls.
struct FakePanel {
  std::map<int, double> values;
  std::map<int, double> shown;
  void Apply(SignalRecord &r, int type, bool fresh) {
    ApplyFields(
        r, FieldsOfType(type), fresh, [this](int c) { return values[c]; },
        [this](int c, double v) {
          shown[c] = v;
          values[c] = v;
        });
  }
};

TEST(TypeFields, FreshRecordTakesThePanelAndShownRecordShowsItsZeros) {
  FakePanel sine;
  sine.values = {{AFG_SIN_A_Date, 500}, {AFG_SIN_Ph_Date, 0}, {AFG_SIN_F_Date, 1}, {AFG_SIN_KoeffAmplSine, 1}};
  SignalRecord s1{};
  s1.type = 0;
  sine.Apply(s1, 0, true);
  EXPECT_DOUBLE_EQ(s1.amplitude, 0.5);
  EXPECT_DOUBLE_EQ(s1.frequency, 1e6);
  EXPECT_DOUBLE_EQ(s1.phase, 0);

  // S2 at 90 degrees is shown; then S1 is shown again and keeps its phase 0.
  SignalRecord s2 = s1;
  s2.phase = 90;
  sine.Apply(s2, 0, false);
  EXPECT_DOUBLE_EQ(sine.values[AFG_SIN_Ph_Date], 90);
  s1.amplitude = 0.25;
  sine.Apply(s1, 0, false);
  EXPECT_DOUBLE_EQ(s1.phase, 0);
  EXPECT_DOUBLE_EQ(sine.shown[AFG_SIN_Ph_Date], 0);
  EXPECT_DOUBLE_EQ(sine.shown[AFG_SIN_A_Date], 250);
}

TEST(TypeFields, UnitsAndPanelsOfEachType) {
  // Every listed control lies on the panel of its type, in that type's unit.
  for (int type = 0; type <= 22; ++type) {
    const auto &fields = FieldsOfType(type);
    EXPECT_EQ(fields.empty(), !HasTypeHandler(type)) << type;
    for (const FieldBinding &f : fields) EXPECT_EQ(ToRecord(f.unit, ToPanel(f.unit, 1234.5)), 1234.5);
  }
  // Trapezoid: duty on its control 8, and field 72 untouched.
  bool duty = false;
  for (const FieldBinding &f : FieldsOfType(19)) {
    EXPECT_NE(f.offset, offsetof(SignalRecord, p72));
    if (f.offset == offsetof(SignalRecord, p80)) duty = f.control == 8;
  }
  EXPECT_TRUE(duty);
  EXPECT_DOUBLE_EQ(ToRecord(Unit::Kilohertz, 1.5), 1500);
  EXPECT_DOUBLE_EQ(ToPanel(Unit::Millivolt, 0.25), 250);
}

// The limits of the controls as the resource gives them, for the types below (panel units).
ControlLimits ResourceLimits(int type, LimitPanel where, int control) {
  if (where == LimitPanel::Channel) {
    if (control == CH_AWG_NumbKSamplDate) return {1, 65536, true};
    if (control == CH_AWG_KOEFFpr) return {0, 1, true};
    return {-5000, 5000, false};  // the offset of either channel, mV
  }
  struct Entry {
    int type, control;
    ControlLimits limits;
  };
  static const Entry entries[] = {
      {0, AFG_SIN_A_Date, {0, 10000}},         {0, AFG_SIN_F_Date, {0.000001, 400}},
      {0, AFG_SIN_Ph_Date, {-360, 360}},       {0, AFG_SIN_KoeffAmplSine, {0, 1}},
      {1, AFG_AM_A_Date, {0, 10000}},          {1, AFG_AM_F_Date, {0.000001, 400}},
      {1, AFG_AM_DeptINFL, {0, 1}},            {1, AFG_AM_SourceSext, {0, 1, true}},
      {1, AFG_AM_FamDate, {0.1, 10000}},       {1, AFG_AM_PamDate, {0.1, 99.9}},
      {2, AFG_LFM_A_Date, {0, 10000}},         {2, AFG_LFM_F_Date, {0.000001, 400}},
      {2, AFG_LFM_Ph_Date, {-360, 360}},       {2, AFG_LFM_F_DateCtrlDevLFM, {0, 2}},
      {2, AFG_LFM_DeptInfl, {0.000001, 100}},  {6, AFG_AMod_Uforc, {0, 10}},
      {6, AFG_AMod_F_Date, {0.000001, 400}},   {6, AFG_AMod_DeptINFL, {0, 100}},
      {6, AFG_AMod_FmodDate, {0.001, 10000}},  {16, KRTZ_SAW_A_Date, {0, 10000}},
      {16, KRTZ_SAW_F_DateCtrlKrtz, {0.000001, 600}}, {16, KRTZ_SAW_Ph_Date, {-360, 360}},
      {16, KRTZ_SAW_Type, {0, 1, true}},       {16, KRTZ_SAW_CtrSpedFront, {0.01, 100}},
      {21, KRTZ_NOIS_A_Date, {0, 10000}},      {21, KRTZ_NOIS_DevNois, {0, 0.5}},
      {21, KRTZ_NOIS_TypeNois, {0, 2, true}},
  };
  for (const Entry &e : entries)
    if (e.type == type && e.control == control) return e.limits;
  ADD_FAILURE() << "no limits for control " << control << " of type " << type;
  return {1, 0, false};
}

// A record of a type with values inside every limit.
SignalRecord GoodRecord(int type) {
  SignalRecord r{};
  r.type = type;
  r.slot = 1;
  r.offset = 0.1;
  r.amplitude = 0.5;
  r.frequency = 1e6;
  switch (type) {
    case 0: r.p32 = 1; break;
    case 1: r.p56 = 0.5; r.p64 = 0.001; r.p72 = 0.0005; r.p80 = 50; break;
    case 2: r.p40 = 100000; r.p56 = 0.001; break;
    case 6: r.p56 = 50; r.p64 = 1000; break;
    case 16: r.p40 = 1; r.p72 = 1; r.p56 = 4; break;
    case 21: r.frequency = 2; r.phase = 1; r.p32 = 0.1; break;
    default: break;
  }
  return r;
}

// Every value a panel shows and a start sends is checked against its control, in the control's
// unit; the first one outside is named.
TEST(TypeFields, RecordWithinTheLimitsOfItsControls) {
  struct Case {
    const char *what;
    Channel ch;
    int type;
    std::size_t field;  // offset of the changed field
    double value;
    bool ok;
  } cases[] = {
      {"good sine", Channel::AFG, 0, offsetof(SignalRecord, p32), 1, true},
      {"AWG amplitude -5 V", Channel::AWG, 16, offsetof(SignalRecord, amplitude), -5, false},
      {"AFG frequency 1e300 Hz", Channel::AFG, 0, offsetof(SignalRecord, frequency), 1e300, false},
      {"offset 5 V", Channel::AFG, 0, offsetof(SignalRecord, offset), 5, true},
      {"offset 5.001 V", Channel::AFG, 0, offsetof(SignalRecord, offset), 5.001, false},
      {"amplitude factor 1.5", Channel::AFG, 0, offsetof(SignalRecord, p32), 1.5, false},
      {"modulation amplitude 63.24 V", Channel::AFG, 6, offsetof(SignalRecord, amplitude), 63.24, false},
      {"modulation amplitude 0 V", Channel::AFG, 6, offsetof(SignalRecord, amplitude), 0, false},
      {"modulation amplitude 10 V", Channel::AFG, 6, offsetof(SignalRecord, amplitude), 10, true},
      {"modulating frequency 0.5 Hz", Channel::AFG, 6, offsetof(SignalRecord, p64), 0.5, false},
      {"modulation time 0 s", Channel::AFG, 2, offsetof(SignalRecord, p56), 0, false},
      {"modulation time 1 us", Channel::AFG, 2, offsetof(SignalRecord, p56), 0.000001, true},
      {"LFM deviation 3 MHz", Channel::AFG, 2, offsetof(SignalRecord, p40), 3e6, false},
      {"keying at 0.05 kHz", Channel::AFG, 1, offsetof(SignalRecord, p64), 0.02, false},
      {"keying period 0: not set yet", Channel::AFG, 1, offsetof(SignalRecord, p64), 0, true},
      {"keying period -1 ms", Channel::AFG, 1, offsetof(SignalRecord, p64), -0.001, false},
      {"keying pulse past its period", Channel::AFG, 1, offsetof(SignalRecord, p72), 0.002, false},
      {"keying duty 100", Channel::AFG, 1, offsetof(SignalRecord, p80), 100, false},
      {"keying source 2", Channel::AFG, 1, offsetof(SignalRecord, p32), 2, false},
      {"keying phase 45 (no field shows it)", Channel::AFG, 1, offsetof(SignalRecord, phase), 45, false},
      {"modulation phase -0.1 (no field shows it)", Channel::AFG, 6, offsetof(SignalRecord, phase), -0.1, false},
      {"sine phase 45", Channel::AFG, 0, offsetof(SignalRecord, phase), 45, true},
      {"saw direction 1", Channel::AWG, 16, offsetof(SignalRecord, p40), 1, true},
      {"saw direction 0.5", Channel::AWG, 16, offsetof(SignalRecord, p40), 0.5, false},
      {"AWG length 1e12 blocks", Channel::AWG, 16, offsetof(SignalRecord, p56), 1e12, false},
      {"AWG length 2.5 blocks", Channel::AWG, 16, offsetof(SignalRecord, p56), 2.5, false},
      {"AWG length not set", Channel::AWG, 16, offsetof(SignalRecord, p56), 0, true},
      {"noise kind 1e12", Channel::AWG, 21, offsetof(SignalRecord, frequency), 1e12, false},
      {"noise kind -1", Channel::AWG, 21, offsetof(SignalRecord, frequency), -1, false},
      {"noise switch 2", Channel::AWG, 21, offsetof(SignalRecord, phase), 2, false},
      {"noise deviation 0.6", Channel::AWG, 21, offsetof(SignalRecord, p32), 0.6, false},
  };
  for (const Case &c : cases) {
    SignalRecord r = GoodRecord(c.type);
    FieldAt(r, c.field) = c.value;
    std::size_t bad = 999;
    const bool ok = RecordWithinLimits(r, c.ch, [&](LimitPanel where, int control) {
      return ResourceLimits(c.type, where, control);
    }, &bad);
    EXPECT_EQ(ok, c.ok) << c.what;
    if (!c.ok) {
      EXPECT_EQ(bad, c.field) << c.what;
    }
  }
  // A "none" record passes whatever it holds.
  SignalRecord none = GoodRecord(0);
  none.type = kTypeNone;
  none.frequency = -1e300;
  EXPECT_TRUE(RecordWithinLimits(none, Channel::AFG, [](LimitPanel, int) { return ControlLimits{1, 0, false}; }));
}

// A 0 that its control does not admit is a field not set yet: it takes the panel's value, as
// showing the panel takes it; a 0 the control admits (phase, amplitude factor) stays.
TEST(TypeFields, UnsetFieldsTakeThePanelsValue) {
  const std::map<int, double> panel = {{AFG_SIN_F_Date, 2.5},  {AFG_SIN_KoeffAmplSine, 0.7}, {AFG_SIN_Ph_Date, 45},
                                       {AFG_SIN_A_Date, 300},  {AFG_AMod_Uforc, 3},          {AFG_AMod_F_Date, 1.5},
                                       {AFG_AMod_DeptINFL, 20}, {AFG_AMod_FmodDate, 2}};
  const auto read = [&](int control) { return panel.at(control); };
  SignalRecord sine{};
  sine.type = 0;
  FillUnsetFields(sine, [](LimitPanel where, int control) { return ResourceLimits(0, where, control); }, read);
  EXPECT_DOUBLE_EQ(sine.frequency, 2.5e6);
  EXPECT_EQ(sine.phase, 0);
  EXPECT_EQ(sine.p32, 0);
  EXPECT_EQ(sine.amplitude, 0);
  SignalRecord am{};
  am.type = 6;
  FillUnsetFields(am, [](LimitPanel where, int control) { return ResourceLimits(6, where, control); }, read);
  EXPECT_DOUBLE_EQ(am.amplitude, 3);
  EXPECT_DOUBLE_EQ(am.p64, 2000);
  EXPECT_EQ(am.p56, 0) << "a depth of 0 is admitted";
  EXPECT_TRUE(RecordWithinLimits(am, Channel::AFG, [](LimitPanel where, int control) {
    return ResourceLimits(6, where, control);
  }));
}

TEST(TypeFields, WholeFieldIsCheckedBeforeItsCast) {
  struct Case {
    double value;
    int expected;
  } cases[] = {{0, 0}, {2, 2}, {2.5, -1}, {3, -1}, {-1, -1}, {1e300, -1}, {-1e300, -1}, {std::nan(""), -1}};
  for (const Case &c : cases) EXPECT_EQ(WholeField(c.value, 0, 2, -1), c.expected) << c.value;
}

}  // namespace
