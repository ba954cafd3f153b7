// The files the program keeps for itself between runs (held changes, combination holders) as a
// sync tool, a restore or a crash may leave them: a start never hangs or dies on them, takes up
// nothing that is not whole or not for a HotKey file of its storage folders, and names what it
// passes over.
#include "engine/KeptText.h"
#include "engine/QRLHotKeyActions.h"

#include "../common/FuzzKeptInput.h"
#include "../common/FuzzReplay.h"
#include "../common/RecordingHotKeyObj.h"
#include "FileBytes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include <sys/stat.h>

using namespace zarnic;
using namespace zarnic::QRLHotKeyActions;
using zarnic::testing::FixedKeyboardLayout;
using zarnic::testing::readBytes;
using zarnic::testing::settle;
using zarnic::testing::RecordingHotKeyObj;
using zarnic::testing::writeBytes;

namespace {

namespace fs = std::filesystem;

constexpr int32_t kCtrl = 2;

const std::string kB = "[CTRL-B]\r\nname=Bravo\r\nactive=0\r\ntype=multiple\r\n";
const std::string kC = "[CTRL-C]\r\nname=Charlie\r\nactive=0\r\ntype=multiple\r\n";
const std::string kB2 = "[CTRL-B]\r\nname=Bravo 2\r\nactive=0\r\ntype=multiple\r\n";

std::string replaced(std::string text, const std::string &from, const std::string &to)
{
    const size_t at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Each run an engine of its own on the same folders; a run ends by going away, as a killed
// program does.
class KeptFiles : public ::testing::Test
{
protected:
    KeptFiles()
    {
        dir = zarnic::testing::freshTestFolder("zarnic_keptfiles_");
        store = dir / "store";
        held = dir / "config" / "heldchanges";
        fs::create_directories(store);
        file = store / "hotkeys.znhk";
        writeBytes(file, kB + kC);
        settle(file);
    }
    ~KeptFiles() override
    {
        engine.reset();
        std::error_code error;
        fs::permissions(store, fs::perms::owner_all, error);
        fs::remove_all(dir, error);
    }
    THotKeyActionsObj &start()
    {
        engine.reset();
        errors.clear();
        engine = std::make_unique<THotKeyActionsObj>(hotKeyObj, layout);
        engine->SetFileExtensionHotKeys("znhk");
        engine->DefaultFileName = "hotkeys.znhk";
        engine->errorBox = [this](const std::string &caption, const std::string &text) {
            errors += caption + "|" + text + ";";
        };
        engine->HeldChangesFolder = held.string();
        engine->CombinationHoldersFile = holders.empty() ? "" : holders.string();
        engine->SetHotKeyStorageLocations({store.string()});
        engine->LoadFromStorageLocations();
        engine->AutoSaveAfterUpdate = true;
        engine->TakeUpHeldChanges();
        told = engine->TakeUnreadFilesToTell();
        return *engine;
    }
    // A run whose rename of Bravo cannot be saved, so it is kept for the next start.
    fs::path holdARename()
    {
        THotKeyActionsObj &run = start();
        fs::permissions(store, fs::perms::owner_read | fs::perms::owner_exec);
        run.UpdateHotKey(run.IndexOfKeyCombination(kCtrl, 'B'), kCtrl, 'B', "Bravo 2", false,
                         hktMultiple, "");
        EXPECT_TRUE(run.ChangesHeld());
        engine.reset();
        fs::permissions(store, fs::perms::owner_all);
        const std::vector<fs::path> kept = entries(held);
        EXPECT_EQ(kept.size(), 1u);
        return kept.empty() ? fs::path() : kept.front();
    }
    static std::vector<fs::path> entries(const fs::path &folder)
    {
        std::vector<fs::path> found;
        std::error_code error;
        for (fs::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error))
            found.push_back(it->path());
        std::sort(found.begin(), found.end());
        return found;
    }
    std::string name(char key) const
    {
        const int32_t h = engine->IndexOfKeyCombination(kCtrl, key);
        return h < 0 ? "(none)" : engine->HotKeys[h].Name;
    }

    fs::path dir, store, held, file, holders;
    std::string errors;
    TStrArray told;
    RecordingHotKeyObj hotKeyObj;
    FixedKeyboardLayout layout;
    std::unique_ptr<THotKeyActionsObj> engine;
};

// ---- What is not a kept change a start can read ----

struct OddEntryRow
{
    const char *tag;
    std::function<void(const fs::path &)> make;
    std::string THotKeyActionsObjSprRec::*reason;
    bool putAside; // renamed so that it is not read again
};

void PrintTo(const OddEntryRow &row, std::ostream *out)
{
    *out << row.tag;
}

class OddEntries : public KeptFiles, public ::testing::WithParamInterface<OddEntryRow>
{
};

// Beside a kept change of its own: the start comes, the change goes in, the odd entry is named
// once and left as it was (a file of the program's is put aside, never removed).
TEST_P(OddEntries, AreNamedAndPassedOver)
{
    holdARename();
    const fs::path odd = held / "0-odd.txt";
    GetParam().make(odd);
    start();
    EXPECT_EQ(errors, "");
    EXPECT_EQ(readBytes(file), kB2 + kC);
    const std::string reason = engine->Texts.*GetParam().reason;
    std::string line = odd.string() + ": " + reason;
    if (GetParam().putAside)
        line += " " + replaced(engine->Texts.StrKeptAside, "<X>", odd.string() + ".aside");
    EXPECT_EQ(told, TStrArray{line});
    EXPECT_EQ(fs::exists(fs::symlink_status(odd)), !GetParam().putAside);
    EXPECT_EQ(fs::exists(fs::symlink_status(odd.string() + ".aside")), GetParam().putAside);
}

INSTANTIATE_TEST_SUITE_P(
    KeptFiles, OddEntries,
    ::testing::Values(
        OddEntryRow{"folder", [](const fs::path &p) { fs::create_directory(p); },
                    &THotKeyActionsObjSprRec::StrReasonNotAFile, false},
        // Opening it to read would wait for a writer for good.
        OddEntryRow{"pipe", [](const fs::path &p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
                    &THotKeyActionsObjSprRec::StrReasonNotAFile, false},
        OddEntryRow{"linkToADevice",
                    [](const fs::path &p) { fs::create_symlink("/dev/zero", p); },
                    &THotKeyActionsObjSprRec::StrReasonNotAFile, false},
        OddEntryRow{"largerThanKept",
                    [](const fs::path &p) {
                        writeBytes(p, "[kept]\r\n");
                        fs::resize_file(p, static_cast<uintmax_t>(kKeptFileMaxBytes) + 1);
                    },
                    &THotKeyActionsObjSprRec::StrReasonTooLarge, true}),
    [](const auto &info) { return std::string(info.param.tag); });

// ---- A kept change that is not whole ----

struct CutRow
{
    const char *tag;
    std::function<std::string(const std::string &kept)> cut;
    const char *lost; // the HotKey it still names, "" where it names no file
};

void PrintTo(const CutRow &row, std::ostream *out)
{
    *out << row.tag;
}

class NotWhole : public KeptFiles, public ::testing::WithParamInterface<CutRow>
{
};

// The HotKey file is not touched for it; the change is named and kept aside as it was found.
TEST_P(NotWhole, IsKeptAsideAndTheFileLeftAlone)
{
    const fs::path kept = holdARename();
    const std::string found = GetParam().cut(readBytes(kept));
    writeBytes(kept, found);
    start();
    EXPECT_EQ(errors, "");
    EXPECT_EQ(readBytes(file), kB + kC);
    EXPECT_EQ(name('B'), "Bravo");
    const fs::path aside = kept.string() + ".aside";
    const std::string lost = GetParam().lost;
    EXPECT_EQ(told, TStrArray{kept.string() + ": " + engine->Texts.StrReasonNotWhole + " " +
                              replaced(engine->Texts.StrKeptAside, "<X>", aside.string()) +
                              (lost.empty() ? ""
                                            : " " +
                                                  replaced(engine->Texts.StrKeptChangeLost, "<X>",
                                                           file.string()) +
                                                  "\r\n" + lost)});
    EXPECT_EQ(entries(held), std::vector<fs::path>{aside});
    EXPECT_EQ(readBytes(aside), found);
    // Told once: the next start neither reads it nor names it again.
    start();
    EXPECT_EQ(told, TStrArray{});
    EXPECT_EQ(readBytes(file), kB + kC);
}

INSTANTIATE_TEST_SUITE_P(
    KeptFiles, NotWhole,
    ::testing::Values(
        // A copy that stopped inside the changed HotKey's section.
        CutRow{"cutInsideASection",
               [](const std::string &kept) { return kept.substr(0, kept.find("Bravo 2") + 3); },
               "Bra"},
        CutRow{"cutAfterTheSeal",
               [](const std::string &kept) { return kept.substr(0, kept.find("[held]")); }, ""},
        CutRow{"oneByteChanged",
               [](const std::string &kept) { return replaced(kept, "Bravo 2", "Bravo 3"); },
               "Bravo 3"},
        CutRow{"withoutTheSeal",
               [](const std::string &kept) { return kept.substr(kept.find("[held]")); }, "Bravo 2"},
        CutRow{"empty", [](const std::string &) { return std::string(); }, ""}),
    [](const auto &info) { return std::string(info.param.tag); });

// Named at the start it was put aside, then kept for 30 days from then, whatever its own age.
TEST_F(KeptFiles, AnAsideCopyIsRemovedAtAStartThirtyDaysLater)
{
    const fs::path kept = holdARename();
    writeBytes(kept, readBytes(kept).substr(0, 20));
    const auto now = fs::file_time_type::clock::now();
    const auto daysAgo = [&](int days) { return now - std::chrono::hours(24 * days); };
    fs::last_write_time(kept, daysAgo(40));
    start();
    const fs::path aside = kept.string() + ".aside";
    ASSERT_TRUE(fs::exists(aside));
    start();
    EXPECT_TRUE(fs::exists(aside));
    fs::last_write_time(aside, daysAgo(29));
    start();
    EXPECT_TRUE(fs::exists(aside));
    fs::last_write_time(aside, daysAgo(31));
    start();
    EXPECT_FALSE(fs::exists(aside));
    EXPECT_EQ(told, TStrArray{});
}

// ---- Where a kept change may be taken up ----

struct ElsewhereRow
{
    const char *tag;
    std::function<fs::path(const fs::path &dir)> target; // the file= it names
    std::string before;                                  // the target's bytes, "" for none
};

void PrintTo(const ElsewhereRow &row, std::ostream *out)
{
    *out << row.tag;
}

class ForAnotherFile : public KeptFiles, public ::testing::WithParamInterface<ElsewhereRow>
{
};

// Restored from another machine or an older setup, a kept change names a file that is no HotKey
// file of today's storage folders: nothing is written there, the kept copy stays, it is named.
TEST_P(ForAnotherFile, IsLeftAloneAndNamed)
{
    const fs::path kept = holdARename();
    const fs::path target = GetParam().target(dir);
    std::string text;
    ASSERT_TRUE(UnsealKeptText(readBytes(kept), text));
    // Named as a file that was new there: no file here is the same one moved (that one is
    // followed to where it is now).
    const std::string sealed = SealKeptText(replaced(
        replaced(text, "file=" + file.string(), "file=" + target.string()), "exists=1",
        "exists=0"));
    writeBytes(kept, sealed);
    fs::create_directories(target.parent_path());
    if (!GetParam().before.empty())
        writeBytes(target, GetParam().before);
    start();
    EXPECT_EQ(errors, "");
    EXPECT_EQ(readBytes(file), kB + kC);
    EXPECT_EQ(fs::exists(target) ? readBytes(target) : "(none)",
              GetParam().before.empty() ? "(none)" : GetParam().before);
    EXPECT_EQ(told, TStrArray{kept.string() + ": " +
                              replaced(engine->Texts.StrReasonNotInStorage, "<X>",
                                       target.string())});
    EXPECT_EQ(entries(held), std::vector<fs::path>{kept});
    EXPECT_EQ(readBytes(kept), sealed);
}

INSTANTIATE_TEST_SUITE_P(
    KeptFiles, ForAnotherFile,
    ::testing::Values(
        ElsewhereRow{"anotherProgramsSettings",
                     [](const fs::path &d) { return d / "other" / "settings.ini"; },
                     "[window]\nwidth=800\n"},
        ElsewhereRow{"aHotKeyFileOutsideTheStorage",
                     [](const fs::path &d) { return d / "elsewhere" / "hotkeys.znhk"; }, ""},
        ElsewhereRow{"anotherExtensionInTheStorage",
                     [](const fs::path &d) { return d / "store" / "notes.ini"; }, "notes\n"},
        ElsewhereRow{"aSubfolderOfTheStorage",
                     [](const fs::path &d) { return d / "store" / "sub" / "hotkeys.znhk"; }, ""}),
    [](const auto &info) { return std::string(info.param.tag); });

// A kept change is written whole and sealed; the one a start takes up is the one kept.
TEST_F(KeptFiles, AKeptChangeIsSealedAndTakenUp)
{
    const fs::path kept = holdARename();
    std::string text;
    ASSERT_TRUE(UnsealKeptText(readBytes(kept), text));
    EXPECT_NE(text.find("file=" + file.string()), std::string::npos);
    start();
    EXPECT_EQ(told, TStrArray{});
    EXPECT_EQ(readBytes(file), kB2 + kC);
    EXPECT_EQ(entries(held), std::vector<fs::path>{});
}

// ---- Combination holders ----

class Holders : public KeptFiles
{
protected:
    Holders() { holders = dir / "combinationholders.txt"; }
    // A sync tool's conflict copy that sorts before the file and names Bravo's combination.
    void addConflictCopy()
    {
        const fs::path copy = store / "hotkeys (conflicted copy).znhk";
        writeBytes(copy, replaced(kB, "Bravo", "Bravo old"));
        settle(copy);
    }
    std::string holderOfB() const
    {
        const int32_t b = engine->IndexOfKeyCombination(kCtrl, 'B');
        return b < 0 ? "" : engine->HotKeys[b].FileName;
    }
};

// The data folder copied to another machine, under another home: the holders still name the
// file beside them, and the conflict copy takes nothing.
TEST_F(Holders, SurviveACopyToAnotherPlace)
{
    start();
    EXPECT_EQ(readBytes(holders).find(dir.string()), std::string::npos) << readBytes(holders);
    engine.reset();
    const fs::path moved = dir.string() + "_elsewhere";
    fs::remove_all(moved);
    fs::rename(dir, moved);
    fs::create_directories(dir);
    const fs::path was = dir;
    dir = moved;
    store = dir / "store";
    held = dir / "config" / "heldchanges";
    file = store / "hotkeys.znhk";
    holders = dir / "combinationholders.txt";
    addConflictCopy();
    start();
    EXPECT_EQ(holderOfB(), file.string());
    EXPECT_EQ(told, TStrArray{});
    fs::remove_all(was);
}

// The last HotKey file of a storage folder deleted: the folder is still one, and nothing is said.
TEST_F(Holders, OfAStorageFolderLeftWithoutFilesAreDroppedSilently)
{
    start();
    ASSERT_NE(readBytes(holders).find("hotkeys.znhk"), std::string::npos);
    engine.reset();
    fs::remove(file);
    start();
    EXPECT_EQ(told, TStrArray{});
    EXPECT_EQ(holderOfB(), "");
}

struct OldHolderRow
{
    const char *tag;
    std::function<std::string(const fs::path &dir)> line; // Bravo's holder, as written
    bool kept;                                             // the file keeps Bravo
    const char *told; // the folder whose loss is said: "unreachable:" or "elsewhere:" before it
};

void PrintTo(const OldHolderRow &row, std::ostream *out)
{
    *out << row.tag;
}

class HolderLines : public Holders, public ::testing::WithParamInterface<OldHolderRow>
{
};

// Holders as earlier runs wrote them, by absolute path, are read too; those naming a folder
// that is no storage folder now are lost, and that is said once.
TEST_P(HolderLines, AreReadAsWritten)
{
    int32_t mod = kCtrl, key = 'B';
    const int64_t combination = (static_cast<int64_t>(mod) << 32) | key;
    writeBytes(holders, std::to_string(combination) + "\t" + GetParam().line(dir) + "\n");
    addConflictCopy();
    start();
    EXPECT_EQ(holderOfB() == file.string(), GetParam().kept);
    const std::string said = GetParam().told;
    const bool unreachable = said.starts_with("unreachable:");
    const std::string folder = said.substr(said.find(':') + 1);
    EXPECT_EQ(told,
              said.empty()
                  ? TStrArray{}
                  : TStrArray{holders.string() + ": " +
                              replaced(unreachable ? engine->Texts.StrHoldersUnreachable
                                                   : engine->Texts.StrHoldersElsewhere,
                                       "<X>",
                                       "\"" + (folder.empty() ? dir.string() + "/other" : folder) +
                                           "\"")});
    start();
    EXPECT_EQ(told, TStrArray{});
}

INSTANTIATE_TEST_SUITE_P(
    KeptFiles, HolderLines,
    ::testing::Values(
        OldHolderRow{"absolute",
                     [](const fs::path &d) { return (d / "store" / "hotkeys.znhk").string(); },
                     true, ""},
        OldHolderRow{"relative",
                     [](const fs::path &) { return std::string("store\thotkeys.znhk"); }, true, ""},
        OldHolderRow{"aFileGoneSince",
                     [](const fs::path &d) { return (d / "store" / "gone.znhk").string(); }, false,
                     ""},
        OldHolderRow{"anotherMachinesPath",
                     [](const fs::path &) {
                         return std::string("/home/someone/.local/share/Zarnic/hotkeys.znhk");
                     },
                     false, "unreachable:/home/someone/.local/share/Zarnic"},
        OldHolderRow{"aFolderThatIsNoStorageFolder",
                     [](const fs::path &d) {
                         fs::create_directories(d / "other");
                         return (d / "other" / "hotkeys.znhk").string();
                     },
                     false, "elsewhere:"}),
    [](const auto &info) { return std::string(info.param.tag); });

// A holders file that is, or links to, a pipe, a folder or nothing: the start comes, names it
// once and leaves it as it is, through every save. A link to a regular file (a dotfile
// manager's) is written through and stays a link.
struct OddHoldersRow
{
    const char *tag;
    std::function<void(const fs::path &dir, const fs::path &holders)> make;
    const char *reason; // as the start names it; "" for a link to a file, written through
};

void PrintTo(const OddHoldersRow &row, std::ostream *out)
{
    *out << row.tag;
}

class OddHolders : public Holders, public ::testing::WithParamInterface<OddHoldersRow>
{
};

TEST_P(OddHolders, AreLeftAsTheyAreAndNamedOnce)
{
    const OddHoldersRow &row = GetParam();
    row.make(dir, holders);
    const fs::file_status was = fs::symlink_status(holders);
    const fs::path pointsTo = fs::is_symlink(was) ? fs::read_symlink(holders) : fs::path();
    const std::string reason = row.reason;
    const auto leftAsItIs = [&] {
        EXPECT_EQ(fs::symlink_status(holders).type(), was.type());
        if (fs::is_symlink(was)) {
            EXPECT_EQ(fs::read_symlink(holders), pointsTo);
        }
        if (fs::exists(dir / "pipe")) {
            EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
        }
    };

    THotKeyActionsObj &run = start();
    leftAsItIs();
    if (reason.empty()) {
        EXPECT_EQ(told, TStrArray{});
        EXPECT_NE(readBytes(dir / "dotfiles" / "holders.txt").find("hotkeys.znhk"),
                  std::string::npos);
    } else {
        ASSERT_EQ(told.size(), 1u) << ::testing::PrintToString(told);
        EXPECT_EQ(told.front().rfind(holders.string() + ": ", 0), 0u) << told.front();
        EXPECT_NE(told.front().find(reason), std::string::npos) << told.front();
    }
    // A change moves the holders: still nothing in the pipe's place, and nothing said again.
    run.UpdateHotKey(run.IndexOfKeyCombination(kCtrl, 'B'), kCtrl, 'B', "Bravo 2", false,
                     hktMultiple, "");
    run.DeleteHotKey(run.IndexOfKeyCombination(kCtrl, 'C'));
    leftAsItIs();
    EXPECT_EQ(run.TakeUnreadFilesToTell(), TStrArray{});
    EXPECT_EQ(readBytes(file), kB2);
    EXPECT_EQ(errors, "");
    if (reason.empty()) {
        const std::string kept = readBytes(dir / "dotfiles" / "holders.txt");
        EXPECT_EQ(std::count(kept.begin(), kept.end(), '\n'), 1) << kept;
    }
}

void makePipe(const fs::path &dir)
{
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
}

INSTANTIATE_TEST_SUITE_P(
    KeptFiles, OddHolders,
    ::testing::Values(OddHoldersRow{"aPipe",
                                    [](const fs::path &, const fs::path &h) {
                                        ASSERT_EQ(::mkfifo(h.c_str(), 0600), 0);
                                    },
                                    "It is not an ordinary file"},
                      OddHoldersRow{"linkToAPipe",
                                    [](const fs::path &d, const fs::path &h) {
                                        makePipe(d);
                                        fs::create_symlink("pipe", h);
                                    },
                                    "It is not an ordinary file"},
                      OddHoldersRow{"linkToAFolder",
                                    [](const fs::path &d, const fs::path &h) {
                                        fs::create_directory(d / "folder");
                                        fs::create_symlink(d / "folder", h);
                                    },
                                    "It is not an ordinary file"},
                      OddHoldersRow{"danglingLink",
                                    [](const fs::path &, const fs::path &h) {
                                        fs::create_symlink("nowhere/holders.txt", h);
                                    },
                                    "leads to nothing"},
                      OddHoldersRow{"linkToAFile",
                                    [](const fs::path &d, const fs::path &h) {
                                        fs::create_directories(d / "dotfiles");
                                        writeBytes(d / "dotfiles" / "holders.txt", "");
                                        fs::create_symlink(d / "dotfiles" / "holders.txt", h);
                                    },
                                    ""}),
    [](const auto &info) { return std::string(info.param.tag); });

// The fuzz target's seeds and every crash it found read cleanly, as a start reads them.
TEST(KeptFuzzInputs, ReplayClean)
{
    const std::vector<std::string> files = zarnic::testing::fuzzInputs("engine_kept");
    EXPECT_FALSE(files.empty());
    for (const std::string &file : files) {
        SCOPED_TRACE(file);
        const std::string bytes = readBytes(file);
        fuzzing::RunKeptInput(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
    }
}

} // namespace
