// uikit menu bars: built from definitions, attached to panels, used as pop-up menus.
#include "uikit/uikit_internal.h"
#include "uikit/plain_langfile.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

using namespace uikit_detail;

namespace {

struct MenuItem {
    int id = 0;
    int menuId = 0;
    std::string constName;
    std::string label;
    MenuCallbackPtr cb = nullptr;
    void *cbData = nullptr;
    QAction *action = nullptr;   // the item's action (menus: the action that opens the menu)
    QMenu *menu = nullptr;       // menus: the QMenu holding their items
    int checked = 0, dimmed = 0, separator = 0;
    std::string shortcut;
};

struct MenuBarRec {
    int handle = 0;
    int panel = 0;
    std::string constName;
    QPointer<QMenuBar> bar;
    std::unordered_map<int, MenuItem> items;
    int menuAttr = 0;
};

struct MenuState {
    std::unordered_map<int, std::unique_ptr<MenuBarRec>> bars;
    int next = 1;
};

MenuState &M()
{
    static MenuState s;
    return s;
}

MenuBarRec *FindBar(int h)
{
    auto it = M().bars.find(h);
    return it == M().bars.end() ? nullptr : it->second.get();
}

void FireMenu(int barHandle, int itemId)
{
    MenuBarRec *bar = FindBar(barHandle);
    if (!bar)
        return;
    auto it = bar->items.find(itemId);
    if (it == bar->items.end() || !it->second.cb)
        return;
    ServingPanel serving(bar->panel);
    it->second.cb(barHandle, itemId, it->second.cbData, bar->panel);
}

}  // namespace

namespace uikit_detail {

void DiscardMenuBarsOfPanel(int panel)
{
    std::vector<int> gone;
    for (auto &kv : M().bars)
        if (kv.second->panel == panel)
            gone.push_back(kv.first);
    for (int h : gone)
        DiscardMenuBar(h);
}

int LocalizeMenuBarFromTable(int menuBar, const void *tablePtr)
{
    MenuBarRec *bar = FindBar(menuBar);
    if (!bar)
        return UIE_BAD_MENU;
    auto *table = static_cast<const uikit_lang::LanguageTable *>(tablePtr);
    for (auto &kv : bar->items) {
        MenuItem &item = kv.second;
        if (item.separator || item.constName.empty())
            continue;
        if (const std::string *text = table->Find(bar->constName + "." + item.constName))
            SetMenuBarAttribute(menuBar, item.id, ATTR_ITEM_NAME, text->c_str());
    }
    return 0;
}

}  // namespace uikit_detail

// Builds a menu bar from the named definition and returns its new handle. A panel above 0 must
// exist and gets the bar attached and shown. A panel of 0 or below gives a hidden bar with no
// panel, usable with RunPopupMenu.
int LoadMenuBar(int panel, const char *resourceName, int menuBarResourceId)
{
    Panel *p = nullptr;
    if (panel > 0) {
        p = FindPanel(panel);
        if (!p)
            return UIE_BAD_PANEL;
    }
    const MenuBarDef *def = FindMenuBarDef(resourceName, menuBarResourceId);
    if (!def)
        return UIE_NOT_FOUND;
    auto rec = std::make_unique<MenuBarRec>();
    MenuBarRec *bar = rec.get();
    // Handles come from a counter that starts at 1 and only grows, so a discarded bar's handle is
    // never handed out again.
    bar->handle = M().next++;
    bar->panel = panel > 0 ? panel : 0;
    bar->constName = def->constName ? def->constName : "";
    bar->bar = new QMenuBar(p ? p->frame.data() : nullptr);
    int handle = bar->handle;
    // Items are built in definition order. An item's menu must come earlier in the list, or the
    // item is skipped because its parent is not yet in the map.
    for (const MenuItemDef &d : def->items) {
        MenuItem item;
        item.id = d.id;
        item.menuId = d.menuId;
        item.constName = d.constName ? d.constName : "";
        item.label = d.label ? d.label : "";
        item.cb = LookupMenuCallback(d.callback);
        item.checked = d.checked;
        item.dimmed = d.dimmed;
        item.separator = d.separator;
        item.shortcut = d.shortcut ? d.shortcut : "";
        // menuId 0 puts the item on the bar itself; any other value names the item whose QMenu
        // holds it.
        QMenu *parentMenu = nullptr;
        if (d.menuId != 0) {
            auto pm = bar->items.find(d.menuId);
            if (pm == bar->items.end() || !pm->second.menu) {
                std::fprintf(stderr, "uikit: menu bar %s: item %d names unknown menu %d; skipped\n",
                             bar->constName.c_str(), d.id, d.menuId);
                continue;
            }
            parentMenu = pm->second.menu;
        }
        // An item that other items name as their menu becomes a menu; one without items, on
        // the bar itself, is a command of the bar that calls its callback when clicked.
        bool isMenu = false;
        // This scans every definition for each item, so it costs quadratic time in the item count.
        for (const MenuItemDef &other : def->items)
            if (other.menuId == d.id) {
                isMenu = true;
                break;
            }
        if (d.separator) {
            item.action = parentMenu ? parentMenu->addSeparator() : bar->bar->addSeparator();
        } else if (isMenu) {
            // The QMenu is parented to the bar, so the bar's deletion also deletes it.
            item.menu = new QMenu(Q(item.label), bar->bar);
            item.action = parentMenu ? parentMenu->addMenu(item.menu) : bar->bar->addMenu(item.menu);
        } else {
            item.action = parentMenu ? parentMenu->addAction(Q(item.label)) : bar->bar->addAction(Q(item.label));
            // A definition that is only checked still makes the action checkable, so the initial
            // mark can be drawn.
            item.action->setCheckable(d.checkable || d.checked);
            item.action->setChecked(d.checked != 0);
            if (!item.shortcut.empty())
                item.action->setShortcut(QKeySequence(Q(item.shortcut)));
            int id = d.id;
            // The lambda captures the handle and item id, not pointers, and looks both up again
            // when fired. A bar discarded before the signal arrives then just ends the call.
            QObject::connect(item.action, &QAction::triggered, bar->bar, [handle, id] {
                // Check marks change only when the program sets them.
                MenuBarRec *b = FindBar(handle);
                if (!b)
                    return;
                auto it = b->items.find(id);
                if (it != b->items.end() && it->second.action) {
                    it->second.action->blockSignals(true);
                    it->second.action->setChecked(it->second.checked != 0);
                    it->second.action->blockSignals(false);
                }
                FireMenu(handle, id);
            });
        }
        // Separators and menus are dimmed from the definition too, through their actions.
        if (item.action)
            item.action->setEnabled(!d.dimmed);
        bar->items.emplace(d.id, std::move(item));
    }
    // Earlier bars of this panel stay in the map for pop-up use. They are only hidden and detached
    // by setting their panel to 0.
    if (p) {
        // A panel shows one menu bar: the last one attached.
        for (auto &kv : M().bars)
            if (kv.second->panel == panel && kv.second->bar) {
                kv.second->bar->hide();
                kv.second->panel = 0;
            }
        p->menuBar = bar->bar;
        p->menuBarHandle = handle;
        // Keep the client area where it was: the frame grows by the menu bar's height.
        int mh = bar->bar->sizeHint().height();
        QRect g = p->frame->geometry();
        // A fixed-size window would refuse the taller geometry, so its fixed size is raised first.
        bool fixed = p->frame->isWindow() && p->frame->minimumSize() == p->frame->maximumSize();
        QSize size(g.width(), g.height() + mh);
        if (fixed)
            p->frame->setFixedSize(size);
        // Example: a frame at top 100 and height 400 with a 22 px bar becomes top 78 and height
        // 422, leaving the client area at the same screen position.
        p->frame->setGeometry(g.left(), g.top() - mh, size.width(), size.height());
        bar->bar->show();
        RelayoutPanel(p);
    } else {
        bar->bar->hide();
    }
    M().bars.emplace(handle, std::move(rec));
    return handle;
}

// Returns 0 when the panel has no bar attached.
int GetPanelMenuBar(int panel)
{
    Panel *p = FindPanel(panel);
    if (!p)
        return UIE_BAD_PANEL;
    return p->menuBarHandle;
}

// Removes the bar's record, detaches it from its panel if it is that panel's current bar, and
// schedules the Qt bar for deletion. Later calls with this handle then fail with UIE_BAD_MENU.
int DiscardMenuBar(int menuBar)
{
    MenuBarRec *bar = FindBar(menuBar);
    if (!bar)
        return UIE_BAD_MENU;
    if (Panel *p = FindPanel(bar->panel); p && p->menuBarHandle == menuBar) {
        p->menuBarHandle = 0;
        p->menuBar = nullptr;
        RelayoutPanel(p);
    }
    if (bar->bar) {
        bar->bar->hide();
        // deleteLater defers deletion to the event loop, so a discard started from this bar's own
        // triggered signal does not destroy the sender mid-signal.
        bar->bar->deleteLater();
    }
    M().bars.erase(menuBar);
    return 0;
}

// Replaces any callback the item had, including one named in its definition. A null fn makes
// FireMenu ignore the item.
int InstallMenuCallback(int menuBar, int itemId, MenuCallbackPtr fn, void *callbackData)
{
    MenuBarRec *bar = FindBar(menuBar);
    if (!bar)
        return UIE_BAD_MENU;
    auto it = bar->items.find(itemId);
    if (it == bar->items.end())
        return UIE_BAD_MENU;
    it->second.cb = fn;
    it->second.cbData = callbackData;
    return 0;
}

int SetMenuBarAttribute(int menuBar, int itemId, int attribute, int value)
{
    MenuBarRec *bar = FindBar(menuBar);
    if (!bar)
        return UIE_BAD_MENU;
    // Item 0 means the bar as a whole. Dimming it disables the QMenuBar without touching any
    // item's own dimmed flag.
    if (itemId == 0 && attribute == ATTR_DIMMED) {
        if (bar->bar)
            bar->bar->setEnabled(!value);
        return 0;
    }
    auto it = bar->items.find(itemId);
    if (it == bar->items.end())
        return UIE_BAD_MENU;
    MenuItem &item = it->second;
    switch (attribute) {
    // Signals are blocked so setting the mark emits no toggled signal. The stored flag, not the
    // action, is what the triggered handler restores and GetMenuBarAttribute reports.
    case ATTR_CHECKED:
        item.checked = value != 0;
        if (item.action) {
            item.action->blockSignals(true);
            item.action->setCheckable(true);
            item.action->setChecked(item.checked);
            item.action->blockSignals(false);
        }
        return 0;
    case ATTR_DIMMED:
        item.dimmed = value != 0;
        if (item.action)
            item.action->setEnabled(!item.dimmed);
        return 0;
    // This value is only stored here and returned by GetMenuBarAttribute.
    case ATTR_MENU_BAR_ATTR: bar->menuAttr = value; return 0;
    default: return UIE_BAD_ATTRIBUTE;
    }
}

int SetMenuBarAttribute(int menuBar, int itemId, int attribute, const char *value)
{
    MenuBarRec *bar = FindBar(menuBar);
    if (!bar)
        return UIE_BAD_MENU;
    auto it = bar->items.find(itemId);
    if (it == bar->items.end())
        return UIE_BAD_MENU;
    MenuItem &item = it->second;
    switch (attribute) {
    case ATTR_ITEM_NAME:
        // A null value clears the label. A menu's title and its opening action's text are both
        // updated.
        item.label = value ? value : "";
        if (item.menu)
            item.menu->setTitle(Q(item.label));
        if (item.action)
            item.action->setText(Q(item.label));
        return 0;
    case ATTR_SHORTCUT_KEY:
        item.shortcut = value ? value : "";
        // A menu's shortcut is stored and reported but not set on its action.
        if (item.action && !item.menu)
            item.action->setShortcut(QKeySequence(Q(item.shortcut)));
        return 0;
    default: return UIE_BAD_ATTRIBUTE;
    }
}

int GetMenuBarAttribute(int menuBar, int itemId, int attribute, int *value)
{
    MenuBarRec *bar = FindBar(menuBar);
    if (!bar)
        return UIE_BAD_MENU;
    if (!value)
        return UIE_BAD_VALUE;
    auto it = bar->items.find(itemId);
    if (it == bar->items.end())
        return UIE_BAD_MENU;
    switch (attribute) {
    // These report the stored flags, so a bar dimmed as a whole still shows its items as not
    // dimmed.
    case ATTR_CHECKED: *value = it->second.checked; return 0;
    case ATTR_DIMMED: *value = it->second.dimmed; return 0;
    case ATTR_MENU_BAR_ATTR: *value = bar->menuAttr; return 0;
    default: return UIE_BAD_ATTRIBUTE;
    }
}

int GetMenuBarAttribute(int menuBar, int itemId, int attribute, char *value, std::size_t capacity)
{
    MenuBarRec *bar = FindBar(menuBar);
    if (!bar)
        return UIE_BAD_MENU;
    auto it = bar->items.find(itemId);
    if (it == bar->items.end())
        return UIE_BAD_MENU;
    switch (attribute) {
    case ATTR_ITEM_NAME: return CopyString(it->second.label, value, capacity);
    case ATTR_SHORTCUT_KEY: return CopyString(it->second.shortcut, value, capacity);
    default: return UIE_BAD_ATTRIBUTE;
    }
}

namespace {
// Tests answer pop-up menus without showing them: the next RunPopupMenu returns this item.
int g_scriptedPopupChoice = -1;
}  // namespace

void SetNextPopupMenuChoice(int itemId) { g_scriptedPopupChoice = itemId; }

// Shows the given menu at top and left in the panel's client coordinates and returns the chosen
// item's id, or 0 when nothing was chosen. A chosen item's callback fires before returning.
int RunPopupMenu(int menuBar, int menuId, int panel, int top, int left)
{
    MenuBarRec *bar = FindBar(menuBar);
    if (!bar)
        return UIE_BAD_MENU;
    auto it = bar->items.find(menuId);
    if (it == bar->items.end() || !it->second.menu)
        return UIE_BAD_MENU;
    Panel *p = FindPanel(panel);
    if (!p)
        return UIE_BAD_PANEL;
    int chosen = 0;
    // A scripted choice is used once and cleared. It is checked only against the whole bar, and a
    // dimmed item, a menu or an unknown id gives 0.
    if (g_scriptedPopupChoice >= 0) {
        chosen = g_scriptedPopupChoice;
        g_scriptedPopupChoice = -1;
        auto ci = bar->items.find(chosen);
        if (ci == bar->items.end() || ci->second.dimmed || ci->second.menu)
            chosen = 0;
    } else {
        // Show the menu's items in a separate QMenu so the triggered signal does not run twice.
        QMenu popup;
        std::unordered_map<QAction *, int> ids;
        // Only the menu's direct actions are copied. Each copy is mapped back to its item id by
        // finding the item that owns the original action.
        for (QAction *a : it->second.menu->actions()) {
            if (a->isSeparator()) {
                popup.addSeparator();
                continue;
            }
            QAction *copy = popup.addAction(a->text());
            copy->setCheckable(a->isCheckable());
            copy->setChecked(a->isChecked());
            copy->setEnabled(a->isEnabled());
            for (auto &kv : bar->items)
                if (kv.second.action == a)
                    ids[copy] = kv.first;
        }
        QPoint at = p->client->mapToGlobal(QPoint(left, top));
        QAction *picked = popup.exec(at);
        // Dismissing the popup, or picking a copy with no mapped id, leaves chosen at 0.
        if (picked && ids.count(picked))
            chosen = ids[picked];
    }
    if (chosen > 0)
        FireMenu(menuBar, chosen);
    return chosen;
}

// Runs an item's callback as if clicked. Menus and separators cannot be operated.
int OperateMenuItem(int menuBar, int itemId)
{
    MenuBarRec *bar = FindBar(menuBar);
    if (!bar)
        return UIE_BAD_MENU;
    auto it = bar->items.find(itemId);
    if (it == bar->items.end() || it->second.menu || it->second.separator)
        return UIE_BAD_MENU;
    if (OperatorOnly()) {
        // The operator clicks the bar of a shown panel, opens each menu on the way to the item
        // and clicks the item: a hidden bar or a dimmed step stops them.
        std::string why;
        if (!bar->bar || !bar->bar->isVisible())
            why = "menu bar " + bar->constName + " is not shown";
        // Walks from the item up through each parent menu to the bar. Example: item 12 in menu 10
        // on the bar, with 10 dimmed, is refused even though 12 itself is enabled.
        for (const MenuItem *step = &it->second; why.empty() && step != nullptr;) {
            if (step->dimmed)
                why = "menu item \"" + step->label + "\" of " + bar->constName + " is dimmed";
            auto up = step->menuId != 0 ? bar->items.find(step->menuId) : bar->items.end();
            step = up == bar->items.end() ? nullptr : &up->second;
        }
        if (!why.empty())
            return RefuseUnreachable(why);
    }
    // Outside operator mode only the item's own dimmed flag counts, and a dimmed parent menu does
    // not stop it.
    if (it->second.dimmed)
        return UIE_BAD_VALUE;
    FireMenu(menuBar, itemId);
    return 0;
}
