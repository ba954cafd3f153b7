/*
 * Builds and drives the check window and the start-up replacement window, and shows their
 * notifications. CreateCheckDialogs makes the printer names, the check window and the replacement
 * window in that order, because each later one takes the earlier ones by reference.
 * RunStartupChecks applies the replacements and starts the checks the settings ask for, and
 * reports through ShowNotification; that method builds its note on the check window, so it can
 * only run after CreateCheckDialogs. OpenCheckDialog checks a chosen scope on demand.
 * refreshCheckDialogTexts and followCheckScope do nothing while the windows do not exist yet.
 */
#include "app/u_prog.h"

#include "app/PrinterNames.h"
#include "app/ProgramSettings.h"
#include "app/u_dialog_check.h"
#include "app/u_dialog_notification.h"
#include "app/u_dialog_startup_replacements.h"
#include "controls/WindowPlacement.h"
#include "engine/QRLHotKeyActionsSpr.h"
#include "framework/QORProgObj.h"
#include "lang/SprResGlobal.h"
#include "platform/QtText.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace zarnic {

namespace {

// Over the main window while it is shown, else in the middle of the screen; the window keeps
// its size where the work area has room for it.
void centreOn(QWidget &window, const QWidget &prog)
{
    // A hidden main window gives an empty rectangle, and then the primary screen's available area
    // is used instead.
    QRect area = prog.isVisible() ? prog.geometry() : QRect();
    if (area.isEmpty() && QGuiApplication::primaryScreen())
        area = QGuiApplication::primaryScreen()->availableGeometry();
    // Moving by the difference of the two centres puts the window's centre on the area's centre.
    // Example: an area from 0,0 of 1000×800 has its centre at (499,399); a 200×100 window has its
    // centre at (99,49), so the window moves to (400,350).
    window.move(area.center() - window.rect().center());
    // The fit comes after the move, so it works on the final position.
    FitWindowToWorkArea(&window);
}

} // namespace

void Tprog::CreateCheckDialogs(TPrinters *APrinters)
{
    // A different printer source gets a new names object; the same source keeps the existing one.
    if (APrinters != m_printers) {
        m_printers = APrinters;
        m_printerNames = std::make_unique<TPrinterNames>(m_printers);
    }
    // The check window takes the printer names by reference, and the replacement window takes
    // both, so this order is required.
    m_dialogCheck = std::make_unique<Tdialog_check>(*this, *m_printerNames);
    m_dialogStartupReplacements =
        std::make_unique<Tdialog_startup_replacements>(*this, *m_dialogCheck, *m_printerNames);
    // ACount reaches the note's text. The note is made as a replacement note and then gets its own
    // heading and description.
    m_dialogStartupReplacements->OnReplacementsApplied = [this](int32_t ACount) {
        Tdialog_notification *note = ShowNotification(true, false, false);
        note->la_head->setText(toQString(GlobalTexts.at(162)));
        note->la_desc->setText(toQString(changedActionsMessage(ACount)));
    };
    // Only the settings button with the replacements ID opens the replacement window; other IDs
    // are ignored.
    SP->OnSettingsButtonClick = [this](int32_t AControlID) {
        if (AControlID == ProgramSettings::sidEditReplacements)
            m_dialogStartupReplacements->Open(true);
    };
}

void Tprog::RunStartupChecks()
{
    using namespace ProgramSettings;
    bool replaced = false;
    // Passing -1, -1 applies the start-up replacements file to every HotKey and every list. Only a
    // non-zero count records history and refills the action view.
    if (SP->SettingsGetBool(sidReplacementsAtStartup, false)) {
        QRLHotKeyActions::THotKeyActionsReplaceResultArr results;
        const int32_t n = m_hotKeyActions->ApplyReplacementsFromFile(
            -1, -1, m_hotKeyActions->GetStartupReplacementsFileName(), results);
        if (n > 0) {
            replaced = true;
            m_dialogCheck->AddHistory(results);
            FillActionList();
        }
    }
    const bool syntax = SP->SettingsGetBool(sidSyntaxCheckAtStartup, false);
    const bool paths = SP->SettingsGetBool(sidPathCheckAtStartup, false);
    const bool printers = SP->SettingsGetBool(sidPrinterCheckAtStartup, false);
    // When no check is asked for, a note appears only if something was replaced.
    if (!syntax && !paths && !printers) {
        if (replaced)
            ShowNotification(true, false, false);
        return;
    }
    m_dialogCheck->SetCheckKinds(syntax, paths, printers);
    // The check covers every HotKey, and its kinds are limited to those the settings chose.
    m_dialogCheck->RunCheck(-1, -1);
    // The start goes on while the print system is asked; the note comes with its answer.
    m_dialogCheck->WhenChecked([this, replaced] {
        const bool errorsFound = m_dialogCheck->ErrorCount > 0;
        const bool printersNotChecked = m_dialogCheck->PrintersNotChecked;
        // A clean result sets the check kinds back to all three.
        if (!errorsFound)
            m_dialogCheck->SetCheckKinds(true, true, true);
        // The note appears only when there is something to tell: replacements, errors, or printers
        // the check could not reach.
        if (replaced || errorsFound || printersNotChecked)
            ShowNotification(replaced, true, errorsFound, printersNotChecked);
    });
}

void Tprog::refreshCheckDialogTexts()
{
    // The windows exist only after the start; their texts follow every later switch.
    if (m_dialogCheck)
        m_dialogCheck->RefreshTexts();
    if (m_dialogStartupReplacements)
        m_dialogStartupReplacements->RefreshTexts();
}

void Tprog::OpenCheckDialog(int32_t AHotKeyIndex, int32_t AActionListIndex)
{
    const auto &engine = *m_hotKeyActions;
    // A HotKey index of -1 means all HotKeys. A list index of -1 means every list of that HotKey,
    // so (2,-1) needs only HotKey 2 to exist, while (2,3) needs its list 3.
    const bool scopeExists =
        AHotKeyIndex == -1 ||
        (AActionListIndex == -1 ? engine.IsValidHotKeyIndex(AHotKeyIndex)
                                : engine.IsValidActionListIndex(AHotKeyIndex, AActionListIndex));
    if (!m_dialogCheck || !scopeExists)
        return;
    const bool wasVisible = m_dialogCheck->isVisible();
    // Only a window that is not yet shown gets placed, so a window the person has moved stays
    // where it is.
    if (!wasVisible) {
        m_dialogCheck->show();
        centreOn(*m_dialogCheck, *this);
    }
    // The check runs on every call, including when the window is already open.
    m_dialogCheck->RunCheck(AHotKeyIndex, AActionListIndex);
    m_dialogCheck->raise();
    m_dialogCheck->activateWindow();
}

void Tprog::followCheckScope()
{
    if (m_dialogCheck)
        m_dialogCheck->FollowRecords();
}

Tdialog_notification *Tprog::ShowNotification(bool AReplaced, bool ACheckRan, bool AErrorsFound,
                                              bool APrintersNotChecked)
{
    // The note is built on the check window, which must exist by now.
    auto *note = new Tdialog_notification(*m_dialogCheck);
    note->Setup(AReplaced, ACheckRan, AErrorsFound);
    if (APrintersNotChecked)
        note->TellPrintersNotChecked();
    note->show();
    // The size is fitted to the content before centring, so the centre is worked out from the
    // final size.
    note->adjustSize();
    centreOn(*note, *this);
    // The note is returned so that callers can replace its texts, as the replacement handler does.
    return note;
}

} // namespace zarnic
