// Exported calls of the simulated carrier driver and of the session attributes: each takes a
// pending injection, checks its session and pointer, answers from the carrier model
// (vexcore_model.h) and records itself in the journal.
#include "vexcore_32.h"

#include "sim_engine.h"
#include "vexcore_model.h"

namespace {

using vexsim::detail::CallScope;

// The name is both the journal's argument and the injection detail key; every unlisted attribute
// shares "unknown".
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

}  // namespace

extern "C" ViStatus viGetAttribute(ViSession session, ViAttr attribute, void *value) {
  const char *name = AttributeName(attribute);
  CallScope c("viGetAttribute", session, vexsim::detail::Args(name, vexsim::detail::Out{}), name);
  // An injected error returns before the session and pointer checks, so a caller gets it even with
  // a bad session or a null value; an injected warning is applied by Finish only to a successful
  // read.
  if (c.injectedError()) return c.Finish(c.injected());
  const vexsim::CarrierConfig *carrier = nullptr;
  std::string resource;
  if (!vexsim::vexcore::Resolve(c.engine(), session, carrier, resource))
    return c.Finish(VISA_STATUS_INVALID_SESSION);
  // The session is checked first, so a bad session with a null value reports the session.
  if (!value) return c.Finish(VISA_STATUS_INVALID_POINTER);
  return c.Finish(vexsim::vexcore::ReadSessionAttribute(*carrier, resource, attribute, value));
}

extern "C" ViStatus vexcore_m_get_attribute(ViSession session, uint32_t attribute, void *value) {
  const char *name = AttributeName(attribute);
  CallScope c("vexcore_m_get_attribute", session, vexsim::detail::Args(name, vexsim::detail::Out{}),
              name);
  if (c.injectedError()) return c.Finish(c.injected());
  const vexsim::CarrierConfig *carrier = nullptr;
  std::string resource;
  if (!vexsim::vexcore::Resolve(c.engine(), session, carrier, resource))
    return c.Finish(VISA_STATUS_INVALID_SESSION);
  if (!value) return c.Finish(VISA_STATUS_INVALID_POINTER);
  // Unlike viGetAttribute, the answer comes from the carrier configuration alone, without the
  // session's resource.
  return c.Finish(vexsim::vexcore::ReadCarrierAttribute(*carrier, attribute, value));
}
