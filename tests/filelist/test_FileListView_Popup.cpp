/*
 * Drives the standard popup menu of TFileListView and the controls bound to its commands. Items
 * are found by command number through PopupMenuItem. PopupMenuPopup updates which items are
 * visible for the current entries, selection and shown columns, so tests call it before reading
 * the menu. Custom items take numbers from 100 up. Status submenus index their actions by status
 * number and show only the statuses present. TFileListViewSpr reloads the captions when the
 * language changes.
 */
#include "FileListTestSupport.h"

#include "filelist/FileListViewSpr.h"
#include "lang/SprResGlobal.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <set>

namespace zarnic {
namespace {

// The command numbers of the visible top-level items, separators as 20, in menu order.
std::vector<int32_t> shown(const TFileListView &AList)
{
    // Hidden items are skipped, so the vector matches what a user would see.
    std::vector<int32_t> tags;
    for (QAction *action : AList.StandardPopupMenu()->actions())
        if (action->isVisible())
            tags.push_back(action->isSeparator() ? 20 : action->data().toInt());
    return tags;
}

QStringList statusItems(const TFileListView &AList, int32_t ATag)
{
    QStringList texts;
    // Hidden actions are statuses that no entry has.
    for (QAction *action : AList.PopupMenuItem(ATag)->menu()->actions())
        if (action->isVisible())
            texts << action->text();
    return texts;
}

void saveShot(QWidget *AWidget, const char *AName)
{
    // Screenshots are written only when ZARNIC_SCREENSHOT_DIR is set; otherwise the helper does
    // nothing.
    const QByteArray dir = qgetenv("ZARNIC_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        AWidget->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(AName));
}

class PopupList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Extended selection lets the tests select several rows at once.
        list.setSelectionMode(QAbstractItemView::ExtendedSelection);
        list.AllowColumnCustomization = true;
        // Creates the standard menu; turning this off later destroys it.
        list.SetShowStandardPopUpMenu(true);
    }
    RecordingClipboard clipboard;
    TFileListView list{clipboard};
};

TEST_F(PopupList, AnEmptyListOffersOnlyWhatNeedsNoEntries)
{
    // With no entries, only the commands that need none are shown, split by separators (20).
    list.PopupMenuPopup();
    EXPECT_EQ(shown(list), (std::vector<int32_t>{14, 15, 20, 17, 20, 18, 19}));
    EXPECT_EQ(list.PopupMenuItem(14)->text(), "Add Files...");
    EXPECT_EQ(list.PopupMenuItem(18)->text(), "Filter...");
    // Without file-adding options and import, only command 19 is left.
    list.ShowPopUpMenuFileAddingOptions = false;
    list.AllowFileListImport = false;
    list.PopupMenuPopup();
    EXPECT_EQ(shown(list), std::vector<int32_t>{19});
    list.SetShowStandardPopUpMenu(false);
    EXPECT_EQ(list.StandardPopupMenu(), nullptr);
}

TEST_F(PopupList, SelectionDecidesTheRemoveCommands)
{
    for (const char *path : {"/d/a", "/d/b"})
        AddTestEntry(list, path);
    list.PopupMenuPopup();
    // With entries but no selection, commands 9, 3, 17, 16 and 13 join the menu.
    EXPECT_EQ(shown(list), (std::vector<int32_t>{14, 15, 20, 9, 3, 20, 17, 16, 20, 13, 18, 19}));
    list.selectAll();
    list.PopupMenuPopup();
    const std::vector<int32_t> all = shown(list);
    const std::set<int32_t> tags(all.begin(), all.end());
    // With every row selected, 3 stays, 4 and 5 are hidden, and 1, 2, 10, 11 and 12 appear.
    EXPECT_TRUE(tags.count(3));
    EXPECT_FALSE(tags.count(4));
    EXPECT_FALSE(tags.count(5));
    for (int32_t tag : {1, 2, 10, 11, 12})
        EXPECT_TRUE(tags.count(tag)) << tag;
    list.selectionModel()->select(list.model()->index(0, 0),
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    list.PopupMenuPopup();
    EXPECT_TRUE(list.PopupMenuItem(4)->isVisible());
    // Command 5 removes the entries that are not selected, so the selected /d/a remains.
    list.PopupMenuItem(5)->trigger();
    ASSERT_EQ(list.ItemCount(), 1);
    EXPECT_EQ(list.Items[0].FileName, "/d/a");
}

TEST_F(PopupList, StatusSubmenusListTheStatusesPresent)
{
    // The third argument is the entry's status.
    AddTestEntry(list, "/d/a", 2);
    AddTestEntry(list, "/d/b", 5);
    AddTestEntry(list, "/d/c", 2);
    list.PopupMenuPopup();
    // Status submenus stay hidden until a status column is visible.
    EXPECT_FALSE(list.PopupMenuItem(6)->isVisible()) << "no status column shown";
    list.SetVisibleColumnTypes({flvColName, flvColStatus});
    list.PopupMenuPopup();
    ASSERT_TRUE(list.PopupMenuItem(6)->isVisible());
    // Each status present shows once, in rising order, even though status 2 is held by two
    // entries.
    EXPECT_EQ(statusItems(list, 6),
              (QStringList{QString::fromStdString(list.StatusTexts[2]),
                           QString::fromStdString(list.StatusTexts[5])}));
    EXPECT_EQ(statusItems(list, 7).size(), 2);
    // Action 2 stands for status 2. In submenu 7 it removes every entry with another status, and
    // in submenu 6 it removes the entries with that status.
    list.PopupMenuItem(7)->menu()->actions()[2]->trigger();
    ASSERT_EQ(list.ItemCount(), 2) << "entries with another status than 2 removed";
    list.PopupMenuItem(6)->menu()->actions()[2]->trigger();
    EXPECT_EQ(list.ItemCount(), 0);
}

TEST_F(PopupList, CustomItemsReportTheSelectedEntry)
{
    // Custom items become commands 100 plus their position in this list. Per the test, the second
    // field 0 places an item at the top and 1 at the bottom, where it needs a selection and
    // follows a separator. Value 2 creates no item at all.
    list.PopUpCustomItems = {{41, "Top", 0, 0, false, false},
                             {42, "Bottom", 0, 1, true, false},
                             {43, "Nowhere", 0, 2, false, false}};
    list.BuildPopupMenu();
    list.PopupMenuPopup();
    std::vector<int32_t> tags = shown(list);
    EXPECT_EQ(tags.front(), 100);
    EXPECT_EQ(tags.back(), 19) << "the bottom item needs a selection";
    EXPECT_EQ(list.PopupMenuItem(102), nullptr);
    AddTestEntry(list, "/d/a");
    list.Items[0].ItemID = 9;
    list.selectAll();
    list.PopupMenuPopup();
    tags = shown(list);
    EXPECT_EQ(tags.back(), 101);
    EXPECT_EQ(tags[tags.size() - 2], 20);
    int32_t id = 0;
    std::string file;
    // The handler receives the item's ID, the selected row and its index, and the entry's ItemID
    // and file name.
    list.OnPopUpClick = [&](QObject *, int32_t AID, int32_t ARow, int32_t AIndex, int32_t AItemID,
                            const std::string &AFile) {
        id = AID;
        file = AFile;
        EXPECT_EQ(ARow, 0);
        EXPECT_EQ(AIndex, 0);
        EXPECT_EQ(AItemID, 9);
    };
    list.PopupMenuItem(101)->trigger();
    EXPECT_EQ(id, 42);
    EXPECT_EQ(file, "/d/a");
}

TEST_F(PopupList, TheMenuKeyOpensTheMenuUnderTheCurrentRow)
{
    list.resize(640, 300);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    for (const char *path : {"/home/user/Music/intro.mp3", "/home/user/Music/song.flac",
                             "/home/user/notes.txt"})
        AddTestEntry(list, path, 3);
    list.SetVisibleColumnTypes({flvColName, flvColPath, flvColStatus});
    list.setCurrentIndex(list.model()->index(1, 0));
    // A keyboard context-menu event, as the menu key sends, aimed at the viewport.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(0, 0), QPoint(0, 0));
    QApplication::sendEvent(list.viewport(), &event);
    QMenu *menu = list.StandardPopupMenu();
    // The menu can take a while to show, so the test waits up to 30 s.
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 30000));
    EXPECT_FALSE(menu->accessibleName().isEmpty());
    // Every visible command must have a caption; a failure reports its command number.
    for (QAction *action : menu->actions()) {
        if (action->isVisible() && !action->isSeparator()) {
            EXPECT_FALSE(action->text().isEmpty()) << action->data().toInt();
        }
    }
    saveShot(menu, "filelist_popup.png");
    // Opens the status submenu beside the menu only for its screenshot, then closes both.
    menu->setActiveAction(list.PopupMenuItem(6));
    list.PopupMenuItem(6)->menu()->popup(menu->geometry().topRight());
    saveShot(list.PopupMenuItem(6)->menu(), "filelist_popup_status.png");
    list.PopupMenuItem(6)->menu()->close();
    QTest::keyClick(menu, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([menu] { return !menu->isVisible(); }, 30000));
}

TEST_F(PopupList, BoundControlsRunCommandsAndFollowTheList)
{
    QAction first;
    QAction second;
    QPushButton button;
    // Binding the same action twice must attach the command only once, so one trigger makes one
    // removal.
    list.SetMenuItemRemoveAll(&first);
    list.SetMenuItemRemoveAll(&first);
    list.SetMenuItemRemoveSelected(&second);
    list.SetButtonRemoveAll(&button);
    // Bound controls are disabled while nothing can be removed, and the remove-selected action
    // while nothing is selected.
    EXPECT_FALSE(first.isEnabled()) << "nothing to remove";
    EXPECT_FALSE(button.isEnabled());
    AddTestEntry(list, "/d/a");
    EXPECT_TRUE(first.isEnabled());
    EXPECT_FALSE(second.isEnabled()) << "nothing selected";
    list.selectAll();
    EXPECT_TRUE(second.isEnabled());
    int removals = 0;
    list.OnDeletionDone = [&removals](QObject *) { ++removals; };
    first.trigger();
    EXPECT_EQ(list.ItemCount(), 0);
    EXPECT_EQ(removals, 1) << "bound once although set twice";

    QAction other;
    // A new binding does not release the earlier one; both follow the entry count and keep the
    // command.
    list.SetMenuItemRemoveAll(&other);
    EXPECT_FALSE(other.isEnabled());
    AddTestEntry(list, "/d/b");
    EXPECT_TRUE(other.isEnabled());
    EXPECT_TRUE(first.isEnabled()) << "an earlier control follows the command too";
    first.trigger();
    EXPECT_EQ(list.ItemCount(), 0) << "an earlier control keeps its command";
    EXPECT_FALSE(first.isEnabled());
    EXPECT_FALSE(other.isEnabled());
    AddTestEntry(list, "/d/c");
    // A bound button runs the same remove-all command.
    button.click();
    EXPECT_EQ(list.ItemCount(), 0);
}

TEST(PopupListLanguage, CaptionsFollowTheLanguage)
{
    RecordingClipboard clipboard;
    TFileListViewSpr list(clipboard);
    // The third field, 280, is the text number this item takes its caption from.
    list.PopUpCustomItems = {{5, "Own", 280, 0, false, false}};
    list.SetShowStandardPopUpMenu(true);
    // The global language changes first; list.SetLanguage then reloads every caption from it.
    SetLanguage(1);
    list.SetLanguage();
    EXPECT_EQ(list.PopupMenuItem(3)->text().toStdString(), GlobalText(55));
    // Command 17 shows its text with an ellipsis appended.
    EXPECT_EQ(list.PopupMenuItem(17)->text().toStdString(), GlobalText(279) + "...");
    EXPECT_EQ(list.PopupMenuItem(100)->text().toStdString(), GlobalText(280));
    // Status submenu captions follow StatusTexts after the switch.
    EXPECT_EQ(list.PopupMenuItem(6)->menu()->actions()[6]->text().toStdString(),
              list.StatusTexts[6]);
    SetLanguage(0);
    list.SetLanguage();
    EXPECT_EQ(list.PopupMenuItem(3)->text(), "Remove all Files");
}

TEST_F(PopupList, DurationFormatFollowsTheVisibleColumns)
{
    list.ExportFormat.AudioDurationFormat = "audio";
    list.ExportFormat.VideoDurationFormat = "video";
    list.ExportFormat.CombinedDurationFormat = "combined";
    // A single visible duration column picks its own format. No duration column, both columns, or
    // the combined one give the combined format.
    const struct
    {
        TFileListViewColumnTypeArr columns;
        const char *format;
    } cases[] = {{{flvColName}, "combined"},
                 {{flvColAudioDuration}, "audio"},
                 {{flvColVideoDuration}, "video"},
                 {{flvColAudioDuration, flvColVideoDuration}, "combined"},
                 {{flvColAudioDuration, flvColCombinedDuration}, "combined"}};
    for (const auto &c : cases) {
        list.SetVisibleColumnTypes(c.columns);
        EXPECT_EQ(list.GetListDurationFormat(), c.format);
    }
}

} // namespace
} // namespace zarnic
