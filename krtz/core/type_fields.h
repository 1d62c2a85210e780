// Which record field each control of a type panel shows, in which unit: the tables behind the
// per-type handlers, and the rule by which a handler fills the panel from a record or a fresh
// record from the panel.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "channel_tables.h"
#include "signal_tabs.h"

namespace krtz {

enum class Unit {
  Plain,       // as stored
  Millivolt,   // panel mV, record V
  Megahertz,   // panel MHz, record Hz
  Kilohertz,   // panel kHz, record Hz
};

double ToPanel(Unit unit, double recordValue);
double ToRecord(Unit unit, double panelValue);

// One field of the record and the control of the type panel that shows it.
struct FieldBinding {
  std::size_t offset;  // byte offset of the double in SignalRecord
  int control;         // control id on the type panel of the type
  Unit unit;
};

// The fields of a type in the order its handler treats them; empty for a type without a
// handler (9 .. 14, the file types, none). The amplitude of the modulation kinds (6, 7, 8) and
// the keying values of type 1 are handled apart and are not listed.
const std::vector<FieldBinding> &FieldsOfType(int type);

// Whether the type has a handler (0 .. 8 and 15 .. 22).
bool HasTypeHandler(int type);

double &FieldAt(SignalRecord &record, std::size_t offset);
double FieldAt(const SignalRecord &record, std::size_t offset);

// The handler rule for one record: a record that was just given its type takes every field that
// is 0 from the panel (converted to the record unit); any other record shows its fields on the
// panel, zeros included, so a legitimate 0 (phase, delay) survives showing the record again.
void ApplyFields(SignalRecord &record, const std::vector<FieldBinding> &fields, bool fresh,
                 const std::function<double(int control)> &readControl,
                 const std::function<void(int control, double value)> &showControl);

// A record field that holds a whole number (a length in blocks, a noise kind): its value when it
// is a whole number from lo to hi, else `otherwise` (a damaged value is never cast blindly).
int WholeField(double value, int lo, int hi, int otherwise);

// Limits of a control (in the panel's unit); `whole` for rings and integer controls, whose
// values are whole numbers.
struct ControlLimits {
  double min = 0, max = 0;
  bool whole = false;
};
// Where a control lies: on the type panel of the record's type (in its channel) or on the
// channel panel.
enum class LimitPanel { Type, Channel };
using LimitsOf = std::function<ControlLimits(LimitPanel where, int control)>;

// The record's rule that a field holding 0 is not set yet: a 0 that the field's control does not
// admit (a frequency, a modulation time, a modulation amplitude) takes the control's value on the
// type panel, converted to the record's unit, as showing the type panel takes it. Used on records
// read from a table file before they are checked.
void FillUnsetFields(SignalRecord &record, const LimitsOf &limits, const std::function<double(int control)> &readTypeControl);

// Whether every value of a record that its channel's panels show and its start sends lies
// within the limits of its control: the offset, the fields of the type, the amplitude of the
// modulation kinds (above 0), the keying of type 1 (a period of 0 is not set yet: the keying
// panel fills it when shown), the noise kind and switch, and the AWG's length in blocks (0 = not
// set yet). A "none" record and the file types' own fields pass.
// On false *badOffset names the first field outside.
bool RecordWithinLimits(const SignalRecord &record, Channel ch, const LimitsOf &limits,
                        std::size_t *badOffset = nullptr);

}  // namespace krtz
