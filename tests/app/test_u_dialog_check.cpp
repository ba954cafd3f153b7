/*
 * Tests of the check dialog, which scans HotKeys' action lists for syntax, path and printer errors
 * and shows one row per checked entry. The dialog can also replace texts or printer names in
 * actions, keeping a CSV history of those replacements. The fixture supplies a folder holding a
 * HotKey Files with lists Main and Sub and a HotKey Other, the program, the dialog through
 * check(), and boxes, which records message boxes. Printer names come from a print service that
 * answers at once, does not answer, or answers only when released. Path and syntax rows stand at
 * once; printer rows join when the names arrive, and checked() waits for a check to end.
 */
#include "app/u_dialog_check.h"

#include "controls/VirtualListView.h"
#include "platform/QtText.h"

#include "CheckFixture.h"
#include "../common/HeldPrinters.h"

#include <regex>

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zarnic {
namespace {

using testing::readFile;
using testing::writeFile;
using testing::txt;

class CheckDialog : public testing::CheckFixture
{
protected:
    // The rows as "file|error" in list order, over all rows the list holds.
    std::vector<std::string> rows()
    {
        // Column 4 holds the checked path or printer and column 5 the result.
        std::vector<std::string> out;
        for (const TVirtualListViewItem &item : check().lv_errors->Items)
            out.push_back(shortPath(item.StrCells[4]) + "|" + item.StrCells[5]);
        return out;
    }
    std::string shortPath(std::string path)
    {
        // rfind at 0 is a prefix test, so only a leading folder is shortened: folder + "/a.txt"
        // becomes "~/a.txt". Expectations then do not depend on the temporary folder.
        if (path.rfind(folder, 0) == 0)
            path.replace(0, folder.size(), "~");
        return path;
    }
    std::string label(QLabel *l) { return fromQString(l->text()); }
};

// The rows of a check of all HotKeys with every kind on.
const std::vector<std::string> kFixtureRows = {
    // Files > Main
    "~/a.txt|OK", "~/b.txt|File not found.", "%TARGETDIR%|OK", "~/missingdir|Directory not found.",
    "~/Missing|Directory not found.", "|Syntax Error", "|OK",
    // Blanks around "|" are trimmed as the executor trims them.
    "~/a.txt|OK", "~/folder|OK", "~/folder|OK",
    // Files > Sub: each print action's source, and the missing printer once per action.
    "~/a.txt|OK", "Old Printer|Printer not found.", "~/a.txt|OK", "Old Printer|Printer not found.",
    "~/a.txt|OK", "~/a.txt|OK",
    // Other > Only
    "|OK"};

TEST_F(CheckDialog, TheFixtureGivesItsRowsAndCounts)
{
    // -1, -1 checks every HotKey and every list.
    check().RunCheck(-1, -1);
    EXPECT_EQ(rows(), kFixtureRows);
    // The six errors are b.txt, the two missing directories, the syntax error and the missing
    // printer twice.
    EXPECT_EQ(check().ErrorCount, 6);
    EXPECT_EQ(label(check().la_top), "All HotKeys (6 Errors)");
    EXPECT_EQ(fromQString(check().windowTitle()), txt(985));
    // Only errors show at first.
    EXPECT_EQ(check().lv_errors->RowCount(), 6);
    check().cb_filter_show_errorfree->setChecked(true);
    EXPECT_EQ(check().lv_errors->RowCount(), 17);
    check().cb_filter_show_errors->setChecked(false);
    EXPECT_EQ(check().lv_errors->RowCount(), 11);
    check().cb_filter_show_errorfree->setChecked(false);
    EXPECT_EQ(check().lv_errors->RowCount(), 0);
    // The missing printer can be picked as search text, once.
    QComboBox *search = check().cb_printers_search;
    // Old Printer appears once even though two actions name it, after a fixed first item and the
    // known printer Office.
    ASSERT_EQ(search->count(), 3);
    EXPECT_EQ(fromQString(search->itemText(0)), txt(244));
    EXPECT_EQ(fromQString(search->itemText(1)), "Office");
    EXPECT_EQ(fromQString(search->itemText(2)), "Old Printer");
    // A row leads back to its HotKey and list.
    const TVirtualListViewItem &row = check().lv_errors->Items[11];
    EXPECT_EQ(row.Data, indexOf("Files"));
    EXPECT_EQ(row.ID, 1);
    // A plain check opens no message box.
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CheckDialog, AHotKeyLeftOutForItsCombinationIsASyntaxError)
{
    // A second file binds CTRL-F1 again under another name. The reload leaves this HotKey out, and
    // a check of all HotKeys reports it as a seventh error.
    writeFile(folder + "/hotkeys/more.znhk", "[CTRL-F1]\r\nname=Files too\r\n");
    zarnic::testing::WrittenLongAgo(folder + "/hotkeys/more.znhk");
    engine().ReloadFromStorageLocations();
    check().RunCheck(-1, -1);
    EXPECT_EQ(check().ErrorCount, 7);
    const TVirtualListViewItem &last = check().lv_errors->Items.back();
    EXPECT_TRUE(last.StrCells[3].find("\"Files too\"") != std::string::npos) << last.StrCells[3];
    EXPECT_EQ(last.StrCells[5], "Syntax Error");
    // Not for one HotKey's own check.
    check().RunCheck(indexOf("Files"), -1);
    EXPECT_EQ(check().ErrorCount, 6);
}

TEST_F(CheckDialog, KindsAndScopeDecideWhatIsChecked)
{
    struct Case
    {
        const char *tag;
        bool syntax, paths, printers;
        int32_t hotKeyOffset, list; // hotKeyOffset -1: all HotKeys
        int32_t rows, errors;
        const char *top;
    };
    // Worked case: turning printers off removes both missing-printer rows and errors, 17 to 15
    // rows and 6 to 4 errors. Turning syntax off drops the faulty wait's one row and error.
    const Case cases[] = {
        {"all kinds, all HotKeys", true, true, true, -1, -1, 17, 6, "All HotKeys (6 Errors)"},
        {"no syntax: the faulty wait has no row", false, true, true, -1, -1, 16, 5, nullptr},
        {"no paths: only rows of actions without paths", true, false, true, -1, -1, 5, 3, nullptr},
        {"no printers", true, true, false, -1, -1, 15, 4, nullptr},
        {"nothing: only actions without paths", false, false, false, -1, -1, 2, 0,
         "All HotKeys (0 Errors)"},
        {"one list with its child", true, true, true, 0, 0, 16, 6, "Files > Main (6 Errors)"},
        {"only the child list", true, true, true, 0, 1, 6, 2, "Files > Sub (2 Errors)"},
        {"one HotKey", true, true, true, 1, -1, 1, 0, "Other (0 Errors)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tag);
        check().SetCheckKinds(c.syntax, c.paths, c.printers);
        // Offset 0 stands for Files and 1 for Other; both are resolved by name through indexOf.
        const int32_t hotKey =
            c.hotKeyOffset == -1 ? -1 : indexOf(c.hotKeyOffset == 0 ? "Files" : "Other");
        check().RunCheck(hotKey, c.list);
        EXPECT_EQ(check().lv_errors->GetItemCount(), c.rows);
        EXPECT_EQ(check().ErrorCount, c.errors);
        // A null top skips the label check for that case.
        if (c.top) {
            EXPECT_EQ(label(check().la_top), c.top);
        }
    }
}

TEST_F(CheckDialog, AChangedKindBoxChecksAgainButSetCheckKindsDoesNot)
{
    check().RunCheck(-1, -1);
    // SetCheckKinds only sets the boxes, so the counts of the earlier check remain.
    check().SetCheckKinds(false, false, false);
    EXPECT_EQ(check().ErrorCount, 6) << "no check started";
    // Ticking a kind box by hand starts a new check with only syntax on, which finds the single
    // syntax error.
    check().cb_filter_show_syntax_errors->setChecked(true);
    EXPECT_EQ(check().ErrorCount, 1);
}

class CheckDialogWithoutPrintSystem : public CheckDialog
{
protected:
    void SetUp() override
    {
        // This is set before the base SetUp, so the dialog is built with a print system that never
        // answers.
        printers.Answered = false;
        CheckDialog::SetUp();
    }
};

class CheckDialogWithLatePrinters : public CheckDialog
{
protected:
    void SetUp() override
    {
        // The service is swapped in before the base SetUp builds the program, so printer names
        // stay pending until late is released.
        printerService = &late;
        CheckDialog::SetUp();
    }
    void TearDown() override
    {
        // Released again before teardown so that nothing is left waiting for names.
        late.release();
        CheckDialog::TearDown();
    }
    testing::HeldPrinters &late = *new testing::HeldPrinters;
};

TEST_F(CheckDialogWithLatePrinters, TheRowsStandAtOnceAndThePrinterRowsJoinThemWhenTheNamesCome)
{
    check().RunCheck(-1, -1);
    // While names are pending, the two missing-printer errors are not yet counted: 6 - 2 = 4.
    EXPECT_EQ(check().ErrorCount, 4);
    EXPECT_TRUE(label(check().la_status).empty()) << "printers are not yet known to be unchecked";
    bool done = false;
    // The callback is held until the check ends; it does not run at once.
    check().WhenChecked([&] { done = true; });
    EXPECT_FALSE(done);
    // A second check started while names are pending reuses the pending request, which is why
    // reads stays 1.
    check().bt_check->click();
    late.release();
    ASSERT_TRUE(checked());
    EXPECT_TRUE(done);
    EXPECT_EQ(late.reads, 1) << "a check while the names are asked asks no second time";
    EXPECT_EQ(rows(), kFixtureRows);
    EXPECT_EQ(check().ErrorCount, 6);
    EXPECT_EQ(label(check().la_top), "All HotKeys (6 Errors)");
    EXPECT_TRUE(label(check().la_status).empty());
    QComboBox *search = check().cb_printers_search;
    ASSERT_EQ(search->count(), 3);
    EXPECT_EQ(fromQString(search->itemText(1)), "Office");
    EXPECT_EQ(fromQString(search->itemText(2)), "Old Printer");
}

TEST_F(CheckDialogWithLatePrinters, AHotKeyEditedWhileTheNamesAreAskedJoinsAsItIsThen)
{
    check().RunCheck(-1, -1);
    const int32_t files = indexOf("Files");
    // While names are pending, Sub is renamed to Paper and its two print actions now name New
    // Printer and Office. The printer rows are built from the actions as they stand when the names
    // arrive.
    ASSERT_TRUE(engine().UpdateActionList(files, 1, "Paper", true));
    ASSERT_TRUE(engine().UpdateAction(files, 1, 0, QRLHotKeyActions::atPrint,
                                      folder + "/a.txt > New Printer", true, 0));
    ASSERT_TRUE(engine().UpdateAction(files, 1, 1, QRLHotKeyActions::atPrint,
                                      folder + "/a.txt > Office", true, 0));
    late.release();
    ASSERT_TRUE(checked());
    // Row 11 now names New Printer. The second action's printer, Office, exists and leaves no row,
    // so entry 13 is erased and errors drop from 6 to 5.
    std::vector<std::string> expected = kFixtureRows;
    expected[11] = "New Printer|Printer not found.";
    expected.erase(expected.begin() + 13);
    EXPECT_EQ(rows(), expected);
    EXPECT_EQ(check().lv_errors->Items[11].StrCells[1], "Paper");
    EXPECT_EQ(check().ErrorCount, 5);
    QComboBox *search = check().cb_printers_search;
    ASSERT_EQ(search->count(), 3);
    EXPECT_EQ(fromQString(search->itemText(2)), "New Printer");
}

TEST_F(CheckDialogWithLatePrinters, AScopeGoneWhileTheNamesAreAskedKeepsNoRowsOfIt)
{
    check().RunCheck(indexOf("Files"), -1);
    ASSERT_GT(check().lv_errors->GetItemCount(), 0);
    ASSERT_TRUE(engine().DeleteHotKey(indexOf("Files")));
    // After this refresh the check's scope is gone; the next test shows that its check ends right
    // here.
    prog->FillHotKeyList();
    late.release();
    ASSERT_TRUE(checked());
    TStrArray names;
    // Waits until the program holds the printer names, so the late answer has reached the dialog
    // before the rows are counted.
    ASSERT_TRUE(testing::WaitUntil([&] { return prog->printerNames()->Kept(names); }));
    EXPECT_EQ(check().lv_errors->GetItemCount(), 0);
    // The top label shows the gone-scope text with <X> replaced by the HotKey's name.
    EXPECT_EQ(label(check().la_top), ReplaceAll(txt(kPtxtHotKeyGone), "<X>", "Files"));
}

// The check of a scope that is gone has nothing left to wait for: it ends then, not when the
// print system answers.
TEST_F(CheckDialogWithLatePrinters, AScopeGoneWhileTheNamesAreAskedEndsItsCheckAtOnce)
{
    check().RunCheck(indexOf("Files"), -1);
    bool done = false;
    check().WhenChecked([&] { done = true; });
    ASSERT_FALSE(done);
    ASSERT_TRUE(engine().DeleteHotKey(indexOf("Files")));
    prog->FillHotKeyList();
    // The check ends here, without release ever being called.
    EXPECT_TRUE(done);
    EXPECT_EQ(check().lv_errors->GetItemCount(), 0);
}

TEST_F(CheckDialogWithoutPrintSystem, NoPrinterCountsAsMissing)
{
    check().RunCheck(-1, -1);
    ASSERT_TRUE(checked());
    // Neither printer row nor printer error appears: 6 - 2 = 4 errors and 17 - 2 = 15 rows, with
    // one note in the status label.
    EXPECT_EQ(check().ErrorCount, 4);
    EXPECT_EQ(check().lv_errors->GetItemCount(), 15);
    EXPECT_FALSE(label(check().la_status).empty());
    EXPECT_TRUE(boxes.empty()) << "one note in the window, no box per action";
}

TEST_F(CheckDialog, ReplacingTextChangesTheActionsAndWritesTheHistory)
{
    check().RunCheck(-1, -1);
    check().ed_search->setText("b.txt");
    check().ed_replace->setText("a.txt");
    check().bt_replace->click();
    // b.txt in the first action of Files > Main becomes a.txt, and the separators and the rest of
    // the text stay.
    EXPECT_EQ(param("Files", 0, 0), folder + "/a.txt|" + folder + "/a.txt > %TARGETDIR%");
    // The replacement runs a new check, and the File not found error is gone: 6 to 5.
    EXPECT_EQ(check().ErrorCount, 5) << "checked again";
    EXPECT_EQ(boxes, std::vector<std::string>{"info|" + txt(162) + "|" + txt(1183)});
    // The HotKey file was saved with the change.
    EXPECT_NE(readFile(folder + "/hotkeys/hotkeys.znhk").find("/a.txt|" + folder + "/a.txt >"),
              std::string::npos);

    const std::string history = readFile(check().HistoryFileName());
    // A history line holds a timestamp, the scope, the search text, the replace text and the
    // number of actions changed.
    EXPECT_TRUE(std::regex_match(
        history, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d,All HotKeys,b\.txt,a\.txt,1)")))
        << history;
    EXPECT_EQ(check().HistoryFileName(), dataFolder + "action_replacements.csv");

    // A replacement that changes nothing is still a history row, at the top.
    check().ed_search->setText("nowhere");
    // The comma and quotes force CSV quoting, with inner quotes doubled, as the file search below
    // expects.
    check().ed_replace->setText("x,\"y\"");
    check().bt_replace->click();
    EXPECT_EQ(boxes.back(), "info|" + txt(162) + "|0 actions have been changed.");
    // The newest row goes on top, at index 0.
    ASSERT_EQ(check().lv_history->GetItemCount(), 2);
    EXPECT_EQ(check().lv_history->Items[0].StrCells[3], "x,\"y\"");
    EXPECT_NE(readFile(check().HistoryFileName()).find(",nowhere,\"x,\"\"y\"\"\",0"),
              std::string::npos);
}

TEST_F(CheckDialog, ReplacingPrintersStoresTheDefaultPrinterPlaceholder)
{
    check().RunCheck(-1, -1);
    check().cb_printers_search->setCurrentIndex(2);  // "Old Printer", found missing
    check().cb_printers_replace->setCurrentIndex(0); // "Default Printer"
    check().bt_replace_printers->click();
    EXPECT_EQ(param("Files", 1, 0), folder + "/a.txt > %DEFAULT_PRINTER%");
    EXPECT_EQ(param("Files", 1, 1), folder + "/a.txt > %DEFAULT_PRINTER%");
    // Both actions that named Old Printer were changed.
    EXPECT_EQ(boxes.back(), "info|" + txt(162) + "|2 actions have been changed.");
    EXPECT_EQ(check().lv_history->Items[0].StrCells[3], "%DEFAULT_PRINTER%");
    // Both missing-printer errors go away: 6 to 4.
    EXPECT_EQ(check().ErrorCount, 4);
}

TEST_F(CheckDialog, EmptyOrEqualTextsAreRefusedWithoutChanges)
{
    check().RunCheck(-1, -1);
    const std::string before = readFile(folder + "/hotkeys/hotkeys.znhk");
    // An empty search is refused first, then equal texts. Each shows its own error box and neither
    // touches the HotKey file or the history.
    check().bt_replace->click();
    check().ed_search->setText("a.txt");
    check().ed_replace->setText("a.txt");
    check().bt_replace->click();
    EXPECT_EQ(boxes, (std::vector<std::string>{"error|" + txt(8) + "|" + txt(106),
                                               "error|" + txt(8) + "|" + txt(107)}));
    EXPECT_EQ(readFile(folder + "/hotkeys/hotkeys.znhk"), before);
    EXPECT_EQ(check().lv_history->GetItemCount(), 0);
    EXPECT_FALSE(std::filesystem::exists(check().HistoryFileName()));
}

TEST_F(CheckDialog, HistoryKeepsNewestFirstAndGoesWithItsLastRow)
{
    QRLHotKeyActions::THotKeyActionsReplaceResultArr results;
    // Each result carries a time as a day number, the search text, the replace text, then two
    // numbers, the last of which is written as the count. The later time is written first.
    results.push_back({46000.5, "old", "new", 0, 3});
    results.push_back({46000.75, "P1", "P2", 1, 1});
    check().AddHistory(results);
    const std::string file = check().HistoryFileName();
    EXPECT_EQ(readFile(file), "2025-12-09 18:00:00,All HotKeys,P1,P2,1\r\n"
                              "2025-12-09 12:00:00,All HotKeys,old,new,3");
    // Loaded again by a fresh window.
    check().lv_history->DeleteAllItems();
    EXPECT_FALSE(std::filesystem::exists(file)) << "deleted when empty";
    check().AddHistory(results);
    check().LoadHistory();
    EXPECT_EQ(check().lv_history->GetItemCount(), 2);
    // Selecting a row puts its texts into the replace fields.
    check().lv_history->setCurrentIndex(check().lv_history->model()->index(1, 0));
    EXPECT_EQ(fromQString(check().ed_search->text()), "old");
    EXPECT_EQ(fromQString(check().ed_replace->text()), "new");
    // Del removes the selected row and the file follows.
    check().lv_history->setFocus();
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(check().lv_history, &del);
    EXPECT_EQ(check().lv_history->GetItemCount(), 1);
    EXPECT_EQ(readFile(file), "2025-12-09 18:00:00,All HotKeys,P1,P2,1");
}

TEST_F(CheckDialog, AHistoryThatCannotBeWrittenIsReportedOnce)
{
    namespace fs = std::filesystem;
    fs::create_directories(dataFolder);
    // A folder at the file's path makes every write fail, but only the first failure shows a box.
    fs::create_directories(check().HistoryFileName()); // a folder where the file should go
    QRLHotKeyActions::THotKeyActionsReplaceResultArr results;
    results.push_back({46000.5, "a", "b", 0, 1});
    check().AddHistory(results);
    check().AddHistory(results);
    EXPECT_EQ(boxes, std::vector<std::string>{"error|" + txt(161) + "|" + txt(175) + "\r\n" +
                                              check().HistoryFileName()});
}

TEST_F(CheckDialog, EnterOnTheCheckButtonChecksAgainAndEscCloses)
{
    check().show();
    check().RunCheck(-1, -1);
    std::filesystem::remove(folder + "/a.txt");
    check().bt_check->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(check().bt_check, &enter);
    // Removing a.txt turns its six OK rows into errors: 6 + 6 = 12.
    EXPECT_EQ(check().ErrorCount, 12) << "six more rows name a.txt";
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&check(), &esc);
    EXPECT_FALSE(check().isVisible());
}

TEST_F(CheckDialog, ShowInMainWindowSelectsTheRowsHotKeyAndList)
{
    check().RunCheck(-1, -1);
    // With only errors visible, view row 4 is the first Old Printer row, which belongs to Files >
    // Sub.
    check().lv_errors->setCurrentIndex(check().lv_errors->model()->index(4, 0)); // Sub's printer
    check().pm_errors_showinmainwindow->trigger();
    EXPECT_EQ(prog->SelectedHotKeyID, indexOf("Files"));
    EXPECT_EQ(prog->SelectedActionListID, 1);
}

TEST_F(CheckDialog, TheMainWindowOpensItForOneList)
{
    // A single list and a whole HotKey get different titles.
    prog->OpenCheckDialog(indexOf("Files"), 1);
    EXPECT_TRUE(check().isVisible());
    EXPECT_EQ(fromQString(check().windowTitle()), txt(986));
    EXPECT_EQ(label(check().la_top), "Files > Sub (2 Errors)");
    prog->OpenCheckDialog(indexOf("Other"), -1);
    EXPECT_EQ(fromQString(check().windowTitle()), txt(984));
}

// A HotKey or list that does not exist opens nothing and leaves an open window as it was.
TEST_F(CheckDialog, TheMainWindowIgnoresAScopeThatDoesNotExist)
{
    const int32_t files = indexOf("Files");
    const int32_t lists = engine().ActionListCount(files);
    // Each pair is out of range: past the last HotKey, a negative index other than -1, past the
    // last list, or a list below -1.
    const std::vector<std::pair<int32_t, int32_t>> missing = {
        {engine().Count(), -1}, {-2, -1}, {files, lists}, {files, -2}, {engine().Count(), 0}};
    for (const auto &[hotKey, list] : missing) {
        prog->OpenCheckDialog(hotKey, list);
        EXPECT_FALSE(check().isVisible()) << hotKey << " " << list;
    }
    prog->OpenCheckDialog(files, 1);
    const std::string top = label(check().la_top);
    for (const auto &[hotKey, list] : missing) {
        // With the window already open for Files > Sub, each bad scope leaves its title and top
        // label unchanged.
        prog->OpenCheckDialog(hotKey, list);
        EXPECT_EQ(fromQString(check().windowTitle()), txt(986)) << hotKey << " " << list;
        EXPECT_EQ(label(check().la_top), top);
    }
}

TEST_F(CheckDialog, EveryControlIsNamed)
{
    check().RunCheck(-1, -1);
    check().show();
    const QList<QWidget *> controls = {check().lv_errors,
                                       check().lv_history,
                                       check().cb_filter_show_errors,
                                       check().cb_filter_show_errorfree,
                                       check().cb_filter_show_syntax_errors,
                                       check().cb_filter_show_path_errors,
                                       check().cb_filter_show_printer_errors,
                                       check().ed_search,
                                       check().ed_replace,
                                       check().bt_replace,
                                       check().cb_printers_search,
                                       check().cb_printers_replace,
                                       check().bt_replace_printers,
                                       check().bt_check,
                                       check().bt_close};
    for (QWidget *control : controls) {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(face, nullptr);
        EXPECT_FALSE(face->text(QAccessible::Name).isEmpty())
            << control->objectName().toStdString();
    }
    // The editable combo boxes' line edits need accessible names of their own.
    for (QComboBox *box : {check().cb_printers_search, check().cb_printers_replace})
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(box->lineEdit())
                         ->text(QAccessible::Name)
                         .isEmpty());
    EXPECT_GE(check().minimumWidth(), 400);
    EXPECT_GE(check().minimumHeight(), 550);
    // A screenshot is taken only when the variable is set, so normal runs write no file.
    if (qEnvironmentVariableIsSet("ZARNIC_SCREENSHOT_DIR")) {
        check().resize(1150, 650);
        check().cb_filter_show_errorfree->setChecked(true);
        check().grab().save(qEnvironmentVariable("ZARNIC_SCREENSHOT_DIR") +
                            "/zarnic-check-dialog.png");
    }
}

TEST(CheckPathEntries, PartsAreSplitAtTheBarAndTrimmed)
{
    // With this layout, parts are split at | and >, blanks are trimmed, and the part after > gets
    // a different kind from the source paths.
    QRLHotKeyActions::THotKeyActionParamLayout copy{true, 2, 3, 2, 0};
    const TFileTypeArray entries = CollectPathEntries(copy, "/a.txt | /b.txt > %TARGETDIR%");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].Entry, "/a.txt");
    EXPECT_EQ(entries[1].Entry, "/b.txt");
    EXPECT_EQ(entries[1].Kind, 3);
    EXPECT_EQ(entries[2].Entry, "%TARGETDIR%");
    EXPECT_EQ(entries[2].Kind, 2);
    // With this layout only the leading folder is a path entry; the later parts, including the
    // bar, are not split into paths.
    QRLHotKeyActions::THotKeyActionParamLayout note{true, 3, 2, 4, 4};
    const TFileTypeArray one = CollectPathEntries(note, "/tmp > n.txt > text | with bar");
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].Entry, "/tmp");
}

} // namespace
} // namespace zarnic
