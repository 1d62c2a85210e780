// View state of the main graph: the visible window and the scroll positions (fields of the state
// record, so a ".cmn" file carries them), the Y range, the graph's geometry, the plotted curve and
// the pointer tool. Defined and written only in shell/view_state.cpp; every other part reads the
// globals and changes them through the operations below.
#pragma once

#include <cstdint>

namespace wavsmith {

extern int32_t WinStart;   // first visible sample
extern double Razmax;      // swing of the signal, V
extern double DiapazonY;   // visible Y span, V
extern double MinY;
extern double MaxY;
extern int32_t PlotWidth;  // plot area of the main graph, pixels
extern int32_t PlotHeight;
extern int32_t ScrollHMax;  // range of the horizontal scroll bar
extern int32_t ScrollVMax;  // range of the vertical scroll bar
extern int32_t GraphLeft;   // main graph on its panel, pixels
extern int32_t GraphTop;
extern int32_t SignalPlotHandle;  // the window's curve on the main graph; 0 when none is plotted

// Pointer tool and display flags of the main graph.
extern int32_t GrafMode;      // a GrafModeValue (state/signal_state.h)
extern int32_t KursorMode;    // 1: the graph cursors stay on the signal
extern int32_t ShowDiskrety;  // 1: the discrete points are shown
extern int32_t ZonaExists;    // 1: a zone is marked

// The whole signal of N points over T seconds visible: window, column time, first sample and
// the horizontal bar's range (N). The horizontal bar's position is left as it is.
void ViewFollowsLength(uint32_t N, double T);
// The whole signal visible at the current length, the horizontal bar at 0.
void ShowWholeSignal();
// The window's width (s) and the samples it holds.
void SetWindowWidth(double width, int32_t visiblePoints);
// The window placed: first sample, its start and end (s) and the horizontal bar's position.
void ShowWindow(int32_t winStart, double windowStart, double windowEnd, int32_t hScrollPos);
void SetHScrollPos(int32_t pos);
void SetVScrollPos(int32_t pos);
// The visible Y span and range; the vertical bar's position is set apart (SetVScrollPos).
void SetYRange(double diapazonY, double minY, double maxY);
// The swing: Razmax, DiapazonY and the symmetric Y range.
void ApplySwing(double razmax);
// The steps the discrete-points display draws with: column time (window / 750) and row volts
// (Y span / 387).
void UpdateDiscreteSteps();
// Geometry of the main graph as start-up measured it.
void SetPlotArea(int32_t width, int32_t height);
void SetGraphPlace(int32_t left, int32_t top);
void SetScrollRanges(int32_t hMax, int32_t vMax);
void SetSignalPlotHandle(int32_t handle);

void SetGrafMode(int32_t mode);
void SetKursorMode(int32_t mode);
void SetShowDiskrety(int32_t on);
void SetZonaExists(int32_t exists);

}  // namespace wavsmith
