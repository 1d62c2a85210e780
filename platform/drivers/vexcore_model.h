// The simulated carrier: which carrier a session stands on and what its attributes read.
//
// The exported calls in vexcore_32.cpp take injections, check pointers and write the journal;
// the functions here answer from the carrier's configuration. Tests may drive them directly.
#pragma once

#include <string>

#include "sim_engine.h"
#include "vexcore_32.h"

namespace vexsim::vexcore {

// The carrier a session stands on (itself for a carrier session) and the session's resource
// name; false for an unknown session.
bool Resolve(detail::Engine &e, ViSession s, const CarrierConfig *&carrier, std::string &resource);

// A session attribute (VI_ATTR_...) of a session on `carrier` with that resource name, written
// to value. The VXI addresses exist on VXI carriers only; other attributes give
// VISA_STATUS_ATTR_NOT_SUPPORTED.
ViStatus ReadSessionAttribute(const CarrierConfig &carrier, const std::string &resource, ViAttr attribute,
                              void *value);

// A carrier attribute (VEXCORE_ATTR_...) written to value.
ViStatus ReadCarrierAttribute(const CarrierConfig &carrier, uint32_t attribute, void *value);

}  // namespace vexsim::vexcore
