#include "files/signal_files.h"
#include "awg_data.h"
