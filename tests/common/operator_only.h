// The GUI test programs run with the run-time's operator-only switch on (their main turns it
// on): operating a hidden panel, a hidden control or a dimmed item fails the test. A test that
// checks such a refusal holds an ExpectRefusals while it operates: the refusals are collected
// instead of failing the test, and the switch fails tests again when it goes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "uikit/uikit.h"

namespace suite_test {

struct ExpectRefusals {
  std::vector<std::string> refused;
  ExpectRefusals() {
    SetOperatorOnly(true, [this](const std::string &why) { refused.push_back(why); });
  }
  ~ExpectRefusals() {
    SetOperatorOnly(true, [](const std::string &why) { ADD_FAILURE() << "an operator cannot do this: " << why; });
  }
  ExpectRefusals(const ExpectRefusals &) = delete;
  ExpectRefusals &operator=(const ExpectRefusals &) = delete;
};

}  // namespace suite_test
