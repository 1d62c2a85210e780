// The widget of each kind of control is made by a creator of its own, kept in files by kind
// (uikit_kind_*.cpp); CreateCtrlWidget picks the creator from a table by kind, then applies what
// every kind shares (tag, caption, colours, mode, value, geometry). Internal to uikit.
#pragma once

#include "uikit/uikit_internal.h"

#include <QAbstractSpinBox>

class QTableWidget;

namespace uikit_detail {

// Makes the widget of control c (nullptr for kinds without one) inside parent; it may set up
// the record's own state of that kind (selected item, clamped value, timer).
using CtrlCreator = QWidget *(*)(Ctrl *c, const CtrlDef &def, QWidget *parent);

// uikit_kind_fields.cpp
QWidget *CreateNumeric(Ctrl *c, const CtrlDef &def, QWidget *parent);   // both numeric kinds
QWidget *CreateString(Ctrl *c, const CtrlDef &def, QWidget *parent);
QWidget *CreateTextBox(Ctrl *c, const CtrlDef &def, QWidget *parent);
QWidget *CreateTextMsg(Ctrl *c, const CtrlDef &def, QWidget *parent);
// uikit_kind_buttons.cpp
QWidget *CreateCommandButton(Ctrl *c, const CtrlDef &def, QWidget *parent);
QWidget *CreateToggleButton(Ctrl *c, const CtrlDef &def, QWidget *parent);
QWidget *CreatePictureButton(Ctrl *c, const CtrlDef &def, QWidget *parent);
QWidget *CreatePicture(Ctrl *c, const CtrlDef &def, QWidget *parent);
QWidget *CreateColorNumeric(Ctrl *c, const CtrlDef &def, QWidget *parent);
QWidget *CreateLed(Ctrl *c, const CtrlDef &def, QWidget *parent);
// uikit_kind_lists.cpp
QWidget *CreateRing(Ctrl *c, const CtrlDef &def, QWidget *parent);
QWidget *CreateListBox(Ctrl *c, const CtrlDef &def, QWidget *parent);
QWidget *CreateTree(Ctrl *c, const CtrlDef &def, QWidget *parent);
QWidget *CreateTable(Ctrl *c, const CtrlDef &def, QWidget *parent);
// uikit_kind_others.cpp
QWidget *CreateCanvas(Ctrl *c, const CtrlDef &def, QWidget *parent);
QWidget *CreateSlide(Ctrl *c, const CtrlDef &def, QWidget *parent);
QWidget *CreateTimer(Ctrl *c, const CtrlDef &def, QWidget *parent);
QWidget *CreateGraph(Ctrl *c, const CtrlDef &def, QWidget *parent);   // both graph kinds
QWidget *CreateTab(Ctrl *c, const CtrlDef &def, QWidget *parent);
QWidget *CreateDecoration(Ctrl *c, const CtrlDef &def, QWidget *parent);
QWidget *CreateSplitter(Ctrl *c, const CtrlDef &def, QWidget *parent);

// Shared by the creators and the value code (uikit_ctrls.cpp).
double Clamp(const Ctrl *c, double v);        // into the control's range, whole for integers
void FireChangeCommit(Ctrl *c, bool changed);
int SliderSteps(const Ctrl *c);
void CoerceTableCell(const Ctrl *c, QTableWidget *tb, int row, int column);

// The numeric field: its arrows step by the increment within the range; an edit commits when
// it is finished.
class NumericBox : public QAbstractSpinBox {
public:
    NumericBox(int panel, int id, QWidget *parent);
    QLineEdit *Edit() const { return lineEdit(); }
    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;

private:
    int panel_, id_;
};

}  // namespace uikit_detail
