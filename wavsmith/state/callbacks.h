// Every callback the editor's panels, menu bars and toolbars name, with the run-time's shapes.
// The shell registers them all by name before the panels are loaded. Callbacks whose behaviour
// belongs to parts of the editor not built yet have do-nothing default definitions in
// gui_callback_defaults.cpp: a part that implements one defines it with the same signature in
// namespace wavsmith and removes its default (two definitions fail the link).
#pragma once

#include <cstdint>

namespace wavsmith {

namespace view {
struct Length;
}

#define WAVSMITH_CTRL_CB(name) \
  int name(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
#define WAVSMITH_PANEL_CB(name) int name(int panel, int event, void *callbackData, int eventData1, int eventData2)
#define WAVSMITH_MENU_CB(name) void name(int menuBar, int menuItem, void *callbackData, int panel)

// The list of control callbacks: X(name) for each.
#define WAVSMITH_CTRL_CALLBACKS(X)                                                                          \
  X(Callback0) X(Callback1) X(Callback2) X(Callback3) X(Callback4) X(Callback22) X(CallbackChastota)         \
  X(CallbackPeriod) X(CallbackKOORDINAT) X(CollbakColCikl) X(CollbakColCikl_0) X(CollbakColor)              \
  X(CollbakDeleteSegm2) X(CollbakDiskrety) X(CollbakParamGraf) X(CollbakParamRazmax) X(CollbakPrivjazka)    \
  X(CollbakRisov) X(CollbakSchagNazad) X(CollbakSchagVpered) X(CollbakSoprjagen) X(CollbakZona)             \
  X(MenjuReadCompon) X(MenjuReadSignal) X(MenjuSaveSignal) X(MenjuWriteCompon) X(activKursor)              \
  X(delete_signal) X(masschtab99) X(CollbakCursor1) X(CollbakCursor2) X(CollbakGraf) X(CollbacGGrafDDD)     \
  X(CollbacPanorama) X(CollbakMarkAll) X(CollbakTimer) X(ClosePanel) X(ClosePanelCallback)                 \
  X(CollbakDeleteSegm) X(CollbakParamSegm) X(CollbakParamVstavka) X(CollbakKolSegm) X(PaketInput)          \
  X(PaketReplase) X(CollbakSTART) X(CollbakSchag) X(CollbakSTOP) X(CollbakKomponent) X(CollbakTree)        \
  X(CollbakAll) X(CollbakDeleteAllK) X(CollbakFormulaStr) X(CollbakFormulaStr2) X(CollbakFormulaStr3)      \
  X(CollbakDeleteK) X(CollbakColorK) X(CollbakRedakt) X(CollbakSdvig) X(CollbakFunctijaF)                  \
  X(FormulaDeleteSimvol) X(FormulaDelete) X(ttttttttt) X(CollbakVyborFunk) X(CollbacVybor) X(SignInput)    \
  X(PolarCallback) X(PolarCallback2) X(PolarCallback3) X(PolarCallback4) X(ColldakMarker)                  \
  X(CollbakKursor) X(CollbakColor1) X(CollbakSdvigKol) X(CollbakClosePK) X(CollbakDate) X(MoveCalllback)

#define WAVSMITH_PANEL_CALLBACKS(X) X(CloseCallback) X(CollbakPanelKursory) X(CollbakPanel)

// MenjuReadSignal and MenjuSaveSignal serve both a toolbar item and a menu item: the menu shape
// is an overload of the same name.
#define WAVSMITH_MENU_CALLBACKS(X) X(MenuCallback) X(MenuCallback2) X(MenjuReadSignal) X(MenjuSaveSignal)

#define WAVSMITH_DECLARE_CTRL(name) WAVSMITH_CTRL_CB(name);
#define WAVSMITH_DECLARE_PANEL(name) WAVSMITH_PANEL_CB(name);
#define WAVSMITH_DECLARE_MENU(name) WAVSMITH_MENU_CB(name);
WAVSMITH_CTRL_CALLBACKS(WAVSMITH_DECLARE_CTRL)
WAVSMITH_PANEL_CALLBACKS(WAVSMITH_DECLARE_PANEL)
WAVSMITH_MENU_CALLBACKS(WAVSMITH_DECLARE_MENU)
#undef WAVSMITH_DECLARE_CTRL
#undef WAVSMITH_DECLARE_PANEL
#undef WAVSMITH_DECLARE_MENU

// Operations that start-up and the shell's callbacks call. The signal view (gui_signal_view.cpp)
// defines MasschtabX, MasschtabPanorama, RedrawFromScroll, CreateMainScrollBars and
// SetHorizScrollMax; the others have do-nothing defaults until their parts define them.
void MasschtabX();
void MasschtabPanorama();
void SetMarkerLimits();
void KursorUpdate(int which);
void RedrawFromScroll(void *callbackData);
// Callback data of a redraw after which the whole signal counts as changed and is summarised anew
// (a redraw posted with any data but the view's ViewOnlyTag counts so).
void *WholeSignalTag();
// Loads the signal file named in FilePath (the command-line file). Returns 0 on success.
int MenjuReadSignal22();
// Creates the horizontal and vertical scroll bars of the main graph at start-up, with the
// callbacks HorizScrollCallback and VertScrollCallback.
void CreateMainScrollBars(int panel, int hTop, int hLeft, int hWidth, int hMax, int vTop, int vLeft, int vHeight,
                          int vMax);
// Sets the maximum of the horizontal scroll bar of the main graph.
void SetHorizScrollMax(int max);
// Moves the horizontal scroll bar of the main graph to `value` (nothing before start-up made it).
void SetHorizScrollValue(int value);
// Replots the view now (the signal counts as changed).
void PlotSignalView();
// Shows `colour` (0xRRGGBB) in the colour item of the main toolbar (gui_toolbars.cpp), as a load
// that brings the signal's plot colour does.
void ShowPlotColour(int32_t colour);

// Steps of the insertion into the signal (files/gui_insertion.cpp) that the composer's list calls.
// Visibility of the four navigation buttons of PR: to the start, one segment back, one segment
// forward, to the last position.
void ShowVstavkaButtons(int start, int back, int forward, int stop);
// Replots the main graph and the overview and draws the insertion zone at the point and length
// the segment panel shows.
void RedrawVstavka();
// Takes the sampling rate of the rate ring's current item (gui_params.cpp): the rate and period
// of DateSignal, the period texts of the toolbar and the segment panel, the limits of the
// duration field, the increments of the fields that step by one period and the largest
// frequency of a component row. The rate change and the loader call it; both then commit the
// length again.
void ApplySamplingRateOfRing();

// Makes `length` the signal's length, as a commit of the duration or the point count does: the
// point-count and duration fields, the whole signal in view, the segment window's limits and
// the marker limits, and a redraw once something is plotted. The loader gives it the file's
// own count, which no rounding to 16 may change.
void CommitSignalLength(const view::Length &length);
// Shows the signal's point count and duration in the main toolbar's two fields (the duration
// with `durationPrecision` digits; -1 keeps the field's precision).
void ShowSignalLengthFields(int durationPrecision);

using CtrlCallbackFn = int (*)(int, int, int, void *, int, int);
// The control callback registered under a name, or nullptr.
CtrlCallbackFn FindShellCtrlCallback(const char *name);
// Registers every callback above with uikit (idempotent).
void RegisterShellCallbacks();

}  // namespace wavsmith
