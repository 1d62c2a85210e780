// uikit menus, pop-up menus, the popup responder and localisation.
#include "uikit/uikit.h"
#include "../common/operator_only.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Checks uikit menu bars, pop-up menus, popup dialogs and language files on a panel and menu bar
// loaded from an in-memory resource. SetUp registers the RecordMenu callback and the resource,
// loads the panel, attaches the bar and shows the panel; every menu callback appends to
// g_menuCalls, cleared once setup is done. Some tests answer popups through a responder function
// that returns scripted answers; others let the real Qt dialogs open and drive them from OnModal,
// which polls through zero-delay timers until a modal widget exists. Localisation reads a
// tab-separated file whose keys are the panel, control, bar and item constant names.
enum { P_MAIN = 1 };
// Control ids of the panel definition below.
enum { C_NUM = 2, C_MSG = 3, C_RING = 4, C_BTN = 5, C_TREE = 6 };
// BAR and M_FILE share the value 1 because the bar id and item ids are passed as different
// arguments. Items with parent 0 (M_FILE, M_ZONE, I_FORM) are titles on the bar; I_FORM has no
// items of its own.
enum { BAR = 1, M_FILE = 1, I_OPEN = 2, I_SEP = 3, I_ENGLISH = 4, M_ZONE = 5, I_COPY = 6, I_PASTE = 7, I_FORM = 8 };

// One menu callback call as received; data is compared by address only.
struct MenuCall {
    int bar, item, panel;
    void *data;
};
std::vector<MenuCall> g_menuCalls;

// Plain function so it can be registered by name; logs its arguments in the order bar, item,
// panel, data.
void RecordMenu(int bar, int item, void *data, int panel) { g_menuCalls.push_back({bar, item, panel, data}); }

const Resource &TestResource()
{
    // Built once and returned by reference, so the registered address stays valid. I_PASTE starts
    // dimmed, as the first test expects. The constant names MP, NUM, MENUBAR, OPEN and so on are
    // the keys the language file uses.
    static const Resource res{
        "menu_test.uir",
        {PanelDef{P_MAIN, "MP", "Редактор сигналов", 80, 90, 300, 200, nullptr,
                  {
                      CtrlDef{.id = C_NUM, .kind = CTRL_NUMERIC, .constName = "NUM", .label = "Размах", .top = 40,
                              .left = 10, .width = 80, .height = 20, .callback = nullptr},
                      CtrlDef{.id = C_MSG, .kind = CTRL_TEXT_MSG, .constName = "MSG", .label = "", .top = 70,
                              .left = 10, .width = 120, .height = 16, .callback = nullptr, .text = "Частота"},
                      CtrlDef{.id = C_RING, .kind = CTRL_RING, .constName = "RING", .label = "Форма", .top = 110,
                              .left = 10, .width = 100, .height = 20, .callback = nullptr,
                              .items = {{"Синус", 0}, {"Меандр", 1}}},
                      CtrlDef{.id = C_BTN, .kind = CTRL_COMMAND_BUTTON, .constName = "BTN", .label = "Закрыть",
                              .top = 140, .left = 10, .width = 80, .height = 24, .callback = nullptr},
                      CtrlDef{.id = C_TREE, .kind = CTRL_TREE, .constName = "TREE", .label = "", .top = 40,
                              .left = 150, .width = 140, .height = 100, .callback = nullptr,
                              .columns = {"Имя", "Тип"}},
                  }}},
        {MenuBarDef{BAR, "MENUBAR",
                    {
                        MenuItemDef{M_FILE, 0, "FILE", "Файл", nullptr},
                        MenuItemDef{I_OPEN, M_FILE, "OPEN", "Открыть", "RecordMenu", 0, 0, 0, 0, "Ctrl+O"},
                        MenuItemDef{I_SEP, M_FILE, "SEP", "", nullptr, 1},
                        MenuItemDef{I_ENGLISH, M_FILE, "ENGLISH", "Английский", "RecordMenu", 0, 0, 0, 1},
                        MenuItemDef{M_ZONE, 0, "ZONE", "Сигнал", nullptr},
                        MenuItemDef{I_COPY, M_ZONE, "COPY", "Копировать", "RecordMenu"},
                        MenuItemDef{I_PASTE, M_ZONE, "PASTE", "Вставить", "RecordMenu", 0, 0, 1},
                        MenuItemDef{I_FORM, 0, "FORM", "Формирование", "RecordMenu"},
                    }}}};
    return res;
}

class MenuPopup : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The bar definition names its callback "RecordMenu", so that name is registered before
        // the bar is loaded.
        RegisterMenuCallback("RecordMenu", RecordMenu);
        RegisterResource(&TestResource());
        panel = LoadPanelEx(0, "menu_test.uir", P_MAIN);
        ASSERT_GT(panel, 0);
        // Attaches the bar to the panel; GetPanelMenuBar later returns this handle.
        bar = LoadMenuBar(panel, "menu_test.uir", BAR);
        ASSERT_GT(bar, 0);
        DisplayPanel(panel);   // items are chosen as an operator does, on a shown panel
        // Cleared after setup, so only calls caused by a test are counted.
        g_menuCalls.clear();
    }
    void TearDown() override
    {
        // Clears any responder a test installed; those responders capture the test's locals by
        // reference.
        SetPopupResponder({});
        DiscardPanel(panel);
        ProcessSystemEvents();
    }
    int panel = 0, bar = 0;
};

}  // namespace

TEST_F(MenuPopup, MenuItemsCallBackWithBarItemDataAndPanel)
{
    int data = 5;
    // Replaces the item's callback and its data, so the call must carry &data.
    ASSERT_EQ(InstallMenuCallback(bar, I_COPY, RecordMenu, &data), 0);
    ASSERT_EQ(OperateMenuItem(bar, I_COPY), 0);
    ASSERT_EQ(g_menuCalls.size(), 1u);
    EXPECT_EQ(g_menuCalls[0].bar, bar);
    EXPECT_EQ(g_menuCalls[0].item, I_COPY);
    EXPECT_EQ(g_menuCalls[0].panel, panel);
    EXPECT_EQ(g_menuCalls[0].data, &data);
    EXPECT_EQ(GetPanelMenuBar(panel), bar);

    // Dimmed items do nothing until undimmed.
    {
        // Collects the refusals reported while the block is open; exactly one is expected.
        suite_test::ExpectRefusals refusals;
        EXPECT_EQ(OperateMenuItem(bar, I_PASTE), UIE_NOT_OPERABLE);
        EXPECT_EQ(refusals.refused.size(), 1u);
    }
    // The refused item did not call back.
    EXPECT_TRUE(g_menuCalls.size() == 1u);
    SetMenuBarAttribute(bar, I_PASTE, ATTR_DIMMED, 0);
    EXPECT_EQ(OperateMenuItem(bar, I_PASTE), 0);
    EXPECT_EQ(g_menuCalls.back().item, I_PASTE);
    // 99 is no item of this bar.
    EXPECT_EQ(OperateMenuItem(bar, 99), UIE_BAD_MENU);

    // An item of a dimmed menu, or of the bar of a hidden panel, is out of reach too.
    struct Unreachable {
        const char *name;
        std::function<void()> make, undo;
    } unreachable[] = {
        {"dimmed menu", [&] { SetMenuBarAttribute(bar, M_ZONE, ATTR_DIMMED, 1); },
         [&] { SetMenuBarAttribute(bar, M_ZONE, ATTR_DIMMED, 0); }},
        {"hidden panel", [&] { HidePanel(panel); }, [&] { DisplayPanel(panel); }},
    };
    for (const Unreachable &u : unreachable) {
        u.make();
        const std::size_t calls = g_menuCalls.size();
        {
            suite_test::ExpectRefusals refusals;
            EXPECT_EQ(OperateMenuItem(bar, I_COPY), UIE_NOT_OPERABLE) << u.name;
            EXPECT_EQ(refusals.refused.size(), 1u) << u.name;
        }
        EXPECT_EQ(g_menuCalls.size(), calls) << u.name;
        u.undo();
        EXPECT_EQ(OperateMenuItem(bar, I_COPY), 0) << u.name;
    }

    // Check marks are the program's: triggering an item does not flip them.
    SetMenuBarAttribute(bar, I_ENGLISH, ATTR_CHECKED, 1);
    int checked = 0;
    GetMenuBarAttribute(bar, I_ENGLISH, ATTR_CHECKED, &checked);
    EXPECT_EQ(checked, 1);
    QAction *english = nullptr;
    // Found by its text because items are not looked up by id here; the last match wins.
    for (QAction *a : PanelWidget(panel)->findChildren<QAction *>())
        if (a->text() == QString::fromUtf8("Английский"))
            english = a;
    ASSERT_NE(english, nullptr);
    EXPECT_TRUE(english->isChecked());
    // Triggers as the operator would: the callback runs and the check mark stays set.
    english->trigger();
    EXPECT_EQ(g_menuCalls.back().item, I_ENGLISH);
    EXPECT_TRUE(english->isChecked());

    // An item of the bar without items of its own is a command: a click calls its callback.
    QAction *form = nullptr;
    // Only the bar's top-level actions are searched, where I_FORM sits as a title.
    for (QAction *a : PanelWidget(panel)->findChild<QMenuBar *>()->actions())
        if (a->text() == QString::fromUtf8("Формирование"))
            form = a;
    ASSERT_NE(form, nullptr);
    // No drop-down menu is made for a title without items.
    EXPECT_EQ(form->menu(), nullptr);
    form->trigger();
    EXPECT_EQ(g_menuCalls.back().item, I_FORM);
}

TEST_F(MenuPopup, PanelSizeStaysTheClientAreaWithAMenuBar)
{
    // The attributes still report the defined 300x200 at 80,90 with a bar attached.
    int h = 0, w = 0, top = 0, left = 0;
    GetPanelAttribute(panel, ATTR_HEIGHT, &h);
    GetPanelAttribute(panel, ATTR_WIDTH, &w);
    GetPanelAttribute(panel, ATTR_TOP, &top);
    GetPanelAttribute(panel, ATTR_LEFT, &left);
    EXPECT_EQ(h, 200);
    EXPECT_EQ(w, 300);
    EXPECT_EQ(top, 80);
    EXPECT_EQ(left, 90);
    // The control's parent is the client area; it keeps the panel height and sits below the bar.
    QWidget *client = CtrlWidget(panel, C_NUM)->parentWidget();
    EXPECT_EQ(client->height(), 200);
    EXPECT_GT(client->y(), 0);   // below the menu bar
}

TEST_F(MenuPopup, PopupMenuReturnsTheChosenItemAfterItsCallback)
{
    // The choice is set before the menu runs; RunPopupMenu returns the item only after its
    // callback has been logged.
    SetNextPopupMenuChoice(I_COPY);
    EXPECT_EQ(RunPopupMenu(bar, M_ZONE, panel, 10, 10), I_COPY);
    ASSERT_EQ(g_menuCalls.size(), 1u);
    EXPECT_EQ(g_menuCalls[0].item, I_COPY);
    // A dimmed item or choice 0 returns 0 and calls nothing, which the unchanged count below
    // confirms.
    SetNextPopupMenuChoice(I_PASTE);   // dimmed: counts as dismissed
    EXPECT_EQ(RunPopupMenu(bar, M_ZONE, panel, 10, 10), 0);
    SetNextPopupMenuChoice(0);
    EXPECT_EQ(RunPopupMenu(bar, M_ZONE, panel, 10, 10), 0);
    EXPECT_EQ(g_menuCalls.size(), 1u);
    // I_COPY is an item, not a menu, so it cannot be run as a pop-up.
    EXPECT_EQ(RunPopupMenu(bar, I_COPY, panel, 0, 0), UIE_BAD_MENU);   // not a menu
}

TEST_F(MenuPopup, ResponderRecordsEveryPopupAndItsAnswerIsReturned)
{
    std::vector<PopupRequest> seen;
    // Consumed in order, one per popup call, through next; the last two answers are appended
    // later.
    std::vector<PopupAnswer> answers = {{0, ""}, {1, ""}, {0, ""}, {2, ""}, {VAL_NEW_FILE_SELECTED, "/tmp/a.sig"},
                                        {1, "typed"}};
    std::size_t next = 0;
    PopupResponder previous = SetPopupResponder([&](const PopupRequest &r) {
        seen.push_back(r);
        return answers[next++];
    });
    // TearDown leaves no responder installed, so none is returned here.
    EXPECT_FALSE(previous);
    EXPECT_EQ(MessagePopup("Редактор сигналов", "Ошибка чтения ini-файла"), 0);
    EXPECT_EQ(ConfirmPopup("Выход", "Сохранить сигнал?"), 1);
    EXPECT_EQ(ConfirmPopup("Выход", "Сохранить компоненты?"), 0);
    EXPECT_EQ(GenericMessagePopup("Вопрос", "Что делать?", "Да", "Нет", "Отмена"), 2);
    // 260 bytes for the chosen path.
    char path[260];
    EXPECT_EQ(FileSelectPopup("/tmp", "*.sig", "*.sig;*.txt", "Сохранить", VAL_SAVE_BUTTON, path, sizeof path),
              VAL_NEW_FILE_SELECTED);
    EXPECT_STREQ(path, "/tmp/a.sig");
    char text[16];
    EXPECT_EQ(PromptPopup("Имя", "Введите имя", text, sizeof text), 0);
    EXPECT_STREQ(text, "typed");

    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[0].kind, PopupRequest::Message);
    EXPECT_EQ(seen[0].title, "Редактор сигналов");
    EXPECT_EQ(seen[0].text, "Ошибка чтения ini-файла");
    EXPECT_EQ(seen[2].text, "Сохранить компоненты?");
    EXPECT_EQ(seen[3].buttons, (std::vector<std::string>{"Да", "Нет", "Отмена"}));
    EXPECT_EQ(seen[4].kind, PopupRequest::FileSelect);
    EXPECT_EQ(seen[4].buttonKind, VAL_SAVE_BUTTON);
    EXPECT_EQ(seen[4].filter, "*.sig;*.txt");
    EXPECT_EQ(seen[4].defaultDirectory, "/tmp");

    // A chosen path longer than the caller's buffer is not cut into another file's name.
    answers.push_back({VAL_EXISTING_FILE_SELECTED, std::string(300, 'x')});
    EXPECT_EQ(FileSelectPopup("", "", "", "Открыть", VAL_LOAD_BUTTON, path, sizeof path), VAL_NO_FILE_SELECTED);
    EXPECT_STREQ(path, "");
    // Generic popups answer only with buttons that exist.
    answers.push_back({3, ""});
    EXPECT_EQ(GenericMessagePopup("t", "m", "Да", "Нет", nullptr), 0);
}

TEST_F(MenuPopup, LocalisationRelabelsPanelControlsAndMenus)
{
    // The process id keeps the file name apart from other test runs.
    auto path = std::filesystem::temp_directory_path() / ("uikit_menu_" + std::to_string(::getpid()) + ".lwl");
    {
        std::ofstream out(path);
        // Keys are the panel name, panel.control, [index] for a ring item or tree column, and
        // bar.item; the line after '#' and the unknown control are skipped without failing the
        // call.
        out << "# English texts\n"
               "MP\tSignal editor\n"
               "MP.NUM\tSwing\n"
               "MP.MSG\tFrequency\n"
               "MP.RING[1]\tSquare\n"
               "MP.BTN\tClose\n"
               "MP.TREE[1]\tType\n"
               "MP.UNKNOWN\tIgnored\n"
               "MENUBAR.FILE\tFile\n"
               "MENUBAR.OPEN\tOpen\n"
               "MENUBAR.PASTE\tPaste\n";
    }
    ASSERT_EQ(LocalizePanel(panel, path.c_str()), 0);
    ASSERT_EQ(LocalizeMenuBar(bar, path.c_str()), 0);
    char buf[64];
    GetPanelAttribute(panel, ATTR_TITLE, buf, sizeof buf);
    EXPECT_STREQ(buf, "Signal editor");
    EXPECT_EQ(PanelWidget(panel)->windowTitle(), "Signal editor");
    GetCtrlAttribute(panel, C_NUM, ATTR_LABEL_TEXT, buf, sizeof buf);
    EXPECT_STREQ(buf, "Swing");
    GetCtrlVal(panel, C_MSG, buf, sizeof buf);
    EXPECT_STREQ(buf, "Frequency");
    GetLabelFromIndex(panel, C_RING, 1, buf, sizeof buf);
    EXPECT_STREQ(buf, "Square");
    GetLabelFromIndex(panel, C_RING, 0, buf, sizeof buf);
    // No entry for item 0, so its text stays.
    EXPECT_STREQ(buf, "Синус");   // no English text: stays
    GetCtrlVal(panel, C_BTN, buf, sizeof buf);
    EXPECT_STREQ(buf, "Close");
    auto *tree = qobject_cast<QTreeWidget *>(CtrlWidget(panel, C_TREE));
    ASSERT_NE(tree, nullptr);
    // Column 0 has no entry; only column 1 changes.
    EXPECT_EQ(tree->headerItem()->text(0), QString::fromUtf8("Имя"));
    EXPECT_EQ(tree->headerItem()->text(1), "Type");
    GetMenuBarAttribute(bar, I_OPEN, ATTR_ITEM_NAME, buf, sizeof buf);
    EXPECT_STREQ(buf, "Open");
    GetMenuBarAttribute(bar, I_COPY, ATTR_ITEM_NAME, buf, sizeof buf);
    EXPECT_STREQ(buf, "Копировать");
    auto *menuBar = PanelWidget(panel)->findChild<QMenuBar *>();
    ASSERT_NE(menuBar, nullptr);
    QStringList titles;
    for (QAction *a : menuBar->actions())
        titles << a->text();
    // Only FILE is in the file; the other two titles keep their texts.
    EXPECT_EQ(titles, (QStringList{"File", QString::fromUtf8("Сигнал"), QString::fromUtf8("Формирование")}));

    // A missing language file changes nothing and says so.
    EXPECT_EQ(LocalizePanel(panel, "/no/such/file.lwl"), UIE_NOT_FOUND);
    GetCtrlAttribute(panel, C_NUM, ATTR_LABEL_TEXT, buf, sizeof buf);
    EXPECT_STREQ(buf, "Swing");
    // Loads a new copy of the panel with the language file applied while loading; it is discarded
    // right after.
    int h = LoadLocalizedPanel(0, "menu_test.uir", P_MAIN, path.c_str(), nullptr);
    ASSERT_GT(h, 0);
    GetPanelAttribute(h, ATTR_TITLE, buf, sizeof buf);
    EXPECT_STREQ(buf, "Signal editor");
    DiscardPanel(h);
    std::filesystem::remove(path);
}

namespace {

// First top-level action of the bar whose text matches, or null.
QAction *BarAction(QMenuBar *menuBar, const char *text)
{
    for (QAction *a : menuBar->actions())
        if (a->text() == QString::fromUtf8(text))
            return a;
    return nullptr;
}

// The widget of a dialog that has the focus (the dialog itself when none has).
QWidget *Focused(QWidget *dialog)
{
    return dialog->focusWidget() ? dialog->focusWidget() : dialog;
}

// Runs `act` on the modal dialog once it is up (the popup's exec() does not return before).
void OnModal(std::function<void(QWidget *)> act)
{
    // A zero-delay timer fires once the event loop runs, which the popup's modal loop does; if no
    // modal widget exists yet, it schedules itself again. act is copied into each timer because
    // the timer fires after OnModal has returned, so the references act captures must outlive the
    // popup call.
    QTimer::singleShot(0, [act] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w) {
            OnModal(act);   // not shown yet
            return;
        }
        act(w);
    });
}

}  // namespace

TEST_F(MenuPopup, TitleWithoutItemsIsACommandForTheMouseAndTheKeyboard)
{
    // Already shown by SetUp; showing again leaves it shown.
    DisplayPanel(panel);
    auto *menuBar = PanelWidget(panel)->findChild<QMenuBar *>();
    ASSERT_NE(menuBar, nullptr);
    QAction *cursors = BarAction(menuBar, "Формирование");
    ASSERT_NE(cursors, nullptr);
    EXPECT_EQ(cursors->menu(), nullptr);   // no empty drop-down

    // Clicks the centre of the title's area on the bar; ProcessSystemEvents then lets the callback
    // run.
    QTest::mouseClick(menuBar, Qt::LeftButton, {}, menuBar->actionGeometry(cursors).center());
    ProcessSystemEvents();
    ASSERT_EQ(g_menuCalls.size(), 1u);
    EXPECT_EQ(g_menuCalls[0].item, I_FORM);
    EXPECT_EQ(g_menuCalls[0].panel, panel);

    // Keyboard: Alt gives the menu bar the keys, arrows go to the title, Enter chooses it.
    QWidget *window = PanelWidget(panel);
    // Pressing and releasing Alt gives the bar keyboard focus with an active title.
    QTest::keyPress(window, Qt::Key_Alt);
    QTest::keyRelease(window, Qt::Key_Alt);
    ASSERT_NE(menuBar->activeAction(), nullptr);
    // At most three Right presses, one per title, stop once the command title is active.
    for (int i = 0; i < 3 && menuBar->activeAction() != cursors; ++i)
        QTest::keyClick(menuBar, Qt::Key_Right);
    ASSERT_EQ(menuBar->activeAction(), cursors);
    QTest::keyClick(menuBar, Qt::Key_Return);
    ProcessSystemEvents();
    ASSERT_EQ(g_menuCalls.size(), 2u);
    EXPECT_EQ(g_menuCalls[1].item, I_FORM);

    // It can be dimmed and localised like any item.
    SetMenuBarAttribute(bar, I_FORM, ATTR_DIMMED, 1);
    EXPECT_FALSE(cursors->isEnabled());
    SetMenuBarAttribute(bar, I_FORM, ATTR_ITEM_NAME, "Cursors");
    EXPECT_EQ(cursors->text(), "Cursors");
}

TEST_F(MenuPopup, GenericPopupEnterAndEscapeChooseTheirBoundButtonsWhateverHasTheFocus)
{
    // The real dialog and the real keys: the focus rests on the first button, Enter is bound
    // to the second, Escape to none.
    QString focused;
    // Records which button holds the focus, then presses Return on the focused widget.
    OnModal([&](QWidget *dialog) {
        auto *f = qobject_cast<QPushButton *>(dialog->focusWidget());
        focused = f ? f->text() : QString();
        QTest::keyClick(Focused(dialog), Qt::Key_Return);
    });
    // Enter is bound to the second button and Escape to none; Return still gives 2 although the
    // first button has the focus.
    EXPECT_EQ(GenericMessagePopup("Редактор сигналов", "Перезаписать?", "Да", "Нет", nullptr, VAL_GENERIC_POPUP_BTN1,
                                  VAL_GENERIC_POPUP_BTN2, VAL_GENERIC_POPUP_NO_CTRL),
              2);
    EXPECT_EQ(focused, QString::fromUtf8("Да"));

    bool stayedOpen = false;
    OnModal([&](QWidget *dialog) {
        QTest::keyClick(Focused(dialog), Qt::Key_Escape);   // bound to nothing
        stayedOpen = dialog->isVisible();
        // Space presses the focused first button, which closes the dialog with 1.
        QTest::keyClick(Focused(dialog), Qt::Key_Space);    // presses the focused button
    });
    EXPECT_EQ(GenericMessagePopup("t", "m", "Да", "Нет", nullptr, VAL_GENERIC_POPUP_BTN1, VAL_GENERIC_POPUP_BTN2,
                                  VAL_GENERIC_POPUP_NO_CTRL),
              1);
    EXPECT_TRUE(stayedOpen);

    // Three buttons: Enter the second, Escape the third.
    OnModal([](QWidget *dialog) { QTest::keyClick(Focused(dialog), Qt::Key_Escape); });
    EXPECT_EQ(GenericMessagePopup("t", "m", "Сохранить", "Без сохранения", "Отмена", VAL_GENERIC_POPUP_BTN1,
                                  VAL_GENERIC_POPUP_BTN2, VAL_GENERIC_POPUP_BTN3),
              3);
    // The keypad Enter key chooses the bound second button like Return.
    OnModal([](QWidget *dialog) { QTest::keyClick(Focused(dialog), Qt::Key_Enter); });
    EXPECT_EQ(GenericMessagePopup("t", "m", "Сохранить", "Без сохранения", "Отмена", VAL_GENERIC_POPUP_BTN1,
                                  VAL_GENERIC_POPUP_BTN2, VAL_GENERIC_POPUP_BTN3),
              2);
}

// A popup appears centred on the window of the panel whose command asks for it, whichever
// window the operator worked in last: a menu command of one window while another one is active,
// a button of the other window, the close of a window.
TEST_F(MenuPopup, PopupsAreCentredOnTheWindowOfTheirCommand)
{
    // Statics, because the installed callbacks are lambdas with no captures and so can reach only
    // static state; g_kind picks the popup per case.
    static int g_kind = 0;
    auto ask = [] {
        switch (g_kind) {
        case 0: MessagePopup("Редактор сигналов", "Сообщение"); break;
        case 1: ConfirmPopup("Редактор сигналов", "Вопрос?"); break;
        default:
            GenericMessagePopup("Завершение работы с Инструментом.", "Во время работы был сформирован сигнал.",
                                "Сохранить сигнал в файле", "Без сохранения сигнала", "Отмена",
                                VAL_GENERIC_POPUP_BTN1, VAL_GENERIC_POPUP_BTN2, VAL_GENERIC_POPUP_BTN3);
        }
    };
    static std::function<void()> g_ask;
    // Assigned on every run, since the static survives from one run to the next.
    g_ask = ask;
    // A second panel from the same resource, without a bar.
    const int other = LoadPanelEx(0, "menu_test.uir", P_MAIN);
    ASSERT_GT(other, 0);
    // Positions chosen so that each centred popup fits on the screen.
    SetPanelPos(panel, 60, 200);   // both windows leave room for the popups on the screen
    SetPanelPos(other, 330, 400);
    DisplayPanel(other);
    ASSERT_EQ(InstallMenuCallback(bar, I_COPY, [](int, int, void *, int) { g_ask(); }, nullptr), 0);
    ASSERT_EQ(InstallCtrlCallback(other, C_BTN,
                                  [](int, int, int event, void *, int, int) {
                                      if (event == EVENT_COMMIT) g_ask();
                                      return 0;
                                  },
                                  nullptr),
              0);
    ASSERT_EQ(InstallPanelCallback(panel,
                                   [](int, int event, void *, int, int) {
                                       if (event == EVENT_CLOSE) g_ask();
                                       return 0;
                                   },
                                   nullptr),
              0);
    // Real dialogs, so their positions can be measured.
    SetPopupResponder({});   // the program's own dialogs
    struct Case {
        const char *how;
        int kind;
        int owner;   // the panel whose window the popup belongs to
        std::function<void()> run;
    } cases[] = {
        {"menu of the first window, the second active", 0, panel, [&] { OperateMenuItem(bar, I_COPY); }},
        {"menu of the first window, a question", 1, panel, [&] { OperateMenuItem(bar, I_COPY); }},
        {"button of the second window", 2, other, [&] { OperateCtrl(other, C_BTN, 1.0); }},
        {"close of the first window", 2, panel, [&] { SendPanelEvent(panel, EVENT_CLOSE, 0, 0); }},
    };
    for (const Case &c : cases) {
        g_kind = c.kind;
        // The second window is made active before each case, so the popup's position cannot follow
        // the active window when it belongs to the first.
        PanelWidget(other)->window()->activateWindow();
        QApplication::processEvents();
        QPoint shownAt(-1, -1);
        // Records where the dialog appears, then rejects it so the popup call returns.
        OnModal([&](QWidget *dialog) {
            shownAt = dialog->frameGeometry().center();
            static_cast<QDialog *>(dialog)->reject();
        });
        c.run();
        const QPoint want = PanelWidget(c.owner)->window()->frameGeometry().center();
        // Within 2 pixels, counted as the Manhattan distance, of the owning window's centre.
        EXPECT_LE((shownAt - want).manhattanLength(), 2)
            << c.how << ": shown at " << shownAt.x() << "," << shownAt.y() << ", window centre " << want.x() << ","
            << want.y();
    }
    DiscardPanel(other);
}

TEST_F(MenuPopup, SaveDialogLeavesTheOverwriteQuestionToTheProgram)
{
    auto dir = std::filesystem::temp_directory_path() / ("uikit_save_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // A file that already exists, so a save dialog could ask whether to overwrite it.
    const auto existing = dir / "old.wfe";
    std::ofstream(existing) << "x";
    bool askedItself = false;
    OnModal([&](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(QString::fromStdString(existing.string()));
        // Had the dialog a question of its own, it would come up as a modal box: answer it.
        QTimer::singleShot(200, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                askedItself = true;
                box->accept();
            }
        });
        // Accepting with the existing file selected must return at once without a question.
        static_cast<QDialog *>(dialog)->accept();
    });
    char path[512] = {};
    // The existing file is reported as such, with its full path, leaving the program to ask.
    EXPECT_EQ(FileSelectPopup(dir.c_str(), "*.wfe", "*.wfe", "Записать в файл", VAL_SAVE_BUTTON, path, sizeof path),
              VAL_EXISTING_FILE_SELECTED);
    EXPECT_EQ(std::string(path), existing.string());
    EXPECT_FALSE(askedItself);
    std::filesystem::remove_all(dir);
}

TEST_F(MenuPopup, QtsOwnDialogTextsFollowTheInterfaceLanguage)
{
    // Russian texts for Qt's own button labels; the mnemonic markers are removed from the texts
    // before comparing.
    ASSERT_EQ(SetDialogLanguage("ru"), 0);
    QString russian;
    OnModal([&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        ASSERT_NE(box, nullptr);
        for (QAbstractButton *b : box->buttons())
            russian += b->text().remove('&') + ' ';
        box->reject();
    });
    ConfirmPopup("Выход", "Сохранить?");
    EXPECT_TRUE(russian.contains(QString::fromUtf8("Да"))) << russian.toStdString();
    EXPECT_TRUE(russian.contains(QString::fromUtf8("Нет"))) << russian.toStdString();

    // Switching back to English changes the labels of the next dialog.
    ASSERT_EQ(SetDialogLanguage("en"), 0);
    QString english;
    OnModal([&](QWidget *w) {
        for (QAbstractButton *b : qobject_cast<QMessageBox *>(w)->buttons())
            english += b->text().remove('&') + ' ';
        // Closing the box ends ConfirmPopup; its answer is not checked.
        w->close();
    });
    ConfirmPopup("Exit", "Save?");
    EXPECT_TRUE(english.contains("Yes")) << english.toStdString();
}
