// The measure of texts that do not fit: a panel holding each kind of text twice, once with room
// and once without, reports exactly the ones without room, by panel and control name.
#include <gtest/gtest.h>

#include <QApplication>

#include <algorithm>
#include <string>
#include <vector>

#include "uikit/uikit.h"

namespace {

enum { P_FIT = 1 };

CtrlDef Def(int id, CtrlKind kind, const char *name, const char *label, int top, int left, int width, int height)
{
    CtrlDef d{.id = id, .kind = kind, .constName = name, .label = label, .top = top, .left = left, .width = width,
              .height = height, .callback = nullptr};
    return d;
}

const Resource &FitResource()
{
    static const Resource res = [] {
        std::vector<CtrlDef> c;
        c.push_back(Def(1, CTRL_COMMAND_BUTTON, "WIDE_BUTTON", "Записать", 10, 10, 160, 26));
        c.push_back(Def(2, CTRL_COMMAND_BUTTON, "NARROW_BUTTON", "Записать", 10, 200, 30, 26));
        c.push_back(Def(3, CTRL_TOGGLE_BUTTON, "WIDE_CHECK", "Параметры", 50, 10, 160, 20));
        c.push_back(Def(4, CTRL_TOGGLE_BUTTON, "NARROW_CHECK", "Параметры", 50, 200, 40, 20));
        CtrlDef text = Def(5, CTRL_TEXT_MSG, "NARROW_TEXT", "", 80, 10, 20, 18);
        text.text = "Длинная надпись";
        c.push_back(text);
        CtrlDef ring = Def(6, CTRL_RING, "RING", "", 110, 10, 90, 22);
        ring.items = {{"x1", 0}, {"Трапецеидальные импульсы", 1}};
        c.push_back(ring);
        CtrlDef table = Def(7, CTRL_TABLE, "TABLE", "", 150, 10, 200, 80);
        table.columns = {"Адрес", "Очень длинный заголовок", "Б0"};
        table.columnWidths = {60, 40, 60};
        table.rows = 1;
        c.push_back(table);
        // A label above a field that stands on another field's place.
        c.push_back(Def(8, CTRL_NUMERIC, "UNDER", "", 262, 300, 100, 20));
        c.push_back(Def(9, CTRL_NUMERIC, "COVERED", "Частота", 290, 300, 100, 20));
        // A label past the top of the panel.
        c.push_back(Def(10, CTRL_NUMERIC, "AT_TOP", "Амплитуда", 2, 300, 100, 20));
        // A text on a canvas background and a label over a graph's empty margin are fine.
        c.push_back(Def(11, CTRL_CANVAS, "CANVAS", "", 330, 10, 200, 30));
        CtrlDef onCanvas = Def(12, CTRL_TEXT_MSG, "ON_CANVAS", "", 336, 20, 150, 18);
        onCanvas.text = "M1";
        c.push_back(onCanvas);
        return Resource{"textfit_test.uir", {PanelDef{P_FIT, "FIT", "Тексты", 50, 50, 460, 400, nullptr, c}}, {}};
    }();
    return res;
}

TEST(CutTexts, NamesEveryTextWithoutRoomAndNoneWithIt)
{
    RegisterResource(&FitResource());
    const int panel = LoadPanelEx(0, "textfit_test.uir", P_FIT);
    ASSERT_GT(panel, 0);
    DisplayPanel(panel);
    QApplication::processEvents();
    std::vector<std::string> cut = CutTexts(panel);
    std::string all;
    for (const std::string &s : cut) all += s + "\n";
    const std::vector<std::string> expected = {
        "FIT.NARROW_BUTTON: button \"Записать\"",
        "FIT.NARROW_CHECK: check box \"Параметры\"",
        "FIT.NARROW_TEXT: text \"Длинная надпись\"",
        "FIT.RING: ring item 1 \"Трапецеидальные импульсы\"",
        "FIT.TABLE: header 1 \"Очень длинный заголовок\"",
        "FIT.COVERED: label \"Частота\" is covered by FIT.UNDER",
        "FIT.AT_TOP: label \"Амплитуда\" is covered by the panel's edge",
    };
    for (const std::string &e : expected)
        EXPECT_TRUE(std::any_of(cut.begin(), cut.end(), [&](const std::string &s) { return s.rfind(e, 0) == 0; }))
            << "not reported: " << e << "\nreported:\n" << all;
    EXPECT_EQ(cut.size(), expected.size()) << all;
    // Room given, nothing is left.
    SetCtrlAttribute(panel, 2, ATTR_WIDTH, 160);
    cut = CutTexts(panel);
    EXPECT_TRUE(std::none_of(cut.begin(), cut.end(),
                             [](const std::string &s) { return s.find("NARROW_BUTTON") != std::string::npos; }));
    const std::vector<int> panels = LoadedPanels();
    EXPECT_NE(std::find(panels.begin(), panels.end(), panel), panels.end());
    DiscardPanel(panel);
}

}  // namespace
