/*
 * Tests the autostart, file-association and Send To dialogs and the service functions beside them,
 * checking both what each dialog shows and which service calls it makes. Modal windows are
 * answered by whenModalOpens, a 10 ms timer that re-arms itself until a matching modal is visible,
 * so it must be armed before the call whose exec loop runs it. expectReport arms a second poll
 * from inside an answer to catch the report box that follows. Most cases use
 * TRecordingSystemIntegration, whose Trace string lists each call in order; two suites write real
 * desktop entries under an XdgTestHome root, one as admin and one after dropping to an
 * unprivileged uid.
 */
#include "framework/SystemIntegrationDialogs.h"

#include "controls/ColumnLabel.h"
#include "framework/QORProgObj.h"
#include "framework/QRLSystemIntegration.h"
#include "lang/SprResGlobal.h"
#include "platform/QtText.h"
#include "platform/posix/XdgSystemIntegration.h"

#include "../common/XdgTestHome.h"
#include "../platform/RecordingSystemIntegration.h"
#include "DialogButtons.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <vector>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <unistd.h>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

using testing::press;
using testing::TRecordingSystemIntegration;

// Appears verbatim in every expected trace below, so changing it means changing those strings too.
constexpr char kProgram[] = "/opt/zarnic/zarnic";

// Answers the next modal window that AIs accepts, as a person would, once it is open.
void whenModalOpens(std::function<bool(QWidget *)> AIs, std::function<void(QWidget *)> AAnswer)
{
    // Captures both callbacks by value so each retry owns them; a modal that is missing, hidden or
    // rejected by AIs just schedules another check 10 ms later, so the answer runs once, on the
    // first match.
    QTimer::singleShot(10, [AIs, AAnswer] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || !AIs(modal)) {
            whenModalOpens(AIs, AAnswer);
            return;
        }
        AAnswer(modal);
    });
}

// Written as a template function so is<T> can be passed straight to whenModalOpens as its
// predicate.
template <typename T> bool is(QWidget *AWidget)
{
    return qobject_cast<T *>(AWidget) != nullptr;
}

// The report box's text and kind; the box is closed with Enter.
void expectReport(const std::string &AText, QMessageBox::Icon AIcon, bool *ASeen)
{
    // Armed from inside another answer, it starts polling before Enter is sent there, so it
    // catches the report box that the key press opens; ASeen must outlive the box, which holds
    // because the caller blocks in exec.
    whenModalOpens(is<QMessageBox>, [AText, AIcon, ASeen](QWidget *widget) {
        auto *box = static_cast<QMessageBox *>(widget);
        EXPECT_EQ(fromQString(box->text()), AText);
        EXPECT_EQ(box->icon(), AIcon);
        EXPECT_EQ(box->buttons().size(), 1);
        *ASeen = true;
        QTest::keyClick(box, Qt::Key_Return);
    });
}

std::string accessibleName(QWidget *AWidget)
{
    return fromQString(QAccessible::queryAccessibleInterface(AWidget)->text(QAccessible::Name));
}

// Every control a person can reach has a name a screen reader announces.
void expectNamedControls(QWidget *ADialog)
{
    // findChildren searches every level, but only push buttons, radio buttons and column labels
    // are checked; a failure prints the control's object name to find it.
    for (QWidget *control : ADialog->findChildren<QWidget *>()) {
        if (is<QPushButton>(control) || is<QRadioButton>(control) || is<TColumnLabel>(control)) {
            EXPECT_FALSE(accessibleName(control).empty()) << control->objectName().toStdString();
        }
    }
}

// Fixes the language before each test so GlobalText matches what the dialogs display; m_system is
// fresh for every test and, as AllUsersNeedsRootAndSaysWhy shows, starts without admin rights.
class SystemIntegrationDialogs : public ::testing::Test
{
protected:
    void SetUp() override { SetLanguage(0); }
    TRecordingSystemIntegration m_system;
};

// ---- autostart ----

struct AutostartDialogCase
{
    const char *tag;
    // Passed to the dialog as its options; in the cases below 7 offers a tray button and 3 does
    // not.
    int32_t options;
    // 0 stores the choice as an autostart entry, 1 as a startup shortcut, as the setup in the test
    // shows.
    int32_t mode;
    bool storedTray; // else stored normal
    bool storedAllUsers;
    bool expectTrayButton;
    const char *expectChecked; // object name, or "" for none
};

class AutostartDialogButtons : public ::testing::TestWithParam<AutostartDialogCase>
{
protected:
    void SetUp() override { SetLanguage(0); }
};

TEST_P(AutostartDialogButtons, OfferTheOptionsAndShowTheStoredChoice)
{
    // Admin is set so the all-users buttons are enabled; the stored state is seeded as an entry or
    // a shortcut to match the mode, with the tray form carrying -tray or the Tray name.
    const AutostartDialogCase c = GetParam();
    TRecordingSystemIntegration system;
    system.Admin = true;
    if (c.mode == 0)
        system.Autostart[{"Zarnic", c.storedAllUsers}] = {kProgram, c.storedTray ? "-tray" : ""};
    else
        system.Shortcuts.insert(system.ShortcutPath(c.storedTray ? "ZarnicTray" : "Zarnic",
                                                    c.storedAllUsers ? slCommonStartup : slStartup,
                                                    ""));
    TSystemIntegrationAutostartDialog dialog(system, "Zarnic", kProgram, c.options, c.mode);
    EXPECT_EQ(dialog.rb_autostart_tray != nullptr, c.expectTrayButton);
    std::string checked;
    // The last checked radio button in the client area wins; when none is checked the result stays
    // empty, as for options 3 with a stored tray start, which the dialog cannot show without its
    // tray button.
    for (QRadioButton *button : dialog.pa_client->findChildren<QRadioButton *>())
        if (button->isChecked())
            checked = button->objectName().toStdString();
    EXPECT_EQ(checked, c.expectChecked);
    EXPECT_EQ(dialog.rb_allusers->isChecked(), c.storedAllUsers);
    EXPECT_EQ(dialog.rb_currentuser->isChecked(), !c.storedAllUsers);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AutostartDialogButtons,
    ::testing::Values(
        AutostartDialogCase{"trayUser", 7, 0, true, false, true, "rb_autostart_tray"},
        AutostartDialogCase{"normalAllUsers", 7, 0, false, true, true, "rb_autostart_normal"},
        AutostartDialogCase{"trayAllUsersOptions3", 3, 0, true, true, false, ""},
        AutostartDialogCase{"shortcutTray", 7, 1, true, false, true, "rb_autostart_tray"},
        AutostartDialogCase{"shortcutNormalAll", 7, 1, false, true, true, "rb_autostart_normal"}),
    [](const auto &info) { return std::string(info.param.tag); });

struct AutostartSaveCase
{
    const char *tag;
    int32_t mode;
    // Object name of the option radio button the answer checks.
    const char *choose;
    bool allUsers;
    bool failWrites;
    // Every service call the save must make, in order.
    const char *trace;
};

class AutostartSave : public ::testing::TestWithParam<AutostartSaveCase>
{
protected:
    void SetUp() override { SetLanguage(0); }
};

TEST_P(AutostartSave, WritesTheChoiceThenRemovesEveryOtherEntryAndReports)
{
    const AutostartSaveCase c = GetParam();
    TRecordingSystemIntegration system;
    system.Admin = true;
    system.FailWrites = c.failWrites;
    bool reported = false;
    // Captures by reference are valid because ExecuteAutostartDialog blocks until the dialog and
    // its report are closed.
    whenModalOpens(is<TSystemIntegrationAutostartDialog>, [&c, &reported](QWidget *widget) {
        auto *dialog = static_cast<TSystemIntegrationAutostartDialog *>(widget);
        dialog->findChild<QRadioButton *>(QLatin1String(c.choose))->setChecked(true);
        (c.allUsers ? dialog->rb_allusers : dialog->rb_currentuser)->setChecked(true);
        // Armed before Enter so it is already polling when the report box opens.
        expectReport(GlobalText(c.failWrites ? kTxtItWasNotPossible : kTxtTheAutoStartSettings),
                     c.failWrites ? QMessageBox::Critical : QMessageBox::Information, &reported);
        // Enter presses Save.
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    // The name is passed as "Zar nic " with inner and trailing spaces, yet every expected trace
    // shows it without them, so the service receives the name normalised.
    ExecuteAutostartDialog(system, "Zar nic ", kProgram, 7, c.mode);
    EXPECT_TRUE(reported);
    EXPECT_EQ(system.Trace, c.trace);
}

// Each successful save writes the chosen entry first and only then removes every other one; in
// mode 0 only the other entry is deleted, in mode 1 both entries plus every other shortcut. The
// allUsers cases show kind1 is the user's startup folder and kind3 the one for all users. A failed
// write stops the trace after the write, so nothing is removed.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutostartSave,
    ::testing::Values(
        AutostartSaveCase{"trayUser", 0, "rb_autostart_tray", false, false,
                          "autostart Zarnic@user /opt/zarnic/zarnic -tray\n"
                          "delete autostart Zarnic@all\n"},
        AutostartSaveCase{"normalAll", 0, "rb_autostart_normal", true, false,
                          "autostart Zarnic@all /opt/zarnic/zarnic\n"
                          "delete autostart Zarnic@user\n"},
        AutostartSaveCase{"offMode1", 1, "rb_autostart_off", false, false,
                          "delete autostart Zarnic@all\ndelete autostart Zarnic@user\n"
                          "remove shortcut kind1:/Zarnic\nremove shortcut kind1:/ZarnicTray\n"
                          "remove shortcut kind3:/Zarnic\nremove shortcut kind3:/ZarnicTray\n"},
        AutostartSaveCase{"trayShortcut", 1, "rb_autostart_tray", false, false,
                          "shortcut kind1:/ZarnicTray -> /opt/zarnic/zarnic -tray\n"
                          "delete autostart Zarnic@all\ndelete autostart Zarnic@user\n"
                          "remove shortcut kind1:/Zarnic\n"
                          "remove shortcut kind3:/Zarnic\nremove shortcut kind3:/ZarnicTray\n"},
        AutostartSaveCase{"trayShortcutAllUsers", 1, "rb_autostart_tray", true, false,
                          "shortcut kind3:/ZarnicTray -> /opt/zarnic/zarnic -tray\n"
                          "delete autostart Zarnic@all\ndelete autostart Zarnic@user\n"
                          "remove shortcut kind1:/Zarnic\nremove shortcut kind1:/ZarnicTray\n"
                          "remove shortcut kind3:/Zarnic\n"},
        AutostartSaveCase{"failedWrite", 0, "rb_autostart_normal", false, true,
                          "autostart Zarnic@user /opt/zarnic/zarnic\n"}),
    [](const auto &info) { return std::string(info.param.tag); });

// The person's entry goes only once the new one for all users stands.
TEST_F(SystemIntegrationDialogs, AutostartThatCannotBeWrittenKeepsTheOldEntry)
{
    // New entries fail while a user shortcut already exists; choosing tray for all users must
    // attempt just the new shortcut and leave the old one in place.
    m_system.Admin = true;
    m_system.FailNewEntries = true;
    m_system.Shortcuts.insert(m_system.ShortcutPath("Zarnic", slStartup, ""));
    bool reported = false;
    whenModalOpens(is<TSystemIntegrationAutostartDialog>, [&reported](QWidget *widget) {
        auto *dialog = static_cast<TSystemIntegrationAutostartDialog *>(widget);
        dialog->rb_autostart_tray->setChecked(true);
        dialog->rb_allusers->setChecked(true);
        expectReport(GlobalText(kTxtItWasNotPossible), QMessageBox::Critical, &reported);
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    ExecuteAutostartDialog(m_system, "Zarnic", kProgram, 7, 1);
    EXPECT_TRUE(reported);
    EXPECT_EQ(m_system.Trace, "shortcut kind3:/ZarnicTray -> /opt/zarnic/zarnic -tray\n");
    EXPECT_TRUE(m_system.ShortcutExists("Zarnic", slStartup, ""));
}

// The off choice is made before Escape, so an empty trace and the one stored entry show that
// cancelling applies nothing.
TEST_F(SystemIntegrationDialogs, AutostartCancelChangesNothing)
{
    m_system.Autostart[{"Zarnic", false}] = {kProgram, "-tray"};
    whenModalOpens(is<TSystemIntegrationAutostartDialog>, [](QWidget *dialog) {
        dialog->findChild<QRadioButton *>(QStringLiteral("rb_autostart_off"))->setChecked(true);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    ExecuteAutostartDialog(m_system, "Zarnic", kProgram, 7, 0);
    EXPECT_EQ(m_system.Trace, "");
    EXPECT_EQ(m_system.Autostart.size(), 1u);
}

TEST_F(SystemIntegrationDialogs, AllUsersNeedsRootAndSaysWhy)
{
    // Without admin rights the all-users button is disabled, a label states the reason, and the
    // current-user button is checked.
    TSystemIntegrationAutostartDialog dialog(m_system, "Zarnic", kProgram, 7, 0);
    EXPECT_FALSE(dialog.rb_allusers->isEnabled());
    auto *reason = dialog.findChild<QLabel *>(QStringLiteral("la_allusers_reason"));
    ASSERT_NE(reason, nullptr);
    EXPECT_EQ(fromQString(reason->text()), GlobalText(kTxtCurrentlyThisProgramIs));
    EXPECT_TRUE(dialog.rb_currentuser->isChecked());
    expectNamedControls(&dialog);
    if (qEnvironmentVariableIsSet("ZARNIC_SCREENSHOT_DIR"))
        dialog.grab().save(qEnvironmentVariable("ZARNIC_SCREENSHOT_DIR") +
                           "/autostart-dialog-user.png");
    // As admin the same dialog enables all users and creates no reason label at all.
    m_system.Admin = true;
    TSystemIntegrationAutostartDialog asRoot(m_system, "Zarnic", kProgram, 7, 0);
    EXPECT_TRUE(asRoot.rb_allusers->isEnabled());
    EXPECT_EQ(asRoot.findChild<QLabel *>(QStringLiteral("la_allusers_reason")), nullptr);
}

TEST_F(SystemIntegrationDialogs, ProgramComponentOpensTheAutostartDialog)
{
    TQORProgObj prog;
    prog.SetProgName("Zarnic");
    prog.ShowAutostartDialog(); // no service: nothing opens
    prog.SystemIntegration = &m_system;
    // Enables the tray parameter, which the answer checks by the presence of the tray button.
    prog.SetEnableParameterTray(true);
    bool opened = false;
    whenModalOpens(is<TSystemIntegrationAutostartDialog>, [&opened](QWidget *widget) {
        auto *dialog = static_cast<TSystemIntegrationAutostartDialog *>(widget);
        opened = dialog->rb_autostart_tray != nullptr;
        EXPECT_EQ(fromQString(dialog->windowTitle()), GlobalText(kTxtAutoStartSettings));
        // Rejecting closes the dialog so ShowAutostartDialog returns and the check can run.
        dialog->reject();
    });
    prog.ShowAutostartDialog();
    EXPECT_TRUE(opened);
}

// ---- autostart through the desktop's own folders ----

// The real autostart folders, answering as root does, so entries for every user may be chosen.
class TRootXdgSystemIntegration final : public TSystemIntegration
{
public:
    // Each override forwards to the real XDG service; only IsUserAdmin differs.
    bool SetAutostartEntry(const std::string &AName, const std::string &AProgramPath,
                           const std::string &AParameters, bool AAllUsers, bool ADelete) override
    {
        return m_xdg.SetAutostartEntry(AName, AProgramPath, AParameters, AAllUsers, ADelete);
    }
    bool ReadAutostartEntry(const std::string &AName, const std::string &AProgramPath,
                            bool AAllUsers, std::string &AParameters) override
    {
        return m_xdg.ReadAutostartEntry(AName, AProgramPath, AAllUsers, AParameters);
    }
    std::string AutostartEntryPath(const std::string &AName, bool AAllUsers) override
    {
        return m_xdg.AutostartEntryPath(AName, AAllUsers);
    }
    std::string ShortcutPath(const std::string &AName, TShortcutLocation AKind,
                             const std::string &AFolder) override
    {
        return m_xdg.ShortcutPath(AName, AKind, AFolder);
    }
    bool CreateShortcut(const std::string &ATarget, const std::string &AArguments,
                        const std::string &AName, TShortcutLocation AKind,
                        const std::string &AFolder, const std::string &ADescription) override
    {
        return m_xdg.CreateShortcut(ATarget, AArguments, AName, AKind, AFolder, ADescription);
    }
    bool ShortcutExists(const std::string &AName, TShortcutLocation AKind,
                        const std::string &AFolder) override
    {
        return m_xdg.ShortcutExists(AName, AKind, AFolder);
    }
    bool RemoveShortcut(const std::string &AName, TShortcutLocation AKind,
                        const std::string &AFolder) override
    {
        return m_xdg.RemoveShortcut(AName, AKind, AFolder);
    }
    bool RegisterFileAssociation(const std::string &AExtension, const std::string &ATypeName,
                                 const std::string &AProgramPath,
                                 const std::string &ACommandArgument,
                                 const std::string &AIconSpec, bool ANotify) override
    {
        return m_xdg.RegisterFileAssociation(AExtension, ATypeName, AProgramPath,
                                             ACommandArgument, AIconSpec, ANotify);
    }
    bool UnregisterFileAssociation(const std::string &AExtension, bool ANotify) override
    {
        return m_xdg.UnregisterFileAssociation(AExtension, ANotify);
    }
    std::string GetAssociatedProgram(const std::string &AExtension) override
    {
        return m_xdg.GetAssociatedProgram(AExtension);
    }
    // Always answers as admin, so the all-users buttons are enabled while writes still go to the
    // real folders under the test root.
    bool IsUserAdmin() override { return true; }

private:
    // Built with the same arguments as the service in AutostartNotRoot.
    TXdgSystemIntegration m_xdg{"zarnic", {{16, "sixteen"}}};
};

struct AutostartFilesCase
{
    std::string tag;
    int32_t mode;
    std::optional<TAutostartState> start; // none: no entry at all
    TAutostartState choice;
    bool blockTarget; // a file stands where the chosen entry's folder belongs
    bool noSystemFolder; // no folder for every user's entries is named
};

// Flattens a state for comparison: no state gives "nothing", off gives "off" whatever AllUsers
// says, else "normal" or "tray" with "All" appended, so {tray, true} gives "trayAll".
std::string stateTag(const std::optional<TAutostartState> &AState)
{
    if (!AState || AState->Option == siAutoStartOff)
        return AState ? "off" : "nothing";
    return std::string(AState->Option == siAutoStartTray ? "tray" : "normal") +
           (AState->AllUsers ? "All" : "");
}

// From each start to each choice, in both modes, and writes that cannot be made.
std::vector<AutostartFilesCase> autostartFilesCases()
{
    // Five starts (none plus these four) times five choices (off plus these four) times two modes
    // give 50 cases; the blocked and missing-folder cases below add 6, for 56.
    const std::vector<TAutostartState> entries{{siAutoStartNormal, false},
                                               {siAutoStartTray, false},
                                               {siAutoStartNormal, true},
                                               {siAutoStartTray, true}};
    std::vector<std::optional<TAutostartState>> starts{std::nullopt};
    starts.insert(starts.end(), entries.begin(), entries.end());
    std::vector<TAutostartState> choices{{siAutoStartOff, false}};
    choices.insert(choices.end(), entries.begin(), entries.end());
    std::vector<AutostartFilesCase> cases;
    for (const int32_t mode : {0, 1})
        for (const auto &start : starts)
            for (const TAutostartState &choice : choices)
                cases.push_back({"mode" + std::to_string(mode) + "_" + stateTag(start) + "_to_" +
                                     stateTag(choice),
                                 mode, start, choice, false, false});
    for (const int32_t mode : {0, 1}) {
        // entries[0] is normal for the user and entries[3] tray for all users, so each blocked
        // case moves between the two folders and only the target folder is blocked.
        cases.push_back({"mode" + std::to_string(mode) + "_normal_to_trayAll_blocked", mode,
                         entries[0], entries[3], true, false});
        cases.push_back({"mode" + std::to_string(mode) + "_trayAll_to_normal_blocked", mode,
                         entries[3], entries[0], true, false});
    }
    // These two cases set XDG_CONFIG_DIRS to "etc-xdg" before the dialog opens.
    cases.push_back({"mode0_normal_to_off_noSystemFolder", 0, entries[0], choices[0], false, true});
    cases.push_back({"mode1_tray_to_normal_noSystemFolder", 1, entries[1], entries[0], false, true});
    return cases;
}

class AutostartThroughXdg : public testing::XdgTestHome,
                            public ::testing::WithParamInterface<AutostartFilesCase>
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first; the language and program then come after it.
        XdgTestHome::SetUp();
        SetLanguage(0);
        m_program = makeProgram();
    }
    // Folder names under the test root for the user's and for every user's entries.
    static std::string folder(bool AAllUsers) { return AAllUsers ? "etc-xdg" : "config"; }
    // The one file an entry is on this desktop; none when it is off.
    static TStrArray filesOf(int32_t AMode, const std::optional<TAutostartState> &AState)
    {
        // Mode 1 with tray gives the Tray-suffixed file name; every other state uses the plain
        // name, so mode 0 tray for all users is "etc-xdg/autostart/Zarnic.desktop", with -tray
        // only inside it.
        if (!AState || AState->Option == siAutoStartOff)
            return {};
        const bool trayShortcut = AMode == 1 && AState->Option == siAutoStartTray;
        return {folder(AState->AllUsers) + "/autostart/Zarnic" + (trayShortcut ? "Tray" : "") +
                ".desktop"};
    }
    TStrArray filesPresent() const
    {
        TStrArray files;
        for (const bool allUsers : {false, true}) {
            const std::string autostart = folder(allUsers) + "/autostart";
            std::error_code error;
            // A missing folder, or a file standing where the folder belongs, sets error, so that
            // folder simply adds nothing.
            for (std::filesystem::directory_iterator it(path(autostart), error), end;
                 !error && it != end; it.increment(error))
                files.push_back(autostart + "/" + it->path().filename().string());
        }
        // Sorted so the comparison with filesOf does not depend on directory order.
        std::sort(files.begin(), files.end());
        return files;
    }
    TAutostartState readBack(int32_t AMode)
    {
        // A fresh dialog reads the state back from the files on disk, as a later start would.
        TSystemIntegrationAutostartDialog dialog(m_system, "Zarnic", m_program, 7, AMode);
        return {dialog.GetSelectedAutostartOption(), dialog.GetAllUsersChosen()};
    }

    TRootXdgSystemIntegration m_system;
    std::string m_program;
};

TEST_P(AutostartThroughXdg, EveryChoiceLeavesExactlyItsEntryAndReadsBack)
{
    const AutostartFilesCase c = GetParam();
    // The start state is made through the service itself, as a shortcut in mode 1 or an entry in
    // mode 0.
    if (c.start) {
        const bool tray = c.start->Option == siAutoStartTray;
        const std::string arguments = tray ? "-tray" : "";
        const TShortcutLocation kind = c.start->AllUsers ? slCommonStartup : slStartup;
        if (c.mode == 1)
            ASSERT_TRUE(m_system.CreateShortcut(m_program, arguments,
                                                tray ? "ZarnicTray" : "Zarnic", kind, "", ""));
        else
            ASSERT_TRUE(m_system.SetAutostartEntry("Zarnic", m_program, arguments,
                                                   c.start->AllUsers, false));
    }
    // Confirms the seed left exactly its own file before the dialog runs.
    ASSERT_EQ(filesPresent(), filesOf(c.mode, c.start));
    if (c.noSystemFolder)
        setenv("XDG_CONFIG_DIRS", "etc-xdg", 1);
    if (c.blockTarget)
        writeFile(path(folder(c.choice.AllUsers) + "/autostart"), "not a folder");
    bool reported = false;
    whenModalOpens(is<TSystemIntegrationAutostartDialog>, [&c, &reported](QWidget *widget) {
        auto *dialog = static_cast<TSystemIntegrationAutostartDialog *>(widget);
        // Indexed by the option value, which assumes off, normal and tray are 0, 1 and 2 in that
        // order.
        QRadioButton *options[] = {dialog->rb_autostart_off, dialog->rb_autostart_normal,
                                   dialog->rb_autostart_tray};
        options[c.choice.Option]->setChecked(true);
        EXPECT_TRUE(dialog->rb_allusers->isEnabled());
        (c.choice.AllUsers ? dialog->rb_allusers : dialog->rb_currentuser)->setChecked(true);
        expectReport(GlobalText(c.blockTarget ? kTxtItWasNotPossible : kTxtTheAutoStartSettings),
                     c.blockTarget ? QMessageBox::Critical : QMessageBox::Information, &reported);
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    ExecuteAutostartDialog(m_system, "Zarnic", m_program, 7, c.mode);
    EXPECT_TRUE(reported);

    // A failed write keeps the old entry.
    const std::optional<TAutostartState> left =
        c.blockTarget ? c.start : std::optional<TAutostartState>(c.choice);
    EXPECT_EQ(filesPresent(), filesOf(c.mode, left));
    const TAutostartState shown = readBack(c.mode);
    // With nothing left the comparison uses a default-constructed state.
    EXPECT_EQ(stateTag(shown), stateTag(left.value_or(TAutostartState())));
}

INSTANTIATE_TEST_SUITE_P(Cases, AutostartThroughXdg, ::testing::ValuesIn(autostartFilesCases()),
                         [](const auto &info) { return info.param.tag; });

// ---- autostart without the rights to change every user's entries ----

// The user's own start entries before the dialog opens.
struct UserEntries
{
    const char *tag;
    // Each file's extra line is appended to its entry, to mark it hidden or switched off.
    std::vector<std::pair<const char *, const char *>> files; // name, extra line
    // The option the dialog must show from the user's entries alone.
    TSystemIntegrationAutoStartOption shown;                  // when no entry is for all users
};

struct NotRootCase
{
    std::string tag;
    UserEntries user;
    // File name of the entry made for every user, or nullptr for none.
    const char *allUsers; // the entry root made for every user, or none
    TSystemIntegrationAutoStartOption choice;
};

std::vector<NotRootCase> notRootCases()
{
    // Six user states times three all-users entries times three choices give 54 cases, named like
    // "both_allZarnicTray_to_normal"; a hidden or switched-off entry counts as off, and with both
    // files present tray is shown.
    const std::vector<UserEntries> users{
        {"nothing", {}, siAutoStartOff},
        {"normal", {{"Zarnic", ""}}, siAutoStartNormal},
        {"tray", {{"ZarnicTray", ""}}, siAutoStartTray},
        {"both", {{"Zarnic", ""}, {"ZarnicTray", ""}}, siAutoStartTray},
        {"normalHidden", {{"Zarnic", "Hidden=true\n"}}, siAutoStartOff},
        {"traySwitchedOff", {{"ZarnicTray", "X-GNOME-Autostart-enabled=false\n"}}, siAutoStartOff},
    };
    // Indexed by the option value, in the same order as the radio buttons below.
    const char *choiceTags[] = {"off", "normal", "tray"};
    std::vector<NotRootCase> cases;
    for (const UserEntries &user : users)
        for (const char *allUsers : {static_cast<const char *>(nullptr), "Zarnic", "ZarnicTray"})
            for (const auto choice : {siAutoStartOff, siAutoStartNormal, siAutoStartTray})
                cases.push_back({std::string(user.tag) + "_all" + (allUsers ? allUsers : "None") +
                                     "_to_" + choiceTags[choice],
                                 user, allUsers, choice});
    return cases;
}

// A test process that runs as root takes a throwaway uid for the test's time (root stays its
// saved uid to come back to), since root may write every user's folder whatever its bits say.
class AutostartNotRoot : public testing::XdgTestHome,
                         public ::testing::WithParamInterface<NotRootCase>
{
protected:
    static constexpr uid_t kNobody = 65534;

    void SetUp() override
    {
        XdgTestHome::SetUp();
        SetLanguage(0);
        m_program = makeProgram();
    }
    // Root is regained first, which works because the saved uid stayed 0; the folders then get
    // owner rights back so the base fixture can delete them.
    void TearDown() override
    {
        if (m_dropped) {
            EXPECT_EQ(::setresuid(0, 0, 0), 0);
        }
        std::error_code error;
        for (const char *folder : {"etc-xdg", "etc-xdg/autostart"})
            std::filesystem::permissions(path(folder), std::filesystem::perms::owner_all, error);
        XdgTestHome::TearDown();
    }
    std::string entryText(const std::string &AArguments, const std::string &AExtra) const
    {
        return "[Desktop Entry]\nType=Application\nName=Zarnic\nExec=\"" + m_program + "\"" +
               AArguments + "\n" + AExtra;
    }
    // Every user's folder closed to the person, for real: a write there must fail.
    void becomeOrdinaryUser()
    {
        namespace fs = std::filesystem;
        if (::geteuid() == 0) {
            for (const auto &entry : fs::recursive_directory_iterator(m_root))
                if (entry.path().string().rfind(path("etc-xdg"), 0) != 0) {
                    ASSERT_EQ(::lchown(entry.path().c_str(), kNobody, kNobody), 0);
                }
            ASSERT_EQ(::chown(m_root.c_str(), kNobody, kNobody), 0);
        }
        for (const char *folder : {"etc-xdg/autostart", "etc-xdg"})
            fs::permissions(path(folder), fs::perms::owner_read | fs::perms::owner_exec |
                                              fs::perms::group_read | fs::perms::group_exec |
                                              fs::perms::others_read | fs::perms::others_exec);
        if (::geteuid() == 0) {
            if (::setresuid(kNobody, kNobody, 0) != 0)
                GTEST_SKIP() << "cannot take another uid";
            m_dropped = true;
        }
        ASSERT_FALSE(std::ofstream(path("etc-xdg/autostart/probe")).is_open());
    }
    TStrArray files(const std::string &AFolder) const
    {
        TStrArray names;
        for (const auto &entry : std::filesystem::directory_iterator(path(AFolder)))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    TAutostartState shown()
    {
        // Reads back through a fresh mode 1 dialog, as the save below uses mode 1.
        TSystemIntegrationAutostartDialog dialog(m_system, "Zarnic", m_program, 7, 1);
        return {dialog.GetSelectedAutostartOption(), dialog.GetAllUsersChosen()};
    }

    TXdgSystemIntegration m_system{"zarnic", {{16, "sixteen"}}};
    std::string m_program;
    bool m_dropped = false;
};

// Whatever the entry root made for every user, the user's own entries end exactly as chosen;
// a failure to remove root's entry is reported, and the dialog shows what is there.
TEST_P(AutostartNotRoot, TheUsersOwnEntriesEndAsChosen)
{
    const NotRootCase c = GetParam();
    for (const auto &[name, extra] : c.user.files)
        writeFile(path("config/autostart/") + name + ".desktop",
                  entryText(std::string(name) == "ZarnicTray" ? " -tray" : "", extra));
    const std::string allUsersFile =
        c.allUsers ? path("etc-xdg/autostart/") + c.allUsers + ".desktop" : "";
    if (c.allUsers)
        writeFile(allUsersFile,
                  entryText(std::string(c.allUsers) == "ZarnicTray" ? " -tray" : "", ""));
    // Created after the entries are written, so empty cases still have both folders before
    // ownership changes.
    std::filesystem::create_directories(path("config/autostart"));
    std::filesystem::create_directories(path("etc-xdg/autostart"));
    // Root's entry is read while it is still readable, to compare byte for byte after the save.
    const std::string rootsEntry = c.allUsers ? readFile(allUsersFile) : "";
    becomeOrdinaryUser();
    // ASSERT and GTEST_SKIP inside becomeOrdinaryUser only return from that helper, so the test
    // must check and stop here itself.
    if (IsSkipped() || HasFatalFailure())
        return;

    const TAutostartState rootsState{std::string(c.allUsers ? c.allUsers : "") == "ZarnicTray"
                                         ? siAutoStartTray
                                         : siAutoStartNormal,
                                     true};
    // An all-users entry decides what the dialog shows, whatever the user's own files say.
    const TAutostartState before = c.allUsers ? rootsState : TAutostartState{c.user.shown, false};
    EXPECT_EQ(stateTag(shown()), stateTag(before));

    bool reported = false;
    whenModalOpens(is<TSystemIntegrationAutostartDialog>, [&c, &reported](QWidget *widget) {
        auto *dialog = static_cast<TSystemIntegrationAutostartDialog *>(widget);
        QRadioButton *options[] = {dialog->rb_autostart_off, dialog->rb_autostart_normal,
                                   dialog->rb_autostart_tray};
        options[c.choice]->setChecked(true);
        EXPECT_FALSE(dialog->rb_allusers->isEnabled());
        dialog->rb_currentuser->setChecked(true);
        // Removing root's entry cannot succeed, so any case with one must report failure as
        // critical; without one the save reports success.
        expectReport(GlobalText(c.allUsers ? kTxtItWasNotPossible : kTxtTheAutoStartSettings),
                     c.allUsers ? QMessageBox::Critical : QMessageBox::Information, &reported);
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    ExecuteAutostartDialog(m_system, "Zarnic", m_program, 7, 1);
    EXPECT_TRUE(reported);

    // Indexed by choice: off leaves the folder empty, normal only the plain file, tray only the
    // Tray file, so user state "both" chosen as normal ends with just the plain one.
    const TStrArray chosenFiles[] = {{}, {"Zarnic.desktop"}, {"ZarnicTray.desktop"}};
    EXPECT_EQ(files("config/autostart"), chosenFiles[c.choice]);
    if (c.allUsers) {
        EXPECT_EQ(readFile(allUsersFile), rootsEntry);
    }
    // After the save root's entry still decides what is shown, since it cannot be removed.
    const TAutostartState after = c.allUsers ? rootsState : TAutostartState{c.choice, false};
    EXPECT_EQ(stateTag(shown()), stateTag(after));
}

INSTANTIATE_TEST_SUITE_P(Cases, AutostartNotRoot, ::testing::ValuesIn(notRootCases()),
                         [](const auto &info) { return info.param.tag; });

// ---- file associations ----

TKeyValueArrayObj zarnicExtensions()
{
    // The order of adding gives the row order: row 0 for znhk, row 1 for znal.
    TKeyValueArrayObj extensions;
    extensions.Add("znhk", "HotKeys");
    extensions.Add("znal", "Action Lists");
    return extensions;
}

TEST_F(SystemIntegrationDialogs, AssociationRowsShowTheirStateAndTheRightButton)
{
    m_system.Associations[".znhk"] = kProgram;
    m_system.Associations[".znal"] = "/usr/bin/other";
    TSystemIntegrationFileAssociationsDialog dialog(m_system, "Zarnic", kProgram,
                                                    zarnicExtensions());
    const auto &rows = dialog.Rows();
    ASSERT_EQ(rows.size(), 2u);
    // The tags are the row number counted from 1, positive on associate buttons and negative on
    // delete buttons.
    EXPECT_EQ(rows[0].AssociateButton->property("tag").toInt(), 1);
    EXPECT_EQ(rows[0].DeleteButton->property("tag").toInt(), -1);
    EXPECT_EQ(rows[1].DeleteButton->property("tag").toInt(), -2);
    // The extension is shown upper-case; a row associated with another program adds that program's
    // path on a third line.
    EXPECT_EQ(rows[0].StatusLabel->Caption(),
              "File Extension:\tZNHK\r\nStatus: \t\\b\\c007500 Associated");
    EXPECT_EQ(rows[1].StatusLabel->Caption(),
              "File Extension:\tZNAL\r\nStatus: \t\\b\\c9B0000 Associated with another "
              "program\r\n \t/usr/bin/other");
    // An associated row offers only Delete, a row held by another program only Associate.
    EXPECT_TRUE(rows[0].AssociateButton->isHidden());
    EXPECT_FALSE(rows[0].DeleteButton->isHidden());
    EXPECT_FALSE(rows[1].AssociateButton->isHidden());
    EXPECT_TRUE(rows[1].DeleteButton->isHidden());
    // The close button shares its parent with the last row's buttons, so it sits in the same
    // layout.
    EXPECT_EQ(dialog.bt_close->parentWidget(), rows[1].AssociateButton->parentWidget());
    expectNamedControls(&dialog);
}

TEST_F(SystemIntegrationDialogs, AssociatingOverAnotherProgramAsksFirst)
{
    m_system.Associations[".znal"] = "/usr/bin/other";
    TSystemIntegrationFileAssociationsDialog dialog(m_system, "Zarnic", kProgram,
                                                    zarnicExtensions());
    const auto &row = dialog.Rows()[1];
    std::string question;
    // The dialog itself is not running exec here, so any modal that is not the dialog is the
    // question box; answering No must make no service call.
    whenModalOpens([](QWidget *w) { return !is<TSystemIntegrationFileAssociationsDialog>(w); },
                   [&question](QWidget *box) {
                       question = fromQString(static_cast<QMessageBox *>(box)->text());
                       press(box, "No");
                   });
    dialog.AssociateButtonClick(row.AssociateButton);
    EXPECT_NE(question.find("ZNAL-files are currently associated with the following program:"
                            "\n\n/usr/bin/other\n\n"),
              std::string::npos)
        << question;
    EXPECT_EQ(m_system.Trace, "");

    bool reported = false;
    // The Yes answer arms the report check first, so it polls for the box that follows; the trace
    // shows the type name prefixed with the program name and the notify flag set.
    whenModalOpens([](QWidget *w) { return !is<TSystemIntegrationFileAssociationsDialog>(w); },
                   [&reported](QWidget *box) {
                       expectReport("The file extension ZNAL has been associated with this "
                                    "program successfully.",
                                    QMessageBox::Information, &reported);
                       press(box, "Yes");
                   });
    dialog.AssociateButtonClick(row.AssociateButton);
    EXPECT_TRUE(reported);
    EXPECT_EQ(m_system.Trace,
              "associate .znal 'Zarnic Action Lists' /opt/zarnic/zarnic %1 notify\n");
    EXPECT_FALSE(row.DeleteButton->isHidden());
}

TEST_F(SystemIntegrationDialogs, DeletingAnAssociationReportsItsRealResult)
{
    m_system.Associations[".znhk"] = kProgram;
    TSystemIntegrationFileAssociationsDialog dialog(m_system, "Zarnic", kProgram,
                                                    zarnicExtensions());
    const auto &row = dialog.Rows()[0];
    // Failing writes make the delete fail; the report is armed before the synchronous call that
    // opens its box, and the delete button must stay shown.
    m_system.FailWrites = true;
    bool reported = false;
    expectReport(GlobalText(kTxtTheAssociationCouldNot), QMessageBox::Critical, &reported);
    dialog.AssociateButtonClick(row.DeleteButton);
    EXPECT_TRUE(reported);
    EXPECT_FALSE(row.DeleteButton->isHidden());

    m_system.FailWrites = false;
    reported = false;
    expectReport(GlobalText(kTxtTheAssociationHasBeen), QMessageBox::Information, &reported);
    // The second try goes through a real click; the trace lists both attempts, the failed one
    // included.
    row.DeleteButton->click();
    EXPECT_TRUE(reported);
    EXPECT_FALSE(row.AssociateButton->isHidden());
    EXPECT_EQ(m_system.Trace, "unassociate .znhk notify\nunassociate .znhk notify\n");
}

TEST_F(SystemIntegrationDialogs, AssociationDialogWithoutFileTypesStillCloses)
{
    // An empty extension list still builds a close button, and Enter on it accepts the dialog.
    TSystemIntegrationFileAssociationsDialog dialog(m_system, "Zarnic", kProgram, {});
    ASSERT_NE(dialog.bt_close, nullptr);
    whenModalOpens(is<TSystemIntegrationFileAssociationsDialog>,
                   [](QWidget *widget) { QTest::keyClick(widget, Qt::Key_Return); });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
}

// ---- Send To ----

TEST_F(SystemIntegrationDialogs, SendToAddAndRemove)
{
    TSystemIntegrationContextMenuDialog dialog(m_system, "Zarnic (DE)", "Zarnic", "ZarnicDE",
                                               kProgram);
    EXPECT_EQ(dialog.cl_sendto->Caption(), "Status: \t\\b\\c9B0000 Inactive");
    EXPECT_TRUE(dialog.bt_sendto_add->isEnabled());
    EXPECT_FALSE(dialog.bt_sendto_remove->isEnabled());
    // Adding creates the shortcut under the first name, but the status stays inactive because only
    // the second and third names count as the entry.
    dialog.bt_sendto_add->click();
    EXPECT_EQ(m_system.Trace, "shortcut kind4:/Zarnic (DE) -> /opt/zarnic/zarnic\n");
    // Only the names the program knows count as its Send To entry.
    EXPECT_EQ(dialog.cl_sendto->Caption(), "Status: \t\\b\\c9B0000 Inactive");
    m_system.Shortcuts.insert(m_system.ShortcutPath("ZarnicDE", slSendTo, ""));
    dialog.RefreshStatusInGUI();
    EXPECT_EQ(dialog.cl_sendto->Caption(), "Status: \t\\b\\c007500 Active");
    EXPECT_FALSE(dialog.bt_sendto_add->isEnabled());
    m_system.Trace.clear();
    dialog.bt_sendto_remove->click();
    // Removing deletes the shortcut under both counted names, in that order.
    EXPECT_EQ(m_system.Trace, "remove shortcut kind4:/Zarnic\nremove shortcut kind4:/ZarnicDE\n");
    EXPECT_TRUE(dialog.bt_sendto_add->isEnabled());
    expectNamedControls(&dialog);

    // When both counted names are equal, only one removal is made.
    TSystemIntegrationContextMenuDialog same(m_system, "Zarnic", "Zarnic", "Zarnic", kProgram);
    m_system.Trace.clear();
    same.ButtonSendToMenuRemoveClick();
    EXPECT_EQ(m_system.Trace, "remove shortcut kind4:/Zarnic\n");
}

// ---- the functions on the service ----

TEST_F(SystemIntegrationDialogs, FunctionsNormaliseAndRefuseEmptyInput)
{
    // parameters starts non-empty to show that a refused read clears it; an empty name or an empty
    // program path is refused.
    std::string parameters = "x";
    EXPECT_FALSE(SetAutostartRunValue(m_system, "", kProgram, "", false, false));
    EXPECT_FALSE(ReadAutostartRunValue(m_system, "Zarnic", "", false, parameters));
    EXPECT_EQ(parameters, "");
    // Extensions are normalised to a lower-case name with a leading dot, so "ZNHK" and ".Znal"
    // register as .znhk and .znal and "ZNAL" finds the latter; an empty one is refused and looks
    // up as kNulText. With notify false the trace has no notify word.
    EXPECT_TRUE(RegisterFileAssociation(m_system, "ZNHK", "Zarnic HotKeys", kProgram, "%1", "",
                                        false));
    EXPECT_TRUE(RegisterFileAssociation(m_system, ".Znal", "Zarnic Lists", kProgram, "%1", "",
                                        false));
    EXPECT_FALSE(RegisterFileAssociation(m_system, "", "Zarnic", kProgram, "%1", "", false));
    EXPECT_EQ(GetAssociatedProgram(m_system, "ZNAL"), kProgram);
    EXPECT_EQ(GetAssociatedProgram(m_system, ""), kNulText);
    EXPECT_EQ(m_system.Trace, "associate .znhk 'Zarnic HotKeys' /opt/zarnic/zarnic %1\n"
                              "associate .znal 'Zarnic Lists' /opt/zarnic/zarnic %1\n");
    EXPECT_TRUE(EnsureAdminOrRestart(m_system, "-wait750"));
}

// An entry edited by hand still reads as the tray start.
TEST_F(SystemIntegrationDialogs, AutostartParametersReadBackTrimmed)
{
    // Spaces, tab, CR and LF around the stored parameters are removed, leaving exactly -tray.
    m_system.Autostart[{"Zarnic", false}] = {kProgram, " \t-tray\r\n "};
    std::string parameters;
    EXPECT_TRUE(ReadAutostartRunValue(m_system, "Zarnic", kProgram, false, parameters));
    EXPECT_EQ(parameters, "-tray");
}

} // namespace
} // namespace zarnic
