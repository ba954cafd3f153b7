/*
 * Builds the program's small modal forms out of stacked Qt widgets, and holds two such forms: the
 * HotKey editor and the action-list editor. The builder functions put each control into its
 * parent's vertical layout and store its top and bottom gaps as widget properties, so a stack can
 * be rebuilt with the same gaps; buttons go into a horizontal row instead. A form calls
 * SetupDialogForm, then builds a client panel at the top and a Save/Cancel panel at the bottom,
 * and when shown it sets its fixed height from both panels' content. Save checks the values before
 * it closes the form, while Cancel and the close box end it at once. While shown, the HotKey
 * editor takes key presses for its key box from Qt events and from the HotKey object's key
 * recorder, which is registered in showEvent and cleared in the destructor.
 */
#include "app/u_modaldialogs.h"

#include "app/u_modaldialogs_Internal.h"
#include "controls/ComboBoxSpr.h"
#include "controls/HTMLPanel.h"
#include "controls/MultiLineButtons.h"
#include "controls/PaddingButton.h"
#include "controls/RawPanel.h"
#include "controls/WindowPlacement.h"
#include "engine/KeyCombinationTexts.h"
#include "engine/QRLHotKeyActions.h"
#include "engine/StorageFolders.h"
#include "framework/QRLRunTimeDialogs.h"
#include "lang/SprResGlobal.h"
#include "platform/KeyboardLayout.h"
#include "platform/QRLHotKeyObjects.h"
#include "platform/QtText.h"
#include "platform/ShownText.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace zarnic {

using QRLHotKeyActions::THotKeyActionsObj;
using QRLHotKeyActions::THotKeyRec;
using enum QRLHotKeyActions::THotKeyType;

namespace dialogs {

// Reuses the parent's vertical layout, so every control built for one parent lands in the same
// stack; otherwise it makes a new one with no margins and no spacing.
QVBoxLayout *stackOf(QWidget *parent)
{
    if (auto *layout = qobject_cast<QVBoxLayout *>(parent->layout()))
        return layout;
    auto *layout = new QVBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

namespace {

// Missing properties read as 0, so controls that were never given gaps get no spacer. Example: a
// heading label stored with top 10 and bottom 5 is added as spacer 10, then the label, then spacer
// 5.
void addWithSpacing(QVBoxLayout *layout, QWidget *control)
{
    const int top = control->property("zarnicTop").toInt();
    const int bottom = control->property("zarnicBottom").toInt();
    if (top > 0)
        layout->addSpacing(top);
    layout->addWidget(control);
    if (bottom > 0)
        layout->addSpacing(bottom);
}

} // namespace

// The gaps are stored on the widget before it is added, so restack can add it again later with the
// same spacing; the counter counts the controls placed.
void stackWithSpacing(QWidget *parent, QWidget *control, int32_t &counter, int top, int bottom)
{
    control->setProperty("zarnicTop", top);
    control->setProperty("zarnicBottom", bottom);
    addWithSpacing(stackOf(parent), control);
    ++counter;
}

void restack(QWidget *parent, const std::vector<QWidget *> &controls)
{
    QVBoxLayout *layout = stackOf(parent);
    // Deleting a layout item frees only the item and not its widget, so the controls survive and
    // the old spacers are dropped; controls missing from the new list stay children of the parent
    // but are left out of the layout.
    while (QLayoutItem *item = layout->takeAt(0))
        delete item;
    for (QWidget *control : controls)
        addWithSpacing(layout, control);
}

void showErrorBox(const TEditorErrorBox &box, QWidget *parent, const std::string &caption,
                  const std::string &text)
{
    // A box function, when one is set, replaces the built-in critical message box entirely.
    if (box) {
        box(parent, caption, text);
        return;
    }
    QMessageBox message(QMessageBox::Critical, toQString(caption), toQString(text), QMessageBox::Ok,
                        parent);
    message.exec();
}

std::string unchangedOr(const QString &text, const std::string &shown)
{
    // When the edit still shows exactly the display form of the stored text, the stored text is
    // returned as it was, because turning the display form back into text may not give the
    // original.
    return text == toShownQString(shown) ? shown : fromQString(text);
}

int contentHeight(QWidget *container, int width)
{
    if (QLayout *layout = container->layout()) {
        // activate() brings the geometry up to date first; layouts with height-for-width, such as
        // those holding word-wrapped labels, need the real width to report their height.
        layout->activate();
        if (layout->hasHeightForWidth())
            return layout->totalHeightForWidth(width);
        return layout->totalSizeHint().height();
    }
    return container->sizeHint().height();
}

TRawPanel *buildSaveCancel(QDialog *form, QPushButton *&save, QPushButton *&cancel,
                           const std::function<void()> &onSave)
{
    int32_t counter = 0;
    TRawPanel *panel = CreatePanel(form, form, true);
    // CreateButton connects a closing handler that reads zarnicOwnHandler only at click time, so
    // setting the property after the button exists still keeps Save from closing the form by
    // itself.
    save = CreateButton(form, panel, GlobalText(kTxtSave), mrOK, counter);
    // Save checks first; it closes the form only when the values pass.
    save->setProperty("zarnicOwnHandler", true);
    // As the default button, Save also runs when Enter is pressed, so Enter goes through the same
    // checks.
    save->setDefault(true);
    QObject::connect(save, &QPushButton::clicked, form, onSave);
    cancel = CreateButton(form, panel, GlobalText(kTxtCancel), mrAbort, counter);
    return panel;
}

void fitHeight(QDialog *form, QWidget *client, QWidget *bottom)
{
    // The width is the fixed 400 pixels set by SetupDialogForm; the form height is the client
    // content plus the bottom panel at that width, then the window is kept inside the work area.
    form->setFixedHeight(contentHeight(client, form->width()) +
                         contentHeight(bottom, form->width()));
    FitWindowToWorkArea(form);
}

} // namespace dialogs


// ---- Control builders ----

TRawPanel *CreatePanel(QWidget *Owner, QWidget *Parent, bool AtBottom)
{
    Q_UNUSED(Owner);
    auto *panel = new TRawPanel(Parent);
    panel->setProperty("zarnicAtBottom", AtBottom);
    auto *inner = dialogs::stackOf(panel);
    // Panels inset their content by 10 pixels on the left and right, with nothing added above or
    // below.
    inner->setContentsMargins(10, 0, 10, 0);
    QVBoxLayout *layout = dialogs::stackOf(Parent);
    if (AtBottom) {
        layout->addWidget(panel);
        return panel;
    }
    // Top panels stand above every bottom panel, in the order they are made; the room left
    // over goes between them.
    int index = 0;
    // The scan stops at the first stretch or at the first bottom panel. Example: after a top panel
    // and a bottom panel the layout is [top, stretch, bottom]; a second top panel stops at index
    // 1, giving [top, top2, stretch, bottom], and no stretch is added because one already follows.
    // When the bottom panel comes first, [bottom] becomes [top, bottom] and then [top, stretch,
    // bottom].
    while (index < layout->count() && layout->itemAt(index)->spacerItem() == nullptr &&
           !(layout->itemAt(index)->widget() != nullptr &&
             layout->itemAt(index)->widget()->property("zarnicAtBottom").toBool()))
        ++index;
    layout->insertWidget(index, panel);
    if (index + 1 >= layout->count() || layout->itemAt(index + 1)->spacerItem() == nullptr)
        layout->insertStretch(index + 1, 1);
    return panel;
}

TRawPanel *CreateSubPanel(QWidget *Owner, QWidget *Parent, int32_t &Counter)
{
    Q_UNUSED(Owner);
    auto *panel = new TRawPanel(Parent);
    // Sub-panels are stacked with no gap above or below.
    dialogs::stackWithSpacing(Parent, panel, Counter, 0, 0);
    return panel;
}

QPushButton *CreateButton(QWidget *Owner, QWidget *Parent, const std::string &Caption,
                          int32_t ModalResult, int32_t &Counter)
{
    auto *button = new QPushButton(toQString(Caption), Parent);
    button->setMinimumWidth(75);
    button->setProperty("zarnicModalResult", ModalResult);
    auto *row = qobject_cast<QHBoxLayout *>(Parent->layout());
    // Any layout that is not a horizontal row is replaced by a row that begins with a stretch, so
    // the buttons line up on the right in the order they are made.
    if (row == nullptr) {
        delete Parent->layout();
        row = new QHBoxLayout(Parent);
        row->setContentsMargins(10, 5, 10, 10);
        row->setSpacing(5);
        row->addStretch(1);
    }
    row->addWidget(button);
    ++Counter;
    // Buttons without their own handler close the form with their result.
    if (auto *form = qobject_cast<QDialog *>(Owner); form != nullptr && ModalResult != mrNone)
        QObject::connect(button, &QPushButton::clicked, form, [form, button] {
            if (!button->property("zarnicOwnHandler").toBool())
                form->done(button->property("zarnicModalResult").toInt());
        });
    return button;
}

TPaddingButton *CreatePaddingButton(QWidget *Owner, QWidget *Parent, const std::string &Caption,
                                    int32_t Position)
{
    Q_UNUSED(Owner);
    auto *button = new TPaddingButton(toQString(Caption), Parent);
    button->SetPaddingVertical(3);
    button->SetPaddingHorizontal(10);
    button->SetAutoSize(true);
    auto *row = qobject_cast<QHBoxLayout *>(Parent->layout());
    if (row == nullptr) {
        delete Parent->layout();
        row = new QHBoxLayout(Parent);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(5);
        row->addStretch(1);
    }
    // The position orders the buttons from left to right, after the stretch.
    int index = 1;
    while (index < row->count() && row->itemAt(index)->widget() != nullptr &&
           row->itemAt(index)->widget()->property("zarnicPosition").toInt() <= Position)
        ++index;
    button->setProperty("zarnicPosition", Position);
    row->insertWidget(index, button);
    return button;
}

QLineEdit *CreateEdit(QWidget *Owner, QWidget *Parent, const std::string &Text, int32_t &Counter)
{
    Q_UNUSED(Owner);
    auto *edit = new QLineEdit(toQString(Text), Parent);
    // Edits, check boxes, combo boxes, memos and normal labels keep a 5-pixel gap below them.
    dialogs::stackWithSpacing(Parent, edit, Counter, 0, 5);
    return edit;
}

QLabel *CreateLabel(QWidget *Owner, QWidget *Parent, const std::string &Caption, int32_t &Counter,
                    bool IsHeading)
{
    Q_UNUSED(Owner);
    auto *label = new QLabel(toQString(Caption), Parent);
    label->setWordWrap(true);
    // Captions are plain text, whatever characters they hold.
    label->setTextFormat(Qt::PlainText);
    if (IsHeading) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    // Headings are bold and get 10 pixels above them to set them off from the group before.
    dialogs::stackWithSpacing(Parent, label, Counter, IsHeading ? 10 : 0, 5);
    return label;
}

QCheckBox *CreateCheckBox(QWidget *Owner, QWidget *Parent, const std::string &Caption,
                          int32_t &Counter, bool Checked)
{
    Q_UNUSED(Owner);
    auto *box = new QCheckBox(toQString(Caption), Parent);
    box->setChecked(Checked);
    dialogs::stackWithSpacing(Parent, box, Counter, 0, 5);
    return box;
}

TRadioButtonML *CreateRadioButton(QWidget *Owner, QWidget *Parent, const std::string &Caption,
                                  int32_t &Counter, bool Checked)
{
    Q_UNUSED(Owner);
    auto *button = new TRadioButtonML(Parent);
    button->resize(380, button->height());
    button->AutoSize = true;
    button->SetCaption(Caption);
    // The caption is given through SetCaption, so the accessible name is set separately from the
    // same text.
    button->setAccessibleName(toQString(Caption));
    button->setChecked(Checked);
    dialogs::stackWithSpacing(Parent, button, Counter, 0, 5);
    return button;
}

QComboBox *CreateComboBox(QWidget *Owner, QWidget *Parent, int32_t &Counter)
{
    Q_UNUSED(Owner);
    auto *box = new QComboBox(Parent);
    box->setEditable(false);
    box->setMaxVisibleItems(15);
    dialogs::stackWithSpacing(Parent, box, Counter, 0, 5);
    return box;
}

TComboBoxSpr *CreateComboBoxSpr(QWidget *Owner, QWidget *Parent, int32_t &Counter)
{
    Q_UNUSED(Owner);
    auto *box = new TComboBoxSpr(Parent);
    box->setEditable(false);
    box->setMaxVisibleItems(25);
    dialogs::stackWithSpacing(Parent, box, Counter, 0, 5);
    return box;
}

QPlainTextEdit *CreateMemo(QWidget *Owner, QWidget *Parent, const std::string &Text,
                           int32_t &Counter)
{
    Q_UNUSED(Owner);
    auto *memo = new QPlainTextEdit(toQString(Text), Parent);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves on to the next control, as in every other field of the form.
    memo->setTabChangesFocus(true);
    dialogs::stackWithSpacing(Parent, memo, Counter, 0, 5);
    return memo;
}

THTMLPanel *CreateHTMLPanel(QWidget *Owner, QWidget *Parent, const std::string &Markup,
                            int32_t &Counter)
{
    Q_UNUSED(Owner);
    auto *panel = new THTMLPanel(Parent);
    panel->SetAutoSize(true);
    panel->SetHTML(Markup);
    panel->SetAutoCreateLinks(true);
    panel->SetAutoCreateLineBreaks(true);
    panel->SetLinkColor(0x0108AB);
    dialogs::stackWithSpacing(Parent, panel, Counter, 0, 5);
    return panel;
}

void SetupDialogForm(QDialog *Form)
{
    // A fixed frame with only the close box; Qt centres a dialog on the window it belongs to.
    Form->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The fixed 400-pixel width is the width fitHeight later measures the content at.
    Form->setFixedWidth(400);
    Form->setSizeGripEnabled(false);
    // Makes the form's root vertical stack, which CreatePanel then fills with the top and bottom
    // panels.
    dialogs::stackOf(Form);
}

// ---- HotKey editor ----

namespace {

constexpr int32_t kNewHotKeyModifiers = 2; // CTRL
constexpr int32_t kNewHotKeyKey = 65;      // A

// Packs the held modifiers into the editor's bit form: Alt 1, Ctrl 2, Shift 4, Meta 8. Example:
// Ctrl and Shift give 2 | 4 = 6.
int32_t modifierBitsOf(Qt::KeyboardModifiers modifiers)
{
    int32_t bits = 0;
    if (modifiers & Qt::AltModifier)
        bits |= 1;
    if (modifiers & Qt::ControlModifier)
        bits |= 2;
    if (modifiers & Qt::ShiftModifier)
        bits |= 4;
    if (modifiers & Qt::MetaModifier)
        bits |= 8;
    return bits;
}

void selectText(QComboBox *box, const std::string &text)
{
    // findText gives -1 when the text is not listed, and setCurrentIndex(-1) then leaves the box
    // with no selection.
    box->setCurrentIndex(box->findText(toQString(text), Qt::MatchExactly));
}

} // namespace

TStrArray HotKeyEditorMessages(const THotKeyActionsObj &Engine, int32_t HotKeyID,
                               const std::string &Name, int32_t VKMod, int32_t VKKey)
{
    TStrArray messages;
    // A combination held by another HotKey is a conflict; a new HotKey has ID -1, so any holder at
    // all counts. Both messages can be returned together, the conflict first.
    const int32_t holder = Engine.IndexOfKeyCombination(VKMod, VKKey);
    if (holder >= 0 && holder != HotKeyID)
        messages.push_back(GlobalText(1003));
    if (Name.empty() || VKMod == 0 || VKKey == 0)
        messages.push_back(GlobalText(1002));
    return messages;
}

std::string HotKeyEditorStorageLocation(const THotKeyActionsObj &Engine, int32_t HotKeyID,
                                        int32_t SelectedIndex, const std::string &ProgramFolder)
{
    // An existing HotKey keeps its own folder, and an invalid ID gives an empty string. A new one
    // takes the program folder when there are no locations, the only one when there is one, and
    // otherwise the selected one, falling back to the first when the index is -1 or out of range.
    if (HotKeyID != -1)
        return Engine.IsValidHotKeyIndex(HotKeyID)
                   ? Engine.HotKeys[static_cast<size_t>(HotKeyID)].StorageFolder
                   : std::string();
    const TStrArray &locations = Engine.HotKeyStorageLocations();
    if (locations.empty())
        return ProgramFolder;
    if (locations.size() == 1)
        return locations[0];
    if (SelectedIndex >= 0 && static_cast<size_t>(SelectedIndex) < locations.size())
        return locations[static_cast<size_t>(SelectedIndex)];
    return locations[0];
}

int32_t VirtualKeyOfQtKey(const TKeyboardLayout &Layout, int QtKey, bool Keypad)
{
    if (Keypad) {
        // A keypad key counts only as a digit; any other keypad key gives 0, which callers treat
        // as no key.
        if (QtKey >= Qt::Key_0 && QtKey <= Qt::Key_9)
            return 0x60 + (QtKey - Qt::Key_0);
        return 0;
    }
    if ((QtKey >= Qt::Key_A && QtKey <= Qt::Key_Z) || (QtKey >= Qt::Key_0 && QtKey <= Qt::Key_9))
        return QtKey;
    if (QtKey >= Qt::Key_F1 && QtKey <= Qt::Key_F24)
        return 0x70 + (QtKey - Qt::Key_F1);
    static const std::pair<int, int32_t> named[] = {
        {Qt::Key_Backspace, 0x08}, {Qt::Key_Tab, 0x09},   {Qt::Key_Return, 0x0D},
        {Qt::Key_Enter, 0x0D},     {Qt::Key_Pause, 0x13}, {Qt::Key_CapsLock, 0x14},
        {Qt::Key_Escape, 0x1B},    {Qt::Key_Space, 0x20}, {Qt::Key_PageUp, 0x21},
        {Qt::Key_PageDown, 0x22},  {Qt::Key_End, 0x23},   {Qt::Key_Home, 0x24},
        {Qt::Key_Left, 0x25},      {Qt::Key_Up, 0x26},    {Qt::Key_Right, 0x27},
        {Qt::Key_Down, 0x28},      {Qt::Key_Print, 0x2C}, {Qt::Key_Insert, 0x2D},
        {Qt::Key_Delete, 0x2E}};
    for (const auto &[key, vk] : named)
        if (key == QtKey)
            return vk;
    // Punctuation: Qt names the character, the layout knows its key.
    if (QtKey > 0x20 && QtKey < 0x7F) {
        const int32_t vk = Layout.keyOfChar(static_cast<char32_t>(QtKey));
        // Only layout results with a high byte of 0 or 1 are kept; anything else, or no key, gives
        // 0.
        return vk > 0 && (vk >> 8) <= 1 ? vk : 0;
    }
    return 0;
}

THotKeyEditorDialog::THotKeyEditorDialog(THotKeyActionsObj &Engine, int32_t HotKeyID,
                                         int32_t Language, QWidget *Parent)
    : QDialog(Parent), m_engine(Engine), m_hotKeyID(HotKeyID), m_language(Language)
{
    SetupDialogForm(this);
    ProgramFolder = programDataFolder(false);
    // An ID that is not -1 but not valid either is shown as a new HotKey, with the title, name and
    // defaults of a new one.
    const bool existing = HotKeyID != -1 && Engine.IsValidHotKeyIndex(HotKeyID);
    THotKeyRec initial;
    if (existing) {
        initial = Engine.HotKeys[static_cast<size_t>(HotKeyID)];
        setWindowTitle(toQString(GlobalText(983)));
    } else {
        setWindowTitle(toQString(GlobalText(982)));
        initial.Name = GlobalText(982);
        initial.Active = true;
        // A new HotKey starts active, of the multiple type, with Ctrl and the A key as its
        // combination.
        initial.HotKeyType = hktMultiple;
        initial.VKMod = kNewHotKeyModifiers;
        initial.VKKey = kNewHotKeyKey;
    }
    int32_t counter = 0;
    pa_client = CreatePanel(this, this, false);
    QLabel *nameHeading = CreateLabel(this, pa_client, GlobalText(kTxtName), counter, true);
    // The stored name is kept so that HotKeyName can return it exactly when the edit was left as
    // shown.
    m_shownName = initial.Name;
    ed_name = CreateEdit(this, pa_client, ShownText(initial.Name), counter);
    nameHeading->setBuddy(ed_name);
    QLabel *keyHeading =
        CreateLabel(this, pa_client, GlobalText(kTxtKeyboardShortcut), counter, true);
    buildKeyBoxes(CreateSubPanel(this, pa_client, counter), initial.VKMod, initial.VKKey);
    // The heading's buddy is the modifier box, the first of the two boxes under it.
    keyHeading->setBuddy(cb_hotkey_mod);

    // The location box exists only for new HotKeys when more than one location is offered;
    // otherwise HotKeyStorageLocation passes -1 and the location is chosen without it.
    if (!existing && Engine.HotKeyStorageLocations().size() > 1) {
        QLabel *heading =
            CreateLabel(this, pa_client, GlobalText(kTxtStorageLocation), counter, true);
        cb_storagelocation = CreateComboBox(this, pa_client, counter);
        for (const std::string &folder : Engine.HotKeyStorageLocations())
            cb_storagelocation->addItem(toQString(folder));
        cb_storagelocation->setCurrentIndex(0);
        heading->setBuddy(cb_storagelocation);
    }
    CreateLabel(this, pa_client, GlobalText(kTxtOptions), counter, true);
    rb_type_multiple = CreateRadioButton(this, pa_client, GlobalText(1014), counter,
                                         initial.HotKeyType == hktMultiple);
    rb_type_multiple_sf = CreateRadioButton(this, pa_client, GlobalText(1015), counter,
                                            initial.HotKeyType == hktMultipleSF);
    rb_type_one =
        CreateRadioButton(this, pa_client, GlobalText(1013), counter, initial.HotKeyType == hktOne);
    cb_hotkeyactive =
        CreateCheckBox(this, pa_client, GlobalText(kTxtActive), counter, initial.Active);

    pa_bottom = dialogs::buildSaveCancel(this, bt_save, bt_cancel, [this] { saveClicked(); });
    ed_name->setFocus();
}

// The two boxes side by side: the modifiers take the room, the key keeps 150 pixels.
void THotKeyEditorDialog::buildKeyBoxes(TRawPanel *keys, int32_t modifiers, int32_t key)
{
    auto *row = new QHBoxLayout(keys);
    row->setContentsMargins(0, 0, 0, 5);
    row->setSpacing(7);
    cb_hotkey_mod = new QComboBox(keys);
    cb_hotkey_mod->setMaxVisibleItems(15);
    cb_hotkey_vkey = new QComboBox(keys);
    cb_hotkey_vkey->setMaxVisibleItems(15);
    cb_hotkey_vkey->setMinimumWidth(150);
    row->addWidget(cb_hotkey_mod, 1);
    row->addWidget(cb_hotkey_vkey);
    for (const std::string &text : GetModifierDisplayTexts(m_language))
        cb_hotkey_mod->addItem(toQString(text));
    for (const std::string &text :
         GetKeyDisplayNames(m_language, true, true, true, true, true, true))
        cb_hotkey_vkey->addItem(toQString(text));
    // When the stored modifiers or key have no display text in the list, that box is left with no
    // selection.
    selectText(cb_hotkey_mod, GetModifierDisplayText(modifiers, m_language));
    selectText(cb_hotkey_vkey, GetKeyDisplayName(m_engine.keyboardLayout(), key, m_language));
    // Both boxes sit under one heading; each says which part it holds.
    std::string modifierNames;
    // The modifier box's accessible name lists the four single-modifier names in bit order, joined
    // by commas.
    for (int32_t bit : {1, 2, 4, 8})
        modifierNames +=
            (modifierNames.empty() ? "" : ", ") + GetModifierDisplayText(bit, m_language);
    cb_hotkey_mod->setAccessibleName(
        toQString(GlobalText(kTxtKeyboardShortcut) + ": " + modifierNames));
    cb_hotkey_vkey->setAccessibleName(toQString(GlobalText(kTxtKeyboardShortcut)));
    // The filter sends this box's key presses through eventFilter before the combo box handles
    // them.
    cb_hotkey_vkey->installEventFilter(this);
}

std::string THotKeyEditorDialog::HotKeyName() const
{
    return TrimControlAndSpace(dialogs::unchangedOr(ed_name->text(), m_shownName));
}

// The modifier bits are parsed back from the displayed text, so they follow whatever entry is
// selected.
int32_t THotKeyEditorDialog::HotKeyVKMod() const
{
    return ModifiersFromText(fromQString(cb_hotkey_mod->currentText()));
}

int32_t THotKeyEditorDialog::HotKeyVKKey() const
{
    // A name the layout cannot type (-1) names no key either.
    const int32_t key =
        VirtualKeyFromName(m_engine.keyboardLayout(), fromQString(cb_hotkey_vkey->currentText()));
    return key > 0 ? key : 0;
}

int32_t THotKeyEditorDialog::HotKeyType() const
{
    if (rb_type_multiple_sf->isChecked())
        return hktMultipleSF;
    // When no radio button is checked, the type falls back to multiple.
    return rb_type_one->isChecked() ? hktOne : hktMultiple;
}

bool THotKeyEditorDialog::HotKeyActive() const
{
    return cb_hotkeyactive->isChecked();
}

std::string THotKeyEditorDialog::HotKeyStorageLocation() const
{
    return HotKeyEditorStorageLocation(m_engine, m_hotKeyID,
                                       cb_storagelocation ? cb_storagelocation->currentIndex() : -1,
                                       ProgramFolder);
}

void THotKeyEditorDialog::FormShowProc()
{
    dialogs::fitHeight(this, pa_client, pa_bottom);
}

void THotKeyEditorDialog::reject()
{
    done(mrCancel);
}

THotKeyEditorDialog::~THotKeyEditorDialog()
{
    // Removes the key recorder that showEvent registered; unlike winId, internalWinId does not
    // create a native window.
    m_engine.HotKeyObj.clearKeyRecorder(internalWinId());
}

void THotKeyEditorDialog::showEvent(QShowEvent *Event)
{
    QDialog::showEvent(Event);
    FormShowProc();
    // The program's own HotKeys never reach the key box as key events: the system hands their
    // presses to the HotKey object, which gives them to the box while it has the focus.
    m_engine.HotKeyObj.setKeyRecorder(winId(), [this](int32_t modifiers, int32_t key) {
        // A recorded combination counts as taken only while the form is visible, the key box has
        // the focus and the key is listed in the box.
        return isVisible() && focusWidget() == cb_hotkey_vkey && recordCombination(modifiers, key);
    });
}

bool THotKeyEditorDialog::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == cb_hotkey_vkey && Event->type() == QEvent::KeyPress) {
        // A combination of ours typed just before this key (Enter on Save, Tab away) is still
        // the box's, though a busy program reads it after the key.
        m_engine.HotKeyObj.takePendingPresses();
        // Returning true swallows the press, so the combo box does not also act on the key.
        if (recordKeyPress(static_cast<QKeyEvent *>(Event)))
            return true;
    }
    return QDialog::eventFilter(Watched, Event);
}

// A combination pressed in the key box is taken over: the key, and the modifiers when any
// are held. Plain keys that move through the form or the list keep their usual job.
bool THotKeyEditorDialog::recordKeyPress(QKeyEvent *Event)
{
    // The keypad flag is removed here, so keypad keys count as unmodified, and it is passed on to
    // VirtualKeyOfQtKey separately.
    const int32_t modifiers = modifierBitsOf(Event->modifiers() & ~Qt::KeypadModifier);
    if (modifiers == 0) {
        switch (Event->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Space:
            return false;
        default:
            break;
        }
    }
    // Shift+Tab is left to move the focus backwards.
    if (modifiers == 4 && (Event->key() == Qt::Key_Tab || Event->key() == Qt::Key_Backtab))
        return false;
    int32_t key = VirtualKeyOfQtKey(m_engine.keyboardLayout(), Event->key(),
                                    Event->modifiers() & Qt::KeypadModifier);
    if (key == 0)
        return false;
    // With SHIFT held, Qt reports the shifted character; the box lists the key itself.
    if ((key >> 8) == 1 && (modifiers & 4))
        key &= 0xFF;
    return recordCombination(modifiers, key);
}

bool THotKeyEditorDialog::recordCombination(int32_t modifiers, int32_t key)
{
    // A key whose display name is not in the list is refused and nothing changes.
    const int index = cb_hotkey_vkey->findText(
        toQString(GetKeyDisplayName(m_engine.keyboardLayout(), key, m_language)), Qt::MatchExactly);
    if (index < 0)
        return false;
    cb_hotkey_vkey->setCurrentIndex(index);
    // A bare key keeps the selected modifiers: with Ctrl selected, pressing F5 alone gives
    // Ctrl+F5.
    if (modifiers != 0)
        selectText(cb_hotkey_mod, GetModifierDisplayText(modifiers, m_language));
    return true;
}

void THotKeyEditorDialog::saveClicked()
{
    const TStrArray messages =
        HotKeyEditorMessages(m_engine, m_hotKeyID, HotKeyName(), HotKeyVKMod(), HotKeyVKKey());
    // Only a clean check closes the form with mrOK; otherwise every message is shown in one box,
    // separated by blank lines, and the form stays open for correction.
    if (messages.empty()) {
        done(mrOK);
        return;
    }
    std::string text;
    for (const std::string &message : messages)
        text += (text.empty() ? "" : "\r\n\r\n") + message;
    dialogs::showErrorBox(errorBox, this, GlobalText(kTxtError), text);
}

// ---- Action-list editor ----

TActionListEditorDialog::TActionListEditorDialog(THotKeyActionsObj &Engine, int32_t HotKeyID,
                                                 int32_t ActionListID, QWidget *Parent)
    : QDialog(Parent), m_hotKeyID(HotKeyID), m_actionListID(ActionListID)
{
    SetupDialogForm(this);
    std::string name = GlobalText(kTxtNewActionList);
    bool active = true;
    // The stored name and state are loaded only for a valid list index; in every other case the
    // form starts as a new, active list with the default name.
    if (ActionListID != -1 && Engine.IsValidActionListIndex(HotKeyID, ActionListID)) {
        const auto &list = Engine.HotKeys[static_cast<size_t>(HotKeyID)]
                               .ActionLists[static_cast<size_t>(ActionListID)];
        name = list.Name;
        active = list.Active;
        setWindowTitle(toQString(GlobalText(kTxtEditActionList)));
    } else {
        setWindowTitle(toQString(GlobalText(kTxtNewActionList)));
    }

    int32_t counter = 0;
    pa_client = CreatePanel(this, this, false);
    QLabel *nameHeading = CreateLabel(this, pa_client, GlobalText(kTxtName), counter, true);
    m_shownName = name;
    ed_name = CreateEdit(this, pa_client, ShownText(name), counter);
    nameHeading->setBuddy(ed_name);
    CreateLabel(this, pa_client, GlobalText(kTxtOptions), counter, true);
    cb_actionlistactive = CreateCheckBox(this, pa_client, GlobalText(kTxtActive), counter, active);

    pa_bottom = dialogs::buildSaveCancel(this, bt_save, bt_cancel, [this] { saveClicked(); });
    ed_name->setFocus();
}

std::string TActionListEditorDialog::ActionListName() const
{
    return TrimControlAndSpace(dialogs::unchangedOr(ed_name->text(), m_shownName));
}

bool TActionListEditorDialog::ActionListActive() const
{
    return cb_actionlistactive->isChecked();
}

void TActionListEditorDialog::FormShowProc()
{
    dialogs::fitHeight(this, pa_client, pa_bottom);
}

void TActionListEditorDialog::reject()
{
    done(mrCancel);
}

void TActionListEditorDialog::showEvent(QShowEvent *Event)
{
    QDialog::showEvent(Event);
    FormShowProc();
}

void TActionListEditorDialog::saveClicked()
{
    // Two lists of a HotKey may share a name; only an empty one is refused.
    if (!ActionListName().empty()) {
        done(mrOK);
        return;
    }
    // The form stays open after the message, so the user can enter a name and save again.
    dialogs::showErrorBox(errorBox, this, GlobalText(kTxtError),
                          GlobalText(kTxtPleaseSpecifyAName));
}

} // namespace zarnic
