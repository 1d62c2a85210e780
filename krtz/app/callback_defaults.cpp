// All do-nothing defaults of the front panel: the callbacks and operations not built yet, and
// the registration of every callback name of the resource. The defaults are plain definitions
// and every callback library is linked whole, so a callback built elsewhere while its default
// is still here fails the link: building a callback means removing its default (moving its name
// from the PENDING list to the DONE list in callbacks.h). Each default sits in the section
// "do_nothing_defaults", from which the test do_nothing_defaults reads the defaults that
// libKRTZ.so still holds.
#include "callbacks.h"
#include "channel_state.h"
#include "front_state.h"
#include "uikit/uikit.h"

namespace krtz {

#define KRTZ_DEFAULT __attribute__((section("do_nothing_defaults")))

#define KRTZ_DEFAULT_CTRL(name) \
  KRTZ_DEFAULT int name(int, int, int, void *, int, int) { return 0; }
KRTZ_CTRL_CALLBACKS_PENDING(KRTZ_DEFAULT_CTRL)
#undef KRTZ_DEFAULT_CTRL

#undef KRTZ_DEFAULT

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
