// A change held when the program ends without the person choosing to drop it (a logout, a
// signal, a lost display) is kept on disk and goes onto its file at the next start.
#include "engine/QRLHotKeyActions.h"

#include "../common/RecordingHotKeyObj.h"
#include "FileBytes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

using namespace zarnic;
using namespace zarnic::QRLHotKeyActions;
using zarnic::testing::FixedKeyboardLayout;
using zarnic::testing::readBytes;
using zarnic::testing::RecordingHotKeyObj;
using zarnic::testing::writeBytes;

namespace {

namespace fs = std::filesystem;

constexpr int32_t kCtrl = 2;

const std::string kB = "[CTRL-B]\r\nname=Bravo\r\nactive=0\r\ntype=multiple\r\n";
const std::string kC = "[CTRL-C]\r\nname=Charlie\r\nactive=0\r\ntype=multiple\r\n";
const std::string kD = "[CTRL-D]\r\nname=Delta\r\nactive=0\r\ntype=multiple\r\n";

void settle(const fs::path &path)
{
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1));
}

// Each run is an engine of its own on the same storage folder and the same place for held
// changes; a run ends by going away, saving nothing, as a killed program does.
class HeldAcrossRuns : public ::testing::Test
{
protected:
    HeldAcrossRuns()
    {
        dir = zarnic::testing::freshTestFolder("zarnic_heldruns_");
        store = dir / "store";
        held = dir / "data" / "heldchanges";
        fs::create_directories(store);
        file = store / "hotkeys.znhk";
    }
    ~HeldAcrossRuns() override
    {
        fs::permissions(store, fs::perms::owner_all);
        fs::remove_all(dir);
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
        engine->stringBox = [this](const std::string &text) { errors += text + ";"; };
        engine->HeldChangesFolder = held.string();
        engine->SetHotKeyStorageLocations({store.string()});
        engine->LoadFromStorageLocations();
        engine->AutoSaveAfterUpdate = true;
        engine->TakeUpHeldChanges();
        return *engine;
    }
    // A run whose change to the file cannot be saved: the folder takes no writing.
    void holdInARun(const std::function<void(THotKeyActionsObj &)> &change)
    {
        THotKeyActionsObj &run = start();
        fs::permissions(store, fs::perms::owner_read | fs::perms::owner_exec);
        change(run);
        ASSERT_TRUE(run.ChangesHeld());
        engine.reset();
        fs::permissions(store, fs::perms::owner_all);
    }
    std::string name(char key) const
    {
        const int32_t h = engine->IndexOfKeyCombination(kCtrl, key);
        return h < 0 ? "(none)" : engine->HotKeys[h].Name;
    }
    size_t keptCount() const
    {
        std::error_code error;
        size_t count = 0;
        for (fs::directory_iterator it(held, error), end; !error && it != end; it.increment(error))
            ++count;
        return count;
    }

    fs::path dir, store, held, file;
    std::string errors;
    RecordingHotKeyObj hotKeyObj;
    FixedKeyboardLayout layout;
    std::unique_ptr<THotKeyActionsObj> engine;
};

void renameB(THotKeyActionsObj &run)
{
    run.UpdateHotKey(run.IndexOfKeyCombination(kCtrl, 'B'), kCtrl, 'B', "Bravo 2", false,
                     hktMultiple, "");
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

// Someone else changed the same HotKey between the runs: the change made here stands, as in a
// running program, and their file is kept beside it and named.
TEST_F(HeldAcrossRuns, TheirChangeToTheSameHotKeyIsKeptBeside)
{
    writeBytes(file, kB + kC);
    settle(file);
    holdInARun(renameB);
    const std::string theirs = "[CTRL-B]\r\nname=Bravo X\r\nactive=0\r\ntype=multiple\r\n" + kC;
    writeBytes(file, theirs);
    settle(file);

    start();
    EXPECT_EQ(readBytes(file), "[CTRL-B]\r\nname=Bravo 2\r\nactive=0\r\ntype=multiple\r\n" + kC);
    std::vector<std::string> beside;
    for (const auto &entry : fs::directory_iterator(store))
        if (entry.path() != file)
            beside.push_back(readBytes(entry.path()));
    EXPECT_EQ(beside, std::vector<std::string>{theirs});
    EXPECT_NE(errors.find("changed outside"), std::string::npos) << errors;
}

// A file that sorts first took the changed HotKey's combination between the runs: the change
// cannot be shown, and the HotKey its file holds stays in it.
TEST_F(HeldAcrossRuns, ACombinationTakenMeanwhileDeletesNothing)
{
    writeBytes(file, kB + kC);
    settle(file);
    holdInARun(renameB);
    const fs::path first = store / "a.znhk";
    writeBytes(first, "[CTRL-B]\r\nname=Other\r\nactive=0\r\ntype=multiple\r\n");
    settle(first);
    start();
    EXPECT_EQ(name('B'), "Other");
    EXPECT_EQ(readBytes(file), kB + kC);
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

} // namespace
