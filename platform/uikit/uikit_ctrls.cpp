// uikit controls: values, attributes, copies, operator simulation; the widgets per kind are made
// in uikit_kind_*.cpp (uikit_ctrl_kinds.h).
#include "uikit/uikit_internal.h"
#include "uikit/uikit_ctrl_kinds.h"
#include "uikit/graph_internal.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace uikit_detail {

namespace {

// Longest timer interval in seconds whose millisecond count still fits the timer's int.
constexpr double kMaxTimerIntervalSeconds = std::numeric_limits<int>::max() / 1000.0;



// Kinds whose number is held in c->value: GetValueNumber reads value only for these, and the min,
// max and increment attributes are refused for any other kind. Rings and list boxes are not here
// because their number is the value of the selected item.
bool IsNumericKind(CtrlKind k)
{
    return k == CTRL_NUMERIC || k == CTRL_NUMERIC_INT || k == CTRL_SLIDE || k == CTRL_TOGGLE_BUTTON ||
           k == CTRL_LED || k == CTRL_COLOR_NUMERIC || k == CTRL_PICTURE_BUTTON;
}

// Kinds that get a separate QLabel, made by CreateCtrlWidget and placed by ApplyGeometry: above
// the widget, or to the right of an LED. Buttons and text messages show their caption inside the
// widget itself, so they get none.
bool HasOuterLabel(CtrlKind k)
{
    switch (k) {
    case CTRL_NUMERIC: case CTRL_NUMERIC_INT: case CTRL_STRING: case CTRL_TEXT_BOX: case CTRL_RING:
    case CTRL_LIST_BOX: case CTRL_SLIDE: case CTRL_LED: case CTRL_COLOR_NUMERIC: case CTRL_TREE: case CTRL_TABLE:
        return true;
    default:
        return false;
    }
}

// Splits QString::number(v, 'e', digits) (always in the C locale, v >= 0) into the mantissa
// digits without the point and the decimal exponent.
void SplitExponent(double v, int digits, QString *mantissaDigits, int *exponent)
{
    // Example: with v = 8.192e-7 and digits 3 the text is "8.192e-07", which gives mantissa digits
    // "8192" and exponent -7. The exponent text becomes an int through toInt, so a leading zero or
    // a '+' sign does no harm.
    QString s = QString::number(v, 'e', digits);
    int e = s.indexOf(QLatin1Char('e'));
    *exponent = s.mid(e + 1).toInt();
    *mantissaDigits = s.left(e).remove(QLatin1Char('.'));
}

// d.ddd (precision digits after the point) E exponent, as "8.192E-7".
QString Scientific(double v, int prec)
{
    // The sign is taken off first, so the exponent is always read from a string with no leading
    // minus. Passing the exponent through toInt drops its '+' and leading zeros: 1234.5 at
    // precision 2 formats as "1.23e+03" and comes out as "1.23E3".
    QString sign = v < 0 ? QStringLiteral("-") : QString();
    QString s = QString::number(std::fabs(v), 'e', prec);
    int e = s.indexOf(QLatin1Char('e'));
    return sign + s.left(e) + QLatin1Char('E') + QString::number(s.mid(e + 1).toInt());
}

// Mantissa 1 .. 999 with precision digits after the point and an exponent that is a multiple
// of 3, as "819.2E-9". The value is rounded once, at the last digit shown.
QString Engineering(double v, int prec)
{
    QString sign = v < 0 ? QStringLiteral("-") : QString();
    double a = std::fabs(v);
    QString digits;
    int exact = 0;
    // Formatting with 16 digits finds the true decimal exponent before any rounding to the shown
    // precision. Zero is forced to exponent 0 on the next line.
    SplitExponent(a, 16, &digits, &exact);   // the exponent of the value itself
    if (a == 0)
        exact = 0;
    // Rounds an exponent down to a multiple of 3, toward minus infinity, for negative exponents
    // too: 5 becomes 3, -1 becomes -3, -3 stays -3 and -4 becomes -6.
    auto group = [](int e) { return e >= 0 ? e / 3 * 3 : -((-e + 2) / 3) * 3; };
    int shift = exact - group(exact);        // digits before the point beyond the first (0..2)
    int e = 0;
    // Worked example: 8.192e-7 at precision 1 has exact -7 and group -9, so shift is 2. Formatting
    // with 3 digits gives "8192", and the result is "819" then ".2" then "E-9".
    SplitExponent(a, prec + shift, &digits, &e);
    if (a == 0)
        e = 0;
    if (e != exact) {
        // Rounding carried into the next power of ten: the shown value is exactly 10^e, its
        // digits a 1 and zeros, whatever the group it now falls in.
        digits = QLatin1Char('1') + QString(digits.size() - 1, QLatin1Char('0'));
        // Example: 999.96 at precision 1 starts with exact 2 and shift 2, but formatting gives
        // "1.000e+03" with e = 3. The digits become "1000", the shift becomes 0, and the result is
        // "1.0E3".
        shift = e - group(e);
    }
    // Padding happens when a carry moves the value into a group with a larger shift. For example,
    // 9.96 at precision 1 gives digits "10" with e = 1 and shift 1, is padded to "100", and shows
    // as "10.0E0".
    while (digits.size() < shift + 1 + prec)   // only zeros are ever added or dropped here
        digits += QLatin1Char('0');
    QString text = sign + digits.left(shift + 1);
    if (prec > 0)
        text += QLatin1Char('.') + digits.mid(shift + 1, prec);
    return text + QLatin1Char('E') + QString::number(group(e));
}

// Integer numerics round to the nearest whole number with llround. Hex is shown as a sign plus an
// uppercase magnitude, so -255 shows as "-FF". Floating kinds clamp precision to 0..15 and then
// pick a notation from the format; infinities go through plain 'f' formatting.
QString FormatNumber(const Ctrl *c)
{
    if (std::isnan(c->value))   // no value to show: the field stays empty
        return QString();
    if (c->kind == CTRL_NUMERIC_INT) {
        long long n = std::llround(c->value);
        if (c->format == VAL_HEX_FORMAT) {
            // The magnitude is computed in unsigned arithmetic, so even the most negative long
            // long has a magnitude that can be represented.
            unsigned long long magnitude = n < 0 ? 0ULL - static_cast<unsigned long long>(n)
                                                 : static_cast<unsigned long long>(n);
            return (n < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude, 16).toUpper();
        }
        return QString::number(n);
    }
    int prec = c->precision < 0 ? 0 : c->precision > 15 ? 15 : c->precision;
    if (!std::isfinite(c->value))
        return QString::number(c->value, 'f', prec);
    switch (c->format) {
    case VAL_SCIENTIFIC_FORMAT: return Scientific(c->value, prec);
    case VAL_ENGINEERING_FORMAT: return Engineering(c->value, prec);
    default: return QString::number(c->value, 'f', prec);
    }
}

bool ParseNumber(QString text, double *out)
{
    text = text.trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    *out = v;
    return true;
}

// Reads text typed into a numeric: hexadecimal digits (an optional sign and 0x) in a hex
// integer control, a decimal number in any notation otherwise.
bool ParseShown(const Ctrl *c, QString text, double *out)
{
    if (c->kind != CTRL_NUMERIC_INT || c->format != VAL_HEX_FORMAT)
        return ParseNumber(text, out);
    text = text.trimmed();
    bool negative = text.startsWith(QLatin1Char('-'));
    if (negative || text.startsWith(QLatin1Char('+')))
        text.remove(0, 1);
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        text.remove(0, 2);
    if (text.isEmpty())
        return false;
    // Every remaining character must be 0-9 or a-f in either case, so spaces or a second sign are
    // refused. toULongLong then reports, through ok, any value wider than 64 bits.
    for (QChar ch : text)
        if (!ch.isDigit() && !(ch.toLower() >= QLatin1Char('a') && ch.toLower() <= QLatin1Char('f')))
            return false;
    bool ok = false;
    qulonglong n = text.toULongLong(&ok, 16);
    if (!ok)
        return false;
    *out = negative ? -static_cast<double>(n) : static_cast<double>(n);
    return true;
}

// The formats a kind of control can show.
bool FormatFits(CtrlKind kind, int format)
{
    // Integer numerics take decimal or hex, and floating numerics take floating-point, scientific
    // or engineering. Every other kind fits no format, which makes ATTR_FORMAT fail for it.
    if (kind == CTRL_NUMERIC_INT)
        return format == VAL_DECIMAL_FORMAT || format == VAL_HEX_FORMAT;
    if (kind == CTRL_NUMERIC)
        return format == VAL_FLOATING_PT_FORMAT || format == VAL_SCIENTIFIC_FORMAT || format == VAL_ENGINEERING_FORMAT;
    return false;
}




void ApplyColors(Ctrl *c)
{
    QWidget *w = c->w;
    if (!w)
        return;
    // Graph kinds are left alone here. Their colour attributes are passed to uikit_graph by
    // SetAttrNumber.
    if (c->kind == CTRL_GRAPH || c->kind == CTRL_DIGITAL_GRAPH)
        return;
    // The colours hold for an enabled control; a dimmed one keeps the style's dimmed colours, so
    // that it looks dimmed.
    QPalette pal = w->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(g, QPalette::WindowText, ToQColor(c->textColor));
        pal.setColor(g, QPalette::Text, ToQColor(c->textColor));
        pal.setColor(g, QPalette::ButtonText, ToQColor(c->textColor));
        // A negative bgColor keeps the style's own background. A colour numeric is skipped because
        // RefreshDisplay paints its value as its background through a style sheet.
        if (c->bgColor >= 0 && c->kind != CTRL_COLOR_NUMERIC) {
            pal.setColor(g, QPalette::Base, ToQColor(c->bgColor));
            pal.setColor(g, QPalette::Button, ToQColor(c->bgColor));
            pal.setColor(g, QPalette::Window, ToQColor(c->bgColor));
        }
    }
    if (c->bgColor >= 0 && c->kind != CTRL_COLOR_NUMERIC)
        w->setAutoFillBackground(c->kind == CTRL_TEXT_MSG || c->kind == CTRL_DECORATION);
    w->setPalette(pal);
}

void ApplyMode(Ctrl *c)
{
    QWidget *w = c->w;
    if (!w)
        return;
    // Mode 0 makes the control an indicator. For a numeric this also removes the arrows, which are
    // shown only when the control is editable and showArrows is set. Widgets of other types are
    // not changed.
    bool ro = c->mode == 0;
    if (auto *nb = dynamic_cast<NumericBox *>(w)) {
        nb->setReadOnly(ro);
        nb->setButtonSymbols(ro || !c->showArrows ? QAbstractSpinBox::NoButtons : QAbstractSpinBox::UpDownArrows);
    } else if (auto *le = dynamic_cast<QLineEdit *>(w)) {
        le->setReadOnly(ro);
    } else if (auto *te = dynamic_cast<QPlainTextEdit *>(w)) {
        te->setReadOnly(ro);
    }
}

void ApplyJustify(Ctrl *c)
{
    // justify 1 is right, 2 is centred, and any other value is left. Vertical centring is always
    // added.
    Qt::Alignment a = c->justify == 1 ? Qt::AlignRight : c->justify == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    if (auto *nb = dynamic_cast<NumericBox *>(c->w.data()))
        nb->setAlignment(a | Qt::AlignVCenter);
    else if (auto *le = dynamic_cast<QLineEdit *>(c->w.data()))
        le->setAlignment(a | Qt::AlignVCenter);
    else if (auto *lb = dynamic_cast<QLabel *>(c->w.data()))
        lb->setAlignment(a | Qt::AlignVCenter);
}

QString Caption(const Ctrl *c)
{
    // A non-empty labelText wins. The text is used only when the label is empty and the text is
    // not, and both empty give an empty caption.
    if (!c->labelText.empty() || c->text.empty())
        return Q(c->labelText);
    return Q(c->text);
}

void TagWidget(QWidget *w, Ctrl *c)
{
    // These two properties tie the widget back to its control id and its panel handle.
    // DuplicateCtrl sets the same two on a cloned graph widget.
    w->setProperty("uikit_ctrl", c->id);
    w->setProperty("uikit_panel", c->panel->handle);
}



}  // namespace

double Clamp(const Ctrl *c, double v)
{
    // Min is applied before max, so when minV > maxV the result is maxV. NaN fails both
    // comparisons and passes through, and FormatNumber shows it as an empty field. Integer
    // numerics then round half away from zero, so 2.5 becomes 3.
    if (v < c->minV)
        v = c->minV;
    if (v > c->maxV)
        v = c->maxV;
    if (c->kind == CTRL_NUMERIC_INT)
        v = std::round(v);
    return v;
}

// Fires VAL_CHANGED (when changed) then COMMIT; the record may vanish inside a callback.
void FireChangeCommit(Ctrl *c, bool changed)
{
    // The handle and id are saved before any callback runs, because a callback may discard the
    // control and free the record c points to. The record is looked up again before COMMIT is
    // fired.
    int panel = c->panel->handle, id = c->id;
    if (changed) {
        FireCtrl(c, EVENT_VAL_CHANGED, 0, 0);
        c = FindCtrl(panel, id);
        if (!c)
            return;
    }
    FireCtrl(c, EVENT_COMMIT, 0, 0);
}

// A cell of a whole-number column takes the nearest whole number inside the column's range
// (decimal, or hexadecimal after "0x"); text that is no number becomes the range's low end.
void CoerceTableCell(const Ctrl *c, QTableWidget *tb, int row, int column)
{
    // cellRanges is indexed by column, and a column outside it is left as typed.
    if (column < 0 || column >= static_cast<int>(c->cellRanges.size()))
        return;
    const auto [lo, hi] = c->cellRanges[static_cast<std::size_t>(column)];
    // A column whose range is empty, reversed or NaN (hi not above lo) is not coerced.
    if (!(hi > lo))
        return;
    QTableWidgetItem *it = tb->item(row, column);
    if (!it)
        return;
    const QString text = it->text().trimmed();
    bool ok = false;
    double v = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)
                   ? static_cast<double>(text.mid(2).toULongLong(&ok, 16))
                   : text.toDouble(&ok);
    // Example with range 0..255: "0x1f" becomes 31, "300" becomes 255, "2.5" becomes 3, and "abc"
    // becomes 0.
    if (!ok || !std::isfinite(v))
        v = lo;
    v = std::clamp(std::round(v), lo, hi);
    // Signals are blocked so that rewriting the cell does not come back as another cell-change
    // notification. The number is also stored under Qt::UserRole for readers of the cell data.
    QSignalBlocker block(tb);
    it->setData(Qt::UserRole, v);
    it->setText(QString::number(v, 'g', 10));
}

// The number of integer positions the slider gets, from 0 to steps. Example: a range of 0..10 with
// increment 0.5 gives 20 steps.
int SliderSteps(const Ctrl *c)
{
    double span = c->maxV - c->minV;
    // A zero, negative, NaN or infinite span gets a single step.
    if (!(span > 0) || !std::isfinite(span))
        return 1;
    if (c->incr > 0 && span / c->incr <= 1e6)
        return std::max(1, static_cast<int>(std::lround(span / c->incr)));
    // Used when there is no positive increment, or when the increment would make more than a
    // million steps.
    return 10000;
}

// Used when an edit in a field is finished. For numerics, enter forces COMMIT even when the value
// did not change. String fields copy their text into the record and fire only COMMIT. Text boxes
// only fire COMMIT here.
void CommitEdit(Ctrl *c, bool enter)
{
    c->editPending = false;
    if (c->kind == CTRL_NUMERIC || c->kind == CTRL_NUMERIC_INT) {
        auto *nb = static_cast<QAbstractSpinBox *>(c->w.data());
        double v;
        if (!ParseShown(c, nb->text(), &v)) {
            RefreshDisplay(c);   // bad input: the stored value stays and is shown again
            return;
        }
        v = Clamp(c, v);
        // A text that shows the stored value unchanged keeps the full-precision value.
        bool sameAsShown = nb->text().trimmed() == FormatNumber(c);
        // Example: the value 3.14159 at precision 2 shows "3.14". Leaving the field without typing
        // parses 3.14, but because the text matches FormatNumber, nothing changes and the full
        // value stays.
        bool changed = !sameAsShown && v != c->value;
        if (changed)
            c->value = v;
        RefreshDisplay(c);
        // An unchanged field fires nothing when focus leaves it. Enter fires COMMIT alone, and a
        // change fires VAL_CHANGED and then COMMIT.
        if (changed || enter)
            FireChangeCommit(c, changed);
    } else if (c->kind == CTRL_STRING) {
        auto *le = static_cast<QLineEdit *>(c->w.data());
        std::string t = le->text().toStdString();
        c->text = t;
        FireCtrl(c, EVENT_COMMIT, 0, 0);
    } else if (c->kind == CTRL_TEXT_BOX) {
        FireCtrl(c, EVENT_COMMIT, 0, 0);
    }
}

namespace {

// The field shows text from its start (a field narrower than its text shows the start). A
// field that already shows it is left as it is: values are written again and again unchanged.
void ShowText(QLineEdit *le, const QString &text)
{
    if (le->text() != text)
        le->setText(text);
    if (le->cursorPosition() != 0)
        le->setCursorPosition(0);
}

}  // namespace

// Copies the record's state into its widget. It is called after each setter and after each commit.
void RefreshDisplay(Ctrl *c)
{
    QWidget *w = c->w;
    if (!w)
        return;
    // Signals are blocked so that writing into the widget is not taken for an operator's edit and
    // fed back through the edit handlers.
    QSignalBlocker block(w);
    switch (c->kind) {
    case CTRL_NUMERIC:
    case CTRL_NUMERIC_INT: {
        auto *nb = static_cast<NumericBox *>(w);
        // The spin box's line edit emits its own signals, and the blocker on the spin box does not
        // cover it, so it is blocked as well.
        QSignalBlocker b2(nb->Edit());
        ShowText(nb->Edit(), FormatNumber(c));
        break;
    }
    case CTRL_STRING: ShowText(static_cast<QLineEdit *>(w), Q(c->text)); break;
    case CTRL_TEXT_MSG: static_cast<QLabel *>(w)->setText(Q(c->text)); break;
    case CTRL_TEXT_BOX: {
        QString all;
        for (std::size_t i = 0; i < c->lines.size(); ++i) {
            if (i)
                all += QLatin1Char('\n');
            all += Q(c->lines[i]);
        }
        auto *te = static_cast<QPlainTextEdit *>(w);
        if (te->toPlainText() != all)
            te->setPlainText(all);
        break;
    }
    case CTRL_COMMAND_BUTTON: static_cast<QAbstractButton *>(w)->setText(Caption(c)); break;
    case CTRL_TOGGLE_BUTTON: {
        auto *b = static_cast<QAbstractButton *>(w);
        b->setText(Caption(c));
        b->setChecked(c->value != 0);
        break;
    }
    case CTRL_PICTURE_BUTTON: {
        auto *b = static_cast<QToolButton *>(w);
        b->setCheckable(c->toggle != 0);
        b->setChecked(c->toggle && c->value != 0);
        if (!c->image.isNull()) {
            // Converting the image is the costly part: only when it changed.
            qint64 key = c->image.cacheKey();
            if (b->property("uikit_image_key").toLongLong() != key || b->icon().isNull()) {
                b->setIcon(QIcon(QPixmap::fromImage(c->image)));
                b->setProperty("uikit_image_key", key);
            }
            // The icon is never drawn larger than the image or larger than the button's current
            // size.
            b->setIconSize(c->image.size().boundedTo(b->size()));
        } else {
            b->setIcon(QIcon());
            b->setText(Caption(c));
        }
        break;
    }
    case CTRL_PICTURE: {
        auto *l = static_cast<QLabel *>(w);
        if (c->image.isNull())
            l->clear();
        else
            l->setPixmap(QPixmap::fromImage(c->image));
        break;
    }
    case CTRL_RING: {
        auto *cb = static_cast<QComboBox *>(w);
        // The items are rebuilt only when the count differs; otherwise only texts that changed are
        // renamed. An index of -1 leaves no item selected.
        if (cb->count() != static_cast<int>(c->items.size())) {
            cb->clear();
            for (auto &it : c->items)
                cb->addItem(Q(it.first));
        } else {
            for (int i = 0; i < cb->count(); ++i)
                if (cb->itemText(i) != Q(c->items[i].first))
                    cb->setItemText(i, Q(c->items[i].first));
        }
        cb->setCurrentIndex(c->index);
        break;
    }
    case CTRL_LIST_BOX: {
        auto *lw = static_cast<QListWidget *>(w);
        if (lw->count() != static_cast<int>(c->items.size())) {
            lw->clear();
            for (auto &it : c->items)
                lw->addItem(Q(it.first));
        } else {
            for (int i = 0; i < lw->count(); ++i)
                if (lw->item(i)->text() != Q(c->items[i].first))
                    lw->item(i)->setText(Q(c->items[i].first));
        }
        lw->setCurrentRow(c->index);
        break;
    }
    case CTRL_SLIDE: {
        auto *s = static_cast<QSlider *>(w);
        int steps = SliderSteps(c);
        s->setRange(0, steps);
        double span = c->maxV - c->minV;
        // Position = round((value - min) / span * steps). Example: min 0, max 10, 20 steps and
        // value 2.5 give position 5.
        s->setValue(span > 0 ? static_cast<int>(std::lround((c->value - c->minV) / span * steps)) : 0);
        break;
    }
    case CTRL_LED: w->update(); break;
    case CTRL_COLOR_NUMERIC: {
        int v = static_cast<int>(c->value);
        // The low 24 bits are written as six lowercase hex digits, so 0xFF becomes "#0000ff".
        w->setStyleSheet(QStringLiteral("background-color: #%1; border: 1px solid #404040;")
                             .arg(v & 0xFFFFFF, 6, 16, QLatin1Char('0')));
        break;
    }
    default: break;
    }
}

void ApplyGeometry(Ctrl *c)
{
    if (c->w) {
        // Negative sizes are set as 0. The widget's visibility follows c->visible.
        c->w->setGeometry(c->left, c->top, std::max(0, c->width), std::max(0, c->height));
        c->w->setVisible(c->visible != 0);
    }
    if (c->label) {
        // The label is sized to its text first, so its height is known before it is placed.
        c->label->adjustSize();
        int h = c->label->height();
        // An LED's label sits 4 px to its right and is centred vertically. Every other label sits
        // 1 px above the control.
        if (c->kind == CTRL_LED)
            c->label->move(c->left + c->width + 4, c->top + (c->height - h) / 2);
        else
            c->label->move(c->left, c->top - h - 1);
        // The label is shown only when the control is visible, the label is visible, and the label
        // text is not empty.
        c->label->setVisible(c->visible && c->labelVisible && !c->labelText.empty());
    }
}

namespace {

// The creator of each kind of control.
struct KindCreator {
    CtrlKind kind;
    CtrlCreator create;
};
// Looked up by a linear search in CreatorOf. Both numeric kinds share one creator, and so do both
// graph kinds.
constexpr KindCreator kCreators[] = {
    {CTRL_NUMERIC, CreateNumeric},
    {CTRL_NUMERIC_INT, CreateNumeric},
    {CTRL_STRING, CreateString},
    {CTRL_TEXT_BOX, CreateTextBox},
    {CTRL_TEXT_MSG, CreateTextMsg},
    {CTRL_COMMAND_BUTTON, CreateCommandButton},
    {CTRL_TOGGLE_BUTTON, CreateToggleButton},
    {CTRL_PICTURE_BUTTON, CreatePictureButton},
    {CTRL_PICTURE, CreatePicture},
    {CTRL_RING, CreateRing},
    {CTRL_LIST_BOX, CreateListBox},
    {CTRL_CANVAS, CreateCanvas},
    {CTRL_SLIDE, CreateSlide},
    {CTRL_LED, CreateLed},
    {CTRL_COLOR_NUMERIC, CreateColorNumeric},
    {CTRL_TIMER, CreateTimer},
    {CTRL_TREE, CreateTree},
    {CTRL_TABLE, CreateTable},
    {CTRL_GRAPH, CreateGraph},
    {CTRL_DIGITAL_GRAPH, CreateGraph},
    {CTRL_TAB, CreateTab},
    {CTRL_DECORATION, CreateDecoration},
    {CTRL_SPLITTER, CreateSplitter},
};

CtrlCreator CreatorOf(CtrlKind kind)
{
    for (const KindCreator &k : kCreators)
        if (k.kind == kind)
            return k.create;
    return nullptr;
}

}  // namespace

// Makes the widget through the creator for the control's kind and stores it in c->w. If there is a
// widget, it is tagged, its outer label is made for kinds that have one, and colours, mode,
// display and geometry are applied in that order. A kind with no creator asserts, and in a build
// without asserts it gets no widget.
void CreateCtrlWidget(Ctrl *c, const CtrlDef &def)
{
    Panel *p = c->panel;
    QWidget *parent = p->client;
    const CtrlCreator create = CreatorOf(c->kind);
    assert(create);
    // When a creator returns nullptr (a kind without a widget), no label is made and none of the
    // shared settings are applied.
    QWidget *w = create ? create(c, def, parent) : nullptr;
    c->w = w;
    if (w) {
        TagWidget(w, c);
        if (HasOuterLabel(c->kind)) {
            c->label = new QLabel(Q(c->labelText), parent);
            c->label->setProperty("uikit_label", c->id);
        }
        ApplyColors(c);
        ApplyMode(c);
        RefreshDisplay(c);
        ApplyGeometry(c);
        w->setEnabled(!c->dimmed);
        // A decoration is lowered behind its sibling widgets, so controls that overlap it stay on
        // top.
        if (c->kind == CTRL_DECORATION)
            w->lower();
    }
}

}  // namespace uikit_detail

using namespace uikit_detail;

namespace {

// Stores a number in the record by kind. Range kinds are clamped and drop any pending edit;
// toggles, LEDs and picture buttons store 0 or 1; a colour numeric keeps the low 24 bits. Rings
// and lists select an item by value, and string and text messages get the number as text. Other
// kinds return UIE_BAD_ATTRIBUTE.
int SetValueNumber(Ctrl *c, double v)
{
    switch (c->kind) {
    case CTRL_NUMERIC:
    case CTRL_NUMERIC_INT:
    case CTRL_SLIDE:
        c->value = Clamp(c, v);
        c->editPending = false;
        break;
    case CTRL_TOGGLE_BUTTON:
    case CTRL_LED:
    case CTRL_PICTURE_BUTTON:
        c->value = v != 0 ? 1 : 0;
        break;
    case CTRL_COLOR_NUMERIC: c->value = static_cast<double>(static_cast<int>(v) & 0xFFFFFF); break;
    case CTRL_RING:
    case CTRL_LIST_BOX: {
        // The first item whose value equals v exactly is selected. If none matches, UIE_BAD_VALUE
        // is returned and the selection is kept.
        for (std::size_t i = 0; i < c->items.size(); ++i)
            if (c->items[i].second == v) {
                c->index = static_cast<int>(i);
                RefreshDisplay(c);
                return 0;
            }
        return UIE_BAD_VALUE;
    }
    case CTRL_STRING:
    case CTRL_TEXT_MSG: {
        char buf[64];
        // The %g format gives six significant digits, so 0.1 becomes "0.1" and 1e20 becomes
        // "1e+20".
        std::snprintf(buf, sizeof buf, "%g", v);
        c->text = buf;
        break;
    }
    default: return UIE_BAD_ATTRIBUTE;
    }
    RefreshDisplay(c);
    return 0;
}

int GetValueNumber(const Ctrl *c, double *out)
{
    switch (c->kind) {
    case CTRL_RING:
    case CTRL_LIST_BOX:
        // A ring or list with no selection, or with an index past its items, has no number to
        // give.
        if (c->index < 0 || c->index >= static_cast<int>(c->items.size()))
            return UIE_BAD_VALUE;
        *out = c->items[c->index].second;
        return 0;
    case CTRL_STRING:
    case CTRL_TEXT_MSG: {
        double v;
        // The stored text of a string or text message must parse as a decimal number (a comma is
        // accepted as the point), otherwise the result is UIE_BAD_VALUE.
        if (!ParseNumber(Q(c->text), &v))
            return UIE_BAD_VALUE;
        *out = v;
        return 0;
    }
    default:
        if (!IsNumericKind(c->kind))
            return UIE_BAD_ATTRIBUTE;
        *out = c->value;
        return 0;
    }
}

}  // namespace

int SetCtrlVal(int panel, int control, double value)
{
    Ctrl *c = FindCtrl(panel, control);
    // The error says which lookup failed: a panel that exists gives UIE_BAD_CONTROL, and a panel
    // that does not gives UIE_BAD_PANEL.
    if (!c)
        return FindPanel(panel) ? UIE_BAD_CONTROL : UIE_BAD_PANEL;
    return SetValueNumber(c, value);
}
// Every int and unsigned value converts to double exactly.
int SetCtrlVal(int panel, int control, int value) { return SetCtrlVal(panel, control, static_cast<double>(value)); }
int SetCtrlVal(int panel, int control, unsigned value) { return SetCtrlVal(panel, control, static_cast<double>(value)); }

int SetCtrlVal(int panel, int control, const char *value)
{
    Ctrl *c = FindCtrl(panel, control);
    if (!c)
        return FindPanel(panel) ? UIE_BAD_CONTROL : UIE_BAD_PANEL;
    if (!value)
        return UIE_BAD_VALUE;
    switch (c->kind) {
    case CTRL_STRING:
    case CTRL_TEXT_MSG:
    case CTRL_COMMAND_BUTTON:
        // For a command button the string becomes its caption, kept in labelText, and not its
        // text.
        if (c->kind == CTRL_COMMAND_BUTTON)
            c->labelText = value;
        else
            c->text = value;
        c->editPending = false;
        RefreshDisplay(c);
        return 0;
    case CTRL_TEXT_BOX: {
        c->lines.clear();
        std::string s = value;
        std::size_t start = 0;
        // Split at each '\n'. "a\nb" gives two lines, "a\n" gives "a" and an empty line, and an
        // empty string gives no lines at all.
        if (!s.empty()) {
            for (;;) {
                std::size_t nl = s.find('\n', start);
                c->lines.push_back(s.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
                if (nl == std::string::npos)
                    break;
                start = nl + 1;
            }
        }
        c->editPending = false;
        RefreshDisplay(c);
        return 0;
    }
    case CTRL_RING:
    case CTRL_LIST_BOX:
        // Rings and lists select by item label here, not by value.
        for (std::size_t i = 0; i < c->items.size(); ++i)
            if (c->items[i].first == value) {
                c->index = static_cast<int>(i);
                RefreshDisplay(c);
                return 0;
            }
        return UIE_BAD_VALUE;
    default: {
        double v;
        // Other kinds parse the string as a number, hex for a hex integer control, and store it by
        // kind.
        if (!ParseShown(c, Q(value), &v))
            return UIE_BAD_VALUE;
        return SetValueNumber(c, v);
    }
    }
}

int GetCtrlVal(int panel, int control, double *value)
{
    Ctrl *c = FindCtrl(panel, control);
    if (!c)
        return FindPanel(panel) ? UIE_BAD_CONTROL : UIE_BAD_PANEL;
    if (!value)
        return UIE_BAD_VALUE;
    return GetValueNumber(c, value);
}

int GetCtrlVal(int panel, int control, int *value)
{
    double v = 0;
    int r = GetCtrlVal(panel, control, &v);
    if (r == 0 && value)
        *value = static_cast<int>(std::llround(v));
    return r;
}

int GetCtrlVal(int panel, int control, unsigned *value)
{
    double v = 0;
    int r = GetCtrlVal(panel, control, &v);
    if (r == 0 && value)
        *value = static_cast<unsigned>(std::llround(v));
    return r;
}

int GetCtrlVal(int panel, int control, std::string *value)
{
    Ctrl *c = FindCtrl(panel, control);
    if (!c)
        return FindPanel(panel) ? UIE_BAD_CONTROL : UIE_BAD_PANEL;
    if (!value)
        return UIE_BAD_VALUE;
    switch (c->kind) {
    case CTRL_STRING:
    case CTRL_TEXT_MSG:
        // A string field is read from its widget when there is one, so text typed but not yet
        // committed is included.
        if (c->kind == CTRL_STRING && c->w)
            *value = static_cast<QLineEdit *>(c->w.data())->text().toStdString();
        else
            *value = c->text;
        return 0;
    case CTRL_COMMAND_BUTTON: *value = c->labelText; return 0;
    case CTRL_TEXT_BOX: {
        value->clear();
        for (std::size_t i = 0; i < c->lines.size(); ++i) {
            if (i)
                *value += '\n';
            *value += c->lines[i];
        }
        return 0;
    }
    case CTRL_RING:
    case CTRL_LIST_BOX:
        if (c->index < 0 || c->index >= static_cast<int>(c->items.size()))
            return UIE_BAD_VALUE;
        *value = c->items[c->index].first;
        return 0;
    default: {
        double v;
        int r = GetValueNumber(c, &v);
        if (r)
            return r;
        *value = FormatNumber(c).toStdString();
        return 0;
    }
    }
}

int GetCtrlVal(int panel, int control, char *value, std::size_t capacity)
{
    std::string s;
    int r = GetCtrlVal(panel, control, &s);
    if (r)
        return r;
    return CopyString(s, value, capacity);
}

// ---------------------------------------------------------------------------------------------
namespace {

bool IsGraph(const Ctrl *c) { return c->kind == CTRL_GRAPH || c->kind == CTRL_DIGITAL_GRAPH; }

// Sets a numeric attribute. Geometry, visibility, dimming, label visibility, value and cursor are
// handled for every kind. Other attributes go to uikit_graph for graph kinds, and isInt picks the
// int or the double overload there. Everything else is handled below, by kind.
int SetAttrNumber(Ctrl *c, int attribute, double v, bool isInt)
{
    // Truncates toward zero. The int-valued attributes below use iv, and the value, range,
    // increment and interval use v.
    int iv = static_cast<int>(v);
    switch (attribute) {
    case ATTR_TOP: c->top = iv; ApplyGeometry(c); return 0;
    case ATTR_LEFT: c->left = iv; ApplyGeometry(c); return 0;
    case ATTR_WIDTH: if (iv < 0) return UIE_BAD_VALUE; c->width = iv; ApplyGeometry(c); return 0;
    case ATTR_HEIGHT: if (iv < 0) return UIE_BAD_VALUE; c->height = iv; ApplyGeometry(c); return 0;
    case ATTR_VISIBLE:
        c->visible = iv != 0;
        ApplyGeometry(c);
        return 0;
    case ATTR_DIMMED:
        c->dimmed = iv != 0;
        if (c->w)
            c->w->setEnabled(!c->dimmed);
        if (c->label)
            c->label->setEnabled(!c->dimmed);
        return 0;
    case ATTR_LABEL_VISIBLE: c->labelVisible = iv != 0; ApplyGeometry(c); return 0;
    case ATTR_CTRL_VAL: return SetValueNumber(c, v);
    case ATTR_MOUSE_CURSOR:
        c->mouseCursor = iv;
        if (c->w) {
            if (iv == VAL_DEFAULT_CURSOR)
                c->w->unsetCursor();
            else
                c->w->setCursor(iv == VAL_HOUR_GLASS_CURSOR ? Qt::WaitCursor
                                : iv == VAL_CROSS_HAIR_CURSOR ? Qt::CrossCursor
                                : iv == VAL_POINTING_FINGER_CURSOR ? Qt::PointingHandCursor : Qt::ArrowCursor);
        }
        return 0;
    default: break;
    }
    if (IsGraph(c))
        return isInt ? uikit_graph::SetGraphAttribute(c->w, attribute, iv)
                     : uikit_graph::SetGraphAttribute(c->w, attribute, v);
    switch (attribute) {
    case ATTR_TEXT_COLOR: c->textColor = iv; ApplyColors(c); return 0;
    case ATTR_BACKCOLOR:
    case ATTR_TEXT_BGCOLOR:
        c->bgColor = iv;
        ApplyColors(c);
        return 0;
    case ATTR_FRAME_COLOR: c->frameColor = iv; return 0;
    case ATTR_ON_COLOR: c->onColor = iv; RefreshDisplay(c); return 0;
    case ATTR_OFF_COLOR: c->offColor = iv; RefreshDisplay(c); return 0;
    case ATTR_COLOR_VALUE:
        if (c->kind != CTRL_COLOR_NUMERIC)
            return UIE_BAD_ATTRIBUTE;
        return SetValueNumber(c, v);
    // Any non-zero mode is stored as 1, and ApplyMode treats only 0 as read-only.
    case ATTR_CTRL_MODE: c->mode = iv != 0; ApplyMode(c); return 0;
    case ATTR_TEXT_JUSTIFY: c->justify = iv; ApplyJustify(c); return 0;
    case ATTR_MAX_ENTRY_LENGTH:
        c->maxLen = iv;
        if (auto *le = dynamic_cast<QLineEdit *>(c->w.data()))
            le->setMaxLength(iv > 0 ? iv : 32767);
        return 0;
    case ATTR_SHOW_INCDEC_ARROWS: c->showArrows = iv != 0; ApplyMode(c); return 0;
    case ATTR_MIN_VALUE:
    case ATTR_MAX_VALUE:
        if (!IsNumericKind(c->kind))
            return UIE_BAD_ATTRIBUTE;
        if (std::isnan(v))   // every comparison with NaN fails: values would no longer be clamped
            return UIE_BAD_VALUE;
        (attribute == ATTR_MIN_VALUE ? c->minV : c->maxV) = v;
        // Only the range kinds re-clamp their current value. For example, lowering the max of a
        // numeric to 5 while it holds 8 makes its value 5.
        if (c->kind == CTRL_NUMERIC || c->kind == CTRL_NUMERIC_INT || c->kind == CTRL_SLIDE)
            c->value = Clamp(c, c->value);
        RefreshDisplay(c);
        return 0;
    case ATTR_INCR_VALUE:
        if (!IsNumericKind(c->kind))
            return UIE_BAD_ATTRIBUTE;
        c->incr = v;
        RefreshDisplay(c);
        return 0;
    case ATTR_PRECISION:   // shown by floating-point numerics; kept for the other numeric kinds
        if (c->kind != CTRL_NUMERIC && c->kind != CTRL_NUMERIC_INT && c->kind != CTRL_SLIDE)
            return UIE_BAD_ATTRIBUTE;
        // This is the same range that FormatNumber clamps to.
        if (iv < 0 || iv > 15)
            return UIE_BAD_VALUE;
        c->precision = iv;
        RefreshDisplay(c);
        return 0;
    case ATTR_FORMAT:
        if (c->kind != CTRL_NUMERIC && c->kind != CTRL_NUMERIC_INT)
            return UIE_BAD_ATTRIBUTE;
        // The format must be a whole number, so 1.5 truncates to 1 but is refused because iv != v.
        if (!FormatFits(c->kind, iv) || iv != v)
            return UIE_BAD_VALUE;
        c->format = iv;
        RefreshDisplay(c);
        return 0;
    case ATTR_INTERVAL:
        if (c->kind != CTRL_TIMER)
            return UIE_BAD_ATTRIBUTE;
        // Seconds, converted to whole milliseconds for the timer: refuse what has no such
        // conversion (NaN, infinity, beyond the timer's range) and keep the running interval.
        if (!(v > 0) || !(v <= kMaxTimerIntervalSeconds))
            return UIE_BAD_VALUE;
        c->interval = v;
        c->nextDue = TestClockNow() + v;
        // Example: 0.25 s gives 250 ms. 0.0001 s rounds to 0 ms, and the timer then gets 1 ms.
        c->timer->setInterval(std::max(1, static_cast<int>(std::lround(v * 1000))));
        return 0;
    case ATTR_ENABLED:
        if (c->kind != CTRL_TIMER)
            return UIE_BAD_ATTRIBUTE;
        c->enabled = iv != 0;
        // Enabling or disabling a timer always restarts its due time a full interval from now.
        c->nextDue = TestClockNow() + c->interval;
        if (c->enabled)
            c->timer->start();
        else
            c->timer->stop();
        return 0;
    case ATTR_TABLE_NUM_ROWS:
    case ATTR_TABLE_NUM_COLUMNS:
        if (auto *tb = dynamic_cast<QTableWidget *>(c->w.data())) {
            if (iv < 0)
                return UIE_BAD_VALUE;
            // The table is resized with its signals blocked, so the change is not reported as an
            // edit. A negative count is refused.
            QSignalBlocker b(tb);
            if (attribute == ATTR_TABLE_NUM_ROWS)
                tb->setRowCount(iv);
            else
                tb->setColumnCount(iv);
            return 0;
        }
        return UIE_BAD_ATTRIBUTE;
    case ATTR_ZPLANE_POSITION:
        // Position 0 raises the widget to the top. Any other value is accepted and does nothing.
        if (c->w && iv == 0)
            c->w->raise();
        return 0;
    default: return UIE_BAD_ATTRIBUTE;
    }
}

// Reads attributes in the same three steps as SetAttrNumber: common attributes, then graph
// attributes through uikit_graph, then attributes by kind. Booleans read back as 0 or 1.
int GetAttrNumber(Ctrl *c, int attribute, double *out, bool isInt)
{
    switch (attribute) {
    case ATTR_TOP: *out = c->top; return 0;
    case ATTR_LEFT: *out = c->left; return 0;
    case ATTR_WIDTH: *out = c->width; return 0;
    case ATTR_HEIGHT: *out = c->height; return 0;
    case ATTR_VISIBLE: *out = c->visible; return 0;
    case ATTR_DIMMED: *out = c->dimmed; return 0;
    case ATTR_LABEL_VISIBLE: *out = c->labelVisible; return 0;
    case ATTR_CTRL_VAL: return GetValueNumber(c, out);
    case ATTR_MOUSE_CURSOR: *out = c->mouseCursor; return 0;
    default: break;
    }
    if (IsGraph(c)) {
        if (isInt) {
            int v = 0;
            int r = uikit_graph::GetGraphAttribute(c->w, attribute, &v);
            *out = v;
            return r;
        }
        return uikit_graph::GetGraphAttribute(c->w, attribute, out);
    }
    switch (attribute) {
    case ATTR_TEXT_COLOR: *out = c->textColor; return 0;
    case ATTR_BACKCOLOR:
    case ATTR_TEXT_BGCOLOR: *out = c->bgColor; return 0;
    case ATTR_FRAME_COLOR: *out = c->frameColor; return 0;
    case ATTR_ON_COLOR: *out = c->onColor; return 0;
    case ATTR_OFF_COLOR: *out = c->offColor; return 0;
    case ATTR_COLOR_VALUE:
        if (c->kind != CTRL_COLOR_NUMERIC)
            return UIE_BAD_ATTRIBUTE;
        *out = c->value;
        return 0;
    case ATTR_CTRL_MODE: *out = c->mode; return 0;
    case ATTR_TEXT_JUSTIFY: *out = c->justify; return 0;
    case ATTR_MAX_ENTRY_LENGTH: *out = c->maxLen; return 0;
    case ATTR_SHOW_INCDEC_ARROWS: *out = c->showArrows; return 0;
    case ATTR_MIN_VALUE: if (!IsNumericKind(c->kind)) return UIE_BAD_ATTRIBUTE; *out = c->minV; return 0;
    case ATTR_MAX_VALUE: if (!IsNumericKind(c->kind)) return UIE_BAD_ATTRIBUTE; *out = c->maxV; return 0;
    case ATTR_INCR_VALUE: if (!IsNumericKind(c->kind)) return UIE_BAD_ATTRIBUTE; *out = c->incr; return 0;
    case ATTR_PRECISION:
        if (c->kind != CTRL_NUMERIC && c->kind != CTRL_NUMERIC_INT && c->kind != CTRL_SLIDE)
            return UIE_BAD_ATTRIBUTE;
        *out = c->precision;
        return 0;
    case ATTR_FORMAT:
        if (c->kind != CTRL_NUMERIC && c->kind != CTRL_NUMERIC_INT)
            return UIE_BAD_ATTRIBUTE;
        *out = c->format;
        return 0;
    case ATTR_INTERVAL: if (c->kind != CTRL_TIMER) return UIE_BAD_ATTRIBUTE; *out = c->interval; return 0;
    case ATTR_ENABLED: if (c->kind != CTRL_TIMER) return UIE_BAD_ATTRIBUTE; *out = c->enabled; return 0;
    case ATTR_TOTAL_LINES:
        if (c->kind != CTRL_TEXT_BOX)
            return UIE_BAD_ATTRIBUTE;
        *out = static_cast<double>(c->lines.size());
        return 0;
    case ATTR_TABLE_NUM_ROWS:
    case ATTR_TABLE_NUM_COLUMNS:
        if (auto *tb = dynamic_cast<QTableWidget *>(c->w.data())) {
            *out = attribute == ATTR_TABLE_NUM_ROWS ? tb->rowCount() : tb->columnCount();
            return 0;
        }
        return UIE_BAD_ATTRIBUTE;
    default: return UIE_BAD_ATTRIBUTE;
    }
}

// Sets *status to 0 when the control is found. Otherwise it sets UIE_BAD_CONTROL or UIE_BAD_PANEL,
// and returns nullptr.
Ctrl *Lookup(int panel, int control, int *status)
{
    Ctrl *c = FindCtrl(panel, control);
    *status = c ? 0 : FindPanel(panel) ? UIE_BAD_CONTROL : UIE_BAD_PANEL;
    return c;
}

}  // namespace

int SetCtrlAttribute(int panel, int control, int attribute, int value)
{
    int st;
    Ctrl *c = Lookup(panel, control, &st);
    // An int is passed as a double with isInt true, so graph attributes still get their int
    // overload.
    return c ? SetAttrNumber(c, attribute, value, true) : st;
}

int SetCtrlAttribute(int panel, int control, int attribute, double value)
{
    int st;
    Ctrl *c = Lookup(panel, control, &st);
    return c ? SetAttrNumber(c, attribute, value, false) : st;
}

// Sets the string attributes: label text, value and tooltip. A null string is refused before the
// attribute is checked.
int SetCtrlAttribute(int panel, int control, int attribute, const char *value)
{
    int st;
    Ctrl *c = Lookup(panel, control, &st);
    if (!c)
        return st;
    if (!value)
        return UIE_BAD_VALUE;
    switch (attribute) {
    case ATTR_LABEL_TEXT:
        if (c->kind == CTRL_TEXT_MSG) {   // the label of a text message is its text
            c->text = value;
            RefreshDisplay(c);
        }
        c->labelText = value;
        if (c->label) {
            c->label->setText(Q(c->labelText));
            ApplyGeometry(c);
        }
        // A button's caption comes from labelText through Caption, so the button is redrawn when
        // it changes.
        if (c->kind == CTRL_COMMAND_BUTTON || c->kind == CTRL_TOGGLE_BUTTON || c->kind == CTRL_PICTURE_BUTTON)
            RefreshDisplay(c);
        return 0;
    case ATTR_CTRL_VAL: return SetCtrlVal(panel, control, value);
    case ATTR_TOOLTIP_TEXT:
        c->tooltip = value;
        if (c->w)
            c->w->setToolTip(Q(c->tooltip));
        return 0;
    default: return UIE_BAD_ATTRIBUTE;
    }
}

int SetCtrlAttribute(int panel, int control, int attribute, void *value)
{
    int st;
    Ctrl *c = Lookup(panel, control, &st);
    if (!c)
        return st;
    // A void pointer can set only the callback data.
    if (attribute != ATTR_CALLBACK_DATA)
        return UIE_BAD_ATTRIBUTE;
    c->cbData = value;
    return 0;
}

int GetCtrlAttribute(int panel, int control, int attribute, int *value)
{
    int st;
    Ctrl *c = Lookup(panel, control, &st);
    if (!c)
        return st;
    if (!value)
        return UIE_BAD_VALUE;
    double v = 0;
    int r = GetAttrNumber(c, attribute, &v, true);
    // Rounded to the nearest whole number, the same way GetCtrlVal does.
    if (r == 0)
        *value = static_cast<int>(std::llround(v));
    return r;
}

int GetCtrlAttribute(int panel, int control, int attribute, double *value)
{
    int st;
    Ctrl *c = Lookup(panel, control, &st);
    if (!c)
        return st;
    if (!value)
        return UIE_BAD_VALUE;
    return GetAttrNumber(c, attribute, value, false);
}

int GetCtrlAttribute(int panel, int control, int attribute, char *value, std::size_t capacity)
{
    int st;
    Ctrl *c = Lookup(panel, control, &st);
    if (!c)
        return st;
    switch (attribute) {
    // A text message's label is its text, which matches how ATTR_LABEL_TEXT sets it.
    case ATTR_LABEL_TEXT: return CopyString(c->kind == CTRL_TEXT_MSG ? c->text : c->labelText, value, capacity);
    case ATTR_CTRL_VAL: return GetCtrlVal(panel, control, value, capacity);
    case ATTR_TOOLTIP_TEXT: return CopyString(c->tooltip, value, capacity);
    default: return UIE_BAD_ATTRIBUTE;
    }
}

int GetCtrlAttribute(int panel, int control, int attribute, void **value)
{
    int st;
    Ctrl *c = Lookup(panel, control, &st);
    if (!c)
        return st;
    if (attribute != ATTR_CALLBACK_DATA || !value)
        return UIE_BAD_ATTRIBUTE;
    *value = c->cbData;
    return 0;
}

int InstallCtrlCallback(int panel, int control, CtrlCallbackPtr fn, void *callbackData)
{
    int st;
    Ctrl *c = Lookup(panel, control, &st);
    if (!c)
        return st;
    // Replaces the callback and its data together, so data left over from an earlier
    // ATTR_CALLBACK_DATA is overwritten.
    c->cb = fn;
    c->cbData = callbackData;
    return 0;
}

namespace {

// Builds a definition from a live record for AddCtrlFromDef. The string pointers in d point into
// c's own strings, so d is valid only while c lives and those strings stay unchanged. The id,
// callback and image are left empty.
void FillDefFrom(const Ctrl *c, CtrlDef &d, const char *label)
{
    d.id = 0;
    d.kind = c->kind;
    d.constName = c->constName.c_str();
    d.label = label ? label : c->labelText.c_str();
    d.top = c->top;
    d.left = c->left;
    d.width = c->width;
    d.height = c->height;
    d.callback = nullptr;
    d.value = c->value;
    d.minValue = c->minV;
    d.maxValue = c->maxV;
    d.increment = c->incr;
    d.precision = c->precision;
    d.format = c->format;
    // A toggle button whose widget is not a QCheckBox gets " " when its text is empty. Other kinds
    // pass nullptr for empty text.
    d.text = (c->kind == CTRL_TOGGLE_BUTTON && c->w && dynamic_cast<QCheckBox *>(c->w.data()) == nullptr)
                 ? (c->text.empty() ? " " : c->text.c_str())
                 : (c->text.empty() ? nullptr : c->text.c_str());
    d.visible = c->visible;
    d.dimmed = c->dimmed;
    d.mode = c->mode;
    d.textColor = c->textColor;
    d.bgColor = c->bgColor;
    d.image = nullptr;
    for (auto &col : c->columns)
        d.columns.push_back(col.c_str());
    d.rows = c->rows;
    d.cellRanges = c->cellRanges;
    d.interval = c->interval;
    d.enabled = c->enabled;
    d.toggle = c->toggle;
}

}  // namespace

// Copies a control onto destPanel at top and left, with a new label when one is given. It returns
// the new control's id, or an error code if either lookup fails.
int DuplicateCtrl(int sourcePanel, int sourceControl, int destPanel, const char *label, int top, int left)
{
    int st;
    Ctrl *src = Lookup(sourcePanel, sourceControl, &st);
    if (!src)
        return st;
    Panel *dest = FindPanel(destPanel);
    if (!dest)
        return UIE_BAD_PANEL;
    CtrlDef d{};
    FillDefFrom(src, d, label);
    d.top = top;
    d.left = left;
    // The new id is the destination panel's next control id. The graph path advances that counter
    // itself.
    int id = dest->nextCtrlId;
    Ctrl *c;
    if (IsGraph(src)) {
        // The graph module copies plots and cursors; the core record is built around its widget.
        auto rec = std::make_unique<Ctrl>();
        c = rec.get();
        c->id = id;
        c->kind = src->kind;
        c->panel = dest;
        dest->ctrls.emplace(id, std::move(rec));
        dest->order.push_back(id);
        dest->nextCtrlId = id + 1;
        c->constName = src->constName;
        c->labelText = label ? label : src->labelText;
        c->top = top;
        c->left = left;
        c->width = src->width;
        c->height = src->height;
        c->visible = src->visible;
        c->dimmed = src->dimmed;
        c->w = uikit_graph::CloneGraphWidget(src->w, destPanel, id, dest->client);
        if (c->w) {
            c->w->setProperty("uikit_ctrl", id);
            c->w->setProperty("uikit_panel", destPanel);
        }
        ApplyGeometry(c);
    } else {
        c = AddCtrlFromDef(dest, d, id);
        // src is fetched again by its ids after the add, instead of keeping the pointer from
        // before. The state below is then copied because the definition does not carry it.
        src = FindCtrl(sourcePanel, sourceControl);
        c->items = src->items;
        c->index = src->index;
        c->lines = src->lines;
        c->image = src->image;
        c->imageName = src->imageName;
        c->onColor = src->onColor;
        c->offColor = src->offColor;
        c->frameColor = src->frameColor;
        c->justify = src->justify;
        c->showArrows = src->showArrows;
        c->labelVisible = src->labelVisible;
        c->maxLen = src->maxLen;
        ApplyMode(c);
        ApplyJustify(c);
        RefreshDisplay(c);
        ApplyGeometry(c);
    }
    // The callback and its data are copied in both paths. The tooltip is copied only when the
    // source has one.
    c->cb = src->cb;
    c->cbData = src->cbData;
    if (!src->tooltip.empty()) {
        c->tooltip = src->tooltip;
        if (c->w)
            c->w->setToolTip(Q(c->tooltip));
    }
    return id;
}

// Removes a control along with its timer, its tab sheets, its widget and its label, then drops its
// record from the panel.
int DiscardCtrl(int panel, int control)
{
    int st;
    Ctrl *c = Lookup(panel, control, &st);
    if (!c)
        return st;
    if (c->timer) {
        c->timer->stop();
        c->timer->deleteLater();
    }
    // Sheets of a tab control go with it.
    Panel *p = c->panel;
    // The sheet panels are gathered first and discarded afterwards, so no discard runs while
    // p->children is being walked.
    std::vector<int> sheets;
    for (int k : p->children)
        if (Panel *kp = FindPanel(k); kp && kp->tabOwnerCtrl == control && kp->tabOwnerPanel == panel)
            sheets.push_back(k);
    for (int k : sheets)
        DiscardSheetPanel(k);
    if (c->w) {
        // Widgets are hidden at once, but deleteLater frees them only when control returns to the
        // event loop.
        c->w->hide();
        c->w->deleteLater();
    }
    if (c->label) {
        c->label->hide();
        c->label->deleteLater();
    }
    if (p->activeCtrl == control)
        p->activeCtrl = 0;
    // Erasing the record frees it, so c must not be used after this line.
    std::erase(p->order, control);
    p->ctrls.erase(control);
    return 0;
}

// Makes a control of the given kind with a default size for that kind. Kinds not listed get 200 by
// 150. Returns the panel's next control id, which the new control takes.
int NewCtrl(int panel, CtrlKind kind, const char *label, int top, int left)
{
    Panel *p = FindPanel(panel);
    if (!p)
        return UIE_BAD_PANEL;
    CtrlDef d{};
    d.kind = kind;
    d.constName = "";
    d.label = label ? label : "";
    d.top = top;
    d.left = left;
    d.callback = nullptr;
    switch (kind) {
    case CTRL_NUMERIC: case CTRL_NUMERIC_INT: case CTRL_RING: case CTRL_COLOR_NUMERIC:
        d.width = 80; d.height = 20; break;
    case CTRL_STRING: d.width = 120; d.height = 20; break;
    case CTRL_COMMAND_BUTTON: case CTRL_TOGGLE_BUTTON: d.width = 80; d.height = 24; break;
    case CTRL_PICTURE_BUTTON: case CTRL_PICTURE: d.width = 24; d.height = 24; break;
    case CTRL_LED: d.width = 16; d.height = 16; break;
    case CTRL_TEXT_MSG: d.width = 80; d.height = 16; break;
    case CTRL_SLIDE: d.width = 120; d.height = 20; break;
    default: d.width = 200; d.height = 150; break;
    }
    if (kind == CTRL_TOGGLE_BUTTON)
        d.text = nullptr;
    int id = p->nextCtrlId;
    AddCtrlFromDef(p, d, id);
    return id;
}

int SetActiveCtrl(int panel, int control)
{
    int st;
    Ctrl *c = Lookup(panel, control, &st);
    if (!c)
        return st;
    // The active control is recorded even when the control has no widget to take focus.
    c->panel->activeCtrl = control;
    if (c->w)
        c->w->setFocus(Qt::OtherFocusReason);
    return 0;
}

int GetActiveCtrl(int panel)
{
    Panel *p = FindPanel(panel);
    if (!p)
        return UIE_BAD_PANEL;
    // A focused widget that belongs to a control on this panel wins over the recorded active
    // control.
    if (QWidget *f = QApplication::focusWidget())
        if (Ctrl *c = CtrlOfWidget(f); c && c->panel == p)
            return c->id;
    return p->activeCtrl;
}

// Restores a control's default. Text kinds get defText, and numeric kinds get defValue through
// SetValueNumber, so it is clamped. Other kinds are left as they are and return 0.
int DefaultCtrl(int panel, int control)
{
    int st;
    Ctrl *c = Lookup(panel, control, &st);
    if (!c)
        return st;
    switch (c->kind) {
    case CTRL_STRING:
    case CTRL_TEXT_MSG: return SetCtrlVal(panel, control, c->defText.c_str());
    case CTRL_TEXT_BOX: return SetCtrlVal(panel, control, c->defText.c_str());
    case CTRL_RING:
    case CTRL_LIST_BOX:
        // Selects the first item whose value equals defValue. Otherwise it selects the first item,
        // or nothing (-1) when the list is empty.
        c->index = c->items.empty() ? -1 : 0;
        for (std::size_t i = 0; i < c->items.size(); ++i)
            if (c->items[i].second == c->defValue) {
                c->index = static_cast<int>(i);
                break;
            }
        RefreshDisplay(c);
        return 0;
    default:
        if (IsNumericKind(c->kind))
            return SetValueNumber(c, c->defValue);
        return 0;
    }
}

QWidget *CtrlWidget(int panel, int control)
{
    Ctrl *c = FindCtrl(panel, control);
    // Returns nullptr both for an unknown control and for a control without a widget.
    return c ? c->w.data() : nullptr;
}

int OperateCtrl(int panel, int control, double value)
{
    int st;
    Ctrl *c = Lookup(panel, control, &st);
    if (!c)
        return st;
    // An operator action is refused when UnreachableCtrl gives a reason, such as a control the
    // operator could not reach.
    std::string why = UnreachableCtrl(c, EVENT_COMMIT);
    if (!why.empty())
        return RefuseUnreachable(why);
    if (c->kind == CTRL_COMMAND_BUTTON || (c->kind == CTRL_PICTURE_BUTTON && !c->toggle)) {
        FireCtrl(c, EVENT_COMMIT, 0, 0);   // a click: nothing to set
        return 0;
    }
    int r = SetValueNumber(c, value);
    if (r)
        return r;
    // VAL_CHANGED is always fired, even when the value was already the one set.
    FireChangeCommit(c, true);
    return 0;
}

int OperateCtrl(int panel, int control, const char *value)
{
    int st;
    Ctrl *c = Lookup(panel, control, &st);
    if (!c)
        return st;
    std::string why = UnreachableCtrl(c, EVENT_COMMIT);
    if (!why.empty())
        return RefuseUnreachable(why);
    int r = SetCtrlVal(panel, control, value);
    if (r)
        return r;
    // The record is looked up again after SetCtrlVal before the events are fired.
    c = FindCtrl(panel, control);
    FireChangeCommit(c, true);
    return 0;
}

int SendCtrlEvent(int panel, int control, int event, int eventData1, int eventData2)
{
    int st;
    Ctrl *c = Lookup(panel, control, &st);
    if (!c)
        return st;
    std::string why = UnreachableCtrl(c, event);
    if (!why.empty())
        return RefuseUnreachable(why);
    // Fires any event with its two data values after the same reachability check, and returns
    // FireCtrl's result.
    return FireCtrl(c, event, eventData1, eventData2);
}
