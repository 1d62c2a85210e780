// Small builders of control definitions shared by the programs' resources: a control of any
// kind, a floating-point numeric and an integer numeric, with the fields every resource sets.
#pragma once

#include "uikit.h"

namespace uikit_res {

inline CtrlDef Ctrl(int id, CtrlKind kind, const char *name, const char *label, int top, int left, int width,
                        int height, const char *callback = nullptr) {
    CtrlDef c{id, kind, name, label, top, left, width, height, callback};
    return c;
}

// Numeric field 20 pixels high; precision is the number of digits shown after the point.
inline CtrlDef Num(int id, const char *name, const char *label, int top, int left, int width, double value,
                       double min, double max, double inc, int precision, const char *callback = nullptr) {
    CtrlDef c = Ctrl(id, CTRL_NUMERIC, name, label, top, left, width, 20, callback);
    c.value = value;
    c.minValue = min;
    c.maxValue = max;
    c.increment = inc;
    c.precision = precision;
    return c;
}

// Whole-number field 20 pixels high, step 1.
inline CtrlDef Int(int id, const char *name, const char *label, int top, int left, int width, double value,
                       double min, double max, const char *callback = nullptr) {
    CtrlDef c = Ctrl(id, CTRL_NUMERIC_INT, name, label, top, left, width, 20, callback);
    c.value = value;
    c.minValue = min;
    c.maxValue = max;
    c.increment = 1;
    c.precision = 0;
    return c;
}

}  // namespace uikit_res
