// Toolbar component: a child panel of the host that carries the items' controls, laid out
// left to right. The panel's client area paints the background bitmap and the separator lines
// itself, under the item controls.
#include "toolbar.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "uikit_internal.h"

namespace {

// The height leaves one pixel above and one below the 21-pixel item controls placed at top 1 (1 +
// 21 + 1 = 23), and bounds the separator lines drawn by BackgroundPainter.
constexpr int kToolbarHeight = 23;
constexpr int kPadding = 2;          // free space before the first and after the last item
constexpr int kItemTop = 1;
constexpr int kItemHeight = 21;
constexpr int kPanelColor = 0xD4D0C8;
constexpr int kSeparatorShadow = 0x808080;
constexpr int kSeparatorLight = 0xFFFFFF;

// The panel definition every toolbar is loaded from.
const Resource &ToolbarResource() {
    // Built once on first use. The width of 100 is only a start, because Layout resizes every
    // loaded panel to fit its items and its host.
    static const Resource resource = [] {
        Resource r;
        r.name = "uikit_toolbar.uir";
        PanelDef panel{1, "TOOLBAR", "", 0, 0, 100, kToolbarHeight, nullptr, {}};
        panel.bgColor = kPanelColor;
        panel.sizable = 0;
        panel.titleBar = 0;
        r.panels.push_back(panel);
        return r;
    }();
    return resource;
}

// One toolbar entry in display order. Its 1-based index is its position in Toolbar::items plus
// one.
struct Item {
    int type = kSeparator;
    std::string description;
    int control = 0;          // 0 for separators
    int width = 0;
    int dimmed = 0;
    int image = 0;
};

// Kept in Toolbars() under the toolbar's own panel handle, which is also the ToolbarHandle given
// to callers.
struct Toolbar {
    int host = 0;
    int panel = 0;            // also the toolbar handle
    QPointer<QWidget> client; // the panel's client area; null once the panel is gone
    std::string title;
    int top = 0, left = 0;
    int conformToSystem = 0, conformBitmaps = 0;
    int background = 0;       // bitmap handle as given
    QImage backgroundImage;   // its picture, kept so a discarded handle cannot pull it away
    int width = 0;
    std::vector<Item> items;
};

// Holds every toolbar created and not yet found dead. Entries are dropped by Find, by the sweep in
// Toolbar_New and by Toolbar_Discard.
std::map<int, Toolbar> &Toolbars() {
    static std::map<int, Toolbar> toolbars;
    return toolbars;
}

// A toolbar is alive while its panel exists; discarding the host discards it too.
bool Alive(const Toolbar &tb) {
    // Besides the panel record, the client widget must be the one seen at creation. If the handle
    // now names a panel with a different client, the old toolbar counts as dead and is not
    // revived.
    const uikit_detail::Panel *p = uikit_detail::FindPanel(tb.panel);
    return p != nullptr && !tb.client.isNull() && p->client.data() == tb.client.data();
}

// The live toolbar of a handle, or nullptr; a dead one is forgotten here.
Toolbar *Find(ToolbarHandle handle) {
    auto &all = Toolbars();
    // Each public entry point goes through here, so a toolbar whose panel vanished is removed on
    // its next use.
    auto it = all.find(handle);
    if (it == all.end()) return nullptr;
    if (!Alive(it->second)) {
        all.erase(it);
        return nullptr;
    }
    return &it->second;
}

// Paints the background bitmap stretched over the client area, then an etched line in the
// middle of each separator; the item controls are drawn over it by Qt.
class BackgroundPainter : public QObject {
public:
    // The filter is parented to the client, so Qt deletes it with the client. It keeps only the
    // handle, since map entries can be erased while the widget lives on.
    BackgroundPainter(int handle, QObject *parent) : QObject(parent), handle_(handle) {}

    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::Paint) return false;
        // The toolbar is looked up on every paint rather than held by pointer. Once its entry is
        // erased, nothing extra is painted.
        auto it = Toolbars().find(handle_);
        if (it == Toolbars().end()) return false;
        const Toolbar &tb = it->second;
        auto *widget = static_cast<QWidget *>(watched);
        QPainter painter(widget);
        if (!tb.backgroundImage.isNull()) painter.drawImage(widget->rect(), tb.backgroundImage);
        // Walks the items with the same start and widths as Layout, so each line lands inside its
        // separator. With x = 2 and the default width 7, mid = 2 + 3 - 1 = 4: a shadow column at 4
        // and a light column at 5, rows 3 to 19.
        int x = kPadding;
        for (const Item &item : tb.items) {
            if (item.type == kSeparator) {
                const int mid = x + item.width / 2 - 1;
                painter.setPen(uikit_detail::ToQColor(kSeparatorShadow));
                painter.drawLine(mid, 3, mid, kToolbarHeight - 4);
                painter.setPen(uikit_detail::ToQColor(kSeparatorLight));
                painter.drawLine(mid + 1, 3, mid + 1, kToolbarHeight - 4);
            }
            x += item.width;
        }
        // Returning false passes the paint event on, so the client's own painting still runs.
        return false;
    }

private:
    int handle_;
};

void Repaint(const Toolbar &tb) {
    // Only schedules a repaint. With the client gone it does nothing.
    if (!tb.client.isNull()) tb.client->update();
}

Item *FindItem(Toolbar &tb, int item) {
    // Indices are 1-based. Both 0 and anything past the last item give nullptr, which callers
    // report as UIE_BAD_CONTROL.
    if (item < 1 || item > static_cast<int>(tb.items.size())) return nullptr;
    return &tb.items[static_cast<std::size_t>(item - 1)];
}

bool ValidType(int type) {
    switch (type) {
    case kSeparator: case kCommandButton: case kToggleButton: case kNumeric: case kString: case kLabel:
    case kColorNumeric:
        return true;
    default:
        return false;
    }
}

int DefaultWidth(int type, int panel, int control, const std::string &description) {
    switch (type) {
    // These widths apply until TOOLBAR_ATTR_ITEM_WIDTH changes them.
    case kSeparator: return 7;
    case kCommandButton:
    case kToggleButton: return 23;
    case kNumeric:
    case kString: return 60;
    case kColorNumeric: return 30;
    case kLabel: {
        // A label is as wide as its description in the control's own font, plus 8. For this reason
        // it is computed after the control exists, and falls back to 30 when the control has no
        // widget.
        QWidget *w = CtrlWidget(panel, control);
        if (w == nullptr) return 30;
        return w->fontMetrics().horizontalAdvance(QString::fromUtf8(description.c_str())) + 8;
    }
    default: return 23;
    }
}

CtrlKind KindOf(int type) {
    switch (type) {
    case kCommandButton:
    case kToggleButton: return CTRL_PICTURE_BUTTON;   // a button that can show an image
    case kNumeric: return CTRL_NUMERIC;
    case kString: return CTRL_STRING;
    case kColorNumeric: return CTRL_COLOR_NUMERIC;
    default: return CTRL_TEXT_MSG;
    }
}

// A failed read counts as width 0. In that case the toolbar is only as wide as its items.
int HostWidth(int host) {
    int width = 0;
    if (GetPanelAttribute(host, ATTR_WIDTH, &width) < 0) return 0;
    return width;
}

// The item's control carries its tooltip as its own attribute, so reading ATTR_TOOLTIP_TEXT from
// the control (or copying the control) gives what the operator sees.
void ApplyTooltip(const Toolbar &tb, const Item &item) {
    if (item.control == 0) return;
    // Separators own no control. Their description is kept only as a lookup key.
    SetCtrlAttribute(tb.panel, item.control, ATTR_TOOLTIP_TEXT, item.description.c_str());
}

// Buttons are flat until the pointer is over them, so the toolbar's background shows around
// their images; a toggle stays pressed while it is on.
void MakeToolButton(int panel, int control, int type) {
    uikit_detail::Ctrl *c = uikit_detail::FindCtrl(panel, control);
    if (c == nullptr) return;
    // Value 0 starts every button released, toggles included.
    c->toggle = type == kToggleButton ? 1 : 0;
    c->value = 0;
    if (auto *button = qobject_cast<QToolButton *>(c->w.data())) {
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
    }
    uikit_detail::RefreshDisplay(c);
}

// Places every item from the left, sizes the toolbar and repaints its background.
void Layout(Toolbar &tb) {
    // Controls are placed in item order from x = 2, so changing one width moves every later item.
    int x = kPadding;
    for (const Item &item : tb.items) {
        if (item.control != 0) {
            SetCtrlAttribute(tb.panel, item.control, ATTR_LEFT, x);
            SetCtrlAttribute(tb.panel, item.control, ATTR_TOP, kItemTop);
            SetCtrlAttribute(tb.panel, item.control, ATTR_WIDTH, item.width);
            SetCtrlAttribute(tb.panel, item.control, ATTR_HEIGHT, kItemHeight);
        }
        x += item.width;
    }
    // The toolbar reaches at least to the host's right edge. With a host 400 wide, left 10 and
    // items ending at x = 102, it takes max(104, 390) = 390.
    tb.width = std::max(x + kPadding, HostWidth(tb.host) - tb.left);
    SetPanelSize(tb.panel, kToolbarHeight, tb.width);
    Repaint(tb);
}

// Top at which a new toolbar of the host does not overlap the host's earlier toolbars.
int FreeTop(int host, int top) {
    // One pass can push the top below one toolbar and into another that was checked earlier. So
    // passes repeat until none moves it. top only grows, so the loop ends.
    bool moved = true;
    while (moved) {
        moved = false;
        for (auto &[handle, tb] : Toolbars()) {
            if (tb.host != host || !Alive(tb)) continue;
            // Two rows overlap when each starts above the other's end. With toolbars at 0 and 23,
            // a request for 5 ends at 46.
            if (top < tb.top + kToolbarHeight && top + kToolbarHeight > tb.top) {
                top = tb.top + kToolbarHeight;
                moved = true;
            }
        }
    }
    return top;
}

}  // namespace

int Toolbar_New(int hostPanel, int reserved, const char *title, int top, int left, int conformToSystem,
                int conformBitmaps, ToolbarHandle *toolbar) {
    // Clearing the output first means a caller that gave a pointer reads 0 after any failure.
    if (toolbar != nullptr) *toolbar = 0;
    if (toolbar == nullptr || reserved != 0) return UIE_BAD_VALUE;
    if (PanelWidget(hostPanel) == nullptr) return UIE_BAD_PANEL;
    // The shared resource is registered once per process, before the first LoadPanel needs it.
    static const bool registered = [] {
        RegisterResource(&ToolbarResource());
        return true;
    }();
    (void)registered;
    // Forget toolbars whose panels went away, so their places on the host are free again.
    for (auto it = Toolbars().begin(); it != Toolbars().end();)
        it = Alive(it->second) ? std::next(it) : Toolbars().erase(it);

    // Loads panel 1 of the toolbar resource as a child of the host. A negative status from the
    // loader is returned unchanged.
    const int panel = LoadPanel(hostPanel, ToolbarResource().name, 1);
    if (panel < 0) return panel;
    Toolbar tb;
    tb.host = hostPanel;
    tb.panel = panel;
    uikit_detail::Panel *record = uikit_detail::FindPanel(panel);
    tb.client = record != nullptr ? record->client.data() : nullptr;
    // Without a client there is nothing to paint on or to check liveness against, so the new panel
    // is discarded again.
    if (tb.client.isNull()) {
        DiscardPanel(panel);
        return UIE_BAD_PANEL;
    }
    tb.title = title != nullptr ? title : "";
    // Runs after the sweep above, so places of dead toolbars count as free.
    tb.top = FreeTop(hostPanel, top);
    tb.left = left;
    tb.conformToSystem = conformToSystem;
    tb.conformBitmaps = conformBitmaps;
    // The painter is installed before the entry is stored. That is harmless, because painting only
    // happens later from the event loop.
    tb.client->installEventFilter(new BackgroundPainter(panel, tb.client));
    SetPanelPos(panel, tb.top, left);
    // Layout runs on the stored copy, the one the painter and Find will see.
    Toolbar &stored = Toolbars()[panel] = std::move(tb);
    Layout(stored);
    DisplayPanel(panel);
    *toolbar = panel;
    return 0;
}

int Toolbar_Discard(ToolbarHandle toolbar) {
    if (Find(toolbar) == nullptr) return UIE_BAD_PANEL;
    // The entry is erased before the panel is discarded, so a paint arriving meanwhile finds no
    // toolbar and draws nothing extra.
    Toolbars().erase(toolbar);
    return DiscardPanel(toolbar);
}

int Toolbar_InsertItem(ToolbarHandle toolbar, int position, int itemType, int active, const char *description,
                       int callbackType, int menuItem, CtrlCallbackPtr callback, void *callbackData,
                       const char *imageFile) {
    Toolbar *tb = Find(toolbar);
    if (tb == nullptr) return UIE_BAD_PANEL;
    if (!ValidType(itemType) || callbackType != 0 || menuItem != 0) return UIE_BAD_VALUE;
    if (imageFile != nullptr && imageFile[0] != '\0') return UIE_BAD_VALUE;
    const int count = static_cast<int>(tb->items.size());
    // position 0 appends, and 1 to count + 1 name the new index. With 3 items, position 4 gives at
    // = 3, the end, and 5 is rejected.
    if (position < 0 || position > count + 1) return UIE_BAD_VALUE;
    const std::size_t at = position == 0 ? tb->items.size() : static_cast<std::size_t>(position - 1);

    Item item;
    item.type = itemType;
    item.description = description != nullptr ? description : "";
    item.dimmed = active == 0 ? 1 : 0;
    if (itemType != kSeparator) {
        // No caption: a toolbar item shows its value, image or (labels) its description.
        const int control = NewCtrl(tb->panel, KindOf(itemType), "", kItemTop, 0);
        if (control < 0) return control;
        item.control = control;
        if (itemType == kCommandButton || itemType == kToggleButton) MakeToolButton(tb->panel, control, itemType);
        // A label shows its description as its value and gets no callback.
        if (itemType == kLabel) SetCtrlVal(tb->panel, control, item.description.c_str());
        if (callback != nullptr && itemType != kLabel) InstallCtrlCallback(tb->panel, control, callback, callbackData);
        if (item.dimmed) SetCtrlAttribute(tb->panel, control, ATTR_DIMMED, 1);
        ApplyTooltip(*tb, item);
    }
    // Computed after the control is set up, because a label's width depends on its widget.
    item.width = DefaultWidth(itemType, tb->panel, item.control, item.description);
    tb->items.insert(tb->items.begin() + static_cast<std::ptrdiff_t>(at), item);
    Layout(*tb);
    return 0;
}

int Toolbar_SetItemAttribute(ToolbarHandle toolbar, int item, int attribute, int value) {
    Toolbar *tb = Find(toolbar);
    if (tb == nullptr) return UIE_BAD_PANEL;
    Item *it = FindItem(*tb, item);
    if (it == nullptr) return UIE_BAD_CONTROL;
    switch (attribute) {
    case TOOLBAR_ATTR_ITEM_WIDTH:
        // Zero and negative widths are rejected. Otherwise Layout moves every later item.
        if (value <= 0) return UIE_BAD_VALUE;
        it->width = value;
        Layout(*tb);
        return 0;
    case TOOLBAR_ATTR_ITEM_DIMMED:
        // Kept for separators too, though only items with a control change on screen.
        it->dimmed = value != 0 ? 1 : 0;
        if (it->control != 0) return SetCtrlAttribute(tb->panel, it->control, ATTR_DIMMED, it->dimmed);
        return 0;
    case TOOLBAR_ATTR_ITEM_IMAGE: {
        if (it->type != kCommandButton && it->type != kToggleButton) return UIE_BAD_ATTRIBUTE;
        // The image is recorded only after the control accepts the bitmap, so reading it back
        // gives the last handle that worked.
        const int status = SetCtrlBitmap(tb->panel, it->control, 0, value);
        if (status < 0) return status;
        it->image = value;
        return 0;
    }
    case TOOLBAR_ATTR_ITEM_TOGGLE_STATE:
        if (it->type != kToggleButton) return UIE_BAD_ATTRIBUTE;
        // Any nonzero value turns the toggle on.
        return SetCtrlVal(tb->panel, it->control, value != 0 ? 1 : 0);
    case TOOLBAR_ATTR_ITEM_VALUE:
        if (it->type == kColorNumeric || it->type == kNumeric) return SetCtrlVal(tb->panel, it->control, value);
        return UIE_BAD_ATTRIBUTE;
    default:
        return UIE_BAD_ATTRIBUTE;
    }
}

int Toolbar_SetItemAttribute(ToolbarHandle toolbar, int item, int attribute, const char *value) {
    Toolbar *tb = Find(toolbar);
    if (tb == nullptr) return UIE_BAD_PANEL;
    Item *it = FindItem(*tb, item);
    if (it == nullptr) return UIE_BAD_CONTROL;
    if (value == nullptr) return UIE_BAD_VALUE;
    switch (attribute) {
    case TOOLBAR_ATTR_ITEM_DESCRIPTION:
        // The tooltip, the lookup key and, for labels, the shown text change together. The item's
        // width is not recomputed here.
        it->description = value;
        ApplyTooltip(*tb, *it);
        if (it->type == kLabel) SetCtrlVal(tb->panel, it->control, value);
        return 0;
    case TOOLBAR_ATTR_ITEM_VALUE:
        if (it->type == kString) return SetCtrlVal(tb->panel, it->control, value);
        return UIE_BAD_ATTRIBUTE;
    default:
        return UIE_BAD_ATTRIBUTE;
    }
}

int Toolbar_GetItemAttribute(ToolbarHandle toolbar, int item, int attribute, int *value) {
    Toolbar *tb = Find(toolbar);
    if (tb == nullptr) return UIE_BAD_PANEL;
    Item *it = FindItem(*tb, item);
    if (it == nullptr) return UIE_BAD_CONTROL;
    if (value == nullptr) return UIE_BAD_VALUE;
    switch (attribute) {
    case TOOLBAR_ATTR_ITEM_WIDTH: *value = it->width; return 0;
    case TOOLBAR_ATTR_ITEM_DIMMED: *value = it->dimmed; return 0;
    // Returns the handle as given, not the picture.
    case TOOLBAR_ATTR_ITEM_IMAGE: *value = it->image; return 0;
    case TOOLBAR_ATTR_ITEM_TOGGLE_STATE:
        if (it->type != kToggleButton) return UIE_BAD_ATTRIBUTE;
        return GetCtrlVal(tb->panel, it->control, value);
    case TOOLBAR_ATTR_ITEM_VALUE:
        if (it->type == kColorNumeric || it->type == kNumeric) return GetCtrlVal(tb->panel, it->control, value);
        return UIE_BAD_ATTRIBUTE;
    default:
        return UIE_BAD_ATTRIBUTE;
    }
}

int Toolbar_GetItemAttribute(ToolbarHandle toolbar, int item, int attribute, char *value, std::size_t capacity) {
    Toolbar *tb = Find(toolbar);
    if (tb == nullptr) return UIE_BAD_PANEL;
    Item *it = FindItem(*tb, item);
    if (it == nullptr) return UIE_BAD_CONTROL;
    // A zero capacity is rejected before any copy.
    if (value == nullptr || capacity == 0) return UIE_BAD_VALUE;
    switch (attribute) {
    case TOOLBAR_ATTR_ITEM_DESCRIPTION:
        return uikit_detail::CopyString(it->description, value, capacity);
    case TOOLBAR_ATTR_ITEM_VALUE:
        if (it->type == kString) return GetCtrlVal(tb->panel, it->control, value, capacity);
        return UIE_BAD_ATTRIBUTE;
    default:
        return UIE_BAD_ATTRIBUTE;
    }
}

int Toolbar_SetAttribute(ToolbarHandle toolbar, int attribute, int value) {
    Toolbar *tb = Find(toolbar);
    if (tb == nullptr) return UIE_BAD_PANEL;
    if (attribute != TOOLBAR_ATTR_BACKGROUND_BITMAP) return UIE_BAD_ATTRIBUTE;
    if (value < 0) return UIE_BAD_VALUE;
    // The new picture is built before anything changes, so a bad handle leaves the previous
    // background in place. Value 0 leaves image null, and the painter then draws only the panel
    // colour.
    QImage image;
    if (value != 0) {
        const QImage *bitmap = uikit_detail::BitmapImage(value);
        if (bitmap == nullptr) return UIE_BAD_VALUE;
        image = *bitmap;
    }
    tb->background = value;
    tb->backgroundImage = image;
    Repaint(*tb);
    return 0;
}

int Toolbar_GetAttribute(ToolbarHandle toolbar, int attribute, int *value) {
    Toolbar *tb = Find(toolbar);
    if (tb == nullptr) return UIE_BAD_PANEL;
    if (attribute != TOOLBAR_ATTR_BACKGROUND_BITMAP) return UIE_BAD_ATTRIBUTE;
    if (value == nullptr) return UIE_BAD_VALUE;
    *value = tb->background;
    return 0;
}

int Toolbar_GetIndexFromDescription(ToolbarHandle toolbar, const char *description, int *index) {
    Toolbar *tb = Find(toolbar);
    if (tb == nullptr) return UIE_BAD_PANEL;
    if (description == nullptr || index == nullptr) return UIE_BAD_VALUE;
    // Separators take part too, since they keep a description.
    for (std::size_t i = 0; i < tb->items.size(); ++i) {
        if (tb->items[i].description == description) {
            *index = static_cast<int>(i) + 1;
            return 0;
        }
    }
    return UIE_NOT_FOUND;
}

int Toolbar_GetCtrlFromDescription(ToolbarHandle toolbar, const char *description, int *panel, int *control) {
    Toolbar *tb = Find(toolbar);
    if (tb == nullptr) return UIE_BAD_PANEL;
    if (description == nullptr || panel == nullptr || control == nullptr) return UIE_BAD_VALUE;
    for (const Item &item : tb->items) {
        // Items without a control, the separators, are passed over even when their description
        // matches.
        if (item.control != 0 && item.description == description) {
            *panel = tb->panel;
            *control = item.control;
            return 0;
        }
    }
    return UIE_NOT_FOUND;
}

int Toolbar_GetNumItems(ToolbarHandle toolbar, int *count) {
    Toolbar *tb = Find(toolbar);
    if (tb == nullptr) return UIE_BAD_PANEL;
    if (count == nullptr) return UIE_BAD_VALUE;
    *count = static_cast<int>(tb->items.size());
    return 0;
}

int Toolbar_Display(ToolbarHandle toolbar) {
    Toolbar *tb = Find(toolbar);
    if (tb == nullptr) return UIE_BAD_PANEL;
    // The layout is redone first, so a host whose width changed gets a matching toolbar width.
    Layout(*tb);
    return DisplayPanel(tb->panel);
}

std::string Toolbar_ItemTooltip(ToolbarHandle toolbar, int item) {
    Toolbar *tb = Find(toolbar);
    if (tb == nullptr) return {};
    Item *it = FindItem(*tb, item);
    if (it == nullptr || it->control == 0) return {};
    // Reads the widget's own tooltip, which is what ApplyTooltip set on the control.
    QWidget *w = CtrlWidget(tb->panel, it->control);
    return w != nullptr ? w->toolTip().toStdString() : std::string();
}
