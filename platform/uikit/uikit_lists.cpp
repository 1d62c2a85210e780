// uikit list-like controls (rings, list boxes, text boxes, trees, tables, tab controls),
// canvases, bitmaps and the image registry.
#include "uikit/uikit_internal.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

using namespace uikit_detail;

namespace {

// Resolves a panel/control pair and accepts it only if its kind is one of `kinds`, so every public
// entry point below shares one set of error codes. `*status` is written on every path: 0 on
// success, UIE_BAD_PANEL when the panel itself is unknown, UIE_BAD_CONTROL when the panel exists
// but the control does not, and UIE_BAD_ATTRIBUTE when the control exists but is of another kind.
Ctrl *Lookup(int panel, int control, int *status, std::initializer_list<CtrlKind> kinds)
{
    Ctrl *c = FindCtrl(panel, control);
    if (!c) {
        *status = FindPanel(panel) ? UIE_BAD_CONTROL : UIE_BAD_PANEL;
        return nullptr;
    }
    for (CtrlKind k : kinds)
        if (c->kind == k) {
            *status = 0;
            return c;
        }
    *status = UIE_BAD_ATTRIBUTE;
    return nullptr;
}

// Process-wide image store shared by the bitmap and picture functions. `bitmaps` maps integer
// handles to copies of images, and `named` holds images registered by name through RegisterImage.
struct BitmapStore {
    std::unordered_map<int, QImage> bitmaps;
    // Next handle to hand out. It starts at 1, so 0 is never a valid handle, which lets
    // SetCtrlBitmap use 0 to mean "no image".
    int next = 1;
    std::unordered_map<std::string, QImage> named;
};

// The store is a function-local static, so it is built on first use and every function in this
// document sees the same maps.
BitmapStore &Bitmaps()
{
    static BitmapStore s;
    return s;
}

}  // namespace

namespace uikit_detail {

// Keeps the canvas's backing image the same size as the widget, with a minimum of 1x1, and returns
// it by reference. On a size change, a new image is filled with the control's background colour
// (white when it has none), and the old content is drawn at the top-left. Growing keeps old pixels
// and shows background in the new area; shrinking crops. Example: a 150x100 image on a widget
// resized to 200x100 becomes 200x100, with columns 150-199 in background colour.
QImage &CanvasWidget::Image()
{
    // The 1x1 floor keeps the image non-null even while the widget has zero size, so painters
    // opened on it are valid.
    if (image.size() != size().expandedTo(QSize(1, 1))) {
        QImage fresh(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        // New room shows the canvas's background colour, as a cleared canvas does.
        const Ctrl *c = CtrlOfWidget(this);
        fresh.fill(c && c->bgColor >= 0 ? ToQColor(c->bgColor) : QColor(Qt::white));
        if (!image.isNull()) {
            QPainter p(&fresh);
            p.drawImage(0, 0, image);
        }
        image = std::move(fresh);
    }
    return image;
}

// Painting goes through Image(), so a resize is picked up here even when nothing has been drawn
// since.
void CanvasWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, Image());
}

// Stores a copy of the image under a fresh handle. Handles only count upward, so a discarded
// handle is never issued again.
int NewBitmap(const QImage &image)
{
    BitmapStore &s = Bitmaps();
    int h = s.next++;
    s.bitmaps.emplace(h, image);
    return h;
}

// Returns a pointer into the store, or null for an unknown handle (including 0). The pointer stays
// usable until that handle is erased by DiscardBitmap.
const QImage *BitmapImage(int bitmap)
{
    auto &m = Bitmaps().bitmaps;
    auto it = m.find(bitmap);
    return it == m.end() ? nullptr : &it->second;
}

// Looks up an image registered by name; null when the name was never registered.
const QImage *RegisteredImage(const std::string &name)
{
    auto &m = Bitmaps().named;
    auto it = m.find(name);
    return it == m.end() ? nullptr : &it->second;
}

}  // namespace uikit_detail

// ---------------------------------------------------------------------------------------------
// Rings and list boxes
int SetCtrlIndex(int panel, int control, int index)
{
    // Only an index naming an existing item is accepted, so on an empty ring or list box every
    // index is rejected.
    int st;
    Ctrl *c = Lookup(panel, control, &st, {CTRL_RING, CTRL_LIST_BOX});
    if (!c)
        return st;
    if (index < 0 || index >= static_cast<int>(c->items.size()))
        return UIE_BAD_VALUE;
    c->index = index;
    RefreshDisplay(c);
    return 0;
}

int GetCtrlIndex(int panel, int control, int *index)
{
    int st;
    Ctrl *c = Lookup(panel, control, &st, {CTRL_RING, CTRL_LIST_BOX});
    if (!c)
        return st;
    if (!index)
        return UIE_BAD_VALUE;
    *index = c->index;
    return 0;
}

// Trees share this entry point with rings and list boxes. They are dispatched first, because
// Lookup would reject CTRL_TREE.
int GetNumListItems(int panel, int control, int *count)
{
    int st;
    Ctrl *c = FindCtrl(panel, control);
    if (c && c->kind == CTRL_TREE)
        return GetNumTreeItems(panel, control, count);
    c = Lookup(panel, control, &st, {CTRL_RING, CTRL_LIST_BOX});
    if (!c)
        return st;
    if (!count)
        return UIE_BAD_VALUE;
    *count = static_cast<int>(c->items.size());
    return 0;
}

// An index of -1 appends. Any other value must lie in 0..n, where n inserts at the end. A null
// label is stored as an empty string.
int InsertListItem(int panel, int control, int index, const char *label, double value)
{
    int st;
    Ctrl *c = Lookup(panel, control, &st, {CTRL_RING, CTRL_LIST_BOX});
    if (!c)
        return st;
    int n = static_cast<int>(c->items.size());
    if (index == -1)
        index = n;
    if (index < 0 || index > n)
        return UIE_BAD_VALUE;
    c->items.insert(c->items.begin() + index, {label ? label : "", value});
    // With no current item (-1), the first item becomes current, whether or not it is the one just
    // inserted. Otherwise an insert at or before the current item shifts it up, so the same item
    // stays current. Example: items A,B,C with B current (1); inserting at 1 makes the index 2,
    // still B.
    if (c->index < 0)
        c->index = 0;
    else if (index <= c->index && n > 0)
        ++c->index;
    RefreshDisplay(c);
    return 0;
}

// Trees are handed to DeleteListItemTree, which counts items in depth-first display order.
int DeleteListItem(int panel, int control, int index, int count)
{
    Ctrl *t = FindCtrl(panel, control);
    if (t && t->kind == CTRL_TREE)
        return DeleteListItemTree(panel, control, index, count);
    int st;
    Ctrl *c = Lookup(panel, control, &st, {CTRL_RING, CTRL_LIST_BOX});
    if (!c)
        return st;
    int n = static_cast<int>(c->items.size());
    if (index < 0 || index >= n)
        return UIE_BAD_VALUE;
    if (count < 0 || count > n - index)   // n - index cannot overflow, index + count can
        count = n - index;
    c->items.erase(c->items.begin() + index, c->items.begin() + index + count);
    n -= count;
    // The current index is remapped after the erase. Items after the removed range shift down by
    // `count`. If the current item itself was removed, the item that now sits at `index` becomes
    // current, or the new last item when the range reached the end, or none (-1) when the list is
    // empty. Example: 5 items, current 4, delete from 3 to end -> n = 3, current = min(3, 2) = 2.
    if (c->index >= index + count)
        c->index -= count;
    else if (c->index >= index)
        c->index = n == 0 ? -1 : std::min(index, n - 1);
    RefreshDisplay(c);
    return 0;
}

// Trees are forwarded to ClearTree. For rings and list boxes, the items are dropped and the
// current index is reset to "none".
int ClearListCtrl(int panel, int control)
{
    Ctrl *t = FindCtrl(panel, control);
    if (t && t->kind == CTRL_TREE)
        return ClearTree(panel, control);
    int st;
    Ctrl *c = Lookup(panel, control, &st, {CTRL_RING, CTRL_LIST_BOX});
    if (!c)
        return st;
    c->items.clear();
    c->index = -1;
    RefreshDisplay(c);
    return 0;
}

// Items are (label, value) pairs; this returns the value half of the item at `index`.
int GetValueFromIndex(int panel, int control, int index, double *value)
{
    int st;
    Ctrl *c = Lookup(panel, control, &st, {CTRL_RING, CTRL_LIST_BOX});
    if (!c)
        return st;
    if (!value || index < 0 || index >= static_cast<int>(c->items.size()))
        return UIE_BAD_VALUE;
    *value = c->items[index].second;
    return 0;
}

int GetLabelFromIndex(int panel, int control, int index, char *label, std::size_t capacity)
{
    int st;
    Ctrl *c = Lookup(panel, control, &st, {CTRL_RING, CTRL_LIST_BOX});
    if (!c)
        return st;
    if (index < 0 || index >= static_cast<int>(c->items.size()))
        return UIE_BAD_VALUE;
    // The result is whatever CopyString returns for this label and caller buffer.
    return CopyString(c->items[index].first, label, capacity);
}

int ReplaceListItem(int panel, int control, int index, const char *label, double value)
{
    int st;
    Ctrl *c = Lookup(panel, control, &st, {CTRL_RING, CTRL_LIST_BOX});
    if (!c)
        return st;
    if (index < 0 || index >= static_cast<int>(c->items.size()))
        return UIE_BAD_VALUE;
    // Overwrites both the label and the value in place; the current index is unaffected.
    c->items[index] = {label ? label : "", value};
    RefreshDisplay(c);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Text boxes
int InsertTextBoxLine(int panel, int control, int index, const char *text)
{
    int st;
    Ctrl *c = Lookup(panel, control, &st, {CTRL_TEXT_BOX});
    if (!c)
        return st;
    // As with list items, -1 appends and the index may equal the line count to insert at the end.
    int n = static_cast<int>(c->lines.size());
    if (index == -1)
        index = n;
    if (index < 0 || index > n)
        return UIE_BAD_VALUE;
    c->lines.insert(c->lines.begin() + index, text ? text : "");
    RefreshDisplay(c);
    return 0;
}

int ReplaceTextBoxLine(int panel, int control, int index, const char *text)
{
    int st;
    Ctrl *c = Lookup(panel, control, &st, {CTRL_TEXT_BOX});
    if (!c)
        return st;
    if (index < 0 || index >= static_cast<int>(c->lines.size()))
        return UIE_BAD_VALUE;
    c->lines[index] = text ? text : "";
    RefreshDisplay(c);
    return 0;
}

int GetTextBoxLine(int panel, int control, int index, char *text, std::size_t capacity)
{
    int st;
    Ctrl *c = Lookup(panel, control, &st, {CTRL_TEXT_BOX});
    if (!c)
        return st;
    if (index < 0 || index >= static_cast<int>(c->lines.size()))
        return UIE_BAD_VALUE;
    return CopyString(c->lines[index], text, capacity);
}

int GetNumTextBoxLines(int panel, int control, int *count)
{
    int st;
    Ctrl *c = Lookup(panel, control, &st, {CTRL_TEXT_BOX});
    if (!c)
        return st;
    if (!count)
        return UIE_BAD_VALUE;
    *count = static_cast<int>(c->lines.size());
    return 0;
}

int DeleteTextBoxLines(int panel, int control, int first, int count)
{
    int st;
    Ctrl *c = Lookup(panel, control, &st, {CTRL_TEXT_BOX});
    if (!c)
        return st;
    int n = static_cast<int>(c->lines.size());
    if (first < 0 || first >= n)
        return UIE_BAD_VALUE;
    // A negative or too-large count deletes from `first` to the last line. A `first` outside the
    // existing lines is rejected even when count is 0.
    if (count < 0 || count > n - first)
        count = n - first;
    c->lines.erase(c->lines.begin() + first, c->lines.begin() + first + count);
    RefreshDisplay(c);
    return 0;
}

int ResetTextBox(int panel, int control, const char *text)
{
    int st;
    Ctrl *c = Lookup(panel, control, &st, {CTRL_TEXT_BOX});
    if (!c)
        return st;
    // The kind check above makes non-text-box controls fail with Lookup's code before SetCtrlVal
    // is reached. The whole content is then replaced through SetCtrlVal, with a null text treated
    // as empty.
    return SetCtrlVal(panel, control, text ? text : "");
}

// ---------------------------------------------------------------------------------------------
// Trees: items are addressed by their position in display order (depth first).
namespace {

// Pre-order walk: an item is listed before its children, and children are listed in order. This is
// the display-order numbering every tree index in this document uses. Collapsed items are counted
// as well.
void CollectItems(QTreeWidgetItem *item, std::vector<QTreeWidgetItem *> &out)
{
    out.push_back(item);
    for (int i = 0; i < item->childCount(); ++i)
        CollectItems(item->child(i), out);
}

std::vector<QTreeWidgetItem *> AllItems(QTreeWidget *tw)
{
    std::vector<QTreeWidgetItem *> out;
    for (int i = 0; i < tw->topLevelItemCount(); ++i)
        CollectItems(tw->topLevelItem(i), out);
    return out;
}

QTreeWidget *TreeOf(int panel, int control, int *st)
{
    Ctrl *c = Lookup(panel, control, st, {CTRL_TREE});
    return c ? static_cast<QTreeWidget *>(c->w.data()) : nullptr;
}

// Maps a display-order index to an item, or null when it is negative or past the end. When none of
// the top-level items 0..index has children, the index-th top-level item is also the index-th item
// in pre-order. This fast path avoids building the full list. Example: A, B(b1), C with index 2: B
// has a child, so the full walk A,B,b1 yields b1, not C.
QTreeWidgetItem *ItemAt(QTreeWidget *tw, int index)
{
    if (index < 0)
        return nullptr;
    // Flat trees (the usual case) index directly.
    if (index < tw->topLevelItemCount()) {
        bool flat = true;
        for (int i = 0; i <= index && flat; ++i)
            flat = tw->topLevelItem(i)->childCount() == 0;
        if (flat)
            return tw->topLevelItem(index);
    }
    auto all = AllItems(tw);
    return index < static_cast<int>(all.size()) ? all[index] : nullptr;
}

// Linear search over the pre-order list; returns -1 for a null item or one not in this tree.
int IndexOf(QTreeWidget *tw, QTreeWidgetItem *item)
{
    if (!item)
        return -1;
    auto all = AllItems(tw);
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i] == item)
            return static_cast<int>(i);
    return -1;
}

}  // namespace

// Adds a checkable, unchecked item whose column-0 text is the label and whose integer value is
// kept in Qt::UserRole. GetTreeItemAttribute reads that value back as ATTR_CTRL_VAL. The unnamed
// parameter is ignored. Signals are blocked, so the insertion does not fire the tree's change
// handlers. On success, it returns the new item's display index rather than 0.
int InsertTreeItem(int panel, int control, int relation, int relativeIndex, int position, const char *label,
                   const char *, char *tagName, int value)
{
    int st;
    QTreeWidget *tw = TreeOf(panel, control, &st);
    if (!tw)
        return st;
    QSignalBlocker block(tw);
    auto *item = new QTreeWidgetItem;
    item->setText(0, Q(label));
    item->setData(0, Qt::UserRole, value);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
    QTreeWidgetItem *rel = ItemAt(tw, relativeIndex);
    // VAL_FIRST inserts first, VAL_LAST or any negative position appends, and other positions are
    // clamped to the child count. With VAL_CHILD and an existing relative item, the new item goes
    // among that item's children.
    if (relation == VAL_CHILD && rel) {
        int at = position == VAL_FIRST ? 0 : position == VAL_LAST || position < 0 ? rel->childCount()
                                                                                   : std::min(position, rel->childCount());
        rel->insertChild(at, item);
    } else {
        // Sibling of the relative item (top level when there is none).
        QTreeWidgetItem *parent = rel ? rel->parent() : nullptr;
        int count = parent ? parent->childCount() : tw->topLevelItemCount();
        int at = position == VAL_FIRST ? 0 : position == VAL_LAST || position < 0 ? count : std::min(position, count);
        if (parent)
            parent->insertChild(at, item);
        else
            tw->insertTopLevelItem(at, item);
    }
    // No tag names are produced; a caller-supplied buffer just receives an empty string.
    if (tagName)
        tagName[0] = '\0';
    return IndexOf(tw, item);
}

// Removes `count` items starting at display index `index`. A negative or too-large count runs to
// the end. Deleting an item also deletes its whole subtree, including descendants that lie past
// index + count.
int DeleteListItemTree(int panel, int control, int index, int count)
{
    int st;
    QTreeWidget *tw = TreeOf(panel, control, &st);
    if (!tw)
        return st;
    QSignalBlocker block(tw);
    // The pre-order list is taken once, before any deletion, so indices refer to the tree as it
    // was when the call began.
    auto all = AllItems(tw);
    int n = static_cast<int>(all.size());
    if (index < 0 || index >= n)
        return UIE_BAD_VALUE;
    if (count < 0 || count > n - index)
        count = n - index;
    // Delete from the end so that parents deleted later do not free children twice.
    for (int i = index + count - 1; i >= index; --i) {
        QTreeWidgetItem *it = all[i];
        bool ancestorDeleted = false;
        // An item with an ancestor inside the range is skipped, because deleting that ancestor
        // already frees it. Example: A(0), a1(1), a2(2), B(3), delete 0..1: a1 is skipped since A
        // is in range, then deleting A frees a1 and a2.
        for (QTreeWidgetItem *p = it->parent(); p; p = p->parent())
            for (int k = index; k < index + count && !ancestorDeleted; ++k)
                ancestorDeleted = all[k] == p;
        if (!ancestorDeleted)
            delete it;
    }
    return 0;
}

int GetNumTreeItems(int panel, int control, int *count)
{
    int st;
    QTreeWidget *tw = TreeOf(panel, control, &st);
    if (!tw)
        return st;
    if (!count)
        return UIE_BAD_VALUE;
    *count = static_cast<int>(AllItems(tw).size());
    return 0;
}

int SetTreeItemAttribute(int panel, int control, int index, int attribute, int value)
{
    int st;
    QTreeWidget *tw = TreeOf(panel, control, &st);
    if (!tw)
        return st;
    QTreeWidgetItem *it = ItemAt(tw, index);
    if (!it)
        return UIE_BAD_VALUE;
    QSignalBlocker block(tw);
    switch (attribute) {
    case ATTR_MARK_STATE: it->setCheckState(0, value ? Qt::Checked : Qt::Unchecked); return 0;
    case ATTR_SELECTED: it->setSelected(value != 0); return 0;
    // Both colour attributes set the text colour of every column of the item.
    case ATTR_ITEM_COLOR:
    case ATTR_TEXT_COLOR:
        for (int col = 0; col < tw->columnCount(); ++col)
            it->setForeground(col, ToQColor(value));
        return 0;
    default: return UIE_BAD_ATTRIBUTE;
    }
}

int GetTreeItemAttribute(int panel, int control, int index, int attribute, int *value)
{
    int st;
    QTreeWidget *tw = TreeOf(panel, control, &st);
    if (!tw)
        return st;
    QTreeWidgetItem *it = ItemAt(tw, index);
    if (!it || !value)
        return UIE_BAD_VALUE;
    switch (attribute) {
    case ATTR_MARK_STATE: *value = it->checkState(0) == Qt::Checked ? 1 : 0; return 0;
    case ATTR_SELECTED: *value = it->isSelected() ? 1 : 0; return 0;
    // Returns the integer value stored by InsertTreeItem, not any column's text.
    case ATTR_CTRL_VAL: *value = it->data(0, Qt::UserRole).toInt(); return 0;
    default: return UIE_BAD_ATTRIBUTE;
    }
}

int SetTreeCellAttribute(int panel, int control, int index, int column, int attribute, const char *value)
{
    int st;
    QTreeWidget *tw = TreeOf(panel, control, &st);
    if (!tw)
        return st;
    QTreeWidgetItem *it = ItemAt(tw, index);
    if (!it || column < 0 || column >= tw->columnCount())
        return UIE_BAD_VALUE;
    // Only text attributes are accepted; both attribute names set the same cell text.
    if (attribute != ATTR_LABEL_TEXT_CELL && attribute != ATTR_LABEL_TEXT)
        return UIE_BAD_ATTRIBUTE;
    QSignalBlocker block(tw);
    it->setText(column, Q(value));
    return 0;
}

int SetTreeCellAttribute(int panel, int control, int index, int column, int attribute, int value)
{
    int st;
    QTreeWidget *tw = TreeOf(panel, control, &st);
    if (!tw)
        return st;
    QTreeWidgetItem *it = ItemAt(tw, index);
    if (!it || column < 0 || column >= tw->columnCount())
        return UIE_BAD_VALUE;
    QSignalBlocker block(tw);
    switch (attribute) {
    case ATTR_CELL_TEXT_COLOR: it->setForeground(column, ToQColor(value)); return 0;
    case ATTR_CELL_BGCOLOR: it->setBackground(column, ToQColor(value)); return 0;
    default: return UIE_BAD_ATTRIBUTE;
    }
}

int GetTreeCellAttribute(int panel, int control, int index, int column, int attribute, char *value,
                         std::size_t capacity)
{
    int st;
    QTreeWidget *tw = TreeOf(panel, control, &st);
    if (!tw)
        return st;
    QTreeWidgetItem *it = ItemAt(tw, index);
    if (!it || column < 0 || column >= tw->columnCount())
        return UIE_BAD_VALUE;
    if (attribute != ATTR_LABEL_TEXT_CELL && attribute != ATTR_LABEL_TEXT)
        return UIE_BAD_ATTRIBUTE;
    return CopyString(it->text(column).toStdString(), value, capacity);
}

int ClearTree(int panel, int control)
{
    int st;
    QTreeWidget *tw = TreeOf(panel, control, &st);
    if (!tw)
        return st;
    QSignalBlocker block(tw);
    // QTreeWidget::clear removes all items but keeps the header item, so column labels and the
    // column count survive.
    tw->clear();
    return 0;
}

int GetActiveTreeItem(int panel, int control, int *index)
{
    int st;
    QTreeWidget *tw = TreeOf(panel, control, &st);
    if (!tw)
        return st;
    if (!index)
        return UIE_BAD_VALUE;
    *index = IndexOf(tw, tw->currentItem());
    return 0;
}

int SetActiveTreeItem(int panel, int control, int index)
{
    int st;
    QTreeWidget *tw = TreeOf(panel, control, &st);
    if (!tw)
        return st;
    QTreeWidgetItem *it = ItemAt(tw, index);
    if (!it)
        return UIE_BAD_VALUE;
    QSignalBlocker block(tw);
    tw->setCurrentItem(it);
    return 0;
}

int GetNumCheckedItems(int panel, int control, int *count)
{
    int st;
    QTreeWidget *tw = TreeOf(panel, control, &st);
    if (!tw)
        return st;
    if (!count)
        return UIE_BAD_VALUE;
    int n = 0;
    // Counts checked items at every depth, using the column-0 check state set up by
    // InsertTreeItem.
    for (QTreeWidgetItem *it : AllItems(tw))
        n += it->checkState(0) == Qt::Checked;
    *count = n;
    return 0;
}

int SetTreeColumnAttribute(int panel, int control, int column, int attribute, int value)
{
    int st;
    QTreeWidget *tw = TreeOf(panel, control, &st);
    if (!tw)
        return st;
    if (column < 0 || column >= tw->columnCount())
        return UIE_BAD_VALUE;
    if (attribute != ATTR_COLUMN_WIDTH)
        return UIE_BAD_ATTRIBUTE;
    QSignalBlocker block(tw);
    tw->setColumnWidth(column, value);
    return 0;
}

int SetTreeColumnAttribute(int panel, int control, int column, int attribute, const char *value)
{
    int st;
    QTreeWidget *tw = TreeOf(panel, control, &st);
    if (!tw)
        return st;
    if (column < 0 || column >= tw->columnCount())
        return UIE_BAD_VALUE;
    if (attribute != ATTR_COLUMN_LABEL && attribute != ATTR_LABEL_TEXT)
        return UIE_BAD_ATTRIBUTE;
    // Only the header text changes here. Unlike the integer overload, signals are not blocked
    // around it.
    tw->headerItem()->setText(column, Q(value));
    return 0;
}

int GetTreeColumnAttribute(int panel, int control, int column, int attribute, int *value)
{
    int st;
    QTreeWidget *tw = TreeOf(panel, control, &st);
    if (!tw)
        return st;
    if (column < 0 || column >= tw->columnCount() || !value)
        return UIE_BAD_VALUE;
    if (attribute != ATTR_COLUMN_WIDTH)
        return UIE_BAD_ATTRIBUTE;
    *value = tw->columnWidth(column);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Tables (1-based cells)
namespace {

QTableWidget *TableOf(int panel, int control, int *st)
{
    Ctrl *c = Lookup(panel, control, st, {CTRL_TABLE});
    return c ? static_cast<QTableWidget *>(c->w.data()) : nullptr;
}

// Table cells are addressed 1-based, with x as the column and y as the row. This converts to Qt's
// 0-based row/column and returns null when out of range. Cells that were never set have no item;
// with `create`, an empty item is made and handed to the table with setItem.
QTableWidgetItem *CellItem(QTableWidget *tb, Point cell, bool create)
{
    int row = cell.y - 1, col = cell.x - 1;
    if (row < 0 || col < 0 || row >= tb->rowCount() || col >= tb->columnCount())
        return nullptr;
    QTableWidgetItem *it = tb->item(row, col);
    if (!it && create) {
        it = new QTableWidgetItem;
        tb->setItem(row, col, it);
    }
    return it;
}

}  // namespace

int SetTableCellVal(int panel, int control, Point cell, const char *value)
{
    int st;
    QTableWidget *tb = TableOf(panel, control, &st);
    if (!tb)
        return st;
    QSignalBlocker block(tb);
    QTableWidgetItem *it = CellItem(tb, cell, true);
    if (!it)
        return UIE_BAD_VALUE;
    // Clearing the stored number makes a later numeric read parse this text instead of returning a
    // stale double.
    it->setData(Qt::UserRole, QVariant());
    it->setText(Q(value));
    return 0;
}

int SetTableCellVal(int panel, int control, Point cell, double value)
{
    int st;
    QTableWidget *tb = TableOf(panel, control, &st);
    if (!tb)
        return st;
    QSignalBlocker block(tb);
    QTableWidgetItem *it = CellItem(tb, cell, true);
    if (!it)
        return UIE_BAD_VALUE;
    // The exact double is kept in Qt::UserRole beside a 10-significant-digit text, so a numeric
    // read can return it without rounding loss.
    it->setData(Qt::UserRole, value);
    it->setText(QString::number(value, 'g', 10));
    return 0;
}

int GetTableCellVal(int panel, int control, Point cell, char *value, std::size_t capacity)
{
    int st;
    QTableWidget *tb = TableOf(panel, control, &st);
    if (!tb)
        return st;
    // Bounds are checked here so that a null from CellItem only means "never set", which reads as
    // an empty string.
    if (cell.y < 1 || cell.x < 1 || cell.y > tb->rowCount() || cell.x > tb->columnCount())
        return UIE_BAD_VALUE;
    QTableWidgetItem *it = CellItem(tb, cell, false);
    return CopyString(it ? it->text().toStdString() : std::string(), value, capacity);
}

int GetTableCellVal(int panel, int control, Point cell, double *value)
{
    int st;
    QTableWidget *tb = TableOf(panel, control, &st);
    if (!tb)
        return st;
    // A cell inside the table that was never set reads as 0.
    if (!value || cell.y < 1 || cell.x < 1 || cell.y > tb->rowCount() || cell.x > tb->columnCount())
        return UIE_BAD_VALUE;
    QTableWidgetItem *it = CellItem(tb, cell, false);
    if (!it) {
        *value = 0;
        return 0;
    }
    QVariant v = it->data(Qt::UserRole);
    // The stored double is used only while the text still equals its own formatting; otherwise the
    // text was changed after SetTableCellVal and is parsed instead. Example: storing 1.0/3 gives
    // text "0.3333333333", and the read returns the exact third. If the text is edited to "2,5",
    // parsing with the comma turned into a dot yields 2.5.
    if (v.isValid() && it->text() == QString::number(v.toDouble(), 'g', 10)) {
        *value = v.toDouble();
        return 0;
    }
    bool ok = false;
    double d = it->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    // Text that does not parse as a number, including an empty string on an existing item, is
    // rejected.
    if (!ok)
        return UIE_BAD_VALUE;
    *value = d;
    return 0;
}

int GetActiveTableCell(int panel, int control, Point *cell)
{
    int st;
    QTableWidget *tb = TableOf(panel, control, &st);
    if (!tb)
        return st;
    if (!cell)
        return UIE_BAD_VALUE;
    // With no current cell, Qt reports -1 for row and column, so this yields {0, 0}.
    cell->x = tb->currentColumn() + 1;
    cell->y = tb->currentRow() + 1;
    return 0;
}

int SetActiveTableCell(int panel, int control, Point cell)
{
    int st;
    QTableWidget *tb = TableOf(panel, control, &st);
    if (!tb)
        return st;
    if (cell.y < 1 || cell.x < 1 || cell.y > tb->rowCount() || cell.x > tb->columnCount())
        return UIE_BAD_VALUE;
    QSignalBlocker block(tb);
    tb->setCurrentCell(cell.y - 1, cell.x - 1);
    return 0;
}

int InsertTableRows(int panel, int control, int index, int count)
{
    int st;
    QTableWidget *tb = TableOf(panel, control, &st);
    if (!tb)
        return st;
    int n = tb->rowCount();
    // `index` is the 1-based row to insert before; -1 or n + 1 appends. Example with 3 rows: index
    // 1 inserts at the top, index 4 at the end, and index 5 is rejected. A count of 0 is accepted
    // and changes nothing.
    int at = index == -1 ? n : index - 1;
    if (at < 0 || at > n || count < 0)
        return UIE_BAD_VALUE;
    QSignalBlocker block(tb);
    for (int i = 0; i < count; ++i)
        tb->insertRow(at);
    return 0;
}

int DeleteTableRows(int panel, int control, int index, int count)
{
    int st;
    QTableWidget *tb = TableOf(panel, control, &st);
    if (!tb)
        return st;
    int n = tb->rowCount();
    int at = index - 1;
    if (at < 0 || at >= n)
        return UIE_BAD_VALUE;
    if (count < 0 || count > n - at)
        count = n - at;
    QSignalBlocker block(tb);
    // Each removal shifts later rows up, so removing at the same position `count` times deletes a
    // contiguous block.
    for (int i = 0; i < count; ++i)
        tb->removeRow(at);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Canvases: draw into the canvas's image; the widget repaints from it.
namespace {

// Returns the canvas's backing image, resized to the widget by Image(), and passes the widget out
// so callers can schedule a repaint after drawing.
QImage *CanvasImage(int panel, int control, int *st, QWidget **widget)
{
    Ctrl *c = Lookup(panel, control, st, {CTRL_CANVAS});
    if (!c || !c->w)
        return nullptr;
    *widget = c->w;
    return &static_cast<CanvasWidget *>(c->w.data())->Image();
}

QRect ToQRect(Rect r) { return QRect(r.left, r.top, r.width, r.height); }

}  // namespace

int CanvasClear(int panel, int control, Rect rect)
{
    int st;
    QWidget *w = nullptr;
    QImage *img = CanvasImage(panel, control, &st, &w);
    if (!img)
        return st;
    QPainter p(img);
    // A negative width or height clears the whole canvas. The fill colour matches what Image()
    // uses for new area: the control's background colour, or white.
    QRect r = rect.width < 0 || rect.height < 0 ? img->rect() : ToQRect(rect);
    Ctrl *c = FindCtrl(panel, control);
    p.fillRect(r, c && c->bgColor >= 0 ? ToQColor(c->bgColor) : QColor(Qt::white));
    w->update();
    return 0;
}

int CanvasDrawRect(int panel, int control, Rect rect, int fillColor, int frameColor)
{
    int st;
    QWidget *w = nullptr;
    QImage *img = CanvasImage(panel, control, &st, &w);
    if (!img)
        return st;
    QPainter p(img);
    QRect r = ToQRect(rect);
    // A colour outside 0..0xFFFFFF, for example a negative one, skips that part. This way a
    // rectangle can be drawn frame-only or fill-only.
    if (fillColor >= 0 && fillColor <= 0xFFFFFF)
        p.fillRect(r, ToQColor(fillColor));
    if (frameColor >= 0 && frameColor <= 0xFFFFFF) {
        p.setPen(ToQColor(frameColor));
        // With a one-pixel pen, drawRect covers one pixel more than the rectangle's size.
        // Shrinking by one keeps the frame inside it: a 10x10 rect at 0,0 outlines pixels 0..9.
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    w->update();
    return 0;
}

int CanvasDrawLine(int panel, int control, Point from, Point to, int color)
{
    int st;
    QWidget *w = nullptr;
    QImage *img = CanvasImage(panel, control, &st, &w);
    if (!img)
        return st;
    QPainter p(img);
    p.setPen(ToQColor(color));
    p.drawLine(from.x, from.y, to.x, to.y);
    w->update();
    return 0;
}

int CanvasDrawText(int panel, int control, const char *text, Rect rect, int color)
{
    int st;
    QWidget *w = nullptr;
    QImage *img = CanvasImage(panel, control, &st, &w);
    if (!img)
        return st;
    QPainter p(img);
    p.setPen(ToQColor(color));
    p.setFont(w->font());
    // Text is left-aligned and vertically centred in the rectangle and drawn in the canvas
    // widget's font.
    p.drawText(ToQRect(rect), Qt::AlignLeft | Qt::AlignVCenter, Q(text));
    w->update();
    return 0;
}

int CanvasDrawBitmap(int panel, int control, int bitmap, Rect destination)
{
    int st;
    QWidget *w = nullptr;
    QImage *img = CanvasImage(panel, control, &st, &w);
    if (!img)
        return st;
    const QImage *src = BitmapImage(bitmap);
    if (!src)
        return UIE_BAD_VALUE;
    QPainter p(img);
    QRect r = ToQRect(destination);
    // A destination with non-positive width or height draws the bitmap at its own size from the
    // rect's left/top; otherwise the bitmap is scaled to fill the rect.
    if (r.width() <= 0 || r.height() <= 0)
        r.setSize(src->size());
    p.drawImage(r, *src);
    w->update();
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Tab controls: every page holds a sheet panel.
namespace {

QTabWidget *TabOf(int panel, int control, int *st)
{
    Ctrl *c = Lookup(panel, control, st, {CTRL_TAB});
    return c ? static_cast<QTabWidget *>(c->w.data()) : nullptr;
}

}  // namespace

// Adds a page whose only content is a new sheet panel, laid out with no margins so the sheet fills
// the page. An index of -1 appends. On success, it returns the index used rather than 0.
int InsertTabPage(int panel, int control, int index, const char *label)
{
    int st;
    QTabWidget *tab = TabOf(panel, control, &st);
    if (!tab)
        return st;
    int n = tab->count();
    if (index == -1)
        index = n;
    if (index < 0 || index > n)
        return UIE_BAD_VALUE;
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    QSignalBlocker block(tab);
    tab->insertTab(index, page, Q(label));
    // The page is sized before the sheet panel is created: the tab widget's size less the tab bar
    // height and a 4-pixel margin, at least 1 pixel high.
    page->resize(tab->width() - 4, std::max(1, tab->height() - tab->tabBar()->sizeHint().height() - 4));
    Ctrl *c = FindCtrl(panel, control);
    Panel *sheet = NewSheetPanel(panel, control, page, c ? c->constName + "_SHEET" : std::string());
    // The sheet's handle is kept as a dynamic property on the page. This is how DeleteTabPage and
    // GetPanelHandleFromTabPage find the sheet again.
    page->setProperty("uikit_sheet", sheet->handle);
    layout->addWidget(sheet->frame);
    return index;
}

int DeleteTabPage(int panel, int control, int index, int count)
{
    int st;
    QTabWidget *tab = TabOf(panel, control, &st);
    if (!tab)
        return st;
    int n = tab->count();
    if (index < 0 || index >= n)
        return UIE_BAD_VALUE;
    if (count < 0 || count > n - index)
        count = n - index;
    QSignalBlocker block(tab);
    for (int i = 0; i < count; ++i) {
        // Removing a tab shifts later pages down, so every pass works at the same `index`.
        QWidget *page = tab->widget(index);
        int sheet = page->property("uikit_sheet").toInt();
        tab->removeTab(index);
        DiscardSheetPanel(sheet);
        // The page widget is freed with deleteLater, so it is destroyed once control returns to
        // the event loop, after its sheet panel has been discarded.
        page->deleteLater();
    }
    return 0;
}

int GetNumTabPages(int panel, int control, int *count)
{
    int st;
    QTabWidget *tab = TabOf(panel, control, &st);
    if (!tab)
        return st;
    if (!count)
        return UIE_BAD_VALUE;
    *count = tab->count();
    return 0;
}

int GetPanelHandleFromTabPage(int panel, int control, int index, int *sheetPanel)
{
    int st;
    QTabWidget *tab = TabOf(panel, control, &st);
    if (!tab)
        return st;
    if (!sheetPanel || index < 0 || index >= tab->count())
        return UIE_BAD_VALUE;
    *sheetPanel = tab->widget(index)->property("uikit_sheet").toInt();
    return 0;
}

int SetActiveTabPage(int panel, int control, int index)
{
    int st;
    QTabWidget *tab = TabOf(panel, control, &st);
    if (!tab)
        return st;
    if (index < 0 || index >= tab->count())
        return UIE_BAD_VALUE;
    QSignalBlocker block(tab);
    tab->setCurrentIndex(index);
    return 0;
}

int GetActiveTabPage(int panel, int control, int *index)
{
    int st;
    QTabWidget *tab = TabOf(panel, control, &st);
    if (!tab)
        return st;
    if (!index)
        return UIE_BAD_VALUE;
    *index = tab->currentIndex();
    return 0;
}

int SetTabPageAttribute(int panel, int control, int index, int attribute, const char *value)
{
    int st;
    QTabWidget *tab = TabOf(panel, control, &st);
    if (!tab)
        return st;
    if (index < 0 || index >= tab->count())
        return UIE_BAD_VALUE;
    // Only the page label can be set; any other attribute is rejected.
    if (attribute != ATTR_LABEL_TEXT)
        return UIE_BAD_ATTRIBUTE;
    tab->setTabText(index, Q(value));
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Bitmaps
int GetCtrlBitmap(int panel, int control, int, int *bitmap)
{
    int st;
    Ctrl *c = FindCtrl(panel, control);
    if (!c)
        return FindPanel(panel) ? UIE_BAD_CONTROL : UIE_BAD_PANEL;
    if (!bitmap)
        return UIE_BAD_VALUE;
    QImage img;
    if (c->kind == CTRL_CANVAS) {
        QWidget *w = nullptr;
        QImage *ci = CanvasImage(panel, control, &st, &w);
        if (ci)
            img = *ci;
    } else if (c->kind == CTRL_PICTURE || c->kind == CTRL_PICTURE_BUTTON) {
        img = c->image;
    } else if (c->w) {
        img = c->w->grab().toImage();
    }
    // A picture without an image, or a control with nothing to render, yields a null image and no
    // handle.
    if (img.isNull())
        return UIE_BAD_VALUE;
    *bitmap = NewBitmap(img);
    return 0;
}

int SetCtrlBitmap(int panel, int control, int, int bitmap)
{
    Ctrl *c = FindCtrl(panel, control);
    if (!c)
        return FindPanel(panel) ? UIE_BAD_CONTROL : UIE_BAD_PANEL;
    if (c->kind != CTRL_PICTURE && c->kind != CTRL_PICTURE_BUTTON && c->kind != CTRL_CANVAS)
        return UIE_BAD_ATTRIBUTE;
    QImage img;
    // A handle of 0 stands for "no image" and leaves `img` null, which clears a picture's image.
    if (bitmap != 0) {
        const QImage *src = BitmapImage(bitmap);
        if (!src)
            return UIE_BAD_VALUE;
        img = *src;
    }
    // On a canvas, the bitmap is drawn at its own size at the top-left. Canvas content outside
    // that area stays.
    if (c->kind == CTRL_CANVAS)
        return CanvasDrawBitmap(panel, control, bitmap, Rect{0, 0, -1, -1});
    c->image = img;
    RefreshDisplay(c);
    return 0;
}

int DiscardBitmap(int bitmap)
{
    // erase returns how many entries were removed, so an unknown or already discarded handle
    // reports UIE_BAD_VALUE.
    return Bitmaps().bitmaps.erase(bitmap) ? 0 : UIE_BAD_VALUE;
}

// Stores an image under a name from tightly packed 32-bit ARGB pixels, width * height values row
// by row. Example: 2x1 reads two values. Registering an existing name replaces its image.
int RegisterImage(const char *name, int width, int height, const std::uint32_t *argbPixels)
{
    if (!name || !*name || width <= 0 || height <= 0 || !argbPixels)
        return UIE_BAD_VALUE;
    QImage img(width, height, QImage::Format_ARGB32);
    // Each source row is copied into its own scanline, so the copy does not depend on how QImage
    // lays out rows in memory.
    for (int y = 0; y < height; ++y)
        std::memcpy(img.scanLine(y), argbPixels + static_cast<std::size_t>(y) * width, width * 4u);
    Bitmaps().named[name] = img;
    // Pictures loaded before their image was registered show it now.
    ForEachCtrl([&](Ctrl *c) {
        // Only pictures and picture buttons whose image name matches exactly are updated; each
        // gets a copy of the new image and is redrawn.
        if (c->imageName == name && (c->kind == CTRL_PICTURE || c->kind == CTRL_PICTURE_BUTTON)) {
            c->image = img;
            RefreshDisplay(c);
        }
    });
    return 0;
}
