// Signal parameters on the main toolbar: the swing, the duration and the point count, the
// sampling rate and its period. A change of length or rate resets the view to the whole signal
// and carries the new limits into the segment window and the parameter rows.
#include <new>

#include "uikit/graph.h"
#include "composer/gui_composer.h"
#include "formats/signal_files.h"
#include "state/callbacks.h"
#include "shell/gui_scrollbar.h"
#include "state/handles.h"
#include "shell/messages.h"
#include "state/segment_changes.h"
#include "state/signal_state.h"
#include "shell/signal_view.h"
#include "shell/toolbar_tables.h"
#include "state/view_math.h"
#include "ui/wavsmith_uir.h"
#include "uikit/uikit.h"

namespace wavsmith {

namespace {

// Item value (0 or 1) of the rate ring's current item: the key of the rate table.
int RateIndex() {
  int index = 0;
  double value = 0;
  GetCtrlIndex(toolbar2, ctrlCHASTOTA_DISKR, &index);
  if (GetValueFromIndex(toolbar2, ctrlCHASTOTA_DISKR, index, &value) < 0) value = index;
  return value >= 0.5 ? 1 : 0;
}

void ShowPeriod(const formats::SamplingRate &rate) {
  const ToolbarItemRec &period = toolbar2Items[19];
  SetCtrlVal(period.panel, period.control, rate.periodText);
}

void Increment(int panel, int control, double value) {
  if (panel > 0 && control > 0) SetCtrlAttribute(panel, control, ATTR_INCR_VALUE, value);
}

}  // namespace

int CollbakParamRazmax(int, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  double razmax = 1.0;
  GetCtrlVal(toolbar2, ctrlAMPLITUDA, &razmax);
  if (!(razmax > 0)) razmax = Razmax > 0 ? Razmax : 1.0;
  ApplySwing(razmax);
  const double half = Razmax / 2;
  SetCtrlAttribute(panelMP, MP_KoordY, ATTR_MIN_VALUE, -half);
  SetCtrlAttribute(panelMP, MP_KoordY, ATTR_MAX_VALUE, half);
  SetCtrlAttribute(panelPR, PR_KoordY, ATTR_MIN_VALUE, -half);
  SetCtrlAttribute(panelPR, PR_KoordY, ATTR_MAX_VALUE, half);
  SetAxisScalingMode(panelMP, MP_GRAPH, VAL_LEFT_YAXIS, VAL_MANUAL, -half, half);
  SetAxisScalingMode(panelPR, PR_GRAPH, VAL_LEFT_YAXIS, VAL_MANUAL, -half, half);
  SetAxisScalingMode(panelMP, MP_GRAPH_4, VAL_LEFT_YAXIS, VAL_MANUAL, -half, half);
  if (SignalPlotHandle != 0) PostDeferredCall(RedrawFromScroll, WholeSignalTag());
  return 0;
}

int CollbakParamGraf(int, int control, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  int m16 = 0;
  GetMenuBarAttribute(menubar1, MENUBAR_OPCII_KRATN, ATTR_CHECKED, &m16);
  const double dt = DateSignal.dt;
  view::Length length;
  if (control == ctrlKOL_TOCH) {
    double n = 0;
    GetCtrlVal(toolbar2, ctrlKOL_TOCH, &n);
    length = view::LengthFromTypedPoints(n, dt, m16 != 0);
  } else {
    double t = 0;
    GetCtrlVal(toolbar2, ctrlDLINA_SCHKALY, &t);
    length = view::LengthFromDuration(t, dt, m16 != 0);
  }
  // The storage of a longer signal, and of its marker tracks where the signal has them, is taken
  // before the length changes: when memory is short the operator is told and the signal and
  // the fields stay as they were.
  try {
    EnsureSignalCapacity(length.N);
    if (MarkersPresent != 0 || !MasMarker[0].flags.empty()) EnsureMarkerCapacity(length.N);
  } catch (const std::bad_alloc &) {
    ShowSignalLengthFields(-1);
    ShowEditorMessage(Msg::kNoMemory);
    return 0;
  }
  CommitSignalLength(length);
  return 0;
}

void ShowSignalLengthFields(int durationPrecision) {
  // A typed duration holds at least 1024 periods, but a loaded signal keeps its own length: the
  // duration field's lower limit gives way to it, so the field shows what the signal holds.
  const double low = view::MinDuration(DateSignal.dt);
  SetCtrlAttribute(toolbar2, ctrlDLINA_SCHKALY, ATTR_MIN_VALUE, DateSignal.T < low ? DateSignal.T : low);
  SetCtrlVal(toolbar2, ctrlKOL_TOCH, static_cast<double>(DateSignal.N));
  if (durationPrecision >= 0) SetCtrlAttribute(toolbar2, ctrlDLINA_SCHKALY, ATTR_PRECISION, durationPrecision);
  SetCtrlVal(toolbar2, ctrlDLINA_SCHKALY, DateSignal.T);
}

void CommitSignalLength(const view::Length &length) {
  const double dt = DateSignal.dt;
  ApplyLength(length.N, length.T);
  ShowSignalLengthFields(length.durationPrecision);

  // The view shows the whole signal.
  SetHScrollPos(0);
  SetHorizScrollMax(ScrollHMax);
  if (HScrollBar > 0) ScrollBar_SetAttribute(panelMP, HScrollBar, kScrollAttrValue, 0);
  MasschtabX();
  MasschtabPanorama();

  // The segment window follows the new length.
  const double T = DateSignal.T;
  const int N = static_cast<int>(DateSignal.N);
  SetCtrlAttribute(panelPR, PR_DLINA_SCHKALY, ATTR_INCR_VALUE, dt);
  SetCtrlAttribute(panelPR, PR_DLINA_SCHKALY, ATTR_MIN_VALUE, dt);
  SetCtrlAttribute(panelPR, PR_DLINA_SCHKALY, ATTR_MAX_VALUE, T);
  SetCtrlAttribute(panelPR, PR_KOL_TOCH, ATTR_MAX_VALUE, static_cast<double>(N));
  SetSegmentLength(N, T);
  SetCtrlVal(panelPR, PR_KOL_TOCH, N);
  SetCtrlVal(panelPR, PR_DLINA_SCHKALY, T);
  SetCtrlAttribute(panelPR, PR_KoordX, ATTR_MIN_VALUE, 0.0);
  SetCtrlAttribute(panelPR, PR_KoordX, ATTR_MAX_VALUE, T);
  SetAxisScalingMode(panelPR, PR_GRAPH, VAL_XAXIS, VAL_MANUAL, 0.0, T);
  // The segment is the whole signal: it fits once (also when the signal is empty).
  SetCtrlAttribute(panelPR, PR_KOL, ATTR_MAX_VALUE, T > 0 ? T / DateSignal.segment.segmentDuration : 1.0);
  FitPeriodRowsToSegment();
  SetMarkerLimits();
  // The data-correction panel's last sample follows the length, so a longer signal can be
  // corrected to its end.
  SetCtrlAttribute(panelDATE, DATE_X2, ATTR_MAX_VALUE, N);
  if (SignalPlotHandle != 0) PostDeferredCall(RedrawFromScroll, WholeSignalTag());
}

void ApplySamplingRateOfRing() {
  const formats::SamplingRate rate = formats::SamplingRateOfRing(RateIndex());
  SetSamplingRate(rate.frequency, rate.dt);
  const double dt = rate.dt;

  ShowPeriod(rate);
  int lines = 0;
  GetNumTextBoxLines(panelPR, PR_PERIOD_DISKR, &lines);
  if (lines > 0)
    ReplaceTextBoxLine(panelPR, PR_PERIOD_DISKR, 0, rate.periodText);
  else
    InsertTextBoxLine(panelPR, PR_PERIOD_DISKR, 0, rate.periodText);

  // The duration field takes 1024 .. 5,000,009 periods.
  SetCtrlAttribute(toolbar2, ctrlDLINA_SCHKALY, ATTR_MAX_VALUE, view::MaxDuration(dt));
  SetCtrlAttribute(toolbar2, ctrlDLINA_SCHKALY, ATTR_MIN_VALUE, view::MinDuration(dt));
  SetCtrlAttribute(toolbar2, ctrlDLINA_SCHKALY, ATTR_INCR_VALUE, dt);

  Increment(toolbar5[0], ctrlFREGUENC_5_0, 1.0 / dt);
  Increment(toolbar5[1], ctrlPERIOD_KOMP_5_1, dt);
  Increment(toolbar6[2], ctrlDLINA_IMP_6_2, dt);
  Increment(toolbar6[2], ctrlDLINA_FRONTA, dt);
  Increment(toolbar6[3], ctrlDLINA_SREZA, dt);
  Increment(toolbar6[3], ctrlDLINA_IMP_6_3, dt);
  Increment(toolbar6[1], ctrlDLINA_IMPULS, dt);
  Increment(toolbar6[1], ctrlDO_IMP, dt);
  Increment(panelKURSORY, KURSORY_X1, dt);
  Increment(panelKURSORY, KURSORY_X2, dt);
  Increment(panelPAN1, PAN1_SDVIG1, dt);
  if (toolbar5[0] > 0 && ctrlFREGUENC_5_0 > 0)
    SetCtrlAttribute(toolbar5[0], ctrlFREGUENC_5_0, ATTR_MAX_VALUE, rate.componentFrequencyMax);
}

int CallbackChastota(int, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  ApplySamplingRateOfRing();
  const double dt = DateSignal.dt;

  // The present duration is pulled inside its new limits, so the point count it gives stays in
  // range at the new rate.
  double duration = DateSignal.T;
  GetCtrlVal(toolbar2, ctrlDLINA_SCHKALY, &duration);
  const double inside = view::DurationWithinLimits(duration, dt);
  if (inside != duration) SetCtrlVal(toolbar2, ctrlDLINA_SCHKALY, inside);

  SetCtrlAttribute(panelPR, PR_DLINA_SCHKALY, ATTR_INCR_VALUE, dt);
  SetCtrlAttribute(panelPR, PR_DLINA_SCHKALY, ATTR_MIN_VALUE, dt);
  SetCtrlAttribute(panelPR, PR_DLINA_SCHKALY, ATTR_MAX_VALUE, DateSignal.T);

  CollbakParamGraf(toolbar2, ctrlDLINA_SCHKALY, EVENT_COMMIT, nullptr, 0, 0);
  return 0;
}

int CallbackPeriod(int, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  ShowPeriod(formats::SamplingRateOfRing(RateIndex()));
  return 0;
}

}  // namespace wavsmith
