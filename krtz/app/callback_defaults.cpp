// Do-nothing defaults of the callbacks and operations whose behaviour lives elsewhere, and the
// registration of every callback name of the resource. The defaults are weak symbols: a strong
// definition elsewhere in the library replaces them.
#include "callbacks.h"
#include "channel_state.h"
#include "front_state.h"
#include "uikit/uikit.h"

namespace krtz {

#define KRTZ_WEAK __attribute__((weak))

#define KRTZ_DEFAULT_CTRL(name) \
  KRTZ_WEAK int name(int, int, int, void *, int, int) { return 0; }
KRTZ_CTRL_CALLBACKS_PENDING(KRTZ_DEFAULT_CTRL)
#undef KRTZ_DEFAULT_CTRL

KRTZ_WEAK void MenuCallback(int, int, void *, int) {}
KRTZ_WEAK void ResetToIdle() {}

// Record length and synthesis of the AWG, preview of the AFG.
KRTZ_WEAK void CalcLengthAWG() {}
KRTZ_WEAK int CalcSignalAWG(int) { return 0; }
KRTZ_WEAK int CalcSignalAFG(int) { return 0; }

void RegisterKrtzUserInterface() {
  static bool done = false;
  if (done) return;
  RegisterResource(&KrtzResource());
#define KRTZ_REGISTER_CTRL(name) RegisterCtrlCallback(#name, &name);
  KRTZ_CTRL_CALLBACKS_DONE(KRTZ_REGISTER_CTRL)
  KRTZ_CTRL_CALLBACKS_PENDING(KRTZ_REGISTER_CTRL)
#undef KRTZ_REGISTER_CTRL
#define KRTZ_REGISTER_PANEL(name) RegisterPanelCallback(#name, &name);
  KRTZ_PANEL_CALLBACKS_DONE(KRTZ_REGISTER_PANEL)
#undef KRTZ_REGISTER_PANEL
  RegisterMenuCallback("MenuCallback", &MenuCallback);
  done = true;
}

}  // namespace krtz
