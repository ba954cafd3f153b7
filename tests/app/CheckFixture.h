/*
 * Builds a gtest fixture around the program's main object, on a copy of a hotkeys fixture file
 * whose "@DIR@" marks point into a fresh temporary folder, with XDG_DATA_HOME moved into that
 * folder as well. Printer names come from a canned service unless a test sets printerService
 * before SetUp. SetUp loads the hot keys from storage, fills the list, creates the check dialogs
 * and sends their message boxes into boxes. With the canned service, SetUp also waits until the
 * printer names have answered. TearDown destroys the program first, then restores the environment
 * and deletes the folder.
 */
#pragma once

#include "app/ProgramSettings.h"
#include "app/PrinterNames.h"
#include "app/ProgramTexts.h"
#include "app/u_dialog_check.h"
#include "app/u_prog.h"
#include "engine/QRLHotKeyActionsSpr.h"
#include "framework/QORProgObj.h"
#include "lang/SprResGlobal.h"
#include "platform/Printers.h"

#include "../common/RecordingHotKeyObj.h"
#include "../common/WaitUntil.h"
#include "../common/WrittenLongAgo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace zarnic::testing {

// Installed printers by canned answer; Answered false plays a print system that is not there.
class RecordingPrinters final : public TPrinters
{
public:
    bool PrintFileShell(const std::string &) override { return true; }
    bool PrintFileToShell(const std::string &, const std::string &) override { return true; }
    // With Answered false the list comes back empty, and ReadPrinterNames returns false alongside
    // it.
    TStrArray PrinterNames() const override { return Answered ? Names : TStrArray{}; }
    bool ReadPrinterNames(TStrArray &ANames) const override
    {
        // Counts each read so a test can tell how often the printer list was asked for; mutable
        // because the override is const.
        ++Reads;
        ANames = PrinterNames();
        return Answered;
    }
    std::string DefaultPrinterName() const override { return "Office"; }

    TStrArray Names{"Office"};
    bool Answered = true;
    mutable int Reads = 0;
};

inline std::string txt(int32_t n)
{
    // at() throws std::out_of_range for an index past the loaded texts instead of reading beyond
    // them.
    return GlobalTexts.at(static_cast<size_t>(n));
}

inline std::string readFile(const std::string &name)
{
    std::ifstream file(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::string &name, const std::string &bytes)
{
    std::ofstream(name, std::ios::binary) << bytes;
}

// The main window on the fixture HotKeys whose paths point into a temporary folder that holds
// "a.txt" and "folder/"; the data folder (history, start-up list) is a temporary one as well.
class CheckFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        LanguageChangeCallback = AppendProgramTexts;
        SetLanguage(0);
    }

    void SetUp() override
    {
        namespace fs = std::filesystem;
        // mkdtemp replaces the six X's in place, so the pattern must be a writable array, and the
        // created name ends up in it.
        char pattern[] = "/tmp/zn-checks-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        fs::create_directories(folder + "/hotkeys");
        fs::create_directories(folder + "/folder");
        fs::create_directories(folder + "/data");
        writeFile(folder + "/a.txt", "a");
        // Remembered so TearDown can put the old value back, or unset the variable if it had none.
        const char *old = std::getenv("XDG_DATA_HOME");
        hadDataHome = old != nullptr;
        savedDataHome = old ? old : "";
        ::setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
        dataFolder = folder + "/data/Morvane/Zarnic/";

        std::string text = readFile(std::string(ZARNIC_FIXTURES_DIR) + "/checks/hotkeys.znhk");
        // Each "@DIR@" becomes the temporary folder, so "@DIR@/a.txt" turns into
        // "/tmp/zn-checks-abc123/a.txt".
        for (size_t at = text.find("@DIR@"); at != std::string::npos; at = text.find("@DIR@"))
            text.replace(at, 5, folder);
        writeFile(folder + "/hotkeys/hotkeys.znhk", text);
        zarnic::testing::WrittenLongAgo(folder + "/hotkeys/hotkeys.znhk");

        prog = std::make_unique<Tprog>(hotKeys, layout, QRLHotKeyActions::TActionServices{});
        prog->SetLanguage(0);
        ProgramSettings::RegisterSettings(*prog->SP);
        engine().SetHotKeyStorageLocations({folder + "/hotkeys"});
        engine().AutoSaveAfterUpdate = true;
        engine().LoadFromStorageLocations();
        prog->FillHotKeyList();
        prog->RefreshView();
        // Uses printerService when a test set it before SetUp, otherwise the recording printers.
        prog->CreateCheckDialogs(printerService ? printerService : &printers);
        check().messageBox = [this](bool AError, const std::string &ACaption,
                                    const std::string &AText) {
            // Stored as "error|caption|text" or "info|caption|text" so tests can compare whole
            // strings.
            boxes.push_back(std::string(AError ? "error|" : "info|") + ACaption + "|" + AText);
        };
        // The stand-in has answered before the tests check, as a print system does that was
        // asked a while ago; the checks that wait for it have tests of their own.
        if (!printerService) {
            // Shared and captured by value, so the flag stays valid for the callback whenever it
            // runs.
            auto answered = std::make_shared<bool>(false);
            prog->printerNames()->Request(
                &check(), [answered](const TStrArray &, bool) { *answered = true; });
            ASSERT_TRUE(WaitUntil([answered] { return *answered; }));
        }
    }

    // Waits until the last check is complete, printers included.
    bool checked()
    {
        // Same shared flag pattern; WaitUntil returns false if the check does not finish in its
        // time.
        auto done = std::make_shared<bool>(false);
        check().WhenChecked([done] { *done = true; });
        return WaitUntil([done] { return *done; });
    }

    void TearDown() override
    {
        // The program goes first, while the folder and data home it was given still exist.
        prog.reset();
        if (hadDataHome)
            ::setenv("XDG_DATA_HOME", savedDataHome.c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        std::filesystem::remove_all(folder);
    }

    QRLHotKeyActionsSpr::THotKeyActionsObjSpr &engine() { return prog->HotKeyActions(); }
    Tdialog_check &check() { return *prog->dialog_check(); }

    int32_t indexOf(const std::string &name)
    {
        for (int32_t i = 0; i < engine().Count(); ++i)
            if (engine().HotKeys[static_cast<size_t>(i)].Name == name)
                return i;
        // -1 when no hot key has that name.
        return -1;
    }

    // Follows hot key, then action list, then action by index; the hot key must exist, as the
    // index from indexOf is used unchecked.
    const std::string &param(const std::string &hotKey, size_t list, size_t action)
    {
        return engine()
            .HotKeys[static_cast<size_t>(indexOf(hotKey))]
            .ActionLists[list]
            .Actions[action]
            .Param;
    }

    RecordingHotKeyObj hotKeys;
    FixedKeyboardLayout layout;
    RecordingPrinters printers;
    // Set before SetUp to check against another print system.
    TPrinters *printerService = nullptr;
    std::unique_ptr<Tprog> prog;
    std::string folder, dataFolder, savedDataHome;
    bool hadDataHome = false;
    std::vector<std::string> boxes;
};

} // namespace zarnic::testing
