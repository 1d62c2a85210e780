// uikit controls: the widgets of command, toggle and picture buttons, pictures, colour buttons and LEDs.
#include "uikit/uikit_ctrl_kinds.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace uikit_detail {

namespace {

class LedWidget : public QWidget {
public:
    LedWidget(int panel, int id, QWidget *parent) : QWidget(parent), panel_(panel), id_(id) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        const Ctrl *c = FindCtrl(panel_, id_);
        if (!c)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Any nonzero value counts as on; both colours are packed RGB numbers turned into colours
        // by ToQColor.
        p.setBrush(ToQColor(c->value != 0 ? c->onColor : c->offColor));
        p.setPen(QColor(64, 64, 64));
        // The diameter is the shorter side less 2 and the circle starts at (1,1), so it keeps a
        // pixel of margin; a 20x14 widget gets a 12-pixel circle at its left.
        int d = std::min(width(), height()) - 2;
        p.drawEllipse(1, 1, d, d);
    }

private:
    int panel_, id_;
};

}  // namespace

// The click handler captures only the panel and control ids and looks the control up on each
// click, so a click after the control is gone does nothing, and a zero mode ignores the click.
QWidget *CreateCommandButton(Ctrl *c, const CtrlDef &, QWidget *parent)
{
    const int panel = c->panel->handle, id = c->id;
    auto *b = new QPushButton(parent);
    b->setAutoDefault(false);
    QObject::connect(b, &QPushButton::clicked, b, [panel, id] {
        if (Ctrl *c = FindCtrl(panel, id); c && c->mode)
            FireCtrl(c, EVENT_COMMIT, 0, 0);
    });
    return b;
}

QWidget *CreateToggleButton(Ctrl *c, const CtrlDef &def, QWidget *parent)
{
    const int panel = c->panel->handle, id = c->id;
    QAbstractButton *b;
    // With a text in the definition the toggle is a checkable push button; without one it is a
    // check box.
    if (def.text)
        b = new QPushButton(parent);
    else
        b = new QCheckBox(parent);
    b->setCheckable(true);
    QObject::connect(b, &QAbstractButton::clicked, b, [panel, id](bool checked) {
        Ctrl *c = FindCtrl(panel, id);
        if (!c)
            return;
        // With a zero mode the click has already flipped the checked state, so RefreshDisplay puts
        // the stored value back and no event fires.
        if (!c->mode) {
            RefreshDisplay(c);
            return;
        }
        c->value = checked ? 1 : 0;
        FireChangeCommit(c, true);
    });
    return b;
}

QWidget *CreatePictureButton(Ctrl *c, const CtrlDef &, QWidget *parent)
{
    const int panel = c->panel->handle, id = c->id;
    auto *b = new QToolButton(parent);
    b->setAutoRaise(false);
    QObject::connect(b, &QToolButton::clicked, b, [panel, id](bool checked) {
        Ctrl *c = FindCtrl(panel, id);
        if (!c)
            return;
        if (!c->mode) {
            RefreshDisplay(c);
            return;
        }
        // The toggle field picks the behaviour: a toggle stores the checked state as 1 or 0;
        // otherwise the button acts as a command button and only commits.
        if (c->toggle) {
            c->value = checked ? 1 : 0;
            FireChangeCommit(c, true);
        } else {
            FireCtrl(c, EVENT_COMMIT, 0, 0);
        }
    });
    return b;
}

QWidget *CreatePicture(Ctrl *, const CtrlDef &, QWidget *parent) { return new QLabel(parent); }

QWidget *CreateColorNumeric(Ctrl *c, const CtrlDef &, QWidget *parent)
{
    const int panel = c->panel->handle, id = c->id;
    auto *b = new QPushButton(parent);
    b->setAutoDefault(false);
    QObject::connect(b, &QPushButton::clicked, b, [panel, id] {
        Ctrl *c = FindCtrl(panel, id);
        if (!c || !c->mode)
            return;
        // The dialog opens on the stored value read as a packed RGB number, with the control's
        // widget as parent.
        QColor chosen = QColorDialog::getColor(ToQColor(static_cast<int>(c->value)), c->w);
        // Looked up again because the modal dialog runs its own event loop, during which the
        // control or its panel may have been discarded.
        c = FindCtrl(panel, id);
        if (!c || !chosen.isValid())
            return;
        // Packs the colour as 0xRRGGBB; red 255, green 128, blue 0 gives 0xFF8000, that is
        // 16744448.
        double v = (chosen.red() << 16) | (chosen.green() << 8) | chosen.blue();
        bool changed = v != c->value;
        c->value = v;
        RefreshDisplay(c);
        FireChangeCommit(c, changed);
    });
    return b;
}

QWidget *CreateLed(Ctrl *c, const CtrlDef &, QWidget *parent)
{
    return new LedWidget(c->panel->handle, c->id, parent);
}

}  // namespace uikit_detail
