/*
 * Builds the windows for choosing one action of an action list, setting it up and writing it out.
 * The type container lists the action types of a category, either in a combo box or as radio
 * buttons, and reports the chosen type index through OnChange. The config container shows scope,
 * parameter and option areas to match that type's record, reads them back, checks them, and turns
 * them into list-view row cells or one quoted text line. The new-action dialog links the two: a
 * type change calls SetActionType, and Add writes into the display control that the owner returns
 * for the setting. Message and question boxes go through the replaceable table
 * ActionListDialogPrompts. Call FillActionTypes before InitActionConfig, and InitActionConfig
 * before SetLanguage.
 */
#include "settingsui/SettingsContainerActionListDialogsSpr.h"

#include "controls/IDComboBox.h"
#include "controls/QRLControlHelpers.h"
#include "controls/VirtualListView.h"
#include "framework/QRLRunTimeDialogs.h"
#include "lang/SprResGlobal.h"
#include "platform/QtText.h"
#include "settingsui/QRLActionListObjetcs.h"
#include "settingsui/SettingsContainerDialogsSpr.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace zarnic {

namespace {

// Shows a modal box that blocks until closed: critical when AError is set, otherwise
// informational. It is parented to the active window and kept on top for the same reason as the
// question box below.
void defaultMessage(const std::string &ACaption, const std::string &AText, bool AError)
{
    QMessageBox box(AError ? QMessageBox::Critical : QMessageBox::Information,
                    toQString(ACaption), toQString(AText), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

// Parented to the asking window and kept on top: the action-list windows stay on top
// themselves and would hide a question without a parent.
int32_t defaultAsk(const std::string &ACaption, const std::string &AText, const std::string &AYes,
                   const std::string &ANo, const std::string &ACancel)
{
    QMessageBox box(QMessageBox::Question, toQString(ACaption), toQString(AText),
                    QMessageBox::NoButton, QApplication::activeWindow());
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    QAbstractButton *yes = box.addButton(toQString(AYes), QMessageBox::YesRole);
    QAbstractButton *no = box.addButton(toQString(ANo), QMessageBox::NoRole);
    // An empty ACancel adds no Cancel button, and Escape then answers No.
    QAbstractButton *cancel =
        ACancel.empty() ? nullptr : box.addButton(toQString(ACancel), QMessageBox::RejectRole);
    box.setDefaultButton(qobject_cast<QPushButton *>(yes));
    box.setEscapeButton(cancel ? cancel : no);
    box.exec();
    // The Yes button gives mrYes and the No button gives mrNo. Any other result, such as the
    // Cancel button, gives mrCancel.
    if (box.clickedButton() == yes)
        return mrYes;
    return box.clickedButton() == no ? mrNo : mrCancel;
}

// Lookup with a bounds check. It returns null for a null list or for an index outside
// 0..ActionTypeCount()-1, so callers may pass -1 to mean "none".
const TActionListActionTypeRecord *typeOf(const TActionListObj *AList, int32_t AIndex)
{
    if (!AList || AIndex < 0 || AIndex >= AList->ActionTypeCount())
        return nullptr;
    return &AList->ActionTypes[static_cast<size_t>(AIndex)];
}

bool hasOption(const TActionListActionTypeRecord &AType, TActionListOptionType AOption)
{
    // Tests the bit for AOption in the type's Options mask.
    return (AType.Options & ActionListOptionBit(AOption)) != 0;
}

bool hasLetterOption(const TActionListActionTypeRecord &AType)
{
    // True when CountOptionTypes, called with both flags set, finds at least one option in the
    // mask. The options area is shown only in that case.
    return TActionListObj::CountOptionTypes(AType.Options, true, true) > 0;
}

std::string textOrEmpty(int32_t ANumber)
{
    // A negative text number means "no text" and gives an empty string; GlobalText is never called
    // for it.
    return ANumber >= 0 ? GlobalText(ANumber) : std::string();
}

QLabel *boldCaption(QWidget *AParent)
{
    auto *label = new QLabel(AParent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

// The control Tab reaches before AWidget; null when none stands before it.
QWidget *tabStopBefore(QWidget *AWidget)
{
    for (QWidget *w = AWidget->previousInFocusChain(); w && w != AWidget;
         w = w->previousInFocusChain()) {
        // Reaching the window widget means no control with tab focus stands before AWidget in its
        // window.
        if (w->isWindow())
            return nullptr;
        if (w->focusPolicy() & Qt::TabFocus)
            return w;
    }
    return nullptr;
}

// "ALL" to "ALL:ALL", "SELECTED" to "SELECTED:SELECTED", ":ALL" appended without ":".
void splitTwoScopes(const std::string &AText, std::string &AFirst, std::string &ASecond)
{
    std::string text = AText;
    if (text == "ALL")
        text = "ALL:ALL";
    else if (text == "SELECTED")
        text = "SELECTED:SELECTED";
    else if (text.find(':') == std::string::npos)
        text += ":ALL";
    // Example: "Sheet1" becomes "Sheet1:ALL", which splits into "Sheet1" and "ALL". "a:b:c" splits
    // at the first colon into "a" and "b:c".
    const size_t colon = text.find(':');
    AFirst = text.substr(0, colon);
    ASecond = text.substr(colon + 1);
}

} // namespace

TActionListDialogPrompts &ActionListDialogPrompts()
{
    // A function-local static table, set up with the box-based defaults on first use. Callers may
    // replace its callbacks. Message may be null, and GetActionValues checks for that before
    // calling it.
    static TActionListDialogPrompts prompts{defaultMessage, defaultAsk};
    return prompts;
}

void ResetActionListDialogPrompts()
{
    // Puts both default callbacks back by assigning a fresh table.
    ActionListDialogPrompts() = TActionListDialogPrompts{defaultMessage, defaultAsk};
}

// ---- type container ----

TSettingsContainerActionListDialogActionTypeContainer::
    TSettingsContainerActionListDialogActionTypeContainer(
        QWidget *AParent, int32_t ALeftMargin, int32_t ARightMargin,
        const TSettingsContainerActionListDialogsSprIntChangeNotification &AOnChange)
    : QWidget(AParent), OnChange(AOnChange)
{
    m_layout = new QVBoxLayout(this);
    // Only the side margins come from the caller. The bottom margin of 3 leaves a gap below the
    // type controls.
    m_layout->setContentsMargins(ALeftMargin, 0, ARightMargin, 3);
    m_layout->setSpacing(2);
}

void TSettingsContainerActionListDialogActionTypeContainer::clearControls()
{
    // Deletes the controls of the previous fill so that a refill does not leave them in the
    // layout. Deleting a null combo does nothing.
    delete m_typeCombo;
    m_typeCombo = nullptr;
    for (QRadioButton *button : m_buttons)
        delete button;
    m_buttons.clear();
}

void TSettingsContainerActionListDialogActionTypeContainer::FillActionTypes(
    TActionListObj *ActionList, int32_t Category)
{
    m_actionList = ActionList;
    m_category = Category;
    // The list and category are stored even when the list is null. In that case the old controls
    // stay in place.
    if (!ActionList)
        return;
    clearControls();
    m_selectedAction = -1;
    // A combo box is used when Category is 0 or below, when it is out of range, or when its
    // DisplayKind is 1. Otherwise radio buttons are used and m_displayKind is 2.
    const bool list = Category <= 0 || Category >= static_cast<int32_t>(ActionList->Categories.size()) ||
                      ActionList->Categories[static_cast<size_t>(Category)].DisplayKind == 1;
    m_displayKind = list ? 1 : 2;
    // The tab stop before this container is taken before any new control exists, so each new
    // control can be chained after the one before it.
    QWidget *previous = tabStopBefore(this);
    if (list) {
        m_typeCombo = new TIDComboBox(this);
        m_typeCombo->SetDropDownCount(20);
        m_typeCombo->SetAllowEditing(false);
        m_layout->addWidget(m_typeCombo);
        m_typeCombo->OnSelectionChange = [this](QObject *, const std::string &, int32_t AID) {
            pick(AID);
        };
        if (previous)
            QWidget::setTabOrder(previous, m_typeCombo);
        previous = m_typeCombo;
    }
    for (int32_t i = 0; i < ActionList->ActionTypeCount(); ++i) {
        const int32_t category = ActionList->ActionTypes[static_cast<size_t>(i)].Category;
        // A type is shown when its own category is 0, when Category is 0 or below (all
        // categories), or when the two match. Example: Category 2 shows types of category 0 and 2.
        if (!(category == 0 || Category <= 0 || category == Category))
            continue;
        if (list) {
            // The item's integer id is the type index i, so a selection reports type indices and
            // not row numbers.
            m_typeCombo->AddItem(ActionTypeCaption(i), ActionList->ActionTypes[i].Name, i);
        } else {
            auto *button = new QRadioButton(toQString(ActionTypeCaption(i)), this);
            // Filtered types leave gaps, so each button keeps its type index here; TypeButton and
            // UpdateTypeCaptions read it back.
            button->setProperty("typeIndex", i);
            m_layout->addWidget(button);
            m_buttons.push_back(button);
            connect(button, &QRadioButton::clicked, this, [this, i] { pick(i); });
            // Controls made now would come last in the window's tab order.
            if (previous)
                QWidget::setTabOrder(previous, button);
            previous = button;
        }
        // The first type shown becomes the selection. m_selectedAction stays -1 when no type
        // passes the filter.
        if (m_selectedAction < 0) {
            m_selectedAction = i;
            if (list)
                m_typeCombo->SetSelectedIntId(i);
            else
                SetCheckedWithoutEvents(m_buttons.back(), true);
        }
    }
}

void TSettingsContainerActionListDialogActionTypeContainer::pick(int32_t AIndex)
{
    // Called from the combo and button handlers. It records the type index, then reports it
    // through OnChange.
    m_selectedAction = AIndex;
    if (OnChange)
        OnChange(this, m_selectedAction);
}

void TSettingsContainerActionListDialogActionTypeContainer::SetSelectedAction(int32_t Index)
{
    // Setting the current index again changes nothing. This method never calls OnChange.
    if (Index == m_selectedAction)
        return;
    m_selectedAction = Index;
    // An index that has no button is still recorded, but no button is checked.
    if (m_typeCombo)
        m_typeCombo->SetSelectedIntId(Index);
    else if (QRadioButton *button = TypeButton(Index))
        SetCheckedWithoutEvents(button, true);
}

QRadioButton *TSettingsContainerActionListDialogActionTypeContainer::TypeButton(int32_t Index) const
{
    for (QRadioButton *button : m_buttons)
        if (button->property("typeIndex").toInt() == Index)
            return button;
    return nullptr;
}

QWidget *TSettingsContainerActionListDialogActionTypeContainer::FocusControl() const
{
    if (m_typeCombo)
        return m_typeCombo;
    // In radio mode with no type shown there is nothing to focus, and null is returned.
    return m_buttons.empty() ? nullptr : m_buttons.front();
}

void TSettingsContainerActionListDialogActionTypeContainer::UpdateTypeCaptions(int32_t Language)
{
    m_language = Language;
    if (m_typeCombo) {
        for (int32_t i = 0; i < m_typeCombo->Count(); ++i)
            m_typeCombo->SetItemText(i, ActionTypeCaption(m_typeCombo->GetItemIntID(i)));
    }
    for (QRadioButton *button : m_buttons)
        button->setText(toQString(ActionTypeCaption(button->property("typeIndex").toInt())));
}

std::string TSettingsContainerActionListDialogActionTypeContainer::ActionTypeCaption(
    int32_t Index) const
{
    const TActionListActionTypeRecord *type = typeOf(m_actionList, Index);
    if (!type)
        return std::string();
    std::string caption;
    const int32_t category = type->Category;
    // A "Category - " prefix is added only when the container was filled with Category exactly 0
    // and the type's category is a valid index above 0. Example: category text "Files", type text
    // "Rename" and Name "REN" give "Files - Rename (REN)".
    if (m_category == 0 && category > 0 &&
        category < static_cast<int32_t>(m_actionList->Categories.size()))
        caption = GlobalText(m_actionList->Categories[static_cast<size_t>(category)].TextNumber) +
                  " - ";
    return caption + textOrEmpty(type->TypeTextNumber) + " (" + type->Name + ")";
}

// ---- configuration container ----

TSettingsContainerActionListDialogActionConfigContainer::
    TSettingsContainerActionListDialogActionConfigContainer(QWidget *AParent, int32_t ALeftMargin,
                                                            int32_t ARightMargin)
    : QWidget(AParent), m_leftMargin(ALeftMargin), m_rightMargin(ARightMargin)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // makeArea creates a zero-margin column widget, adds it to the main layout and returns its
    // layout. The areas start in the order parameters, options, scopes, and orderAreas later
    // reorders them.
    auto makeArea = [this](QWidget *&AArea) {
        AArea = new QWidget(this);
        auto *layout = new QVBoxLayout(AArea);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        m_layout->addWidget(AArea);
        return layout;
    };
    QVBoxLayout *params = makeArea(m_paramArea);
    buildParamPanel(m_params[0], params);
    buildParamPanel(m_params[1], params);

    QVBoxLayout *options = makeArea(m_optionsArea);
    // Only the options area carries the side margins itself. Parameter and scope panels put the
    // margins on each panel.
    options->setContentsMargins(m_leftMargin, 0, m_rightMargin, 0);
    m_optionsCaption = boldCaption(m_optionsArea);
    m_optionsCaption->setContentsMargins(0, 10, 0, 3);
    options->addWidget(m_optionsCaption);
    // They stand in this order: case, regex, exclude, include, repeat, match all.
    for (QCheckBox **box :
         {&cb_case, &cb_regex, &cb_exclude, &cb_include, &cb_repeat, &cb_matchall}) {
        *box = new QCheckBox(m_optionsArea);
        options->addWidget(*box);
    }

    QVBoxLayout *scopes = makeArea(m_scopeArea);
    buildScopePanel(m_scopes[0], cb_scope_all1, cb_scope_selected1, scopes);
    buildScopePanel(m_scopes[1], cb_scope_all2, cb_scope_selected2, scopes);

    for (ParamPanel &panel : m_params)
        ApplyMonospaceFontToControls(panel.Caption, panel.Memo);
    // Hidden until SetActionType finds a scope, parameter or option to show.
    setVisible(false);
}

void TSettingsContainerActionListDialogActionConfigContainer::buildParamPanel(ParamPanel &APanel,
                                                                              QVBoxLayout *AArea)
{
    // Each panel holds all four input kinds, and showParam makes visible only the one that matches
    // the parameter kind.
    APanel.Panel = new QWidget(m_paramArea);
    auto *layout = new QVBoxLayout(APanel.Panel);
    layout->setContentsMargins(m_leftMargin, 10, m_rightMargin, 0);
    layout->setSpacing(3);
    APanel.Caption = boldCaption(APanel.Panel);
    APanel.Memo = new QPlainTextEdit(APanel.Panel);
    APanel.Memo->setMinimumHeight(80);
    // Without this, Tab would insert a tab character instead of moving to the next control.
    APanel.Memo->setTabChangesFocus(true);
    APanel.Edit = new QLineEdit(APanel.Panel);
    APanel.Choice = new TIDComboBox(APanel.Panel);
    APanel.Choice->SetDropDownCount(20);
    APanel.Choice->SetAllowEditing(false);
    // A selection change in either panel's combo runs applyChoice, and applyChoice reads only the
    // first panel's choice.
    APanel.Choice->OnSelectionChange = [this](QObject *, const std::string &, int32_t) {
        applyChoice();
    };
    for (QWidget *w : std::initializer_list<QWidget *>{APanel.Caption, APanel.Memo, APanel.Edit,
                                                       APanel.Choice})
        layout->addWidget(w);
    AArea->addWidget(APanel.Panel);
}

void TSettingsContainerActionListDialogActionConfigContainer::buildScopePanel(
    ScopePanel &APanel, QCheckBox *&AAll, QCheckBox *&ASelected, QVBoxLayout *AArea)
{
    APanel.Panel = new QWidget(m_scopeArea);
    auto *layout = new QVBoxLayout(APanel.Panel);
    layout->setContentsMargins(m_leftMargin, 10, m_rightMargin, 0);
    layout->setSpacing(3);
    APanel.Caption = boldCaption(APanel.Panel);
    APanel.Edit = new QLineEdit(APanel.Panel);
    // The caller's references are set too, so the cb_scope_* members point at the same boxes as
    // the panel does.
    AAll = APanel.All = new QCheckBox(APanel.Panel);
    ASelected = APanel.Selected = new QCheckBox(APanel.Panel);
    APanel.Caption->setBuddy(APanel.Edit);
    for (QWidget *w : std::initializer_list<QWidget *>{APanel.Caption, APanel.Edit, APanel.All,
                                                       APanel.Selected})
        layout->addWidget(w);
    QCheckBox *all = APanel.All;
    QCheckBox *selected = APanel.Selected;
    // All and Selected exclude each other: ticking one unticks the other. Both may be unticked,
    // and then the edit text is the scope.
    connect(all, &QCheckBox::toggled, this, [selected](bool AOn) {
        if (AOn)
            selected->setChecked(false);
    });
    connect(selected, &QCheckBox::toggled, this, [all](bool AOn) {
        if (AOn)
            all->setChecked(false);
    });
    AArea->addWidget(APanel.Panel);
}

void TSettingsContainerActionListDialogActionConfigContainer::InitActionConfig(
    TActionListObj *ActionList, int32_t Category, int32_t TypeIndex)
{
    m_actionList = ActionList;
    m_category = Category;
    // The list and category are stored first because SetActionType reads them.
    SetActionType(TypeIndex);
}

std::vector<QCheckBox *> TSettingsContainerActionListDialogActionConfigContainer::optionBoxes() const
{
    // In the order of the option values 0..5.
    return {cb_case, cb_regex, cb_matchall, cb_repeat, cb_include, cb_exclude};
}

void TSettingsContainerActionListDialogActionConfigContainer::showParam(ParamPanel &APanel,
                                                                        int32_t AKind,
                                                                        int32_t ANumber)
{
    // Kinds: 0 hides the panel, 2 uses the memo, 1, 3, 4 and 5 use the line edit, and 6 uses the
    // choice combo.
    APanel.Panel->setVisible(AKind != 0);
    APanel.Memo->setVisible(AKind == 2);
    APanel.Edit->setVisible(AKind == 1 || AKind == 3 || AKind == 4 || AKind == 5);
    APanel.Choice->setVisible(AKind == 6);
    // The old validator is removed first, so the digits-only rule of kind 3 does not carry over to
    // the next type.
    APanel.Edit->setValidator(nullptr);
    if (AKind == 3)
        APanel.Edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression("[0-9]*"), APanel.Edit));
    QWidget *input = AKind == 2 ? static_cast<QWidget *>(APanel.Memo)
                     : AKind == 6 ? static_cast<QWidget *>(APanel.Choice)
                                  : static_cast<QWidget *>(APanel.Edit);
    // The caption's buddy is the visible input, so the caption's mnemonic focuses the field that
    // is actually shown.
    APanel.Caption->setBuddy(input);
    APanel.Choice->BeginUpdate();
    APanel.Choice->Clear();
    // Only choices whose ParamNumber equals ANumber (1 or 2) are listed. Each item's integer id is
    // its index in type.Choices and its string id is the choice Value.
    if (AKind == 6) {
        const TActionListActionTypeRecord &type = m_actionList->ActionTypes[m_actionType];
        for (size_t i = 0; i < type.Choices.size(); ++i) {
            const TActionListParamChoiceRecord &choice = type.Choices[i];
            if (choice.ParamNumber != ANumber)
                continue;
            // A negative CaptionTextNumber uses the literal Caption. Otherwise the translated text
            // is followed by the value in parentheses.
            const std::string caption =
                choice.CaptionTextNumber < 0
                    ? choice.Caption
                    : GlobalText(choice.CaptionTextNumber) + " (" + choice.Value + ")";
            APanel.Choice->AddItem(caption, choice.Value, static_cast<int32_t>(i));
        }
    }
    APanel.Choice->EndUpdate();
    APanel.Choice->SelectFirstItem();
}

void TSettingsContainerActionListDialogActionConfigContainer::SetActionType(int32_t TypeIndex)
{
    const TActionListActionTypeRecord *type = typeOf(m_actionList, TypeIndex);
    // An unchanged or invalid index is ignored, so m_actionType keeps the last valid type.
    if (TypeIndex == m_actionType || !type)
        return;
    m_actionType = TypeIndex;
    ClearActionInputs();
    // ScopeKind 1 or 2 shows one scope panel and 3 or 4 shows two. Any other kind, such as 0 or 5,
    // hides the whole scope area.
    const bool twoScopes = type->ScopeKind == 3 || type->ScopeKind == 4;
    const bool oneScope = type->ScopeKind == 1 || type->ScopeKind == 2;
    m_scopes[0].Panel->setVisible(oneScope || twoScopes);
    m_scopes[1].Panel->setVisible(twoScopes);
    cb_scope_all1->setVisible(hasOption(*type, alOptTypeScopeAll1));
    cb_scope_selected1->setVisible(hasOption(*type, alOptTypeScopeSelected1));
    cb_scope_all2->setVisible(hasOption(*type, alOptTypeScopeAll2));
    cb_scope_selected2->setVisible(hasOption(*type, alOptTypeScopeSelected2));
    m_scopeArea->setVisible(oneScope || twoScopes);

    showParam(m_params[0], type->Param1Kind, 1);
    showParam(m_params[1], type->Param2Kind, 2);
    m_paramArea->setVisible(type->Param1Kind != 0 || type->Param2Kind != 0);

    const std::vector<QCheckBox *> boxes = optionBoxes();
    for (int32_t n = 0; n < 6; ++n)
        boxes[n]->setVisible(hasOption(*type, static_cast<TActionListOptionType>(n)));
    m_optionsArea->setVisible(hasLetterOption(*type));

    orderAreas(type->PanelOrder);
    // The container hides itself when all three areas are hidden.
    setVisible(!m_scopeArea->isHidden() || !m_paramArea->isHidden() ||
               !m_optionsArea->isHidden());
    // Refreshes the captions for the new type. For a choice-type first parameter it also runs
    // applyChoice, which adjusts the panels.
    SetLanguage(m_language);
}

void TSettingsContainerActionListDialogActionConfigContainer::orderAreas(int32_t APanelOrder)
{
    // PanelOrder 1 gives scopes, parameters, options. Any other value gives parameters, options,
    // scopes.
    std::vector<QWidget *> order = APanelOrder == 1
                                       ? std::vector<QWidget *>{m_scopeArea, m_paramArea, m_optionsArea}
                                       : std::vector<QWidget *>{m_paramArea, m_optionsArea, m_scopeArea};
    // All three are taken out and added back, so they end in exactly the listed order.
    for (QWidget *area : order)
        m_layout->removeWidget(area);
    for (QWidget *area : order)
        m_layout->addWidget(area);
}

std::vector<QWidget *> TSettingsContainerActionListDialogActionConfigContainer::AreaOrder() const
{
    std::vector<QWidget *> order;
    // The main layout holds only the three areas, so this returns them in display order.
    for (int i = 0; i < m_layout->count(); ++i)
        if (QWidget *w = m_layout->itemAt(i)->widget())
            order.push_back(w);
    return order;
}

void TSettingsContainerActionListDialogActionConfigContainer::applyChoice()
{
    const TActionListActionTypeRecord *type = typeOf(m_actionList, m_actionType);
    // Applies only when the first parameter is a choice list.
    if (!type || type->Param1Kind != 6)
        return;
    int32_t param2Text = -1;
    int32_t kind = 0;
    // From the chosen Value, FindParamChoice fills in a kind and a caption text number for the
    // second parameter. Kind 0 leaves the panels as they are.
    m_actionList->FindParamChoice(m_actionType, m_params[0].Choice->SelectedStrId(), param2Text,
                                  kind);
    if (kind == 0)
        return;
    m_params[0].Panel->setVisible(true);
    // Kind 1 hides the second parameter. Any other kind shows it when the type has one. The
    // options area is shown only for kind 3.
    m_params[1].Panel->setVisible(kind != 1 && type->Param2Kind != 0);
    m_optionsArea->setVisible(kind == 3 && hasLetterOption(*type));
    // For kinds 2 and 3 a caption number other than -1 relabels the second parameter.
    if ((kind == 2 || kind == 3) && param2Text != -1)
        m_params[1].Caption->setText(toQString(GlobalText(param2Text) + ":"));
}

void TSettingsContainerActionListDialogActionConfigContainer::loadScope(const ScopePanel &APanel,
                                                                        const std::string &AText)
{
    APanel.Selected->setChecked(AText == "SELECTED");
    APanel.All->setChecked(AText == "ALL");
    // "SELECTED" and "ALL" tick their box and leave the edit empty. Any other text goes into the
    // edit with both boxes unticked.
    APanel.Edit->setText(AText == "SELECTED" || AText == "ALL" ? QString() : toQString(AText));
}

void TSettingsContainerActionListDialogActionConfigContainer::loadParam(const ParamPanel &APanel,
                                                                        int32_t AKind,
                                                                        const std::string &AText)
{
    switch (AKind) {
    case 0:
        APanel.Memo->clear();
        APanel.Edit->clear();
        break;
    case 2:
        // The memo gets the text with line-break escapes undone; the other kinds take the text as
        // stored.
        APanel.Memo->setPlainText(toQString(UnescapeActionLineBreaks(AText)));
        break;
    case 6:
        // The choice is selected by its Value string.
        APanel.Choice->SetSelectedStrId(AText);
        break;
    default:
        APanel.Edit->setText(toQString(AText));
        break;
    }
}

void TSettingsContainerActionListDialogActionConfigContainer::LoadActionValues(
    int32_t TypeIndex, const std::string &Scope, const std::string &Param1,
    const std::string &Param2, const std::string &Options)
{
    SetActionType(TypeIndex);
    const TActionListActionTypeRecord *type = typeOf(m_actionList, m_actionType);
    // Stops when the type is invalid. m_actionType differs from TypeIndex when SetActionType
    // rejected the index and kept an earlier type.
    if (!type || m_actionType != TypeIndex)
        return;
    if (type->ScopeKind == 1 || type->ScopeKind == 2) {
        loadScope(m_scopes[0], Scope);
    } else if (type->ScopeKind == 3 || type->ScopeKind == 4) {
        std::string first;
        std::string second;
        splitTwoScopes(Scope, first, second);
        loadScope(m_scopes[0], first);
        loadScope(m_scopes[1], second);
    }
    loadParam(m_params[0], type->Param1Kind, Param1);
    loadParam(m_params[1], type->Param2Kind, Param2);
    // Runs after the first parameter is loaded, so the second parameter and the options area match
    // the loaded choice.
    applyChoice();
    const std::vector<QCheckBox *> boxes = optionBoxes();
    // A box is ticked when its option letter appears anywhere in Options.
    for (int32_t n = 0; n < 6; ++n)
        boxes[n]->setChecked(
            Options.find(TActionListObj::OptionLetter(static_cast<TActionListOptionType>(n))) !=
            std::string::npos);
}

std::string
TSettingsContainerActionListDialogActionConfigContainer::scopeText(const ScopePanel &APanel) const
{
    if (APanel.All->isChecked())
        return "ALL";
    if (APanel.Selected->isChecked())
        return "SELECTED";
    // Blanks alone are no scope.
    return TrimControlAndSpace(fromQString(APanel.Edit->text()));
}

std::string
TSettingsContainerActionListDialogActionConfigContainer::paramText(const ParamPanel &APanel,
                                                                   int32_t AKind) const
{
    // A panel hidden by showParam or applyChoice gives an empty value. isHidden reads the panel's
    // own flag, so this holds even while the dialog itself is not shown.
    if (APanel.Panel->isHidden())
        return std::string();
    switch (AKind) {
    case 0:
        return std::string();
    case 2:
        return fromQString(APanel.Memo->toPlainText());
    case 6:
        return APanel.Choice->SelectedStrId();
    default:
        return fromQString(APanel.Edit->text());
    }
}

bool TSettingsContainerActionListDialogActionConfigContainer::GetActionValues(
    int32_t &TypeIndex, std::string &Scope, std::string &Param1, std::string &Param2,
    std::string &Options, bool AShowMessage)
{
    // All outputs are reset first. TypeIndex is set even when the type is invalid.
    TypeIndex = m_actionType;
    Scope.clear();
    Param1.clear();
    Param2.clear();
    Options.clear();
    const TActionListActionTypeRecord *type = typeOf(m_actionList, m_actionType);
    bool scopePresent = true;
    if (type) {
        switch (type->ScopeKind) {
        case 0: {
            const int32_t n = type->Scope1AllTextNumber;
            // ScopeKind 0 has a fixed scope: the text of Scope1AllTextNumber when that index is
            // valid, otherwise "All".
            Scope = n >= 0 && static_cast<size_t>(n) < GlobalTexts.size() ? GlobalText(n) : "All";
            break;
        }
        case 1:
        case 2:
            Scope = scopeText(m_scopes[0]);
            break;
        case 3:
        case 4: {
            const std::string first = scopeText(m_scopes[0]);
            const std::string second = scopeText(m_scopes[1]);
            // Both scopes must be filled in. Example: "Sheet1" and "ALL" give "Sheet1:ALL", and
            // two ALLs collapse to "ALL", which splitTwoScopes expands back.
            scopePresent = !first.empty() && !second.empty();
            Scope = first + ":" + second;
            if (Scope == "ALL:ALL")
                Scope = "ALL";
            else if (Scope == "SELECTED:SELECTED")
                Scope = "SELECTED";
            break;
        }
        default:
            Scope = GlobalText(kTxtComment);
            break;
        }
        Param1 = paramText(m_params[0], type->Param1Kind);
        Param2 = paramText(m_params[1], type->Param2Kind);
        const std::vector<QCheckBox *> boxes = optionBoxes();
        for (int32_t n = 0; n < 6; ++n) {
            const auto option = static_cast<TActionListOptionType>(n);
            // A box the chosen choice hides adds nothing.
            if (boxes[n]->isChecked() && hasOption(*type, option) && !m_optionsArea->isHidden())
                Options += TActionListObj::OptionLetter(option);
        }
        // A leading "-" is added only when at least one option letter was collected.
        if (!Options.empty())
            Options = "-" + Options;
    }
    // Valid when the type exists and the scope is filled in. Each parameter must also be
    // non-empty, unless its kind is 0 or an option allows an empty string. The second parameter
    // may also be empty when the chosen first-parameter choice does not take it.
    const bool valid =
        type && !Scope.empty() && scopePresent &&
        (!Param1.empty() || type->Param1Kind == 0 ||
         hasOption(*type, alOptTypeParam1CanBeEmptyString)) &&
        (!Param2.empty() || type->Param2Kind == 0 ||
         hasOption(*type, alOptTypeParam2CanBeEmptyString) ||
         (type->Param1Kind == 6 && !m_actionList->ChoiceAllowsParam2(m_actionType, Param1)));
    // The error box appears only when requested and when a Message callback is set.
    if (!valid && AShowMessage && ActionListDialogPrompts().Message)
        ActionListDialogPrompts().Message(GlobalText(kTxtError), GlobalText(kTxtPleaseFillOutAll),
                                          true);
    return valid;
}

bool TSettingsContainerActionListDialogActionConfigContainer::GetActionRowCells(int32_t &TypeIndex,
                                                                                TStrArray &Cells)
{
    std::string scope;
    std::string param1;
    std::string param2;
    std::string options;
    Cells.clear();
    if (!GetActionValues(TypeIndex, scope, param1, param2, options, true))
        return false;
    // Indexing directly is fine here: GetActionValues returns true only when TypeIndex names a
    // valid type.
    const TActionListActionTypeRecord &type = m_actionList->ActionTypes[TypeIndex];
    // Memo text has its line breaks escaped so that each cell stays on one line.
    if (type.Param1Kind == 2)
        param1 = EscapeLineBreaks(param1);
    if (type.Param2Kind == 2)
        param2 = EscapeLineBreaks(param2);
    Cells = {type.Name, scope, param1, param2, options};
    return true;
}

bool TSettingsContainerActionListDialogActionConfigContainer::GetActionListLine(std::string &Line)
{
    int32_t typeIndex = -1;
    std::string scope;
    std::string param1;
    std::string param2;
    std::string options;
    Line.clear();
    if (!GetActionValues(typeIndex, scope, param1, param2, options, true))
        return false;
    const TActionListActionTypeRecord &type = m_actionList->ActionTypes[typeIndex];
    // When the type has option FirstOptOmit and the first choice's value is selected, the first
    // parameter is dropped and the second takes its place.
    if (type.Param1Kind == 6 && type.Param2Kind != 0 && !type.Choices.empty() &&
        hasOption(type, alOptTypeFirstOptOmit) && param1 == type.Choices[0].Value) {
        param1 = param2;
        param2.clear();
    }
    TStrArray parts{type.Name};
    // Scope kinds 0 and 5 write no scope.
    if (type.ScopeKind != 0 && type.ScopeKind != 5)
        parts.push_back(TrimControlAndSpace(scope));
    if (type.Param1Kind != 0)
        parts.push_back(EscapeLineBreaks(param1));
    if (type.Param2Kind != 0)
        parts.push_back(EscapeLineBreaks(param2));
    if (!TrimControlAndSpace(options).empty() && hasLetterOption(type))
        parts.push_back(TrimControlAndSpace(options));
    // Trailing empty parts are dropped, but the type name always stays.
    while (parts.size() > 1 && parts.back().empty())
        parts.pop_back();
    // The parts are joined by ImplodeQuoted with a space as separator and '"' as the quote
    // character.
    Line = ImplodeQuoted(' ', '"', true, parts);
    return true;
}

bool TSettingsContainerActionListDialogActionConfigContainer::AddConfiguredAction(
    TVirtualListView &ListView)
{
    // RowID -1 means "add a new row".
    return ApplyConfiguredAction(ListView, -1);
}

bool TSettingsContainerActionListDialogActionConfigContainer::ApplyConfiguredAction(
    TVirtualListView &ListView, int32_t RowID)
{
    int32_t typeIndex = -1;
    TStrArray cells;
    if (!GetActionRowCells(typeIndex, cells))
        return false;
    // RowID -1, or an ID with no row, appends a row. Only -1 asks GetFreeID for a new ID; any
    // other ID is kept.
    const int32_t index = RowID == -1 ? -1 : ListView.IndexOfID(RowID);
    if (index < 0) {
        ListView.AddItemWithData(RowID == -1 ? ListView.GetFreeID(1) : RowID, typeIndex, cells,
                                 {}, false);
        return true;
    }
    // Replacing a row also updates its type index in Data, repaints the view and calls OnChange,
    // which only this path calls here.
    ListView.Items[index].Data = typeIndex;
    ListView.ReplaceItem(index, cells, {});
    ListView.viewport()->update();
    if (ListView.OnChange)
        ListView.OnChange(&ListView);
    return true;
}

bool TSettingsContainerActionListDialogActionConfigContainer::AppendActionToMemo(
    QPlainTextEdit &Memo)
{
    std::string line;
    if (!GetActionListLine(line))
        return false;
    QString text = Memo.toPlainText();
    // A newline is added only when the memo text lacks one at the end, so the action starts its
    // own line and an empty memo gets no blank first line.
    if (!text.isEmpty() && !text.endsWith('\n'))
        text += '\n';
    Memo.setPlainText(text + toQString(line));
    return true;
}

void TSettingsContainerActionListDialogActionConfigContainer::ClearActionInputs()
{
    // Resets every panel, shown or not, so no value from the previous type carries over.
    for (ParamPanel &panel : m_params) {
        panel.Memo->clear();
        panel.Edit->clear();
        panel.Choice->SelectFirstItem();
    }
    for (ScopePanel &panel : m_scopes) {
        panel.Edit->clear();
        panel.All->setChecked(false);
        panel.Selected->setChecked(false);
    }
}

void TSettingsContainerActionListDialogActionConfigContainer::SetLanguage(int32_t Language)
{
    // The language is stored even when there is no type yet, so a later SetActionType can use it.
    m_language = Language;
    const TActionListActionTypeRecord *type = typeOf(m_actionList, m_actionType);
    if (!type)
        return;
    // A negative text number leaves the caption's current text unchanged.
    auto caption = [](QLabel *ALabel, int32_t ANumber) {
        if (ANumber >= 0)
            ALabel->setText(toQString(GlobalText(ANumber) + ":"));
    };
    caption(m_params[0].Caption, type->Param1TextNumber);
    caption(m_params[1].Caption, type->Param2TextNumber);
    caption(m_scopes[0].Caption, type->Scope1TextNumber);
    caption(m_scopes[1].Caption, type->Scope2TextNumber);
    auto boxCaption = [](QCheckBox *ABox, int32_t ANumber) {
        if (ANumber >= 0)
            ABox->setText(toQString(GlobalText(ANumber)));
    };
    boxCaption(cb_scope_all1, type->Scope1AllTextNumber);
    boxCaption(cb_scope_all2, type->Scope2AllTextNumber);
    boxCaption(cb_scope_selected1, type->Scope1SelectedTextNumber);
    boxCaption(cb_scope_selected2, type->Scope2SelectedTextNumber);
    m_optionsCaption->setText(toQString(GlobalText(kTxtOptions)));
    const std::vector<QCheckBox *> boxes = optionBoxes();
    for (int32_t n = 0; n < 6; ++n)
        boxes[n]->setText(toQString(
            ActionListOptionCaption(*type, static_cast<TActionListOptionType>(n))));
    // Inputs without a label of their own are named after their caption.
    for (ParamPanel &panel : m_params)
        for (QWidget *w : std::initializer_list<QWidget *>{panel.Memo, panel.Edit, panel.Choice})
            w->setAccessibleName(panel.Caption->text().chopped(panel.Caption->text().endsWith(':')));
    for (ScopePanel &panel : m_scopes)
        panel.Edit->setAccessibleName(panel.Caption->text().chopped(panel.Caption->text().endsWith(':')));
    // Runs last: its second-parameter caption from the chosen choice must overwrite the one set
    // from Param2TextNumber above. Accessible names were already taken from the earlier caption.
    if (type->Param1Kind == 6)
        applyChoice();
}

// ---- new-action dialog ----

namespace {
// Command ids passed to command(); they are compared only there.
constexpr int32_t kCmdAdd = 20;
constexpr int32_t kCmdCancel = 13;
} // namespace

TSettingsContainerActionListNewActionDialogSpr::TSettingsContainerActionListNewActionDialogSpr(
    QWidget *AParent)
    : QWidget(AParent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint |
                           Qt::MSWindowsFixedSizeDialogHint)
{
    // A top-level window that stays on top and is deleted when it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumWidth(450);
    resize(450, 500);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *typePanel = new QWidget(this);
    auto *typeLayout = new QVBoxLayout(typePanel);
    typeLayout->setContentsMargins(10, 10, 10, 10);
    typeLayout->setSpacing(3);
    m_typeCaption = boldCaption(typePanel);
    typeLayout->addWidget(m_typeCaption);
    m_typeContainer = new TSettingsContainerActionListDialogActionTypeContainer(
        typePanel, 0, 0, [this](QObject *, int32_t AType) {
            m_configContainer->SetActionType(AType);
            adjustSize();
        });
    typeLayout->addWidget(m_typeContainer);
    layout->addWidget(typePanel);

    m_configContainer = new TSettingsContainerActionListDialogActionConfigContainer(this, 10, 10);
    layout->addWidget(m_configContainer);
    layout->addStretch(1);

    auto *bar = new QHBoxLayout();
    bar->setContentsMargins(10, 7, 10, 10);
    bar->addStretch(1);
    m_addButton = new QPushButton(this);
    m_cancelButton = new QPushButton(this);
    for (QPushButton *button : {m_addButton, m_cancelButton}) {
        button->setMinimumWidth(100);
        bar->addWidget(button);
    }
    layout->addLayout(bar);
    connect(m_addButton, &QPushButton::clicked, this, [this] { command(kCmdAdd); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { command(kCmdCancel); });
}

TSettingsContainerActionListNewActionDialogSpr::~TSettingsContainerActionListNewActionDialogSpr()
{
    // Reports unregistering if closeEvent has not already done so. m_unregistered keeps
    // OnUnregister to at most one call, whether from closeEvent or from here.
    if (!m_unregistered && OnUnregister && mayReport())
        OnUnregister(this, DialogIndex);
}

void TSettingsContainerActionListNewActionDialogSpr::SetOwnerContainer(QObject *Container)
{
    m_owner = Container;
    // m_ownerSet records whether a non-null owner was given.
    m_ownerSet = Container != nullptr;
}

void TSettingsContainerActionListNewActionDialogSpr::OpenNewActionDialog(
    int32_t ADialogIndex, int32_t ASettingIndex, int32_t Language, int32_t Category,
    TActionListObj *ActionList)
{
    DialogIndex = ADialogIndex;
    SettingIndex = ASettingIndex;
    m_category = Category;
    m_actionList = ActionList;
    // Types are filled first so that SelectedAction is known when the config container starts.
    // Language comes after, because captions depend on the chosen type.
    m_typeContainer->FillActionTypes(ActionList, Category);
    m_configContainer->InitActionConfig(ActionList, Category, m_typeContainer->SelectedAction());
    SetLanguage(Language);
    m_typeCaption->setBuddy(m_typeContainer->FocusControl());
    if (QWidget *first = m_typeContainer->FocusControl())
        first->setFocus();
    adjustSize();
    CenterOnMainForm(this);
    // The window is shown without a modal loop, and the call returns at once.
    show();
}

void TSettingsContainerActionListNewActionDialogSpr::SetLanguage(int32_t Language)
{
    setWindowTitle(toQString(GlobalText(kTxtNewAction)));
    m_typeCaption->setText(toQString(GlobalText(kTxtAction)));
    m_addButton->setText(toQString(GlobalText(kTxtAddAction)));
    m_cancelButton->setText(toQString(GlobalText(kTxtCancel)));
    if (QWidget *focus = m_typeContainer->FocusControl())
        focus->setAccessibleName(toQString(GlobalText(kTxtAction)));
    m_typeContainer->UpdateTypeCaptions(Language);
    m_configContainer->SetLanguage(Language);
}

bool TSettingsContainerActionListNewActionDialogSpr::AddNewAction()
{
    // The owner must implement IActionListDialogOwner. It supplies the display control for
    // SettingIndex.
    auto *owner = dynamic_cast<IActionListDialogOwner *>(m_owner.data());
    if (!owner || !m_actionList)
        return false;
    QWidget *control = owner->GetActionListDisplayControl(SettingIndex);
    // A list view gets a new row, and a plain text memo gets a new text line. Any other control
    // adds nothing.
    if (auto *list = qobject_cast<TVirtualListView *>(control))
        return m_configContainer->AddConfiguredAction(*list);
    if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
        return m_configContainer->AppendActionToMemo(*memo);
    return false;
}

void TSettingsContainerActionListNewActionDialogSpr::command(int32_t ACommand)
{
    // Adding leaves the dialog open, so several actions can be added in a row.
    if (ACommand == kCmdAdd)
        AddNewAction();
    else if (ACommand == kCmdCancel)
        close();
}

void TSettingsContainerActionListNewActionDialogSpr::keyPressEvent(QKeyEvent *AEvent)
{
    // Escape with no modifier closes the dialog.
    if (AEvent->key() == Qt::Key_Escape && AEvent->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    // Enter adds, except in a multi-line input where it starts a new line.
    if ((AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter) &&
        (!qobject_cast<QPlainTextEdit *>(focusWidget()) ||
         (AEvent->modifiers() & Qt::ControlModifier))) {
        // Ctrl+Enter adds even from the memo.
        command(kCmdAdd);
        return;
    }
    QWidget::keyPressEvent(AEvent);
}

void TSettingsContainerActionListNewActionDialogSpr::closeEvent(QCloseEvent *AEvent)
{
    // Closing is always accepted, and the owner is told at most once.
    AEvent->accept();
    if (!m_unregistered && OnUnregister && mayReport()) {
        m_unregistered = true;
        OnUnregister(this, DialogIndex);
    }
}

} // namespace zarnic
