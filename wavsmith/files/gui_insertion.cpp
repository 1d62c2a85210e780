// Insertion of the marked component into the signal, the write-over, the navigation of the
// insertion point and the insertion-zone frame: the segment panel's callbacks. The arithmetic
// is in files/insertion.h; these read the controls, call it and write the results back.
#include <cmath>
#include <cstdint>
#include <vector>

#include "state/composer_state.h"
#include "files/gui_files.h"
#include "files/insertion.h"
#include "state/callbacks.h"
#include "state/handles.h"
#include "state/signal_state.h"
#include "ui/wavsmith_uir.h"
#include "uikit/graph.h"
#include "uikit/uikit.h"

namespace wavsmith {

namespace {

constexpr int kZoneColour = 0x00FF00;

// Copies the signal header and the current segment state into the geometry the insertion code
// works on. A negative Nseg becomes 0, so a segment with no points reads as "no segment" instead
// of wrapping to a huge unsigned count.
files::InsertionGeometry Geometry() {
  files::InsertionGeometry g;
  g.N = DateSignal.N;
  g.dt = DateSignal.dt;
  g.T = DateSignal.T;
  g.seg = DateSignal.segment.segmentDuration;
  g.Nseg = DateSignal.segment.Nseg > 0 ? static_cast<uint32_t>(DateSignal.segment.Nseg) : 0u;
  return g;
}

double CtrlDouble(int panel, int control) {
  double v = 0.0;
  GetCtrlVal(panel, control, &v);
  return v;
}

// The insertion point as the segment panel shows it, as a sample index.
uint32_t ShownPoint() {
  const double p = CtrlDouble(panelPR, PR_VSTAVKA_2);
  // A value that is not positive, NaN included, gives point 0. Values at or above the uint32 range
  // give its largest value, so the cast below cannot overflow. Fractions are cut off: 12.7 gives
  // 12.
  if (!(p > 0.0)) return 0;
  if (p >= 4294967295.0) return 4294967295u;
  return static_cast<uint32_t>(p);
}

void ShowPoint(double time, uint32_t point) {
  SetCtrlVal(panelPR, PR_VSTAVKA_1, time);
  SetCtrlVal(panelPR, PR_VSTAVKA_2, point);
}

void ShowButtons(const files::NavButtons &b) { ShowVstavkaButtons(b.start, b.back, b.forward, b.stop); }

void ShowNav(const files::NavResult &r) {
  ShowPoint(r.time, r.point);
  ShowButtons(r.buttons);
}

// The marked components of the tree: how many, and the slot of the first (lowest) one.
struct Marked {
  int count = 0;
  int slot = -1;
};

// Walks every tree item and counts those with a non-zero mark state. The item index is taken as
// the component's slot, and slot stays -1 when nothing is marked.
Marked MarkedComponents() {
  Marked m;
  int items = 0;
  GetNumTreeItems(panelPR, PR_TREE, &items);
  for (int k = 0; k < items; ++k) {
    int state = 0;
    GetTreeItemAttribute(panelPR, PR_TREE, k, ATTR_MARK_STATE, &state);
    if (state == 0) continue;
    if (m.count == 0) m.slot = k;
    ++m.count;
  }
  return m;
}

// The marked component's row when it holds a whole segment (samples 0 .. Nseg - 1), else null.
const double *SegmentOfRow(int slot, uint32_t nseg) {
  const double *row = MasDateKOMPON.Row(slot);
  // A row with fewer samples than the segment gives null. For example, a row of 800 samples
  // against Nseg 1000 gives null, so a whole-segment copy never reads past the row's end.
  if (row == nullptr || nseg == 0 || MasDateKOMPON.Samples(slot) < nseg) return nullptr;
  return row;
}

void ShowRefusal(files::InsertStatus status, bool writeOver) {
  const files::InsertMessage m = files::InsertionMessage(status, writeOver, LangFlag);
  MessagePopup(m.title.c_str(), m.text.c_str());
}

// Both insertions: the marked component, `kol` segments, at the shown point.
int RunInsertion(bool writeOver) {
  const Marked marked = MarkedComponents();
  const files::InsertionGeometry g = Geometry();
  // Only a single marked component has its row checked. With none or several marked, row stays
  // null and the count is passed on as it is.
  const double *row = marked.count == 1 ? SegmentOfRow(marked.slot, g.Nseg) : nullptr;
  // This runs before the row test because SegmentOfRow also returns null when Nseg is 0. Without
  // this order, a missing segment would show the "another segment length" message.
  if (marked.count == 1 && (g.Nseg == 0 || !(g.seg > 0.0))) {
    ShowRefusal(files::InsertStatus::NoSegment, writeOver);
    return 0;
  }
  if (marked.count == 1 && row == nullptr) {
    // The row was computed for a shorter segment: copying a whole segment would read past it.
    MessagePopup(LangFlag ? "Signal editor" : "Редактор сигналов",
                 LangFlag ? "The marked component was computed for another segment length. Compute it again."
                          : "Отмеченная компонента рассчитана для другой длины сегмента. Рассчитайте её заново.");
    return 0;
  }
  const int markedCount = marked.count;
  const double kol = CtrlDouble(panelPR, PR_KOL);
  const uint32_t point = ShownPoint();
  // A negative fill position is treated as 0.
  const uint32_t fill = DateSignal.fillPosition > 0 ? static_cast<uint32_t>(DateSignal.fillPosition) : 0u;
  // The storage must hold N samples before its raw pointer is handed to the insertion code. When
  // it cannot, nothing is inserted and no message is shown here.
  if (!EnsureSignalCapacity(g.N)) return 0;

  const files::InsertOutcome o =
      writeOver ? files::WriteOverSignal(MasSignal.data(), g, fill, point, kol, row, markedCount, ZonaEditMode)
                : files::InsertIntoSignal(MasSignal.data(), g, fill, point, kol, row, markedCount);
  // On a refusal, none of the signal state below changes: the formed flag, the fill position and
  // the buttons stay as they were.
  if (o.status != files::InsertStatus::Done) {
    ShowRefusal(o.status, writeOver);
    return 0;
  }
  SetSignalFormed(1);
  SetFillPosition(static_cast<int32_t>(o.fill));
  // Only an outcome that set its buttons changes their visibility; otherwise they stay as they
  // are.
  if (o.buttonsSet) ShowButtons(o.buttons);
  ShowPoint(o.pointTime, o.point);
  PostDeferredCall(RedrawFromScroll, WholeSignalTag());
  // Only a plain insertion resets the panel title and the maximum of the segment count. The
  // maximum comes from the geometry taken before the insertion.
  if (!writeOver) {
    SetPanelAttribute(panelPR, ATTR_TITLE,
                      LangFlag ? "Forming segments  -  SEGMENT 1" : "Формирование сегментов  -  СЕГМЕНТ 1");
    SetCtrlAttribute(panelPR, PR_KOL, ATTR_MAX_VALUE, files::KolMaximum(g));
  }
  return 0;
}

}  // namespace

// Any non-zero argument shows its button, and zero hides it.
void ShowVstavkaButtons(int start, int back, int forward, int stop) {
  SetCtrlAttribute(panelPR, PR_COMMANDBUTTON_9, ATTR_VISIBLE, start ? 1 : 0);
  SetCtrlAttribute(panelPR, PR_PICTUREBUTTON1, ATTR_VISIBLE, back ? 1 : 0);
  SetCtrlAttribute(panelPR, PR_PICTUREBUTTON2, ATTR_VISIBLE, forward ? 1 : 0);
  SetCtrlAttribute(panelPR, PR_COMMANDBUTTON_10, ATTR_VISIBLE, stop ? 1 : 0);
}

void DrawVstavkaZone(double position, double count) {
  const files::ZoneFrame z =
      files::InsertionZoneFrame(position, count, DateSignal.segment.segmentDuration, DateSignal.dt);
  const std::size_t m = z.edgeX.size();
  // A zone shorter than one sample has no frame to draw.
  if (m == 0) return;
  // The frame is four lines on each graph. The two horizontal lines at -0.5 and 0.5 follow edgeX,
  // and the two vertical lines at left and right follow edgeY, which is read for m entries too.
  const std::vector<double> low(m, -0.5), high(m, 0.5), left(m, z.left), right(m, z.right);
  // Both graphs get the same eight plots in all, for example four lines of three points each on
  // each graph when m is 3.
  for (int graph : {MP_GRAPH, MP_GRAPH_4}) {
    PlotXY(panelMP, graph, z.edgeX.data(), low.data(), m, VAL_DOUBLE, VAL_DOUBLE, VAL_THIN_LINE, VAL_SIMPLE_DOT,
           VAL_DOT, 1, kZoneColour);
    PlotXY(panelMP, graph, z.edgeX.data(), high.data(), m, VAL_DOUBLE, VAL_DOUBLE, VAL_THIN_LINE, VAL_SIMPLE_DOT,
           VAL_DOT, 1, kZoneColour);
    PlotXY(panelMP, graph, left.data(), z.edgeY.data(), m, VAL_DOUBLE, VAL_DOUBLE, VAL_THIN_LINE, VAL_SIMPLE_DOT,
           VAL_DOT, 1, kZoneColour);
    PlotXY(panelMP, graph, right.data(), z.edgeY.data(), m, VAL_DOUBLE, VAL_DOUBLE, VAL_THIN_LINE, VAL_SIMPLE_DOT,
           VAL_DOT, 1, kZoneColour);
  }
}

void RedrawVstavka() {
  const double t = CtrlDouble(panelPR, PR_VSTAVKA_1);
  const double k = CtrlDouble(panelPR, PR_KOL);
  // The view's own replot draws the zone while it is shown; otherwise it is drawn here.
  PlotSignalView();
  if (VstavkaShown == 0) DrawVstavkaZone(t, k);
}

int CollbakParamVstavka(int, int control, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  const double dt = DateSignal.dt;
  // Keeps the two insertion fields in step. A time typed in sets the point, and a point typed in
  // sets the time as point times dt: point 250 at dt 0.001 shows 0.25.
  if (control == PR_VSTAVKA_1) {
    SetCtrlVal(panelPR, PR_VSTAVKA_2, files::PointFromTime(CtrlDouble(panelPR, PR_VSTAVKA_1), dt));
  } else if (control == PR_VSTAVKA_2) {
    SetCtrlVal(panelPR, PR_VSTAVKA_1, static_cast<double>(ShownPoint()) * dt);
  }
  return 0;
}

int PaketInput(int, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  return RunInsertion(false);
}

int PaketReplase(int, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  return RunInsertion(true);
}

int CollbakSTART(int, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  // The navigation result is shown before any redraw, so the zone is drawn from the new point.
  const files::NavResult r = files::NavigateStart();
  ShowPoint(r.time, r.point);
  if (VstavkaShown) RedrawVstavka();
  ShowButtons(r.buttons);
  return 0;
}

int CollbakSTOP(int, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  const files::NavResult r = files::NavigateStop(Geometry(), CtrlDouble(panelPR, PR_KOL));
  ShowPoint(r.time, r.point);
  if (VstavkaShown) RedrawVstavka();
  ShowButtons(r.buttons);
  return 0;
}

int CollbakSchag(int, int control, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  // Only PR_PICTUREBUTTON2 steps forward; any other control routed here steps back.
  const bool forward = control == PR_PICTUREBUTTON2;
  const files::NavResult r = files::NavigateStep(Geometry(), CtrlDouble(panelPR, PR_KOL),
                                                 CtrlDouble(panelPR, PR_VSTAVKA_1), ShownPoint(), forward);
  ShowNav(r);
  if (VstavkaShown) RedrawVstavka();
  return 0;
}

int CollbakKolSegm(int, int, int event, void *, int, int) {
  const files::InsertionGeometry g = Geometry();
  // On release of the mouse over the count, the rest runs only when KolAtMaximum returns true.
  // Then the length is kept, the field shows KolLast and all four navigation buttons are hidden.
  if (event == EVENT_LEFT_CLICK_UP) {
    double kol = 0.0;
    if (!files::KolAtMaximum(g, CtrlDouble(panelPR, PR_KOL), KolLast, kol)) return 0;
    KeepInsertionLength(kol);
    SetCtrlVal(panelPR, PR_KOL, KolLast);
    if (VstavkaShown) RedrawVstavka();
    ShowVstavkaButtons(0, 0, 0, 0);
    return 0;
  }
  if (event != EVENT_COMMIT) return 0;
  // A committed count also moves the insertion point and the buttons to what CommitKol gives for
  // the shown point.
  const files::KolResult r = files::CommitKol(g, CtrlDouble(panelPR, PR_KOL), KolLast, ShownPoint());
  KeepInsertionLength(r.kol);
  SetCtrlVal(panelPR, PR_KOL, KolLast);
  ShowNav(r.nav);
  if (VstavkaShown) RedrawVstavka();
  return 0;
}

int CollbakKomponent(int, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  int shown = 0;
  GetCtrlVal(panelPR, PR_CHECKBOX_2, &shown);
  SetInsertionZoneShown(shown != 0);
  // Showing the zone first keeps the count the field holds, then draws the frame with KolLast.
  if (VstavkaShown) {
    KeepInsertionLength(CtrlDouble(panelPR, PR_KOL));
    DrawVstavkaZone(CtrlDouble(panelPR, PR_VSTAVKA_1), KolLast);
  } else {
    // The view replotted without the zone.
    PlotSignalView();
  }
  return 0;
}

}  // namespace wavsmith
