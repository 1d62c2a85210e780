// Planted: a folder that has no layer.
#include "state/limits.h"
