/*
 * Three modal dialogs let the user set how the program hooks into the desktop: starting with the
 * session, owning file extensions, and appearing in the Send To menu. Each Execute function builds
 * its dialog and runs it. The autostart dialog only gathers a choice, which ExecuteAutostartDialog
 * applies after Save. The other two dialogs change the system on each button press and then read
 * the system state back to redraw their status. All changes go through the shared
 * TSystemIntegration object, and autostart is applied in a fixed order: write the chosen entry,
 * remove every other candidate entry, then read the state back to confirm it.
 */
#include "framework/SystemIntegrationDialogs.h"

#include "base/QRLBasic.h"
#include "base/Utf8.h"
#include "controls/ColumnLabel.h"
#include "framework/QRLRunTimeDialogs.h"
#include "framework/QRLSystemIntegration.h"
#include "lang/SprResGlobal.h"
#include "platform/QtText.h"

#include <algorithm>
#include <vector>

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zarnic {
namespace {

// Markup prefixes put before a status word; fitWidth drops such a prefix, up to its first blank,
// before measuring.
constexpr char kPositive[] = "\\b\\c007500 ";
constexpr char kNegative[] = "\\b\\c9B0000 ";
// Separates the rows of a TColumnLabel caption, so a status starts its own line below the
// extension.
constexpr char kLineBreak[] = "\r\n";
// Dynamic Qt property that holds each file association button's row tag; AssociateButtonClick
// reads it back to find the row and the action.
constexpr char kTagProperty[] = "tag";

// The name of the session start entries and shortcuts: the program name without blanks.
std::string entryName(const std::string &AProgName)
{
    // Example: "My Prog\t" gives "MyProg": every blank is removed first, then control characters
    // are trimmed from the ends.
    return TrimControlAndSpace(ReplaceAll(AProgName, " ", ""));
}

// Bold label used as the caption above each group; its parent owns it through Qt's object tree.
QLabel *heading(QWidget *AParent, const std::string &AText)
{
    auto *label = new QLabel(toQString(AText), AParent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// With auto-default off, a focused button is not made default, so Enter only triggers the button
// explicitly set as default (Save or Close).
QPushButton *button(QWidget *AParent, const std::string &AName, int32_t ATextNumber)
{
    auto *result = new QPushButton(toQString(GlobalText(ATextNumber)), AParent);
    result->setObjectName(QString::fromLatin1(AName.c_str()));
    result->setAutoDefault(false);
    return result;
}

// AParent must already have a layout, since the radio is added to it at once; radios under one
// parent are mutually exclusive in Qt.
QRadioButton *radio(QWidget *AParent, const char *AName, int32_t ATextNumber, bool AChecked)
{
    auto *result = new QRadioButton(toQString(GlobalText(ATextNumber)), AParent);
    result->setObjectName(QLatin1String(AName));
    result->setChecked(AChecked);
    AParent->layout()->addWidget(result);
    return result;
}

// Sized to its contents, at least AMinimumWidth wide, not resizable.
void applyCommonFormSettings(QDialog &ADialog, QWidget *AClient, int32_t AMinimumWidth)
{
    // CustomizeWindowHint drops the default decorations, so only the title, system menu and close
    // button listed here remain, with no minimize or maximize.
    ADialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint);
    // Example: a minimum of 450 with layout margins of 9 on the left and 9 on the right gives the
    // client 432; SetFixedSize then pins the dialog to its size hint.
    const QMargins margins = ADialog.layout()->contentsMargins();
    AClient->setMinimumWidth(AMinimumWidth - margins.left() - margins.right());
    ADialog.layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// A status label asks for no width of its own; it gets the width of its widest line, so a
// long program path is shown whole.
void fitWidth(TColumnLabel *ALabel)
{
    // Measured in the bold face, so a cell drawn bold still fits.
    QFont bold = ALabel->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const TIntArray lefts = ALabel->ColumnLefts();
    int width = 0;
    for (const TStrArray &row : ALabel->Cells())
        for (size_t column = 0; column < row.size() && column < lefts.size(); ++column) {
            std::string text = row[column];
            // Example: kPositive followed by a status word is measured as the word alone; a cell
            // that starts with a backslash but has no blank is measured whole.
            if (text.rfind("\\", 0) == 0 && text.find(' ') != std::string::npos)
                text = text.substr(text.find(' ') + 1);
            // Needed width is the column's left offset plus the text's advance, and the widest
            // over all rows and columns wins; cells past the known column offsets are skipped.
            width = std::max(width, lefts[column] + metrics.horizontalAdvance(toQString(text)));
        }
    // Four pixels of slack beyond the widest line.
    ALabel->setMinimumWidth(width + 4);
}

// Only an OK button: information on success, an error otherwise.
void report(QWidget *AParent, bool AOk, const std::string &AText)
{
    QMessageBox box(AOk ? QMessageBox::Information : QMessageBox::Critical,
                    toQString(GlobalText(AOk ? kTxtInformation : kTxtError)), toQString(AText),
                    QMessageBox::Ok, AParent);
    // Plain text, so program paths and texts with angle brackets appear as typed and are not read
    // as rich text.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

std::string upperExtension(const std::string &AExtension)
{
    // Only for display and messages; row.Extension keeps the caller's spelling, and that spelling
    // is what the system calls receive.
    return utf8::UpperCase(AExtension);
}

// One autostart entry: a session start entry (mode 0) or a start shortcut (mode 1).
struct TAutostartPlace
{
    // True for a start shortcut, false for a session start entry.
    bool shortcut;
    std::string name;
    // Whether the entry is in the all-users location rather than the current user's.
    bool allUsers;
};

TShortcutLocation startKind(bool AAllUsers)
{
    // Shortcuts for all users go to the common startup location, others to the user's own.
    return AAllUsers ? slCommonStartup : slStartup;
}

// Every entry the dialog may have written, in the order they are removed.
std::vector<TAutostartPlace> autostartPlaces(const std::string &AName, int32_t AMode)
{
    // Example: mode 0 gives two places, the all-users and the own session entry; mode 1 adds four
    // shortcuts, name and name plus "Tray" for the current user, then the same two for all users,
    // six in all.
    std::vector<TAutostartPlace> places{{false, AName, true}, {false, AName, false}};
    if (AMode == 1)
        for (const bool allUsers : {false, true})
            for (const std::string &shortcut : {AName, AName + "Tray"})
                places.push_back({true, shortcut, allUsers});
    return places;
}

std::string placeFile(TSystemIntegration &ASystem, const TAutostartPlace &APlace)
{
    // A place is identified by its file path, so ExecuteAutostartDialog can tell when two places
    // resolve to the same file.
    return APlace.shortcut
               ? GetShortcutFolderPath(ASystem, APlace.name, startKind(APlace.allUsers), "")
               : ASystem.AutostartEntryPath(APlace.name, APlace.allUsers);
}

bool writePlace(TSystemIntegration &ASystem, const TAutostartPlace &APlace,
                const std::string &AProgramPath, const std::string &AParameters)
{
    // Tray start is carried only by AParameters; the result is whatever the underlying call
    // reports.
    return APlace.shortcut ? CreateShortcut(ASystem, AProgramPath, AParameters, APlace.name,
                                            startKind(APlace.allUsers), "", "")
                           : SetAutostartRunValue(ASystem, APlace.name, AProgramPath, AParameters,
                                                  APlace.allUsers, false);
}

bool removePlace(TSystemIntegration &ASystem, const TAutostartPlace &APlace,
                 const std::string &AProgramPath)
{
    // Session entries go through SetAutostartRunValue with empty parameters and its final flag
    // set, where writePlace passes false.
    return APlace.shortcut
               ? RemoveShortcut(ASystem, APlace.name, startKind(APlace.allUsers), "")
               : SetAutostartRunValue(ASystem, APlace.name, AProgramPath, "", APlace.allUsers,
                                      true);
}

// The entries left behind give the choice back; who it is for does not matter when it is off.
bool readsBackAs(TSystemIntegration &ASystem, const std::string &AProgName,
                 const std::string &AProgramPath, int32_t AMode, const TAutostartState &AChosen)
{
    // Read fresh from the system rather than from the dialog, so an entry that did not end as
    // intended shows up here.
    TAutostartState state;
    ReadAutostartState(ASystem, AProgName, AProgramPath, AMode, state);
    // Example: off chosen for all users matches off read back for the current user; tray chosen
    // for all users needs both tray and all users read back.
    return state.Option == AChosen.Option &&
           (AChosen.Option == siAutoStartOff || state.AllUsers == AChosen.AllUsers);
}

} // namespace

// ---- autostart ----

void ReadAutostartState(TSystemIntegration &ASystem, const std::string &ProgName,
                        const std::string &ProgramPath, int32_t Mode, TAutostartState &State)
{
    // Starts from off for the current user; each hit below overwrites the state, so later checks
    // win.
    State = TAutostartState();
    const std::string name = entryName(ProgName);
    std::string parameters;
    // The all-users run value is read after the user's, so when both exist the state reports all
    // users.
    for (const bool allUsers : {false, true})
        if (ReadAutostartRunValue(ASystem, name, ProgramPath, allUsers, parameters))
            State = {parameters == "-tray" ? siAutoStartTray : siAutoStartNormal, allUsers};
    // Mode 0 uses run values only; start shortcuts are checked only in mode 1.
    if (Mode != 1)
        return;
    const struct
    {
        std::string name;
        TShortcutLocation kind;
        TAutostartState state;
    } shortcuts[] = {{name, slStartup, {siAutoStartNormal, false}},
                     {name + "Tray", slStartup, {siAutoStartTray, false}},
                     {name, slCommonStartup, {siAutoStartNormal, true}},
                     {name + "Tray", slCommonStartup, {siAutoStartTray, true}}};
    // Checked in table order, so any shortcut outranks a run value, tray outranks normal in the
    // same folder, and the common folder outranks the user's. Example: a user normal shortcut plus
    // a common tray shortcut gives tray for all users.
    for (const auto &shortcut : shortcuts)
        if (ShortcutExists(ASystem, shortcut.name, shortcut.kind, ""))
            State = shortcut.state;
}

TSystemIntegrationAutostartDialog::TSystemIntegrationAutostartDialog(
    TSystemIntegration &ASystem, const std::string &ProgName, const std::string &ProgramPath,
    int32_t Options, int32_t Mode)
{
    setWindowTitle(toQString(GlobalText(kTxtAutoStartSettings)));
    TAutostartState state;
    // The radios start from the current system state, so saving without a change writes back what
    // is already there.
    ReadAutostartState(ASystem, ProgName, ProgramPath, Mode, state);
    auto *layout = new QVBoxLayout(this);

    pa_client = new QWidget(this);
    pa_client->setObjectName(QStringLiteral("pa_client"));
    auto *client = new QVBoxLayout(pa_client);
    client->setContentsMargins(0, 0, 0, 0);
    client->addWidget(heading(pa_client, GlobalText(kTxtAutoStartSettings)));
    // Each choice is offered only when its bit is set; missing radios stay null, and
    // GetSelectedAutostartOption allows for that.
    if (Options & 1)
        rb_autostart_off = radio(pa_client, "rb_autostart_off", kTxtNoAutoStart,
                                 state.Option == siAutoStartOff);
    if (Options & 2)
        rb_autostart_normal = radio(pa_client, "rb_autostart_normal", kTxtNormalAutoStart,
                                    state.Option == siAutoStartNormal);
    if (Options & 4)
        rb_autostart_tray = radio(pa_client, "rb_autostart_tray", kTxtAutoStartAsTray,
                                  state.Option == siAutoStartTray);
    layout->addWidget(pa_client);

    // Its own parent, so the user choice is a group of its own.
    pa_options = new QWidget(this);
    pa_options->setObjectName(QStringLiteral("pa_options"));
    auto *options = new QVBoxLayout(pa_options);
    options->setContentsMargins(0, 8, 0, 0);
    options->addWidget(heading(pa_options, GlobalText(kTxtOptions)));
    // Exactly one of the two starts checked, matching the stored AllUsers flag.
    rb_currentuser = radio(pa_options, "rb_currentuser", kTxtOnlyForTheCurrent, !state.AllUsers);
    rb_allusers = radio(pa_options, "rb_allusers", kTxtForAllUsersOf, state.AllUsers);
    if (!IsUserAdmin(ASystem)) {
        // Entries for every user live in the machine's folders, which only root may change.
        rb_allusers->setEnabled(false);
        auto *reason = new QLabel(toQString(GlobalText(kTxtCurrentlyThisProgramIs)), pa_options);
        reason->setObjectName(QStringLiteral("la_allusers_reason"));
        reason->setIndent(20);
        options->addWidget(reason);
        // Screen readers get the same reason that the label shows.
        rb_allusers->setAccessibleDescription(reason->text());
    }
    layout->addWidget(pa_options);
    layout->addStretch();

    pa_bottom = new QWidget(this);
    pa_bottom->setObjectName(QStringLiteral("pa_bottom"));
    auto *bottom = new QHBoxLayout(pa_bottom);
    bottom->setContentsMargins(0, 8, 0, 0);
    bottom->addStretch();
    QPushButton *save = button(pa_bottom, "bt_save", kTxtSave);
    QPushButton *cancel = button(pa_bottom, "bt_cancel", kTxtCancel);
    // Save is the default, so Enter accepts the dialog.
    save->setDefault(true);
    bottom->addWidget(save);
    bottom->addWidget(cancel);
    connect(save, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(pa_bottom);
    // Called last, once the dialog's layout exists, because it reads that layout's margins.
    applyCommonFormSettings(*this, pa_client, 450);
}

TSystemIntegrationAutoStartOption TSystemIntegrationAutostartDialog::GetSelectedAutostartOption() const
{
    // Tray is tested before normal; when neither is offered or checked, the result is off, even if
    // the off radio itself does not exist.
    if (rb_autostart_tray && rb_autostart_tray->isChecked())
        return siAutoStartTray;
    if (rb_autostart_normal && rb_autostart_normal->isChecked())
        return siAutoStartNormal;
    return siAutoStartOff;
}

bool TSystemIntegrationAutostartDialog::GetAllUsersChosen() const
{
    return rb_allusers && rb_allusers->isChecked();
}

void ExecuteAutostartDialog(TSystemIntegration &ASystem, const std::string &ProgName,
                            const std::string &ProgramPath, int32_t Options, int32_t Mode)
{
    if (!EnsureAdminOrRestart(ASystem, "-wait750"))
        return;
    const std::string name = entryName(ProgName);
    TSystemIntegrationAutostartDialog dialog(ASystem, ProgName, ProgramPath, Options, Mode);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Read while the dialog object still exists after exec returns.
    const TAutostartState chosen{dialog.GetSelectedAutostartOption(), dialog.GetAllUsersChosen()};

    // The new entry first: when it cannot be written, the old one keeps the program starting.
    const bool tray = chosen.Option == siAutoStartTray;
    // Example: mode 1, tray, all users gives the shortcut name plus "Tray" in the common folder;
    // mode 0 always uses the bare name. In both modes the "-tray" parameter goes with a tray
    // choice.
    const TAutostartPlace place{Mode == 1, Mode == 1 && tray ? name + "Tray" : name,
                                chosen.AllUsers};
    // Choosing off writes nothing and counts as success, so the removal pass below clears every
    // entry.
    bool ok = chosen.Option == siAutoStartOff ||
              writePlace(ASystem, place, ProgramPath, tray ? "-tray" : "");
    if (!ok) {
        report(&dialog, false, GlobalText(kTxtItWasNotPossible));
        return;
    }
    // Then every other entry goes. One the user may not change (every user's, without the
    // rights) is reported, but never keeps the user's own entries from ending as chosen. A
    // session start entry and a start shortcut may be one and the same file: what holds the
    // new entry stays.
    const std::string kept = chosen.Option == siAutoStartOff ? "" : placeFile(ASystem, place);
    for (const TAutostartPlace &other : autostartPlaces(name, Mode))
        if (kept.empty() || placeFile(ASystem, other) != kept)
            ok = removePlace(ASystem, other, ProgramPath) && ok;
    // The read back runs only when every step reported success, and turns the result into a
    // failure if the system state does not match the choice.
    ok = ok && readsBackAs(ASystem, ProgName, ProgramPath, Mode, chosen);
    // The result box is parented to the dialog, which still exists although it has closed.
    report(&dialog, ok, GlobalText(ok ? kTxtTheAutoStartSettings : kTxtItWasNotPossible));
}

// ---- file associations ----

TSystemIntegrationFileAssociationsDialog::TSystemIntegrationFileAssociationsDialog(
    TSystemIntegration &ASystem, const std::string &ProgName, const std::string &ProgramPath,
    const TKeyValueArrayObj &Extensions)
    : m_system(ASystem), m_progName(ProgName), m_programPath(ProgramPath)
{
    setWindowTitle(toQString(GlobalText(kTxtFileAssociations)));
    auto *layout = new QVBoxLayout(this);
    pa_client = new QWidget(this);
    pa_client->setObjectName(QStringLiteral("pa_client"));
    auto *client = new QVBoxLayout(pa_client);
    client->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pa_client);

    // Ends as the last row's button bar, so Close sits beside the last row's buttons; it stays
    // null only when Extensions is empty.
    QHBoxLayout *bar = nullptr;
    for (const TKeyValueArrayObjItem &item : Extensions.Items) {
        // Taken before the push_back below, so it equals this row's position in m_rows.
        const auto index = static_cast<int32_t>(m_rows.size());
        TSystemIntegrationFileAssociationsRec row{item.Key, item.Value};
        if (index > 0)
            client->addSpacing(10);
        client->addWidget(heading(pa_client, row.Description));
        row.StatusLabel = new TColumnLabel(pa_client);
        row.StatusLabel->SetFormattingEnabled(true);
        client->addWidget(row.StatusLabel);
        // Each row gets a new bar widget; pa_bottom keeps only the latest one.
        pa_bottom = new QWidget(pa_client);
        bar = new QHBoxLayout(pa_bottom);
        bar->setContentsMargins(0, 0, 0, 0);
        row.AssociateButton = button(pa_bottom, "bt_associate", kTxtAssociate);
        // Example: row 0 tags Associate with 1 and Delete with ~0 = -1; row 2 gives 3 and -3. A
        // tag of 1 or more means associate, anything below 1 means delete.
        row.AssociateButton->setProperty(kTagProperty, index + 1);
        row.DeleteButton = button(pa_bottom, "bt_delete_association", kTxtDeleteAssociation);
        row.DeleteButton->setProperty(kTagProperty, ~index);
        for (QPushButton *rowButton : {row.AssociateButton, row.DeleteButton}) {
            // The same caption on every row: the file type tells them apart.
            rowButton->setAccessibleDescription(toQString(row.Description));
            bar->addWidget(rowButton);
            // The lambda captures the button, so the shared handler can read that button's tag.
            connect(rowButton, &QPushButton::clicked, this,
                    [this, rowButton] { AssociateButtonClick(rowButton); });
        }
        bar->addStretch();
        client->addWidget(pa_bottom);
        m_rows.push_back(row);
        // Must come after the push_back, since RefreshFileAssociationRow looks the row up with
        // at(), which throws for a missing index.
        RefreshFileAssociationRow(index);
    }
    if (!bar) {
        // Without file types there is no row to hold the Close button; it gets a bar alone.
        pa_bottom = new QWidget(pa_client);
        bar = new QHBoxLayout(pa_bottom);
        bar->setContentsMargins(0, 0, 0, 0);
        bar->addStretch();
        client->addWidget(pa_bottom);
    }
    // pa_bottom is now either the last row's bar or the lone bar made just above.
    bt_close = button(pa_bottom, "bt_close", kTxtClose);
    bt_close->setDefault(true);
    bar->addWidget(bt_close);
    connect(bt_close, &QPushButton::clicked, this, &QDialog::accept);
    applyCommonFormSettings(*this, pa_client, 400);
}

// Rows hold only pointers into the widget tree, which Qt deletes with the dialog; clearing the
// vector frees the strings and nothing else.
TSystemIntegrationFileAssociationsDialog::~TSystemIntegrationFileAssociationsDialog()
{
    m_rows.clear();
}

void TSystemIntegrationFileAssociationsDialog::showEvent(QShowEvent *AEvent)
{
    QDialog::showEvent(AEvent);
    // Focus is set after the base handler has shown the dialog, so Close, not the first Associate
    // button, has it at the start.
    bt_close->setFocus();
}

bool TSystemIntegrationFileAssociationsDialog::isThisProgram(const std::string &AProgram) const
{
    // Example: "/opt/App/app" and "/OPT/app/APP" count as the same program.
    return utf8::UpperCase(AProgram) == utf8::UpperCase(m_programPath);
}

void TSystemIntegrationFileAssociationsDialog::RefreshFileAssociationRow(int32_t AIndex)
{
    TSystemIntegrationFileAssociationsRec &row = m_rows.at(static_cast<size_t>(AIndex));
    // kNulText from GetAssociatedProgram is read as no association at all.
    const std::string current = GetAssociatedProgram(m_system, row.Extension);
    std::string caption = GlobalText(kTxtFileExtension) + ":\t" + upperExtension(row.Extension) +
                          kLineBreak + GlobalText(kTxtStatus) + ": \t";
    bool associated = false;
    // Three cases: no program, this program, or another program, which is then named.
    if (current == kNulText) {
        caption += kNegative + GlobalText(kTxtNotAssociated);
    } else if (isThisProgram(current)) {
        caption += kPositive + GlobalText(kTxtAssociated);
        associated = true;
    } else {
        // The other program's path goes on its own line below the status.
        caption += kNegative + GlobalText(kTxtAssociatedWithAnotherProgram) + kLineBreak + " \t" +
                   current;
    }
    // The pressed button disappears: the keyboard focus moves to the row's other one.
    const bool hadFocus = row.AssociateButton->hasFocus() || row.DeleteButton->hasFocus();
    row.AssociateButton->setVisible(!associated);
    row.DeleteButton->setVisible(associated);
    if (hadFocus)
        (associated ? row.DeleteButton : row.AssociateButton)->setFocus();
    // The caption is set before fitWidth, which measures the new cells.
    row.StatusLabel->SetCaption(caption);
    fitWidth(row.StatusLabel);
}

void TSystemIntegrationFileAssociationsDialog::AssociateButtonClick(QObject *Sender)
{
    auto *sender = qobject_cast<QPushButton *>(Sender);
    if (!sender)
        return;
    // A missing property reads as 0, which decodes to ~0 = -1 and is rejected below.
    const int32_t tag = sender->property(kTagProperty).toInt();
    // Example: tag 3 gives row 2 to associate; tag -3 gives ~(-3) = 2 to delete.
    const int32_t index = tag < 1 ? ~tag : tag - 1;
    if (index < 0 || static_cast<size_t>(index) >= m_rows.size())
        return;
    // The reference stays valid, because nothing below adds or removes rows.
    const TSystemIntegrationFileAssociationsRec &row = m_rows[static_cast<size_t>(index)];
    const std::string extension = upperExtension(row.Extension);
    if (tag < 1) {
        // Unregistered with the caller's spelling of the extension; the upper-case form is only
        // for messages.
        const bool ok = UnregisterFileAssociation(m_system, row.Extension, true);
        // Refreshed before the message, so the row already shows the outcome while the modal box
        // is open.
        RefreshFileAssociationRow(index);
        report(this, ok, GlobalText(ok ? kTxtTheAssociationHasBeen : kTxtTheAssociationCouldNot));
        return;
    }
    const std::string current = GetAssociatedProgram(m_system, row.Extension);
    // Asks only when another program holds the extension; a free extension, or one already held by
    // this program, is registered without a question.
    if (current != kNulText && !isThisProgram(current)) {
        const std::string question =
            ReplaceAll(GlobalText(kTxtEXTFilesAreCurrently) + "\n\n" + current + "\n\n" +
                           GlobalText(kTxtDoYouWantToDelete),
                       "<EXT>", extension);
        if (!AskYesNo(GlobalText(kTxtWarning), question, GlobalText(kTxtYes), GlobalText(kTxtNo),
                      false))
            return;
    }
    // The file type's description becomes the program name, a blank, and the row's description.
    const bool ok = RegisterFileAssociation(m_system, row.Extension,
                                            m_progName + " " + row.Description, m_programPath,
                                            "%1", "", true);
    RefreshFileAssociationRow(index);
    // <EXT> in the message is replaced by the upper-cased extension.
    report(this, ok,
           ReplaceAll(GlobalText(ok ? kTxtTheFileExtensionEXTHas : kTxtTheFileExtensionEXTCould),
                      "<EXT>", extension));
}

void ExecuteFileAssociationsDialog(TSystemIntegration &ASystem, const std::string &ProgName,
                                   const std::string &ProgramPath,
                                   const TKeyValueArrayObj &Extensions)
{
    if (!EnsureAdminOrRestart(ASystem, "-wait750"))
        return;
    TSystemIntegrationFileAssociationsDialog dialog(ASystem, ProgName, ProgramPath, Extensions);
    dialog.exec();
}

// ---- Send To ----

TSystemIntegrationContextMenuDialog::TSystemIntegrationContextMenuDialog(
    TSystemIntegration &ASystem, const std::string &NameForLanguage, const std::string &ProgName,
    const std::string &ProgNameDE, const std::string &ProgramPath)
    : m_system(ASystem), m_nameForLanguage(NameForLanguage), m_progName(ProgName),
      m_progNameDE(ProgNameDE), m_programPath(ProgramPath)
{
    setWindowTitle(toQString(GlobalText(kTxtContextMenu)));
    auto *layout = new QVBoxLayout(this);
    pa_client = new QWidget(this);
    pa_client->setObjectName(QStringLiteral("pa_client"));
    auto *client = new QVBoxLayout(pa_client);
    client->setContentsMargins(0, 0, 0, 0);
    client->addWidget(heading(pa_client, GlobalText(kTxtSendTo)));
    cl_sendto = new TColumnLabel(pa_client);
    cl_sendto->setObjectName(QStringLiteral("cl_sendto"));
    cl_sendto->SetFormattingEnabled(true);
    cl_sendto->SetCaption(GlobalText(kTxtStatus));
    client->addWidget(cl_sendto);
    pa_sendto_buttons = new QWidget(pa_client);
    pa_sendto_buttons->setObjectName(QStringLiteral("pa_sendto_buttons"));
    auto *bar = new QHBoxLayout(pa_sendto_buttons);
    bar->setContentsMargins(0, 0, 0, 0);
    bt_sendto_add = button(pa_sendto_buttons, "bt_sendto_add", kTxtAdd);
    bt_sendto_remove = button(pa_sendto_buttons, "bt_sendto_remove", kTxtRemove);
    bar->addWidget(bt_sendto_add);
    bar->addWidget(bt_sendto_remove);
    bar->addStretch();
    client->addWidget(pa_sendto_buttons);
    layout->addWidget(pa_client);
    // No separate bottom bar: pa_bottom names the Send To button bar.
    pa_bottom = pa_sendto_buttons;
    connect(bt_sendto_add, &QPushButton::clicked, this,
            &TSystemIntegrationContextMenuDialog::ButtonSendToMenuAddClick);
    connect(bt_sendto_remove, &QPushButton::clicked, this,
            &TSystemIntegrationContextMenuDialog::ButtonSendToMenuRemoveClick);
    applyCommonFormSettings(*this, pa_client, 400);
    // Called last, once both buttons exist, since it enables one of them.
    RefreshStatusInGUI();
}

void TSystemIntegrationContextMenuDialog::RefreshStatusInGUI()
{
    // Both names are checked, the second only when it differs, so a shortcut under either name
    // counts as active.
    const bool active = ShortcutExists(m_system, m_progName, slSendTo, "") ||
                        (m_progNameDE != m_progName &&
                         ShortcutExists(m_system, m_progNameDE, slSendTo, ""));
    cl_sendto->SetCaption(GlobalText(kTxtStatus) + ": \t" +
                          (active ? kPositive + GlobalText(kTxtActive)
                                  : kNegative + GlobalText(kTxtInactive)));
    fitWidth(cl_sendto);
    // The button that was pressed turns off: the keyboard focus moves to the other one.
    const bool hadFocus = bt_sendto_add->hasFocus() || bt_sendto_remove->hasFocus();
    // Exactly one button is enabled, matching the state just read.
    bt_sendto_add->setEnabled(!active);
    bt_sendto_remove->setEnabled(active);
    if (hadFocus)
        (active ? bt_sendto_remove : bt_sendto_add)->setFocus();
}

void TSystemIntegrationContextMenuDialog::ButtonSendToMenuAddClick()
{
    // The shortcut is named NameForLanguage; the result is not used, and the status refresh below
    // shows what the system now holds.
    CreateShortcut(m_system, m_programPath, "", m_nameForLanguage, slSendTo, "", "");
    RefreshStatusInGUI();
}

void TSystemIntegrationContextMenuDialog::ButtonSendToMenuRemoveClick()
{
    // Both names are removed, the second only when it differs from the first.
    RemoveShortcut(m_system, m_progName, slSendTo, "");
    if (m_progNameDE != m_progName)
        RemoveShortcut(m_system, m_progNameDE, slSendTo, "");
    RefreshStatusInGUI();
}

void ExecuteContextMenuDialog(TSystemIntegration &ASystem, const std::string &NameForLanguage,
                              const std::string &ProgName, const std::string &ProgNameDE,
                              const std::string &ProgramPath)
{
    // No EnsureAdminOrRestart call comes before this dialog, unlike the other two Execute
    // functions.
    TSystemIntegrationContextMenuDialog dialog(ASystem, NameForLanguage, ProgName, ProgNameDE,
                                               ProgramPath);
    dialog.exec();
}

} // namespace zarnic
