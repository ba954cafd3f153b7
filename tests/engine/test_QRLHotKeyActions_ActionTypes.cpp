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
    for (int32_t type = 1; type <= 26; ++type) {
        if (type == 23)
            continue;
        const std::string name = engine.ActionTypeToName(type);
        EXPECT_NE(name, "UNKNOWN") << type;
        EXPECT_EQ(engine.ActionTypeFromName(name), type) << name;
    }
    EXPECT_EQ(notes, "");
    EXPECT_EQ(engine.ActionTypeToName(2), "COPY_FILEORDIR");
    EXPECT_EQ(engine.ActionTypeToName(26), "SIMULATE_MOUSE");
}

TEST_F(ActionTypes, UncoveredTypesAndNamesGiveNeutralResultsAndANote)
{
    EXPECT_EQ(engine.ActionTypeToName(23), "UNKNOWN");
    EXPECT_EQ(engine.ActionTypeFromName("open_url"), 0);
    EXPECT_EQ(engine.ActionTypeFromName("UNKNOWN"), 0);
    EXPECT_EQ(engine.GetActionDescription(27), "");
    const THotKeyActionParamLayout layout = engine.GetActionParamLayout(0);
    EXPECT_FALSE(engine.CheckActionSyntax(-1, "x"));
    EXPECT_EQ(notes, "ERROR HKA102-23;ERROR HKA104-open_url;ERROR HKA104-UNKNOWN;"
                     "ERROR HKA103-27;ERROR HKA10X-0;ERROR HKA101--1;");
    EXPECT_FALSE(layout.CheckPaths);
    EXPECT_EQ(layout.PartCount, 1);
    EXPECT_EQ(layout.PartKind1 + layout.PartKind2 + layout.PartKind3, 0);
}

TEST_F(ActionTypes, DescriptionsFollowTheTextRecordAndListOnlyEditorTypes)
{
    EXPECT_EQ(engine.GetActionDescription(2), "Copy File or Folder");
    EXPECT_EQ(engine.GetActionDescription(26), "Simulate Mouse");
    const THotKeyActionDescriptionRecArr list = engine.GetActionDescriptions();
    ASSERT_EQ(list.size(), 22u);
    for (size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(list[i].ID, static_cast<int32_t>(i) + 1);
    EXPECT_EQ(list[21].Name, "WAIT");
    EXPECT_EQ(list[21].Description, "Wait");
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
    const LayoutCase cases[] = {
        {1, true, 1, 3, 0, 0},   {2, true, 2, 3, 2, 0},   {4, true, 2, 3, 4, 0},
        {6, true, 2, 3, 6, 0},   {10, true, 1, 2, 0, 0},  {9, true, 2, 2, 2, 0},
        {11, true, 2, 2, 4, 0},  {12, true, 3, 2, 4, 4},  {17, false, 1, 4, 0, 0},
        {18, false, 0, 0, 0, 0}, {19, false, 1, 5, 0, 0}, {20, true, 2, 5, 2, 0},
        {25, false, 1, 4, 0, 0},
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
    EXPECT_EQ(engine.CheckActionSyntax(GetParam().Type, GetParam().Param), GetParam().Valid);
    EXPECT_EQ(notes, "");
}

const SyntaxCase kSyntaxCases[] = {
    {"OpenFile", 1, "/data/a.txt", true},
    {"OpenEmpty", 1, "", false},
    {"OpenBlanksOnly", 1, "   ", true},
    {"Copy", 2, "/a > /b", true},
    {"CopySeparatorWithoutBlank", 2, "/a >/b", false},
    {"CopyNoTarget", 2, "/a > ", false},
    {"CopyNoSource", 2, " > /b", false},
    {"CopySplitsAtTheFirstSeparator", 2, "/a > x > y > z", true},
    {"CopySourcesJoinedByBar", 2, "/a|/b|%TARGETDIR_FILES% > /c", true},
    {"Move", 3, "/a > /b", true},
    {"MoveNoSeparator", 3, "/a", false},
    {"Rename", 4, "/a.txt > b.txt", true},
    {"RenameBlankTarget", 4, "/a.txt > \t ", false},
    {"Delete", 5, "/a", true},
    {"DeleteEmpty", 5, "", false},
    {"Print", 6, "/a.pdf > Office Printer", true},
    {"PrintNoPrinter", 6, "/a.pdf", false},
    {"OpenContent", 7, "/dir", true},
    {"CopyContent", 8, "/dir > /other", true},
    {"MoveContentNoTarget", 9, "/dir > ", false},
    {"DeleteContent", 10, "/dir", true},
    {"CreateDir", 11, "/dir > new", true},
    {"CreateDirNoName", 11, "/dir", false},
    {"TextFileEmptyText", 12, "/dir > note.txt > ", true},
    {"TextFileWithText", 12, "/dir > note.txt > hello > world", true},
    {"TextFileOneSeparator", 12, "/dir > note.txt", false},
    {"TextFileNoFolder", 12, " > note.txt > x", false},
    {"TextFileBlankName", 12, "/dir >   > x", false},
    {"TextFileSharedBlank", 12, "/dir > > x", false},
    {"ClipboardCopy", 13, "/a", true},
    {"ClipboardCut", 14, "/a", true},
    {"ClipboardCopyContent", 15, "/dir", true},
    {"ClipboardCutContentEmpty", 16, "", false},
    {"ClipboardText", 17, "multi\r\nline", true},
    {"PasteEmpty", 18, "", true},
    {"PasteAnything", 18, " > ", true},
    {"Url", 19, "http://example.org", true},
    {"UrlEmpty", 19, "", false},
    {"Download", 20, "http://example.org/a.pdf => b.pdf > /dir", true},
    {"DownloadNoFolder", 20, "http://example.org/a.pdf", false},
    {"Program", 21, "gedit", true},
    {"ProgramEmptyArguments", 21, "gedit > ", true},
    {"ProgramWithArguments", 21, "gedit > /a.txt", true},
    {"ProgramMissing", 21, " > file.txt", false},
    {"ProgramEmpty", 21, "", false},
    {"Wait", 22, "1500", true},
    {"WaitNegative", 22, "-5", true},
    {"WaitWithUnit", 22, "15 s", false},
    {"WaitEmpty", 22, "", false},
    {"WaitTooLarge", 22, "99999999999", false},
    {"InsertText", 24, "hello", true},
    {"Keyboard", 25, "CTRL-A|CTRL-C", true},
    {"MouseEmpty", 26, "", false},
};

INSTANTIATE_TEST_SUITE_P(ActionTypes, Syntax, ::testing::ValuesIn(kSyntaxCases),
                         [](const auto &info) { return std::string(info.param.Tag); });

} // namespace
