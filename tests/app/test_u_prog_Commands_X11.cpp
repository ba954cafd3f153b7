/*
 * Runs Tprog against a real X server: copies go to the system clipboard through TQtClipboard and
 * are read back with xclip, and clicks and key presses are sent through XTest. X11Commands needs
 * DISPLAY and holds an X11TestLock for each test's lifetime. It builds the window from the same
 * fixture file in a temporary folder and selects row 0, "Copy things", so its list 0 is shown.
 * Engine string boxes are recorded in notes.
 */
#include "app/ProgramTexts.h"
#include "app/u_prog.h"
#include "controls/VirtualIDTreeView.h"
#include "controls/VirtualListView.h"
#include "engine/QRLHotKeyActionsSpr.h"
#include "lang/SprResGlobal.h"
#include "platform/QtText.h"
#include "platform/qt/QtClipboard.h"

#include "../common/WaitUntil.h"
#include "../common/WhenModalOpens.h"
#include "../common/RecordingHotKeyObj.h"
#include "../common/WrittenLongAgo.h"
#include "../platform/X11TestLock.h"
#include "../platform/XclipReader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <QItemSelectionModel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QProcess>
#include <QTest>
#include <QWindow>

// X11 headers last: their macros clash with the others.
#include "../platform/XTestPointer.h"
#include "../platform/XTestTypist.h"
#include <X11/keysym.h>

namespace zarnic {
namespace {

namespace fs = std::filesystem;

class X11Commands : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        LanguageChangeCallback = AppendProgramTexts;
        SetLanguage(0);
    }
    void SetUp() override
    {
        // Without DISPLAY the test stops here with that message.
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs an X server ($DISPLAY)";
        char pattern[] = "/tmp/zn-commands-x11-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        QRLHotKeyActions::TActionServices services;
        services.Clipboard = &clipboard;
        prog = std::make_unique<Tprog>(hotKeys, layout, services);
        prog->SetLanguage(0);
        prog->HotKeyActions().SetHotKeyStorageLocations({folder});
        prog->HotKeyActions().stringBox = [this](const std::string &t) { notes.push_back(t); };
        fs::copy_file(std::string(ZARNIC_FIXTURES_DIR) + "/hotkeys/hotkeys.znhk",
                      folder + "/hotkeys.znhk");
        zarnic::testing::WrittenLongAgo(folder + "/hotkeys.znhk");
        prog->HotKeyActions().LoadFromStorageLocations();
        prog->FillHotKeyList();
        prog->show();
        // Selecting row 0 shows the three actions of list 0, which the copy test starts from.
        prog->lb_hotkeylist->setCurrentRow(0);
    }
    void TearDown() override
    {
        prog.reset();
        fs::remove_all(folder);
    }

    // Actions of HotKey 0's list with the given ID.
    const QRLHotKeyActions::THotKeyActionRecArr &actionsOf(int32_t list)
    {
        return prog->HotKeyActions().HotKeys[0].ActionLists[static_cast<size_t>(list)].Actions;
    }

    // Declared first, so it is taken before the window is built and released after every other
    // member is destroyed.
    testing::X11TestLock lock;
    testing::RecordingHotKeyObj hotKeys;
    testing::FixedKeyboardLayout layout;
    TQtClipboard clipboard;
    std::unique_ptr<Tprog> prog;
    std::string folder;
    std::vector<std::string> notes;
};

TEST_F(X11Commands, CopiedActionsReachOtherProgramsAndPasteBackUnchanged)
{
    ASSERT_EQ(prog->HotKeyActions().HotKeys[0].Name, "Copy things");
    ASSERT_EQ(prog->lv_actions->GetItemCount(), 3);
    QItemSelectionModel *selection = prog->lv_actions->selectionModel();
    for (int row : {0, 2})
        selection->select(prog->lv_actions->model()->index(row, 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Ctrl+C copies rows 0 and 2; reading the UTF8_STRING target with xclip shows the text reached
    // another program unchanged.
    QTest::keyClick(prog->lv_actions, Qt::Key_C, Qt::ControlModifier);
    const std::string expected = "COPY_FILEORDIR|A-FEO|%LASTFILE% > %TARGETDIR%\r\nWAIT|A|1500";
    EXPECT_EQ(testing::readClipboardWithXclip("UTF8_STRING"), expected);

    prog->tv_actionlist->SetSelectedItemIntID(2);
    ASSERT_EQ(prog->SelectedActionListID, 2);
    // Ctrl+V into the empty list 2 adds both actions, and actionsClipboardText of them gives the
    // copied text back.
    QTest::keyClick(prog->lv_actions, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(actionsOf(2).size(), 2u);
    EXPECT_EQ(prog->HotKeyActions().actionsClipboardText(actionsOf(2)), expected);
    EXPECT_EQ(prog->lv_actions->GetItemCount(), 2);
}

TEST_F(X11Commands, TextOfAnotherProgramPastesItsActionLines)
{
    // xclip stays the owner for a few requests: the wait for its ownership and the paste.
    QProcess xclip;
    xclip.start("xclip", {"-i", "-selection", "clipboard", "-loops", "20"});
    ASSERT_TRUE(xclip.waitForStarted());
    xclip.write("some words\nactions|4=WAIT|A|77\n");
    xclip.closeWriteChannel();
    // Polls until the clipboard serves xclip's text, so the paste does not race xclip's start.
    ASSERT_TRUE(testing::WaitUntil([&] { return clipboard.Text().find("WAIT|A|77") != std::string::npos; }));

    prog->tv_actionlist->SetSelectedItemIntID(2);
    // Only the "actions|4=" line is an action: the line of words is skipped without a note, and
    // the key is dropped.
    prog->lv_actionsPaste();
    ASSERT_EQ(actionsOf(2).size(), 1u);
    EXPECT_EQ(actionsOf(2)[0].Param, "77");
    EXPECT_TRUE(notes.empty());
    // xclip may still be serving its loops; it is killed so it does not outlive the test.
    if (xclip.state() != QProcess::NotRunning) {
        xclip.kill();
        xclip.waitForFinished();
    }
}

TEST_F(X11Commands, TheClickedListIsShownAndTheHighlightedOneDeleted)
{
    testing::XTestPointer mouse;
    testing::XTestTypist typist;
    ASSERT_TRUE(mouse.ok() && typist.ok());
    TVirtualIDTreeView &tree = *prog->tv_actionlist;
    // Expanded so the row of the child list can be clicked.
    tree.expandAll();
    ASSERT_TRUE(testing::WaitUntil([&] {
        return prog->windowHandle() && prog->windowHandle()->isExposed();
    }));
    // Documents (list 0, three actions) holds Sub list (1, one action); Second top (2) has none.
    const auto clickOn = [&](int32_t list) {
        const QModelIndex documents = tree.model()->index(0, 0);
        const QModelIndex index = list == 0   ? documents
                                  : list == 1 ? tree.model()->index(0, 0, documents)
                                              : tree.model()->index(1, 0);
        const QRect row = tree.visualRect(index);
        const QPoint at = tree.viewport()->mapToGlobal(row.center());
        mouse.click(at.x(), at.y());
        return testing::WaitUntil([&] { return tree.SelectedItemIntID() == list; });
    };
    // Each pair is a list and its action count; ending on list 2 again checks a click away from
    // Documents.
    for (const auto &[list, rows] : {std::pair{2, 0}, {1, 1}, {0, 3}, {2, 0}}) {
        ASSERT_TRUE(clickOn(list)) << "list " << list;
        EXPECT_EQ(prog->SelectedActionListID, list);
        EXPECT_EQ(prog->lv_actions->GetItemCount(), rows) << "after a click on list " << list;
    }
    ASSERT_TRUE(clickOn(0));
    // The question names the list; Yes deletes it.
    std::string asked;
    // Registered before the key press, so it handles the question box when it opens and clicks its
    // Yes-role button.
    testing::WhenModalOpens([&](QWidget *AWindow) {
        auto *box = qobject_cast<QMessageBox *>(AWindow);
        ASSERT_NE(box, nullptr);
        asked = fromQString(box->text());
        for (QAbstractButton *button : box->buttons())
            if (box->buttonRole(button) == QMessageBox::YesRole)
                button->click();
    });
    typist.type({XK_Delete});
    ASSERT_TRUE(testing::WaitUntil([&] { return !asked.empty(); }));
    EXPECT_NE(asked.find("Documents"), std::string::npos) << asked;
    const auto &lists = prog->HotKeyActions().HotKeys[0].ActionLists;
    // The deletion is awaited until fewer than three lists remain; none of them may be Documents,
    // and Second top must be last.
    ASSERT_TRUE(testing::WaitUntil([&] { return lists.size() < 3; }));
    for (const auto &list : lists)
        EXPECT_NE(list.Name, "Documents");
    EXPECT_EQ(lists.back().Name, "Second top");
}

} // namespace
} // namespace zarnic
