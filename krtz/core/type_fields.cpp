/*
 * Maps the controls of each signal type's panel to the double fields of SignalRecord by byte
 * offset and unit, then uses that map to move values between record and panel and to check a
 * record against control limits. FieldsOfType serves tables built once, and FieldAt reaches a
 * field through a binding's offset. ApplyFields, FillUnsetFields and RecordWithinLimits walk a
 * type's bindings, reading, showing or limiting controls through callbacks the caller supplies.
 */
#include "type_fields.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "ui/krtz_uir.h"

namespace krtz {

// Record to panel: 0.25 V becomes 250 mV and 2500000 Hz becomes 2.5 MHz, while Plain passes
// through unchanged.
double ToPanel(Unit unit, double v) {
  switch (unit) {
    case Unit::Millivolt: return v * 1000;
    case Unit::Megahertz: return v * 0.000001;
    case Unit::Kilohertz: return v * 0.001;
    case Unit::Plain: break;
  }
  return v;
}

// Panel to record, the inverse of ToPanel (250 mV becomes 0.25 V); the products are not rounded
// here.
double ToRecord(Unit unit, double v) {
  switch (unit) {
    case Unit::Millivolt: return v * 0.001;
    case Unit::Megahertz: return v * 1000000;
    case Unit::Kilohertz: return v * 1000;
    case Unit::Plain: break;
  }
  return v;
}

namespace {

// Offsets of the record's doubles; FieldAt adds one to the record's address to reach its field.
constexpr std::size_t kOffset = offsetof(SignalRecord, offset);
constexpr std::size_t kAmp = offsetof(SignalRecord, amplitude);
constexpr std::size_t kFreq = offsetof(SignalRecord, frequency);
constexpr std::size_t kPhase = offsetof(SignalRecord, phase);
constexpr std::size_t k32 = offsetof(SignalRecord, p32);
constexpr std::size_t k40 = offsetof(SignalRecord, p40);
constexpr std::size_t k48 = offsetof(SignalRecord, p48);
constexpr std::size_t k56 = offsetof(SignalRecord, p56);
constexpr std::size_t k64 = offsetof(SignalRecord, p64);
constexpr std::size_t k72 = offsetof(SignalRecord, p72);
constexpr std::size_t k80 = offsetof(SignalRecord, p80);

using U = Unit;

// One list per type code 0 .. 22, with 9 .. 14 left empty. A binding's unit is its control's unit
// on that panel, not the field's own: the phase field is kHz on type 22, and p40 is MHz on type 2
// but kHz on type 22.
std::vector<std::vector<FieldBinding>> BuildTables() {
  std::vector<std::vector<FieldBinding>> t(23);
  t[0] = {{kAmp, AFG_SIN_A_Date, U::Millivolt},
          {kPhase, AFG_SIN_Ph_Date, U::Plain},
          {kFreq, AFG_SIN_F_Date, U::Megahertz},
          {k32, AFG_SIN_KoeffAmplSine, U::Plain}};
  t[1] = {{kAmp, AFG_AM_A_Date, U::Millivolt}, {kFreq, AFG_AM_F_Date, U::Megahertz}, {k56, AFG_AM_DeptINFL, U::Plain}};
  t[2] = {{kAmp, AFG_LFM_A_Date, U::Millivolt},
          {kPhase, AFG_LFM_Ph_Date, U::Plain},
          {k56, AFG_LFM_DeptInfl, U::Plain},
          {kFreq, AFG_LFM_F_Date, U::Megahertz},
          {k40, AFG_LFM_F_DateCtrlDevLFM, U::Megahertz}};
  t[3] = {{kFreq, AFG_LAM_F_Date, U::Megahertz},
          {kPhase, AFG_LAM_Ph_Date, U::Plain},
          {k56, AFG_LAM_DeptInfl, U::Plain},
          {kAmp, AFG_LAM_A_Date, U::Millivolt},
          {k32, AFG_LAM_A_Date1, U::Millivolt}};
  t[4] = {{kAmp, AFG_LPM_A_Date, U::Millivolt},
          {kFreq, AFG_LPM_F_Date, U::Megahertz},
          {k56, AFG_LPM_DeptInfl, U::Plain},
          {kPhase, AFG_LPM_Ph_Date, U::Plain},
          {k48, AFG_LPM_Ph_DateEnd, U::Plain}};
  t[5] = {{kAmp, AFG_SWEEP_A_Date, U::Millivolt},
          {kPhase, AFG_SWEEP_Ph_Date, U::Plain},
          {k56, AFG_SWEEP_DeptInfl, U::Plain},
          {kFreq, AFG_SWEEP_F_Date, U::Megahertz},
          {k40, AFG_SWEEP_F_DateEnd, U::Megahertz}};
  t[6] = {{kFreq, AFG_AMod_F_Date, U::Megahertz},
          {k56, AFG_AMod_DeptINFL, U::Plain},
          {k64, AFG_AMod_FmodDate, U::Kilohertz}};
  t[7] = {{kFreq, AFG_FMod_F_Date, U::Megahertz},
          {k56, AFG_FMod_DateCtrlDevFMod, U::Megahertz},
          {k64, AFG_FMod_FmodDate, U::Kilohertz}};
  t[8] = {{kFreq, AFG_PhMod_F_Date, U::Megahertz},
          {k56, AFG_PhMod_DateCtrlDevPhMod, U::Plain},
          {k64, AFG_PhMod_FmodDate, U::Kilohertz}};
  t[15] = {{kAmp, KRTZ_LEVEL_A_Date, U::Millivolt}};
  t[16] = {{kAmp, KRTZ_SAW_A_Date, U::Millivolt},
           {kPhase, KRTZ_SAW_Ph_Date, U::Plain},
           {kFreq, KRTZ_SAW_F_DateCtrlKrtz, U::Megahertz},
           {k40, KRTZ_SAW_Type, U::Plain},
           {k72, KRTZ_SAW_CtrSpedFront, U::Plain}};
  t[17] = {{kAmp, KRTZ_SQUAR_A_Date, U::Millivolt},
           {kPhase, KRTZ_SQUAR_Ph_Date, U::Plain},
           {kFreq, KRTZ_SQUAR_F_DateCtrlKrtz, U::Megahertz},
           {k80, KRTZ_SQUAR_CtrlDeptInflAWG, U::Plain},
           {k72, KRTZ_SQUAR_CtrSpedFront, U::Plain}};
  t[18] = {{kAmp, KRTZ_TRIAN_A_Date, U::Millivolt},
           {kPhase, KRTZ_TRIAN_Ph_Date, U::Plain},
           {kFreq, KRTZ_TRIAN_F_DateCtrlKrtz, U::Megahertz}};
  t[19] = {{kAmp, KRTZ_TRAP_A_Date, U::Millivolt},
           {kPhase, KRTZ_TRAP_Ph_Date, U::Plain},
           {kFreq, KRTZ_TRAP_F_DateCtrlKrtz, U::Megahertz},
           {k80, KRTZ_TRAP_CtrlDeptInflAWG, U::Plain}};
  t[20] = {{kAmp, KRTZ_PULSE_A_Date, U::Millivolt},
           {k40, KRTZ_PULSE_DelayBegPulse, U::Plain},
           {kPhase, KRTZ_PULSE_DuratPulse, U::Plain}};
  t[21] = {{kAmp, KRTZ_NOIS_A_Date, U::Millivolt}, {k32, KRTZ_NOIS_DevNois, U::Plain}};
  t[22] = {{kAmp, KRTZ_SinFM_A_Date, U::Millivolt},
           {kPhase, KRTZ_SinFM_DeptInfl, U::Kilohertz},
           {kFreq, KRTZ_SinFM_F_Date, U::Megahertz},
           {k40, KRTZ_SinFM_F_DateCtrlDevLFM, U::Kilohertz}};
  return t;
}

}  // namespace

const std::vector<FieldBinding> &FieldsOfType(int type) {
  // Built on the first call and kept for the program's life. Codes outside 0 .. 22, such as the
  // file types and none, get the empty list.
  static const std::vector<std::vector<FieldBinding>> tables = BuildTables();
  static const std::vector<FieldBinding> none;
  if (type < 0 || type >= static_cast<int>(tables.size())) return none;
  return tables[type];
}

bool HasTypeHandler(int type) { return (type >= 0 && type <= 8) || (type >= 15 && type <= 22); }

double &FieldAt(SignalRecord &record, std::size_t offset) {
  return *reinterpret_cast<double *>(reinterpret_cast<unsigned char *>(&record) + offset);
}

double FieldAt(const SignalRecord &record, std::size_t offset) {
  return *reinterpret_cast<const double *>(reinterpret_cast<const unsigned char *>(&record) + offset);
}

// A fresh record's non-zero field is shown rather than read, so values already in it are kept.
// Example: a fresh amplitude of 0 with the control at 500 mV stores 0.5 V.
void ApplyFields(SignalRecord &record, const std::vector<FieldBinding> &fields, bool fresh,
                 const std::function<double(int control)> &readControl,
                 const std::function<void(int control, double value)> &showControl) {
  for (const FieldBinding &f : fields) {
    double &value = FieldAt(record, f.offset);
    if (fresh && value == 0) {
      value = ToRecord(f.unit, readControl(f.control));
    } else {
      showControl(f.control, ToPanel(f.unit, value));
    }
  }
}

namespace {

// The slack is 1e-9 times the largest of 1, |min| and |max|, so limits of 0 .. 1000 mV allow 1e-6
// mV beyond either end. NaN and infinities fail.
bool Within(double panelValue, const ControlLimits &l) {
  if (!std::isfinite(panelValue)) return false;
  // Unit conversions leave a last-digit error: 0.001 V is 1.0000000000000002 mV.
  const double slack = 1e-9 * std::max({1.0, std::fabs(l.min), std::fabs(l.max)});
  if (panelValue < l.min - slack || panelValue > l.max + slack) return false;
  return !l.whole || panelValue == std::nearbyint(panelValue);
}

}  // namespace

// The negated test also rejects NaN, whose comparisons are all false. Example: 3.0 within 1 .. 5
// gives 3, while 2.5 or 7 give otherwise.
int WholeField(double value, int lo, int hi, int otherwise) {
  if (!(value >= lo && value <= hi) || value != std::nearbyint(value)) return otherwise;
  return static_cast<int>(value);
}

namespace {

// Types 6 and 7 pick their own amplitude control; any other type, 8 included, gets the
// phase-modulation one.
int ModAmplitudeControl(int type) {
  return type == 6 ? int{AFG_AMod_Uforc} : type == 7 ? int{AFG_FMod_Uforc} : int{AFG_PhMod_Uforc};
}

}  // namespace

// A field is filled only when it holds 0 and its control rejects 0. With a frequency control of 1
// .. 100 MHz, a 0 frequency takes the panel value in Hz, whereas a phase control that admits 0
// keeps the 0.
void FillUnsetFields(SignalRecord &r, const LimitsOf &limits, const std::function<double(int control)> &readTypeControl) {
  const auto fill = [&](double &value, int control, Unit unit) {
    if (value != 0 || Within(0, limits(LimitPanel::Type, control))) return;
    value = ToRecord(unit, readTypeControl(control));
  };
  for (const FieldBinding &f : FieldsOfType(r.type)) fill(FieldAt(r, f.offset), f.control, f.unit);
  // The modulation amplitude is not among the bindings. It is taken as the control reports it,
  // with no unit conversion and no limit test.
  if (r.type >= 6 && r.type <= 8 && r.amplitude == 0) r.amplitude = readTypeControl(ModAmplitudeControl(r.type));
}

// Checks run in a fixed order: channel offset, AWG block count, AWG mode, the type's bindings,
// then the rules of the kind. The first failure ends the check.
bool RecordWithinLimits(const SignalRecord &record, Channel ch, const LimitsOf &limits, std::size_t *badOffset) {
  const int type = record.type;
  if (type == kTypeNone) return true;
  const SignalRecord &r = record;
  const auto bad = [badOffset](std::size_t offset) {
    if (badOffset) *badOffset = offset;
    return false;
  };
  const auto check = [&](std::size_t offset, LimitPanel where, int control, Unit unit) {
    return Within(ToPanel(unit, FieldAt(r, offset)), limits(where, control));
  };
  const bool awg = ch == Channel::AWG;
  const int offsetCtrl = awg ? kAwgCtrls.OffsetSignInt : kAfgCtrls.OffsetSignInt;
  if (!check(kOffset, LimitPanel::Channel, offsetCtrl, U::Millivolt)) return bad(kOffset);
  // A count of 0 means not set and is skipped; any other count must be a whole number, whatever
  // the control reports.
  if (awg && r.p56 != 0) {
    ControlLimits blocks = limits(LimitPanel::Channel, CH_AWG_NumbKSamplDate);
    blocks.whole = true;
    if (!Within(r.p56, blocks)) return bad(k56);
  }
  // The "Режим" ring of the AWG channel shows the record's mode when its tab is shown.
  if (awg && type < kTypeWfe && !Within(r.auxMode, limits(LimitPanel::Channel, CH_AWG_KOEFFpr)))
    return bad(offsetof(SignalRecord, auxMode));
  for (const FieldBinding &f : FieldsOfType(type))
    if (!check(f.offset, LimitPanel::Type, f.control, f.unit)) return bad(f.offset);
  // The keying and the modulation kinds have no phase field, but the start sends the record's
  // phase: a record given its type holds 0 there, and only 0 is what the panel shows.
  if (!awg && (type == 1 || (type >= 6 && type <= 8)) && r.phase != 0) return bad(kPhase);
  switch (type) {
    // For type 1, p64 holds the keying period and its control shows 0.001 / p64, so a period of
    // 0.0001 s is checked as 10 (kHz). p72 must lie strictly between 0 and that period.
    case 1: {
      if (!check(k32, LimitPanel::Type, AFG_AM_SourceSext, U::Plain)) return bad(k32);
      if (r.p64 == 0) break;
      if (!(r.p64 > 0) || !Within(0.001 / r.p64, limits(LimitPanel::Type, AFG_AM_FamDate))) return bad(k64);
      if (!check(k80, LimitPanel::Type, AFG_AM_PamDate, U::Plain)) return bad(k80);
      // The pulse is the duty's part of the period.
      if (!(r.p72 > 0) || !(r.p72 < r.p64)) return bad(k72);
      break;
    }
    case 6:
    case 7:
    case 8: {
      // The amplitude must be above 0 even when the control admits 0, and it is compared as
      // stored, as FillUnsetFields stores it.
      if (!(r.amplitude > 0) || !check(kAmp, LimitPanel::Type, ModAmplitudeControl(type), U::Plain)) return bad(kAmp);
      break;
    }
    // Noise keeps its kind in the frequency field, checked against the kind ring, and a switch in
    // the phase field that only 0 or 1 passes.
    case 21:
      if (!check(kFreq, LimitPanel::Type, KRTZ_NOIS_TypeNois, U::Plain)) return bad(kFreq);
      if (r.phase != 0 && r.phase != 1) return bad(kPhase);
      break;
    default:
      break;
  }
  return true;
}

}  // namespace krtz
