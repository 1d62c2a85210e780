// Texts and places of a graph's axis tick labels.
#include "uikit/plain_axis_labels.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace graphplain {

std::vector<double> AxisTicks(double first, double last, int divisions) {
    std::vector<double> ticks;
    if (divisions < 1) divisions = 1;
    const double step = (last - first) / divisions;
    for (int k = 0; k <= divisions; ++k) {
        double v = first + (last - first) * k / divisions;
        // first + k * step misses zero by a rounding error; "-5.551e-17" would read as a value.
        if (std::fabs(v) < std::fabs(step) * 1e-9) v = 0.0;
        ticks.push_back(v);
    }
    return ticks;
}

namespace {

std::string Text(double v, int digits) {
    // A whole part of up to 6 digits is written out ("10", not "1e+01"), as printf's %g does.
    const double magnitude = std::fabs(v);
    if (magnitude >= 1 && magnitude < 1e6)
        digits = std::max(digits, static_cast<int>(std::floor(std::log10(magnitude))) + 1);
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, digits);
    return std::string(buf, r.ptr);
}

}  // namespace

std::vector<std::string> AxisTickTexts(const std::vector<double> &values) {
    std::vector<std::string> texts(values.size());
    // A label may be off its tick by a thousandth of the distance between ticks: neighbours read
    // apart, no label claims a value the axis does not reach, and no label carries the noise of a
    // rounded step ("8.001e-06" for 8.0006e-06 reads "8e-06").
    double step = 0;
    for (std::size_t i = 1; i < values.size(); ++i) {
        const double d = std::fabs(values[i] - values[i - 1]);
        if (d > 0 && (step == 0 || d < step)) step = d;
    }
    // 17 significant digits give back any double exactly.
    for (int digits = 1; digits <= 17; ++digits) {
        bool close = true;
        for (std::size_t i = 0; i < values.size(); ++i) {
            texts[i] = Text(values[i], digits);
            double read = 0;
            std::from_chars(texts[i].data(), texts[i].data() + texts[i].size(), read);
            close = close && std::fabs(read - values[i]) <= step * 0.001;
        }
        if (close) break;
    }
    return texts;
}

int AxisLabelStart(int centre, int size, int limit, int margin) {
    return std::max(margin, std::min(centre - size / 2, limit - margin - size));
}

}  // namespace graphplain
