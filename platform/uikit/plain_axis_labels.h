// Texts and places of a graph's axis tick labels (Qt-free).
#pragma once

#include <string>
#include <vector>

namespace graphplain {

// Values of the ticks of an axis from `first` to `last` in `divisions` equal steps, both ends
// included; a tick that lies within rounding noise of zero is exactly zero.
std::vector<double> AxisTicks(double first, double last, int divisions);

// Texts of tick values, the same in every locale ("0.0020532", "8.0012e-06"): the fewest
// significant digits, at least 4, with which every text reads its tick to a hundredth of the
// distance between ticks, so neighbouring ticks never read the same.
std::vector<std::string> AxisTickTexts(const std::vector<double> &values);

// Start of a label of `size` pixels centred on `centre` along an axis, moved inside 0 .. limit
// (a label as long as the room or longer starts at 0).
int AxisLabelStart(int centre, int size, int limit);

}  // namespace graphplain
