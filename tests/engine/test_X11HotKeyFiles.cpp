/*
 * Checks that hot key files survive lines appended by hand with LF breaks. A first run writes a
 * file, a shell-style append adds a second hot key, and later runs must load, grab and save both.
 * Each ProgramRun scope is one program lifetime, whose engine loads the storage folder at
 * construction; leaving the scope ends the run. The folder lives in a QTemporaryDir that the
 * fixture holds across all runs.
 */
#include "engine/QRLHotKeyActions.h"
#include "platform/x11/X11HotKeyObj.h"

#include "../common/WrittenLongAgo.h"
#include "../common/RecordingHotKeyObj.h"
#include "../common/X11GrabProbe.h"
#include "../platform/X11TestLock.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>
#include <iterator>
#include <memory>

using namespace zarnic;
using namespace zarnic::QRLHotKeyActions;
using zarnic::QRLHotKeyObjects::TX11HotKeyObj;
using zarnic::testing::FixedKeyboardLayout;

namespace {

// The file names this combination CTRLSHIFT; F7 and F8 use the Windows virtual key codes.
constexpr int32_t kCtrlShift = 2 | 4;
constexpr int32_t kVkF7 = 0x76, kVkF8 = 0x77;

std::string readBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One run of the program: its own grabs, its HotKeys loaded from the storage folder as at start.
struct ProgramRun
{
    explicit ProgramRun(const std::string &folder)
    {
        engine.SetFileExtensionHotKeys("znhk");
        engine.SetHotKeyStorageLocations({folder});
        engine.LoadFromStorageLocations();
        // Set only after loading; the edits made later in a run then write the file back.
        engine.AutoSaveAfterUpdate = true;
    }
    // Index of the appended Ctrl+Shift+F8 hot key, negative when it was not loaded.
    int32_t appended() const { return engine.IndexOfKeyCombination(kCtrlShift, kVkF8); }

    TX11HotKeyObj hotKeys;
    FixedKeyboardLayout layout;
    // Declared after hotKeys and layout, which it refers to, so it is built after them and
    // destroyed before them.
    THotKeyActionsObj engine{hotKeys, layout};
};

class X11HotKeyFiles : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(tmp.isValid()); }

    zarnic::testing::X11TestLock lock;
    QTemporaryDir tmp;
    // tmp is declared before folder, so the path is read from an already constructed directory.
    std::string folder = tmp.path().toStdString();
};

// A HotKey appended to the program's own file from a shell, with LF lines after its CR LF ones.
TEST_F(X11HotKeyFiles, HotKeyAppendedWithOtherLineBreaksIsRegisteredAndStaysInTheFile)
{
    std::string file;
    {
        ProgramRun first(folder);
        const int32_t h =
            first.engine.AddHotKey(kCtrlShift, kVkF7, "Written", true, hktMultiple, folder);
        const int32_t list = first.engine.AddActionList(h, "Mine", true);
        first.engine.AddAction(h, list, atWait, "500", true, 0);
        file = first.engine.HotKeys[h].FileName;
    }
    // The 36 bytes are "[CTRLSHIFT-F7]\r\n" (16), "name=Written\r\n" (14) and "active" (6),
    // showing that the program itself writes CR LF.
    ASSERT_EQ(readBytes(file).substr(0, 36), "[CTRLSHIFT-F7]\r\nname=Written\r\nactive");
    // The appended hot key and its list use bare LF, and the list's one action is a 250 ms wait.
    std::ofstream(file, std::ios::binary | std::ios::app)
        << "[CTRLSHIFT-F8]\nname=Appended\nactive=1\ntype=multiple\n"
           "[CTRLSHIFT-F8|AL1]\nname=Theirs\nactive=1\nactions|0=WAIT|A|250\n";
    zarnic::testing::WrittenLongAgo(file);

    {
        ProgramRun start(folder);
        // Two hot keys: the one the program wrote and the appended one.
        ASSERT_EQ(start.engine.Count(), 2);
        const int32_t h = start.appended();
        ASSERT_GE(h, 0);
        const THotKeyRec &appended = start.engine.HotKeys[h];
        EXPECT_EQ(appended.Name, "Appended");
        EXPECT_TRUE(appended.Active);
        ASSERT_EQ(appended.ActionLists.size(), 1u);
        EXPECT_EQ(appended.ActionLists[0].Name, "Theirs");
        ASSERT_EQ(appended.ActionLists[0].Actions.size(), 1u);
        EXPECT_EQ(appended.ActionLists[0].Actions[0].Param, "250");
        // The last value before the appended lines holds nothing of them.
        const int32_t written = start.engine.IndexOfKeyCombination(kCtrlShift, kVkF7);
        ASSERT_GE(written, 0);
        EXPECT_EQ(start.engine.HotKeys[written].ActionLists[0].Actions[0].Param, "500");
        // The probe asks the X server whether the appended combination is grabbed, not only
        // parsed.
        zarnic::testing::X11GrabProbe grabs;
        ASSERT_TRUE(grabs.ok());
        EXPECT_TRUE(grabs.isHeld(kCtrlShift, kVkF8));

        // An edit elsewhere saves the file, the appended HotKey with it.
        ASSERT_TRUE(start.engine.UpdateActionList(written, 0, "Renamed", true));
        const std::string saved = readBytes(file);
        EXPECT_NE(saved.find("[CTRLSHIFT-F8]\r\nname=Appended\r\nactive=1\r\n"), std::string::npos)
            << saved;
        EXPECT_NE(saved.find("name=Theirs\r\nactive=1\r\nactions|0=WAIT|A|250\r\n"),
                  std::string::npos)
            << saved;
        // The saved text holds no escaped "\n" sequences, so the LF lines were not folded into a
        // value.
        EXPECT_EQ(saved.find("\\n"), std::string::npos) << saved;
    }

    // A third run reads the rewritten file and still finds the appended hot key with its 250 ms
    // wait.
    ProgramRun next(folder);
    ASSERT_GE(next.appended(), 0);
    EXPECT_EQ(next.engine.HotKeys[next.appended()].ActionLists[0].Actions[0].Param, "250");
}

} // namespace
