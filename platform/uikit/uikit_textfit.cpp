// Tests' view of texts that do not fit: every caption, item, header and title of a panel is
// measured in the font its widget draws with and compared with the room the widget gives it.
#include "uikit/graph.h"
#include "uikit/uikit_internal.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QLineEdit>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

using namespace uikit_detail;

namespace {

std::string Name(const Panel *p, const Ctrl *c)
{
    std::string s = p->constName.empty() ? "panel " + std::to_string(p->handle) : p->constName;
    if (c)
        s += "." + (c->constName.empty() ? std::to_string(c->id) : c->constName);
    return s;
}

struct Report {
    std::vector<std::string> *out;
    void Cut(const Panel *p, const Ctrl *c, const QString &what, const QString &text, int need, int room) const
    {
        out->push_back(Name(p, c) + ": " + what.toStdString() + " \"" + text.toStdString() + "\" needs " +
                       std::to_string(need) + " px, has " + std::to_string(room));
    }
    void Covered(const Panel *p, const Ctrl *c, const QString &what, const QString &text, const std::string &by) const
    {
        out->push_back(Name(p, c) + ": " + what.toStdString() + " \"" + text.toStdString() + "\" is covered by " +
                       by);
    }
};

int TextWidth(const QWidget *w, const QString &text)
{
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, w->fontMetrics().horizontalAdvance(line));
    return widest;
}

// Room a style keeps around the contents of a widget of this kind (frame, margins, arrow).
int StylePadding(QWidget *w, QStyle::ContentsType type)
{
    const QSize none(0, w->fontMetrics().height());
    if (type == QStyle::CT_ComboBox) {
        QStyleOptionComboBox o;
        o.initFrom(w);
        o.editable = false;
        return w->style()->sizeFromContents(type, &o, none, w).width();
    }
    QStyleOptionButton o;
    o.initFrom(w);   // no text: no minimum width of captioned buttons
    return w->style()->sizeFromContents(type, &o, none, w).width();
}

// Room a view keeps beside the text of a cell (focus frame margins on both sides).
int CellPadding(const QWidget *w)
{
    return 2 * (w->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1);
}

int HeaderPadding(const QWidget *w)
{
    return 2 * w->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, w);
}

// The header of a tree or table: each label within its section, each section within the view.
void CheckHeader(const Report &r, const Panel *p, const Ctrl *c, QHeaderView *h, const QAbstractItemModel *model)
{
    if (!h || h->isHidden())
        return;
    const int viewRight = h->viewport()->width();
    for (int col = 0; col < h->count(); ++col) {
        if (h->isSectionHidden(col))
            continue;
        const QString text = model->headerData(col, Qt::Horizontal).toString();
        const int size = h->sectionSize(col);
        const int need = TextWidth(h, text) + HeaderPadding(h);
        if (!text.isEmpty() && need > size)
            r.Cut(p, c, QStringLiteral("header %1").arg(col), text, need, size);
        const int right = h->sectionPosition(col) + size;
        if (right > viewRight && size > 0)
            r.Cut(p, c, QStringLiteral("column %1").arg(col), text, right, viewRight);
    }
}

// Tree items are data of any length (summaries, formulas): a text longer than everything up to
// the next filled cell is data, not layout. A text is cut where space is free when the empty
// cells to its right could show it whole and the tree does not let it run on into them.
void CheckTree(const Report &r, const Panel *p, const Ctrl *c, QTreeWidget *t)
{
    CheckHeader(r, p, c, t->header(), t->model());
    const int pad = CellPadding(t);
    const bool runs = t->property(kTreeTextsRun).toBool();
    const QHeaderView *h = t->header();
    for (int row = 0; row < t->topLevelItemCount(); ++row) {
        const QTreeWidgetItem *item = t->topLevelItem(row);
        for (int col = 0; col < t->columnCount(); ++col) {
            const QString text = item->text(col);
            if (text.isEmpty() || h->isSectionHidden(col))
                continue;
            int need = TextWidth(t, text) + pad;
            if (col == 0 && item->data(0, Qt::CheckStateRole).isValid())
                need += t->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, t) + pad;
            const int start = h->sectionViewportPosition(col);
            const int free = TreeRunRight(t, item, col) - start;
            const int room = runs ? free : std::min(h->sectionSize(col), t->viewport()->width() - start);
            if (need > room && need <= free)
                r.Cut(p, c, QStringLiteral("cell %1,%2").arg(row + 1).arg(col + 1), text, need, room);
        }
    }
}

void CheckTable(const Report &r, const Panel *p, const Ctrl *c, QTableWidget *t)
{
    CheckHeader(r, p, c, t->horizontalHeader(), t->model());
    const int pad = CellPadding(t);
    for (int row = 0; row < t->rowCount(); ++row)
        for (int col = 0; col < t->columnCount(); ++col) {
            const QTableWidgetItem *item = t->item(row, col);
            if (!item || item->text().isEmpty())
                continue;
            int need = TextWidth(t, item->text()) + pad;
            if (!item->icon().isNull())
                need += t->iconSize().width() + pad;
            if (need > t->columnWidth(col))
                r.Cut(p, c, QStringLiteral("cell %1,%2").arg(row + 1).arg(col + 1), item->text(), need,
                      t->columnWidth(col));
        }
}

// The part of a label's rectangle that its text covers, as its alignment places it.
QRect InkOf(const QLabel *l)
{
    const QRect box = l->contentsRect();
    const int w = std::min(box.width(), TextWidth(l, l->text()));
    int left = box.left();
    if (l->alignment() & Qt::AlignRight)
        left = box.right() + 1 - w;
    else if (l->alignment() & Qt::AlignHCenter)
        left = box.left() + (box.width() - w) / 2;
    const int h = std::min(box.height(), l->fontMetrics().height() * static_cast<int>(l->text().count('\n') + 1));
    const int top = box.top() + (box.height() - h) / 2;
    return QRect(left, top, w, h).translated(l->pos());
}

// Where a graph draws: its plot area and the axis labels of its last paint (its margins are
// empty), in panel coordinates.
std::vector<QRect> GraphInk(const Panel *p, const Ctrl *c)
{
    std::vector<QRect> out;
    int top = 0, left = 0, width = 0, height = 0;
    GetCtrlAttribute(p->handle, c->id, ATTR_PLOT_AREA_TOP, &top);
    GetCtrlAttribute(p->handle, c->id, ATTR_PLOT_AREA_LEFT, &left);
    GetCtrlAttribute(p->handle, c->id, ATTR_PLOT_AREA_WIDTH, &width);
    GetCtrlAttribute(p->handle, c->id, ATTR_PLOT_AREA_HEIGHT, &height);
    const QPoint at = c->w->pos();
    out.push_back(QRect(left, top, width, height).translated(at));
    for (const GraphAxisLabel &l : GetLastGraphPaintStats(p->handle, c->id).axisLabels)
        out.push_back(QRect(l.left, l.top, l.width, l.height).translated(at));
    return out;
}

// Rectangles of the panel's shown controls that can cover a text, each with its name; frames,
// separators and canvases lie under the controls (a canvas is a background texts stand on).
std::vector<std::pair<QRect, std::string>> Obstacles(const Panel *p)
{
    std::vector<std::pair<QRect, std::string>> out;
    for (int id : p->order) {
        auto it = p->ctrls.find(id);
        if (it == p->ctrls.end())
            continue;
        const Ctrl *c = it->second.get();
        if (!c->w || !c->visible || c->kind == CTRL_DECORATION || c->kind == CTRL_SPLITTER ||
            c->kind == CTRL_CANVAS)
            continue;
        if (c->kind == CTRL_GRAPH || c->kind == CTRL_DIGITAL_GRAPH) {
            for (const QRect &ink : GraphInk(p, c))
                out.emplace_back(ink, Name(p, c));
            continue;
        }
        if (auto *tabs = qobject_cast<const QTabWidget *>(c->w.data())) {
            // Its tabs and its page; the row beside the tabs is empty.
            const QTabBar *bar = tabs->tabBar();
            const QPoint at = tabs->pos() + bar->pos();
            for (int i = 0; i < bar->count(); ++i)
                out.emplace_back(bar->tabRect(i).translated(at), Name(p, c));
            out.emplace_back(tabs->geometry().adjusted(0, bar->height(), 0, 0), Name(p, c));
            continue;
        }
        QRect body = c->w->geometry();
        if (auto *l = qobject_cast<const QLabel *>(c->w.data()); l && c->kind == CTRL_TEXT_MSG)
            body = InkOf(l);
        else if (auto *cb = qobject_cast<const QCheckBox *>(c->w.data()))
            body = QRect(cb->pos(), cb->sizeHint().boundedTo(cb->size()));
        out.emplace_back(body, Name(p, c));
        if (c->label && c->labelVisible && !c->labelText.empty())
            out.emplace_back(InkOf(c->label), Name(p, c) + " label");
    }
    return out;
}

// The part of a widget that its parents do not cut off, in its own coordinates.
QRect ShownPart(const QWidget *w)
{
    QRect r = w->rect();
    QPoint offset(0, 0);
    for (const QWidget *at = w; at->parentWidget() && !at->isWindow(); at = at->parentWidget()) {
        offset += at->pos();
        r &= at->parentWidget()->rect().translated(-offset);
    }
    return r;
}

void CheckCovered(const Report &r, const Panel *p, const Ctrl *c, const QString &what, const QString &text,
                  const QRect &ink, const std::vector<std::pair<QRect, std::string>> &obstacles)
{
    if (ink.isEmpty())
        return;
    const std::string self = Name(p, c);
    for (const auto &[rect, name] : obstacles) {
        if (name == self || name == self + " label")
            continue;
        if (rect.intersects(ink)) {
            r.Covered(p, c, what, text, name);
            return;
        }
    }
    const QRect room = p->client ? p->client->rect() : QRect();
    if (!room.isEmpty() && !room.contains(ink))
        r.Covered(p, c, what, text, "the panel's edge");
}

void CheckCtrl(const Report &r, const Panel *p, const Ctrl *c,
               const std::vector<std::pair<QRect, std::string>> &obstacles)
{
    QWidget *w = c->w;
    if (!w)
        return;
    if (auto *l = qobject_cast<QLabel *>(w); l && c->kind == CTRL_TEXT_MSG && !l->text().isEmpty()) {
        const int need = TextWidth(l, l->text());
        const int room = l->contentsRect().width();
        if (need > room)
            r.Cut(p, c, QStringLiteral("text"), l->text(), need, room);
        if (c->visible)
            CheckCovered(r, p, c, QStringLiteral("text"), l->text(), InkOf(l), obstacles);
    } else if (auto *cb = qobject_cast<QCheckBox *>(w); cb && !cb->text().isEmpty()) {
        const int need = cb->sizeHint().width();
        if (need > cb->width())
            r.Cut(p, c, QStringLiteral("check box"), cb->text(), need, cb->width());
        if (c->visible)
            CheckCovered(r, p, c, QStringLiteral("check box"), cb->text(),
                         QRect(cb->pos(), cb->sizeHint().boundedTo(cb->size())), obstacles);
    } else if (auto *b = qobject_cast<QPushButton *>(w); b && !b->text().isEmpty()) {
        const int need = TextWidth(b, b->text()) + StylePadding(b, QStyle::CT_PushButton);
        if (need > b->width())
            r.Cut(p, c, QStringLiteral("button"), b->text(), need, b->width());
    } else if (auto *tb = qobject_cast<QToolButton *>(w); tb && !tb->text().isEmpty() && tb->icon().isNull()) {
        const int need = TextWidth(tb, tb->text()) + StylePadding(tb, QStyle::CT_ToolButton);
        if (need > tb->width())
            r.Cut(p, c, QStringLiteral("button"), tb->text(), need, tb->width());
    } else if (auto *box = qobject_cast<QAbstractSpinBox *>(w); box && box->isVisible()) {
        // A numeric shows its whole value: the text within its edit field, beside the arrows.
        // One that other shown controls lie over is the stand-in of what lies over it (a toolbar
        // item under the copies and picture buttons of its row), and one that its host panel
        // cuts off entirely (a parameter row below the rows a type shows) is not seen.
        const QRect at = box->geometry();
        const std::string self = Name(p, c);
        // Controls made later lie on top of it.
        auto above = std::find_if(obstacles.begin(), obstacles.end(), [&](const auto &o) { return o.second == self; });
        if (above != obstacles.end())
            ++above;
        const bool hidden = ShownPart(box).isEmpty() || std::any_of(above, obstacles.end(), [&](const auto &o) {
                                return o.second != self + " label" && o.first.intersects(at);
                            });
        const QRect shown = ShownPart(box);
        if (!hidden && shown != box->rect())   // its host cuts off part of the field or its arrows
            r.Cut(p, c, QStringLiteral("field"), box->findChild<QLineEdit *>() ? box->findChild<QLineEdit *>()->text() : QString(),
                  box->width(), shown.width());
        const auto *edit = hidden ? nullptr : box->findChild<QLineEdit *>();
        if (edit && !edit->text().isEmpty()) {
            const QMargins m = edit->textMargins();
            const int room = edit->contentsRect().width() - m.left() - m.right() - 4;   // the field's own inset
            const int need = TextWidth(edit, edit->text());
            if (need > room)
                r.Cut(p, c, QStringLiteral("value"), edit->text(), need, room);
        }
    } else if (auto *ring = qobject_cast<QComboBox *>(w)) {
        const int pad = StylePadding(ring, QStyle::CT_ComboBox);
        for (int i = 0; i < ring->count(); ++i) {
            const int need = TextWidth(ring, ring->itemText(i)) + pad;
            if (need > ring->width())
                r.Cut(p, c, QStringLiteral("ring item %1").arg(i), ring->itemText(i), need, ring->width());
        }
    } else if (auto *tree = qobject_cast<QTreeWidget *>(w); tree && tree->isVisible()) {
        // Views lay out their columns and viewport when shown.
        CheckTree(r, p, c, tree);
    } else if (auto *table = qobject_cast<QTableWidget *>(w); table && table->isVisible()) {
        CheckTable(r, p, c, table);
    } else if (auto *tabs = qobject_cast<QTabWidget *>(w); tabs && tabs->isVisible()) {
        QTabBar *bar = tabs->tabBar();
        for (int i = 0; i < bar->count(); ++i) {
            const QRect rect = bar->tabRect(i);
            QStyleOptionTab o;
            o.initFrom(bar);
            o.shape = bar->shape();
            const int text = TextWidth(bar, bar->tabText(i)) +
                             bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &o, bar);
            const int need =
                bar->style()->sizeFromContents(QStyle::CT_TabBarTab, &o, QSize(text, bar->fontMetrics().height()), bar)
                    .width();
            const int room = std::min(rect.width(), bar->width() - rect.left());
            if (need > room)
                r.Cut(p, c, QStringLiteral("tab %1").arg(i), bar->tabText(i), need, room);
        }
    }
    if (c->label && c->labelVisible && c->visible && !c->labelText.empty())
        CheckCovered(r, p, c, QStringLiteral("label"), c->label->text(), InkOf(c->label), obstacles);
}

void CheckMenuBar(const Report &r, const Panel *p)
{
    QMenuBar *bar = p->menuBar;
    if (!bar || !bar->isVisible())
        return;
    for (QAction *a : bar->actions()) {
        if (!a->isVisible())
            continue;
        const QRect rect = bar->actionGeometry(a);
        if (rect.isEmpty() || rect.right() >= bar->width())
            r.Cut(p, nullptr, QStringLiteral("menu title"), a->text(), rect.right() + 1, bar->width());
    }
}

}  // namespace

std::vector<int> LoadedPanels()
{
    std::vector<int> out;
    for (Panel *p : AllPanels())
        out.push_back(p->handle);
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> CutTexts(int panel)
{
    std::vector<std::string> out;
    Panel *p = FindPanel(panel);
    if (!p)
        return out;
    const Report r{&out};
    const auto obstacles = Obstacles(p);
    for (int id : p->order) {
        auto it = p->ctrls.find(id);
        if (it != p->ctrls.end())
            CheckCtrl(r, p, it->second.get(), obstacles);
    }
    CheckMenuBar(r, p);
    return out;
}
