#pragma once

#include "base/QRLBasic.h"

#include <cstdint>
#include <functional>
#include <string>

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDragEnterEvent;
class QDropEvent;
class QKeyEvent;
class QMimeData;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace zarnic {

class TComboBoxSpr;
class TDirSelectDialogSpr;
class TKeyboardLayout;
class TPaddingButton;
class TPrinterNames;
class TRadioButtonML;
class TRawPanel;
class THTMLPanel;
class TShellOpen;
namespace QRLHotKeyActions {
class THotKeyActionsObj;
}

// ---- Control builders ----
// The stacking builders append to the container's vertical layout (made on first use), so
// controls stand in the order they were made; Counter counts them as the form's positions do.

TRawPanel *CreatePanel(QWidget *Owner, QWidget *Parent, bool AtBottom);
TRawPanel *CreateSubPanel(QWidget *Owner, QWidget *Parent, int32_t &Counter);
QPushButton *CreateButton(QWidget *Owner, QWidget *Parent, const std::string &Caption,
                          int32_t ModalResult, int32_t &Counter);
TPaddingButton *CreatePaddingButton(QWidget *Owner, QWidget *Parent, const std::string &Caption,
                                    int32_t Position);
QLineEdit *CreateEdit(QWidget *Owner, QWidget *Parent, const std::string &Text, int32_t &Counter);
QLabel *CreateLabel(QWidget *Owner, QWidget *Parent, const std::string &Caption, int32_t &Counter,
                    bool IsHeading);
QCheckBox *CreateCheckBox(QWidget *Owner, QWidget *Parent, const std::string &Caption,
                          int32_t &Counter, bool Checked);
TRadioButtonML *CreateRadioButton(QWidget *Owner, QWidget *Parent, const std::string &Caption,
                                  int32_t &Counter, bool Checked);
QComboBox *CreateComboBox(QWidget *Owner, QWidget *Parent, int32_t &Counter);
TComboBoxSpr *CreateComboBoxSpr(QWidget *Owner, QWidget *Parent, int32_t &Counter);
QPlainTextEdit *CreateMemo(QWidget *Owner, QWidget *Parent, const std::string &Text,
                           int32_t &Counter);
THTMLPanel *CreateHTMLPanel(QWidget *Owner, QWidget *Parent, const std::string &Markup,
                            int32_t &Counter);

void SetupDialogForm(QDialog *Form);

// The platform's abort result, which the editors' Cancel buttons give.
inline constexpr int32_t mrAbort = 3;

// Where the editors' error boxes go: a modal box with the error icon and one OK button,
// unless a test replaces it.
using TEditorErrorBox =
    std::function<void(QWidget *Parent, const std::string &Caption, const std::string &Text)>;

// ---- HotKey editor ----

// What the HotKey editor's Save objects to: the texts of the messages in order, empty when the
// values may be saved. HotKeyID -1 stands for a new HotKey.
TStrArray HotKeyEditorMessages(const QRLHotKeyActions::THotKeyActionsObj &Engine, int32_t HotKeyID,
                               const std::string &Name, int32_t VKMod, int32_t VKKey);
// The storage folder a new HotKey goes to; ProgramFolder when the engine lists none.
std::string HotKeyEditorStorageLocation(const QRLHotKeyActions::THotKeyActionsObj &Engine,
                                        int32_t HotKeyID, int32_t SelectedIndex,
                                        const std::string &ProgramFolder);
// The virtual key of a key press with Qt's key code (and keypad flag), as the key list names
// it; 0 for modifier keys and keys the list does not hold.
int32_t VirtualKeyOfQtKey(const TKeyboardLayout &Layout, int QtKey, bool Keypad);

class THotKeyEditorDialog final : public QDialog
{
    Q_OBJECT
public:
    // The engine must outlive the dialog. Language picks the key and modifier texts.
    THotKeyEditorDialog(QRLHotKeyActions::THotKeyActionsObj &Engine, int32_t HotKeyID,
                        int32_t Language, QWidget *Parent = nullptr);
    ~THotKeyEditorDialog() override;

    int32_t HotKeyID() const { return m_hotKeyID; }
    std::string HotKeyName() const;
    int32_t HotKeyVKMod() const;
    int32_t HotKeyVKKey() const;
    int32_t HotKeyType() const;
    bool HotKeyActive() const;
    std::string HotKeyStorageLocation() const;

    void FormShowProc();

    QLineEdit *ed_name = nullptr;
    QComboBox *cb_hotkey_mod = nullptr;
    QComboBox *cb_hotkey_vkey = nullptr;
    QCheckBox *cb_hotkeyactive = nullptr;
    QComboBox *cb_storagelocation = nullptr;
    TRadioButtonML *rb_type_one = nullptr;
    TRadioButtonML *rb_type_multiple = nullptr;
    TRadioButtonML *rb_type_multiple_sf = nullptr;
    TRawPanel *pa_client = nullptr;
    TRawPanel *pa_bottom = nullptr;
    QPushButton *bt_save = nullptr;
    QPushButton *bt_cancel = nullptr;

    TEditorErrorBox errorBox;
    // Where a new HotKey goes when the engine lists no storage location.
    std::string ProgramFolder;

    // Esc and the close box give the platform's cancel result.
    void reject() override;

protected:
    void showEvent(QShowEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void buildKeyBoxes(TRawPanel *keys, int32_t modifiers, int32_t key);
    void saveClicked();
    bool recordKeyPress(QKeyEvent *Event);
    bool recordCombination(int32_t modifiers, int32_t key);

    QRLHotKeyActions::THotKeyActionsObj &m_engine;
    int32_t m_hotKeyID;
    std::string m_shownName; // the name the edit was filled with
    int32_t m_language;
};

// ---- Action-list editor ----

class TActionListEditorDialog final : public QDialog
{
    Q_OBJECT
public:
    // HotKeyID must name a HotKey of the engine; ActionListID -1 stands for a new list.
    TActionListEditorDialog(QRLHotKeyActions::THotKeyActionsObj &Engine, int32_t HotKeyID,
                            int32_t ActionListID, QWidget *Parent = nullptr);

    int32_t HotKeyID() const { return m_hotKeyID; }
    int32_t ActionListID() const { return m_actionListID; }
    std::string ActionListName() const;
    bool ActionListActive() const;

    void FormShowProc();

    QLineEdit *ed_name = nullptr;
    QCheckBox *cb_actionlistactive = nullptr;
    TRawPanel *pa_client = nullptr;
    TRawPanel *pa_bottom = nullptr;
    QPushButton *bt_save = nullptr;
    QPushButton *bt_cancel = nullptr;

    TEditorErrorBox errorBox;

    void reject() override;

protected:
    void showEvent(QShowEvent *Event) override;

private:
    void saveClicked();

    int32_t m_hotKeyID;
    std::string m_shownName; // the name the edit was filled with
    int32_t m_actionListID;
};

// ---- Action editor ----

// The values of the action editor's parameter controls, as the parameter is composed from them
// and split into them. Choice is the checked one of the nine choices, -1 for none.
struct TActionEditorValues
{
    int32_t Choice = -1;
    std::string Files;  // the list, lines joined by CR LF
    std::string Param1; // first field
    std::string Param2; // second field
    std::string Memo;   // free text, lines joined by CR LF
    bool ClipboardText = false;
    bool ThisText = false;
    std::string Printer; // string id of the printer
};

// The nine choices; the other choice stands for the type's other field.
enum TActionEditorChoice : int32_t {
    chLastFile,
    chLastDir,
    chDirOfLastFile,
    chForeLastFile,
    chForeLastDir,
    chTargetDir,
    chTargetDirFiles,
    chTargetDirDirs,
    chOtherFileOrDir,
    chCount
};

// The fields a choice, a picker button or a drop fills.
enum TActionEditorField : int32_t { fdNone, fdParam1, fdParam2, fdFiles, fdMemo };

// The list part of a file list: lines trimmed, empty ones dropped, joined by "|".
std::string ActionEditorFileList(const std::string &Files);
// The parameter of the type from the values; Known is false (and the result empty) for a type
// without a composition.
std::string ComposeActionParam(int32_t ActionType, const TActionEditorValues &Values, bool &Known);
// The values a stored parameter shows as; a parameter without the type's shape gives the
// type's defaults. Printers are the string ids the printer box holds.
TActionEditorValues SplitActionParam(int32_t ActionType, const std::string &Param);
// Whether the type has a layout (1 to 22 and 24 to 26).
bool ActionTypeHasLayout(int32_t ActionType);
// The type's note: the hints its flags ask for and, for some types, the help page's address.
std::string ActionEditorNote(int32_t ActionType, int32_t Language);
// The field behind the type's other choice: first or second field, the list, or none.
int32_t ActionEditorOtherField(int32_t ActionType);
// The folder part of a path: up to its last "/", keeping the "/" of the root; "" without one.
std::string ActionEditorFolderPart(const std::string &Path);
// Where names dropped beside the fields go: first or second field (first name), the list or
// the text (all names), or nowhere.
int32_t ActionEditorDropField(int32_t ActionType);
// The local files of dragged data (file URLs); other addresses are left out.
TStrArray ActionEditorDroppedFiles(const QMimeData *Data);

class TActionEditorDialog final : public QDialog
{
    Q_OBJECT
public:
    // HotKeyID and ActionListID must name an existing list; ActionID -1 stands for a new
    // action. PrinterNames may be null (only the default printer is offered); it must outlive
    // the dialog. ShowDescriptions
    // captions the types by their descriptions instead of their stored names.
    TActionEditorDialog(QRLHotKeyActions::THotKeyActionsObj &Engine, int32_t HotKeyID,
                        int32_t ActionListID, int32_t ActionID, int32_t Language,
                        TPrinterNames *PrinterNames, bool ShowDescriptions,
                        QWidget *Parent = nullptr);

    int32_t HotKeyID() const { return m_hotKeyID; }
    int32_t ActionListID() const { return m_actionListID; }
    int32_t ActionID() const { return m_actionID; }
    int32_t ActionType() const;
    std::string ActionParam() const;
    bool ActionActive() const;
    int32_t ActionFileFolderExists() const;
    void SetActionFileFolderExists(int32_t Value);
    int32_t Language() const { return m_language; }
    void SetLanguage(int32_t Value) { m_language = Value; }

    void FormShowProc();
    void ActionComboBoxChangeProc(QObject *Sender, const std::string &AElementStrID,
                                  int32_t AElementIntID);
    void LayoutForActionType(int32_t ActionType, const std::string &Param);

    // The values the parameter controls hold now.
    TActionEditorValues Values() const;
    // The markup of the note as last laid out.
    const std::string &NoteMarkup() const { return m_note; }
    // Where the note's web links open; without one they do nothing.
    void SetShellOpen(TShellOpen *ShellOpen);

    // The picker buttons and files dropped from the file manager.
    void SelectFileButtonProc(QObject *Sender);
    void SelectDirButtonProc(QObject *Sender);
    void FormDropFiles(QObject *Sender, const TStrArray &FileNames);
    // The drop on the control that was under the pointer (null: none of the fields).
    void dropFilesOnControl(QWidget *Control, const TStrArray &FileNames);
    // Seams for tests: the open-file dialog (the chosen files, none on cancel) and the folder
    // dialog's Execute.
    std::function<TStrArray(const std::string &InitialDir, bool MultiSelect)> openFileDialog;
    std::function<bool(TDirSelectDialogSpr &Dialog)> execFolderDialog;

    TComboBoxSpr *cb_action = nullptr;
    QCheckBox *cb_actionactive = nullptr;
    TComboBoxSpr *cb_fileexists = nullptr;
    TComboBoxSpr *cb_printer = nullptr;
    QPlainTextEdit *m_param = nullptr;
    QPlainTextEdit *m_files = nullptr;
    QLineEdit *ed_param1 = nullptr;
    QLineEdit *ed_param2 = nullptr;
    TRawPanel *pa_top = nullptr;
    TRawPanel *pa_client = nullptr;
    TRawPanel *pa_bottom = nullptr;
    QLabel *la_action_head_1 = nullptr;
    QLabel *la_action_head_2 = nullptr;
    QLabel *la_action_head_3 = nullptr;
    QLabel *la_options = nullptr;
    QLabel *la_action_desc_top = nullptr;
    QLabel *la_action_desc_1 = nullptr;
    QLabel *la_action_desc_2 = nullptr;
    QLabel *la_note_head = nullptr;
    THTMLPanel *hp_note = nullptr;
    QLabel *la_printer = nullptr;
    TRadioButtonML *rb_lastfile = nullptr;
    TRadioButtonML *rb_lastdir = nullptr;
    TRadioButtonML *rb_targetdir = nullptr;
    TRadioButtonML *rb_diroflastfile = nullptr;
    TRadioButtonML *rb_otherfileordir = nullptr;
    TRadioButtonML *rb_targetdir_files = nullptr;
    TRadioButtonML *rb_targetdir_dirs = nullptr;
    TRadioButtonML *rb_forelastfile = nullptr;
    TRadioButtonML *rb_forelastdir = nullptr;
    TRadioButtonML *rb_clipboardtext = nullptr;
    TRadioButtonML *rb_thistext = nullptr;
    TRawPanel *pa_texts = nullptr;
    TRawPanel *pa_filedirselect1 = nullptr;
    TRawPanel *pa_filedirselect2 = nullptr;
    TPaddingButton *bt_fileselect1 = nullptr;
    TPaddingButton *bt_fileselect2 = nullptr;
    TPaddingButton *bt_dirselect1 = nullptr;
    TPaddingButton *bt_dirselect2 = nullptr;
    TPaddingButton *bt_searchfolders1 = nullptr;
    TPaddingButton *bt_addfiles1 = nullptr;
    TPaddingButton *bt_addfolders1 = nullptr;
    TPaddingButton *bt_searchfolders2 = nullptr;
    TPaddingButton *bt_addfiles2 = nullptr;
    TPaddingButton *bt_addfolders2 = nullptr;
    QPushButton *bt_save = nullptr;
    QPushButton *bt_cancel = nullptr;

    TEditorErrorBox errorBox;
    // Internal notes ("ERROR MD101-..."); the run-time string box unless replaced.
    std::function<void(const std::string &Text)> stringBox;

    void reject() override;

protected:
    void showEvent(QShowEvent *Event) override;
    void dragEnterEvent(QDragEnterEvent *Event) override;
    void dropEvent(QDropEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    struct Stacking;

    void connectPickers();
    int32_t pickerField(QObject *sender) const;
    void fillField(int32_t field, const TStrArray &names, bool append);
    void checkOtherChoice(int32_t field);

    void hideTypeControls();
    void stackTypeControls(Stacking &stacking, int32_t actionType);
    void showButtonRow(Stacking &stacking, int32_t row, int32_t buttons, int32_t field);
    void showNote(Stacking &stacking, int32_t actionType, bool wanted);
    void buildTop();
    void buildChoices();
    void buildFields();
    void buildButtonRows();
    void fillTypes(bool showDescriptions);
    void fillPrinters(TPrinterNames *printerNames);
    void showPrinters(const TStrArray &names, bool known);
    void selectPrinter(const std::string &printer);
    void applyValues(int32_t actionType, const TActionEditorValues &values);
    TActionEditorValues fieldValues() const;
    void fillFileExists(int32_t actionType);
    TRadioButtonML *choiceButton(int32_t choice) const;
    void showStringBox(const std::string &text) const;
    void fitToContent();
    void saveClicked();

    QRLHotKeyActions::THotKeyActionsObj &m_engine;
    int32_t m_hotKeyID;
    int32_t m_actionListID;
    int32_t m_actionID;
    int32_t m_language;
    int32_t m_fileExistsMode = 0;
    int32_t m_initialType;
    bool m_printersKnown = false;
    std::string m_initialParam;
    // The values the fields were filled with, and as the fields give them back unchanged.
    TActionEditorValues m_shownValues, m_shownTexts;
    std::string m_note;
    bool m_laidOut = false;
    bool m_layingOut = false;
};

} // namespace zarnic
