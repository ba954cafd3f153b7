/*
 * Tests the filter options dialog on its own, and the file list's filter command that opens it.
 * Each test hands a callback to whenDialogOpens, which acts on the dialog once it is shown, and
 * then calls Execute or ShowFilterOptionsDialog. Nested whenDialogOpens calls answer a message box
 * or question that the dialog opens from inside. The dialog's public fields go in before Execute
 * and are read back after it. The command tests check which list entries remain, the list's
 * current extensions and the change callback.
 */
#include "FileListTestSupport.h"

#include "../common/RowPrinter.h"
#include "../framework/DialogButtons.h"

#include "base/FileCategories.h"
#include "base/QRLFileFilterObjects.h"
#include "controls/MultiLineButtons.h"
#include "controls/OptionsPanel.h"
#include "filelist/FileListViewSpr.h"
#include "filelist/QRLFileFilterOptionsDialog.h"
#include "framework/QRLRunTimeDialogs.h"
#include "lang/SprResGlobal.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

using testing::press;
using testing::whenDialogOpens;

// The check box or radio button of a dialog that carries ACaption.
QAbstractButton *buttonWithCaption(QWidget *ADialog, const std::string &ACaption)
{
    // Matches the accessible name or the visible text, and the first hit in findChildren order
    // wins. When nothing matches, the test is marked failed but keeps running, and the caller gets
    // nullptr.
    const QString caption = QString::fromStdString(ACaption);
    for (QAbstractButton *button : ADialog->findChildren<QAbstractButton *>())
        if (button->accessibleName() == caption || button->text() == caption)
            return button;
    ADD_FAILURE() << "no control " << ACaption;
    return nullptr;
}

// Counts line edits in findChildren order. The tests use index 0 as the name edit and index 1 as
// the extensions edit. An index past the end gives nullptr.
QLineEdit *edit(QWidget *ADialog, int AIndex)
{
    const QList<QLineEdit *> edits = ADialog->findChildren<QLineEdit *>();
    return AIndex < edits.size() ? edits[AIndex] : nullptr;
}

// Writes a file only when ZARNIC_SCREENSHOT_DIR is set, as "<folder>/<AName>.png". Otherwise
// nothing happens.
void saveScreenshot(QWidget *AWindow, const char *AName)
{
    if (const char *folder = std::getenv("ZARNIC_SCREENSHOT_DIR"))
        AWindow->grab().save(QString::fromUtf8(folder) + "/" + AName + ".png");
}

// Pressing OK with no edits must return every field as it went in, apart from the file types,
// which come back reordered ("image,audio" becomes "audio,image").
TEST(FileFilterOptionsDialog, OKWithoutChangesGivesTheValuesBack)
{
    TFileFilterOptionsDialog dialog;
    dialog.StrCaption = "Filter";
    dialog.FilterNameStr = "  holiday/-draft ";
    dialog.FilterNameMatchCase = false;
    dialog.FilterNameMatchAll = true;
    dialog.FilterExtensionGeneral = "JPG,PNG,GIF";
    dialog.FilterExtensionCurrent = "PNG";
    dialog.ShowFilterFileType = true;
    dialog.FilterFileType = "image,audio";
    dialog.SearchSubDirs = false;
    dialog.AddHiddenFiles = true;
    dialog.ApplyFilterForSingleFiles = true;
    dialog.UpdateFileListAfterFilterChange = anaOptNever;
    // Filled inside the callback and read after Execute returns. It counts the entries of the
    // first options panel found, or 0 if there is none.
    int32_t boxes = 0;
    whenDialogOpens([&](QWidget *form) {
        auto *grid = form->findChildren<TOptionsPanel *>().value(0);
        boxes = grid ? static_cast<int32_t>(grid->Options().size()) : 0;
        press(form, "OK");
    });
    EXPECT_EQ(dialog.Execute(), mrOK);
    EXPECT_EQ(boxes, 3);
    EXPECT_EQ(dialog.FilterExtensionCurrent, "PNG");
    // Leading and trailing blanks in the name survive, while the extensions text is trimmed in the
    // next test.
    EXPECT_EQ(dialog.FilterNameStr, "  holiday/-draft ") << "the name keeps its blanks";
    EXPECT_FALSE(dialog.FilterNameMatchCase);
    EXPECT_TRUE(dialog.FilterNameMatchAll);
    EXPECT_FALSE(dialog.FilterNameIsRegEx);
    EXPECT_EQ(dialog.FilterFileType, "audio,image");
    EXPECT_FALSE(dialog.SearchSubDirs);
    EXPECT_TRUE(dialog.AddHiddenFiles);
    EXPECT_TRUE(dialog.ApplyFilterForSingleFiles);
    EXPECT_EQ(dialog.UpdateFileListAfterFilterChange, anaOptNever);
}

// Values typed or checked in the controls are copied into the fields when the dialog closes.
TEST(FileFilterOptionsDialog, ChangesMadeInTheControlsReachTheProperties)
{
    TFileFilterOptionsDialog dialog;
    dialog.FilterExtensionCurrent = "txt";
    dialog.ShowOptionOnlyTextFiles = true;
    // Sets a custom caption, which the check box below is then found by.
    dialog.StrApplyFilterAlsoForSingleFiles = "also single";
    whenDialogOpens([&](QWidget *form) {
        edit(form, 0)->setText("report");
        // The blanks here must be gone in FilterExtensionCurrent after the dialog closes.
        edit(form, 1)->setText("  txt,md  ");
        buttonWithCaption(form, dialog.StrInterpretAsRegex)->setChecked(true);
        buttonWithCaption(form, dialog.StrOnlyTextFiles)->setChecked(true);
        buttonWithCaption(form, "also single")->setChecked(true);
        buttonWithCaption(form, dialog.StrAlways)->setChecked(true);
        // Enter in an edit confirms.
        QTest::keyClick(edit(form, 1), Qt::Key_Return);
    });
    EXPECT_EQ(dialog.Execute(), mrOK);
    EXPECT_EQ(dialog.FilterNameStr, "report");
    EXPECT_EQ(dialog.FilterExtensionCurrent, "txt,md") << "the extensions are trimmed";
    EXPECT_TRUE(dialog.FilterNameIsRegEx);
    EXPECT_TRUE(dialog.AddOnlyTextFiles);
    EXPECT_TRUE(dialog.ApplyFilterForSingleFiles);
    EXPECT_EQ(dialog.UpdateFileListAfterFilterChange, anaOptAlways);
}

// Runs once with the Cancel button and once with Esc. Both answer mrCancel, yet the typed name
// still reaches FilterNameStr.
TEST(FileFilterOptionsDialog, CancelAndEscStoreTheControlsButAnswerCancel)
{
    for (bool esc : {false, true}) {
        SCOPED_TRACE(esc);
        TFileFilterOptionsDialog dialog;
        // Captures esc by value, so each pass of the loop keeps its own choice.
        whenDialogOpens([esc](QWidget *form) {
            edit(form, 0)->setText("typed");
            if (esc)
                QTest::keyClick(form, Qt::Key_Escape);
            else
                press(form, "Cancel");
        });
        EXPECT_EQ(dialog.Execute(), mrCancel);
        EXPECT_EQ(dialog.FilterNameStr, "typed");
    }
}

// Checking every box turns the file types into "all". It also makes the current extensions equal
// the whole general list, "JPG,PNG".
TEST(FileFilterOptionsDialog, EveryFileTypeCheckedIsAllAndEveryExtensionIsTheList)
{
    TFileFilterOptionsDialog dialog;
    dialog.ShowFilterFileType = true;
    dialog.FilterFileType = "text";
    dialog.FilterExtensionGeneral = "JPG,PNG";
    dialog.FilterExtensionCurrent = "JPG";
    whenDialogOpens([](QWidget *form) {
        for (TOptionsPanel *grid : form->findChildren<TOptionsPanel *>())
            grid->SetAllChecked(true);
        press(form, "OK");
    });
    EXPECT_EQ(dialog.Execute(), mrOK);
    EXPECT_EQ(dialog.FilterFileType, "all");
    EXPECT_EQ(dialog.FilterExtensionCurrent, "JPG,PNG");
}

TEST(FileFilterOptionsDialog, ABadRegularExpressionIsRefusedWithTheEnginesReason)
{
    TFileFilterOptionsDialog dialog;
    dialog.FilterNameIsRegEx = true;
    dialog.FilterNameStr = "ok/a(b";
    // The test expects the message to start with the failing text "a(b" and ": ". The
    // five-character prefix "a(b: " is later cut off with substr(5), so only the engine's reason
    // has to show up in the box.
    const std::string reason = FileNameFilterRegexError("ok/a(b", true);
    ASSERT_FALSE(reason.empty());
    EXPECT_EQ(reason.rfind("a(b: ", 0), 0u) << reason;
    std::string shown;
    bool stayedOpen = false;
    whenDialogOpens([&](QWidget *form) {
        // This inner callback handles the error box: it collects the text of all its labels and
        // closes it with Esc.
        whenDialogOpens([&](QWidget *box) {
            for (QLabel *label : box->findChildren<QLabel *>())
                shown += label->text().toStdString();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        press(form, "OK");
        // After the refused OK the form is still visible, and focus has gone back to the name
        // edit.
        stayedOpen = form->isVisible();
        EXPECT_EQ(form->focusWidget(), edit(form, 0));
        // Escaping the parenthesis makes the expression valid, so the second OK closes the dialog
        // with mrOK.
        edit(form, 0)->setText("ok/a\\(b");
        press(form, "OK");
    });
    EXPECT_EQ(dialog.Execute(), mrOK);
    EXPECT_TRUE(stayedOpen);
    EXPECT_NE(shown.find(reason.substr(5)), std::string::npos) << shown;
    EXPECT_EQ(dialog.FilterNameStr, "ok/a\\(b");
    // With false as the second argument, even text with brackets and a plus gives no error.
    EXPECT_EQ(FileNameFilterRegexError("-x+/[a-z]*", false), "");
}

TEST(FileFilterOptionsDialog, AHighWindowIsLimitedToTheScreen)
{
    TFileFilterOptionsDialog dialog;
    QScreen *screen = QGuiApplication::primaryScreen();
    // Rounds 1.4 times the logical DPI. At 96 DPI this is 134.4, which rounds to 134. A screen
    // 1080 high then allows min(570, 946) = 570, while one 600 high allows 466.
    const int reserve = static_cast<int>(std::nearbyint(1.4 * screen->logicalDotsPerInch()));
    int height = 0;
    whenDialogOpens([&](QWidget *form) {
        height = form->height();
        press(form, "Cancel");
    });
    dialog.Execute();
    EXPECT_EQ(height, std::min(570, screen->size().height() - reserve));
}

// ---- The list's filter command ----

std::string readGlobalText(int32_t ANumber)
{
    // Adapts GlobalText to the function form that SetCategoryTextReader takes.
    return GlobalText(ANumber);
}

struct FilterCommandCase
{
    // Also becomes the name of each instantiated test.
    const char *tag;
    TAlwaysNeverAskOption update;
    const char *answer; // the question's button, nullptr: no question expected
    bool cancel;
    // The list's entry count expected after the dialog closes.
    int32_t entriesLeft;
};

class FilterCommand : public ::testing::TestWithParam<FilterCommandCase>
{
protected:
    // Builds three entries, two ".txt" and one ".jpg". path[8] is the first letter after
    // "/data/x.", so "t" gives "TXT" and anything else gives "JPG".
    void SetUp() override
    {
        SetCategoryTextReader(readGlobalText);
        SetLanguage(0);
        list.SetLanguage();
        for (const char *path : {"/data/a.txt", "/data/b.jpg", "/data/c.txt"}) {
            AddTestEntry(list, path);
            list.Items.back().FileExt = path[8] == 't' ? "TXT" : "JPG";
        }
        // Stores the count passed to the change callback. A value still at -1 shows the callback
        // never ran.
        list.OnFilterChange = [this](QObject *, int32_t ACount) { filterCount = ACount; };
    }
    // Clears the reader so later tests do not use this fixture's text source.
    void TearDown() override { SetCategoryTextReader(nullptr); }

    // Declared before list, so it is constructed first and already exists when list takes it.
    RecordingClipboard clipboard;
    TFileListViewSpr list{clipboard};
    int32_t filterCount = -1;
};

// Types "txt" as the extensions and closes the dialog. The jpg entry is removed under "always" or
// a "Yes" answer. It stays under "never", a "No" answer or Cancel. Only anaOptAsk opens the
// question.
TEST_P(FilterCommand, TakesTheFilterAndHandlesEntriesThatNoLongerMatch)
{
    const FilterCommandCase c = GetParam();
    list.UpdateFileListAfterFilterChange = c.update;
    bool asked = false;
    whenDialogOpens([&](QWidget *form) {
        if (c.answer)
            whenDialogOpens([&](QWidget *question) {
                asked = true;
                press(question, c.answer);
            });
        edit(form, 1)->setText("txt");
        press(form, c.cancel ? "Cancel" : "OK");
    });
    list.ShowFilterOptionsDialog();
    EXPECT_EQ(asked, c.answer != nullptr);
    EXPECT_EQ(list.ItemCount(), c.entriesLeft);
    // The lower-case "txt" typed in the dialog is expected to come back as "TXT". After Cancel the
    // list has no current extensions.
    EXPECT_EQ(list.FileExtensionFilter().GetCurrentExtensionsText(","), c.cancel ? "" : "TXT");
    EXPECT_EQ(filterCount, c.cancel ? -1 : 1);
}

// Builds one test per case, each named by its tag.
INSTANTIATE_TEST_SUITE_P(
    Cases, FilterCommand,
    ::testing::Values(FilterCommandCase{"always", anaOptAlways, nullptr, false, 2},
                      FilterCommandCase{"never", anaOptNever, nullptr, false, 3},
                      FilterCommandCase{"askYes", anaOptAsk, "Yes", false, 2},
                      FilterCommandCase{"askNo", anaOptAsk, "No", false, 3},
                      FilterCommandCase{"cancel", anaOptAlways, nullptr, true, 3}),
    [](const auto &info) { return std::string(info.param.tag); });

// Turns on all optional sections. It then checks that every visible button, line edit and options
// panel has a non-blank accessible name, and that Tab from OK cycles back to OK.
TEST_F(FilterCommand, EveryControlHasANameAndTabReachesThem)
{
    list.ShowFilterFileType = true;
    list.ShowFilterOptOnlyTextFiles = true;
    list.ShowFilterOptOnlyBinaryFiles = true;
    whenDialogOpens([&](QWidget *form) {
        saveScreenshot(form, "filter_options_dialog");
        for (QWidget *control : form->findChildren<QWidget *>()) {
            const bool input = qobject_cast<QAbstractButton *>(control) ||
                               qobject_cast<QLineEdit *>(control) ||
                               qobject_cast<TOptionsPanel *>(control);
            if (!input || !control->isVisibleTo(form))
                continue;
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
            EXPECT_FALSE(accessible->text(QAccessible::Name).trimmed().isEmpty())
                << control->metaObject()->className() << " " << control->objectName().toStdString();
        }
        // Lets pending events run so the initial focus is settled before it is read.
        QApplication::processEvents();
        ASSERT_NE(form->focusWidget(), nullptr);
        EXPECT_EQ(form->focusWidget()->property("text").toString(), "OK") << "OK has the focus";
        // Tab from OK walks the page's controls and the buttons and comes back to OK.
        std::vector<QWidget *> walked;
        // Stops after at most 60 steps, or when a Tab leaves focus where it was. The check inside
        // also stops once focus is back on OK after the first step.
        for (int i = 0; i < 60 && (walked.empty() || walked.back() != form->focusWidget()); ++i) {
            if (i > 0 && form->focusWidget() == testing::buttonNamed(form, "OK"))
                break;
            walked.push_back(form->focusWidget());
            ASSERT_NE(form->focusWidget(), nullptr) << i;
            QTest::keyClick(form->focusWidget(), Qt::Key_Tab);
        }
        auto reached = [&walked](QWidget *AControl) {
            return std::find(walked.begin(), walked.end(), AControl) != walked.end();
        };
        EXPECT_TRUE(reached(edit(form, 0)));
        // A check box whose caption is taken from the list's own texts must be in the tab cycle.
        EXPECT_TRUE(reached(buttonWithCaption(form, list.Texts.Text[23])));
        EXPECT_TRUE(reached(testing::buttonNamed(form, "Cancel")));
        EXPECT_EQ(form->focusWidget(), testing::buttonNamed(form, "OK"));
        // Shows the second page only for the screenshot, then goes back to the first page and
        // closes the dialog with Esc.
        auto *pages = form->findChild<QTabWidget *>();
        pages->setCurrentIndex(1);
        saveScreenshot(form, "filter_options_dialog_settings");
        pages->setCurrentIndex(0);
        QTest::keyClick(form, Qt::Key_Escape);
    });
    list.ShowFilterOptionsDialog();
}

} // namespace
} // namespace zarnic
