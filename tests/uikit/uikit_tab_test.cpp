// Tab component: a canvas becomes a tab control whose sheets are panels from the resource.
#include "uikit/easytab.h"

#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// P_CH and P_SHEET are panel ids in the resource. C_CANVAS belongs to the P_CH panel and
// C_SHEET_NUM to the P_SHEET panel, so each control id only has meaning inside its own panel.
enum { P_CH = 1, P_SHEET = 2 };
enum { C_CANVAS = 5, C_SHEET_NUM = 2 };

// One recorded call of SheetCallback, holding only the arguments the tab-change checks read.
struct PanelEvent {
    int panel, event, d1;
};
// Collects every sheet callback from every loaded sheet. The test clears it just before the
// operator's tab choice, so earlier events cannot be counted.
std::vector<PanelEvent> g_sheetEvents;

// The P_SHEET definition names this function by the string "SheetCallback", so every sheet loaded
// from it reports here once that name is registered.
int SheetCallback(int panel, int event, void *, int d1, int)
{
    g_sheetEvents.push_back({panel, event, d1});
    return 0;
}

const Resource &TabResource()
{
    // Kept in a function-local static so the object passed by address to RegisterResource lives
    // for the whole run. Both tests register the same object.
    static const Resource res{
        "tab_test.uir",
        {PanelDef{P_CH, "CH_AFG", "Канал", 50, 50, 500, 400, nullptr,
                  {CtrlDef{.id = C_CANVAS, .kind = CTRL_CANVAS, .constName = "AFG_CANVAS", .label = "", .top = 10,
                           .left = 10, .width = 300, .height = 200, .callback = nullptr}}},
         PanelDef{P_SHEET, "GrafSigAFG", "Лист", 0, 0, 280, 150, "SheetCallback",
                  {CtrlDef{.id = C_SHEET_NUM, .kind = CTRL_NUMERIC, .constName = "F", .label = "", .top = 5,
                           .left = 5, .width = 60, .height = 20, .callback = nullptr}}}},
        {}};
    return res;
}

}  // namespace

TEST(EasyTab, SheetsArePanelsAndHearOfTheOperatorsTabChoice)
{
    // Registration comes before LoadPanelEx because the sheet definition refers to its callback
    // only by name.
    RegisterPanelCallback("SheetCallback", SheetCallback);
    RegisterResource(&TabResource());
    int ch = LoadPanelEx(0, "tab_test.uir", P_CH);
    ASSERT_GT(ch, 0);
    // Success returns the control id itself. A second conversion of the same control returns
    // UIE_BAD_ATTRIBUTE.
    ASSERT_EQ(EasyTab_ConvertFromCanvas(ch, C_CANVAS), C_CANVAS);
    auto *tab = qobject_cast<QTabWidget *>(CtrlWidget(ch, C_CANVAS));
    ASSERT_NE(tab, nullptr);
    // QRect takes left and top first: the canvas definition's left 10, top 10, width 300 and
    // height 200 carry over to the tab widget.
    EXPECT_EQ(tab->geometry(), QRect(10, 10, 300, 200));
    EXPECT_EQ(EasyTab_SetAttribute(ch, C_CANVAS, ATTR_EASY_TAB_STRETCH_TO_FIT, 0), 0);
    EXPECT_EQ(EasyTab_SetAttribute(ch, C_CANVAS, ATTR_EASY_TAB_ACTIVE_COLOR, 0x000080), 0);

    int s0 = 0, s1 = 0;
    // Each call loads one sheet (count 1) from P_SHEET and writes the new panel handle to s0 or
    // s1. Loading the same definition twice yields two distinct panels.
    ASSERT_EQ(EasyTab_LoadPanels(ch, C_CANVAS, 1, "tab_test.uir", nullptr, P_SHEET, &s0, 0), 0);
    ASSERT_EQ(EasyTab_LoadPanels(ch, C_CANVAS, 1, "tab_test.uir", nullptr, P_SHEET, &s1, 0), 0);
    ASSERT_GT(s0, 0);
    ASSERT_GT(s1, 0);
    EXPECT_NE(s0, s1);
    EasyTab_SetTabAttribute(ch, C_CANVAS, s0, ATTR_EASY_TAB_LABEL_TEXT, " S0 ");
    EasyTab_SetTabAttribute(ch, C_CANVAS, s1, ATTR_EASY_TAB_LABEL_TEXT, " S3 ");
    // s1 is at index 1 because the sheets were appended in load order.
    EXPECT_EQ(tab->tabText(1), " S3 ");
    int n = 0;
    EasyTab_GetNumPanels(ch, C_CANVAS, &n);
    EXPECT_EQ(n, 2);
    // Controls of a sheet work like any control.
    EXPECT_EQ(SetCtrlVal(s1, C_SHEET_NUM, 2.5), 0);

    // Setting the active sheet in code fires nothing; the operator's choice reaches every sheet.
    g_sheetEvents.clear();
    // A switch made in code must leave g_sheetEvents empty.
    ASSERT_EQ(EasyTab_SetAttribute(ch, C_CANVAS, ATTR_EASY_TAB_ACTIVE_PANEL, s1), 0);
    EXPECT_TRUE(g_sheetEvents.empty());
    int active = 0;
    EasyTab_GetAttribute(ch, C_CANVAS, ATTR_EASY_TAB_ACTIVE_PANEL, &active);
    EXPECT_EQ(active, s1);
    // The 0x000080 active colour set earlier is read as RGB, so the now active tab 1 shows
    // QColor(0, 0, 0x80).
    EXPECT_EQ(tab->tabBar()->tabTextColor(1), QColor(0, 0, 0x80));
    tab->tabBar()->setCurrentIndex(0);   // as a click on the first tab
    // Two events, one for each of the two sheets, and each carries the newly active sheet s0 in
    // d1.
    ASSERT_EQ(g_sheetEvents.size(), 2u);
    for (const PanelEvent &e : g_sheetEvents) {
        EXPECT_EQ(e.event, EVENT_TAB_CHANGED);
        EXPECT_EQ(e.d1, s0);
    }
    EXPECT_EQ(tab->tabBar()->tabTextColor(0), QColor(0, 0, 0x80));

    // Removing a sheet discards its panel, so the handle no longer has a widget, and a second
    // removal of it returns UIE_BAD_PANEL.
    ASSERT_EQ(EasyTab_RemovePanel(ch, C_CANVAS, s0), 0);
    EXPECT_EQ(PanelWidget(s0), nullptr);
    EasyTab_GetNumPanels(ch, C_CANVAS, &n);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(EasyTab_RemovePanel(ch, C_CANVAS, s0), UIE_BAD_PANEL);
    EXPECT_EQ(EasyTab_ConvertFromCanvas(ch, C_CANVAS), UIE_BAD_ATTRIBUTE);   // already a tab control
    // A sheet discarded directly leaves no empty page behind.
    int s2 = 0;
    ASSERT_EQ(EasyTab_LoadPanels(ch, C_CANVAS, 1, "tab_test.uir", nullptr, P_SHEET, &s2, 0), 0);
    EasyTab_GetNumPanels(ch, C_CANVAS, &n);
    EXPECT_EQ(n, 2);
    // Discarding a sheet panel directly also removes its page: the count drops from 2 to 1.
    DiscardPanel(s2);
    EasyTab_GetNumPanels(ch, C_CANVAS, &n);
    EXPECT_EQ(n, 1);
    // Discarding the host panel takes the remaining sheet s1 with it.
    DiscardPanel(ch);
    EXPECT_EQ(PanelWidget(s1), nullptr);
    ProcessSystemEvents();
}

// A page count past the end removes the pages to the end, however large it is.
TEST(EasyTab, DeletingPagesPastTheEndStopsAtTheEnd)
{
    RegisterPanelCallback("SheetCallback", SheetCallback);
    RegisterResource(&TabResource());
    int ch = LoadPanelEx(0, "tab_test.uir", P_CH);
    ASSERT_GT(ch, 0);
    ASSERT_EQ(EasyTab_ConvertFromCanvas(ch, C_CANVAS), C_CANVAS);
    int sheets[3] = {};
    for (int &s : sheets)
        ASSERT_EQ(EasyTab_LoadPanels(ch, C_CANVAS, 1, "tab_test.uir", nullptr, P_SHEET, &s, 0), 0);
    // Starting at index 1 leaves only sheets[0]. The count INT_MAX covers the two pages left and
    // removes both.
    ASSERT_EQ(DeleteTabPage(ch, C_CANVAS, 1, INT_MAX), 0);
    int n = 0;
    GetNumTabPages(ch, C_CANVAS, &n);
    EXPECT_EQ(n, 1);
    EXPECT_NE(PanelWidget(sheets[0]), nullptr);
    EXPECT_EQ(PanelWidget(sheets[1]), nullptr);
    EXPECT_EQ(PanelWidget(sheets[2]), nullptr);
    DiscardPanel(ch);
    ProcessSystemEvents();
}
