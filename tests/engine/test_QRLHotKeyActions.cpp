/*
 * Drives THotKeyActionsObj, which keeps HotKey records and registers their key combinations
 * through a hotkey object. Each record is a key combination with a tree of named action lists
 * holding actions, and the records can be saved to files. Each Engine fixture first moves into a
 * fresh temporary current folder. It starts a BoxAnswerer that clicks through every modal message
 * box and records its text. It then builds the engine over a RecordingHotKeyObj, whose trace logs
 * each register and release. Tests call the add, update, delete, list and action methods and
 * compare the names, list trees, file names, trace and recorded box texts.
 */
#include "engine/QRLHotKeyActions.h"
#include "framework/SaveDialog.h"

#include "../common/RecordingHotKeyObj.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>

using namespace zarnic;
using namespace zarnic::QRLHotKeyActions;
using zarnic::testing::FixedKeyboardLayout;
using zarnic::testing::RecordingHotKeyObj;

namespace {

using zarnic::testing::PrintTo;

// Modifier bits as the engine takes them: ALT 1, CTRL 2, SHIFT 4. kF5 is the code that displays as
// F5.
constexpr int32_t kCtrl = 2, kAlt = 1, kShift = 4;
constexpr int32_t kF5 = 0x74;

// Answers every message box the engine shows and keeps what it said.
class BoxAnswerer
{
public:
    // The timer fires only while a Qt event loop runs, as one does inside a modal message box, so
    // each answer comes from within that box's own loop. The person-present check returns true
    // while the answerer lives and is cleared when it is destroyed.
    BoxAnswerer()
    {
        SetPersonPresentCheck([] { return true; });
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start();
    }
    ~BoxAnswerer() { SetPersonPresentCheck(nullptr); }
    std::vector<std::string> texts;
    std::string press; // caption of the button to press; empty: the first one
    std::function<void()> whileOpen; // runs once while the next box waits for its answer

private:
    void answer()
    {
        // Only a QMessageBox that is the active modal widget gets answered; any other tick does
        // nothing.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Stored as "title|text", the form the tests compare against.
        texts.push_back(box->windowTitle().toStdString() + "|" + box->text().toStdString());
        if (whileOpen)
            std::exchange(whileOpen, nullptr)();
        // With press empty, the first button is clicked. If no caption matches, the box is
        // rejected.
        for (QAbstractButton *button : box->buttons())
            if (press.empty() || button->text().toStdString() == press) {
                button->click();
                return;
            }
        box->reject();
    }
    QTimer m_timer;
};

// The engine saves a HotKey of no folder beside the program; here, in a folder of the test's own,
// not among the build's files.
class InOwnFolder
{
public:
    // mkdtemp fills in the X's in place. If it fails, m_folder stays empty and the current folder
    // is left unchanged.
    InOwnFolder()
    {
        char pattern[] = "/tmp/zn-engine-XXXXXX";
        if (::mkdtemp(pattern)) {
            m_folder = pattern;
            std::filesystem::current_path(m_folder);
        }
    }
    ~InOwnFolder()
    {
        std::error_code error;
        std::filesystem::current_path(m_before, error);
        // Errors go into error instead of being thrown, so cleanup cannot throw from the
        // destructor.
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder, error);
    }
    InOwnFolder(const InOwnFolder &) = delete;
    InOwnFolder &operator=(const InOwnFolder &) = delete;

private:
    // This initializer runs before the constructor body changes the current folder, so it captures
    // the folder to return to.
    std::filesystem::path m_before = std::filesystem::current_path();
    std::string m_folder;
};

class Engine : public ::testing::Test
{
protected:
    // Declared first, so the current folder is already the test's own when the engine is built.
    InOwnFolder ownFolder;
    Engine()
    {
        // Fixed wording, so the registration-failure message can be compared word for word.
        engine.Texts.StrError = "Error";
        engine.Texts.StrHotKeyNotRegistered = "The following HotKey could not be registered:";
        engine.Texts.StrHotKeyInUse = "Perhaps this HotKey is already in use.";
    }
    // Names in array order, each followed by ";", so an order check is one string comparison.
    std::string names() const
    {
        std::string out;
        for (const THotKeyRec &hotKey : engine.HotKeys)
            out += hotKey.Name + ";";
        return out;
    }
    // Each list is shown as Name(Parent), where Parent is the index of the parent list and -1
    // marks a top-level list.
    std::string lists(int32_t hotKey) const
    {
        std::string out;
        for (const THotKeyActionListRec &list : engine.HotKeys[hotKey].ActionLists)
            out += list.Name + "(" + std::to_string(list.Parent) + ");";
        return out;
    }
    // A HotKey of type 3 with the list tree A, A/B, A/B/C, D, D/E.
    int32_t addTree()
    {
        const int32_t h = engine.AddHotKey(kCtrl, 'T', "tree", true, hktMultipleSF, "");
        // Parents are set by index right after each list is added, so a parent always sits earlier
        // in the array. Each list gets one action whose Param names the list, which later tests
        // use to follow actions as lists move.
        for (auto [name, parent] : {std::pair{"A", -1}, {"B", 0}, {"C", 1}, {"D", -1}, {"E", 3}}) {
            const int32_t l = engine.AddActionList(h, name, true);
            engine.HotKeys[h].ActionLists[l].Parent = parent;
            engine.AddAction(h, l, atOpenFileOrDir, std::string("param of ") + name, true, 0);
        }
        return h;
    }

    BoxAnswerer boxes;
    RecordingHotKeyObj hotKeyObj;
    FixedKeyboardLayout layout;
    // Declared last because it is built over hotKeyObj and layout, which must already exist.
    THotKeyActionsObj engine{hotKeyObj, layout};
};

TEST_F(Engine, StartsWithTheDocumentedSettings)
{
    EXPECT_EQ(engine.Count(), 0);
    EXPECT_EQ(engine.LastHotKeyPressed(), -1);
    // The default file name starts from the "hk" extension; setting another extension renames it.
    EXPECT_EQ(engine.DefaultFileName, "hotkeys.hk");
    EXPECT_EQ(engine.ActionListWindowHeight, 460);
    ASSERT_EQ(engine.HotKeyStorageLocations().size(), 1u);
    EXPECT_EQ(engine.HotKeyStorageLocations()[0].back(), '/');
    engine.SetFileExtensionHotKeys("znhk");
    EXPECT_EQ(engine.DefaultFileName, "hotkeys.znhk");
}

TEST_F(Engine, AddingRegistersAndGivesTypeOneItsDefaultList)
{
    // Ids start at 49152. The trace "+49152:3:116 " reads id:modifiers:key, where CTRL 2 | ALT 1 =
    // 3 and F5 = 0x74 = 116. The storage folder gains a trailing slash.
    const int32_t h = engine.AddHotKey(kCtrl | kAlt, kF5, "Copy", true, hktOne, "/data");
    ASSERT_EQ(h, 0);
    const THotKeyRec &hotKey = engine.HotKeys[h];
    EXPECT_EQ(hotKeyObj.takeTrace(), "+49152:3:116 ");
    EXPECT_TRUE(hotKey.Active);
    EXPECT_EQ(hotKey.ID, 49152);
    EXPECT_EQ(hotKey.StorageFolder, "/data/");
    EXPECT_EQ(hotKey.FileName, "/data/hotkeys.hk");
    EXPECT_EQ(lists(h), "Default(-1);");
    EXPECT_TRUE(hotKey.ActionLists[0].Active);
    // A second list for a type-1 HotKey renames its single list.
    EXPECT_EQ(engine.AddActionList(h, "Renamed", false), 0);
    EXPECT_EQ(lists(h), "Renamed(-1);");
    EXPECT_FALSE(engine.HotKeys[h].ActionLists[0].Active);
    EXPECT_EQ(engine.GetKeyCombinationText(h), "CTRL + ALT + F5");
    engine.Texts.Language = 1;
    EXPECT_EQ(engine.GetKeyCombinationText(h), "STRG + ALT + F5");
}

TEST_F(Engine, AddingAnExistingCombinationUpdatesIt)
{
    engine.AddHotKey(kCtrl, 'A', "first", true, hktMultiple, "");
    const int32_t h = engine.AddHotKey(kCtrl, 'B', "second", true, hktMultiple, "");
    hotKeyObj.takeTrace();
    // Adding a combination that already exists returns its index instead of adding a record. Added
    // as inactive, it releases its id 49153, the second one handed out.
    EXPECT_EQ(engine.AddHotKey(kCtrl, 'B', "renamed", false, hktMultipleSF, "/elsewhere"), h);
    EXPECT_EQ(engine.Count(), 2);
    EXPECT_EQ(engine.HotKeys[h].Name, "renamed");
    EXPECT_EQ(engine.HotKeys[h].HotKeyType, hktMultipleSF);
    EXPECT_EQ(engine.HotKeys[h].StorageFolder, "/");
    EXPECT_EQ(engine.HotKeys[h].ID, -1);
    EXPECT_EQ(hotKeyObj.takeTrace(), "-49153 "); // switched off
}

TEST_F(Engine, ChangingTheKeyReleasesTheOldCombinationFirst)
{
    const int32_t h = engine.AddHotKey(kCtrl, 'A', "x", true, hktMultiple, "");
    engine.HotKeyStorageType = hstFilePerName;
    hotKeyObj.takeTrace();
    // The old combination is released before the new one is registered, and the same id 49152 is
    // kept. So the trace reads "-49152 +49152:2:66 ", where 66 is 'B'.
    ASSERT_TRUE(engine.UpdateHotKey(h, kCtrl, 'B', "y?", true, hktMultiple, "/other"));
    EXPECT_EQ(hotKeyObj.takeTrace(), "-49152 +49152:2:66 ");
    // The HotKey stays in its file when its name or combination changes.
    EXPECT_EQ(engine.HotKeys[h].FileName, "hotkeys.hk");
    EXPECT_TRUE(engine.UpdateHotKey(h, kCtrl, 'B', "z", true, hktMultiple, ""));
    EXPECT_EQ(hotKeyObj.takeTrace(), ""); // the same combination: same id, no second grab
    EXPECT_EQ(engine.HotKeys[h].ID, 49152);
    // Index 5 is out of range, so the update is refused.
    EXPECT_FALSE(engine.UpdateHotKey(5, kCtrl, 'B', "z", true, hktMultiple, ""));
}

TEST_F(Engine, ACombinationTypedWithShiftIsTheSameAsItsShiftedKey)
{
    // CTRL with the key that needs SHIFT (0x100 | key) is registered as CTRL + SHIFT + key.
    const int32_t a = engine.AddHotKey(kCtrl | kShift, 0xBA, "a", true, hktMultiple, "");
    // A lookup with CTRL and 0x1BA finds the record stored as CTRL|SHIFT with 0xBA.
    EXPECT_EQ(engine.IndexOfKeyCombination(kCtrl, 0x1BA), a);
    EXPECT_TRUE(engine.KeyCombinationExists(kCtrl, 0x1BA));
    const int32_t b = engine.AddHotKey(kCtrl, 'B', "b", true, hktMultiple, "");
    hotKeyObj.takeTrace();
    // Another record may not take it over, and is left as it was.
    EXPECT_FALSE(engine.UpdateHotKey(b, kCtrl, 0x1BA, "b2", true, hktMultiple, ""));
    EXPECT_EQ(engine.HotKeys[b].Name, "b");
    EXPECT_EQ(engine.HotKeys[b].VKKey, 'B');
    EXPECT_EQ(hotKeyObj.takeTrace(), "");
    // Its own record may switch between the two spellings.
    EXPECT_TRUE(engine.UpdateHotKey(a, kCtrl, 0x1BA, "a2", true, hktMultiple, ""));
}

TEST_F(Engine, FileNameFollowsTheStorageType)
{
    engine.SetFileExtensionHotKeys("znhk");
    engine.HotKeyStorageType = hstFilePerKeyCombination;
    // hstFilePerKeyCombination builds the file name from the token, CTRLALT-F5, placed in the
    // given folder.
    const int32_t a = engine.AddHotKey(kCtrl | kAlt, kF5, "a", false, hktMultiple, "/hk");
    EXPECT_EQ(engine.HotKeys[a].FileName, "/hk/CTRLALT-F5.znhk");
    engine.HotKeyStorageType = hstFilePerName;
    const int32_t b =
        engine.AddHotKey(kCtrl, 'B', " Copy: \"all\"\tfiles? ", false, hktMultiple, "/hk/");
    EXPECT_EQ(engine.HotKeys[b].FileName, "/hk/Copy all files.znhk");
    const int32_t c = engine.AddHotKey(kCtrl, 'C', "?:*", false, hktMultiple, "");
    EXPECT_EQ(engine.HotKeys[c].FileName, ".znhk");
}

TEST_F(Engine, FailedRegistrationLeavesTheHotKeyInactiveAndSaysWhy)
{
    // refused makes the recording object fail to register this combination. The box joins the
    // heading, the combination and the hint with blank lines in between.
    hotKeyObj.refused.insert({kCtrl | kAlt, kF5});
    const int32_t h = engine.AddHotKey(kCtrl | kAlt, kF5, "x", true, hktMultiple, "");
    EXPECT_FALSE(engine.HotKeys[h].Active);
    EXPECT_EQ(engine.HotKeys[h].ID, -1);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Error|The following HotKey could not be registered:\r\n\r\n"
                              "CTRL + ALT + F5\r\n\r\nPerhaps this HotKey is already in use.");
    // With this flag off, the failed registration inside the update shows no second box.
    engine.ShowErrorMessageHotKeyRegistrationFailed = false;
    engine.UpdateHotKey(h, kCtrl | kAlt, kF5, "x", true, hktMultiple, "");
    EXPECT_EQ(boxes.texts.size(), 1u);
}

TEST_F(Engine, WithoutAnX11SessionTheMessageSaysSoOnce)
{
    // available set to false makes every registration fail. The two failures show a single box. It
    // names the first combination and the missing X11 session, without the in-use hint.
    hotKeyObj.available = false;
    engine.AddHotKey(kCtrl, 'A', "a", true, hktMultiple, "");
    engine.AddHotKey(kCtrl, 'B', "b", true, hktMultiple, "");
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find("CTRL + A\r\n\r\nGlobal HotKeys need an X11 session."),
              std::string::npos);
    EXPECT_EQ(boxes.texts[0].find("in use"), std::string::npos);
    EXPECT_FALSE(engine.HotKeys[1].Active);
}

TEST_F(Engine, AddingReturnsTheIndexAfterTheSort)
{
    // Order 1 sorts by name without regard to case. Each call returns the position after sorting:
    // apple pushes mango to 1, zebra lands at 2, and Banana falls between at 1.
    engine.SetHotKeyOrder(1);
    EXPECT_EQ(engine.AddHotKey(kCtrl, 'A', "mango", true, hktMultiple, ""), 0);
    EXPECT_EQ(engine.AddHotKey(kCtrl, 'B', "apple", true, hktMultiple, ""), 0);
    EXPECT_EQ(engine.AddHotKey(kCtrl, 'C', "zebra", true, hktMultiple, ""), 2);
    EXPECT_EQ(engine.AddHotKey(kCtrl, 'D', "Banana", true, hktMultiple, ""), 1);
    EXPECT_EQ(names(), "apple;Banana;mango;zebra;");
    // Updating through Add moves the HotKey and reports where it went.
    EXPECT_EQ(engine.AddHotKey(kCtrl, 'C', "aardvark", true, hktMultiple, ""), 0);
    EXPECT_EQ(names(), "aardvark;apple;Banana;mango;");
}

TEST_F(Engine, LoadingDefersTheSort)
{
    engine.SetHotKeyOrder(1);
    // While Loading is set, records are appended without sorting. The next update after Loading
    // ends sorts them.
    engine.Loading = true;
    EXPECT_EQ(engine.AddHotKey(kCtrl, 'A', "b", true, hktMultiple, ""), 0);
    EXPECT_EQ(engine.AddHotKey(kCtrl, 'B', "a", true, hktMultiple, ""), 1);
    EXPECT_EQ(names(), "b;a;");
    engine.Loading = false;
    engine.UpdateHotKey(0, kCtrl, 'A', "b", true, hktMultiple, "");
    EXPECT_EQ(names(), "a;b;");
}

TEST_F(Engine, SortsByDisplayTextInTheEngineLanguage)
{
    engine.AddHotKey(kCtrl, 'A', "ctrl", false, hktMultiple, "");
    engine.AddHotKey(kShift, 'A', "shift", false, hktMultiple, "");
    engine.AddHotKey(kAlt, 'A', "alt", false, hktMultiple, "");
    EXPECT_EQ(names(), "ctrl;shift;alt;"); // order 0 keeps insertion order
    // Order 2 sorts by display text: "ALT + A" < "CTRL + A" < "SHIFT + A". In German, ALT < SHIFT
    // < STRG.
    engine.SetHotKeyOrder(2);
    EXPECT_EQ(names(), "alt;ctrl;shift;");
    engine.Texts.Language = 1;
    // Setting order 0 and then 2 again re-sorts under the new language.
    engine.SetHotKeyOrder(0);
    engine.SetHotKeyOrder(2);
    EXPECT_EQ(names(), "alt;shift;ctrl;"); // STRG sorts after SHIFT
    // An order value the engine does not accept leaves the previous order, 2, in place.
    engine.SetHotKeyOrder(7);
    EXPECT_EQ(engine.HotKeyOrder(), 2);
}

TEST_F(Engine, DeletingReleasesTheCombinationAndShiftsTheRest)
{
    engine.AddHotKey(kCtrl, 'A', "a", true, hktMultiple, "");
    engine.AddHotKey(kCtrl, 'B', "b", true, hktMultiple, "");
    engine.AddHotKey(kCtrl, 'C', "c", true, hktMultiple, "");
    hotKeyObj.takeTrace();
    // Deleting index 1 releases id 49153. C keeps id 49154 but moves to index 1, and index 2
    // becomes out of range.
    EXPECT_TRUE(engine.DeleteHotKey(1));
    EXPECT_EQ(hotKeyObj.takeTrace(), "-49153 ");
    EXPECT_EQ(names(), "a;c;");
    EXPECT_EQ(engine.IndexOfHotKeyID(49154), 1);
    EXPECT_FALSE(engine.DeleteHotKey(2));
    EXPECT_FALSE(engine.DeleteHotKey(-1));
}

TEST_F(Engine, DeletingTheLastHotKeyOfAFileDeletesTheFile)
{
    // A fixed folder under the system temp path rather than the fixture's folder. Both records are
    // pointed at one shared file, so auto-save writes them together.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zarnic-engine";
    std::filesystem::create_directories(dir);
    const std::string shared = (dir / "shared.hk").string();
    std::filesystem::remove(shared);
    engine.AutoSaveAfterUpdate = true;
    for (char key : {'A', 'B'}) {
        const int32_t h = engine.AddHotKey(kCtrl, key, std::string(1, key), false, hktMultiple, "");
        engine.HotKeys[h].FileName = shared;
    }
    EXPECT_TRUE(engine.DeleteHotKey(0));
    EXPECT_TRUE(std::filesystem::exists(shared)); // still holds B
    EXPECT_TRUE(engine.DeleteHotKey(0));
    EXPECT_FALSE(std::filesystem::exists(shared));
    std::filesystem::remove_all(dir);
}

TEST_F(Engine, DeleteWithQuestionNamesTheHotKeyAndObeysTheAnswer)
{
    engine.AddHotKey(kCtrl, 'A', "Backup", true, hktMultiple, "");
    boxes.press = "No";
    // Both <x> and <X> in the question are replaced with the HotKey's name, as the recorded text
    // shows. "No" returns false and keeps the record.
    EXPECT_FALSE(engine.DeleteHotKeyWithQuestion(0, "Confirm", "Delete <x> and <X>?", "Yes", "No"));
    EXPECT_EQ(engine.Count(), 1);
    boxes.press = "Yes";
    EXPECT_TRUE(engine.DeleteHotKeyWithQuestion(0, "Confirm", "Delete <X>?", "Yes", "No"));
    EXPECT_EQ(engine.Count(), 0);
    EXPECT_EQ(boxes.texts, (std::vector<std::string>{"Confirm|Delete Backup and Backup?",
                                                     "Confirm|Delete Backup?"}));
}

TEST_F(Engine, DeleteListWithQuestionNamesTheListAndObeysTheAnswer)
{
    const int32_t h = addTree();
    boxes.press = "No";
    // List 1 is B. "Yes" also removes its child C, leaving 3 of the 5 lists. Index 7 is out of
    // range, so it returns false without asking, and only two texts are recorded.
    EXPECT_FALSE(engine.DeleteActionListWithQuestion(h, 1, "Confirm", "Delete <X>?", "Yes", "No"));
    EXPECT_EQ(engine.ActionListCount(h), 5);
    boxes.press = "Yes";
    EXPECT_TRUE(engine.DeleteActionListWithQuestion(h, 1, "Confirm", "Delete <X>?", "Yes", "No"));
    EXPECT_EQ(engine.ActionListCount(h), 3) << "B with its child C";
    EXPECT_FALSE(engine.DeleteActionListWithQuestion(h, 7, "Confirm", "Delete <X>?", "Yes", "No"));
    EXPECT_EQ(boxes.texts, (std::vector<std::string>{"Confirm|Delete B?", "Confirm|Delete B?"}))
        << "no question for an invalid list";
}

// The HotKeys change while the question waits: "Yes" deletes what was asked about, or nothing.
TEST_F(Engine, AnAnswerAfterTheArraysChangedDeletesWhatWasAskedAbout)
{
    for (char key : {'A', 'B', 'C'})
        engine.AddHotKey(kCtrl, key, std::string(1, key + 32), true, hktMultiple, "");
    boxes.press = "Yes";
    // While b is asked about, a is deleted, so b moves to index 0. "Yes" must still delete b and
    // leave c. In the second case, the record asked about is itself deleted while the box is open,
    // so nothing is deleted and the call returns false.
    boxes.whileOpen = [this] { engine.DeleteHotKey(0); };
    EXPECT_TRUE(engine.DeleteHotKeyWithQuestion(1, "Confirm", "Delete <X>?", "Yes", "No"));
    EXPECT_EQ(names(), "c;") << "b was asked about";
    boxes.whileOpen = [this] { engine.DeleteHotKey(0); };
    EXPECT_FALSE(engine.DeleteHotKeyWithQuestion(0, "Confirm", "Delete <X>?", "Yes", "No"));
    EXPECT_EQ(names(), "");

    const int32_t h = addTree();
    // Deleting A's subtree while D is asked about moves D to index 0. "Yes" then removes D and its
    // child E. Later, F itself vanishes while it is asked about, so the answer deletes nothing.
    boxes.whileOpen = [this, h] { engine.DeleteActionList(h, 0); };
    EXPECT_TRUE(engine.DeleteActionListWithQuestion(h, 3, "Confirm", "Delete <X>?", "Yes", "No"));
    EXPECT_EQ(lists(h), "") << "D with its child E";
    engine.AddActionList(h, "F", true);
    boxes.whileOpen = [this, h] { engine.DeleteActionList(h, 0); };
    EXPECT_FALSE(engine.DeleteActionListWithQuestion(h, 0, "Confirm", "Delete <X>?", "Yes", "No"));
}

TEST_F(Engine, DeletingAListDeletesItsDescendants)
{
    // Deleting A removes B and C with it. D moves to index 0, and E's parent is renumbered from 3
    // to 0. E's action moves with E.
    const int32_t h = addTree();
    EXPECT_TRUE(engine.HasChildActionLists(h, 0));
    EXPECT_FALSE(engine.HasChildActionLists(h, 2));
    EXPECT_TRUE(engine.DeleteActionList(h, 0));
    EXPECT_EQ(lists(h), "D(-1);E(0);");
    EXPECT_EQ(engine.HotKeys[h].ActionLists[1].Actions[0].Param, "param of E");
    EXPECT_TRUE(engine.DeleteActionList(h, 1));
    EXPECT_EQ(lists(h), "D(-1);");
    EXPECT_FALSE(engine.DeleteActionList(h, 1));
}

// order pairs each old list index with the old index of its new parent, given in the new order.
// The engine renumbers parents to the new positions. In d_first, E's parent 3 becomes 0 and B's
// parent 0 becomes 2.
struct RearrangeRow
{
    const char *tag;
    TIntIDParentArray order;
    bool accepted;
    const char *lists;
};

class EngineRearrange : public Engine, public ::testing::WithParamInterface<RearrangeRow>
{
};

TEST_P(EngineRearrange, MovesWholeListsOrChangesNothing)
{
    const RearrangeRow &row = GetParam();
    const int32_t h = addTree();
    EXPECT_EQ(engine.RearrangeActionLists(h, 0, row.order), row.accepted);
    EXPECT_EQ(lists(h), row.lists);
    if (row.accepted) { // the actions travel with their list
        for (const THotKeyActionListRec &list : engine.HotKeys[h].ActionLists)
            EXPECT_EQ(list.Actions.at(0).Param, "param of " + list.Name);
    }
}

// addTree's layout, expected whenever a new order is rejected.
const char *const kUnchanged = "A(-1);B(0);C(1);D(-1);E(3);";

// Rejected orders: fewer pairs than lists, a list named twice, the unknown index 9, a child placed
// before its parent, and a list that is its own parent.
INSTANTIATE_TEST_SUITE_P(
    Rows, EngineRearrange,
    ::testing::Values(
        RearrangeRow{"d_first",
                     {{3, -1}, {4, 3}, {0, -1}, {1, 0}, {2, 1}},
                     true,
                     "D(-1);E(0);A(-1);B(2);C(3);"},
        RearrangeRow{"c_under_e",
                     {{0, -1}, {1, 0}, {3, -1}, {4, 3}, {2, 4}},
                     true,
                     "A(-1);B(0);D(-1);E(2);C(3);"},
        RearrangeRow{"flattened",
                     {{4, -1}, {3, -1}, {2, -1}, {1, -1}, {0, -1}},
                     true,
                     "E(-1);D(-1);C(-1);B(-1);A(-1);"},
        RearrangeRow{"too_few_pairs", {{0, -1}, {1, 0}, {2, 1}, {3, -1}}, false, kUnchanged},
        RearrangeRow{
            "list_named_twice", {{0, -1}, {0, -1}, {2, 1}, {3, -1}, {4, 3}}, false, kUnchanged},
        RearrangeRow{"unknown_list", {{0, -1}, {1, 0}, {9, 1}, {3, -1}, {4, 3}}, false, kUnchanged},
        RearrangeRow{
            "parent_after_child", {{1, 0}, {0, -1}, {2, 1}, {3, -1}, {4, 3}}, false, kUnchanged},
        RearrangeRow{"own_parent", {{0, 0}, {1, 0}, {2, 1}, {3, -1}, {4, 3}}, false, kUnchanged}),
    [](const auto &info) { return std::string(info.param.tag); });

TEST_F(Engine, SetActionsTakesTheNewArray)
{
    const int32_t h = engine.AddHotKey(kCtrl, 'A', "a", true, hktOne, "");
    engine.AddAction(h, 0, atCopyFileOrDir, "one", true, 1);
    engine.AddAction(h, 0, atMoveFileOrDir, "two", false, 0);
    THotKeyActionRecArr actions = engine.HotKeys[h].ActionLists[0].Actions;
    EXPECT_TRUE(engine.SetActions(h, 0, actions));
    std::swap(actions[0], actions[1]);
    actions.push_back({atDeleteFileOrDir, "three", true, 3});
    // The whole array is replaced. After a swap and an appended action, each stored action must
    // match the new array in its position.
    EXPECT_TRUE(engine.SetActions(h, 0, actions));
    ASSERT_EQ(engine.ActionCount(h, 0), 3);
    for (size_t i = 0; i < actions.size(); ++i)
        EXPECT_TRUE(SameHotKeyActionRec(engine.HotKeys[h].ActionLists[0].Actions[i], actions[i]));
    // An empty array clears the list. A type-one HotKey has only list 0, so list 1 is refused.
    EXPECT_TRUE(engine.SetActions(h, 0, {}));
    EXPECT_EQ(engine.ActionCount(h, 0), 0);
    EXPECT_FALSE(engine.SetActions(h, 1, actions));
}

TEST_F(Engine, ActionsAreAddedAndUpdatedInPlace)
{
    const int32_t h = engine.AddHotKey(kCtrl, 'A', "a", true, hktMultiple, "");
    // The empty list has no name and parent -1. AddAction and AddActionRec return the new action's
    // index.
    const int32_t l = engine.AddEmptyActionList(h);
    EXPECT_EQ(lists(h), "(-1);");
    EXPECT_EQ(engine.AddAction(h, l, atCopyFileOrDir, "C:|x", true, 1), 0);
    EXPECT_EQ(engine.AddActionRec(h, l, {atRenameFileOrDir, "y", false, 2}), 1);
    EXPECT_TRUE(engine.UpdateAction(h, l, 0, atOpenDirContent, "z", false, 3));
    const THotKeyActionRec &action = engine.HotKeys[h].ActionLists[l].Actions[0];
    EXPECT_EQ(action.ActionType, atOpenDirContent);
    EXPECT_EQ(action.Param, "z");
    EXPECT_EQ(action.FileFolderExists, 3);
    // Action 2, list 1 and HotKey 1 do not exist, so the update fails and the adds return -1.
    EXPECT_FALSE(engine.UpdateAction(h, l, 2, atOpenDirContent, "z", false, 3));
    EXPECT_EQ(engine.AddAction(h, 1, atCopyFileOrDir, "x", true, 0), -1);
    EXPECT_EQ(engine.AddActionRec(1, 0, {}), -1);
}

TEST_F(Engine, InvalidIndexesChangeNothing)
{
    engine.AddHotKey(kCtrl, 'A', "a", true, hktMultiple, "");
    EXPECT_EQ(engine.ActionListCount(1), -1);
    // A hktMultiple HotKey starts with no lists, so list 0 of HotKey 0 is as invalid as HotKey 1.
    EXPECT_EQ(engine.ActionCount(0, 0), -1);
    EXPECT_EQ(engine.AddEmptyActionList(-1), -1);
    EXPECT_EQ(engine.AddActionList(1, "x", true), -1);
    EXPECT_FALSE(engine.UpdateActionList(0, 0, "x", true));
    EXPECT_FALSE(engine.RearrangeActionLists(0, 0, {}));
    EXPECT_FALSE(engine.HasChildActionLists(0, 0));
    EXPECT_EQ(engine.GetKeyCombinationText(3), "");
    EXPECT_EQ(engine.GetHotKeyFileName("/x", 3), "");
    EXPECT_EQ(engine.IndexOfKeyCombination(kCtrl, 'B'), -1);
    EXPECT_TRUE(engine.KeyCombinationExists(kCtrl, 'A'));
}

TEST_F(Engine, PressFindsTheHotKeyByItsId)
{
    engine.AddHotKey(kCtrl, 'A', "a", true, hktMultiple, "");
    const int32_t h = engine.AddHotKey(kCtrl, 'B', "b", true, hktMultiple, "");
    // press reports an id as the hotkey object would. An unknown id, such as -1, leaves
    // LastHotKeyPressed unchanged.
    hotKeyObj.press(engine.HotKeys[h].ID);
    EXPECT_EQ(engine.LastHotKeyPressed(), h);
    hotKeyObj.press(-1);
    EXPECT_EQ(engine.LastHotKeyPressed(), h);
}

TEST(EngineLife, DestroyingTheEngineReleasesItsHotKeys)
{
    RecordingHotKeyObj hotKeyObj;
    FixedKeyboardLayout layout;
    {
        THotKeyActionsObj engine(hotKeyObj, layout);
        engine.AddHotKey(kCtrl, 'A', "a", true, hktMultiple, "");
        hotKeyObj.takeTrace();
    }
    // The destructor releases every registered id and clears the OnHotKey callback it had set.
    EXPECT_EQ(hotKeyObj.takeTrace(), "-49152 ");
    EXPECT_FALSE(hotKeyObj.OnHotKey);
}

TEST(EngineRecords, TypeNamesAreCaseSensitive)
{
    // Only the exact lower-case names are recognized; anything else, including an empty name,
    // gives hktMultiple.
    EXPECT_EQ(HotKeyTypeFromName("one"), hktOne);
    EXPECT_EQ(HotKeyTypeFromName("multiple_sf"), hktMultipleSF);
    EXPECT_EQ(HotKeyTypeFromName("ONE"), hktMultiple);
    EXPECT_EQ(HotKeyTypeFromName(""), hktMultiple);
    EXPECT_EQ(HotKeyTypeToName(hktMultipleSF), "multiple_sf");
    EXPECT_EQ(HotKeyTypeFromName(HotKeyTypeToName(hktOne)), hktOne);
}

// A list's section key reads back as the very text it was given, and matches no other text,
// whether it is held in the list record's word or apart with lines and keys kept from a file.
struct SectionKeyRow
{
    const char *tag;
    std::string key;
    std::string other; // a text that names another section
};

class ListSectionKeys : public ::testing::TestWithParam<SectionKeyRow>
{
};

// The key must hold through setting, adding kept lines and keys, copying, Clear, moving and
// assigning. Clear drops lines and keys but keeps the key.
TEST_P(ListSectionKeys, ReadBackAsGivenThroughKeptLinesCopiesAndMoves)
{
    const SectionKeyRow &row = GetParam();
    THotKeyActionListRec list;
    auto expectKey = [&row](const THotKeyActionListRec &held, const char *step) {
        EXPECT_EQ(held.Key(), row.key) << step;
        EXPECT_TRUE(held.Kept.SectionKeyIs(row.key)) << step;
        EXPECT_FALSE(held.Kept.SectionKeyIs(row.other)) << step;
    };
    list.SetKey(row.key);
    expectKey(list, "set");
    list.Kept.AddLine(0, "NO_SUCH_ACTION|A|x");
    list.Kept.SetKeys({{"schedule", "daily"}});
    expectKey(list, "with kept lines");
    const THotKeyActionListRec copy = list;
    expectKey(copy, "copied");
    EXPECT_EQ(copy.Kept.Lines().size(), 1u);
    list.Kept.Clear();
    expectKey(list, "cleared");
    EXPECT_TRUE(list.Kept.Lines().empty());
    EXPECT_TRUE(list.Kept.Keys().empty());
    const THotKeyActionListRec moved = std::move(list);
    expectKey(moved, "moved");
    THotKeyActionListRec assigned;
    assigned = copy;
    expectKey(assigned, "assigned");
    EXPECT_EQ(assigned.Kept.Keys().size(), 1u);
}

// Each other differs from key only in how a number would be spelled: a leading zero, a sign, the
// hex forms named by the tags, or more digits than a number holds. So the key must be compared as
// text.
INSTANTIATE_TEST_SUITE_P(
    EngineRecords, ListSectionKeys,
    ::testing::Values(
        SectionKeyRow{"plain", "AL7", "AL07"}, SectionKeyRow{"zero", "AL0", "AL00"},
        SectionKeyRow{"leading_zero", "AL07", "AL7"}, SectionKeyRow{"sign", "AL+7", "AL7"},
        SectionKeyRow{"hex", "AL$A", "AL10"}, SectionKeyRow{"hex_with_x", "ALx7A", "AL7287"},
        SectionKeyRow{"more_digits_than_a_number_holds", "AL18446744073709551617", "AL1"},
        SectionKeyRow{"longest_number", "AL123456789012345678", "AL23456789012345678"},
        SectionKeyRow{"other_letters", "BL7", "AL7"}, SectionKeyRow{"empty", "", "AL"}),
    [](const auto &info) { return std::string(info.param.tag); });

// A list record moved onto another holds exactly what the moved one held, whether that stands
// in the word or apart, and nothing of its own before; setting no keys forgets those kept.
TEST(EngineRecords, KeptPartsMoveWholeAndNoKeysClearThem)
{
    using TKept = THotKeyActionListKept;
    // how 0 is empty, 1 sets only a key, and 2 and 3 add a line and two keys whose texts carry
    // how.
    const auto made = [](int how) {
        TKept kept;
        if (how >= 1)
            kept.SetSectionKey(how == 1 ? "AL5" : "AL$5");
        if (how >= 2) {
            kept.AddLine(1, "NO_SUCH_ACTION|A|" + std::to_string(how));
            kept.SetKeys({{"schedule", "daily"}, {"kind", std::to_string(how)}});
        }
        return kept;
    };
    // Shows the section key, then each line as before:line, then each key as name=value, each
    // ending in ";".
    const auto shown = [](const TKept &kept) {
        std::string text = kept.SectionKey() + ";";
        for (const auto &[before, line] : kept.Lines())
            text += std::to_string(before) + ":" + line + ";";
        for (const auto &[name, value] : kept.Keys())
            text += name + "=" + value + ";";
        return text;
    };
    // Nothing, a key in the word, a key with lines and keys apart.
    for (const int from : {0, 1, 2})
        for (const int onto : {0, 1, 3}) {
            TKept source = made(from), target = made(onto);
            const std::string expected = shown(source);
            // After the move, the target shows exactly the source's old text. The source shows
            // only ";": no key, lines or keys remain.
            target = std::move(source);
            EXPECT_EQ(shown(target), expected) << from << " onto " << onto;
            EXPECT_EQ(shown(source), ";") << from << " onto " << onto;
        }
    TKept kept = made(2);
    // An empty key set removes only the keys; the section key and the line stay.
    kept.SetKeys({});
    EXPECT_EQ(shown(kept), "AL$5;1:NO_SUCH_ACTION|A|2;");
    kept.Clear();
    kept.SetKeys({{"schedule", "daily"}});
    kept.SetKeys({});
    EXPECT_EQ(shown(kept), "AL$5;");
}

TEST_F(Engine, StorageLocationsKeepOnlyExistingFolders)
{
    const std::string tmp = std::filesystem::temp_directory_path().string();
    // Folders are trimmed of blanks. The empty entry and the missing folder are dropped, leaving
    // only the temp folder.
    engine.SetHotKeyStorageLocations({"  " + tmp + "\t", "", "/no/such/folder"});
    EXPECT_EQ(engine.HotKeyStorageLocations(), TStrArray{tmp});
}

} // namespace
