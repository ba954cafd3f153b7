// HotKey files edited by hand while the program runs, and saves that fail: what either side
// wrote stays, or the person is told.
#include "HotKeyFilesFixture.h"

#include "docs/QRLTextFiles.h"
#include "framework/QRLConfig.h"
#include "framework/SaveDialog.h"

#include "../common/HeldReads.h"
#include "../common/RowPrinter.h"
#include "../common/WaitUntil.h"
#include "../common/WhenModalOpens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include <QTest>
#include <QTimer>

namespace zarnic {
namespace {

namespace fs = std::filesystem;
using zarnic::testing::PrintTo;

using testing::Holds;
using testing::ReadWholeFile;
using testing::Replaced;

// The start's HotKeys in hotkeys.znhk: "Copy things" (Ctrl+Shift+F5), "Write a note"
// (Ctrl+Shift+F6, one list) and "Idle one" (Ctrl+F7).
class OutsideEdits : public testing::HotKeyFilesStart
{
protected:
    void SetUp() override
    {
        HotKeyFilesStart::SetUp();
        startInEnglish();
        keepErrorBoxes();
        // The hand edits here stand for ones made a while ago: a save need not wait for them.
        prog->HotKeyActions().StillMs = 0;
    }

public:
    // As a text editor saves: the file rewritten in place.
    void editByHand(const std::function<std::string(std::string)> &AEdit)
    {
        const std::string text = AEdit(ReadWholeFile(file));
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }
    TStrArray backups() const
    {
        TStrArray found;
        for (const auto &entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".backup")
                found.push_back(entry.path().string());
        return found;
    }
};

struct OutsideEditRow
{
    const char *tag;
    std::function<std::string(std::string)> byHand;
    std::function<void(OutsideEdits &)> here;
    TStrArray inFile;
    TStrArray notInFile;
    // What the kept copy of the hand-edited file holds; empty: no copy and no box.
    std::string keptCopyHolds;
};

class OutsideEditThenAChangeHere : public OutsideEdits,
                                   public ::testing::WithParamInterface<OutsideEditRow>
{
};

// The change here comes before the reload that the hand edit asks for: it must write onto the
// file as it is now. The reload that follows shows both sides.
TEST_P(OutsideEditThenAChangeHere, KeepsWhatBothSidesWrote)
{
    const OutsideEditRow &row = GetParam();
    editByHand(row.byHand);
    row.here(*this);
    const std::string after = ReadWholeFile(file);
    for (const std::string &part : row.inFile)
        EXPECT_TRUE(Holds(after, part)) << part << "\n" << after;
    for (const std::string &part : row.notInFile)
        EXPECT_FALSE(Holds(after, part)) << part << "\n" << after;
    const TStrArray kept = backups();
    if (row.keptCopyHolds.empty()) {
        EXPECT_TRUE(kept.empty());
        EXPECT_TRUE(boxes.empty()) << boxes[0];
    } else {
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_TRUE(Holds(ReadWholeFile(kept[0]), row.keptCopyHolds));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(Holds(boxes[0], file) && Holds(boxes[0], kept[0])) << boxes[0];
    }
    // The HotKeys follow the file.
    ASSERT_TRUE(testing::WaitUntil([&] {
        return std::all_of(row.inFile.begin(), row.inFile.end(), [&](const std::string &part) {
            return part.rfind("name=", 0) != 0 || indexOf(part.substr(5)) >= 0;
        });
    }));
    EXPECT_EQ(ReadWholeFile(file), after);
}

INSTANTIATE_TEST_SUITE_P(
    HandEdits, OutsideEditThenAChangeHere,
    ::testing::Values(
        OutsideEditRow{"otherHotKeys",
                       [](std::string f) {
                           f = Replaced(f, "name=Idle one", "name=Idle by hand");
                           f = Replaced(f, "note.txt > pressed\r\n",
                                        "note.txt > pressed\r\nactions|1=WAIT|A|77\r\n");
                           return f + "[CTRL-F9]\r\nname=Added by hand\r\nactive=0\r\n";
                       },
                       [](OutsideEdits &t) { t.renameHere("Copy things", "Copy renamed"); },
                       {"name=Copy renamed", "name=Idle by hand", "actions|1=WAIT|A|77",
                        "name=Added by hand", "name=Write a note"},
                       {"name=Copy things", "name=Idle one"},
                       ""},
        OutsideEditRow{"sameHotKey",
                       [](std::string f) {
                           f = Replaced(f, "name=Copy things", "name=Copy by hand");
                           return Replaced(f, "name=Idle one", "name=Idle by hand");
                       },
                       [](OutsideEdits &t) { t.renameHere("Copy things", "Copy renamed"); },
                       {"name=Copy renamed", "name=Idle by hand", "name=Write a note"},
                       {"name=Copy by hand", "name=Copy things"},
                       "name=Copy by hand"},
        OutsideEditRow{"deletedHere",
                       [](std::string f) {
                           return Replaced(f, "name=Idle one", "name=Idle by hand");
                       },
                       [](OutsideEdits &t) {
                           t.prog->HotKeyActions().DeleteHotKey(t.indexOf("Write a note"));
                       },
                       {"name=Idle by hand", "name=Copy things"},
                       {"name=Write a note", "name=Idle one"},
                       ""},
        OutsideEditRow{"deletedByHandRenamedHere",
                       [](std::string f) {
                           const size_t from = f.find("[CTRLSHIFT-F6]");
                           const size_t to = f.find("[CTRL-F7]");
                           return f.erase(from, to - from);
                       },
                       [](OutsideEdits &t) { t.renameHere("Write a note", "Note renamed"); },
                       {"name=Note renamed", "name=Copy things", "name=Idle one"},
                       {"name=Write a note"},
                       "name=Idle one"}),
    [](const ::testing::TestParamInfo<OutsideEditRow> &info) {
        return std::string(info.param.tag);
    });

TEST_F(OutsideEdits, AHandEditAloneIsReadAgainAndOurOwnSavesAreNot)
{
    editByHand([](std::string f) { return Replaced(f, "name=Idle one", "name=Idle by hand"); });
    ASSERT_TRUE(testing::WaitUntil([this] { return indexOf("Idle by hand") >= 0; }));
    auto *reload = prog->findChild<QTimer *>("reloadTimer");
    ASSERT_NE(reload, nullptr);
    ASSERT_TRUE(testing::WaitUntil([reload] { return !reload->isActive(); }));
    renameHere("Copy things", "Copy renamed");
    // A reload that took the file in would have made the HotKeys anew.
    const void *lists = prog->HotKeyActions().HotKeys[indexOf("Copy renamed")].ActionLists.data();
    // The watcher hears of our own save at once; the read it starts off the GUI thread finds
    // nothing to take in.
    ASSERT_TRUE(testing::WaitUntil([&] {
        return !reload->isActive() && !prog->HotKeyActions().ReloadPending();
    }));
    EXPECT_EQ(prog->HotKeyActions().HotKeys[indexOf("Copy renamed")].ActionLists.data(), lists);
    EXPECT_TRUE(Holds(ReadWholeFile(file), "name=Copy renamed"));
    // Our save put a new file in place of the one watched: an edit of it is heard too.
    editByHand([](std::string f) { return Replaced(f, "name=Copy renamed", "name=Copy again"); });
    EXPECT_TRUE(testing::WaitUntil([this] { return indexOf("Copy again") >= 0; }));
    EXPECT_TRUE(boxes.empty());
}

// A file is watched only once it has been read: an edit made right after its first read (a
// file copied in and edited at once, or edited while the start reads the others) is found by
// another look, not by the watch.
const std::string kMore = "[CTRL-F10]\r\nname=More\r\nactive=0\r\ntype=one\r\n";

// Reads as the engine does; the first read of more.znhk is followed at once by an edit of it.
std::function<std::string(const std::string &)>
editedRightAfterItsRead(const std::string &AMore, const std::shared_ptr<std::atomic<bool>> &AEdited)
{
    return [AMore, AEdited](const std::string &AFile) {
        std::string text = ReadTextFile(AFile, 65001, 0, 0);
        if (fs::path(AFile).filename() == "more.znhk" && !AEdited->exchange(true))
            std::ofstream(AMore, std::ios::binary | std::ios::trunc)
                << Replaced(kMore, "name=More", "name=More by hand");
        return text;
    };
}

TEST_F(OutsideEdits, AFileEditedRightAfterItsFirstReadIsReadAgain)
{
    const std::string more = folder + "/more.znhk";
    auto edited = std::make_shared<std::atomic<bool>>(false);
    prog->HotKeyActions().readHotKeyFileText = editedRightAfterItsRead(more, edited);
    std::ofstream(more, std::ios::binary) << kMore;
    ASSERT_TRUE(testing::WaitUntil([&] { return edited->load(); }));
    EXPECT_TRUE(testing::WaitUntil([this] { return indexOf("More by hand") >= 0; }));
    EXPECT_TRUE(boxes.empty());
}

using StartReadingEditedFiles = testing::HotKeyFilesStart;

TEST_F(StartReadingEditedFiles, AFileEditedRightAfterTheStartReadItIsReadAgain)
{
    const std::string more = folder + "/more.znhk";
    fs::create_directories(folder);
    std::ofstream(more, std::ios::binary) << kMore;
    auto edited = std::make_shared<std::atomic<bool>>(false);
    start([&](Tprog &AProg) {
        AProg.HotKeyActions().readHotKeyFileText = editedRightAfterItsRead(more, edited);
    });
    ASSERT_TRUE(edited->load());
    EXPECT_TRUE(testing::WaitUntil([this] { return indexOf("More by hand") >= 0; }));
}

// The read of a hand edit held up by a slow storage folder, off the GUI thread, while the HotKey
// editor opens: what the read brings waits for the editor, and then shows with its change.
TEST_F(OutsideEdits, AHeldReadWaitsForTheEditorOpenedMeanwhile)
{
    testing::HeldReads held("/hotkeys.znhk", 1);
    prog->HotKeyActions().readHotKeyFileText = held.reader();
    editByHand([](std::string f) { return Replaced(f, "name=Idle one", "name=Idle by hand"); });
    ASSERT_TRUE(held.waitHeld());
    EXPECT_EQ(held.guiThreadReads(), 0);
    prog->execDialog = [&](QDialog &ADialog) {
        held.release();
        EXPECT_TRUE(testing::WaitUntil([&] {
            auto *apply = prog->findChild<QTimer *>("applyTimer");
            return (apply && apply->isActive()) || indexOf("Idle by hand") >= 0;
        }));
        EXPECT_LT(indexOf("Idle by hand"), 0);
        auto &editor = static_cast<THotKeyEditorDialog &>(ADialog);
        editor.ed_name->setText("Copy renamed");
        editor.bt_save->click();
        return ADialog.result();
    };
    prog->EditHotKey(indexOf("Copy things"));
    ASSERT_TRUE(testing::WaitUntil([this] { return indexOf("Idle by hand") >= 0; }));
    EXPECT_GE(indexOf("Copy renamed"), 0);
    EXPECT_TRUE(Holds(ReadWholeFile(file), "name=Copy renamed"));
    EXPECT_TRUE(boxes.empty());
}

// A storage folder taken away and made again with its files (a restore, a sync tool): its
// HotKeys leave with it and come back with it.
struct FolderGoneRow
{
    const char *tag;
    std::function<void(OutsideEdits &)> takeAway;
    std::function<void(OutsideEdits &)> bringBack; // the folder made again, empty
};

class StorageFolderComesBack : public OutsideEdits,
                               public ::testing::WithParamInterface<FolderGoneRow>
{
};

TEST_P(StorageFolderComesBack, ItsHotKeysAreReadAgain)
{
    const std::string kept = ReadWholeFile(file);
    GetParam().takeAway(*this);
    ASSERT_TRUE(testing::WaitUntil([this] { return indexOf("Copy things") < 0; }));
    GetParam().bringBack(*this);
    std::ofstream(file, std::ios::binary) << Replaced(kept, "name=Idle one", "name=Idle restored");
    EXPECT_TRUE(testing::WaitUntil([this] { return indexOf("Idle restored") >= 0; }));
    EXPECT_GE(indexOf("Copy things"), 0);
    EXPECT_TRUE(boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StorageFolderComesBack,
    ::testing::Values(
        FolderGoneRow{"folder", [](OutsideEdits &t) { fs::remove_all(t.folder); },
                      [](OutsideEdits &t) { fs::create_directory(t.folder); }},
        FolderGoneRow{"folderAndTheOneAbove",
                      [](OutsideEdits &t) { fs::remove_all(fs::path(t.folder).parent_path()); },
                      [](OutsideEdits &t) { fs::create_directories(t.folder); }},
        FolderGoneRow{"folderMovedAway",
                      [](OutsideEdits &t) { fs::rename(t.folder, t.folder + ".away"); },
                      [](OutsideEdits &t) {
                          fs::create_directory(t.folder);
                          fs::remove_all(t.folder + ".away");
                      }}),
    [](const ::testing::TestParamInfo<FolderGoneRow> &info) {
        return std::string(info.param.tag);
    });

// A storage folder that cannot be written: every change says that its save waits.
TEST_F(OutsideEdits, EachChangeWhoseSaveFailsIsTold)
{
    fs::rename(folder, folder + ".away");
    std::ofstream(folder) << "a file where the folder was";
    renameHere("Copy things", "First");
    renameHere("Idle one", "Second");
    ASSERT_EQ(boxes.size(), 2u);
    for (const std::string &box : boxes)
        EXPECT_TRUE(Holds(box, GlobalText(1216)) && Holds(box, file)) << box;
}

// The retries of a held change end once it is in: nothing goes on looking at the file.
TEST_F(OutsideEdits, TheRetriesOfAHeldChangeEndOnceItIsIn)
{
    fs::permissions(folder, fs::perms::owner_write, fs::perm_options::remove);
    renameHere("Idle one", "Idle renamed");
    auto *retries = prog->findChild<QTimer *>("heldTimer");
    ASSERT_NE(retries, nullptr);
    EXPECT_TRUE(retries->isActive());
    fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_TRUE(testing::WaitUntil([retries] { return !retries->isActive(); }));
    EXPECT_TRUE(Holds(ReadWholeFile(file), "name=Idle renamed"));
}

// A close that would end the program while a change still cannot be saved names it and lets the
// person go back; once the change could go in, the close goes through without a question.
TEST_F(OutsideEdits, AQuitNamesChangesThatCannotBeSavedAndMayGoBack)
{
    fs::permissions(folder, fs::perms::owner_write, fs::perm_options::remove);
    renameHere("Idle one", "Idle renamed");
    std::string asked;
    prog->askYesNo = [&](const std::string &, const std::string &AText, const std::string &,
                         const std::string &) {
        asked = AText;
        return false;
    };
    SetPersonPresentCheck([] { return true; });
    EXPECT_FALSE(prog->close());
    SetPersonPresentCheck(nullptr);
    EXPECT_TRUE(Holds(asked, file + "\r\nIdle renamed")) << asked;
    // Enter in the real question keeps the program and the change.
    prog->askYesNo = nullptr;
    testing::WhenModalOpens([](QWidget *AQuestion) {
        QTest::keyClick(AQuestion->focusWidget() ? AQuestion->focusWidget() : AQuestion,
                        Qt::Key_Return);
    });
    SetPersonPresentCheck([] { return true; });
    EXPECT_FALSE(prog->close());
    SetPersonPresentCheck(nullptr);
    prog->askYesNo = [&](const std::string &, const std::string &AText, const std::string &,
                         const std::string &) {
        asked = AText;
        return false;
    };
    fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
    asked.clear();
    SetPersonPresentCheck([] { return true; });
    EXPECT_TRUE(prog->close());
    SetPersonPresentCheck(nullptr);
    EXPECT_EQ(asked, "");
    EXPECT_TRUE(Holds(ReadWholeFile(file), "name=Idle renamed"));
}

// A held change is kept on disk for the next start until the person confirms ending without it.
TEST_F(OutsideEdits, AQuitThePersonConfirmsDropsTheKeptChange)
{
    const fs::path kept = GetUserConfigDir(prog->SP->ProgName()) + "heldchanges";
    const auto keptCount = [&kept] {
        std::error_code error;
        return std::distance(fs::directory_iterator(kept, error), fs::directory_iterator());
    };
    fs::permissions(folder, fs::perms::owner_write, fs::perm_options::remove);
    renameHere("Idle one", "Idle renamed");
    EXPECT_EQ(keptCount(), 1);
    bool endAnyway = false;
    prog->askYesNo = [&](const std::string &, const std::string &, const std::string &,
                         const std::string &) { return endAnyway; };
    SetPersonPresentCheck([] { return true; });
    EXPECT_FALSE(prog->close());
    EXPECT_EQ(keptCount(), 1);
    endAnyway = true;
    EXPECT_TRUE(prog->close());
    SetPersonPresentCheck(nullptr);
    EXPECT_EQ(keptCount(), 0);
    fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
}

// Standard error names the held change once the end is certain: not while the question is open,
// not when the person goes back, once when the person ends anyway.
TEST_F(OutsideEdits, AQuitNamesTheHeldChangeOnStandardErrorOnlyOnceTheEndIsCertain)
{
    fs::permissions(folder, fs::perms::owner_write, fs::perm_options::remove);
    renameHere("Idle one", "Idle renamed");
    const auto count = [this](const std::string &AErrors) {
        size_t found = 0;
        for (size_t at = AErrors.find(file); at != std::string::npos;
             at = AErrors.find(file, at + 1))
            ++found;
        return found;
    };
    bool endAnyway = false;
    std::string whileAsked;
    prog->askYesNo = [&](const std::string &, const std::string &, const std::string &,
                         const std::string &) {
        whileAsked += ::testing::internal::GetCapturedStderr();
        ::testing::internal::CaptureStderr();
        return endAnyway;
    };
    SetPersonPresentCheck([] { return true; });
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(prog->close());
    const std::string wentBack = ::testing::internal::GetCapturedStderr();
    endAnyway = true;
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(prog->close());
    const std::string ended = ::testing::internal::GetCapturedStderr();
    SetPersonPresentCheck(nullptr);
    fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(count(whileAsked), 0u) << whileAsked;
    EXPECT_EQ(count(wentBack), 0u) << wentBack;
    EXPECT_EQ(count(ended), 1u) << ended;
}

} // namespace
} // namespace zarnic
