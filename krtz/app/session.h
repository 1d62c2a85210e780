// The session handle that krtz_init gives the host.
#pragma once

#include <cstdint>

namespace krtz {

struct KrtzSession {
  uint32_t driverSession;    // module session opened by vexnor_init
  int32_t mainframeAddress;  // VXI only, else 0
  int32_t slot;              // VXI only, else 0
  int32_t mezzanine;         // m_num of krtz_init
  int32_t logicalAddress;    // VXI only, else 0
  int32_t interfaceType;     // 2 VXI, 3 GPIB-VXI, 6 TCPIP, 7 USB, other values accepted
  char displayName[128];     // carrier text followed by ", мез.№ <m_num>"
  int16_t displayed;         // 1 while krtz_display runs its loop
  int32_t hostPanel;         // the host's panel handle, 0 = none
};

// True while `handle` is a session that krtz_init gave out and krtz_display has not freed.
bool IsLiveSession(const void *handle);

}  // namespace krtz
