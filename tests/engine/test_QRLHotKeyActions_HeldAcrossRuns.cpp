// A change held when the program ends without the person choosing to drop it (a logout, a
// signal, a lost display) is kept on disk and goes onto its file at the next start.
#include "base/ProgramEnd.h"
#include "engine/KeptText.h"
#include "engine/QRLHotKeyActions.h"

#include "../common/EndedRun.h"
#include "HeldRuns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zarnic;
using namespace zarnic::QRLHotKeyActions;
using zarnic::testing::readBytes;
using zarnic::testing::runWithoutPrivileges;
using zarnic::testing::settle;
using zarnic::testing::writeBytes;
using namespace std::string_literals;

namespace {

namespace fs = std::filesystem;

constexpr int32_t kCtrl = 2;

const std::string kB = "[CTRL-B]\r\nname=Bravo\r\nactive=0\r\ntype=multiple\r\n";
const std::string kC = "[CTRL-C]\r\nname=Charlie\r\nactive=0\r\ntype=multiple\r\n";
const std::string kD = "[CTRL-D]\r\nname=Delta\r\nactive=0\r\ntype=multiple\r\n";

class HeldAcrossRuns : public zarnic::testing::HeldRuns
{
protected:
    HeldAcrossRuns() : HeldRuns("zarnic_heldruns_") { letGoAnswer = false; }
    // No copy of an outside version, no backup: only the file itself.
    std::vector<fs::path> storeFiles() const
    {
        std::vector<fs::path> files;
        for (const auto &entry : fs::directory_iterator(store))
            files.push_back(entry.path());
        return files;
    }
    size_t keptCount() const
    {
        std::error_code error;
        size_t count = 0;
        for (fs::directory_iterator it(held, error), end; !error && it != end; it.increment(error))
            ++count;
        return count;
    }
    // A rename held in a run for a file gone since, its kept copy made the copy of `count` such
    // files: as a storage folder on a drive not mounted at the start leaves them.
    void keepForGoneFiles(size_t count)
    {
        writeBytes(file, kB + kC);
        settle(file);
        holdInARun([](THotKeyActionsObj &run) {
            run.UpdateHotKey(run.IndexOfKeyCombination(kCtrl, 'C'), kCtrl, 'C', "Charlie renamed",
                             false, hktMultiple, "");
        });
        fs::remove(file);
        std::string text;
        ASSERT_TRUE(UnsealKeptText(readBytes(fs::directory_iterator(held)->path()), text));
        const std::string line = "file=" + file.string() + "\r\n";
        const size_t at = text.find(line);
        ASSERT_NE(at, std::string::npos) << text;
        for (size_t n = 1; n < count; ++n) {
            const std::string name = "gone" + std::to_string(n);
            std::string copy = text;
            copy.replace(at, line.size(), "file=" + (store / (name + ".znhk")).string() + "\r\n");
            writeBytes(held / (name + ".txt"), SealKeptText(copy));
        }
    }
    // Each kept copy as it stands: its bytes, and the inode and time a write would change.
    std::map<std::string, std::string> keptStamps() const
    {
        std::map<std::string, std::string> stamps;
        for (const auto &entry : fs::directory_iterator(held)) {
            struct stat st
            {
            };
            ::stat(entry.path().c_str(), &st);
            stamps[entry.path().string()] = std::to_string(st.st_ino) + "@" +
                                            std::to_string(st.st_mtim.tv_sec) + "." +
                                            std::to_string(st.st_mtim.tv_nsec) + ":" +
                                            readBytes(entry.path());
        }
        return stamps;
    }
};

size_t timesIn(const std::string &text, const std::string &what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

using TLetGoAnswer = THotKeyActionsObj::TLetGoAnswer;
const std::string kAskedAll = "[Let All Go|One by One|Keep All];";
const std::string kAskedOne = "[Let It Go|Keep It];";
const std::string kStayKept =
    "Kept from an earlier run and not put in yet; these changes stay kept";

void renameB(THotKeyActionsObj &run)
{
    run.UpdateHotKey(run.IndexOfKeyCombination(kCtrl, 'B'), kCtrl, 'B', "Bravo 2", false,
                     hktMultiple, "");
}

// A HotKey file of a HotKey for each key with Ctrl and for each with Ctrl+Shift.
std::string hotKeysOn(std::string_view keys)
{
    std::string text;
    for (const char *mod : {"CTRL", "CTRLSHIFT"})
        for (char key : keys)
            text += std::string("[") + mod + "-" + key + "]\r\nname=" + mod + " " + key +
                    "\r\nactive=0\r\ntype=multiple\r\n";
    return text;
}

void deleteAll(THotKeyActionsObj &run)
{
    while (run.Count() > 0)
        run.DeleteHotKey(0);
}

struct HeldRow
{
    const char *tag;
    std::function<void(THotKeyActionsObj &)> change;
    std::string saved; // the file once the next start saved it
};

void PrintTo(const HeldRow &row, std::ostream *out)
{
    *out << row.tag;
}

class HeldChanges : public HeldAcrossRuns, public ::testing::WithParamInterface<HeldRow>
{
};

// Someone else adds a HotKey between the runs: the held change goes onto the file as it is then.
TEST_P(HeldChanges, GoOntoTheFileAtTheNextStart)
{
    writeBytes(file, kB + kC);
    settle(file);
    holdInARun(GetParam().change);
    EXPECT_EQ(readBytes(file), kB + kC);
    EXPECT_EQ(keptCount(), 1u);
    writeBytes(file, kB + kC + kD);
    settle(file);

    THotKeyActionsObj &next = start();
    EXPECT_EQ(errors, "");
    EXPECT_FALSE(next.ChangesHeld());
    EXPECT_EQ(readBytes(file), GetParam().saved);
    EXPECT_EQ(keptCount(), 0u);
    // Taken up once: a later start finds nothing more to put in.
    const std::string saved = readBytes(file);
    start();
    EXPECT_EQ(errors, "");
    EXPECT_EQ(readBytes(file), saved);
}

INSTANTIATE_TEST_SUITE_P(
    HeldAcrossRuns, HeldChanges,
    ::testing::Values(
        HeldRow{"renamed", renameB,
                "[CTRL-B]\r\nname=Bravo 2\r\nactive=0\r\ntype=multiple\r\n" + kC + kD},
        HeldRow{
            "deleted",
            [](THotKeyActionsObj &run) { run.DeleteHotKey(run.IndexOfKeyCombination(kCtrl, 'C')); },
            kB + kD},
        HeldRow{"listAdded",
                [](THotKeyActionsObj &run) {
                    const int32_t h = run.IndexOfKeyCombination(kCtrl, 'B');
                    run.AddActionList(h, "Morning", true);
                    run.AddAction(h, 0, atWait, "100", true, 0);
                    run.SaveHotKey(h);
                },
                kB + "[CTRL-B|AL1]\r\nname=Morning\r\nactive=1\r\nactions|0=WAIT|A|100\r\n" + kC +
                    kD},
        HeldRow{"newHotKey",
                [](THotKeyActionsObj &run) {
                    const std::string folder = run.HotKeys[0].StorageFolder;
                    run.SaveHotKey(run.AddHotKey(kCtrl, 'E', "Echo", false, hktMultiple, folder));
                },
                kB + kC + kD + "[CTRL-E]\r\nname=Echo\r\nactive=0\r\ntype=multiple\r\n"}),
    [](const auto &info) { return std::string(info.param.tag); });

// Still not writable at the next start: the change shows, stays held, is told, and goes on once
// the file can take it.
TEST_F(HeldAcrossRuns, AChangeThatStillCannotBeSavedIsHeldAndTold)
{
    writeBytes(file, kB + kC);
    settle(file);
    holdInARun(renameB);
    fs::permissions(store, fs::perms::owner_read | fs::perms::owner_exec);
    THotKeyActionsObj &next = start();
    // The box names the change, made in the last run.
    EXPECT_NE(errors.find(file.string()), std::string::npos) << errors;
    EXPECT_NE(errors.find("\r\nBravo 2"), std::string::npos) << errors;
    EXPECT_TRUE(next.ChangesHeld());
    EXPECT_EQ(name('B'), "Bravo 2");
    EXPECT_EQ(name('C'), "Charlie");
    EXPECT_EQ(readBytes(file), kB + kC);
    EXPECT_EQ(keptCount(), 1u);

    fs::permissions(store, fs::perms::owner_all);
    EXPECT_TRUE(next.SaveHeldChanges());
    EXPECT_EQ(readBytes(file), "[CTRL-B]\r\nname=Bravo 2\r\nactive=0\r\ntype=multiple\r\n" + kC);
    EXPECT_EQ(keptCount(), 0u);
}

// A file took the combination of a changed HotKey between the runs: the change cannot show,
// so the file and the kept change stay as they are, the box names the HotKey that waits, and
// the change goes in at a start after the combination is free again.
struct TakenRow
{
    const char *tag;
    std::function<void(THotKeyActionsObj &)> change;
    std::string other; // the file that takes the combination, in the storage folder
    char taken;        // the key of the combination it takes
    std::string waits; // the box's line, up to the combination
    std::string saved; // the file once the combination is free
};

void PrintTo(const TakenRow &row, std::ostream *out)
{
    *out << row.tag;
}

class CombinationTaken : public HeldAcrossRuns, public ::testing::WithParamInterface<TakenRow>
{
};

TEST_P(CombinationTaken, LeavesFileAndKeptChangeAndNamesTheHotKeyThatWaits)
{
    const TakenRow &row = GetParam();
    writeBytes(file, kB + kC);
    settle(file);
    holdInARun(row.change);
    const fs::path keptCopy = fs::directory_iterator(held)->path();
    const std::string keptBytes = readBytes(keptCopy);
    const fs::path other = store / row.other;
    writeBytes(other, "[CTRL-" + std::string(1, row.taken) +
                          "]\r\nname=Other\r\nactive=0\r\ntype=multiple\r\n");
    settle(other);

    start();
    EXPECT_EQ(readBytes(file), kB + kC);
    EXPECT_EQ(readBytes(keptCopy), keptBytes);
    EXPECT_EQ(keptCount(), 1u);
    EXPECT_EQ(name(row.taken), "Other");
    // Still in its file and in the list: nothing of it was taken out for the change.
    if (row.taken != 'B') {
        EXPECT_EQ(name('B'), "Bravo");
    }
    EXPECT_EQ(name('C'), "Charlie");
    EXPECT_NE(errors.find("Kept from an earlier run and not put in yet"), std::string::npos)
        << errors;
    EXPECT_NE(errors.find(file.string() + "\r\n" + row.waits), std::string::npos) << errors;
    EXPECT_NE(errors.find(") is taken by the HotKey \"Other\" in the file \"" + other.string() +
                          "\"."),
              std::string::npos)
        << errors;

    // Told each start it still waits; in once the other file is gone.
    start();
    EXPECT_EQ(readBytes(keptCopy), keptBytes);
    fs::remove(other);
    start();
    EXPECT_EQ(errors, "");
    EXPECT_FALSE(outsideSeen);
    EXPECT_EQ(readBytes(file), row.saved);
    EXPECT_EQ(keptCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    HeldAcrossRuns, CombinationTaken,
    ::testing::Values(
        // A sync tool's conflict copy sorts first and takes Ctrl+B itself.
        TakenRow{"renamedUnderAConflictCopy", renameB, "a.znhk", 'B',
                 "The HotKey \"Bravo 2\" waits: its key combination (",
                 "[CTRL-B]\r\nname=Bravo 2\r\nactive=0\r\ntype=multiple\r\n" + kC},
        // Moved onto Ctrl+M, which a colleague's file took: Bravo stays where it was.
        TakenRow{"movedOntoACombinationTaken",
                 [](THotKeyActionsObj &run) {
                     run.UpdateHotKey(run.IndexOfKeyCombination(kCtrl, 'B'), kCtrl, 'M',
                                      "Bravo moved", false, hktMultiple, "");
                 },
                 "z.znhk", 'M', "The HotKey \"Bravo moved\" waits: its key combination (",
                 "[CTRL-M]\r\nname=Bravo moved\r\nactive=0\r\ntype=multiple\r\n" + kC}),
    [](const auto &info) { return std::string(info.param.tag); });

// A sync tool's conflict copy of the file as it was: at the start its HotKeys stay out, and the
// box names the HotKey that holds their combination as the kept change made it.
TEST_F(HeldAcrossRuns, AConflictCopysBoxNamesTheHotKeyAsTheKeptChangeMadeIt)
{
    holders = dir / "combinationholders.txt";
    writeBytes(file, kB + kC);
    settle(file);
    holdInARun(renameB);
    const fs::path copy = store / "hotkeys (conflicted copy).znhk";
    writeBytes(copy, kB + kC);
    settle(copy);

    start();
    EXPECT_EQ(readBytes(file), "[CTRL-B]\r\nname=Bravo 2\r\nactive=0\r\ntype=multiple\r\n" + kC);
    EXPECT_EQ(name('B'), "Bravo 2");
    EXPECT_EQ(engine->HotKeys[engine->IndexOfKeyCombination(kCtrl, 'B')].FileName, file.string());
    const std::string bravo =
        "The HotKey \"Bravo\" in the file \"" + copy.string() + "\" has the same key combination (";
    const std::string holder = ") as the HotKey \"Bravo 2\" in the file \"" + file.string() + "\".";
    EXPECT_NE(errors.find(bravo), std::string::npos) << errors;
    EXPECT_NE(errors.find(holder), std::string::npos) << errors;
    EXPECT_EQ(errors.find("as the HotKey \"Bravo\""), std::string::npos) << errors;
    const TStrArray shared = engine->SharedCombinations();
    EXPECT_TRUE(std::any_of(shared.begin(), shared.end(), [&](const std::string &text) {
        return text.find(holder) != std::string::npos;
    }));
}

fs::path renamedToMine(fs::path &store)
{
    fs::rename(store / "hotkeys.znhk", store / "mine.znhk");
    return store / "mine.znhk";
}

// The person renamed or moved the file between the runs: the kept change follows it to the
// file that holds its HotKeys now, as a running program follows a rename.
struct MovedRow
{
    const char *tag;
    // Moves the file and gives where it is now; may point the storage folder elsewhere.
    std::function<fs::path(fs::path &store)> move;
    std::string added; // what the person added to the file beside the move
};

void PrintTo(const MovedRow &row, std::ostream *out)
{
    *out << row.tag;
}

class FileMovedBetweenRuns : public HeldAcrossRuns, public ::testing::WithParamInterface<MovedRow>
{
protected:
    fs::path &storeFolder() { return store; }
};

TEST_P(FileMovedBetweenRuns, TheKeptChangeFollowsIt)
{
    writeBytes(file, kB + kC);
    settle(file);
    holdInARun(renameB);
    const fs::path now = GetParam().move(storeFolder());
    if (!GetParam().added.empty()) {
        writeBytes(now, readBytes(now) + GetParam().added);
        settle(now);
    }

    start();
    EXPECT_EQ(errors, "");
    EXPECT_EQ(readBytes(now),
              "[CTRL-B]\r\nname=Bravo 2\r\nactive=0\r\ntype=multiple\r\n" + kC + GetParam().added);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(engine->ChangesHeld());
    EXPECT_EQ(keptCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    HeldAcrossRuns, FileMovedBetweenRuns,
    ::testing::Values(MovedRow{"renamed", renamedToMine, ""},
                      // Its bytes differ now: found by the HotKeys it holds as they were.
                      MovedRow{"renamedAndAddedTo", renamedToMine, kD},
                      MovedRow{"folderMovedAndPointedAt",
                               [](fs::path &store) {
                                   const fs::path moved = store.parent_path() / "moved";
                                   fs::rename(store, moved);
                                   store = moved;
                                   return moved / "hotkeys.znhk";
                               },
                               ""}),
    [](const auto &info) { return std::string(info.param.tag); });

// Followed to the renamed file but still not saved, and no room to keep it anew under that
// name: its first copy stays until the change is in.
TEST_F(HeldAcrossRuns, AFollowedChangeKeepsItsCopyUntilItIsIn)
{
    writeBytes(file, kB + kC);
    settle(file);
    holdInARun(renameB);
    const fs::path keptCopy = fs::directory_iterator(held)->path();
    const std::string keptBytes = readBytes(keptCopy);
    fs::path moved = store;
    const fs::path mine = renamedToMine(moved);

    // Neither the file nor a new copy is written.
    zarnic::testing::withFullDisk([this] { start(); });
    THotKeyActionsObj &next = *engine;
    EXPECT_TRUE(next.ChangesHeld());
    EXPECT_FALSE(next.HeldChangesKept());
    EXPECT_EQ(readBytes(mine), kB + kC);
    EXPECT_EQ(readBytes(keptCopy), keptBytes);

    start();
    EXPECT_EQ(readBytes(mine), "[CTRL-B]\r\nname=Bravo 2\r\nactive=0\r\ntype=multiple\r\n" + kC);
    EXPECT_EQ(keptCount(), 0u);
}

// A box never grows past the screen: the names of a long kept change are cut and counted.
TEST_F(HeldAcrossRuns, TheBoxOfALongWaitingChangeListsAScreenfulAndCountsTheRest)
{
    const std::string keys = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    writeBytes(file, hotKeysOn(keys.substr(0, 30)));
    settle(file);
    holdInARun(deleteAll);
    fs::rename(file, dir / "away.znhk");
    start();
    const std::string box = errors;
    EXPECT_LE(static_cast<size_t>(std::count(box.begin(), box.end(), '\n')), kBoxListLines) << box;
    size_t named = 0;
    for (const char *mod : {"CTRL ", "CTRLSHIFT "})
        for (char key : keys.substr(0, 30))
            named += box.find(std::string("\n") + mod + key + "\r") != std::string::npos ||
                     box.find(std::string("\n") + mod + key + ";") != std::string::npos;
    ASSERT_GT(named, 0u) << box;
    EXPECT_NE(box.find("\r\nAnd " + std::to_string(60 - named) + " more HotKeys of this file"),
              std::string::npos)
        << box;
}

// Nowhere to be found at the start: the change stays kept as it is and the box names it; it
// goes in at the start after the file is back.
TEST_F(HeldAcrossRuns, AChangeWhoseFileIsNowhereStaysKeptAndIsNamed)
{
    writeBytes(file, kB + kC);
    settle(file);
    holdInARun(renameB);
    const fs::path keptCopy = fs::directory_iterator(held)->path();
    const std::string keptBytes = readBytes(keptCopy);
    const fs::path away = dir / "away.znhk";
    fs::rename(file, away);

    start();
    // The question promises no later start: the answer may be to let the change go.
    EXPECT_EQ(errors, "Confirmation?Kept from an earlier run and not put in yet:\r\n\r\n" +
                          file.string() +
                          "\r\nThe file is missing.\r\nBravo 2\r\n\r\nKeep this change until its "
                          "file is back, or let it go? A change let go is removed and never put "
                          "in.[Let It Go|Keep It];");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(readBytes(keptCopy), keptBytes);

    fs::rename(away, file);
    start();
    EXPECT_EQ(errors, "");
    EXPECT_EQ(readBytes(file), "[CTRL-B]\r\nname=Bravo 2\r\nactive=0\r\ntype=multiple\r\n" + kC);
    EXPECT_EQ(keptCount(), 0u);
}

void renameC(THotKeyActionsObj &run, const std::string &name)
{
    run.UpdateHotKey(run.IndexOfKeyCombination(kCtrl, 'C'), kCtrl, 'C', name, false, hktMultiple,
                     "");
}

std::string section(char key, const std::string &name)
{
    return "[CTRL-" + std::string(1, key) + "]\r\nname=" + name +
           "\r\nactive=0\r\ntype=multiple\r\n";
}

// Away at the start, back while the program runs: the kept change goes in as the file is read
// again, and the person's later edit of the same HotKey is what stays.
TEST_F(HeldAcrossRuns, AFileBackDuringTheRunTakesItsChangeAndALaterEditStays)
{
    writeBytes(file, kB + kC);
    settle(file);
    holdInARun([](THotKeyActionsObj &run) { renameC(run, "Charlie renamed"); });
    const fs::path away = dir / "away.znhk";
    fs::rename(file, away);
    THotKeyActionsObj &run = start();
    EXPECT_NE(errors.find("The file is missing."), std::string::npos) << errors;

    fs::rename(away, file);
    settle(file);
    errors.clear();
    run.ReloadFromStorageLocations();
    EXPECT_EQ(name('C'), "Charlie renamed");
    EXPECT_EQ(readBytes(file), kB + section('C', "Charlie renamed"));
    EXPECT_EQ(keptCount(), 0u);
    renameC(run, "Charlie newer");
    EXPECT_EQ(errors, "");
    EXPECT_EQ(readBytes(file), kB + section('C', "Charlie newer"));

    start();
    EXPECT_EQ(errors, "");
    EXPECT_FALSE(outsideSeen);
    EXPECT_EQ(name('C'), "Charlie newer");
    EXPECT_EQ(readBytes(file), kB + section('C', "Charlie newer"));
    EXPECT_EQ(storeFiles(), std::vector<fs::path>{file});
}

// A waiting copy is read again only once what it waits for may have changed: a reload that
// finds it still waiting leaves it unread (here it is cut short by a sync tool just then, and
// whole again before its wait ends), and the reload that ends the wait takes it up.
struct WaitRow
{
    const char *tag;
    std::function<void(const fs::path &file, const fs::path &other)> before; // the start after
    std::function<void(const fs::path &file, const fs::path &other)> ends;   // during the run
    char key;
    std::string name;
};

void PrintTo(const WaitRow &row, std::ostream *out)
{
    *out << row.tag;
}

class WaitEndsAtAReload : public HeldAcrossRuns, public ::testing::WithParamInterface<WaitRow>
{
};

TEST_P(WaitEndsAtAReload, AndOnlyThenIsTheKeptCopyReadAgain)
{
    const WaitRow &row = GetParam();
    writeBytes(file, kB + kC);
    settle(file);
    holdInARun([&](THotKeyActionsObj &run) {
        run.UpdateHotKey(run.IndexOfKeyCombination(kCtrl, 'C'), kCtrl, row.key, row.name, false,
                         hktMultiple, "");
    });
    const fs::path other = store / "z.znhk";
    row.before(file, other);
    THotKeyActionsObj &run = start();
    EXPECT_NE(errors.find("Kept from an earlier run"), std::string::npos) << errors;
    const fs::path keptCopy = fs::directory_iterator(held)->path();
    const std::string keptBytes = readBytes(keptCopy);

    writeBytes(keptCopy, keptBytes.substr(0, keptBytes.size() / 2));
    errors.clear();
    run.ReloadFromStorageLocations();
    EXPECT_EQ(errors, "");
    writeBytes(keptCopy, keptBytes);

    row.ends(file, other);
    run.ReloadFromStorageLocations();
    EXPECT_EQ(errors, "");
    EXPECT_EQ(name(row.key), row.name);
    EXPECT_EQ(readBytes(file), kB + section(row.key, row.name));
    EXPECT_EQ(keptCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(HeldAcrossRuns, WaitEndsAtAReload,
                         ::testing::Values(WaitRow{"fileAwayComesBack",
                                                   [](const fs::path &file, const fs::path &) {
                                                       fs::rename(file, file.string() + ".away");
                                                   },
                                                   [](const fs::path &file, const fs::path &) {
                                                       fs::rename(file.string() + ".away", file);
                                                       settle(file);
                                                   },
                                                   'C', "Charlie renamed"},
                                           WaitRow{"combinationTakenIsFreed",
                                                   [](const fs::path &, const fs::path &other) {
                                                       writeBytes(other, section('M', "Other"));
                                                       settle(other);
                                                   },
                                                   [](const fs::path &, const fs::path &other) {
                                                       fs::remove(other);
                                                   },
                                                   'M', "Charlie moved"}),
                         [](const auto &info) { return std::string(info.param.tag); });

// The file was deleted and the person makes a HotKey that Zarnic saves into a file of that
// name: the kept change goes into that new file first, and a HotKey the person made anew on
// its combination is theirs. No later start puts anything over it. The person hears which
// HotKeys came into the new file with the kept change.
struct MadeAnewRow
{
    const char *tag;
    char key;
    std::string name;
    std::string saved; // the new file
    std::string told;  // the names the box gives; "" when no box
};

void PrintTo(const MadeAnewRow &row, std::ostream *out)
{
    *out << row.tag;
}

class FileMadeAnew : public HeldAcrossRuns, public ::testing::WithParamInterface<MadeAnewRow>
{
};

TEST_P(FileMadeAnew, TakesUpTheKeptChangeBeforeItsFirstSave)
{
    const MadeAnewRow &row = GetParam();
    writeBytes(file, kB + kC);
    settle(file);
    holdInARun([](THotKeyActionsObj &run) { renameC(run, "Charlie renamed"); });
    fs::remove(file);
    THotKeyActionsObj &run = start();
    EXPECT_NE(errors.find("The file is missing."), std::string::npos) << errors;
    errors.clear();

    run.SaveHotKey(run.AddHotKey(kCtrl, row.key, row.name, false, hktMultiple, store.string()));
    if (row.told.empty())
        EXPECT_EQ(errors, "");
    else
        EXPECT_NE(errors.find("\"" + file.string() + "\", which was not there, was put into the "
                              "new file of that name made here. With it, the file holds these "
                              "HotKeys too:\r\n\r\n" +
                              file.string() + row.told),
                  std::string::npos)
            << errors;
    EXPECT_EQ(readBytes(file), row.saved);
    EXPECT_EQ(keptCount(), 0u);

    start();
    EXPECT_EQ(errors, "");
    EXPECT_FALSE(outsideSeen);
    EXPECT_EQ(readBytes(file), row.saved);
    EXPECT_EQ(storeFiles(), std::vector<fs::path>{file});
}

INSTANTIATE_TEST_SUITE_P(HeldAcrossRuns, FileMadeAnew,
                         ::testing::Values(MadeAnewRow{"anotherHotKey", 'E', "Echo",
                                                       section('E', "Echo") +
                                                           section('C', "Charlie renamed"),
                                                       "\r\nCharlie renamed;"},
                                           MadeAnewRow{"theSameCombination", 'C', "Charlie new",
                                                       section('C', "Charlie new"), ""}),
                         [](const auto &info) { return std::string(info.param.tag); });

// A kept change waits for a combination another file holds; meanwhile the person changes the
// same HotKey here. Once the combination is free only the rest of the kept change goes in.
TEST_F(HeldAcrossRuns, AnEditOfAHotKeyWhoseKeptChangeWaitsWinsOverIt)
{
    writeBytes(file, kB + kC);
    settle(file);
    holdInARun([](THotKeyActionsObj &run) {
        run.UpdateHotKey(run.IndexOfKeyCombination(kCtrl, 'B'), kCtrl, 'M', "Bravo moved", false,
                         hktMultiple, "");
        renameC(run, "Charlie 2");
    });
    const fs::path other = store / "z.znhk";
    writeBytes(other, section('M', "Other"));
    settle(other);
    THotKeyActionsObj &run = start();
    EXPECT_NE(errors.find("is taken by the HotKey \"Other\""), std::string::npos) << errors;
    errors.clear();
    run.UpdateHotKey(run.IndexOfKeyCombination(kCtrl, 'B'), kCtrl, 'B', "Bravo newer", false,
                     hktMultiple, "");
    EXPECT_EQ(readBytes(file), section('B', "Bravo newer") + kC);

    fs::remove(other);
    settle(file);
    start();
    EXPECT_EQ(errors, "");
    EXPECT_FALSE(outsideSeen);
    EXPECT_EQ(readBytes(file), section('B', "Bravo newer") + section('C', "Charlie 2"));
    EXPECT_EQ(name('M'), "(none)");
    EXPECT_EQ(keptCount(), 0u);
    EXPECT_EQ(storeFiles(), std::vector<fs::path>{file});
}

// Asked at the start, the person lets a change whose file is gone go: its copy is removed and
// the next start is silent.
TEST_F(HeldAcrossRuns, AWaitingChangeLetGoIsRemovedAndNotAskedForAgain)
{
    writeBytes(file, kB + kC);
    settle(file);
    holdInARun([](THotKeyActionsObj &run) { renameC(run, "Charlie renamed"); });
    fs::remove(file);
    letGoAnswer = true;
    start();
    EXPECT_NE(errors.find("[Let It Go|Keep It]"), std::string::npos) << errors;
    EXPECT_EQ(keptCount(), 0u);

    start();
    EXPECT_EQ(errors, "");
    // A file made anew later takes nothing of it.
    engine->SaveHotKey(engine->AddHotKey(kCtrl, 'E', "Echo", false, hktMultiple, store.string()));
    EXPECT_EQ(readBytes(file), section('E', "Echo"));
}

// The file stands under other names now (renamed beside a copy of the same bytes): the question
// says where its HotKey is instead of calling the file missing.
TEST_F(HeldAcrossRuns, AWaitingChangeSaysWhichFilesHoldItsHotKey)
{
    writeBytes(file, kB + kC);
    settle(file);
    holdInARun([](THotKeyActionsObj &run) { renameC(run, "Charlie renamed"); });
    const fs::path mine = store / "mine.znhk";
    fs::rename(file, mine);
    writeBytes(store / "other.znhk", kB + kC);
    settle(store / "other.znhk");

    start();
    EXPECT_EQ(errors.find("The file is missing."), std::string::npos) << errors;
    EXPECT_NE(errors.find("\r\nThe file is not there; the HotKey \"Charlie\" is in the file \"" +
                          mine.string() + "\"."),
              std::string::npos)
        << errors;
    EXPECT_EQ(keptCount(), 1u);
    EXPECT_EQ(readBytes(mine), kB + kC);
}

// The file stands under another name beside a copy, and the kept change is of many HotKeys: the
// question names where a part of them are and counts the rest, so that its buttons stay on the
// screen.
TEST_F(HeldAcrossRuns, TheQuestionOfAWaitingChangeOfManyHotKeysElsewhereListsAScreenful)
{
    const std::string text = hotKeysOn("ABCDEFGHIJKLMNOPQRST");
    constexpr size_t kHotKeys = 40;
    writeBytes(file, text);
    settle(file);
    holdInARun(deleteAll);
    fs::rename(file, store / "mine.znhk");
    writeBytes(store / "other.znhk", text);
    settle(store / "other.znhk");
    letGoAnswer = false;
    start();
    const size_t from = errors.find("Confirmation?");
    const size_t question = errors.find("Keep this change until its file is back", from);
    ASSERT_NE(question, std::string::npos) << errors;
    const std::string box = errors.substr(from, question - from);
    EXPECT_LE(static_cast<size_t>(std::count(box.begin(), box.end(), '\n')), kBoxListLines) << box;
    size_t named = 0;
    for (size_t at = box.find("is in the file"); at != std::string::npos;
         at = box.find("is in the file", at + 1))
        ++named;
    ASSERT_GT(named, 0u) << box;
    EXPECT_NE(box.find("\r\nAnd " + std::to_string(kHotKeys - named) + " more like these"),
              std::string::npos)
        << box;
    EXPECT_NE(box.find(" more HotKeys of this file"), std::string::npos) << box;
    // Where they are takes half the box at most: the HotKeys themselves are named in the rest.
    EXPECT_NE(box.find("\r\nCTRL"), std::string::npos) << box;
    EXPECT_EQ(keptCount(), 1u);
}

// A change held in this run for a file whose kept change waits goes beside the waiting one, and
// the next start with the combination free takes up both.
TEST_F(HeldAcrossRuns, AChangeHeldBesideAWaitingOneKeepsBoth)
{
    writeBytes(file, kB + kC);
    settle(file);
    holdInARun(renameB);
    const fs::path other = store / "a.znhk";
    writeBytes(other, "[CTRL-B]\r\nname=Other\r\nactive=0\r\ntype=multiple\r\n");
    settle(other);
    holdInARun([](THotKeyActionsObj &run) {
        run.UpdateHotKey(run.IndexOfKeyCombination(kCtrl, 'C'), kCtrl, 'C', "Charlie 2", false,
                         hktMultiple, "");
    });
    EXPECT_EQ(keptCount(), 2u);

    fs::remove(other);
    THotKeyActionsObj &next = start();
    // The later one waits until the file the earlier one was saved onto is still.
    settle(file);
    EXPECT_TRUE(next.SaveHeldChanges());
    EXPECT_EQ(readBytes(file), "[CTRL-B]\r\nname=Bravo 2\r\nactive=0\r\ntype=multiple\r\n"
                               "[CTRL-C]\r\nname=Charlie 2\r\nactive=0\r\ntype=multiple\r\n");
    EXPECT_EQ(keptCount(), 0u);
}

// The box promises a later start only for a change that is on disk.
TEST_F(HeldAcrossRuns, TheBoxSaysKeptForALaterStartOnlyWhenTheChangeIsOnDisk)
{
    writeBytes(file, kB + kC);
    settle(file);
    const fs::path blocker = dir / "blocker";
    writeBytes(blocker, "");
    for (const fs::path &where : {held, blocker / "heldchanges"}) {
        fs::permissions(store, fs::perms::owner_all);
        THotKeyActionsObj &run = start();
        run.HeldChangesFolder = where.string();
        fs::permissions(store, fs::perms::owner_read | fs::perms::owner_exec);
        renameB(run);
        const bool onDisk = where == held;
        EXPECT_EQ(run.HeldChangesKept(), onDisk);
        EXPECT_EQ(errors.find("kept and saved as soon as the file can be written.") !=
                      std::string::npos,
                  onDisk)
            << errors;
        EXPECT_EQ(errors.find("These changes are kept while Zarnic runs and saved as soon as the "
                              "file can be written; they could not be kept on disk for a later "
                              "start.") != std::string::npos,
                  !onDisk)
            << errors;
        run.ForgetHeldChanges();
    }
}

// An end the person confirmed drops what was held; the next start puts nothing in.
TEST_F(HeldAcrossRuns, AnEndThePersonChoseDropsIt)
{
    writeBytes(file, kB + kC);
    settle(file);
    THotKeyActionsObj &run = start();
    fs::permissions(store, fs::perms::owner_read | fs::perms::owner_exec);
    renameB(run);
    EXPECT_EQ(keptCount(), 1u);
    run.ForgetHeldChanges();
    EXPECT_EQ(keptCount(), 0u);
    engine.reset();
    fs::permissions(store, fs::perms::owner_all);
    start();
    EXPECT_EQ(errors, "");
    EXPECT_EQ(name('B'), "Bravo");
    EXPECT_EQ(readBytes(file), kB + kC);
}

// A kept change the program may not read, or a folder of them it may not list, is named at the
// start and left as it is.
class UnreadableKept : public HeldAcrossRuns, public ::testing::WithParamInterface<bool>
{
};

TEST_P(UnreadableKept, IsNamedAndLeftAsItIs)
{
    const bool wholeFolder = GetParam();
    writeBytes(file, kB + kC);
    settle(file);
    holdInARun(renameB);
    const fs::path keptCopy = fs::directory_iterator(held)->path();
    const std::string keptBytes = readBytes(keptCopy);
    zarnic::testing::giveToNobody(dir);
    fs::permissions(wholeFolder ? held : keptCopy, fs::perms::none);

    const std::string named = wholeFolder ? held.string() : keptCopy.string();
    EXPECT_EQ(runWithoutPrivileges([&] {
                  start();
                  return errors.find("not put in yet") != std::string::npos &&
                         errors.find(named + "\r\nThe kept changes cannot be read: Permission "
                                             "denied") != std::string::npos &&
                         name('B') == "Bravo";
              }),
              1);
    fs::permissions(held, fs::perms::owner_all);
    fs::permissions(keptCopy, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readBytes(keptCopy), keptBytes);
    EXPECT_EQ(readBytes(file), kB + kC);
}

INSTANTIATE_TEST_SUITE_P(HeldAcrossRuns, UnreadableKept, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "folder" : "file"; });

// Another program writes a NUL byte into the file after the load: the change made then is
// refused and kept; a later start that finds the file so loads none of it, puts nothing back
// and saves nothing, but says at each start why the change waits, until the file is mended and
// read again.
struct NulRow
{
    const char *tag;
    std::string bytes;
};

void PrintTo(const NulRow &row, std::ostream *out)
{
    *out << row.tag;
}

// ---- kept changes whose files are gone, at a start ----

struct GoneRow
{
    const char *tag;
    std::optional<TLetGoAnswer> all; // none: nobody can answer
    bool eachLetGo;
    size_t eachAsked;
    size_t keptAfter;
};

void PrintTo(const GoneRow &row, std::ostream *out)
{
    *out << row.tag;
}

class NulByteWritten : public HeldAcrossRuns, public ::testing::WithParamInterface<NulRow>
{
};

TEST_P(NulByteWritten, KeepsTheChangeWaitingUntilTheFileIsMended)
{
    const std::string refused = "The HotKey file \"" + file.string() +
                                "\" has content that Zarnic cannot read, so nothing is written "
                                "into it: it holds NUL bytes.";
    writeBytes(file, kB + kC);
    settle(file);
    THotKeyActionsObj &run = start();
    writeBytes(file, GetParam().bytes);
    settle(file);
    renameB(run);
    EXPECT_TRUE(run.ChangesHeld());
    EXPECT_NE(errors.find(refused), std::string::npos) << errors;

    for (int starts = 0; starts < 2; ++starts) {
        THotKeyActionsObj &next = start();
        EXPECT_EQ(next.Count(), 0);
        EXPECT_FALSE(next.ChangesHeld());
        EXPECT_EQ(errors.find("Saving Failed"), std::string::npos) << errors;
        EXPECT_NE(errors.find("Kept from an earlier run and not put in yet; "), std::string::npos)
            << errors;
        EXPECT_NE(errors.find(file.string() + "\r\n" + refused + "\r\nBravo 2"), std::string::npos)
            << errors;
        EXPECT_EQ(readBytes(file), GetParam().bytes);
        EXPECT_EQ(keptCount(), 1u);
    }
    writeBytes(file, kB + kC);
    settle(file);
    errors.clear();
    engine->ReloadFromStorageLocations();
    EXPECT_EQ(errors, "");
    EXPECT_EQ(name('B'), "Bravo 2");
    EXPECT_EQ(readBytes(file), "[CTRL-B]\r\nname=Bravo 2\r\nactive=0\r\ntype=multiple\r\n" + kC);
    EXPECT_EQ(keptCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    HeldAcrossRuns, NulByteWritten,
    ::testing::Values(
        NulRow{"inAName", "[CTRL-B]\r\nname=Bra\0vo\r\nactive=0\r\ntype=multiple\r\n"s + kC},
        NulRow{"inAKeyLine", kB + "[CTRL-C]\r\nname=Charlie\r\nact\0ive=0\r\ntype=multiple\r\n"s},
        NulRow{"inAListLine",
               kB + kC + "[CTRL-C|AL1]\r\nname=List\r\nactions|0=WAIT|A|1\0" "00\r\n"s}),
    [](const auto &info) { return std::string(info.param.tag); });

class GoneFilesAtAStart : public HeldAcrossRuns, public ::testing::WithParamInterface<GoneRow>
{
};

// One question for all of them, a screenful of them listed and the rest counted; each is asked
// about on its own only when the person wants it so.
TEST_P(GoneFilesAtAStart, AreAskedAboutInOneQuestionThatListsAScreenful)
{
    constexpr size_t kGone = 200;
    keepForGoneFiles(kGone);
    const GoneRow &row = GetParam();
    letGoAllAnswer = row.all;
    letGoAnswer = row.all ? std::optional<bool>(row.eachLetGo) : std::nullopt;
    start();
    EXPECT_EQ(timesIn(errors, kAskedAll), row.all ? 1u : 0u);
    EXPECT_EQ(timesIn(errors, kAskedOne), row.eachAsked);
    // Questions are titled as questions; with nobody to answer, one box tells that all stay.
    EXPECT_EQ(timesIn(errors, "Confirmation?"), (row.all ? 1 : 0) + row.eachAsked) << errors;
    EXPECT_EQ(timesIn(errors, "Error|" + kStayKept), row.all ? 0u : 1u) << errors;
    EXPECT_EQ(timesIn(errors, "Error"), row.all ? 0u : 1u) << errors;
    EXPECT_EQ(keptCount(), row.keptAfter);

    const size_t question =
        errors.find(row.all ? "Keep these changes until their files are back" : kStayKept.c_str());
    ASSERT_NE(question, std::string::npos) << errors;
    const std::string list = row.all ? errors.substr(0, question) : errors.substr(question);
    EXPECT_LE(static_cast<size_t>(std::count(list.begin(), list.end(), '\n')),
              kBoxListLines + 2)
        << list;
    const size_t listed = timesIn(list, "The file is missing.");
    ASSERT_GT(listed, 1u) << list;
    EXPECT_NE(list.find("\r\nAnd " + std::to_string(kGone - listed) + " more like these"),
              std::string::npos)
        << list;
}

INSTANTIATE_TEST_SUITE_P(
    HeldAcrossRuns, GoneFilesAtAStart,
    ::testing::Values(GoneRow{"keepAll", TLetGoAnswer::KeepAll, true, 0, 200},
                      GoneRow{"letAllGo", TLetGoAnswer::LetAllGo, false, 0, 0},
                      GoneRow{"oneByOneLettingGo", TLetGoAnswer::OneByOne, true, 200, 0},
                      GoneRow{"oneByOneKeeping", TLetGoAnswer::OneByOne, false, 200, 200},
                      GoneRow{"nobodyToAsk", std::nullopt, false, 0, 200}),
    [](const auto &info) { return std::string(info.param.tag); });

// A change let go whose kept copy cannot be removed (a read-only folder of kept changes): the
// box says which copy stays and that the next start asks again, as it does.
class LetGoStuck : public HeldAcrossRuns, public ::testing::WithParamInterface<size_t>
{
};

TEST_P(LetGoStuck, IsSaidInABoxAndAskedAgainAtTheNextStart)
{
    const size_t gone = GetParam();
    keepForGoneFiles(gone);
    const std::map<std::string, std::string> before = keptStamps();
    letGoAnswer = true;
    letGoAllAnswer = TLetGoAnswer::LetAllGo;
    const std::string asked = gone == 1 ? kAskedOne : kAskedAll;
    zarnic::testing::giveToNobody(dir);
    fs::permissions(held, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(runWithoutPrivileges([&] {
                  start();
                  bool said = timesIn(errors, asked) == 1 &&
                              timesIn(errors, "Error|These changes could not be let go") == 1;
                  for (const auto &[copy, stamp] : before)
                      said = said && errors.find("\r\nThe kept copy \"" + copy +
                                                 "\" could not be removed: Permission denied") !=
                                         std::string::npos;
                  if (!said)
                      std::cerr << errors << std::endl;
                  start();
                  return said && timesIn(errors, asked) == 1;
              }),
              1);
    fs::permissions(held, fs::perms::owner_all);
    EXPECT_EQ(keptStamps(), before);
}

INSTANTIATE_TEST_SUITE_P(HeldAcrossRuns, LetGoStuck, ::testing::Values(1, 3),
                         [](const auto &info) { return info.param == 1 ? "one" : "all"; });

// An end heard while waiting changes are asked about (a logout, a signal) asks nothing more and
// leaves every kept copy as it is, neither written again nor removed.
struct EndRow
{
    const char *tag;
    size_t endAt; // the question the end comes at; 0: before the first
    std::string asked;
};

void PrintTo(const EndRow &row, std::ostream *out)
{
    *out << row.tag;
}

class EndWhileAsked : public HeldAcrossRuns, public ::testing::WithParamInterface<EndRow>
{
};

TEST_P(EndWhileAsked, AsksNoMoreAndLeavesEveryCopyAsItIs)
{
    keepForGoneFiles(200);
    const std::map<std::string, std::string> before = keptStamps();
    const EndRow &row = GetParam();
    letGoAllAnswer = TLetGoAnswer::OneByOne;
    // As a box the end closes answers.
    letGoAnswer = false;
    const zarnic::testing::EndedRun run = zarnic::testing::RunWhereTheProgramEnds([&] {
        size_t questions = 0;
        whenAsked = [&] {
            if (++questions == row.endAt)
                RequestProgramEnd();
        };
        if (row.endAt == 0)
            RequestProgramEnd();
        THotKeyActionsObj &ended = start();
        const bool saved = ended.SaveHeldChanges();
        return std::to_string(timesIn(errors, kAskedAll)) + "/" +
               std::to_string(timesIn(errors, kAskedOne)) + (saved ? "" : " held");
    });
    EXPECT_EQ(run.result, row.asked);
    EXPECT_EQ(keptStamps(), before);
}

INSTANTIATE_TEST_SUITE_P(HeldAcrossRuns, EndWhileAsked,
                         ::testing::Values(EndRow{"beforeTheQuestion", 0, "0/0"},
                                           EndRow{"atTheQuestionOfAll", 1, "1/0"},
                                           EndRow{"atTheFirstOfEach", 2, "1/1"}),
                         [](const auto &info) { return std::string(info.param.tag); });

} // namespace
