/*
 * Keeps the main graph's view as process-wide globals, with setters that change them alongside
 * DateSignal's window fields. ViewFollowsLength resets the window to a new length, and
 * ShowWholeSignal widens it to the whole signal through SetWindowWidth and ShowWindow. ApplySwing
 * derives a symmetric Y range. UpdateDiscreteSteps derives column time and row volts from what the
 * other setters left.
 */
#include "state/view_state.h"

#include "state/signal_state.h"

namespace wavsmith {

int32_t WinStart = 0;
double Razmax = 0;
double DiapazonY = 0;
double MinY = 0;
double MaxY = 0;
int32_t PlotWidth = 0;
int32_t PlotHeight = 0;
int32_t ScrollHMax = 0;
int32_t ScrollVMax = 0;
int32_t GraphLeft = 0;
int32_t GraphTop = 0;
int32_t SignalPlotHandle = 0;

int32_t GrafMode = 0;
int32_t KursorMode = 0;
int32_t ShowDiskrety = 0;
int32_t ZonaExists = 0;

void ViewFollowsLength(uint32_t N, double T) {
  // A duration T = 1.5 gives a columnTime of 0.002.
  DateSignal.columnTime = T / 750.0;
  DateSignal.windowStart = 0.0;
  DateSignal.windowEnd = T;
  DateSignal.windowWidth = T;
  DateSignal.visiblePoints = static_cast<int32_t>(N);
  WinStart = 0;
  // The scroll range becomes the point count, and WinStart returns to 0.
  ScrollHMax = static_cast<int32_t>(N);
}

void ShowWholeSignal() {
  SetWindowWidth(DateSignal.T, static_cast<int32_t>(DateSignal.N));
  ShowWindow(0, 0, DateSignal.T, 0);
}

void SetWindowWidth(double width, int32_t visiblePoints) {
  DateSignal.windowWidth = width;
  DateSignal.visiblePoints = visiblePoints;
}

void ShowWindow(int32_t winStart, double windowStart, double windowEnd, int32_t hScrollPos) {
  WinStart = winStart;
  DateSignal.windowStart = windowStart;
  DateSignal.windowEnd = windowEnd;
  DateSignal.hScrollPos = hScrollPos;
}

void SetHScrollPos(int32_t pos) { DateSignal.hScrollPos = pos; }
void SetVScrollPos(int32_t pos) { DateSignal.vScrollPos = pos; }

void SetYRange(double diapazonY, double minY, double maxY) {
  DiapazonY = diapazonY;
  MinY = minY;
  MaxY = maxY;
}

void ApplySwing(double razmax) {
  Razmax = razmax;
  DiapazonY = Razmax;
  // A swing of 4 gives DiapazonY 4, MinY -2 and MaxY 2.
  MinY = -DiapazonY / 2;
  MaxY = DiapazonY / 2;
}

void UpdateDiscreteSteps() {
  // Call this after the window width and the Y range are set, because it reads both.
  DateSignal.columnTime = DateSignal.windowWidth / 750;
  DateSignal.rowVolts = DiapazonY / 387;
}

void SetPlotArea(int32_t width, int32_t height) {
  PlotWidth = width;
  PlotHeight = height;
}

void SetGraphPlace(int32_t left, int32_t top) {
  GraphLeft = left;
  GraphTop = top;
}

void SetScrollRanges(int32_t hMax, int32_t vMax) {
  ScrollHMax = hMax;
  ScrollVMax = vMax;
}

void SetSignalPlotHandle(int32_t handle) { SignalPlotHandle = handle; }

void SetGrafMode(int32_t mode) { GrafMode = mode; }
void SetKursorMode(int32_t mode) { KursorMode = mode; }
void SetShowDiskrety(int32_t on) { ShowDiskrety = on; }
void SetZonaExists(int32_t exists) { ZonaExists = exists; }

}  // namespace wavsmith
