// Carrier driver: the one call the front panel makes on the carrier.
#pragma once

#include "visa_attr.h"

// Text attribute of the carrier that holds a module: its model name.
// Output: char[VEXCORE_TEXT_SIZE].
inline constexpr uint32_t VEXCORE_ATTR_MODEL_NAME = 0x3FFF0880u;
inline constexpr int VEXCORE_TEXT_SIZE = 64;

// Reads an attribute of the carrier of `session` (a module session or a
// carrier session). Unknown attributes give VISA_STATUS_ATTR_NOT_SUPPORTED.
extern "C" ViStatus vexcore_m_get_attribute(ViSession session, uint32_t attribute, void *value);
