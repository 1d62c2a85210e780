// Planted: the shell's view, including lower folders only.
#pragma once
#include "files/gui_files.h"
#include "state/signal_state.h"
