/*
 * Checks how the base engine maps action type numbers to upper-case names, descriptions, parameter
 * layouts and parameter syntax. The fixture routes the engine's stringBox into notes, so each
 * rejected type or name leaves an "ERROR HKA1xx-value" note while the call still returns a neutral
 * value. Tests that expect no rejection end by comparing notes with an empty string. A few
 * description texts are set by hand in place of a language table, and the syntax suite checks one
 * type and parameter per row.
 */
#include "engine/QRLHotKeyActions.h"

#include "../common/RecordingHotKeyObj.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

using namespace zarnic;
using namespace zarnic::QRLHotKeyActions;
using zarnic::testing::FixedKeyboardLayout;
using zarnic::testing::RecordingHotKeyObj;

namespace {

using zarnic::testing::PrintTo;

class ActionTypes : public ::testing::Test
{
protected:
    ActionTypes()
    {
        // Notes are joined with ";" in call order, so one string comparison checks both which
        // calls complained and in what order.
        engine.stringBox = [this](const std::string &text) { notes += text + ";"; };
        engine.Texts.StrCopyFileOrDir = "Copy File or Folder";
        engine.Texts.StrWait = "Wait";
        engine.Texts.StrSimulateMouse = "Simulate Mouse";
    }
    std::string notes;
    RecordingHotKeyObj hotKeyObj;
    FixedKeyboardLayout layout;
    THotKeyActionsObj engine{hotKeyObj, layout};
};

TEST_F(ActionTypes, NamesRoundTripForEveryDefinedType)
{
    // The loop covers every number from the first to the last defined type; 23 is skipped because
    // it has no name, as the next test shows.
    for (int32_t type = atOpenFileOrDir; type <= atSimulateMouse; ++type) {
        if (type == 23)
            continue;
        const std::string name = engine.ActionTypeToName(type);
        EXPECT_NE(name, "UNKNOWN") << type;
        // Converting a name back must give the same number, so two types sharing a name would fail
        // here.
        EXPECT_EQ(engine.ActionTypeFromName(name), type) << name;
    }
    EXPECT_EQ(notes, "");
    EXPECT_EQ(engine.ActionTypeToName(atCopyFileOrDir), "COPY_FILEORDIR");
    EXPECT_EQ(engine.ActionTypeToName(atSimulateMouse), "SIMULATE_MOUSE");
}

TEST_F(ActionTypes, UncoveredTypesAndNamesGiveNeutralResultsAndANote)
{
    EXPECT_EQ(engine.ActionTypeToName(23), "UNKNOWN");
    // Name lookup is case-sensitive, and "UNKNOWN" itself is not accepted; each miss returns 0 and
    // leaves a note.
    EXPECT_EQ(engine.ActionTypeFromName("open_url"), 0);
    EXPECT_EQ(engine.ActionTypeFromName("UNKNOWN"), 0);
    EXPECT_EQ(engine.GetActionDescription(27), "");
    // Type 0 gets a fallback layout (no path checks, one part, all kinds 0) along with a note.
    const THotKeyActionParamLayout layout = engine.GetActionParamLayout(0);
    EXPECT_FALSE(engine.CheckActionSyntax(-1, "x"));
    // The note codes show which call refused which value: 102 from ActionTypeToName, 104 from
    // ActionTypeFromName, 103 from GetActionDescription, 10X from GetActionParamLayout and 101
    // from CheckActionSyntax.
    EXPECT_EQ(notes, "ERROR HKA102-23;ERROR HKA104-open_url;ERROR HKA104-UNKNOWN;"
                     "ERROR HKA103-27;ERROR HKA10X-0;ERROR HKA101--1;");
    EXPECT_FALSE(layout.CheckPaths);
    EXPECT_EQ(layout.PartCount, 1);
    EXPECT_EQ(layout.PartKind1 + layout.PartKind2 + layout.PartKind3, 0);
}

TEST_F(ActionTypes, DescriptionsFollowTheTextRecordAndListOnlyEditorTypes)
{
    EXPECT_EQ(engine.GetActionDescription(atCopyFileOrDir), "Copy File or Folder");
    EXPECT_EQ(engine.GetActionDescription(atSimulateMouse), "Simulate Mouse");
    const THotKeyActionDescriptionRecArr list = engine.GetActionDescriptions();
    // The list holds only IDs 1 to 22, in ID order, so an entry's index is its ID minus one.
    ASSERT_EQ(list.size(), 22u);
    for (size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(list[i].ID, static_cast<int32_t>(i) + 1);
    EXPECT_EQ(list[21].Name, "WAIT");
    EXPECT_EQ(list[21].Description, "Wait");
    // Descriptions are read from Texts on every call, so changing StrWait changes the next list.
    engine.Texts.StrWait = "Warten";
    EXPECT_EQ(engine.GetActionDescriptions()[21].Description, "Warten");
}

struct LayoutCase
{
    int32_t Type;
    bool CheckPaths;
    int32_t PartCount, Kind1, Kind2, Kind3;
};

TEST_F(ActionTypes, ParameterLayouts)
{
    // PartCount matches the number of " > " parts the syntax rows require: one for open, two for
    // copy, three for a text file and none for paste. CheckPaths is false for clipboard text,
    // paste, open URL and keyboard, but true for download, whose second part is a folder.
    const LayoutCase cases[] = {
        {atOpenFileOrDir, true, 1, 3, 0, 0},     {atCopyFileOrDir, true, 2, 3, 2, 0},
        {atRenameFileOrDir, true, 2, 3, 4, 0},   {atPrint, true, 2, 3, 6, 0},
        {atDeleteDirContent, true, 1, 2, 0, 0},  {atMoveDirContent, true, 2, 2, 2, 0},
        {atCreateDir, true, 2, 2, 4, 0},         {atCreateTextFile, true, 3, 2, 4, 4},
        {atClipboardText, false, 1, 4, 0, 0},    {atClipboardPaste, false, 0, 0, 0, 0},
        {atOpenURL, false, 1, 5, 0, 0},          {atDownloadURL, true, 2, 5, 2, 0},
        {atSimulateKeyboard, false, 1, 4, 0, 0},
    };
    for (const LayoutCase &c : cases) {
        const THotKeyActionParamLayout l = engine.GetActionParamLayout(c.Type);
        EXPECT_EQ(l.CheckPaths, c.CheckPaths) << c.Type;
        EXPECT_EQ(l.PartCount, c.PartCount) << c.Type;
        EXPECT_EQ(l.PartKind1, c.Kind1) << c.Type;
        EXPECT_EQ(l.PartKind2, c.Kind2) << c.Type;
        EXPECT_EQ(l.PartKind3, c.Kind3) << c.Type;
    }
    EXPECT_EQ(notes, "");
}

struct SyntaxCase
{
    const char *Tag;
    int32_t Type;
    const char *Param;
    bool Valid;
};

class Syntax : public ActionTypes, public ::testing::WithParamInterface<SyntaxCase>
{
};

TEST_P(Syntax, Check)
{
    // A valid parameter must also pass without a note, so a type that fell into the unknown branch
    // fails here even when the boolean happens to match.
    EXPECT_EQ(engine.CheckActionSyntax(GetParam().Type, GetParam().Param), GetParam().Valid);
    EXPECT_EQ(notes, "");
}

// Parts are split at the first " > " with a blank on each side, so everything after it, more
// separators included, belongs to the target. Required parts fail when they are empty or blank
// after the split, but open only needs a non-empty text, since three blanks pass. A text file's
// third part may be empty, and "/dir > > x" fails because both separators would need the same
// blank. Paste accepts anything. Wait accepts any signed integer that fits 32 bits, so -5 passes
// while a unit or 99999999999 fails.
const SyntaxCase kSyntaxCases[] = {
    {"OpenFile", atOpenFileOrDir, "/data/a.txt", true},
    {"OpenEmpty", atOpenFileOrDir, "", false},
    {"OpenBlanksOnly", atOpenFileOrDir, "   ", true},
    {"Copy", atCopyFileOrDir, "/a > /b", true},
    {"CopySeparatorWithoutBlank", atCopyFileOrDir, "/a >/b", false},
    {"CopyNoTarget", atCopyFileOrDir, "/a > ", false},
    {"CopyNoSource", atCopyFileOrDir, " > /b", false},
    {"CopySplitsAtTheFirstSeparator", atCopyFileOrDir, "/a > x > y > z", true},
    {"CopySourcesJoinedByBar", atCopyFileOrDir, "/a|/b|%TARGETDIR_FILES% > /c", true},
    {"Move", atMoveFileOrDir, "/a > /b", true},
    {"MoveNoSeparator", atMoveFileOrDir, "/a", false},
    {"Rename", atRenameFileOrDir, "/a.txt > b.txt", true},
    {"RenameBlankTarget", atRenameFileOrDir, "/a.txt > \t ", false},
    {"Delete", atDeleteFileOrDir, "/a", true},
    {"DeleteEmpty", atDeleteFileOrDir, "", false},
    {"Print", atPrint, "/a.pdf > Office Printer", true},
    {"PrintNoPrinter", atPrint, "/a.pdf", false},
    {"OpenContent", atOpenDirContent, "/dir", true},
    {"CopyContent", atCopyDirContent, "/dir > /other", true},
    {"MoveContentNoTarget", atMoveDirContent, "/dir > ", false},
    {"DeleteContent", atDeleteDirContent, "/dir", true},
    {"CreateDir", atCreateDir, "/dir > new", true},
    {"CreateDirNoName", atCreateDir, "/dir", false},
    {"TextFileEmptyText", atCreateTextFile, "/dir > note.txt > ", true},
    {"TextFileWithText", atCreateTextFile, "/dir > note.txt > hello > world", true},
    {"TextFileOneSeparator", atCreateTextFile, "/dir > note.txt", false},
    {"TextFileNoFolder", atCreateTextFile, " > note.txt > x", false},
    {"TextFileBlankName", atCreateTextFile, "/dir >   > x", false},
    {"TextFileSharedBlank", atCreateTextFile, "/dir > > x", false},
    {"ClipboardCopy", atClipboardCopyFileOrDir, "/a", true},
    {"ClipboardCut", atClipboardMoveFileOrDir, "/a", true},
    {"ClipboardCopyContent", atClipboardCopyDirContent, "/dir", true},
    {"ClipboardCutContentEmpty", atClipboardMoveDirContent, "", false},
    {"ClipboardText", atClipboardText, "multi\r\nline", true},
    {"PasteEmpty", atClipboardPaste, "", true},
    {"PasteAnything", atClipboardPaste, " > ", true},
    {"Url", atOpenURL, "http://example.org", true},
    {"UrlEmpty", atOpenURL, "", false},
    {"Download", atDownloadURL, "http://example.org/a.pdf => b.pdf > /dir", true},
    {"DownloadNoFolder", atDownloadURL, "http://example.org/a.pdf", false},
    {"Program", atRunProgram, "gedit", true},
    {"ProgramEmptyArguments", atRunProgram, "gedit > ", true},
    {"ProgramWithArguments", atRunProgram, "gedit > /a.txt", true},
    {"ProgramMissing", atRunProgram, " > file.txt", false},
    {"ProgramEmpty", atRunProgram, "", false},
    {"Wait", atWait, "1500", true},
    {"WaitNegative", atWait, "-5", true},
    {"WaitWithUnit", atWait, "15 s", false},
    {"WaitEmpty", atWait, "", false},
    {"WaitTooLarge", atWait, "99999999999", false},
    {"InsertText", atInsertText, "hello", true},
    {"Keyboard", atSimulateKeyboard, "CTRL-A|CTRL-C", true},
    {"MouseEmpty", atSimulateMouse, "", false},
};

// Tags become test names, so each must be unique and a valid identifier.
INSTANTIATE_TEST_SUITE_P(ActionTypes, Syntax, ::testing::ValuesIn(kSyntaxCases),
                         [](const auto &info) { return std::string(info.param.Tag); });

} // namespace
