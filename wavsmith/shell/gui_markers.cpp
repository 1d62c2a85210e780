// The marker tools of the main window: the five items of the marker toolbar (constant 0 and 1,
// inversion, the pulse-train panel, deletion), the pulse train of panel MARK, the marker zone
// selected by dragging over the marker displays or by a click on the whole-signal canvas, the
// zone rectangles and the limits of panel MARK.
//
// Every write into a track is announced for the written range only (MarkerSamplesChanged), and
// the redraw is posted as a view-only one, so the views read again just the changed blocks.
#include <algorithm>

#include "state/callbacks.h"
#include "state/handles.h"
#include "shell/marker_tools.h"
#include "shell/markers.h"
#include "shell/messages.h"
#include "state/signal_state.h"
#include "shell/signal_view.h"
#include "ui/wavsmith_uir.h"
#include "uikit/graph.h"
#include "uikit/uikit.h"

namespace wavsmith {

double MarkerZonaStart = 0.0;
double MarkerZonaEnd = 0.0;

namespace {

constexpr int kZoneColour = 0x0000FF;
// Mouse y (pixels from the top of the control) up to this belongs to marker 1, below to marker 2.
constexpr int kBandSplit = 45;

int BandOf(int y) { return y <= kBandSplit ? 0 : 1; }

void PostRedraw() { PostDeferredCall(RedrawFromScroll, ViewOnlyTag()); }

// The flags of both tracks cover the signal; false when the signal is beyond the storage.
bool TracksReady() { return EnsureMarkerCapacity(DateSignal.N); }

edit::Range Zone() { return marker::ZoneRange(MarkerZonaStart, MarkerZonaEnd, DateSignal.dt, DateSignal.N); }

// The track's summary is told of each written stretch while it is still in the cache.
marker::Written Announce(int track) {
  return [track](int64_t first, int64_t end) {
    MarkerSamplesChanged(track, static_cast<int>(first), static_cast<int>(end));
  };
}

void DrawZoneRectangles() {
  DeleteGraphPlot(panelMP, MP_GRAPH_2, VAL_ALL_PLOTS, VAL_DELAYED_DRAW);
  if (MasMarker[0].selected)
    PlotRectangle(panelMP, MP_GRAPH_2, MarkerZonaStart, 2.6, MarkerZonaEnd, 4.2, kZoneColour, kZoneColour);
  if (MasMarker[1].selected)
    PlotRectangle(panelMP, MP_GRAPH_2, MarkerZonaStart, -0.4, MarkerZonaEnd, 1.2, kZoneColour, kZoneColour);
  RefreshGraph(panelMP, MP_GRAPH_2);
}

// The start band's track alone, or both when the mouse is over the other band.
void SelectBands(int startBand, int band) {
  MasMarker[0].selected = startBand == 0 || band == 0 ? 1 : 0;
  MasMarker[1].selected = startBand == 1 || band == 1 ? 1 : 0;
}

void Mouse(int control, int *x, int *y) {
  *x = 0;
  *y = 0;
  GetRelativeMouseState(panelMP, control, x, y, nullptr, nullptr, nullptr);
}

int64_t IndexOfX(int x) {
  return marker::IndexOfX(WinStart, DateSignal.windowWidth, PlotWidthGraph2, DateSignal.dt, x);
}

// The drag on the marker displays: the band and the index of the press, the last index reached.
struct ZoneDrag {
  bool active = false;
  int startBand = 0;
  int64_t pressIndex = 0;
  int64_t lastIndex = 0;
};
ZoneDrag gZoneDrag;

// The whole-signal selection while the button is held.
struct AllDrag {
  bool active = false;
  int band = 0;
};
AllDrag gAllDrag;

// The zone while the drag goes on: as far as the mouse reached, kept inside the signal.
void ShowDragZone() {
  const marker::Zone z = marker::DragZone(gZoneDrag.pressIndex, gZoneDrag.lastIndex, DateSignal.N, DateSignal.dt);
  const int64_t a = std::min(gZoneDrag.pressIndex, gZoneDrag.lastIndex);
  MarkerZonaStart = std::max(0.0, std::min(static_cast<double>(a) * DateSignal.dt, z.end));
  MarkerZonaEnd = z.end;
  DrawZoneRectangles();
}

void ZoneDragMove() {
  int x = 0, y = 0;
  Mouse(MP_GRAPH_2, &x, &y);
  if (x <= 0) return;
  gZoneDrag.lastIndex = IndexOfX(x);
  SelectBands(gZoneDrag.startBand, BandOf(y));
  ShowDragZone();
}

void ZoneDragEnd() {
  ZoneDragMove();
  gZoneDrag.active = false;
  const marker::Zone z = marker::DragZone(gZoneDrag.pressIndex, gZoneDrag.lastIndex, DateSignal.N, DateSignal.dt);
  MarkerZonaStart = z.start;
  MarkerZonaEnd = z.end;
  DrawZoneRectangles();
  SetMarkerLimits();
}

void AllDragMove() {
  int x = 0, y = 0;
  Mouse(MP_CANVAS, &x, &y);
  if (x <= 0) return;
  SelectBands(gAllDrag.band, BandOf(y));
  DrawZoneRectangles();
}

void AllDragEnd() {
  DrawZoneRectangles();
  SetMarkerLimits();
}

bool IsMarkerDisplay(int control) {
  return control == MP_GRAPH_6 || control == MP_GRAPH_5 || control == MP_DIGGRAPH2 || control == MP_DIGGRAPH1 ||
         control == MP_GRAPH_2;
}

}  // namespace

void ClearMarkerSelection() { MasMarker[0].selected = MasMarker[1].selected = 0; }

void MarkerZona(int value) {
  if (TracksReady()) {
    const edit::Range r = Zone();
    for (int t = 0; t < 2; ++t)
      if (MasMarker[t].selected) marker::FillFlags(MasMarker[t].flags.data(), r, static_cast<int16_t>(value), Announce(t));
  }
  PostRedraw();
}

void SetMarkerLimits() {
  if (panelMARK <= 0) return;
  const marker::PulseLimits l = marker::Limits(MarkerZonaStart, MarkerZonaEnd, DateSignal.dt, DateSignal.T);
  SetCtrlAttribute(panelMARK, MARK_PERIOD_MARKER, ATTR_INCR_VALUE, l.increment);
  SetCtrlAttribute(panelMARK, MARK_PERIOD_MARKER, ATTR_MIN_VALUE, l.periodMin);
  SetCtrlAttribute(panelMARK, MARK_PERIOD_MARKER, ATTR_MAX_VALUE, l.periodMax);
  SetCtrlAttribute(panelMARK, MARK_DLINA_MARKER, ATTR_INCR_VALUE, l.increment);
  SetCtrlAttribute(panelMARK, MARK_DLINA_MARKER, ATTR_MIN_VALUE, l.lengthMin);
  SetCtrlAttribute(panelMARK, MARK_DLINA_MARKER, ATTR_MAX_VALUE, l.lengthMax);
}

int Callback0(int, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  SetSignalFormed(1);
  SetMarkersPresent(1);
  MarkerZona(0);
  return 0;
}

int Callback1(int, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  SetSignalFormed(1);
  SetMarkersPresent(1);
  MarkerZona(1);
  return 0;
}

int Callback2(int, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  SetSignalFormed(1);
  SetMarkersPresent(1);
  const bool ready = TracksReady();
  const edit::Range r = Zone();
  for (int t = 0; t < 2; ++t) {
    if (ready && MasMarker[t].selected) marker::InvertFlags(MasMarker[t].flags.data(), r, Announce(t));
    PostRedraw();
  }
  return 0;
}

int Callback3(int, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  SetSignalFormed(1);
  DisplayPanel(panelMARK);
  return 0;
}

int Callback4(int, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  SetSignalFormed(1);
  SetMarkersPresent(0);
  const bool ready = TracksReady();
  const edit::Range all = marker::ZoneRange(0.0, 0.0, DateSignal.dt, DateSignal.N);
  for (int t = 0; t < 2; ++t) {
    if (ready) marker::FillFlags(MasMarker[t].flags.data(), all, 0, Announce(t));
    ClearDigitalGraph(panelMP, MP_DIGGRAPH[t]);
  }
  PostRedraw();
  return 0;
}

int ColldakMarker(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  double P = 0, L = 0;
  GetCtrlVal(panel, MARK_PERIOD_MARKER, &P);
  GetCtrlVal(panel, MARK_DLINA_MARKER, &L);
  switch (marker::CheckPulse(P, L, DateSignal.dt)) {
    case marker::PulseCheck::kLengthOverPeriod: ShowEditorMessage(Msg::kPulseOverPeriod); return 0;
    case marker::PulseCheck::kPeriodTooShort: ShowEditorMessage(Msg::kPulsePeriodShort); return 0;
    case marker::PulseCheck::kLengthTooShort: ShowEditorMessage(Msg::kPulseLengthShort); return 0;
    case marker::PulseCheck::kOk: break;
  }
  MarkerZonaEnd = marker::TrimToPeriods(MarkerZonaStart, MarkerZonaEnd, P);
  DrawZoneRectangles();
  SetMarkersPresent(1);
  const bool ready = TracksReady();
  for (int t = 0; t < 2; ++t) {
    if (ready && MasMarker[t].selected) {
      MasMarker[t].pulsePeriod = P;
      MasMarker[t].pulseLength = L;
      marker::PulseTrain(MasMarker[t].flags.data(), DateSignal.N, MarkerZonaStart, MarkerZonaEnd, DateSignal.dt, P, L,
                         Announce(t));
    }
    PostRedraw();
  }
  return 0;
}

int CollbacGGrafDDD(int panel, int control, int event, void *, int, int) {
  if (panel != panelMP || !IsMarkerDisplay(control)) return 0;
  switch (event) {
    case EVENT_LEFT_CLICK: {
      int x = 0, y = 0;
      Mouse(MP_GRAPH_2, &x, &y);
      gZoneDrag.active = true;
      gZoneDrag.startBand = BandOf(y);
      MasMarker[0].selected = MasMarker[1].selected = 0;
      gZoneDrag.pressIndex = gZoneDrag.lastIndex = IndexOfX(x);
      SelectBands(gZoneDrag.startBand, gZoneDrag.startBand);
      ShowDragZone();
      break;
    }
    case EVENT_MOUSE_POINTER_MOVE:
      if (gZoneDrag.active) ZoneDragMove();
      break;
    case EVENT_LEFT_CLICK_UP:
      if (gZoneDrag.active) ZoneDragEnd();
      break;
    default: break;
  }
  return 0;
}

int CollbakMarkAll(int panel, int control, int event, void *, int, int) {
  if (panel != panelMP || (control != MP_TEXTMSG_6 && control != MP_CANVAS && control != MP_TEXTMSG_3)) return 0;
  switch (event) {
    case EVENT_LEFT_CLICK: {
      int x = 0, y = 0;
      Mouse(MP_CANVAS, &x, &y);
      const int k = BandOf(y);
      MarkerZonaStart = 0.0;
      MarkerZonaEnd = DateSignal.T;
      if (MasMarker[k].selected) {
        MarkerZonaEnd = 0.0;
        MasMarker[k].selected = 0;
        gAllDrag.active = false;
        AllDragEnd();
        break;
      }
      MasMarker[0].selected = MasMarker[1].selected = 0;
      gAllDrag.active = true;
      gAllDrag.band = k;
      AllDragMove();
      break;
    }
    case EVENT_MOUSE_POINTER_MOVE:
      if (gAllDrag.active) AllDragMove();
      break;
    case EVENT_LEFT_CLICK_UP:
      if (gAllDrag.active) {
        gAllDrag.active = false;
        AllDragMove();
        AllDragEnd();
      }
      break;
    default: break;
  }
  return 0;
}

}  // namespace wavsmith
