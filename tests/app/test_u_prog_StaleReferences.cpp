// Windows and questions that hold a HotKey while the HotKeys change under them: a reload of the
// storage folders, a delete or a new order. Each must act on the HotKey it holds, or on nothing.
#include "app/u_dialog_check.h"
#include "controls/VirtualIDTreeView.h"
#include "controls/VirtualListView.h"
#include "framework/QRLRunTimeDialogs.h"
#include "framework/SaveDialog.h"
#include "platform/QtText.h"

#include "HotKeyFilesFixture.h"

#include "../common/WrittenLongAgo.h"
#include "../common/RowPrinter.h"
#include "../common/WaitUntil.h"
#include "../common/WhenModalOpens.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace zarnic {
namespace {

namespace fs = std::filesystem;
using zarnic::testing::PrintTo;

using testing::Holds;
using testing::ReadWholeFile;

// One HotKey file: two lists, the first with a path that does not exist and a wait.
std::string hotKeyFile(const std::string &ASection, const std::string &AName)
{
    return "[" + ASection + "]\r\nname=" + AName + "\r\nactive=1\r\ntype=multiple\r\n[" +
           ASection + "|AL1]\r\nname=Main\r\nactive=1\r\nactions|0=OPEN_FILEORDIR|A|/nonexistent/" +
           AName + ".txt\r\nactions|1=WAIT|A|100\r\n[" + ASection +
           "|AL2]\r\nname=Second\r\nactive=1\r\nactions|0=WAIT|A|200\r\n";
}

// By name the HotKeys stand Aaa, Alpha, Mike, Zulu; by key combination Alpha, Mike, Zulu, Aaa.
// Aaa lives in the other folder.
class StaleReferences : public testing::HotKeyFilesStart
{
protected:
    void SetUp() override
    {
        HotKeyFilesStart::SetUp();
        const std::string data = folder + "/";
        fs::remove(file);
        paths = {{"Aaa", home + "/other/Aaa.znhk"},
                 {"Alpha", data + "Alpha.znhk"},
                 {"Mike", data + "Mike.znhk"},
                 {"Zulu", data + "Zulu.znhk"}};
        const std::map<std::string, std::string> sections = {
            {"Aaa", "ALT-F9"}, {"Alpha", "ALT-F5"}, {"Mike", "ALT-F6"}, {"Zulu", "ALT-F8"}};
        for (const auto &[name, path] : paths) {
            std::ofstream(path, std::ios::binary) << hotKeyFile(sections.at(name), name);
            zarnic::testing::WrittenLongAgo(path);
        }
        std::ofstream(home + "/config/Morvane/Zarnic/start.zns", std::ios::binary)
            << "[general]\r\nhotkeyorder=name\r\n[hotkeystorage]\r\nload_otherdirs=1\r\n"
               "otherdirs="
            << home << "/other\r\nhotkeystorage_type=singlefile_hotkeyname\r\n";
        startInEnglish();
        ASSERT_EQ(names(), (TStrArray{"Aaa", "Alpha", "Mike", "Zulu"}));
        before = files();
    }
    void TearDown() override
    {
        SetPersonPresentCheck(nullptr);
        HotKeyFilesStart::TearDown();
    }

public:
    std::map<std::string, std::string> files() const
    {
        std::map<std::string, std::string> contents;
        for (const auto &[name, path] : paths)
            contents[name] = fs::exists(path) ? ReadWholeFile(path) : "(gone)";
        return contents;
    }
    void select(const std::string &AName) { prog->lb_hotkeylist->setCurrentRow(indexOf(AName)); }
    void clickInSettingsWindow(const char *AControl)
    {
        prog->SP->Settings().ShowSettingsWindow(0);
        QWidget *window = prog->SP->Settings().SettingsWindow();
        ASSERT_NE(window, nullptr);
        auto *button = window->findChild<QAbstractButton *>(AControl);
        ASSERT_NE(button, nullptr) << AControl;
        button->click();
    }
    // The other folder's HotKeys go; the reload is due 600 ms later.
    void untickOtherFolders()
    {
        clickInSettingsWindow("cb34");
        auto *timer = prog->findChild<QTimer *>("reloadTimer");
        ASSERT_NE(timer, nullptr);
        reloadDue = std::make_unique<QSignalSpy>(timer, &QTimer::timeout);
    }
    // Returns once the reload's time has come (it ran, or it waits for the open window). With
    // forceReload the reload runs at once instead, as though nothing made it wait.
    void waitForDueReload()
    {
        if (forceReload) {
            prog->HotKeyActions().ReloadFromStorageLocations();
            prog->FillHotKeyList();
            prog->FillActionListTree();
            prog->RefreshView();
            return;
        }
        ASSERT_TRUE(reloadDue);
        if (reloadDue->count() == 0) {
            ASSERT_TRUE(reloadDue->wait(testing::kReadyTimeoutMs));
        }
    }
    bool reloaded() const { return indexOf("Aaa") < 0; }
    // The engine's yes/no box of a delete, answered Yes (once the reload is due).
    void answerYes(bool AOnceReloadIsDue)
    {
        SetPersonPresentCheck([] { return true; });
        testing::WhenModalOpens([this, AOnceReloadIsDue](QWidget *AModal) {
            if (AOnceReloadIsDue)
                waitForDueReload();
            auto *box = qobject_cast<QMessageBox *>(AModal);
            ASSERT_NE(box, nullptr);
            for (QAbstractButton *button : box->buttons())
                if (fromQString(button->text()) == GlobalText(kTxtYes))
                    button->click();
        });
    }

    std::map<std::string, std::string> paths;
    std::map<std::string, std::string> before;
    std::unique_ptr<QSignalSpy> reloadDue;
    bool forceReload = false;
};

// ---- a reload due while an editor or a delete question is open ----

struct OpenWindowRow
{
    const char *tag;
    // Opens the window on Alpha, which the reload moves from place 1 to 0, and finishes it
    // once the reload is due.
    std::function<void(StaleReferences &)> act;
    // What Alpha's file holds afterwards.
    std::function<bool(const std::string &)> alphaAfter;
};

class ReloadUnderOpenWindow : public StaleReferences,
                              public ::testing::WithParamInterface<OpenWindowRow>
{
};

// Finishes an editor once the reload is due: Edit changes it, then OK.
std::function<int(QDialog &)> saveOnceDue(StaleReferences &ATest,
                                          std::function<void(QDialog &)> AEdit)
{
    return [&ATest, AEdit](QDialog &ADialog) {
        ADialog.show();
        ATest.waitForDueReload();
        AEdit(ADialog);
        if (auto *d = qobject_cast<THotKeyEditorDialog *>(&ADialog))
            d->bt_save->click();
        else if (auto *l = qobject_cast<TActionListEditorDialog *>(&ADialog))
            l->bt_save->click();
        else if (auto *a = qobject_cast<TActionEditorDialog *>(&ADialog))
            a->bt_save->click();
        return ADialog.result();
    };
}

void actOnAlphaWhileTheReloadComes(StaleReferences &ATest, const OpenWindowRow &ARow)
{
    ATest.untickOtherFolders();
    ARow.act(ATest);
    ASSERT_TRUE(testing::WaitUntil([&ATest] { return ATest.reloaded(); }));
    const auto after = ATest.files();
    for (const char *other : {"Aaa", "Mike", "Zulu"})
        EXPECT_EQ(after.at(other), ATest.before.at(other)) << other;
    EXPECT_TRUE(ARow.alphaAfter(after.at("Alpha"))) << after.at("Alpha");
}

TEST_P(ReloadUnderOpenWindow, ActsOnTheHotKeyOpenedAndLeavesEveryOtherFile)
{
    actOnAlphaWhileTheReloadComes(*this, GetParam());
}

const std::vector<OpenWindowRow> kOpenWindowRows = {
        OpenWindowRow{"hotKeyEditor",
                      [](StaleReferences &t) {
                          t.prog->execDialog = saveOnceDue(t, [](QDialog &d) {
                              auto &editor = static_cast<THotKeyEditorDialog &>(d);
                              editor.cb_hotkey_mod->setCurrentText("CTRL + ALT");
                              editor.cb_hotkey_vkey->setCurrentText("F7");
                              editor.cb_hotkeyactive->setChecked(false);
                          });
                          t.prog->EditHotKey(t.indexOf("Alpha"));
                      },
                      [](const std::string &f) {
                          return Holds(f, "name=Alpha") && !Holds(f, "[ALT-F5]") &&
                                 Holds(f, "active=0");
                      }},
        OpenWindowRow{"actionListEditor",
                      [](StaleReferences &t) {
                          t.prog->execDialog = saveOnceDue(t, [](QDialog &d) {
                              static_cast<TActionListEditorDialog &>(d).ed_name->setText(
                                  "Renamed");
                          });
                          t.prog->EditActionList(t.indexOf("Alpha"), 0);
                      },
                      [](const std::string &f) {
                          return Holds(f, "name=Renamed") && !Holds(f, "name=Main");
                      }},
        OpenWindowRow{"actionEditor",
                      [](StaleReferences &t) {
                          t.prog->execDialog = saveOnceDue(t, [](QDialog &d) {
                              static_cast<TActionEditorDialog &>(d).cb_actionactive->setChecked(
                                  false);
                          });
                          t.prog->EditAction(t.indexOf("Alpha"), 0, 1);
                      },
                      [](const std::string &f) { return !Holds(f, "WAIT|A|100"); }},
        OpenWindowRow{"deleteHotKeyQuestion",
                      [](StaleReferences &t) {
                          t.select("Alpha");
                          t.answerYes(true);
                          t.prog->pmhk_delete->trigger();
                      },
                      [](const std::string &f) { return f == "(gone)"; }},
        OpenWindowRow{
            "deleteListQuestion",
            [](StaleReferences &t) {
                t.select("Alpha");
                t.prog->tv_actionlist->SetSelectedItemIntID(0);
                t.answerYes(true);
                t.prog->pmal_delete->trigger();
            },
            [](const std::string &f) { return !Holds(f, "name=Main") && Holds(f, "name=Second"); }},
        OpenWindowRow{"deleteActionsQuestion",
                      [](StaleReferences &t) {
                          t.select("Alpha");
                          t.prog->lv_actions->selectionModel()->select(
                              t.prog->lv_actions->model()->index(1, 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
                          t.prog->askYesNo = [&t](const std::string &, const std::string &,
                                                  const std::string &, const std::string &) {
                              t.waitForDueReload();
                              return true;
                          };
                          t.prog->pma_delete->trigger();
                      },
                      [](const std::string &f) {
                          return !Holds(f, "WAIT|A|100") && Holds(f, "/nonexistent/Alpha");
                      }}};

std::string openWindowTag(const ::testing::TestParamInfo<OpenWindowRow> &AInfo)
{
    return AInfo.param.tag;
}

INSTANTIATE_TEST_SUITE_P(EachEditorAndQuestion, ReloadUnderOpenWindow,
                         ::testing::ValuesIn(kOpenWindowRows), openWindowTag);

// The same windows with the reload run while they are open, as it would without its wait:
// each must still act on the records it was opened on.
class ReloadForcedUnderOpenWindow : public ReloadUnderOpenWindow
{
protected:
    void SetUp() override
    {
        ReloadUnderOpenWindow::SetUp();
        forceReload = true;
    }
};

TEST_P(ReloadForcedUnderOpenWindow, ActsOnTheHotKeyOpenedAndLeavesEveryOtherFile)
{
    actOnAlphaWhileTheReloadComes(*this, GetParam());
}

INSTANTIATE_TEST_SUITE_P(EachEditorAndQuestion, ReloadForcedUnderOpenWindow,
                         ::testing::ValuesIn(kOpenWindowRows), openWindowTag);

// ---- the reload waits while a window is open ----

struct WaitRow
{
    const char *tag;
    // Opens a window and, inside it once the reload is due, calls the check; then closes it.
    std::function<void(StaleReferences &, const std::function<void()> &)> openAndClose;
};

class ReloadWaits : public StaleReferences, public ::testing::WithParamInterface<WaitRow>
{
};

TEST_P(ReloadWaits, WhileTheWindowIsOpenAndRunsAfterIt)
{
    untickOtherFolders();
    bool checked = false;
    GetParam().openAndClose(*this, [this, &checked] {
        waitForDueReload();
        EXPECT_FALSE(reloaded());
        checked = true;
    });
    EXPECT_TRUE(checked);
    EXPECT_TRUE(testing::WaitUntil([this] { return reloaded(); }));
    EXPECT_EQ(files(), before);
}

INSTANTIATE_TEST_SUITE_P(
    EachKindOfWindow, ReloadWaits,
    ::testing::Values(
        // The editor as the program opens it: modal, through its own event loop.
        WaitRow{"modalHotKeyEditor",
                [](StaleReferences &t, const std::function<void()> &AInside) {
                    testing::WhenModalOpens([AInside](QWidget *AModal) {
                        AInside();
                        qobject_cast<QDialog *>(AModal)->reject();
                    });
                    t.prog->EditHotKey(t.indexOf("Alpha"));
                }},
        // Counted as open although shown without modality.
        WaitRow{"hotKeyEditorWithoutModality",
                [](StaleReferences &t, const std::function<void()> &AInside) {
                    t.prog->execDialog = [AInside](QDialog &ADialog) {
                        ADialog.show();
                        AInside();
                        return static_cast<int>(QDialog::Rejected);
                    };
                    t.prog->EditHotKey(t.indexOf("Alpha"));
                }},
        // A modal window the program does not count.
        WaitRow{"otherModalWindow",
                [](StaleReferences &, const std::function<void()> &AInside) {
                    QMessageBox box;
                    testing::WhenModalOpens([AInside, &box](QWidget *) {
                        AInside();
                        box.reject();
                    });
                    box.exec();
                }}),
    [](const ::testing::TestParamInfo<WaitRow> &info) { return std::string(info.param.tag); });

// A held mouse button may be a drag whose drop moves the list or actions selected then: the
// reload waits for the release.
TEST_F(StaleReferences, AReloadWaitsWhileAMouseButtonIsHeld)
{
    prog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(prog.get()));
    QWindow *window = prog->windowHandle();
    ASSERT_NE(window, nullptr);
    const QPoint at = prog->lb_hotkeylist->viewport()->mapTo(prog.get(), QPoint(5, 5));
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    ASSERT_NE(QGuiApplication::mouseButtons(), Qt::NoButton);
    untickOtherFolders();
    waitForDueReload();
    EXPECT_FALSE(reloaded());
    QTest::mouseRelease(window, Qt::LeftButton, {}, at);
    EXPECT_TRUE(testing::WaitUntil([this] { return reloaded(); }));
}

// ---- the check window while its HotKey moves or goes ----

struct CheckScopeRow
{
    const char *tag;
    const char *scope;
    // What happens in the main or settings window while the check window is open.
    std::function<void(StaleReferences &)> change;
    // The HotKey whose file the replacement must change; "" when the scope is gone.
    const char *changed;
};

class CheckWindowScope : public StaleReferences,
                         public ::testing::WithParamInterface<CheckScopeRow>
{
};

TEST_P(CheckWindowScope, ReplacesOnlyInItsOwnHotKeyOrNowhere)
{
    const CheckScopeRow &row = GetParam();
    prog->CreateCheckDialogs(nullptr);
    Tdialog_check &check = *prog->dialog_check();
    std::vector<std::string> boxes;
    check.messageBox = [&boxes](bool, const std::string &, const std::string &AText) {
        boxes.push_back(AText);
    };
    prog->OpenCheckDialog(indexOf(row.scope), -1);
    ASSERT_EQ(check.lv_errors->Items.size(), 3u);
    const int32_t historyRows = check.lv_history->GetItemCount();

    row.change(*this);
    const std::string changed = row.changed;
    const std::string gone = ReplaceAll(GlobalText(kPtxtHotKeyGone), "<X>", row.scope);
    if (changed.empty()) {
        EXPECT_EQ(fromQString(check.la_top->text()), gone);
    }
    check.ed_search->setText("/nonexistent/");
    check.ed_replace->setText("/elsewhere/");
    check.bt_replace->click();

    const auto after = files();
    for (const auto &[name, text] : before)
        if (name != changed && after.at(name) != "(gone)") {
            EXPECT_EQ(after.at(name), text) << name;
        }
    if (changed.empty()) {
        EXPECT_EQ(boxes, (std::vector<std::string>{gone}));
        EXPECT_EQ(check.lv_history->GetItemCount(), historyRows);
        EXPECT_EQ(fromQString(check.la_top->text()), gone);
        return;
    }
    EXPECT_TRUE(Holds(after.at(changed), "/elsewhere/" + changed + ".txt")) << after.at(changed);
    EXPECT_EQ(boxes, (std::vector<std::string>{changedActionsMessage(1)}));
    ASSERT_EQ(check.lv_history->GetItemCount(), historyRows + 1);
    EXPECT_EQ(check.lv_history->GetCellDisplayText(0, 1), changed);

    // The error row of the moved HotKey shows that HotKey in the main window.
    check.lv_errors->selectionModel()->select(
        check.lv_errors->model()->index(0, 0),
        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    check.pm_errors_showinmainwindow->trigger();
    EXPECT_EQ(fromQString(prog->la_hotkey_title->text()), changed);
}

INSTANTIATE_TEST_SUITE_P(
    AfterEachChange, CheckWindowScope,
    ::testing::Values(
        CheckScopeRow{"deleteAbove", "Mike",
                      [](StaleReferences &t) {
                          t.select("Alpha");
                          t.answerYes(false);
                          t.prog->pmhk_delete->trigger();
                      },
                      "Mike"},
        CheckScopeRow{"reloadRemoves", "Aaa",
                      [](StaleReferences &t) {
                          t.untickOtherFolders();
                          ASSERT_TRUE(testing::WaitUntil([&t] { return t.reloaded(); }));
                      },
                      ""},
        CheckScopeRow{"reloadKeeps", "Mike",
                      [](StaleReferences &t) {
                          t.untickOtherFolders();
                          ASSERT_TRUE(testing::WaitUntil([&t] { return t.reloaded(); }));
                      },
                      "Mike"},
        CheckScopeRow{"orderChange", "Mike",
                      [](StaleReferences &t) { t.clickInSettingsWindow("rb3"); }, "Mike"}),
    [](const ::testing::TestParamInfo<CheckScopeRow> &info) {
        return std::string(info.param.tag);
    });


// ---- the check window's rows after they were sorted ----

struct CheckRowsRow
{
    const char *tag;
    // What happens in the main or settings window after the sort; the HotKey, or the
    // "HotKey > list", that goes, if any.
    std::function<void(StaleReferences &)> change;
    const char *gone;
};

class CheckRowsAfterSort : public StaleReferences,
                           public ::testing::WithParamInterface<CheckRowsRow>
{
};

// A click on the HotKey column's header sorts the rows; each row then shows its own HotKey and
// list in the main window, or says that its HotKey is gone.
TEST_P(CheckRowsAfterSort, ShowEachRowsOwnHotKeyAndList)
{
    const CheckRowsRow &row = GetParam();
    prog->CreateCheckDialogs(nullptr);
    Tdialog_check &check = *prog->dialog_check();
    std::vector<std::string> boxes;
    check.messageBox = [&boxes](bool, const std::string &, const std::string &AText) {
        boxes.push_back(AText);
    };
    prog->OpenCheckDialog(-1, -1);
    check.cb_filter_show_errorfree->setChecked(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&check));
    TVirtualListView &list = *check.lv_errors;
    ASSERT_EQ(list.RowCount(), 12);
    const auto cell = [&list](int32_t ARow, int32_t AColumn) {
        return list.GetCellDisplayText(list.RowToItemIndex(ARow), AColumn);
    };
    ASSERT_EQ(cell(0, 0), "Aaa");

    // Sorted from Zulu down, the rows stand the other way round from how they were filled.
    QHeaderView *header = list.header();
    const QPoint onHotKey(header->sectionViewportPosition(0) + header->sectionSize(0) / 2,
                          header->height() / 2);
    for (int click = 0; click < 2 && cell(0, 0) != "Zulu"; ++click)
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onHotKey);
    ASSERT_EQ(cell(0, 0), "Zulu");
    row.change(*this);

    for (int32_t r = 0; r < list.RowCount(); ++r) {
        const std::string hotKey = cell(r, 0);
        const std::string actionList = cell(r, 1);
        SCOPED_TRACE(std::to_string(r) + " " + hotKey + " > " + actionList);
        prog->SelectHotKeyAndActionList(indexOf(hotKey == "Mike" ? "Zulu" : "Mike"), -1);
        boxes.clear();
        list.selectionModel()->clearSelection();
        list.selectionModel()->select(list.model()->index(r, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
        check.pm_errors_showinmainwindow->trigger();
        if (hotKey == row.gone || hotKey + " > " + actionList == row.gone) {
            EXPECT_EQ(boxes, (std::vector<std::string>{ReplaceAll(
                                 GlobalText(kPtxtHotKeyGone), "<X>", hotKey + " > " + actionList)}));
            continue;
        }
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(fromQString(prog->la_hotkey_title->text()), hotKey);
        const auto &lists = prog->HotKeyActions().HotKeys[static_cast<size_t>(indexOf(hotKey))]
                                .ActionLists;
        ASSERT_GE(prog->SelectedActionListID, 0);
        ASSERT_LT(static_cast<size_t>(prog->SelectedActionListID), lists.size());
        EXPECT_EQ(lists[static_cast<size_t>(prog->SelectedActionListID)].Name, actionList);
    }
}

INSTANTIATE_TEST_SUITE_P(
    AfterEachChange, CheckRowsAfterSort,
    ::testing::Values(CheckRowsRow{"noChange", [](StaleReferences &) {}, ""},
                      CheckRowsRow{"reloadRemoves",
                                   [](StaleReferences &t) {
                                       t.untickOtherFolders();
                                       ASSERT_TRUE(
                                           testing::WaitUntil([&t] { return t.reloaded(); }));
                                   },
                                   "Aaa"},
                      CheckRowsRow{"deleteAbove",
                                   [](StaleReferences &t) {
                                       t.select("Alpha");
                                       t.answerYes(false);
                                       t.prog->pmhk_delete->trigger();
                                   },
                                   "Alpha"},
                      // Its HotKey stays: only the list's rows say that it is gone.
                      CheckRowsRow{"listDeleted",
                                   [](StaleReferences &t) {
                                       t.select("Mike");
                                       t.prog->tv_actionlist->SetSelectedItemIntID(1);
                                       t.answerYes(false);
                                       t.prog->pmal_delete->trigger();
                                   },
                                   "Mike > Second"}),
    [](const ::testing::TestParamInfo<CheckRowsRow> &info) {
        return std::string(info.param.tag);
    });

} // namespace
} // namespace zarnic
