// What a person does to the HotKey files beside the running program, then a change made in it:
// the files keep what the person wrote, and what cannot be done is told.
#include "app/ProgramTexts.h"
#include "app/u_modaldialogs.h"
#include "app/u_prog.h"
#include "engine/QRLHotKeyActionsSpr.h"
#include "framework/QORProgObj.h"
#include "lang/SprResGlobal.h"

#include "ProgramStartFixture.h"

#include "../common/RowPrinter.h"
#include "../common/WaitUntil.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include <QLineEdit>
#include <QPushButton>

namespace zarnic {
namespace {

namespace fs = std::filesystem;
using zarnic::testing::PrintTo;

using testing::Holds;
using testing::ReadWholeFile;

// Only the first match is replaced, and a text without AOld comes back unchanged; e.g.
// replaced("a=Idle one\r\nb=Idle one", "Idle one", "X") gives "a=X\r\nb=Idle one". AText is taken
// by value, so the caller's string is left as it was.
std::string replaced(std::string AText, const std::string &AOld, const std::string &ANew)
{
    const size_t at = AText.find(AOld);
    return at == std::string::npos ? AText : AText.replace(at, AOld.size(), ANew);
}

void writeFile(const std::string &AFile, const std::string &ABytes)
{
    // Binary mode keeps the "\r\n" endings and the zero bytes of the UTF-16 row as given, and
    // trunc rewrites the existing file in place. The temporary stream is closed and flushed at the
    // end of this statement, so the file is complete before settle() begins waiting.
    std::ofstream(AFile, std::ios::binary | std::ios::trunc) << ABytes;
}

// The start's HotKeys in hotkeys.znhk: "Copy things" (Ctrl+Shift+F5, three lists), "Write a
// note" (Ctrl+Shift+F6) and "Idle one" (Ctrl+F7).
class HandWrittenFiles : public testing::ProgramStart
{
protected:
    // Runs once, before any SetUp, so the SetLanguage calls in SetUp go through
    // AppendProgramTexts.
    static void SetUpTestSuite() { LanguageChangeCallback = AppendProgramTexts; }

    void SetUp() override
    {
        // The base SetUp must come first: folder is built from home.
        ProgramStart::SetUp();
        folder = home + "/data/Morvane/Zarnic";
        file = folder + "/hotkeys.znhk";
        start();
        // The global texts and the program are set to the same language, so texts such as
        // GlobalText(177) match what the program puts in its boxes.
        SetLanguage(0);
        prog->SetLanguage(0);
        // Error boxes are collected instead of shown, so no modal box stops the test. Each text
        // ends with "\n;\n", checks search the whole string with Holds, and an empty string means
        // no box came.
        prog->HotKeyActions().errorBox = [this](const std::string &, const std::string &AText) {
            boxes += AText + "\n;\n";
        };
        // Read after start(), so it holds the file as the program has it; the rows build their
        // edits and expectations from it.
        original = ReadWholeFile(file);
    }
    void TearDown() override
    {
        // Rows may take write permission away from the folder, and that can stop the base TearDown
        // from removing what is inside, so it is given back first.
        fs::permissions(folder, fs::perms::owner_all);
        ProgramStart::TearDown();
    }

public:
    using ProgramStart::indexOf;
    using ProgramStart::prog;
    // As a text editor saves: the file rewritten in place; then the program reads it again.
    void byHand(const std::string &AFile, const std::string &ABytes)
    {
        writeFile(AFile, ABytes);
        settle();
    }
    void settle()
    {
        // The wait ends once HotKeyFilesChangedOutside() is false, which means the program has
        // taken in the outside edit before the row goes on.
        ASSERT_TRUE(testing::WaitUntil(
            [this] { return !prog->HotKeyActions().HotKeyFilesChangedOutside(); }));
    }
    // Through the HotKey editor, OK at once.
    void renameHere(const std::string &AName, const std::string &ANewName)
    {
        // Replaces the modal run of the editor. It fills in the name, clicks save and hands the
        // dialog's result to EditHotKey as exec would. ANewName is captured by value because the
        // lambda is called after renameHere's frame could be gone.
        prog->execDialog = [ANewName](QDialog &ADialog) {
            auto &editor = static_cast<THotKeyEditorDialog &>(ADialog);
            editor.ed_name->setText(QString::fromStdString(ANewName));
            editor.bt_save->click();
            return ADialog.result();
        };
        const int32_t index = indexOf(AName);
        // indexOf gives a negative value for an unknown name; the assert stops before EditHotKey
        // gets that index.
        ASSERT_GE(index, 0) << AName;
        prog->EditHotKey(index);
    }
    void readOnly(const std::string &APath, bool AOn)
    {
        // Only the owner's write bit changes: it is removed when AOn is true and added back when
        // it is false.
        fs::permissions(APath, fs::perms::owner_write,
                        AOn ? fs::perm_options::remove : fs::perm_options::add);
    }

    // folder, file and original are set in SetUp; boxes collects error box texts.
    std::string folder, file, original, boxes;
};

struct HandRow
{
    // Becomes the test's name suffix through the name generator at the end of the instantiation.
    const char *tag;
    std::function<void(HandWrittenFiles &)> outside;
    std::function<void(HandWrittenFiles &)> here;
    std::function<void(HandWrittenFiles &)> check;
};

class HandWrittenThenAChangeHere : public HandWrittenFiles,
                                   public ::testing::WithParamInterface<HandRow>
{
};

TEST_P(HandWrittenThenAChangeHere, KeepWhatThePersonWrote)
{
    // The steps run in this order. Every outside step that writes goes through byHand and waits
    // for the reread, so the change made here lands on the program's view of the hand edit.
    GetParam().outside(*this);
    GetParam().here(*this);
    GetParam().check(*this);
}

// The leading slash is there because each name is appended to folder; this one has a space in it.
const std::string kCopy = "/hotkeys copy.znhk";
const std::string kOther = "/other.znhk";

INSTANTIATE_TEST_SUITE_P(
    Table, HandWrittenThenAChangeHere,
    ::testing::Values(
        HandRow{"copyOfTheFile",
                [](HandWrittenFiles &t) { t.byHand(t.folder + kCopy, t.original); },
                [](HandWrittenFiles &t) { t.renameHere("Idle one", "Idle renamed"); },
                [](HandWrittenFiles &t) {
                    // The copy is read first, as at a start, and holds the HotKeys now.
                    EXPECT_EQ(ReadWholeFile(t.folder + kCopy),
                              replaced(t.original, "name=Idle one", "name=Idle renamed"));
                    // The original file is left exactly as it was. Its HotKeys clash with the
                    // copy's, and the box names the original file and the first HotKey on a taken
                    // combination.
                    EXPECT_EQ(ReadWholeFile(t.file), t.original);
                    EXPECT_TRUE(Holds(t.boxes, "\"Copy things\" in the file \"" + t.file +
                                                   "\" has the same key combination"))
                        << t.boxes;
                }},
        HandRow{"secondFileOnATakenCombination",
                [](HandWrittenFiles &t) {
                    // This key combination is already used by "Copy things" in hotkeys.znhk, so
                    // the second file clashes with it.
                    t.byHand(t.folder + kOther, "[CTRLSHIFT-F5]\r\nname=Mine\r\n");
                },
                [](HandWrittenFiles &t) { t.renameHere("Idle one", "Idle renamed"); },
                [](HandWrittenFiles &t) {
                    EXPECT_EQ(ReadWholeFile(t.file),
                              replaced(t.original, "name=Idle one", "name=Idle renamed"));
                    // The rename saves only hotkeys.znhk; the other file keeps its bytes, and a
                    // box names its HotKey "Mine".
                    EXPECT_EQ(ReadWholeFile(t.folder + kOther), "[CTRLSHIFT-F5]\r\nname=Mine\r\n");
                    EXPECT_TRUE(Holds(t.boxes, "\"Mine\" in the file")) << t.boxes;
                }},
        HandRow{"headerTwice",
                [](HandWrittenFiles &t) {
                    // Adds a second [CTRLSHIFT-F5] section and a list section under the same
                    // header to the main file.
                    t.byHand(t.file, t.original + "[CTRLSHIFT-F5]\r\nname=Alpha two\r\n"
                                                  "[CTRLSHIFT-F5|AL1]\r\nname=Other\r\n");
                },
                [](HandWrittenFiles &t) { t.renameHere("Idle one", "Idle renamed"); },
                [](HandWrittenFiles &t) {
                    // Both duplicate sections come back as written, after the renamed file, and
                    // the box names "Alpha two".
                    EXPECT_EQ(ReadWholeFile(t.file),
                              replaced(t.original, "name=Idle one", "name=Idle renamed") +
                                  "[CTRLSHIFT-F5]\r\nname=Alpha two\r\n"
                                  "[CTRLSHIFT-F5|AL1]\r\nname=Other\r\n");
                    EXPECT_TRUE(Holds(t.boxes, "\"Alpha two\"")) << t.boxes;
                }},
        HandRow{"lineRemoved",
                [](HandWrittenFiles &t) {
                    // The person removes one action line of a list belonging to "Copy things".
                    t.byHand(t.file, replaced(t.original,
                                              "actions|1=OPEN_URL|0|http://example.org/\r\n", ""));
                },
                [](HandWrittenFiles &t) { t.renameHere("Copy things", "Copy renamed"); },
                [](HandWrittenFiles &t) {
                    const std::string now = ReadWholeFile(t.file);
                    // After the rename is saved, the WAIT line is still followed straight by the
                    // AL2 header, so the removed line stayed out; no box is expected.
                    EXPECT_TRUE(Holds(now, "actions|1=WAIT|A|1500\r\n[CTRLSHIFT-F5|AL2]")) << now;
                    EXPECT_TRUE(t.boxes.empty()) << t.boxes;
                }},
        HandRow{"readOnlyFile", [](HandWrittenFiles &t) { t.readOnly(t.file, true); },
                [](HandWrittenFiles &t) { t.renameHere("Idle one", "Idle renamed"); },
                [](HandWrittenFiles &t) {
                    // The rename cannot be written; the file is unchanged and the box names the
                    // file and GlobalText(177).
                    EXPECT_EQ(ReadWholeFile(t.file), t.original);
                    EXPECT_TRUE(Holds(t.boxes, t.file) && Holds(t.boxes, GlobalText(177)))
                        << t.boxes;
                }},
        HandRow{"readOnlyFolderThenAnOutsideEdit",
                [](HandWrittenFiles &t) { t.readOnly(t.folder, true); },
                [](HandWrittenFiles &t) {
                    // Both renames are made while the folder cannot be written.
                    t.renameHere("Idle one", "Idle renamed");
                    t.renameHere("Write a note", "Note renamed");
                    t.readOnly(t.folder, false);
                    // Write permission comes back first, and then the hand edit, whose reread
                    // settle() waits for.
                    t.byHand(t.file, t.original + "[CTRL-F9]\r\nname=By hand\r\n");
                },
                [](HandWrittenFiles &t) {
                    const std::string now = ReadWholeFile(t.file);
                    // Neither side is lost: the saved file holds both renames and the hand edit,
                    // and the program's list holds both the rename and the hand-added HotKey.
                    EXPECT_TRUE(Holds(now, "name=Idle renamed") &&
                                Holds(now, "name=Note renamed") && Holds(now, "name=By hand"))
                        << now;
                    EXPECT_GE(t.indexOf("Note renamed"), 0);
                    EXPECT_GE(t.indexOf("By hand"), 0);
                }},
        HandRow{"lastHotKeyDeletedBesideASectionOfTheirOwn",
                [](HandWrittenFiles &t) {
                    // The file is left with a single HotKey and a [notes] section that is not a
                    // HotKey.
                    t.byHand(t.file, "[CTRL-F7]\r\nname=Idle one\r\n[notes]\r\nmine=1\r\n");
                },
                [](HandWrittenFiles &t) {
                    t.prog->HotKeyActions().DeleteHotKey(t.indexOf("Idle one"));
                },
                [](HandWrittenFiles &t) {
                    // Deleting that HotKey keeps the file and the person's section byte for byte.
                    EXPECT_EQ(ReadWholeFile(t.file), "[notes]\r\nmine=1\r\n");
                }},
        HandRow{"utf16File",
                [](HandWrittenFiles &t) {
                    // FF FE followed by each byte and a zero byte gives the text as UTF-16LE when
                    // every byte of original is below 0x80.
                    std::string utf16 = "\xFF\xFE";
                    for (const char c : t.original)
                        utf16 += std::string{c, '\0'};
                    t.byHand(t.file, utf16);
                },
                [](HandWrittenFiles &t) {
                    // With this on, AddHotKey saves at once, so the write to the UTF-16 file
                    // happens inside this step.
                    t.prog->HotKeyActions().AutoSaveAfterUpdate = true;
                    t.prog->HotKeyActions().AddHotKey(2, 'N', "New here", false, 2, t.folder);
                },
                [](HandWrittenFiles &t) {
                    // The length 4 is needed because the literal holds a zero byte, where a plain
                    // char-pointer constructor would stop. The file still starts with the FF FE
                    // mark and "[" in UTF-16.
                    EXPECT_EQ(ReadWholeFile(t.file).substr(0, 4), std::string("\xFF\xFE[\0", 4));
                    // The box has to name both the file and "UTF-16".
                    EXPECT_TRUE(Holds(t.boxes, t.file) && Holds(t.boxes, "UTF-16")) << t.boxes;
                }},
        HandRow{"comments",
                [](HandWrittenFiles &t) {
                    // Three comment lines: one at the top, one inside a section after its name
                    // line, and one between sections.
                    std::string f = "# my HotKeys\r\n" + t.original;
                    f = replaced(f, "name=Copy things\r\n", "name=Copy things\r\n# inside\r\n");
                    f = replaced(f, "[CTRL-F7]", "; between\r\n[CTRL-F7]");
                    t.byHand(t.file, f);
                },
                [](HandWrittenFiles &t) { t.renameHere("Copy things", "Copy renamed"); },
                [](HandWrittenFiles &t) {
                    // The expected file gets the same three comments in the same places, with only
                    // the name changed.
                    std::string f = "# my HotKeys\r\n" + t.original;
                    f = replaced(f, "name=Copy things\r\n", "name=Copy renamed\r\n# inside\r\n");
                    f = replaced(f, "[CTRL-F7]", "; between\r\n[CTRL-F7]");
                    EXPECT_EQ(ReadWholeFile(t.file), f);
                }}),
    [](const ::testing::TestParamInfo<HandRow> &info) { return std::string(info.param.tag); });

} // namespace
} // namespace zarnic
