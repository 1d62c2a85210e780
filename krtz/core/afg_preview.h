// The schematic preview of an AFG record: a fixed number of samples in blocks that show the
// kind's shape (carrier cycles, stepped amplitude, phase or frequency, modulation), not the
// module's true output.
#pragma once

#include <vector>

#include "channel_tables.h"

namespace krtz {

struct AfgPreview {
  bool ok = false;        // false: the record's values give no drawable preview
  int blocks = 10;        // K
  int blockLength = 720;  // L
  int count = 0;          // samples drawn (K x L)
  double step = 0;        // seconds per sample, rounded to 12 decimals
  double minimum = 0, maximum = 0;  // plot range, 20 % wider than the signal
  bool keying = false;    // amplitude keying: the envelope below is drawn first, in red
  double envelopeOffset = 0;  // where the envelope is drawn (e + r0)
};

// Fills `samples` (count + 100 values, count drawn, offset r0 included) and, for amplitude
// keying, `envelope` (count values of 0 or 1) from a record of type 0 .. 8.
AfgPreview ComputeAfgPreview(const SignalRecord &record, std::vector<double> &samples,
                             std::vector<double> &envelope);

}  // namespace krtz
