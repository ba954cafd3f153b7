/*
 * These tests drive the main window Tprog and its program startup from the outside. The MainWindow
 * fixture builds a shown window over a recording HotKey object and a fixed keyboard layout, and
 * gives it a fresh temporary folder as its only HotKey storage location. loadFixture copies a
 * stored HotKey file into that folder, loads it with auto-save on, and fills and refreshes the
 * list. The tests then select rows, delete or drag action rows, and switch language, checking
 * panels, labels, accessible names, tab order and the file written back. ProgramStart tests cover
 * settings-driven storage folders, the splash, menus, the info window and command-line list files,
 * and ActionParamText checks ActionParamDisplayText against a table.
 */
#include "app/ProgramSettings.h"
#include "app/ProgramTexts.h"
#include "app/u_prog.h"
#include "base/RegionalSettings.h"
#include "controls/ApplicationIconImage.h"
#include "controls/ColumnLabel.h"
#include "controls/RawPanel.h"
#include "controls/SplitterPanel.h"
#include "controls/StretchImage.h"
#include "controls/VirtualIDTreeView.h"
#include "controls/VirtualListView.h"
#include "engine/QRLHotKeyActionsSpr.h"
#include "framework/QORProgObj.h"
#include "framework/QRLConfig.h"
#include "framework/QRLInfoDialogObj.h"
#include "framework/QRLSplashScreen.h"
#include "lang/SprResGlobal.h"
#include "platform/QtText.h"

#include "ProgramStartFixture.h"

#include "../common/GermanLocale.h"
#include "../common/WaitUntil.h"
#include "../common/RecordingHotKeyObj.h"
#include "../common/RowPrinter.h"
#include "../common/WrittenLongAgo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QCoreApplication>
#include <QDropEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPixmap>
#include <QWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

namespace fs = std::filesystem;
using enum QRLHotKeyActions::THotKeyType;

// Reads text n from GlobalTexts with at(), so an index past the loaded table throws instead of
// reading garbage; every expectation built from it follows whichever language SetLanguage loaded
// last.
std::string txt(int32_t n)
{
    return GlobalTexts.at(static_cast<size_t>(n));
}

// Each test gets its own window and folder; hotKeys and layout are declared before prog, so they
// are built before it and destroyed after it.
class MainWindow : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The callback is installed before the first SetLanguage so that this first language load
        // already runs it; txt() in every test reads the resulting GlobalTexts.
        LanguageChangeCallback = AppendProgramTexts;
        SetLanguage(0);
    }

    void SetUp() override
    {
        // mkdtemp overwrites the XXXXXX suffix in place, so the pattern must be a writable array
        // and afterwards holds the created folder's path; a null result stops the test before any
        // window exists.
        char pattern[] = "/tmp/zn-prog-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        prog = std::make_unique<Tprog>(hotKeys, layout, QRLHotKeyActions::TActionServices{});
        prog->SetLanguage(0);
        // The temporary folder is the only storage location, so loads and automatic saves in the
        // tests touch no other files.
        prog->HotKeyActions().SetHotKeyStorageLocations({folder});
        // A fixed 1070 by 640 size gives the width and scroll bar checks a known starting layout.
        prog->resize(1070, 640);
        prog->show();
    }
    void TearDown() override
    {
        // The window goes first, then the folder it stored into is removed with everything in it.
        prog.reset();
        fs::remove_all(folder);
    }

    void loadFixture()
    {
        fs::copy_file(std::string(ZARNIC_FIXTURES_DIR) + "/hotkeys/hotkeys.znhk",
                      folder + "/hotkeys.znhk");
        zarnic::testing::WrittenLongAgo(folder + "/hotkeys.znhk");
        // Turned on before loading so that later edits in the tests, deleted or dragged actions,
        // are written back to hotkeys.znhk, which those tests then read from disk.
        prog->HotKeyActions().AutoSaveAfterUpdate = true;
        // Order matters: the engine loads from the folder, the list is filled from the engine, and
        // only then does RefreshView choose between the welcome panel and the splitter.
        prog->HotKeyActions().LoadFromStorageLocations();
        prog->FillHotKeyList();
        prog->RefreshView();
    }

    // Linear search by exact Name over the engine's HotKeys; returns the first match, or -1 when
    // no HotKey has that name. Tests use the result both as engine index and as list row, which
    // holds because the list is filled in engine order.
    int32_t indexOf(const std::string &name)
    {
        for (int32_t i = 0; i < prog->HotKeyActions().Count(); ++i)
            if (prog->HotKeyActions().HotKeys[static_cast<size_t>(i)].Name == name)
                return i;
        return -1;
    }

    std::string label(QLabel *l) { return fromQString(l->text()); }

    // Records the grab calls the window makes; takeTrace hands back that record, in which each
    // grabbed HotKey shows as one '+'.
    testing::RecordingHotKeyObj hotKeys;
    testing::FixedKeyboardLayout layout;
    std::unique_ptr<Tprog> prog;
    std::string folder;
};

TEST_F(MainWindow, WithoutHotKeysOnlyTheWelcomePanelShows)
{
    // The folder is empty here, so no HotKey loads: the welcome panel shows, the splitter stays
    // hidden and nothing is grabbed, giving an empty trace.
    prog->HotKeyActions().LoadFromStorageLocations();
    prog->FillHotKeyList();
    prog->RefreshView();
    EXPECT_TRUE(prog->pa_intro->isVisible());
    EXPECT_FALSE(prog->sp_prog->isVisible());
    EXPECT_EQ(label(prog->la_welcome_title), txt(977));
    EXPECT_EQ(hotKeys.takeTrace(), "");
    EXPECT_EQ(prog->ApplicationIconImage1->size(), QSize(48, 48));
}

TEST_F(MainWindow, LoadedHotKeysAreListedAndActiveOnesRegistered)
{
    loadFixture();
    EXPECT_FALSE(prog->pa_intro->isVisible());
    EXPECT_TRUE(prog->sp_prog->isVisible());
    // The stored file holds three HotKeys, "Copy things", "Idle one" and "Write a note", one row
    // each.
    EXPECT_EQ(prog->lb_hotkeylist->count(), 3);
    // Two active HotKeys are grabbed; the inactive one is not.
    const std::string trace = hotKeys.takeTrace();
    EXPECT_EQ(std::count(trace.begin(), trace.end(), '+'), 2) << trace;
    // Nothing selected yet: the hints.
    EXPECT_EQ(label(prog->la_hotkey_title), txt(977));
    EXPECT_FALSE(prog->pa_prog_client_lists->isVisible());
    // With no row selected the description joins three texts, the first two by a single newline
    // and the third after a blank line.
    EXPECT_EQ(label(prog->la_hotkey_description), txt(994) + "\n" + txt(991) + "\n\n" + txt(995));
}

// Rows as wide as their texts: a list whose names fit shows no sideways scroll bar, and a name
// longer than the list gets one.
TEST_F(MainWindow, TheHotKeyListScrollsSidewaysOnlyForANameLongerThanItIs)
{
    loadFixture();
    QScrollBar *sideways = prog->lb_hotkeylist->horizontalScrollBar();
    // Waits until the list is laid out wider than 100 pixels, then processes pending events so the
    // rows have their first sizes before the window shrinks.
    ASSERT_TRUE(testing::WaitUntil([&] { return prog->lb_hotkeylist->viewport()->width() > 100; }));
    QCoreApplication::processEvents();
    // Narrower, as a maximized window on a small screen: rows sized for the wider list would
    // still ask for a scroll bar.
    prog->resize(800, 640);
    QCoreApplication::processEvents();
    // A maximum of 0 means the scroll bar has no range at all, that is, every row fits the
    // narrower list.
    EXPECT_EQ(sideways->maximum(), 0) << "the list is " << prog->lb_hotkeylist->viewport()->width()
                                      << " wide";
    // The name is changed straight in the engine and the list refilled; the scroll range is then
    // polled rather than read once.
    prog->HotKeyActions().HotKeys[0].Name = std::string(80, 'W');
    prog->FillHotKeyList();
    EXPECT_TRUE(testing::WaitUntil([&] { return sideways->maximum() > 0; }));
}

TEST_F(MainWindow, TypingTheFirstLettersOfAHotKeysNameSelectsIt)
{
    loadFixture();
    prog->lb_hotkeylist->setFocus();
    // Of the three stored names only "Write a note" begins with "wr", so typing those letters must
    // move the current row there and the window must follow with its ID and title.
    QTest::keyClicks(prog->lb_hotkeylist, "wr");
    EXPECT_EQ(prog->SelectedHotKeyID, indexOf("Write a note"));
    EXPECT_EQ(label(prog->la_hotkey_title), "Write a note");
}

TEST_F(MainWindow, SelectingAHotKeyShowsItsTreeAndTheFirstListsActions)
{
    loadFixture();
    // The actions are filled once: a parameter may hold many megabytes.
    int fills = 0;
    // Counts row insertions in the actions model only while the selection changes; disconnecting
    // before the checks keeps later changes out of the count. One insertion for three rows means
    // the rows arrive in a single batch.
    const QMetaObject::Connection counting = QObject::connect(
        prog->lv_actions->model(), &QAbstractItemModel::rowsInserted, [&fills] { ++fills; });
    prog->lb_hotkeylist->setCurrentRow(indexOf("Copy things"));
    QObject::disconnect(counting);
    EXPECT_EQ(fills, 1);
    EXPECT_EQ(label(prog->la_hotkey_title), "Copy things");
    EXPECT_TRUE(prog->pa_prog_client_lists_actionlists->isVisible());
    EXPECT_EQ(prog->tv_actionlist->MaxDropLevel(), -1);
    ASSERT_EQ(prog->tv_actionlist->TopLevelCount(), 2);
    // "Copy things" has two action lists at the top level; the first, "Documents", has one child
    // node, which is shown disabled.
    EXPECT_EQ(prog->tv_actionlist->TopLevelNode(0)->Caption, "Documents");
    EXPECT_EQ(prog->tv_actionlist->TopLevelNode(0)->ChildCount(), 1);
    EXPECT_FALSE(prog->tv_actionlist->TopLevelNode(0)->Child(0)->Enabled);
    // Without any click in the tree, the first action list is already selected and its three
    // actions listed.
    EXPECT_EQ(prog->SelectedActionListID, 0);
    ASSERT_EQ(prog->lv_actions->GetItemCount(), 3);
    // Column 2 shows the parameter as the user reads it: the placeholders "%LASTFILE% >
    // %TARGETDIR%" come out as text 1046, " > ", text 283, as in the placeholders row of
    // ActionParamText below.
    EXPECT_EQ(prog->lv_actions->GetCellDisplayText(0, 2), txt(1046) + " > " + txt(283));
    const std::string info = prog->la_hotkey_info->Caption();
    // The info caption sets each label and its value apart by a tab, while the accessible name
    // checked later uses ": " instead.
    EXPECT_NE(info.find(txt(237) + "\t"), std::string::npos) << info;
    EXPECT_NE(info.find(txt(255) + "\t" + txt(379)), std::string::npos) << info;

    // Selecting the tree item with ID 2 makes it the selected action list, and the action view is
    // refilled with no rows.
    prog->tv_actionlist->SetSelectedItemIntID(2);
    EXPECT_EQ(prog->SelectedActionListID, 2);
    EXPECT_EQ(prog->lv_actions->GetItemCount(), 0);
}

TEST_F(MainWindow, AOneTypeHotKeyShowsOnlyItsActions)
{
    loadFixture();
    // "Write a note" has one type, so the list tree and the description are hidden and only the
    // action panel shows, with its one action.
    prog->lb_hotkeylist->setCurrentRow(indexOf("Write a note"));
    EXPECT_FALSE(prog->pa_prog_client_lists_actionlists->isVisible());
    EXPECT_TRUE(prog->pa_prog_client_lists_actions_client->isVisible());
    EXPECT_FALSE(prog->la_hotkey_description->isVisible());
    EXPECT_EQ(prog->lv_actions->GetItemCount(), 1);
}

TEST_F(MainWindow, AMultipleHotKeyWithoutListsShowsOnlyTheNewListButton)
{
    loadFixture();
    // "Idle one" is of the multiple type but holds no list: the tree panel shows only its button
    // for a new list, and the action panel stays hidden.
    prog->lb_hotkeylist->setCurrentRow(indexOf("Idle one"));
    EXPECT_TRUE(prog->pa_prog_client_lists_actionlists->isVisible());
    EXPECT_FALSE(prog->pa_prog_client_lists_actionlists_client->isVisible());
    EXPECT_TRUE(prog->bt_newactionlist->isVisible());
    EXPECT_FALSE(prog->pa_prog_client_lists_actions->isVisible());
    EXPECT_EQ(label(prog->la_hotkey_description), txt(987) + "\n" + txt(988));
}

TEST_F(MainWindow, SelectionFollowsItsHotKeyThroughSortAndDelete)
{
    loadFixture();
    auto &engine = prog->HotKeyActions();
    // Order 1 sorts by name, as the startup test below shows, so "Aardvark" sorts in before "Write
    // a note" and shifts its index up by one.
    engine.SetHotKeyOrder(1);
    prog->FillHotKeyList();
    const int32_t note = indexOf("Write a note");
    prog->lb_hotkeylist->setCurrentRow(note);

    // A HotKey sorted in before it moves it down; the selection goes with it.
    engine.AddHotKey(2, 'A', "Aardvark", false, hktMultiple, folder);
    prog->FillHotKeyList();
    // The selection keeps the HotKey, not the row number: SelectedHotKeyID and the current row
    // both move to the new index.
    EXPECT_EQ(prog->SelectedHotKeyID, indexOf("Write a note"));
    EXPECT_EQ(prog->lb_hotkeylist->currentRow(), indexOf("Write a note"));
    EXPECT_EQ(label(prog->la_hotkey_title), "Write a note");

    // Deleted: nothing is selected, not the HotKey that took its place.
    engine.DeleteHotKey(indexOf("Write a note"));
    prog->FillHotKeyList();
    prog->RefreshView();
    EXPECT_EQ(prog->SelectedHotKeyID, -1);
    EXPECT_EQ(prog->lb_hotkeylist->currentRow(), -1);
    EXPECT_EQ(prog->lv_actions->GetItemCount(), 0);
    EXPECT_EQ(label(prog->la_hotkey_title), txt(977));
}

TEST_F(MainWindow, DeletedActionRowsReachTheEngineAndItsFile)
{
    loadFixture();
    prog->lb_hotkeylist->setCurrentRow(indexOf("Copy things"));
    ASSERT_EQ(prog->lv_actions->GetItemCount(), 3);
    // Selects the middle of the three rows as a whole row.
    prog->lv_actions->selectionModel()->select(prog->lv_actions->model()->index(1, 0),
                                               QItemSelectionModel::ClearAndSelect |
                                                   QItemSelectionModel::Rows);
    // The confirmation is answered yes without a dialog, so the deletion goes ahead and the test
    // never blocks on a question.
    prog->askYesNo = [](const std::string &, const std::string &, const std::string &,
                        const std::string &) { return true; };
    prog->lv_actions->DeleteSelectedItems();

    const auto &actions = prog->HotKeyActions()
                              .HotKeys[static_cast<size_t>(indexOf("Copy things"))]
                              .ActionLists[0]
                              .Actions;
    // The stored order was COPY_FILEORDIR, OPEN_URL, then the action with parameter "1500";
    // deleting row 1 leaves COPY_FILEORDIR and the "1500" action, and the view's IDs are
    // renumbered so row 1 carries ID 1.
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0].ActionType, prog->HotKeyActions().ActionTypeFromName("COPY_FILEORDIR"));
    EXPECT_EQ(actions[1].Param, "1500");
    EXPECT_EQ(prog->lv_actions->Items[1].ID, 1);
    // The whole saved file is read into one string, in binary mode so no line endings change, to
    // check that the automatic save dropped OPEN_URL.
    std::ifstream saved(folder + "/hotkeys.znhk", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(saved)),
                           std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("OPEN_URL"), std::string::npos);
}

TEST_F(MainWindow, DraggedActionRowsReachTheEngineAndItsFile)
{
    loadFixture();
    prog->lb_hotkeylist->setCurrentRow(indexOf("Copy things"));
    TVirtualListView *list = prog->lv_actions;
    ASSERT_EQ(list->GetItemCount(), 3);
    list->selectionModel()->select(list->model()->index(0, 0), QItemSelectionModel::ClearAndSelect |
                                                                   QItemSelectionModel::Rows);
    const QPoint target = list->visualRect(list->model()->index(2, 0)).center();
    std::unique_ptr<QMimeData> data(list->model()->mimeData({}));
    // A drag enter and then a drop are sent straight to the viewport at the centre of row 2,
    // moving row 0 without a real mouse.
    QDragEnterEvent enter(target, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list->viewport(), &enter);
    QDropEvent drop(target, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list->viewport(), &drop);

    const auto &actions = prog->HotKeyActions()
                              .HotKeys[static_cast<size_t>(indexOf("Copy things"))]
                              .ActionLists[0]
                              .Actions;
    // Row 0, COPY_FILEORDIR, dropped on the last row ends up last: the order becomes OPEN_URL, the
    // "1500" action, COPY_FILEORDIR.
    ASSERT_EQ(actions.size(), 3u);
    EXPECT_EQ(actions[0].ActionType, prog->HotKeyActions().ActionTypeFromName("OPEN_URL"));
    EXPECT_EQ(actions[1].Param, "1500");
    EXPECT_EQ(actions[2].ActionType, prog->HotKeyActions().ActionTypeFromName("COPY_FILEORDIR"));
    // Row IDs are renumbered to 0, 1, 2 so they match the engine positions after the move.
    for (int32_t row = 0; row < 3; ++row)
        EXPECT_EQ(list->Items[static_cast<size_t>(row)].ID, row);
    std::ifstream saved(folder + "/hotkeys.znhk", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(saved)),
                           std::istreambuf_iterator<char>());
    ASSERT_NE(text.find("OPEN_URL"), std::string::npos);
    // The file keeps the new order: OPEN_URL is written before COPY_FILEORDIR.
    EXPECT_LT(text.find("OPEN_URL"), text.find("COPY_FILEORDIR"));
}

TEST_F(MainWindow, TheLanguageSwitchRenamesTheWindowsParts)
{
    loadFixture();
    prog->lb_hotkeylist->setCurrentRow(indexOf("Copy things"));
    // The global call loads the texts and the window's call relabels its parts; both are needed,
    // and the final reset to language 0 keeps the process-wide texts as the other tests expect
    // them.
    SetLanguage(1);
    prog->SetLanguage(1);
    EXPECT_EQ(fromQString(prog->bt_addaction->text()), txt(744) + "...");
    // The '&' marking the menu's Alt letter is removed before comparing with the plain text.
    EXPECT_EQ(fromQString(prog->m_close->text().remove(QLatin1Char('&'))), txt(236));
    EXPECT_EQ(prog->lv_actions->GetCellDisplayText(0, 1), txt(198));
    // In language 1 the key names read "STRG", as the key texts in the naming test below show.
    EXPECT_NE(prog->la_hotkey_info->Caption().find("STRG"), std::string::npos)
        << prog->la_hotkey_info->Caption();
    SetLanguage(0);
}

TEST_F(MainWindow, TheListsSplitterIsStoredAndRestored)
{
    loadFixture();
    prog->lb_hotkeylist->setCurrentRow(indexOf("Copy things"));
    QCoreApplication::processEvents();
    TConfigSaver settings;
    // The stored value "260" under windowsize/ratio_actionlist sets the splitter to 260, and
    // saving writes the same "260" back.
    settings.WriteString("windowsize", "ratio_actionlist", "260");
    prog->SPWindowSizeLoad("windowsize", settings);
    EXPECT_EQ(prog->ActionListSplitterLeft(), 260);
    TConfigSaver written;
    prog->SPWindowSizeSave("windowsize", written);
    EXPECT_EQ(written.ReadString("windowsize", "ratio_actionlist", ""), "260");

    // Not a whole number: the splitter stays.
    settings.WriteString("windowsize", "ratio_actionlist", "wide");
    // "wide" is not a whole number, so loading leaves the splitter at its previous 260.
    prog->SPWindowSizeLoad("windowsize", settings);
    EXPECT_EQ(prog->ActionListSplitterLeft(), 260);
}

std::string accessibleText(QAccessibleInterface *object, QAccessible::Text kind)
{
    // A missing interface gives a marker text instead of a null dereference, so a failed check
    // prints something readable.
    return object != nullptr ? fromQString(object->text(kind)) : "(no interface)";
}

std::string accessibleName(QObject *object)
{
    return accessibleText(QAccessible::queryAccessibleInterface(object), QAccessible::Name);
}

// Without an active screen reader Qt keeps a view's rows as first asked, through refills too;
// ask afresh as a reader would be told to.
QAccessibleInterface *freshView(QWidget *view)
{
    // Deleting the cached interface by its unique ID makes the next query build a new one; when
    // nothing is cached, only the second query runs.
    if (QAccessibleInterface *cached = QAccessible::queryAccessibleInterface(view))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(cached));
    return QAccessible::queryAccessibleInterface(view);
}

// The names of the lists, trees, tables and fields a screen reader meets, in its reading order.
void collectViewNames(QAccessibleInterface *object, std::vector<std::string> &names)
{
    // Only these roles count as views, so buttons and labels never enter the list of names.
    static const QAccessible::Role kViews[] = {QAccessible::List,         QAccessible::Tree,
                                               QAccessible::Table,        QAccessible::EditableText,
                                               QAccessible::ComboBox,     QAccessible::SpinBox};
    // An invisible object is skipped together with its whole subtree, since the recursion below is
    // never reached for it.
    if (object == nullptr || object->state().invisible)
        return;
    if (std::find(std::begin(kViews), std::end(kViews), object->role()) != std::end(kViews))
        names.push_back(fromQString(object->text(QAccessible::Name)));
    // Depth-first, parent before children, which gives the order in which a screen reader meets
    // the views.
    for (int i = 0; i < object->childCount(); ++i)
        collectViewNames(object->child(i), names);
}

// One row of the naming table: tag labels a failure, control picks the widget from whichever
// window is passed, and name is called at check time so it reads the texts of the current
// language.
struct NamedControl
{
    const char *tag;
    std::function<QWidget *(Tprog &)> control;
    std::function<std::string()> name;
};

TEST_F(MainWindow, ControlsAreNamedInTheCurrentLanguage)
{
    loadFixture();
    const int32_t copy = indexOf("Copy things");
    prog->lb_hotkeylist->setCurrentRow(copy);
    // The key texts as the window shows them, English then German.
    const std::string keys[] = {"CTRL + SHIFT + F5", "STRG + SHIFT + F5"};
    // Declared before the table because the hotKeyInfo lambda captures it by reference: as the
    // loop at 410 changes it, the lambda picks the key text for that language.
    int32_t language = 0;
    const std::vector<NamedControl> controls = {
        {"hotKeyList", [](Tprog &p) { return p.lb_hotkeylist; }, [] { return txt(976); }},
        {"listTree", [](Tprog &p) { return p.tv_actionlist; }, [] { return txt(730); }},
        {"actionTable", [](Tprog &p) { return p.lv_actions; }, [] { return txt(727); }},
        {"newHotKey", [](Tprog &p) { return p.bt_newhotkey; }, [] { return txt(982) + "..."; }},
        {"newList", [](Tprog &p) { return p.bt_newactionlist; }, [] { return txt(731) + "..."; }},
        {"addAction", [](Tprog &p) { return p.bt_addaction; }, [] { return txt(744) + "..."; }},
        {"hotKeyInfo", [](Tprog &p) { return p.la_hotkey_info; },
         [&] {
             // The accessible name joins label and value with ": " and the two lines with "\n",
             // unlike the tab-separated caption shown on screen.
             return txt(237) + ": " + keys[language] + "\n" + txt(255) + ": " + txt(379);
         }},
    };
    for (language = 0; language < 2; ++language) {
        SCOPED_TRACE("language " + std::to_string(language));
        SetLanguage(language);
        prog->SetLanguage(language);
        for (const NamedControl &row : controls)
            EXPECT_EQ(accessibleName(row.control(*prog)), row.name()) << row.tag;

        // A painted HotKey row reads as its two lines: the name, then the key combination.
        QAccessibleInterface *hotKeyRow = freshView(prog->lb_hotkeylist)->child(copy);
        EXPECT_EQ(accessibleText(hotKeyRow, QAccessible::Name), "Copy things");
        EXPECT_EQ(accessibleText(hotKeyRow, QAccessible::Description), keys[language]);

        std::vector<std::string> views;
        collectViewNames(QAccessible::queryAccessibleInterface(prog.get()), views);
        // Exactly three views are met, in reading order: the HotKey list, the list tree and the
        // action table.
        EXPECT_EQ(views, (std::vector<std::string>{txt(976), txt(730), txt(727)}));
    }
    SetLanguage(0);
}

TEST_F(MainWindow, TabGoesThroughTheViewsThenTheButtons)
{
    loadFixture();
    prog->lb_hotkeylist->setCurrentRow(indexOf("Copy things"));
    // The window is activated and the list focused, then the loop waits up to 3000 rounds of 10
    // ms, about 30 seconds, for the focus to arrive.
    QApplication::setActiveWindow(prog.get());
    prog->lb_hotkeylist->setFocus();
    for (int i = 0; i < 3000 && !prog->lb_hotkeylist->hasFocus(); ++i) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(prog->lb_hotkeylist->hasFocus());
    const std::vector<QWidget *> expected = {prog->tv_actionlist, prog->lv_actions,
                                             prog->bt_newhotkey,  prog->bt_newactionlist,
                                             prog->bt_addaction,  prog->lb_hotkeylist};
    // Each Tab goes to whatever widget has the focus now; six presses visit the two other views,
    // the three buttons and come back to the HotKey list.
    for (QWidget *next : expected) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget(), &tab);
        EXPECT_EQ(QApplication::focusWidget(), next)
            << "expected " << accessibleName(next) << ", focus on "
            << accessibleName(QApplication::focusWidget());
    }
}

TEST_F(MainWindow, TabbingIntoTheHotKeyListSelectsTheRowItShows)
{
    loadFixture();
    QApplication::setActiveWindow(prog.get());
    // The focus arrives with the tab reason, and with no row selected the list must select and
    // show row 0, both as a widget and to a screen reader.
    prog->lb_hotkeylist->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 3000 && !prog->lb_hotkeylist->hasFocus(); ++i) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(prog->lb_hotkeylist->currentRow(), 0);
    EXPECT_EQ(prog->SelectedHotKeyID, 0);
    EXPECT_TRUE(prog->lb_hotkeylist->item(0)->isSelected());
    EXPECT_TRUE(freshView(prog->lb_hotkeylist)->child(0)->state().selected);
}

// On the real X server: the window as the user sees it. With ZARNIC_SCREENSHOT_DIR set, the
// picture is kept there for a look.
using testing::ProgramStart;

TEST_F(ProgramStart, WithoutASettingsFileTheEngineTakesTheSchemasDefaults)
{
    start();
    ASSERT_FALSE(prog->SP->InstanceWillBeClosed);
    // No settings file is written by a start without one, while the order falls back to 1, sorting
    // by name.
    EXPECT_FALSE(fs::exists(home + "/config/Morvane/Zarnic/start.zns"));
    EXPECT_EQ(prog->HotKeyActions().HotKeyOrder(), 1);
    EXPECT_EQ(names(), (TStrArray{"Copy things", "Idle one", "Write a note"})) << "by name";
    // The single default location keeps its trailing slash.
    EXPECT_EQ(prog->HotKeyActions().HotKeyStorageLocations(),
              (TStrArray{home + "/data/Morvane/Zarnic/"}));
}

TEST_F(ProgramStart, AFirstStartWatchesItsOwnFolderForHandWrittenHotKeys)
{
    const std::string folder = home + "/data/Morvane/Zarnic/";
    // The data folder is removed so the program must create its own; the HotKey file is copied in
    // only after the start, and the list filling up shows the folder is being watched.
    fs::remove_all(home + "/data/Morvane");
    start();
    ASSERT_EQ(prog->HotKeyActions().HotKeyStorageLocations(), (TStrArray{folder}));
    fs::copy_file(std::string(ZARNIC_FIXTURES_DIR) + "/hotkeys/hotkeys.znhk",
                  folder + "hotkeys.znhk");
    zarnic::testing::WrittenLongAgo(folder + "hotkeys.znhk");
    testing::WaitUntil([&] { return !names().empty(); });
    EXPECT_EQ(names(), (TStrArray{"Copy things", "Idle one", "Write a note"}));
}

TEST_F(ProgramStart, TheSettingsFilesFoldersAreWhereHotKeysAreLoadedFrom)
{
    // The HotKey file is moved out of the default folder and the settings list only home/other,
    // written with a leading space and a trailing " | "; the resulting location is exactly home +
    // "/other", so the space and the separator are dropped.
    fs::rename(home + "/data/Morvane/Zarnic/hotkeys.znhk", home + "/other/hotkeys.znhk");
    std::ofstream(home + "/config/Morvane/Zarnic/start.zns", std::ios::binary)
        << "[hotkeystorage]\r\nload_appdir=0\r\nload_otherdirs=1\r\notherdirs= " << home
        << "/other | \r\n";
    start();
    EXPECT_EQ(prog->HotKeyActions().HotKeyStorageLocations(), (TStrArray{home + "/other"}));
    EXPECT_EQ(names(), (TStrArray{"Copy things", "Idle one", "Write a note"}));
}

TEST_F(ProgramStart, ShowsTheSplashForItsTimeAndTheStandardMenus)
{
    start();
    ASSERT_NE(SplashScreenWindow(), nullptr);
    // The splash timer runs at a fifth of SplashScreenDuration, 400 ms for a duration of 2000; the
    // test then waits up to 30000 ms for the splash to be gone.
    EXPECT_EQ(SplashScreenWindow()->SplashTimer->interval(), prog->SP->SplashScreenDuration / 5);
    QTRY_VERIFY_WITH_TIMEOUT(SplashScreenWindow() == nullptr, 30000);
    const QList<QAction *> bar = prog->menuBar()->actions();
    // Four menus in the bar; the entries at 1 to 3 are told apart by object name.
    ASSERT_EQ(bar.size(), 4);
    EXPECT_EQ(bar[1]->menu()->objectName(), "m_settings");
    EXPECT_EQ(bar[2]->menu()->objectName(), "m_software");
    EXPECT_EQ(bar[3]->menu()->objectName(), "m_info");
    // This program's own entry in the maker's list is hidden.
    EXPECT_FALSE(prog->findChild<QAction *>("m_software0")->isVisible());
}

TEST_F(ProgramStart, EveryMenuOfTheBarHasItsOwnAltLetterInEachLanguage)
{
    start();
    // Language 0 comes last again, so the switch back is checked too and the following tests see
    // it. Letters are compared lowercased, so "&File" and "&fix" would clash.
    for (const int32_t language : {0, 1, 4, 0}) {
        prog->SP->Settings().OnLanguageChange(language);
        QString letters;
        for (QAction *entry : prog->menuBar()->actions()) {
            const QString text = entry->text();
            const qsizetype at = text.indexOf('&');
            // Each menu text must hold an '&' with a character after it, or there is no Alt letter
            // to compare.
            ASSERT_TRUE(at >= 0 && at + 1 < text.size())
                << "language " << language << ": " << fromQString(text);
            const QChar letter = text[at + 1].toLower();
            EXPECT_FALSE(letters.contains(letter))
                << "language " << language << ": " << fromQString(text);
            letters += letter;
        }
    }
    EXPECT_EQ(fromQString(prog->m_file->title()), "&" + txt(kTxtFile));
}

TEST_F(ProgramStart, TheInformationWindowShowsTheProgramsHeader)
{
    start();
    // The information dialog is found among SP's children by its object name, and its window is
    // deleted at the end of the test.
    auto *info = prog->SP->findChild<TInfoDialogObj *>("InfoDialogObj");
    ASSERT_NE(info, nullptr);
    info->Execute(TInfoDialogObj::kFirstPage);
    auto *header = info->Window()->findChild<TStretchImage *>("headerimg");
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(header->isVisible());
    EXPECT_GT(header->Picture().height(), 48) << "the icon over the name";
    // The header is one pixel taller than its picture, which itself is taller than the 48-pixel
    // icon.
    EXPECT_EQ(header->height(), header->Picture().height() + 1);
    if (qEnvironmentVariableIsSet("ZARNIC_SCREENSHOT_DIR"))
        info->Window()->grab().save(qEnvironmentVariable("ZARNIC_SCREENSHOT_DIR") +
                                    "/zarnic-info-window.png");
    delete info->Window();
}

// A first start names each list file it was given and cannot use, with the reason, as a later
// start does; the one it can use runs later and is not named.
TEST_F(ProgramStart, AFirstStartNamesEachListFileItCannotUse)
{
    const std::string good = home + "/good.znal";
    // Three list files are passed: a readable one, a path that does not exist and a folder with a
    // list file's name. Standard error is captured only around the start.
    std::ofstream(good, std::ios::binary) << "[List]\r\nname=Good\r\nactive=1\r\n";
    const std::string missing = home + "/missing.znal";
    const std::string folder = home + "/folder.znal";
    fs::create_directories(folder);
    ::testing::internal::CaptureStderr();
    start([&](Tprog &P) { P.SP->SetCommandLine({good, missing, folder}); });
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(testing::Holds(errors, "Zarnic: the action-list file cannot be read: " + missing))
        << errors;
    // The folder is named at the end of a line after ": ", and the readable file is not named at
    // all.
    EXPECT_TRUE(testing::Holds(errors, ": " + folder + "\n")) << errors;
    EXPECT_FALSE(testing::Holds(errors, good)) << errors;
}

TEST_F(ProgramStart, ABatchStartShowsNoSplash)
{
    // Built by hand instead of through start() so "-batch" is set before FormCreate runs; batch
    // mode then shows no splash.
    prog = std::make_unique<Tprog>(hotKeys, layout, QRLHotKeyActions::TActionServices{});
    prog->SP->SetCommandLine({"-batch"});
    prog->FormCreate();
    EXPECT_TRUE(prog->SP->BatchMode);
    EXPECT_EQ(SplashScreenWindow(), nullptr);
}

// A separate suite name over the same fixture.
class X11MainWindow : public MainWindow
{
};

TEST_F(X11MainWindow, ShowsTheSelectedHotKeysListsAndActions)
{
    loadFixture();
    prog->lb_hotkeylist->setCurrentRow(indexOf("Copy things"));
    // Waits until the window is exposed and the action view wider than 150 pixels before grabbing,
    // so the picture shows the laid-out window.
    EXPECT_TRUE(testing::WaitUntil([&] {
        return prog->windowHandle() && prog->windowHandle()->isExposed() &&
               prog->lv_actions->width() > 150;
    }));
    EXPECT_TRUE(prog->tv_actionlist->isVisible());
    EXPECT_TRUE(prog->lv_actions->isVisible());
    EXPECT_GT(prog->lv_actions->width(), 150);
    const QPixmap picture = prog->grab();
    ASSERT_FALSE(picture.isNull());
    if (qEnvironmentVariableIsSet("ZARNIC_SCREENSHOT_DIR"))
        picture.save(qEnvironmentVariable("ZARNIC_SCREENSHOT_DIR") + "/zarnic-main-window.png");
}

// One row of the table: tag names the test instance, param is the raw parameter, shown the
// expected text with each <n> mark standing for txt(n), and type defaults to atWait.
struct ParamRow
{
    const char *tag;
    std::string param;
    std::string shown;
    int32_t type = QRLHotKeyActions::atWait;
};

class ActionParamText : public ::testing::TestWithParam<ParamRow>
{
protected:
    static void SetUpTestSuite()
    {
        LanguageChangeCallback = AppendProgramTexts;
        SetLanguage(0);
        // A fixed "." separator makes the rows independent of the machine's regional settings.
        RegionalSettings().DecimalSeparator = ".";
    }
};

TEST_P(ActionParamText, ShowsAsTheUserReadsIt)
{
    std::string expected = GetParam().shown;
    // Each mark is replaced wherever it occurs, looking it up afresh after each replacement,
    // before the comparison.
    for (const auto &[mark, number] :
         std::initializer_list<std::pair<std::string, int32_t>>{{"<494>", 494},
                                                                {"<495>", 495},
                                                                {"<496>", 496},
                                                                {"<497>", 497},
                                                                {"<1046>", 1046},
                                                                {"<283>", 283},
                                                                {"<1052>", 1052}})
        for (size_t pos; (pos = expected.find(mark)) != std::string::npos;)
            expected.replace(pos, mark.size(), txt(number));
    EXPECT_EQ(ActionParamDisplayText(GetParam().type, GetParam().param), expected);
}

// Wait values: 1 and other values below 1000 take different texts; 1000 shows as "1" with text
// 496, while 2500 shows as "2.500" with three decimals and text 497. Seven digits, text such as
// "12a" and a non-wait type stay unchanged, and a placeholder becomes its text.
INSTANTIATE_TEST_SUITE_P(
    Params, ActionParamText,
    ::testing::Values(ParamRow{"one", "1", "1 <494>"}, ParamRow{"below1000", "999", "999 <495>"},
                      ParamRow{"negative", "-5", "-5 <495>"},
                      ParamRow{"oneSecond", "1000", "1 <496>"},
                      ParamRow{"fraction", "2500", "2.500 <497>"},
                      ParamRow{"sixDigits", "123456", "123.456 <497>"},
                      ParamRow{"sevenDigitsUnchanged", "1234567", "1234567"},
                      ParamRow{"notANumber", "12a", "12a"},
                      ParamRow{"placeholders", "%LASTFILE% > %TARGETDIR%", "<1046> > <283>"},
                      ParamRow{"longestNameFirst", "%DIROFLASTFILE%", "<1052>"},
                      // A number is a time only for a wait: a folder named "5" stays "5".
                      ParamRow{"numberOfAnotherType", "5", "5", 11},
                      ParamRow{"textToCopy", "1500", "1500", 17}),
    [](const ::testing::TestParamInfo<ParamRow> &info) { return std::string(info.param.tag); });

// The wait texts and the list views read the same regional settings.
TEST(ActionParamTextRegional, WaitTakesTheRegionalDecimalSeparator)
{
    SKIP_WITHOUT_GERMAN_LOCALE();
    LanguageChangeCallback = AppendProgramTexts;
    SetLanguage(0);
    // Switches to the German regional settings while it exists, so 1500 reads "1,500", 123045
    // keeps its trailing zero as "123,045" and 3000 drops its decimals to "3".
    zarnic::testing::GermanLocale german;
    EXPECT_EQ(ActionParamDisplayText(QRLHotKeyActions::atWait, "1500"), "1,500 " + txt(497));
    EXPECT_EQ(ActionParamDisplayText(QRLHotKeyActions::atWait, "123045"), "123,045 " + txt(497));
    EXPECT_EQ(ActionParamDisplayText(QRLHotKeyActions::atWait, "3000"), "3 " + txt(497));
}

} // namespace
} // namespace zarnic
