// Opening, closing and switching the tabs; the counts of the group headers.

#include "settingsui/SettingsContainer.h"

#include "controls/PaddingButton.h"
#include "controls/RawPanel.h"
#include "platform/QtText.h"

#include <QAction>
#include <QEvent>

namespace zarnic {

// An index outside the tab list is ignored rather than checked by the caller.
void TSettingsContainer::SetTabOpen(int32_t TabIndex, bool Open)
{
    if (TabIndex >= 0 && TabIndex < GetTabCount())
        Tabs[static_cast<size_t>(TabIndex)]->SetOpen(Open);
}

void TSettingsContainer::CloseAllTabs()
{
    for (TSettingsContainerTab *tab : Tabs)
        tab->SetOpen(false);
}

// Opens only group headers (GroupRole 1) that have at least one active check-box tab pointing at
// them. Every other tab keeps its current open state.
void TSettingsContainer::OpenGroupsWithActiveTabs()
{
    for (int32_t t = 0; t < GetTabCount(); ++t)
        if (Tabs[static_cast<size_t>(t)]->GroupRole == 1 && CountActiveTabsInGroup(t) > 0)
            Tabs[static_cast<size_t>(t)]->SetOpen(true);
}

bool TSettingsContainer::AnyTabOpen() const
{
    return GetOpenTabCount() > 0;
}

int32_t TSettingsContainer::GetOpenTabCount() const
{
    int32_t count = 0;
    for (const TSettingsContainerTab *tab : Tabs)
        if (tab->Open)
            ++count;
    return count;
}

// Matches tabs by their GroupHeaderIndex field, not by their position after the header. Only
// check-box tabs that are active are counted.
int32_t TSettingsContainer::CountActiveTabsInGroup(int32_t HeaderIndex) const
{
    int32_t count = 0;
    for (const TSettingsContainerTab *tab : Tabs)
        if (tab->Active && tab->TabType == scTabTypeCheckBox &&
            tab->GroupHeaderIndex == HeaderIndex)
            ++count;
    return count;
}

// Drops every connection from the previous action to this container before taking the new one, so
// a replaced action no longer toggles the tabs. A null Item just clears the link.
void TSettingsContainer::SetMenuItem(QAction *Item)
{
    if (m_menuItem)
        disconnect(m_menuItem, nullptr, this, nullptr);
    m_menuItem = Item;
    if (Item) {
        Item->setCheckable(true);
        connect(Item, &QAction::triggered, this, [this, Item] { MenuItemClick(Item); });
    }
}

// Acts as a toggle: if any tab is open, all of them close and the action is unchecked. Otherwise
// the groups with active tabs open and the action is checked. The sender is not used.
void TSettingsContainer::MenuItemClick(QObject *)
{
    if (AnyTabOpen()) {
        CloseAllTabs();
        if (m_menuItem)
            m_menuItem->setChecked(false);
    } else {
        OpenGroupsWithActiveTabs();
        if (m_menuItem)
            m_menuItem->setChecked(true);
    }
}

// An unchanged text returns at once. Only expand controls that are TPaddingButton get the caption;
// other expand controls keep theirs.
void TSettingsContainer::SetStrCaptionOptionButtons(const std::string &Text)
{
    if (Text == m_strCaptionOptionButtons)
        return;
    m_strCaptionOptionButtons = Text;
    for (TSettingsContainerTab *tab : Tabs)
        if (auto *button = qobject_cast<TPaddingButton *>(tab->ExpandControl))
            button->SetCaption(toQString(Text));
}

void TSettingsContainer::SetShowNumberOfCheckedTabs(bool Value)
{
    if (Value == m_showNumberOfCheckedTabs)
        return;
    m_showNumberOfCheckedTabs = Value;
    UpdateGroupHeaderCaptions();
}

// Counts the active check-box tabs that follow each group header in Tabs order, up to the next
// header. Nothing is done before the controls exist or while values are loading, so loaders call
// this again when they finish.
void TSettingsContainer::UpdateGroupHeaderCaptions()
{
    if (!ControlsBuilt || Loading)
        return;
    auto finish = [this](TSettingsContainerTab *AHeader, int32_t ACount) {
        if (!AHeader)
            return;
        // "Filters (old)" and "Filters (2)" both have the base "Filters".
        std::string base = AHeader->Caption;
        // The cut starts one character before the bracket, which drops the space. For example,
        // "Filters (2)" has its bracket at 8 and is cut from 7, giving "Filters". A caption that
        // starts with "(" becomes empty.
        const size_t bracket = base.find('(');
        if (bracket != std::string::npos)
            base.erase(bracket == 0 ? 0 : bracket - 1);
        // A count of zero, or the switch being off, leaves the bare base, so a previous count
        // disappears.
        const std::string caption = ACount > 0 && m_showNumberOfCheckedTabs
                                        ? base + " (" + std::to_string(ACount) + ")"
                                        : base;
        if (caption != AHeader->Caption)
            AHeader->SetCaption(caption);
    };
    TSettingsContainerTab *header = nullptr;
    int32_t count = 0;
    for (TSettingsContainerTab *tab : Tabs) {
        if (tab->GroupRole == 1) {
            // Tabs before the first header are counted against a null header, and finish ignores
            // them.
            finish(header, count);
            header = tab;
            count = 0;
        } else if (tab->Active && tab->TabType == scTabTypeCheckBox) {
            ++count;
        }
    }
    finish(header, count);
}

// Order matters: the tab's state changes first, so the callback and the header counts both see the
// new activation.
void TSettingsContainer::TabHeaderActivated(int32_t TabIndex, bool ANewActive)
{
    if (TabIndex < 0 || TabIndex >= GetTabCount())
        return;
    TSettingsContainerTab *tab = Tabs[static_cast<size_t>(TabIndex)];
    tab->SetActive(ANewActive);
    if (ANewActive && OpenWithCheckBox && !tab->Open)
        tab->SetOpen(true);
    if (OnTabActivationChange)
        OnTabActivationChange(this, TabIndex, ANewActive);
    UpdateGroupHeaderCaptions();
}

void TSettingsContainer::changeEvent(QEvent *AEvent)
{
    if (AEvent->type() == QEvent::LayoutDirectionChange) {
        // Header rows are box layouts: a new direction mirrors their children by itself.
        for (TSettingsContainerTab *tab : Tabs)
            tab->HeaderPanel->setLayoutDirection(layoutDirection());
        update();
    }
    // The base handler runs for every event, including the direction change handled above.
    QWidget::changeEvent(AEvent);
}

} // namespace zarnic
