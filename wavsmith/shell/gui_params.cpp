// Commits of the swing, duration and point-count fields of the main toolbar: the part start-up
// needs (signal length, Y range, the segment window following the length). Weak: the complete
// signal-parameter callbacks replace these where they are linked in.
#include <cstdio>

#include "uikit/graph.h"
#include "shell/callbacks.h"
#include "shell/handles.h"
#include "shell/messages.h"
#include "shell/signal_state.h"
#include "ui/wavsmith_uir.h"
#include "uikit/uikit.h"

namespace wavsmith {

__attribute__((weak)) int CollbakParamRazmax(int, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  double razmax = 1.0;
  GetCtrlVal(toolbar2, ctrlAMPLITUDA, &razmax);
  ApplySwing(razmax);
  const double half = Razmax / 2;
  SetCtrlAttribute(panelMP, MP_KoordY, ATTR_MIN_VALUE, -half);
  SetCtrlAttribute(panelMP, MP_KoordY, ATTR_MAX_VALUE, half);
  SetCtrlAttribute(panelPR, PR_KoordY, ATTR_MIN_VALUE, -half);
  SetCtrlAttribute(panelPR, PR_KoordY, ATTR_MAX_VALUE, half);
  SetAxisScalingMode(panelMP, MP_GRAPH, VAL_LEFT_YAXIS, VAL_MANUAL, -half, half);
  SetAxisScalingMode(panelPR, PR_GRAPH, VAL_LEFT_YAXIS, VAL_MANUAL, -half, half);
  SetAxisScalingMode(panelMP, MP_GRAPH_4, VAL_LEFT_YAXIS, VAL_MANUAL, -half, half);
  if (SignalPlotHandle != 0) PostDeferredCall(RedrawFromScroll, &ResultCode);
  return 0;
}

namespace {

// Writes the header's length back into the two fields of the main toolbar.
void ShowLength() {
  SetCtrlVal(toolbar2, ctrlKOL_TOCH, static_cast<double>(DateSignal.N));
  SetCtrlVal(toolbar2, ctrlDLINA_SCHKALY, DateSignal.T);
}

}  // namespace

__attribute__((weak)) int CollbakParamGraf(int, int control, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  int m16 = 0;
  GetMenuBarAttribute(menubar1, MENUBAR_OPCII_KRATN, ATTR_CHECKED, &m16);
  const double dt = DateSignal.dt;
  LengthCommit commit;
  if (control == ctrlKOL_TOCH) {
    double n = 0;
    GetCtrlVal(toolbar2, ctrlKOL_TOCH, &n);
    commit = LengthFromPointCount(n, dt, m16 != 0);
  } else {
    double t = 0;
    GetCtrlVal(toolbar2, ctrlDLINA_SCHKALY, &t);
    commit = LengthFromDuration(t, dt, m16 != 0);
  }
  if (!commit.ok) {
    ShowEditorMessage(Msg::kLengthTooLarge);
    ShowLength();
    return 0;
  }
  ApplyLength(commit);
  SetCtrlVal(toolbar2, ctrlKOL_TOCH, static_cast<double>(commit.N));
  if (control == ctrlKOL_TOCH) {
    SetCtrlAttribute(toolbar2, ctrlDLINA_SCHKALY, ATTR_PRECISION, commit.durationPrecision);
    SetCtrlVal(toolbar2, ctrlDLINA_SCHKALY, commit.T);
  }
  SetHorizScrollMax(ScrollHMax);
  MasschtabX();
  MasschtabPanorama();

  // The segment window follows the new length.
  const double T = DateSignal.T;
  const int N = static_cast<int>(DateSignal.N);
  SetCtrlAttribute(panelPR, PR_DLINA_SCHKALY, ATTR_INCR_VALUE, dt);
  SetCtrlAttribute(panelPR, PR_DLINA_SCHKALY, ATTR_MIN_VALUE, dt);
  SetCtrlAttribute(panelPR, PR_DLINA_SCHKALY, ATTR_MAX_VALUE, T);
  SetCtrlAttribute(panelPR, PR_KOL_TOCH, ATTR_MAX_VALUE, static_cast<double>(N));
  DateSignal.segment.Nseg = N;
  DateSignal.segment.segmentDuration = T;
  SetCtrlVal(panelPR, PR_KOL_TOCH, N);
  SetCtrlVal(panelPR, PR_DLINA_SCHKALY, T);
  SetCtrlAttribute(panelPR, PR_KoordX, ATTR_MIN_VALUE, 0.0);
  SetCtrlAttribute(panelPR, PR_KoordX, ATTR_MAX_VALUE, T);
  SetAxisScalingMode(panelPR, PR_GRAPH, VAL_XAXIS, VAL_MANUAL, 0.0, T);
  SetCtrlAttribute(panelPR, PR_KOL, ATTR_MAX_VALUE, T / DateSignal.segment.segmentDuration);
  SetMarkerLimits();
  if (SignalPlotHandle != 0) PostDeferredCall(RedrawFromScroll, &ResultCode);
  return 0;
}

}  // namespace wavsmith
