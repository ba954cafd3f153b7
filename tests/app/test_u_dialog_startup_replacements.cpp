/*
 * Tests the start-up replacements dialog, whose rows are either kind 0 (action text) or kind 1
 * (printer). It checks that rows which would keep changing at each start are refused, that rows
 * are stored in a CSV file the engine can read, and that the file is applied to the actions. The
 * file follows the list, being rewritten on every change and removed with the last row. SetUp
 * routes message boxes into boxes, opens the dialog and waits for the printer names from their
 * thread. A parameterised suite checks that the default-printer item fits whole in seven
 * languages.
 */
#include "app/u_dialog_startup_replacements.h"

#include "controls/VirtualListView.h"
#include "platform/QtText.h"

#include "../common/WaitUntil.h"
#include "CheckFixture.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace zarnic {
namespace {

using testing::readFile;
using testing::txt;
using enum QRLHotKeyActions::THotKeyActionType;

class StartupReplacements : public testing::CheckFixture
{
protected:
    void SetUp() override
    {
        CheckFixture::SetUp();
        // Each box is recorded as "error|caption|text" or "info|caption|text", so tests compare
        // whole messages, kind included.
        dialog().messageBox = [this](bool AError, const std::string &ACaption,
                                     const std::string &AText) {
            boxes.push_back(std::string(AError ? "error|" : "info|") + ACaption + "|" + AText);
        };
        dialog().Open(false);
        // The printer names come from the print system's thread.
        ASSERT_TRUE(testing::WaitUntil([this] { return dialog().cb_printers_search->count() > 1; }));
    }
    // The dialog belongs to the program object and outlives each call, so tests reach the same
    // instance through this accessor.
    Tdialog_startup_replacements &dialog() { return *prog->dialog_startup_replacements(); }
    std::string file() { return engine().GetStartupReplacementsFileName(); }
};

TEST_F(StartupReplacements, TheSavedListIsReadByTheEngineCellForCell)
{
    // Texts with the separators, quotes and line breaks a CSV file has to carry.
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"a,b", "c;d"}, {"say \"x\"", "\"y\""}, {"two\r\nlines", "one line"}, {" blank ", "x"}};
    // Every pair has to be stored; a refusal names the search text in the failure message.
    for (const auto &[search, replace] : texts)
        ASSERT_TRUE(dialog().AddReplacement(0, search, replace)) << search;
    ASSERT_TRUE(dialog().AddReplacement(1, "Old Printer", "Office"));
    ASSERT_TRUE(std::filesystem::exists(file()));
    // The file sits directly in the data folder, whose name therefore already ends in a separator.
    EXPECT_EQ(file(), dataFolder + "startup_replacements.csv");
    // The first 34 bytes are the first two rows, without the second row's line end. A cell holding
    // a comma is quoted, a cell with only ';' is not, and inner quotes are doubled. Rows are
    // separated by CRLF, and the last cell is the kind.
    EXPECT_EQ(readFile(file()).substr(0, 34), "\"a,b\",c;d,0\r\n\"say \"\"x\"\"\",\"\"\"y\"\"\",0");

    // The engine's reader gives every row back as the dialog holds it.
    QRLHotKeyActions::THotKeyActionsObj reader(hotKeys, layout);
    reader.HotKeys.resize(1);
    // The test gives one HotKey a new action list. Each action wraps its search text in '<' and
    // '>', so the check at the end also sees that the text around a match is kept.
    auto &actions = reader.HotKeys[0].ActionLists.emplace_back().Actions;
    for (const auto &[search, replace] : texts)
        actions.push_back({atOpenFileOrDir, "<" + search + ">", true, 0});
    // This print action's printer part is the search text of the kind-1 row.
    actions.push_back({atPrint, "/f.txt > Old Printer", true, 0});
    QRLHotKeyActions::THotKeyActionsReplaceResultArr results;
    // There are five rows and five changes: the return value and the result list both count 5, one
    // result per row in file order.
    EXPECT_EQ(reader.ApplyReplacementsFromFile(-1, -1, file(), results), 5);
    ASSERT_EQ(results.size(), 5u);
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(results[i].Search, texts[i].first);
        EXPECT_EQ(results[i].Replace, texts[i].second);
        EXPECT_EQ(actions[i].Param, "<" + texts[i].second + ">");
    }
    // The fifth result is the printer row. It changes the part after " > " and leaves the file
    // part "/f.txt" as it was.
    EXPECT_EQ(results[4].Kind, 1);
    EXPECT_EQ(actions[4].Param, "/f.txt > Office");

    // Opening again reads the same rows back.
    const TVirtualListViewItems before = dialog().lv_replacements->Items;
    dialog().Open(false);
    ASSERT_EQ(dialog().lv_replacements->GetItemCount(), 5);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(dialog().lv_replacements->Items[i].StrCells, before[i].StrCells);
        EXPECT_EQ(dialog().lv_replacements->Items[i].IntCells, before[i].IntCells);
    }
    dialog().lv_replacements->DeleteAllItems();
    EXPECT_FALSE(std::filesystem::exists(file())) << "the last row gone, the file goes";
}

TEST_F(StartupReplacements, RowsThatWouldNeverSettleAreRefused)
{
    // Each case names why a row is kept or refused. The stored field says whether AddReplacement
    // must return true and add a row.
    struct Case
    {
        const char *tag;
        int32_t kind;
        const char *search, *replace;
        bool stored;
    };
    // Kind 0 refuses a replacement that contains its search text, because it would match again
    // after every start. Kind 1 accepts "HP" to "HP 2". An empty search text is refused for both
    // kinds.
    const Case cases[] = {
        {"empty search", 0, "", "x", false},
        {"replacement holds the search: grows at every start", 0, "/data", "/data/new", false},
        {"equal texts", 0, "same", "same", false},
        {"a printer name inside the new one is no growth", 1, "HP", "HP 2", true},
        {"a plain replacement", 0, "/old", "/new", true},
        {"empty printer", 1, "", "Office", false},
    };
    // This is the running count of stored rows; after all six cases it is 2, the "HP" row and the
    // "/old" row.
    int32_t rows = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tag);
        // Boxes are cleared for each case, so a refused row shows exactly one box and a stored row
        // shows none.
        boxes.clear();
        EXPECT_EQ(dialog().AddReplacement(c.kind, c.search, c.replace), c.stored);
        rows += c.stored ? 1 : 0;
        EXPECT_EQ(dialog().lv_replacements->GetItemCount(), rows);
        EXPECT_EQ(boxes.size(), c.stored ? 0u : 1u);
    }
    // Only the last case's box remains: the empty printer gives an error box with caption text 8
    // and message text 106.
    EXPECT_EQ(boxes, std::vector<std::string>{"error|" + txt(8) + "|" + txt(106)});
}

TEST_F(StartupReplacements, TheDefaultPrinterItemIsStoredAsItsPlaceholder)
{
    dialog().cb_printers_search->setCurrentIndex(1); // "Office"
    // Item 0 is the default-printer entry. The file stores it as the %DEFAULT_PRINTER%
    // placeholder, not as its shown text.
    dialog().cb_printers_replace->setCurrentIndex(0);
    dialog().bt_add_replacement_printer->click();
    ASSERT_EQ(dialog().lv_replacements->GetItemCount(), 1);
    // With a single row, the file ends without a line end.
    EXPECT_EQ(readFile(file()), "Office,%DEFAULT_PRINTER%,1");
    // Selecting the row puts the texts back into the printer boxes.
    dialog().cb_printers_replace->setCurrentIndex(1);
    // Selecting row 0 copies its texts back, so the replace box moves from index 1 back to 0, the
    // default-printer item.
    dialog().lv_replacements->setCurrentIndex(dialog().lv_replacements->model()->index(0, 0));
    EXPECT_EQ(dialog().cb_printers_replace->currentIndex(), 0);
}

TEST_F(StartupReplacements, AnEditedCellRewritesTheFileUnlessItWouldGrow)
{
    dialog().ed_actions_search->setText("/old");
    dialog().ed_actions_replace->setText("/new");
    dialog().bt_add_replacement_action->click();
    TVirtualListView *list = dialog().lv_replacements;
    // Column 2 holds the replacement text. Its cell editor is a QLineEdit, which the test fills
    // directly.
    list->StartCellEdit(list->GetCellInfo(0, 2));
    qobject_cast<QLineEdit *>(list->CellEditor())->setText("/newer");
    // Committing the edit rewrites the file at once.
    list->CommitCellEdit();
    EXPECT_EQ(readFile(file()), "/old,/newer,0");
    list->StartCellEdit(list->GetCellInfo(0, 2));
    // "/old/more" contains the search text "/old", so the edit is refused as growth: the file
    // keeps "/newer", and one error box is recorded.
    qobject_cast<QLineEdit *>(list->CellEditor())->setText("/old/more");
    list->CommitCellEdit();
    EXPECT_EQ(readFile(file()), "/old,/newer,0");
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(StartupReplacements, ApplyingChangesTheActionsAndFillsTheHistory)
{
    ASSERT_TRUE(dialog().AddReplacement(0, "b.txt", "c.txt"));
    ASSERT_TRUE(dialog().AddReplacement(1, "Old Printer", "Office"));
    int32_t applied = -1;
    // The callback receives the number of changed actions; for these two rows on the fixture's
    // data that number is 3.
    dialog().OnReplacementsApplied = [&](int32_t ACount) { applied = ACount; };
    dialog().bt_apply_replacements->click();
    EXPECT_EQ(applied, 3);
    EXPECT_EQ(param("Files", 1, 0), folder + "/a.txt > Office");
    // There is one history row per replacement row that changed something. The printer row, added
    // second, is at index 0, and cell 2 holds the search text.
    ASSERT_EQ(check().lv_history->GetItemCount(), 2);
    EXPECT_EQ(check().lv_history->Items[0].StrCells[2], "Old Printer");
    EXPECT_EQ(check().lv_history->Items[1].StrCells[2], "b.txt");
    // Nothing left to change: the information box with 0.
    dialog().bt_apply_replacements->click();
    // A second apply finds nothing left to match, so it shows an information box naming 0 changed
    // actions.
    EXPECT_EQ(boxes.back(), "info|" + txt(162) + "|0 actions have been changed.");
}

TEST_F(StartupReplacements, TheSettingsButtonOpensTheList)
{
    ASSERT_TRUE(dialog().AddReplacement(0, "/old", "/new"));
    // Only the view is cleared, not the file, so the settings button has to read the row back from
    // disk.
    dialog().lv_replacements->ClearItems();
    prog->SP->OnSettingsButtonClick(ProgramSettings::sidEditReplacements);
    EXPECT_TRUE(dialog().isVisible());
    EXPECT_EQ(dialog().lv_replacements->GetItemCount(), 1) << "read from the file";
}

TEST_F(StartupReplacements, ARowIsAddedWithTheKeyboardAlone)
{
    // The dialog is opened with true and then activated, so that key events reach whichever
    // control has the focus.
    dialog().Open(true);
    dialog().activateWindow();
    dialog().ed_actions_search->setFocus();
    QTest::keyClicks(dialog().ed_actions_search, "/old");
    // Tab from the search field has to land on the replace field and then on the add button, in
    // the order of the layout.
    QTest::keyClick(dialog().focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(dialog().focusWidget(), dialog().ed_actions_replace);
    QTest::keyClicks(dialog().ed_actions_replace, "/new");
    QTest::keyClick(dialog().focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(dialog().focusWidget(), dialog().bt_add_replacement_action);
    // Space presses the focused push button, which adds the row and writes the file.
    QTest::keyClick(dialog().bt_add_replacement_action, Qt::Key_Space);
    EXPECT_EQ(readFile(file()), "/old,/new,0");
    // Del in the list removes the row and the file goes with it.
    dialog().lv_replacements->setFocus();
    // A current row is set, so that Delete has a row to remove.
    dialog().lv_replacements->setCurrentIndex(dialog().lv_replacements->model()->index(0, 0));
    QTest::keyClick(dialog().lv_replacements, Qt::Key_Delete);
    EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(StartupReplacements, EveryControlIsNamed)
{
    // The list holds one row of each kind, one of them with the placeholder, while the accessible
    // names are read.
    dialog().AddReplacement(0, "/old", "/new");
    dialog().AddReplacement(1, "Old Printer", "%DEFAULT_PRINTER%");
    dialog().Open(true);
    const QList<QWidget *> controls = {dialog().lv_replacements,
                                       dialog().ed_actions_search,
                                       dialog().ed_actions_replace,
                                       dialog().bt_add_replacement_action,
                                       dialog().cb_printers_search,
                                       dialog().cb_printers_replace,
                                       dialog().bt_add_replacement_printer,
                                       dialog().bt_apply_replacements,
                                       dialog().bt_close};
    for (QWidget *control : controls) {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(face, nullptr);
        EXPECT_FALSE(face->text(QAccessible::Name).isEmpty())
            << control->objectName().toStdString();
    }
    EXPECT_EQ(fromQString(dialog().windowTitle()), txt(1191));
    // The dialog is kept above other windows.
    EXPECT_TRUE(dialog().windowFlags() & Qt::WindowStaysOnTopHint);
    if (qEnvironmentVariableIsSet("ZARNIC_SCREENSHOT_DIR"))
        dialog().grab().save(qEnvironmentVariable("ZARNIC_SCREENSHOT_DIR") +
                             "/zarnic-startup-replacements.png");
}

// ---- the default-printer item in every language ----

struct PrinterItemRow
{
    const char *code;
    // This is the number passed to SetLanguage. The code is only a label for output and test
    // names.
    int32_t language;
    bool checkWindow; // else the start-up list
};

// Lets gtest print a row as, for example, "DE check window" in failure messages instead of raw
// bytes.
void PrintTo(const PrinterItemRow &row, std::ostream *out)
{
    *out << row.code << (row.checkWindow ? " check window" : " start-up list");
}

class DefaultPrinterItem : public StartupReplacements,
                           public ::testing::WithParamInterface<PrinterItemRow>
{
protected:
    // The language is reset after the base teardown, so a failing case cannot leave later tests in
    // another language.
    void TearDown() override
    {
        StartupReplacements::TearDown();
        SetLanguage(0);
    }
};

// The text field of an editable box shows its text from the start only when all of it fits
// between the field's margins of 2; otherwise it shows the end.
TEST_P(DefaultPrinterItem, ItReadsWholeInBothPrinterBoxes)
{
    const PrinterItemRow &row = GetParam();
    // Both the global texts and the program switch, so that both windows show their items in that
    // language.
    SetLanguage(row.language);
    prog->SetLanguage(row.language);
    QWidget *window = &dialog();
    QComboBox *boxes[2] = {dialog().cb_printers_search, dialog().cb_printers_replace};
    if (row.checkWindow) {
        // The check window has its own pair of printer boxes, which take the place of the dialog's
        // boxes in the loop below.
        prog->OpenCheckDialog(-1, -1);
        window = &check();
        boxes[0] = check().cb_printers_search;
        boxes[1] = check().cb_printers_replace;
    } else {
        dialog().Open(true);
    }
    // Showing may be delayed, so the test waits until the window is visible before any width is
    // measured.
    ASSERT_TRUE(testing::WaitUntil([&] { return window->isVisible(); }));
    for (QComboBox *box : boxes) {
        // Item 0 has to be the default-printer text in the current language before its width means
        // anything.
        ASSERT_EQ(fromQString(box->itemText(0)), txt(kTxtDefaultPrinter));
        box->setCurrentIndex(0);
        const QLineEdit *field = box->lineEdit();
        const QMargins margins = field->textMargins();
        // The usable room is the field's content width, less its text margins, less 4 more for the
        // margin of 2 on each side. For example, a 200 px content rect with no text margins leaves
        // 196 px.
        const int room = field->contentsRect().width() - margins.left() - margins.right() - 4;
        // The text's advance plus 1 has to fit. On failure, the message names the box, the text
        // and the box's width.
        EXPECT_LE(field->fontMetrics().horizontalAdvance(box->itemText(0)) + 1, room)
            << box->objectName().toStdString() << " shows \"" << fromQString(box->itemText(0))
            << "\" in " << box->width() << " px";
    }
}

// Seven languages in both windows make fourteen rows. The language numbers are the program's own
// numbers, not a sequence.
const PrinterItemRow kPrinterItemRows[] = {
    {"EN", 0, false},  {"DE", 1, false},  {"ES", 4, false}, {"FR", 6, false}, {"RU", 7, false},
    {"PL", 12, false}, {"KO", 14, false}, {"EN", 0, true},  {"DE", 1, true},  {"ES", 4, true},
    {"FR", 6, true},   {"RU", 7, true},   {"PL", 12, true}, {"KO", 14, true},
};

// The name generator yields names such as "DE_CheckWindow" or "EN_StartupList". These are unique
// because each code appears once per window.
INSTANTIATE_TEST_SUITE_P(Languages, DefaultPrinterItem, ::testing::ValuesIn(kPrinterItemRows),
                         [](const auto &info) {
                             return std::string(info.param.code) +
                                    (info.param.checkWindow ? "_CheckWindow" : "_StartupList");
                         });

} // namespace
} // namespace zarnic
