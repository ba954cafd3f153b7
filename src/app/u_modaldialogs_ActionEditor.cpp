/*
 * Turns the action editor's controls into an action's type and parameter string. The type box, the
 * nine source choices, the two text choices, the fields, the option controls, the note and the
 * printer box are built once in the constructor; LayoutForActionType then decides which of them
 * show for the chosen type. Values() reads the controls back, and ComposeActionParam joins them
 * with " > " into the form the engine's CheckActionSyntax judges on Save. The printer list can
 * arrive after the dialog opens. showPrinters keeps the current selection across that refill.
 */
#include "app/u_modaldialogs.h"

#include "app/PrinterNames.h"
#include "app/u_modaldialogs_Internal.h"
#include "controls/ComboBoxSpr.h"
#include "controls/WindowPlacement.h"
#include "controls/HTMLPanel.h"
#include "controls/MultiLineButtons.h"
#include "controls/PaddingButton.h"
#include "controls/RawPanel.h"
#include "engine/QRLHotKeyActions.h"
#include "framework/QRLRunTimeDialogs.h"
#include "lang/SprResGlobal.h"
#include "platform/QtText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarnic {

using QRLHotKeyActions::THotKeyActionRec;
using QRLHotKeyActions::THotKeyActionsObj;
using enum QRLHotKeyActions::THotKeyActionType;

namespace {

// Joins the parts of a composed parameter, e.g. list, separator, target.
const char *const kSeparator = " > ";
// String id of the default-printer entry, and also the stored printer value when none is named.
const char *const kDefaultPrinter = "%DEFAULT_PRINTER%";

// Returns the other field's text when the other choice is checked, and the choice's placeholder
// when the choice is among those the type offers. Otherwise it returns an empty part, which covers
// no choice (-1) and a choice the type does not offer.
std::string choicePart(const TActionEditorValues &values, std::initializer_list<int32_t> offered,
                       const std::string &other)
{
    if (values.Choice == chOtherFileOrDir)
        return other;
    for (int32_t choice : offered)
        if (choice == values.Choice)
            return dialogs::choicePlaceholder(choice);
    return {};
}

std::string lineBreaksReplaced(const std::string &text, const char *by)
{
    // Only CR LF pairs are replaced; a lone LF or CR stays as it is.
    return ReplaceAll(text, "\r\n", by);
}

// One exclusive group per set of choices: Tab stops at its checked choice and the arrow keys
// move to (and check) the others. Qt's automatic groups would take the text choices, which sit
// in a panel of their own, into the group of the others and leave neither reachable.
void groupChoices(QObject *owner, std::initializer_list<QAbstractButton *> buttons)
{
    // Owned by the dialog, so the group lives as long as the buttons.
    auto *group = new QButtonGroup(owner);
    for (QAbstractButton *button : buttons)
        group->addButton(button);
    // Only the checked button keeps TabFocus; the others can still take focus by click or by arrow
    // key.
    const auto tabStopOn = [group](const QAbstractButton *checked) {
        for (QAbstractButton *button : group->buttons())
            button->setFocusPolicy(button == checked
                                       ? Qt::StrongFocus
                                       : Qt::FocusPolicy(Qt::StrongFocus & ~Qt::TabFocus));
    };
    // Moves the tab stop whenever a button becomes checked; unchecking needs nothing, since
    // another button is checked at the same time.
    QObject::connect(group, &QButtonGroup::buttonToggled, group,
                     [tabStopOn](QAbstractButton *button, bool checked) {
                         if (checked)
                             tabStopOn(button);
                     });
    // With nothing checked yet (as for the text choices at first), the focus policies stay as they
    // were until the first toggle.
    if (group->checkedButton() != nullptr)
        tabStopOn(group->checkedButton());
}

} // namespace

// Splits on CR or LF alone, so a CR LF pair yields an empty line between its two halves, which is
// dropped. Example: "a\r\n b \r\n" gives "a|b". Empty input runs the loop once and gives "".
std::string ActionEditorFileList(const std::string &Files)
{
    std::string list;
    size_t start = 0;
    // The <= lets the text after the last break (or the whole text without one) be read as a final
    // line.
    while (start <= Files.size()) {
        size_t end = Files.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = Files.size();
        const std::string line =
            TrimControlAndSpace(std::string_view(Files).substr(start, end - start));
        if (!line.empty())
            list += (list.empty() ? "" : "|") + line;
        start = end + 1;
    }
    return list;
}

// Which field the "other file or folder" choice stands for. The source list serves the types
// acting on given files, the second field serves the types whose choice is a target folder, and
// the first field serves rename and the two create types.
int32_t ActionEditorOtherField(int32_t ActionType)
{
    switch (ActionType) {
    case atOpenFileOrDir:
    case atDeleteFileOrDir:
    case atPrint:
    case atOpenDirContent:
    case atDeleteDirContent:
    case atClipboardCopyFileOrDir:
    case atClipboardMoveFileOrDir:
    case atClipboardCopyDirContent:
    case atClipboardMoveDirContent:
        return fdFiles;
    case atCopyFileOrDir:
    case atMoveFileOrDir:
    case atCopyDirContent:
    case atMoveDirContent:
    case atDownloadURL:
        return fdParam2;
    case atRenameFileOrDir:
    case atCreateDir:
    case atCreateTextFile:
        return fdParam1;
    default:
        return fdNone;
    }
}

// Fields are trimmed and the list is normalized before the switch; the printer and the memo of the
// text types are used as they are. Example: Copy with Files "a\r\nb" and the target-folder choice
// gives "a|b > %TARGETDIR%".
std::string ComposeActionParam(int32_t ActionType, const TActionEditorValues &Values, bool &Known)
{
    // Set first, so only the default case reports an unknown type.
    Known = true;
    const std::string list = ActionEditorFileList(Values.Files);
    const std::string param1 = TrimControlAndSpace(Values.Param1);
    const std::string param2 = TrimControlAndSpace(Values.Param2);
    switch (ActionType) {
    case atOpenFileOrDir:
    case atDeleteFileOrDir:
        return choicePart(Values,
                          {chLastFile, chLastDir, chDirOfLastFile, chForeLastFile, chForeLastDir,
                           chTargetDirFiles, chTargetDirDirs},
                          list);
    case atCopyFileOrDir:
    case atMoveFileOrDir:
    case atCopyDirContent:
    case atMoveDirContent:
    case atDownloadURL:
        // The source is always the list; the choice picks only the target part.
        return list + kSeparator +
               choicePart(Values, {chTargetDir, chLastDir, chDirOfLastFile, chForeLastDir}, param2);
    case atRenameFileOrDir:
        return choicePart(Values, {chLastFile, chLastDir, chDirOfLastFile}, param1) + kSeparator +
               param2;
    case atPrint:
        return choicePart(Values,
                          {chLastFile, chLastDir, chDirOfLastFile, chForeLastFile, chForeLastDir,
                           chTargetDirFiles},
                          list) +
               kSeparator + Values.Printer;
    case atOpenDirContent:
    case atDeleteDirContent:
        return choicePart(Values, {chLastDir, chDirOfLastFile, chForeLastDir}, list);
    case atCreateDir:
        return choicePart(Values, {chTargetDir, chLastDir, chForeLastDir, chDirOfLastFile},
                          param1) +
               kSeparator + param2;
    case atCreateTextFile: {
        std::string text;
        // The clipboard choice wins over "this text"; with neither checked the text part is empty
        // but the two separators remain.
        if (Values.ClipboardText)
            text = "%CLIPBOARDTEXT%";
        else if (Values.ThisText)
            text = Values.Memo;
        return choicePart(Values, {chTargetDir, chLastDir, chDirOfLastFile}, param1) + kSeparator +
               param2 + kSeparator + text;
    }
    case atClipboardCopyFileOrDir:
    case atClipboardMoveFileOrDir:
        return choicePart(
            Values, {chLastFile, chLastDir, chDirOfLastFile, chTargetDirFiles, chTargetDirDirs},
            list);
    case atClipboardCopyDirContent:
    case atClipboardMoveDirContent:
        return choicePart(Values, {chLastDir, chDirOfLastFile}, list);
    case atClipboardText:
    case atInsertText:
        return Values.Memo;
    // Paste takes no parameter.
    case atClipboardPaste:
        return {};
    case atOpenURL:
    case atWait:
        return param1;
    case atRunProgram:
        // No separator is added when there are no arguments. Example: "prog" and "" give "prog";
        // "prog" and "-x" give "prog > -x".
        return param2.empty() ? param1 : param1 + kSeparator + param2;
    case atSimulateKeyboard:
        // Each line of the memo becomes one "|"-separated part; mouse steps are joined by spaces
        // instead.
        return lineBreaksReplaced(TrimControlAndSpace(Values.Memo), "|");
    case atSimulateMouse:
        return lineBreaksReplaced(TrimControlAndSpace(Values.Memo), " ");
    default:
        Known = false;
        return {};
    }
}

namespace dialogs {

// The other choice has an empty placeholder, as does any index outside 0 to chCount-1, so
// choicePart never gets text for it from here.
std::string choicePlaceholder(int32_t choice)
{
    static const char *const parts[chCount] = {
        "%LASTFILE%",        "%LASTDIR%",        "%DIROFLASTFILE%",
        "%FORELASTFILE%",    "%FORELASTDIR%",    "%TARGETDIR%",
        "%TARGETDIR_FILES%", "%TARGETDIR_DIRS%", ""};
    return choice >= 0 && choice < chCount ? parts[choice] : "";
}

} // namespace dialogs

// ---- The dialog ----

TActionEditorDialog::TActionEditorDialog(THotKeyActionsObj &Engine, int32_t HotKeyID,
                                         int32_t ActionListID, int32_t ActionID, int32_t Language,
                                         TPrinterNames *PrinterNames, bool ShowDescriptions,
                                         QWidget *Parent)
    : QDialog(Parent), m_engine(Engine), m_hotKeyID(HotKeyID), m_actionListID(ActionListID),
      m_actionID(ActionID), m_language(Language), m_initialType(atOpenFileOrDir)
{
    // Set up before the size calls, which then override its fixed size for this editor.
    SetupDialogForm(this);
    // Unlike the other editors this one can be resized (still only with the close box).
    setMinimumSize(250, 350);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(600, 550);
    setAcceptDrops(true);

    bool active = true;
    // An ID that does not name an existing action is handled like -1. The dialog opens as a new
    // action of the first type with no parameter, active.
    if (ActionID != -1 && Engine.IsValidActionListIndex(HotKeyID, ActionListID) && ActionID >= 0 &&
        ActionID < Engine.ActionCount(HotKeyID, ActionListID)) {
        const THotKeyActionRec &action = Engine.HotKeys[static_cast<size_t>(HotKeyID)]
                                             .ActionLists[static_cast<size_t>(ActionListID)]
                                             .Actions[static_cast<size_t>(ActionID)];
        setWindowTitle(toQString(GlobalText(kTxtEditAction)));
        m_initialType = action.ActionType;
        m_initialParam = action.Param;
        active = action.Active;
    } else {
        setWindowTitle(toQString(GlobalText(kTxtNewAction)));
    }

    // Panels are made top, client, then bottom (in buildSaveCancel), matching their stacking.
    buildTop();
    int32_t counter = 0;
    pa_client = CreatePanel(this, this, false);
    buildChoices();
    buildFields();
    // The options, note and printer controls share this counter. The choices, fields and button
    // rows each count from zero in their own builders, yet they all append to pa_client in the
    // order they are made.
    la_options = CreateLabel(this, pa_client, GlobalText(kTxtOptions), counter, true);
    cb_actionactive = CreateCheckBox(this, pa_client, GlobalText(kTxtActive), counter, active);
    cb_fileexists = CreateComboBoxSpr(this, pa_client, counter);
    cb_fileexists->setAccessibleName(toQString(GlobalText(kTxtOptions)));
    la_note_head = CreateLabel(this, pa_client, std::string(), counter, true);
    hp_note = CreateHTMLPanel(this, pa_client, std::string(), counter);
    buildButtonRows();
    // Must follow buildButtonRows, which creates the two text choices.
    groupChoices(this, {rb_lastfile, rb_targetdir, rb_lastdir, rb_diroflastfile, rb_forelastfile,
                        rb_forelastdir, rb_targetdir_files, rb_targetdir_dirs, rb_otherfileordir});
    groupChoices(this, {rb_clipboardtext, rb_thistext});
    la_printer = CreateLabel(this, pa_client, GlobalText(kTxtPrinter), counter, true);
    cb_printer = CreateComboBoxSpr(this, pa_client, counter);
    la_printer->setBuddy(cb_printer);

    // The Save handler checks the syntax before closing with OK.
    pa_bottom = dialogs::buildSaveCancel(this, bt_save, bt_cancel, [this] { saveClicked(); });

    // Printers are filled before the pickers are connected; the type box is already wired to
    // ActionComboBoxChangeProc from buildTop.
    fillTypes(ShowDescriptions);
    fillPrinters(PrinterNames);
    connectPickers();
    cb_action->setFocus();
}

void TActionEditorDialog::buildTop()
{
    int32_t counter = 0;
    pa_top = CreatePanel(this, this, false);
    QLabel *heading = CreateLabel(this, pa_top, GlobalText(kTxtAction), counter, true);
    cb_action = CreateComboBoxSpr(this, pa_top, counter);
    heading->setBuddy(cb_action);
    // Every selection change relays out the dialog for the new type with an empty parameter.
    cb_action->OnSelectionChange = [this](QObject *Sender, const std::string &StrID,
                                          int32_t IntID) {
        ActionComboBoxChangeProc(Sender, StrID, IntID);
    };
    la_action_desc_top = CreateLabel(this, pa_top, std::string(), counter, false);
}

void TActionEditorDialog::buildChoices()
{
    int32_t counter = 0;
    const auto add = [&](int32_t text, bool checked) {
        return CreateRadioButton(this, pa_client, GlobalText(text), counter, checked);
    };
    // rb_lastfile starts checked, so the first group has a tab stop from the start.
    rb_lastfile = add(1046, true);
    rb_targetdir = add(283, false);
    rb_lastdir = add(1047, false);
    rb_diroflastfile = add(1052, false);
    rb_forelastfile = add(1048, false);
    rb_forelastdir = add(1049, false);
    rb_targetdir_files = add(1050, false);
    rb_targetdir_dirs = add(1051, false);
    rb_otherfileordir = add(1053, false);
}

void TActionEditorDialog::buildFields()
{
    int32_t counter = 0;
    la_action_head_1 = CreateLabel(this, pa_client, std::string(), counter, true);
    la_action_head_2 = CreateLabel(this, pa_client, std::string(), counter, true);
    la_action_head_3 = CreateLabel(this, pa_client, std::string(), counter, true);
    la_action_desc_1 = CreateLabel(this, pa_client, std::string(), counter, false);
    la_action_desc_2 = CreateLabel(this, pa_client, std::string(), counter, false);
    ed_param1 = CreateEdit(this, pa_client, std::string(), counter);
    ed_param2 = CreateEdit(this, pa_client, std::string(), counter);
    m_param = CreateMemo(this, pa_client, std::string(), counter);
    m_files = CreateMemo(this, pa_client, std::string(), counter);
    // The list gives up height on a small screen, down to a few lines.
    m_files->setMaximumHeight(125);
    // At least three text lines plus both frames and 8 pixels. Example: line spacing 16 and frame
    // 1 give 58.
    m_files->setMinimumHeight(3 * m_files->fontMetrics().lineSpacing() +
                              2 * m_files->frameWidth() + 8);
    m_files->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_files->setLineWrapMode(QPlainTextEdit::NoWrap);
}

void TActionEditorDialog::buildButtonRows()
{
    int32_t counter = 0;
    pa_texts = CreateSubPanel(this, pa_client, counter);
    int32_t inner = 0;
    rb_clipboardtext = CreateRadioButton(this, pa_texts, GlobalText(1070), inner, false);
    rb_thistext = CreateRadioButton(this, pa_texts, GlobalText(1071) + ":", inner, false);

    pa_filedirselect1 = CreateSubPanel(this, pa_client, counter);
    pa_filedirselect2 = CreateSubPanel(this, pa_client, counter);
    for (int row = 1; row <= 2; ++row) {
        TRawPanel *panel = row == 1 ? pa_filedirselect1 : pa_filedirselect2;
        TPaddingButton *buttons[5];
        // The same five captions in both rows; the row index decides which field the buttons
        // serve.
        const int32_t texts[5] = {538, 539, 540, 541, 542};
        for (int32_t position = 0; position < 5; ++position)
            buttons[position] =
                CreatePaddingButton(this, panel, GlobalText(texts[position]), position);
        (row == 1 ? bt_fileselect1 : bt_fileselect2) = buttons[0];
        (row == 1 ? bt_dirselect1 : bt_dirselect2) = buttons[1];
        (row == 1 ? bt_addfiles1 : bt_addfiles2) = buttons[2];
        (row == 1 ? bt_addfolders1 : bt_addfolders2) = buttons[3];
        (row == 1 ? bt_searchfolders1 : bt_searchfolders2) = buttons[4];
    }
}

void TActionEditorDialog::fillTypes(bool showDescriptions)
{
    cb_action->Clear();
    for (const auto &entry : m_engine.GetActionDescriptions())
        cb_action->AddItemText(showDescriptions ? entry.Description : entry.Name, entry.Name,
                               entry.ID);
    // Selects the stored type of the action, or Open for a new one.
    cb_action->SetSelectedIntId(m_initialType);
}

void TActionEditorDialog::fillPrinters(TPrinterNames *printerNames)
{
    TStrArray names;
    // With no source, or names already held, the list is final at once. A null source shows only
    // the default printer.
    if (!printerNames || printerNames->Kept(names))
        return showPrinters(names, true);
    // Until the answer comes, only the default entry shows, marked as not yet known.
    showPrinters({}, false);
    // The editor opens at once; the names follow when the print system gives them.
    printerNames->Request(this, [this](const TStrArray &answered, bool known) {
        // An answer without names leaves the list in its unknown state, so a stored printer keeps
        // showing without the missing mark.
        if (known)
            showPrinters(answered, true);
    });
}

void TActionEditorDialog::showPrinters(const TStrArray &names, bool known)
{
    // Read before Clear so the user's choice, or the stored printer, survives the refill; an empty
    // box falls back to the default printer.
    const std::string chosen =
        cb_printer->currentIndex() < 0 ? std::string(kDefaultPrinter) : cb_printer->SelectedStrId();
    m_printersKnown = known;
    cb_printer->Clear();
    cb_printer->AddItemText(GlobalText(kTxtDefaultPrinter), kDefaultPrinter, 0);
    for (const std::string &name : names)
        cb_printer->AddItemText(name, name, 0);
    selectPrinter(chosen);
}

void TActionEditorDialog::selectPrinter(const std::string &printer)
{
    // A printer that is not installed stays the action's printer; it is shown as missing
    // rather than replaced by the default printer, once the installed ones are known.
    if (cb_printer->IndexOfStrId(printer) < 0 && !printer.empty())
        cb_printer->AddItemText(m_printersKnown ? printer + " - " + GlobalText(1045) : printer,
                                printer, 0);
    // An empty printer id adds no entry.
    cb_printer->SetSelectedStrId(printer);
}

int32_t TActionEditorDialog::ActionType() const
{
    // -1 when no type is selected; ComposeActionParam treats that as unknown.
    return cb_action->currentIndex() < 0 ? -1 : cb_action->SelectedIntId();
}

TActionEditorValues TActionEditorDialog::Values() const
{
    // Without this comparison, a field merely shown and not edited would come back with the
    // control's line breaks in place of the stored ones.
    TActionEditorValues values = fieldValues();
    // A field left as it was filled keeps the bytes it was filled with.
    for (std::string TActionEditorValues::*field :
         {&TActionEditorValues::Files, &TActionEditorValues::Memo, &TActionEditorValues::Param1,
          &TActionEditorValues::Param2})
        if (values.*field == m_shownTexts.*field)
            values.*field = m_shownValues.*field;
    return values;
}

TActionEditorValues TActionEditorDialog::fieldValues() const
{
    TActionEditorValues values;
    // Scans every choice, so if more than one reads as checked, the highest index is the one kept.
    for (int32_t choice = 0; choice < chCount; ++choice)
        if (choiceButton(choice)->isChecked())
            values.Choice = choice;
    // The memos hold LF; the parameter and the files keep CR LF.
    values.Files = ReplaceAll(fromQString(m_files->toPlainText()), "\n", "\r\n");
    values.Memo = ReplaceAll(fromQString(m_param->toPlainText()), "\n", "\r\n");
    values.Param1 = fromQString(ed_param1->text());
    values.Param2 = fromQString(ed_param2->text());
    values.ClipboardText = rb_clipboardtext->isChecked();
    values.ThisText = rb_thistext->isChecked();
    values.Printer = cb_printer->currentIndex() < 0 ? std::string() : cb_printer->SelectedStrId();
    return values;
}

std::string TActionEditorDialog::ActionParam() const
{
    // An unknown type still returns the empty parameter after the note. Example: no type selected
    // shows "ERROR MD101--1".
    bool known = true;
    const int32_t type = ActionType();
    std::string param = ComposeActionParam(type, Values(), known);
    if (!known)
        showStringBox("ERROR MD101-" + std::to_string(type));
    return param;
}

bool TActionEditorDialog::ActionActive() const
{
    return cb_actionactive->isChecked();
}

int32_t TActionEditorDialog::ActionFileFolderExists() const
{
    // 0 when the box holds no selection.
    return cb_fileexists->currentIndex() < 0 ? 0 : cb_fileexists->SelectedIntId();
}

void TActionEditorDialog::SetActionFileFolderExists(int32_t Value)
{
    // Only recorded here; the box itself is not changed by this call.
    m_fileExistsMode = Value;
}

void TActionEditorDialog::SetShellOpen(TShellOpen *ShellOpen)
{
    hp_note->SetShellOpen(ShellOpen);
}

void TActionEditorDialog::FormShowProc()
{
    // Lays out with the stored type and parameter so the fields show the action's values.
    LayoutForActionType(m_initialType, m_initialParam);
    fitToContent();
}

void TActionEditorDialog::ActionComboBoxChangeProc(QObject *, const std::string &,
                                                   int32_t AElementIntID)
{
    // The old parameter belongs to the previous type, so it is not split for the new one.
    LayoutForActionType(AElementIntID, std::string());
}

void TActionEditorDialog::fitToContent()
{
    // The bottom panel is counted twice, plus 10 pixels. Example: 60 + 400 + 2×40 + 10 = 550. Only
    // the height changes; the width the user set stays.
    const int wanted = dialogs::contentHeight(pa_top, width()) +
                       dialogs::contentHeight(pa_client, width()) +
                       2 * dialogs::contentHeight(pa_bottom, width()) + 10;
    resize(width(), wanted);
    FitWindowToWorkArea(this);
}

void TActionEditorDialog::reject()
{
    // Esc and the close box give mrCancel, not the mrAbort of the Cancel button.
    done(mrCancel);
}

void TActionEditorDialog::showEvent(QShowEvent *Event)
{
    QDialog::showEvent(Event);
    // Shown once; a dialog hidden and shown again keeps what the user entered.
    if (!m_laidOut)
        FormShowProc();
    m_laidOut = true;
}

void TActionEditorDialog::showStringBox(const std::string &text) const
{
    // A test hook takes the note when set; otherwise the run-time string box shows it.
    if (stringBox)
        stringBox(text);
    else
        ShowStringBox(text);
}

void TActionEditorDialog::saveClicked()
{
    // ActionParam runs first and may show its own note for an unknown type; the engine then judges
    // that type and parameter.
    if (m_engine.CheckActionSyntax(ActionType(), ActionParam())) {
        done(mrOK);
        return;
    }
    // On a failed check the dialog stays open with the values unchanged.
    dialogs::showErrorBox(errorBox, this, GlobalText(kTxtError), GlobalText(1088));
}

TRadioButtonML *TActionEditorDialog::choiceButton(int32_t choice) const
{
    switch (choice) {
    case chLastFile:
        return rb_lastfile;
    case chLastDir:
        return rb_lastdir;
    case chDirOfLastFile:
        return rb_diroflastfile;
    case chForeLastFile:
        return rb_forelastfile;
    case chForeLastDir:
        return rb_forelastdir;
    case chTargetDir:
        return rb_targetdir;
    case chTargetDirFiles:
        return rb_targetdir_files;
    case chTargetDirDirs:
        return rb_targetdir_dirs;
    // chOtherFileOrDir and any value outside the enum both map to the other choice, so the caller
    // never gets null.
    default:
        return rb_otherfileordir;
    }
}

} // namespace zarnic
