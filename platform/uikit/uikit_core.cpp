// uikit core: start-up, event processing, deferred calls, callback registries, panels, mouse.
#include "uikit/uikit_internal.h"
#include "uikit/graph_internal.h"
#include "uikit/plain_langfile.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTimer>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_set>

namespace uikit_detail {

namespace {

// Holds all process-wide uikit state, reached only through S(): the name-keyed callback and
// resource registries, the panel records owned by handle, the deferred-call queue, the nested user
// loop and the last mouse event seen.
struct State {
    std::unordered_map<std::string, CtrlCallbackPtr> ctrlCallbacks;
    std::unordered_map<std::string, PanelCallbackPtr> panelCallbacks;
    std::unordered_map<std::string, MenuCallbackPtr> menuCallbacks;
    std::unordered_map<std::string, const Resource *> resources;
    // Owns every Panel record; the raw Panel pointers handed out by FindPanel stay valid until
    // DiscardPanelRecord erases the entry.
    std::unordered_map<int, std::unique_ptr<Panel>> panels;
    std::vector<int> panelOrder;   // handles in load order (FindPanelByName)
    // Handles start at 1 and only grow, so 0 never names a panel and serves as "no parent"; a
    // discarded handle is never given out again.
    int nextPanel = 1;
    std::mutex deferredLock;   // deferred calls may be posted from other threads
    std::deque<std::pair<DeferredCallbackPtr, void *>> deferred;
    // True while one DrainDeferred call is queued on the application, so a burst of posts queues a
    // single drain; read and written only under deferredLock.
    bool drainPosted = false;
    // Set once by InitCVIRTEEx; PostDeferredCallToThread accepts only this thread.
    std::thread::id uiThread;
    // The innermost RunUserInterface loop, or nullptr outside one; nested runs save and restore
    // the outer loop.
    QEventLoop *userLoop = nullptr;
    int quitCode = 0;
    // Keys of the form "kind:name" that were already reported, so a missing name is printed once
    // however many definitions refer to it.
    std::unordered_set<std::string> reportedNames;
    // Mouse state seen in events (used where the platform has no real pointer: offscreen tests).
    QPoint mousePos;
    Qt::MouseButtons mouseButtons;
    Qt::KeyboardModifiers mouseMods;
    bool mouseSeen = false;
    // Handle recorded by frame activation, DisplayPanel or SetActivePanel; reset to 0 when that
    // panel is discarded.
    int activePanel = 0;
};

// A function-local static is built on first use, so the Register functions, which do not need
// qApp, work before InitCVIRTEEx has run.
State &S()
{
    static State s;
    return s;
}

void ReportUnknownName(const char *what, const char *name)
{
    // The kind is part of the key, so one name missing both as a control callback and as a menu
    // callback is reported once for each kind.
    std::string key = std::string(what) + ":" + name;
    if (S().reportedNames.insert(key).second)
        std::fprintf(stderr, "uikit: %s \"%s\" is not registered; loaded without it\n", what, name);
}

}  // namespace

// Reads 0xRRGGBB: 0x336699 gives red 0x33, green 0x66, blue 0x99; bits above the low 24 are
// dropped.
QColor ToQColor(int rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }
// A null pointer gives an empty QString rather than being read.
QString Q(const char *utf8) { return utf8 ? QString::fromUtf8(utf8) : QString(); }
// Passes the explicit size, so the whole std::string is converted, embedded NUL bytes included.
QString Q(const std::string &utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

namespace {

// Number of bytes of a UTF-8 character that starts with `lead` (0 when it is no lead byte).
std::size_t Utf8SequenceLength(unsigned char lead)
{
    // Lead patterns 110xxxxx, 1110xxxx and 11110xxx give 2, 3 and 4; ASCII, continuation bytes
    // (10xxxxxx) and bytes from 0xF8 up give 0.
    if (lead >= 0xC0 && lead < 0xE0)
        return 2;
    if (lead >= 0xE0 && lead < 0xF0)
        return 3;
    if (lead >= 0xF0 && lead < 0xF8)
        return 4;
    return 0;
}

}  // namespace

// Copies s into out as a NUL-terminated string of at most capacity-1 bytes and returns 0, also
// when the text had to be cut; UIE_BAD_VALUE only when there is no buffer or no room even for the
// terminator.
int CopyString(const std::string &s, char *out, std::size_t capacity)
{
    if (!out || capacity == 0)
        return UIE_BAD_VALUE;
    // Leaves one byte for the terminator: with capacity 1 nothing but the terminator is written.
    std::size_t n = std::min(s.size(), capacity - 1);
    if (n < s.size()) {
        // The cut falls inside the text: move it back to the start of a character that would
        // otherwise be split. Bytes that do not form a character there are cut as bytes.
        auto byte = [&s](std::size_t i) { return static_cast<unsigned char>(s[i]); };
        // Example: "a\xC3\xA9" with capacity 3 gives n 2; byte 2 (0xA9) is a continuation, so
        // start steps back to 1, whose lead 0xC3 needs 2 bytes; 1+2 > 2, so n becomes 1 and out
        // holds "a". The walk goes back at most 3 bytes, the longest tail a 4-byte character can
        // have.
        std::size_t start = n;
        while (start > 0 && n - start < 3 && (byte(start) & 0xC0) == 0x80)
            --start;
        // When the lead's whole sequence ends at or before the cut, or start is no lead at all, n
        // is kept.
        if (start < n && start + Utf8SequenceLength(byte(start)) > n)
            n = start;
    }
    // n is at most capacity-1, so the text and the terminator always fit.
    std::memcpy(out, s.data(), n);
    out[n] = '\0';
    return 0;
}

// nullptr for 0, for unknown handles and for handles already discarded.
Panel *FindPanel(int handle)
{
    auto &m = S().panels;
    auto it = m.find(handle);
    return it == m.end() ? nullptr : it->second.get();
}

// Pointers come out in hash-map order, not load order; panelOrder keeps the load order.
std::vector<Panel *> AllPanels()
{
    std::vector<Panel *> out;
    out.reserve(S().panels.size());
    for (auto &kv : S().panels)
        out.push_back(kv.second.get());
    return out;
}

// nullptr when either the panel or the control id is unknown.
Ctrl *FindCtrl(int panel, int control)
{
    Panel *p = FindPanel(panel);
    if (!p)
        return nullptr;
    auto it = p->ctrls.find(control);
    return it == p->ctrls.end() ? nullptr : it->second.get();
}

// Walks from o up its parents to the first object tagged uikit_ctrl and reads the panel from
// uikit_panel on that same object; a panel's client area or a top-level window ends the walk, so a
// widget never resolves to a control of an enclosing panel or window.
Ctrl *CtrlOfWidget(const QObject *o)
{
    for (; o; o = o->parent()) {
        QVariant v = o->property("uikit_ctrl");
        if (v.isValid()) {
            int panel = o->property("uikit_panel").toInt();
            return FindCtrl(panel, v.toInt());
        }
        if (o->property("uikit_client").isValid())
            break;   // a panel's own area: controls of sheets do not belong to the tab control
        if (o->isWidgetType() && static_cast<const QWidget *>(o)->isWindow())
            break;
    }
    return nullptr;
}

// Returns the same vector on every call, created on first use.
std::vector<int> &ServedPanels()
{
    static std::vector<int> served;
    return served;
}

// Returns 0 when there is no control or no callback, otherwise the callback's own result, which
// the event router treats as "swallow the event" where it tests it.
int FireCtrl(Ctrl *c, int event, int d1, int d2)
{
    if (!c || !c->cb)
        return 0;
    ServingPanel serving(c->panel->handle);
    // Nothing of c is touched after the callback returns, since the callback may discard the
    // control or its panel.
    return c->cb(c->panel->handle, c->id, event, c->cbData, d1, d2);
}

// Same contract as FireCtrl for the panel callback; p is not used after the callback.
int FirePanel(Panel *p, int event, int d1, int d2)
{
    if (!p || !p->cb)
        return 0;
    ServingPanel serving(p->handle);
    return p->cb(p->handle, event, p->cbData, d1, d2);
}

// Kept for MouseNow, which uses it on the offscreen platform.
void NoteMouseEvent(const QPoint &global, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods)
{
    State &s = S();
    s.mousePos = global;
    s.mouseButtons = buttons;
    s.mouseMods = mods;
    s.mouseSeen = true;
}

// Example: Ctrl+Shift+A gives 'A' | VAL_MENUKEY_MODIFIER (Shift is not added because A is no
// virtual key); Shift+Tab gives VAL_TAB_VKEY | VAL_SHIFT_MODIFIER. A key with no code, such as
// text outside Latin-1, still gives a nonzero code when Control is held.
int KeyCodeOf(int key, Qt::KeyboardModifiers mods, const QString &text)
{
    int code = 0;
    bool virtualKey = true;
    if (key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt || key == Qt::Key_Meta ||
        key == Qt::Key_AltGr || key == Qt::Key_CapsLock)
        return 0;   // modifiers alone are not key presses
    switch (key) {
    case Qt::Key_Tab: code = VAL_TAB_VKEY; break;
    // Shift+Tab arrives as Backtab; Shift is put back so it is reported as Tab with Shift.
    case Qt::Key_Backtab: code = VAL_TAB_VKEY; mods |= Qt::ShiftModifier; break;
    case Qt::Key_Return:
    case Qt::Key_Enter: code = VAL_ENTER_VKEY; break;
    case Qt::Key_Up: code = VAL_UP_ARROW_VKEY; break;
    case Qt::Key_Down: code = VAL_DOWN_ARROW_VKEY; break;
    case Qt::Key_Left: code = VAL_LEFT_ARROW_VKEY; break;
    case Qt::Key_Right: code = VAL_RIGHT_ARROW_VKEY; break;
    case Qt::Key_Home: code = VAL_HOME_VKEY; break;
    case Qt::Key_End: code = VAL_END_VKEY; break;
    case Qt::Key_PageUp: code = VAL_PAGE_UP_VKEY; break;
    case Qt::Key_PageDown: code = VAL_PAGE_DOWN_VKEY; break;
    case Qt::Key_Escape: code = VAL_ESC_VKEY; break;
    case Qt::Key_Backspace: code = VAL_BACKSPACE_VKEY; break;
    case Qt::Key_Delete: code = VAL_DELETE_VKEY; break;
    default:
        virtualKey = false;
        // With Control held, letters are taken from the key code rather than the text, so Ctrl+C
        // gives 'C' whatever text the platform attached.
        if (key >= Qt::Key_A && key <= Qt::Key_Z && (mods & Qt::ControlModifier))
            code = 'A' + (key - Qt::Key_A);
        else if (!text.isEmpty() && text.at(0).unicode() < 0x100)
            code = text.at(0).unicode();
        else if (key < 0x100)
            code = key;
    }
    if (mods & Qt::ControlModifier)
        code |= VAL_MENUKEY_MODIFIER;
    // Shift is added for virtual keys only: for characters it already shows in the text, as upper
    // case or a shifted symbol.
    if (virtualKey && (mods & Qt::ShiftModifier))
        code |= VAL_SHIFT_MODIFIER;
    return code;
}

// ---------------------------------------------------------------------------------------------
// Panel frame: a window or a child area; reports close, move, size and activation to the panel
// callback. The close box never closes the panel by itself: the program decides on EVENT_CLOSE.
class PanelFrame : public QWidget {
public:
    // Keeps the handle rather than a Panel pointer: every handler looks the record up again and
    // does nothing once the panel is gone.
    PanelFrame(int handle, QWidget *parent) : QWidget(parent), handle_(handle) {}
    // Places the menu bar across the top at its preferred height and gives the client the rest;
    // the client height is clamped to 0 when the frame is shorter than the menu bar.
    void Layout()
    {
        Panel *p = FindPanel(handle_);
        if (!p || !p->client)
            return;
        int mh = 0;
        if (p->menuBar) {
            mh = p->menuBar->sizeHint().height();
            p->menuBar->setGeometry(0, 0, width(), mh);
        }
        p->client->setGeometry(0, mh, width(), std::max(0, height() - mh));
    }
    // Set around geometry changes made by uikit itself so they are not reported to the panel
    // callback as user moves or resizes.
    bool internalChange = false;

protected:
    void closeEvent(QCloseEvent *e) override
    {
        // Ignoring the event keeps the window open; the callback for EVENT_CLOSE may hide or
        // discard the panel itself.
        e->ignore();
        if (Panel *p = FindPanel(handle_))
            FirePanel(p, EVENT_CLOSE, 0, 0);
    }
    void moveEvent(QMoveEvent *e) override
    {
        QWidget::moveEvent(e);
        // Only spontaneous moves, those coming from the window system, are reported.
        if (e->spontaneous() && !internalChange)
            if (Panel *p = FindPanel(handle_))
                FirePanel(p, EVENT_PANEL_MOVE, 0, 0);
    }
    void resizeEvent(QResizeEvent *e) override
    {
        QWidget::resizeEvent(e);
        // Layout runs on every resize, internal ones included, so the client always matches the
        // frame.
        Layout();
        if (e->spontaneous() && !internalChange) {
            // Looked up again before each event: if the sizing callback discards the panel,
            // EVENT_PANEL_SIZE is not sent.
            if (Panel *p = FindPanel(handle_))
                FirePanel(p, EVENT_PANEL_SIZING, 0, 0);
            if (Panel *p = FindPanel(handle_))
                FirePanel(p, EVENT_PANEL_SIZE, 0, 0);
        }
    }
    void changeEvent(QEvent *e) override
    {
        QWidget::changeEvent(e);
        // Only a top-level frame becomes the active panel; a child panel's frame is no window.
        if (e->type() == QEvent::ActivationChange && isActiveWindow() && isWindow()) {
            S().activePanel = handle_;
            if (Panel *p = FindPanel(handle_))
                FirePanel(p, EVENT_PANEL_ACTIVATE, 0, 0);
        }
    }

private:
    int handle_;
};

// Casts on the basis that frame holds the PanelFrame built by BuildPanelWidgets.
void RelayoutPanel(Panel *p)
{
    if (p && p->frame)
        static_cast<PanelFrame *>(p->frame.data())->Layout();
}

// Uses the same menu-bar height as Layout, so client-rectangle conversions match the layout.
int MenuBarHeight(Panel *p) { return p->menuBar ? p->menuBar->sizeHint().height() : 0; }

// ---------------------------------------------------------------------------------------------
// Application-wide filter: mouse clicks and keys on controls and panels, mouse state tracking.
class EventRouter : public QObject {
protected:
    // Installed on the application, so it sees events of every object before the receiver does;
    // returning true swallows the event.
    bool eventFilter(QObject *obj, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: {
            auto *me = static_cast<QMouseEvent *>(e);
            // The mouse state is recorded for every mouse event, including those not reported to
            // any callback.
            NoteMouseEvent(me->globalPosition().toPoint(), me->buttons(), me->modifiers());
            if (!obj->isWidgetType())
                return false;
            // Moves with no button held (hovering) are not reported.
            if (e->type() == QEvent::MouseMove && me->buttons() == Qt::NoButton)
                return false;
            auto *w = static_cast<QWidget *>(obj);
            // A press callback that runs pending events (to bring its channel forward, say) would
            // hand the control the release of the same click before the control has seen the
            // press: the click would be lost and the control left looking pressed. The control's
            // own mouse events wait until its press has been delivered.
            if (pressed_ && (w == pressed_ || pressed_->isAncestorOf(w))) {
                // A clone is kept and the original swallowed; the QPointer drops the event if its
                // target is deleted before the press callback ends.
                held_.push_back({QPointer<QObject>(obj), std::unique_ptr<QEvent>(e->clone())});
                return true;
            }
            // An event a widget ignores is sent again to its parent: report it once only.
            if (me == lastMouse_ && me->type() == lastType_ && me->timestamp() == lastStamp_)
                return false;
            lastMouse_ = me;
            lastType_ = me->type();
            lastStamp_ = me->timestamp();
            // Only the outermost press sets pressed_; a press arriving while another press
            // callback runs, through nested event processing, is reported directly.
            if (e->type() != QEvent::MouseButtonPress || pressed_)
                return OnMouse(w, me);
            Ctrl *c = CtrlOfWidget(w);
            // Holds the control's main widget when there is one, so events for widgets inside it
            // (viewport, editor) are held as well; a click outside any control holds events for
            // the clicked widget itself.
            pressed_ = c && c->w ? c->w.data() : w;
            const bool swallowed = OnMouse(w, me);
            // Cleared before reposting so the reposted events are not held a second time.
            pressed_ = nullptr;
            // Posted now, they reach the control after the press it is about to receive.
            for (auto &[target, held] : held_)
                if (target)
                    QCoreApplication::postEvent(target, held.release());
            held_.clear();
            // When the press is swallowed the control never sees it; the held events are still
            // delivered.
            return swallowed;
        }
        case QEvent::KeyPress:
            if (!obj->isWidgetType())
                return false;
            return OnKey(static_cast<QWidget *>(obj), static_cast<QKeyEvent *>(e));
        case QEvent::FocusIn:
        case QEvent::FocusOut: {
            if (!obj->isWidgetType())
                return false;
            Ctrl *c = CtrlOfWidget(obj);
            // Only focus changes of the control's main widget are reported, not those of its inner
            // widgets; graphs handle their own.
            if (!c || c->w != obj || uikit_graph::IsGraphWidget(c->w))
                return false;
            // Panel handle and id are saved first because the commit or the callbacks may discard
            // the control.
            int panel = c->panel->handle, id = c->id;
            if (e->type() == QEvent::FocusIn) {
                c->panel->activeCtrl = id;
                FireCtrl(c, EVENT_GOT_FOCUS, 0, 0);
            } else {
                // An edit is committed when the field loses the focus, before the focus event.
                if (c->editPending && (c->kind == CTRL_TEXT_BOX || c->kind == CTRL_STRING ||
                                       c->kind == CTRL_NUMERIC || c->kind == CTRL_NUMERIC_INT))
                    CommitEdit(c, false);
                if (Ctrl *again = FindCtrl(panel, id))
                    FireCtrl(again, EVENT_LOST_FOCUS, 0, 0);
            }
            // Focus events are never swallowed: the widget still needs them.
            return false;
        }
        default:
            return false;
        }
    }

private:
    // Set only while a press callback runs inside eventFilter; its mouse events are held in held_
    // meanwhile.
    QPointer<QWidget> pressed_;   // the control whose press callback runs
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> held_;
    // Compared as an address only, never dereferenced.
    const QEvent *lastMouse_ = nullptr;
    QEvent::Type lastType_ = QEvent::None;
    quint64 lastStamp_ = 0;

    // Returns true to swallow the event.
    static bool OnMouse(QWidget *w, QMouseEvent *me)
    {
        Ctrl *c = CtrlOfWidget(w);
        if (c) {
            if (uikit_graph::IsGraphWidget(c->w))
                return false;   // graphs report their own mouse events
            if (!c->w || !c->w->isEnabled())
                return false;
            // The receiver is the control's body or a widget inside it (the editor of a
            // numeric, the viewport of a list): map up through its parents.
            const QPoint at = me->position().toPoint();
            QPoint inCtrl = w == c->w.data() ? at : w->mapTo(c->w.data(), at);
            // Clicks are reported in panel-client coordinates, pointer moves in control
            // coordinates; both pass y as the first event datum and x as the second.
            QPoint inPanel = c->w->mapTo(c->panel->client, inCtrl);
            if (me->type() == QEvent::MouseMove) {
                FireCtrl(c, EVENT_MOUSE_POINTER_MOVE, inCtrl.y(), inCtrl.x());
                return false;
            }
            int event = EVENT_NONE;
            bool left = me->button() == Qt::LeftButton, right = me->button() == Qt::RightButton;
            if (me->type() == QEvent::MouseButtonPress)
                event = left ? EVENT_LEFT_CLICK : right ? EVENT_RIGHT_CLICK : EVENT_NONE;
            else if (me->type() == QEvent::MouseButtonRelease)
                event = left ? EVENT_LEFT_CLICK_UP : right ? EVENT_RIGHT_CLICK_UP : EVENT_NONE;
            else if (me->type() == QEvent::MouseButtonDblClick)
                event = left ? EVENT_LEFT_DOUBLE_CLICK : EVENT_NONE;
            if (event == EVENT_NONE)
                return false;
            int panel = c->panel->handle;
            // The clicked control becomes the panel's active control before its callback runs.
            if (me->type() == QEvent::MouseButtonPress)
                if (Panel *p = FindPanel(panel))
                    p->activeCtrl = c->id;
            // A nonzero callback result swallows presses and double clicks, but a release always
            // reaches the widget, so it sees the end of a click it saw begin.
            return FireCtrl(c, event, inPanel.y(), inPanel.x()) != 0 && event != EVENT_LEFT_CLICK_UP &&
                   event != EVENT_RIGHT_CLICK_UP;
        }
        // A click on a panel's own area.
        QVariant v = w->property("uikit_client");
        // Reports presses on the client widget itself, in its own coordinates; widgets inside it
        // that are no control are not reported.
        if (v.isValid() && me->type() == QEvent::MouseButtonPress) {
            Panel *p = FindPanel(v.toInt());
            int event = me->button() == Qt::LeftButton ? EVENT_LEFT_CLICK
                        : me->button() == Qt::RightButton ? EVENT_RIGHT_CLICK : EVENT_NONE;
            if (p && event != EVENT_NONE)
                FirePanel(p, event, me->position().toPoint().y(), me->position().toPoint().x());
        }
        return false;
    }
    static bool OnKey(QWidget *w, QKeyEvent *ke)
    {
        Ctrl *c = CtrlOfWidget(w);
        if (!c || uikit_graph::IsGraphWidget(c->w))
            return false;
        int code = KeyCodeOf(ke->key(), ke->modifiers(), ke->text());
        // Keys without a code reach the widget unreported.
        if (code == 0)
            return false;
        int panel = c->panel->handle, id = c->id;
        int swallow = FireCtrl(c, EVENT_KEYPRESS, code, 0);
        if (swallow)
            return true;
        // When the keypress callback discarded the control, the key is swallowed rather than sent
        // to a widget that is being removed.
        c = FindCtrl(panel, id);
        if (!c)
            return true;
        // Enter commits numerics and strings right away (even without a change, as operators expect).
        if ((code & 0xFFFF) == VAL_ENTER_VKEY &&
            (c->kind == CTRL_NUMERIC || c->kind == CTRL_NUMERIC_INT || c->kind == CTRL_STRING)) {
            // The Enter is swallowed after the commit, so the widget does not handle it a second
            // time.
            CommitEdit(c, true);
            return true;
        }
        return false;
    }
};

// Drains the deferred-call queue: calls posted while draining wait for the next pass.
void DrainDeferred()
{
    // The count is taken once: calls posted during this pass wait for the next one, and
    // drainPosted is cleared first so such a post queues a new drain.
    State &s = S();
    std::size_t n;
    {
        std::lock_guard<std::mutex> lock(s.deferredLock);
        s.drainPosted = false;
        n = s.deferred.size();
    }
    for (std::size_t i = 0; i < n; ++i) {
        std::pair<DeferredCallbackPtr, void *> call;
        {
            std::lock_guard<std::mutex> lock(s.deferredLock);
            // A drain nested inside a callback, through ProcessSystemEvents, may already have
            // taken the remaining entries.
            if (s.deferred.empty())
                break;
            call = s.deferred.front();
            s.deferred.pop_front();
        }
        // Called outside the lock, so the callback may post further calls without blocking on
        // deferredLock.
        call.first(call.second);
    }
}

// May run on any thread: the call is queued under the lock, and at most one drain is queued on
// qApp at a time. Without qApp the call only waits until a later ProcessSystemEvents drains the
// queue.
void PostDeferred(DeferredCallbackPtr fn, void *data)
{
    State &s = S();
    bool post = false;
    {
        std::lock_guard<std::mutex> lock(s.deferredLock);
        s.deferred.emplace_back(fn, data);
        if (!s.drainPosted && qApp) {
            s.drainPosted = true;
            post = true;
        }
    }
    if (post)
        QMetaObject::invokeMethod(qApp, [] { DrainDeferred(); }, Qt::QueuedConnection);
}

// Assigns the next handle (the first panel gets 1) and records load order; a parent of 0 or an
// unknown parent gets no child link.
Panel *NewPanelRecord(int parent)
{
    State &s = S();
    auto p = std::make_unique<Panel>();
    p->handle = s.nextPanel++;
    p->parent = parent;
    Panel *raw = p.get();
    s.panels.emplace(raw->handle, std::move(p));
    s.panelOrder.push_back(raw->handle);
    if (Panel *pp = FindPanel(parent))
        pp->children.push_back(raw->handle);
    return raw;
}

// Creates the frame and client widgets of a panel record; sheetHost: the widget of a tab page.
void BuildPanelWidgets(Panel *p, QWidget *sheetHost, int top, int left, int width, int height, bool titleBar,
                       bool sizable)
{
    Panel *parent = FindPanel(p->parent);
    // The widget parent is the tab page for sheets, the parent panel's client for child panels,
    // and none for top-level windows.
    QWidget *parentWidget = sheetHost ? sheetHost : parent ? parent->client.data() : nullptr;
    auto *frame = new PanelFrame(p->handle, parentWidget);
    p->frame = frame;
    auto *client = new QWidget(frame);
    // This property marks the panel's own area for CtrlOfWidget, OnMouse and GetGlobalMouseState.
    client->setProperty("uikit_client", p->handle);
    client->setAutoFillBackground(true);
    QPalette pal = client->palette();
    pal.setColor(QPalette::Window, ToQColor(p->bgColor));
    client->setPalette(pal);
    p->client = client;
    frame->setWindowTitle(Q(p->title));
    // Geometry set during construction is flagged internal so it is not reported to the panel
    // callback.
    frame->internalChange = true;
    if (!parentWidget) {
        Qt::WindowFlags flags = Qt::Window;
        if (!titleBar)
            flags |= Qt::FramelessWindowHint;
        frame->setWindowFlags(flags);
        frame->setGeometry(left, top, width, height);
        // A fixed size gives the window equal minimum and maximum sizes, which is how
        // SetPanelClientRect recognises a panel that is not sizable.
        if (!sizable)
            frame->setFixedSize(width, height);
    } else {
        frame->setGeometry(left, top, width, height);
        // Child panels start hidden until DisplayPanel shows them.
        frame->hide();
    }
    frame->internalChange = false;
    // Called explicitly, since setting the geometry of a widget not yet shown need not deliver a
    // resize event.
    frame->Layout();
}

// Discards children first, depth-first, then sends EVENT_DISCARD, then removes widgets and the
// record; the discarding flag makes a second call for the same panel, from its own callback for
// example, return at once.
void DiscardPanelRecord(int handle)
{
    State &s = S();
    Panel *p = FindPanel(handle);
    if (!p || p->discarding)
        return;
    p->discarding = true;
    // Iterates over a copy because each discarded child erases itself from children.
    std::vector<int> kids = p->children;
    for (int k : kids)
        DiscardPanelRecord(k);
    FirePanel(p, EVENT_DISCARD, 0, 0);
    // Looked up again after the callback; nothing further runs when the record is already gone.
    p = FindPanel(handle);
    if (!p)
        return;
    DiscardMenuBarsOfPanel(handle);
    for (auto &kv : p->ctrls) {
        // Timers are stopped at once and deleted later, so no tick fires for a control whose
        // record is about to be erased.
        if (kv.second->timer) {
            kv.second->timer->stop();
            kv.second->timer->deleteLater();
        }
    }
    if (p->frame) {
        p->frame->hide();
        // A panel that is no sheet deletes its frame; a sheet's frame is a child of its tab page,
        // which goes with the page.
        if (p->tabOwnerPanel == 0) {
            p->frame->deleteLater();
        } else if (Ctrl *owner = FindCtrl(p->tabOwnerPanel, p->tabOwnerCtrl)) {
            // A sheet discarded on its own takes its page out of the tab control.
            if (auto *tab = qobject_cast<QTabWidget *>(owner->w.data()))
                for (int i = 0; i < tab->count(); ++i)
                    if (tab->widget(i)->property("uikit_sheet").toInt() == handle) {
                        QWidget *page = tab->widget(i);
                        // Blocks the tab widget's signals so removing the page emits none for a
                        // panel being discarded.
                        QSignalBlocker block(tab);
                        tab->removeTab(i);
                        page->deleteLater();
                        break;
                    }
        }
    }
    if (Panel *parent = FindPanel(p->parent))
        std::erase(parent->children, handle);
    if (s.activePanel == handle)
        s.activePanel = 0;
    std::erase(s.panelOrder, handle);
    // Erasing destroys the Panel and all its Ctrl records; p must not be used after this.
    s.panels.erase(handle);
}

// The definition with that id in a registered resource's panels or menu bars, or nullptr.
template <typename Def>
const Def *FindDef(const char *resourceName, int id, std::vector<Def> Resource::*defs)
{
    // A null or unregistered resource name gives nullptr; the search is linear and, for duplicate
    // ids, returns the first match.
    if (!resourceName)
        return nullptr;
    auto it = S().resources.find(resourceName);
    if (it == S().resources.end())
        return nullptr;
    for (const Def &d : it->second->*defs)
        if (d.id == id)
            return &d;
    return nullptr;
}

const PanelDef *FindPanelDef(const char *resourceName, int id)
{
    return FindDef(resourceName, id, &Resource::panels);
}

const MenuBarDef *FindMenuBarDef(const char *resourceName, int id)
{
    return FindDef(resourceName, id, &Resource::menuBars);
}

CtrlCallbackPtr LookupCtrlCallback(const char *name)
{
    // An empty or null name means "no callback" and is not reported; an unknown name is reported
    // once and the control loads without a callback.
    if (!name || !*name)
        return nullptr;
    auto it = S().ctrlCallbacks.find(name);
    if (it == S().ctrlCallbacks.end()) {
        ReportUnknownName("control callback", name);
        return nullptr;
    }
    return it->second;
}

MenuCallbackPtr LookupMenuCallback(const char *name)
{
    if (!name || !*name)
        return nullptr;
    auto it = S().menuCallbacks.find(name);
    if (it == S().menuCallbacks.end()) {
        ReportUnknownName("menu callback", name);
        return nullptr;
    }
    return it->second;
}

// Makes a sheet a child panel of the tab control's panel and records the tab owner, so discarding
// the sheet alone removes its page; the sheet takes the owner's background, fills the page, has no
// title bar and is shown at once.
Panel *NewSheetPanel(int ownerPanel, int ownerCtrl, QWidget *page, const std::string &name)
{
    Panel *owner = FindPanel(ownerPanel);
    Panel *p = NewPanelRecord(ownerPanel);
    p->constName = name;
    p->tabOwnerPanel = ownerPanel;
    p->tabOwnerCtrl = ownerCtrl;
    if (owner)
        p->bgColor = owner->bgColor;
    BuildPanelWidgets(p, page, 0, 0, page->width(), page->height(), false, true);
    p->frame->show();
    return p;
}

void DiscardSheetPanel(int handle) { DiscardPanelRecord(handle); }

// Fills a control record from its definition and creates its widget.
Ctrl *AddCtrlFromDef(Panel *p, const CtrlDef &def, int id)
{
    auto c = std::make_unique<Ctrl>();
    Ctrl *raw = c.get();
    raw->id = id;
    raw->kind = def.kind;
    raw->panel = p;
    // Null strings in the definition become empty strings.
    raw->constName = def.constName ? def.constName : "";
    raw->labelText = def.label ? def.label : "";
    raw->cb = LookupCtrlCallback(def.callback);
    raw->value = def.value;
    raw->minV = def.minValue;
    raw->maxV = def.maxValue;
    raw->incr = def.increment;
    raw->precision = def.precision;
    // A definition's format that the kind cannot show leaves the kind's own default.
    if (def.kind == CTRL_NUMERIC_INT)
        raw->format = def.format == VAL_HEX_FORMAT ? VAL_HEX_FORMAT : VAL_DECIMAL_FORMAT;
    else if (def.format == VAL_SCIENTIFIC_FORMAT || def.format == VAL_ENGINEERING_FORMAT)
        raw->format = def.format;
    raw->text = def.text ? def.text : "";
    for (const RingItemDef &it : def.items)
        raw->items.emplace_back(it.label ? it.label : "", it.value);
    raw->top = def.top;
    raw->left = def.left;
    raw->width = def.width;
    raw->height = def.height;
    raw->visible = def.visible;
    raw->dimmed = def.dimmed;
    raw->mode = def.mode;
    raw->textColor = def.textColor;
    raw->bgColor = def.bgColor;
    raw->imageName = def.image ? def.image : "";
    for (const char *col : def.columns)
        raw->columns.emplace_back(col ? col : "");
    raw->rows = def.rows;
    raw->cellRanges = def.cellRanges;
    raw->interval = def.interval;
    raw->enabled = def.enabled;
    raw->toggle = def.toggle;
    // The load-time value and text are kept apart from the live ones.
    raw->defValue = def.value;
    raw->defText = raw->text;
    if (!raw->imageName.empty())
        if (const QImage *img = RegisteredImage(raw->imageName))
            raw->image = *img;
    p->ctrls.emplace(id, std::move(c));
    p->order.push_back(id);
    // Keeps nextCtrlId above every id used: loading ids 2 and 7 leaves it at 8.
    if (id >= p->nextCtrlId)
        p->nextCtrlId = id + 1;
    // The widget is created once the record is complete and stored in p->ctrls.
    CreateCtrlWidget(raw, def);
    return raw;
}

// Returns the new panel's handle; an unknown panel callback name is reported and the panel loads
// without one.
int LoadPanelFromDef(int parentPanel, const char *resourceName, const PanelDef &def)
{
    Panel *p = NewPanelRecord(parentPanel);
    p->resId = def.id;
    p->constName = def.constName ? def.constName : "";
    p->resource = resourceName;
    p->title = def.title ? def.title : "";
    p->bgColor = def.bgColor;
    if (def.callback && *def.callback) {
        auto it = S().panelCallbacks.find(def.callback);
        if (it == S().panelCallbacks.end())
            ReportUnknownName("panel callback", def.callback);
        else
            p->cb = it->second;
    }
    // The panel's widgets exist before its controls are added, so controls have a client area to
    // live in.
    BuildPanelWidgets(p, nullptr, def.top, def.left, def.width, def.height, def.titleBar != 0, def.sizable != 0);
    for (const CtrlDef &cd : def.controls)
        AddCtrlFromDef(p, cd, cd.id);
    return p->handle;
}

}  // namespace uikit_detail

using namespace uikit_detail;

// ---------------------------------------------------------------------------------------------
namespace {

// Binds a name once per process: two parts of a process that chose the same name would
// otherwise have one of them call the other's function.
template <typename Fn>
int RegisterName(std::unordered_map<std::string, Fn> &registry, const char *what, const char *name, Fn fn)
{
    // Returns 0 for a new name or for the same function registered again; emplace never
    // overwrites, so a different function for a taken name is refused with UIE_NAME_TAKEN.
    if (!name)
        return UIE_BAD_VALUE;
    const auto [it, inserted] = registry.emplace(name, fn);
    if (inserted || it->second == fn)
        return 0;
    std::fprintf(stderr, "uikit: %s \"%s\" is registered already with another function; "
                         "the second registration is refused\n", what, name);
    return UIE_NAME_TAKEN;
}

}  // namespace

int RegisterCtrlCallback(const char *name, CtrlCallbackPtr fn)
{
    return RegisterName(S().ctrlCallbacks, "control callback", name, fn);
}
int RegisterPanelCallback(const char *name, PanelCallbackPtr fn)
{
    return RegisterName(S().panelCallbacks, "panel callback", name, fn);
}
int RegisterMenuCallback(const char *name, MenuCallbackPtr fn)
{
    return RegisterName(S().menuCallbacks, "menu callback", name, fn);
}
// Stores the pointer, not a copy, so the resource must outlive its use; a second resource with the
// same name replaces the first, and null or nameless resources are ignored.
void RegisterResource(const Resource *resource)
{
    if (resource && resource->name)
        S().resources[resource->name] = resource;
}

// Returns 1 on success and 0 when no application could be created; calling it again creates no
// second application and installs no second filter.
int InitCVIRTEEx(int argc, char **argv)
{
    // Static because QApplication keeps using the argc and argv it was given for its whole life.
    static int storedArgc = 0;
    static std::vector<char *> storedArgv;
    if (!qApp) {
        storedArgc = argc;
        storedArgv.assign(argv, argv + (argc > 0 ? argc : 0));
        // argv ends with a null pointer, as a C main's does.
        storedArgv.push_back(nullptr);
        static char fallbackName[] = "uikit";
        // With no arguments the program name "uikit" is supplied, so argv[0] exists.
        if (storedArgc == 0) {
            storedArgv.insert(storedArgv.begin(), fallbackName);
            storedArgc = 1;
        }
        new QApplication(storedArgc, storedArgv.data());
        if (!qApp)
            return 0;
    }
    // Qt puts the whole process into the user's locale. Numbers written and read with the C
    // library (snprintf, strtod) must not follow it: under ru_RU "0.5" would become "0,5" in
    // summaries, files and settings. Texts, dates and the rest keep the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    static bool filterInstalled = false;
    if (!filterInstalled) {
        // The router is a child of the application, so it lives as long as the application and is
        // never an orphan at exit.
        auto *router = new EventRouter;
        router->setParent(qApp);
        qApp->installEventFilter(router);
        S().uiThread = std::this_thread::get_id();
        // The first call fixes the steady-clock origin that Timer measures from.
        Timer();   // starts the clock
        // Closing windows never ends the loop: only QuitUserInterface does.
        QApplication::setQuitOnLastWindowClosed(false);
        filterInstalled = true;
    }
    return 1;
}

// Delivers posted events, then every pending event, then the deferred calls, even when no drain
// had been queued.
void ProcessSystemEvents()
{
    if (!qApp)
        return;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    DrainDeferred();
}

// Repaints every visible top-level widget synchronously, without waiting for the event loop.
void ProcessDrawEvents()
{
    if (!qApp)
        return;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            w->repaint();
}

int PostDeferredCall(DeferredCallbackPtr fn, void *callbackData)
{
    if (!fn)
        return UIE_BAD_VALUE;
    PostDeferred(fn, callbackData);
    return 0;
}

unsigned CurrThreadId()
{
    return static_cast<unsigned>(std::hash<std::thread::id>{}(std::this_thread::get_id()) & 0x7FFFFFFF);
}

int PostDeferredCallToThread(DeferredCallbackPtr fn, void *callbackData, unsigned threadId)
{
    if (!fn)
        return UIE_BAD_VALUE;
    // Compared with the same hash-and-mask CurrThreadId computes; every accepted call goes to the
    // one UI queue.
    if (threadId != static_cast<unsigned>(std::hash<std::thread::id>{}(S().uiThread) & 0x7FFFFFFF))
        return UIE_BAD_VALUE;
    PostDeferred(fn, callbackData);
    return 0;
}

// Loops may nest: each call runs its own loop and returns the code of the QuitUserInterface that
// ended it.
int RunUserInterface()
{
    if (!qApp)
        return UIE_NOT_INITIALISED;
    State &s = S();
    QEventLoop loop;
    QEventLoop *outer = s.userLoop;
    s.userLoop = &loop;
    // Blocks until QuitUserInterface exits this loop.
    loop.exec();
    s.userLoop = outer;
    return s.quitCode;
}

int QuitUserInterface(int code)
{
    // Outside RunUserInterface there is no loop to end: the call has no effect.
    State &s = S();
    if (!s.userLoop)
        return 0;
    s.quitCode = code;
    // exit ends only the innermost loop; outer ones keep running.
    s.userLoop->exit(code);
    return 0;
}

namespace {
// While on, Timer, Delay and timer ticks use g_testClockNow instead of real time, and the clock
// moves only through AdvanceTestClock and Delay.
bool g_testClockOn = false;
double g_testClockNow = 0;
}

namespace uikit_detail {
bool TestClockOn() { return g_testClockOn; }
double TestClockNow() { return g_testClockNow; }
}

void UseTestClock(bool on)
{
    // Switching on reschedules every timer from the current test time; switching off keeps
    // g_testClockNow as it is.
    if (on && !g_testClockOn) {
        g_testClockOn = true;
        // Every timer starts a fresh interval on the test clock.
        ForEachCtrl([](Ctrl *c) {
            if (c->kind == CTRL_TIMER)
                c->nextDue = g_testClockNow + c->interval;
        });
    }
    g_testClockOn = on;
}

void AdvanceTestClock(double seconds)
{
    // Does nothing with the test clock off or for zero, negative or NaN steps.
    if (!g_testClockOn || !(seconds > 0))
        return;
    // Example: now 0, a timer with interval 0.4 due at 0.4, advance by 1.0: ticks fire at 0.4 and
    // 0.8, the timer is next due at 1.2 and the clock ends at 1.0.
    const double target = g_testClockNow + seconds;
    // Fire the earliest due tick, one at a time: a tick may enable, disable or discard timers.
    for (;;) {
        int panel = 0, id = 0;
        double due = target;
        ForEachCtrl([&](Ctrl *c) {
            if (c->kind == CTRL_TIMER && c->enabled && c->nextDue <= due) {
                due = c->nextDue;
                panel = c->panel->handle;
                id = c->id;
            }
        });
        if (panel == 0)
            break;
        Ctrl *c = FindCtrl(panel, id);
        // max never moves the clock back, for a timer whose due time already lies in the past.
        g_testClockNow = std::max(g_testClockNow, due);
        // The next due time follows from the due time rather than the current time, so ticks keep
        // their spacing.
        c->nextDue = due + c->interval;
        FireCtrl(c, EVENT_TIMER_TICK, 0, 0);
    }
    // Ends at the target even when no timer fired.
    g_testClockNow = std::max(g_testClockNow, target);
}

void Delay(double seconds)
{
    // With the test clock on, the clock is advanced without firing any timer, and nothing sleeps.
    if (g_testClockOn) {
        if (seconds > 0)
            g_testClockNow += seconds;
        return;
    }
    if (seconds > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

void Sleep(int milliseconds)
{
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Seconds since the first call; InitCVIRTEEx makes that first call. With the test clock on, the
// test time instead.
double Timer()
{
    if (g_testClockOn)
        return g_testClockNow;
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// ---------------------------------------------------------------------------------------------
int LoadPanelEx(int parentPanel, const char *resourceName, int panelResourceId, void *)
{
    // Errors are negative: no application, unknown parent, or UIE_NOT_FOUND for an unknown
    // resource or panel id; the fourth parameter is ignored.
    if (!qApp)
        return UIE_NOT_INITIALISED;
    if (parentPanel != 0 && !FindPanel(parentPanel))
        return UIE_BAD_PANEL;
    const PanelDef *def = FindPanelDef(resourceName, panelResourceId);
    if (!def)
        return UIE_NOT_FOUND;
    return LoadPanelFromDef(parentPanel, resourceName, *def);
}

int LoadPanel(int parentPanel, const char *resourceName, int panelResourceId)
{
    return LoadPanelEx(parentPanel, resourceName, panelResourceId, nullptr);
}

int LoadLocalizedPanel(int parentPanel, const char *resourceName, int panelResourceId, const char *languageFile,
                       int *panel)
{
    // *panel receives the handle or the error code; the result of localising is not reported.
    int h = LoadPanelEx(parentPanel, resourceName, panelResourceId, nullptr);
    if (panel)
        *panel = h;
    if (h < 0)
        return h;
    LocalizePanel(h, languageFile);
    return h;
}

// A child panel is shown and raised among its siblings; only a window is activated and recorded as
// the active panel.
int DisplayPanel(int panel)
{
    Panel *p = FindPanel(panel);
    if (!p || !p->frame)
        return UIE_BAD_PANEL;
    p->frame->show();
    p->frame->raise();
    if (p->frame->isWindow()) {
        p->frame->activateWindow();
        S().activePanel = panel;
    }
    return 0;
}

int HidePanel(int panel)
{
    Panel *p = FindPanel(panel);
    if (!p || !p->frame)
        return UIE_BAD_PANEL;
    p->frame->hide();
    return 0;
}

int DiscardPanel(int panel)
{
    if (!FindPanel(panel))
        return UIE_BAD_PANEL;
    DiscardPanelRecord(panel);
    return 0;
}

int SetActivePanel(int panel)
{
    Panel *p = FindPanel(panel);
    if (!p || !p->frame)
        return UIE_BAD_PANEL;
    // A child panel raises and activates the window that contains it, while its own handle is
    // recorded as active.
    QWidget *win = p->frame->window();
    win->raise();
    win->activateWindow();
    S().activePanel = panel;
    return 0;
}

int GetActivePanel()
{
    // The panel whose frame is the active window; when no panel's frame is, the last handle
    // recorded.
    if (QWidget *w = QApplication::activeWindow())
        for (auto &kv : S().panels)
            if (kv.second->frame == w)
                return kv.first;
    return S().activePanel;
}

int InstallPanelCallback(int panel, PanelCallbackPtr fn, void *callbackData)
{
    Panel *p = FindPanel(panel);
    if (!p)
        return UIE_BAD_PANEL;
    // Replaces any earlier callback; a null fn leaves the panel without one.
    p->cb = fn;
    p->cbData = callbackData;
    return 0;
}

namespace {

// Panel geometry: top/left of the client area (below the menu bar); screen coordinates for
// windows, parent-client coordinates for child panels. Width/height: the client area.
QRect PanelClientRect(Panel *p)
{
    // Example: a frame at (100, 50) of 400x300 with a 20-pixel menu bar gives the client rectangle
    // (100, 70), 400x280.
    QWidget *f = p->frame;
    int mh = MenuBarHeight(p);
    QRect g = f->geometry();   // windows: excludes the frame decoration
    return QRect(g.left(), g.top() + mh, g.width(), g.height() - mh);
}

void SetPanelClientRect(Panel *p, const QRect &r)
{
    auto *f = static_cast<PanelFrame *>(p->frame.data());
    int mh = MenuBarHeight(p);
    f->internalChange = true;
    // The inverse of PanelClientRect: the frame starts one menu-bar height above the client.
    QRect g(r.left(), r.top() - mh, r.width(), r.height() + mh);
    // A fixed-size window (equal minimum and maximum sizes) gets the new fixed size first, or
    // setGeometry would keep the old size.
    if (f->isWindow() && f->minimumSize() == f->maximumSize() && f->minimumWidth() > 0)
        f->setFixedSize(g.size());
    f->setGeometry(g);
    f->internalChange = false;
    f->Layout();
}

}  // namespace

int SetPanelPos(int panel, int top, int left)
{
    Panel *p = FindPanel(panel);
    if (!p || !p->frame)
        return UIE_BAD_PANEL;
    QRect r = PanelClientRect(p);
    r.moveTo(left, top);
    SetPanelClientRect(p, r);
    return 0;
}

int SetPanelSize(int panel, int height, int width)
{
    Panel *p = FindPanel(panel);
    if (!p || !p->frame)
        return UIE_BAD_PANEL;
    if (height < 0 || width < 0)
        return UIE_BAD_VALUE;
    QRect r = PanelClientRect(p);
    r.setSize(QSize(width, height));
    SetPanelClientRect(p, r);
    return 0;
}

int SetPanelAttribute(int panel, int attribute, int value)
{
    Panel *p = FindPanel(panel);
    if (!p || !p->frame)
        return UIE_BAD_PANEL;
    QRect r = PanelClientRect(p);
    switch (attribute) {
    case ATTR_TOP: r.moveTop(value); SetPanelClientRect(p, r); return 0;
    case ATTR_LEFT: r.moveLeft(value); SetPanelClientRect(p, r); return 0;
    case ATTR_WIDTH: if (value < 0) return UIE_BAD_VALUE; r.setWidth(value); SetPanelClientRect(p, r); return 0;
    case ATTR_HEIGHT: if (value < 0) return UIE_BAD_VALUE; r.setHeight(value); SetPanelClientRect(p, r); return 0;
    case ATTR_VISIBLE: return value ? DisplayPanel(panel) : HidePanel(panel);
    case ATTR_DIMMED: p->client->setEnabled(!value); return 0;
    case ATTR_BACKCOLOR: {
        p->bgColor = value;
        QPalette pal = p->client->palette();
        pal.setColor(QPalette::Window, ToQColor(value));
        p->client->setPalette(pal);
        return 0;
    }
    case ATTR_ACTIVATE_WHEN_CLICKED_ON:
    // ATTR_ACTIVATE_WHEN_CLICKED_ON and every ATTR_ZPLANE_POSITION other than 0 are accepted and
    // change nothing; 0 raises the panel.
    case ATTR_ZPLANE_POSITION:
        if (attribute == ATTR_ZPLANE_POSITION && value == 0)
            p->frame->raise();
        return 0;
    case ATTR_MOUSE_CURSOR:
        // Cursor styles other than those listed become the arrow.
        if (value == VAL_DEFAULT_CURSOR)
            p->frame->unsetCursor();
        else
            p->frame->setCursor(value == VAL_HOUR_GLASS_CURSOR ? Qt::WaitCursor
                                : value == VAL_CROSS_HAIR_CURSOR ? Qt::CrossCursor
                                : value == VAL_POINTING_FINGER_CURSOR ? Qt::PointingHandCursor : Qt::ArrowCursor);
        return 0;
    default: return UIE_BAD_ATTRIBUTE;
    }
}

int SetPanelAttribute(int panel, int attribute, const char *value)
{
    Panel *p = FindPanel(panel);
    if (!p || !p->frame)
        return UIE_BAD_PANEL;
    if (attribute != ATTR_TITLE)
        return UIE_BAD_ATTRIBUTE;
    p->title = value ? value : "";
    p->frame->setWindowTitle(Q(p->title));
    return 0;
}

int GetPanelAttribute(int panel, int attribute, int *value)
{
    Panel *p = FindPanel(panel);
    if (!p || !p->frame)
        return UIE_BAD_PANEL;
    if (!value)
        return UIE_BAD_VALUE;
    QRect r = PanelClientRect(p);
    switch (attribute) {
    case ATTR_TOP: *value = r.top(); return 0;
    case ATTR_LEFT: *value = r.left(); return 0;
    case ATTR_WIDTH: *value = r.width(); return 0;
    case ATTR_HEIGHT: *value = r.height(); return 0;
    // isHidden is true only after an explicit hide, so a child panel inside a hidden window still
    // reads as visible.
    case ATTR_VISIBLE: *value = p->frame->isHidden() ? 0 : 1; return 0;
    case ATTR_DIMMED: *value = !p->client->isEnabled(); return 0;
    case ATTR_BACKCOLOR: *value = p->bgColor; return 0;
    case ATTR_PANEL_PARENT: *value = p->parent; return 0;
    default: return UIE_BAD_ATTRIBUTE;
    }
}

// Unlike the other attribute functions, the title is read without requiring a frame.
int GetPanelAttribute(int panel, int attribute, char *value, std::size_t capacity)
{
    Panel *p = FindPanel(panel);
    if (!p)
        return UIE_BAD_PANEL;
    if (attribute != ATTR_TITLE)
        return UIE_BAD_ATTRIBUTE;
    return CopyString(p->title, value, capacity);
}

// ---------------------------------------------------------------------------------------------
int SetMouseCursor(int cursorStyle)
{
    if (!qApp)
        return UIE_NOT_INITIALISED;
    // Qt's override cursors stack; all are removed first, so at most one set here is ever in
    // force.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    if (cursorStyle == VAL_DEFAULT_CURSOR)
        return 0;
    Qt::CursorShape shape = cursorStyle == VAL_HOUR_GLASS_CURSOR       ? Qt::WaitCursor
                            : cursorStyle == VAL_CROSS_HAIR_CURSOR      ? Qt::CrossCursor
                            : cursorStyle == VAL_POINTING_FINGER_CURSOR ? Qt::PointingHandCursor
                            : cursorStyle == VAL_SIZE_EW_CURSOR         ? Qt::SizeHorCursor
                                                                        : Qt::ArrowCursor;
    QApplication::setOverrideCursor(QCursor(shape));
    return 0;
}

namespace {

// Where the pointer is and which buttons are down. Real displays: the system's view; the
// offscreen platform has no pointer, so the last mouse event seen stands for it.
void MouseNow(QPoint *global, Qt::MouseButtons *buttons, Qt::KeyboardModifiers *mods)
{
    State &s = S();
    bool offscreen = QGuiApplication::platformName() == QLatin1String("offscreen");
    // Offscreen before any mouse event has been seen, the system query is used instead.
    if (offscreen && s.mouseSeen) {
        *global = s.mousePos;
        *buttons = s.mouseButtons;
        *mods = s.mouseMods;
        return;
    }
    *global = QCursor::pos();
    *buttons = QGuiApplication::mouseButtons();
    *mods = QGuiApplication::queryKeyboardModifiers();
}

// Only Shift and Control are reported; other modifiers give no bits.
int ModifierBits(Qt::KeyboardModifiers m)
{
    int v = 0;
    if (m & Qt::ShiftModifier)
        v |= VAL_SHIFT_MODIFIER;
    if (m & Qt::ControlModifier)
        v |= VAL_MENUKEY_MODIFIER;
    return v;
}

}  // namespace

int GetRelativeMouseState(int panel, int control, int *x, int *y, int *leftDown, int *rightDown, int *keyModifiers)
{
    Panel *p = FindPanel(panel);
    if (!p || !p->client)
        return UIE_BAD_PANEL;
    QWidget *ref = p->client.data();
    // Control 0 gives coordinates relative to the panel's client area, any other id relative to
    // that control's widget.
    if (control != 0) {
        Ctrl *c = FindCtrl(panel, control);
        if (!c)
            return UIE_BAD_CONTROL;
        if (!c->w)
            return UIE_BAD_CONTROL;
        ref = c->w;
    }
    QPoint g;
    Qt::MouseButtons b;
    Qt::KeyboardModifiers m;
    MouseNow(&g, &b, &m);
    QPoint local = ref->mapFromGlobal(g);
    if (x) *x = local.x();
    if (y) *y = local.y();
    if (leftDown) *leftDown = (b & Qt::LeftButton) ? 1 : 0;
    if (rightDown) *rightDown = (b & Qt::RightButton) ? 1 : 0;
    if (keyModifiers) *keyModifiers = ModifierBits(m);
    return 0;
}

int GetGlobalMouseState(int *panel, int *x, int *y, int *leftDown, int *rightDown, int *keyModifiers)
{
    if (!qApp)
        return UIE_NOT_INITIALISED;
    QPoint g;
    Qt::MouseButtons b;
    Qt::KeyboardModifiers m;
    MouseNow(&g, &b, &m);
    if (panel) {
        *panel = 0;
        QWidget *w = QApplication::widgetAt(g);
        // Walks up from the innermost widget under the pointer to the first client area, so a
        // pointer over a child panel reports the child; 0 when not over any panel.
        for (; w && !*panel; w = w->parentWidget()) {
            QVariant v = w->property("uikit_client");
            if (v.isValid())
                *panel = v.toInt();
        }
    }
    if (x) *x = g.x();
    if (y) *y = g.y();
    if (leftDown) *leftDown = (b & Qt::LeftButton) ? 1 : 0;
    if (rightDown) *rightDown = (b & Qt::RightButton) ? 1 : 0;
    if (keyModifiers) *keyModifiers = ModifierBits(m);
    return 0;
}

// ---------------------------------------------------------------------------------------------
int LocalizePanel(int panel, const char *languageFile)
{
    // Keys: the panel constant name for the title, "PANEL.CTRL" for a label or a text message's
    // text, "PANEL.CTRL[i]" for list items and columns; item 2 of control MODE on panel MAIN is
    // "MAIN.MODE[2]".
    Panel *p = FindPanel(panel);
    if (!p)
        return UIE_BAD_PANEL;
    std::string error;
    const uikit_lang::LanguageTable *t = uikit_lang::LoadLanguageFile(languageFile, &error);
    // Printed even when a table was returned, for lines that were skipped.
    if (!error.empty())
        std::fprintf(stderr, "uikit: %s\n", error.c_str());   // unreadable file or skipped lines
    if (!t)
        return UIE_NOT_FOUND;
    if (const std::string *title = t->Find(p->constName))
        SetPanelAttribute(panel, ATTR_TITLE, title->c_str());
    std::string key;
    for (int id : p->order) {
        Ctrl *c = FindCtrl(panel, id);
        if (!c || c->constName.empty())
            continue;
        key = p->constName + "." + c->constName;
        if (const std::string *text = t->Find(key)) {
            // A text message shows its text as its value, so it is set as the value rather than as
            // a label.
            if (c->kind == CTRL_TEXT_MSG)
                SetCtrlVal(panel, id, text->c_str());
            else
                SetCtrlAttribute(panel, id, ATTR_LABEL_TEXT, text->c_str());
        }
        if (c->kind == CTRL_RING || c->kind == CTRL_LIST_BOX) {
            for (std::size_t i = 0; i < c->items.size(); ++i) {
                std::string ik = key + "[" + std::to_string(i) + "]";
                if (const std::string *text = t->Find(ik))
                    ReplaceListItem(panel, id, static_cast<int>(i), text->c_str(), c->items[i].second);
            }
        } else if (c->kind == CTRL_TREE || c->kind == CTRL_TABLE) {
            for (std::size_t i = 0; i < c->columns.size(); ++i) {
                std::string ik = key + "[" + std::to_string(i) + "]";
                const std::string *text = t->Find(ik);
                if (!text)
                    continue;
                c->columns[i] = *text;
                if (auto *tw = qobject_cast<QTreeWidget *>(c->w.data()))
                    tw->headerItem()->setText(static_cast<int>(i), Q(*text));
                else if (auto *tb = qobject_cast<QTableWidget *>(c->w.data()))
                    tb->setHorizontalHeaderItem(static_cast<int>(i), new QTableWidgetItem(Q(*text)));
            }
        }
    }
    return 0;
}

int LocalizeMenuBar(int menuBar, const char *languageFile)
{
    std::string error;
    const uikit_lang::LanguageTable *t = uikit_lang::LoadLanguageFile(languageFile, &error);
    if (!error.empty())
        std::fprintf(stderr, "uikit: %s\n", error.c_str());   // unreadable file or skipped lines
    if (!t)
        return UIE_NOT_FOUND;
    return LocalizeMenuBarFromTable(menuBar, t);
}

// ---------------------------------------------------------------------------------------------
int FindPanelByName(const char *constName, int nth)
{
    // nth counts from 0 among panels with that constant name, in load order; -1 when there is no
    // such panel.
    if (!constName)
        return -1;
    int seen = 0;
    for (int h : S().panelOrder) {
        Panel *p = FindPanel(h);
        // seen grows only for matches, so only matching panels count toward nth.
        if (p && p->constName == constName && seen++ == nth)
            return h;
    }
    return -1;
}

QWidget *PanelWidget(int panel)
{
    Panel *p = FindPanel(panel);
    return p ? p->frame.data() : nullptr;
}

int SendPanelEvent(int panel, int event, int eventData1, int eventData2)
{
    Panel *p = FindPanel(panel);
    if (!p)
        return UIE_BAD_PANEL;
    // EVENT_DISCARD skips the reachability check; any other event is refused when UnreachablePanel
    // gives a reason. Otherwise the callback's result is returned.
    if (event != EVENT_DISCARD) {
        std::string why = UnreachablePanel(p);
        if (!why.empty())
            return RefuseUnreachable(why);
    }
    return FirePanel(p, event, eventData1, eventData2);
}
