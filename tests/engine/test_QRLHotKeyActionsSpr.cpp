/*
 * Checks that the language-aware engine fills its text record from the global program-text table
 * and builds its error boxes from that record. The fixture installs a language hook that copies
 * the English table into GlobalTexts, indexed by entry number. It then sets the global and engine
 * language and fills the program texts. The engine's errorBox is redirected into one string, so
 * every box shows up as caption|text;. The destructor removes the hook and clears the table, and a
 * parameterised suite pairs error kinds with the two display switches.
 */
#include "engine/QRLHotKeyActionsSpr.h"

#include "../common/RecordingHotKeyObj.h"
#include "../common/RowPrinter.h"
#include "lang/SprResGlobal.h"
#include "lang/SprTextTables.h"

#include <gtest/gtest.h>

using namespace zarnic;
using namespace zarnic::QRLHotKeyActions;
using zarnic::QRLHotKeyActionsSpr::THotKeyActionsObjSpr;
using zarnic::testing::FixedKeyboardLayout;
using zarnic::testing::RecordingHotKeyObj;

namespace {

using zarnic::testing::PrintTo;

// The program's texts come from its own language hook; here the English data stand in for it.
void appendEnglishProgramTexts(int32_t)
{
    // The hook ignores its language argument and always loads the English entries, so anything a
    // test sees that is not English cannot come from GlobalTexts.
    for (const auto &entry : SprTextTables::ProgramTextsOfLanguage("EN")) {
        // The table grows just far enough for each entry number, so numbers need not be
        // contiguous; an entry numbered 40 on a table of size 10 resizes it to 41 and leaves 10 to
        // 39 empty.
        if (GlobalTexts.size() <= size_t(entry.Number))
            GlobalTexts.resize(entry.Number + 1);
        GlobalTexts[entry.Number].assign(entry.Text);
    }
}

class EngineTexts : public ::testing::Test
{
protected:
    EngineTexts()
    {
        // Appending caption|text; for each box lets a test compare the whole sequence of boxes,
        // including none at all, against one string.
        engine.errorBox = [this](const std::string &caption, const std::string &text) {
            boxes += caption + "|" + text + ";";
        };
        // The hook is installed before the language is set, so the global table is already filled
        // when the engine copies its texts from it.
        LanguageChangeCallback = appendEnglishProgramTexts;
        SetLanguage(0);
        engine.SetLanguage(0);
        engine.fillProgramTexts();
    }
    ~EngineTexts() override
    {
        // The hook and GlobalTexts are process-wide, so both are reset here; otherwise one test's
        // texts would carry into the next.
        LanguageChangeCallback = nullptr;
        GlobalTexts.clear();
    }
    std::string boxes;
    RecordingHotKeyObj hotKeyObj;
    FixedKeyboardLayout layout;
    THotKeyActionsObjSpr engine{hotKeyObj, layout};
};

TEST_F(EngineTexts, LanguageSwitchFillsTheRecordFromTheTable)
{
    // Every expected string here is an English table entry reaching Texts through the hook;
    // GetActionDescription reads the same record.
    EXPECT_EQ(engine.Texts.StrError, "Error");
    EXPECT_EQ(engine.Texts.StrFileNotFound, "File not found.");
    EXPECT_EQ(engine.Texts.StrTargetFolder, "Target Folder");
    EXPECT_EQ(engine.Texts.StrFilesNotCopied, "These files could not be copied:");
    EXPECT_EQ(engine.Texts.StrHotKeyInUse,
              "Perhaps this HotKey is already in use by another program or the system.");
    EXPECT_EQ(engine.Texts.StrNoActions, "No Actions have been defined for this HotKey.\r\n\r\n"
                                         "Click on \"Add Action\" to add Actions to this HotKey.");
    EXPECT_EQ(engine.Texts.StrFailedToPrint,
              "Failed to print. No application for printing this file found.");
    EXPECT_EQ(engine.Texts.StrWait, "Wait");
    EXPECT_EQ(engine.GetActionDescription(atClipboardMoveFileOrDir),
              "Cut File or Folder to Clipboard");
}

// The questions about kept changes are titled in the person's language, not in the English
// the record starts with.
TEST_F(EngineTexts, TheQuestionCaptionFollowsTheLanguage)
{
    // The hook loads English again even for language 1, so this German caption comes from the
    // engine's own language handling rather than from GlobalTexts.
    SetLanguage(1);
    engine.SetLanguage(1);
    EXPECT_EQ(engine.Texts.StrConfirmation, "Bestätigung");
}

TEST_F(EngineTexts, SetLanguageWithAnEmptyTableOnlyStoresTheNumber)
{
    // With the table emptied, SetLanguage has nothing to copy: the number changes to 1 and the
    // planted StrError survives.
    GlobalTexts.clear();
    engine.Texts.StrError = "kept";
    engine.SetLanguage(1);
    EXPECT_EQ(engine.Texts.Language, 1);
    EXPECT_EQ(engine.Texts.StrError, "kept");
}

// One row per error kind: Kind and Path go to ShowActionError, the two flags set the engine
// switches, and Box is the exact text errorBox must collect.
struct ErrorCase
{
    const char *Tag;
    int32_t Kind;
    const char *Path;
    bool FileFolderSwitch, FileOperationsSwitch;
    const char *Box; // "" for none
};

class ActionErrors : public EngineTexts, public ::testing::WithParamInterface<ErrorCase>
{
};

TEST_P(ActionErrors, BoxFollowsKindAndSwitch)
{
    const ErrorCase &c = GetParam();
    engine.ShowErrorMessageFileFolderNotFound = c.FileFolderSwitch;
    engine.ShowErrorMessageFileOperations = c.FileOperationsSwitch;
    // Every expected box has the caption suffix of action type 2, and none contains the second
    // argument, the action's parameter.
    engine.ShowActionError(2, "/data/report.pdf > /target", c.Kind, c.Path);
    EXPECT_EQ(boxes, c.Box);
}

// A not-found path whose last part holds a dot reads as a file (Backup.old) and one without a dot
// reads as a directory (Reports), while the FolderKind row reports a directory even for x.y.
// Copy-failed follows the file-operations switch, not-found and no-http follow the not-found
// switch, delete ignores both switches, and an unknown kind still gives a caption with an empty
// body.
const ErrorCase kErrorCases[] = {
    {"FileNotFound", 1, "/data/report.pdf", true, true,
     "Error - Copy File or Folder|File not found.\r\n\r\n/data/report.pdf;"},
    {"FolderNotFound", 1, "/data/Reports", true, true,
     "Error - Copy File or Folder|Directory not found.\r\n\r\n/data/Reports;"},
    {"DottedFolderCountsAsFile", 1, "/data/Backup.old", true, true,
     "Error - Copy File or Folder|File not found.\r\n\r\n/data/Backup.old;"},
    {"NotFoundSwitchedOff", 1, "/data/report.pdf", false, true, ""},
    {"FolderKind", 2, "/data/x.y", true, true,
     "Error - Copy File or Folder|Directory not found.\r\n\r\n/data/x.y;"},
    {"CopyFailed", 8, "/a", true, true, "Error - Copy File or Folder|Failed to copy.\r\n\r\n/a;"},
    {"CopyFailedSwitchedOff", 8, "/a", true, false, ""},
    {"PrintFailed", 12, "/a.pdf", true, true,
     "Error - Copy File or Folder|Failed to print. No application for printing this file "
     "found.\r\n\r\n/a.pdf;"},
    {"DeleteFailedAlwaysShown", 11, "/tmp/old", false, false,
     "Error - Copy File or Folder|This directory could not be deleted:\r\n\r\n/tmp/old;"},
    {"DeleteFileFailed", 11, "/tmp/old.txt", true, true,
     "Error - Copy File or Folder|This file could not be deleted:\r\n\r\n/tmp/old.txt;"},
    {"NoHttpFollowsNotFoundSwitch", 13, "ftp://x", false, true, ""},
    {"NoHttp", 13, "ftp://x", true, true,
     "Error - Copy File or Folder|URLs must start with \"http://\".\r\n\r\nftp://x;"},
    {"UnknownKindAlwaysWithEmptyBody", 99, "/a", false, false, "Error - Copy File or Folder|;"},
};

// Each Tag becomes the test name, so tags must be unique and valid identifiers.
INSTANTIATE_TEST_SUITE_P(Kinds, ActionErrors, ::testing::ValuesIn(kErrorCases),
                         [](const auto &info) { return std::string(info.param.Tag); });

TEST_F(EngineTexts, ErroneousParameterNamesTheActionAndItsParameter)
{
    engine.ShowErrorMessageErroneousParameter = false; // the callers test it, not the box
    // The box names the action by its description and by its upper-case type name, then gives the
    // parameter, each on its own line; the WAIT line shows that type 22 is the wait action.
    engine.ShowErroneousParameterMessage(22, "15 s");
    EXPECT_EQ(boxes, "Error|The following parameter is erroneous:\r\n\r\nWait\r\nWAIT\r\n15 s;");
}

} // namespace
