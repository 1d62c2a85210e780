// A byte input that holds less than it says: after `cut` bytes it fails (a read error) or ends
// (a file that shrank while it was read), for tests of readers that must stop cleanly.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "formats/byte_io.h"

namespace suite_test {

class CutInput : public formats::ByteInput {
 public:
  CutInput(std::string bytes, std::size_t cut, bool fails) : bytes_(std::move(bytes)), cut_(cut), fails_(fails) {}
  int64_t Size() override { return int64_t(bytes_.size()); }
  int64_t Read(void *dst, std::size_t n) override {
    if (fails_ && pos_ + n > cut_) return -1;
    n = std::min(n, std::min(cut_, bytes_.size()) - pos_);
    std::memcpy(dst, bytes_.data() + pos_, n);
    pos_ += n;
    return int64_t(n);
  }
  std::string Error() const override { return "Input/output error"; }

 private:
  std::string bytes_;
  std::size_t cut_, pos_ = 0;
  bool fails_;
};

}  // namespace suite_test
