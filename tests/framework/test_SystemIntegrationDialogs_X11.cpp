/*
 * Drives the three system-integration dialogs through keystrokes alone on an X11 test server, then
 * checks what each dialog wrote into the test's XDG home. Each test queues a whenShown callback
 * before calling the blocking Execute…Dialog function, so the callback runs inside the dialog's
 * own modal event loop. A nested closeReport answers the message box that a button press opens.
 * Pictures of each stage are saved only when ZARNIC_SCREENSHOT_DIR is set. The expected focus
 * names follow the dialogs' tab order, so changing that order breaks these tests.
 */
#include "framework/ApplicationIcon.h"
#include "framework/SystemIntegrationDialogs.h"
#include "lang/SprResGlobal.h"
#include "platform/QtText.h"
#include "platform/posix/XdgSystemIntegration.h"

#include "../common/XdgTestHome.h"

#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace zarnic {
namespace {

// Answers the next modal window of type T once it is shown, waiting for it as long as needed.
template <typename T> void whenShown(std::function<void(T *)> AAnswer)
{
    // Instead of looping, a fresh single-shot timer is re-armed every 20 ms, which leaves the
    // event loop free to show the window. The lambda holds its own copy of AAnswer, so the
    // callback outlives the caller's frame.
    QTimer::singleShot(20, [AAnswer] {
        auto *modal = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!modal || !modal->isVisible() || !QTest::qWaitForWindowExposed(modal)) {
            whenShown<T>(AAnswer);
            return;
        }
        // Keys reach the focus widget only once its window is active; the 200 ms pause lets the
        // focus settle before the answer starts typing.
        modal->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(modal, 30000));
        QTest::qWait(200);
        AAnswer(modal);
        // A failed step must not leave the test waiting on an open window.
        if (modal->isVisible() && ::testing::Test::HasFailure())
            modal->close();
    });
}

void keepPicture(QWidget *AWindow, const char *AName)
{
    // grab renders the widget itself, so a picture is made whether or not it is saved; a null
    // pixmap fails the test but returns only from this helper.
    const QPixmap picture = AWindow->grab();
    ASSERT_FALSE(picture.isNull());
    // AName is used as a plain file name inside that folder.
    if (qEnvironmentVariableIsSet("ZARNIC_SCREENSHOT_DIR"))
        picture.save(qEnvironmentVariable("ZARNIC_SCREENSHOT_DIR") + "/" + AName);
}

// What a person does with the keyboard alone: keys go to whatever has the focus.
void type(Qt::Key AKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier)
{
    QWidget *focus = QApplication::focusWidget();
    // ASSERT_NE returns only from this helper: with no focus widget the test fails, but the
    // caller's steps continue.
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, AKey, AModifiers);
}

std::string focusName()
{
    QWidget *focus = QApplication::focusWidget();
    // Gives an empty name when nothing has focus, so name checks fail instead of dereferencing
    // null.
    return focus ? focus->objectName().toStdString() : std::string();
}

// The report after a change: a picture, then Enter closes it.
void closeReport(const char *APicture, std::string *AText)
{
    // Must be queued before the key that opens the box, because the box runs its own modal loop
    // and that key press does not return until the box is answered.
    whenShown<QMessageBox>([APicture, AText](QMessageBox *box) {
        keepPicture(box, APicture);
        *AText = fromQString(box->text());
        // Return triggers the box's default button, which closes it and lets the blocked key press
        // in the dialog return.
        type(Qt::Key_Return);
    });
}

class SystemIntegrationDialogsX11 : public testing::XdgTestHome
{
protected:
    void SetUp() override
    {
        XdgTestHome::SetUp();
        // Fixes the language before any dialog builds its texts, since the tests compare report
        // texts.
        SetLanguage(0);
        QApplication::setWindowIcon(LoadApplicationIcon());
        m_program = makeProgram();
    }
    std::vector<std::pair<int32_t, std::string>> icons() const
    {
        // Every TXdgSystemIntegration in these tests gets this single 48-pixel PNG icon.
        return {{48, ApplicationIconPNG(48)}};
    }
    std::string m_program;
};

TEST_F(SystemIntegrationDialogsX11, AutostartChosenWithTheKeyboardWritesTheTrayEntry)
{
    TXdgSystemIntegration system("zarnic", icons());
    std::string report;
    whenShown<TSystemIntegrationAutostartDialog>([&report](TSystemIntegrationAutostartDialog *d) {
        keepPicture(d, "autostart-dialog.png");
        EXPECT_EQ(focusName(), "rb_autostart_off");
        // Focus starts on the off option; two Down presses move the checked radio button within
        // its group to the tray option.
        type(Qt::Key_Down);
        type(Qt::Key_Down);
        EXPECT_TRUE(d->rb_autostart_tray->isChecked());
        type(Qt::Key_Tab);
        EXPECT_EQ(focusName(), "rb_currentuser");
        type(Qt::Key_Tab);
        EXPECT_EQ(focusName(), "bt_save");
        keepPicture(d, "autostart-dialog-tray.png");
        // Queued before Return on the save button, because saving opens the report box modally.
        closeReport("autostart-report.png", &report);
        type(Qt::Key_Return);
    });
    // Blocks until the dialog closes, so every check below sees the finished result.
    ExecuteAutostartDialog(system, "Zarnic", m_program, 7, 0);
    EXPECT_EQ(report, GlobalText(kTxtTheAutoStartSettings));
    const std::string entry = readFile(path("config/autostart/Zarnic.desktop"));
    // The expected Exec line quotes the program path up to its first '%' and then '%%', so a
    // percent sign in the path must come out doubled.
    EXPECT_NE(entry.find("Exec=\"" + m_program.substr(0, m_program.find('%')) + "%%"),
              std::string::npos)
        << entry;
    EXPECT_NE(entry.find(" -tray\n"), std::string::npos);
    TAutostartState state;
    // Reading the state back through the same object confirms that the written entry parses as the
    // tray option for the current user only.
    ReadAutostartState(system, "Zarnic", m_program, 0, state);
    EXPECT_EQ(state.Option, siAutoStartTray);
    EXPECT_FALSE(state.AllUsers);
}

TEST_F(SystemIntegrationDialogsX11, FileTypeAssociatedAndRemovedWithTheKeyboard)
{
    TXdgSystemIntegration system("zarnic", icons());
    TKeyValueArrayObj extensions;
    extensions.Add("znhk", "HotKeys");
    extensions.Add("znal", "Action Lists");
    std::string associated, deleted;
    whenShown<TSystemIntegrationFileAssociationsDialog>(
        [&](TSystemIntegrationFileAssociationsDialog *d) {
            keepPicture(d, "file-associations.png");
            EXPECT_EQ(focusName(), "bt_close");
            // Tab from the close button wraps round to the first row's associate button.
            type(Qt::Key_Tab); // round to the first row's button
            EXPECT_EQ(QApplication::focusWidget(), d->Rows()[0].AssociateButton);
            closeReport("file-associations-report.png", &associated);
            type(Qt::Key_Space);
            // QTRY keeps processing events while it polls, which gives the queued closeReport time
            // to answer the box.
            QTRY_VERIFY_WITH_TIMEOUT(!associated.empty(), 30000);
            // A window manager gives the dialog back its focus after the report; the test
            // server may run without one.
            d->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(d, 30000));
            QTest::qWait(200);
            keepPicture(d, "file-associations-done.png");
            // After associating, the row hides its associate button and moves the focus to delete;
            // after deleting, the focus goes back to associate.
            EXPECT_TRUE(d->Rows()[0].AssociateButton->isHidden());
            EXPECT_EQ(QApplication::focusWidget(), d->Rows()[0].DeleteButton);
            closeReport("file-associations-deleted.png", &deleted);
            type(Qt::Key_Space);
            QTRY_VERIFY_WITH_TIMEOUT(!deleted.empty(), 30000);
            d->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(d, 30000));
            EXPECT_EQ(QApplication::focusWidget(), d->Rows()[0].AssociateButton);
            // Escape closes the dialog, which lets ExecuteFileAssociationsDialog return.
            type(Qt::Key_Escape);
        });
    ExecuteFileAssociationsDialog(system, "Zarnic", m_program, extensions);
    EXPECT_EQ(associated,
              "The file extension ZNHK has been associated with this program successfully.");
    EXPECT_EQ(deleted, GlobalText(kTxtTheAssociationHasBeen));
    EXPECT_EQ(system.GetAssociatedProgram(".znhk"), kNulText);
}

TEST_F(SystemIntegrationDialogsX11, SendToAddedWithTheKeyboard)
{
    TXdgSystemIntegration system("zarnic", icons());
    whenShown<TSystemIntegrationContextMenuDialog>([](TSystemIntegrationContextMenuDialog *d) {
        keepPicture(d, "send-to.png");
        EXPECT_EQ(focusName(), "bt_sendto_add");
        // Space on the add button moves the focus to the remove button; no report box is expected
        // in this dialog.
        type(Qt::Key_Space);
        EXPECT_EQ(focusName(), "bt_sendto_remove");
        QTest::qWait(100);
        keepPicture(d, "send-to-active.png");
        type(Qt::Key_Escape);
    });
    ExecuteContextMenuDialog(system, "Zarnic", "Zarnic", "Zarnic", m_program);
    EXPECT_TRUE(system.ShortcutExists("Zarnic", slSendTo, ""));
}

} // namespace
} // namespace zarnic
