// Start-up of the editor and its polling loop.
#include "state/callbacks.h"
#include "state/handles.h"
#include "shell/markers.h"
#include "shell/messages.h"
#include "shell/pointer_tools.h"
#include "shell/shell.h"
#include "state/signal_state.h"
#include "shell/signal_view.h"
#include "shell/toolbar_tables.h"
#include "ui/icons.h"
#include "ui/wavsmith_uir.h"
#include "uikit/graph.h"
#include "uikit/toolbar.h"
#include "uikit/uikit.h"

namespace wavsmith {

int panelMP = 0, panelABOUT = 0, panelPR = 0, panelPZ = 0, panelPZ2a = 0, panelPZ2b = 0, panelPZ3 = 0, panelPZ7 = 0,
    panelIMAGES = 0, panelMARK = 0, panelKURSORY = 0, panelPAN1 = 0, panelPAN2 = 0, panelPAN3 = 0, panelPM = 0,
    panelPK = 0, panelDATE = 0;
int menubar1 = 0, menubar2 = 0;
int MainTop = 0, MainLeft = 0;
int PlotWidthGraph2 = 0;

namespace {

struct PanelLoad {
  int *handle;
  int resourceId;
  int *parent;   // nullptr: top level
};

// The 17 panels in load order with their parents.
const PanelLoad kPanelLoads[] = {
    {&panelMP, MP, nullptr},         {&panelABOUT, ABOUT, &panelMP},    {&panelPR, PR, nullptr},
    {&panelPZ, PZ, &panelMP},        {&panelPZ2a, PZ2, &panelMP},       {&panelPZ2b, PZ2, &panelMP},
    {&panelPZ3, PZ3, &panelMP},      {&panelPZ7, PZ7, &panelMP},        {&panelIMAGES, IMAGES, nullptr},
    {&panelMARK, MARK, nullptr},     {&panelKURSORY, KURSORY, nullptr}, {&panelPAN1, PAN1, nullptr},
    {&panelPAN2, PAN2, &panelPR},    {&panelPAN3, PAN3, nullptr},       {&panelPM, PM, &panelPR},
    {&panelPK, PK, &panelMP},        {&panelDATE, DATE, nullptr},
};

int CtrlAttr(int panel, int control, int attribute) {
  int value = 0;
  GetCtrlAttribute(panel, control, attribute, &value);
  return value;
}

}  // namespace

int WavsmithStartup(int argc, char **argv) {
  // The run-time first, then what it loads from: pictures, resource, callbacks by name.
  if (InitCVIRTEEx(argc, argv) == 0) return -1;
  RegisterWavsmithIcons();
  RegisterWavsmithResource();
  RegisterShellCallbacks();

  // The 17 panels; the first failing load ends start-up.
  for (const PanelLoad &load : kPanelLoads) {
    *load.handle = LoadPanelEx(load.parent != nullptr ? *load.parent : 0, kResourceName, load.resourceId);
    if (*load.handle < 0) return -1;
  }

  // The composer's state before any panel callback can read it.
  ComposerAtStart();

  // Menu bars: the main menu on MP, the zone menu on its hidden host PZ.
  menubar1 = LoadMenuBar(panelMP, kResourceName, MENUBAR);
  menubar2 = LoadMenuBar(panelPZ, kResourceName, MENUBAR2);

  // Interface language.
  LoadfileINI(kSettingsFile);
  SetDialogLanguage(LangFlag != 0 ? "en" : "ru");   // Qt's own dialogs speak it too

  // English labels (PZ7 and DATE keep theirs).
  if (LangFlag == 1) {
    for (int panel : {panelMP, panelABOUT, panelPR, panelPZ, panelPZ2a, panelPZ2b, panelPZ3, panelIMAGES, panelMARK,
                      panelKURSORY, panelPAN1, panelPAN2, panelPAN3, panelPM, panelPK})
      LocalizePanel(panel, kLanguageFile);
    LocalizeMenuBar(menubar1, kLanguageFile);
    LocalizeMenuBar(menubar2, kLanguageFile);
  }

  // Zone menu: paste stays dimmed until something is copied.
  SetMenuBarAttribute(menubar2, MENUBAR2_SIGNAL, ATTR_MENU_BAR_ATTR, 1);
  SetMenuBarAttribute(menubar2, MENUBAR2_ZONA_PASTE, ATTR_DIMMED, 1);

  // Defaults of the state record and the flags.
  SetStartupDefaults();

  // Backgrounds of the one-button toolbars.
  LoadToolbarBackgrounds();

  // Plot areas.
  SetPlotArea(CtrlAttr(panelMP, MP_GRAPH, ATTR_PLOT_AREA_WIDTH), CtrlAttr(panelMP, MP_GRAPH, ATTR_PLOT_AREA_HEIGHT));
  PlotWidthGraph2 = CtrlAttr(panelMP, MP_GRAPH_2, ATTR_PLOT_AREA_WIDTH);

  // Toolbars (also dt and the template copies).
  BuildToolbars();

  // Nothing plotted yet (the marker-track selections start cleared).
  ClearMarkerSelection();
  SetSignalPlotHandle(0);

  // The swing as if committed: Y ranges and limits follow it.
  CollbakParamRazmax(toolbar2, ctrlAMPLITUDA, EVENT_COMMIT, nullptr, 0, 0);
  ApplySwing(Razmax);

  // Plot colour, both graph cursors, cursor tool.
  SetPlotColour(0xFFFFFF);
  SetCursorAttribute(panelMP, MP_GRAPH, 1, ATTR_CURSOR_ENABLED, 1);
  SetCursorAttribute(panelMP, MP_GRAPH, 2, ATTR_CURSOR_ENABLED, 1);
  // The graph cursors take the colours the cursor panel shows for them.
  CollbakColor1(panelKURSORY, KURSORY_COLOR_1, EVENT_COMMIT, nullptr, 0, 0);
  SetGrafMode(kGrafCursors);

  // Geometry.
  KeepMainWindowPlace();
  const int graphHeight = CtrlAttr(panelMP, MP_GRAPH, ATTR_HEIGHT);
  const int graphWidth = CtrlAttr(panelMP, MP_GRAPH, ATTR_WIDTH);
  SetGraphPlace(CtrlAttr(panelMP, MP_GRAPH, ATTR_LEFT), CtrlAttr(panelMP, MP_GRAPH, ATTR_TOP));

  // Scroll bars of the main graph; the data panel's last sample follows the point count the
  // toolbar shows until the duration below is committed.
  SetScrollRanges(graphWidth, graphHeight);
  double points = 0;
  GetCtrlVal(toolbar2, ctrlKOL_TOCH, &points);
  CreateMainScrollBars(panelMP, GraphTop + graphHeight + 123, GraphLeft, graphWidth, graphWidth, GraphTop,
                       GraphLeft + graphWidth, graphHeight, graphHeight);
  SetCtrlAttribute(panelDATE, DATE_X2, ATTR_MAX_VALUE, static_cast<int>(static_cast<uint32_t>(points)));

  // The duration as if committed: N, T, the window, the segment limits.
  CollbakParamGraf(toolbar2, ctrlDLINA_SCHKALY, EVENT_COMMIT, nullptr, 0, 0);

  // Segment window title.
  SetPanelAttribute(panelPR, ATTR_TITLE,
                    LangFlag == 1 ? "Forming segments  -  SEGMENT 1" : "Формирование сегментов  -  СЕГМЕНТ 1");

  // Cursors at 0.
  ResetKursors();
  KursorUpdate(3);

  // Sampling frequency.
  SetSamplingRate(1.25e9, DateSignal.dt);

  // An empty first line in the formula box.
  InsertTextBoxLine(panelPR, PR_FORMULA, 0, "");

  // Main toolbar items 7 and 8 dimmed.
  Toolbar_SetItemAttribute(toolbar2, 7, TOOLBAR_ATTR_ITEM_DIMMED, 1);
  Toolbar_SetItemAttribute(toolbar2, 8, TOOLBAR_ATTR_ITEM_DIMMED, 1);

  // Cursors locked to the signal.
  SetKursorMode(1);
  SetCtrlVal(toolbar7Items[1].panel, toolbar7Items[1].control, 1);

  // The last scroll step counts as a plain redraw.
  ForgetLastScroll();

  // Insertion position.
  SetCtrlVal(panelPR, PR_VSTAVKA_1, DateSignal.fillPosition * DateSignal.dt);
  SetCtrlVal(panelPR, PR_VSTAVKA_2, DateSignal.fillPosition);

  // Tooltips in the interface language.
  ApplyToolbarTooltips();

  // The main window.
  DisplayPanel(panelMP);

  // The command-line file.
  if (argc > 1 && argv[1] != nullptr && argv[1][0] != '\0') {
    if (SetFilePathFromArgument(argv[1]))
      MenjuReadSignal22();
    else
      ShowEditorMessage(Msg::kPathTooLong);
  }
  return 0;
}

void KeepMainWindowPlace() {
  GetPanelAttribute(panelMP, ATTR_TOP, &MainTop);
  GetPanelAttribute(panelMP, ATTR_LEFT, &MainLeft);
}

int WavsmithRun() {
  while (QuitFlag == 0) {
    ProcessSystemEvents();
    Sleep(50);
  }
  DiscardPanel(panelMP);
  return 0;
}

int WavsmithMain(int argc, char **argv) {
  if (WavsmithStartup(argc, argv) < 0) return -1;
  return WavsmithRun();
}

}  // namespace wavsmith
