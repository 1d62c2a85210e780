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
        int end = r.left();
        for (const ListTextPiece &piece : ParseListItemText(raw)) {
            const QString t = QString::fromStdString(piece.text);
            const int width = o.fontMetrics.horizontalAdvance(t);
            int x = piece.x < 0 ? end : r.left() + piece.x;
            if (piece.align == 'c')
                x -= width / 2;
            else if (piece.align == 'r')
                x -= width;
            QColor colour = o.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
            if (!selected && piece.colour >= 0)
                colour = QColor(QRgb(piece.colour));
            painter->setPen(colour);
            painter->drawText(QRect(x, r.top(), width + 1, r.height()), Qt::AlignLeft | Qt::AlignVCenter, t);
            end = x + width;
        }
        painter->restore();
    }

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
        c->index = row;
        FireChangeCommit(c, true);
    });
    return lw;
}

QWidget *CreateTree(Ctrl *c, const CtrlDef &def, QWidget *parent)
{
    const int panel = c->panel->handle, id = c->id;
    auto *tw = new QTreeWidget(parent);
    tw->setColumnCount(std::max<int>(1, static_cast<int>(c->columns.size())));
    QStringList headers;
    for (auto &h : c->columns)
        headers << Q(h);
    if (!headers.isEmpty())
        tw->setHeaderLabels(headers);
    tw->setHeaderHidden(headers.isEmpty() || !def.columnLabels);
    for (std::size_t i = 0; i < def.columnWidths.size(); ++i)
        tw->setColumnWidth(static_cast<int>(i), def.columnWidths[i]);
    tw->setRootIsDecorated(false);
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
    tb->setRowCount(std::max(0, c->rows));
    QObject::connect(tb, &QTableWidget::cellChanged, tb, [panel, id, tb](int row, int column) {
        Ctrl *c = FindCtrl(panel, id);
        if (!c)
            return;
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
