// Planted: the composer's panel header, including a lower folder only.
#pragma once
#include "formula/formula_hook.h"
#include "state/limits.h"
