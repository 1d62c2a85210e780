// uikit controls: the widgets of canvases, sliders, timers, graphs, tab controls, decorations and splitters.
#include "uikit/uikit_ctrl_kinds.h"
#include "uikit/graph_internal.h"

#include <QFrame>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <vector>

namespace uikit_detail {

QWidget *CreateCanvas(Ctrl *, const CtrlDef &, QWidget *parent) { return new CanvasWidget(parent); }

QWidget *CreateSlide(Ctrl *c, const CtrlDef &, QWidget *parent)
{
    const int panel = c->panel->handle, id = c->id;
    auto *s = new QSlider(Qt::Horizontal, parent);
    // A definition value outside the limits is brought inside them.
    c->value = Clamp(c, c->value);
    QObject::connect(s, &QSlider::valueChanged, s, [panel, id, s](int pos) {
        Ctrl *c = FindCtrl(panel, id);
        if (!c)
            return;
        int steps = SliderSteps(c);
        // The position maps linearly onto the range: with limits 0 and 10, and SliderSteps giving
        // 100, position 25 gives 2.5.
        double v = Clamp(c, c->minV + (c->maxV - c->minV) * pos / steps);
        bool changed = v != c->value;
        c->value = v;
        if (changed)
            FireCtrl(c, EVENT_VAL_CHANGED, 0, 0);
        // While the thumb is dragged the commit waits for sliderReleased; otherwise it follows at
        // once. The control is looked up again because the callback above may have discarded it.
        if (!s->isSliderDown())
            if (Ctrl *again = FindCtrl(panel, id))
                FireCtrl(again, EVENT_COMMIT, 0, 0);
    });
    QObject::connect(s, &QSlider::sliderReleased, s, [panel, id] {
        if (Ctrl *c = FindCtrl(panel, id))
            FireCtrl(c, EVENT_COMMIT, 0, 0);
    });
    return s;
}

QWidget *CreateTimer(Ctrl *c, const CtrlDef &, QWidget *)
{
    const int panel = c->panel->handle, id = c->id;
    // The timer is parented to the panel's frame so it goes with the window; a timer has no
    // widget, so nullptr is returned.
    auto *t = new QTimer(c->panel->frame);
    // Seconds become whole milliseconds, at least 1: 0.1 gives 100, and 0.0004 rounds to 0 and
    // becomes 1.
    t->setInterval(std::max(1, static_cast<int>(std::lround(c->interval * 1000))));
    QObject::connect(t, &QTimer::timeout, t, [panel, id] {
        // Under the test clock only AdvanceTestClock makes timers tick.
        if (Ctrl *c = FindCtrl(panel, id); c && c->enabled && !TestClockOn())
            FireCtrl(c, EVENT_TIMER_TICK, 0, 0);
    });
    c->timer = t;
    // Under the test clock the first tick is due one interval after its current time.
    c->nextDue = TestClockNow() + c->interval;
    if (c->enabled)
        t->start();
    return nullptr;
}

QWidget *CreateGraph(Ctrl *c, const CtrlDef &def, QWidget *parent)
{
    const int panel = c->panel->handle, id = c->id;
    return uikit_graph::CreateGraphWidget(panel, id, def, parent, c->kind == CTRL_DIGITAL_GRAPH);
}

QWidget *CreateTab(Ctrl *c, const CtrlDef &, QWidget *parent)
{
    const int panel = c->panel->handle, id = c->id;
    auto *tab = new QTabWidget(parent);
    QObject::connect(tab, &QTabWidget::currentChanged, tab, [panel, id, tab](int index) {
        // An index of -1 means there are no tabs.
        if (index < 0)
            return;
        // When an active colour is set, the current tab's text takes it and the others take the
        // window text colour.
        QVariant color = tab->property("uikit_active_color");
        if (color.isValid())
            for (int i = 0; i < tab->count(); ++i)
                tab->tabBar()->setTabTextColor(i, i == index ? ToQColor(color.toInt())
                                                             : tab->palette().color(QPalette::WindowText));
        int sheet = tab->widget(index)->property("uikit_sheet").toInt();
        // Every sheet's panel callback hears of the change (each checks whether it is the one).
        std::vector<int> sheets;
        for (int i = 0; i < tab->count(); ++i)
            sheets.push_back(tab->widget(i)->property("uikit_sheet").toInt());
        for (int h : sheets)
            if (Panel *sp = FindPanel(h))
                FirePanel(sp, EVENT_TAB_CHANGED, sheet, 0);
        if (Ctrl *c = FindCtrl(panel, id))
            FireCtrl(c, EVENT_TAB_CHANGED, sheet, index);
    });
    return tab;
}

QWidget *CreateDecoration(Ctrl *, const CtrlDef &, QWidget *parent)
{
    auto *f = new QFrame(parent);
    f->setFrameShape(QFrame::Box);
    f->setFrameShadow(QFrame::Sunken);
    // Lowered to the bottom of its siblings so the frame does not cover the controls it surrounds.
    f->lower();
    return f;
}

QWidget *CreateSplitter(Ctrl *, const CtrlDef &def, QWidget *parent)
{
    auto *f = new QFrame(parent);
    // A splitter wider than tall, or square, is a horizontal line; otherwise it is a vertical one.
    f->setFrameShape(def.width >= def.height ? QFrame::HLine : QFrame::VLine);
    return f;
}

}  // namespace uikit_detail
