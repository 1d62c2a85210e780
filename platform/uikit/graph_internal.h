// Hooks between the uikit core (panels and controls) and the graph control.
// The core calls these for controls of kind CTRL_GRAPH and CTRL_DIGITAL_GRAPH; the graph
// module implements them. The graph module reaches its widget through CtrlWidget() and reports
// operator actions through SendCtrlEvent(), both public in uikit.h.
#pragma once

#include "uikit.h"

class QWidget;

namespace uikit_graph {

// Creates the widget of a graph control (digital = CTRL_DIGITAL_GRAPH) as a child of parent,
// sized and placed from def. panel/control identify it for the events it reports.
QWidget *CreateGraphWidget(int panel, int control, const CtrlDef &def, QWidget *parent, bool digital);

// A copy of a graph for DuplicateCtrl (plots and cursors included).
QWidget *CloneGraphWidget(QWidget *source, int panel, int control, QWidget *parent);

// Graph-specific attributes (the core handles the common ones: top, left, width, height,
// visible, dimmed, label, callback data). Return UIE_BAD_ATTRIBUTE for unknown ones.
int SetGraphAttribute(QWidget *graph, int attribute, int value);
int SetGraphAttribute(QWidget *graph, int attribute, double value);
int GetGraphAttribute(QWidget *graph, int attribute, int *value);
int GetGraphAttribute(QWidget *graph, int attribute, double *value);

// True when the widget is a graph made by CreateGraphWidget.
bool IsGraphWidget(QWidget *widget);

}  // namespace uikit_graph
