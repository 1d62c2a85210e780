// The operator-only switch of the test aids: while it is on, OperateCtrl, SendCtrlEvent,
// SendPanelEvent and OperateMenuItem act only on what an operator can reach on the screen, so a
// test cannot pass by operating a hidden panel, a hidden control or a dimmed item.
#include "uikit/uikit_internal.h"

#include <QWidget>

#include <cstdio>
#include <utility>

using namespace uikit_detail;

namespace {

struct OperatorSwitch {
    bool on = false;
    std::function<void(const std::string &)> onRefusal;
};

OperatorSwitch &Switch()
{
    static OperatorSwitch s;
    return s;
}

std::string PanelName(const Panel *p)
{
    return p->constName.empty() ? "panel " + std::to_string(p->handle) : p->constName;
}

// Events that only time or the program itself sends: never an operator's doing, never refused.
bool ProgramEvent(int event)
{
    return event == EVENT_TIMER_TICK || event == EVENT_DISCARD;
}

}  // namespace

void SetOperatorOnly(bool on, std::function<void(const std::string &)> onRefusal)
{
    Switch().on = on;
    Switch().onRefusal = std::move(onRefusal);
}

bool OperatorOnly()
{
    return Switch().on;
}

namespace uikit_detail {

int RefuseUnreachable(const std::string &why)
{
    std::fprintf(stderr, "uikit: refused, an operator cannot reach it: %s\n", why.c_str());
    if (Switch().onRefusal)
        Switch().onRefusal(why);
    return UIE_NOT_OPERABLE;
}

std::string UnreachablePanel(const Panel *p)
{
    if (!Switch().on || p == nullptr)
        return {};
    if (!p->frame || !p->frame->isVisible())
        return PanelName(p) + " is not shown";
    return {};
}

std::string UnreachableCtrl(const Ctrl *c, int event)
{
    if (!Switch().on || c == nullptr || ProgramEvent(event) || c->kind == CTRL_TIMER)
        return {};
    const std::string name = PanelName(c->panel) + " control " +
                             (c->constName.empty() ? std::to_string(c->id) : c->constName);
    std::string panel = UnreachablePanel(c->panel);
    if (!panel.empty())
        return name + ": " + panel;
    if (!c->visible || !c->w || !c->w->isVisible())
        return name + " is hidden";
    if (c->dimmed || !c->w->isEnabled())
        return name + " is dimmed";
    return {};
}

}  // namespace uikit_detail
