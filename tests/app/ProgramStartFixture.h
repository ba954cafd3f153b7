/*
 * Runs the program's own start against a throwaway home folder instead of the user's. `SetUp`
 * makes a private temporary home, points the three XDG variables at folders inside it and copies
 * in the fixture HotKey file; `TearDown` undoes this in reverse. Tests call `start`, which builds
 * a `Tprog` on the fixture's recording HotKey object and fixed keyboard layout and runs
 * `FormCreate`; `prog` is empty until then. `names` and `indexOf` read the HotKey list the program
 * loaded.
 */
#pragma once

#include "app/ProgramSettings.h"
#include "app/u_prog.h"
#include "engine/QRLHotKeyActionsSpr.h"
#include "framework/QRLSplashScreen.h"

#include "../common/RecordingHotKeyObj.h"
#include "../common/WrittenLongAgo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace zarnic::testing {

namespace fs = std::filesystem;

inline std::string ReadWholeFile(const std::string &AName)
{
    std::ifstream in(AName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool Holds(const std::string &AText, const std::string &APart)
{
    return AText.find(APart) != std::string::npos;
}

// The window's own start (FormCreate) against private config, data and runtime folders.
class ProgramStart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zn-first-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        home = pattern;
        for (const char *sub : {"/run", "/config/Morvane/Zarnic", "/data/Morvane/Zarnic", "/other"})
            fs::create_directories(home + sub);
        // The runtime folder gets owner-only access, replacing any other bits.
        fs::permissions(home + "/run", fs::perms::owner_all, fs::perm_options::replace);
        // A variable that was unset is stored as nullopt, so `TearDown` unsets it again rather
        // than setting it to an empty value.
        for (const char *name : {"XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
            saved.emplace_back(name, std::getenv(name)
                                         ? std::optional<std::string>(std::getenv(name))
                                         : std::nullopt);
        ::setenv("XDG_RUNTIME_DIR", (home + "/run").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
        fs::copy_file(std::string(ZARNIC_FIXTURES_DIR) + "/hotkeys/hotkeys.znhk",
                      home + "/data/Morvane/Zarnic/hotkeys.znhk");
        zarnic::testing::WrittenLongAgo(home + "/data/Morvane/Zarnic/hotkeys.znhk");
    }
    void TearDown() override
    {
        // The program goes first, before the variables are restored and its folders removed;
        // resetting an empty `prog` does nothing when `start` was never called.
        prog.reset();
        // A start's splash stays for seconds: the next test starts without it.
        delete SplashScreenWindow();
        for (const auto &[name, value] : saved)
            value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
        fs::remove_all(home);
    }
    // ABeforeCreate: set-up of the program before its start reads anything.
    void start(const std::function<void(Tprog &)> &ABeforeCreate = {})
    {
        // The program keeps references to the fixture's `hotKeys` and `layout`, so the fixture
        // must outlive `prog`, which `TearDown` ensures by resetting it first.
        prog = std::make_unique<Tprog>(hotKeys, layout, QRLHotKeyActions::TActionServices{});
        prog->RegisterSettingsSchema = [](Tprog &P) { ProgramSettings::RegisterSettings(*P.SP); };
        if (ABeforeCreate)
            ABeforeCreate(*prog);
        // Runs after `ABeforeCreate`, so a hook can replace callbacks or settings before the start
        // reads its files.
        prog->FormCreate();
    }
    // The HotKey's place in the list, -1 when there is none of that name.
    int32_t indexOf(const std::string &AName) const
    {
        // A linear search, so with duplicate names the first place wins.
        const TStrArray now = names();
        for (size_t i = 0; i < now.size(); ++i)
            if (now[i] == AName)
                return static_cast<int32_t>(i);
        return -1;
    }
    TStrArray names() const
    {
        TStrArray result;
        for (const auto &hotKey : prog->HotKeyActions().HotKeys)
            result.push_back(hotKey.Name);
        return result;
    }

    std::string home;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    RecordingHotKeyObj hotKeys;
    FixedKeyboardLayout layout;
    std::unique_ptr<Tprog> prog;
};

} // namespace zarnic::testing
