// Which record field each control of a type panel shows, in which unit: the tables behind the
// per-type handlers, and the rule by which a handler fills the panel from a record or a fresh
// record from the panel.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "channel_tables.h"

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

// The handler rule for one record: a record that was just given its type takes every field that
// is 0 from the panel (converted to the record unit); any other record shows its fields on the
// panel, zeros included, so a legitimate 0 (phase, delay) survives showing the record again.
void ApplyFields(SignalRecord &record, const std::vector<FieldBinding> &fields, bool fresh,
                 const std::function<double(int control)> &readControl,
                 const std::function<void(int control, double value)> &showControl);

}  // namespace krtz
