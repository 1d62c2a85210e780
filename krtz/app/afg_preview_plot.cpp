// The preview graph of the AFG channel's current tab.
#include "afg_preview.h"
#include "channel_state.h"
#include "front_state.h"
#include "uikit/graph.h"
#include "uikit/uikit.h"

namespace krtz {

namespace {

constexpr int kPreviewColour = 0x00FF00;
constexpr int kEnvelopeColour = 0xFF0000;

// The x axis runs from 0 to count × step: 1000 samples at a step of 1e-6 give 0 .. 1e-3. The y
// axis is fixed to the preview's minimum and maximum rather than following the plotted data.
void SetAxes(int graphPanel, const AfgPreview &p) {
  SetAxisScalingMode(graphPanel, GRAF_GRAPH, VAL_XAXIS, VAL_MANUAL, 0.0, p.count * p.step);
  SetAxisScalingMode(graphPanel, GRAF_GRAPH, VAL_LEFT_YAXIS, VAL_MANUAL, p.minimum, p.maximum);
}

// The values go in with gain 1.0 and the given offset added, the first one at x = 0 and each next
// one a step further on. The plot handle comes back, and the caller keeps it only when it is above
// 0.
int Plot(int graphPanel, const double *values, const AfgPreview &p, double offset, int colour) {
  return PlotWaveform(graphPanel, GRAF_GRAPH, values, static_cast<std::size_t>(p.count), VAL_DOUBLE, 1.0, offset,
                      0.0, p.step, VAL_THIN_LINE, VAL_EMPTY_SQUARE, VAL_SOLID, 1, colour);
}

}  // namespace

int CalcSignalAFG(int graphPanel) {
  if (graphPanel <= 0) return -1;
  DeleteGraphPlot(graphPanel, GRAF_GRAPH, VAL_ALL_PLOTS, VAL_DELAYED_DRAW);
  // The plots were just deleted, so the old handle is cleared before a new plot can set it.
  LastPlotHandle = 0;
  const SignalRecord &record = SignalTableAFG[TabsAFG.currentSlot];
  std::vector<double> envelope;
  const AfgPreview p = ComputeAfgPreview(record, AfgSamples, envelope);
  if (!p.ok) {
    // Values with no drawable preview (a frequency, period or modulation time of 0) leave the
    // graph empty.
    AfgSamples.clear();
    RefreshGraph(graphPanel, GRAF_GRAPH);
    return -1;
  }
  SetAxes(graphPanel, p);
  // Only keying records get the envelope. It is drawn before the preview, so the preview samples
  // are plotted over it.
  if (p.keying) Plot(graphPanel, envelope.data(), p, p.envelopeOffset, kEnvelopeColour);
  const int handle = Plot(graphPanel, AfgSamples.data(), p, 0.0, kPreviewColour);
  if (handle > 0) LastPlotHandle = handle;
  SetAxes(graphPanel, p);
  RefreshGraph(graphPanel, GRAF_GRAPH);
  return 0;
}

}  // namespace krtz
