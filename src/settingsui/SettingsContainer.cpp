/*
 * Builds a scrolling page of collapsible tabs, each a header row over a content panel, and keeps a
 * table of setting records addressed by their index in Settings. The page is described first:
 * AddTab and AddGroupHeader add tabs, and AddSetting with its member helpers adds records, linking
 * radio items, order items and list columns to their parent record by index; CreateControls then
 * builds the controls. A group header shows or hides the tabs after it, up to the next header, as
 * it opens and closes. Language changes reach the records through TextLookup, and the tab menu
 * switches every check-box tab on or off.
 */
#include "settingsui/SettingsContainer.h"

#include "controls/HTMLPanel.h"
#include "controls/ImageCheckBox.h"
#include "controls/PaddingButton.h"
#include "controls/RawPanel.h"
#include "framework/QRLConfig.h"
#include "framework/QRLSettingsObject.h"
#include "lang/SprTextIds.h"
#include "platform/QtText.h"

#include <algorithm>

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace zarnic {

namespace {

QColor colorOf(uint32_t AColor)
{
    // The low byte is red, the next green and the next blue: 0x00FF8000 gives red 0x00, green 0x80
    // and blue 0xFF.
    return QColor(AColor & 0xFF, (AColor >> 8) & 0xFF, (AColor >> 16) & 0xFF);
}

} // namespace

// ---- tab ----

TSettingsContainerTab::TSettingsContainerTab(TSettingsContainer *AContainer, QWidget *AParent)
    : QWidget(AParent), Container(AContainer)
{
}

void TSettingsContainerTab::SetOpen(bool Value)
{
    Open = Value;
    ContentPanel->setVisible(Value);
    if (auto *arrow = qobject_cast<TImageCheckBox *>(ExpandControl)) {
        // The arrow's own change handler would come back here.
        const auto handler = std::move(arrow->OnChange);
        arrow->OnChange = nullptr;
        arrow->SetChecked(Value);
        // Restored afterwards, so that a click on the arrow still opens and closes the tab.
        arrow->OnChange = handler;
    }
    if (Value) {
        ContentPanel->adjustSize();
        ContentPanel->update();
        for (QWidget *child : ContentPanel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            child->update();
    }
    updateAccessibleName();
    // A group header shows or hides the tabs that name its position as their header; a header at
    // index 2 hides tabs 3 and 4 if both have GroupHeaderIndex 2. Other headers are never touched.
    if (GroupRole == 1 && Container) {
        const auto it = std::find(Container->Tabs.begin(), Container->Tabs.end(), this);
        if (it != Container->Tabs.end())
            for (TSettingsContainerTab *tab : Container->Tabs)
                if (tab->GroupHeaderIndex == static_cast<int32_t>(it - Container->Tabs.begin()) &&
                    tab->GroupRole != 1)
                    tab->setVisible(Value);
    }
    if (Container && Container->MenuItem())
        Container->MenuItem()->setChecked(Container->AnyTabOpen());
}

void TSettingsContainerTab::SetActive(bool Value)
{
    Active = Value;
    if (TabType == scTabTypeCheckBox)
        if (auto *box = qobject_cast<QCheckBox *>(HeaderControl)) {
            // The box follows the value with its signals blocked, so the change is not reported as
            // a user action.
            const QSignalBlocker blocker(box);
            box->setChecked(Value);
        }
}

void TSettingsContainerTab::SetCaption(const std::string &Value)
{
    Caption = Value;
    if (TabType == scTabTypeLabel || TabType == scTabTypeHeader) {
        if (auto *label = qobject_cast<QLabel *>(HeaderControl))
            label->setText(toQString(Value));
    } else if (TabType == scTabTypeCheckBox) {
        if (auto *box = qobject_cast<QCheckBox *>(HeaderControl)) {
            QString text = toQString(Value);
            // A check box reads a single '&' as a shortcut marker, so "A & B" is passed as "A &&
            // B" and shows as "A & B".
            box->setText(text.replace("&", "&&"));
        }
    }
    updateAccessibleName();
}

void TSettingsContainerTab::updateAccessibleName()
{
    // The arrow has no text of its own: it is announced as the tab it opens.
    if (auto *arrow = qobject_cast<TImageCheckBox *>(ExpandControl))
        arrow->setAccessibleName(toQString(Caption));
}

// ---- container ----

TSettingsContainer::TSettingsContainer(QWidget *AOwner) : QWidget(AOwner)
{
    resize(150, 300);
    setFocusPolicy(Qt::NoFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ScrollBox = new QScrollArea(this);
    ScrollBox->setObjectName("ScrollBox");
    ScrollBox->setFrameShape(QFrame::NoFrame);
    ScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox->setWidgetResizable(true);
    ScrollBox->setFocusPolicy(Qt::NoFocus);
    auto *inner = new QWidget;
    m_tabLayout = new QVBoxLayout(inner);
    m_tabLayout->setContentsMargins(0, 0, 0, 0);
    m_tabLayout->setSpacing(0);
    m_tabLayout->addStretch(1);
    ScrollBox->setWidget(inner);
    layout->addWidget(ScrollBox);
}

// Both menus are deleted here; the tab menu is created without a parent, so nothing else deletes
// it.
TSettingsContainer::~TSettingsContainer()
{
    // The tab widgets go with the scroll box; no handler may reach the records afterwards.
    for (TSettingsContainerTab *tab : Tabs)
        tab->Container = nullptr;
    Tabs.clear();
    Settings.clear();
    Wrappers.clear();
    ColumnDefs.clear();
    delete ListPopupMenu;
    delete TabPopupMenu;
}

int32_t TSettingsContainer::GetTabActiveCount() const
{
    int32_t count = 0;
    // Only check-box tabs are counted; label tabs are made active in AddTab but do not count.
    for (const TSettingsContainerTab *tab : Tabs)
        if (tab->Active && tab->TabType == scTabTypeCheckBox)
            ++count;
    return count;
}

QWidget *TSettingsContainer::GetSettingControl(int32_t ControlID) const
{
    return validIndex(ControlID) ? Settings[static_cast<size_t>(ControlID)].Control.data()
                                 : nullptr;
}

QWidget *TSettingsContainer::GetActionListDisplayControl(int32_t ControlID) const
{
    if (!validIndex(ControlID))
        return nullptr;
    const TSettingsContainerControl &setting = Settings[static_cast<size_t>(ControlID)];
    // Only an action-list record with a link inside Wrappers has a display control.
    if (setting.SettingType != scSettingActionList || setting.LinkIndex < 0 ||
        setting.LinkIndex >= static_cast<int32_t>(Wrappers.size()))
        return nullptr;
    const TSettingsContainerActionListWrapper &wrapper =
        Wrappers[static_cast<size_t>(setting.LinkIndex)];
    // View mode 0 shows the list view, 1 the memo; any other mode has no display control.
    if (wrapper.ViewMode == 0)
        return wrapper.ListView.data();
    if (wrapper.ViewMode == 1)
        return wrapper.Memo.data();
    return nullptr;
}

// ---- describing the page ----

int32_t TSettingsContainer::AddTab(const std::string &ACaption, const std::string &AIniSection,
                                   TSettingsContainerTabType ATabType, bool AActive, bool AOpen,
                                   int32_t ACaptionTextNumber)
{
    // Taken before the push, so the index is the tab's position in Tabs, the number the header
    // handlers use.
    const int32_t index = GetTabCount();
    auto *tab = new TSettingsContainerTab(this, ScrollBox->widget());
    tab->setObjectName("tab" + QString::number(index));
    tab->TabType = ATabType;
    tab->CaptionTextNumber = ACaptionTextNumber;
    tab->IniSection = AIniSection;
    // Label tabs are always active, whatever AActive says.
    tab->Active = ATabType == scTabTypeLabel || AActive;
    tab->DefaultActive = tab->Active;
    tab->DefaultOpen = AOpen;
    // Worked out before the tab is added, so only tabs before it are searched.
    tab->GroupHeaderIndex = groupHeaderBefore(index);

    auto *column = new QVBoxLayout(tab);
    column->setContentsMargins(0, 0, 0, 1);
    column->setSpacing(0);
    buildTabHeader(*tab, index);
    buildTabContent(*tab, index);
    column->addWidget(tab->HeaderPanel);
    column->addWidget(tab->ContentPanel);
    // A default tab has no visible header and is always opened, so it cannot be closed.
    if (ATabType == scTabTypeDefault)
        tab->HeaderPanel->hide();

    // Inserted before the last layout item, so the stretch stays at the bottom under every tab.
    m_tabLayout->insertWidget(m_tabLayout->count() - 1, tab);
    // Pushed before SetOpen, whose group lookup searches Tabs for this tab.
    Tabs.push_back(tab);
    tab->SetCaption(ACaption);
    tab->SetOpen(ATabType == scTabTypeDefault || AOpen);
    // A tab inside a closed group starts hidden.
    if (tab->GroupHeaderIndex >= 0 && !Tabs[static_cast<size_t>(tab->GroupHeaderIndex)]->Open)
        tab->hide();
    return index;
}

// The nearest group header among the tabs before AIndex, or -1.
int32_t TSettingsContainer::groupHeaderBefore(int32_t AIndex) const
{
    // With headers at 0 and 3, tab 5 gets 3 and tab 2 gets 0; a tab before any header gets -1.
    for (int32_t i = AIndex - 1; i >= 0; --i)
        if (Tabs[static_cast<size_t>(i)]->GroupRole == 1)
            return i;
    return -1;
}

void TSettingsContainer::buildTabHeader(TSettingsContainerTab &ATab, int32_t AIndex)
{
    ATab.HeaderPanel = new TRawPanel(&ATab);
    auto *row = new QHBoxLayout(ATab.HeaderPanel);
    row->setContentsMargins(6, 4, 8, 4);
    ATab.HeaderControl = createTabHeaderControl(ATab, AIndex);
    row->addWidget(ATab.HeaderControl, 1);
    ATab.ExpandControl = createTabExpandControl(ATab, AIndex);
    row->addWidget(ATab.ExpandControl, 0, Qt::AlignVCenter);
    // The handlers hold the tab index and look the tab up in Tabs, so tabs must never be removed
    // or reordered once added.
    ATab.HeaderPanel->OnClick = [this, AIndex](QObject *) {
        SetTabOpen(AIndex, !Tabs[static_cast<size_t>(AIndex)]->Open);
    };
    ATab.HeaderPanel->setContextMenuPolicy(Qt::CustomContextMenu);
    TSettingsContainerTab *tab = &ATab;
    connect(ATab.HeaderPanel, &QWidget::customContextMenuRequested, this,
            [this, tab](const QPoint &APos) {
                tabPopupMenu()->popup(tab->HeaderPanel->mapToGlobal(APos));
            });
}

// A check box for a tab that can be switched off, else its caption as a label.
QWidget *TSettingsContainer::createTabHeaderControl(TSettingsContainerTab &ATab, int32_t AIndex)
{
    if (ATab.TabType == scTabTypeCheckBox) {
        auto *box = new QCheckBox(ATab.HeaderPanel);
        box->setChecked(ATab.Active);
        // clicked is emitted only for user clicks, so setChecked in SetActive does not reach
        // TabHeaderActivated.
        connect(box, &QCheckBox::clicked, this,
                [this, AIndex](bool AChecked) { TabHeaderActivated(AIndex, AChecked); });
        return box;
    }
    auto *label = new QLabel(ATab.HeaderPanel);
    label->setTextFormat(Qt::PlainText);
    if (ATab.TabType == scTabTypeHeader) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

// The options button of a tab that can be switched off, where the page shows them, else an
// arrow; either opens and closes the tab.
QWidget *TSettingsContainer::createTabExpandControl(TSettingsContainerTab &ATab, int32_t AIndex)
{
    if (ATab.TabType == scTabTypeCheckBox && ShowOptionButtons) {
        auto *button = new TPaddingButton(toQString(m_strCaptionOptionButtons), ATab.HeaderPanel);
        // Enter in a setting of a dialog must not open or close a tab.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this,
                [this, AIndex] { SetTabOpen(AIndex, !Tabs[static_cast<size_t>(AIndex)]->Open); });
        return button;
    }
    auto *arrow = new TImageCheckBox(ATab.HeaderPanel);
    arrow->SetIconSize(10);
    arrow->setFocusPolicy(Qt::StrongFocus);
    // The filter routes its wheel and key events to eventFilter.
    arrow->installEventFilter(this);
    // The tag holds the tab's index.
    setTag(arrow, AIndex);
    arrow->OnChange = [this, AIndex](QObject *) {
        SetTabOpen(AIndex, !Tabs[static_cast<size_t>(AIndex)]->Open);
    };
    return arrow;
}

void TSettingsContainer::buildTabContent(TSettingsContainerTab &ATab, int32_t AIndex)
{
    ATab.ContentPanel = new QWidget(&ATab);
    ATab.ContentPanel->setObjectName("content" + QString::number(AIndex));
    // Filled with ColorTabContentBackground so that the content sets itself off from the header
    // rows.
    ATab.ContentPanel->setAutoFillBackground(true);
    QPalette palette = ATab.ContentPanel->palette();
    palette.setColor(QPalette::Window, colorOf(ColorTabContentBackground));
    ATab.ContentPanel->setPalette(palette);
    auto *content = new QVBoxLayout(ATab.ContentPanel);
    content->setContentsMargins(0, 3, 0, 3);
    content->setSpacing(0);
}

int32_t TSettingsContainer::AddTab(const std::string &ACaption, const std::string &AIniSection)
{
    // The short form makes an inactive tab of the default type and open state, with the default
    // caption text number.
    return AddTab(ACaption, AIniSection, DefaultTabType, false, DefaultTabOpen);
}

QMenu *TSettingsContainer::tabPopupMenu()
{
    // Made at the first right-click on a header and kept until the container is destroyed.
    if (!TabPopupMenu) {
        TabPopupMenu = new QMenu;
        QAction *on = TabPopupMenu->addAction(QString());
        on->setObjectName("ActivateAll");
        connect(on, &QAction::triggered, this, [this] { SetAllTabsActive(true); });
        QAction *off = TabPopupMenu->addAction(QString());
        off->setObjectName("DeactivateAll");
        connect(off, &QAction::triggered, this, [this] { SetAllTabsActive(false); });
        // Captions are set here too, since SetTabPopupCaptions does nothing while the menu does
        // not exist.
        SetTabPopupCaptions();
    }
    return TabPopupMenu;
}

void TSettingsContainer::SetTabPopupCaptions()
{
    if (!TabPopupMenu)
        return;
    const auto text = [this](int32_t ANumber, const char *AEnglish) {
        const std::string found = TextLookup ? TextLookup(ANumber) : std::string();
        // Without TextLookup, or when it gives an empty text, the English caption is shown.
        return toQString(found.empty() ? std::string(AEnglish) : found);
    };
    if (auto *on = TabPopupMenu->findChild<QAction *>("ActivateAll"))
        on->setText(text(kTxtActivateAll, "Activate all"));
    if (auto *off = TabPopupMenu->findChild<QAction *>("DeactivateAll"))
        off->setText(text(kTxtDeactivateAll, "Deactivate all"));
}

void TSettingsContainer::SetAllTabsActive(bool AActive)
{
    for (int32_t t = 0; t < GetTabCount(); ++t) {
        TSettingsContainerTab *tab = Tabs[static_cast<size_t>(t)];
        // Tabs that are not check boxes, or are already in the wanted state, are skipped, so
        // OnTabActivationChange reports only real changes.
        if (tab->TabType != scTabTypeCheckBox || tab->Active == AActive)
            continue;
        tab->SetActive(AActive);
        if (OnTabActivationChange)
            OnTabActivationChange(this, t, AActive);
    }
    // Runs once after the loop, and even when nothing changed.
    UpdateGroupHeaderCaptions();
}

int32_t TSettingsContainer::AddGroupHeader(const std::string &ACaption, bool AOpen,
                                           int32_t ACaptionTextNumber)
{
    const int32_t index = AddTab(ACaption, "", scTabTypeHeader, true, AOpen, ACaptionTextNumber);
    // Marked as a header after AddTab, so the SetOpen inside AddTab updated no members; tabs of
    // this group are added later anyway.
    Tabs[static_cast<size_t>(index)]->GroupRole = 1;
    Tabs[static_cast<size_t>(index)]->GroupHeaderIndex = -1;
    // AddTab may have hidden it as a member of a closed earlier header; a header belongs to no
    // group, so it is shown.
    Tabs[static_cast<size_t>(index)]->show();
    return index;
}

int32_t TSettingsContainer::AddSetting(int32_t ATab, int32_t ASettingType,
                                       const std::string &ACaption, const std::string &AIniKey,
                                       const std::string &ADefault)
{
    TSettingsContainerControl setting;
    setting.TabIndex = ATab;
    setting.SettingType = ASettingType;
    setting.Caption = ACaption;
    setting.IniKey = AIniKey;
    // Only a record with a key is stored in the INI file.
    setting.StoreInIni = !AIniKey.empty();
    setting.DefaultValue = ADefault;
    setting.Value = ADefault;
    // A default that is no whole number leaves DefaultInt 0: "12" gives 12, "abc" gives 0.
    if (!SettingsTextIsInteger(ADefault, setting.DefaultInt))
        setting.DefaultInt = 0;
    setting.ValueInt = setting.DefaultInt;
    Settings.push_back(std::move(setting));
    // The returned ID is the record's position in Settings.
    return static_cast<int32_t>(Settings.size()) - 1;
}

int32_t TSettingsContainer::AddRadioMember(int32_t AGroup, const std::string &ACaption,
                                           const std::string &AName, int32_t AOptionValue)
{
    const int32_t index =
        AddSetting(Settings.at(static_cast<size_t>(AGroup)).TabIndex, scSettingRadioItem, ACaption);
    // The reference is taken after AddSetting, whose push_back may move every record.
    TSettingsContainerControl &member = Settings[static_cast<size_t>(index)];
    member.LinkIndex = AGroup;
    member.Name = AName;
    member.OptionValue = AOptionValue;
    Settings[static_cast<size_t>(AGroup)].Members.push_back(index);
    return index;
}

int32_t TSettingsContainer::AddOrderMember(int32_t AList, const std::string &ACaption,
                                           const std::string &AName, int32_t ACaptionTextNumber)
{
    const int32_t index = AddSetting(Settings.at(static_cast<size_t>(AList)).TabIndex,
                                     scSettingOrderListItem, ACaption);
    Settings[static_cast<size_t>(index)].Name = AName;
    Settings[static_cast<size_t>(index)].CaptionTextNumber = ACaptionTextNumber;
    // Taken after AddSetting for the same reason: a reference from before the push may point into
    // freed storage.
    TSettingsContainerControl &list = Settings[static_cast<size_t>(AList)];
    list.Members.push_back(index);
    // The current and default orders both start as the order in which members are added.
    list.Params.push_back(index);
    list.DefaultParams.push_back(index);
    return index;
}

int32_t TSettingsContainer::AddListColumn(int32_t AListView, const std::string &ACaption,
                                          int32_t AKind, int32_t ACaptionTextNumber)
{
    const int32_t index = AddSetting(Settings.at(static_cast<size_t>(AListView)).TabIndex,
                                     scSettingListViewColumn, ACaption);
    Settings[static_cast<size_t>(index)].CaptionTextNumber = ACaptionTextNumber;
    // Extra holds the column's position in ColumnDefs.
    Settings[static_cast<size_t>(index)].Extra = static_cast<int32_t>(ColumnDefs.size());
    ColumnDefs.push_back({AKind, ACaptionTextNumber});
    Settings[static_cast<size_t>(AListView)].Members.push_back(index);
    return index;
}

int32_t TSettingsContainer::AddList()
{
    ListData.emplace_back();
    // The returned number is what AddListItem takes as AListIndex.
    return static_cast<int32_t>(ListData.size()) - 1;
}

void TSettingsContainer::AddListItem(int32_t AListIndex, int32_t AIntID, const std::string &AStrID,
                                     const std::string &ACaption, int32_t ATextNumber)
{
    // at() throws for a list number that AddList never returned.
    ListData.at(static_cast<size_t>(AListIndex)).push_back({AIntID, AStrID, ATextNumber, ACaption});
}

void TSettingsContainer::SetSettingParams(int32_t AIndex, const TIntArray &AParams)
{
    Settings.at(static_cast<size_t>(AIndex)).Params = AParams;
    // The given params become the defaults as well.
    Settings.at(static_cast<size_t>(AIndex)).DefaultParams = AParams;
}

// ---- what the settings object calls ----

void TSettingsContainer::CreateControls()
{
    BuildControls();
}

void TSettingsContainer::SetLanguage(int32_t ALanguage)
{
    Language = ALanguage;
    // Without TextLookup the language number is still stored, but no default text changes.
    if (TextLookup)
        for (int32_t i = 0; i < static_cast<int32_t>(Settings.size()); ++i)
            if (Settings[static_cast<size_t>(i)].DefaultTextNumber != -1)
                ApplyLanguageDefaultText(
                    i, TextLookup(Settings[static_cast<size_t>(i)].DefaultTextNumber));
    UpdateGroupHeaderCaptions();
}

void TSettingsContainer::UpdateLanguageDefaults()
{
    if (TextLookup)
        for (TSettingsContainerControl &setting : Settings)
            if (setting.DefaultTextNumber != -1)
                setting.DefaultValue = TextLookup(setting.DefaultTextNumber);
    // Only the default texts change above; ResetToDefaults then takes them into the values.
    ResetToDefaults();
}

void TSettingsContainer::ApplyLanguageDefaultText(int32_t AIndex, const std::string &AText)
{
    if (!validIndex(AIndex))
        return;
    TSettingsContainerControl &setting = Settings[static_cast<size_t>(AIndex)];
    // A value the user changed keeps its text in every language.
    if (setting.Changed)
        return;
    setting.DefaultValue = AText;
    setting.Value = AText;
    // Written as the program's own value: the edit's change event must not mark it as the
    // user's, or the next language would leave it behind.
    const bool wasLoading = Loading;
    Loading = true;
    // Before the controls are built, or for an unused record, only the stored value changes.
    if (ControlsBuilt && setting.Used)
        writeValue(AIndex);
    Loading = wasLoading;
}

void TSettingsContainer::SaveToINI(TConfigSaver &ADocument, bool AOnlyNonDefault)
{
    // The document passed in is used as a TDocINI.
    SaveToINI(static_cast<TDocINI &>(ADocument), AOnlyNonDefault);
}

void TSettingsContainer::LoadFromINI(const TConfigSaver &ADocument, bool ALoadDefaultIfNoKey, bool)
{
    // The third argument is ignored; true is always passed on.
    LoadFromINI(static_cast<const TDocINI &>(ADocument), ALoadDefaultIfNoKey, true);
}

void TSettingsContainer::SetURLAppendix(const std::string &AAppendix)
{
    URLAppendix = AAppendix;
    // Controls that are not HTML panels, or not yet built, are skipped.
    for (const TSettingsContainerControl &setting : Settings)
        if (auto *panel = qobject_cast<THTMLPanel *>(setting.Control.data()))
            panel->SetURLAppendix(AAppendix);
}

void TSettingsContainer::SetURLAppendixForURLPart(const std::string &APart)
{
    URLAppendixForURLPart = APart;
    for (const TSettingsContainerControl &setting : Settings)
        if (auto *panel = qobject_cast<THTMLPanel *>(setting.Control.data()))
            panel->SetURLAppendixForURLPart(APart);
}

// ---- helpers shared by the sources of the unit ----

void TSettingsContainer::setTag(QObject *AObject, int32_t ATag)
{
    AObject->setProperty("Tag", ATag);
}

int32_t TSettingsContainer::tagOf(const QObject *AObject)
{
    if (!AObject)
        return -1;
    const QVariant tag = AObject->property("Tag");
    // An object without the property, or a null one, gives -1.
    return tag.isValid() ? tag.toInt() : -1;
}

bool TSettingsContainer::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    // Every wheel event is taken from the watched control and passed on with its vertical step, so
    // the control itself never sees it.
    if (AEvent->type() == QEvent::Wheel) {
        const auto *wheel = static_cast<QWheelEvent *>(AEvent);
        ControlMouseWheel(AWatched, wheel->angleDelta().y());
        return true;
    }
    if (AEvent->type() == QEvent::KeyPress) {
        if (auto *arrow = qobject_cast<TImageCheckBox *>(AWatched)) {
            const int key = static_cast<QKeyEvent *>(AEvent)->key();
            // Space and Enter toggle the arrow, whose change handler opens or closes its tab.
            if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
                arrow->SetChecked(!arrow->Checked());
                return true;
            }
        }
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

} // namespace zarnic
