// The graph of a channel tab: draws the work buffer AwgSamples (the AWG record or the AFG
// preview) with the plot range and step left by the synthesis.
#include <algorithm>
#include <cmath>

#include "channel_state.h"
#include "front_state.h"
#include "uikit/graph.h"

namespace krtz {

int PlotCountAWG = 0;
double PlotStepAWG = 0, PlotMinAWG = 0, PlotMaxAWG = 0;

namespace {

constexpr int kPlotColour = 0x00FF00;

// Samples the plot may show: never more than the buffer holds.
std::size_t PlotCount() {
  if (PlotCountAWG <= 0) return 0;
  return std::min(static_cast<std::size_t>(PlotCountAWG), AwgSamples.size());
}

void SetAxes(int graphPanel) {
  const double width = static_cast<double>(PlotCount()) * PlotStepAWG;
  // A range the axis cannot show (empty or not finite) keeps the axis as it was.
  if (std::isfinite(width) && width > 0)
    SetAxisScalingMode(graphPanel, GRAF_GRAPH, VAL_XAXIS, VAL_MANUAL, 0.0, width);
  if (std::isfinite(PlotMinAWG) && std::isfinite(PlotMaxAWG) && PlotMaxAWG > PlotMinAWG)
    SetAxisScalingMode(graphPanel, GRAF_GRAPH, VAL_LEFT_YAXIS, VAL_MANUAL, PlotMinAWG, PlotMaxAWG);
}

}  // namespace

void PlotSignal(int scaleOnly, int graphPanel, int deletePrevious, double yOffset) {
  if (graphPanel <= 0) return;
  SetAxes(graphPanel);
  if (scaleOnly) return;
  if (deletePrevious && LastPlotHandle > 0) DeleteGraphPlot(graphPanel, GRAF_GRAPH, VAL_ALL_PLOTS, VAL_DELAYED_DRAW);
  const std::size_t count = PlotCount();
  if (count > 0) {
    const int handle = PlotWaveform(graphPanel, GRAF_GRAPH, AwgSamples.data(), count, VAL_DOUBLE, 1.0, yOffset, 0.0,
                                    PlotStepAWG, VAL_THIN_LINE, VAL_EMPTY_SQUARE, VAL_SOLID, 1, kPlotColour);
    if (handle > 0) LastPlotHandle = handle;
  }
  SetAxes(graphPanel);
  RefreshGraph(graphPanel, GRAF_GRAPH);
}

}  // namespace krtz
