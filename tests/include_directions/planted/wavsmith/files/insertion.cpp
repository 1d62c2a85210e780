#include "ui/krtz_uir.h"
#include "files/signal_files.h"
