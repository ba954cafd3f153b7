// Texts of an options page in the current language: list columns, list buttons, order-list
// entries, the tab headers' menu and the setting types whose texts come with their controls.

#include "../common/RecordingClipboard.h"
#include "settingsui/SettingsContainerSpr.h"

#include "controls/CSVParamComboBox.h"
#include "controls/EditWithButton.h"
#include "controls/HTMLPanel.h"
#include "controls/RawPanel.h"
#include "controls/IDComboBox.h"
#include "controls/TimeShiftEdit.h"
#include "controls/VirtualListBox.h"
#include "controls/VirtualListView.h"
#include "lang/SprResGlobal.h"
#include "platform/QtText.h"
#include "settingsui/SettingsContainer.h"

#include "../common/WaitUntil.h"
#include "../docs/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QTimer>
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
    RecordingClipboard clipboard;
    QWidget window;
    // The page is created with a raw new but never deleted here: the constructor puts it into the
    // window's layout, so the window owns and deletes it. The clipboard handed to it is declared
    // before the window, so it is destroyed only after the page.
    TSettingsContainerSpr *page = new TSettingsContainerSpr(clipboard);
    // Each index is -1 until the constructor fills it with what AddTab or AddSetting returns. The
    // helpers below look up controls by these indices.
    int32_t tab = -1;
    int32_t html = -1;
    int32_t shift = -1;
    int32_t list = -1;
    int32_t buttons = -1;
    int32_t order = -1;
    int32_t separator = -1;
    int32_t folder = -1;

    LanguagePage()
    {
        // The global language is set to 0 before any control is made, so every control starts with
        // language 0 texts. The destructor sets it back to 0 so that a switch made in one test
        // does not carry over into the next.
        SetLanguage(0);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(page);
        tab = page->AddTab("Lists", "lists", scTabTypeCheckBox, true, true);
        html = page->AddSetting(tab, scSettingHTML, "<a=link:1>Help</a>");
        // CaptionTextNumber ties the caption to an entry of the language table, so a language
        // switch relabels it. For the time shift, kTxtDate is why the label reads "Date:" and not
        // "Shift".
        page->Setting(html).CaptionTextNumber = kTxtOptions;
        shift = page->AddSetting(tab, scSettingTimeShiftLabelled, "Shift", "shift", "2h");
        page->Setting(shift).CaptionTextNumber = kTxtDate;
        list = page->AddSetting(tab, scSettingListView, "Replacements");
        page->AddListColumn(list, "Name", 1, kTxtName);
        page->AddListColumn(list, "Size", 1, kTxtSize);
        // This column gets no text number, so its caption "Note" stays the same in every language,
        // as the first test expects.
        page->AddListColumn(list, "Note", 0);
        buttons = page->AddSetting(tab, scSettingListViewButtons, "");
        // The button row names the list it works on by holding that list's setting index in
        // ValueInt.
        page->Setting(buttons).ValueInt = list;
        order = page->AddSetting(tab, scSettingOrderList, "Order", "order");
        page->AddOrderMember(order, "Name", "name", kTxtName);
        // This member has no text number, so it stays "Custom" while "Name" is relabelled.
        page->AddOrderMember(order, "Custom", "custom");
        separator = page->AddSetting(tab, scSettingCSVParam, "Separator", "separator", "semicolon");
        page->SetSettingParams(separator, {1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0});
        folder = page->AddSetting(tab, scSettingFolder, "Folder", "folder", "/");
        const int32_t format =
            page->AddSetting(tab, scSettingFileFormat, "Format", "format", "TXT");
        page->Setting(format).Extra = 5;
        const int32_t codePage =
            page->AddSetting(tab, scSettingCodePage, "Code page", "codepage", "65001");
        page->SetSettingParams(codePage, {1, 0});
        page->CreateControls();
        // Controls exist only after CreateControls, so the page's language can be applied only
        // after that call.
        page->SetLanguage(0);
        window.resize(500, 700);
        window.show();
    }
    ~LanguagePage() { SetLanguage(0); }

    void switchTo(int32_t ALanguage)
    {
        // The global table is switched first, so the page's relabelling reads the texts of the new
        // language.
        SetLanguage(ALanguage);
        page->SetLanguage(ALanguage);
    }
    template <class T>
    T *control(int32_t AIndex) const
    {
        // qobject_cast returns nullptr when the control is not a T. The text helpers dereference
        // the result without checking it, and the tests that need the control check it themselves.
        return qobject_cast<T *>(page->GetSettingControl(AIndex));
    }
    // Each helper joins the captions with a trailing "|" so that a comparison checks both order
    // and count; three columns give "Name|Size|Note|". The expected strings rely on the order in
    // which each container hands back its items.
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
        // Unit names are read from the combo inside the time-shift edit, because the setting
        // itself holds only the value, such as "2h".
        TIDComboBox *chooser = control<TTimeShiftEdit>(shift)->UnitChooser();
        for (int i = 0; i < chooser->count(); ++i)
            text += fromQString(chooser->itemText(i)) + "|";
        return text;
    }
    std::string separators() const
    {
        std::string text;
        for (const TIDComboBoxWithEditItem &item : control<TCSVParamComboBox>(separator)->Items())
            text += item.Caption + "|";
        return text;
    }
    QMenu *tabMenu()
    {
        // Emitting the header panel's context-menu request at point (4,4) runs the page's handler
        // the way a right click would. The menu is hidden at once so no popup stays open, and then
        // the same menu object is returned so its actions can be read.
        emit page->Tabs[static_cast<size_t>(tab)]->HeaderPanel->customContextMenuRequested({4, 4});
        page->TabPopupMenu->hide();
        return page->TabPopupMenu;
    }
};

std::string menuTexts(QMenu *AMenu)
{
    std::string text;
    // A separator action has empty text and would add a bare "|" entry.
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

    // In language 1 only the captions that have text numbers change. "Name" is expected to read
    // the same in both languages, and "Note" has no number at all.
    p.switchTo(1);
    EXPECT_EQ(p.columns(), "Name|Größe|Note|") << "a column without a text number keeps its caption";
    EXPECT_EQ(p.buttonTexts(), "Hinzufügen...|Bearbeiten...|Ausgewählte entfernen|Alle entfernen|");
    // After relabelling, each button's accessible name must match its new text and not keep the
    // old one.
    for (auto *button : p.page->GetSettingControl(p.buttons)->findChildren<QPushButton *>())
        EXPECT_EQ(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name),
                  button->text()) << "each button is announced by its own text";
    EXPECT_EQ(p.entries(), "Name|Custom|");

    // Language 6 shows the difference that language 1 could not: "Name" becomes "Nom", but
    // "Custom" stays because it has no text number.
    p.switchTo(6);
    EXPECT_EQ(p.columns(), "Nom|Taille|Note|");
    EXPECT_EQ(p.buttonTexts(), "Ajouter...|Modifier...|Retirer la sélection|Tout retirer|");
    EXPECT_EQ(p.entries(), "Nom|Custom|");
}

TEST(SettingsContainerSprLanguage, ASwitchReportsNothingAndMarksNothingAsChanged)
{
    LanguagePage p;
    std::string trace;
    // Every value-change report lands in the trace, so any report caused by a language switch
    // would make it non-empty.
    p.page->OnCustomTabValueChange = [&trace](QObject *, int32_t AID, const std::string &AText,
                                              int32_t, double) {
        trace += std::to_string(AID) + ":" + AText + ";";
    };
    p.switchTo(1);
    p.switchTo(0);
    EXPECT_EQ(trace, "");
    // A round trip through language 1 and back must leave each setting unmarked and at its default
    // value.
    for (const TSettingsContainerControl &setting : p.page->Settings) {
        EXPECT_FALSE(setting.Changed) << setting.Caption;
        EXPECT_EQ(setting.Value, setting.DefaultValue) << setting.Caption;
    }
}

TEST(SettingsContainerSprLanguage, TabMenuTakesTheLanguageWhenMadeAndOnASwitch)
{
    LanguagePage p;
    // The switch comes before the menu is first requested, which checks that the menu takes the
    // language when it is made. Switching back then checks that an existing menu is relabelled.
    p.switchTo(1);
    EXPECT_EQ(menuTexts(p.tabMenu()), "Alle aktivieren|Alle deaktivieren|");
    p.switchTo(0);
    EXPECT_EQ(menuTexts(p.tabMenu()), "Activate all|Deactivate all|");
}

TEST(SettingsContainerSprLanguage, LabelledTimeShiftGetsItsCaptionUnitsAndName)
{
    LanguagePage p;
    // The labelled time shift has its own caption label, held in CaptionControl. If that label is
    // not a QLabel the cast gives nullptr, and the assertion stops the test.
    auto *label = qobject_cast<QLabel *>(p.page->Setting(p.shift).CaptionControl.data());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Date:");
    p.switchTo(1);
    EXPECT_EQ(label->text(), "Datum:");
    // A search is used instead of equality, so only the hour unit has to be present among the
    // items.
    EXPECT_NE(p.units().find("Stunde(n)"), std::string::npos) << p.units();
    QLineEdit *number = p.control<TTimeShiftEdit>(p.shift)->NumberEdit();
    // The number field's accessible name is the caption without its colon.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(number)->text(QAccessible::Name), "Datum");
    EXPECT_EQ(p.page->Setting(p.shift).Value, "2h") << "relabelling changes no value";
}

TEST(SettingsContainerSprLanguage, MarkupKeepsTheContainersLinkAppendix)
{
    LanguagePage p;
    // The link appendices are set after the controls already exist, so the switch is what must
    // hand them on to the panel.
    p.page->URLAppendix = "?from=zarnic";
    p.page->URLAppendixForURLPart = "example.org";
    p.switchTo(1);
    auto *panel = p.control<THTMLPanel>(p.html);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->URLAppendix(), "?from=zarnic");
    EXPECT_EQ(panel->URLAppendixForURLPart(), "example.org");
}

TEST(SettingsContainerSprLanguage, SeparatorChooserNamesItsItemsInTheLanguage)
{
    LanguagePage p;
    EXPECT_NE(p.separators().find("Auto Detect|"), std::string::npos) << p.separators();
    // A separator item's caption joins its name and its character, as in "Semicolon ;".
    EXPECT_NE(p.separators().find("Semicolon ;|"), std::string::npos) << p.separators();
    p.switchTo(1);
    EXPECT_NE(p.separators().find("Automatisch erkennen|"), std::string::npos) << p.separators();
    EXPECT_NE(p.separators().find("Semikolon ;|"), std::string::npos) << p.separators();
    // Relabelling keeps the selected item, identified by its string id and not by its caption.
    EXPECT_EQ(p.control<TCSVParamComboBox>(p.separator)->SelectedStrId(), "semicolon");
}

TEST(SettingsContainerSprLanguage, FolderButtonPicksAFolderAndReportsIt)
{
    testing::TempFolder temp;
    // The target folder is created first so the folder dialog can accept it.
    std::filesystem::create_directories(temp.path("picked"));
    LanguagePage p;
    std::string trace;
    p.page->OnCustomTabValueChange = [&trace](QObject *, int32_t AID, const std::string &AText,
                                              int32_t, double) {
        trace += std::to_string(AID) + ":" + AText + ";";
    };
    std::string startedIn;
    // A zero-delay timer runs only once an event loop spins, which happens inside the modal folder
    // dialog opened by OnButtonClick below. It then records the starting path, types the new one
    // and presses OK.
    QTimer::singleShot(0, [&] {
        // An ASSERT inside the lambda ends only the lambda, not the test.
        ASSERT_TRUE(testing::WaitUntil([] { return QApplication::activeModalWidget() != nullptr; }));
        QWidget *dialog = QApplication::activeModalWidget();
        auto *path = dialog->findChild<QLineEdit *>("ed_path");
        ASSERT_NE(path, nullptr);
        startedIn = fromQString(path->text());
        path->setText(toQString(temp.path("picked")));
        for (auto *button : dialog->findChildren<QPushButton *>())
            if (button->text() == "OK")
                button->click();
    });
    auto *edit = p.control<TEditWithButton>(p.folder);
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->OnButtonClick);
    // This call returns only after the dialog is closed, so the checks below see the picked
    // folder.
    edit->OnButtonClick(edit);
    // The dialog opens at the setting's current value, "/".
    EXPECT_EQ(startedIn, "/");
    EXPECT_EQ(p.page->Setting(p.folder).Value, temp.path("picked"));
    EXPECT_EQ(edit->Value(), temp.path("picked"));
    // Exactly one report is expected, carrying the folder setting's index and the new path.
    EXPECT_EQ(trace, std::to_string(p.folder) + ":" + temp.path("picked") + ";");
}

} // namespace
} // namespace zarnic
