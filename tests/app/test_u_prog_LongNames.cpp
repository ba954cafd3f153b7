/*
 * Checks that every window, list, question and editor showing a HotKey's or a list's name shows
 * only a cut form of a multi-megabyte name, and that an editor left alone still keeps the whole
 * name. SetUp writes kHugeName straight into the engine's record for the HotKey "Files" and into
 * its first list, rebuilds the main list and selects that HotKey. Each PlaceRow opens one place
 * and returns the texts it shows. ShowsTheNameCut then bounds their length and requires the
 * ShownText form of the name in each.
 */
#include "app/u_dialog_check.h"
#include "app/u_modaldialogs.h"
#include "base/ShownText.h"
#include "controls/VirtualIDTreeView.h"
#include "controls/VirtualListView.h"
#include "engine/ActionListWindow.h"
#include "framework/QRLRunTimeDialogs.h"
#include "framework/SaveDialog.h"
#include "platform/QtText.h"

#include "../common/RowPrinter.h"
#include "CheckFixture.h"

#include <functional>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTimer>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

// A name of megabytes: the whole would take a window minutes to lay out.
const std::string kHugeName = "Huge " + std::string(4 << 20, 'n');

// A HotKey and one of its lists named with kHugeName, in the main window and the check window.
class LongNames : public testing::CheckFixture
{
public:
    // The row lambdas get a LongNames& and reach the program only through this.
    Tprog &program() { return *prog; }

    // The text of the message box that AAsk puts, answered No.
    std::vector<QString> questionOf(const std::function<void()> &AAsk)
    {
        std::vector<QString> shown;
        // Set before AAsk and reset inside the timer, so it covers only this one question.
        SetPersonPresentCheck([] { return true; });
        // A zero-time single shot runs from the event loop that the modal box runs. That lets it
        // read the box while it is open, and answer No so nothing is deleted and AAsk returns.
        QTimer::singleShot(0, [&shown] {
            SetPersonPresentCheck(nullptr);
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // If no modal message box is open, shown stays empty and ShowsTheNameCut fails on its
            // ASSERT_FALSE.
            if (box == nullptr)
                return;
            shown.push_back(box->text());
            for (QAbstractButton *button : box->buttons())
                if (fromQString(button->text()) == testing::txt(kTxtNo))
                    button->click();
        });
        AAsk();
        return shown;
    }

    // Stays -1 until SetUp finds "Files".
    int32_t hotKey = -1;

protected:
    void SetUp() override
    {
        CheckFixture::SetUp();
        hotKey = indexOf("Files");
        // The names are written straight into the engine's record, so no editor or save handles
        // megabytes here; FillHotKeyList makes the main list show them.
        auto &record = engine().HotKeys[static_cast<size_t>(hotKey)];
        record.Name = kHugeName;
        record.ActionLists[0].Name = kHugeName;
        prog->FillHotKeyList();
        // Selecting the row lets places that act on the current HotKey, such as the delete actions
        // and the list tree, find this one.
        prog->lb_hotkeylist->setCurrentRow(hotKey);
    }
};

struct PlaceRow
{
    const char *tag;
    // Returns every text the place shows for the name; an empty result fails the test.
    std::function<std::vector<QString>(LongNames &)> shown;
};

class LongNamesShown : public LongNames, public ::testing::WithParamInterface<PlaceRow>
{};

// Every place that shows a HotKey's or a list's name shows the start the list shows.
TEST_P(LongNamesShown, ShowsTheNameCut)
{
    const std::vector<QString> shown = GetParam().shown(*this);
    ASSERT_FALSE(shown.empty());
    // The form ShownText gives for the name, which each shown text must contain.
    const QString start = toQString(ShownText(kHugeName));
    for (const QString &text : shown) {
        // The name is over four million characters; each text must stay below 4 * kMaxShownBytes
        // UTF-16 units, which leaves room for the words around the cut name.
        EXPECT_LT(text.size(), 4 * static_cast<qsizetype>(kMaxShownBytes));
        // Only 40 characters are printed, so a failure does not dump megabytes.
        EXPECT_TRUE(text.contains(start)) << text.left(40).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Places, LongNamesShown,
    ::testing::Values(
        PlaceRow{"hotkey_list",
                 [](LongNames &f) {
                     QListWidgetItem *item = f.program().lb_hotkeylist->item(f.hotKey);
                     // The accessible text is checked too, since it is another place where the
                     // name is given out.
                     return std::vector<QString>{item->text(),
                                                 item->data(Qt::AccessibleTextRole).toString()};
                 }},
        PlaceRow{"delete_hotkey_question",
                 [](LongNames &f) {
                     return f.questionOf([&f] { f.program().pmhk_delete->trigger(); });
                 }},
        PlaceRow{"delete_list_question",
                 [](LongNames &f) {
                     return f.questionOf([&f] { f.program().pmal_delete->trigger(); });
                 }},
        PlaceRow{"list_tree",
                 [](LongNames &f) {
                     const QAbstractItemModel *model = f.program().tv_actionlist->model();
                     // The first top-level row of the tree model.
                     return std::vector<QString>{model->index(0, 0).data().toString()};
                 }},
        PlaceRow{"check_heading",
                 [](LongNames &f) {
                     f.program().OpenCheckDialog(f.hotKey, 0);
                     Tdialog_check &check = *f.program().dialog_check();
                     // The heading is split at the first " > ": the HotKey's part comes before it,
                     // and section(..., 1) returns all that follows, the list's part. The errors
                     // list's accessible name is checked as well.
                     return std::vector<QString>{
                         check.la_top->text().section(QStringLiteral(" > "), 0, 0),
                         check.la_top->text().section(QStringLiteral(" > "), 1),
                         check.lv_errors->accessibleName()};
                 }},
        PlaceRow{"chooser",
                 [](LongNames &f) {
                     QRLHotKeyActions::TActionListWindow chooser(f.program().HotKeyActions(),
                                                                 f.hotKey, 2, 320, 460, 30, true,
                                                                 true, false, false);
                     // The chooser is built and filled without being shown modally; its title, its
                     // list's accessible name and its first item are read.
                     chooser.ShowLevel(-1);
                     return std::vector<QString>{
                         chooser.windowTitle(), chooser.lb_actionlist->accessibleName(),
                         chooser.lb_actionlist->item(0)->data(Qt::AccessibleTextRole).toString()};
                 }},
        PlaceRow{"hotkey_editor",
                 [](LongNames &f) {
                     THotKeyEditorDialog editor(f.program().HotKeyActions(), f.hotKey, 0);
                     // The editor is built but not run, and its name field is read as it opens.
                     return std::vector<QString>{editor.ed_name->text()};
                 }},
        PlaceRow{"list_editor",
                 [](LongNames &f) {
                     TActionListEditorDialog editor(f.program().HotKeyActions(), f.hotKey, 0);
                     return std::vector<QString>{editor.ed_name->text()};
                 }},
        PlaceRow{"export_file_name",
                 [](LongNames &f) {
                     std::vector<QString> shown;
                     // Records the file name the program offers for the export.
                     f.program().chooseExportFile = [&shown](const std::string &name) {
                         shown.push_back(toQString(name));
                         return std::string();
                     };
                     f.program().ExportActionListWithDialog(f.hotKey, 0);
                     return shown;
                 }}),
    [](const auto &info) { return std::string(info.param.tag); });

// An editor that shows the start of a name and is saved without a change keeps the whole name.
TEST_F(LongNames, AnEditorLeftAloneKeepsTheWholeName)
{
    THotKeyEditorDialog hotKeyEditor(prog->HotKeyActions(), hotKey, 0);
    // ed_name shows the cut form, yet an editor that was not changed still gives back the whole
    // kHugeName.
    EXPECT_EQ(hotKeyEditor.HotKeyName(), kHugeName);
    TActionListEditorDialog listEditor(prog->HotKeyActions(), hotKey, 0);
    EXPECT_EQ(listEditor.ActionListName(), kHugeName);
}

} // namespace
} // namespace zarnic
