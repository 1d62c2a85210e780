// uikit: display formats of numerics, tooltips of controls, the help viewer, and the position
// clicks report when they land on a widget inside a control.
#include "uikit/uikit.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QObject>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks how uikit numeric controls show and read values in each display format, how control
// tooltips are kept, where a click on a numeric's inner editor is reported, and how help files are
// opened. The panel comes from an in-memory resource with seven controls, one of them an integer
// control given a format its kind cannot show. SetUp registers the Record callback and the
// resource, loads the panel, then clears g_seen, so tests see only the events they cause; TearDown
// discards the panel. The help test sends file URLs to a catcher object and checks that no popup
// was asked for.
enum { P_FMT = 1 };
// Ids shared by the panel definition below and every call that addresses a control; C_INT_SCI is
// the only control defined without a callback, so it never adds to g_seen.
enum { C_SEC = 2, C_HZ = 3, C_HEX = 4, C_FLOAT = 5, C_INT = 6, C_STR = 7, C_INT_SCI = 8 };

// One logged callback call; in the click test d1 carries the panel y and d2 the panel x.
struct Seen {
    int control, event, d1, d2;
};
// Global because Record is a plain function with nothing captured; it only grows until a test or
// SetUp clears it.
std::vector<Seen> g_seen;

// Ignores the panel and callback data and logs control, event and both event data values,
// returning 0 for every event.
int Record(int, int control, int event, void *, int d1, int d2)
{
    g_seen.push_back({control, event, d1, d2});
    return 0;
}

const Resource &FormatResource()
{
    // Built once on first call and returned by reference, so the address handed to
    // RegisterResource stays valid for every test. C_SEC's range is 0..1 with a 0.8e-9 step,
    // matching the 0.8 ns multiples in the first test; C_FLOAT gives no format, so it takes its
    // kind's default.
    static const Resource res{
        "format_test.uir",
        {PanelDef{P_FMT, "FMT", "Форматы", 100, 100, 400, 300, nullptr,
                  {
                      CtrlDef{.id = C_SEC, .kind = CTRL_NUMERIC, .constName = "SEC", .label = "T, с", .top = 30,
                              .left = 20, .width = 120, .height = 20, .callback = "FormatRecord", .value = 819.2e-9,
                              .minValue = 0, .maxValue = 1, .increment = 0.8e-9, .precision = 1,
                              .format = VAL_ENGINEERING_FORMAT},
                      CtrlDef{.id = C_HZ, .kind = CTRL_NUMERIC, .constName = "HZ", .label = "F, Гц", .top = 70,
                              .left = 20, .width = 120, .height = 20, .callback = "FormatRecord", .value = 1.25e9,
                              .minValue = 0, .maxValue = 1e10, .increment = 1, .precision = 2,
                              .format = VAL_SCIENTIFIC_FORMAT},
                      CtrlDef{.id = C_HEX, .kind = CTRL_NUMERIC_INT, .constName = "HEX", .label = "", .top = 110,
                              .left = 20, .width = 120, .height = 20, .callback = "FormatRecord", .value = 255,
                              .minValue = -100000, .maxValue = 100000000, .format = VAL_HEX_FORMAT},
                      CtrlDef{.id = C_FLOAT, .kind = CTRL_NUMERIC, .constName = "FLOAT", .label = "", .top = 150,
                              .left = 20, .width = 120, .height = 20, .callback = "FormatRecord", .value = 0.5},
                      CtrlDef{.id = C_INT, .kind = CTRL_NUMERIC_INT, .constName = "INT", .label = "", .top = 190,
                              .left = 20, .width = 120, .height = 20, .callback = "FormatRecord", .value = 1024,
                              .minValue = 0, .maxValue = 5000009},
                      CtrlDef{.id = C_STR, .kind = CTRL_STRING, .constName = "STR", .label = "", .top = 230,
                              .left = 20, .width = 120, .height = 20, .callback = "FormatRecord"},
                      // A format the kind cannot show: the kind's default stays.
                      CtrlDef{.id = C_INT_SCI, .kind = CTRL_NUMERIC_INT, .constName = "INT_SCI", .label = "",
                              .top = 260, .left = 20, .width = 120, .height = 20, .callback = nullptr, .value = 7,
                              .minValue = 0, .maxValue = 100, .format = VAL_SCIENTIFIC_FORMAT},
                  }}},
        {}};
    return res;
}

class Format : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The definitions name their callback "FormatRecord", so that name is registered before
        // the panel is loaded.
        RegisterCtrlCallback("FormatRecord", Record);
        RegisterResource(&FormatResource());
        panel = LoadPanel(0, "format_test.uir", P_FMT);
        ASSERT_GT(panel, 0);
        // Cleared after loading, so any events raised while the panel was built are not counted.
        g_seen.clear();
    }
    void TearDown() override
    {
        DiscardPanel(panel);
        // Lets pending events run so the discarded panel is handled before the next test loads a
        // fresh one.
        ProcessSystemEvents();
    }
    std::string Shown(int control)
    {
        // The cast gives null for a control whose widget is not a spin box, such as the string
        // control; "<no box>" then makes the comparison fail instead of crashing.
        auto *box = qobject_cast<QAbstractSpinBox *>(CtrlWidget(panel, control));
        return box ? box->text().toStdString() : std::string("<no box>");
    }
    // The first QLineEdit inside the control's widget, the editor that takes keys and mouse
    // presses.
    QLineEdit *Edit(int control) { return CtrlWidget(panel, control)->findChild<QLineEdit *>(); }
    // Selecting all first makes the typed text replace the shown text instead of being inserted
    // into it; Return then commits it.
    void Type(int control, const char *text)
    {
        QLineEdit *edit = Edit(control);
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    int panel = 0;
};

}  // namespace

// Expected texts worked out by hand: the value written as mantissa x 10^exponent, the
// mantissa rounded once at the last digit shown.
TEST_F(Format, FloatingValuesShowInTheirFormatAndKeepFullPrecision)
{
    struct Case {
        int format;
        int precision;
        double value;
        const char *shown;
    };
    // Worked case: 999.96e-9 at precision 1 rounds its mantissa 999.96 to 1000.0, which is no
    // longer below 1000, so the exponent steps from -9 to -6 and shows 1.0E-6; 99.996e-9 at
    // precision 2 rounds to 100.00, still below 1000, so it stays at E-9. 12345 at precision 0 is
    // 12.345E3, shown as 12E3.
    const Case cases[] = {
        {VAL_ENGINEERING_FORMAT, 1, 819.2e-9, "819.2E-9"},
        {VAL_ENGINEERING_FORMAT, 1, 8.19234567e-7, "819.2E-9"},
        {VAL_ENGINEERING_FORMAT, 4, 1.6384e-6, "1.6384E-6"},        // 2048 x 0.8 ns
        {VAL_ENGINEERING_FORMAT, 7, 4.0000008e-3, "4.0000008E-3"},  // 5,000,001 x 0.8 ns
        {VAL_ENGINEERING_FORMAT, 1, 999.96e-9, "1.0E-6"},           // rounding moves to the next thousand
        {VAL_ENGINEERING_FORMAT, 2, 99.996e-9, "100.00E-9"},        // rounding adds a digit, same thousand
        {VAL_ENGINEERING_FORMAT, 1, 0.0, "0.0E0"},
        {VAL_ENGINEERING_FORMAT, 1, -819.2e-9, "-819.2E-9"},
        {VAL_ENGINEERING_FORMAT, 4, 1220703.125, "1.2207E6"},
        {VAL_ENGINEERING_FORMAT, 4, 5e8, "500.0000E6"},
        {VAL_ENGINEERING_FORMAT, 2, 1.0, "1.00E0"},
        {VAL_ENGINEERING_FORMAT, 0, 12345.0, "12E3"},
        {VAL_ENGINEERING_FORMAT, 3, 0.05, "50.000E-3"},
        {VAL_SCIENTIFIC_FORMAT, 3, 8.192e-7, "8.192E-7"},
        {VAL_SCIENTIFIC_FORMAT, 1, 819.2e-9, "8.2E-7"},
        {VAL_SCIENTIFIC_FORMAT, 2, 1.25e9, "1.25E9"},
        {VAL_SCIENTIFIC_FORMAT, 2, 0.0, "0.00E0"},
        {VAL_SCIENTIFIC_FORMAT, 1, -0.0123, "-1.2E-2"},
        {VAL_SCIENTIFIC_FORMAT, 1, 9.96, "1.0E1"},
        {VAL_FLOATING_PT_FORMAT, 10, 819.2e-9, "0.0000008192"},
    };
    for (const Case &c : cases) {
        // Labels any failure inside this iteration with the expected text.
        SCOPED_TRACE(c.shown);
        ASSERT_EQ(SetCtrlAttribute(panel, C_SEC, ATTR_FORMAT, c.format), 0);
        // Widens the range so that every case value, from -819.2e-9 to 5e8, lies inside it; the
        // definition gives 0..1.
        ASSERT_EQ(SetCtrlAttribute(panel, C_SEC, ATTR_MIN_VALUE, -1e12), 0);
        ASSERT_EQ(SetCtrlAttribute(panel, C_SEC, ATTR_MAX_VALUE, 1e12), 0);
        ASSERT_EQ(SetCtrlAttribute(panel, C_SEC, ATTR_PRECISION, c.precision), 0);
        ASSERT_EQ(SetCtrlVal(panel, C_SEC, c.value), 0);
        // The widget text, the text read back and the double read back are compared, so rounding
        // must touch only the display: 8.19234567e-7 shows 819.2E-9 yet reads back exactly.
        EXPECT_EQ(Shown(C_SEC), c.shown);
        std::string text;
        GetCtrlVal(panel, C_SEC, &text);
        EXPECT_EQ(text, c.shown);
        double back = 0;
        GetCtrlVal(panel, C_SEC, &back);
        EXPECT_EQ(back, c.value);
    }
}

TEST_F(Format, DefinitionsGiveTheFormatAndCopiesKeepIt)
{
    // SetUp reloads the panel, so these are the texts produced by the definitions alone, untouched
    // by the other tests.
    EXPECT_EQ(Shown(C_SEC), "819.2E-9");
    EXPECT_EQ(Shown(C_HZ), "1.25E9");
    EXPECT_EQ(Shown(C_HEX), "FF");
    EXPECT_EQ(Shown(C_FLOAT), "0.500");
    EXPECT_EQ(Shown(C_INT), "1024");
    // Shows plain decimal: the scientific format in its definition was not taken.
    EXPECT_EQ(Shown(C_INT_SCI), "7");
    struct Case {
        int control, format;
    } cases[] = {{C_SEC, VAL_ENGINEERING_FORMAT}, {C_HZ, VAL_SCIENTIFIC_FORMAT}, {C_HEX, VAL_HEX_FORMAT},
                 {C_FLOAT, VAL_FLOATING_PT_FORMAT}, {C_INT, VAL_DECIMAL_FORMAT}, {C_INT_SCI, VAL_DECIMAL_FORMAT}};
    // C_FLOAT reports floating point though its definition names no format, and C_INT_SCI reports
    // decimal though its definition asked for scientific.
    for (const Case &c : cases) {
        int format = -1;
        EXPECT_EQ(GetCtrlAttribute(panel, c.control, ATTR_FORMAT, &format), 0);
        EXPECT_EQ(format, c.format) << c.control;
    }
    // A copy in the same panel shows the same text, so it carries the original's format as well as
    // its value.
    const int copy = DuplicateCtrl(panel, C_SEC, panel, "", 5, 200);
    ASSERT_GT(copy, 0);
    EXPECT_EQ(Shown(copy), "819.2E-9");
    const int hexCopy = DuplicateCtrl(panel, C_HEX, panel, "", 35, 200);
    EXPECT_EQ(Shown(hexCopy), "FF");
}

TEST_F(Format, FormatsAKindCannotShowAreRefused)
{
    // Integer controls refuse the three floating formats, floating controls refuse hex and
    // decimal, codes 99 and -1 are no format at all, and the string control has no format
    // attribute, hence a different error.
    struct Case {
        int control, format, status;
    } cases[] = {
        {C_FLOAT, VAL_HEX_FORMAT, UIE_BAD_VALUE},      {C_FLOAT, VAL_DECIMAL_FORMAT, UIE_BAD_VALUE},
        {C_INT, VAL_SCIENTIFIC_FORMAT, UIE_BAD_VALUE}, {C_INT, VAL_ENGINEERING_FORMAT, UIE_BAD_VALUE},
        {C_INT, VAL_FLOATING_PT_FORMAT, UIE_BAD_VALUE}, {C_FLOAT, 99, UIE_BAD_VALUE},
        {C_FLOAT, -1, UIE_BAD_VALUE},                  {C_STR, VAL_SCIENTIFIC_FORMAT, UIE_BAD_ATTRIBUTE},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SetCtrlAttribute(panel, c.control, ATTR_FORMAT, c.format), c.status) << c.control << " " << c.format;
    }
    EXPECT_EQ(Shown(C_FLOAT), "0.500");   // a refused format changes nothing
    EXPECT_EQ(Shown(C_INT), "1024");
    int format = 0;
    // Reading the attribute from the string control is refused the same way as setting it.
    EXPECT_EQ(GetCtrlAttribute(panel, C_STR, ATTR_FORMAT, &format), UIE_BAD_ATTRIBUTE);
}

// Typed text is read in any notation, whatever the user's locale, and the same text as shown
// keeps the stored value.
TEST_F(Format, TypedTextParsesBackIndependentOfTheLocale)
{
    // Shown so that the keys sent by Type reach a visible editor.
    DisplayPanel(panel);
    // The current default locale, restored at the end of the test.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));   // decimal comma
    struct Case {
        const char *typed;
        double value;
        const char *shown;
    };
    // Precision stays 1 from the definition, so typing 1.6384E-6 stores the full value but shows
    // 1.6E-6; a comma as the decimal mark is read as well.
    const Case cases[] = {
        {"819.2E-9", 819.2e-9, "819.2E-9"},
        {"8.192e-7", 819.2e-9, "819.2E-9"},
        {"0.0000008192", 819.2e-9, "819.2E-9"},
        {"1.6384E-6", 1.6384e-6, "1.6E-6"},
        {"819,2E-9", 819.2e-9, "819.2E-9"},
        {"4e-3", 4e-3, "4.0E-3"},
    };
    for (const Case &c : cases) {
        // Reset to 0.5 first, so text that fails to parse shows up as 0.5 rather than as the
        // previous case's value.
        SetCtrlVal(panel, C_SEC, 0.5);
        Type(C_SEC, c.typed);
        double v = 0;
        GetCtrlVal(panel, C_SEC, &v);
        EXPECT_EQ(v, c.value) << c.typed;
        EXPECT_EQ(Shown(C_SEC), c.shown) << c.typed;
    }
    // Enter on the shown (rounded) text keeps the full value and still commits.
    SetCtrlVal(panel, C_SEC, 8.19234567e-7);
    // Cleared so that back() below is the event of this Return alone.
    g_seen.clear();
    QTest::keyClick(Edit(C_SEC), Qt::Key_Return);
    double v = 0;
    GetCtrlVal(panel, C_SEC, &v);
    EXPECT_EQ(v, 8.19234567e-7);
    ASSERT_FALSE(g_seen.empty());
    EXPECT_EQ(g_seen.back().event, EVENT_COMMIT);
    // Text set by code goes through the same reading.
    EXPECT_EQ(SetCtrlVal(panel, C_SEC, "819.2E-9"), 0);
    GetCtrlVal(panel, C_SEC, &v);
    EXPECT_EQ(v, 819.2e-9);
    QLocale::setDefault(before);
}

TEST_F(Format, HexIntegersShowAndReadHexDigits)
{
    DisplayPanel(panel);
    struct Shows {
        int value;
        const char *shown;
    } shows[] = {{255, "FF"}, {0, "0"}, {-26, "-1A"}, {5000000, "4C4B40"}};
    for (const Shows &s : shows) {
        SetCtrlVal(panel, C_HEX, s.value);
        EXPECT_EQ(Shown(C_HEX), s.shown);
    }
    struct Typed {
        const char *typed;
        int value;
    } typed[] = {{"1F", 31}, {"0x1f", 31}, {"-0X10", -16}, {"ff", 255}, {"G1", 255}, {"", 255}, {"1.5", 255}};
    // Known starting value before the first typed text.
    SetCtrlVal(panel, C_HEX, 255);
    for (const Typed &t : typed) {
        Type(C_HEX, t.typed);
        int v = 0;
        GetCtrlVal(panel, C_HEX, &v);
        EXPECT_EQ(v, t.value) << t.typed;   // bad text leaves the last good value
    }
    // Switching back to decimal shows the same value in decimal and reads decimal digits.
    ASSERT_EQ(SetCtrlAttribute(panel, C_HEX, ATTR_FORMAT, VAL_DECIMAL_FORMAT), 0);
    // The value is kept across the format change; only its text changes.
    EXPECT_EQ(Shown(C_HEX), "255");
    Type(C_HEX, "10");
    int v = 0;
    GetCtrlVal(panel, C_HEX, &v);
    EXPECT_EQ(v, 10);
}

// ---------------------------------------------------------------------------------------------
TEST_F(Format, TooltipsOnPlainControls)
{
    struct Case {
        int control;
        const char *tip;
    } cases[] = {{C_SEC, "Длительность сигнала, с"}, {C_STR, "Text"}, {C_HEX, ""}};
    for (const Case &c : cases) {
        ASSERT_EQ(SetCtrlAttribute(panel, c.control, ATTR_TOOLTIP_TEXT, c.tip), 0);
        // Starts as "x" so an empty read-back proves the getter wrote the terminator.
        char back[64] = "x";
        ASSERT_EQ(GetCtrlAttribute(panel, c.control, ATTR_TOOLTIP_TEXT, back, sizeof back), 0);
        EXPECT_STREQ(back, c.tip);
        // The Qt widget itself gets the text, decoded from UTF-8.
        EXPECT_EQ(CtrlWidget(panel, c.control)->toolTip(), QString::fromUtf8(c.tip));
    }
    // A copy shows the tooltip of its original; changing one leaves the other.
    const int copy = DuplicateCtrl(panel, C_SEC, panel, "", 5, 200);
    EXPECT_EQ(CtrlWidget(panel, copy)->toolTip(), QString::fromUtf8("Длительность сигнала, с"));
    // Changing the copy's tooltip must leave the original's unchanged.
    SetCtrlAttribute(panel, copy, ATTR_TOOLTIP_TEXT, "copy");
    EXPECT_EQ(CtrlWidget(panel, C_SEC)->toolTip(), QString::fromUtf8("Длительность сигнала, с"));
    // Cleared tooltips show nothing.
    SetCtrlAttribute(panel, C_SEC, ATTR_TOOLTIP_TEXT, "");
    EXPECT_TRUE(CtrlWidget(panel, C_SEC)->toolTip().isEmpty());

    // 99 names no control on this panel.
    EXPECT_EQ(SetCtrlAttribute(panel, 99, ATTR_TOOLTIP_TEXT, "x"), UIE_BAD_CONTROL);
    // The cast selects the text overload, so a null text is refused as a bad value.
    EXPECT_EQ(SetCtrlAttribute(panel, C_SEC, ATTR_TOOLTIP_TEXT, static_cast<const char *>(nullptr)), UIE_BAD_VALUE);
    // Four bytes hold three characters and the terminator.
    char small[4];
    SetCtrlAttribute(panel, C_STR, ATTR_TOOLTIP_TEXT, "long tooltip");
    GetCtrlAttribute(panel, C_STR, ATTR_TOOLTIP_TEXT, small, sizeof small);
    EXPECT_EQ(std::string(small).size(), 3u);   // cut to fit, terminated
}

// ---------------------------------------------------------------------------------------------
// A press on the editor inside a numeric (where the operator's clicks land) reports the
// position in the panel, like a press on the control's own body.
TEST_F(Format, ClickOnTheEditorInsideANumericReportsThePanelPosition)
{
    DisplayPanel(panel);
    // The spin box and its inner editor; the press goes to the editor, not to the box.
    QWidget *box = CtrlWidget(panel, C_FLOAT);
    QLineEdit *edit = Edit(C_FLOAT);
    ASSERT_NE(edit, nullptr);
    const QPoint inBox(6, 4);
    // The point (6,4) in the box is converted into the editor's coordinates, so the press lands on
    // the same spot whatever the editor's offset inside the box.
    const QPoint inEdit = edit->mapFrom(box, inBox);
    QTest::mousePress(edit, Qt::LeftButton, Qt::NoModifier, inEdit);
    QTest::mouseRelease(edit, Qt::LeftButton, Qt::NoModifier, inEdit);
    // At least two events; only the first two are checked.
    ASSERT_GE(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[0].event, EVENT_LEFT_CLICK);
    EXPECT_EQ(g_seen[0].d1, 150 + 4);   // the control's top + y
    EXPECT_EQ(g_seen[0].d2, 20 + 6);    // the control's left + x
    EXPECT_EQ(g_seen[1].event, EVENT_LEFT_CLICK_UP);
    int x = 0, y = 0;
    // Only x and y are asked for, relative to the control; they come back as the point in the box,
    // not in the editor.
    GetRelativeMouseState(panel, C_FLOAT, &x, &y, nullptr, nullptr, nullptr);
    EXPECT_EQ(x, 6);
    EXPECT_EQ(y, 4);
}

// ---------------------------------------------------------------------------------------------
// Help: the file is looked for beside the program; the desktop's viewer is asked to open it.
// Tests stand in for the viewer with a handler of file URLs.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // URLs in the order they were opened.
    std::vector<QUrl> opened;
public slots:
    // Called through the slot name "Open" given to setUrlHandler, so the name must stay in step
    // with that string.
    void Open(const QUrl &url) { opened.push_back(url); }
};

TEST(Help, OpensAnExistingFileAndReportsAMissingOneWithoutAPopup)
{
    std::vector<std::string> popups;
    // Records each popup text and gives an empty answer; the previous responder is put back at the
    // end.
    PopupResponder previous = SetPopupResponder([&](const PopupRequest &r) {
        popups.push_back(r.text);
        return PopupAnswer{};
    });
    UrlCatcher catcher;
    // File URLs opened through QDesktopServices go to the catcher for the rest of the test.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "Open");

    // A relative name is expected to be found in the program's directory, so the file is written
    // there.
    const QString besideProgram = QDir(QCoreApplication::applicationDirPath()).filePath("uikit_help_test.html");
    {
        QFile f(besideProgram);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html><body>help</body></html>");
    }
    // The folder and its files are removed when dir goes out of scope.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString absolute = dir.filePath("other.html");
    {
        QFile f(absolute);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html></html>");
    }

    // Both the name relative to the program and an absolute path are opened; a missing file, a
    // folder, an empty string and null all fail with a negative result.
    EXPECT_EQ(ShowHtmlHelp("uikit_help_test.html"), 0);
    EXPECT_EQ(ShowHtmlHelp(absolute.toUtf8().constData()), 0);
    EXPECT_LT(ShowHtmlHelp("no_such_help_file.html"), 0);
    EXPECT_LT(ShowHtmlHelp(dir.filePath("missing.html").toUtf8().constData()), 0);
    EXPECT_LT(ShowHtmlHelp(dir.path().toUtf8().constData()), 0);   // a folder is not a help file
    EXPECT_LT(ShowHtmlHelp(""), 0);
    EXPECT_LT(ShowHtmlHelp(nullptr), 0);

    // Only the two existing files reach the handler, and failures raise no popup.
    ASSERT_EQ(catcher.opened.size(), 2u);
    EXPECT_EQ(catcher.opened[0], QUrl::fromLocalFile(besideProgram));
    EXPECT_EQ(catcher.opened[1], QUrl::fromLocalFile(absolute));
    EXPECT_TRUE(popups.empty());

    // Restores the URL handler and responder and removes the file written beside the program, so
    // other tests are not affected.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    SetPopupResponder(previous);
    QFile::remove(besideProgram);
}

#include "uikit_format_test.moc"
