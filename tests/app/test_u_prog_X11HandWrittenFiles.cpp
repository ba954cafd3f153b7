// What a person does to the HotKey files beside the running program, then a change made in its
// windows under a window manager: the files keep what the person wrote, and the boxes the
// program shows tell what cannot be done.
#include "HotKeyFilesFixture.h"

#include "../common/WaitUntil.h"
#include "../platform/X11TestLock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

// X11 headers last: their macros clash with the others.
#include "../common/X11Desktop.h"

namespace zarnic {
namespace {

namespace fs = std::filesystem;

using testing::Holds;
using testing::ReadWholeFile;
using testing::WaitUntil;

// Binary mode writes the bytes exactly as given, with no newline changes, and trunc drops whatever
// was there. The unnamed stream closes at the end of the statement, so the file is complete on
// disk before the caller goes on to settle().
void writeFile(const std::string &AFile, const std::string &ABytes)
{
    std::ofstream(AFile, std::ios::binary | std::ios::trunc) << ABytes;
}

// Shown on the X server, not only asked for.
bool onScreen(const QWidget *AWindow)
{
    // isVisible only says Qt was asked to show the widget. windowHandle() can be null before a
    // native window exists, so it is tested before isExposed(), which holds only once the X server
    // has mapped the window.
    return AWindow->isVisible() && AWindow->windowHandle() && AWindow->windowHandle()->isExposed();
}

// Declared ahead because the fixture's WithParamInterface names HandRow, while HandRow's check
// needs the complete fixture type.
struct HandRow;

// The program's own start on private folders, its main window shown under openbox. Every box
// the program opens is read off the screen into `shown` ("[caption] text" a line) and answered:
// Yes where it asks, else its default.
class X11HandWrittenFiles : public testing::HotKeyFilesStart,
                            public testing::HandWrittenFiles,
                            public ::testing::WithParamInterface<HandRow>
{
protected:
    static void SetUpTestSuite()
    {
        HotKeyFilesStart::SetUpTestSuite();
        // One openbox serves the whole suite; each SetUp only waits until it manages windows.
        windowManager = std::make_unique<testing::WindowManager>();
    }
    static void TearDownTestSuite() { windowManager.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(WaitUntil(testing::WindowManager::managed)) << "needs openbox";
        HotKeyFilesStart::SetUp();
        // Both bases carry a folder and a file. The started program's paths are copied into
        // HandWrittenFiles so the cases write the files the program actually reads.
        HandWrittenFiles::folder = HotKeyFilesStart::folder;
        HandWrittenFiles::file = HotKeyFilesStart::file;
        // Matches the CTRL + ALT and F9 that addInProgram picks in the editor.
        addedToken = "CTRLALT-F9";
        startInEnglish();
        original = ReadWholeFile(file);
        // Boxes block the code that opens them, but this timer still fires inside their event
        // loop. That lets a box be read and answered every 20 ms.
        answerBoxes.setInterval(20);
        QObject::connect(&answerBoxes, &QTimer::timeout, [this] { readAndAnswerBoxes(); });
        answerBoxes.start();
        prog->show();
        ASSERT_TRUE(WaitUntil([this] { return onScreen(prog.get()); }));
    }
    void TearDown() override
    {
        answerBoxes.stop();
        // Owner rights come back so a case that made the folder read-only can still be cleaned up.
        // The error_code form keeps this from throwing when a case removed the folder.
        std::error_code error;
        fs::permissions(folder, fs::perms::owner_all, error);
        HotKeyFilesStart::TearDown();
    }

    // Each box on screen is recorded as "[caption] text" and then clicked. A clicked box is no
    // longer exposed, so later ticks skip it.
    void readAndAnswerBoxes()
    {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(window);
            if (!box || !onScreen(box))
                continue;
            shown +=
                "[" + box->windowTitle().toStdString() + "] " + box->text().toStdString() + "\n";
            QAbstractButton *answer = box->defaultButton();
            // A Yes-role button overrides the default, so questions such as delete confirmations
            // go ahead.
            for (QAbstractButton *button : box->buttons())
                if (box->buttonRole(button) == QMessageBox::YesRole)
                    answer = button;
            // With neither a default nor a Yes button, the first button is used. A box with no
            // buttons is recorded but left open.
            if (!answer && !box->buttons().isEmpty())
                answer = box->buttons().first();
            if (answer)
                answer->click();
        }
    }

    // Once the editor is on the screen, `AFill` fills it and Save is pressed.
    template <typename Editor = THotKeyEditorDialog>
    void whenEditorOpens(const std::function<void(Editor &)> &AFill)
    {
        // Parented to the main window so the timer is freed with it even if the editor never
        // opens.
        auto *poll = new QTimer(prog.get());
        poll->setInterval(20);
        // AFill is copied into the lambda because the caller's function object is gone by the time
        // the timer fires.
        QObject::connect(poll, &QTimer::timeout, [poll, AFill] {
            for (QWidget *window : QApplication::topLevelWidgets()) {
                auto *editor = qobject_cast<Editor *>(window);
                if (!editor || !onScreen(editor))
                    continue;
                // Stopped before filling and saving: the save can open boxes whose event loop
                // would otherwise fire this slot again on the same editor. deleteLater is used
                // because the timer is still inside its own timeout.
                poll->stop();
                poll->deleteLater();
                AFill(*editor);
                editor->bt_save->click();
                return;
            }
        });
        // Started before the caller opens the editor, since opening it may not return until the
        // editor closes.
        poll->start();
    }

public:
    using HandWrittenFiles::file;
    using HandWrittenFiles::folder;

    void byHand(const std::string &AFile, const std::string &ABytes) override
    {
        writeFile(AFile, ABytes);
        settle();
    }
    // Only the owner's write bit changes: true removes it, false adds it back. Other bits stay as
    // they are.
    void readOnly(const std::string &APath, bool AOn) override
    {
        fs::permissions(APath, fs::perms::owner_write,
                        AOn ? fs::perm_options::remove : fs::perm_options::add);
    }
    // settle() does not fit here, so the test instead waits until the program has dropped every
    // HotKey after the folder vanished.
    void removeFolder() override
    {
        fs::remove_all(folder);
        EXPECT_TRUE(WaitUntil([&] { return prog->HotKeyActions().Count() == 0; }));
    }
    // The two numbers are not needed for a plain delete from disk.
    void removeByHand(const std::string &AFile, int32_t, int32_t) override
    {
        fs::remove(AFile);
        settle();
    }
    void renameInProgram(const std::string &AName, const std::string &ANewName) override
    {
        select(AName);
        whenEditorOpens<THotKeyEditorDialog>([ANewName](THotKeyEditorDialog &AEditor) {
            AEditor.ed_name->setText(QString::fromStdString(ANewName));
        });
        prog->pmhk_edit->trigger();
    }
    // The main window's New HotKey button, on Ctrl+Alt+F9.
    void addInProgram(const std::string &AName) override
    {
        // setCurrentText selects the entry carrying that text, so these strings must match the
        // editor's own entries.
        whenEditorOpens<THotKeyEditorDialog>([AName](THotKeyEditorDialog &AEditor) {
            AEditor.ed_name->setText(QString::fromStdString(AName));
            AEditor.cb_hotkey_mod->setCurrentText("CTRL + ALT");
            AEditor.cb_hotkey_vkey->setCurrentText("F9");
        });
        prog->bt_newhotkey->click();
    }
    void deleteInProgram(const std::string &AName) override
    {
        select(AName);
        // No editor opens for a delete. The confirmation box is answered Yes by
        // readAndAnswerBoxes.
        prog->pmhk_delete->trigger();
    }
    void toggleActiveInProgram(const std::string &AName) override
    {
        select(AName);
        whenEditorOpens<THotKeyEditorDialog>(
            [](THotKeyEditorDialog &AEditor) { AEditor.cb_hotkeyactive->toggle(); });
        prog->pmhk_edit->trigger();
    }
    void saveActionUnchanged(const std::string &AName) override
    {
        const int32_t index = indexOf(AName);
        ASSERT_GE(index, 0) << AName;
        // The action editor is saved with nothing changed in it.
        whenEditorOpens<TActionEditorDialog>([](TActionEditorDialog &) {});
        prog->EditAction(index, 0, 0);
    }
    // On the first call the real folder moves to ATarget, so its files live on behind the link.
    // Later calls only repoint the link. The new link is made under a side name and renamed over
    // the old one, so the path switches in one step.
    void pointFolderAt(const std::string &ATarget) override
    {
        if (!fs::is_symlink(folder))
            fs::rename(folder, ATarget);
        fs::create_directory_symlink(ATarget, folder + ".new");
        fs::rename(folder + ".new", folder);
        settle();
    }

    void settle()
    {
        // EXPECT rather than ASSERT, so the test still compares the file bytes and reports them
        // after a missed reload.
        EXPECT_TRUE(WaitUntil([this] {
            return !prog->HotKeyActions().HotKeyFilesChangedOutside();
        })) << "the program did not read the files again";
    }
    void select(const std::string &AName)
    {
        const int32_t index = indexOf(AName);
        // A failed ASSERT here returns only from this helper. The caller goes on without a row
        // selected.
        ASSERT_GE(index, 0) << AName;
        prog->lb_hotkeylist->setCurrentRow(index);
    }
    // How often the boxes shown said the text.
    int32_t timesShown(const std::string &AText) const
    {
        int32_t times = 0;
        // The search resumes one character past each hit, so overlapping hits count. For example,
        // "aa" in "aaa" counts 2.
        for (size_t at = shown.find(AText); at != std::string::npos; at = shown.find(AText, at + 1))
            ++times;
        return times;
    }

    static inline std::unique_ptr<testing::WindowManager> windowManager;
    testing::X11TestLock lock;
    QTimer answerBoxes;
    // Grows for the whole test and is only read after the steps, by the row's check.
    std::string shown;
};

// The files' bytes come with the case; `check` looks at what the program said.
struct HandRow
{
    // Refers to the case rather than copying it, so each case must outlive kRows.
    const testing::HandWrittenCase &written;
    std::function<void(X11HandWrittenFiles &)> check;
};

// Lets gtest name a failing row by its tag instead of dumping its bytes.
void PrintTo(const HandRow &ARow, std::ostream *AOut)
{
    *AOut << ARow.written.tag;
}

TEST_P(X11HandWrittenFiles, KeepWhatThePersonWrote)
{
    // Changes made beside the program come first, then changes made in its windows.
    GetParam().written.outside(*this);
    GetParam().written.here(*this);
    settle();
    // Every file the case names must hold exactly the expected bytes.
    for (const auto &[name, bytes] : GetParam().written.files(*this))
        EXPECT_EQ(ReadWholeFile(name), bytes) << name;
    GetParam().check(*this);
}

using namespace testing::hand;

const HandRow kRows[] = {
    {kCopyOfTheFile,
     [](X11HandWrittenFiles &t) {
         // The error names the copy's file. It is expected three times and never with the main
         // file's path.
         EXPECT_TRUE(Holds(t.shown, "[Error] The HotKey \"Copy things\" in the file \"" + t.folder +
                                        kCopy + "\" has the same key combination"))
             << t.shown;
         // Told once, and never the other way round.
         EXPECT_EQ(t.timesShown("has the same key combination"), 3) << t.shown;
         EXPECT_FALSE(Holds(t.shown, "in the file \"" + t.file + "\" has the same")) << t.shown;
     }},
    {kConflictCopyThenDeleted,
     [](X11HandWrittenFiles &t) {
         EXPECT_TRUE(Holds(t.shown, "[Error] ") &&
                     Holds(t.shown, "The HotKey \"Old note\" in the file \"" + t.folder +
                                        kConflict + "\" has the same key combination"))
             << t.shown;
         EXPECT_EQ(t.timesShown("has the same key combination"), 3) << t.shown;
         // The rename made in the program stands, and the HotKey deleted on disk is gone from its
         // list.
         EXPECT_GE(t.indexOf("Idle renamed"), 0);
         EXPECT_EQ(t.indexOf("Old extra"), -1);
     }},
    {kEmptyFile, [](X11HandWrittenFiles &t) { EXPECT_EQ(t.shown, ""); }},
    {kCommentsOnlyFile, [](X11HandWrittenFiles &t) { EXPECT_EQ(t.shown, ""); }},
    {kSecondFileOnATakenCombination,
     [](X11HandWrittenFiles &t) {
         EXPECT_TRUE(Holds(t.shown, "[Error] The HotKey \"Mine\" in the file \"" + t.folder +
                                        kOther + "\" has the same key combination"))
             << t.shown;
     }},
    {kHeaderTwice,
     [](X11HandWrittenFiles &t) {
         EXPECT_TRUE(Holds(t.shown, "[Error] The HotKey \"Alpha two\" in the file \"" + t.file +
                                        "\" has the same key combination"))
             << t.shown;
     }},
    {kLineRemoved, [](X11HandWrittenFiles &t) { EXPECT_EQ(t.shown, ""); }},
    {kReadOnlyFile,
     [](X11HandWrittenFiles &t) {
         // A read-only file is reported as an error naming that file, with the program's own text
         // for it.
         EXPECT_TRUE(Holds(t.shown, "[Error] ") && Holds(t.shown, t.file) &&
                     Holds(t.shown, GlobalText(1225)))
             << t.shown;
     }},
    {kReadOnlyFolderThenAnOutsideEdit,
     [](X11HandWrittenFiles &t) {
         EXPECT_GE(t.indexOf("Note renamed"), 0);
         EXPECT_GE(t.indexOf("By hand"), 0);
         // Each refused save was told, as a file that is there and could not be written.
         EXPECT_EQ(t.timesShown("[Error] " + GlobalText(161) + "\r\n"), 2) << t.shown;
         EXPECT_EQ(t.timesShown(t.file), 2) << t.shown;
     }},
    {kLastHotKeyDeletedBesideASectionOfTheirOwn,
     [](X11HandWrittenFiles &t) {
         EXPECT_EQ(t.indexOf("Idle one"), -1);
         // Only the delete question appears. Dropping the last HotKey raises no error.
         EXPECT_TRUE(Holds(t.shown, "[Confirmation] ") && !Holds(t.shown, "[Error]")) << t.shown;
     }},
    {kUtf16File,
     [](X11HandWrittenFiles &t) {
         EXPECT_TRUE(Holds(t.shown, "[Error] ") && Holds(t.shown, t.file) &&
                     Holds(t.shown, "UTF-16"))
             << t.shown;
         // The reload told it as a start would, once.
         EXPECT_EQ(t.timesShown("[Warning] Not loaded, these files cannot be read:\n\n" + t.file +
                                ": " + GlobalText(1208)),
                   1)
             << t.shown;
     }},
    {kCommentsAtTheTopInsideAndBetweenSections,
     [](X11HandWrittenFiles &t) { EXPECT_EQ(t.shown, ""); }},
    {kFolderDeletedAndMadeAgain, [](X11HandWrittenFiles &t) { EXPECT_EQ(t.shown, ""); }},
    {kKeysTwiceAndALineThatIsNoHeader,
     [](X11HandWrittenFiles &t) {
         // Compared whole: one box only, naming the offending line and its text.
         EXPECT_EQ(t.shown, "[Error] Line 33 of the HotKey file \"" + t.file +
                                "\" begins with \"[\" but is not a section header (a header is a "
                                "name in brackets and nothing else), so the keys below it belong "
                                "to the section above it: [CTRL-F9] ; my launcher\n");
     }},
    {kLatin1FieldsLeftAsTheyWere, [](X11HandWrittenFiles &t) { EXPECT_EQ(t.shown, ""); }},
    {kHardLinkedFile, [](X11HandWrittenFiles &t) { EXPECT_EQ(t.shown, ""); }},
    {kFolderLinkPointedElsewhere, [](X11HandWrittenFiles &t) { EXPECT_EQ(t.shown, ""); }},
};

// gtest requires test names that are unique and built only from letters, digits and underscores,
// so each tag must meet that.
INSTANTIATE_TEST_SUITE_P(Table, X11HandWrittenFiles, ::testing::ValuesIn(kRows),
                         [](const auto &info) { return std::string(info.param.written.tag); });

} // namespace
} // namespace zarnic
