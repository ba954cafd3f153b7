// The action-type and configuration containers and the new-action window.

#include "settingsui/SettingsContainerActionListDialogsSpr.h"

#include "ActionListCatalog.h"
#include "ActionListOwnerStub.h"

#include "controls/IDComboBox.h"
#include "lang/SprResGlobal.h"
#include "platform/QtText.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace zarnic {
namespace {

using namespace zarnic::testing;
using Config = TSettingsContainerActionListDialogActionConfigContainer;

// Picks a line of a drop-down as a person does.
void pick(TIDComboBox *ACombo, int32_t AIntID)
{
    // IndexOfIntID gives a negative index for an id not in the box, and the assertion then leaves
    // the helper. The activated signal is emitted by hand because setCurrentIndex does not emit
    // it, and the containers react to a user's choice.
    const int32_t index = ACombo->IndexOfIntID(AIntID);
    ASSERT_GE(index, 0);
    ACombo->setCurrentIndex(index);
    emit ACombo->activated(index);
}

class ActionContainers : public ::testing::Test
{
protected:
    // Each test starts in language 0 with the action catalog loaded and prompts recorded instead
    // of shown. The config container is initialised for m_list with ctReplace.
    void SetUp() override
    {
        SetLanguage(0);
        FillActionCatalog(m_list);
        m_prompts.install();
        m_config.InitActionConfig(&m_list, 0, ctReplace);
    }
    // Undoes the prompt recording installed in SetUp so later tests do not inherit it.
    void TearDown() override { ResetActionListDialogPrompts(); }

    // Formats the row as type|cell|cell…, or "invalid" when GetActionRowCells refuses, and also
    // checks the reported type. Example: CONVERT with both scopes ALL and choice UPPER gives
    // "3|CONVERT|ALL|UPPER||".
    std::string cellsOf(int32_t AType)
    {
        int32_t type = -1;
        TStrArray cells;
        if (!m_config.GetActionRowCells(type, cells))
            return "invalid";
        std::string text = std::to_string(type);
        for (const std::string &cell : cells)
            text += "|" + cell;
        EXPECT_EQ(type, AType);
        return text;
    }
    // The action as one list line, or "invalid" when GetActionListLine refuses it.
    std::string line()
    {
        std::string text;
        return m_config.GetActionListLine(text) ? text : "invalid";
    }

    TActionListObj m_list;
    PromptRecorder m_prompts;
    QWidget m_host;
    // Declared after m_host, so the host is built before the container that takes it as parent.
    // The container is also destroyed first, before the host could delete it as a child.
    Config m_config{&m_host, 5, 0};
};

// With two scope groups set to ALL the cells show a single ALL. With the second on SELECTED the
// line joins them as "ALL:SELECTED". Once the second group has nothing checked, the line is
// refused with the fill-out error.
TEST_F(ActionContainers, TwoScopesJoinAndCollapse)
{
    m_config.SetActionType(ctConvert);
    m_config.cb_scope_all1->setChecked(true);
    m_config.cb_scope_all2->setChecked(true);
    EXPECT_EQ(cellsOf(ctConvert), "3|CONVERT|ALL|UPPER||");
    m_config.cb_scope_selected2->setChecked(true);
    // Checking "selected" unchecked "all" of the same scope.
    EXPECT_FALSE(m_config.cb_scope_all2->isChecked());
    EXPECT_EQ(line(), "CONVERT ALL:SELECTED UPPER");
    m_config.cb_scope_selected2->setChecked(false);
    EXPECT_EQ(line(), "invalid");
    EXPECT_EQ(m_prompts.Messages, "E:Error:Please fill out all required fields.;");
}

// UPPER hides the second parameter and the options, and text left in the hidden edit is ignored.
// Choice 2 shows both, retitles the caption to "Replace with:" and makes the value required. "a b"
// is then quoted because of its blank, and the case box adds -c.
TEST_F(ActionContainers, ChoiceKindDecidesWhetherTheSecondParameterIsNeeded)
{
    m_config.SetActionType(ctConvert);
    m_config.cb_scope_all1->setChecked(true);
    m_config.cb_scope_all2->setChecked(true);
    const Config::ParamPanel &first = m_config.Param(1);
    const Config::ParamPanel &second = m_config.Param(2);
    EXPECT_TRUE(second.Panel->isHidden()) << "UPPER takes no second parameter";
    EXPECT_TRUE(m_config.OptionsArea()->isHidden());
    second.Edit->setText("hidden");
    EXPECT_EQ(line(), "CONVERT ALL UPPER") << "a hidden input adds nothing";
    second.Edit->clear();
    pick(first.Choice, 2);
    EXPECT_FALSE(second.Panel->isHidden());
    EXPECT_FALSE(m_config.OptionsArea()->isHidden());
    EXPECT_EQ(second.Caption->text(), "Replace with:");
    EXPECT_EQ(line(), "invalid");
    second.Edit->setText("a b");
    m_config.cb_case->setChecked(true);
    EXPECT_EQ(line(), "CONVERT ALL REPLACE \"a b\" -c");
}

// The memo's newline is written as \n and its backslash doubled, both in the cells and in the
// quoted line; LoadActionValues turns them back. A scope of blanks is refused. The position edit
// keeps "42" from the typed "4x2". Loading SELECTED leaves the free-text scope edit empty.
TEST_F(ActionContainers, AMultiLineParameterIsEscapedAndReadBack)
{
    m_config.SetActionType(ctInsert);
    const Config::ParamPanel &text = m_config.Param(1);
    EXPECT_FALSE(text.Memo->isHidden());
    EXPECT_TRUE(text.Edit->isHidden());
    text.Memo->setPlainText("one\ntwo \\n");
    m_config.Scope(1).Edit->setText("  ");
    EXPECT_EQ(line(), "invalid") << "blanks are no scope";
    m_config.Scope(1).Edit->setText("1-3");
    // The position takes digits only.
    QTest::keyClicks(m_config.Param(2).Edit, "4x2");
    EXPECT_EQ(m_config.Param(2).Edit->text(), "42");
    EXPECT_EQ(cellsOf(ctInsert), "2|INSERT|1-3|one\\ntwo \\\\n|42|");
    EXPECT_EQ(line(), "INSERT 1-3 \"one\\ntwo \\\\n\" 42");

    m_config.SetActionType(ctReplace);
    m_config.LoadActionValues(ctInsert, "SELECTED", "one\\ntwo \\\\n", "7", "");
    EXPECT_EQ(text.Memo->toPlainText(), "one\ntwo \\n");
    EXPECT_EQ(m_config.Scope(1).Edit->text(), "");
}

// TRIM needs no input, so the whole container hides and the line is just "TRIM". CONVERT puts the
// scope area first and shows the second scope with its selected box. REPLACE puts parameters first
// and hides the second scope. The flags come out as -cr even though the regex box was checked
// before the case box.
TEST_F(ActionContainers, TypesShowOnlyTheirInputsInTheirPanelOrder)
{
    m_config.SetActionType(ctTrim);
    EXPECT_TRUE(m_config.isHidden());
    EXPECT_EQ(cellsOf(ctTrim), "4|TRIM|All|||");
    EXPECT_EQ(line(), "TRIM");

    m_config.SetActionType(ctConvert);
    EXPECT_FALSE(m_config.isHidden());
    const std::vector<QWidget *> order = m_config.AreaOrder();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], m_config.ScopeArea());
    EXPECT_FALSE(m_config.Scope(2).Panel->isHidden());
    EXPECT_TRUE(m_config.cb_scope_selected1->isHidden());
    EXPECT_FALSE(m_config.cb_scope_selected2->isHidden());

    m_config.SetActionType(ctReplace);
    EXPECT_EQ(m_config.AreaOrder()[0], m_config.ParameterArea());
    EXPECT_TRUE(m_config.Scope(2).Panel->isHidden());
    QStringList shown;
    for (QCheckBox *box : m_config.OptionsArea()->findChildren<QCheckBox *>())
        if (!box->isHidden())
            shown << box->text();
    EXPECT_EQ(shown.join(","), "Match Case (-c),Interpret as Regular Expression (-r),Repeat "
                               "(-w),Total Text must match (-a)");
    // An empty second parameter is allowed for this type.
    m_config.cb_scope_all1->setChecked(true);
    m_config.Param(1).Edit->setText("x");
    m_config.cb_regex->setChecked(true);
    m_config.cb_case->setChecked(true);
    EXPECT_EQ(line(), "REPLACE ALL x \"\" -cr");
}

// Display kind 2 shows radio buttons. A click reports the type through the callback, but
// SetSelectedAction checks its button without a report, so picked stays at one entry. Category 0
// switches to the combo (kind 1), where a caption is prefixed with its category name.
TEST_F(ActionContainers, TheTypeContainerOffersRadioButtonsForItsCategory)
{
    m_list.AddCategory(-1, 0);
    const int32_t radio = m_list.AddCategory(kTxtGeneral, 2);
    m_list.ActionTypes[ctTrim].Category = radio;
    m_list.ActionTypes[ctInsert].Category = radio;
    std::vector<int32_t> picked;
    TSettingsContainerActionListDialogActionTypeContainer types(
        &m_host, 0, 0, [&](QObject *, int32_t AType) { picked.push_back(AType); });
    types.FillActionTypes(&m_list, radio);
    EXPECT_EQ(types.DisplayKind(), 2);
    // Types without a category are offered in every category.
    EXPECT_EQ(types.SelectedAction(), ctComment);
    ASSERT_NE(types.TypeButton(ctTrim), nullptr);
    EXPECT_EQ(types.TypeButton(ctTrim)->text(), "Trim (TRIM)");
    types.TypeButton(ctTrim)->click();
    EXPECT_EQ(picked, std::vector<int32_t>{ctTrim});
    types.SetSelectedAction(ctInsert);
    EXPECT_TRUE(types.TypeButton(ctInsert)->isChecked());
    EXPECT_EQ(picked.size(), 1u);

    types.FillActionTypes(&m_list, 0);
    EXPECT_EQ(types.DisplayKind(), 1);
    EXPECT_EQ(types.TypeCombo()->GetItemCaption(types.TypeCombo()->IndexOfIntID(ctTrim)),
              "General - Trim (TRIM)");
}

// Fixture for the new-action window. open records unregister calls in the owner's trace and opens
// the window for index 5 on m_list.
class NewActionDialog : public ActionContainers
{
protected:
    TSettingsContainerActionListNewActionDialogSpr *open()
    {
        m_dialog = new TSettingsContainerActionListNewActionDialogSpr();
        m_dialog->OnUnregister = [this](QObject *, int32_t AIndex) {
            m_owner.Trace += "unregister(" + std::to_string(AIndex) + ");";
        };
        m_dialog->SetOwnerContainer(&m_owner);
        m_dialog->OpenNewActionDialog(5, ActionListOwnerStub::kSetting, 0, 0, &m_list);
        return m_dialog;
    }
    void TearDown() override
    {
        // The QPointer is null if the window already deleted itself, and deleting a null pointer
        // does nothing.
        delete m_dialog.data();
        ActionContainers::TearDown();
    }
    ActionListOwnerStub m_owner;
    QPointer<TSettingsContainerActionListNewActionDialogSpr> m_dialog;
};

// Return in the second parameter adds the row and the window stays open. When the owner shows
// text, the new line is appended after a newline. An emptied required field gives the error and
// leaves the memo as it was. Escape unregisters index 5.
TEST_F(NewActionDialog, AddsToTheShownListAndStaysOpen)
{
    TSettingsContainerActionListNewActionDialogSpr *dialog = open();
    EXPECT_EQ(dialog->windowTitle(), "New Action");
    EXPECT_EQ(dialog->AddButton()->text(), "Add Action");
    TIDComboBox *types = dialog->TypeContainer()->TypeCombo();
    pick(types, ctReplace);
    Config *config = dialog->ConfigContainer();
    config->cb_scope_all1->setChecked(true);
    config->Param(1).Edit->setText("a");
    config->Param(2).Edit->setFocus();
    QTest::keyClick(config->Param(2).Edit, Qt::Key_Return);
    ASSERT_EQ(m_owner.List.GetItemCount(), 1);
    EXPECT_EQ(m_owner.List.Items[0].Data, ctReplace);
    EXPECT_EQ(m_owner.List.Items[0].StrCells[1], "ALL");
    EXPECT_TRUE(dialog->isVisible());

    m_owner.ShowText = true;
    m_owner.Memo.setPlainText("TRIM");
    dialog->AddButton()->click();
    EXPECT_EQ(m_owner.Memo.toPlainText(), "TRIM\nREPLACE ALL a");

    config->Param(1).Edit->clear();
    dialog->AddButton()->click();
    EXPECT_EQ(m_prompts.Messages, "E:Error:Please fill out all required fields.;");
    EXPECT_EQ(m_owner.Memo.toPlainText(), "TRIM\nREPLACE ALL a");

    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_EQ(m_owner.Trace, "unregister(5);");
}

// Each visible, focusable widget other than a label must have a non-empty accessible name; the
// class name in the message points at the widget that has none.
TEST_F(NewActionDialog, EveryInputIsNamed)
{
    TSettingsContainerActionListNewActionDialogSpr *dialog = open();
    TIDComboBox *types = dialog->TypeContainer()->TypeCombo();
    pick(types, ctConvert);
    for (QWidget *w : dialog->findChildren<QWidget *>()) {
        if (w->isHidden() || !w->isVisibleTo(dialog) || w->focusPolicy() == Qt::NoFocus ||
            qobject_cast<QLabel *>(w))
            continue;
        QAccessibleInterface *a11y = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(a11y, nullptr);
        EXPECT_FALSE(a11y->text(QAccessible::Name).isEmpty()) << w->metaObject()->className();
    }
}

// The global SetLanguage switches the text source and dialog->SetLanguage relabels the open
// window, including the caption of the current action's first parameter.
TEST_F(NewActionDialog, ASwitchToGermanRelabelsIt)
{
    TSettingsContainerActionListNewActionDialogSpr *dialog = open();
    pick(dialog->TypeContainer()->TypeCombo(), ctReplace);
    SetLanguage(1);
    dialog->SetLanguage(1);
    EXPECT_EQ(dialog->windowTitle(), "Neue Aktion");
    EXPECT_EQ(dialog->AddButton()->text(), "Aktion hinzufügen");
    EXPECT_EQ(dialog->ConfigContainer()->Param(1).Caption->text(), "Suchen nach:");
    SetLanguage(0);
}

} // namespace
} // namespace zarnic
