/*
 * Drives TDirSelectDialog through its modal loop. Each test registers a callback with
 * whenModalOpens, which inspects and works the open window by finding controls through their
 * captions or object names. Execute then returns true on OK and false on Cancel or Escape.
 * Constructing with false gives folder mode and with true gives search mode with filters. The
 * tests cover path typing and Enter, multi-select split at "|", filters, layout direction,
 * accessible names, translated texts and the FitWindowToScreen sizing helper. FolderFixture
 * supplies a temporary folder tree addressed through fx.path.
 */
#include "controls/QRLDirSelectDialog.h"
#include "controls/QRLDirSelectDialogSpr.h"

#include "controls/DirTreeView.h"
#include "controls/OptionsPanel.h"
#include "lang/SprResGlobal.h"

#include "FolderFixture.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

using testing::FolderFixture;
using testing::waitFor;
using testing::whenModalOpens;

// Finds a button by its visible English caption. When none matches, it records a non-fatal failure
// that names the caption and returns nullptr.
QPushButton *button(QWidget *ADialog, const QString &ACaption)
{
    for (QPushButton *b : ADialog->findChildren<QPushButton *>())
        if (b->text() == ACaption)
            return b;
    ADD_FAILURE() << "no button " << ACaption.toStdString();
    return nullptr;
}

QCheckBox *check(QWidget *ADialog, const QString &ACaption)
{
    for (QCheckBox *c : ADialog->findChildren<QCheckBox *>())
        if (c->text() == ACaption)
            return c;
    ADD_FAILURE() << "no check box " << ACaption.toStdString();
    return nullptr;
}

QLineEdit *pathEdit(QWidget *ADialog)
{
    // The path edit has no caption of its own, so it is found by the object name "ed_path".
    return ADialog->findChild<QLineEdit *>("ed_path");
}

TDirTreeView *tree(QWidget *ADialog)
{
    // Takes the first TDirTreeView under the dialog; the tests rely on there being only one.
    return ADialog->findChild<TDirTreeView *>();
}

void typePath(QWidget *ADialog, const std::string &AText)
{
    QLineEdit *edit = pathEdit(ADialog);
    edit->setFocus();
    // Selecting all first makes the typed text replace the shown path instead of being added to
    // it.
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromStdString(AText));
}

TEST(DirSelectDialog, OpensOnTheInitialFolderAndReturnsIt)
{
    FolderFixture fx;
    TDirSelectDialog dialog(false);
    dialog.SetInitialDir(fx.path("a/sub2"));
    std::string selectedInTree;
    QString shown;
    whenModalOpens([&](QWidget *w) {
        selectedInTree = tree(w)->Path();
        shown = pathEdit(w)->text();
        // The callback runs inside Execute's modal loop, and clicking OK ends that loop so Execute
        // can return.
        button(w, "OK")->click();
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(selectedInTree, fx.path("a/sub2"));
    EXPECT_EQ(shown.toStdString(), fx.path("a/sub2"));
    EXPECT_EQ(dialog.SelectedDir(), fx.path("a/sub2"));
    EXPECT_EQ(dialog.SelectedDirs(), TStrArray{fx.path("a/sub2")});
    // After Execute returns, Window() gives nullptr, so controls can be reached only from inside
    // the callback.
    EXPECT_EQ(dialog.Window(), nullptr);
}

TEST(DirSelectDialog, TreeSelectionFillsThePathEdit)
{
    FolderFixture fx;
    TDirSelectDialog dialog(false);
    dialog.SetInitialDir(fx.path("a"));
    whenModalOpens([&](QWidget *w) {
        TDirTreeView *t = tree(w);
        t->setFocus();
        // The tree reads folders in the background, so the test polls until the current node "a"
        // shows both of its fixture subfolders before picking the first one.
        ASSERT_TRUE(waitFor([t] { return t->currentItem() && t->currentItem()->childCount() == 2; }));
        t->setCurrentItem(t->currentItem()->child(0));
        EXPECT_EQ(pathEdit(w)->text().toStdString(), fx.path("a/sub1"));
        button(w, "OK")->click();
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.SelectedDir(), fx.path("a/sub1"));
}

TEST(DirSelectDialog, EnterInThePathEditGoesToTheFolderAndKeepsTheWindowOpen)
{
    FolderFixture fx;
    TDirSelectDialog dialog(false);
    dialog.SetInitialDir(fx.path("a"));
    whenModalOpens([&](QWidget *w) {
        typePath(w, fx.path("b"));
        // Enter in the path edit only moves the tree to the typed folder. Escape then cancels, so
        // SelectedDir keeps the initial "a".
        QTest::keyClick(pathEdit(w), Qt::Key_Return);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(tree(w)->Path(), fx.path("b"));
        QTest::keyClick(tree(w), Qt::Key_Escape);
    });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.SelectedDir(), fx.path("a"));
}

// A typed folder, Enter and Enter again take it; a folder the tree cannot show keeps the keyboard
// in the field, where the second Enter leaves the window open.
TEST(DirSelectDialog, EnterTwiceAfterATypedFolderTakesIt)
{
    FolderFixture fx;
    TDirSelectDialog dialog(false);
    dialog.SetInitialDir(fx.path("a"));
    whenModalOpens([&](QWidget *w) {
        typePath(w, fx.path("b"));
        QTest::keyClick(pathEdit(w), Qt::Key_Return);
        ASSERT_EQ(tree(w)->Path(), fx.path("b"));
        EXPECT_EQ(w->focusWidget(), tree(w));
        QTest::keyClick(w->focusWidget(), Qt::Key_Return);
        if (w->isVisible()) {
            ADD_FAILURE() << "the second Enter left the window open";
            w->close();
        }
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.SelectedDir(), fx.path("b"));

    // The same dialog object is run a second time. "nowhere" does not exist, so the tree cannot
    // select it and focus stays in the edit.
    whenModalOpens([&](QWidget *w) {
        typePath(w, fx.path("nowhere"));
        QTest::keyClick(pathEdit(w), Qt::Key_Return);
        QTest::keyClick(pathEdit(w), Qt::Key_Return);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->focusWidget(), pathEdit(w));
        QTest::keyClick(pathEdit(w), Qt::Key_Escape);
    });
    EXPECT_FALSE(dialog.Execute());
}

// A folder that does not exist yet is a valid answer: the actions create their target folders.
TEST(DirSelectDialog, MissingFolderIsReturnedAsTypedOnOk)
{
    FolderFixture fx;
    TDirSelectDialog dialog(false);
    dialog.SetInitialDir(fx.path("nowhere"));
    whenModalOpens([&](QWidget *w) {
        EXPECT_EQ(pathEdit(w)->text().toStdString(), fx.path("nowhere"));
        // For a missing folder the tree selects nothing, and the text in the edit is what OK
        // returns.
        EXPECT_TRUE(tree(w)->Path().empty());
        button(w, "OK")->click();
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.SelectedDir(), fx.path("nowhere"));

    // This is a new name with a space inside an existing folder; it is returned exactly as typed.
    const std::string typed = fx.path("b") + "/new folder";
    whenModalOpens([&](QWidget *w) {
        typePath(w, typed);
        button(w, "OK")->click();
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.SelectedDir(), typed);
    EXPECT_EQ(dialog.SelectedDirs(), TStrArray{typed});
}

TEST(DirSelectDialog, EmptyPathIsAPossibleResult)
{
    TDirSelectDialog dialog(false);
    // With no initial folder the edit is empty, and OK still accepts and returns "".
    whenModalOpens([](QWidget *w) { button(w, "OK")->click(); });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.SelectedDir(), "");
}

struct MultiCase
{
    const char *tag;
    const char *typed;
    TStrArray dirs;
};

class MultiSelectTexts : public ::testing::TestWithParam<MultiCase>
{
};

TEST_P(MultiSelectTexts, SplitAtTheSeparator)
{
    // SelectedDirs and SelectedDir are read while the window is open, so they follow the live edit
    // text. In "x| |y|", the parts are split at "|" and the empty and blank-only parts are
    // dropped. Other parts keep their spaces, as in " x ", and SelectedDir is the first part or
    // "".
    const MultiCase c = GetParam();
    TDirSelectDialog dialog(false);
    dialog.MultiSelect = true;
    TStrArray dirs;
    std::string first;
    whenModalOpens([&](QWidget *w) {
        typePath(w, c.typed);
        dirs = dialog.SelectedDirs();
        first = dialog.SelectedDir();
        button(w, "Cancel")->click();
    });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dirs, c.dirs);
    EXPECT_EQ(first, c.dirs.empty() ? std::string() : c.dirs.front());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MultiSelectTexts,
    ::testing::Values(MultiCase{"twoWithBlankBetween", "x| |y|", {"x", "y"}},
                      MultiCase{"separatorsOnly", "|||", {}},
                      MultiCase{"partsKeptAsTyped", " x |y", {" x ", "y"}},
                      MultiCase{"noSeparator", "x", {"x"}}),
    [](const auto &info) { return std::string(info.param.tag); });

TEST(DirSelectDialog, MultiSelectTakesSeveralTreeFolders)
{
    FolderFixture fx;
    TDirSelectDialog dialog(false);
    dialog.MultiSelect = true;
    dialog.SetInitialDir(fx.path("a"));
    whenModalOpens([&](QWidget *w) {
        // Typing two paths separated by "|" also selects both folders in the tree.
        typePath(w, fx.path("a/sub1") + "|" + fx.path("b"));
        EXPECT_EQ(tree(w)->Paths(), (TStrArray{fx.path("a/sub1"), fx.path("b")}));
        button(w, "OK")->click();
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.SelectedDirs(), (TStrArray{fx.path("a/sub1"), fx.path("b")}));
    EXPECT_EQ(dialog.SelectedDir(), fx.path("a/sub1"));
}

TEST(DirSelectDialog, FolderModeShowsOnlyPathTreeAndButtons)
{
    TDirSelectDialog dialog(false);
    whenModalOpens([](QWidget *w) {
        EXPECT_EQ(w->windowTitle(), "Select Directory");
        // isVisibleTo(w) asks whether the control would show along with the dialog, so hidden
        // filter controls are told apart from ones merely not yet painted.
        EXPECT_FALSE(check(w, "Search Subfolders")->isVisibleTo(w));
        EXPECT_FALSE(button(w, "Filter...")->isVisibleTo(w));
        EXPECT_FALSE(check(w, "Match Case")->isVisibleTo(w));
        EXPECT_TRUE(pathEdit(w)->isVisibleTo(w));
        EXPECT_EQ(w->focusWidget(), pathEdit(w));
        QTest::keyClick(w, Qt::Key_Escape);
    });
    EXPECT_FALSE(dialog.Execute());
}

TEST(DirSelectDialog, FilterButtonWidensTheWindowAndShowsTheFilters)
{
    // Each pass builds a fresh dialog. With file types and two filters, the button caption shows
    // the count, "Filter (2)".
    for (const bool fileTypes : {false, true}) {
        TDirSelectDialog dialog(true);
        dialog.ShowFilterFileType = fileTypes;
        dialog.NumberOfFilters = fileTypes ? 2 : 0;
        int before = 0, after = 0;
        bool topShown = false, filtersShown = false, buttonShown = true;
        whenModalOpens([&](QWidget *w) {
            before = w->width();
            topShown = check(w, "Search Subfolders")->isVisible();
            button(w, fileTypes ? "Filter (2)" : "Filter...")->click();
            after = w->width();
            filtersShown = check(w, "Match Case")->isVisible();
            // The test expects the last push button under the dialog to be hidden once the filters
            // are shown.
            buttonShown = w->findChildren<QPushButton *>().last()->isVisible();
            button(w, "Cancel")->click();
        });
        EXPECT_FALSE(dialog.Execute());
        EXPECT_TRUE(topShown);
        // Opening the filters widens the window by 300 pixels when file types are shown and by 200
        // when they are not.
        EXPECT_EQ(after - before, fileTypes ? 300 : 200);
        EXPECT_TRUE(filtersShown);
        EXPECT_FALSE(buttonShown);
    }
}

// Changes a file search would use, made in the window: name filter, extensions chosen from a
// list, file types, and both search-subfolders boxes kept alike.
void changeFilters(QWidget *w)
{
    // The name-filter edit has no caption, so it is reached through the buddy of the label "Name".
    for (QLabel *label : w->findChildren<QLabel *>())
        if (label->text() == "Name")
            QTest::keyClicks(static_cast<QLineEdit *>(label->buddy()), "report");
    check(w, "Match Case")->click();
    check(w, "csv")->click();
    check(w, "Audio Files")->click();
    check(w, "Include Hidden Files and Folders")->click();
    // The first check box is taken as the top "Search Subfolders" box. Clicking the other, visible
    // one must leave both boxes with the same state.
    QCheckBox *top = w->findChildren<QCheckBox *>().first();
    int searchBoxes = 0;
    for (QCheckBox *c : w->findChildren<QCheckBox *>())
        if (c->text() == "Search Subfolders")
            ++searchBoxes;
    EXPECT_EQ(searchBoxes, 2);
    for (QCheckBox *c : w->findChildren<QCheckBox *>())
        if (c->text() == "Search Subfolders" && c != top && c->isVisible()) {
            c->click();
            EXPECT_EQ(top->isChecked(), c->isChecked());
        }
}

TEST(DirSelectDialog, SearchModeReturnsTheChosenFiltersOnOk)
{
    TDirSelectDialog dialog(true);
    testing::showEveryFilter(dialog);
    whenModalOpens([](QWidget *w) {
        EXPECT_EQ(w->windowTitle(), "Add Files from Folder");
        EXPECT_TRUE(check(w, "Match Case")->isVisible());
        changeFilters(w);
        button(w, "OK")->click();
    });
    ASSERT_TRUE(dialog.Execute());
    // These are traced from the starting values in the Cancel test. Match Case goes from true to
    // false, and "csv" joins "txt". Unchecking Audio Files turns "all" into every other type
    // listed by name. Hidden files go on, and the subfolder click turns SearchSubDirs off.
    EXPECT_EQ(dialog.FilterNameStr, "report");
    EXPECT_FALSE(dialog.FilterNameMatchCase);
    EXPECT_EQ(dialog.FilterExtensionCurrent, "txt,csv");
    EXPECT_EQ(dialog.FilterFileType,
              "text,archive,video,document,executable,image,spreadsheet,sourcecode,font,website,"
              "playlist,other");
    EXPECT_TRUE(dialog.AddHiddenFiles);
    EXPECT_FALSE(dialog.SearchSubDirs);
}

TEST(DirSelectDialog, CancelLeavesTheCallersValues)
{
    FolderFixture fx;
    TDirSelectDialog dialog(true);
    testing::showEveryFilter(dialog);
    dialog.SetInitialDir(fx.path("a"));
    whenModalOpens([&](QWidget *w) {
        changeFilters(w);
        typePath(w, fx.path("b"));
        button(w, "Cancel")->click();
    });
    EXPECT_FALSE(dialog.Execute());
    // Cancel leaves every field as showEveryFilter and SetInitialDir set it, even though the
    // window's controls were changed.
    EXPECT_EQ(dialog.FilterNameStr, "");
    EXPECT_TRUE(dialog.FilterNameMatchCase);
    EXPECT_EQ(dialog.FilterExtensionCurrent, "txt");
    EXPECT_EQ(dialog.FilterFileType, "all");
    EXPECT_FALSE(dialog.AddHiddenFiles);
    EXPECT_TRUE(dialog.SearchSubDirs);
    EXPECT_EQ(dialog.SelectedDir(), fx.path("a"));
}

// File types keep "all"; the extension filter would read that as an extension named ALL.
TEST(DirSelectDialog, AllFileTypesCheckedGiveAllAndAllExtensionsListEachOne)
{
    TDirSelectDialog dialog(true);
    testing::showEveryFilter(dialog);
    dialog.FilterFileType = "audio,text";
    whenModalOpens([](QWidget *w) {
        auto *types = w->findChildren<TOptionsPanel *>().last();
        // The preset "audio,text" reaches the type panel and comes back unchanged in the same
        // form.
        EXPECT_EQ(types->GetValueStr(","), "audio,text");
        types->SetAllChecked(true);
        // Each double click leaves its box as it was. After SetAllChecked the types read back as
        // "all", while the extensions are listed one by one.
        check(w, "Others")->click();
        check(w, "Others")->click();
        w->findChildren<TOptionsPanel *>().first()->SetAllChecked(true);
        check(w, "log")->click();
        check(w, "log")->click();
        button(w, "OK")->click();
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FilterFileType, "all");
    EXPECT_EQ(dialog.FilterExtensionCurrent, "txt,csv,log");
}

TEST(DirSelectDialog, RightToLeftPutsTheFiltersLeftOfTheTree)
{
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        TDirSelectDialog dialog(true);
        testing::showEveryFilter(dialog);
        // BiDiMode picks the layout direction. mapTo(w, QPoint()) gives each control's left edge
        // in dialog coordinates for the comparison below.
        dialog.BiDiMode = direction;
        int filterX = 0, treeX = 0, okX = 0, cancelX = 0;
        whenModalOpens([&](QWidget *w) {
            filterX = check(w, "Match Case")->mapTo(w, QPoint()).x();
            treeX = tree(w)->mapTo(w, QPoint()).x();
            okX = button(w, "OK")->mapTo(w, QPoint()).x();
            cancelX = button(w, "Cancel")->mapTo(w, QPoint()).x();
            QTest::keyClick(w, Qt::Key_Escape);
        });
        // The result is ignored; only the positions recorded in the callback are checked.
        dialog.Execute();
        EXPECT_EQ(filterX < treeX, direction == Qt::RightToLeft);
        EXPECT_EQ(okX > cancelX, direction == Qt::RightToLeft);
    }
}

TEST(DirSelectDialog, EveryControlHasAName)
{
    // Extensions chosen from a list, then typed into an edit.
    for (const bool typed : {false, true}) {
        TDirSelectDialog dialog(true);
        testing::showEveryFilter(dialog);
        if (typed)
            dialog.FilterExtensionGeneral.clear();
        int named = 0;
        whenModalOpens([&named](QWidget *w) {
            for (QWidget *child : w->findChildren<QWidget *>()) {
                // Only controls that are visible and can take focus are counted and must carry an
                // accessible name.
                if (!child->isVisible() || child->focusPolicy() == Qt::NoFocus)
                    continue;
                QAccessibleInterface *face = QAccessible::queryAccessibleInterface(child);
                ASSERT_NE(face, nullptr);
                EXPECT_FALSE(face->text(QAccessible::Name).isEmpty())
                    << child->metaObject()->className() << " " << child->objectName().toStdString();
                ++named;
            }
            QTest::keyClick(w, Qt::Key_Escape);
        });
        EXPECT_FALSE(dialog.Execute());
        // Requiring more than 20 named controls keeps the check from passing on a window where
        // almost nothing was found.
        EXPECT_GT(named, 20);
    }
}

TEST(DirSelectDialogSpr, KeepsEnglishBeforeTheFirstLanguageAndTakesTheTableAfter)
{
    // Clearing GlobalTexts keeps the built-in English texts. After SetLanguage(1) the captions
    // come from the table: they differ from English, contain no "<X>", and the extension
    // description holds a "\r\n" line break.
    GlobalTexts.clear();
    TDirSelectDialogSpr english(true);
    EXPECT_EQ(english.StrCaption, "Add Files from Folder");
    EXPECT_EQ(english.StrWebsites, "Websites");
    EXPECT_EQ(english.StrNameFilterDesc, "");

    SetLanguage(1);
    TDirSelectDialogSpr german(false);
    EXPECT_EQ(german.StrCaption, GlobalText(kTxtSelectDirectory));
    EXPECT_NE(german.StrCaption, "Select Directory");
    EXPECT_EQ(german.StrNameFilterDesc.find("<X>"), std::string::npos);
    EXPECT_NE(german.StrExtensionFilterDesc.find("\r\n"), std::string::npos);
    std::string title;
    whenModalOpens([&](QWidget *w) {
        title = w->windowTitle().toStdString();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    german.Execute();
    EXPECT_EQ(title, german.StrCaption);
    // Clears the table again so later tests find the English captions their lookups depend on.
    GlobalTexts.clear();
}

struct ScreenCase
{
    const char *tag;
    QSize screen;
    int ppi;
    QSize expected;
};

class WindowFit : public ::testing::TestWithParam<ScreenCase>
{
};

TEST_P(WindowFit, KeepsTheWindowInsideTheScreen)
{
    const ScreenCase c = GetParam();
    // The requested size is 400x570. A roomy screen keeps it; a 600-high screen at 96 ppi cuts the
    // height to 466 and a 500-wide one cuts the width to 366. A 700-high screen at 144 ppi gives
    // 498, so 202 is taken against 134 at 96 ppi.
    EXPECT_EQ(FitWindowToScreen(QSize(400, 570), c.screen, c.ppi), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowFit,
    ::testing::Values(ScreenCase{"low", QSize(1024, 600), 96, QSize(400, 466)},
                      ScreenCase{"roomy", QSize(1280, 1024), 96, QSize(400, 570)},
                      ScreenCase{"narrow", QSize(500, 1024), 96, QSize(366, 570)},
                      ScreenCase{"dense", QSize(1920, 700), 144, QSize(400, 498)}),
    [](const auto &info) { return std::string(info.param.tag); });

} // namespace
} // namespace zarnic
