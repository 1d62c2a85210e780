// uikit controls: the widgets of rings, list boxes, trees and tables.
#include "uikit/uikit_ctrl_kinds.h"
#include "uikit/plain_list_text.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QListWidget>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTreeWidget>

#include <algorithm>

namespace uikit_detail {

namespace {

// Draws a tree's cells so that a text longer than its column runs on into the empty cells to
// its right (a long summary into the narrow columns after it) and is cut with "..." only where
// the run ends. Each cell paints only within itself: an empty cell draws its part of the text
// of the cell that runs into it.
class TreeRunDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Each cell of a run computes the same source text, room and elided string, then clips to
    // itself, so the slices of one text drawn by neighbouring cells line up.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const auto *tree = qobject_cast<const QTreeWidget *>(option.widget);
        // Items of anything but a tree widget are painted the usual way.
        QTreeWidgetItem *item = tree ? tree->itemFromIndex(index) : nullptr;
        if (!item) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The cell whose text shows here: this one, or the nearest one on the left with a text.
        int source = index.column();
        // Walks left over empty cells. With texts "Summary", "", "" and column 2 painting, the
        // loop stops at 1, and the step below moves to 0, the source. With "", "", "x" and column
        // 1, it reaches 0, which is empty, so the cell paints plainly.
        if (item->text(source).isEmpty())
            while (source > 0 && item->text(source - 1).isEmpty())
                --source;
        if (source > 0 && item->text(source).isEmpty())
            --source;
        const QString text = item->text(source);
        if (text.isEmpty()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The style option of the source cell, placed at the source column in this item's row,
        // gives where the source text starts.
        QStyleOptionViewItem src = option;
        initStyleOption(&src, tree->model()->index(index.row(), source, index.parent()));
        src.rect = tree->visualItemRect(item);
        src.rect.setLeft(tree->header()->sectionViewportPosition(source));
        src.rect.setWidth(tree->columnWidth(source));
        QStyle *style = tree->style();
        const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &src, tree);
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1;
        const int width = src.fontMetrics.horizontalAdvance(text);
        // A text that fits its own column between the margins paints the usual way, in the source
        // cell and in the empty cells to its right, which then draw nothing.
        if (width <= textRect.width() - 2 * margin) {
            QStyledItemDelegate::paint(painter, option, index);   // fits its own column
            return;
        }
        // This cell's background, selection and focus are drawn with the text cleared; the text of
        // the run is drawn over them.
        QStyleOptionViewItem here = option;
        initStyleOption(&here, index);
        here.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &here, painter, tree);
        // The room runs from the source text's start to the end of the run; text starting at 4
        // with a margin of 2 and a run ending at 300 gives 292.
        const int room = TreeRunRight(tree, item, source) - textRect.left() - 2 * margin;
        const QString shown = src.fontMetrics.elidedText(text, Qt::ElideRight, std::max(0, room));
        painter->save();
        painter->setClipRect(option.rect);
        painter->setFont(src.font);
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        painter->setPen(src.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        // The same rectangle is used in every cell of the run; the clip set above keeps each cell
        // to its own slice.
        painter->drawText(QRect(textRect.left() + margin, option.rect.top(), std::max(0, room), option.rect.height()),
                          Qt::AlignLeft | Qt::AlignVCenter, shown);
        painter->restore();
    }
};

// Draws list-box items whose texts carry colour and column codes: each piece in its colour at
// its column. Items without codes are drawn as usual.
class ListTextDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        const std::string raw = o.text.toStdString();
        // Texts without an escape byte carry no codes and are drawn as usual.
        if (raw.find('\033') == std::string::npos) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        o.text.clear();
        const QWidget *w = o.widget;
        QStyle *style = w ? w->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &o, painter, w);
        const QRect r = style->subElementRect(QStyle::SE_ItemViewItemText, &o, w);
        const bool selected = (o.state & QStyle::State_Selected) != 0;
        painter->save();
        painter->setFont(o.font);
        // end is the right edge of the last piece drawn; a piece with a negative x carries on from
        // there.
        int end = r.left();
        for (const ListTextPiece &piece : ParseListItemText(raw)) {
            const QString t = QString::fromStdString(piece.text);
            const int width = o.fontMetrics.horizontalAdvance(t);
            // x counts from the text area's left edge; 'c' centres the piece on x and 'r' ends it
            // at x, so x 100, width 40 and 'r' draws from 60.
            int x = piece.x < 0 ? end : r.left() + piece.x;
            if (piece.align == 'c')
                x -= width / 2;
            else if (piece.align == 'r')
                x -= width;
            QColor colour = o.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
            // A selected row keeps the highlight text colour for every piece; a negative piece
            // colour means the palette colour.
            if (!selected && piece.colour >= 0)
                colour = QColor(QRgb(piece.colour));
            painter->setPen(colour);
            painter->drawText(QRect(x, r.top(), width + 1, r.height()), Qt::AlignLeft | Qt::AlignVCenter, t);
            end = x + width;
        }
        painter->restore();
    }

    // The width is the farthest end of the left-aligned pieces plus 8; centred and right-aligned
    // pieces count only their anchor. "Name" at x -1 and 30 wide gives 30, then "5" right-aligned
    // at 120 gives 120, so the width is 128.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        const std::string raw = index.data(Qt::DisplayRole).toString().toStdString();
        if (raw.find('\033') == std::string::npos)
            return size;
        int end = 0;
        for (const ListTextPiece &piece : ParseListItemText(raw)) {
            const int width = option.fontMetrics.horizontalAdvance(QString::fromStdString(piece.text));
            end = std::max(end, (piece.x < 0 ? end : piece.x) + (piece.align == 'l' ? width : 0));
        }
        size.setWidth(end + 8);
        return size;
    }
};

}  // namespace

QWidget *CreateRing(Ctrl *c, const CtrlDef &def, QWidget *parent)
{
    const int panel = c->panel->handle, id = c->id;
    auto *cb = new QComboBox(parent);
    // Selects the first item whose value equals the definition's value, else the first item, or -1
    // when there are no items.
    c->index = c->items.empty() ? -1 : 0;
    for (std::size_t i = 0; i < c->items.size(); ++i)
        if (c->items[i].second == def.value) {
            c->index = static_cast<int>(i);
            break;
        }
    QObject::connect(cb, &QComboBox::activated, cb, [panel, id](int index) {
        Ctrl *c = FindCtrl(panel, id);
        if (!c)
            return;
        // activated also comes when the operator picks the current item again; then changed is
        // false but a commit is still reported.
        bool changed = index != c->index;
        c->index = index;
        FireChangeCommit(c, changed);
    });
    return cb;
}

QWidget *CreateListBox(Ctrl *c, const CtrlDef &, QWidget *parent)
{
    const int panel = c->panel->handle, id = c->id;
    auto *lw = new QListWidget(parent);
    lw->setItemDelegate(new ListTextDelegate(lw));
    c->index = c->items.empty() ? -1 : 0;
    QObject::connect(lw, &QListWidget::currentRowChanged, lw, [panel, id](int row) {
        Ctrl *c = FindCtrl(panel, id);
        if (!c)
            return;
        // currentRowChanged gives -1 when no row is current, and it is stored as the index as is;
        // a change is always reported.
        c->index = row;
        FireChangeCommit(c, true);
    });
    return lw;
}

// Starts at the right edge of the column and extends across the following columns while their text
// is empty, skipping hidden ones, capped at the viewport's width. With columns 100, 50 and 50
// wide, texts "long", "", "" and a 180-pixel viewport, the run ends at 180.
int TreeRunRight(const QTreeWidget *tree, const QTreeWidgetItem *item, int column)
{
    const QHeaderView *h = tree->header();
    int right = h->sectionViewportPosition(column) + h->sectionSize(column);
    for (int next = column + 1; next < tree->columnCount() && item->text(next).isEmpty(); ++next)
        if (!h->isSectionHidden(next))
            right = h->sectionViewportPosition(next) + h->sectionSize(next);
    return std::min(right, tree->viewport()->width());
}

QWidget *CreateTree(Ctrl *c, const CtrlDef &def, QWidget *parent)
{
    const int panel = c->panel->handle, id = c->id;
    auto *tw = new QTreeWidget(parent);
    tw->setItemDelegate(new TreeRunDelegate(tw));
    tw->setProperty(kTreeTextsRun, true);
    // A tree keeps at least one column even when no columns are defined.
    tw->setColumnCount(std::max<int>(1, static_cast<int>(c->columns.size())));
    QStringList headers;
    for (auto &h : c->columns)
        headers << Q(h);
    if (!headers.isEmpty())
        tw->setHeaderLabels(headers);
    // The header hides when there are no column names or the definition asks for no labels.
    tw->setHeaderHidden(headers.isEmpty() || !def.columnLabels);
    for (std::size_t i = 0; i < def.columnWidths.size(); ++i)
        tw->setColumnWidth(static_cast<int>(i), def.columnWidths[i]);
    tw->setRootIsDecorated(false);
    // A change in the first column makes the item current with the tree's signals blocked, so no
    // EVENT_VAL_CHANGED comes from that, and then reports a commit.
    QObject::connect(tw, &QTreeWidget::itemChanged, tw, [panel, id, tw](QTreeWidgetItem *item, int column) {
        if (column != 0)
            return;
        QSignalBlocker b(tw);
        tw->setCurrentItem(item);
        if (Ctrl *c = FindCtrl(panel, id))
            FireCtrl(c, EVENT_COMMIT, 0, 0);
    });
    QObject::connect(tw, &QTreeWidget::currentItemChanged, tw, [panel, id] {
        if (Ctrl *c = FindCtrl(panel, id))
            FireCtrl(c, EVENT_VAL_CHANGED, 0, 0);
    });
    QObject::connect(tw->header(), &QHeaderView::sectionResized, tw, [panel, id, tw](int column, int, int) {
        // The header has its own signals, so the tree's blocked flag is checked here: columns
        // resized while the tree's signals are blocked are not reported.
        if (tw->signalsBlocked())
            return;
        if (Ctrl *c = FindCtrl(panel, id))
            FireCtrl(c, EVENT_COLUMN_SIZE_CHANGE, column, 0);
    });
    return tw;
}

QWidget *CreateTable(Ctrl *c, const CtrlDef &def, QWidget *parent)
{
    const int panel = c->panel->handle, id = c->id;
    auto *tb = new QTableWidget(parent);
    tb->setColumnCount(static_cast<int>(c->columns.size()));
    QStringList headers;
    for (auto &h : c->columns)
        headers << Q(h);
    tb->setHorizontalHeaderLabels(headers);
    tb->horizontalHeader()->setVisible(def.columnLabels != 0);
    for (std::size_t i = 0; i < def.columnWidths.size(); ++i)
        tb->setColumnWidth(static_cast<int>(i), def.columnWidths[i]);
    // A negative row count gives an empty table.
    tb->setRowCount(std::max(0, c->rows));
    QObject::connect(tb, &QTableWidget::cellChanged, tb, [panel, id, tb](int row, int column) {
        Ctrl *c = FindCtrl(panel, id);
        if (!c)
            return;
        // The cell is coerced before the callback hears of the change, and a change is always
        // reported.
        CoerceTableCell(c, tb, row, column);
        FireChangeCommit(c, true);
    });
    QObject::connect(tb, &QTableWidget::currentCellChanged, tb, [panel, id](int row, int column, int, int) {
        if (Ctrl *c = FindCtrl(panel, id))
            FireCtrl(c, EVENT_ACTIVE_CELL_CHANGE, row + 1, column + 1);
    });
    return tb;
}

}  // namespace uikit_detail
