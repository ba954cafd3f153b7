/*
 * Checks the check dialog's printer part against the CUPS print system. The first fixture uses a
 * private cupsd and skips when none is reachable; the second points libcups at a local server that
 * accepts connections and never answers. Tests on that silent server time each step against
 * `kAnswerMs`. They expect the press of Check, the action editor and the start-up checks to return
 * before the printer lookup does. The lookup then ends with status text 1203, meaning the printers
 * were not checked.
 */
#include "app/u_dialog_check.h"

#include "app/PrinterNames.h"
#include "app/u_dialog_notification.h"
#include "app/u_modaldialogs.h"
#include "controls/ComboBoxSpr.h"
#include "controls/VirtualListView.h"
#include "framework/QRLSettingsObject.h"
#include "platform/QtText.h"
#include "platform/cups/CupsPrinters.h"

#include "../../common/SilentServer.h"
#include "../CheckFixture.h"

#include <cstdlib>
#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cups/cups.h>
#include <sys/stat.h>

namespace zarnic {
namespace {

using testing::txt;

// The private server of scripts/test holds one PDF printer, "ZarnicPDF".
class CheckDialogCups : public testing::CheckFixture
{
protected:
    void SetUp() override
    {
        const char *server = std::getenv("CUPS_SERVER");
        struct stat st
        {
        };
        // `CUPS_SERVER` must name an existing Unix socket; an unset variable, a host:port value or
        // a missing path skips the test.
        if (!server || ::stat(server, &st) != 0 || !S_ISSOCK(st.st_mode))
            GTEST_SKIP() << "no private cupsd (scripts/test starts one)";
        // Set before the base set-up, which builds the dialog on that printer service.
        printerService = &cups;
        CheckFixture::SetUp();
    }

    TCupsPrinters cups;
};

TEST_F(CheckDialogCups, PrintersAreCheckedAgainstTheServerAndReplacedByItsName)
{
    check().RunCheck(-1, -1);
    ASSERT_TRUE(checked());
    // "Old Printer" twice and "Office" are not on the server.
    EXPECT_EQ(check().ErrorCount, 7);
    // Index 0 is the combo's first entry; the server's one printer is expected at index 1.
    QComboBox *replace = check().cb_printers_replace;
    ASSERT_EQ(replace->count(), 2);
    EXPECT_EQ(fromQString(replace->itemText(1)), "ZarnicPDF");

    check().cb_printers_search->setCurrentIndex(
        check().cb_printers_search->findText("Old Printer"));
    replace->setCurrentIndex(1);
    check().bt_replace_printers->click();
    EXPECT_EQ(param("Files", 1, 0), folder + "/a.txt > ZarnicPDF");
    // Replacing "Old Printer" by ZarnicPDF clears its two rows: 7 errors become 5, with "Office"
    // still missing.
    EXPECT_EQ(check().ErrorCount, 5);
    EXPECT_TRUE(check().la_status->text().isEmpty());
}

TEST_F(CheckDialogCups, WithoutTheServerNoPrinterIsReportedMissing)
{
    // Safe to read as a string here: the suite's `SetUp` skipped the test when the variable is
    // unset.
    const std::string server = std::getenv("CUPS_SERVER");
    ::setenv("CUPS_SERVER", (folder + "/no-such.sock").c_str(), 1);
    // `cupsSetServer(nullptr)` makes libcups drop its cached server and read `CUPS_SERVER` again,
    // so the bad socket takes effect for this check.
    cupsSetServer(nullptr);
    check().RunCheck(-1, -1);
    ASSERT_TRUE(checked());
    ::setenv("CUPS_SERVER", server.c_str(), 1);
    cupsSetServer(nullptr);
    // Four errors remain from the rows that need no printer; none of the three missing printers is
    // counted when the server cannot be reached, and the status line says why.
    EXPECT_EQ(check().ErrorCount, 4);
    EXPECT_FALSE(check().la_status->text().isEmpty());
}

// A print server that takes the connection and never answers, as a hung remote one. Nothing
// may wait for it longer than the printer names' wait; 5 s leaves room for a busy machine, and
// libcups alone holds on for minutes.
constexpr qint64 kAnswerMs = 5000;

class SilentPrintServer : public testing::CheckFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.ok());
        const char *old = std::getenv("CUPS_SERVER");
        hadServer = old != nullptr;
        savedServer = old ? old : "";
        ::setenv("CUPS_SERVER", ("127.0.0.1:" + std::to_string(server.port())).c_str(), 1);
        printerService = &silentCups();
        CheckFixture::SetUp();
    }
    void TearDown() override
    {
        // Notifications left by a start-up check are top-level windows the base teardown does not
        // own, so they are freed first.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *note = qobject_cast<Tdialog_notification *>(w))
                delete note;
        CheckFixture::TearDown();
        if (hadServer)
            ::setenv("CUPS_SERVER", savedServer.c_str(), 1);
        else
            ::unsetenv("CUPS_SERVER");
    }
    // The threads still inside libcups call it after the test.
    static TCupsPrinters &silentCups()
    {
        // Allocated once and never deleted, so every test of this suite shares the same instance
        // and it outlives the fixture.
        static TCupsPrinters &printers = *new TCupsPrinters;
        return printers;
    }

    testing::SilentServer server;
    bool hadServer = false;
    std::string savedServer;
};

TEST_F(SilentPrintServer, EachCheckAnswersAndSaysPrintersWereNotChecked)
{
    check().show();
    // The second press starts a check while the first lookup may still hang, and must return as
    // fast.
    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE(press);
        QElapsedTimer took;
        took.start();
        check().bt_check->click();
        ASSERT_TRUE(checked());
        EXPECT_LT(took.elapsed(), kAnswerMs);
        EXPECT_EQ(fromQString(check().la_status->text()), txt(1203));
        EXPECT_EQ(check().ErrorCount, 4) << "no printer is called missing";
    }
}

// While the print system is asked, the window is the person's: the press of Check returns, a
// timer of the GUI thread fires 100 ms later and typing reaches the window; the printer part
// comes after the wait.
TEST_F(SilentPrintServer, TheWindowAnswersWhileItsPrinterCheckWaits)
{
    check().show();
    bool fired = false;
    QString statusThen;
    QTimer probe;
    probe.setSingleShot(true);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        fired = true;
        statusThen = check().la_status->text();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(check().ed_search, &key);
    });
    QElapsedTimer took;
    took.start();
    check().bt_check->click();
    const qint64 pressTook = took.elapsed();
    // The timer starts only after `click` returned, so it can fire only if the GUI thread is free
    // again.
    probe.start(100);
    ASSERT_TRUE(testing::WaitUntil([&] { return fired; }));
    // If the status already says 1203 when the timer fires, the press itself held the thread for
    // the whole wait.
    EXPECT_NE(fromQString(statusThen), txt(1203))
        << "the press of Check waited " << pressTook << " ms for the print system";
    EXPECT_EQ(fromQString(check().ed_search->text()), "x");
    // The rows that need no printer already count four errors before the printer part ends.
    EXPECT_EQ(check().ErrorCount, 4) << "the rows that need no printer names stand";

    // `checked` waits for the printer part, which must end with the not-checked status.
    ASSERT_TRUE(checked());
    EXPECT_EQ(fromQString(check().la_status->text()), txt(1203));
}

// A window closed, or freed, while its printer check waits is left alone when the wait ends.
TEST_F(SilentPrintServer, AWindowClosedOrFreedWhileItsCheckWaitsIsLeftAlone)
{
    check().show();
    check().bt_check->click();
    // The first window is closed while its lookup still waits; a second window then starts its own
    // and is freed at once.
    check().bt_close->click();
    auto other = std::make_unique<Tdialog_check>(*prog, *prog->printerNames());
    other->show();
    other->bt_check->click();
    other.reset();
    // Waits for the first window's check; its results still reach its own hidden window, and the
    // freed one is not touched.
    ASSERT_TRUE(checked());
    EXPECT_FALSE(check().isVisible());
    EXPECT_EQ(fromQString(check().la_status->text()), txt(1203));
}

TEST_F(SilentPrintServer, TheActionEditorOpensAtOnceWithTheDefaultPrinter)
{
    QElapsedTimer took;
    took.start();
    TPrinterNames names(&silentCups());
    TActionEditorDialog editor(engine(), indexOf("Files"), 1, 0, 0, &names, true);
    editor.show();
    EXPECT_LT(took.elapsed(), kAnswerMs);
    EXPECT_EQ(editor.cb_printer->count(), 2);
    // "Old Printer" stays selected and shown by its name, as the lookup has not answered.
    EXPECT_EQ(editor.cb_printer->SelectedStrId(), "Old Printer");
    EXPECT_EQ(fromQString(editor.cb_printer->currentText()), "Old Printer")
        << "not called missing while nobody knows";
}

TEST_F(SilentPrintServer, AStartUpPrinterCheckAnswersAndSaysPrintersWereNotChecked)
{
    const std::string file = folder + "/start.zns";
    // Only the printer check is turned on for the start.
    testing::writeFile(file, "[checkfunction]\r\nsyntaxcheck_at_startup=0\r\n"
                             "pathcheck_at_startup=0\r\nprintercheck_at_startup=1\r\n");
    ASSERT_TRUE(prog->SP->Settings().LoadSettings(file, false));
    QElapsedTimer took;
    took.start();
    prog->RunStartupChecks();
    std::vector<Tdialog_notification *> notes;
    const auto noted = [&] {
        notes.clear();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *note = qobject_cast<Tdialog_notification *>(w); note && note->isVisible())
                notes.push_back(note);
        return !notes.empty();
    };
    // Checked straight after `RunStartupChecks` returns: a notification already shown would mean
    // the start waited for the answer.
    EXPECT_FALSE(noted()) << "the start waited for the print system";
    ASSERT_TRUE(testing::WaitUntil(noted));
    EXPECT_LT(took.elapsed(), kAnswerMs);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(fromQString(notes[0]->la_desc->text()), txt(1203));
    // The not-checked notification offers only the No button, made the default.
    EXPECT_FALSE(notes[0]->bt_yes->isVisible());
    EXPECT_TRUE(notes[0]->bt_no->isDefault());
    if (qEnvironmentVariableIsSet("ZARNIC_SCREENSHOT_DIR"))
        notes[0]->grab().save(qEnvironmentVariable("ZARNIC_SCREENSHOT_DIR") +
                              "/zarnic-notification-printers.png");
}

} // namespace
} // namespace zarnic
