/*
 * Defines the instrument globals, with the driver session starting at 1, which IsDemoSession
 * counts as demo, and no row selected, and builds the texts shown for an instrument: a row's
 * list-box line, a temperature field's value and a bounded display name.
 */
#include "instruments.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <limits>

#include "ui/krtz_uir.h"

namespace krtz {

InstrumentRow InstrumentTable[kInstrumentRows] = {};
int InstrumentCount = 0;
uint32_t DriverSession = 1;
int SelectedInstrRow = kNoSelectedRow;

std::string FormatInstrItem(const InstrumentRow &row) {
  char last[16];
  if (row.interfaceType == 6)
    std::snprintf(last, sizeof last, "vexcase");
  else if (row.interfaceType == 7)
    std::snprintf(last, sizeof last, "usb");
  else
    std::snprintf(last, sizeof last, "%d", row.mezzanine);
  // model is 12 bytes with no guaranteed terminator, so %s reads a zeroed 13-byte copy.
  char model[sizeof row.model + 1] = {};
  std::memcpy(model, row.model, sizeof row.model);
  char text[256];
  const int *x = kInstrListColumns;
  std::snprintf(text, sizeof text, "\033fg000080\033p%dl%s\033p%dl%i\033p%dl%i\033p%dl%i\033p%dl%i\033p%dl%s", x[0],
                model, x[1], row.interfaceNumber, x[2], row.mainframeAddress, x[3], row.logicalAddress, x[4],
                row.slot, x[5], last);
  return text;
}

double ShownTemperature(int status, double reading) {
  const bool plausible = reading >= kLowestTemperature && reading <= kHighestTemperature;  // false for NaN
  return status >= 0 && plausible ? reading : std::numeric_limits<double>::quiet_NaN();
}

void BuildDisplayName(char *out, std::size_t capacity, const char *text, int mezzanine) {
  if (out == nullptr || capacity == 0) return;
  char suffix[32];
  const int suffixLength = std::snprintf(suffix, sizeof suffix, ", мез.№ %d", mezzanine);
  if (text == nullptr) text = "";
  std::size_t room = capacity - 1;
  std::size_t keep = std::strlen(text);
  const std::size_t needed = static_cast<std::size_t>(suffixLength);
  // Example: capacity 20, mezzanine 3: the suffix is 14 bytes and room 19, so at most 5 text bytes
  // stay; with "КРТЗ" the fifth byte sits inside the third letter and the loop below steps back to
  // 4.
  keep = needed >= room ? 0 : std::min(keep, room - needed);
  // Do not cut a multi-byte character: step back over continuation bytes.
  while (keep > 0 && keep < std::strlen(text) && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) --keep;
  std::memcpy(out, text, keep);
  std::size_t n = keep;
  // If the suffix needs all of room or more, no text is kept and the suffix is cut at room bytes.
  for (int i = 0; i < suffixLength && n < room; ++i) out[n++] = suffix[i];
  out[n] = '\0';
}

}  // namespace krtz
