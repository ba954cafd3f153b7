// Texts of an options page in the current language: list columns, list buttons, order-list
// entries, the tab headers' menu and the setting types whose texts come with their controls.

#include "settingsui/SettingsContainerSpr.h"

#include "controls/HTMLPanel.h"
#include "controls/RawPanel.h"
#include "controls/IDComboBox.h"
#include "controls/TimeShiftEdit.h"
#include "controls/VirtualListBox.h"
#include "controls/VirtualListView.h"
#include "lang/SprResGlobal.h"
#include "platform/QtText.h"
#include "settingsui/SettingsContainer.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarnic {
namespace {

// A shown page whose settings take their texts from the table of the current language.
struct LanguagePage
{
    QWidget window;
    TSettingsContainerSpr *page = new TSettingsContainerSpr;
    int32_t tab = -1;
    int32_t html = -1;
    int32_t shift = -1;
    int32_t list = -1;
    int32_t buttons = -1;
    int32_t order = -1;

    LanguagePage()
    {
        SetLanguage(0);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(page);
        tab = page->AddTab("Lists", "lists", scTabTypeCheckBox, true, true);
        html = page->AddSetting(tab, 3, "<a=link:1>Help</a>");
        page->Setting(html).CaptionTextNumber = kTxtOptions;
        shift = page->AddSetting(tab, 33, "Shift", "shift", "2h");
        page->Setting(shift).CaptionTextNumber = kTxtDate;
        list = page->AddSetting(tab, 35, "Replacements");
        page->AddListColumn(list, "Name", 1, kTxtName);
        page->AddListColumn(list, "Size", 1, kTxtSize);
        page->AddListColumn(list, "Note", 0);
        buttons = page->AddSetting(tab, 37, "");
        page->Setting(buttons).ValueInt = list;
        order = page->AddSetting(tab, 38, "Order", "order");
        page->AddOrderMember(order, "Name", "name", kTxtName);
        page->AddOrderMember(order, "Custom", "custom");
        page->CreateControls();
        page->SetLanguage(0);
        window.resize(500, 700);
        window.show();
    }
    ~LanguagePage() { SetLanguage(0); }

    void switchTo(int32_t ALanguage)
    {
        SetLanguage(ALanguage);
        page->SetLanguage(ALanguage);
    }
    template <class T>
    T *control(int32_t AIndex) const
    {
        return qobject_cast<T *>(page->GetSettingControl(AIndex));
    }
    std::string columns() const
    {
        std::string text;
        for (const TVirtualListViewColumnInfo &column : control<TVirtualListView>(list)->ColumnInfos())
            text += column.Caption + "|";
        return text;
    }
    std::string buttonTexts() const
    {
        std::string text;
        for (auto *button : page->GetSettingControl(buttons)->findChildren<QPushButton *>())
            text += fromQString(button->text()) + "|";
        return text;
    }
    std::string entries() const
    {
        std::string text;
        for (const TVirtualListBoxItem &item : control<TVirtualListBox>(order)->Items)
            text += item.Caption + "|";
        return text;
    }
    std::string units() const
    {
        std::string text;
        TIDComboBox *chooser = control<TTimeShiftEdit>(shift)->UnitChooser();
        for (int i = 0; i < chooser->count(); ++i)
            text += fromQString(chooser->itemText(i)) + "|";
        return text;
    }
    QMenu *tabMenu()
    {
        emit page->Tabs[static_cast<size_t>(tab)]->HeaderPanel->customContextMenuRequested({4, 4});
        page->TabPopupMenu->hide();
        return page->TabPopupMenu;
    }
};

std::string menuTexts(QMenu *AMenu)
{
    std::string text;
    for (QAction *action : AMenu->actions())
        text += fromQString(action->text()) + "|";
    return text;
}

TEST(SettingsContainerSprLanguage, ListsButtonsAndEntriesFollowTheLanguage)
{
    LanguagePage p;
    EXPECT_EQ(p.columns(), "Name|Size|Note|");
    EXPECT_EQ(p.buttonTexts(), "Add...|Edit...|Remove Selected|Remove all|");
    EXPECT_EQ(p.entries(), "Name|Custom|");

    p.switchTo(1);
    EXPECT_EQ(p.columns(), "Name|Größe|Note|") << "a column without a text number keeps its caption";
    EXPECT_EQ(p.buttonTexts(), "Hinzufügen...|Bearbeiten...|Ausgewählte entfernen|Alle entfernen|");
    EXPECT_EQ(p.entries(), "Name|Custom|");

    p.switchTo(6);
    EXPECT_EQ(p.columns(), "Nom|Taille|Note|");
    EXPECT_EQ(p.buttonTexts(), "Ajouter...|Modifier...|Retirer la sélection|Tout retirer|");
    EXPECT_EQ(p.entries(), "Nom|Custom|");
}

TEST(SettingsContainerSprLanguage, TabMenuTakesTheLanguageWhenMadeAndOnASwitch)
{
    LanguagePage p;
    p.switchTo(1);
    EXPECT_EQ(menuTexts(p.tabMenu()), "Alle aktivieren|Alle deaktivieren|");
    p.switchTo(0);
    EXPECT_EQ(menuTexts(p.tabMenu()), "Activate all|Deactivate all|");
}

TEST(SettingsContainerSprLanguage, LabelledTimeShiftGetsItsCaptionUnitsAndName)
{
    LanguagePage p;
    auto *label = qobject_cast<QLabel *>(p.page->Setting(p.shift).CaptionControl.data());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Date:");
    p.switchTo(1);
    EXPECT_EQ(label->text(), "Datum:");
    EXPECT_NE(p.units().find("Stunde(n)"), std::string::npos) << p.units();
    QLineEdit *number = p.control<TTimeShiftEdit>(p.shift)->NumberEdit();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(number)->text(QAccessible::Name), "Datum");
    EXPECT_EQ(p.page->Setting(p.shift).Value, "2h") << "relabelling changes no value";
}

TEST(SettingsContainerSprLanguage, MarkupKeepsTheContainersLinkAppendix)
{
    LanguagePage p;
    p.page->URLAppendix = "?from=zarnic";
    p.page->URLAppendixForURLPart = "example.org";
    p.switchTo(1);
    auto *panel = p.control<THTMLPanel>(p.html);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->URLAppendix(), "?from=zarnic");
    EXPECT_EQ(panel->URLAppendixForURLPart(), "example.org");
}

} // namespace
} // namespace zarnic
