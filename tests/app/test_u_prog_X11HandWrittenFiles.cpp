// What a person does to the HotKey files beside the running program, then a change made in its
// windows under a window manager: the files keep what the person wrote, and the boxes the
// program shows tell what cannot be done.
#include "HotKeyFilesFixture.h"

#include "../common/RowPrinter.h"
#include "../common/WaitUntil.h"
#include "../platform/X11TestLock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <QApplication>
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
using zarnic::testing::PrintTo;

using testing::Holds;
using testing::ReadWholeFile;
using testing::Replaced;
using testing::WaitUntil;

void writeFile(const std::string &AFile, const std::string &ABytes)
{
    std::ofstream(AFile, std::ios::binary | std::ios::trunc) << ABytes;
}

// Shown on the X server, not only asked for.
bool onScreen(const QWidget *AWindow)
{
    return AWindow->isVisible() && AWindow->windowHandle() && AWindow->windowHandle()->isExposed();
}

struct HandRow;

// The program's own start on private folders, its main window shown under openbox. The start's
// HotKeys in hotkeys.znhk: "Copy things" (Ctrl+Shift+F5, three lists), "Write a note"
// (Ctrl+Shift+F6) and "Idle one" (Ctrl+F7). Every box the program opens is read off the screen
// into `shown` ("[caption] text" a line) and answered: Yes where it asks, else its default.
class X11HandWrittenFiles : public testing::HotKeyFilesStart,
                            public ::testing::WithParamInterface<HandRow>
{
protected:
    static void SetUpTestSuite()
    {
        HotKeyFilesStart::SetUpTestSuite();
        windowManager = std::make_unique<testing::WindowManager>();
    }
    static void TearDownTestSuite() { windowManager.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(WaitUntil(testing::WindowManager::managed)) << "needs openbox";
        HotKeyFilesStart::SetUp();
        startInEnglish();
        original = ReadWholeFile(file);
        answerBoxes.setInterval(20);
        QObject::connect(&answerBoxes, &QTimer::timeout, [this] { readAndAnswerBoxes(); });
        answerBoxes.start();
        prog->show();
        ASSERT_TRUE(WaitUntil([this] { return onScreen(prog.get()); }));
    }
    void TearDown() override
    {
        answerBoxes.stop();
        std::error_code error;
        fs::permissions(folder, fs::perms::owner_all, error);
        HotKeyFilesStart::TearDown();
    }

    void readAndAnswerBoxes()
    {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(window);
            if (!box || !onScreen(box))
                continue;
            shown +=
                "[" + box->windowTitle().toStdString() + "] " + box->text().toStdString() + "\n";
            QAbstractButton *answer = box->defaultButton();
            for (QAbstractButton *button : box->buttons())
                if (box->buttonRole(button) == QMessageBox::YesRole)
                    answer = button;
            if (!answer && !box->buttons().isEmpty())
                answer = box->buttons().first();
            if (answer)
                answer->click();
        }
    }

    // Once the HotKey editor is on the screen, `AFill` fills it and Save is pressed.
    void whenEditorOpens(const std::function<void(THotKeyEditorDialog &)> &AFill)
    {
        auto *poll = new QTimer(prog.get());
        poll->setInterval(20);
        QObject::connect(poll, &QTimer::timeout, [poll, AFill] {
            for (QWidget *window : QApplication::topLevelWidgets()) {
                auto *editor = qobject_cast<THotKeyEditorDialog *>(window);
                if (!editor || !onScreen(editor))
                    continue;
                poll->stop();
                poll->deleteLater();
                AFill(*editor);
                editor->bt_save->click();
                return;
            }
        });
        poll->start();
    }

public:
    // As a text editor saves: the file rewritten in place; then the program reads it again.
    void byHand(const std::string &AFile, const std::string &ABytes)
    {
        writeFile(AFile, ABytes);
        settle();
    }
    void settle()
    {
        EXPECT_TRUE(WaitUntil([this] {
            return !prog->HotKeyActions().HotKeyFilesChangedOutside();
        })) << "the program did not read the files again";
    }
    void select(const std::string &AName)
    {
        const int32_t index = indexOf(AName);
        ASSERT_GE(index, 0) << AName;
        prog->lb_hotkeylist->setCurrentRow(index);
    }
    // Chosen in the main window's list, opened with Edit, renamed and saved.
    void renameInEditor(const std::string &AName, const std::string &ANewName)
    {
        select(AName);
        whenEditorOpens([ANewName](THotKeyEditorDialog &AEditor) {
            AEditor.ed_name->setText(QString::fromStdString(ANewName));
        });
        prog->pmhk_edit->trigger();
    }
    // The main window's New HotKey button, Ctrl+Alt+F9.
    void addInEditor(const std::string &AName)
    {
        whenEditorOpens([AName](THotKeyEditorDialog &AEditor) {
            AEditor.ed_name->setText(QString::fromStdString(AName));
            AEditor.cb_hotkey_mod->setCurrentText("CTRL + ALT");
            AEditor.cb_hotkey_vkey->setCurrentText("F9");
        });
        prog->bt_newhotkey->click();
    }
    // Chosen in the main window's list, deleted and the question answered Yes.
    void deleteInList(const std::string &AName)
    {
        select(AName);
        prog->pmhk_delete->trigger();
    }
    // How often the boxes shown said the text.
    int32_t timesShown(const std::string &AText) const
    {
        int32_t times = 0;
        for (size_t at = shown.find(AText); at != std::string::npos; at = shown.find(AText, at + 1))
            ++times;
        return times;
    }
    void readOnly(const std::string &APath, bool AOn)
    {
        fs::permissions(APath, fs::perms::owner_write,
                        AOn ? fs::perm_options::remove : fs::perm_options::add);
    }

    static inline std::unique_ptr<testing::WindowManager> windowManager;
    testing::X11TestLock lock;
    QTimer answerBoxes;
    std::string original, shown;
};

struct HandRow
{
    const char *tag;
    std::function<void(X11HandWrittenFiles &)> outside;
    std::function<void(X11HandWrittenFiles &)> here;
    std::function<void(X11HandWrittenFiles &)> check;
};

TEST_P(X11HandWrittenFiles, KeepWhatThePersonWrote)
{
    GetParam().outside(*this);
    GetParam().here(*this);
    settle();
    GetParam().check(*this);
}

const std::string kCopy = "/hotkeys copy.znhk";
const std::string kOther = "/other.znhk";
const std::string kByHand = "[CTRL-F9]\r\nname=By hand\r\n";

std::string renamed(const std::string &AFile)
{
    return Replaced(AFile, "name=Idle one", "name=Idle renamed");
}

const HandRow kRows[] = {
    {"copyOfTheFile", [](X11HandWrittenFiles &t) { t.byHand(t.folder + kCopy, t.original); },
     [](X11HandWrittenFiles &t) { t.renameInEditor("Idle one", "Idle renamed"); },
     [](X11HandWrittenFiles &t) {
         // The copy is read first, as at a start, and holds the HotKeys now.
         EXPECT_EQ(ReadWholeFile(t.folder + kCopy), renamed(t.original));
         EXPECT_EQ(ReadWholeFile(t.file), t.original);
         EXPECT_TRUE(Holds(t.shown, "[Error] The HotKey \"Copy things\" in the file \"" + t.file +
                                        "\" has the same key combination"))
             << t.shown;
         // Told once, and never the other way round, as a first partial read would have it.
         EXPECT_EQ(t.timesShown("has the same key combination"), 3) << t.shown;
         EXPECT_FALSE(Holds(t.shown, "in the file \"" + t.folder + kCopy + "\" has the same"))
             << t.shown;
     }},
    {"secondFileOnATakenCombination",
     [](X11HandWrittenFiles &t) { t.byHand(t.folder + kOther, "[CTRLSHIFT-F5]\r\nname=Mine\r\n"); },
     [](X11HandWrittenFiles &t) { t.renameInEditor("Idle one", "Idle renamed"); },
     [](X11HandWrittenFiles &t) {
         EXPECT_EQ(ReadWholeFile(t.file), renamed(t.original));
         EXPECT_EQ(ReadWholeFile(t.folder + kOther), "[CTRLSHIFT-F5]\r\nname=Mine\r\n");
         EXPECT_TRUE(Holds(t.shown, "[Error] The HotKey \"Mine\" in the file \"" + t.folder +
                                        kOther + "\" has the same key combination"))
             << t.shown;
     }},
    {"headerTwice",
     [](X11HandWrittenFiles &t) {
         t.byHand(t.file, t.original + "[CTRLSHIFT-F5]\r\nname=Alpha two\r\n"
                                       "[CTRLSHIFT-F5|AL1]\r\nname=Other\r\n");
     },
     [](X11HandWrittenFiles &t) { t.renameInEditor("Idle one", "Idle renamed"); },
     [](X11HandWrittenFiles &t) {
         EXPECT_EQ(ReadWholeFile(t.file), renamed(t.original) +
                                              "[CTRLSHIFT-F5]\r\nname=Alpha two\r\n"
                                              "[CTRLSHIFT-F5|AL1]\r\nname=Other\r\n");
         EXPECT_TRUE(Holds(t.shown, "[Error] The HotKey \"Alpha two\" in the file \"" + t.file +
                                        "\" has the same key combination"))
             << t.shown;
     }},
    {"lineRemoved",
     [](X11HandWrittenFiles &t) {
         t.byHand(t.file, Replaced(t.original, "actions|1=OPEN_URL|0|http://example.org/\r\n", ""));
     },
     [](X11HandWrittenFiles &t) { t.renameInEditor("Copy things", "Copy renamed"); },
     [](X11HandWrittenFiles &t) {
         const std::string now = ReadWholeFile(t.file);
         EXPECT_TRUE(Holds(now, "actions|1=WAIT|A|1500\r\n[CTRLSHIFT-F5|AL2]")) << now;
         EXPECT_EQ(t.shown, "");
     }},
    {"readOnlyFile", [](X11HandWrittenFiles &t) { t.readOnly(t.file, true); },
     [](X11HandWrittenFiles &t) { t.renameInEditor("Idle one", "Idle renamed"); },
     [](X11HandWrittenFiles &t) {
         EXPECT_EQ(ReadWholeFile(t.file), t.original);
         EXPECT_TRUE(Holds(t.shown, "[Error] ") && Holds(t.shown, t.file) &&
                     Holds(t.shown, GlobalText(177)))
             << t.shown;
     }},
    {"readOnlyFolderThenAnOutsideEdit", [](X11HandWrittenFiles &t) { t.readOnly(t.folder, true); },
     [](X11HandWrittenFiles &t) {
         t.renameInEditor("Idle one", "Idle renamed");
         t.renameInEditor("Write a note", "Note renamed");
         t.readOnly(t.folder, false);
         t.byHand(t.file, t.original + kByHand);
     },
     [](X11HandWrittenFiles &t) {
         const std::string now = ReadWholeFile(t.file);
         EXPECT_TRUE(Holds(now, "name=Idle renamed") && Holds(now, "name=Note renamed") &&
                     Holds(now, "name=By hand"))
             << now;
         EXPECT_GE(t.indexOf("Note renamed"), 0);
         EXPECT_GE(t.indexOf("By hand"), 0);
         // Each refused save was told, as a file that is there and could not be written.
         EXPECT_EQ(t.timesShown("[Error] " + GlobalText(161) + "\r\n"), 2) << t.shown;
         EXPECT_EQ(t.timesShown(t.file), 2) << t.shown;
     }},
    {"lastHotKeyDeletedBesideASectionOfTheirOwn",
     [](X11HandWrittenFiles &t) {
         t.byHand(t.file, "[CTRL-F7]\r\nname=Idle one\r\n[notes]\r\nmine=1\r\n");
     },
     [](X11HandWrittenFiles &t) { t.deleteInList("Idle one"); },
     [](X11HandWrittenFiles &t) {
         EXPECT_EQ(ReadWholeFile(t.file), "[notes]\r\nmine=1\r\n");
         EXPECT_EQ(t.indexOf("Idle one"), -1);
         EXPECT_TRUE(Holds(t.shown, "[Confirmation] ") && !Holds(t.shown, "[Error]")) << t.shown;
     }},
    {"utf16File",
     [](X11HandWrittenFiles &t) {
         std::string utf16 = "\xFF\xFE";
         for (const char c : t.original)
             utf16 += std::string{c, '\0'};
         t.byHand(t.file, utf16);
     },
     [](X11HandWrittenFiles &t) { t.addInEditor("New here"); },
     [](X11HandWrittenFiles &t) {
         EXPECT_EQ(ReadWholeFile(t.file).substr(0, 4), std::string("\xFF\xFE[\0", 4));
         EXPECT_TRUE(Holds(t.shown, "[Error] ") && Holds(t.shown, t.file) &&
                     Holds(t.shown, "UTF-16"))
             << t.shown;
         // The reload told it as a start would, once.
         EXPECT_EQ(t.timesShown("[Zarnic] Not loaded, these files cannot be read:\n\n" + t.file +
                                ": " + GlobalText(1208)),
                   1)
             << t.shown;
     }},
    {"commentsAtTheTopInsideAndBetweenSections",
     [](X11HandWrittenFiles &t) {
         std::string f = "# my HotKeys\r\n" + t.original;
         f = Replaced(f, "name=Copy things\r\n", "name=Copy things\r\n# inside\r\n");
         f = Replaced(f, "[CTRL-F7]", "; between\r\n[CTRL-F7]");
         t.byHand(t.file, f);
     },
     [](X11HandWrittenFiles &t) { t.renameInEditor("Copy things", "Copy renamed"); },
     [](X11HandWrittenFiles &t) {
         std::string f = "# my HotKeys\r\n" + t.original;
         f = Replaced(f, "name=Copy things\r\n", "name=Copy renamed\r\n# inside\r\n");
         f = Replaced(f, "[CTRL-F7]", "; between\r\n[CTRL-F7]");
         EXPECT_EQ(ReadWholeFile(t.file), f);
         EXPECT_EQ(t.shown, "");
     }},
    {"folderDeletedAndMadeAgain",
     [](X11HandWrittenFiles &t) {
         fs::remove_all(t.folder);
         EXPECT_TRUE(WaitUntil([&] { return t.prog->HotKeyActions().Count() == 0; }));
         // As a restore brings it back, with a HotKey added meanwhile elsewhere.
         fs::create_directory(t.folder);
         writeFile(t.file, t.original + kByHand);
         EXPECT_TRUE(WaitUntil([&] { return t.indexOf("By hand") >= 0; }))
             << "the folder made again was not read";
     },
     [](X11HandWrittenFiles &t) { t.renameInEditor("Idle one", "Idle renamed"); },
     [](X11HandWrittenFiles &t) {
         EXPECT_EQ(ReadWholeFile(t.file), renamed(t.original) + kByHand);
         EXPECT_EQ(t.shown, "");
     }},
};

INSTANTIATE_TEST_SUITE_P(Table, X11HandWrittenFiles, ::testing::ValuesIn(kRows),
                         [](const auto &info) { return std::string(info.param.tag); });

} // namespace
} // namespace zarnic
