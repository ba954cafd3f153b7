#include "engine/ActionListWindow.h"
#include "engine/QRLHotKeyActions.h"

#include "controls/ButtonEnterKey.h"

#include "../common/RecordingHotKeyObj.h"
#include "../common/RecordingWindowActivation.h"
#include "StandInFileManager.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <chrono>
#include <functional>
#include <thread>

using namespace zarnic;
using namespace zarnic::QRLHotKeyActions;
using zarnic::testing::FixedKeyboardLayout;
using zarnic::testing::RecordingHotKeyObj;
using zarnic::testing::RecordingWindowActivation;
using zarnic::testing::StandInFileManager;

namespace {

class Press : public ::testing::Test
{
protected:
    // hotKeys and layout are declared before engine, so they are already constructed when the
    // engine receives them.
    Press() : engine(hotKeys, layout, services())
    {
        root = tmp.path().toStdString();
        for (const char *name : {"a", "b", "c", "out"})
            std::filesystem::create_directory(root + "/" + name);
        // Fixed texts, so that the tests can compare box and prompt strings literally.
        engine.Texts.StrError = "Error";
        engine.Texts.StrNoExplorerWindow = "No open Explorer-Window found!";
        engine.Texts.StrNoActions = "No Actions";
        engine.Texts.StrNoActionList = "No Action List";
        engine.Texts.StrTargetFolder = "Target Folder";
        engine.errorBox = [this](const std::string &caption, const std::string &text) {
            boxes.push_back(caption + "|" + text);
        };
        engine.inputComboBox = [this](const std::string &, const std::string &prompt,
                                      const std::string &, const std::string &,
                                      const std::string &preset, const TStrArray &items) {
            asked.push_back(prompt + "|" + preset);
            askedItems = items;
            return answer(preset);
        };
        engine.SetFileManagerFolders(&folders);
    }
    TActionServices services()
    {
        TActionServices s;
        // std::exchange clears duringWait before calling it, so presses made inside the hook
        // cannot fire it again at the next sleep.
        s.Sleep = [this](int32_t) {
            if (duringWait)
                std::exchange(duringWait, nullptr)();
        };
        return s;
    }
    // A HotKey of the type whose lists each write "<name>.txt" into Folder.
    int32_t addHotKey(THotKeyType type, int32_t key, const std::vector<std::string> &lists,
                      const std::string &folder = "%TARGETDIR%")
    {
        // Each list gets one active action that writes "<name>.txt" into the folder. The default
        // folder is %TARGETDIR%, so the list needs a target folder.
        const int32_t index = engine.AddHotKey(2, key, "keys", true, type, root);
        for (const std::string &name : lists) {
            const int32_t list = engine.AddActionList(index, name, true);
            engine.AddAction(index, list, atCreateTextFile, folder + " > " + name + ".txt > x",
                             true, 0);
        }
        return index;
    }
    // The press time 1234 appears in the activation trace as "activate:keys@1234".
    void press(int32_t index) { hotKeys.press(engine.HotKeys[index].ID, 1234); }
    bool written(const std::string &folder, const std::string &name) const
    {
        return std::filesystem::exists(root + "/" + folder + "/" + name + ".txt");
    }

    QTemporaryDir tmp;
    std::string root;
    RecordingHotKeyObj hotKeys;
    FixedKeyboardLayout layout;
    StandInFileManager folders;
    THotKeyActionsObj engine;
    std::vector<std::string> boxes, asked;
    TStrArray askedItems;
    std::function<std::string(const std::string &)> answer = [](const std::string &p) { return p; };
    std::function<void()> duringWait;
};

TEST_F(Press, TypeOneRunsAtOnceWithoutAFolderWhenNoneIsUsed)
{
    // The only active action writes into a fixed folder, and the inactive %TARGETDIR% action does
    // not count, so no folder is asked for.
    const int32_t h = addHotKey(hktOne, 0x74, {"one"}, root + "/out");
    engine.AddAction(h, 0, atOpenFileOrDir, "%TARGETDIR%/x", false,
                     0); // inactive: needs nothing
    press(h);
    EXPECT_TRUE(written("out", "one")) << "a type-1 list keeps its name Default";
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(engine.LastHotKeyPressed(), h);
}

TEST_F(Press, TypeOneTakesTheFolderOfTheOpenWindows)
{
    const int32_t h = addHotKey(hktOne, 0x74, {"one"});
    // No window: the error, nothing runs.
    press(h);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Error|No open Explorer-Window found!"}));
    // One window: that folder, without asking.
    folders.showFolders({root + "/b"});
    press(h);
    EXPECT_TRUE(written("b", "one"));
    EXPECT_TRUE(asked.empty());
    // Three windows: sorted descending, the focused one preset.
    folders.showFolders({root + "/a", root + "/c", root + "/b"});
    folders.foreground = "1";
    answer = [](const std::string &preset) { return preset; };
    press(h);
    EXPECT_EQ(askedItems, (TStrArray{root + "/c", root + "/b", root + "/a"}));
    EXPECT_EQ(asked.back(), "Target Folder:|" + root + "/a");
    EXPECT_TRUE(written("a", "one"));
    // Without a focused window the first sorted folder is preset; cancel runs
    // nothing.
    folders.foreground.clear();
    std::filesystem::remove(root + "/c/Default.txt");
    // kNulText stands for a cancelled question: the preset is checked, but nothing is written.
    answer = [](const std::string &) { return kNulText; };
    press(h);
    EXPECT_EQ(asked.back(), "Target Folder:|" + root + "/c");
    EXPECT_FALSE(written("c", "one"));
}

// Answers the folder question through its own widgets once it is open.
void whenFolderQuestionOpens(std::function<void(QComboBox &)> answer)
{
    // Re-arms itself every 10 ms until a modal widget with a combo box is open, then answers
    // exactly once. The press blocks in that modal loop, which lets the timer fire.
    QTimer::singleShot(10, [answer] {
        QWidget *dialog = QApplication::activeModalWidget();
        QComboBox *combo = dialog ? dialog->findChild<QComboBox *>() : nullptr;
        if (!combo) {
            whenFolderQuestionOpens(answer);
            return;
        }
        answer(*combo);
    });
}

TEST_F(Press, TheFolderQuestionStartsAtTheFocusedFolderAndTakesWhatIsConfirmed)
{
    for (const char *name : {"alpha", "beta", "gamma"})
        std::filesystem::create_directory(root + "/" + name);
    const int32_t h = engine.AddHotKey(2, 0x74, "keys", true, hktOne, root);
    // The fixed-folder file proves the list ran, and here.txt shows which target folder was taken.
    engine.AddAction(h, 0, atCreateTextFile, root + "/out > ran.txt > x", true, 0);
    engine.AddAction(h, 0, atCreateTextFile, "%TARGETDIR% > here.txt > x", true, 0);
    engine.AbortActionListAfterFirstError = false;
    engine.inputComboBox = nullptr; // the real question
    folders.showFolders({root + "/beta", root + "/alpha", root + "/gamma"});
    folders.foreground = "2";
    const std::string ran = root + "/out/ran.txt";
    // The sentinel "unchanged" makes each step prove that its press set TargetDir.
    const auto reset = [&] {
        std::filesystem::remove(ran);
        engine.TargetDir = "unchanged";
    };

    struct Step
    {
        const char *tag;
        std::function<void(QComboBox &)> answer;
        std::string expectedFolder; // kNulText: nothing runs
    };
    const std::vector<Step> steps = {
        {"Enter takes the focused folder",
         [&](QComboBox &combo) {
             EXPECT_TRUE(combo.isEditable());
             EXPECT_EQ(combo.count(), 3);
             EXPECT_EQ(combo.itemText(0).toStdString(), root + "/gamma") << "sorted descending";
             EXPECT_EQ(combo.currentText().toStdString(), root + "/alpha");
             EXPECT_EQ(combo.lineEdit()->selectedText().toStdString(), root + "/alpha");
             // The field the keys go to once the question is the active window.
             const QWidget *focus = combo.window()->focusWidget();
             EXPECT_TRUE(focus == &combo || focus == combo.lineEdit());
             QTest::keyClick(combo.lineEdit(), Qt::Key_Return);
         },
         root + "/alpha"},
        {"a typed folder",
         [&](QComboBox &combo) {
             QTest::keyClicks(combo.lineEdit(), QString::fromStdString(root + "/beta"));
             QTest::keyClick(combo.lineEdit(), Qt::Key_Return);
         },
         root + "/beta"},
        {"an empty text runs the list without a folder",
         [&](QComboBox &combo) {
             QTest::keyClick(combo.lineEdit(), Qt::Key_Delete);
             QTest::keyClick(combo.lineEdit(), Qt::Key_Return);
         },
         ""},
        {"Esc runs nothing",
         [&](QComboBox &combo) { QTest::keyClick(combo.lineEdit(), Qt::Key_Escape); }, kNulText},
    };
    for (const Step &step : steps) {
        reset();
        whenFolderQuestionOpens(step.answer);
        press(h);
        if (step.expectedFolder == kNulText) {
            EXPECT_FALSE(std::filesystem::exists(ran)) << step.tag;
            continue;
        }
        EXPECT_TRUE(std::filesystem::exists(ran)) << step.tag;
        EXPECT_EQ(engine.TargetDir, step.expectedFolder) << step.tag;
        // An empty folder still runs the list, but there is no here.txt to look for.
        if (!step.expectedFolder.empty()) {
            EXPECT_TRUE(std::filesystem::exists(step.expectedFolder + "/here.txt")) << step.tag;
            std::filesystem::remove(step.expectedFolder + "/here.txt");
        }
    }
    // gamma is never confirmed, so nothing is written there.
    EXPECT_FALSE(std::filesystem::exists(root + "/gamma/here.txt"));
}

TEST_F(Press, EveryPressStartsWithoutTheEarlierFolder)
{
    const int32_t h = addHotKey(hktOne, 0x74, {"one"});
    folders.showFolders({root + "/b"});
    press(h);
    ASSERT_EQ(engine.TargetDir, root + "/b");
    // The second press sees no window and must not keep root/b. A rejected chooser clears the
    // folder too.
    folders.showFolders({});
    press(h);
    EXPECT_EQ(engine.TargetDir, "");
    const int32_t m = addHotKey(hktMultiple, 0x75, {"m"});
    engine.TargetDir = root + "/b";
    engine.showChooser = [](TActionListWindow &) {
        return static_cast<int32_t>(QDialog::Rejected);
    };
    press(m);
    EXPECT_EQ(engine.TargetDir, "");
}

TEST_F(Press, NoListsGiveTheMessageOfTheType)
{
    const int32_t m = engine.AddHotKey(2, 0x76, "empty", true, hktMultiple, root);
    press(m);
    // With the flag off, the second press shows nothing, so only one box is left.
    engine.ShowErrorMessageNoActionList = false;
    press(m);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Error|No Action List"}));
}

TEST_F(Press, ChooserRunsThePickedListAndClearsItsFlag)
{
    const int32_t m = addHotKey(hktMultiple, 0x75, {"first", "second"}, root + "/out");
    bool openInside = false;
    int shown = 0;
    // The hook runs while the chooser is open, so ActionListWindowOpen is true in it and a second
    // press is ignored (shown stays 1). Row 1 picks "second".
    engine.showChooser = [&](TActionListWindow &w) {
        ++shown;
        openInside = engine.ActionListWindowOpen;
        press(m); // a second press while the chooser is open does nothing
        EXPECT_EQ(w.Rows.size(), 2u);
        w.lb_actionlist->setCurrentRow(1);
        w.ChooseSelectedItem();
        return static_cast<int32_t>(w.result());
    };
    press(m);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(openInside);
    EXPECT_TRUE(written("out", "second"));
    EXPECT_FALSE(written("out", "first"));
    EXPECT_FALSE(engine.ActionListWindowOpen);
}

TEST_F(Press, ChooserIsRaisedWithThePressTimeAndEndsWhenClosedFromOutside)
{
    const int32_t m = addHotKey(hktMultiple, 0x75, {"first"}, root + "/out");
    RecordingWindowActivation windows;
    engine.SetWindowActivation(&windows);
    // Another program destroys the chooser's window: the next press must open it again.
    windows.onActivate = [&](QWidget &) { QTimer::singleShot(0, [&] { windows.destroyed(); }); };
    press(m);
    EXPECT_EQ(windows.trace, "watch:keys activate:keys@1234 ");
    EXPECT_FALSE(engine.ActionListWindowOpen);
    EXPECT_FALSE(written("out", "first"));
    windows.trace.clear();
    // Picks row 0 once the loop runs. When ZARNIC_SCREENSHOT_DIR is set, it also saves a picture
    // of the chooser there.
    windows.onActivate = [](QWidget &w) {
        QTimer::singleShot(0, [&w] {
            if (qEnvironmentVariableIsSet("ZARNIC_SCREENSHOT_DIR"))
                w.grab().save(qEnvironmentVariable("ZARNIC_SCREENSHOT_DIR") +
                              "/zarnic-chooser.png");
            auto &chooser = static_cast<TActionListWindow &>(w);
            chooser.lb_actionlist->setCurrentRow(0);
            chooser.ChooseSelectedItem();
        });
    };
    press(m);
    EXPECT_EQ(windows.trace, "watch:keys activate:keys@1234 ");
    EXPECT_TRUE(written("out", "first"));
}

// Enter on the focused Cancel closes the chooser as Space does; the row selected runs nothing.
TEST_F(Press, EnterOnTheFocusedCancelClosesAndRunsNothing)
{
    InstallButtonEnterKeys();
    const int32_t m = addHotKey(hktMultiple, 0x75, {"first"}, root + "/out");
    RecordingWindowActivation windows;
    engine.SetWindowActivation(&windows);
    windows.onActivate = [](QWidget &w) {
        QTimer::singleShot(0, [&w] {
            auto &chooser = static_cast<TActionListWindow &>(w);
            // Row 0 is selected, so a run would show up as a written file. Only the close must
            // happen.
            ASSERT_EQ(chooser.lb_actionlist->currentRow(), 0);
            chooser.bt_cancel->setFocus();
            QTest::keyClick(chooser.bt_cancel, Qt::Key_Return);
            if (chooser.isVisible()) {
                ADD_FAILURE() << "Enter left the chooser open";
                // Rejecting keeps the modal loop from staying open, so press still returns after
                // the failure.
                chooser.reject();
            }
        });
    };
    press(m);
    EXPECT_FALSE(engine.ActionListWindowOpen);
    EXPECT_FALSE(written("out", "first"));
}

TEST_F(Press, FlagIsClearedWhenTheRunFails)
{
    const int32_t m = engine.AddHotKey(2, 0x75, "failing", true, hktMultiple, root);
    engine.AddActionList(m, "bad", true);
    // The action opens a missing file, so the run fails with one box. The flag must still clear so
    // the second call opens the chooser again.
    engine.AddAction(m, 0, atOpenFileOrDir, root + "/missing.txt", true, 0);
    engine.showChooser = [](TActionListWindow &w) {
        w.lb_actionlist->setCurrentRow(0);
        w.ChooseSelectedItem();
        return static_cast<int32_t>(w.result());
    };
    EXPECT_FALSE(engine.ShowActionListWindow(m));
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(engine.ActionListWindowOpen);
    EXPECT_FALSE(engine.ShowActionListWindow(m)) << "opens again";
    EXPECT_EQ(boxes.size(), 2u);
}

TEST_F(Press, NestedListsRunWithTheFolderInTheField)
{
    // parent (writes parent.txt) > child (writes child.txt); both into the target
    // folder.
    const int32_t m = addHotKey(hktMultipleSF, 0x75, {"parent", "child", "sibling"});
    // List 1 becomes a child of list 0. The folder field is preset from the one open window, and
    // the test changes it before each choice.
    engine.HotKeys[m].ActionLists[1].Parent = 0;
    folders.showFolders({root + "/a"});
    std::vector<std::string> trail;
    engine.showChooser = [&](TActionListWindow &w) {
        EXPECT_EQ(w.TargetDirMode, 1);
        EXPECT_EQ(w.ed_targetdir->text().toStdString(), root + "/a");
        w.ed_targetdir->setText(QString::fromStdString(root + "/b"));
        w.lb_actionlist->setCurrentRow(0);
        w.ChooseSelectedItem(); // the parent runs now, the window stays
        // Records the row count and whether Back is visible: "1b" after going down to the child,
        // and "2" at the top without Back.
        trail.push_back(std::to_string(w.Rows.size()) + (w.bt_back->isVisibleTo(&w) ? "b" : ""));
        w.GoBack();
        trail.push_back(std::to_string(w.Rows.size()) + (w.bt_back->isVisibleTo(&w) ? "b" : ""));
        w.GoBack(); // at the top: nothing
        w.lb_actionlist->setCurrentRow(0);
        w.ChooseSelectedItem();
        w.ed_targetdir->setText(QString::fromStdString(root + "/c"));
        w.lb_actionlist->setCurrentRow(0);
        // parent has run twice, both times into b; child then runs into c and closes the window.
        // sibling never runs.
        w.ChooseSelectedItem(); // the child: the window closes
        return static_cast<int32_t>(w.result());
    };
    press(m);
    EXPECT_EQ(trail, (std::vector<std::string>{"1b", "2"}));
    EXPECT_TRUE(written("b", "parent"));
    EXPECT_TRUE(written("c", "child"));
    EXPECT_FALSE(written("a", "parent"));
}

// The chooser's list waits; the "one" pressed meanwhile runs after it with the folder shown
// then, and the chooser's own HotKey does nothing while its list is busy.
TEST_F(Press, APressDuringARunLeavesItsFolderAndRunsAfterIt)
{
    const int32_t m = engine.AddHotKey(2, 0x75, "slow", true, hktMultiple, root);
    engine.AddActionList(m, "wait then write", true);
    // The wait calls the Sleep hook, which fires duringWait: the folder changes to c, "one" is
    // pressed, and the chooser's own HotKey is pressed again.
    engine.AddAction(m, 0, atWait, "10", true, 0);
    engine.AddAction(m, 0, atCreateTextFile, "%TARGETDIR% > late.txt > x", true, 0);
    const int32_t one = addHotKey(hktOne, 0x74, {"one"});
    folders.showFolders({root + "/b"});
    int shown = 0;
    engine.showChooser = [&](TActionListWindow &w) {
        ++shown;
        w.lb_actionlist->setCurrentRow(0);
        w.ChooseSelectedItem();
        return static_cast<int32_t>(w.result());
    };
    engine.ShowTargetDirOnlyIfRequired = false;
    duringWait = [&] {
        folders.showFolders({root + "/c"});
        press(one);
        press(m);
    };
    press(m);
    // late.txt goes to root/b, the folder at the chooser's opening. "one" is still waiting and the
    // repeated chooser press is dropped, so `shown` stays 1.
    EXPECT_TRUE(written("b", "late"));
    EXPECT_FALSE(written("c", "one"));
    EXPECT_FALSE(engine.ActionListWindowOpen);
    engine.RunWaitingPresses();
    EXPECT_TRUE(written("c", "one"));
    EXPECT_FALSE(written("c", "late"));
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(engine.PressesWaiting());
}

// Each list passes a token on: "first" renames the slow list's file, "second" the first's; the
// token only gets through when the presses are handled in the order made.
class PressOrder : public Press
{
protected:
    // slow waits, then writes slow.txt. first renames slow.txt to first.txt and second renames
    // first.txt to second.txt. Any other order makes a rename fail with a box.
    PressOrder()
    {
        slow = engine.AddHotKey(2, 0x73, "slow", true, hktOne, root);
        engine.AddActionList(slow, "Default", true);
        engine.AddAction(slow, 0, atWait, "10", true, 0);
        engine.AddAction(slow, 0, atCreateTextFile, root + "/out > slow.txt > x", true, 0);
        first = passOn(0x74, "slow.txt", "first.txt");
        second = passOn(0x75, "first.txt", "second.txt");
    }
    int32_t passOn(int32_t key, const std::string &from, const std::string &to)
    {
        const int32_t index = engine.AddHotKey(2, key, "pass", true, hktOne, root);
        engine.AddActionList(index, "Default", true);
        engine.AddAction(index, 0, atRenameFileOrDir, root + "/out/" + from + " > " + to, true,
                         0);
        return index;
    }
    bool tokenAt(const std::string &name) const { return written("out", name); }

    int32_t slow = -1, first = -1, second = -1;
};

TEST_F(PressOrder, PressesDuringARunWaitForItAndKeepTheirOrder)
{
    duringWait = [&] {
        press(first);
        press(second);
    };
    press(slow);
    EXPECT_TRUE(tokenAt("slow"));
    // The two presses made during the wait are queued, not run inside the slow list.
    EXPECT_TRUE(engine.PressesWaiting());
    engine.RunWaitingPresses();
    EXPECT_TRUE(tokenAt("second"));
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_FALSE(engine.PressesWaiting());
}

// After the run, before the program has handled the waiting presses, a new press goes behind
// them.
TEST_F(PressOrder, APressAfterTheRunDoesNotOvertakeTheWaitingOnes)
{
    duringWait = [&] { press(first); };
    press(slow);
    // first is still queued, so second goes behind it. Running at once would have failed and left
    // slow.txt unrenamed.
    press(second);
    EXPECT_TRUE(tokenAt("slow"));
    engine.RunWaitingPresses();
    EXPECT_TRUE(tokenAt("second"));
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

// A waiting press that asks for its folder lets events in; a press made then waits for it.
TEST_F(PressOrder, APressDuringTheFolderQuestionOfAWaitingPressWaitsForIt)
{
    // This type-one HotKey sees two windows, so it asks for its folder and writes slow.txt into
    // the answer, root/out.
    const int32_t asks = addHotKey(hktOne, 0x76, {"slow"});
    folders.showFolders({root + "/out", root + "/a"});
    // The press made while the question is open must wait until "asks" has written slow.txt, or
    // first's rename would fail.
    answer = [&](const std::string &) {
        press(first);
        return root + "/out";
    };
    duringWait = [&] { press(asks); };
    press(slow);
    // Removing the file leaves only the waiting "asks" press to write it again.
    std::filesystem::remove(root + "/out/slow.txt");
    engine.RunWaitingPresses();
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_TRUE(tokenAt("first"));
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

// The program holds presses back while lists of its own are about to run.
TEST_F(PressOrder, PressesWaitWhileTheProgramHoldsThemBack)
{
    bool holding = true;
    // slow.txt is written by hand so first's rename can succeed. While `holding` is true,
    // RunWaitingPresses leaves the press queued.
    engine.pressesWait = [&] { return holding; };
    std::ofstream(root + "/out/slow.txt") << "x";
    press(first);
    engine.RunWaitingPresses();
    EXPECT_FALSE(tokenAt("first"));
    holding = false;
    engine.RunWaitingPresses();
    EXPECT_TRUE(tokenAt("first"));
}

// A multiple HotKey pressed during another list's run opens its chooser after it; pressed
// while its own list runs it does nothing.
TEST_F(PressOrder, TheChooserOpensAfterARunItDidNotStart)
{
    const int32_t m = addHotKey(hktMultiple, 0x77, {"chosen"}, root + "/out");
    int shown = 0;
    engine.showChooser = [&](TActionListWindow &w) {
        // The press from inside the chooser is the HotKey's own while its list is chosen, so it
        // adds no second chooser.
        if (++shown == 1)
            press(m);
        w.lb_actionlist->setCurrentRow(0);
        w.ChooseSelectedItem();
        return static_cast<int32_t>(w.result());
    };
    duringWait = [&] { press(m); };
    press(slow);
    EXPECT_EQ(shown, 0);
    engine.RunWaitingPresses();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(tokenAt("chosen"));
    EXPECT_FALSE(engine.PressesWaiting());
}

TEST_F(Press, NeedsTargetDirJudgesActiveListsAndActions)
{
    const int32_t h = engine.AddHotKey(2, 0x75, "k", false, hktMultiple, root);
    engine.AddActionList(h, "l", true);
    engine.AddAction(h, 0, atOpenFileOrDir, "/x", true, 0);
    // A true second argument counts only active lists and actions, so the inactive
    // %TARGETDIR_FILES% action counts only with false.
    EXPECT_FALSE(engine.HotKeyNeedsTargetDir(h, true));
    engine.AddAction(h, 0, atOpenFileOrDir, "%TARGETDIR_FILES%", false, 0);
    EXPECT_FALSE(engine.HotKeyNeedsTargetDir(h, true));
    EXPECT_TRUE(engine.HotKeyNeedsTargetDir(h, false));
    engine.AddAction(h, 0, atOpenFileOrDir, "%targetdir%/y", true, 0);
    EXPECT_TRUE(engine.ActionListNeedsTargetDir(h, 0, true));
    engine.UpdateActionList(h, 0, "l", false);
    EXPECT_FALSE(engine.HotKeyNeedsTargetDir(h, true));
    // Out-of-range HotKey or list indexes give false.
    EXPECT_FALSE(engine.HotKeyNeedsTargetDir(9, false));
    EXPECT_FALSE(engine.ActionListNeedsTargetDir(h, 4, false));
}

TEST_F(Press, ChooserRowsHeightAndFolderField)
{
    const int32_t m = addHotKey(hktMultipleSF, 0x75, {"x", "y", "z", "off"}, root);
    engine.UpdateActionList(m, 3, "off", false);
    engine.HotKeys[m].ActionLists[2].Parent = 1;
    // z is a child of y and "off" is inactive, so only x and y are rows. The height is rows × 30 +
    // the lower panel's hint + 20, for example 2 × 30 + hint + 20.
    TActionListWindow w(engine, m, 2, 320, 460, 30, false, true, false, false);
    EXPECT_EQ(w.Rows.size(), 2u) << "the inactive list and the child are not shown";
    EXPECT_TRUE(w.Rows[1].HasChildren);
    EXPECT_FALSE(w.pa_oben->isVisibleTo(&w));
    EXPECT_EQ(w.height(), 2 * 30 + w.pa_unten->sizeHint().height() + 20);
    EXPECT_EQ(w.SelectedFolder(), "");

    folders.showFolders({root + "/a", root + "/b", root + "/c"});
    folders.foreground = "2";
    // With the folder field shown, the top panel adds its hint + 21. Foreground "2" selects
    // root/b.
    TActionListWindow always(engine, m, 2, 320, 460, 30, false, true, true, false);
    EXPECT_EQ(always.TargetDirMode, 2);
    EXPECT_EQ(always.SelectedFolder(), root + "/b");
    EXPECT_EQ(always.height(), 2 * 30 + always.pa_unten->sizeHint().height() + 20 +
                                   always.pa_oben->sizeHint().height() + 21);
    folders.showFolders({});
    TActionListWindow none(engine, m, 2, 320, 460, 30, false, true, true, false);
    EXPECT_EQ(none.TargetDirMode, 1) << "always shown: an empty edit";
    EXPECT_EQ(none.SelectedFolder(), "");
}

std::string accessibleName(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Name).toStdString();
}

// Without an active screen reader Qt keeps a view's rows as first asked, through refills too;
// ask afresh as a reader would be told to.
QAccessibleInterface *freshView(QListWidget *list)
{
    // Deleting the cached interface makes Qt build a new one from the current rows.
    if (QAccessibleInterface *cached = QAccessible::queryAccessibleInterface(list))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(cached));
    return QAccessible::queryAccessibleInterface(list);
}

std::vector<std::string> rowNames(QListWidget *list)
{
    std::vector<std::string> names;
    QAccessibleInterface *view = freshView(list);
    for (int i = 0; i < view->childCount(); ++i)
        names.push_back(view->child(i)->text(QAccessible::Name).toStdString());
    return names;
}

std::string focusedRow(QListWidget *list)
{
    // The view's focus child is the row a reader is on. "(none)" is returned when there is none.
    QAccessibleInterface *row = freshView(list)->focusChild();
    return row != nullptr ? row->text(QAccessible::Name).toStdString() : std::string("(none)");
}

TEST_F(Press, ChooserRowsAreReadByNameAndTheFirstHasTheFocus)
{
    const int32_t m = addHotKey(hktMultipleSF, 0x75, {"Documents", "Pictures", "Holiday"}, root);
    engine.HotKeys[m].ActionLists[2].Parent = 1;
    folders.showFolders({root + "/a"});
    TActionListWindow w(engine, m, 0, 320, 460, 30, false, true, true, false);
    EXPECT_EQ(accessibleName(w.lb_actionlist), engine.HotKeys[m].Name);
    EXPECT_EQ(rowNames(w.lb_actionlist), (std::vector<std::string>{"Documents", "Pictures"}));
    ASSERT_NE(w.ed_targetdir, nullptr);
    EXPECT_EQ(accessibleName(w.ed_targetdir), "Target Folder:");

    // Opened, the list has the focus and its first row is the one a reader is on.
    w.show();
    QApplication::setActiveWindow(&w);
    // Activation goes through the window system, so this waits up to 3000 × 10 ms for the list to
    // gain focus.
    for (int i = 0; i < 3000 && !w.lb_actionlist->hasFocus(); ++i) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(w.lb_actionlist->hasFocus());
    EXPECT_EQ(w.SelectedActionListID(), 0);
    EXPECT_EQ(focusedRow(w.lb_actionlist), "Documents");

    // Down to the children of "Pictures": its rows are read, the first has the focus.
    w.lb_actionlist->setCurrentRow(1);
    w.ChooseSelectedItem();
    EXPECT_EQ(rowNames(w.lb_actionlist), std::vector<std::string>{"Holiday"});
    EXPECT_EQ(focusedRow(w.lb_actionlist), "Holiday");
}

// Lists and fields of the chooser a screen reader would meet without a name.
void collectUnnamed(QAccessibleInterface *object, std::vector<std::string> &unnamed)
{
    // Invisible objects are skipped along with their children. Unnamed lists, edit fields and
    // combo boxes are recorded by role number.
    if (object == nullptr || object->state().invisible)
        return;
    const QAccessible::Role role = object->role();
    if ((role == QAccessible::List || role == QAccessible::EditableText ||
         role == QAccessible::ComboBox) &&
        object->text(QAccessible::Name).isEmpty())
        unnamed.push_back("role " + std::to_string(role));
    for (int i = 0; i < object->childCount(); ++i)
        collectUnnamed(object->child(i), unnamed);
}

TEST_F(Press, ChooserFolderFieldsAreNamedByTheirLabel)
{
    const int32_t m = addHotKey(hktMultiple, 0x75, {"Documents"});
    // Runs the check with no open folder and with two, so both forms of the folder field are
    // covered.
    for (const TStrArray &open : {TStrArray{}, TStrArray{root + "/a", root + "/b"}}) {
        SCOPED_TRACE(std::to_string(open.size()) + " folders open");
        folders.showFolders(open);
        TActionListWindow w(engine, m, 0, 320, 460, 30, false, true, true, false);
        w.show();
        std::vector<std::string> unnamed;
        collectUnnamed(QAccessible::queryAccessibleInterface(&w), unnamed);
        EXPECT_EQ(unnamed, std::vector<std::string>{});
    }
}

TEST(ChooserPlace, CentredFrameInsideTheWorkArea)
{
    struct Row
    {
        const char *tag;
        int32_t position;
        QPoint cursor;
        QRect screen;
        QRect workArea;
        QPoint expected;
    };
    const QSize outer(320, 200);
    const QRect screen(0, 0, 1280, 1024);
    const QRect panelBelow(0, 0, 1280, 994), panelAbove(0, 30, 1280, 994);
    // Position 2 centres the 320×200 frame on the cursor, and position 1 centres it on the screen;
    // both are then clamped into the work area. Traces: (500,400) gives (340,300). (1279,1023)
    // gives (1119,923), clamped to (960,824), or to y 794 above a 994-high area. On the second
    // screen the centre is (1792,384), giving (1632,284). For a 150-high work area, y stays 0.
    const std::vector<Row> rows = {
        {"centred on the cursor", 2, {500, 400}, screen, screen, {340, 300}},
        {"lower right corner", 2, {1279, 1023}, screen, screen, {960, 824}},
        {"lower right above a panel", 2, {1279, 1023}, screen, panelBelow, {960, 794}},
        {"upper left", 2, {3, 3}, screen, screen, {0, 0}},
        {"upper left below a panel", 2, {3, 3}, screen, panelAbove, {0, 30}},
        {"second screen", 2, {1290, 10}, {1280, 0, 1024, 768}, {1280, 0, 1024, 768}, {1280, 0}},
        {"screen centre", 1, {5, 5}, {1280, 0, 1024, 768}, {1280, 0, 1024, 768}, {1632, 284}},
        {"screen centre above a panel", 1, {5, 5}, screen, {0, 0, 1280, 600}, {480, 400}},
        {"taller than the work area", 2, {500, 100}, screen, {0, 0, 1280, 150}, {340, 0}},
    };
    for (const Row &row : rows)
        EXPECT_EQ(TActionListWindow::WindowPlace(row.position, row.cursor, row.screen,
                                                 row.workArea, outer),
                  row.expected)
            << row.tag;
}

TEST_F(Press, ChooserCaptionHeightAndPlaceOnTheScreen)
{
    const int32_t m = addHotKey(hktMultiple, 0x75, {"only"}, root);
    engine.HotKeys[m].Name = "Pictures";
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);
    const QRect work = screen->availableGeometry();
    struct Row
    {
        const char *tag;
        int32_t position;
        QPoint cursor;
    };
    const std::vector<Row> rows = {
        {"at the mouse", 2, work.center() + QPoint(-40, 30)},
        {"mouse in the lower right corner", 2, work.bottomRight()},
        {"mouse in the upper left corner", 2, work.topLeft()},
        {"screen centre", 1, work.topLeft()},
    };
    for (const Row &row : rows) {
        QCursor::setPos(row.cursor);
        TActionListWindow w(engine, m, row.position, 320, 460, 30, false, true, false, false);
        w.show();
        EXPECT_EQ(w.windowTitle().toStdString(), "Pictures") << row.tag;
        EXPECT_EQ(w.height(), 30 + w.pa_unten->sizeHint().height() + 20)
            << row.tag << ": one row, no floor";
        const QRect frame = w.frameGeometry();
        // On the real screen, the frame must lie within the available geometry in every row.
        EXPECT_TRUE(work.contains(frame)) << row.tag;
        if (row.tag == rows[0].tag) {
            // Within 2 pixels of the cursor, allowing for rounding when the frame is centred.
            EXPECT_LE((frame.center() - row.cursor).manhattanLength(), 2) << row.tag;
        }
        if (row.position == 1) {
            EXPECT_LE((frame.center() - screen->geometry().center()).manhattanLength(), 2);
        }
        w.hide();
    }
    engine.UpdateActionList(m, 0, "only", false);
    // With the only list inactive, no row is left, and the height is the lower panel plus 20.
    TActionListWindow empty(engine, m, 2, 320, 460, 30, false, true, false, false);
    EXPECT_EQ(empty.height(), empty.pa_unten->sizeHint().height() + 20) << "no row at all";
}

TEST_F(Press, BackShowsTheParentLevelWithNoRowSelected)
{
    const int32_t m = addHotKey(hktMultipleSF, 0x75, {"parent", "child", "sibling"}, root);
    engine.HotKeys[m].ActionLists[1].Parent = 0;
    TActionListWindow w(engine, m, 2, 320, 460, 30, false, true, false, false);
    w.show();
    w.lb_actionlist->setCurrentRow(0);
    w.ChooseSelectedItem();
    ASSERT_EQ(w.CurrentParent, 0);
    EXPECT_EQ(w.SelectedActionListID(), 1) << "the child level starts at its first row";
    w.GoBack();
    EXPECT_EQ(w.CurrentParent, -1);
    EXPECT_EQ(w.SelectedActionListID(), -1);
    // Back leaves no row selected, so Enter neither closes nor goes down, and the result stays 0.
    w.ChooseSelectedItem(); // Enter with nothing selected does nothing
    EXPECT_EQ(w.result(), 0);
    EXPECT_EQ(w.CurrentParent, -1);
    QTest::keyClick(w.lb_actionlist, Qt::Key_Down);
    EXPECT_EQ(w.SelectedActionListID(), 0) << "Down selects the first row";
}

} // namespace
