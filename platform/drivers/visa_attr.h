// Session attributes of the instrument I/O layer, as far as this system reads
// them: one call, viGetAttribute, on a carrier session (opened by the host)
// or on a module session (opened by vexnor_init).
//
// Attribute values and their output types:
//   VI_ATTR_RSRC_NAME     char[VI_RSRC_NAME_SIZE]  resource name text
//   VI_ATTR_INTF_TYPE     uint16_t                 2 VXI, 3 GPIB-VXI, 6 TCPIP, 7 USB
//   VI_ATTR_MAINFRAME_LA  int16_t                  VXI only
//   VI_ATTR_VXI_LA        int16_t                  VXI only
//   VI_ATTR_SLOT          int16_t                  VXI only
// Statuses: 0 success, negative error, positive warning; their texts come
// from vexnor_error_message.
#pragma once

#include <cstdint>

typedef uint32_t ViSession;
typedef int32_t ViStatus;
typedef uint32_t ViAttr;

enum : ViAttr {
  VI_ATTR_RSRC_NAME = 0x0A01,
  VI_ATTR_INTF_TYPE = 0x0A02,
  VI_ATTR_MAINFRAME_LA = 0x0A03,
  VI_ATTR_VXI_LA = 0x0A04,
  VI_ATTR_SLOT = 0x0A05,
};

enum : uint16_t {
  VI_INTF_VXI = 2,
  VI_INTF_GPIB_VXI = 3,
  VI_INTF_TCPIP = 6,
  VI_INTF_USB = 7,
};

// Size of the buffer VI_ATTR_RSRC_NAME writes into, zero byte included.
inline constexpr int VI_RSRC_NAME_SIZE = 256;

// Statuses of viGetAttribute.
inline constexpr ViStatus VISA_STATUS_INVALID_SESSION = static_cast<ViStatus>(0xBFFE0001u);
inline constexpr ViStatus VISA_STATUS_ATTR_NOT_SUPPORTED = static_cast<ViStatus>(0xBFFE0002u);
inline constexpr ViStatus VISA_STATUS_INVALID_POINTER = static_cast<ViStatus>(0xBFFE0003u);

extern "C" ViStatus viGetAttribute(ViSession session, ViAttr attribute, void *value);
