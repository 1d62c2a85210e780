// A module session on a fresh simulated carrier, for the tests of the sequences that talk to the
// module: every earlier session, injection and journal entry is dropped first, and the journal
// starts empty.
#pragma once

#include <gtest/gtest.h>

#include "vexnor_32.h"
#include "vexsim_control.h"

namespace krtz_test {

inline void OpenSimulatedModule(ViSession *session) {
  vexsim::ResetAll();
  vexsim::CarrierConfig config;
  ViSession carrier = 0;
  ASSERT_EQ(vexsim::OpenCarrier(config, &carrier), 0);
  ASSERT_EQ(vexnor_init(config.resourceName.c_str(), 1, 1, session), 0);
  ASSERT_EQ(vexnor_connect(*session, carrier, 1, 1, 1), 0);
  vexsim::ClearJournal();
}

}  // namespace krtz_test
