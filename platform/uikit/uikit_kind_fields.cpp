// uikit controls: the widgets of numeric fields, one-line strings, text boxes and text messages.
#include "uikit/uikit_ctrl_kinds.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>

namespace uikit_detail {

NumericBox::NumericBox(int panel, int id, QWidget *parent) : QAbstractSpinBox(parent), panel_(panel), id_(id)
{
    // textEdited comes only from typing, not from text set by code, so editPending marks operator
    // edits only; editingFinished below commits only when one is pending, so leaving the box
    // untouched commits nothing.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        if (Ctrl *c = FindCtrl(panel_, id_))
            c->editPending = true;
    });
    connect(this, &QAbstractSpinBox::editingFinished, this, [this] {
        if (Ctrl *c = FindCtrl(panel_, id_); c && c->editPending)
            CommitEdit(c, false);
    });
}

void NumericBox::stepBy(int steps)
{
    Ctrl *c = FindCtrl(panel_, id_);
    if (!c || !c->mode)
        return;
    // The arrows move the value by steps times incr, clamped to the limits; value 9.5, incr 1,
    // maximum 10 and one step up gives 10. Clearing editPending drops any half-typed text in
    // favour of the stepped value.
    double v = Clamp(c, c->value + steps * c->incr);
    bool changed = v != c->value;
    c->value = v;
    c->editPending = false;
    RefreshDisplay(c);
    FireChangeCommit(c, changed);
}

// Decided from the stored value and the limits, not from the shown text: at the maximum only the
// down arrow works, and a zero mode disables both.
QAbstractSpinBox::StepEnabled NumericBox::stepEnabled() const
{
    const Ctrl *c = FindCtrl(panel_, id_);
    if (!c || !c->mode)
        return StepNone;
    StepEnabled e = StepNone;
    if (c->value < c->maxV)
        e |= StepUpEnabled;
    if (c->value > c->minV)
        e |= StepDownEnabled;
    return e;
}

QWidget *CreateNumeric(Ctrl *c, const CtrlDef &, QWidget *parent)
{
    const int panel = c->panel->handle, id = c->id;
    auto *nb = new NumericBox(panel, id, parent);
    nb->setKeyboardTracking(false);
    // A definition value outside the limits is brought inside them when the widget is made.
    c->value = Clamp(c, c->value);
    c->showArrows = 1;
    return nb;
}

QWidget *CreateString(Ctrl *c, const CtrlDef &, QWidget *parent)
{
    const int panel = c->panel->handle, id = c->id;
    auto *le = new QLineEdit(parent);
    // Unlike numeric boxes, each keystroke reports EVENT_VAL_CHANGED at once; the commit still
    // waits for editingFinished.
    QObject::connect(le, &QLineEdit::textEdited, le, [panel, id] {
        if (Ctrl *c = FindCtrl(panel, id)) {
            c->editPending = true;
            FireCtrl(c, EVENT_VAL_CHANGED, 0, 0);
        }
    });
    QObject::connect(le, &QLineEdit::editingFinished, le, [panel, id] {
        if (Ctrl *c = FindCtrl(panel, id); c && c->editPending)
            CommitEdit(c, false);
    });
    return le;
}

QWidget *CreateTextBox(Ctrl *c, const CtrlDef &, QWidget *parent)
{
    const int panel = c->panel->handle, id = c->id;
    auto *te = new QPlainTextEdit(parent);
    // An initial text becomes the box's first line.
    if (!c->text.empty())
        c->lines.push_back(c->text);
    QObject::connect(te, &QPlainTextEdit::textChanged, te, [panel, id, te] {
        Ctrl *c = FindCtrl(panel, id);
        if (!c)
            return;
        QStringList parts = te->toPlainText().split(QLatin1Char('\n'));
        std::size_t before = c->lines.size();
        c->lines.clear();
        // An empty editor over a box that had no lines keeps lines empty rather than holding one
        // empty line; once lines existed, clearing the editor leaves one empty line.
        if (!(parts.size() == 1 && parts[0].isEmpty() && before == 0))
            for (const QString &s : parts)
                c->lines.push_back(s.toStdString());
        c->editPending = true;
        FireCtrl(c, EVENT_VAL_CHANGED, 0, 0);
    });
    return te;
}

QWidget *CreateTextMsg(Ctrl *c, const CtrlDef &, QWidget *parent)
{
    auto *l = new QLabel(parent);
    // A text message with no text of its own shows its label text.
    if (c->text.empty())
        c->text = c->labelText;
    l->setWordWrap(false);
    return l;
}

}  // namespace uikit_detail
