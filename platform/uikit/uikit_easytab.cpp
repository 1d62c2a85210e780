// Tab component: see easytab.h. Sheets are panels placed inside the pages of a QTabWidget.
#include "uikit/easytab.h"
#include "uikit/uikit_internal.h"

#include <QLayout>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace uikit_detail;

namespace {

// Functions that put sheet panels into the pages of a tab control and keep the tab's settings in
// dynamic properties on the QTabWidget. Each public entry point first resolves the tab through
// TabOf, which reports a missing panel, a missing control or a non-tab control as separate error
// codes. PageOfSheet then finds a sheet's page by its "uikit_sheet" property. The "uikit_stretch"
// and "uikit_active_color" properties are reapplied to every page by ApplyStretch and
// ApplyActiveColor whenever pages are added or these settings change.
QTabWidget *TabOf(int panel, int control, int *st)
{
    Ctrl *c = FindCtrl(panel, control);
    if (!c) {
        *st = FindPanel(panel) ? UIE_BAD_CONTROL : UIE_BAD_PANEL;
        return nullptr;
    }
    if (c->kind != CTRL_TAB) {
        *st = UIE_BAD_ATTRIBUTE;
        return nullptr;
    }
    *st = 0;
    return static_cast<QTabWidget *>(c->w.data());
}

// Linear scan over the pages, returning the first page index whose "uikit_sheet" equals sheet, or
// -1 when none matches.
int PageOfSheet(QTabWidget *tab, int sheet)
{
    for (int i = 0; i < tab->count(); ++i)
        if (tab->widget(i)->property("uikit_sheet").toInt() == sheet)
            return i;
    return -1;
}

// An invalid property means no active color was ever set, so tab text colors are left untouched.
// Otherwise every tab is recolored, which also resets the previously current tab to the palette
// text color.
void ApplyActiveColor(QTabWidget *tab)
{
    QVariant v = tab->property("uikit_active_color");
    if (!v.isValid())
        return;
    int rgb = v.toInt();
    QColor normal = tab->palette().color(QPalette::WindowText);
    for (int i = 0; i < tab->count(); ++i)
        tab->tabBar()->setTabTextColor(i, i == tab->currentIndex() ? ToQColor(rgb) : normal);
}

// When stretching, the alignment is cleared so the layout sizes the frame to the page. Otherwise
// the frame is pinned top-left and frozen at its current size.
void ApplyStretch(QTabWidget *tab)
{
    bool stretch = tab->property("uikit_stretch").toInt() != 0;
    for (int i = 0; i < tab->count(); ++i) {
        QWidget *page = tab->widget(i);
        Panel *p = FindPanel(page->property("uikit_sheet").toInt());
        if (!p || !p->frame)
            continue;
        if (QLayout *l = page->layout()) {
            l->setAlignment(p->frame, stretch ? Qt::Alignment() : Qt::AlignLeft | Qt::AlignTop);
            if (!stretch)
                p->frame->setFixedSize(p->frame->size());
            else {
                // Clearing the limits is needed because the non-stretch branch fixed both minimum
                // and maximum, and the layout could not grow the frame while they stay set.
                p->frame->setMinimumSize(0, 0);
                p->frame->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            }
        }
    }
}

}  // namespace

int EasyTab_ConvertFromCanvas(int panel, int canvasControl)
{
    Ctrl *c = FindCtrl(panel, canvasControl);
    if (!c)
        return FindPanel(panel) ? UIE_BAD_CONTROL : UIE_BAD_PANEL;
    if (c->kind != CTRL_CANVAS)
        return UIE_BAD_ATTRIBUTE;
    CtrlDef d{};
    d.id = canvasControl;
    d.kind = CTRL_TAB;
    // These copies are needed because DiscardCtrl destroys c, while d keeps c_str pointers into
    // them until AddCtrlFromDef has run.
    std::string constName = c->constName, label = c->labelText;
    d.constName = constName.c_str();
    d.label = label.c_str();
    d.top = c->top;
    d.left = c->left;
    d.width = c->width;
    d.height = c->height;
    // The canvas callback and its data are saved and put back onto the new control after creation,
    // instead of being passed through the definition.
    d.callback = nullptr;
    d.visible = c->visible;
    CtrlCallbackPtr cb = c->cb;
    void *cbData = c->cbData;
    Panel *p = c->panel;
    DiscardCtrl(panel, canvasControl);
    Ctrl *tab = AddCtrlFromDef(p, d, canvasControl);
    tab->cb = cb;
    tab->cbData = cbData;
    // A converted tab starts in stretch mode, unlike a tab whose "uikit_stretch" property was
    // never set, which reads as 0.
    tab->w->setProperty("uikit_stretch", 1);
    return canvasControl;
}

int EasyTab_AddPanels(int panel, int tabControl, int, int sheetPanel, int)
{
    int st;
    QTabWidget *tab = TabOf(panel, tabControl, &st);
    if (!tab)
        return st;
    Panel *sheet = FindPanel(sheetPanel);
    if (!sheet || !sheet->frame)
        return UIE_BAD_PANEL;
    if (sheet->parent != panel)
        return UIE_BAD_PANEL;   // sheets are child panels of the tab control's panel
    // Adding a sheet that already has a page succeeds without doing anything, so pages never
    // duplicate.
    if (PageOfSheet(tab, sheetPanel) >= 0)
        return 0;
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    page->setProperty("uikit_sheet", sheetPanel);
    // The frame is reparented into the new page, which owns it from then on.
    sheet->frame->setParent(page);
    layout->addWidget(sheet->frame);
    sheet->tabOwnerPanel = panel;
    sheet->tabOwnerCtrl = tabControl;
    {
        // Blocking signals keeps the tab's current-change notification quiet when the first page
        // becomes current.
        QSignalBlocker block(tab);
        tab->addTab(page, Q(sheet->title));
    }
    sheet->frame->show();
    ApplyStretch(tab);
    ApplyActiveColor(tab);
    return 0;
}

int EasyTab_LoadPanels(int panel, int tabControl, int row, const char *resourceName, void *, int panelResourceId,
                       int *sheetPanel, int)
{
    int st;
    if (!TabOf(panel, tabControl, &st))
        return st;
    // The sheet is loaded as a child of panel, which is what EasyTab_AddPanels requires.
    int sheet = LoadPanelEx(panel, resourceName, panelResourceId, nullptr);
    if (sheetPanel)
        *sheetPanel = sheet;
    if (sheet < 0)
        return sheet;
    int r = EasyTab_AddPanels(panel, tabControl, row, sheet, 0);
    // If adding fails, the freshly loaded sheet is discarded, and the caller receives the error
    // code instead of the discarded handle.
    if (r < 0) {
        DiscardPanel(sheet);
        if (sheetPanel)
            *sheetPanel = r;
    }
    return r;
}

int EasyTab_RemovePanel(int panel, int tabControl, int sheetPanel)
{
    int st;
    QTabWidget *tab = TabOf(panel, tabControl, &st);
    if (!tab)
        return st;
    int index = PageOfSheet(tab, sheetPanel);
    if (index < 0)
        return UIE_BAD_PANEL;
    // Removes exactly one page, starting at the sheet's index.
    return DeleteTabPage(panel, tabControl, index, 1);
}

int EasyTab_SetTabAttribute(int panel, int tabControl, int sheetPanel, int attribute, const char *value)
{
    int st;
    QTabWidget *tab = TabOf(panel, tabControl, &st);
    if (!tab)
        return st;
    int index = PageOfSheet(tab, sheetPanel);
    if (index < 0)
        return UIE_BAD_PANEL;
    if (attribute != ATTR_EASY_TAB_LABEL_TEXT)
        return UIE_BAD_ATTRIBUTE;
    tab->setTabText(index, Q(value));
    return 0;
}

int EasyTab_GetTabAttribute(int panel, int tabControl, int sheetPanel, int attribute, char *value,
                            std::size_t capacity)
{
    int st;
    QTabWidget *tab = TabOf(panel, tabControl, &st);
    if (!tab)
        return st;
    int index = PageOfSheet(tab, sheetPanel);
    if (index < 0)
        return UIE_BAD_PANEL;
    if (attribute != ATTR_EASY_TAB_LABEL_TEXT)
        return UIE_BAD_ATTRIBUTE;
    return CopyString(tab->tabText(index).toStdString(), value, capacity);
}

int EasyTab_SetAttribute(int panel, int tabControl, int attribute, int value)
{
    int st;
    QTabWidget *tab = TabOf(panel, tabControl, &st);
    if (!tab)
        return st;
    switch (attribute) {
    case ATTR_EASY_TAB_ACTIVE_PANEL: {
        int index = PageOfSheet(tab, value);
        if (index < 0)
            return UIE_BAD_PANEL;
        // With signals blocked, no notification recolors the tabs, so ApplyActiveColor is called
        // explicitly.
        QSignalBlocker block(tab);
        tab->setCurrentIndex(index);
        ApplyActiveColor(tab);
        return 0;
    }
    case ATTR_EASY_TAB_STRETCH_TO_FIT:
        tab->setProperty("uikit_stretch", value ? 1 : 0);
        ApplyStretch(tab);
        return 0;
    case ATTR_EASY_TAB_ACTIVE_COLOR:
        // Only the low 24 bits are kept, so 0x12FF0000 is stored as 0xFF0000.
        tab->setProperty("uikit_active_color", value & 0xFFFFFF);
        ApplyActiveColor(tab);
        return 0;
    default: return UIE_BAD_ATTRIBUTE;
    }
}

int EasyTab_GetAttribute(int panel, int tabControl, int attribute, int *value)
{
    int st;
    QTabWidget *tab = TabOf(panel, tabControl, &st);
    if (!tab)
        return st;
    if (!value)
        return UIE_BAD_VALUE;
    switch (attribute) {
    case ATTR_EASY_TAB_ACTIVE_PANEL:
        *value = tab->currentIndex() < 0 ? 0 : tab->currentWidget()->property("uikit_sheet").toInt();
        return 0;
    case ATTR_EASY_TAB_STRETCH_TO_FIT: *value = tab->property("uikit_stretch").toInt(); return 0;
    case ATTR_EASY_TAB_ACTIVE_COLOR: {
        QVariant v = tab->property("uikit_active_color");
        *value = v.isValid() ? v.toInt() : 0;
        return 0;
    }
    default: return UIE_BAD_ATTRIBUTE;
    }
}

int EasyTab_GetNumPanels(int panel, int tabControl, int *count)
{
    return GetNumTabPages(panel, tabControl, count);
}
