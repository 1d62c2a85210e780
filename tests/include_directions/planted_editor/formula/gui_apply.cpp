// Planted: the formula's apply including the composer's panel header.
#include "composer/gui_composer.h"
#include "formula/formula_hook.h"
