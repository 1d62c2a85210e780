// The zone menu of the main graph (delete, copy, paste, zone to a new component), the deletion
// of the whole signal, and the two direct sample editors: the typed mouse coordinates of the
// main toolbar and the data-correction panel.
#include <algorithm>
#include <cmath>
#include <new>

#include "composer/gui_composer.h"
#include "state/callbacks.h"
#include "state/handles.h"
#include "shell/messages.h"
#include "shell/pointer_tools.h"
#include "shell/shell.h"
#include "state/signal_state.h"
#include "shell/signal_view.h"
#include "ui/wavsmith_uir.h"
#include "uikit/graph.h"
#include "uikit/uikit.h"

namespace wavsmith {

std::vector<double> BufZona;
int32_t BufZonaLen = 0;

void EmptyZoneClipboard() { BufZonaLen = 0; }

namespace {

// The paste item follows copy (on) and delete or a new zone tool (off).
bool gPasteEnabled = false;

void DimItem(int item, bool dimmed) { SetMenuBarAttribute(menubar2, item, ATTR_DIMMED, dimmed ? 1 : 0); }

// The zone's first and last sample, inside the signal.
void ZoneIndices(int64_t *s, int64_t *e) {
  *s = edit::ClampIndex(std::min(ZonaStartIdx, ZonaEndIdx), DateSignal.N);
  *e = edit::ClampIndex(std::max(ZonaStartIdx, ZonaEndIdx), DateSignal.N);
}

void ZoneDelete() {
  int64_t s = 0, e = 0;
  ZoneIndices(&s, &e);
  if (!EnsureSignalCapacity(DateSignal.N)) return;
  const edit::Range r = edit::DeleteZone(MasSignal.data(), DateSignal.N, s, e, AnnounceSignal);
  gPasteEnabled = false;
  ClearZone();
  SignalEditedAnnounced(r);
}

bool ZoneCopy() {
  int64_t s = 0, e = 0;
  ZoneIndices(&s, &e);
  if (!EnsureSignalCapacity(DateSignal.N)) return false;
  try {
    BufZona = edit::CopyZone(MasSignal.data(), DateSignal.N, s, e);
  } catch (const std::bad_alloc &) {
    BufZona.clear();
    BufZonaLen = 0;
    ShowEditorMessage(Msg::kNoMemory);
    UpdateZoneMenu();
    return false;
  }
  BufZonaLen = static_cast<int32_t>(BufZona.size());
  return true;
}

void ZonePaste() {
  int64_t s = 0, e = 0;
  ZoneIndices(&s, &e);
  const std::size_t length = std::min(BufZona.size(), static_cast<std::size_t>(std::max(BufZonaLen, 0)));
  if (length == 0 || !EnsureSignalCapacity(DateSignal.N)) return;
  const edit::Range r = edit::PasteZone(MasSignal.data(), DateSignal.N, s, e, BufZona.data(), length, AnnounceSignal);
  ClearZone();
  SignalEditedAnnounced(r);
}

// The zone becomes the single component of a new segment on the segment window (the composer
// takes the copied samples); the zone's start is the insertion position of the write-back.
void ZoneToComponentItem() {
  int64_t s = 0, e = 0;
  ZoneIndices(&s, &e);
  if (e - s < 1) {
    ShowEditorMessage(Msg::kZoneTooShort);
    return;
  }
  if (!ZoneCopy()) return;
  SetGrafMode(kGrafIdle);
  BufZonaLen = static_cast<int32_t>(e - s);
  SetCtrlAttribute(panelMP, MP_TIMER, ATTR_ENABLED, 0);
  SetMouseCursor(VAL_DEFAULT_CURSOR);
  ZoneToComponent(BufZona.data(), BufZonaLen, s, (e - s) * DateSignal.dt);
}

}  // namespace

const edit::Written AnnounceSignal = [](int64_t first, int64_t end) {
  SignalSamplesChanged(static_cast<int>(first), static_cast<int>(end));
};

void SignalEditedAnnounced(const edit::Range &r) {
  SetSignalFormed(1);
  if (!r.Empty()) PostDeferredCall(RedrawFromScroll, ViewOnlyTag());
}

void SignalEdited(int64_t first, int64_t end) {
  if (end > first) SignalSamplesChanged(static_cast<int>(first), static_cast<int>(end));
  SignalEditedAnnounced({first, end});
}

// The items act on the marked zone: without one they are dimmed; the paste also waits for a copy.
void UpdateZoneMenu() {
  if (menubar2 <= 0) return;
  const bool zone = ZonaExists != 0;
  DimItem(MENUBAR2_ZONA_DELETE, !zone);
  DimItem(MENUBAR2_ZONA_COPY, !zone);
  DimItem(MENUBAR2_ZONA_WAVSMITH, !zone);
  DimItem(MENUBAR2_ZONA_PASTE, !(zone && gPasteEnabled && BufZonaLen > 0));
}

void MenuCallback2(int, int menuItem, void *, int) {
  if (!ZonaExists) return;
  switch (menuItem) {
    case MENUBAR2_ZONA_DELETE: ZoneDelete(); break;
    case MENUBAR2_ZONA_COPY:
      if (ZoneCopy()) gPasteEnabled = true;
      UpdateZoneMenu();
      break;
    case MENUBAR2_ZONA_PASTE: ZonePaste(); break;
    case MENUBAR2_ZONA_WAVSMITH: ZoneToComponentItem(); break;
    default: break;
  }
}

int delete_signal(int, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  ResetMasschtab();
  SetSignalFormed(0);
  ZeroSignalAndMarkers();
  SetFillPosition(0);
  SetCtrlVal(panelPR, PR_VSTAVKA_1, 0.0);
  SetCtrlVal(panelPR, PR_VSTAVKA_2, 0);
  for (int g : {MP_GRAPH, MP_GRAPH_4, MP_GRAPH_5, MP_GRAPH_6}) DeleteGraphPlot(panelMP, g, VAL_ALL_PLOTS, VAL_IMMEDIATE_DRAW);
  ClearDigitalGraph(panelMP, MP_DIGGRAPH1);
  ClearDigitalGraph(panelMP, MP_DIGGRAPH2);
  SetSignalPlotHandle(0);
  ProcessSystemEvents();
  return 0;
}

// Typed mouse coordinates: the sample at time x takes the value y.
int CallbackKOORDINAT(int, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  double x = 0, y = 0;
  GetCtrlVal(toolbar2, ctrlKoordXX, &x);
  GetCtrlVal(toolbar2, ctrlKoordYY, &y);
  const uint32_t N = DateSignal.N;
  if (!(x >= 0 && x <= DateSignal.T) || N == 0 || !EnsureSignalCapacity(N)) {
    ShowEditorMessage(Msg::kCoordinateRange);
    return 0;
  }
  const int64_t i = edit::ClampIndex(edit::NearestIndex(x, DateSignal.dt), N);
  MasSignal[static_cast<std::size_t>(i)] = static_cast<float>(y);
  SignalEdited(i, i + 1);
  return 0;
}

int CollbakDate(int, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  int x1 = 0, x2 = 0, dx = 0;
  double y = 0;
  GetCtrlVal(panelDATE, DATE_X1, &x1);
  GetCtrlVal(panelDATE, DATE_X2, &x2);
  GetCtrlVal(panelDATE, DATE_DX, &dx);
  GetCtrlVal(panelDATE, DATE_Y, &y);
  const uint32_t N = DateSignal.N;
  switch (edit::CheckDate(x1, x2, dx, N)) {
    case edit::DateCheck::kStep: ShowEditorMessage(Msg::kDateStep); return 0;
    case edit::DateCheck::kRange: ShowEditorMessage(Msg::kDateRange); return 0;
    case edit::DateCheck::kOk: break;
  }
  if (!EnsureSignalCapacity(N)) return 0;
  SignalEdited(edit::FillDate(MasSignal.data(), N, x1, x2, dx, static_cast<float>(y)));
  return 0;
}

}  // namespace wavsmith
