// The instrument table of the front panel (one row: the module the host opened), the list text
// of a row, and the display name of a session.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace krtz {

struct InstrumentRow {
  char resourceName[128];   // carrier resource name (empty in the row built at display)
  uint32_t carrierSession;  // 0 in that row
  uint32_t moduleSession;
  int16_t interfaceNumber;  // shown in I of MP; 0 in that row
  int16_t mainframeAddress;
  int16_t logicalAddress;
  int16_t slot;
  int16_t interfaceType;    // 6 TCPIP, 7 USB, others VXI
  int16_t mezzanine;
  char model[12];           // "КРТЗ"
};

inline constexpr int kInstrumentRows = 256;
inline constexpr int kNoSelectedRow = 1638;
inline constexpr uint32_t kDemoSessionLimit = 100;  // module sessions up to this name no module
// True for a demo session: no module stands behind it, and no driver call is made for it.
inline constexpr bool IsDemoSession(uint32_t session) { return session <= kDemoSessionLimit; }
inline constexpr const char *kModelText = "КРТЗ";

extern InstrumentRow InstrumentTable[kInstrumentRows];
extern int InstrumentCount;
extern uint32_t DriverSession;  // the current module session; initially 1 (demo)
extern int SelectedInstrRow;    // kNoSelectedRow = none

// The list-box text of a row: the model, interface number, mainframe address, logical
// address, slot and, last, the mezzanine number ("vexcase" for LAN, "usb" for USB carriers),
// in dark-blue left-aligned columns.
std::string FormatInstrItem(const InstrumentRow &row);

// Writes "<text>, мез.№ <mezzanine>" into out (capacity bytes, zero-terminated). The carrier
// text is cut, at a whole UTF-8 character, so that the suffix always fits.
void BuildDisplayName(char *out, std::size_t capacity, const char *text, int mezzanine);

// Range of a temperature reading of the module taken as real, in °C (the range of the main
// panel's temperature fields).
inline constexpr double kLowestTemperature = -100.0;
inline constexpr double kHighestTemperature = 200.0;

// What a temperature field shows for a reading: the reading, or not-a-number (an empty field)
// when the read failed (status < 0) or gave no plausible value (not a number, out of range), so
// that a failing sensor never looks like a reading.
double ShownTemperature(int status, double reading);

}  // namespace krtz
