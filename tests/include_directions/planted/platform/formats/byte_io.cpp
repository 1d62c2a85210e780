#include "files/signal_files.h"
