// Saves that cannot go onto a file yet: the change is held, told once, and goes onto the file as
// it is once the file can take it; it is never dropped behind the person's back.
#include "engine/QRLHotKeyActions.h"

#include "../common/RecordingHotKeyObj.h"
#include "../common/WaitUntil.h"
#include "docs/QRLTextFiles.h"
#include "FileBytes.h"
#include "platform/posix/ProcFileWriters.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>

using namespace zarnic;
using namespace zarnic::QRLHotKeyActions;
using zarnic::testing::FixedKeyboardLayout;
using zarnic::testing::RecordingHotKeyObj;

namespace {

namespace fs = std::filesystem;

constexpr int32_t kCtrl = 2;

using zarnic::testing::readBytes;
using zarnic::testing::settle;
using zarnic::testing::writeBytes;

// The text with the first AOld replaced by ANew.
std::string Replaced(std::string text, const std::string &from, const std::string &to)
{
    return text.replace(text.find(from), from.size(), to);
}

// A 256 KiB tmpfs over the folder while it lives (root only; else not mounted).
struct OwnFileSystem
{
    explicit OwnFileSystem(const fs::path &folder)
        : At(folder), Mounted(::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k") == 0)
    {
    }
    ~OwnFileSystem()
    {
        if (Mounted)
            ::umount2(At.c_str(), MNT_DETACH);
    }
    OwnFileSystem(const OwnFileSystem &) = delete;
    OwnFileSystem &operator=(const OwnFileSystem &) = delete;
    fs::path At;
    bool Mounted;
};

const std::string kTwo = "[CTRL-B]\r\nname=Bravo\r\nactive=0\r\ntype=multiple\r\n"
                         "[CTRL-C]\r\nname=Charlie\r\nactive=0\r\ntype=multiple\r\n";
// kTwo with Bravo renamed to Bravo 2.
const std::string kTwoRenamed = "[CTRL-B]\r\nname=Bravo 2\r\nactive=0\r\ntype=multiple\r\n"
                                "[CTRL-C]\r\nname=Charlie\r\nactive=0\r\ntype=multiple\r\n";
const std::string &kHeldLine = zarnic::testing::kKeptUntilSaved;

class HeldSaves : public ::testing::Test
{
protected:
    HeldSaves()
    {
        dir = zarnic::testing::freshTestFolder("zarnic_held_");
        store = dir / "store";
        fs::create_directories(store);
        file = store / "hotkeys.znhk";
        engine.SetFileExtensionHotKeys("znhk");
        engine.DefaultFileName = "hotkeys.znhk";
        engine.errorBox = [this](const std::string &caption, const std::string &text) {
            errors += caption + "|" + text + ";";
        };
        engine.stringBox = [this](const std::string &text) { errors += text + ";"; };
        engine.changesHeld = [this] { ++heldCalls; };
        engine.Texts.StrError = "Error";
        engine.Texts.StrNoWriteAccess = "no write access";
        // As the program does: a held change is kept on disk, and its box says so.
        engine.HeldChangesFolder = (dir / "heldchanges").string();
    }
    ~HeldSaves() override
    {
        fs::permissions(store, fs::perms::owner_all);
        fs::remove_all(dir);
    }
    void load(const std::string &text)
    {
        writeBytes(file, text);
        settle(file);
        engine.SetHotKeyStorageLocations({store.string()});
        engine.LoadFromStorageLocations();
        engine.AutoSaveAfterUpdate = true;
    }
    void rename(char key, const std::string &name)
    {
        engine.UpdateHotKey(engine.IndexOfKeyCombination(kCtrl, key), kCtrl, key, name, false,
                            hktMultiple, "");
    }
    std::string name(char key) const
    {
        const int32_t h = engine.IndexOfKeyCombination(kCtrl, key);
        return h < 0 ? "(none)" : engine.HotKeys[h].Name;
    }
    // What the box adds when this process holds the file open for writing.
    static std::string openHere()
    {
        return " It is open for writing in: test_engine (" + std::to_string(::getpid()) + ")";
    }
    std::string waits(const std::string &reason) const
    {
        return "Error|Not saved yet:\r\n\r\n" + file.string() + "\r\n" + reason + kHeldLine + ";";
    }

    fs::path dir, store, file;
    std::string errors;
    int heldCalls = 0;
    // The writer looks as the program has them, counted; either may be swapped. The walk may
    // run on a thread of its own.
    std::atomic<int> walks = 0;
    int openLooks = 0;
    std::function<TOpenForWriting(const std::string &)> openLook = FileOpenForWriting;
    TFileWritersLook writersLook = ProcFileWriters;
    RecordingHotKeyObj hotKeyObj;
    FixedKeyboardLayout layout;
    THotKeyActionsObj engine{hotKeyObj, layout, withWriterLooks()};

private:
    TActionServices withWriterLooks()
    {
        TActionServices services;
        services.FileWriters = [this](const std::string &name) {
            ++walks;
            return writersLook(name);
        };
        services.OpenForWriting = [this](const std::string &name) {
            ++openLooks;
            return openLook(name);
        };
        return services;
    }
};

// The file as someone else leaves it for a while, and how it ends up; the rename made here
// meanwhile waits for the end and then goes onto it.
struct UnsettledRow
{
    const char *tag;
    std::function<void(const fs::path &)> meanwhile;
    std::string reason;
    std::string after; // what the writer leaves in the end, written long ago
};

void PrintTo(const UnsettledRow &row, std::ostream *out)
{
    *out << row.tag;
}

class UnsettledFiles : public HeldSaves, public ::testing::WithParamInterface<UnsettledRow>
{
};

const std::string kThird = "[CTRL-D]\r\nname=Delta\r\nactive=0\r\ntype=multiple\r\n";

TEST_P(UnsettledFiles, HoldTheChangeUntilTheFileIsComplete)
{
    load(kTwo);
    GetParam().meanwhile(file);
    const std::string meanwhile = fs::exists(file) ? readBytes(file) : "(missing)";
    rename('B', "Bravo 2");
    EXPECT_EQ(fs::exists(file) ? readBytes(file) : "(missing)", meanwhile);
    EXPECT_EQ(errors, waits(GetParam().reason));
    EXPECT_TRUE(engine.ChangesHeld());
    EXPECT_EQ(heldCalls, 1);
    // A try while the file is as it was changes nothing and tells nothing.
    errors.clear();
    EXPECT_FALSE(engine.SaveHeldChanges());
    EXPECT_EQ(fs::exists(file) ? readBytes(file) : "(missing)", meanwhile);
    EXPECT_EQ(errors, "");

    writeBytes(file, GetParam().after);
    settle(file);
    EXPECT_TRUE(engine.SaveHeldChanges());
    EXPECT_EQ(readBytes(file), kTwoRenamed + kThird);
    EXPECT_EQ(name('B'), "Bravo 2");
    EXPECT_EQ(errors, "");
}

INSTANTIATE_TEST_SUITE_P(
    HeldSaves, UnsettledFiles,
    ::testing::Values(
        UnsettledRow{"emptiedBeforeTheWrite",
                     [](const fs::path &f) {
                         writeBytes(f, "");
                         settle(f);
                     },
                     "The file is empty.", kTwo + kThird},
        UnsettledRow{"movedAside",
                     [](const fs::path &f) { fs::rename(f, f.string() + "~"); },
                     "The file is missing.", kTwo + kThird},
        UnsettledRow{"justWritten",
                     [](const fs::path &f) { writeBytes(f, kTwo.substr(0, 60) + "\r\n"); },
                     "The file is being written by another program.", kTwo + kThird}),
    [](const auto &info) { return std::string(info.param.tag); });

// A writer that holds the file open, as a shell redirection whose command has not written yet:
// however long the file has stood still, nothing goes onto it until it is closed. This one
// opened it through a link to the folder, as a person's shell in a linked folder does.
TEST_F(HeldSaves, AFileOpenForWritingIsNoBaseHoweverStill)
{
    load(kTwo);
    const fs::path link = dir / "linked";
    fs::create_directory_symlink(store, link);
    {
        std::ofstream writer(link / file.filename(), std::ios::binary | std::ios::trunc);
        writer << kTwo.substr(0, 40) << std::flush;
        settle(file);
        rename('B', "Bravo 2");
        EXPECT_EQ(errors, waits("The file is being written by another program." + openHere()));
        EXPECT_FALSE(engine.SaveHeldChanges());
        writer << kTwo.substr(40) << kThird;
    }
    EXPECT_EQ(readBytes(file), kTwo + kThird);
    settle(file);
    EXPECT_TRUE(engine.SaveHeldChanges());
    EXPECT_EQ(readBytes(file), kTwoRenamed + kThird);
}

// A HotKey appended with ">>" after the last one while a change of that one waits for the shell,
// a comment in front that the file takes for the last line of Charlie's list. The change goes
// in before it without a box or a copy aside, unless it drops the section the comment is in.
struct AppendRow
{
    const char *tag;
    std::function<void(THotKeyActionsObj &)> here;
    std::string after; // the file before the append, as the change leaves it
    bool keptAside;
};

void PrintTo(const AppendRow &row, std::ostream *out)
{
    *out << row.tag;
}

class AnAppendAfterTheLastHotKey : public HeldSaves, public ::testing::WithParamInterface<AppendRow>
{
};

const std::string kCharlieList = "[CTRL-C|AL1]\r\nname=List\r\nactive=1\r\n";
const std::string kAppended = "; Delta, added by a script\n" + kThird;

TEST_P(AnAppendAfterTheLastHotKey, IsNoChangeOfThatHotKey)
{
    load(kTwo + kCharlieList);
    {
        std::ofstream writer(file, std::ios::binary | std::ios::app);
        GetParam().here(engine);
        EXPECT_EQ(errors, waits("The file is being written by another program." + openHere()));
        writer << kAppended;
    }
    settle(file);
    errors.clear();
    EXPECT_TRUE(engine.SaveHeldChanges());
    std::string copy;
    for (const auto &entry : fs::directory_iterator(store))
        if (entry.path().extension() == ".backup")
            copy = readBytes(entry.path());
    if (GetParam().keptAside) {
        EXPECT_EQ(readBytes(file), GetParam().after + kThird);
        EXPECT_EQ(copy, kTwo + kCharlieList + kAppended);
        EXPECT_NE(errors, "");
    } else {
        EXPECT_EQ(readBytes(file), GetParam().after + "; Delta, added by a script\r\n" + kThird);
        EXPECT_EQ(copy, "");
        EXPECT_EQ(errors, "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    HeldSaves, AnAppendAfterTheLastHotKey,
    ::testing::Values(
        AppendRow{"renamed",
                  [](THotKeyActionsObj &e) {
                      e.UpdateHotKey(e.IndexOfKeyCombination(kCtrl, 'C'), kCtrl, 'C', "Charlie 2",
                                     false, hktMultiple, "");
                  },
                  Replaced(kTwo, "Charlie", "Charlie 2") + kCharlieList, false},
        AppendRow{"itsListDeleted",
                  [](THotKeyActionsObj &e) {
                      e.DeleteActionList(e.IndexOfKeyCombination(kCtrl, 'C'), 0);
                  },
                  kTwo, true}),
    [](const auto &info) { return std::string(info.param.tag); });

// A generator that empties the file, writes its first HotKey and thinks with the file open: a
// reload meanwhile leaves the file unread, and a rename made here waits for the generator's rest
// instead of renaming its file away from under it.
TEST_F(HeldSaves, AReloadLeavesAFileBeingWrittenUnreadAndTheSaveWaitsForTheRest)
{
    load(kTwo);
    std::vector<int32_t> looks;
    engine.lookAgainIn = [&looks](int32_t ms) { looks.push_back(ms); };
    const size_t second = kTwo.find("[CTRL-C]");
    {
        std::ofstream writer(file, std::ios::binary | std::ios::trunc);
        writer << kTwo.substr(0, second) << std::flush;
        settle(file);
        EXPECT_TRUE(engine.ReloadFromStorageLocations());
        EXPECT_EQ(name('C'), "Charlie");
        ASSERT_EQ(looks.size(), 1u);
        EXPECT_GT(looks[0], 0);
        rename('B', "Bravo 2");
        EXPECT_EQ(errors, waits("The file is being written by another program." + openHere()));
        writer << kTwo.substr(second) << kThird;
    }
    settle(file);
    EXPECT_TRUE(engine.SaveHeldChanges());
    EXPECT_EQ(readBytes(file), kTwoRenamed + kThird);
    EXPECT_TRUE(engine.ReloadFromStorageLocations());
    EXPECT_EQ(name('D'), "Delta");
    EXPECT_EQ(looks.size(), 1u);
}

// Read whole and still, then opened again to append: a save waits for the writer although the
// file is as the engine read it.
TEST_F(HeldSaves, AFileReadStillAndOpenedForWritingSinceIsNoBase)
{
    load(kTwo);
    {
        std::ofstream writer(file, std::ios::binary | std::ios::app);
        rename('B', "Bravo 2");
        EXPECT_EQ(errors, waits("The file is being written by another program." + openHere()));
        EXPECT_EQ(readBytes(file), kTwo);
        writer << kThird;
    }
    settle(file);
    EXPECT_TRUE(engine.SaveHeldChanges());
    EXPECT_EQ(readBytes(file), kTwoRenamed + kThird);
}

// A file that appears a moment after its writer began is read once it has stood still.
TEST_F(HeldSaves, ANewFileJustWrittenIsReadOnceItIsStill)
{
    load(kTwo);
    std::vector<int32_t> looks;
    engine.lookAgainIn = [&looks](int32_t ms) { looks.push_back(ms); };
    const fs::path other = store / "other.znhk";
    writeBytes(other, kThird);
    EXPECT_TRUE(engine.ReloadFromStorageLocations());
    EXPECT_EQ(name('D'), "(none)");
    ASSERT_EQ(looks.size(), 1u);
    EXPECT_GT(looks[0], 0);
    EXPECT_LE(looks[0], engine.StillMs);
    settle(other);
    EXPECT_TRUE(engine.ReloadFromStorageLocations());
    EXPECT_EQ(name('D'), "Delta");
    EXPECT_EQ(looks.size(), 1u);
}

// A hand edit that leaves no line break after its last line, as several editors do, is a whole
// file once it stands still: the change goes onto it at once.
TEST_F(HeldSaves, AStillFileWithoutAFinalLineBreakIsWhole)
{
    load(kTwo);
    const std::string edited = kTwo + kThird.substr(0, kThird.size() - 2);
    writeBytes(file, edited);
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::seconds(3));
    rename('B', "Bravo 2");
    EXPECT_EQ(errors, "");
    EXPECT_FALSE(engine.ChangesHeld());
    EXPECT_EQ(readBytes(file).substr(0, kTwoRenamed.size()), kTwoRenamed);
    EXPECT_NE(readBytes(file).find("name=Delta"), std::string::npos);
}

// The backup before a save is of the file the change goes onto, also when the change waited:
// not of the half-written file met first, and never missing.
TEST_F(HeldSaves, AChangeSavedLaterIsBackedUpThen)
{
    load(kTwo);
    const fs::path backups = dir / "backups";
    engine.BackupHotKeyFileBeforeSaving = true;
    engine.BackupHotKeyFileBeforeSavingDir = backups.string();
    writeBytes(file, kTwo.substr(0, 30));
    rename('B', "Bravo 2");
    EXPECT_TRUE(engine.ChangesHeld());
    EXPECT_FALSE(engine.SaveHeldChanges());
    writeBytes(file, kTwo + kThird);
    settle(file);
    EXPECT_TRUE(engine.SaveHeldChanges());
    std::vector<std::string> made;
    for (const auto &entry : fs::directory_iterator(backups))
        made.push_back(readBytes(entry.path()));
    EXPECT_EQ(made, std::vector<std::string>{kTwo + kThird});
    EXPECT_EQ(readBytes(file), kTwoRenamed + kThird);
}

// A hard-linked file on a file system with room for the new copy but not for writing the file
// in place: the file's own name takes the change and the box says its other name kept the old
// version; it is no held change, and the next save is no outside change.
TEST_F(HeldSaves, AHardLinkedFileOnAFullDiskIsSavedUnderItsOwnNameAndSaysSo)
{
    const OwnFileSystem own(store);
    if (!own.Mounted)
        GTEST_SKIP() << "no file system of its own here";
    // Ten pages of 4 KiB less a byte: the rename needs an eleventh.
    std::string text = kTwo + "[notes]\r\n";
    text += std::string(40 * 1024 - 1 - text.size() - 2, ';') + "\r\n";
    load(text);
    const fs::path other = store / "mirror.txt";
    fs::create_hard_link(file, other);
    struct statvfs room
    {
    };
    ASSERT_EQ(::statvfs(store.c_str(), &room), 0);
    writeBytes(store / "filler",
               std::string(static_cast<size_t>(room.f_bavail * room.f_frsize) - 11 * 4096, 'f'));
    rename('B', "Bravo 2");
    EXPECT_EQ(errors, "Error|" + engine.Texts.StrSavedOwnNameOnly + "\r\n\r\n" + file.string() +
                          "\r\nNo space left on device;");
    EXPECT_FALSE(engine.ChangesHeld());
    EXPECT_EQ(readBytes(file), Replaced(text, "Bravo", "Bravo 2"));
    EXPECT_EQ(readBytes(other), text);
    fs::remove(store / "filler");
    errors.clear();
    rename('C', "Charlie 2");
    EXPECT_EQ(errors, "");
    EXPECT_EQ(readBytes(file),
              Replaced(Replaced(text, "Bravo", "Bravo 2"), "Charlie", "Charlie 2"));
}

// A sync tool's conflict copy sorts before the file the person works on: at the next start the
// combinations stay with the file that held them when the program ended, and the copy's
// HotKeys are the ones left out and told.
TEST_F(HeldSaves, AConflictCopyTakesNoCombinationAtTheNextStart)
{
    const std::string holders = (dir / "combinationholders.txt").string();
    const std::string nul(1, '\0');
    engine.CombinationHoldersFile = holders;
    load(kTwo);
    const fs::path copy = store / "hotkeys (conflicted copy 2026-12-01).znhk";
    writeBytes(copy, Replaced(kTwo, "name=Bravo", "name=Bravo old"));
    settle(copy);

    RecordingHotKeyObj nextKeys;
    THotKeyActionsObj next{nextKeys, layout};
    std::string told;
    next.errorBox = [&told](const std::string &, const std::string &text) { told += text; };
    next.SetFileExtensionHotKeys("znhk");
    next.CombinationHoldersFile = holders;
    next.SetHotKeyStorageLocations({store.string()});
    next.LoadFromStorageLocations();
    const int32_t b = next.IndexOfKeyCombination(kCtrl, 'B');
    ASSERT_GE(b, 0);
    EXPECT_EQ(next.HotKeys[b].Name, "Bravo");
    EXPECT_EQ(next.HotKeys[b].FileName, file.string());
    EXPECT_NE(told.find("\"Bravo old\" in the file \"" + copy.string()), std::string::npos)
        << told;
    // Once the copy is the only file that names it, or the only one loaded, the copy holds it.
    const std::string heldBy = readBytes(holders);
    for (const std::string &left : {std::string(), Replaced(kTwo, "=Bravo", "=Bra" + nul + "vo")}) {
        SCOPED_TRACE(left.size());
        writeBytes(holders, heldBy);
        writeBytes(file, left);
        settle(file);
        RecordingHotKeyObj thirdKeys;
        THotKeyActionsObj third{thirdKeys, layout};
        third.errorBox = [](const std::string &, const std::string &) {};
        third.SetFileExtensionHotKeys("znhk");
        third.CombinationHoldersFile = holders;
        third.SetHotKeyStorageLocations({store.string()});
        third.LoadFromStorageLocations();
        ASSERT_GE(third.IndexOfKeyCombination(kCtrl, 'B'), 0);
        EXPECT_EQ(third.HotKeys[third.IndexOfKeyCombination(kCtrl, 'B')].FileName, copy.string());
    }
}

// Tried again from time to time, a held change reads its file only once the file, its folder or
// the room beside it moved, or once its wait is over: a wait costs a stat, not a read.
TEST_F(HeldSaves, ARetryReadsTheFileOnlyOnceSomethingMovedOrItsWaitIsOver)
{
    // A file system of its own: the room beside the file moves only when this test writes.
    const OwnFileSystem own(store);
    if (!own.Mounted)
        GTEST_SKIP() << "no file system of its own here";
    load(kTwo);
    // Waits long enough that a loaded machine (sanitizers, parallel tests) tries within them.
    engine.StillMs = 1000;
    int reads = 0;
    engine.readHotKeyFileText = [&reads](const std::string &name) {
        ++reads;
        return ReadTextFile(name, 65001, 0, 0);
    };
    writeBytes(file, "");
    settle(file);
    rename('B', "Bravo 2");
    ASSERT_TRUE(engine.ChangesHeld());
    EXPECT_FALSE(engine.RetryHeldChanges());
    const int tried = reads;
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(engine.RetryHeldChanges());
    EXPECT_EQ(reads, tried);
    fs::permissions(file, fs::perms::owner_exec, fs::perm_options::add);
    EXPECT_FALSE(engine.RetryHeldChanges());
    EXPECT_EQ(reads, tried + 1);
    ::usleep(2500 * 1000);
    EXPECT_FALSE(engine.RetryHeldChanges());
    EXPECT_FALSE(engine.RetryHeldChanges());
    EXPECT_EQ(reads, tried + 2);
    writeBytes(file, kTwo + kThird);
    settle(file);
    EXPECT_TRUE(engine.RetryHeldChanges());
    EXPECT_EQ(readBytes(file), kTwoRenamed + kThird);
}

// A writer keeps the file open and writes nothing: the box at the first hold names it, the
// retries nobody hears of look without walking every process where the system can tell
// cheaply, and none of them reads the file. Where it cannot tell, the walk still keeps the
// change out.
struct OpenWriterRow
{
    const char *tag;
    std::function<TOpenForWriting(const std::string &)> openLook;
    int walksPerRetry;
};

void PrintTo(const OpenWriterRow &row, std::ostream *out)
{
    *out << row.tag;
}

class OpenWriters : public HeldSaves, public ::testing::WithParamInterface<OpenWriterRow>
{
};

TEST_P(OpenWriters, RetriesReadNothingAndWalkOnlyWhereTheSystemCannotTell)
{
    openLook = GetParam().openLook;
    load(kTwo);
    int reads = 0;
    engine.readHotKeyFileText = [&reads](const std::string &name) {
        ++reads;
        return ReadTextFile(name, 65001, 0, 0);
    };
    {
        std::ofstream writer(file, std::ios::binary | std::ios::app);
        rename('B', "Bravo 2");
        EXPECT_EQ(errors, waits("The file is being written by another program." + openHere()));
        const int walked = walks, looked = openLooks;
        constexpr int kRetries = 3;
        for (int i = 0; i < kRetries; ++i) {
            // Something moved: each retry tries the file.
            fs::permissions(file, fs::perms::owner_exec,
                            i % 2 ? fs::perm_options::remove : fs::perm_options::add);
            EXPECT_FALSE(engine.RetryHeldChanges());
        }
        EXPECT_EQ(openLooks - looked, kRetries);
        EXPECT_EQ(walks - walked, kRetries * GetParam().walksPerRetry);
        EXPECT_EQ(reads, 0);
        EXPECT_EQ(readBytes(file), kTwo);
        writer << kThird;
    }
    settle(file);
    EXPECT_TRUE(engine.RetryHeldChanges());
    EXPECT_EQ(readBytes(file), kTwoRenamed + kThird);
}

INSTANTIATE_TEST_SUITE_P(HeldSaves, OpenWriters,
                         ::testing::Values(OpenWriterRow{"leaseTells", FileOpenForWriting, 0},
                                           OpenWriterRow{"leaseUnknown",
                                                         [](const std::string &) {
                                                             return TOpenForWriting::Unknown;
                                                         },
                                                         1}),
                         [](const auto &info) { return std::string(info.param.tag); });

// Beside many processes the walk that names a file's writers takes long. Where the system tells
// that someone writes the file, the change is held at once and the window goes on while the walk
// runs; the change's box waits for the names. Where it cannot tell, the walk is what knows, and
// the box comes at once.
struct NamedAsideRow
{
    const char *tag;
    TOpenForWriting lease;
    bool toldAtOnce;
};

void PrintTo(const NamedAsideRow &row, std::ostream *out)
{
    *out << row.tag;
}

class WritersNamedAside : public HeldSaves, public ::testing::WithParamInterface<NamedAsideRow>
{
};

TEST_P(WritersNamedAside, TheWindowNeverWaitsForTheWalk)
{
    load(kTwo);
    engine.NameWritersAside = true;
    openLook = [lease = GetParam().lease](const std::string &) { return lease; };
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> walking = false;
    writersLook = [&walking, released](const std::string &) {
        walking = true;
        // Let go on its own where a save waits for it, so that the fault fails, not hangs.
        released.wait_for(std::chrono::seconds(5));
        return std::vector<TFileWriter>{{4242, "writer"}};
    };
    if (GetParam().toldAtOnce)
        release.set_value();
    rename('B', "Bravo 2");
    const std::string told = waits("The file is being written by another program. It is open "
                                   "for writing in: writer (4242)");
    EXPECT_TRUE(engine.ChangesHeld());
    EXPECT_EQ(readBytes(file), kTwo);
    if (GetParam().toldAtOnce) {
        EXPECT_EQ(errors, told);
        EXPECT_EQ(walks, 1);
        return;
    }
    EXPECT_EQ(errors, "");
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(1);
    EXPECT_TRUE(zarnic::testing::WaitUntil([&] { return walking && ticks >= 3; }));
    EXPECT_EQ(errors, "");
    release.set_value();
    EXPECT_TRUE(zarnic::testing::WaitUntil([this] { return !errors.empty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(errors, told);
    EXPECT_EQ(walks, 1);
}

INSTANTIATE_TEST_SUITE_P(HeldSaves, WritersNamedAside,
                         ::testing::Values(NamedAsideRow{"leaseTells", TOpenForWriting::Yes, false},
                                           NamedAsideRow{"leaseUnknown", TOpenForWriting::Unknown,
                                                         true}),
                         [](const auto &info) { return std::string(info.param.tag); });

// A save onto a still file that nobody has open walks no process's open files: neither right
// after the read nor after a change outside.
TEST_F(HeldSaves, ASaveOntoAStillFileNobodyWritesWalksNothing)
{
    load(kTwo);
    rename('B', "Bravo 2");
    EXPECT_EQ(readBytes(file), kTwoRenamed);
    writeBytes(file, kTwoRenamed + kThird);
    settle(file);
    rename('C', "Charlie 2");
    EXPECT_EQ(readBytes(file), Replaced(kTwoRenamed, "Charlie", "Charlie 2") + kThird);
    EXPECT_EQ(errors, "");
    EXPECT_EQ(openLooks, 2);
    EXPECT_EQ(walks, 0);
}

// The file grows while the save reads it: two looks at it differ.
TEST_F(HeldSaves, AFileThatGrowsDuringTheReadIsNoBase)
{
    load(kTwo);
    writeBytes(file, kTwo + "[CTRL-D]\r\n");
    settle(file);
    bool grow = true;
    engine.readHotKeyFileText = [&](const std::string &name) {
        std::string text = ReadTextFile(name, 65001, 0, 0);
        if (std::exchange(grow, false)) {
            std::ofstream(name, std::ios::binary | std::ios::app) << "name=Delta\r\n";
            settle(name);
        }
        return text;
    };
    rename('B', "Bravo 2");
    EXPECT_EQ(errors, waits("The file is being written by another program."));
    EXPECT_EQ(readBytes(file), kTwo + "[CTRL-D]\r\nname=Delta\r\n");
    EXPECT_TRUE(engine.SaveHeldChanges());
    EXPECT_EQ(readBytes(file), kTwoRenamed + "[CTRL-D]\r\nname=Delta\r\n");
}

// A folder moved away is never made again by a save; the change goes into the folder once it
// is back.
TEST_F(HeldSaves, AFolderMovedAwayIsNotMadeAgain)
{
    load(kTwo);
    const fs::path aside = dir / "aside";
    fs::rename(store, aside);
    rename('B', "Bravo 2");
    EXPECT_FALSE(fs::exists(store));
    EXPECT_EQ(errors, waits("The folder \"" + store.string() + "\" is missing."));
    errors.clear();
    EXPECT_FALSE(engine.SaveHeldChanges());
    EXPECT_FALSE(fs::exists(store));
    // A reload meanwhile keeps the HotKeys whose change waits.
    engine.ReloadFromStorageLocations();
    EXPECT_EQ(name('B'), "Bravo 2");
    fs::rename(aside, store);
    EXPECT_TRUE(engine.SaveHeldChanges());
    EXPECT_EQ(readBytes(file), kTwoRenamed);
    EXPECT_EQ(std::distance(fs::directory_iterator(store), fs::directory_iterator()), 1);
    EXPECT_EQ(errors, "");
}

// With its folder gone, a missing file is not looked for in the other storage folders: a copy
// of its bytes there is neither read nor taken for it.
TEST_F(HeldSaves, AFileWhoseFolderIsGoneIsNotLookedForElsewhere)
{
    const fs::path other = dir / "other";
    fs::create_directories(other);
    writeBytes(file, kTwo);
    settle(file);
    engine.SetHotKeyStorageLocations({store.string(), other.string()});
    engine.LoadFromStorageLocations();
    engine.AutoSaveAfterUpdate = true;
    writeBytes(other / "copy.znhk", kTwo);
    int reads = 0;
    engine.readHotKeyFileText = [&reads](const std::string &name) {
        ++reads;
        return ReadTextFile(name, 65001, 0, 0);
    };
    fs::rename(store, dir / "aside");
    rename('B', "Bravo 2");
    EXPECT_EQ(errors, waits("The folder \"" + store.string() + "\" is missing."));
    EXPECT_EQ(readBytes(other / "copy.znhk"), kTwo);
    EXPECT_EQ(reads, 0);
    fs::rename(dir / "aside", store);
}

// A save that fails says why, and the change goes in once the cause is gone: at the next try,
// at the next change, or at a reload.
TEST_F(HeldSaves, AFailedSaveSaysWhyAndGoesInOnceItCan)
{
    load(kTwo);
    // A file-size limit stands in for a full disk: the write fails the same way.
    zarnic::testing::withFullDisk([&] { rename('B', "Bravo 2"); });
    EXPECT_EQ(readBytes(file), kTwo);
    // The limit keeps the change from being kept on disk too: the box promises no later start.
    EXPECT_EQ(errors, "Error|Saving Failed\r\n\r\n" + file.string() + "\r\nFile too large" +
                          "\r\n\r\nThese changes are kept while Zarnic runs and saved as soon as "
                          "the file can be written; they could not be kept on disk for a later "
                          "start.;");
    EXPECT_EQ(engine.HeldChanges(), TStrArray{file.string() + "\r\nBravo 2"});
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(store), fs::directory_iterator()), 1);
    EXPECT_TRUE(engine.SaveHeldChanges());
    EXPECT_EQ(readBytes(file), kTwoRenamed);
}

// Also a change to another file.
TEST_F(HeldSaves, AHeldChangeGoesInWithTheNextChange)
{
    writeBytes(store / "other.znhk", kThird);
    settle(store / "other.znhk");
    load(kTwo);
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::remove);
    rename('B', "Bravo 2");
    EXPECT_EQ(readBytes(file), kTwo);
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
    rename('D', "Delta 2");
    EXPECT_FALSE(engine.ChangesHeld());
    EXPECT_EQ(readBytes(file), kTwoRenamed);
}

// A reload while changes wait keeps them and their file as the HotKeys show them, tells nothing
// of giving them up, and they go into the file once it can be written.
TEST_F(HeldSaves, AReloadKeepsHeldChangesAndSaysNothingIsGivenUp)
{
    load(kTwo);
    const fs::path other = store / "other.znhk";
    fs::permissions(store, fs::perms::owner_write, fs::perm_options::remove);
    rename('B', "Bravo 2");
    engine.DeleteHotKey(engine.IndexOfKeyCombination(kCtrl, 'C'));
    fs::permissions(store, fs::perms::owner_write, fs::perm_options::add);
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::remove);
    writeBytes(other, kThird);
    settle(other);
    errors.clear();
    engine.ReloadFromStorageLocations();
    EXPECT_EQ(errors, "");
    EXPECT_EQ(name('B'), "Bravo 2");
    EXPECT_EQ(name('C'), "(none)");
    EXPECT_EQ(name('D'), "Delta");
    EXPECT_EQ(engine.HeldChanges(), TStrArray{file.string() + "\r\nBravo 2\r\nCharlie"});
    EXPECT_EQ(readBytes(file), kTwo);
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_TRUE(engine.SaveHeldChanges());
    EXPECT_EQ(readBytes(file), "[CTRL-B]\r\nname=Bravo 2\r\nactive=0\r\ntype=multiple\r\n");
    engine.ReloadFromStorageLocations();
    EXPECT_EQ(name('B'), "Bravo 2");
    EXPECT_EQ(name('C'), "(none)");
    EXPECT_EQ(errors, "");
}

// A file that appears with a combination of the held file makes the reload read every file but
// the held one: the HotKeys still show the change that waits.
TEST_F(HeldSaves, AReloadOfEveryFileKeepsTheHeldFileAsShown)
{
    load(kTwo);
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::remove);
    rename('B', "Bravo 2");
    ASSERT_TRUE(engine.ChangesHeld());
    const fs::path other = store / "another.znhk";
    writeBytes(other, "[CTRL-C]\r\nname=Charlie too\r\n" + kThird);
    settle(other);
    engine.ReloadFromStorageLocations();
    EXPECT_EQ(name('B'), "Bravo 2");
    EXPECT_EQ(name('D'), "Delta");
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_TRUE(engine.SaveHeldChanges());
    EXPECT_EQ(readBytes(file), kTwoRenamed);
}

// A file that could not be read is read by the save that waits for it once it can be: the
// change goes onto what it holds.
TEST_F(HeldSaves, AFileReadableAgainTakesTheHeldChange)
{
    bool readable = false;
    engine.readHotKeyFileText = [&](const std::string &name) {
        if (!readable)
            throw EFileError("cannot open \"" + name + "\": Permission denied");
        return ReadTextFile(name, 65001, 0, 0);
    };
    load(kTwo);
    EXPECT_EQ(engine.Count(), 0);
    engine.AddHotKey(kCtrl, 'D', "Delta", false, hktMultiple, store.string());
    EXPECT_EQ(readBytes(file), kTwo);
    EXPECT_EQ(errors, "Error|Saving Failed\r\n\r\n" + file.string() + "\r\nPermission denied" +
                          kHeldLine + ";");
    readable = true;
    EXPECT_TRUE(engine.SaveHeldChanges());
    EXPECT_EQ(readBytes(file), kTwo + kThird);
    engine.ReloadFromStorageLocations();
    EXPECT_EQ(engine.Count(), 3);
}

// A file that could not be read at the load holds HotKeys the engine never saw, though its size
// and time stay as they were then (only its rights changed): a save onto it once it can be read
// goes onto it as onto someone else's edit. A HotKey made here on one of its combinations takes
// that place, and their version of the file is kept beside; a plain save onto the file would
// leave ours behind theirs, unloaded at the next read. The same whether the HotKey was made
// while the file could not be read yet, its save held, or after.
class UnreadableAtTheLoad : public HeldSaves, public ::testing::WithParamInterface<bool>
{
};

TEST_P(UnreadableAtTheLoad, IsSavedOntoAsChangedOutside)
{
    bool readable = false;
    engine.readHotKeyFileText = [&](const std::string &name) {
        if (!readable)
            throw EFileError("cannot open \"" + name + "\": Permission denied");
        return ReadTextFile(name, 65001, 0, 0);
    };
    int reloads = 0;
    engine.filesChangedOutside = [&] { ++reloads; };
    load(kTwo);
    ASSERT_EQ(engine.Count(), 0);
    if (GetParam()) {
        engine.AddHotKey(kCtrl, 'B', "Bravo here", false, hktMultiple, store.string());
        ASSERT_TRUE(engine.ChangesHeld());
        readable = true;
        EXPECT_TRUE(engine.SaveHeldChanges());
    } else {
        readable = true;
        engine.AddHotKey(kCtrl, 'B', "Bravo here", false, hktMultiple, store.string());
    }
    EXPECT_EQ(readBytes(file), Replaced(kTwo, "name=Bravo", "name=Bravo here"));
    std::vector<std::string> kept;
    for (const auto &entry : fs::directory_iterator(store))
        if (entry.path().extension() == ".backup") {
            kept.push_back(readBytes(entry.path()));
            EXPECT_NE(errors.find(entry.path().string()), std::string::npos) << errors;
        }
    EXPECT_EQ(kept, std::vector<std::string>{kTwo});
    EXPECT_EQ(reloads, 1);
    engine.ReloadFromStorageLocations();
    EXPECT_EQ(name('B'), "Bravo here");
    EXPECT_EQ(name('C'), "Charlie");
}

INSTANTIATE_TEST_SUITE_P(HeldSaves, UnreadableAtTheLoad, ::testing::Bool(), [](const auto &info) {
    return std::string(info.param ? "madeBeforeItCouldBeRead" : "madeOnceItCanBeRead");
});

// A save that went in and was then written over by someone else's older copy: the reload that
// takes their file in names the changes that are gone.
TEST_F(HeldSaves, AReloadNamesSavedChangesThatAreGoneFromTheFile)
{
    load(kTwo + kThird);
    rename('B', "Bravo 2");
    engine.DeleteHotKey(engine.IndexOfKeyCombination(kCtrl, 'D'));
    ASSERT_EQ(readBytes(file), kTwoRenamed);
    writeBytes(file, kTwo + kThird + "[notes]\r\nx=1\r\n");
    settle(file);
    engine.ReloadFromStorageLocations();
    EXPECT_EQ(errors, "Error|These changes were saved, but the HotKey file was written again "
                      "outside of Zarnic without them:\r\n\r\n" +
                          file.string() + "\r\nBravo 2\r\nDelta;");
    // Told once; a hand edit of a HotKey changed here is no lost change.
    errors.clear();
    rename('C', "Charlie 2");
    writeBytes(file, "[CTRL-C]\r\nname=Charlie by hand\r\n");
    settle(file);
    engine.ReloadFromStorageLocations();
    EXPECT_EQ(errors, "");
}

// ---- What a save makes of someone else's edit ----

// An edit that keeps the file's size is told by its bytes: the save goes onto it and asks for a
// reload, so that the HotKeys show the other side's change too.
TEST_F(HeldSaves, ASameSizeEditIsSeenAndTakenIn)
{
    load(kTwo);
    int reloads = 0;
    engine.filesChangedOutside = [&] { ++reloads; };
    writeBytes(file, Replaced(kTwo, "name=Bravo", "name=Brava"));
    settle(file);
    EXPECT_TRUE(engine.HotKeyFilesChangedOutside());
    rename('C', "Charlie 2");
    EXPECT_EQ(readBytes(file), "[CTRL-B]\r\nname=Brava\r\nactive=0\r\ntype=multiple\r\n"
                               "[CTRL-C]\r\nname=Charlie 2\r\nactive=0\r\ntype=multiple\r\n");
    EXPECT_EQ(reloads, 1);
    engine.ReloadFromStorageLocations();
    EXPECT_EQ(name('B'), "Brava");
}

// A HotKey made here on a combination someone else added to the file meanwhile takes the place
// of theirs, which is kept in a copy that holds what the box says.
TEST_F(HeldSaves, ACombinationAddedOnBothSidesIsWrittenOnceAndTheirsKept)
{
    load(kTwo);
    const std::string theirs = kTwo + "[CTRL-D]\r\nname=Delta there\r\n";
    writeBytes(file, theirs);
    settle(file);
    engine.AddHotKey(kCtrl, 'D', "Delta here", false, hktMultiple, store.string());
    // Their section takes our name; the keys it leaves out already read as ours.
    EXPECT_EQ(readBytes(file), kTwo + "[CTRL-D]\r\nname=Delta here\r\n");
    fs::path copy;
    for (const auto &entry : fs::directory_iterator(store))
        if (entry.path().extension() == ".backup")
            copy = entry.path();
    ASSERT_FALSE(copy.empty());
    EXPECT_EQ(readBytes(copy), theirs);
    EXPECT_NE(errors.find(copy.string()), std::string::npos) << errors;
}

// Two saves onto someone else's edits of one HotKey within a second: each of their versions is
// kept in a copy of its own, and each box names its own copy.
TEST_F(HeldSaves, TwoCollisionsInOneSecondKeepACopyEach)
{
    load(kTwo);
    const std::string first = kTwo + "[CTRL-D]\r\nname=Delta there\r\n";
    writeBytes(file, first);
    settle(file);
    engine.AddHotKey(kCtrl, 'D', "Delta here", false, hktMultiple, store.string());
    const std::string second = Replaced(readBytes(file), "name=Delta here", "name=Delta again");
    writeBytes(file, second);
    settle(file);
    rename('D', "Delta here 2");
    std::map<std::string, std::string> copies;
    for (const auto &entry : fs::directory_iterator(store))
        if (entry.path().extension() == ".backup")
            copies[readBytes(entry.path())] = entry.path().string();
    ASSERT_EQ(copies.size(), 2u);
    for (const std::string &version : {first, second}) {
        ASSERT_TRUE(copies.count(version)) << version;
        EXPECT_NE(errors.find("\"" + copies[version] + "\""), std::string::npos) << errors;
    }
}

// A file renamed outside is followed only to a file with its bytes, not to another of its size.
TEST_F(HeldSaves, ARenamedFileIsFollowedByItsBytesNotItsSize)
{
    load(kTwo);
    fs::rename(file, store / "renamed.znhk");
    const std::string decoy = Replaced(kTwo, "Bravo", "Xxxxx");
    writeBytes(store / "a decoy.znhk", decoy);
    settle(store / "a decoy.znhk");
    rename('B', "Bravo 2");
    EXPECT_EQ(readBytes(store / "renamed.znhk"), kTwoRenamed);
    EXPECT_EQ(readBytes(store / "a decoy.znhk"), decoy);
}

// Lists numbered by hand are written as AL1, AL2...; the next save still finds each list's own
// section, so a comment in it stays with its list.
TEST_F(HeldSaves, ListsKeepTheirCommentsOverTwoSaves)
{
    load("[CTRL-B]\r\nname=Bravo\r\nactive=0\r\ntype=multiple\r\n"
         "[CTRL-B|AL5]\r\n; list five\r\nname=Five\r\n"
         "[CTRL-B|AL7]\r\n; list seven\r\nname=Seven\r\n");
    rename('B', "Bravo 2");
    rename('B', "Bravo 3");
    EXPECT_EQ(readBytes(file), "[CTRL-B]\r\nname=Bravo 3\r\nactive=0\r\ntype=multiple\r\n"
                               "[CTRL-B|AL1]\r\n; list five\r\nname=Five\r\n"
                               "[CTRL-B|AL2]\r\n; list seven\r\nname=Seven\r\n");
}

} // namespace
