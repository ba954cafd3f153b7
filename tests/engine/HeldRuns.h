#pragma once

#include "engine/QRLHotKeyActions.h"

#include "../common/RecordingHotKeyObj.h"
#include "FileBytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace zarnic::testing {

// Runs of the program, each an engine of its own on the same storage folder and the same place
// for held changes; a run ends by going away, saving nothing, as a killed program does. Open to
// the table rows that walk a road on it.
class HeldRuns : public ::testing::Test
{
public:
    explicit HeldRuns(const std::string &prefix)
    {
        dir = freshTestFolder(prefix);
        store = dir / "store";
        held = dir / "data" / "heldchanges";
        std::filesystem::create_directories(store);
        file = store / "hotkeys.znhk";
    }
    ~HeldRuns() override
    {
        std::error_code error;
        for (const std::filesystem::path &folder : {store, held})
            std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
        std::filesystem::remove_all(dir);
    }
    QRLHotKeyActions::THotKeyActionsObj &start()
    {
        engine.reset();
        errors.clear();
        engine = std::make_unique<QRLHotKeyActions::THotKeyActionsObj>(hotKeyObj, layout);
        engine->SetFileExtensionHotKeys("znhk");
        engine->DefaultFileName = "hotkeys.znhk";
        engine->errorBox = [this](const std::string &caption, const std::string &text) {
            errors += caption + "|" + text + ";";
        };
        engine->stringBox = [this](const std::string &text) { errors += text + ";"; };
        if (letGoAnswer)
            engine->letGoQuestion = [this](const std::string &caption, const std::string &text,
                                           const std::string &letGo, const std::string &keep) {
                errors += caption + "?" + text + "[" + letGo + "|" + keep + "];";
                if (whenAsked)
                    whenAsked();
                return *letGoAnswer;
            };
        if (letGoAllAnswer)
            engine->letGoAllQuestion = [this](const std::string &caption, const std::string &text,
                                              const std::string &letAllGo,
                                              const std::string &oneByOne,
                                              const std::string &keepAll) {
                errors += caption + "?" + text + "[" + letAllGo + "|" + oneByOne + "|" + keepAll +
                          "];";
                if (whenAsked)
                    whenAsked();
                return *letGoAllAnswer;
            };
        outsideSeen = false;
        engine->filesChangedOutside = [this] { outsideSeen = true; };
        engine->Texts.StrError = "Error";
        engine->HeldChangesFolder = held.string();
        if (!holders.empty())
            engine->CombinationHoldersFile = holders.string();
        engine->SetHotKeyStorageLocations({(storeAs.empty() ? store : storeAs).string()});
        engine->LoadFromStorageLocations();
        engine->AutoSaveAfterUpdate = true;
        engine->TakeUpHeldChanges();
        return *engine;
    }
    void readOnly(bool on)
    {
        std::filesystem::permissions(store, on ? std::filesystem::perms::owner_read |
                                                     std::filesystem::perms::owner_exec
                                               : std::filesystem::perms::owner_all);
    }
    // A run whose change to the file cannot be saved: the folder takes no writing.
    void holdInARun(const std::function<void(QRLHotKeyActions::THotKeyActionsObj &)> &change)
    {
        QRLHotKeyActions::THotKeyActionsObj &run = start();
        readOnly(true);
        change(run);
        ASSERT_TRUE(run.ChangesHeld());
        engine.reset();
        readOnly(false);
    }
    std::string name(char key) const
    {
        const int32_t h = engine->IndexOfKeyCombination(2, key);
        return h < 0 ? "(none)" : engine->HotKeys[h].Name;
    }

    std::filesystem::path dir, store, held, file;
    std::filesystem::path storeAs; // how the storage folder is named, where not as `store`
    std::filesystem::path holders; // "combinationholders.txt", where the run keeps one
    std::string errors;
    bool outsideSeen = false; // a save took the file for one someone else changed
    // The person's answer when asked to let a waiting change go; unset: nobody is asked.
    std::optional<bool> letGoAnswer;
    // The same when all the waiting changes of a start are asked about at once.
    std::optional<QRLHotKeyActions::THotKeyActionsObj::TLetGoAnswer> letGoAllAnswer;
    std::function<void()> whenAsked; // after each of those questions
    RecordingHotKeyObj hotKeyObj;
    FixedKeyboardLayout layout;
    std::unique_ptr<QRLHotKeyActions::THotKeyActionsObj> engine;
};

// Gives the folder to an unprivileged user where the test runs as root, so that rights bite.
inline void giveToNobody(const std::filesystem::path &dir)
{
    if (::geteuid() != 0)
        return;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(dir))
        ASSERT_EQ(::lchown(entry.path().c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chown(dir.c_str(), 65534, 65534), 0);
}

// Runs a check as that user; its exit code, 1 when the check held.
inline int runWithoutPrivileges(const std::function<bool()> &check)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(3);
        ::_exit(check() ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace zarnic::testing
