// All do-nothing defaults of the editor: the callbacks and operations whose parts are not built
// yet, and the registry that binds every callback name of the resource and the toolbar tables.
//
// The defaults are plain definitions and the program links every callback library whole (the
// list in wavsmith/CMakeLists.txt), so a callback built in another file while its default is
// still here fails the link: building one means removing its default here. Each default sits in
// the section "do_nothing_defaults", from which the test do_nothing_defaults reads the defaults
// the program still holds.
#include <cstring>

#include "state/callbacks.h"
#include "state/handles.h"
#include "shell/shell.h"
#include "uikit/uikit.h"

namespace wavsmith {

#define WAVSMITH_DEFAULT __attribute__((section("do_nothing_defaults")))

// Operations of parts not built yet.
// The main menu's "Формирование сигнала" shows the segment window as it is.

#undef WAVSMITH_DEFAULT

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
