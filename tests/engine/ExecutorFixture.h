/*
 * ExecutorTest runs action lists through a THotKeyActionsObj whose services record calls instead
 * of acting, and files live in a fresh temporary tree. The constructor sets every text the engine
 * shows and swaps its boxes and questions for lambdas that append to the fixture's vectors. A test
 * builds rows, calls run(), and then checks those vectors, sleeps, rec and the files. The engine
 * depends on the other members, so it is declared last.
 */
#pragma once

#include "engine/QRLHotKeyActions.h"

#include "../docs/TempFolder.h"
#include "../platform/RecordingActionServices.h"
#include "../common/RecordingHotKeyObj.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zarnic::testing {

// One action of a list; list() hands its fields on as Type, Param, Active, Mode.
struct ActionRow
{
    int32_t Type;
    std::string Param;
    int32_t Mode = 0; // file-exists mode
    bool Active = true;
};

// An engine whose executor acts through recording services inside a fresh temporary tree.
// Boxes, questions, notes and waits are recorded instead of shown or slept.
class ExecutorTest : public ::testing::Test
{
protected:
    // services() runs before the body and captures this. This works only because rec, sleeps and
    // duringSleep are declared, and so constructed, before engine.
    ExecutorTest() : engine(hotKeyObj, layout, services())
    {
        auto &t = engine.Texts;
        t.StrError = "Error";
        t.StrFileNotFound = "File not found.";
        t.StrDirectoryNotFound = "Directory not found.";
        t.StrPlaceholderEmpty = "The following placeholder is empty:";
        t.StrParameterErroneous = "The following parameter is erroneous:";
        t.StrOK = "OK";
        t.StrFailedToRename = "Failed to rename.";
        t.StrFailedToCopy = "Failed to copy.";
        t.StrFailedToMove = "Failed to move.";
        t.StrFailedToPrint = "Failed to print.";
        t.StrErrorReport = "Error Report";
        t.StrURLsMustStartWithHttp = "URLs must start with \"http://\".";
        t.StrFileNotCreated = "This file could not be created:";
        t.StrDirectoryNotCreated = "This directory could not be created:";
        t.StrSourceNotOpened = "This source could not be opened:";
        t.StrFileExists = "This file already exists:";
        t.StrFolderExists = "This folder already exists:";
        t.StrFileNotDeleted = "This file could not be deleted:";
        t.StrDirectoryNotDeleted = "This directory could not be deleted:";
        t.StrFileNotCopied = "This file could not be copied:";
        t.StrFilesNotCopied = "These files could not be copied:";
        t.StrOpenFileOrDir = "Open";
        t.StrCopyFileOrDir = "Copy";
        t.StrMoveFileOrDir = "Move";
        t.StrRenameFileOrDir = "Rename";
        t.StrDeleteFileOrDir = "Delete";
        t.StrPrintFileOrDirContent = "Print";
        t.StrCopyDirContent = "CopyContent";
        t.StrCreateDir = "CreateDir";
        t.StrCreateTextFile = "TextFile";
        t.StrDownloadURL = "Download";
        t.StrRunProgram = "Run";
        t.StrWait = "Wait";
        t.StrClipboardText = "ClipText";
        t.StrInsertText = "InsertText";
        // Caption and text are joined with "|" so that one string check covers both.
        engine.errorBox = [this](const std::string &caption, const std::string &text) {
            boxes.push_back(caption + "|" + text);
        };
        engine.stringBox = [this](const std::string &text) { notes.push_back(text); };
        // Each question records the file asked about and takes the next queued answer, returning 2
        // once the queue is empty.
        engine.askOverwriteRemember = [this](const std::string &file, const std::string &) {
            questions.push_back(file);
            if (answers.empty())
                return 2;
            const int32_t answer = answers.front();
            answers.pop_front();
            return answer;
        };
        engine.reportBox = [this](const std::string &caption, const std::string &text,
                                  const std::string &) { reports.push_back(caption + "|" + text); };
    }

    QRLHotKeyActions::TActionServices services()
    {
        QRLHotKeyActions::TActionServices s;
        s.Launcher = &rec.launcher;
        s.Shell = &rec.shell;
        s.Clipboard = &rec.clipboard;
        s.Downloader = &rec.downloader;
        s.Printers = &rec.printers;
        s.Keyboard = &rec.keyboard;
        // Waits are recorded in milliseconds, not slept. std::exchange clears duringSleep before
        // calling it, so the hook fires only at the first wait after it is set, and it may set a
        // new hook for a later wait.
        s.Sleep = [this](int32_t ms) {
            sleeps.push_back(ms);
            if (duringSleep)
                std::exchange(duringSleep, nullptr)(); // once, at the first wait
        };
        return s;
    }

    QRLHotKeyActions::THotKeyActionListRec list(const std::vector<ActionRow> &rows) const
    {
        QRLHotKeyActions::THotKeyActionListRec result;
        result.Name = "test";
        for (const ActionRow &row : rows)
            result.Actions.push_back({row.Type, row.Param, row.Active, row.Mode});
        return result;
    }

    bool run(const std::vector<ActionRow> &rows) { return engine.RunActionList(list(rows)); }

    // A path in the temporary tree; make() also creates the file with the content.
    std::string path(const std::string &name) const { return tmp.path(name); }
    // Parent folders are created first, so names with subfolders work; the content defaults to
    // "x".
    std::string make(const std::string &name, const std::string &content = "x")
    {
        std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
        writeBytes(path(name), content);
        return path(name);
    }
    std::string dir(const std::string &name)
    {
        std::filesystem::create_directories(path(name));
        return path(name);
    }
    // symlink_status makes a dangling symlink count as present, and the error_code form reports a
    // failed look-up as absent instead of throwing.
    static bool exists(const std::string &p)
    {
        std::error_code ec;
        return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
    }

    RecordingHotKeyObj hotKeyObj;
    FixedKeyboardLayout layout;
    RecordingActionServices rec;
    TempFolder tmp;
    std::vector<int32_t> sleeps;
    std::function<void()> duringSleep;
    // Each box entry is "caption|text"; notes holds stringBox texts, questions the files asked
    // about, reports "caption|text".
    std::vector<std::string> boxes, notes, questions, reports;
    std::deque<int32_t> answers;
    // Declared last: it is built after, and destroyed before, the members it uses.
    QRLHotKeyActions::THotKeyActionsObj engine;
};

} // namespace zarnic::testing
