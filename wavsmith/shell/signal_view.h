// The signal view of the main window: the main graph (the visible window), the overview (the
// whole signal with a frame around the window), the marker views, the two scroll bars beside the
// main graph, the discrete-points display and the zoom tools.
//
// Redraws. RedrawFromScroll places the window and the Y range at once and leaves the plotting to
// one deferred pass that runs after the current batch of deferred calls: however many redraws are
// posted in one event, the graphs are plotted once. Every graph draws from per-column envelopes
// read from the summaries the signal and the marker tracks keep (state/signal_state.h); no graph
// copies the samples, and no redraw reads more than the summaries' blocks unless the signal
// changed. A redraw posted with ViewOnlyTag() as its data says that nothing but the window, the Y
// range or the colours changed, or that the edit was announced with SignalSamplesChanged or
// MarkerSamplesChanged; every other redraw (the editor's edits post WholeSignalTag(),
// state/callbacks.h) counts as a change of the whole signal, which is then summarised anew in one pass.
#pragma once

#include <cstddef>
#include <cstdint>

#include "shell/gui_scrollbar.h"

namespace wavsmith {

// The zone of the main graph and the zone tool (kept by the pointer tools).
extern double ZonaStart, ZonaEnd;
extern int32_t ZonaTool;

// Control ids of the two scroll bars on the main window (0 until start-up made them).
extern int HScrollBar, VScrollBar;

// Scroll state of the view, written here only.
extern int32_t HScrollPending, VScrollPending, HPosPrev, LastScrollCode;
// The last scroll step counts as a plain redraw (as after a plot).
void ForgetLastScroll();

// Marker flags of track 0 or 1 (MasMarker), *count of them, or nullptr when the track is empty
// (the signal has no markers).
const uint16_t *MarkerTrackFlags(int track, std::size_t *count);

// Callback data of redraws that change only the window, the Y range or the colours.
void *ViewOnlyTag();

// Owner callbacks of the two scroll bars.
int HorizScrollCallback(int panel, int control, int event, void *callbackData, int value, int *valuePtr);
int VertScrollCallback(int panel, int control, int event, void *callbackData, int value, int *valuePtr);
// Deferred steps of the horizontal bar.
void ScrollStepForward(void *callbackData);
void ScrollStepBack(void *callbackData);
void ScrollTrackClick(void *callbackData);

// PlotSignalView, which replots the view now, is declared with the operations other parts call
// (state/callbacks.h).
// The main graph with a zone being marked from `from` to `to` (s) instead of the marked one.
void PlotZonePreview(double from, double to);
// Runs a plot that RedrawFromScroll left pending (tests, and callers that need the graphs now).
void FlushSignalView();
void MasschtabY();
// Both graph cursors of the main graph to the sample nearest to them, inside the shown range
// (used while the cursors are free).
void SnapGraphCursors();

// Zoom tools: a left click at (x, y) pixels from the top-left of the main graph's plot area, or a
// right click, while a zoom tool is on; ZoomAtClick reads the mouse over the main graph.
void ZoomAtPoint(int x, int y, bool rightButton);
void ZoomAtClick();
void ResetMasschtab();

// Work done by the view since start (tests and benchmarks): passes over the whole signal to
// summarise it, envelopes of the window and of the overview read from the summary, plots, and
// marker graphs plotted anew (the digital views of the window, the whole-track views).
struct SignalViewStats {
  long signalScans = 0;
  long windowEnvelopes = 0;
  long overviewEnvelopes = 0;
  long plots = 0;
  long markerWindowPlots = 0;
  long markerTrackPlots = 0;
};
SignalViewStats GetSignalViewStats();

}  // namespace wavsmith
