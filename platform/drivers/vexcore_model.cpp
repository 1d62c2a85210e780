/*
 * Answers the simulated carrier's attribute reads from its configuration. Resolve maps a session
 * to its carrier and resource name: a carrier session stands for itself, and a module session
 * stands for the carrier it points to. ReadSessionAttribute and ReadCarrierAttribute then take
 * that configuration, fill the caller's buffer and return 0, or return
 * VISA_STATUS_ATTR_NOT_SUPPORTED.
 */
#include "vexcore_model.h"

#include <algorithm>
#include <cstring>

namespace vexsim::vexcore {

namespace {

// Copies at most size - 1 bytes and always terminates the text. For example, a 70-character name
// with size 64 becomes 63 characters and a NUL.
void CopyText(const std::string &text, void *out, std::size_t size) {
  char *dst = static_cast<char *>(out);
  const std::size_t n = std::min(text.size(), size - 1);
  std::memcpy(dst, text.data(), n);
  dst[n] = '\0';
}

}  // namespace

// Carrier sessions are looked up before module sessions. A module whose carrier is no longer
// registered gives false, and the outputs are then left untouched.
bool Resolve(detail::Engine &e, ViSession s, const CarrierConfig *&carrier, std::string &resource) {
  if (const auto *c = e.FindCarrier(s)) {
    carrier = &c->config;
    resource = c->config.resourceName;
    return true;
  }
  if (const auto *m = e.FindModule(s)) {
    const auto *c = e.FindCarrier(m->state.carrier);
    if (!c) return false;
    carrier = &c->config;
    resource = m->state.resourceName;
    return true;
  }
  return false;
}

ViStatus ReadSessionAttribute(const CarrierConfig &carrier, const std::string &resource, ViAttr attribute,
                              void *value) {
  // GPIB-VXI counts as VXI, so the three address attributes answer on both interface types.
  const bool vxi = carrier.interfaceType == VI_INTF_VXI || carrier.interfaceType == VI_INTF_GPIB_VXI;
  switch (attribute) {
    case VI_ATTR_RSRC_NAME:
      // Longer resource names are cut to VI_RSRC_NAME_SIZE - 1 characters.
      CopyText(resource, value, VI_RSRC_NAME_SIZE);
      return 0;
    case VI_ATTR_INTF_TYPE: {
      // Written as a 16-bit value, so the caller's buffer must hold a uint16_t.
      const uint16_t v = carrier.interfaceType;
      std::memcpy(value, &v, sizeof v);
      return 0;
    }
    case VI_ATTR_MAINFRAME_LA:
    case VI_ATTR_VXI_LA:
    case VI_ATTR_SLOT: {
      if (!vxi) return VISA_STATUS_ATTR_NOT_SUPPORTED;
      // All three addresses are written as int16_t, whichever of them is asked for.
      const int16_t v = attribute == VI_ATTR_MAINFRAME_LA ? carrier.mainframeAddress
                        : attribute == VI_ATTR_VXI_LA     ? carrier.logicalAddress
                                                          : carrier.slot;
      std::memcpy(value, &v, sizeof v);
      return 0;
    }
    default:
      return VISA_STATUS_ATTR_NOT_SUPPORTED;
  }
}

ViStatus ReadCarrierAttribute(const CarrierConfig &carrier, uint32_t attribute, void *value) {
  if (attribute != VEXCORE_ATTR_MODEL_NAME) return VISA_STATUS_ATTR_NOT_SUPPORTED;
  CopyText(carrier.modelName, value, VEXCORE_TEXT_SIZE);
  return 0;
}

}  // namespace vexsim::vexcore
