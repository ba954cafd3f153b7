/*
 * Tests the start-up notification window: which texts its three flags pick, when the start-up
 * checks open it, and what closing it does to the check dialog's error-kind filters. The fixture
 * writes a settings file with the four start-up switches, loads it and runs the start-up checks.
 * It then finds open notifications by scanning the visible top-level widgets rather than by
 * holding pointers. Tests that close a window flush deferred deletes, so a QPointer can show that
 * the window was freed.
 */
#include "app/u_dialog_notification.h"

#include "app/u_dialog_startup_replacements.h"
#include "controls/VirtualListView.h"
#include "framework/QRLSettingsObject.h"
#include "platform/QtText.h"

#include "CheckFixture.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace zarnic {
namespace {

using testing::readFile;
using testing::txt;
using testing::writeFile;

class Notification : public testing::CheckFixture
{
protected:
    // Notifications are deleted before the base teardown, so a window left open by a failing test
    // is never found by the next test's notes().
    void TearDown() override
    {
        for (Tdialog_notification *note : notes())
            delete note;
        CheckFixture::TearDown();
    }

    // Only visible notifications count, so one that is closed but not yet deleted is already
    // missing from the list.
    static std::vector<Tdialog_notification *> notes()
    {
        std::vector<Tdialog_notification *> found;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *note = qobject_cast<Tdialog_notification *>(w); note && note->isVisible())
                found.push_back(note);
        return found;
    }

    // Settings 47, 48, 49 and 51 as the settings file holds them.
    void startWith(bool syntax, bool paths, bool printers, bool replacements)
    {
        // The file lies in the fixture's folder and is rewritten on every call, so each test
        // starts from its own four switches.
        const std::string file = folder + "/start.zns";
        const auto flag = [](bool on) { return on ? "1" : "0"; };
        // Each switch becomes 1 or 0 under the [checkfunction] section, with CRLF line ends; for
        // example, startWith(true, false, false, false) writes syntaxcheck_at_startup=1 and the
        // other three as 0.
        writeFile(file, std::string("[checkfunction]\r\nsyntaxcheck_at_startup=") + flag(syntax) +
                            "\r\npathcheck_at_startup=" + flag(paths) +
                            "\r\nprintercheck_at_startup=" + flag(printers) +
                            "\r\nreplacements_at_startup=" + flag(replacements) + "\r\n");
        // Loading has to succeed before the checks run, so that they see these switches and not
        // earlier ones.
        ASSERT_TRUE(prog->SP->Settings().LoadSettings(file, false));
        prog->RunStartupChecks();
    }

    // True only when all three kind filters of the check dialog are checked. The tests use it to
    // see whether the notification has switched them back on.
    bool allKindsOn()
    {
        return check().cb_filter_show_syntax_errors->isChecked() &&
               check().cb_filter_show_path_errors->isChecked() &&
               check().cb_filter_show_printer_errors->isChecked();
    }

    static std::string label(QLabel *l) { return fromQString(l->text()); }
};

TEST_F(Notification, TheFlagsChooseTheTexts)
{
    // Each case pairs the replaced and errors flags with the texts expected in the head,
    // description and question labels. The check-ran flag is always true here.
    struct Case
    {
        bool replaced, errors;
        std::string head, desc, question;
    };
    // With both flags set, the description joins texts 1196 and 1197 with a blank line; with only
    // one flag it is that single text. The head is text 1 whenever replaced is set, and text 1195
    // otherwise.
    const Case cases[] = {
        {true, true, txt(1), txt(1196) + "\n\n" + txt(1197), txt(1200)},
        {false, true, txt(1195), txt(1197), txt(1198)},
        {true, false, txt(1), txt(1196), txt(1199)},
    };
    for (const Case &c : cases) {
        // The dialog is built on the stack for each case, so every Setup starts from a new dialog,
        // and that dialog is destroyed at the end of the iteration.
        Tdialog_notification note(check());
        note.Setup(c.replaced, true, c.errors);
        EXPECT_EQ(label(note.la_head), c.head);
        EXPECT_EQ(label(note.la_desc), c.desc);
        EXPECT_EQ(label(note.la_question), c.question);
        EXPECT_EQ(fromQString(note.bt_yes->text()), txt(198));
        EXPECT_EQ(fromQString(note.windowTitle()), "Zarnic");
    }
}

TEST_F(Notification, NothingOnMeansNothingRunsAndNothingOpens)
{
    // With all four switches off, no check runs, so no window opens and the error list stays
    // empty.
    startWith(false, false, false, false);
    EXPECT_TRUE(notes().empty());
    EXPECT_EQ(check().lv_errors->GetItemCount(), 0);
}

TEST_F(Notification, AStartUpCheckWithErrorsOpensTheNotification)
{
    // Only the syntax check runs. On the fixture's data it finds one error, which the top label
    // shows as "(1 Error)".
    startWith(true, false, false, false);
    ASSERT_EQ(notes().size(), 1u);
    Tdialog_notification &note = *notes()[0];
    EXPECT_FALSE(note.Replaced);
    EXPECT_TRUE(note.CheckRan);
    EXPECT_TRUE(note.ErrorsFound);
    EXPECT_EQ(label(note.la_head), txt(1195));
    EXPECT_EQ(label(check().la_top), "All HotKeys (1 Error)");
    EXPECT_FALSE(allKindsOn()) << "kept as the settings set them until the window closes";
    // Yes shows the check dialog with the start-up check's rows; the kinds are all on again.
    note.bt_yes->click();
    // Deferred deletes are flushed so that a notification freed by deleteLater is really gone
    // before notes() looks again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(notes().empty());
    EXPECT_TRUE(check().isVisible());
    EXPECT_EQ(check().ErrorCount, 1);
    EXPECT_TRUE(allKindsOn());
}

class NotificationAllPrintersInstalled : public Notification
{
protected:
    // The names are set before the base SetUp runs, so the program is built with both printers
    // already present.
    void SetUp() override
    {
        printers.Names = {"Office", "Old Printer"};
        Notification::SetUp();
    }
};

TEST_F(NotificationAllPrintersInstalled, ACheckWithoutErrorsOpensNothingAndSwitchesAllKindsOn)
{
    // Only the printer check runs. With both printers present it finds nothing, so no window
    // opens, yet the kinds are still switched on.
    startWith(false, false, true, false);
    EXPECT_TRUE(notes().empty());
    EXPECT_EQ(check().ErrorCount, 0);
    EXPECT_TRUE(allKindsOn());
}

TEST_F(Notification, StartUpReplacementsAreReportedAndYesChecksWithAllKinds)
{
    // The data folder has to exist before the replacements file can be written into it.
    std::filesystem::create_directories(dataFolder);
    // There are two rows: a file replacement from b.txt to a.txt of kind 0, and a printer row
    // written with ';' as separator.
    writeFile(engine().GetStartupReplacementsFileName(),
              "b.txt,a.txt,0\r\nOld Printer;Office;1\r\n");
    startWith(false, false, false, true);
    // The first action's stored parameter of HotKey "Files" now shows a.txt where b.txt stood, in
    // both of its parts.
    EXPECT_EQ(param("Files", 0, 0), folder + "/a.txt|" + folder + "/a.txt > %TARGETDIR%");
    ASSERT_EQ(notes().size(), 1u);
    Tdialog_notification &note = *notes()[0];
    EXPECT_TRUE(note.Replaced);
    // Only replacements ran, so CheckRan is false and the question is text 1199, as in the third
    // case of TheFlagsChooseTheTexts.
    EXPECT_FALSE(note.CheckRan);
    EXPECT_EQ(label(note.la_question), txt(1199));
    // The history holds one row per replacement that changed something.
    EXPECT_EQ(check().lv_history->GetItemCount(), 1) << "the printer row has a ';' too many";
    // The history file's line carries the HotKey name, the search text, the replacement and 1.
    EXPECT_NE(readFile(check().HistoryFileName()).find(",All HotKeys,b.txt,a.txt,1"),
              std::string::npos);
    note.bt_yes->click();
    EXPECT_TRUE(check().isVisible());
    // Yes runs a check with all kinds on over the replaced data, which here finds five errors.
    EXPECT_EQ(label(check().la_top), "All HotKeys (5 Errors)");
}

TEST_F(Notification, ClosingInAnyWaySwitchesAllKindsBackOn)
{
    // There are three ways to close: the No button, close(), and an Esc key press sent straight to
    // the window.
    const std::vector<std::function<void(Tdialog_notification &)>> ways = {
        [](Tdialog_notification &n) { n.bt_no->click(); },
        [](Tdialog_notification &n) { n.close(); },
        [](Tdialog_notification &n) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(&n, &esc);
        },
    };
    for (size_t i = 0; i < ways.size(); ++i) {
        SCOPED_TRACE(i);
        // Before each way, the kinds are narrowed to syntax only. The check after closing then
        // shows whether that way switched all three back on.
        check().SetCheckKinds(true, false, false);
        // The program opens the notification with replaced false and both other flags set, and
        // hands back the window it created.
        Tdialog_notification *note = prog->ShowNotification(false, true, true);
        // A QPointer turns null when its widget is deleted, so it tells whether closing freed the
        // window.
        QPointer<Tdialog_notification> alive(note);
        ways[i](*note);
        // Closing defers the delete; flushing DeferredDelete carries it out before the two checks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(allKindsOn());
        EXPECT_TRUE(alive.isNull()) << "freed when closed";
    }
}

TEST_F(Notification, TheLanguageSwitchRenamesTheCheckAndReplacementWindows)
{
    // Both the global text table and the program are switched to language 1. The window texts are
    // then compared with that language's texts.
    SetLanguage(1);
    prog->SetLanguage(1);
    EXPECT_EQ(fromQString(check().bt_check->text()), txt(377));
    EXPECT_EQ(fromQString(check().windowTitle()), txt(985));
    EXPECT_EQ(fromQString(prog->dialog_startup_replacements()->windowTitle()), txt(1191));
    // This guards that language 1 really gives a different title, so the title check above cannot
    // pass on the default language's text.
    EXPECT_NE(txt(1191), "Automatic Replacements at Program Start");
    // Language 0 is restored so that later tests see the default texts.
    SetLanguage(0);
    prog->SetLanguage(0);
}

TEST_F(Notification, EveryControlIsNamed)
{
    // All three flags are set, which makes the description the joined pair of texts, the longest
    // this window shows.
    Tdialog_notification *note = prog->ShowNotification(true, true, true);
    for (QWidget *control :
         {static_cast<QWidget *>(note->bt_yes), static_cast<QWidget *>(note->bt_no)}) {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(face, nullptr);
        EXPECT_FALSE(face->text(QAccessible::Name).isEmpty());
    }
    EXPECT_TRUE(note->bt_yes->isDefault());
    EXPECT_GE(note->la_desc->width(), 360);
    // A screenshot is saved only when the environment variable names a folder. The file name is
    // fixed, so each run overwrites the last picture.
    if (qEnvironmentVariableIsSet("ZARNIC_SCREENSHOT_DIR"))
        note->grab().save(qEnvironmentVariable("ZARNIC_SCREENSHOT_DIR") +
                          "/zarnic-notification.png");
}

} // namespace
} // namespace zarnic
