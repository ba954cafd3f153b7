#pragma once

#include "base/QRLBasic.h"

#include <cstdint>
#include <functional>
#include <string>

#include <QDialog>

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace zarnic {

class TComboBoxSpr;
class TKeyboardLayout;
class TPaddingButton;
class TPrinters;
class TRadioButtonML;
class TRawPanel;
class THTMLPanel;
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
QLabel *CreateLabel(QWidget *Owner, QWidget *Parent, const std::string &Caption,
                    int32_t &Counter, bool IsHeading);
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
TStrArray HotKeyEditorMessages(const QRLHotKeyActions::THotKeyActionsObj &Engine,
                               int32_t HotKeyID, const std::string &Name, int32_t VKMod,
                               int32_t VKKey);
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
    void saveClicked();
    bool recordKeyPress(QKeyEvent *Event);

    QRLHotKeyActions::THotKeyActionsObj &m_engine;
    int32_t m_hotKeyID;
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
    int32_t m_actionListID;
};

} // namespace zarnic
