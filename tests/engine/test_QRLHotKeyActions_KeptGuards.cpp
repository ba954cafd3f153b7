// Roads a person takes between runs that each meet one check of a kept change: the file it
// follows, the copies it is kept in, the combination it takes and the folder it goes into.
#include "engine/QRLHotKeyActions.h"

#include "../common/WaitUntil.h"
#include "HeldRuns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>

#include <unistd.h>

using namespace zarnic;
using namespace zarnic::QRLHotKeyActions;
using zarnic::testing::readBytes;
using zarnic::testing::settle;
using zarnic::testing::writeBytes;

namespace {

namespace fs = std::filesystem;

constexpr int32_t kCtrl = 2;

std::string section(char key, const std::string &name, bool active = false)
{
    return "[CTRL-" + std::string(1, key) + "]\r\nname=" + name +
           "\r\nactive=" + (active ? "1" : "0") + "\r\ntype=multiple\r\n";
}

const std::string kB = section('B', "Bravo");
const std::string kC = section('C', "Charlie");
const std::string kBravo2 = section('B', "Bravo 2");

class KeptGuards : public zarnic::testing::HeldRuns
{
public:
    KeptGuards() : HeldRuns("zarnic_keptguards_")
    {
        writeBytes(file, kB + kC);
        settle(file);
    }
    std::vector<fs::path> keptCopies() const
    {
        std::vector<fs::path> copies;
        std::error_code error;
        for (fs::directory_iterator it(held, error), end; !error && it != end; it.increment(error))
            copies.push_back(it->path());
        std::sort(copies.begin(), copies.end());
        return copies;
    }
    fs::path onlyCopy() const
    {
        const std::vector<fs::path> copies = keptCopies();
        EXPECT_EQ(copies.size(), 1u);
        return copies.empty() ? fs::path() : copies.front();
    }
    void said(const std::string &words) const
    {
        EXPECT_NE(errors.find(words), std::string::npos) << errors;
    }
    // The change is in, as saved by this program: nothing called outside, nothing backed up,
    // no copy left, and the next start is silent.
    void takenUpOnce()
    {
        EXPECT_EQ(errors, "");
        EXPECT_FALSE(outsideSeen);
        EXPECT_EQ(readBytes(file), kBravo2 + kC);
        std::vector<fs::path> files;
        for (const auto &entry : fs::directory_iterator(store))
            files.push_back(entry.path());
        EXPECT_EQ(files, std::vector<fs::path>{file});
        EXPECT_TRUE(keptCopies().empty());
        start();
        EXPECT_EQ(errors, "");
        EXPECT_EQ(readBytes(file), kBravo2 + kC);
    }
};

void renameTo(THotKeyActionsObj &run, char key, const std::string &name)
{
    run.UpdateHotKey(run.IndexOfKeyCombination(kCtrl, key), kCtrl, key, name, false, hktMultiple,
                     "");
}

void renameB(THotKeyActionsObj &run)
{
    renameTo(run, 'B', "Bravo 2");
}

void moveBOntoM(THotKeyActionsObj &run)
{
    const int32_t h = run.IndexOfKeyCombination(kCtrl, 'B');
    run.UpdateHotKey(h, kCtrl, 'M', "Bravo", run.HotKeys[h].Active, hktMultiple, "");
}

// Two kept copies of one file: the first renames Bravo and Charlie and waits for Bravo's
// combination, which another file took; the second, made meanwhile, renames Charlie again.
void twoCopiesOfOneFile(KeptGuards &t)
{
    t.holdInARun([](THotKeyActionsObj &run) {
        renameB(run);
        renameTo(run, 'C', "Charlie 2");
    });
    const fs::path other = t.store / "a.znhk";
    writeBytes(other, section('B', "Other"));
    settle(other);
    t.holdInARun([](THotKeyActionsObj &run) { renameTo(run, 'C', "Charlie 3"); });
    EXPECT_EQ(t.keptCopies().size(), 2u);
    fs::remove(other);
}

// kB + kC under other combinations: as many bytes, other bytes.
const std::string kSameSize = section('D', "Bravo") + section('E', "Charlie");

struct GuardRow
{
    const char *tag;
    std::function<void(KeptGuards &)> road;
};

void PrintTo(const GuardRow &row, std::ostream *out)
{
    *out << row.tag;
}

class KeptGuardRoads : public KeptGuards, public ::testing::WithParamInterface<GuardRow>
{
};

TEST_P(KeptGuardRoads, KeepWhatThePersonDid)
{
    GetParam().road(*this);
}

// A kept copy cut inside its check line, at each of these lengths of the line's value.
GuardRow cutInsideTheCheckLine(const char *tag, size_t kept)
{
    return {tag, [kept](KeptGuards &t) {
                t.holdInARun(renameB);
                const fs::path copy = t.onlyCopy();
                const std::string bytes = readBytes(copy);
                writeBytes(copy, bytes.substr(0, std::string("[kept]\r\ncheck=").size() + kept));
                t.start();
                EXPECT_EQ(t.name('B'), "Bravo");
                EXPECT_EQ(readBytes(t.file), kB + kC);
                EXPECT_TRUE(fs::exists(copy.string() + ".aside"));
                const TStrArray told = t.engine->TakeUnreadFilesToTell();
                ASSERT_EQ(told.size(), 1u);
                EXPECT_EQ(told[0].rfind(copy.string() + ": ", 0), 0u) << told[0];
            }};
}

// Taken up, not saved and not kept anew, then dropped by an end the person chose: the
// next start does not bring it back.
GuardRow droppedAfterTakeUp(const char *tag, bool renamedCopy)
{
    return {tag, [renamedCopy](KeptGuards &t) {
                t.holdInARun(renameB);
                if (renamedCopy)
                    fs::rename(t.onlyCopy(), t.held / "conflicted copy.txt");
                t.readOnly(true);
                zarnic::testing::withFullDisk([&t] { renameTo(t.start(), 'C', "Charlie 2"); });
                THotKeyActionsObj &next = *t.engine;
                EXPECT_TRUE(next.ChangesHeld());
                EXPECT_FALSE(next.HeldChangesKept());
                // Not kept anew: the copy it came from stays until the change is in.
                EXPECT_EQ(t.keptCopies().size(), 1u);
                next.ForgetHeldChanges();
                t.engine.reset();
                t.readOnly(false);
                t.start();
                EXPECT_EQ(t.errors, "");
                EXPECT_EQ(t.name('B'), "Bravo");
                EXPECT_EQ(readBytes(t.file), kB + kC);
            }};
}

// The kept copy and a copy of its bytes beside it under another name, as sync tools leave them.
GuardRow keptTwice(const char *tag, const std::string &suffix, const std::string &prefix = "")
{
    return {tag, [suffix, prefix](KeptGuards &t) {
                t.holdInARun(renameB);
                const fs::path copy = t.onlyCopy();
                fs::copy_file(copy, t.held / (prefix + copy.stem().string() + suffix));
                t.start();
                t.takenUpOnce();
            }};
}

// A kept change to Charlie, and Bravo too where both: the file edited by hand between the runs
// to theirs. What the hand made of Charlie stays, the box names the change set aside, the rest
// goes in, and the next start is silent.
GuardRow handEdit(const char *tag, bool both, const std::string &theirs, const std::string &after)
{
    return {tag, [both, theirs, after](KeptGuards &t) {
                t.holdInARun([both](THotKeyActionsObj &run) {
                    if (both)
                        renameB(run);
                    renameTo(run, 'C', "Charlie renamed");
                });
                writeBytes(t.file, theirs);
                settle(t.file);
                t.start();
                EXPECT_EQ(readBytes(t.file), after);
                EXPECT_EQ(t.engine->CountHotKeysInFile(t.file.string()),
                          static_cast<int32_t>(std::count(after.begin(), after.end(), '[')));
                t.said("The HotKey \"Charlie\": the kept change made it \"Charlie renamed\"");
                EXPECT_EQ(t.errors.find("changed outside"), std::string::npos) << t.errors;
                const std::vector<fs::path> copies = t.keptCopies();
                ASSERT_EQ(copies.size(), 1u);
                EXPECT_EQ(copies[0].extension(), ".aside");
                t.said("\"" + copies[0].string() + "\"");
                EXPECT_NE(readBytes(copies[0]).find("name=Charlie renamed"), std::string::npos);
                EXPECT_EQ(readBytes(copies[0]).find("Bravo 2"), std::string::npos);
                for (const auto &entry : fs::directory_iterator(t.store))
                    EXPECT_EQ(entry.path(), t.file);
                t.start();
                EXPECT_EQ(t.errors, "");
                EXPECT_EQ(readBytes(t.file), after);
            }};
}

// A kept change moves Bravo onto M and renames Charlie; it waits, as another file holds M.
// Meanwhile the person does this to Bravo here. Once M is free, only the rename goes in.
GuardRow editWhileWaiting(const char *tag, const std::function<void(THotKeyActionsObj &)> &edit,
                          const std::string &after)
{
    return {tag, [edit, after](KeptGuards &t) {
                t.holdInARun([](THotKeyActionsObj &run) {
                    moveBOntoM(run);
                    renameTo(run, 'C', "Charlie 2");
                });
                const fs::path other = t.store / "z.znhk";
                writeBytes(other, section('M', "Other"));
                settle(other);
                edit(t.start());
                fs::remove(other);
                settle(t.file);
                t.start();
                EXPECT_EQ(t.errors, "");
                EXPECT_EQ(readBytes(t.file), after);
                EXPECT_EQ(t.name('M'), "(none)");
                EXPECT_TRUE(t.keptCopies().empty());
            }};
}

// Two kept copies of one file, each waiting for a combination another file holds: the first
// moves Bravo onto M, the second moves Charlie onto N. Both are freed at the same reload. Where
// the first came back only after the second was made (a sync tool brought it), it renames
// Charlie too, and the second, made without it, goes over it as at a start.
GuardRow twoWaitingCopies(const char *tag, bool firstCameBackLater, const std::string &after)
{
    return {tag, [firstCameBackLater, after](KeptGuards &t) {
                const auto takes = [&t](char key) {
                    const fs::path other = t.store / (std::string("a") + key + ".znhk");
                    writeBytes(other, section(key, "Other"));
                    settle(other);
                    return other;
                };
                t.holdInARun([firstCameBackLater](THotKeyActionsObj &run) {
                    moveBOntoM(run);
                    if (firstCameBackLater)
                        renameTo(run, 'C', "Charlie 2");
                });
                const fs::path stash = t.dir / "first.txt";
                if (firstCameBackLater)
                    fs::rename(t.onlyCopy(), stash);
                const fs::path takesM = takes('M');
                t.holdInARun([firstCameBackLater](THotKeyActionsObj &run) {
                    const int32_t h = run.IndexOfKeyCombination(kCtrl, 'C');
                    run.UpdateHotKey(h, kCtrl, 'N', firstCameBackLater ? "Charlie 3" : "Charlie",
                                     false, hktMultiple, "");
                });
                if (firstCameBackLater)
                    fs::rename(stash, t.held / "0 came back.txt");
                const fs::path takesN = takes('N');
                THotKeyActionsObj &run = t.start();
                EXPECT_EQ(t.keptCopies().size(), 2u);
                t.errors.clear();
                fs::remove(takesM);
                fs::remove(takesN);
                run.ReloadFromStorageLocations();
                EXPECT_EQ(t.errors, "");
                EXPECT_EQ(readBytes(t.file), after);
                EXPECT_TRUE(t.keptCopies().empty());
            }};
}

INSTANTIATE_TEST_SUITE_P(
    KeptGuards, KeptGuardRoads,
    ::testing::Values(
        // Renamed beside a file of as many bytes: only the bytes tell which it is.
        GuardRow{"renamedBesideAFileOfTheSameSize",
                 [](KeptGuards &t) {
                     t.holdInARun(renameB);
                     const fs::path mine = t.store / "mine.znhk";
                     fs::rename(t.file, mine);
                     const fs::path other = t.store / "other.znhk";
                     writeBytes(other, kSameSize);
                     settle(other);
                     t.start();
                     EXPECT_EQ(t.errors, "");
                     EXPECT_EQ(readBytes(mine), kBravo2 + kC);
                     EXPECT_EQ(readBytes(other), kSameSize);
                     EXPECT_TRUE(t.keptCopies().empty());
                 }},
        // Gone, and a file of as many bytes stands there: that one is not it.
        GuardRow{"goneBesideAFileOfTheSameSize",
                 [](KeptGuards &t) {
                     t.holdInARun(renameB);
                     fs::rename(t.file, t.dir / "away.znhk");
                     const fs::path other = t.store / "other.znhk";
                     writeBytes(other, kSameSize);
                     settle(other);
                     t.start();
                     t.said("The file is missing.");
                     EXPECT_EQ(readBytes(other), kSameSize);
                     EXPECT_EQ(t.keptCopies().size(), 1u);
                 }},
        // A sync tool renamed the kept copy: taken up once, then gone.
        GuardRow{"keptCopyRenamed",
                 [](KeptGuards &t) {
                     t.holdInARun(renameB);
                     const fs::path copy = t.onlyCopy();
                     fs::rename(copy, t.held / "conflicted copy.txt");
                     t.start();
                     EXPECT_EQ(t.errors, "");
                     EXPECT_EQ(readBytes(t.file), kBravo2 + kC);
                     EXPECT_TRUE(t.keptCopies().empty());
                     t.start();
                     EXPECT_EQ(t.errors, "");
                     EXPECT_EQ(readBytes(t.file), kBravo2 + kC);
                 }},
        // Two kept copies of one file, the earlier waiting: the later change of the same HotKey
        // goes on last.
        GuardRow{"olderCopyBeforeNewer",
                 [](KeptGuards &t) {
                     twoCopiesOfOneFile(t);
                     THotKeyActionsObj &next = t.start();
                     settle(t.file);
                     EXPECT_TRUE(next.SaveHeldChanges());
                     EXPECT_EQ(readBytes(t.file), kBravo2 + section('C', "Charlie 3"));
                     EXPECT_TRUE(t.keptCopies().empty());
                 }},
        // Both go in at the start: the save of the first is this program's own, nobody writes.
        GuardRow{"twoCopiesOfOneFileSavedAtTheStart",
                 [](KeptGuards &t) {
                     twoCopiesOfOneFile(t);
                     EXPECT_FALSE(t.start().ChangesHeld());
                     EXPECT_EQ(t.errors, "");
                     EXPECT_EQ(readBytes(t.file), kBravo2 + section('C', "Charlie 3"));
                     EXPECT_TRUE(t.keptCopies().empty());
                 }},
        // A renamed copy taken up and kept anew under its own name: one copy stays, not two.
        GuardRow{"renamedCopyKeptAnew",
                 [](KeptGuards &t) {
                     t.holdInARun(renameB);
                     const fs::path copy = t.onlyCopy();
                     fs::rename(copy, t.held / "conflicted copy.txt");
                     t.readOnly(true);
                     EXPECT_TRUE(t.start().HeldChangesKept());
                     EXPECT_EQ(t.keptCopies(), std::vector<fs::path>{copy});
                     t.engine.reset();
                     t.readOnly(false);
                     t.start();
                     EXPECT_EQ(t.errors, "");
                     EXPECT_EQ(readBytes(t.file), kBravo2 + kC);
                     EXPECT_TRUE(t.keptCopies().empty());
                 }},
        // Two kept copies wait for one file; a change held now goes beside both.
        GuardRow{"heldBesideTwoWaiting",
                 [](KeptGuards &t) {
                     writeBytes(t.file, kB + kC + section('D', "Delta"));
                     settle(t.file);
                     t.holdInARun(renameB);
                     const auto takes = [&t](char key) {
                         const fs::path other = t.store / (std::string("a") + key + ".znhk");
                         writeBytes(other, section(key, "Other"));
                         settle(other);
                         return other;
                     };
                     const fs::path takesB = takes('B');
                     t.holdInARun([](THotKeyActionsObj &run) {
                         const int32_t h = run.IndexOfKeyCombination(kCtrl, 'D');
                         run.UpdateHotKey(h, kCtrl, 'Q', "Delta", false, hktMultiple, "");
                     });
                     const fs::path takesQ = takes('Q');
                     t.holdInARun([](THotKeyActionsObj &run) { renameTo(run, 'C', "Charlie 2"); });
                     EXPECT_EQ(t.keptCopies().size(), 3u);
                     fs::remove(takesB);
                     fs::remove(takesQ);
                     for (int run = 0; run < 3; ++run) {
                         settle(t.file);
                         t.start();
                     }
                     EXPECT_EQ(t.name('B'), "Bravo 2");
                     EXPECT_EQ(t.name('C'), "Charlie 2");
                     EXPECT_EQ(t.name('Q'), "Delta");
                 }},
        keptTwice("keptCopyAndASyncToolsCopyAfterIt", " (conflicted copy).txt"),
        keptTwice("keptCopyAndASyncToolsCopyBeforeIt", ".sync-conflict.txt", "0"),
        // Both copies wait for a combination another file took: the change is named once.
        GuardRow{"keptTwiceAndWaiting",
                 [](KeptGuards &t) {
                     t.holdInARun(renameB);
                     const fs::path copy = t.onlyCopy();
                     fs::copy_file(copy,
                                   t.held / (copy.stem().string() + " (conflicted copy).txt"));
                     const fs::path other = t.store / "a.znhk";
                     writeBytes(other, section('B', "Other"));
                     settle(other);
                     t.start();
                     const std::string waits = "The HotKey \"Bravo 2\" waits";
                     const size_t first = t.errors.find(waits);
                     EXPECT_NE(first, std::string::npos) << t.errors;
                     EXPECT_EQ(t.errors.find(waits, first + 1), std::string::npos) << t.errors;
                     EXPECT_EQ(t.keptCopies().size(), 1u);
                     fs::remove(other);
                     t.start();
                     t.takenUpOnce();
                 }},
        // The copy comes back after its change went in (a sync tool or a restore brought it).
        GuardRow{"keptCopyOfAChangeAlreadyIn",
                 [](KeptGuards &t) {
                     t.holdInARun(renameB);
                     const fs::path copy = t.onlyCopy();
                     const std::string kept = readBytes(copy);
                     t.start();
                     EXPECT_TRUE(t.keptCopies().empty());
                     writeBytes(copy, kept);
                     t.start();
                     t.takenUpOnce();
                 }},
        droppedAfterTakeUp("droppedAfterTakeUp", false),
        droppedAfterTakeUp("droppedAfterTakeUpOfARenamedCopy", true),
        // A HotKey of the same file the change did not touch took the combination.
        GuardRow{"combinationTakenInTheSameFile",
                 [](KeptGuards &t) {
                     t.holdInARun(moveBOntoM);
                     const fs::path copy = t.onlyCopy();
                     const std::string kept = readBytes(copy);
                     const std::string theirs = kB + kC + section('M', "Mike");
                     writeBytes(t.file, theirs);
                     settle(t.file);
                     t.start();
                     t.said("is taken by the HotKey \"Mike\" in the file \"" + t.file.string() +
                            "\".");
                     EXPECT_EQ(readBytes(t.file), theirs);
                     EXPECT_EQ(readBytes(copy), kept);
                     EXPECT_EQ(t.name('B'), "Bravo");
                     EXPECT_EQ(t.name('M'), "Mike");
                 }},
        // The storage folder is named by a link to it.
        GuardRow{"storageThroughALink",
                 [](KeptGuards &t) {
                     const fs::path link = t.dir / "linked";
                     fs::create_directory_symlink(t.store, link);
                     t.storeAs = link;
                     t.holdInARun(renameB);
                     t.start();
                     EXPECT_EQ(t.errors, "");
                     EXPECT_EQ(readBytes(t.file), kBravo2 + kC);
                     EXPECT_TRUE(t.keptCopies().empty());
                 }},
        handEdit("movedByHand", false, kB + section('D', "Charlie"), kB + section('D', "Charlie")),
        handEdit("renamedByHand", false, kB + section('C', "Charlie hand"),
                 kB + section('C', "Charlie hand")),
        handEdit("deletedByHand", false, kB, kB),
        handEdit("otherHotKeyStillGoesIn", true, kB + section('C', "Charlie hand"),
                 kBravo2 + section('C', "Charlie hand")),
        // Its wait may end at a reload, but it cannot be read then: a change held afterwards
        // for its file is not written over it.
        GuardRow{"unreadAtAReloadKeepsItsGuard",
                 [](KeptGuards &t) {
                     t.holdInARun(moveBOntoM);
                     const fs::path other = t.store / "a.znhk";
                     writeBytes(other, section('M', "Other"));
                     settle(other);
                     THotKeyActionsObj &run = t.start();
                     const fs::path copy = t.onlyCopy();
                     const std::string cut = readBytes(copy).substr(0, 20);
                     writeBytes(copy, cut);
                     fs::remove(other);
                     run.ReloadFromStorageLocations();
                     t.readOnly(true);
                     renameTo(run, 'C', "Charlie 2");
                     EXPECT_TRUE(run.HeldChangesKept());
                     t.readOnly(false);
                     const std::vector<fs::path> copies = t.keptCopies();
                     EXPECT_EQ(copies.size(), 2u);
                     EXPECT_TRUE(std::any_of(copies.begin(), copies.end(), [&](const fs::path &p) {
                         return readBytes(p) == cut;
                     }));
                 }},
        // A copy that is not whole, which the person running Zarnic may move but whose time
        // they may not set: it is not put aside under its old time, to be removed at once.
        GuardRow{"asideOnlyWithItsTimeSet",
                 [](KeptGuards &t) {
                     t.holdInARun(renameB);
                     const fs::path copy = t.onlyCopy();
                     writeBytes(copy, readBytes(copy).substr(0, 20));
                     fs::last_write_time(copy, fs::file_time_type::clock::now() -
                                                   std::chrono::hours(24 * 40));
                     zarnic::testing::giveToNobody(t.dir);
                     if (::geteuid() == 0) {
                         ASSERT_EQ(::chown(copy.c_str(), 0, 0), 0);
                     }
                     EXPECT_EQ(zarnic::testing::runWithoutPrivileges([&t] {
                                   t.start();
                                   t.start();
                                   return !t.keptCopies().empty();
                               }),
                               1);
                 }},
        editWhileWaiting(
            "movedWhileItsKeptChangeWaits",
            [](THotKeyActionsObj &run) {
                run.UpdateHotKey(run.IndexOfKeyCombination(kCtrl, 'B'), kCtrl, 'N', "Bravo", false,
                                 hktMultiple, "");
            },
            section('N', "Bravo") + section('C', "Charlie 2")),
        editWhileWaiting(
            "deletedWhileItsKeptChangeWaits",
            [](THotKeyActionsObj &run) { run.DeleteHotKey(run.IndexOfKeyCombination(kCtrl, 'B')); },
            section('C', "Charlie 2")),
        // A kept deletion waits for its file, which is gone; the person makes a HotKey that
        // makes the file anew: there is nothing for the deletion to take out, and nothing to say.
        GuardRow{"keptDeletionMeetsAFileMadeAnew",
                 [](KeptGuards &t) {
                     t.holdInARun([](THotKeyActionsObj &run) {
                         run.DeleteHotKey(run.IndexOfKeyCombination(kCtrl, 'B'));
                     });
                     fs::remove(t.file);
                     t.letGoAnswer = false;
                     THotKeyActionsObj &run = t.start();
                     t.errors.clear();
                     run.SaveHotKey(
                         run.AddHotKey(kCtrl, 'E', "Echo", false, hktMultiple, t.store.string()));
                     EXPECT_EQ(t.errors, "");
                     EXPECT_EQ(readBytes(t.file), section('E', "Echo"));
                     EXPECT_TRUE(t.keptCopies().empty());
                     t.start();
                     EXPECT_EQ(t.errors, "");
                     EXPECT_EQ(readBytes(t.file), section('E', "Echo"));
                 }},
        // Two kept copies of one file, each waiting for a combination another file holds; both
        // are freed and both go in at the same reload.
        twoWaitingCopies("twoWaitingCopiesTakenUpAtOneReload", false,
                         section('M', "Bravo") + section('N', "Charlie")),
        twoWaitingCopies("twoWaitingCopiesOfOneHotKeyAtOneReload", true,
                         section('M', "Bravo") + section('N', "Charlie 3")),
        // The file is away at the start and back during the run; the reload read off the GUI
        // thread and applied once the program is ready takes the kept change up.
        GuardRow{"fileBackAtAnAppliedReload",
                 [](KeptGuards &t) {
                     t.holdInARun([](THotKeyActionsObj &run) { renameTo(run, 'C', "Charlie 2"); });
                     const fs::path away = t.dir / "away.znhk";
                     fs::rename(t.file, away);
                     THotKeyActionsObj &run = t.start();
                     t.said("The file is missing.");
                     fs::rename(away, t.file);
                     settle(t.file);
                     t.errors.clear();
                     bool ready = false;
                     run.reloadReady = [&ready] { ready = true; };
                     run.StartReload();
                     ASSERT_TRUE(zarnic::testing::WaitUntil([&ready] { return ready; }));
                     EXPECT_TRUE(run.ApplyReload());
                     EXPECT_EQ(t.errors, "");
                     EXPECT_EQ(t.name('C'), "Charlie 2");
                     EXPECT_EQ(readBytes(t.file), kB + section('C', "Charlie 2"));
                     EXPECT_TRUE(t.keptCopies().empty());
                 }},
        // A change held here for the file moves the waiting copy aside; a later save here of
        // the HotKeys it changed takes them out of that copy too: the next start puts nothing
        // over them.
        GuardRow{"waitingCopyMovedAsideThenTrimmed",
                 [](KeptGuards &t) {
                     t.holdInARun([](THotKeyActionsObj &run) {
                         moveBOntoM(run);
                         renameTo(run, 'C', "Charlie 2");
                     });
                     const fs::path other = t.store / "z.znhk";
                     writeBytes(other, section('M', "Other"));
                     settle(other);
                     THotKeyActionsObj &run = t.start();
                     t.readOnly(true);
                     renameTo(run, 'C', "Charlie 3");
                     t.readOnly(false);
                     EXPECT_EQ(t.keptCopies().size(), 2u);
                     run.UpdateHotKey(run.IndexOfKeyCombination(kCtrl, 'B'), kCtrl, 'N', "Bravo",
                                      false, hktMultiple, "");
                     EXPECT_TRUE(t.keptCopies().empty());
                     fs::remove(other);
                     settle(t.file);
                     t.start();
                     EXPECT_EQ(t.errors, "");
                     EXPECT_EQ(readBytes(t.file), section('N', "Bravo") + section('C', "Charlie 3"));
                 }},
        // A change let go at the start, then one held for a file of that name made here: the
        // new one is kept, nothing of the one let go in its way.
        GuardRow{"letGoThenHeldForAFileOfThatName",
                 [](KeptGuards &t) {
                     t.holdInARun(renameB);
                     fs::remove(t.file);
                     t.letGoAnswer = true;
                     THotKeyActionsObj &run = t.start();
                     EXPECT_TRUE(t.keptCopies().empty());
                     t.readOnly(true);
                     run.SaveHotKey(
                         run.AddHotKey(kCtrl, 'E', "Echo", false, hktMultiple, t.store.string()));
                     EXPECT_TRUE(run.HeldChangesKept());
                     t.engine.reset();
                     t.readOnly(false);
                     t.start();
                     EXPECT_EQ(readBytes(t.file), section('E', "Echo"));
                     EXPECT_TRUE(t.keptCopies().empty());
                 }},
        cutInsideTheCheckLine("cutInsideTheCheckSum", 8),
        cutInsideTheCheckLine("cutAfterTheCheckSum", 16),
        cutInsideTheCheckLine("cutInsideTheCheckLineBreak", 17),
        // Moved onto another combination: the old one is free in the whole system again.
        GuardRow{"oldCombinationReleased",
                 [](KeptGuards &t) {
                     writeBytes(t.file,
                                section('B', "Bravo", true) + section('C', "Charlie", true));
                     settle(t.file);
                     t.holdInARun(moveBOntoM);
                     t.hotKeyObj.takeTrace();
                     t.start();
                     EXPECT_EQ(t.errors, "");
                     EXPECT_EQ(readBytes(t.file),
                               section('M', "Bravo", true) + section('C', "Charlie", true));
                     // What the system holds now, from the grabs and releases of this run.
                     std::map<std::string, std::string> grabbed;
                     std::istringstream trace(t.hotKeyObj.takeTrace());
                     for (std::string step; trace >> step;) {
                         const std::string id = step.substr(1, step.find(':') - 1);
                         if (step[0] == '+')
                             grabbed[id] = step.substr(step.find(':') + 1);
                         else if (step[0] == '-')
                             grabbed.erase(id);
                     }
                     EXPECT_EQ(grabbed.size(), 2u);
                 }},
        // A folder of kept changes that can be written but not listed: what waits there unread
        // is not written over by a change held now.
        GuardRow{"unlistedFolderNotWrittenOver",
                 [](KeptGuards &t) {
                     t.holdInARun(renameB);
                     const fs::path copy = t.onlyCopy();
                     const std::string kept = readBytes(copy);
                     zarnic::testing::giveToNobody(t.dir);
                     EXPECT_EQ(zarnic::testing::runWithoutPrivileges([&t] {
                                   fs::permissions(t.held,
                                                   fs::perms::owner_write | fs::perms::owner_exec);
                                   THotKeyActionsObj &run = t.start();
                                   t.readOnly(true);
                                   renameTo(run, 'C', "Charlie 2");
                                   return run.ChangesHeld() && !run.HeldChangesKept();
                               }),
                               1);
                     fs::permissions(t.held, fs::perms::owner_all);
                     fs::permissions(t.store, fs::perms::owner_all);
                     EXPECT_EQ(readBytes(copy), kept);
                     EXPECT_EQ(readBytes(t.file), kB + kC);
                 }}),
    [](const auto &info) { return std::string(info.param.tag); });

} // namespace
