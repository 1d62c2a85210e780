// Planted: a files' panel that reaches up into the shell's view.
#include "shell/signal_view.h"
#include "state/signal_state.h"
#include "uikit/uikit.h"
