// Carrier driver and session attributes of the simulated instrument.
#include "vexcore_32.h"

#include <algorithm>
#include <cstring>

#include "sim_engine.h"

namespace {

using vexsim::detail::CallScope;
using vexsim::detail::Engine;

const char *AttributeName(ViAttr a) {
  switch (a) {
    case VI_ATTR_RSRC_NAME: return "VI_ATTR_RSRC_NAME";
    case VI_ATTR_INTF_TYPE: return "VI_ATTR_INTF_TYPE";
    case VI_ATTR_MAINFRAME_LA: return "VI_ATTR_MAINFRAME_LA";
    case VI_ATTR_VXI_LA: return "VI_ATTR_VXI_LA";
    case VI_ATTR_SLOT: return "VI_ATTR_SLOT";
    case VEXCORE_ATTR_MODEL_NAME: return "VEXCORE_ATTR_MODEL_NAME";
    default: return "unknown";
  }
}

void CopyText(const std::string &text, void *out, std::size_t size) {
  char *dst = static_cast<char *>(out);
  const std::size_t n = std::min(text.size(), size - 1);
  std::memcpy(dst, text.data(), n);
  dst[n] = '\0';
}

// The carrier a session stands on (itself for a carrier session) and the
// session's resource name; false for an unknown session.
bool Resolve(Engine &e, ViSession s, const vexsim::CarrierConfig *&carrier, std::string &resource) {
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

}  // namespace

extern "C" ViStatus viGetAttribute(ViSession session, ViAttr attribute, void *value) {
  const char *name = AttributeName(attribute);
  CallScope c("viGetAttribute", session, vexsim::detail::Args(name, vexsim::detail::Out{}), name);
  if (c.injectedError()) return c.Finish(c.injected());
  const vexsim::CarrierConfig *carrier = nullptr;
  std::string resource;
  if (!Resolve(c.engine(), session, carrier, resource)) return c.Finish(VISA_STATUS_INVALID_SESSION);
  if (!value) return c.Finish(VISA_STATUS_INVALID_POINTER);
  const bool vxi = carrier->interfaceType == VI_INTF_VXI || carrier->interfaceType == VI_INTF_GPIB_VXI;
  switch (attribute) {
    case VI_ATTR_RSRC_NAME:
      CopyText(resource, value, VI_RSRC_NAME_SIZE);
      return c.Finish(0);
    case VI_ATTR_INTF_TYPE: {
      const uint16_t v = carrier->interfaceType;
      std::memcpy(value, &v, sizeof v);
      return c.Finish(0);
    }
    case VI_ATTR_MAINFRAME_LA:
    case VI_ATTR_VXI_LA:
    case VI_ATTR_SLOT: {
      if (!vxi) return c.Finish(VISA_STATUS_ATTR_NOT_SUPPORTED);
      const int16_t v = attribute == VI_ATTR_MAINFRAME_LA ? carrier->mainframeAddress
                        : attribute == VI_ATTR_VXI_LA     ? carrier->logicalAddress
                                                          : carrier->slot;
      std::memcpy(value, &v, sizeof v);
      return c.Finish(0);
    }
    default:
      return c.Finish(VISA_STATUS_ATTR_NOT_SUPPORTED);
  }
}

extern "C" ViStatus vexcore_m_get_attribute(ViSession session, uint32_t attribute, void *value) {
  const char *name = AttributeName(attribute);
  CallScope c("vexcore_m_get_attribute", session, vexsim::detail::Args(name, vexsim::detail::Out{}),
              name);
  if (c.injectedError()) return c.Finish(c.injected());
  const vexsim::CarrierConfig *carrier = nullptr;
  std::string resource;
  if (!Resolve(c.engine(), session, carrier, resource)) return c.Finish(VISA_STATUS_INVALID_SESSION);
  if (!value) return c.Finish(VISA_STATUS_INVALID_POINTER);
  if (attribute != VEXCORE_ATTR_MODEL_NAME) return c.Finish(VISA_STATUS_ATTR_NOT_SUPPORTED);
  CopyText(carrier->modelName, value, VEXCORE_TEXT_SIZE);
  return c.Finish(0);
}
