// Texts and places of a graph's axis tick labels (Qt-free).
#pragma once

#include <string>
#include <vector>

namespace graphplain {

// Values of the ticks of an axis from `first` to `last` in `divisions` equal steps, both ends
// included; a tick that lies within rounding noise of zero is exactly zero.
std::vector<double> AxisTicks(double first, double last, int divisions);

// Texts of tick values, the same in every locale ("0.0020532", "8.192e-06", "2e-06"): the fewest
// significant digits with which every text reads its tick to a thousandth of the distance
// between ticks, so neighbouring ticks never read the same and a tick that is off a round value
// by less than that (an end computed from a rounded step) reads as the round value.
std::vector<std::string> AxisTickTexts(const std::vector<double> &values);

// Start of a label of `size` pixels centred on `centre` along an axis, moved inside
// margin .. limit - margin (a label as long as the room or longer starts at the margin).
int AxisLabelStart(int centre, int size, int limit, int margin = 0);

}  // namespace graphplain
