// The toolbar component on the uikit core: items of every type with their own controls,
// look-ups by description, dimming, layout that follows widths, tooltips, backgrounds, and the
// arguments item callbacks receive.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <string>
#include <vector>

#include "uikit/toolbar.h"
#include "uikit/uikit.h"

namespace {

// Width of the host panel. A new toolbar is expected to span exactly this width until its items
// need more.
constexpr int kHostWidth = 400;
// ARGB values matching PixelAt's ARGB32 output, so grabbed pixels compare with them directly.
constexpr std::uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kGreen = 0xFF00C000;

// Panel ids inside the resource. The images panel exists only to carry the three pictures whose
// bitmaps the tests use.
enum { kHostPanel = 1, kImagesPanel = 2 };
enum { kRedPicture = 1, kBluePicture = 2, kGlyphPicture = 3 };

// The product is formed in size_t, so large w × h does not overflow int.
std::vector<std::uint32_t> Solid(int w, int h, std::uint32_t argb) {
    return std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h, argb);
}

// 16 x 16, transparent with a green 8 x 8 square in the middle.
std::vector<std::uint32_t> Glyph() {
    // 256 = 16 × 16 transparent pixels. Rows and columns 4..11 get kGreen, which is 64 green
    // pixels.
    std::vector<std::uint32_t> px(256, 0);
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x) px[y * 16 + x] = kGreen;
    return px;
}

// Built once, on first call, and kept for the program's life, because RegisterResource receives
// its address. Each picture's image name matches a name given to RegisterImage in SetUp.
const Resource &TestResource() {
    static const Resource resource = [] {
        Resource r;
        r.name = "toolbar_test.uir";
        r.panels.push_back(PanelDef{kHostPanel, "HOST", "host", 100, 100, kHostWidth, 200, nullptr, {}});
        PanelDef images{kImagesPanel, "IMAGES", "images", 0, 0, 100, 40, nullptr, {}};
        CtrlDef red{kRedPicture, CTRL_PICTURE, "RED", "", 0, 0, 8, 8, nullptr};
        red.image = "TB_TEST_RED";
        CtrlDef blue{kBluePicture, CTRL_PICTURE, "BLUE", "", 0, 10, 8, 8, nullptr};
        blue.image = "TB_TEST_BLUE";
        CtrlDef glyph{kGlyphPicture, CTRL_PICTURE, "GLYPH", "", 0, 20, 16, 16, nullptr};
        glyph.image = "TB_TEST_GLYPH";
        images.controls = {red, blue, glyph};
        r.panels.push_back(images);
        return r;
    }();
    return resource;
}

// grab() renders the panel with its child controls. A panel without a widget yields 0, which
// equals none of the colours checked.
std::uint32_t PixelAt(int panel, int x, int y) {
    QWidget *w = PanelWidget(panel);
    if (w == nullptr) return 0;
    return w->grab().toImage().convertToFormat(QImage::Format_ARGB32).pixel(x, y);
}

// One entry per callback invocation, letting tests check which panel and control each event came
// from.
struct CallRecord {
    int panel, control, event;
};
// Cleared in every SetUp, and again inside the tool test before each phase it checks.
std::vector<CallRecord> g_calls;
// Bitmap ids the tool callback switches between. SetUp points them at the red and blue bitmaps of
// the current test.
int g_bgOn = 0, g_bgOff = 0;

// A one-button tool as the editor writes it: the first argument is its toolbar.
int ToolCallback(int panel, int control, int event, void *, int, int) {
    g_calls.push_back({panel, control, event});
    // Only a commit changes the background; every other event is just recorded.
    if (event == EVENT_COMMIT) {
        int on = 0;
        // The toggle's new state picks the background: 1 gives g_bgOn (red), 0 gives g_bgOff
        // (blue). Using `panel` as the toolbar handle works because the tests show an item's
        // control lives on the toolbar panel itself.
        GetCtrlVal(panel, control, &on);
        Toolbar_SetAttribute(panel, TOOLBAR_ATTR_BACKGROUND_BITMAP, on ? g_bgOn : g_bgOff);
    }
    return 0;
}

// Each test gets fresh host and images panels and three bitmaps taken from the pictures. TearDown
// discards whatever is still held.
class ToolbarTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The static initialiser runs on the first SetUp only, so images and the resource are
        // registered once per process and reused by later tests.
        static bool once = [] {
            const auto red = Solid(8, 8, kRed), blue = Solid(8, 8, kBlue), glyph = Glyph();
            RegisterImage("TB_TEST_RED", 8, 8, red.data());
            RegisterImage("TB_TEST_BLUE", 8, 8, blue.data());
            RegisterImage("TB_TEST_GLYPH", 16, 16, glyph.data());
            RegisterResource(&TestResource());
            return true;
        }();
        (void)once;
        // An ASSERT failure returns from SetUp early. TearDown's > 0 checks then skip whatever was
        // never created.
        host = LoadPanel(0, "toolbar_test.uir", kHostPanel);
        ASSERT_GT(host, 0);
        images = LoadPanel(0, "toolbar_test.uir", kImagesPanel);
        ASSERT_GT(images, 0);
        // Bitmap ids come from the picture controls. red and blue serve as backgrounds, glyph as a
        // button image.
        ASSERT_EQ(GetCtrlBitmap(images, kRedPicture, 0, &red), 0);
        ASSERT_EQ(GetCtrlBitmap(images, kBluePicture, 0, &blue), 0);
        ASSERT_EQ(GetCtrlBitmap(images, kGlyphPicture, 0, &glyph), 0);
        g_calls.clear();
        g_bgOn = red;
        g_bgOff = blue;
    }
    void TearDown() override {
        // The discard test frees the host itself and sets host to 0, so this check avoids a second
        // discard.
        if (host > 0) DiscardPanel(host);
        if (images > 0) DiscardPanel(images);
        for (int b : {red, blue, glyph})
            if (b > 0) DiscardBitmap(b);
    }

    // The same conform value goes to both conform arguments. EXPECT rather than ASSERT is used
    // because the helper returns a value, and a failure leaves the handle 0.
    ToolbarHandle NewToolbar(int top = 0, int left = 0, int conform = 0) {
        ToolbarHandle tb = 0;
        EXPECT_EQ(Toolbar_New(host, 0, "", top, left, conform, conform, &tb), 0);
        EXPECT_GT(tb, 0);
        return tb;
    }
    // Position 0 appends: items added this way get indices 1, 2, 3… in call order, while position
    // 1 inserts in front.
    void Add(ToolbarHandle tb, int type, const char *description, CtrlCallbackPtr cb = nullptr, int active = 1) {
        ASSERT_EQ(Toolbar_InsertItem(tb, 0, type, active, description, 0, 0, cb, nullptr, nullptr), 0)
            << description;
    }
    // Also checks that the control's panel is the toolbar handle itself.
    int CtrlOf(ToolbarHandle tb, const char *description) {
        int panel = 0, control = 0;
        EXPECT_EQ(Toolbar_GetCtrlFromDescription(tb, description, &panel, &control), 0) << description;
        EXPECT_EQ(panel, tb);
        return control;
    }
    // Starts at -1, so a failed query shows as a value no layout produces.
    int LeftOf(ToolbarHandle tb, const char *description) {
        int left = -1;
        EXPECT_EQ(GetCtrlAttribute(tb, CtrlOf(tb, description), ATTR_LEFT, &left), 0);
        return left;
    }

    int host = 0, images = 0;
    int red = 0, blue = 0, glyph = 0;
};

TEST_F(ToolbarTest, EveryItemTypeOwnsAWorkingControl) {
    // Items get indices 1..7 in this order: toggle 3, numeric 4, text 5, label 6, colour 7.
    const ToolbarHandle tb = NewToolbar();
    Add(tb, kCommandButton, "Открыть файл");
    Add(tb, kSeparator, "7");
    Add(tb, kToggleButton, "Курсоры активны");
    Add(tb, kNumeric, "Размах сигнала, В");
    Add(tb, kString, "Период дискретизации, c");
    Add(tb, kLabel, "x =");
    Add(tb, kColorNumeric, "Цвет графика");
    int count = 0;
    ASSERT_EQ(Toolbar_GetNumItems(tb, &count), 0);
    EXPECT_EQ(count, 7);

    // Separators own no control; every other item owns one of its own.
    int panel = 0, control = 0;
    // The separator is counted in the item count above, yet a control lookup by its description
    // finds nothing.
    EXPECT_EQ(Toolbar_GetCtrlFromDescription(tb, "7", &panel, &control), UIE_NOT_FOUND);
    std::vector<int> controls;
    for (const char *d : {"Открыть файл", "Курсоры активны", "Размах сигнала, В", "Период дискретизации, c", "x =",
                          "Цвет графика"}) {
        const int c = CtrlOf(tb, d);
        EXPECT_GT(c, 0) << d;
        // Each control is compared with all found before it, so the six are pairwise distinct.
        for (int other : controls) EXPECT_NE(c, other) << d;
        controls.push_back(c);
    }

    // Values set through the item attributes are the controls' values, and back.
    const int toggle = CtrlOf(tb, "Курсоры активны");
    // Item 3 is the toggle. Each direction is checked: item attribute to control value, then
    // control value to item attribute.
    ASSERT_EQ(Toolbar_SetItemAttribute(tb, 3, TOOLBAR_ATTR_ITEM_TOGGLE_STATE, 1), 0);
    int on = 0;
    ASSERT_EQ(GetCtrlVal(tb, toggle, &on), 0);
    EXPECT_EQ(on, 1);
    ASSERT_EQ(SetCtrlVal(tb, toggle, 0), 0);
    ASSERT_EQ(Toolbar_GetItemAttribute(tb, 3, TOOLBAR_ATTR_ITEM_TOGGLE_STATE, &on), 0);
    EXPECT_EQ(on, 0);

    ASSERT_EQ(Toolbar_SetItemAttribute(tb, 4, TOOLBAR_ATTR_ITEM_VALUE, 7), 0);
    double swing = 0;
    ASSERT_EQ(GetCtrlVal(tb, CtrlOf(tb, "Размах сигнала, В"), &swing), 0);
    EXPECT_DOUBLE_EQ(swing, 7.0);

    // Item 5 is the text field. The value goes in and comes back as the same text, not as a
    // number.
    ASSERT_EQ(Toolbar_SetItemAttribute(tb, 5, TOOLBAR_ATTR_ITEM_VALUE, "0.8E-9"), 0);
    std::string period;
    ASSERT_EQ(GetCtrlVal(tb, CtrlOf(tb, "Период дискретизации, c"), &period), 0);
    EXPECT_EQ(period, "0.8E-9");

    std::string label;
    ASSERT_EQ(GetCtrlVal(tb, CtrlOf(tb, "x ="), &label), 0);
    EXPECT_EQ(label, "x =");

    // Item 7 is the colour numeric. It is checked both ways, like the toggle.
    ASSERT_EQ(Toolbar_SetItemAttribute(tb, 7, TOOLBAR_ATTR_ITEM_VALUE, 0xFFFFFF), 0);
    int colour = 0;
    ASSERT_EQ(GetCtrlVal(tb, CtrlOf(tb, "Цвет графика"), &colour), 0);
    EXPECT_EQ(colour, 0xFFFFFF);
    ASSERT_EQ(SetCtrlVal(tb, CtrlOf(tb, "Цвет графика"), 0x00CCFF), 0);
    ASSERT_EQ(Toolbar_GetItemAttribute(tb, 7, TOOLBAR_ATTR_ITEM_VALUE, &colour), 0);
    EXPECT_EQ(colour, 0x00CCFF);
}

TEST_F(ToolbarTest, LookupsFindTheFirstItemWithTheCurrentDescription) {
    const ToolbarHandle tb = NewToolbar();
    Add(tb, kCommandButton, "Открыть файл");
    Add(tb, kSeparator, "7");
    Add(tb, kNumeric, "Количество циклов");
    Add(tb, kSeparator, "7");
    Add(tb, kNumeric, "Количество циклов");

    struct Case {
        const char *description;
        int status, index;
    };
    // Indices are 1-based. With duplicates, the lower index wins, and only whole, exact
    // descriptions match.
    const Case cases[] = {
        {"Открыть файл", 0, 1},
        {"7", 0, 2},                   // the first of two separators
        {"Количество циклов", 0, 3},   // the first of two numerics
        {"Открыть", UIE_NOT_FOUND, 0}, // no prefix matches
        {"", UIE_NOT_FOUND, 0},
    };
    for (const Case &c : cases) {
        int index = 0;
        EXPECT_EQ(Toolbar_GetIndexFromDescription(tb, c.description, &index), c.status) << c.description;
        if (c.status == 0) {
            EXPECT_EQ(index, c.index) << c.description;
        }
    }
    int panel = 0, first = 0, second = 0;
    // After item 3 is renamed, the same description resolves to item 5, whose control must differ
    // from the one found first.
    ASSERT_EQ(Toolbar_GetCtrlFromDescription(tb, "Количество циклов", &panel, &first), 0);
    // Renaming the first makes the second the one found.
    ASSERT_EQ(Toolbar_SetItemAttribute(tb, 3, TOOLBAR_ATTR_ITEM_DESCRIPTION, "Cycle number"), 0);
    ASSERT_EQ(Toolbar_GetCtrlFromDescription(tb, "Количество циклов", &panel, &second), 0);
    EXPECT_NE(first, second);
    int index = 0;
    ASSERT_EQ(Toolbar_GetIndexFromDescription(tb, "Cycle number", &index), 0);
    EXPECT_EQ(index, 3);
    ASSERT_EQ(Toolbar_GetIndexFromDescription(tb, "Количество циклов", &index), 0);
    EXPECT_EQ(index, 5);
}

TEST_F(ToolbarTest, DimmingReachesTheControl) {
    const ToolbarHandle tb = NewToolbar();
    Add(tb, kToggleButton, "Увеличить по Х");
    Add(tb, kToggleButton, "Уменьшить по Х", nullptr, /*active=*/0);
    Add(tb, kSeparator, "7");

    // Three views must agree: the item's flag, the control's ATTR_DIMMED, and whether the widget
    // is enabled. The item flag is returned.
    auto dimmed = [&](int item, const char *description) {
        int flag = -1, ctrlFlag = -1;
        EXPECT_EQ(Toolbar_GetItemAttribute(tb, item, TOOLBAR_ATTR_ITEM_DIMMED, &flag), 0);
        EXPECT_EQ(GetCtrlAttribute(tb, CtrlOf(tb, description), ATTR_DIMMED, &ctrlFlag), 0);
        EXPECT_EQ(flag, ctrlFlag);
        QWidget *w = CtrlWidget(tb, CtrlOf(tb, description));
        EXPECT_NE(w, nullptr);
        if (w != nullptr) {
            EXPECT_EQ(w->isEnabled(), flag == 0);
        }
        return flag;
    };
    EXPECT_EQ(dimmed(1, "Увеличить по Х"), 0);
    EXPECT_EQ(dimmed(2, "Уменьшить по Х"), 1);   // inserted inactive
    // Swaps the two states to show the flag passes through to the control in both directions.
    ASSERT_EQ(Toolbar_SetItemAttribute(tb, 1, TOOLBAR_ATTR_ITEM_DIMMED, 1), 0);
    ASSERT_EQ(Toolbar_SetItemAttribute(tb, 2, TOOLBAR_ATTR_ITEM_DIMMED, 0), 0);
    EXPECT_EQ(dimmed(1, "Увеличить по Х"), 1);
    EXPECT_EQ(dimmed(2, "Уменьшить по Х"), 0);
    // A separator keeps the flag although it has nothing to grey out.
    ASSERT_EQ(Toolbar_SetItemAttribute(tb, 3, TOOLBAR_ATTR_ITEM_DIMMED, 1), 0);
    int flag = 0;
    ASSERT_EQ(Toolbar_GetItemAttribute(tb, 3, TOOLBAR_ATTR_ITEM_DIMMED, &flag), 0);
    EXPECT_EQ(flag, 1);
}

TEST_F(ToolbarTest, ItemsAreLaidOutLeftToRightAndFollowWidthChanges) {
    const ToolbarHandle tb = NewToolbar();
    // Indices: A = 1, separator 2, B = 3, separator 4, C = 5.
    Add(tb, kCommandButton, "A");
    Add(tb, kSeparator, "7");
    Add(tb, kNumeric, "B");
    Add(tb, kSeparator, "7");
    Add(tb, kString, "C");

    struct Step {
        int item, width;          // width change applied first (item 0: none)
        int a, b, c;              // expected lefts afterwards
    };
    // Defaults: 2 px padding, buttons 23, separators 7, numeric and text fields 60.
    const Step steps[] = {
        {0, 0, 2, 32, 99},
        {3, 70, 2, 32, 109},     // the numeric grows by 10: only the text field moves
        {1, 40, 2, 49, 126},     // the first button grows by 17: everything after it moves
        {2, 3, 2, 45, 122},      // a narrower separator pulls the rest left
    };
    // Each left is the previous left plus the previous width. For the first row: A at 2, B at 2 +
    // 23 + 7 = 32, C at 32 + 60 + 7 = 99. After A becomes 40 wide: B at 2 + 40 + 7 = 49 and C at
    // 49 + 70 + 7 = 126. After the separator becomes 3: B at 45 and C at 122.
    for (const Step &s : steps) {
        if (s.item != 0) {
            ASSERT_EQ(Toolbar_SetItemAttribute(tb, s.item, TOOLBAR_ATTR_ITEM_WIDTH, s.width), 0);
        }
        SCOPED_TRACE(s.item);
        EXPECT_EQ(LeftOf(tb, "A"), s.a);
        EXPECT_EQ(LeftOf(tb, "B"), s.b);
        EXPECT_EQ(LeftOf(tb, "C"), s.c);
    }
    // The control's width and the item's width attribute report the same 70.
    int width = 0;
    ASSERT_EQ(GetCtrlAttribute(tb, CtrlOf(tb, "B"), ATTR_WIDTH, &width), 0);
    EXPECT_EQ(width, 70);
    ASSERT_EQ(Toolbar_GetItemAttribute(tb, 3, TOOLBAR_ATTR_ITEM_WIDTH, &width), 0);
    EXPECT_EQ(width, 70);

    // The toolbar spans the host, and grows beyond it when the items need more room.
    ASSERT_EQ(GetPanelAttribute(tb, ATTR_WIDTH, &width), 0);
    EXPECT_EQ(width, kHostWidth);
    // Items now need 2 + 40 + 3 + 500 + 7 + 60 + 2 = 614 px, more than the host's 400, so the
    // panel widens to exactly that.
    ASSERT_EQ(Toolbar_SetItemAttribute(tb, 3, TOOLBAR_ATTR_ITEM_WIDTH, 500), 0);
    ASSERT_EQ(GetPanelAttribute(tb, ATTR_WIDTH, &width), 0);
    EXPECT_EQ(width, 2 + 40 + 3 + 500 + 7 + 60 + 2);

    // Inserting at the front moves every item by the new item's width.
    ASSERT_EQ(Toolbar_InsertItem(tb, 1, kCommandButton, 1, "Z", 0, 0, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(LeftOf(tb, "Z"), 2);
    EXPECT_EQ(LeftOf(tb, "A"), 25);
    int index = 0;
    ASSERT_EQ(Toolbar_GetIndexFromDescription(tb, "C", &index), 0);
    EXPECT_EQ(index, 6);
}

TEST_F(ToolbarTest, DescriptionIsTheTooltipAndChangesWithIt) {
    const ToolbarHandle tb = NewToolbar();
    struct Case {
        int type;
        const char *russian, *english;
    };
    const Case cases[] = {
        {kCommandButton, "Открыть файл", "Open file"},
        {kToggleButton, "Рисование прямой линии", "Drowing of straight line"},
        {kNumeric, "Частота дискретизации, Гц", "Sampling frequency, Hz"},
        {kString, "Период дискретизации, c", "Sampling period, s"},
        {kColorNumeric, "Цвет графика", "Graph color"},
    };
    // The five items take indices 1..5, and the separator becomes item 6.
    for (const Case &c : cases) Add(tb, c.type, c.russian);
    Add(tb, kSeparator, "7");
    // The tooltip attribute of the item's own control says what the operator sees.
    const auto controlTooltip = [&](const char *description) {
        char text[256] = {};
        EXPECT_EQ(GetCtrlAttribute(tb, CtrlOf(tb, description), ATTR_TOOLTIP_TEXT, text, sizeof text), 0);
        return std::string(text);
    };
    int item = 0;
    for (const Case &c : cases) {
        ++item;
        // Toolbar_ItemTooltip returns a string, compared by value with the C literal.
        EXPECT_EQ(Toolbar_ItemTooltip(tb, item), c.russian);
        EXPECT_EQ(controlTooltip(c.russian), c.russian);
        ASSERT_EQ(Toolbar_SetItemAttribute(tb, item, TOOLBAR_ATTR_ITEM_DESCRIPTION, c.english), 0);
        EXPECT_EQ(Toolbar_ItemTooltip(tb, item), c.english);
        EXPECT_EQ(controlTooltip(c.english), c.english);
        char text[256] = {};
        ASSERT_EQ(Toolbar_GetItemAttribute(tb, item, TOOLBAR_ATTR_ITEM_DESCRIPTION, text, sizeof text), 0);
        EXPECT_STREQ(text, c.english);
    }
    EXPECT_EQ(Toolbar_ItemTooltip(tb, item + 1), "");   // separators show no tooltip

    // A short buffer gets whole characters only: "От" (4 bytes), not half of "к".
    ASSERT_EQ(Toolbar_SetItemAttribute(tb, 1, TOOLBAR_ATTR_ITEM_DESCRIPTION, "Открыть файл"), 0);
    // Each Cyrillic letter takes two UTF-8 bytes. With 6 bytes, "От" (4) plus the terminator fits,
    // but a third letter would need 7.
    char shortText[6];
    ASSERT_EQ(Toolbar_GetItemAttribute(tb, 1, TOOLBAR_ATTR_ITEM_DESCRIPTION, shortText, sizeof shortText), 0);
    EXPECT_STREQ(shortText, "От");

    // A label shows its description, and the new one after a change.
    Add(tb, kLabel, "x =");
    // The label is item 7: item is 5 after the loop, and the separator is 6.
    ASSERT_EQ(Toolbar_SetItemAttribute(tb, item + 2, TOOLBAR_ATTR_ITEM_DESCRIPTION, "y ="), 0);
    std::string shown;
    ASSERT_EQ(GetCtrlVal(tb, CtrlOf(tb, "y ="), &shown), 0);
    EXPECT_EQ(shown, "y =");
}

TEST_F(ToolbarTest, BackgroundBitmapFillsTheToolbarAndSeparatorsStayVisible) {
    const ToolbarHandle tb = NewToolbar();
    Add(tb, kCommandButton, "A");
    Add(tb, kSeparator, "7");
    // The host is shown so grab() paints the toolbar as displayed.
    DisplayPanel(host);
    // Probe points free of item controls: the left padding, and the separator's two lines
    // (x = 2 + 23 + 7/2 - 1 = 27 dark, 28 light) and its free edge at x = 25.
    ASSERT_EQ(Toolbar_SetAttribute(tb, TOOLBAR_ATTR_BACKGROUND_BITMAP, red), 0);
    EXPECT_EQ(PixelAt(tb, 0, 11), kRed);
    // x = 300 lies far right of both items, so red there shows the bitmap is stretched across the
    // width.
    EXPECT_EQ(PixelAt(tb, 300, 20), kRed);   // stretched over the whole width
    EXPECT_EQ(PixelAt(tb, 25, 11), kRed);
    EXPECT_EQ(PixelAt(tb, 27, 11), 0xFF808080u);
    EXPECT_EQ(PixelAt(tb, 28, 11), 0xFFFFFFFFu);
    int value = 0;
    ASSERT_EQ(Toolbar_GetAttribute(tb, TOOLBAR_ATTR_BACKGROUND_BITMAP, &value), 0);
    EXPECT_EQ(value, red);

    ASSERT_EQ(Toolbar_SetAttribute(tb, TOOLBAR_ATTR_BACKGROUND_BITMAP, blue), 0);
    EXPECT_EQ(PixelAt(tb, 0, 11), kBlue);
    EXPECT_EQ(PixelAt(tb, 27, 11), 0xFF808080u);
    ASSERT_EQ(Toolbar_SetAttribute(tb, TOOLBAR_ATTR_BACKGROUND_BITMAP, 0), 0);
    // With bitmap 0 the background is removed, and the probe reads the panel's plain colour given
    // here.
    EXPECT_EQ(PixelAt(tb, 0, 11), 0xFFD4D0C8u);

    // Widening an item repaints: the separator line moves with its item.
    ASSERT_EQ(Toolbar_SetAttribute(tb, TOOLBAR_ATTR_BACKGROUND_BITMAP, red), 0);
    // Button A now spans 40 px. x = 27 no longer meets the separator, whose dark line moves to 2 +
    // 40 + 7/2 - 1 = 44.
    ASSERT_EQ(Toolbar_SetItemAttribute(tb, 1, TOOLBAR_ATTR_ITEM_WIDTH, 40), 0);
    EXPECT_EQ(PixelAt(tb, 27, 11), kRed);
    EXPECT_EQ(PixelAt(tb, 44, 11), 0xFF808080u);
}

TEST_F(ToolbarTest, ButtonShowsItsImage) {
    const ToolbarHandle tb = NewToolbar();
    Add(tb, kCommandButton, "Открыть файл");
    DisplayPanel(host);
    // Counts pixels exactly equal to kGreen in the button's own grab.
    auto greenPixels = [&] {
        const QImage img = CtrlWidget(tb, CtrlOf(tb, "Открыть файл"))->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == kGreen;
        return n;
    };
    // Before an image is set, the button shows no green at all.
    EXPECT_EQ(greenPixels(), 0);
    ASSERT_EQ(Toolbar_SetItemAttribute(tb, 1, TOOLBAR_ATTR_ITEM_IMAGE, glyph), 0);
    EXPECT_GE(greenPixels(), 36);   // the 8 x 8 square, allowing for an antialiased rim
    int image = 0;
    ASSERT_EQ(Toolbar_GetItemAttribute(tb, 1, TOOLBAR_ATTR_ITEM_IMAGE, &image), 0);
    EXPECT_EQ(image, glyph);
}

// One-button tools: several one-item toolbars created at the same place on one host form a
// column, and a click on a tool calls its callback with the tool's toolbar, which the callback
// uses to switch that toolbar's background.
TEST_F(ToolbarTest, ToolCallbacksGetTheirToolbarAndSwitchItsBackground) {
    ToolbarHandle tools[3];
    const char *names[3] = {"Рисование произвольной линии", "Рисование прямой линии",
                            "Рисование горизонтальной линии"};
    for (int k = 0; k < 3; ++k) {
        // All three toolbars are requested at top 3 with both conform flags set.
        tools[k] = NewToolbar(3, 0, /*conform=*/1);
        Add(tools[k], kToggleButton, names[k], ToolCallback);
        // Every tool starts with the blue background, so a later red one shows which tool's
        // callback ran.
        ASSERT_EQ(Toolbar_SetAttribute(tools[k], TOOLBAR_ATTR_BACKGROUND_BITMAP, g_bgOff), 0);
        ASSERT_EQ(Toolbar_Display(tools[k]), 0);
    }
    DisplayPanel(host);
    for (int k = 0; k < 3; ++k) {
        int top = -1;
        ASSERT_EQ(GetPanelAttribute(tools[k], ATTR_TOP, &top), 0);
        // Each tool sits 23 px below the previous one. For example, k = 2 gives 3 + 46 = 49.
        EXPECT_EQ(top, 3 + 23 * k);
    }

    // A toolbar placed clear of the column keeps its place.
    ToolbarHandle apart = NewToolbar(120, 0, 1);
    int apartTop = -1;
    ASSERT_EQ(GetPanelAttribute(apart, ATTR_TOP, &apartTop), 0);
    EXPECT_EQ(apartTop, 120);

    const int control = CtrlOf(tools[1], names[1]);
    auto *button = qobject_cast<QAbstractButton *>(CtrlWidget(tools[1], control));
    ASSERT_NE(button, nullptr);
    // ProcessSystemEvents delivers queued events, so the callback has run before the checks below.
    QTest::mouseClick(button, Qt::LeftButton);
    ProcessSystemEvents();

    bool committed = false;
    // Every recorded call, not only the commit, must carry tools[1] and its control.
    for (const CallRecord &c : g_calls) {
        EXPECT_EQ(c.panel, tools[1]);
        EXPECT_EQ(c.control, control);
        committed = committed || c.event == EVENT_COMMIT;
    }
    EXPECT_TRUE(committed);
    int state = 0, background = 0;
    ASSERT_EQ(Toolbar_GetItemAttribute(tools[1], 1, TOOLBAR_ATTR_ITEM_TOGGLE_STATE, &state), 0);
    EXPECT_EQ(state, 1);
    ASSERT_EQ(Toolbar_GetAttribute(tools[1], TOOLBAR_ATTR_BACKGROUND_BITMAP, &background), 0);
    EXPECT_EQ(background, g_bgOn);
    // The callback switched only tools[1] to g_bgOn. Its neighbours stay blue.
    EXPECT_EQ(PixelAt(tools[1], 0, 11), kRed);
    EXPECT_EQ(PixelAt(tools[0], 0, 11), kBlue);   // the neighbours are untouched
    EXPECT_EQ(PixelAt(tools[2], 0, 11), kBlue);

    // Switching it off again.
    g_calls.clear();
    // The second click turns the toggle off, so the callback sets g_bgOff and the pixel returns to
    // blue.
    QTest::mouseClick(button, Qt::LeftButton);
    ProcessSystemEvents();
    ASSERT_EQ(Toolbar_GetItemAttribute(tools[1], 1, TOOLBAR_ATTR_ITEM_TOGGLE_STATE, &state), 0);
    EXPECT_EQ(state, 0);
    EXPECT_EQ(PixelAt(tools[1], 0, 11), kBlue);

    // Setting the toggle from code calls no callback.
    g_calls.clear();
    // Changing the state through the item attribute must produce no callback events at all.
    ASSERT_EQ(Toolbar_SetItemAttribute(tools[0], 1, TOOLBAR_ATTR_ITEM_TOGGLE_STATE, 1), 0);
    ProcessSystemEvents();
    EXPECT_TRUE(g_calls.empty());
}

// Items of a multi-item toolbar without the conform flags get the same first argument: the
// toolbar, which is also the panel of the item's control.
TEST_F(ToolbarTest, CommandItemCallbackOfAPlainToolbar) {
    const ToolbarHandle tb = NewToolbar(27, 0, /*conform=*/0);
    Add(tb, kCommandButton, "Открыть файл", ToolCallback);
    Add(tb, kSeparator, "7");
    Add(tb, kCommandButton, "Сохранить файл", ToolCallback);
    DisplayPanel(host);
    const int save = CtrlOf(tb, "Сохранить файл");
    // Item 3 is clicked, so the calls must name its control and not that of item 1.
    QTest::mouseClick(CtrlWidget(tb, save), Qt::LeftButton);
    ProcessSystemEvents();
    ASSERT_FALSE(g_calls.empty());
    bool committed = false;
    for (const CallRecord &c : g_calls) {
        EXPECT_EQ(c.panel, tb);
        EXPECT_EQ(c.control, save);
        committed = committed || c.event == EVENT_COMMIT;
    }
    EXPECT_TRUE(committed);
}

TEST_F(ToolbarTest, BadArgumentsAreRefusedAndChangeNothing) {
    const ToolbarHandle tb = NewToolbar();
    Add(tb, kNumeric, "N");
    Add(tb, kSeparator, "7");
    int value = 0;
    struct Case {
        const char *what;
        int status, expected;
    };
    // Every status is computed while the array is built, in row order, before any comparison. The
    // loop below only checks them.
    const Case cases[] = {
        {"unknown item type", Toolbar_InsertItem(tb, 0, 3, 1, "x", 0, 0, nullptr, nullptr, nullptr), UIE_BAD_VALUE},
        {"position past the end", Toolbar_InsertItem(tb, 4, kLabel, 1, "x", 0, 0, nullptr, nullptr, nullptr),
         UIE_BAD_VALUE},
        {"image file", Toolbar_InsertItem(tb, 0, kCommandButton, 1, "x", 0, 0, nullptr, nullptr, "a.ico"),
         UIE_BAD_VALUE},
        {"item 0", Toolbar_SetItemAttribute(tb, 0, TOOLBAR_ATTR_ITEM_DIMMED, 1), UIE_BAD_CONTROL},
        {"item past the end", Toolbar_SetItemAttribute(tb, 3, TOOLBAR_ATTR_ITEM_DIMMED, 1), UIE_BAD_CONTROL},
        {"zero width", Toolbar_SetItemAttribute(tb, 1, TOOLBAR_ATTR_ITEM_WIDTH, 0), UIE_BAD_VALUE},
        {"image on a numeric", Toolbar_SetItemAttribute(tb, 1, TOOLBAR_ATTR_ITEM_IMAGE, glyph), UIE_BAD_ATTRIBUTE},
        {"toggle state of a numeric", Toolbar_GetItemAttribute(tb, 1, TOOLBAR_ATTR_ITEM_TOGGLE_STATE, &value),
         UIE_BAD_ATTRIBUTE},
        {"unknown item attribute", Toolbar_SetItemAttribute(tb, 1, 999, 1), UIE_BAD_ATTRIBUTE},
        {"unknown toolbar attribute", Toolbar_SetAttribute(tb, 999, 1), UIE_BAD_ATTRIBUTE},
        {"not a toolbar", Toolbar_GetNumItems(host, &value), UIE_BAD_PANEL},
        {"no handle", Toolbar_Display(0), UIE_BAD_PANEL},
    };
    for (const Case &c : cases) EXPECT_EQ(c.status, c.expected) << c.what;
    // After all refusals the toolbar still has its 2 items, and the numeric keeps its default
    // width of 60.
    int count = 0, width = 0;
    ASSERT_EQ(Toolbar_GetNumItems(tb, &count), 0);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(Toolbar_GetItemAttribute(tb, 1, TOOLBAR_ATTR_ITEM_WIDTH, &width), 0);
    EXPECT_EQ(width, 60);
    // Preset to 5 so the test can show that a refused Toolbar_New writes 0 to the handle.
    ToolbarHandle none = 5;
    EXPECT_EQ(Toolbar_New(host, 1, "", 0, 0, 0, 0, &none), UIE_BAD_VALUE);
    EXPECT_EQ(none, 0);
    EXPECT_EQ(Toolbar_New(-5, 0, "", 0, 0, 0, 0, &none), UIE_BAD_PANEL);
}

TEST_F(ToolbarTest, DiscardedToolbarsAndToolbarsOfDiscardedHostsAreGone) {
    const ToolbarHandle first = NewToolbar(0, 0);
    Add(first, kCommandButton, "A");
    // After discard the handle is refused, like any non-toolbar panel.
    ASSERT_EQ(Toolbar_Discard(first), 0);
    int count = 0;
    EXPECT_EQ(Toolbar_GetNumItems(first, &count), UIE_BAD_PANEL);
    // Its place on the host is free again.
    const ToolbarHandle second = NewToolbar(0, 0);
    int top = -1;
    ASSERT_EQ(GetPanelAttribute(second, ATTR_TOP, &top), 0);
    EXPECT_EQ(top, 0);

    // Discarding the host takes its toolbars with it. host = 0 stops TearDown from discarding it
    // again.
    ASSERT_EQ(DiscardPanel(host), 0);
    host = 0;
    ProcessSystemEvents();
    EXPECT_EQ(Toolbar_GetNumItems(second, &count), UIE_BAD_PANEL);
    // Once the toolbar is gone, the tooltip query returns an empty string rather than failing.
    EXPECT_EQ(Toolbar_ItemTooltip(second, 1), "");
}

}  // namespace
