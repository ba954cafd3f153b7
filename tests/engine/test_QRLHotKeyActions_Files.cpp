/*
 * Tests how THotKeyActionsObj reads and writes HotKey files and action-list files. It covers
 * parsing sections and action lines, saving in place so that hand-written lines survive, backups
 * and file names per storage type, and loads and reloads from storage folders. It also covers
 * outside edits, background reloads, refused saves held on disk, and a program end during a load.
 * The HotKeyFiles fixture gives each test a fresh folder and sets the extensions. Its box
 * callbacks append to the notes and errors strings, so a test compares everything told as one
 * string. Most tests load bytes, change the engine through its public methods and compare the
 * bytes on disk. Some swap in the readHotKeyFileText or beforeReplacingHotKeyFile hooks to count
 * reads or to write into a file while a save runs.
 */
#include "engine/QRLHotKeyActions.h"

#include "../common/HeldReads.h"
#include "../common/RecordingHotKeyObj.h"
#include "../common/RowPrinter.h"
#include "../common/WaitUntil.h"
#include "FileBytes.h"
#include "base/ProgramEnd.h"
#include "docs/QRLTextFiles.h"
#include "engine/StorageFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <utility>

#include <QCoreApplication>
#include <QTimer>

#include <sys/wait.h>
#include <unistd.h>

using namespace zarnic;
using namespace zarnic::QRLHotKeyActions;
using zarnic::testing::FixedKeyboardLayout;
using zarnic::testing::RecordingHotKeyObj;

namespace {

using zarnic::testing::PrintTo;

namespace fs = std::filesystem;

// Modifier bits as the engine stores them in VKMod; combined by OR, so Ctrl+Alt is kCtrl | kAlt =
// 3. The shared-combination test adds 4 for the SHIFT in a CTRLSHIFT header, and described()
// prints Ctrl alone as the 2 in "@2,65".
constexpr int32_t kCtrl = 2, kAlt = 1;
// The key code the fixtures write as F5; the reload-identity test finds a header rewritten to
// CTRL-F6 under kF5 + 1.
constexpr int32_t kF5 = 0x74;
// The text that ends every error box about a change kept until a save works; expected boxes append
// it before their closing ";".
const std::string &kHeld = zarnic::testing::kKeptUntilSaved;

using zarnic::testing::readBytes;
using zarnic::testing::writeBytes;
using namespace std::string_literals;

// Base fixture for most tests here: a throwaway folder, an engine wired to a recording HotKey
// object and a fixed layout, and strings that collect what the engine tells.
class HotKeyFiles : public ::testing::Test
{
protected:
    HotKeyFiles()
    {
        // A new folder per test, removed by the destructor, so no test sees files left by another.
        dir = zarnic::testing::freshTestFolder("zarnic_hkfiles_");
        // Extensions are given without a dot; the file-name cases below ("/data/hotkeys.znhk",
        // "/data/.znhk") show the engine adds it.
        engine.SetFileExtensionHotKeys("znhk");
        engine.SetFileExtensionActionLists("znal");
        // Notes and errors are joined with ";" after each box, so one string equality checks both
        // the text and the number of boxes; an error box adds "caption|" in front.
        engine.stringBox = [this](const std::string &text) { notes += text + ";"; };
        engine.errorBox = [this](const std::string &caption, const std::string &text) {
            errors += caption + "|" + text + ";";
        };
        // Expected boxes below are spelled with these two texts, so they must be set before any
        // save can fail.
        engine.Texts.StrError = "Error";
        engine.Texts.StrFileNotCreated = "This file could not be created:";
        // The edits here stand for ones made a while ago: a save need not wait for them.
        engine.StillMs = 0;
        // As the program does: a held change is kept on disk, and its box says so.
        engine.HeldChangesFolder = (dir / "heldchanges").string();
    }
    // RefusedSaves gives the store folder its write right back in its own destructor, which runs
    // before this one, so remove_all can delete everything.
    ~HotKeyFiles() override { fs::remove_all(dir); }

    // Copies a named fixture into place, making its folders first. overwrite_existing lets a
    // target be replaced, and the returned string is what the engine's file methods take.
    std::string copyFixture(const std::string &name, const fs::path &target)
    {
        fs::create_directories(target.parent_path());
        fs::copy_file(fs::path(ZARNIC_FIXTURES_DIR) / name, target,
                      fs::copy_options::overwrite_existing);
        return target.string();
    }
    // Saves the file with the first HotKey renamed, then as it was loaded.
    void saveChangedAndBack(const std::string &file)
    {
        const std::string name = engine.HotKeys[0].Name;
        engine.HotKeys[0].Name = name + " for a moment";
        // A save with nothing to put in leaves the file alone (AReadOnlyFileIsNotReplaced shows
        // it), so the detour through another name forces two real writes. The second write must
        // then restore the loaded bytes exactly. Needs at least one HotKey loaded.
        ASSERT_TRUE(engine.SaveHotKeyFile(file));
        ASSERT_NE(readBytes(file).find(name + " for a moment"), std::string::npos);
        engine.HotKeys[0].Name = name;
        ASSERT_TRUE(engine.SaveHotKeyFile(file));
    }
    // One "Name(Parent,count);" per list of HotKey h. Parent is the index of the parent list or -1
    // for a top list; for example "Sub list(0,2)" hangs under list 0 and holds two actions.
    std::string lists(int32_t h) const
    {
        std::string out;
        for (const THotKeyActionListRec &list : engine.HotKeys[h].ActionLists)
            out += list.Name + "(" + std::to_string(list.Parent) + "," +
                   std::to_string(list.Actions.size()) + ");";
        return out;
    }

    // engine is declared after hotKeyObj and layout, so members initialise in that order and the
    // engine gets references to objects already built; it is also destroyed first.
    fs::path dir;
    std::string notes, errors;
    RecordingHotKeyObj hotKeyObj;
    FixedKeyboardLayout layout;
    THotKeyActionsObj engine{hotKeyObj, layout};
};

// Loads a fixture with nested lists, checks every field read, then proves a save writes the same
// bytes back.
TEST_F(HotKeyFiles, FixtureLoadsAndSavesToIdenticalBytes)
{
    const std::string file = copyFixture("nested_lists.znhk", dir / "nested_lists.znhk");
    ASSERT_TRUE(engine.LoadHotKeyFile(file));
    ASSERT_EQ(engine.Count(), 2);
    const THotKeyRec &first = engine.HotKeys[0];
    EXPECT_EQ(first.Name, "Copy things");
    EXPECT_EQ(first.VKMod, kCtrl | kAlt);
    EXPECT_EQ(first.VKKey, kF5);
    EXPECT_EQ(first.HotKeyType, hktMultipleSF);
    EXPECT_TRUE(first.Active);
    EXPECT_EQ(first.FileName, file);
    // StorageFolder is the folder of the file with a trailing "/".
    EXPECT_EQ(first.StorageFolder, dir.string() + "/");
    // Parents are list indexes: Deeper hangs under Sub list (index 1), which hangs under Documents
    // (index 0).
    EXPECT_EQ(lists(0), "Documents(-1,2);Sub list(0,2);Deeper(1,0);Second top(-1,2);");
    EXPECT_FALSE(first.ActionLists[1].Active);

    const THotKeyActionRec &copy = first.ActionLists[0].Actions[0];
    EXPECT_EQ(copy.ActionType, atCopyFileOrDir);
    EXPECT_TRUE(copy.Active);
    // FileFolderExists is 0 to 3. The round-trip tests write 1 as FEO, 2 as FEI, 3 as FEC and 0 as
    // no flag.
    EXPECT_EQ(copy.FileFolderExists, 1);
    // The parameter is everything after the second bar, so bars inside it stay part of the text.
    EXPECT_EQ(copy.Param, "/home/u/a.txt|/home/u/b c.txt > /backup");
    const THotKeyActionRec &url = first.ActionLists[0].Actions[1];
    EXPECT_FALSE(url.Active);
    EXPECT_EQ(url.FileFolderExists, 0);
    EXPECT_EQ(url.Param, "http://example.org/?a=1|b=2");
    // The parameter holds a real CR LF, while the "\r" after "with" stays two characters;
    // ActionLinesRoundTripThroughClipboardText shows how each is escaped on disk.
    EXPECT_EQ(first.ActionLists[1].Actions[0].Param, "first line\r\nsecond line with \\r literal");
    EXPECT_EQ(first.ActionLists[3].Actions[0].FileFolderExists, 2);
    EXPECT_FALSE(first.ActionLists[3].Actions[1].Active);
    EXPECT_EQ(first.ActionLists[3].Actions[1].FileFolderExists, 3);
    EXPECT_EQ(engine.HotKeys[1].HotKeyType, hktOne);
    EXPECT_EQ(lists(1), "Default(-1,1);");

    const std::string before = readBytes(file);
    saveChangedAndBack(file);
    EXPECT_EQ(readBytes(file), before);
    // A well-formed file is read without a single note or box.
    EXPECT_EQ(notes + errors, "");
}

// A file from a newer version or a hand edit: what this version does not understand is
// named once and written back as it was.
TEST_F(HotKeyFiles, LinesAndKeysNotUnderstoodAreKeptByASave)
{
    // The fixture holds lines of a newer format: an unknown action name, keys and sections this
    // engine does not read.
    const std::string file = copyFixture("newer_version.znhk", dir / "newer_version.znhk");
    ASSERT_TRUE(engine.LoadHotKeyFile(file));
    ASSERT_EQ(engine.Count(), 1);
    const THotKeyActionListRec &list = engine.HotKeys[0].ActionLists[0];
    ASSERT_EQ(list.Actions.size(), 2u);
    EXPECT_EQ(list.Actions[1].ActionType, atWait);
    // The unknown action is named in a note together with the file it came from.
    EXPECT_NE(notes.find("SPEAK_TEXT"), std::string::npos) << notes;
    EXPECT_NE(notes.find(file), std::string::npos) << notes;

    const std::string before = readBytes(file);
    saveChangedAndBack(file);
    EXPECT_EQ(readBytes(file), before);

    // Sections this version does not know outlive the HotKey they stood beside.
    ASSERT_TRUE(engine.DeleteHotKey(0));
    ASSERT_TRUE(engine.SaveHotKeyFile(file));
    const std::string after = readBytes(file);
    // With the only HotKey deleted, the save keeps the file from the unknown section onward. The
    // bytes in front of it were the deleted HotKey's, so the result equals the loaded text cut at
    // "[SOMETHING-NEW]".
    EXPECT_EQ(after, before.substr(before.find("[SOMETHING-NEW]")));
}

// A list moved in the program takes along what this version does not understand.
TEST_F(HotKeyFiles, AMovedListKeepsWhatIsNotUnderstood)
{
    const std::string file = copyFixture("newer_version.znhk", dir / "newer_version.znhk");
    ASSERT_TRUE(engine.LoadHotKeyFile(file));
    // The new list goes in at index 1, after the loaded one.
    ASSERT_EQ(engine.AddActionList(0, "Second", true), 1);
    // Each pair names a list and its new parent (-1 for none), in the new order, as the parentGone
    // row below also shows. So the new list comes first and Documents becomes the second list,
    // written as AL2.
    ASSERT_TRUE(engine.RearrangeActionLists(0, 0, {{1, -1}, {0, -1}}));
    ASSERT_TRUE(engine.SaveHotKeyFile(file));
    const std::string saved = readBytes(file);
    // Each expected piece must appear as written: the moved list's header, renumbered, and the
    // lines it could not read, which travel with it.
    for (const char *kept : {"[CTRLALT-F5|AL2]\r\nname=Documents\r\n",
                             "actions|1=SPEAK_TEXT|A|Hello from a newer version\r\n",
                             "actions|3=broken line without bars\r\nschedule=daily\r\n"})
        EXPECT_NE(saved.find(kept), std::string::npos) << kept << "\n" << saved;
}

// Only [CTRL-C] becomes a HotKey: neither [general] nor [CTRL-B], which has no name line, is
// loaded. Within it, broken list sections and action lines are dropped or left loose, as traced
// below.
TEST_F(HotKeyFiles, SectionsThatAreNoHotKeysAndLaterParentsAreSkipped)
{
    const std::string file = (dir / "odd.znhk").string();
    writeBytes(file, "[general]\r\nname=not a HotKey\r\n"
                     "[CTRL-B]\r\nactive=1\r\n"
                     "[CTRL-C]\r\nname=C\r\ntype=ONE\r\n"
                     "[CTRL-C|AL1]\r\nname=child\r\nparent=AL2\r\n"
                     "[CTRL-C|AL2]\r\nname=late parent\r\nactive=x\r\n"
                     "[CTRL-C|ALx]\r\nname=no number\r\n"
                     "[CTRL-C|AL3]\r\nname=self\r\nparent=AL3\r\n"
                     "actions|0=NO_SUCH_ACTION|A|x\r\nactions|1=no bars\r\n"
                     "actions|2=WAIT| FEI - A |10\r\n");
    ASSERT_TRUE(engine.LoadHotKeyFile(file));
    ASSERT_EQ(engine.Count(), 1);
    // "type=ONE" does not match; TypeOneKeepsTheLastListSection reads "type=one" as hktOne. So
    // type values are case sensitive, and an unread value leaves hktMultiple.
    EXPECT_EQ(engine.HotKeys[0].HotKeyType, hktMultiple);
    // With no active key the HotKey reads as inactive.
    EXPECT_FALSE(engine.HotKeys[0].Active);
    // AL2 names a section that comes later and AL3 names itself, so both parents read as -1. "ALx"
    // has no number and gives no list, which leaves three lists.
    EXPECT_EQ(lists(0), "child(-1,0);late parent(-1,0);self(-1,1);");
    // "active=x" is no number, so the list keeps the active default of true.
    EXPECT_TRUE(engine.HotKeys[0].ActionLists[1].Active);
    const THotKeyActionRec &wait = engine.HotKeys[0].ActionLists[2].Actions[0];
    EXPECT_TRUE(wait.Active);
    EXPECT_EQ(wait.FileFolderExists, 2);
    // Each line not understood is named with its file.
    EXPECT_EQ(notes, "ERROR HKA104-NO_SUCH_ACTION\r\n" + file +
                         "\r\n[CTRL-C|AL3] NO_SUCH_ACTION|A|x;ERROR HKA104-no bars\r\n" + file +
                         "\r\n[CTRL-C|AL3] no bars;");
}

// List sections numbered as no save numbers them are told apart by their written text: a
// parent names exactly one of them, and the lines written into one go with its list at a save.
TEST_F(HotKeyFiles, ListSectionsNumberedByHandKeepTheirOwnNames)
{
    // AL1, AL01 and AL+1 may all read as number 1 but are three sections, and each parent line
    // resolves to the one spelled the same. A save renumbers them by position, and each comment
    // stays under the list it was written into.
    const std::string file = (dir / "numbered.znhk").string();
    writeBytes(file, "[CTRL-E]\r\nname=E\r\nactive=0\r\ntype=multiple\r\n"
                     "[CTRL-E|AL1]\r\nname=one\r\n"
                     "[CTRL-E|AL01]\r\nname=zero one\r\n# written into AL01\r\n"
                     "[CTRL-E|AL+1]\r\nname=plus one\r\n# written into AL+1\r\n"
                     "[CTRL-E|AL4]\r\nname=under AL01\r\nparent=AL01\r\n"
                     "[CTRL-E|AL5]\r\nname=under AL+1\r\nparent=AL+1\r\n"
                     "[CTRL-E|AL6]\r\nname=under AL1\r\nparent=AL1\r\n");
    ASSERT_TRUE(engine.LoadHotKeyFile(file));
    // Traced: parent=AL01 points at list 1 ("zero one"), parent=AL+1 at list 2 and parent=AL1 at
    // list 0.
    EXPECT_EQ(lists(0), "one(-1,0);zero one(-1,0);plus one(-1,0);under AL01(1,0);"
                        "under AL+1(2,0);under AL1(0,0);");
    // The rename only makes the save write the file.
    engine.HotKeys[0].Name = "E2";
    ASSERT_TRUE(engine.SaveHotKeyFile(file));
    const std::string saved = readBytes(file);
    for (const char *kept : {"[CTRL-E|AL2]\r\nname=zero one\r\n# written into AL01\r\n",
                             "[CTRL-E|AL3]\r\nname=plus one\r\n# written into AL+1\r\n"})
        EXPECT_NE(saved.find(kept), std::string::npos) << kept << "\n" << saved;
    EXPECT_EQ(errors, "");
}

// A type-one HotKey holds one list; with two list sections the later one replaces the earlier.
TEST_F(HotKeyFiles, TypeOneKeepsTheLastListSection)
{
    const std::string file = (dir / "one.znhk").string();
    writeBytes(file, "[CTRL-D]\r\nname=D\r\ntype=one\r\n"
                     "[CTRL-D|AL1]\r\nname=first\r\nactions|0=WAIT|A|1\r\n"
                     "[CTRL-D|AL2]\r\nname=second\r\nactive=0\r\nactions|0=WAIT|A|2\r\n");
    ASSERT_TRUE(engine.LoadHotKeyFile(file));
    // Only "second" remains, with its single action whose parameter is "2".
    EXPECT_EQ(lists(0), "second(-1,1);");
    EXPECT_EQ(engine.HotKeys[0].ActionLists[0].Actions[0].Param, "2");
}

// One row of the storage-type cases: a test name, a storage type, a HotKey name and the file name
// expected under folder "/data".
struct FileNameCase
{
    const char *Tag;
    THotKeyStorageType StorageType;
    const char *Name;
    const char *Expected;
};

class StorageTypes : public HotKeyFiles, public ::testing::WithParamInterface<FileNameCase>
{
};

// AddHotKey gives the HotKey its file name from the storage type; GetHotKeyFileName with an empty
// first argument returns the same name without its folder.
TEST_P(StorageTypes, GiveTheirFileNames)
{
    engine.HotKeyStorageType = GetParam().StorageType;
    const int32_t h =
        engine.AddHotKey(kCtrl | kAlt, kF5, GetParam().Name, false, hktMultiple, "/data");
    EXPECT_EQ(engine.HotKeys[h].FileName, GetParam().Expected);
    EXPECT_EQ(engine.GetHotKeyFileName("", h), fs::path(GetParam().Expected).filename().string());
}

// One file ignores the name; per combination uses the header text "CTRLALT-F5". Per name removes
// characters such as : " < > ? | * and turns a run of whitespace, CR LF and tab included, into one
// space. So "a\r\n\tb  c|d*" becomes "a b cd", and a name of only such characters leaves just the
// extension.
const FileNameCase kFileNameCases[] = {
    {"OneFile", hstOneFile, "Copy", "/data/hotkeys.znhk"},
    {"ByCombination", hstFilePerKeyCombination, "Copy", "/data/CTRLALT-F5.znhk"},
    {"ByName", hstFilePerName, "Copy: \"all\" <files>?", "/data/Copy all files.znhk"},
    {"ByNameWithBreaks", hstFilePerName, "a\r\n\tb  c|d*", "/data/a b cd.znhk"},
    {"ByNameOnlyInvalid", hstFilePerName, ":?*", "/data/.znhk"},
};

// Each instance is named by its Tag so a failure shows which storage case it was.
INSTANTIATE_TEST_SUITE_P(HotKeyFiles, StorageTypes, ::testing::ValuesIn(kFileNameCases),
                         [](const auto &info) { return std::string(info.param.Tag); });

// The time goes in as "-YYYY-MM-DD-HH-MM-SS" in front of the last extension of the file name, and
// ".backup" is appended. A name whose only dot lies in a folder gets just ".backup".
TEST(BackupFileName, InsertsTheTimeBeforeTheExtension)
{
    std::tm time{};
    // tm_year counts from 1900 and tm_mon from zero, so 4 prints as "05".
    time.tm_year = 2024 - 1900;
    time.tm_mon = 4;
    time.tm_mday = 17;
    time.tm_hour = 14;
    time.tm_min = 3;
    time.tm_sec = 9;
    EXPECT_EQ(backupFileName("/d/hotkeys.znhk", time),
              "/d/hotkeys-2024-05-17-14-03-09.znhk.backup");
    EXPECT_EQ(backupFileName("/d.x/hotkeys", time), "/d.x/hotkeys.backup");
    EXPECT_EQ(backupFileName("a.b.znhk", time), "a.b-2024-05-17-14-03-09.znhk.backup");
}

// The first save finds no file and makes no backup. The second copies the old bytes into a backup
// folder that is created with all its parents.
TEST_F(HotKeyFiles, BackupGoesIntoANewFolderAndKeepsTheOldBytes)
{
    engine.BackupHotKeyFileBeforeSaving = true;
    engine.BackupHotKeyFileBeforeSavingDir = (dir / "backups" / "deep").string();
    const int32_t h = engine.AddHotKey(kCtrl, 'E', "E", false, hktMultiple, dir.string());
    engine.AddActionList(h, "L", true);
    // AddHotKey without auto-save wrote nothing, so this save creates the file.
    ASSERT_TRUE(engine.SaveHotKey(h)); // no file yet: no backup
    EXPECT_FALSE(fs::exists(dir / "backups"));
    const std::string old = readBytes(engine.HotKeys[h].FileName);
    engine.AddAction(h, 0, atWait, "100", true, 0);
    ASSERT_TRUE(engine.SaveHotKey(h));
    std::vector<fs::path> copies;
    for (const auto &entry : fs::directory_iterator(dir / "backups" / "deep"))
        copies.push_back(entry.path());
    ASSERT_EQ(copies.size(), 1u);
    const std::string name = copies[0].filename().string();
    EXPECT_EQ(name.rfind("hotkeys-", 0), 0u);
    // The real time is unknown, so the name is checked only for its prefix and for a length equal
    // to a name built from any time.
    EXPECT_EQ(name.size(), std::string("hotkeys-2024-05-17-14-03-09.znhk.backup").size());
    EXPECT_EQ(readBytes(copies[0]), old);
    EXPECT_NE(readBytes(engine.HotKeys[h].FileName), old);
}

// Writes one list to an action-list file and reads it back. The bytes show the format: list keys,
// then numbered action lines with escaped line breaks.
TEST_F(HotKeyFiles, ExportedActionListReadsBack)
{
    const int32_t h = engine.AddHotKey(kCtrl, 'F', "F", false, hktMultipleSF, dir.string());
    engine.AddActionList(h, "Parent", true);
    const int32_t l = engine.AddActionList(h, "Child", false);
    engine.HotKeys[h].ActionLists[l].Parent = 0;
    engine.AddAction(h, l, atClipboardText, "two\r\nlines", true, 0);
    // An inactive action with 2 writes only the flag "FEI", without "A".
    engine.AddAction(h, l, atCopyFileOrDir, "/a|/b > /c", false, 2);
    const std::string file = (dir / "out" / "list.znal").string();
    ASSERT_TRUE(engine.ExportActionList(h, l, file));
    EXPECT_EQ(readBytes(file), "[ACTIONLIST]\r\nname=Child\r\nactive=0\r\nparent=AL1\r\n"
                               "actions|0=CLIPBOARD_TEXT|A|two\\r\\nlines\r\n"
                               "actions|1=COPY_FILEORDIR|FEI|/a|/b > /c\r\n");
    const THotKeyActionListRecArr back = engine.readActionListFile(file);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].Name, "Child");
    EXPECT_FALSE(back[0].Active);
    // The file says parent=AL1, yet a list read from it is a top list: the parent line is not
    // followed when reading an action-list file.
    EXPECT_EQ(back[0].Parent, -1);
    ASSERT_EQ(back[0].Actions.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_TRUE(
            SameHotKeyActionRec(back[0].Actions[i], engine.HotKeys[h].ActionLists[l].Actions[i]));
    // List 5 does not exist, so nothing is exported.
    EXPECT_FALSE(engine.ExportActionList(h, 5, file));
}

// Two exported lists joined into one file bear one section name: each is read from its own keys.
TEST_F(HotKeyFiles, EverySectionOfAnActionListFileIsAList)
{
    const std::string file = (dir / "three.znal").string();
    writeBytes(file, "[A]\r\nname=a\r\n[ACTIONLIST]\r\nname=b\r\nactions|0=WAIT|A|5\r\n"
                     "[ACTIONLIST]\r\nname=c\r\nactive=0\r\n");
    // Every section is read as a list whatever its header says, "[A]" included, so three lists
    // come back.
    const THotKeyActionListRecArr lists = engine.readActionListFile(file);
    ASSERT_EQ(lists.size(), 3u);
    EXPECT_EQ(lists[0].Name + lists[1].Name + lists[2].Name, "abc");
    EXPECT_EQ(lists[1].Actions.size(), 1u);
    EXPECT_TRUE(lists[2].Actions.empty());
    EXPECT_FALSE(lists[2].Active);
    // A missing file gives an empty array and no box.
    EXPECT_TRUE(engine.readActionListFile((dir / "missing.znal").string()).empty());
}

TEST_F(HotKeyFiles, ActionLinesRoundTripThroughClipboardText)
{
    // Brace rows fill type, parameter, active and FileFolderExists in that order.
    const THotKeyActionRecArr actions = {
        {atOpenFileOrDir, "/a.txt", true, 0},
        {atClipboardText, "multi\r\nline \\n text", false, 0},
        {atCopyFileOrDir, "/x|/y > /z", true, 1},
        {atClipboardPaste, "", false, 3},
    };
    const std::string text = engine.actionsClipboardText(actions);
    // The flags field holds "A" when active and the exists flag, joined by "-", or "0" when there
    // is neither. Line breaks in a parameter are written as \r\n, a backslash is doubled, and
    // lines are joined by CR LF with none after the last.
    EXPECT_EQ(text, "OPEN_FILEORDIR|A|/a.txt\r\nCLIPBOARD_TEXT|0|multi\\r\\nline \\\\n text\r\n"
                    "COPY_FILEORDIR|A-FEO|/x|/y > /z\r\nCLIPBOARD_PASTE|FEC|");
    const THotKeyActionRecArr back = engine.actionsFromClipboardText(text);
    ASSERT_EQ(back.size(), actions.size());
    for (size_t i = 0; i < actions.size(); ++i)
        EXPECT_TRUE(SameHotKeyActionRec(back[i], actions[i])) << i;
    // Lines copied from a HotKey file paste too; other lines are skipped.
    const THotKeyActionRecArr pasted =
        engine.actionsFromClipboardText("actions|3=WAIT|FEI-A|10\nsome text\r\n\r\n");
    ASSERT_EQ(pasted.size(), 1u);
    // Flags are written back with "A" first whatever order they were read in.
    EXPECT_EQ(engine.actionLineOf(pasted[0]), "WAIT|A-FEI|10");
    EXPECT_EQ(notes, "");
}

TEST_F(HotKeyFiles, FailedSaveKeepsTheOldFileAndIsToldOncePerChange)
{
    // A plain file used as a folder: creating blocker/hotkeys.znhk fails with the system's "Not a
    // directory", and the file itself is never touched.
    const fs::path blocker = dir / "blocker";
    writeBytes(blocker, "old content");
    const std::string target = (blocker / "hotkeys.znhk").string();
    const std::string box = "Error|This file could not be created:\r\n\r\n" + target +
                            "\r\nNot a directory" + kHeld + ";";
    const int32_t h = engine.AddHotKey(kCtrl, 'G', "G", false, hktMultiple, blocker.string());
    ASSERT_EQ(engine.HotKeys[h].FileName, target);
    // Two failed saves give two boxes; each failure is told.
    EXPECT_FALSE(engine.SaveHotKey(h));
    EXPECT_FALSE(engine.SaveHotKey(h));
    EXPECT_EQ(readBytes(blocker), "old content");
    EXPECT_EQ(errors, box + box);
    // Each change is told, also one that saves twice on its way (a list for a type-one
    // HotKey), and a change whose save works tells nothing.
    engine.AutoSaveAfterUpdate = true;
    errors.clear();
    engine.AddActionList(h, "L", true);
    EXPECT_EQ(errors, box);
    engine.UpdateHotKey(h, kCtrl, 'G', "G2", false, hktOne, "");
    EXPECT_EQ(errors, box + box);
    const int32_t other = engine.AddHotKey(kCtrl, 'H', "H", false, hktOne, dir.string());
    EXPECT_EQ(errors, box + box);
    engine.DeleteActionList(h, 0);
    EXPECT_EQ(errors, box + box + box);
    // A change that fails in two files names both in one box.
    engine.AddAction(other, 0, atWait, "1", true, 0);
    // Moved into the blocker after its action was added and saved, so the next change fails in
    // both files.
    engine.HotKeys[other].FileName = (blocker / "other.znhk").string();
    engine.AddAction(h, engine.AddActionList(h, "M", true), atWait, "1", true, 0);
    errors.clear();
    // A replace over all HotKeys and lists (-1, -1) changes both, and the one box lists both
    // files, separated by a blank line.
    engine.ReplaceInActions(-1, -1, "1", "2", true, 0);
    EXPECT_EQ(errors, "Error|This file could not be created:\r\n\r\n" + target +
                          "\r\nNot a directory\r\n\r\n" + (blocker / "other.znhk").string() +
                          "\r\nNot a directory" + kHeld + ";");
}

TEST_F(HotKeyFiles, StorageLocationsLoadEachFileOnce)
{
    // The same folder is given four ways: plain, with a trailing slash, through a symlink and
    // through "sub/..". Each file must load once, not four times.
    const fs::path store = dir / "store";
    const std::string file = copyFixture("nested_lists.znhk", store / "nested_lists.znhk");
    // The extension matches regardless of case, so OTHER.ZNHK loads. deep.znhk in a subfolder and
    // notes.txt do not, which leaves 2 + 1 = 3 HotKeys.
    writeBytes(store / "OTHER.ZNHK", "[CTRL-H]\r\nname=H\r\n");
    fs::create_directories(store / "sub");
    writeBytes(store / "sub" / "deep.znhk", "[CTRL-J]\r\nname=J\r\n");
    writeBytes(store / "notes.txt", "[CTRL-K]\r\nname=K\r\n");
    fs::create_directory_symlink(store, dir / "link");
    engine.SetHotKeyStorageLocations({store.string(), store.string() + "/", (dir / "link").string(),
                                      (store / "sub" / "..").string()});
    // The locations are kept as given; only the files they lead to are loaded once.
    ASSERT_EQ(engine.HotKeyStorageLocations().size(), 4u);
    engine.AutoSaveAfterUpdate = true;
    EXPECT_TRUE(engine.LoadFromStorageLocations());
    // After the load, Loading is off and auto-save is back to what it was, so the load itself
    // wrote nothing.
    EXPECT_FALSE(engine.Loading);
    EXPECT_TRUE(engine.AutoSaveAfterUpdate);
    ASSERT_EQ(engine.Count(), 3);
    const int32_t h = engine.IndexOfKeyCombination(kCtrl | kAlt, kF5);
    ASSERT_GE(h, 0);
    EXPECT_EQ(lists(h), "Documents(-1,2);Sub list(0,2);Deeper(1,0);Second top(-1,2);");
    EXPECT_EQ(engine.HotKeys[h].FileName, file);
    const std::string before = readBytes(file);
    // A save right after the load writes the bytes that were read.
    ASSERT_TRUE(engine.SaveHotKey(h));
    EXPECT_EQ(readBytes(file), before);
}

TEST(ProgramDataFolder, PortableOnlyWithWritableProgramFolderHoldingTheSettings)
{
    // The process id keeps parallel runs of this test apart.
    const fs::path dir =
        fs::temp_directory_path() / ("zarnic_datafolder_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "prog");
    // Arguments: the program folder, a data home and a home folder. An absolute data home gets the
    // two fixed subfolders appended; an empty or relative one falls back to home +
    // "/.local/share/", without a doubled "/" when home ends in one.
    EXPECT_EQ(programDataFolderFor((dir / "prog").string(), "/x/data", "/home/u"),
              "/x/data/Morvane/Zarnic/");
    EXPECT_EQ(programDataFolderFor((dir / "prog").string(), "", "/home/u"),
              "/home/u/.local/share/Morvane/Zarnic/");
    EXPECT_EQ(programDataFolderFor((dir / "prog").string(), "relative", "/home/u/"),
              "/home/u/.local/share/Morvane/Zarnic/");
    // Once the settings file sits in a writable program folder, that folder itself, with a
    // trailing "/", is the data folder.
    writeBytes(dir / "prog" / "start.zns", "");
    EXPECT_EQ(programDataFolderFor((dir / "prog").string(), "/x/data", "/home/u"),
              (dir / "prog").string() + "/");
    fs::remove_all(dir);
}

} // namespace

namespace {

// One action-line case. Parsed says whether ParseActionLine accepts the line; the other fields are
// checked only when it does. Type is the action type the name reads as, for example 22 for WAIT.
struct LineCase
{
    const char *Tag;
    const char *Line;
    bool Parsed;
    int32_t Type;
    bool Active;
    int32_t FileFolderExists;
    const char *Param;
};

class ActionLines : public HotKeyFiles, public ::testing::WithParamInterface<LineCase>
{
};

TEST_P(ActionLines, Parse)
{
    const LineCase &c = GetParam();
    THotKeyActionRec action;
    // When the line is refused, nothing of action is compared.
    ASSERT_EQ(engine.ParseActionLine(c.Line, action), c.Parsed);
    if (!c.Parsed)
        return;
    EXPECT_EQ(action.ActionType, c.Type);
    EXPECT_EQ(action.Active, c.Active);
    EXPECT_EQ(action.FileFolderExists, c.FileFolderExists);
    EXPECT_EQ(action.Param, c.Param);
}

// Traced: "FEI-A" gives active and 2. "FEO-FEC" keeps the later flag, 3. In "x-a-A" only "A"
// counts. A missing "=" after "actions|" or a single bar refuses the line, and so does "wait" in
// lower case.
const LineCase kLineCases[] = {
    {"InactiveWithBarInParameter", "OPEN_URL|0|http://a/?x|y", true, 19, false, 0, "http://a/?x|y"},
    {"FlagsInAnyOrder", "MOVE_FILEORDIR|FEI-A|/a > /b", true, 3, true, 2, "/a > /b"},
    {"LastExistsFlagWins", "MOVE_FILEORDIR|FEO-FEC|/a > /b", true, 3, false, 3, "/a > /b"},
    {"UnknownFlagsIgnored", "WAIT|x-a-A|5", true, 22, true, 0, "5"},
    {"EmptyParameter", "CLIPBOARD_PASTE|A|", true, 18, true, 0, ""},
    {"FileLinePrefix", "actions|12=WAIT|A|7", true, 22, true, 0, "7"},
    {"PrefixOnlyWithEquals", "actions|WAIT|A", false, 0, false, 0, ""},
    {"OneBar", "WAIT|5", false, 0, false, 0, ""},
    {"NameIsCaseSensitive", "wait|A|5", false, 0, false, 0, ""},
};

INSTANTIATE_TEST_SUITE_P(HotKeyFiles, ActionLines, ::testing::ValuesIn(kLineCases),
                         [](const auto &info) { return std::string(info.param.Tag); });

// Gaps left by a line taken out by hand end nothing, and a save leaves them.
TEST_F(HotKeyFiles, ActionLinesReadInTheOrderOfTheirNumbers)
{
    const std::string file = (dir / "gaps.znhk").string();
    writeBytes(file, "[CTRL-G]\r\nname=G\r\n[CTRL-G|AL1]\r\nname=L\r\nactions|0=WAIT|A|0\r\n"
                     "actions|10=WAIT|A|10\r\nactions|2=WAIT|A|2\r\nactions|x=odd\r\n");
    ASSERT_TRUE(engine.LoadHotKeyFile(file));
    std::string params;
    for (const THotKeyActionRec &action : engine.HotKeys[0].ActionLists[0].Actions)
        params += action.Param + ",";
    // The lines were 0, 10, 2; the list holds 0, 2, 10.
    EXPECT_EQ(params, "0,2,10,");
    engine.HotKeys[0].Name = "G2";
    ASSERT_TRUE(engine.SaveHotKeyFile(file));
    EXPECT_EQ(readBytes(file), "[CTRL-G]\r\nname=G2\r\n[CTRL-G|AL1]\r\nname=L\r\n"
                               "actions|0=WAIT|A|0\r\nactions|10=WAIT|A|10\r\n"
                               "actions|2=WAIT|A|2\r\nactions|x=odd\r\n");
}

// Alpha holds Ctrl+Shift+F5 with two lists in hotkeys.znhk beside Bravo and Charlie. Whatever a
// person puts beside it on the same combination stays in its file as written and is not
// loaded; a save writes each file exactly what it held.
struct SharedCombinationCase
{
    const char *Tag;
    std::string Extra;      // appended to hotkeys.znhk
    std::string OtherFile;  // a second file, "" for none; a copy of hotkeys.znhk for "copy"
};

class SharedCombinations : public HotKeyFiles,
                           public ::testing::WithParamInterface<SharedCombinationCase>
{
};

// Alpha on Ctrl+Shift+F5 with two lists, then Bravo and Charlie, each with every key written out.
const std::string kAlphaFile =
    "[CTRLSHIFT-F5]\r\nname=Alpha\r\nactive=0\r\ntype=multiple\r\n"
    "[CTRLSHIFT-F5|AL1]\r\nname=First list\r\nactive=1\r\nactions|0=WAIT|A|1\r\n"
    "[CTRLSHIFT-F5|AL2]\r\nname=Second list\r\nactive=1\r\n"
    "[CTRL-B]\r\nname=Bravo\r\nactive=0\r\ntype=multiple\r\n"
    "[CTRL-C]\r\nname=Charlie\r\nactive=0\r\ntype=multiple\r\n";

// Extra sections on Alpha's combination are not loaded and are named in a box, and saves of other
// HotKeys leave them as written.
TEST_P(SharedCombinations, StayInTheirFilesAsWritten)
{
    const SharedCombinationCase &c = GetParam();
    const fs::path store = dir / "store";
    fs::create_directories(store);
    const fs::path main = store / "hotkeys.znhk";
    writeBytes(main, kAlphaFile + c.Extra);
    const fs::path other = store / "hotkeys2.znhk";
    const std::string otherText = c.OtherFile == "copy" ? kAlphaFile : c.OtherFile;
    if (!otherText.empty())
        writeBytes(other, otherText);
    // The placeholders show where the engine puts each part of the box text; the check below reads
    // the end of one.
    engine.Texts.StrSharedCombination = "<X> in <Y> shares <Z> with <V> in <W>";
    engine.SetHotKeyStorageLocations({store.string()});
    engine.LoadFromStorageLocations();
    // kCtrl | 4 is the CTRLSHIFT of the header.
    const int32_t alpha = engine.IndexOfKeyCombination(kCtrl | 4, kF5);
    ASSERT_GE(alpha, 0);
    EXPECT_EQ(engine.HotKeys[alpha].Name, "Alpha");
    // Only the loaded Alpha's two lists; nothing of the other Alpha sections joined them.
    EXPECT_EQ(lists(alpha), "First list(-1,1);Second list(-1,0);");
    EXPECT_NE(errors.find("shares CTRL + SHIFT + F5 with Alpha in " + main.string()),
              std::string::npos)
        << errors;
    // One shared combination for the second Alpha. A full copy of the file repeats Alpha, Bravo
    // and Charlie, which gives 1 + 2 = 3.
    EXPECT_EQ(engine.SharedCombinations().size(), 1u + (c.OtherFile == "copy" ? 2 : 0));

    engine.AutoSaveAfterUpdate = true;
    const int32_t bravo = engine.IndexOfKeyCombination(kCtrl, 'B');
    engine.UpdateHotKey(bravo, kCtrl, 'B', "Bravo renamed", false, hktMultiple, "");
    std::string expected = kAlphaFile + c.Extra;
    // Only the Bravo name line changes; Extra and the other file stay byte for byte.
    expected.replace(expected.find("Bravo"), 5, "Bravo renamed");
    EXPECT_EQ(readBytes(main), expected);
    if (!otherText.empty()) {
        EXPECT_EQ(readBytes(other), otherText);
    }
    // Told once, not again at each reload; a reload and save hold the files as they are.
    errors.clear();
    // A reload meets the same shared combinations and tells nothing new.
    engine.ReloadFromStorageLocations();
    EXPECT_EQ(errors, "");
    engine.UpdateHotKey(engine.IndexOfKeyCombination(kCtrl, 'C'), kCtrl, 'C', "Charlie 2", false,
                        hktMultiple, "");
    expected.replace(expected.find("Charlie"), 7, "Charlie 2");
    EXPECT_EQ(readBytes(main), expected);
    if (!otherText.empty()) {
        EXPECT_EQ(readBytes(other), otherText);
    }
}

// Three ways to share a combination: a copy of the whole file, a second file holding it, and the
// header written twice in one file.
INSTANTIATE_TEST_SUITE_P(
    HotKeyFiles, SharedCombinations,
    ::testing::Values(
        SharedCombinationCase{"copyOfTheFile", "", "copy"},
        SharedCombinationCase{"secondFileOnATakenCombination", "",
                              "[CTRLSHIFT-F5]\r\nname=Other Alpha\r\n"
                              "[CTRLSHIFT-F5|AL1]\r\nname=Its list\r\n"},
        SharedCombinationCase{"headerTwiceInOneFile",
                              "[CTRLSHIFT-F5]\r\nname=Alpha two\r\n"
                              "[CTRLSHIFT-F5|AL1]\r\nname=Other\r\n",
                              ""}),
    [](const auto &AInfo) { return std::string(AInfo.param.Tag); });

// Notes past what a box can show are counted, not listed, so that its OK button stays on the
// screen; the one box of the load says how many it leaves out. Param: the notes of the load.
class NotesOfALoad : public HotKeyFiles, public ::testing::WithParamInterface<size_t>
{
};

// The file holds shared + 1 sections on Ctrl+Q, so Q0 loads and Q1 to Q<shared> are shared. The
// single box lists Q1 upward as far as kBoxListLines allows and counts the rest.
TEST_P(NotesOfALoad, FillOneBoxAtMostAndTheRestIsCounted)
{
    const size_t shared = GetParam();
    std::string text;
    for (size_t h = 0; h <= shared; ++h)
        text += "[CTRL-Q]\r\nname=Q" + std::to_string(h) + "\r\n";
    writeBytes(dir / "hotkeys.znhk", text);
    engine.Texts.StrSharedCombination = "<X> shares <Z>";
    engine.Texts.StrMoreNotListed = "<N> more";
    int boxes = 0;
    std::string box;
    // Replaces the fixture's errorBox to count boxes and keep only the last text.
    engine.errorBox = [&](const std::string &, const std::string &AText) {
        ++boxes;
        box = AText;
    };
    engine.SetHotKeyStorageLocations({dir.string()});
    engine.LoadFromStorageLocations();
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(engine.SharedCombinations().size(), shared);
    size_t listed = 0;
    // Counts how many of Q1, Q2, … appear in order; the first missing one ends the listing.
    while (listed < shared &&
           box.find("Q" + std::to_string(listed + 1) + " shares") != std::string::npos)
        ++listed;
    EXPECT_GE(listed, 1u) << box;
    EXPECT_EQ(box.find("Q" + std::to_string(listed + 1) + " shares"), std::string::npos) << box;
    EXPECT_LE(static_cast<size_t>(std::count(box.begin(), box.end(), '\n')), kBoxListLines) << box;
    // With 60 shared and k listed, the box ends in a blank line and "<60 - k> more". With 3 all
    // fit, and no such ending may appear.
    const std::string more = "\r\n\r\n" + std::to_string(shared - listed) + " more";
    EXPECT_EQ(box.size() >= more.size() &&
                  box.compare(box.size() - more.size(), more.size(), more) == 0,
              listed < shared)
        << box;
}

INSTANTIATE_TEST_SUITE_P(HotKeyFiles, NotesOfALoad, ::testing::Values(size_t{3}, size_t{60}));

// A HotKey made here on a combination whose section the file already held unloaded goes after
// it; the section stays.
TEST_F(HotKeyFiles, ANewHotKeyNeverTakesTheSectionOfAnUnloadedOne)
{
    const fs::path store = dir / "store";
    fs::create_directories(store);
    writeBytes(store / "a.znhk", "[CTRL-B]\r\nname=Bravo\r\n");
    writeBytes(store / "b.znhk", "[CTRL-B]\r\nname=Mine\r\n");
    engine.SetHotKeyStorageLocations({store.string()});
    engine.LoadFromStorageLocations();
    engine.AutoSaveAfterUpdate = true;
    engine.DeleteHotKey(engine.IndexOfKeyCombination(kCtrl, 'B'));
    const int32_t h = engine.AddHotKey(kCtrl, 'B', "New", false, hktMultiple, store.string());
    engine.HotKeys[h].FileName = (store / "b.znhk").string();
    ASSERT_TRUE(engine.SaveHotKeyFile((store / "b.znhk").string()));
    EXPECT_EQ(readBytes(store / "b.znhk"), "[CTRL-B]\r\nname=Mine\r\n"
                                           "[CTRL-B]\r\nname=New\r\nactive=0\r\ntype=multiple\r\n");
}

// The storage folder of one file, loaded and then renamed there by someone else.
fs::path renamedOnceLoaded(THotKeyActionsObj &engine, const fs::path &dir)
{
    const fs::path store = dir / "store";
    fs::create_directories(store);
    writeBytes(store / "hotkeys.znhk", kAlphaFile);
    engine.SetHotKeyStorageLocations({store.string()});
    engine.LoadFromStorageLocations();
    fs::rename(store / "hotkeys.znhk", store / "mine.znhk");
    return store;
}

// A file renamed by someone else while the program holds it: the next save follows it.
TEST_F(HotKeyFiles, ASaveFollowsAFileRenamedOutside)
{
    const fs::path store = renamedOnceLoaded(engine, dir);
    engine.AutoSaveAfterUpdate = true;
    engine.UpdateHotKey(engine.IndexOfKeyCombination(kCtrl, 'C'), kCtrl, 'C', "Charlie 2", false,
                        hktMultiple, "");
    EXPECT_FALSE(fs::exists(store / "hotkeys.znhk"));
    std::string expected = kAlphaFile;
    expected.replace(expected.find("Charlie"), 7, "Charlie 2");
    EXPECT_EQ(readBytes(store / "mine.znhk"), expected);
    EXPECT_EQ(errors, "");
}

// Someone writing the renamed file while the save reads it there: their HotKey stays beside
// the change and the engine knows it has to read the file again.
TEST_F(HotKeyFiles, AWriteIntoAFileFollowedToItsNewNameIsAChangeOutside)
{
    const fs::path store = renamedOnceLoaded(engine, dir);
    const std::string delta = "[CTRL-D]\r\nname=Delta\r\nactive=0\r\ntype=multiple\r\n";
    bool written = false;
    engine.readHotKeyFileText = [&](const std::string &AFile) {
        const std::string text = readBytes(AFile);
        if (!std::exchange(written, true))
            writeBytes(AFile, text + delta);
        return text;
    };
    engine.AutoSaveAfterUpdate = true;
    engine.UpdateHotKey(engine.IndexOfKeyCombination(kCtrl, 'C'), kCtrl, 'C', "Charlie 2", false,
                        hktMultiple, "");
    std::string expected = kAlphaFile + delta;
    expected.replace(expected.find("Charlie"), 7, "Charlie 2");
    EXPECT_EQ(readBytes(store / "mine.znhk"), expected);
    EXPECT_TRUE(engine.HotKeyFilesChangedOutside());
}

// A chmod while a save reads the file moves no byte of it: nobody is writing it.
TEST_F(HotKeyFiles, AChmodDuringTheSavesReadIsNoWriter)
{
    const std::string file = (dir / "hotkeys.znhk").string();
    writeBytes(file, kAlphaFile);
    ASSERT_TRUE(engine.LoadHotKeyFile(file));
    bool changed = false;
    engine.readHotKeyFileText = [&](const std::string &AFile) {
        const std::string text = readBytes(AFile);
        if (!std::exchange(changed, true))
            fs::permissions(AFile, fs::perms::owner_exec, fs::perm_options::add);
        return text;
    };
    engine.UpdateHotKey(engine.IndexOfKeyCombination(kCtrl, 'C'), kCtrl, 'C', "Charlie 2", false,
                        hktMultiple, "");
    EXPECT_TRUE(engine.SaveHotKeyFile(file));
    EXPECT_EQ(errors, "");
}

// Lines a person wrote survive every save where they stood: at the top, inside a HotKey's
// sections (also one changed here) and between sections.
TEST_F(HotKeyFiles, CommentsSurviveEverySave)
{
    const std::string file = (dir / "comments.znhk").string();
    const std::string text = "# my HotKeys\r\n; second line at the top\r\n"
                             "[CTRL-A]\r\n# about A\r\nname=A\r\n# after the name\r\nactive=0\r\n"
                             "type=multiple\r\n"
                             "[CTRL-A|AL1]\r\nname=L\r\nactive=1\r\nactions|0=WAIT|A|1\r\n"
                             "# after the first action\r\nactions|1=WAIT|A|2\r\n"
                             "[notes]\r\n# a section of my own\r\n"
                             "[CTRL-B]\r\nname=B\r\nactive=0\r\ntype=multiple\r\n# end of B\r\n";
    writeBytes(file, text);
    ASSERT_TRUE(engine.LoadHotKeyFile(file));
    engine.AutoSaveAfterUpdate = true;
    engine.UpdateHotKey(engine.IndexOfKeyCombination(kCtrl, 'A'), kCtrl, 'A', "A2", false,
                        hktMultiple, "");
    std::string expected = text;
    expected.replace(expected.find("name=A"), 6, "name=A2");
    EXPECT_EQ(readBytes(file), expected);
    // Added into dir's own file, then moved to this file by hand so the save puts it here.
    engine.AddHotKey(kCtrl, 'D', "D", false, hktMultiple, dir.string());
    // A new HotKey of this file goes to its end.
    engine.HotKeys[engine.IndexOfKeyCombination(kCtrl, 'D')].FileName = file;
    ASSERT_TRUE(engine.SaveHotKeyFile(file));
    expected += "[CTRL-D]\r\nname=D\r\nactive=0\r\ntype=multiple\r\n";
    EXPECT_EQ(readBytes(file), expected);
    engine.DeleteHotKey(engine.IndexOfKeyCombination(kCtrl, 'B'));
    // Deleting B removes from its header up to D's, so "# end of B" goes with B: a comment belongs
    // to the section it stands in.
    expected.erase(expected.find("[CTRL-B]"), expected.find("[CTRL-D]") - expected.find("[CTRL-B]"));
    EXPECT_EQ(readBytes(file), expected);
    EXPECT_EQ(errors, "");
}

// A save changes the lines that read otherwise now and no other: what a person wrote around
// them, keys written twice, a line that only looks like a header and the numbers of actions
// stay as they were.
struct InPlaceRow
{
    const char *tag;
    std::string before;
    std::function<void(THotKeyActionsObj &)> change;
    std::string after;
};

class SavesInPlace : public HotKeyFiles, public ::testing::WithParamInterface<InPlaceRow>
{
};

TEST_P(SavesInPlace, ChangeOnlyTheLinesTheyMust)
{
    const std::string file = (dir / "hotkeys.znhk").string();
    writeBytes(file, GetParam().before);
    ASSERT_TRUE(engine.LoadHotKeyFile(file));
    engine.AutoSaveAfterUpdate = true;
    GetParam().change(engine);
    EXPECT_EQ(readBytes(file), GetParam().after);
}

// The text with the first AOld replaced by ANew.
std::string Replaced(std::string AText, const std::string &AOld, const std::string &ANew)
{
    return AText.replace(AText.find(AOld), AOld.size(), ANew);
}

// A HotKey with only a name; the other keys read as their defaults.
const std::string kIdle = "[CTRL-A]\r\nname=Idle one\r\n";
// A list with three waits and a comment after each of the first two, to show where inserted and
// deleted lines go.
const std::string kList = "[CTRL-A|AL1]\r\nname=List\r\nactive=1\r\n"
                          "actions|0=WAIT|A|1\r\n# after one\r\nactions|1=WAIT|A|2\r\n"
                          "# after two\r\nactions|2=WAIT|A|3\r\n";

// Renames the Ctrl+A HotKey and passes every other field back unchanged.
void renameIdle(THotKeyActionsObj &e)
{
    const int32_t h = e.IndexOfKeyCombination(kCtrl, 'A');
    e.UpdateHotKey(h, e.HotKeys[h].VKMod, e.HotKeys[h].VKKey, "Idle renamed", e.HotKeys[h].Active,
                   e.HotKeys[h].HotKeyType, "");
}

// The waits of the list as given, "3" standing for WAIT 3.
std::function<void(THotKeyActionsObj &)> setWaits(std::vector<std::string> waits)
{
    // Captures the waits by value, so the lambda still holds them when a row runs it long after
    // setWaits returned.
    return [waits](THotKeyActionsObj &e) {
        THotKeyActionRecArr actions;
        for (const std::string &w : waits)
            actions.push_back(THotKeyActionRec{atWait, w, true, 0});
        e.SetActions(e.IndexOfKeyCombination(kCtrl, 'A'), 0, actions);
    };
}

// Traced results: only the first of two name lines is rewritten; the false header and its keys
// stay; defaults left out stay left out. A new active line goes after the name and the comment
// below it, in front of the unknown key. STRG headers read as Ctrl and keep their spelling. A new
// combination rewrites the HotKey header and its list headers.
const InPlaceRow kInPlaceRows[] = {
    {"keysWrittenTwice",
     kIdle + "name=Idle two (my second thought)\r\nactive=1\r\nactive=0\r\ntype=multiple\r\n",
     renameIdle,
     "[CTRL-A]\r\nname=Idle renamed\r\nname=Idle two (my second thought)\r\nactive=1\r\n"
     "active=0\r\ntype=multiple\r\n"},
    {"lineThatLooksLikeAHeader",
     kIdle + "active=1\r\ntype=multiple\r\n[CTRL-F9] ; my launcher\r\nname=Launcher\r\n"
             "active=0\r\ntype=one\r\n" + kList,
     renameIdle,
     "[CTRL-A]\r\nname=Idle renamed\r\nactive=1\r\ntype=multiple\r\n[CTRL-F9] ; my launcher\r\n"
     "name=Launcher\r\nactive=0\r\ntype=one\r\n" + kList},
    // Read as its defaults: nothing to write.
    {"keysLeftOut", "[CTRL-A]\r\nname=Idle one\r\n[CTRL-A|AL1]\r\nname=List\r\n",
     [](THotKeyActionsObj &e) {
         // Sets the list to what it already reads as, so no key may be written for it.
         e.UpdateActionList(e.IndexOfKeyCombination(kCtrl, 'A'), 0, "List", true);
         renameIdle(e);
     },
     "[CTRL-A]\r\nname=Idle renamed\r\n[CTRL-A|AL1]\r\nname=List\r\n"},
    {"keyAddedBehindItsNeighbour", kIdle + "# mine\r\nmine=1\r\n",
     [](THotKeyActionsObj &e) {
         const int32_t h = e.IndexOfKeyCombination(kCtrl, 'A');
         e.UpdateHotKey(h, kCtrl, 'A', "Idle one", true, hktMultiple, "");
     },
     kIdle + "# mine\r\nactive=1\r\nmine=1\r\n"},
    {"headerSpelledOtherwise",
     "[STRG-A]\r\nname=Idle one\r\n[STRG-A|AL1]\r\nname=List\r\n", renameIdle,
     "[STRG-A]\r\nname=Idle renamed\r\n[STRG-A|AL1]\r\nname=List\r\n"},
    {"combinationChanged", kIdle + "active=0\r\n" + kList,
     [](THotKeyActionsObj &e) {
         // Moves the HotKey to Ctrl+B; the list header "CTRL-A|AL1" must follow to "CTRL-B|AL1".
         e.UpdateHotKey(e.IndexOfKeyCombination(kCtrl, 'A'), kCtrl, 'B', "Idle one", false,
                        hktMultiple, "");
     },
     "[CTRL-B]\r\nname=Idle one\r\nactive=0\r\n" + Replaced(kList, "CTRL-A|", "CTRL-B|")},
    {"actionChanged", kIdle + kList, setWaits({"1", "20", "3"}),
     kIdle + Replaced(kList, "actions|1=WAIT|A|2", "actions|1=WAIT|A|20")},
    // The actions below it are numbered on, as they must read after it.
    {"actionInserted", kIdle + kList, setWaits({"1", "15", "2", "3"}),
     kIdle + Replaced(Replaced(Replaced(kList, "# after one\r\n", "# after one\r\nactions|1=WAIT|A|15\r\n"),
                               "actions|1=WAIT|A|2", "actions|2=WAIT|A|2"),
                      "actions|2=WAIT|A|3", "actions|3=WAIT|A|3")},
    // A gap reads as well as a number.
    {"actionDeleted", kIdle + kList, setWaits({"1", "3"}),
     kIdle + Replaced(kList, "actions|1=WAIT|A|2\r\n", "")},
    {"actionAppendedAfterAGap", kIdle + Replaced(kList, "actions|2=", "actions|7="),
     setWaits({"1", "2", "3", "4"}),
     kIdle + Replaced(kList, "actions|2=", "actions|7=") + "actions|8=WAIT|A|4\r\n"},
    {"firstActionsOfAList", kIdle + "[CTRL-A|AL1]\r\nname=List\r\nactive=1\r\n# none yet\r\nmine=1\r\n",
     setWaits({"1", "2"}),
     kIdle + "[CTRL-A|AL1]\r\nname=List\r\nactive=1\r\n# none yet\r\nactions|0=WAIT|A|1\r\n"
             "actions|1=WAIT|A|2\r\nmine=1\r\n"},
    {"parentGone",
     kIdle + "[CTRL-A|AL1]\r\nname=Top\r\n[CTRL-A|AL2]\r\nname=Sub\r\nparent=AL1\r\n# mine\r\n"
             "parent=AL1\r\n",
     [](THotKeyActionsObj &e) {
         // Both lists become top lists, so every parent=AL1 line of the second list goes, the one
         // after the comment too, and the comment stays.
         ASSERT_TRUE(e.RearrangeActionLists(e.IndexOfKeyCombination(kCtrl, 'A'), 0,
                                            {{0, -1}, {1, -1}}));
     },
     kIdle + "[CTRL-A|AL1]\r\nname=Top\r\n[CTRL-A|AL2]\r\nname=Sub\r\n# mine\r\n"},
    // A key gone from the top of a section written by hand leaves its lines at the top.
    {"firstKeyGone",
     kIdle + "[CTRL-A|AL1]\r\nname=Top\r\n[CTRL-A|AL2]\r\nparent=AL1\r\n# mine\r\nname=Sub\r\n",
     [](THotKeyActionsObj &e) {
         // The list's first line is the parent; it goes and the comment stays at the top of the
         // section.
         ASSERT_TRUE(e.RearrangeActionLists(e.IndexOfKeyCombination(kCtrl, 'A'), 0,
                                            {{0, -1}, {1, -1}}));
     },
     kIdle + "[CTRL-A|AL1]\r\nname=Top\r\n[CTRL-A|AL2]\r\n# mine\r\nname=Sub\r\n"},
    {"firstActionGone",
     kIdle + "[CTRL-A|AL1]\r\nactions|0=WAIT|A|1\r\n# after one\r\nname=List\r\n"
             "actions|1=WAIT|A|2\r\n",
     setWaits({"2"}),
     kIdle + "[CTRL-A|AL1]\r\n# after one\r\nname=List\r\nactions|1=WAIT|A|2\r\n"},
};

INSTANTIATE_TEST_SUITE_P(HotKeyFiles, SavesInPlace, ::testing::ValuesIn(kInPlaceRows),
                         [](const auto &info) { return std::string(info.param.tag); });

// A line that looks like a header and is none is told once, by its file and line, also when a
// reload meets it.
TEST_F(HotKeyFiles, ALineThatIsNoHeaderIsToldOnce)
{
    const std::string file = (dir / "hotkeys.znhk").string();
    writeBytes(file, kIdle);
    engine.SetHotKeyStorageLocations({dir.string()});
    engine.LoadFromStorageLocations();
    writeBytes(file, kIdle + "[CTRL-F9] ; my launcher\r\nname=Launcher\r\n");
    engine.ReloadFromStorageLocations();
    EXPECT_EQ(errors, "Error|Line 3 of the HotKey file \"" + file +
                          "\" begins with \"[\" but is not a section header (a header is a name "
                          "in brackets and nothing else), so the keys below it belong to the "
                          "section above it: [CTRL-F9] ; my launcher;");
    errors.clear();
    // One HotKey: the false header gives no HotKey of its own.
    engine.ReloadFromStorageLocations();
    EXPECT_EQ(engine.Count(), 1);
    EXPECT_EQ(errors, "");
    // Read again for an edit elsewhere, the line is no news.
    writeBytes(file, kIdle + "[CTRL-F9] ; my launcher\r\nname=Launcher\r\n# more\r\n");
    engine.ReloadFromStorageLocations();
    EXPECT_EQ(errors, "");
}

// A file far larger than the parts it is read in loads as a whole: a HotKey's lists go on from
// part to part and a list standing before its HotKey is found. What the load noted of each
// HotKey's sections matches what a save finds there, so a change here saved onto an edit made
// outside elsewhere in the file collides with nothing.
TEST_F(HotKeyFiles, AFileReadInPartsLoadsAsAWhole)
{
    const std::string file = (dir / "big.znhk").string();
    std::string text = "[CTRL-B|AL1]\r\nname=Early\r\nactions|0=WAIT|A|1\r\n"
                       "[CTRL-C]\r\nname=Charlie\r\nactive=1\r\n"
                       "[CTRL-B]\r\nname=Bravo\r\nactive=1\r\n";
    // Each list has a hand comment, so the save below must keep 5999 of them.
    for (int l = 2; l <= 6000; ++l)
        text += "[CTRL-B|AL" + std::to_string(l) + "]\r\nname=List " + std::to_string(l) +
                "\r\n# by hand\r\nactions|0=WAIT|A|" + std::to_string(l) + "\r\n";
    text += "[CTRL-C|AL1]\r\nname=Charlie's\r\n";
    ASSERT_GT(text.size(), 300'000u);
    writeBytes(file, text);
    ASSERT_TRUE(engine.LoadHotKeyFile(file));
    const int32_t bravo = engine.IndexOfKeyCombination(kCtrl, 'B');
    ASSERT_GE(bravo, 0);
    const THotKeyActionListRecArr &bravoLists = engine.HotKeys[bravo].ActionLists;
    ASSERT_EQ(bravoLists.size(), 6000u);
    EXPECT_EQ(bravoLists.front().Name, "Early");
    EXPECT_EQ(bravoLists.back().Name, "List 6000");
    EXPECT_EQ(bravoLists.back().Actions.at(0).Param, "6000");
    EXPECT_EQ(lists(engine.IndexOfKeyCombination(kCtrl, 'C')), "Charlie's(-1,0);");

    // Delta is added outside after the load; the save must write the rename without losing Delta.
    writeBytes(file, text + "[CTRL-D]\r\nname=Delta\r\n");
    engine.HotKeys[bravo].Name = "Bravo renamed";
    ASSERT_TRUE(engine.SaveHotKeyFile(file));
    const std::string saved = readBytes(file);
    EXPECT_NE(saved.find("[CTRL-B]\r\nname=Bravo renamed\r\n"), std::string::npos);
    EXPECT_NE(saved.find("[CTRL-D]\r\nname=Delta\r\n"), std::string::npos);
    size_t comments = 0;
    for (size_t at = saved.find("# by hand"); at != std::string::npos;
         at = saved.find("# by hand", at + 1))
        ++comments;
    EXPECT_EQ(comments, 5999u);
    EXPECT_EQ(errors, "");
    // Only big.znhk remains in the folder: the save left no other file there.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// The system's HotKeys, where the registration of one key asks the program to end.
class EndAtKey final : public QRLHotKeyObjects::THotKeyObj
{
public:
    explicit EndAtKey(int32_t key) : m_key(key) {}
    ~EndAtKey() override { RemoveAllHotKeys(); }

protected:
    // Reports the system as available, so the engine registers its HotKeys during the load.
    bool isAvailable() const override { return true; }
    bool keyboardFocusIn(uint64_t) const override { return false; }
    bool registerSystemHotKey(int32_t, int32_t, int32_t Key) override
    {
        if (Key == m_key)
            RequestProgramEnd();
        return true;
    }
    void unregisterSystemHotKey(int32_t, int32_t, int32_t) override {}

private:
    int32_t m_key;
};

// An end cannot be taken back: it is asked for in a process of its own.
std::string inAProcessThatEnds(const std::function<std::string()> &body)
{
    int out[2];
    if (::pipe(out) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        const std::string text = body();
        [[maybe_unused]] const ssize_t n = ::write(out[1], text.data(), text.size());
        ::_exit(0);
    }
    ::close(out[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that crashed or exited with another code still returns its text, marked so the
    // comparison fails.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : text + " (ended badly)";
}

// An end asked for while the HotKeys load stops the load where it stands, whether the files
// were read whole first (as for the holders of their combinations) or are read slice by
// slice: the rest of the file and the files after it are named and left as they are, and the
// holders of the last run are kept for the next start; nothing of the part loaded is told.
class EndDuringTheLoad : public HotKeyFiles, public ::testing::WithParamInterface<bool>
{
};

// A first load in this process writes the holders file when the parameter asks for one. Then a
// child loads the same files and asks for the end while registering Ctrl+B, after Alpha.
TEST_P(EndDuringTheLoad, StopsItNamesWhatWasNotLoadedAndWritesNothing)
{
    const bool holders = GetParam();
    const std::string a = (dir / "a.znhk").string(), b = (dir / "b.znhk").string();
    // The second Alpha would be told in a box at the end of a whole load.
    const std::string aText = "[CTRL-A]\r\nname=Alpha\r\nactive=1\r\n"
                              "[CTRL-A]\r\nname=Alpha again\r\nactive=1\r\n"
                              "[CTRL-B]\r\nname=Bravo\r\nactive=1\r\n"
                              "[CTRL-C]\r\nname=Charlie\r\nactive=1\r\n"
                              "[CTRL-C|AL1]\r\nname=List\r\n";
    const std::string bText = "[CTRL-D]\r\nname=Delta\r\nactive=1\r\n";
    writeBytes(a, aText);
    writeBytes(b, bText);
    const std::string holdersFile = holders ? (dir / "holders.txt").string() : "";
    engine.SetHotKeyStorageLocations({dir.string()});
    engine.CombinationHoldersFile = holdersFile;
    engine.LoadFromStorageLocations();
    ASSERT_EQ(engine.Count(), 4);
    // The second Alpha is told after a whole load; the child must not tell it.
    ASSERT_NE(errors.find("Alpha again"), std::string::npos);
    const std::string holdersBefore = holders ? readBytes(holdersFile) : "";
    ASSERT_EQ(holdersBefore.empty(), !holders);

    const std::string result = inAProcessThatEnds([&] {
        EndAtKey system('B');
        THotKeyActionsObj run(system, layout);
        run.SetFileExtensionHotKeys("znhk");
        run.SetHotKeyStorageLocations({dir.string()});
        run.CombinationHoldersFile = holdersFile;
        std::string told;
        run.errorBox = [&told](const std::string &, const std::string &text) { told += text; };
        run.stringBox = [&told](const std::string &text) { told += text; };
        run.LoadFromStorageLocations();
        std::string out;
        for (const THotKeyRec &hotKey : run.HotKeys)
            out += hotKey.Name + ";";
        out += "|";
        for (const std::string &file : run.NotLoadedAtEnd())
            out += fs::path(file).filename().string() + ";";
        return out + "|" + told;
    });
    // Format: loaded names | files not loaded | everything told. Alpha and Bravo loaded, a.znhk
    // and b.znhk named, nothing told.
    EXPECT_EQ(result, "Alpha;Bravo;|a.znhk;b.znhk;|");
    // Neither file nor the holders file got a byte from the ended load.
    EXPECT_EQ(readBytes(a), aText);
    EXPECT_EQ(readBytes(b), bText);
    if (holders) {
        EXPECT_EQ(readBytes(holdersFile), holdersBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(Reads, EndDuringTheLoad, ::testing::Bool(), [](const auto &info) {
    return std::string(info.param ? "readWholeForTheHolders" : "readSliceBySlice");
});

// Content that is no HotKey file this version reads is never written into.
struct UnreadableCase
{
    const char *Tag;
    std::string Bytes;
    const char *Reason;
};

class UnreadableContent : public HotKeyFiles, public ::testing::WithParamInterface<UnreadableCase>
{
};

// The file loads nothing, and a new HotKey whose save goes into it is refused: the bytes stay and
// the box gives the reason and kHeld.
TEST_P(UnreadableContent, IsNeverWrittenInto)
{
    engine.Texts.StrNotWrittenInto = "cannot read <X>: <Y>";
    engine.Texts.StrReasonByteOrderMark = "BOM";
    engine.Texts.StrReasonNulBytes = "NUL";
    engine.Texts.StrReasonNoSection = "no section";
    engine.DefaultFileName = "hotkeys.znhk";
    const std::string file = (dir / "hotkeys.znhk").string();
    writeBytes(file, GetParam().Bytes);
    engine.SetHotKeyStorageLocations({dir.string()});
    engine.LoadFromStorageLocations();
    EXPECT_EQ(engine.Count(), 0);
    engine.AutoSaveAfterUpdate = true;
    engine.AddHotKey(kCtrl, 'N', "N", false, hktMultiple, dir.string());
    EXPECT_EQ(readBytes(file), GetParam().Bytes);
    EXPECT_EQ(errors, "Error|Saving Failed\r\n\r\n" + file + "\r\ncannot read " + file + ": " +
                          GetParam().Reason + kHeld + ";");
}

// A file whose read fails is read again at every reload, though its size and time stay (its
// rights may be what changed), and named only the first time; the other files are not read
// again for it.
TEST_F(HotKeyFiles, AFileThatCannotBeReadIsNamedOnceAtTheReloads)
{
    const std::string file = (dir / "hotkeys.znhk").string();
    writeBytes(file, "[CTRL-N]\r\nname=N\r\n");
    writeBytes(dir / "other.znhk", "[CTRL-O]\r\nname=O\r\n");
    bool fail = false;
    int otherReads = 0;
    engine.readHotKeyFileText = [&fail, &otherReads, file](const std::string &AFile) {
        if (fail && AFile == file)
            throw EFileError("cannot read");
        otherReads += AFile != file;
        return ReadTextFile(AFile, 65001, 0, 0);
    };
    engine.SetHotKeyStorageLocations({dir.string()});
    engine.LoadFromStorageLocations();
    fail = true;
    writeBytes(file, "[CTRL-N]\r\nname=N2\r\n");
    engine.ReloadFromStorageLocations();
    // Named once: the first failing reload.
    EXPECT_EQ(engine.TakeUnreadFilesToTell(), TStrArray{file});
    writeBytes(dir / "other.znhk", "[CTRL-O]\r\nname=O2\r\n");
    engine.ReloadFromStorageLocations();
    // Still failing, not named again; other.znhk changed and was read on its own.
    EXPECT_EQ(engine.TakeUnreadFilesToTell(), TStrArray{});
    fail = false;
    otherReads = 0;
    engine.ReloadFromStorageLocations();
    EXPECT_EQ(engine.Count(), 2);
    // The file reads again with nothing changed on disk; other.znhk, unchanged, is not read.
    EXPECT_EQ(otherReads, 0);
    fail = true;
    writeBytes(file, "[CTRL-N]\r\nname=N3\r\n");
    engine.ReloadFromStorageLocations();
    // Readable in between, so a new failure is named again.
    EXPECT_EQ(engine.TakeUnreadFilesToTell(), TStrArray{file});
}

// A file that turns unreadable at a reload is named with why, in the words of a start that
// meets it; once for each such state of the file, not at every reload.
TEST_P(UnreadableContent, IsToldAtAReloadAsAtAStart)
{
    engine.Texts.StrReasonByteOrderMark = "BOM";
    engine.Texts.StrReasonNulBytes = "NUL";
    engine.Texts.StrReasonNoSection = "no section";
    const std::string file = (dir / "hotkeys.znhk").string();
    writeBytes(file, "[CTRL-N]\r\nname=N\r\n");
    writeBytes(dir / "other.znhk", "[CTRL-O]\r\nname=O\r\n");
    engine.SetHotKeyStorageLocations({dir.string()});
    engine.LoadFromStorageLocations();
    EXPECT_EQ(engine.TakeUnreadFilesToTell(), TStrArray{});
    writeBytes(file, GetParam().Bytes);
    engine.ReloadFromStorageLocations();
    const TStrArray told = engine.TakeUnreadFilesToTell();
    EXPECT_EQ(told, TStrArray{file + ": " + GetParam().Reason});

    RecordingHotKeyObj startObj;
    THotKeyActionsObj start{startObj, layout};
    // Same texts, so the start's words can be compared with the reload's.
    start.Texts = engine.Texts;
    start.SetFileExtensionHotKeys("znhk");
    start.SetHotKeyStorageLocations({dir.string()});
    start.LoadFromStorageLocations();
    EXPECT_EQ(start.TakeUnreadFilesToTell(), told);

    writeBytes(dir / "other.znhk", "[CTRL-O]\r\nname=O2\r\n");
    engine.ReloadFromStorageLocations();
    // The state of the file did not change, so the reload of other.znhk names nothing.
    EXPECT_EQ(engine.TakeUnreadFilesToTell(), TStrArray{});
    writeBytes(file, GetParam().Bytes + GetParam().Bytes);
    engine.ReloadFromStorageLocations();
    // Doubled bytes are a new state with the same reason, named again.
    EXPECT_EQ(engine.TakeUnreadFilesToTell(), told);
    writeBytes(file, "[CTRL-N]\r\nname=N\r\n");
    engine.ReloadFromStorageLocations();
    writeBytes(file, GetParam().Bytes);
    engine.ReloadFromStorageLocations();
    // Readable, then unreadable again, is named again.
    EXPECT_EQ(engine.TakeUnreadFilesToTell(), told);
}

// The lengths are given because the bytes hold NULs, at which a plain literal would end.
INSTANTIATE_TEST_SUITE_P(
    HotKeyFiles, UnreadableContent,
    ::testing::Values(
        UnreadableCase{"utf16", std::string("\xFF\xFE[\0C\0T\0R\0L\0-\0N\0]\0\r\0\n\0", 22), "BOM"},
        UnreadableCase{"utf32", std::string("\0\0\xFE\xFF\0\0\0[", 8), "BOM"},
        UnreadableCase{"nulBytes", std::string("[CTRL-N]\r\nactive=1\r\n\0\0\r\n", 24), "NUL"},
        UnreadableCase{"noSection", "just some notes\r\nname=x\r\n", "no section"}),
    [](const auto &AInfo) { return std::string(AInfo.param.Tag); });

// A NUL byte anywhere in a file that otherwise reads as HotKeys: none of them is loaded, so none
// can take a change that no save would put in; the file is named with why, at a start (read a
// slice at a time) and at a reload (read whole), and left as it is.
struct NulByteRow
{
    const char *Tag;
    std::string Bytes;
};

class NulByteFiles : public HotKeyFiles, public ::testing::WithParamInterface<NulByteRow>
{
};

TEST_P(NulByteFiles, AreNotLoadedButNamed)
{
    engine.Texts.StrReasonNulBytes = "NUL";
    const std::string file = (dir / "hotkeys.znhk").string();
    const std::string clean = "[CTRL-A]\r\nname=Alpha\r\nactive=1\r\n"
                              "[CTRL-A|AL1]\r\nname=List\r\nactions|0=WAIT|A|100\r\n";
    writeBytes(file, GetParam().Bytes);
    writeBytes(dir / "other.znhk", "[CTRL-O]\r\nname=O\r\nactive=1\r\n");
    engine.SetHotKeyStorageLocations({dir.string()});
    // Names of the loaded HotKeys, plus whether Ctrl+A is registered in the recording object.
    const auto loaded = [&] {
        std::string names;
        for (const THotKeyRec &hotKey : engine.HotKeys)
            names += hotKey.Name + ";";
        return names + (hotKeyObj.IndexOfHotKey(kCtrl, 'A') >= 0 ? "A registered" : "");
    };
    engine.LoadFromStorageLocations();
    // Alpha is not loaded, only O, and the file is named with "NUL".
    EXPECT_EQ(loaded(), "O;");
    EXPECT_EQ(engine.TakeUnreadFilesToTell(), TStrArray{file + ": NUL"});
    writeBytes(file, clean);
    engine.ReloadFromStorageLocations();
    // Without the NUL Alpha loads and registers.
    EXPECT_EQ(loaded(), "Alpha;O;A registered");
    writeBytes(file, GetParam().Bytes);
    engine.ReloadFromStorageLocations();
    // The NUL back: Alpha is unloaded and unregistered again, the file named again and left byte
    // for byte.
    EXPECT_EQ(loaded(), "O;");
    EXPECT_EQ(engine.TakeUnreadFilesToTell(), TStrArray{file + ": NUL"});
    EXPECT_EQ(readBytes(file), GetParam().Bytes);
}

INSTANTIATE_TEST_SUITE_P(
    HotKeyFiles, NulByteFiles,
    ::testing::Values(
        NulByteRow{"inAName", "[CTRL-A]\r\nname=Al\0pha\r\nactive=1\r\n"s},
        NulByteRow{"inAKeyLine", "[CTRL-A]\r\nname=Alpha\r\nact\0ive=1\r\n"s},
        NulByteRow{"inAListLine", "[CTRL-A]\r\nname=Alpha\r\nactive=1\r\n[CTRL-A|AL1]\r\n"
                                  "name=List\r\nactions|0=WAIT|A|1\0" "00\r\n"s}),
    [](const auto &AInfo) { return std::string(AInfo.param.Tag); });

// An empty file, or one of comments only, is an empty HotKey file: nothing is told of it at a
// start or a reload, and a new HotKey goes into it after the comments.
struct EmptyFileCase
{
    const char *Tag;
    std::string Bytes;
};

class EmptyHotKeyFiles : public HotKeyFiles, public ::testing::WithParamInterface<EmptyFileCase>
{
};

// An empty file and one of comments only load nothing and are not told. A new HotKey goes after
// the comments.
TEST_P(EmptyHotKeyFiles, TakeNewHotKeysAndAreNotTold)
{
    engine.DefaultFileName = "hotkeys.znhk";
    const std::string file = (dir / "hotkeys.znhk").string();
    writeBytes(file, GetParam().Bytes);
    engine.SetHotKeyStorageLocations({dir.string()});
    engine.LoadFromStorageLocations();
    EXPECT_EQ(engine.TakeUnreadFilesToTell(), TStrArray{});
    engine.AutoSaveAfterUpdate = true;
    engine.AddHotKey(kCtrl, 'N', "N", false, hktMultiple, dir.string());
    EXPECT_EQ(readBytes(file),
              GetParam().Bytes + "[CTRL-N]\r\nname=N\r\nactive=0\r\ntype=multiple\r\n");
    // Written back as it was: the HotKey saved into it is gone, which the person hears.
    writeBytes(file, GetParam().Bytes);
    engine.ReloadFromStorageLocations();
    EXPECT_EQ(engine.Count(), 0);
    EXPECT_EQ(engine.TakeUnreadFilesToTell(), TStrArray{});
    EXPECT_TRUE(engine.UnreadFiles.empty());
    EXPECT_EQ(errors, "Error|" + engine.Texts.StrSavedChangesLost + "\r\n\r\n" + file + "\r\nN;");
}

INSTANTIATE_TEST_SUITE_P(
    HotKeyFiles, EmptyHotKeyFiles,
    ::testing::Values(EmptyFileCase{"empty", ""},
                      EmptyFileCase{"commentsOnly", "# my HotKeys\r\n  ; more to come\r\n"}),
    [](const auto &AInfo) { return std::string(AInfo.param.Tag); });

// Saves that must not or cannot be made: the file stays as it is and the person is told why;
// the change stays the program's until a save works, also through a reload.
class RefusedSaves : public HotKeyFiles
{
protected:
    RefusedSaves()
    {
        store = dir / "store";
        fs::create_directories(store);
        file = store / "hotkeys.znhk";
        engine.Texts.StrNoWriteAccess = "no write access";
    }
    ~RefusedSaves() override { fs::permissions(store, fs::perms::owner_all); }
    // Loads text as the only file of the store and turns auto-save on, so every later change
    // saves.
    void load(const std::string &text)
    {
        writeBytes(file, text);
        engine.SetHotKeyStorageLocations({store.string()});
        engine.LoadFromStorageLocations();
        engine.AutoSaveAfterUpdate = true;
    }
    void rename(char key, const std::string &name)
    {
        engine.UpdateHotKey(engine.IndexOfKeyCombination(kCtrl, key), kCtrl, key, name, false,
                            hktMultiple, "");
    }
    // Takes away or gives back the owner's write right and touches no other right.
    void readOnly(const fs::path &path, bool on)
    {
        fs::permissions(path, fs::perms::owner_write,
                        on ? fs::perm_options::remove : fs::perm_options::add);
    }
    fs::path store, file;
};

const std::string kTwo = "[CTRL-B]\r\nname=Bravo\r\nactive=0\r\ntype=multiple\r\n"
                         "[CTRL-C]\r\nname=Charlie\r\nactive=0\r\ntype=multiple\r\n";

TEST_F(RefusedSaves, AReadOnlyFileIsNotReplaced)
{
    load(kTwo);
    readOnly(file, true);
    // A save with nothing to put in leaves the file alone.
    EXPECT_TRUE(engine.SaveHotKeyFile(file.string()));
    EXPECT_EQ(errors, "");
    rename('B', "Bravo 2");
    // The rename's save is refused: the file keeps kTwo and the box names
    // StrReasonFileNotWritable.
    EXPECT_EQ(readBytes(file), kTwo);
    EXPECT_EQ(errors, "Error|Saving Failed\r\n\r\n" + file.string() + "\r\n" +
                          engine.Texts.StrReasonFileNotWritable + kHeld + ";");
}

// A refused write says what could not be done to the file: made, written over, or taken away.
struct RefusedWriteRow
{
    const char *tag;
    std::string text; // of hotkeys.znhk; none: no such file
    std::function<void(THotKeyActionsObj &, const fs::path &)> here;
    std::string lead;
};

class RefusedWrites : public RefusedSaves, public ::testing::WithParamInterface<RefusedWriteRow>
{
};

TEST_P(RefusedWrites, SayWhatWasToBeDone)
{
    engine.Texts.StrFileNotDeleted = "This file could not be deleted:";
    if (!GetParam().text.empty())
        writeBytes(file, GetParam().text);
    engine.DefaultFileName = "hotkeys.znhk";
    engine.SetHotKeyStorageLocations({store.string()});
    engine.LoadFromStorageLocations();
    engine.AutoSaveAfterUpdate = true;
    // Only the folder loses its write right; the file stays writable, and still every case is
    // refused.
    readOnly(store, true);
    GetParam().here(engine, store);
    EXPECT_EQ(errors,
              "Error|" + GetParam().lead + "\r\n\r\n" + file.string() + "\r\nno write access" +
                  kHeld + ";");
    // A missing file counts as "", so every row checks that the file is as before or still absent.
    EXPECT_EQ(fs::exists(file) ? readBytes(file) : "", GetParam().text);
}

// Creating a file, replacing one and deleting the last HotKey's file each name their own act.
INSTANTIATE_TEST_SUITE_P(
    HotKeyFiles, RefusedWrites,
    ::testing::Values(
        RefusedWriteRow{"newFile", "",
                        [](THotKeyActionsObj &e, const fs::path &s) {
                            e.AddHotKey(kCtrl, 'N', "N", false, hktMultiple, s.string());
                        },
                        "This file could not be created:"},
        RefusedWriteRow{"fileThere", kTwo,
                        [](THotKeyActionsObj &e, const fs::path &) {
                            e.UpdateHotKey(0, kCtrl, 'B', "Bravo 2", false, hktMultiple, "");
                        },
                        "Saving Failed"},
        RefusedWriteRow{"lastHotKeyDeleted", "[CTRL-B]\r\nname=Bravo\r\n",
                        [](THotKeyActionsObj &e, const fs::path &) { e.DeleteHotKey(0); },
                        "This file could not be deleted:"}),
    [](const ::testing::TestParamInfo<RefusedWriteRow> &info) {
        return std::string(info.param.tag);
    });

// A refused delete keeps the file and tells it. With the rights back, a file that holds a section
// of its own survives the delete with only that section.
TEST_F(RefusedSaves, AFailedDeleteIsToldAndTheFileGoesOnlyWhenEmpty)
{
    load("[CTRL-B]\r\nname=Bravo\r\nactive=0\r\ntype=multiple\r\n");
    readOnly(store, true);
    engine.DeleteHotKey(0);
    EXPECT_TRUE(fs::exists(file));
    EXPECT_NE(errors.find(file.string() + "\r\nno write access"), std::string::npos) << errors;
    readOnly(store, false);
    errors.clear();
    load("[CTRL-B]\r\nname=Bravo\r\nactive=0\r\ntype=multiple\r\n[notes]\r\nmine=1\r\n");
    engine.DeleteHotKey(0);
    EXPECT_EQ(readBytes(file), "[notes]\r\nmine=1\r\n");
    EXPECT_EQ(errors, "");
}

// Both renames are refused and held. After the rights return and Delta is added outside, the
// reload writes the held renames onto the new text, and Delta stays.
TEST_F(RefusedSaves, ChangesThatFailedGoOntoTheFileAtTheReload)
{
    load(kTwo);
    readOnly(store, true);
    rename('B', "Bravo 2");
    rename('C', "Charlie 2");
    EXPECT_EQ(readBytes(file), kTwo);
    readOnly(store, false);
    errors.clear();
    writeBytes(file, kTwo + "[CTRL-D]\r\nname=Delta\r\n");
    engine.ReloadFromStorageLocations();
    EXPECT_EQ(readBytes(file), "[CTRL-B]\r\nname=Bravo 2\r\nactive=0\r\ntype=multiple\r\n"
                               "[CTRL-C]\r\nname=Charlie 2\r\nactive=0\r\ntype=multiple\r\n"
                               "[CTRL-D]\r\nname=Delta\r\n");
    EXPECT_EQ(engine.Count(), 3);
    EXPECT_EQ(engine.HotKeys[engine.IndexOfKeyCombination(kCtrl, 'B')].Name, "Bravo 2");
    EXPECT_EQ(errors, "");
}

// Two HotKeys added to dir share one file; deleting one rewrites it and deleting the last removes
// the file.
TEST_F(HotKeyFiles, AutoSaveRewritesOrRemovesTheFile)
{
    engine.AutoSaveAfterUpdate = true;
    const int32_t a = engine.AddHotKey(kCtrl, 'N', "N", false, hktMultiple, dir.string());
    engine.AddHotKey(kCtrl, 'O', "O", false, hktMultiple, dir.string());
    const std::string file = engine.HotKeys[a].FileName;
    EXPECT_NE(readBytes(file).find("[CTRL-O]"), std::string::npos);
    ASSERT_TRUE(engine.DeleteHotKey(engine.IndexOfKeyCombination(kCtrl, 'O')));
    EXPECT_EQ(readBytes(file), "[CTRL-N]\r\nname=N\r\nactive=0\r\ntype=multiple\r\n");
    ASSERT_TRUE(engine.DeleteHotKey(0));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(errors, "");
}

// What someone else does in a storage folder asks for a reload; what the engine wrote itself
// does not.
struct OutsideChangeRow
{
    const char *tag;
    std::function<void(THotKeyActionsObj &, const fs::path &)> act;
    bool changed;
};

class HotKeyFilesOutside : public HotKeyFiles, public ::testing::WithParamInterface<OutsideChangeRow>
{
};

// After each act the flag must match the row, and after a reload it must be cleared.
TEST_P(HotKeyFilesOutside, AreToldFromTheEnginesOwnWrites)
{
    engine.AutoSaveAfterUpdate = true;
    writeBytes(dir / "hotkeys.znhk", "[CTRL-N]\r\nname=N\r\nactive=0\r\ntype=multiple\r\n");
    engine.SetHotKeyStorageLocations({dir.string()});
    engine.LoadFromStorageLocations();
    ASSERT_EQ(engine.Count(), 1);
    GetParam().act(engine, dir);
    EXPECT_EQ(engine.HotKeyFilesChangedOutside(), GetParam().changed);
    engine.ReloadFromStorageLocations();
    EXPECT_FALSE(engine.HotKeyFilesChangedOutside());
}

// Traced rows: the engine's own saves and deletes do not count, nor does rewriting the same bytes
// with a time an hour earlier. Different bytes count even at the same size, and so do an added
// file of any extension case and a removed file. A .txt file does not count. A save that wrote
// someone's Q into the file counts, since Q is not loaded.
INSTANTIATE_TEST_SUITE_P(
    Cases, HotKeyFilesOutside,
    ::testing::Values(
        OutsideChangeRow{"nothing", [](THotKeyActionsObj &, const fs::path &) {}, false},
        OutsideChangeRow{"ownSaves",
                         [](THotKeyActionsObj &e, const fs::path &d) {
                             e.UpdateHotKey(0, kCtrl, 'M', "M", false, hktMultiple, "");
                             e.AddHotKey(kCtrl, 'P', "P", false, hktOne, d.string());
                         },
                         false},
        OutsideChangeRow{"ownDelete",
                         [](THotKeyActionsObj &e, const fs::path &) { e.DeleteHotKey(0); },
                         false},
        OutsideChangeRow{"sameBytesAgain",
                         [](THotKeyActionsObj &, const fs::path &d) {
                             writeBytes(d / "hotkeys.znhk", readBytes(d / "hotkeys.znhk"));
                             fs::last_write_time(d / "hotkeys.znhk",
                                                 fs::file_time_type::clock::now() -
                                                     std::chrono::hours(1));
                         },
                         false},
        OutsideChangeRow{"editedInPlace",
                         [](THotKeyActionsObj &, const fs::path &d) {
                             writeBytes(d / "hotkeys.znhk", "[CTRL-N]\r\nname=Other\r\n");
                         },
                         true},
        // Same size, later time: only the time tells the edit.
        OutsideChangeRow{"editedKeepingTheSize",
                         [](THotKeyActionsObj &, const fs::path &d) {
                             const fs::path file = d / "hotkeys.znhk";
                             const auto time = fs::last_write_time(file);
                             std::string text = readBytes(file);
                             text.replace(text.find("name=N"), 6, "name=O");
                             writeBytes(file, text);
                             fs::last_write_time(file, time + std::chrono::seconds(2));
                         },
                         true},
        OutsideChangeRow{"fileAdded",
                         [](THotKeyActionsObj &, const fs::path &d) {
                             writeBytes(d / "more.ZNHK", "[CTRL-Q]\r\nname=Q\r\n");
                         },
                         true},
        OutsideChangeRow{"otherFileAdded",
                         [](THotKeyActionsObj &, const fs::path &d) {
                             writeBytes(d / "notes.txt", "[CTRL-Q]\r\nname=Q\r\n");
                         },
                         false},
        OutsideChangeRow{"fileRemoved",
                         [](THotKeyActionsObj &, const fs::path &d) {
                             fs::remove(d / "hotkeys.znhk");
                         },
                         true},
        // The save wrote the other side's HotKey, which the engine does not hold yet.
        OutsideChangeRow{"savedOntoAnEdit",
                         [](THotKeyActionsObj &e, const fs::path &d) {
                             writeBytes(d / "hotkeys.znhk",
                                        readBytes(d / "hotkeys.znhk") + "[CTRL-Q]\r\nname=Q\r\n");
                             e.UpdateHotKey(0, kCtrl, 'N', "N2", false, hktMultiple, "");
                         },
                         true}),
    [](const ::testing::TestParamInfo<OutsideChangeRow> &info) {
        return std::string(info.param.tag);
    });

// A reload of the storage folders keeps who a HotKey or list is when it comes back the same:
// a HotKey by file, name and combination, a list by name and by its parent record (not the
// parent's name).
struct IdentityCase
{
    const char *Tag;
    std::string From, To; // every From in the file becomes To before the reload
    bool HotKeyKept;
    std::vector<bool> ListsKept; // Group, Group, Child
};

class ReloadIdentities : public HotKeyFiles, public ::testing::WithParamInterface<IdentityCase>
{
};

// Uids taken before the reload must be found again only where the case says the same record came
// back.
TEST_P(ReloadIdentities, FollowTheRecordsThatCameBack)
{
    const IdentityCase &c = GetParam();
    const fs::path store = dir / "store";
    fs::create_directories(store);
    const std::string text = "[CTRL-F5]\r\nname=Docs\r\nactive=1\r\ntype=multiple\r\n"
                             "[CTRL-F5|AL1]\r\nname=Group\r\nactive=1\r\n"
                             "[CTRL-F5|AL2]\r\nname=Group\r\nactive=1\r\n"
                             "[CTRL-F5|AL3]\r\nname=Child\r\nactive=1\r\nparent=AL1\r\n";
    writeBytes(store / "docs.znhk", text);
    writeBytes(store / "other.znhk", "[CTRL-H]\r\nname=Other\r\n");
    engine.SetHotKeyStorageLocations({store.string()});
    ASSERT_TRUE(engine.LoadFromStorageLocations());
    const int32_t h = engine.IndexOfKeyCombination(kCtrl, kF5);
    ASSERT_GE(h, 0);
    ASSERT_EQ(lists(h), "Group(-1,0);Group(-1,0);Child(0,0);");
    const uint64_t hotKeyUid = engine.HotKeys[h].Uid;
    const uint64_t otherUid = engine.HotKeys[engine.IndexOfKeyCombination(kCtrl, 'H')].Uid;
    std::vector<uint64_t> listUids;
    for (const THotKeyActionListRec &list : engine.HotKeys[h].ActionLists)
        listUids.push_back(list.Uid);

    std::string changed = text;
    // The search goes on after the inserted To, so a To that contains From cannot be replaced
    // again; an empty From leaves the text as it is.
    for (size_t at = changed.find(c.From); !c.From.empty() && at != std::string::npos;
         at = changed.find(c.From, at + c.To.size()))
        changed.replace(at, c.From.size(), c.To);
    writeBytes(store / "docs.znhk", changed);
    ASSERT_TRUE(engine.ReloadFromStorageLocations());

    // Other.znhk's HotKey is untouched by every case and keeps its Uid.
    EXPECT_GE(engine.IndexOfHotKeyUid(otherUid), 0);
    const int32_t now = engine.IndexOfHotKeyUid(hotKeyUid);
    EXPECT_EQ(now >= 0, c.HotKeyKept);
    // When the HotKey's Uid is gone, the record is found under Ctrl+F6 so its lists can be
    // checked; all must then be new.
    const int32_t reloaded = now >= 0 ? now : engine.IndexOfKeyCombination(kCtrl, kF5 + 1);
    ASSERT_GE(reloaded, 0);
    for (size_t l = 0; l < listUids.size(); ++l)
        EXPECT_EQ(engine.IndexOfActionListUid(reloaded, listUids[l]),
                  c.ListsKept[l] ? static_cast<int32_t>(l) : -1)
            << l;
}

// Moving Child under the second Group or renaming it loses only Child's Uid. A new combination
// loses the HotKey's and every list's.
INSTANTIATE_TEST_SUITE_P(
    HotKeyFiles, ReloadIdentities,
    ::testing::Values(IdentityCase{"unchanged", "", "", true, {true, true, true}},
                      IdentityCase{"childMovedToTheOtherGroupOfTheSameName",
                                   "parent=AL1",
                                   "parent=AL2",
                                   true,
                                   {true, true, false}},
                      IdentityCase{"listRenamed", "name=Child", "name=Kid", true, {true, true, false}},
                      IdentityCase{"combinationChanged",
                                   "[CTRL-F5",
                                   "[CTRL-F6",
                                   false,
                                   {false, false, false}}),
    [](const auto &AInfo) { return std::string(AInfo.param.Tag); });

} // namespace

namespace {

// Reading the storage locations again after someone else changed them reads only the files
// that changed, and ends as a start with those files would.
class ReloadAfterOutsideEdits : public HotKeyFiles
{
protected:
    ReloadAfterOutsideEdits()
    {
        store = dir / "store";
        fs::create_directories(store);
        writeBytes(store / "a.znhk", "[CTRL-A]\r\nname=Alpha\r\nactive=1\r\n[CTRL-A|AL1]\r\nname=One\r\n"
                                     "actions|0=WAIT|A|1\r\n");
        writeBytes(store / "b.znhk", "[CTRL-B]\r\nname=Bravo\r\nactive=1\r\n[CTRL-B|AL1]\r\nname=Two\r\n");
        writeBytes(store / "c.znhk", "[CTRL-C]\r\nname=Charlie\r\n[CTRL-F]\r\nname=Foxtrot\r\n");
        engine.SetHotKeyStorageLocations({store.string()});
        engine.LoadFromStorageLocations();
    }
    static std::string replacedFirst(std::string AText, const std::string &AOld,
                                     const std::string &ANew)
    {
        return AText.replace(AText.find(AOld), AOld.size(), ANew);
    }
    // Everything a person sees of the HotKeys, in the order they are shown.
    static std::string described(const THotKeyActionsObj &AEngine)
    {
        std::string out;
        for (const THotKeyRec &hotKey : AEngine.HotKeys) {
            out += fs::path(hotKey.FileName).filename().string() + ":" + hotKey.Name + "@" +
                   std::to_string(hotKey.VKMod) + "," + std::to_string(hotKey.VKKey) + "(";
            for (const THotKeyActionListRec &list : hotKey.ActionLists)
                out += list.Name + "/" + std::to_string(list.Actions.size()) + ";";
            out += ") ";
        }
        return out;
    }
    // A file's new bytes put in place as if nothing happened to it: same size, same time.
    static void swapUnnoticed(const fs::path &AFile, const std::string &ABytes)
    {
        ASSERT_EQ(ABytes.size(), fs::file_size(AFile));
        const auto time = fs::last_write_time(AFile);
        writeBytes(AFile, ABytes);
        fs::last_write_time(AFile, time);
    }

    fs::path store;
};

// b.znhk changes unseen and a.znhk visibly. Only a.znhk is read, which shows as Bravo keeping its
// name and Uid and as a single removal and registration in the trace.
TEST_F(ReloadAfterOutsideEdits, OnlyTheFilesThatChangedAreReadAgain)
{
    const uint64_t bravo = engine.HotKeys[engine.IndexOfKeyCombination(kCtrl, 'B')].Uid;
    // A read of b.znhk would show "Brave".
    swapUnnoticed(store / "b.znhk", replacedFirst(readBytes(store / "b.znhk"), "Bravo", "Brave"));
    writeBytes(store / "a.znhk", replacedFirst(readBytes(store / "a.znhk"), "Alpha", "Alpha 2"));
    hotKeyObj.takeTrace();
    ASSERT_TRUE(engine.ReloadFromStorageLocations());
    EXPECT_EQ(described(engine), "a.znhk:Alpha 2@2,65(One/1;) b.znhk:Bravo@2,66(Two/0;) "
                                 "c.znhk:Charlie@2,67() c.znhk:Foxtrot@2,70() ");
    EXPECT_EQ(engine.HotKeys[engine.IndexOfKeyCombination(kCtrl, 'B')].Uid, bravo);
    // Only Alpha left the system and came back.
    const std::string trace = hotKeyObj.takeTrace();
    // One '+' and one '-' in the trace: Alpha left the system and came back.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), '+'), 1) << trace;
    EXPECT_EQ(std::count(trace.begin(), trace.end(), '-'), 1) << trace;
    EXPECT_FALSE(engine.HotKeyFilesChangedOutside());
}

// A file that appears beside the others while the program runs, such as a sync tool's conflict
// copy, gives way to the HotKeys shown on its combinations, at that reload and the later ones,
// though its name sorts first: a change goes into their own file, which the person keeps when
// the copy is deleted.
TEST_F(ReloadAfterOutsideEdits, AFileThatAppearsGivesWayToTheHotKeysShown)
{
    engine.Texts.StrSharedCombination = "<X> in <Y> shares <Z> with <V> in <W>";
    const fs::path copy = store / "a.sync-conflict-20261214-101010-ABCDEFG.znhk";
    const std::string older =
        "[CTRL-A]\r\nname=Alpha older\r\nactive=1\r\n[CTRL-D]\r\nname=Delta\r\n";
    writeBytes(copy, older);
    ASSERT_TRUE(engine.ReloadFromStorageLocations());
    const std::string others = "b.znhk:Bravo@2,66(Two/0;) c.znhk:Charlie@2,67() "
                               "c.znhk:Foxtrot@2,70() ";
    EXPECT_EQ(described(engine), copy.filename().string() +
                                     ":Delta@2,68() a.znhk:Alpha@2,65(One/1;) " + others);
    EXPECT_NE(errors.find("Alpha older in " + copy.string() + " shares CTRL + A with Alpha in " +
                          (store / "a.znhk").string()),
              std::string::npos)
        << errors;
    // The person's own file edited meanwhile: read with the copy again, it still holds.
    writeBytes(store / "a.znhk", replacedFirst(readBytes(store / "a.znhk"), "Alpha", "Alpha 2"));
    // a.znhk was edited meanwhile and read again together with the copy; its Alpha still holds the
    // combination.
    ASSERT_TRUE(engine.ReloadFromStorageLocations());
    const int32_t alpha = engine.IndexOfKeyCombination(kCtrl, 'A');
    ASSERT_GE(alpha, 0);
    EXPECT_EQ(engine.HotKeys[alpha].Name, "Alpha 2");
    engine.AutoSaveAfterUpdate = true;
    engine.UpdateHotKey(alpha, kCtrl, 'A', "Alpha 3", true, hktMultiple, "");
    // The change went into a.znhk; the copy keeps its bytes.
    EXPECT_EQ(readBytes(copy), older);
    fs::remove(copy);
    ASSERT_TRUE(engine.ReloadFromStorageLocations());
    EXPECT_EQ(described(engine), "a.znhk:Alpha 3@2,65(One/1;) " + others);
    EXPECT_NE(readBytes(store / "a.znhk").find("name=Alpha 3"), std::string::npos);
}

// A changed file that takes the combination of a file nobody touched makes the reload read
// every file, as a start would: the changed one is not read a second time for it.
struct ReloadWayRow
{
    const char *tag;
    std::function<void(THotKeyActionsObj &)> reload;
};

class ReloadOfAll : public ReloadAfterOutsideEdits,
                    public ::testing::WithParamInterface<ReloadWayRow>
{
};

// a.znhk now takes Ctrl+C from c.znhk, so the reload reads every file, yet a.znhk only once. The
// counts sit behind a mutex and in shared pointers, since the hook may run on the reload's thread.
TEST_P(ReloadOfAll, ReadsTheChangedFileOnce)
{
    auto reads = std::make_shared<std::map<std::string, int>>();
    auto guard = std::make_shared<std::mutex>();
    engine.readHotKeyFileText = [reads, guard](const std::string &AFile) {
        const std::lock_guard<std::mutex> lock(*guard);
        ++(*reads)[fs::path(AFile).filename().string()];
        return ReadTextFile(AFile, 65001, 0, 0);
    };
    writeBytes(store / "a.znhk", "[CTRL-C]\r\nname=Alpha on C\r\n");
    GetParam().reload(engine);
    const std::lock_guard<std::mutex> lock(*guard);
    // Each file read exactly once.
    EXPECT_EQ(*reads, (std::map<std::string, int>{{"a.znhk", 1}, {"b.znhk", 1}, {"c.znhk", 1}}));
    // Charlie yields Ctrl+C to a.znhk, which sorts first; Foxtrot keeps its own combination.
    EXPECT_EQ(described(engine), "a.znhk:Alpha on C@2,67() b.znhk:Bravo@2,66(Two/0;) "
                                 "c.znhk:Foxtrot@2,70() ");
}

INSTANTIATE_TEST_SUITE_P(
    HotKeyFiles, ReloadOfAll,
    ::testing::Values(ReloadWayRow{"onTheGuiThread",
                                   [](THotKeyActionsObj &e) { e.ReloadFromStorageLocations(); }},
                      ReloadWayRow{"offTheGuiThread",
                                   [](THotKeyActionsObj &e) {
                                       // The reload runs off the calling thread; WaitUntil returns
                                       // once no reload is pending.
                                       e.StartReload();
                                       EXPECT_TRUE(zarnic::testing::WaitUntil(
                                           [&e] { return !e.ReloadPending(); }));
                                   }}),
    [](const ::testing::TestParamInfo<ReloadWayRow> &info) { return std::string(info.param.tag); });

// A file changed again before the read of every file is read again by it.
TEST_F(ReloadAfterOutsideEdits, AFileChangedBeforeTheReadOfAllIsReadAgain)
{
    bool ready = false;
    engine.reloadReady = [&ready] { ready = true; };
    writeBytes(store / "a.znhk", "[CTRL-C]\r\nname=Alpha on C\r\n");
    engine.StartReload();
    ASSERT_TRUE(zarnic::testing::WaitUntil([&ready] { return ready; }));
    ready = false;
    writeBytes(store / "a.znhk", "[CTRL-C]\r\nname=Alpha again on C\r\n");
    EXPECT_FALSE(engine.ApplyReload());
    ASSERT_TRUE(zarnic::testing::WaitUntil([&ready] { return ready; }));
    EXPECT_TRUE(engine.ApplyReload());
    EXPECT_EQ(engine.HotKeys[engine.IndexOfKeyCombination(kCtrl, 'C')].Name, "Alpha again on C");
}

// One outside change to make before a reload, given the store folder and the engine.
struct ReloadRow
{
    const char *tag;
    std::function<void(const fs::path &, THotKeyActionsObj &)> outside;
};

class ReloadEndsAsAStart : public ReloadAfterOutsideEdits,
                           public ::testing::WithParamInterface<ReloadRow>
{
};

// After the reload, the engine must show what a new engine starting on the same files shows.
TEST_P(ReloadEndsAsAStart, WithTheFilesAsTheyAreNow)
{
    GetParam().outside(store, engine);
    ASSERT_TRUE(engine.ReloadFromStorageLocations());
    RecordingHotKeyObj freshObj;
    THotKeyActionsObj fresh{freshObj, layout};
    fresh.SetFileExtensionHotKeys("znhk");
    fresh.SetHotKeyStorageLocations({store.string()});
    fresh.LoadFromStorageLocations();
    EXPECT_EQ(described(engine), described(fresh));
    EXPECT_FALSE(engine.HotKeyFilesChangedOutside());
}

// The last row shares Foxtrot's combination, reloads, then puts b.znhk back, so the final reload
// must return Bravo to Ctrl+B.
INSTANTIATE_TEST_SUITE_P(
    HotKeyFiles, ReloadEndsAsAStart,
    ::testing::Values(
        ReloadRow{"nothingChanged", [](const fs::path &, THotKeyActionsObj &) {}},
        ReloadRow{"firstFileEdited",
                  [](const fs::path &s, THotKeyActionsObj &) {
                      writeBytes(s / "a.znhk", "[CTRL-A]\r\nname=Alpha by hand\r\n"
                                               "[CTRL-D]\r\nname=Delta\r\n");
                  }},
        ReloadRow{"fileAddedBeforeTheOthers",
                  [](const fs::path &s, THotKeyActionsObj &) { writeBytes(s / "0.znhk", "[CTRL-E]\r\nname=Echo\r\n"); }},
        ReloadRow{"fileRemoved", [](const fs::path &s, THotKeyActionsObj &) { fs::remove(s / "b.znhk"); }},
        ReloadRow{"combinationOfALaterFileTaken",
                  [](const fs::path &s, THotKeyActionsObj &) {
                      writeBytes(s / "a.znhk", "[CTRL-C]\r\nname=Alpha on C\r\n"
                                               "[CTRL-C|AL1]\r\nname=Mine\r\n");
                  }},
        ReloadRow{"combinationOfAnEarlierFileTaken",
                  [](const fs::path &s, THotKeyActionsObj &) {
                      writeBytes(s / "c.znhk", "[CTRL-A]\r\nname=Charlie on A\r\n");
                  }},
        ReloadRow{"sharedCombinationGivenUp",
                  [](const fs::path &s, THotKeyActionsObj &e) {
                      const std::string was = readBytes(s / "b.znhk");
                      writeBytes(s / "b.znhk", "[CTRL-F]\r\nname=Bravo on F\r\n");
                      e.ReloadFromStorageLocations();
                      writeBytes(s / "b.znhk", was);
                  }}),
    [](const ::testing::TestParamInfo<ReloadRow> &info) { return std::string(info.param.tag); });

// A reload whose read is held up, as by a storage folder on a server that answers slowly: the
// engine goes on answering, and takes in only the newest read, never over what it wrote itself.
class HeldReload : public ReloadAfterOutsideEdits
{
protected:
    std::string nameOn(int32_t AKey) const
    {
        const int32_t h = engine.IndexOfKeyCombination(kCtrl, AKey);
        return h < 0 ? "(none)" : engine.HotKeys[h].Name;
    }
    bool settled()
    {
        return zarnic::testing::WaitUntil([this] { return !engine.ReloadPending(); });
    }
    void editA(const std::string &AName)
    {
        writeBytes(store / "a.znhk", replacedFirst(aWas, "Alpha", AName));
    }

    // Initialised after the base constructor wrote the files, so it holds a.znhk as loaded.
    const std::string aWas = readBytes(store / "a.znhk");
};

// While the read of a.znhk is held, a zero-delay timer must still fire, and the engine must still
// show Alpha and register nothing. After release the new content is taken in.
TEST_F(HeldReload, LeavesTheGuiThreadAnsweringAndIsTakenInOnceBack)
{
    zarnic::testing::HeldReads held("/a.znhk");
    engine.readHotKeyFileText = held.reader();
    editA("Alpha 2");
    hotKeyObj.takeTrace();
    engine.StartReload();
    bool fired = false;
    QTimer::singleShot(0, [&fired] { fired = true; });
    // fired turns true only when events are handled while the read is held.
    ASSERT_TRUE(zarnic::testing::WaitUntil([&] { return fired && held.holding(); }));
    EXPECT_EQ(nameOn('A'), "Alpha");
    EXPECT_EQ(hotKeyObj.takeTrace(), "");
    held.release();
    ASSERT_TRUE(settled());
    EXPECT_EQ(described(engine), "a.znhk:Alpha 2@2,65(One/1;) b.znhk:Bravo@2,66(Two/0;) "
                                 "c.znhk:Charlie@2,67() c.znhk:Foxtrot@2,70() ");
    EXPECT_FALSE(engine.HotKeyFilesChangedOutside());
}

// A second edit and reload while the first read is held: only the newest content, Alpha 3, is
// applied, and only once.
TEST_F(HeldReload, AChangeDuringTheReadEndsInTheNewestContentTakenInOnce)
{
    zarnic::testing::HeldReads held("/a.znhk", 1);
    engine.readHotKeyFileText = held.reader();
    TStrArray takenIn;
    // Applies from the ready callback and records each name taken in.
    engine.reloadReady = [&] {
        if (engine.ApplyReload())
            takenIn.push_back(nameOn('A'));
    };
    editA("Alpha 2");
    engine.StartReload();
    ASSERT_TRUE(held.waitHeld());
    editA("Alpha 3");
    engine.StartReload();
    held.release();
    ASSERT_TRUE(settled());
    EXPECT_EQ(takenIn, TStrArray{"Alpha 3"});
}

// An apply asked for while the read still runs (a window let go of its index early) takes
// nothing of the half-read job: the read, once done, is taken in whole.
TEST_F(HeldReload, AnApplyDuringTheReadTakesNothing)
{
    zarnic::testing::HeldReads held("/a.znhk");
    engine.readHotKeyFileText = held.reader();
    editA("Alpha 2");
    const std::string before = described(engine);
    engine.StartReload();
    ASSERT_TRUE(held.waitHeld());
    EXPECT_FALSE(engine.ApplyReload());
    EXPECT_EQ(described(engine), before);
    held.release();
    ASSERT_TRUE(settled());
    EXPECT_EQ(nameOn('A'), "Alpha 2");
}

// An apply put off while a window held an index, by the time it runs the file was put back as
// it was and the read after that found nothing to take in: nothing is left to apply.
TEST_F(HeldReload, AnApplyPutOffPastAReadThatFoundNothingTakesNothing)
{
    bool ready = false;
    engine.reloadReady = [&ready] { ready = true; };
    editA("Alpha 2");
    engine.StartReload();
    ASSERT_TRUE(zarnic::testing::WaitUntil([&ready] { return ready; }));
    writeBytes(store / "a.znhk", aWas);
    ready = false;
    engine.StartReload();
    ASSERT_TRUE(settled());
    EXPECT_FALSE(ready);
    EXPECT_FALSE(engine.ApplyReload());
    EXPECT_EQ(nameOn('A'), "Alpha");
}

// A file rewritten with the bytes it had is read once, then known by its size and time again.
TEST_F(HeldReload, AFileRewrittenWithItsOwnBytesIsNotReadAgain)
{
    const fs::path b = store / "b.znhk";
    const auto time = fs::last_write_time(b);
    writeBytes(b, readBytes(b));
    fs::last_write_time(b, time + std::chrono::seconds(2));
    ASSERT_TRUE(engine.HotKeyFilesMayHaveChangedOutside());
    hotKeyObj.takeTrace();
    engine.StartReload();
    ASSERT_TRUE(settled());
    EXPECT_FALSE(engine.HotKeyFilesMayHaveChangedOutside());
    EXPECT_EQ(hotKeyObj.takeTrace(), "");
}

// ... unless a save here meanwhile gave it new bytes, size and time.
TEST_F(HeldReload, AFileRewrittenWithItsOwnBytesThenSavedHereKeepsItsNewState)
{
    const fs::path b = store / "b.znhk";
    const auto time = fs::last_write_time(b);
    writeBytes(b, readBytes(b));
    fs::last_write_time(b, time + std::chrono::seconds(2));
    engine.AutoSaveAfterUpdate = true;
    zarnic::testing::HeldReads held("/b.znhk", 1);
    engine.readHotKeyFileText = held.reader();
    engine.StartReload();
    ASSERT_TRUE(held.waitHeld());
    const int32_t h = engine.IndexOfKeyCombination(kCtrl, 'B');
    engine.UpdateHotKey(h, kCtrl, 'B', "Bravo here", true, hktMultiple,
                        engine.HotKeys[h].StorageFolder);
    held.release();
    ASSERT_TRUE(settled());
    EXPECT_EQ(nameOn('B'), "Bravo here");
    EXPECT_FALSE(engine.HotKeyFilesMayHaveChangedOutside());
}

// The engine is destroyed while its read is held. The destruction does not wait for the read, and
// once the reading thread has let go, no callback or registration comes from it.
TEST_F(HeldReload, AQuitDuringTheReadNeitherWaitsForItNorHearsFromIt)
{
    zarnic::testing::HeldReads held("/a.znhk");
    RecordingHotKeyObj ownObj;
    int32_t ready = 0;
    auto quitting = std::make_unique<THotKeyActionsObj>(ownObj, layout);
    quitting->StillMs = 0;
    quitting->SetFileExtensionHotKeys("znhk");
    quitting->SetHotKeyStorageLocations({store.string()});
    quitting->LoadFromStorageLocations();
    quitting->readHotKeyFileText = held.reader();
    quitting->reloadReady = [&ready] { ++ready; };
    editA("Alpha 2");
    quitting->StartReload();
    ASSERT_TRUE(held.waitHeld());
    quitting.reset();
    EXPECT_TRUE(held.holding());
    ownObj.takeTrace();
    held.release();
    // Once its thread let go of all it took, nothing of the read is left to come back.
    ASSERT_TRUE(zarnic::testing::WaitUntil([&held] { return held.unused(); }));
    // Handles any queued events, so a late ready call would show up in the count.
    QCoreApplication::processEvents();
    EXPECT_EQ(ready, 0);
    EXPECT_EQ(ownObj.takeTrace(), "");
}

// a.znhk edited by hand (Delta added), then a change here while the read of it is held up: the
// read saw the file before the change, so it is read again.
struct WriteHereRow
{
    const char *tag;
    std::function<void(THotKeyActionsObj &)> here;
    std::string after;
    const char *inFile;
    const char *notInFile;
};

class WriteHereDuringAHeldRead : public HeldReload,
                                 public ::testing::WithParamInterface<WriteHereRow>
{
};

// Delta was added by hand before the reload. The change here saves onto the file with Delta, and
// the held read, being older, is done again rather than applied.
TEST_P(WriteHereDuringAHeldRead, IsNotUndoneByTheRead)
{
    engine.AutoSaveAfterUpdate = true;
    zarnic::testing::HeldReads held("/a.znhk", 1);
    engine.readHotKeyFileText = held.reader();
    writeBytes(store / "a.znhk", aWas + "[CTRL-D]\r\nname=Delta\r\n");
    engine.StartReload();
    ASSERT_TRUE(held.waitHeld());
    GetParam().here(engine);
    held.release();
    ASSERT_TRUE(settled());
    EXPECT_EQ(described(engine), GetParam().after);
    const std::string bytes = readBytes(store / "a.znhk");
    EXPECT_NE(bytes.find(GetParam().inFile), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find(GetParam().notInFile), std::string::npos) << bytes;
    EXPECT_EQ(errors, "");
}

INSTANTIATE_TEST_SUITE_P(
    HotKeyFiles, WriteHereDuringAHeldRead,
    ::testing::Values(
        WriteHereRow{"saved",
                     [](THotKeyActionsObj &e) {
                         const int32_t h = e.IndexOfKeyCombination(kCtrl, 'A');
                         e.UpdateHotKey(h, kCtrl, 'A', "Alpha here", true, hktMultiple,
                                        e.HotKeys[h].StorageFolder);
                     },
                     "a.znhk:Alpha here@2,65(One/1;) a.znhk:Delta@2,68() b.znhk:Bravo@2,66(Two/0;) "
                     "c.znhk:Charlie@2,67() c.znhk:Foxtrot@2,70() ",
                     "name=Alpha here", "name=Alpha\r\n"},
        WriteHereRow{
            "deleted",
            [](THotKeyActionsObj &e) { e.DeleteHotKey(e.IndexOfKeyCombination(kCtrl, 'A')); },
            "a.znhk:Delta@2,68() b.znhk:Bravo@2,66(Two/0;) c.znhk:Charlie@2,67() "
            "c.znhk:Foxtrot@2,70() ",
            "name=Delta", "name=Alpha"}),
    [](const ::testing::TestParamInfo<WriteHereRow> &info) { return std::string(info.param.tag); });

} // namespace

namespace {

// A hand edit of hotkeys.znhk, then a change made here: the file ends with both.
struct HandEditRow
{
    const char *tag;
    std::function<void(const fs::path &)> byHand;
    std::function<void(THotKeyActionsObj &, const fs::path &)> here;
    std::vector<std::string> inFile;
    std::vector<std::string> notInFile;
};

class HandEditThenAChangeHere : public HotKeyFiles,
                                public ::testing::WithParamInterface<HandEditRow>
{
};

// Replaces the first AOld in the file on disk; AOld must occur.
void editFile(const fs::path &AFile, const std::string &AOld, const std::string &ANew)
{
    std::string text = readBytes(AFile);
    text.replace(text.find(AOld), AOld.size(), ANew);
    writeBytes(AFile, text);
}

// Both the hand edit and the change here must end up in the file, without any box.
TEST_P(HandEditThenAChangeHere, KeepsBoth)
{
    const fs::path file = dir / "hotkeys.znhk";
    writeBytes(file, "[CTRL-A]\r\nname=Alpha\r\nactive=0\r\ntype=multiple\r\n"
                     "[CTRL-A|AL1]\r\nname=One\r\nactive=1\r\nactions|0=WAIT|A|100\r\n"
                     "[CTRL-B]\r\nname=Bravo\r\nactive=0\r\ntype=multiple\r\n");
    engine.AutoSaveAfterUpdate = true;
    engine.SetHotKeyStorageLocations({dir.string()});
    engine.LoadFromStorageLocations();
    ASSERT_EQ(engine.Count(), 2);
    GetParam().byHand(file);
    GetParam().here(engine, file);
    const std::string after = readBytes(file);
    for (const std::string &part : GetParam().inFile)
        EXPECT_NE(after.find(part), std::string::npos) << part << "\n" << after;
    for (const std::string &part : GetParam().notInFile)
        EXPECT_EQ(after.find(part), std::string::npos) << part << "\n" << after;
    EXPECT_EQ(errors, "");
}

// "name=Bravo" and "name=Brave" have the same length, so only the later time tells the edit.
// UpdateAction sets list 0, action 0 to type 22 with "250", written "WAIT|A|250". The file is kept
// after the last delete because it holds a HotKey added by hand. A script's appended lines with LF
// breaks stay behind the rename. After a reload, later saves still see each HotKey as unchanged
// unless it was.
INSTANTIATE_TEST_SUITE_P(
    HotKeyFiles, HandEditThenAChangeHere,
    ::testing::Values(
        // Same size, later time: only the time tells the edit.
        HandEditRow{"sameSize",
                    [](const fs::path &f) {
                        const auto time = fs::last_write_time(f);
                        editFile(f, "name=Bravo", "name=Brave");
                        fs::last_write_time(f, time + std::chrono::seconds(2));
                    },
                    [](THotKeyActionsObj &e, const fs::path &) {
                        e.UpdateHotKey(e.IndexOfKeyCombination(kCtrl, 'A'), kCtrl, 'A',
                                       "Alpha here", false, hktMultiple, "");
                    },
                    {"name=Brave", "name=Alpha here"},
                    {"name=Bravo"}},
        HandEditRow{"actionTextChangedHere",
                    [](const fs::path &f) { editFile(f, "name=Bravo", "name=Bravo by hand"); },
                    [](THotKeyActionsObj &e, const fs::path &) {
                        e.UpdateAction(e.IndexOfKeyCombination(kCtrl, 'A'), 0, 0, 22, "250", true,
                                       0);
                    },
                    {"name=Bravo by hand", "actions|0=WAIT|A|250"},
                    {"WAIT|A|100"}},
        // Deleted here once the file holds no other HotKey of ours.
        HandEditRow{"lastHotKeyDeletedAfterOneWasAdded",
                    [](const fs::path &) {},
                    [](THotKeyActionsObj &e, const fs::path &f) {
                        e.DeleteHotKey(e.IndexOfKeyCombination(kCtrl, 'A'));
                        writeBytes(f, readBytes(f) + "[CTRL-Q]\r\nname=Added by hand\r\n");
                        e.DeleteHotKey(e.IndexOfKeyCombination(kCtrl, 'B'));
                    },
                    {"name=Added by hand"},
                    {"name=Alpha", "name=Bravo"}},
        // Appended after the HotKey renamed here, as with ">>": no change of that HotKey,
        // also with a comment in front that the file takes for that HotKey's last line.
        HandEditRow{"appendedWithACommentAfterTheLastHotKey",
                    [](const fs::path &f) {
                        writeBytes(f, readBytes(f) + "; added by a script\n[CTRL-Q]\nname=Appended\n");
                    },
                    [](THotKeyActionsObj &e, const fs::path &) {
                        e.UpdateHotKey(e.IndexOfKeyCombination(kCtrl, 'B'), kCtrl, 'B',
                                       "Bravo here", false, hktMultiple, "");
                    },
                    {"name=Bravo here", "; added by a script", "name=Appended"},
                    {"name=Bravo\r\n"}},
        // The reload gives the HotKeys back who they were; what the engine knows of the file
        // must follow, or every HotKey counts as changed here.
        HandEditRow{"changeAfterAReload",
                    [](const fs::path &f) { editFile(f, "name=One", "name=One by hand"); },
                    [](THotKeyActionsObj &e, const fs::path &f) {
                        e.ReloadFromStorageLocations();
                        editFile(f, "name=Bravo", "name=Bravo by hand");
                        e.UpdateHotKey(e.IndexOfKeyCombination(kCtrl, 'A'), kCtrl, 'A',
                                       "Alpha here", false, hktMultiple, "");
                    },
                    {"name=One by hand", "name=Bravo by hand", "name=Alpha here"},
                    {"name=Bravo\r\n"}}),
    [](const ::testing::TestParamInfo<HandEditRow> &info) { return std::string(info.param.tag); });

} // namespace

namespace {

// A change saved onto a file that someone else touched or moved reads that file once: the text
// read for the save tells whether it changed, and the text that found a moved file is the one
// saved onto. Reads counted per file name.
struct ReadOnceRow
{
    const char *tag;
    std::function<void(const fs::path &)> outside;
    std::function<void(THotKeyActionsObj &)> here;
    std::map<std::string, int> reads;
    const char *written;
    std::vector<std::string> inFile;
};

class ASaveOntoAnOutsideChange : public HotKeyFiles,
                                 public ::testing::WithParamInterface<ReadOnceRow>
{
};

// Same size, later time: the bytes must tell.
void editKeepingTheSize(const fs::path &AFile)
{
    const auto time = fs::last_write_time(AFile);
    std::string text = readBytes(AFile);
    text.replace(text.find("name=Bravo"), 10, "name=Brave");
    writeBytes(AFile, text);
    fs::last_write_time(AFile, time + std::chrono::seconds(2));
}

void renameAlpha(THotKeyActionsObj &AEngine)
{
    AEngine.UpdateHotKey(AEngine.IndexOfKeyCombination(kCtrl, 'A'), kCtrl, 'A', "Alpha here", false,
                         hktMultiple, "");
}

// Counts start after the load, so only reads caused by the outside change and the save are
// counted.
TEST_P(ASaveOntoAnOutsideChange, ReadsTheFileOnce)
{
    writeBytes(dir / "hotkeys.znhk", "[CTRL-A]\r\nname=Alpha\r\nactive=0\r\ntype=multiple\r\n"
                                     "[CTRL-B]\r\nname=Bravo\r\nactive=0\r\ntype=multiple\r\n");
    writeBytes(dir / "other.znhk", "[CTRL-O]\r\nname=Other\r\n");
    std::map<std::string, int> reads;
    engine.readHotKeyFileText = [&reads](const std::string &AFile) {
        ++reads[fs::path(AFile).filename().string()];
        return ReadTextFile(AFile, 65001, 0, 0);
    };
    engine.AutoSaveAfterUpdate = true;
    engine.SetHotKeyStorageLocations({dir.string()});
    engine.LoadFromStorageLocations();
    ASSERT_EQ(engine.Count(), 3);
    reads.clear();
    GetParam().outside(dir);
    GetParam().here(engine);
    EXPECT_EQ(reads, GetParam().reads);
    const std::string after = readBytes(dir / GetParam().written);
    for (const std::string &part : GetParam().inFile)
        EXPECT_NE(after.find(part), std::string::npos) << part << "\n" << after;
    EXPECT_EQ(errors, "");
}

// A touch changes only the time. The moved file is found as mine.znhk, and added.znhk, of another
// size, is not read for it.
INSTANTIATE_TEST_SUITE_P(
    HotKeyFiles, ASaveOntoAnOutsideChange,
    ::testing::Values(ReadOnceRow{"handEditKeepingTheSize",
                                  [](const fs::path &d) { editKeepingTheSize(d / "hotkeys.znhk"); },
                                  renameAlpha,
                                  {{"hotkeys.znhk", 1}},
                                  "hotkeys.znhk",
                                  {"name=Brave", "name=Alpha here"}},
                      ReadOnceRow{"deleteAfterAHandEditKeepingTheSize",
                                  [](const fs::path &d) { editKeepingTheSize(d / "hotkeys.znhk"); },
                                  [](THotKeyActionsObj &e) {
                                      e.DeleteHotKey(e.IndexOfKeyCombination(kCtrl, 'A'));
                                  },
                                  {{"hotkeys.znhk", 1}},
                                  "hotkeys.znhk",
                                  {"[CTRL-B]\r\nname=Brave"}},
                      ReadOnceRow{"touchedOnly",
                                  [](const fs::path &d) {
                                      fs::last_write_time(d / "hotkeys.znhk",
                                                          fs::last_write_time(d / "hotkeys.znhk") +
                                                              std::chrono::seconds(2));
                                  },
                                  renameAlpha,
                                  {{"hotkeys.znhk", 1}},
                                  "hotkeys.znhk",
                                  {"name=Alpha here", "name=Bravo"}},
                      // The added file's size tells it is not the moved one.
                      ReadOnceRow{"movedToAnotherName",
                                  [](const fs::path &d) {
                                      fs::rename(d / "hotkeys.znhk", d / "mine.znhk");
                                      writeBytes(d / "added.znhk", "[CTRL-W]\r\nname=Added\r\n");
                                  },
                                  renameAlpha,
                                  {{"mine.znhk", 1}},
                                  "mine.znhk",
                                  {"name=Alpha here", "name=Bravo"}}),
    [](const ::testing::TestParamInfo<ReadOnceRow> &info) { return std::string(info.param.tag); });

} // namespace

namespace {

// Another program appends to hotkeys.znhk (as ">>" does) while a save has its new copy ready and
// is about to put it in place: the line stays, whatever the save does.
struct AppendDuringASaveRow
{
    const char *tag;
    std::function<void(THotKeyActionsObj &)> before; // done before anyone appends
    std::function<void(THotKeyActionsObj &)> here;
    int32_t appends; // at as many tries of the save, the first ones
    bool held;
    std::vector<std::string> inFile;
    std::vector<std::string> notInFile;
    std::vector<std::string> inFileOnceHeldAreSaved;
};

class AppendDuringASave : public HotKeyFiles,
                          public ::testing::WithParamInterface<AppendDuringASaveRow>
{
};

// An LF-only section on Ctrl+Q for 0, Ctrl+R for 1 and Ctrl+S for 2, as a shell append might write
// it.
std::string appendedLine(int32_t n)
{
    return "[CTRL-" + std::string(1, static_cast<char>('Q' + n)) + "]\nname=Appended " +
           std::to_string(n) + "\n";
}

std::string appendedName(int32_t n)
{
    return "name=Appended " + std::to_string(n);
}

TEST_P(AppendDuringASave, KeepsTheLine)
{
    const AppendDuringASaveRow &row = GetParam();
    const fs::path file = dir / "hotkeys.znhk";
    writeBytes(file, "[CTRL-A]\r\nname=Alpha\r\nactive=0\r\ntype=multiple\r\n"
                     "[CTRL-A|AL7]\r\nname=One\r\nactive=1\r\nactions|0=WAIT|A|100\r\n"
                     "# written into AL7\r\n"
                     "[CTRL-B]\r\nname=Bravo\r\nactive=0\r\ntype=multiple\r\n");
    engine.AutoSaveAfterUpdate = true;
    engine.SetHotKeyStorageLocations({dir.string()});
    engine.LoadFromStorageLocations();
    ASSERT_EQ(engine.Count(), 2);
    row.before(engine);
    int32_t tries = 0;
    // Called with the file name just before the save puts its copy in place; the first appends
    // tries find the file grown.
    engine.beforeReplacingHotKeyFile = [&](const std::string &name) {
        EXPECT_EQ(name, file.string());
        if (tries < row.appends)
            std::ofstream(name, std::ios::app | std::ios::binary) << appendedLine(tries);
        ++tries;
    };
    engine.Texts.StrReasonBeingWritten = "being written";

    row.here(engine);

    const std::string after = readBytes(file);
    for (int32_t n = 0; n < row.appends; ++n)
        EXPECT_NE(after.find(appendedName(n)), std::string::npos) << n << "\n" << after;
    for (const std::string &part : row.inFile)
        EXPECT_NE(after.find(part), std::string::npos) << part << "\n" << after;
    for (const std::string &part : row.notInFile)
        EXPECT_EQ(after.find(part), std::string::npos) << part << "\n" << after;
    // With a line appended at every try, the change is held and the box says the file is being
    // written; with one, the save goes on and keeps the line.
    EXPECT_EQ(engine.ChangesHeld(), row.held);
    EXPECT_EQ(errors.find("being written") != std::string::npos, row.held) << errors;
    // Once the other program is done, the change held goes onto all it wrote.
    engine.beforeReplacingHotKeyFile = nullptr;
    // Without the hook, the held change goes onto the file with every appended line.
    ASSERT_TRUE(engine.SaveHeldChanges());
    const std::string last = readBytes(file);
    for (int32_t n = 0; n < row.appends; ++n)
        EXPECT_NE(last.find(appendedName(n)), std::string::npos) << n << "\n" << last;
    for (const std::string &part : row.inFileOnceHeldAreSaved)
        EXPECT_NE(last.find(part), std::string::npos) << part << "\n" << last;
}

void nothingBefore(THotKeyActionsObj &) {}

void deleteAlpha(THotKeyActionsObj &AEngine)
{
    AEngine.DeleteHotKey(AEngine.IndexOfKeyCombination(kCtrl, 'A'));
}

// Renamed here with one append: the rename and the appended line both stay. Deleting the last
// HotKey with one append keeps the file for the new line. Appending at all three tries holds the
// rename until SaveHeldChanges.
INSTANTIATE_TEST_SUITE_P(
    HotKeyFiles, AppendDuringASave,
    ::testing::Values(AppendDuringASaveRow{"renamedHere",
                                           nothingBefore,
                                           renameAlpha,
                                           1,
                                           false,
                                           {"name=Alpha here", "name=Bravo", "# written into AL7"},
                                           {"name=Alpha\r\n"},
                                           {"name=Alpha here"}},
                      // A file no longer taken away: it holds someone else's line now.
                      AppendDuringASaveRow{"lastDeletedHere",
                                           deleteAlpha,
                                           [](THotKeyActionsObj &e) {
                                               e.DeleteHotKey(e.IndexOfKeyCombination(kCtrl, 'B'));
                                           },
                                           1,
                                           false,
                                           {},
                                           {"name=Bravo", "name=Alpha"},
                                           {}},
                      AppendDuringASaveRow{"appendedAtEveryTry",
                                           nothingBefore,
                                           renameAlpha,
                                           3,
                                           true,
                                           {"name=Alpha\r\n"},
                                           {"name=Alpha here"},
                                           {"name=Alpha here", "# written into AL7"}}),
    [](const ::testing::TestParamInfo<AppendDuringASaveRow> &info) {
        return std::string(info.param.tag);
    });

} // namespace
