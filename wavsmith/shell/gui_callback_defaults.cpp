// Do-nothing defaults of the callbacks and operations that other parts of the editor implement,
// and the registry that binds every callback name of the resource and the toolbar tables.
// The defaults are weak symbols: a strong definition elsewhere in the program replaces them.
#include <cstring>

#include "composer/gui_composer.h"
#include "files/gui_files.h"
#include "shell/callbacks.h"
#include "shell/shell.h"
#include "uikit/uikit.h"

namespace wavsmith {

#define WAVSMITH_WEAK __attribute__((weak))

// Control callbacks implemented elsewhere.
#define WAVSMITH_DEFAULT_CTRL(name) \
  WAVSMITH_WEAK int name(int, int, int, void *, int, int) { return 0; }
#define WAVSMITH_DEFAULT_CTRL_CALLBACKS(X)                                                             \
  X(Callback0) X(Callback1) X(Callback2) X(Callback3) X(Callback4)                                   \
  X(CollbakColCikl) X(CollbakColCikl_0) X(CollbakDeleteSegm2)                                        \
  X(CollbakSchagNazad) X(CollbakSchagVpered) X(CollbakSoprjagen) X(MenjuReadCompon)                  \
  X(MenjuReadSignal) X(MenjuSaveSignal) X(MenjuWriteCompon)                                          \
  X(CollbacGGrafDDD) X(CollbakMarkAll)                                                               \
  X(CollbakDeleteSegm) X(CollbakParamSegm) X(CollbakParamVstavka) X(CollbakKolSegm)                  \
  X(PaketInput) X(PaketReplase) X(CollbakSTART) X(CollbakSchag) X(CollbakSTOP) X(CollbakKomponent)   \
  X(CollbakTree) X(CollbakAll) X(CollbakDeleteAllK) X(CollbakFormulaStr) X(CollbakFormulaStr2)       \
  X(CollbakFormulaStr3) X(CollbakDeleteK) X(CollbakColorK) X(CollbakRedakt) X(CollbakSdvig)          \
  X(CollbakFunctijaF) X(FormulaDeleteSimvol) X(FormulaDelete) X(ttttttttt) X(CollbakVyborFunk)       \
  X(CollbacVybor) X(SignInput) X(PolarCallback) X(PolarCallback2) X(PolarCallback3) X(PolarCallback4)\
  X(ColldakMarker) X(CollbakSdvigKol) X(CollbakClosePK)
WAVSMITH_DEFAULT_CTRL_CALLBACKS(WAVSMITH_DEFAULT_CTRL)

WAVSMITH_WEAK void MenjuReadSignal(int, int, void *, int) {}
WAVSMITH_WEAK void MenjuSaveSignal(int, int, void *, int) {}

WAVSMITH_WEAK void SetMarkerLimits() {}
WAVSMITH_WEAK int MenjuReadSignal22() { return 0; }
WAVSMITH_WEAK int ShowComponParam(int) { return 0; }
WAVSMITH_WEAK int WriteComponFile() { return 0; }
WAVSMITH_WEAK int SaveSignalForClose() { return -1; }
WAVSMITH_WEAK int ZoneToComponent(const double *, int, int64_t, double) { return -1; }

namespace {

struct NamedCtrl {
  const char *name;
  CtrlCallbackFn fn;
};

#define WAVSMITH_NAMED_CTRL(name) {#name, static_cast<CtrlCallbackFn>(&name)},
const NamedCtrl kCtrlCallbacks[] = {WAVSMITH_CTRL_CALLBACKS(WAVSMITH_NAMED_CTRL)};
#undef WAVSMITH_NAMED_CTRL

}  // namespace

CtrlCallbackFn FindShellCtrlCallback(const char *name) {
  if (name == nullptr) return nullptr;
  for (const NamedCtrl &c : kCtrlCallbacks)
    if (std::strcmp(c.name, name) == 0) return c.fn;
  return nullptr;
}

void RegisterShellCallbacks() {
  static bool done = false;
  if (done) return;
  done = true;
  for (const NamedCtrl &c : kCtrlCallbacks) RegisterCtrlCallback(c.name, c.fn);
#define WAVSMITH_REGISTER_PANEL(name) RegisterPanelCallback(#name, &name);
  WAVSMITH_PANEL_CALLBACKS(WAVSMITH_REGISTER_PANEL)
#undef WAVSMITH_REGISTER_PANEL
#define WAVSMITH_REGISTER_MENU(name) RegisterMenuCallback(#name, static_cast<MenuCallbackPtr>(&name));
  WAVSMITH_MENU_CALLBACKS(WAVSMITH_REGISTER_MENU)
#undef WAVSMITH_REGISTER_MENU
}

}  // namespace wavsmith
