// Internal state of the uikit core shared by its source files (not for programs).
#pragma once

#include "uikit/uikit.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class QLabel;
class QMenuBar;
class QTimer;

class QTreeWidget;
class QTreeWidgetItem;

namespace uikit_detail {

struct Panel;

struct Ctrl {
    int id = 0;
    CtrlKind kind = CTRL_NUMERIC;
    Panel *panel = nullptr;
    std::string constName;
    QPointer<QWidget> w;          // body of the control (nullptr for timers)
    QPointer<QLabel> label;       // caption shown above the body (kinds whose label is not inside)
    std::string labelText;
    CtrlCallbackPtr cb = nullptr;
    void *cbData = nullptr;

    double value = 0;             // numeric kinds: full precision, never rounded for display
    double minV = -1e300, maxV = 1e300, incr = 1;
    int precision = 3;
    int format = VAL_FLOATING_PT_FORMAT;   // numerics: display format (ATTR_FORMAT)
    std::string tooltip;          // ATTR_TOOLTIP_TEXT
    std::string text;             // string kinds
    std::vector<std::pair<std::string, double>> items;   // rings, list boxes
    int index = -1;               // rings, list boxes: selected item

    int top = 0, left = 0, width = 0, height = 0;
    int visible = 1, dimmed = 0, mode = 1;
    int textColor = 0, bgColor = -1, frameColor = 0x808080;
    int onColor = 0x00FF00, offColor = 0x004000;
    int labelVisible = 1, justify = 0, maxLen = 0, showArrows = 0;
    int toggle = 0;
    int mouseCursor = VAL_DEFAULT_CURSOR;
    double interval = 0.1;
    int enabled = 1;
    QTimer *timer = nullptr;
    double nextDue = 0;           // timers under the test clock: when the next tick is due
    QImage image;                 // pictures and picture buttons
    std::string imageName;
    std::vector<std::string> columns;
    int rows = 0;
    std::vector<std::pair<double, double>> cellRanges;
    std::vector<std::string> lines;   // text boxes
    double defValue = 0;          // value and text of the definition (DefaultCtrl)
    std::string defText;
    bool editPending = false;     // an operator edit not yet committed
};

struct Panel {
    int handle = 0;
    int resId = 0;
    std::string constName;
    std::string resource;
    int parent = 0;
    QPointer<QWidget> frame;      // window (top level) or child widget inside the parent's client
    QPointer<QWidget> client;     // area holding the controls, below the menu bar
    QPointer<QMenuBar> menuBar;
    int menuBarHandle = 0;
    PanelCallbackPtr cb = nullptr;
    void *cbData = nullptr;
    std::unordered_map<int, std::unique_ptr<Ctrl>> ctrls;
    std::vector<int> order;       // control ids in creation order
    int nextCtrlId = 1;
    std::vector<int> children;
    int bgColor = 0xD4D0C8;
    std::string title;
    int tabOwnerPanel = 0, tabOwnerCtrl = 0;   // sheets of tab controls
    int activeCtrl = 0;
    bool discarding = false;      // EVENT_DISCARD is being reported; further discards are no-ops
};

// Canvas control: drawing goes into an image that the widget paints.
class CanvasWidget : public QWidget {
public:
    explicit CanvasWidget(QWidget *parent) : QWidget(parent) {}
    QImage image;
    QImage &Image();   // sized to the widget, contents kept
protected:
    void paintEvent(QPaintEvent *) override;
};

Panel *FindPanel(int handle);
Ctrl *FindCtrl(int panel, int control);
template <class F> void ForEachCtrl(F &&f);   // defined below
std::vector<Panel *> AllPanels();
Ctrl *CtrlOfWidget(const QObject *widget);

// Calls a control's callback; returns its result (0 when none).
int FireCtrl(Ctrl *c, int event, int d1, int d2);
int FirePanel(Panel *p, int event, int d1, int d2);

// Trees: a cell's text runs on into the empty cells to its right, up to the next cell that holds
// a text or the view's edge. The pixels of the view (viewport x) where the run of the cell of
// `item` in `column` ends.
int TreeRunRight(const QTreeWidget *tree, const QTreeWidgetItem *item, int column);
// The property a tree carries while its cells draw their texts that way.
inline constexpr char kTreeTextsRun[] = "uikitTreeTextsRun";

// The panels whose callbacks are running, innermost last: a popup asked for by a callback is
// placed over the window of the panel it serves. ServingPanel marks one for its lifetime.
std::vector<int> &ServedPanels();
struct ServingPanel {
    explicit ServingPanel(int panel) { ServedPanels().push_back(panel); }
    ~ServingPanel() { ServedPanels().pop_back(); }
    ServingPanel(const ServingPanel &) = delete;
    ServingPanel &operator=(const ServingPanel &) = delete;
};

// The operator-only switch of the test aids (SetOperatorOnly): why an operator cannot reach the
// panel, or the control with this event; empty when they can or the switch is off.
std::string UnreachablePanel(const Panel *p);
std::string UnreachableCtrl(const Ctrl *c, int event);
// Reports a refusal (standard error and the test's hook); returns UIE_NOT_OPERABLE.
int RefuseUnreachable(const std::string &why);

// Builds the widget of a control from its definition (the core's kinds; graphs elsewhere).
void CreateCtrlWidget(Ctrl *c, const CtrlDef &def);
void ApplyGeometry(Ctrl *c);
void RefreshDisplay(Ctrl *c);   // shows c's stored value in its widget without firing anything
QColor ToQColor(int rgb);
QString Q(const char *utf8);
QString Q(const std::string &utf8);
// Copies s into out (capacity bytes, terminator included), cut to fit at a whole UTF-8
// character. UIE_BAD_VALUE when there is no buffer.
int CopyString(const std::string &s, char *out, std::size_t capacity);

void CommitEdit(Ctrl *c, bool enter);   // operator finished an edit of a numeric/string/text box
Ctrl *AddCtrlFromDef(Panel *p, const CtrlDef &def, int id);
CtrlCallbackPtr LookupCtrlCallback(const char *name);
// The test clock (UseTestClock): whether it is on, and its time in seconds.
bool TestClockOn();
double TestClockNow();
MenuCallbackPtr LookupMenuCallback(const char *name);
const MenuBarDef *FindMenuBarDef(const char *resourceName, int id);
Panel *NewSheetPanel(int ownerPanel, int ownerCtrl, QWidget *page, const std::string &name);
void DiscardSheetPanel(int handle);
void RelayoutPanel(Panel *p);

// Menu bars (uikit_menu.cpp)
void DiscardMenuBarsOfPanel(int panel);
int LocalizeMenuBarFromTable(int menuBar, const void *table);

// Bitmaps (uikit_lists.cpp)
int NewBitmap(const QImage &image);
const QImage *BitmapImage(int bitmap);
const QImage *RegisteredImage(const std::string &name);

// Mouse tracking (uikit_core.cpp)
void NoteMouseEvent(const QPoint &global, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods);
int KeyCodeOf(int qtKey, Qt::KeyboardModifiers mods, const QString &text);

template <class F> void ForEachCtrl(F &&f)
{
    for (Panel *p : AllPanels())
        for (auto &kv : p->ctrls)
            f(kv.second.get());
}

}  // namespace uikit_detail
