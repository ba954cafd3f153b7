// Building the controls of the setting records, and the small handlers they reach.

#include "settingsui/SettingsContainer.h"

#include "controls/AdvancedComboBox.h"
#include "controls/AdvancedLineBreakComboBox.h"
#include "controls/AdvancedMemo.h"
#include "controls/AlignmentComboBox.h"
#include "controls/CSVParamComboBox.h"
#include "controls/CheckPanel.h"
#include "controls/CodePageComboBox.h"
#include "controls/CollapsiblePanel.h"
#include "controls/ColumnLabel.h"
#include "controls/ColumnLayout.h"
#include "controls/DateTimeEdit.h"
#include "controls/EditWithButton.h"
#include "controls/ExpandablePanel.h"
#include "controls/FileFormatComboBox.h"
#include "controls/HTMLPanel.h"
#include "controls/IDComboBox.h"
#include "controls/IDComboBoxWithEdit.h"
#include "controls/ImageCheckBox.h"
#include "controls/LineBreakComboBox.h"
#include "controls/MultiLabel.h"
#include "controls/MultiLineButtons.h"
#include "controls/NumberComboBox.h"
#include "controls/PaddingButton.h"
#include "controls/RawPanel.h"
#include "controls/SizeTypeComboBox.h"
#include "controls/TimeShiftEdit.h"
#include "controls/VirtualListBox.h"
#include "controls/VirtualListView.h"
#include "platform/QtText.h"

#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <utility>

namespace zarnic {

namespace {

// A function-local static holds the list-item dialog runner. It stays empty until
// SetSettingsContainerListItemDialogRunner assigns one, and ListViewButtonClick tests it before
// calling it.
TSettingsContainerListItemDialogRunner &listItemDialogRunner()
{
    static TSettingsContainerListItemDialogRunner runner;
    return runner;
}

// A parameter that is not there reads as 0. For example, with Params {5}, paramOf(s, 0) is 5 and
// paramOf(s, 1) is 0.
int32_t paramOf(const TSettingsContainerControl &ASetting, size_t AIndex)
{
    return AIndex < ASetting.Params.size() ? ASetting.Params[AIndex] : 0;
}

// Only the value 1 turns a switch on. A missing parameter, 0, 2 or -1 all read as off.
bool switchOf(const TSettingsContainerControl &ASetting, size_t AIndex)
{
    return paramOf(ASetting, AIndex) == 1;
}

// Column kinds of a list view and field kinds of the list-item dialog swap 0 and 1.
int32_t ColumnKindToFieldKind(int32_t AKind)
{
    // Only 0 and 1 are swapped. Every other kind passes through unchanged, so kind 2 stays 2.
    switch (AKind) {
    case 0:
        return 1;
    case 1:
        return 0;
    default:
        return AKind;
    }
}

// OnChange is set only when AControl really is a TControl. The result tells hookOnChange whether
// this type matched.
template <class TControl>
bool hookOneOnChange(QWidget *AControl, const TNotifyEvent &ANotify)
{
    auto *control = qobject_cast<TControl *>(AControl);
    if (control)
        control->OnChange = ANotify;
    return control != nullptr;
}

// The controls whose own change event reports a user change.
template <class... TControls>
bool hookOnChange(QWidget *AControl, const TNotifyEvent &ANotify)
{
    // The || fold short-circuits: the first type that matches gets the handler and later types are
    // not tried. When none match, the result is false and connectValueEvent falls back to Qt
    // signals.
    return (hookOneOnChange<TControls>(AControl, ANotify) || ...);
}

// Turns the switches of a chooser's items on or off, one parameter each.
template <typename TBox, size_t... I>
void showItems(TBox *ABox, const TSettingsContainerControl &ASetting, std::index_sequence<I...>)
{
    // The pack expands to one argument per index. With index_sequence<0, 1> the call is
    // SetShowItems(switchOf(s, 0), switchOf(s, 1)), so Params[0] and Params[1] show or hide the
    // first two items.
    ABox->SetShowItems(switchOf(ASetting, I)...);
}

// These are the choosers that buildChooser gives a caption label of their own above the control.
// That includes every kind whose value lies from scSettingAlignment to scSettingCSVParam.
bool isLabelledChooser(int32_t AType)
{
    return AType == scSettingIDComboLabelled || AType == scSettingCombo ||
           AType == scSettingNumberComboLabelled || AType == scSettingFileFormatLabelled ||
           (AType >= scSettingAlignment && AType <= scSettingCSVParam) ||
           AType == scSettingDateTimeLabelled || AType == scSettingTimeShiftLabelled ||
           AType == scSettingFolder;
}

// Shows 26 rows when dropped down. Each setUp function returns its box so that createChooser can
// chain it inside withFilledList or return it directly.
TIDComboBox *setUpIDCombo(TIDComboBox *ABox, const TSettingsContainerControl &ASetting)
{
    ABox->SetAllowEditing(ASetting.AllowEditing);
    ABox->SetDropDownCount(26);
    return ABox;
}

// The plain combo shows at most 15 items when dropped down.
TAdvancedComboBox *setUpCombo(TAdvancedComboBox *ABox)
{
    ABox->setMaxVisibleItems(15);
    return ABox;
}

// Params[0] is the minimum, Params[1] the maximum and Params[2] the step. For example, with a
// current maximum of 100 and a new range of 200..300, the minimum 200 exceeds 100, so the maximum
// becomes 300 first and then the minimum 200.
TNumberComboBox *setUpNumberCombo(TNumberComboBox *ABox, const TSettingsContainerControl &ASetting)
{
    // An inverted range freezes both ends, so the bound that moves away goes first.
    if (paramOf(ASetting, 0) > ABox->ValueMax()) {
        ABox->SetValueMax(paramOf(ASetting, 1));
        ABox->SetValueMin(paramOf(ASetting, 0));
    } else {
        ABox->SetValueMin(paramOf(ASetting, 0));
        ABox->SetValueMax(paramOf(ASetting, 1));
    }
    // A missing third parameter gives an interval of 0.
    ABox->SetValueInterval(paramOf(ASetting, 2));
    ABox->SetAllowEditing(ASetting.AllowEditing);
    return ABox;
}

TFileFormatComboBox *setUpFileFormat(TFileFormatComboBox *ABox,
                                     const TSettingsContainerControl &ASetting)
{
    // The setting's Extra picks the profile of formats the chooser offers.
    ABox->SetProfile(ASetting.Extra);
    return ABox;
}

TCodePageComboBox *setUpCodePage(TCodePageComboBox *ABox, const TSettingsContainerControl &ASetting)
{
    // Params[0] and Params[1] switch the two optional items, and DefaultInt is the code page
    // selected at first.
    showItems(ABox, ASetting, std::make_index_sequence<2>());
    ABox->SetCodePage(ASetting.DefaultInt);
    return ABox;
}

TLineBreakComboBox *setUpLineBreak(TLineBreakComboBox *ABox,
                                   const TSettingsContainerControl &ASetting)
{
    // Four switches, Params[0] to Params[3], then DefaultInt as the line break selected at first.
    showItems(ABox, ASetting, std::make_index_sequence<4>());
    ABox->SetLineBreak(ASetting.DefaultInt);
    return ABox;
}

// Advanced line breaks show 12 items, CSV parameters 11.
template <typename TBox, size_t ACount>
TBox *setUpItemsWithEdit(TBox *ABox, const TSettingsContainerControl &ASetting)
{
    // ACount switches come from Params[0] to Params[ACount-1]. The first selection is the string
    // id in DefaultValue, not an integer.
    showItems(ABox, ASetting, std::make_index_sequence<ACount>());
    ABox->SetSelectedStrId(ASetting.DefaultValue);
    return ABox;
}

// Each radio group is exclusive on its own, not with every radio button of the tab.
void joinRadioGroup(QAbstractButton *AButton, int32_t AGroup, QWidget *AParent)
{
    // Groups are found by name, so every radio item with the same AGroup joins one QButtonGroup.
    // The group is owned by AParent and created by the first item that asks for it.
    const QString groupName = "radiogroup" + QString::number(AGroup);
    // findChild searches AParent's descendants, so a group made earlier under the same parent is
    // reused.
    auto *group = AParent->findChild<QButtonGroup *>(groupName);
    if (!group) {
        group = new QButtonGroup(AParent);
        group->setObjectName(groupName);
    }
    group->addButton(AButton);
}

} // namespace

// Replaces the runner used by the Add button of list-view button rows. An empty runner makes that
// button do nothing.
void SetSettingsContainerListItemDialogRunner(TSettingsContainerListItemDialogRunner ARunner)
{
    listItemDialogRunner() = std::move(ARunner);
}

// ---- building ----

void TSettingsContainer::BuildControls()
{
    // Controls are built once. Every later call returns at once.
    if (ControlsBuilt)
        return;
    // The indent step is the width of "ww" in the page font, less 2. For example, 9-pixel letters
    // give a step of 16.
    m_indentStep = QFontMetrics(font()).horizontalAdvance("ww") - 2;
    // In right-to-left layouts the extra indent moves to the right margin. For example, with a
    // step of 16, an indented row gets left 16 and right 24 instead of left 32 and right 8.
    if (layoutDirection() == Qt::RightToLeft) {
        m_indentLeft = 0;
        m_indentRight = m_indentStep;
    } else {
        m_indentLeft = m_indentStep;
        m_indentRight = 0;
    }
    // m_rows has one slot per setting and holds the row layout that place made for it, or null.
    // m_last is the index of the row placed last, -1 when there is none.
    m_rows.assign(Settings.size(), nullptr);
    m_last = -1;
    // mode is the ParentMode of the setting built before. The parent widget is looked up again
    // only when the mode changes, so a run of settings with ParentMode 1 stays inside the check
    // panel found for the run's first setting.
    int32_t mode = 0;
    // Each tab scans all settings, so a tab's settings are built in their Settings order wherever
    // they stand in the vector.
    for (int32_t t = 0; t < GetTabCount(); ++t) {
        QWidget *parent = Tabs[static_cast<size_t>(t)]->ContentPanel;
        // Closes the bottom margin of the previous tab's last row. On the first tab m_last is -1
        // and nothing happens.
        endTab();
        for (int32_t i = 0; i < static_cast<int32_t>(Settings.size()); ++i) {
            const TSettingsContainerControl &setting = Settings[static_cast<size_t>(i)];
            if (setting.TabIndex != t || !setting.Used)
                continue;
            if (setting.ParentMode != mode) {
                // Only the setting directly before in Settings is checked. When it is not the
                // panel that the mode asks for, the parent stays as it was.
                const TSettingsContainerControl *before =
                    i > 0 ? &Settings[static_cast<size_t>(i - 1)] : nullptr;
                if (setting.ParentMode == 0) {
                    parent = Tabs[static_cast<size_t>(t)]->ContentPanel;
                } else if (setting.ParentMode == 1 && before &&
                           before->SettingType == scSettingCheckPanel) {
                    if (auto *panel = qobject_cast<TCheckPanel *>(before->Control.data()))
                        parent = panel->GetTab();
                } else if (setting.ParentMode == 2 && before &&
                           before->SettingType == scSettingCollapsible) {
                    if (auto *panel = qobject_cast<TCollapsiblePanel *>(before->Control.data()))
                        parent = panel->GetBody();
                }
            }
            // buildSetting runs nameControl after the control exists, so captions and accessible
            // names are settled as each setting is built.
            buildSetting(i, parent);
            mode = setting.ParentMode;
        }
    }
    // The flag is set only now. During the loop, FillListControl therefore left the captions and
    // sorting of ID choosers alone.
    ControlsBuilt = true;
    applyTabOrder();
    // A virtual hook: TSettingsContainerSpr fills the list selectors of its action-list settings
    // here.
    if (!Wrappers.empty())
        FillActionListSelectors();
    // Values are written last, when every control and list chooser exists.
    WriteValuesToControls();
}

// Tab headers exist before the settings are built; Tab still has to follow the page.
void TSettingsContainer::applyTabOrder()
{
    // previous is the widget chained last. The first focusable widget only becomes the start of
    // the chain.
    QWidget *previous = nullptr;
    auto chain = [&previous](QWidget *AWidget) {
        // Widgets that cannot take focus by Tab are skipped, so labels and panels never enter the
        // chain.
        if (!AWidget || (AWidget->focusPolicy() & Qt::TabFocus) != Qt::TabFocus)
            return;
        if (previous)
            QWidget::setTabOrder(previous, AWidget);
        previous = AWidget;
    };
    // For each tab the order is header, expand control, then the content widgets as findChildren
    // returns them.
    for (TSettingsContainerTab *tab : Tabs) {
        chain(tab->HeaderControl);
        chain(tab->ExpandControl);
        for (QWidget *widget : tab->ContentPanel->findChildren<QWidget *>()) {
            // A widget inside a combo box, spin box or scroll area is left out, so the line edit
            // of an editable combo or the viewport of a memo is not chained apart from its owner.
            // The walk stops at ContentPanel, so the page's own scroll area above it does not
            // count.
            bool inner = false;
            for (QWidget *up = widget->parentWidget(); up && up != tab->ContentPanel;
                 up = up->parentWidget())
                if (qobject_cast<QComboBox *>(up) || qobject_cast<QAbstractSpinBox *>(up) ||
                    qobject_cast<QAbstractScrollArea *>(up))
                    inner = true;
            if (!inner)
                chain(widget);
        }
    }
}

void TSettingsContainer::endTab()
{
    // A setting may have no row, for example a radio group whose caption label is not recorded,
    // and then the margins are left alone.
    if (m_last != -1 && m_rows[static_cast<size_t>(m_last)]) {
        const int32_t type = Settings[static_cast<size_t>(m_last)].SettingType;
        QMargins margins = m_rows[static_cast<size_t>(m_last)]->contentsMargins();
        // The tab's last row gets a bottom margin of 6, or 4 when it is a memo row.
        margins.setBottom(type == scSettingMemo || type == scSettingMemoLabelled ? 4 : 6);
        m_rows[static_cast<size_t>(m_last)]->setContentsMargins(margins);
    }
    m_last = -1;
}

// Tags the control with the setting index and wraps it in a new row of the parent's column. The
// row is recorded in m_rows and becomes m_last. Margins: top 11 with space above or 3, bottom 3,
// left and right from the indent. For example, with step 16, a left-to-right row that is not
// indented gets left 16 and right 8.
QBoxLayout *TSettingsContainer::place(QWidget *AControl, int32_t AIndex, bool ASpaceAbove,
                                      bool AIndent, QWidget *AParent)
{
    setTag(AControl, AIndex);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(AIndent ? m_indentLeft + m_indentStep : m_indentStep,
                            ASpaceAbove ? 11 : 3, AIndent ? m_indentRight + 8 : 8, 3);
    row->addWidget(AControl);
    ColumnLayout(AParent)->addLayout(row);
    m_rows[static_cast<size_t>(AIndex)] = row;
    m_last = AIndex;
    return row;
}

// Full rows have no top space and no indent, whatever the setting asks for.
QBoxLayout *TSettingsContainer::placeFullRow(QWidget *AControl, int32_t AIndex, QWidget *AParent)
{
    QBoxLayout *row = place(AControl, AIndex, false, false, AParent);
    row->setContentsMargins(m_indentStep, 0, 8, 3);
    return row;
}

// The caption label stands in its own row above the control, tagged with the same index. It is
// stored as CaptionControl, which nameControl later makes the label's buddy. This row is not
// recorded in m_rows.
void TSettingsContainer::createCaptionLabel(int32_t AIndex, QWidget *AParent)
{
    TSettingsContainerControl &setting = Settings[static_cast<size_t>(AIndex)];
    auto *label = new QLabel(AParent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setText(toQString(setting.Caption));
    setTag(label, AIndex);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(m_indentStep, setting.SpaceAbove ? 11 : 3, 8, 3);
    row->addWidget(label);
    ColumnLayout(AParent)->addLayout(row);
    watchWheel(label);
    setting.CaptionControl = label;
}

// Only the left part holds the caption at first. writeMultiLabelCaption later fills left and right
// from Params[0] and Params[1].
void TSettingsContainer::createCaptionMultiLabel(int32_t AIndex, QWidget *AParent)
{
    TSettingsContainerControl &setting = Settings[static_cast<size_t>(AIndex)];
    auto *label = new TMultiLabel(AParent);
    label->SetCaptionLeft(setting.Caption);
    label->SetCaptionCenter("");
    label->SetCaptionRight("");
    label->SetWordWrapLeft(mwtDotsRightAndHideOthers);
    setTag(label, AIndex);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(m_indentStep, setting.SpaceAbove ? 11 : 3, 8, 3);
    row->addWidget(label);
    ColumnLayout(AParent)->addLayout(row);
    watchWheel(label);
    setting.CaptionControl = label;
}

// The container becomes an event filter of AControl, so the control's events pass through the
// container's eventFilter first.
void TSettingsContainer::watchWheel(QWidget *AControl)
{
    AControl->installEventFilter(this);
}

// Only the controls that buildOwnControl returns are recorded here. The other kinds record their
// controls themselves.
void TSettingsContainer::buildSetting(int32_t AIndex, QWidget *&AParent)
{
    TSettingsContainerControl &setting = Settings[static_cast<size_t>(AIndex)];
    QWidget *control = buildOwnControl(AIndex, AParent);
    if (control)
        setting.Control = control;
    // Kinds up to scSettingCollapsible in enum order get their returned control watched here.
    if (control && setting.SettingType <= scSettingCollapsible)
        watchWheel(control);
    // Runs last because it needs both Control and CaptionControl.
    nameControl(AIndex);
}

// Builds the setting; returns its control when the control is left to the caller to record.
QWidget *TSettingsContainer::buildOwnControl(int32_t AIndex, QWidget *AParent)
{
    // Only labels, column labels, markup panels, check panels, collapsibles and buttons return
    // their control. Every other branch returns null.
    switch (Settings[static_cast<size_t>(AIndex)].SettingType) {
    case scSettingLabel:
    case scSettingLabel2:
        return buildLabel(AIndex, AParent);
    case scSettingColumnLabel:
        return buildColumnLabel(AIndex, AParent);
    case scSettingHTML:
        return buildHTMLPanel(AIndex, AParent);
    case scSettingCheckPanel:
        return buildCheckPanel(AIndex, AParent);
    case scSettingCollapsible:
        return buildCollapsible(AIndex, AParent);
    case scSettingButton:
        return buildButton(AIndex, AParent);
    case scSettingRadioGroup:
        buildRadioGroupCaption(AIndex, AParent);
        break;
    // Columns and order-list items have no control of their own. Their list reads their Caption
    // and CaptionTextNumber when it is built.
    case scSettingListViewColumn:
    case scSettingOrderListItem:
        break;
    case scSettingListView:
    case scSettingListViewButtons:
    case scSettingOrderList:
    case scSettingOrderList2:
        buildListSetting(AIndex, AParent);
        break;
    case scSettingActionList:
        // The base version does nothing, so an action-list setting gets controls only from a
        // subclass such as TSettingsContainerSpr.
        BuildActionListSetting(AIndex, AParent);
        break;
    default:
        buildValueControl(AIndex, AParent);
        break;
    }
    return nullptr;
}

QWidget *TSettingsContainer::buildLabel(int32_t AIndex, QWidget *AParent)
{
    const TSettingsContainerControl &setting = Settings[static_cast<size_t>(AIndex)];
    auto *label = new QLabel(AParent);
    // Plain text, so markup in the caption shows literally.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setText(toQString(setting.Caption));
    place(label, AIndex, setting.SpaceAbove, false, AParent);
    return label;
}

QWidget *TSettingsContainer::buildColumnLabel(int32_t AIndex, QWidget *AParent)
{
    const TSettingsContainerControl &setting = Settings[static_cast<size_t>(AIndex)];
    auto *label = new TColumnLabel(AParent);
    place(label, AIndex, setting.SpaceAbove, false, AParent);
    label->SetCaption(setting.Caption);
    return label;
}

QWidget *TSettingsContainer::buildHTMLPanel(int32_t AIndex, QWidget *AParent)
{
    const TSettingsContainerControl &setting = Settings[static_cast<size_t>(AIndex)];
    auto *panel = new THTMLPanel(AParent);
    place(panel, AIndex, setting.SpaceAbove, false, AParent);
    panel->SetLinkColor(ColorLinks);
    panel->SetAutoCreateLineBreaks(true);
    panel->SetAutoCreateLinks(true);
    panel->SetURLAppendix(URLAppendix);
    panel->SetURLAppendixForURLPart(URLAppendixForURLPart);
    panel->SetAutoSize(true);
    panel->SetHTML(setting.Caption);
    // Link clicks report the link id through OnButtonClick, the same event that buttons use.
    panel->OnLinkClick = [this](QObject *ASender, int32_t ALinkID) {
        HTMLLinkClick(ASender, ALinkID);
    };
    return panel;
}

QWidget *TSettingsContainer::buildCheckPanel(int32_t AIndex, QWidget *AParent)
{
    const TSettingsContainerControl &setting = Settings[static_cast<size_t>(AIndex)];
    auto *panel = new TCheckPanel(AParent);
    place(panel, AIndex, setting.SpaceAbove, false, AParent);
    // The panel starts closed. Settings with ParentMode 1 right after it are built into GetTab(),
    // whose column gets a top margin of 3.
    panel->SetOpen(false);
    panel->SetCaption(setting.Caption);
    ColumnLayout(panel->GetTab())->setContentsMargins(0, 3, 0, 0);
    return panel;
}

QWidget *TSettingsContainer::buildCollapsible(int32_t AIndex, QWidget *AParent)
{
    const TSettingsContainerControl &setting = Settings[static_cast<size_t>(AIndex)];
    auto *panel = new TCollapsiblePanel(AParent);
    place(panel, AIndex, setting.SpaceAbove, false, AParent);
    // Starts closed. Settings with ParentMode 2 after it are built into GetBody().
    panel->SetOpen(false);
    panel->SetCaptionBold(false);
    panel->SetAutoSize(true);
    panel->SetCaption(setting.Caption);
    ColumnLayout(panel->GetBody())->setContentsMargins(0, 3, 0, 0);
    // The arrow opens the panel from the keyboard too.
    panel->Arrow()->setFocusPolicy(Qt::StrongFocus);
    panel->Arrow()->installEventFilter(this);
    return panel;
}

QWidget *TSettingsContainer::buildButton(int32_t AIndex, QWidget *AParent)
{
    const TSettingsContainerControl &setting = Settings[static_cast<size_t>(AIndex)];
    // Extra 1 adds "..." to the caption, as writeButtonCaption does when the language changes.
    auto *button = new TPaddingButton(toQString(setting.Caption) +
                                          (setting.Extra == 1 ? QStringLiteral("...") : QString()),
                                      AParent);
    setTag(button, AIndex);
    // Auto-default off keeps the button from becoming the default button of an enclosing dialog.
    button->setAutoDefault(false);
    TRawPanel *row = buttonRow(AIndex, AParent);
    button->setParent(row);
    auto *rowLayout = static_cast<QHBoxLayout *>(row->layout());
    // Goes in before the stretch at the end of the row. For example, [btn1, space, stretch]
    // becomes [btn1, space, btn2, stretch].
    rowLayout->insertWidget(rowLayout->count() - 1, button);
    // A click reaches ButtonClick, which reports the button's tag, its setting index, through
    // OnButtonClick.
    connect(button, &QPushButton::clicked, this, [this, button] { ButtonClick(button); });
    watchWheel(button);
    // The row is tagged with the index of its first button, and only that index has an m_rows
    // entry, so endTab adjusts the row rather than the button.
    m_last = tagOf(row);
    return button;
}

// A button right after another joins that one's row; any other starts a row of its own.
TRawPanel *TSettingsContainer::buttonRow(int32_t AIndex, QWidget *AParent)
{
    // Only the setting directly before in Settings counts, and only when it is a button.
    QWidget *previous =
        AIndex > 0 && Settings[static_cast<size_t>(AIndex - 1)].SettingType == scSettingButton
            ? Settings[static_cast<size_t>(AIndex - 1)].Control
            : nullptr;
    auto *row = previous ? qobject_cast<TRawPanel *>(previous->parentWidget()) : nullptr;
    if (row) {
        const int32_t rowIndex = tagOf(row);
        if (rowIndex >= 0 && m_rows[static_cast<size_t>(rowIndex)]) {
            QMargins margins = m_rows[static_cast<size_t>(rowIndex)]->contentsMargins();
            // Once a row holds more than one button its top margin is 4, whatever SpaceAbove says.
            margins.setTop(4);
            m_rows[static_cast<size_t>(rowIndex)]->setContentsMargins(margins);
        }
        // The gap goes before the stretch, so the next button lands after it: [btn1, stretch]
        // becomes [btn1, space, stretch].
        static_cast<QHBoxLayout *>(row->layout())->insertSpacing(row->layout()->count() - 1, 4);
        return row;
    }
    // A new row: spacing 0, bottom margin 2 and a trailing stretch. It is placed under this
    // button's index, which becomes the row's tag.
    row = new TRawPanel(AParent);
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 2);
    rowLayout->setSpacing(0);
    rowLayout->addStretch(1);
    place(row, AIndex, Settings[static_cast<size_t>(AIndex)].SpaceAbove, false, AParent);
    watchWheel(row);
    return row;
}

void TSettingsContainer::buildRadioGroupCaption(int32_t AIndex, QWidget *AParent)
{
    // A radio group without a caption text number gets no control at all.
    if (Settings[static_cast<size_t>(AIndex)].CaptionTextNumber < 0)
        return;
    createCaptionLabel(AIndex, AParent);
    // m_last names the group, but its label row is not in m_rows, so endTab leaves margins alone
    // when the group ends the tab.
    m_last = AIndex;
}

// Edits, memos, check boxes and radio buttons are recorded and hooked here. Every other kind goes
// to buildChooser, which records and hooks its own control.
void TSettingsContainer::buildValueControl(int32_t AIndex, QWidget *AParent)
{
    QWidget *control = nullptr;
    switch (Settings[static_cast<size_t>(AIndex)].SettingType) {
    case scSettingEdit:
    case scSettingEditLabelled:
    case scSettingEditMultiLabel:
        control = buildEdit(AIndex, AParent);
        break;
    case scSettingEditRow:
        control = buildEditRow(AIndex, AParent);
        break;
    case scSettingMemo:
    case scSettingMemoLabelled:
        control = buildMemo(AIndex, AParent);
        break;
    case scSettingCheckBox:
    case scSettingRadioButton:
    case scSettingRadioItem:
        control = buildCheckButton(AIndex, AParent);
        break;
    default:
        buildChooser(AIndex, AParent);
        return;
    }
    Settings[static_cast<size_t>(AIndex)].Control = control;
    connectValueEvent(AIndex, control);
}

QWidget *TSettingsContainer::buildEdit(int32_t AIndex, QWidget *AParent)
{
    const TSettingsContainerControl &setting = Settings[static_cast<size_t>(AIndex)];
    const int32_t type = setting.SettingType;
    if (type == scSettingEditLabelled)
        createCaptionLabel(AIndex, AParent);
    else if (type == scSettingEditMultiLabel)
        createCaptionMultiLabel(AIndex, AParent);
    auto *edit = new QLineEdit(AParent);
    // Only the unlabelled edit takes SpaceAbove and Indent. A labelled edit's label row carries
    // the space, and its edit row has none.
    if (type == scSettingEdit)
        place(edit, AIndex, setting.SpaceAbove, setting.Indent, AParent);
    else
        place(edit, AIndex, false, false, AParent);
    watchWheel(edit);
    return edit;
}

// A short edit with its caption to the right.
QWidget *TSettingsContainer::buildEditRow(int32_t AIndex, QWidget *AParent)
{
    TSettingsContainerControl &setting = Settings[static_cast<size_t>(AIndex)];
    auto *row = new TRawPanel(AParent);
    // The outer row has no top or bottom margin. The inner layout carries the space above (11 or
    // 3) and the bottom 3.
    QBoxLayout *outer = place(row, AIndex, false, false, AParent);
    outer->setContentsMargins(m_indentStep, 0, 8, 0);
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, setting.SpaceAbove ? 11 : 3, 0, 3);
    rowLayout->setSpacing(8);
    auto *edit = new QLineEdit(row);
    setTag(edit, AIndex);
    // The edit is 50 pixels wide. The label takes the rest of the row with stretch 1.
    edit->setFixedWidth(50);
    auto *label = new QLabel(row);
    setTag(label, AIndex);
    label->setTextFormat(Qt::PlainText);
    label->setText(toQString(setting.Caption));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    rowLayout->addWidget(edit);
    rowLayout->addWidget(label, 1);
    // The edit becomes Control through buildValueControl, and the label becomes CaptionControl so
    // writeEditRowCaption and nameControl can find it.
    setting.CaptionControl = label;
    watchWheel(row);
    watchWheel(edit);
    watchWheel(label);
    return edit;
}

QWidget *TSettingsContainer::buildMemo(int32_t AIndex, QWidget *AParent)
{
    const TSettingsContainerControl &setting = Settings[static_cast<size_t>(AIndex)];
    if (setting.SettingType == scSettingMemoLabelled)
        createCaptionLabel(AIndex, AParent);
    auto *panel = new TExpandablePanel(AParent);
    // Params[0] is the panel's fixed height.
    const int32_t height = paramOf(setting, 0);
    panel->setFixedHeight(height);
    panel->SetShowButtonPlus(true);
    panel->ResizeAreaBottom = 11;
    panel->OnButtonPlusClick = [this](QObject *ASender) {
        ExpandablePanelButtonPlusClick(ASender);
    };
    // The panel can be dragged down to half its height but never below 35. A height of 120 allows
    // 60, and 50 allows 35.
    panel->MinimumDragHeight = std::max(35, height / 2);
    // Only the unlabelled memo takes SpaceAbove, because a labelled memo's label row carries it.
    place(panel, AIndex, setting.SettingType == scSettingMemo && setting.SpaceAbove, false,
          AParent);
    QMargins margins = m_rows[static_cast<size_t>(AIndex)]->contentsMargins();
    // The memo row ends flush. endTab may later set a bottom margin of 4 when the memo closes its
    // tab.
    margins.setBottom(0);
    m_rows[static_cast<size_t>(AIndex)]->setContentsMargins(margins);
    // The memo, not the panel, becomes the setting's control. The panel stays its parent, which
    // writeEditOrMemoCaption reaches through parentWidget. The panel's tag from place is what
    // ExpandablePanelButtonPlusClick reads.
    auto *memo = new TAdvancedMemo(panel);
    setTag(memo, AIndex);
    auto *inner = new QVBoxLayout(panel);
    // The bottom margin equals ResizeAreaBottom (11), leaving that strip of the panel free for
    // resizing.
    inner->setContentsMargins(0, 0, 0, panel->ResizeAreaBottom);
    inner->addWidget(memo);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    applyMemoFont(memo);
    // Ctrl+Enter would only insert a line here; Tab moves on instead of typing a tab.
    memo->setTabChangesFocus(true);
    return memo;
}

void TSettingsContainer::applyMemoFont(QWidget *AMemo)
{
    // Nothing changes unless FontMemoMonospace is set and a font name is given. A size of 0 or
    // less keeps the memo's current point size.
    if (!FontMemoMonospace || FontMonospaceName.empty())
        return;
    QFont font = AMemo->font();
    font.setFamily(toQString(FontMonospaceName));
    if (FontMonospaceSize > 0)
        font.setPointSize(FontMonospaceSize);
    AMemo->setFont(font);
}

QWidget *TSettingsContainer::buildCheckButton(int32_t AIndex, QWidget *AParent)
{
    const TSettingsContainerControl &setting = Settings[static_cast<size_t>(AIndex)];
    QAbstractButton *button = nullptr;
    // Check boxes become TCheckBoxML, and both radio kinds become TRadioButtonML.
    if (setting.SettingType == scSettingCheckBox) {
        auto *box = new TCheckBoxML(AParent);
        box->SetCaption(setting.Caption);
        button = box;
    } else {
        auto *radio = new TRadioButtonML(AParent);
        radio->SetCaption(setting.Caption);
        // Only radio items with a valid LinkIndex join a group, keyed by that index. Other radio
        // buttons join no QButtonGroup.
        if (setting.SettingType == scSettingRadioItem && validIndex(setting.LinkIndex))
            joinRadioGroup(radio, setting.LinkIndex, AParent);
        button = radio;
    }
    place(button, AIndex, setting.SpaceAbove, false, AParent);
    watchWheel(button);
    return button;
}

void TSettingsContainer::buildChooser(int32_t AIndex, QWidget *AParent)
{
    // The caption label comes first, so it stands above the chooser.
    if (isLabelledChooser(Settings[static_cast<size_t>(AIndex)].SettingType))
        createCaptionLabel(AIndex, AParent);
    QWidget *control = createChooser(AIndex, AParent);
    // Kinds that createChooser does not know get no control and no change event.
    if (!control)
        return;
    Settings[static_cast<size_t>(AIndex)].Control = control;
    connectValueEvent(AIndex, control);
}

// A list chooser's items are filled in once it is the setting's control.
QWidget *TSettingsContainer::withFilledList(int32_t AIndex, QWidget *AControl)
{
    // Control must be set first, because FillListControl reads the chooser from setting.Control.
    Settings[static_cast<size_t>(AIndex)].Control = AControl;
    FillListControl(AIndex);
    return AControl;
}

QWidget *TSettingsContainer::createChooser(int32_t AIndex, QWidget *AParent)
{
    const TSettingsContainerControl &setting = Settings[static_cast<size_t>(AIndex)];
    const int32_t type = setting.SettingType;
    // placed keeps the control's own type through auto, so the setUp functions and the return
    // receive the derived pointer. Without arguments it places the control with no space above and
    // no indent.
    auto placed = [&](auto *AControl, bool ASpaceAbove = false, bool AIndent = false) {
        place(AControl, AIndex, ASpaceAbove, AIndent, AParent);
        return AControl;
    };
    auto watched = [this](auto *AControl) {
        watchWheel(AControl);
        return AControl;
    };
    switch (type) {
    case scSettingIDCombo:
    case scSettingIDComboLabelled:
        // Space above only for the unlabelled kind, since the labelled kind's caption row carries
        // it. Indent applies to both kinds.
        return withFilledList(
            AIndex,
            setUpIDCombo(placed(new TIDComboBox(AParent),
                                type == scSettingIDCombo && setting.SpaceAbove, setting.Indent),
                         setting));
    case scSettingCombo:
        return withFilledList(AIndex, setUpCombo(placed(new TAdvancedComboBox(AParent))));
    case scSettingNumberCombo:
    case scSettingNumberComboLabelled:
        // Number choosers never get space above, only the indent.
        return setUpNumberCombo(placed(new TNumberComboBox(AParent), false, setting.Indent),
                                setting);
    case scSettingFileFormat:
    case scSettingFileFormatLabelled:
        return setUpFileFormat(placed(new TFileFormatComboBox(AParent)), setting);
    case scSettingAlignment:
        return placed(new TAlignmentComboBox(AParent));
    case scSettingSizeType:
        return placed(new TSizeTypeComboBox(AParent));
    case scSettingCodePage:
        return setUpCodePage(placed(new TCodePageComboBox(AParent)), setting);
    case scSettingLineBreak:
        return setUpLineBreak(placed(new TLineBreakComboBox(AParent)), setting);
    case scSettingAdvancedLineBreak:
        // Twelve item switches come from Params[0] to Params[11].
        return setUpItemsWithEdit<TAdvancedLineBreakComboBox, 12>(
            placed(new TAdvancedLineBreakComboBox(AParent)), setting);
    case scSettingCSVParam:
        // Eleven item switches come from Params[0] to Params[10].
        return setUpItemsWithEdit<TCSVParamComboBox, 11>(placed(new TCSVParamComboBox(AParent)),
                                                         setting);
    case scSettingDateTime:
    case scSettingDateTimeLabelled:
        // Of the choosers, date and time edits, time shifts and folder edits are watched here; the
        // others are not.
        return watched(placed(new TDateTimeEdit(AParent),
                              type == scSettingDateTime && setting.SpaceAbove, setting.Indent));
    case scSettingTimeShift:
    case scSettingTimeShiftLabelled: {
        auto *edit = placed(new TTimeShiftEdit(AParent),
                            type == scSettingTimeShift && setting.SpaceAbove, setting.Indent);
        edit->SetBiDiModeReverseFlip(true);
        return watched(edit);
    }
    case scSettingFolder: {
        auto *edit = placed(new TEditWithButton(AParent));
        edit->SetBiDiModeReverseFlip(true);
        return watched(edit);
    }
    default:
        return nullptr;
    }
}

void TSettingsContainer::buildListSetting(int32_t AIndex, QWidget *AParent)
{
    QWidget *control = nullptr;
    switch (Settings[static_cast<size_t>(AIndex)].SettingType) {
    case scSettingListView:
        control = buildListView(AIndex, AParent);
        break;
    case scSettingListViewButtons:
        control = buildListViewButtons(AIndex, AParent);
        break;
    case scSettingOrderList:
    case scSettingOrderList2:
        control = buildOrderList(AIndex, AParent);
        break;
    default:
        return;
    }
    // Only the three list builders reach this line. Other kinds return above with nothing
    // recorded.
    Settings[static_cast<size_t>(AIndex)].Control = control;
}

QWidget *TSettingsContainer::buildListView(int32_t AIndex, QWidget *AParent)
{
    const TSettingsContainerControl &setting = Settings[static_cast<size_t>(AIndex)];
    auto *view = new TVirtualListView(AParent);
    place(view, AIndex, setting.SpaceAbove, false, AParent);
    // One column per member, with column id j and width 100. A member without a caption shows
    // "Col".
    for (size_t j = 0; j < setting.Members.size(); ++j) {
        const std::string &member = Settings[static_cast<size_t>(setting.Members[j])].Caption;
        view->AddColumn(vlvColCustomStr, static_cast<int32_t>(j), member.empty() ? "Col" : member,
                        100);
    }
    return view;
}

QWidget *TSettingsContainer::buildListViewButtons(int32_t AIndex, QWidget *AParent)
{
    auto *row = new TRawPanel(AParent);
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(0);
    // The row is tagged with this setting's index. The buttons get tags 1 to 4 instead, which
    // ListViewButtonClick reads as the command.
    placeFullRow(row, AIndex, AParent);
    // English until the language subclass puts its texts on them.
    const char *const captions[] = {"Add...", "Edit...", "Remove Selected", "Remove all"};
    for (int32_t n = 1; n <= 4; ++n) {
        auto *button = new TPaddingButton(captions[n - 1], row);
        setTag(button, n);
        button->setAutoDefault(false);
        rowLayout->addWidget(button);
        rowLayout->addSpacing(4);
        QMargins margins = rowLayout->contentsMargins();
        margins.setBottom(5);
        rowLayout->setContentsMargins(margins);
        connect(button, &QPushButton::clicked, this,
                [this, button] { ListViewButtonClick(button); });
        watchWheel(button);
    }
    rowLayout->addStretch(1);
    watchWheel(row);
    return row;
}

QWidget *TSettingsContainer::buildOrderList(int32_t AIndex, QWidget *AParent)
{
    const TSettingsContainerControl &setting = Settings[static_cast<size_t>(AIndex)];
    auto *box = new TVirtualListBox(AParent);
    place(box, AIndex, setting.SpaceAbove, false, AParent);
    box->SetAllowItemRearranging(true);
    // Each rearrangement goes to ListBoxRearrangingDone, which stores the new order in the
    // setting's Params.
    box->OnRearrangingDone = [this](QObject *ASender) { ListBoxRearrangingDone(ASender); };
    for (int32_t member : setting.Members) {
        const TSettingsContainerControl &entry = Settings[static_cast<size_t>(member)];
        // Each item's id is its member's setting index.
        box->AddItem(entry.Caption, member, "", true, entry.CaptionTextNumber);
    }
    return box;
}

// The base class builds nothing for an action-list setting.
void TSettingsContainer::BuildActionListSetting(int32_t, QWidget *) {}

// Every input is announced by its setting's caption; a caption label is its buddy.
void TSettingsContainer::nameControl(int32_t AIndex)
{
    const TSettingsContainerControl &setting = Settings[static_cast<size_t>(AIndex)];
    QWidget *control = setting.Control;
    // Labels and markup panels are announced by their own text.
    if (!control || setting.SettingType <= scSettingHTML)
        return;
    // Only a focusable control gets its label as buddy. The label is then made plain text and each
    // "&" doubled, so "Save & Close" still shows as "Save & Close" and not as a shortcut.
    if (auto *label = qobject_cast<QLabel *>(setting.CaptionControl.data())) {
        if (control->focusPolicy() != Qt::NoFocus) {
            label->setTextFormat(Qt::PlainText);
            label->setText(label->text().replace("&", "&&"));
            label->setBuddy(control);
        }
    }
    // An empty old name lets only widgets without an accessible name take the caption.
    applyAccessibleName(AIndex, QString());
}

void TSettingsContainer::RenameSetting(int32_t AIndex, const std::string &ACaption)
{
    // Out-of-range indexes are ignored.
    if (!validIndex(AIndex))
        return;
    TSettingsContainerControl &setting = Settings[static_cast<size_t>(AIndex)];
    // The old caption is kept so inner widgets that still carry it are renamed too.
    const QString old = toQString(setting.Caption);
    setting.Caption = ACaption;
    // Labels and markup panels (kinds up to scSettingHTML) and settings without a control only
    // change their stored caption.
    if (setting.Control && setting.SettingType > scSettingHTML)
        applyAccessibleName(AIndex, old);
}

// Names the control and its inputs that are unnamed or still carry AOld.
void TSettingsContainer::applyAccessibleName(int32_t AIndex, const QString &AOld)
{
    const TSettingsContainerControl &setting = Settings[static_cast<size_t>(AIndex)];
    // Callers ensure Control is not null before calling.
    QWidget *control = setting.Control;
    QString name = toQString(setting.Caption);
    // A radio item without a caption is announced by its radio group's caption, found through
    // LinkIndex.
    if (name.isEmpty() && setting.SettingType == scSettingRadioItem &&
        validIndex(setting.LinkIndex))
        name = toQString(Settings[static_cast<size_t>(setting.LinkIndex)].Caption);
    const auto unnamedOrOld = [&AOld](const QWidget *AWidget) {
        return AWidget->accessibleName().isEmpty() ||
               (!AOld.isEmpty() && AWidget->accessibleName() == AOld);
    };
    // The two composite editors are named even when they do not take focus themselves.
    if (control->focusPolicy() != Qt::NoFocus || qobject_cast<TIDComboBoxWithEdit *>(control) ||
        qobject_cast<TEditWithSideControl *>(control))
        control->setAccessibleName(name);
    // On Linux a combo box is announced by its current line and its label; one without a label
    // still tells what it chooses.
    if (qobject_cast<QComboBox *>(control) && !setting.CaptionControl)
        control->setAccessibleDescription(name);
    // The buttons of a list's button row are announced by their own texts.
    if (setting.SettingType != scSettingListViewButtons)
        for (QWidget *child : control->findChildren<QWidget *>())
            if (child->focusPolicy() != Qt::NoFocus && unnamedOrOld(child))
                child->setAccessibleName(name);
    // Inner line edits of a TEditWithSideControl always take the caption, even if they already
    // carried another name.
    if (auto *edit = qobject_cast<TEditWithSideControl *>(control))
        for (QLineEdit *inner : edit->findChildren<QLineEdit *>())
            inner->setAccessibleName(name);
}

void TSettingsContainer::connectValueEvent(int32_t AIndex, QWidget *AControl)
{
    // Every change reports the changed control to ReadValuesFromControls.
    const TNotifyEvent notify = [this](QObject *ASender) { ReadValuesFromControls(ASender); };
    // Controls with their own OnChange are hooked first. The Qt signal checks below run in order
    // and the first match wins.
    if (hookOnChange<TCheckPanel, TIDComboBox, TAlignmentComboBox, TSizeTypeComboBox,
                     TCodePageComboBox, TLineBreakComboBox, TIDComboBoxWithEdit, TDateTimeEdit,
                     TTimeShiftEdit, TEditWithButton>(AControl, notify))
        return;
    if (auto *edit = qobject_cast<QLineEdit *>(AControl)) {
        connect(edit, &QLineEdit::textChanged, this, [notify, edit] { notify(edit); });
    } else if (auto *memo = qobject_cast<TAdvancedMemo *>(AControl)) {
        connect(memo, &QPlainTextEdit::textChanged, this, [notify, memo] { notify(memo); });
    } else if (auto *button = qobject_cast<QAbstractButton *>(AControl)) {
        connect(button, &QAbstractButton::toggled, this, [notify, button] { notify(button); });
    } else if (auto *number = qobject_cast<TNumberComboBox *>(AControl)) {
        number->OnChange = notify;
        // Leaving the field shows what was stored, not a refused or clamped text.
        if (number->lineEdit())
            connect(number->lineEdit(), &QLineEdit::editingFinished, this,
                    [this, AIndex] { writeValue(AIndex); });
    } else if (auto *format = qobject_cast<TFileFormatComboBox *>(AControl)) {
        // The file format reports on index change, the plain combo on text change.
        connect(format, &QComboBox::currentIndexChanged, this,
                [notify, format] { notify(format); });
    } else if (auto *box = qobject_cast<TAdvancedComboBox *>(AControl)) {
        connect(box, &QComboBox::currentTextChanged, this, [notify, box] { notify(box); });
    }
}

void TSettingsContainer::FillListControl(int32_t ControlID)
{
    if (!validIndex(ControlID))
        return;
    const TSettingsContainerControl &setting = Settings[static_cast<size_t>(ControlID)];
    // A setting without a valid ListIndex into ListData is left empty.
    if (setting.ListIndex < 0 || setting.ListIndex >= static_cast<int32_t>(ListData.size()))
        return;
    const auto &items = ListData[static_cast<size_t>(setting.ListIndex)];
    if (setting.SettingType == scSettingIDCombo ||
        setting.SettingType == scSettingIDComboLabelled) {
        auto *box = qobject_cast<TIDComboBox *>(setting.Control.data());
        if (!box)
            return;
        box->BeginUpdate();
        box->Clear();
        for (const TSettingsContainerListInitializationDataRec &item : items) {
            // Items with a text number are added by that number for later translation. The others
            // use their fixed caption.
            if (item.TextNumber >= 0)
                box->AddItemWithTextIndex(item.TextNumber, item.StrID, item.IntID);
            else
                box->AddItem(item.Caption, item.StrID, item.IntID);
        }
        // Only after building: FillComboCaptions sets the shown texts, or else the box is sorted
        // when Extra is even. Extra 0 or 2 sorts, Extra 1 keeps the given order.
        if (ControlsBuilt) {
            if (FillComboCaptions)
                FillComboCaptions(ControlID);
            else
                box->SetSorted(setting.Extra % 2 == 0);
        }
        box->EndUpdate();
    } else if (setting.SettingType == scSettingCombo) {
        auto *box = qobject_cast<TAdvancedComboBox *>(setting.Control.data());
        if (!box)
            return;
        // Blocks the box's signals while refilling, so clearing and adding fire no
        // currentTextChanged, which connectValueEvent routes to ReadValuesFromControls.
        const QSignalBlocker blocker(box);
        box->clear();
        for (const TSettingsContainerListInitializationDataRec &item : items)
            box->addItem(toQString(item.Caption));
    }
}

// ---- handlers ----

void TSettingsContainer::ControlMouseWheel(QObject *, int32_t WheelDelta)
{
    QScrollBar *bar = ScrollBox->verticalScrollBar();
    // Scrolls by a tenth of the delta. A notch of +120 moves the page up 12 pixels.
    bar->setValue(bar->value() - WheelDelta / 10);
}

void TSettingsContainer::ButtonClick(QObject *Sender)
{
    // Reports the button's tag, its setting index. Senders that are not buttons are ignored.
    if (qobject_cast<QAbstractButton *>(Sender) && OnButtonClick)
        OnButtonClick(this, tagOf(Sender));
}

void TSettingsContainer::HTMLLinkClick(QObject *, int32_t LinkID)
{
    // Link ids share OnButtonClick with button indexes, so the handler has to tell them apart by
    // number.
    if (OnButtonClick)
        OnButtonClick(this, LinkID);
}

void TSettingsContainer::ExpandablePanelButtonPlusClick(QObject *Sender)
{
    const int32_t index = tagOf(Sender);
    // Needs a TExpandablePanel sender whose tag is a valid setting index, and an EditText handler.
    if (!qobject_cast<TExpandablePanel *>(Sender) || !validIndex(index) || !EditText)
        return;
    const TSettingsContainerControl &setting = Settings[static_cast<size_t>(index)];
    std::string title;
    if (TextLookup) {
        if (setting.CaptionTextNumber >= 0) {
            title = TextLookup(setting.CaptionTextNumber);
        } else if (setting.ParentMode == 1 && index > 0) {
            const TSettingsContainerControl &before = Settings[static_cast<size_t>(index - 1)];
            if (before.SettingType == scSettingCheckPanel && before.CaptionTextNumber >= 0)
                title = TextLookup(before.CaptionTextNumber);
        }
        // Tabs.at throws when TabIndex is out of range.
        const TSettingsContainerTab *tab = Tabs.at(static_cast<size_t>(setting.TabIndex));
        if (tab->CaptionTextNumber >= 0) {
            const std::string tabText = TextLookup(tab->CaptionTextNumber);
            // The tab caption goes in front. Tab "Export" with caption "Header" gives "Export -
            // Header"; without a caption the title is just "Export".
            title = title.empty() ? tabText : tabText + " - " + title;
        }
    } else {
        title = setting.Caption;
    }
    std::string fontName;
    int32_t fontSize = 0;
    // The memo's font family and size go to the edit window. Both stay empty or 0 when the control
    // is not a TAdvancedMemo.
    if (auto *memo = qobject_cast<TAdvancedMemo *>(setting.Control.data())) {
        fontName = fromQString(memo->font().family());
        fontSize = memo->font().pointSize();
    }
    // The stored Value is passed, which may differ from the memo's text while an edit is unread.
    EditText(index, title, setting.Value, fontName, fontSize);
}

void TSettingsContainer::SetMemoValue(QObject *, int32_t AControlIndex, const std::string &AText)
{
    if (!validIndex(AControlIndex))
        return;
    TSettingsContainerControl &setting = Settings[static_cast<size_t>(AControlIndex)];
    // The value is stored first. setPlainText then emits textChanged, which sends the memo back
    // through ReadValuesFromControls.
    setting.Value = AText;
    if (auto *memo = qobject_cast<TAdvancedMemo *>(setting.Control.data()))
        memo->setPlainText(toQString(AText));
}

void TSettingsContainer::ListViewButtonClick(QObject *Sender)
{
    auto *button = qobject_cast<TPaddingButton *>(Sender);
    auto *row = button ? qobject_cast<TRawPanel *>(button->parentWidget()) : nullptr;
    const int32_t rowIndex = tagOf(row);
    // The row's tag is the button row's setting index, and index 0 is refused.
    if (!row || rowIndex <= 0 || !validIndex(rowIndex))
        return;
    // The button row's ValueInt names the list-view setting its buttons act on.
    const int32_t listIndex = Settings[static_cast<size_t>(rowIndex)].ValueInt;
    if (!validIndex(listIndex))
        return;
    auto *view = qobject_cast<TVirtualListView *>(Settings[static_cast<size_t>(listIndex)].Control);
    if (!view)
        return;
    switch (tagOf(button)) {
    case 1: {
        TSettingsContainerListItemFields fields;
        for (int32_t member : Settings[static_cast<size_t>(listIndex)].Members) {
            // A member's Extra selects its column definition. Members whose Extra lies outside
            // ColumnDefs get no field.
            const int32_t extra = Settings[static_cast<size_t>(member)].Extra;
            if (extra < 0 || extra >= static_cast<int32_t>(ColumnDefs.size()))
                continue;
            const TSettingsContainerVirtualListViewColumnDefinition &column =
                ColumnDefs[static_cast<size_t>(extra)];
            // Every field starts with the value "1". Its caption comes through TextLookup, or is
            // empty without it.
            fields.push_back({ColumnKindToFieldKind(column.Kind),
                              TextLookup ? TextLookup(column.CaptionTextNumber) : std::string(),
                              "1"});
        }
        // The dialog's caption is the pressed button's text, for example "Add...".
        const std::string caption = fromQString(button->text());
        // A row is added only when a runner is set and reports confirmation.
        if (listItemDialogRunner() && listItemDialogRunner()(caption, fields))
            addListItemRow(listIndex, fields);
        break;
    }
    case 3:
        view->DeleteSelectedItems();
        break;
    case 4:
        view->DeleteAllItems();
        break;
    default:
        break;
    }
}

// What was entered in the list-item dialog becomes a new row, one cell per column.
void TSettingsContainer::addListItemRow(int32_t AListView,
                                        const TSettingsContainerListItemFields &AFields)
{
    auto *view = qobject_cast<TVirtualListView *>(Settings[static_cast<size_t>(AListView)].Control);
    if (!view || AFields.empty())
        return;
    // Cells follow the fields in order, and fields beyond the sixth are dropped. Two fields fill
    // cells 0 and 1, and cells 2 to 5 get kNulText.
    std::string cells[6];
    for (size_t i = 0; i < 6; ++i)
        cells[i] = i < AFields.size() ? AFields[i].Value : kNulText;
    view->AddItemStrings(view->GetFreeID(1), cells[0], cells[1], cells[2], cells[3], cells[4],
                         cells[5]);
}

void TSettingsContainer::ListBoxRearrangingDone(QObject *Sender)
{
    const int32_t index = tagOf(Sender);
    auto *box = qobject_cast<TVirtualListBox *>(Sender);
    // Needs a TVirtualListBox sender with a valid setting tag.
    if (!box || !validIndex(index))
        return;
    TIntArray ids;
    box->GetItemIDs(ids);
    // The ids, the member indexes from buildOrderList, replace Params as the box lists them.
    // Members {12, 13, 14}, with 14 moved to the top, can give {14, 12, 13}.
    Settings[static_cast<size_t>(index)].Params = ids;
    if (OnCustomTabValueChange)
        OnCustomTabValueChange(this, index, "", 0, 0);
}

} // namespace zarnic
