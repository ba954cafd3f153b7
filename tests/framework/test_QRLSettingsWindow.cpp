/*
 * Tests the settings window that TSettingsObj builds from its registered entries. The fixtures
 * register entries, open the window through ShowSettingsWindow and find its widgets by object
 * name. The tests drive the widgets with QTest and then read the registry and the announcement
 * callbacks. They cover tags and buddies, write-back and events, silent reset, reuse and closing,
 * which built-in pages appear, language columns and right-to-left layout, code pages, the save
 * page against a temporary folder, row layout, and accessible names. A window must be shown before
 * any lookup finds a control, and each fixture deletes whatever window is still open in TearDown.
 */
#include "framework/QRLSettingsObject.h"
#include "framework/QRLSettingsObject_Window.h"

#include "controls/ButtonEnterKey.h"

#include "../common/RowPrinter.h"
#include "DialogButtons.h"
#include "SettingsTestHome.h"
#include "lang/SprResGlobal.h"
#include "platform/QtText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

// Entry IDs, which also form the object names: cb1, ed2, rb4 and rb5 are a type prefix plus the
// ID, and la2 is the caption label of ed2.
constexpr int32_t kFlagID = 1;
constexpr int32_t kNameID = 2;
constexpr int32_t kModeID = 3;
constexpr int32_t kModeNameID = 4;
constexpr int32_t kModeKeysID = 5;

// One OnCustomControlChange call; the defaulted == lets EXPECT_EQ and std::find compare whole
// records.
struct Change
{
    int32_t ID;
    std::string Text;
    int32_t Value;
    bool operator==(const Change &) const = default;
};

// A small registry: a check box, an edit, a radio group of two items and a splitter.
class SettingsWindow : public ::testing::Test
{
protected:
    // Language 0 is set first so GlobalText captions are the same on every run.
    void SetUp() override
    {
        zarnic::SetLanguage(0);
        m_settings.ProgName = "ZarnicWindowTest";
        m_settings.SetProgFileExtSettings("zns");
        // AddTab returns the page index that the following Add calls place their controls on.
        const int32_t tab = m_settings.AddTab(12, "main");
        m_settings.AddCheckBox(tab, 27, false, "flag", false, kFlagID, false, 0, 0);
        m_settings.AddEdit(tab, 13, false, "count", "5", kNameID, false, 0, 0);
        // The group has ID kModeID and default value 1; its two items carry the values 1 and 2 and
        // their own IDs 4 and 5.
        m_settings.AddRadioGroup(tab, "mode", 1, kModeID);
        m_settings.AddRadioItem(tab, kModeID, 1, "name", 209, false, 0, 0, kModeNameID);
        m_settings.AddRadioItem(tab, kModeID, 2, "keycombination", 232, false, 0, 0,
                                kModeKeysID);
        m_settings.AddSplitterRatio(&m_splitterStandIn, "window", "split");
        // Records every announced change in order, so the tests can check both its content and its
        // sequence.
        m_settings.OnCustomControlChange = [this](int32_t AID, const std::string &AText,
                                                  int32_t AValue) {
            m_changes.push_back({AID, AText, AValue});
        };
    }
    // The window may already be gone when a test closed it with Escape, hence the null check; the
    // language is restored because one test switches it.
    void TearDown() override
    {
        if (QWidget *window = m_settings.SettingsWindow())
            delete window;
        zarnic::SetLanguage(0);
    }

    // Returns nullptr when the shown window is no TSOWindow, which is why the tests ASSERT on the
    // result.
    TSOWindow *open(int32_t APage = 0)
    {
        m_settings.ShowSettingsWindow(APage);
        return qobject_cast<TSOWindow *>(m_settings.SettingsWindow());
    }
    // Yields nullptr instead of crashing once the window has been closed.
    template <class T> T *control(const char *AName) const
    {
        QWidget *window = m_settings.SettingsWindow();
        return window ? window->findChild<T *>(AName) : nullptr;
    }
    // Object names of the tab widget's pages in tab order; the list is empty when no window is
    // open.
    QStringList pageNames() const
    {
        QStringList names;
        auto *window = qobject_cast<TSOWindow *>(m_settings.SettingsWindow());
        for (int i = 0; window && i < window->pc->count(); ++i)
            names << window->pc->widget(i)->objectName();
        return names;
    }

    TSettingsObj m_settings;
    QObject m_splitterStandIn;
    std::vector<Change> m_changes;
};

// Only children with a valid "Tag" property are collected, so labels and the page itself drop out;
// map equality then proves exactly these four tagged controls, with the group entry kModeID having
// none of its own.
TEST_F(SettingsWindow, HasOneControlPerEntryFoundByNameWithItsIdAsTag)
{
    ASSERT_TRUE(open());
    const std::map<std::string, int32_t> expected = {
        {"cb1", kFlagID}, {"ed2", kNameID}, {"rb4", kModeNameID}, {"rb5", kModeKeysID}};
    QWidget *page = m_settings.SettingsWindow()->findChild<QWidget *>("tab0");
    ASSERT_TRUE(page);
    std::map<std::string, int32_t> found;
    for (QWidget *child : page->findChildren<QWidget *>())
        if (child->property("Tag").isValid())
            found[fromQString(child->objectName())] = child->property("Tag").toInt();
    EXPECT_EQ(found, expected);
    EXPECT_EQ(control<QLineEdit>("ed2")->text(), "5");
    EXPECT_TRUE(control<QRadioButton>("rb4")->isChecked());
    EXPECT_EQ(control<QLabel>("la2")->buddy(), control<QLineEdit>("ed2"));
    // Controls() keeps pointers back to the built widgets, so the registry can reach them without
    // searching.
    EXPECT_EQ(m_settings.Controls()[kFlagID].WindowControl.data(), control<QCheckBox>("cb1"));
    EXPECT_EQ(m_settings.Controls()[kNameID].CaptionLabel.data(), control<QLabel>("la2"));
}

// Each user action must reach the registry at once and also fire OnCustomControlChange.
TEST_F(SettingsWindow, ChangesReachTheRegistryAndAreAnnounced)
{
    ASSERT_TRUE(open());
    control<QCheckBox>("cb1")->click();
    QLineEdit *edit = control<QLineEdit>("ed2");
    edit->clear();
    // "12a" is no number, so the string is stored while CurrentInt keeps the default 5.
    QTest::keyClicks(edit, "12a");
    EXPECT_EQ(m_settings.GetString(kNameID, "?"), "12a");
    EXPECT_EQ(m_settings.Controls()[kNameID].CurrentInt, 5) << "the default stands for no number";
    edit->selectAll();
    // Surrounding spaces stay in the string, yet GetInt still reads 7.
    QTest::keyClicks(edit, " 7 ");
    EXPECT_EQ(m_settings.GetString(kNameID, "?"), " 7 ");
    EXPECT_EQ(m_settings.GetInt(kNameID, -1), 7);
    control<QRadioButton>("rb5")->click();
    EXPECT_EQ(m_settings.GetString(kModeID, "?"), "keycombination");
    EXPECT_EQ(m_settings.GetInt(kModeID, -1), 2);

    // keyClicks announces after every character, e.g. {2,"1",1} after the first key of "12a", so
    // the edit entries are searched for rather than checked at fixed positions.
    ASSERT_GE(m_changes.size(), 4u);
    EXPECT_EQ(m_changes.front(), (Change{kFlagID, "1", 1}));
    EXPECT_NE(std::find(m_changes.begin(), m_changes.end(), Change{kNameID, "12a", 5}),
              m_changes.end());
    EXPECT_NE(std::find(m_changes.begin(), m_changes.end(), Change{kNameID, " 7 ", 7}),
              m_changes.end());
    // The change names the group ID 3 and the item value 2, not the item ID 5.
    EXPECT_EQ(m_changes.back(), (Change{kModeID, "keycombination", 2}))
        << "a radio item reports its group";
}

TEST_F(SettingsWindow, ResetPutsTheDefaultsIntoRegistryAndControls)
{
    ASSERT_TRUE(open());
    control<QCheckBox>("cb1")->click();
    // The typed key is appended to the default, giving "59", so the reset must really rewrite the
    // text.
    QTest::keyClicks(control<QLineEdit>("ed2"), "9");
    control<QRadioButton>("rb5")->click();
    m_changes.clear();
    m_settings.ResetSettings();
    EXPECT_FALSE(control<QCheckBox>("cb1")->isChecked());
    EXPECT_EQ(control<QLineEdit>("ed2")->text(), "5");
    EXPECT_TRUE(control<QRadioButton>("rb4")->isChecked());
    EXPECT_FALSE(control<QRadioButton>("rb5")->isChecked());
    // After reset the group reads as its default value "1" in text form, not as the item name
    // "name".
    EXPECT_EQ(m_settings.GetString(kModeID, "?"), "1");
    EXPECT_TRUE(m_changes.empty()) << "putting values into the controls announces nothing";
}

// Showing again must reuse the same window and only switch its page.
TEST_F(SettingsWindow, IsBuiltOnceRaisedAgainAndFreedOnClose)
{
    TSOWindow *first = open();
    ASSERT_TRUE(first);
    EXPECT_EQ(open(kSOTabSave), first);
    EXPECT_EQ(first->pc->currentWidget()->objectName(), "tab_save");
    EXPECT_EQ(open(4711), first);
    EXPECT_EQ(first->pc->currentWidget()->objectName(), "tab_save")
        << "an unknown page keeps the current one";
    // Closing defers the deletion; flushing DeferredDelete events carries it out, after which
    // SettingsWindow() returns null.
    QTest::keyClick(first, Qt::Key_Escape);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m_settings.SettingsWindow(), nullptr);
    m_settings.UpdateWindowControls(); // nothing left to update, nothing breaks
}

TEST_F(SettingsWindow, KeyboardSwitchesPagesFollowsTheRowsAndCloses)
{
    TSOWindow *window = open();
    ASSERT_TRUE(window);
    QLineEdit *edit = control<QLineEdit>("ed2");
    // Ctrl+Tab from a control on tab0 moves to the next page, which with the fixture's switches is
    // tab_lang.
    QTest::keyClick(edit, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(window->pc->currentWidget()->objectName(), "tab_lang");
    QTest::keyClick(window->pc->currentWidget(), Qt::Key_Backtab,
                    Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window->pc->currentWidget()->objectName(), "tab0");

    // Tab goes through a row from left to right.
    window->SelectPage(kSOTabSave);
    QWidget *saveStart = control<QWidget>("bt_save_save_start");
    QWidget *loadStart = control<QWidget>("bt_save_load_start");
    QWidget *autoSave = control<QWidget>("cb_save_auto");
    // Increasing x proves the three share one row from left to right, and the focus chain must
    // follow that same order.
    EXPECT_LT(saveStart->x(), loadStart->x());
    EXPECT_LT(loadStart->x(), autoSave->x());
    EXPECT_EQ(saveStart->nextInFocusChain(), loadStart);
    EXPECT_EQ(loadStart->nextInFocusChain(), autoSave);

    // Escape closes the window even from a control on a page that is not current.
    QTest::keyClick(edit, Qt::Key_Escape);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m_settings.SettingsWindow(), nullptr);
}

// One parameter row: Tag names the test case, the five flags are the page switches, and Pages is
// the expected page order.
struct PagesCase
{
    const char *Tag;
    bool CodePage, Language, Save, AlwaysOnTop, AutoStart;
    QStringList Pages;
};

class SettingsWindowPages : public SettingsWindow, public ::testing::WithParamInterface<PagesCase>
{
};

TEST_P(SettingsWindowPages, FollowTheirSwitchesInTheirOrder)
{
    // The switches are set before open because the pages are created when the window is built.
    const PagesCase &row = GetParam();
    m_settings.TabCodePage = row.CodePage;
    m_settings.TabLanguage = row.Language;
    m_settings.TabSaveSettings = row.Save;
    m_settings.TabAlwaysOnTop = row.AlwaysOnTop;
    m_settings.TabAutoStart = row.AutoStart;
    ASSERT_TRUE(open());
    EXPECT_EQ(pageNames(), row.Pages);
}

// Whichever switches are on, the pages keep the fixed order tab0, code page, system integration,
// language, save.
INSTANTIATE_TEST_SUITE_P(
    Switches, SettingsWindowPages,
    ::testing::Values(
        PagesCase{"none", false, false, false, false, false, {"tab0"}},
        PagesCase{"all",
                  true,
                  true,
                  true,
                  true,
                  true,
                  {"tab0", "tab_codepage", "tab_systemintegration", "tab_lang", "tab_save"}},
        PagesCase{"defaults", false, true, true, false, false, {"tab0", "tab_lang", "tab_save"}},
        PagesCase{"onTopOnly", false, false, false, true, false,
                  {"tab0", "tab_systemintegration"}}),
    [](const auto &AInfo) { return std::string(AInfo.param.Tag); });

// With only AlwaysOnTop on, the system integration page shows the check box and help but no
// autostart button.
TEST_F(SettingsWindow, OnlyAlwaysOnTopGivesTheOptionsSectionAndHelp)
{
    m_settings.TabAlwaysOnTop = true;
    ASSERT_TRUE(open(kSOTabSystemIntegration));
    EXPECT_TRUE(control<QCheckBox>("cb_alwaysontop"));
    EXPECT_TRUE(control<QWidget>("hp_systemintegration"));
    EXPECT_FALSE(control<QWidget>("bt_autostart"));
    control<QCheckBox>("cb_alwaysontop")->click();
    EXPECT_TRUE(m_settings.AlwaysOnTop());
}

// Columns of the language radios: the distinct left edges and how many stand at each.
std::vector<int> columnCounts(QWidget *APage)
{
    // std::map keeps the keys sorted, so the counts come out left to right; 9 radios at x 0 and
    // 200 give {5, 4}.
    std::map<int, int> columns;
    for (QRadioButton *radio : APage->findChildren<QRadioButton *>())
        ++columns[radio->x()];
    std::vector<int> counts;
    for (const auto &[left, count] : columns)
        counts.push_back(count);
    return counts;
}

TEST_F(SettingsWindow, LanguagesStandInOneTwoOrThreeColumns)
{
    // An empty set creates no radios and so yields an empty vector.
    const std::vector<std::tuple<TLanguageSet, std::vector<int>>> rows = {
        {TLanguageSet{langEN, langDE}, {2}},
        {TLanguageSet{langEN, langDE, langDA, langES, langFR, langIT, langHU, langNL, langPL},
         {5, 4}},
        {TLanguageSet{}, {}},
    };
    for (const auto &[languages, expected] : rows) {
        // Each row uses its own object and deletes its own window, because TearDown only sees
        // m_settings.
        TSettingsObj settings;
        settings.Languages = languages;
        settings.ShowSettingsWindow(kSOTabLanguage);
        QWidget *window = settings.SettingsWindow();
        EXPECT_EQ(columnCounts(window->findChild<QWidget *>("tab_lang")), expected);
        delete window;
    }
    TLanguageSet all;
    for (int32_t i = 0; i < kLanguageCount; ++i)
        all.Include(static_cast<TLanguages>(i));
    m_settings.Languages = all;
    ASSERT_TRUE(open(kSOTabLanguage));
    QWidget *page = control<QWidget>("tab_lang");
    // All languages make 6 + 6 + 5 = 17 radios in three columns.
    EXPECT_EQ(columnCounts(page), (std::vector<int>{6, 6, 5}));
    // The second and third columns start at 200 and 400 pixels of 96 dpi.
    std::set<int> lefts;
    for (QRadioButton *radio : page->findChildren<QRadioButton *>())
        lefts.insert(radio->x());
    // The factor rounds the DPI over 96, e.g. 96 dpi gives 1, 192 gives 2, and 144 gives
    // lround(1.5) = 2.
    const int scale = static_cast<int>(std::lround(page->logicalDpiX() / 96.0));
    ASSERT_EQ(lefts.size(), 3U);
    EXPECT_EQ(*std::next(lefts.begin()), 200 * scale);
    EXPECT_EQ(*lefts.rbegin(), 400 * scale);
    // Menu order, with native names.
    EXPECT_EQ(control<QRadioButton>("rb_language_1")->text().toStdString(),
              LanguageNativeNameFromEnum(langDE));
    EXPECT_LT(control<QRadioButton>("rb_language_1")->y(),
              control<QRadioButton>("rb_language_2")->y())
        << "German before Danish";
}

TEST_F(SettingsWindow, ChoosingALanguageRelabelsTheOpenWindowThenAnnouncesIt)
{
    TLanguageSet all;
    for (int32_t i = 0; i < kLanguageCount; ++i)
        all.Include(static_cast<TLanguages>(i));
    m_settings.Languages = all;
    std::vector<std::string> titlesSeen;
    // The title is read inside the event, so it shows whether the relabelling happened before the
    // announcement.
    m_settings.OnLanguageChange = [&](int32_t ALanguage) {
        titlesSeen.push_back(std::to_string(ALanguage) + ":" +
                             fromQString(m_settings.SettingsWindow()->windowTitle()));
    };
    TSOWindow *window = open(kSOTabLanguage);
    ASSERT_TRUE(window);
    const QString english = window->windowTitle();
    const QString englishButton = control<QPushButton>("bt_savelanguage")->text();
    control<QRadioButton>("rb_language_1")->click();
    EXPECT_NE(window->windowTitle(), english);
    EXPECT_NE(control<QPushButton>("bt_savelanguage")->text(), englishButton);
    ASSERT_EQ(titlesSeen.size(), 1u);
    // The announced index is 1, and the title is already text 12 in that language.
    EXPECT_EQ(titlesSeen[0], "1:" + GlobalText(12)) << "the texts were in before the event";
    EXPECT_EQ(window->pc->tabText(window->pc->indexOf(control<QWidget>("tab_save"))).toStdString(),
              GlobalText(209));

    // This language switches the whole window to right-to-left, which moves controls to the right
    // half.
    control<QRadioButton>("rb_language_13")->click();
    EXPECT_EQ(window->layoutDirection(), Qt::RightToLeft);
    QRadioButton *englishRadio = control<QRadioButton>("rb_language_0");
    EXPECT_GT(englishRadio->x(), control<QWidget>("tab_lang")->width() / 2)
        << "a right-to-left window starts its controls on the right";
    // Choosing index 0 switches the layout back to left-to-right.
    control<QRadioButton>("rb_language_0")->click();
    EXPECT_EQ(window->layoutDirection(), Qt::LeftToRight);
}

TEST_F(SettingsWindow, CodePageRadiosSetTheCodePage)
{
    m_settings.TabCodePage = true;
    std::vector<std::pair<int32_t, bool>> events;
    m_settings.OnCodePageChange = [&](int32_t ACodePage, bool ABOM) {
        events.emplace_back(ACodePage, ABOM);
    };
    // 4242 matches no radio, so none is checked and opening the page leaves the value unchanged.
    m_settings.CodePage = 4242;
    ASSERT_TRUE(open(kSOTabCodePage));
    for (QRadioButton *radio : control<QWidget>("tab_codepage")->findChildren<QRadioButton *>())
        EXPECT_FALSE(radio->isChecked()) << "no line for code page 4242";
    EXPECT_EQ(m_settings.CodePage, 4242);
    EXPECT_EQ(control<QWidget>("tab_codepage")->findChildren<QRadioButton *>().size(), 15);
    // The radio announces (1252,false); the BOM box then announces (1252,true) with the code page
    // kept.
    control<QRadioButton>("rb_codepage_1252")->click();
    control<QCheckBox>("cb_writebom")->click();
    EXPECT_EQ(m_settings.CodePage, 1252);
    EXPECT_TRUE(m_settings.CodePageWriteBOM);
    EXPECT_EQ(events, (std::vector<std::pair<int32_t, bool>>{{1252, false}, {1252, true}}));
}

// Namer with visible output: (65001, true) gives "long 65001".
std::string namerForTest(int32_t ACodePage, bool ALong)
{
    return (ALong ? "long " : "short ") + std::to_string(ACodePage);
}

TEST_F(SettingsWindow, CodePageCaptionsComeFromTheInstalledNamer)
{
    m_settings.TabCodePage = true;
    // The namer is global, so it is removed again at the end; a failed EXPECT does not stop the
    // test before that.
    SetCodePageNamer(&namerForTest);
    open(kSOTabCodePage);
    EXPECT_EQ(control<QRadioButton>("rb_codepage_65001")->text(), "long 65001");
    SetCodePageNamer(nullptr);
}

// For an installed program the app-folder radio is disabled with a note in brackets, and opening
// the page forces SaveToAppDir back to false.
TEST_F(SettingsWindow, AnInstalledProgramCannotSaveBesideItself)
{
    m_settings.IsInstalledInSystem = true;
    m_settings.SetSaveToAppDir(true);
    ASSERT_TRUE(open(kSOTabSave));
    QRadioButton *appDir = control<QRadioButton>("rb_save_appdir");
    EXPECT_FALSE(appDir->isEnabled());
    EXPECT_FALSE(appDir->isChecked());
    EXPECT_TRUE(appDir->text().endsWith(")"));
    EXPECT_TRUE(control<QRadioButton>("rb_save_system")->isChecked());
    EXPECT_FALSE(m_settings.SaveToAppDir());
}

// The program's own extension comes first with caption text 12; rows without a bar are dropped and
// both parts are trimmed. Turning off FileExtensionSettings drops that own row, taking the count
// from 3 to 2.
TEST(SettingsFileAssociations, RowsWithoutBarAreLeftOutAndPartsTrimmed)
{
    zarnic::SetLanguage(0);
    TSettingsObj settings;
    settings.SetProgFileExtSettings("zns");
    settings.FileExtensions = {"znhk|HotKey File", "noBar", "  znal |  Action List  "};
    const TKeyValueArrayObj list = FileAssociationList(settings);
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.Items[0].Key, "zns");
    EXPECT_EQ(list.Items[0].Value, GlobalText(12));
    EXPECT_EQ(list.Items[1].Key, "znhk");
    EXPECT_EQ(list.Items[2].Key, "znal");
    EXPECT_EQ(list.Items[2].Value, "Action List");
    settings.FileExtensionSettings = false;
    EXPECT_EQ(FileAssociationList(settings).GetCount(), 2);
}

// ---- layout of a custom page ----

class SettingsWindowLayout : public ::testing::Test
{
protected:
    void SetUp() override { zarnic::SetLanguage(0); }
    // No null check: every test of this fixture opens the window first.
    void TearDown() override { delete m_settings.SettingsWindow(); }
    // Valid only after ShowSettingsWindow, since the window is not checked for null.
    QWidget *control(const char *AName) const
    {
        return m_settings.SettingsWindow()->findChild<QWidget *>(AName);
    }
    TSettingsObj m_settings;
};

TEST_F(SettingsWindowLayout, HeadingsRowsAndStretchedEdits)
{
    const int32_t tab = m_settings.AddTab(12, "main");
    m_settings.AddLabel(tab, 27, true, false, 0, 0, 0);       // first heading
    m_settings.AddCheckBox(tab, 773, false, "a", false, 1, false, 0, 0);
    m_settings.AddButton(tab, 30, 2, true, 0);                 // beside the check box
    m_settings.AddLabel(tab, 13, true, false, 0, 0, 3);       // later heading
    // The last argument -1 makes the edit fill the row up to the right margin; the indented one
    // differs only in its indent of 20.
    m_settings.AddEditNoLabel(tab, "wide", "", 4, false, 0, -1);
    m_settings.AddEditNoLabel(tab, "indented", "", 5, false, 20, -1);
    m_settings.AddLabel(tab, 12, true, false, 10, 0, 6);      // indented heading
    m_settings.ShowSettingsWindow(0);

    const int32_t left = m_settings.ControlArrangementStartPositionLeft;
    EXPECT_EQ(control("la0")->y(), m_settings.ControlArrangementStartPositionTop)
        << "no section space before the first heading";
    QWidget *box = control("cb1");
    QWidget *button = control("bt2");
    EXPECT_GT(button->x(), box->x() + box->width() - 1);
    // The row is centred on its tallest control, so the midpoints match even though the heights
    // differ.
    EXPECT_EQ(box->y() + box->height() / 2, button->y() + button->height() / 2)
        << "a row is centred on its tallest control";
    const int32_t rowBottom = std::max(box->y() + box->height(), button->y() + button->height());
    // A later heading gets both gaps, e.g. a row bottom of 60 with gaps of 4 and 10 puts it at 74.
    EXPECT_EQ(control("la3")->y(),
              rowBottom + m_settings.ControlArrangementSpaceVerticalBetweenControls +
                  m_settings.ControlArrangementSpaceVertical);
    QWidget *last = control("ed5");
    // A heading with an indent of 10 gets only the gap between controls.
    EXPECT_EQ(control("la6")->y(),
              last->y() + last->height() +
                  m_settings.ControlArrangementSpaceVerticalBetweenControls)
        << "an indented heading gets no section space";

    QWidget *wide = control("ed4");
    QWidget *indented = control("ed5");
    EXPECT_EQ(wide->x(), left);
    EXPECT_EQ(indented->x(), left + 20);
    EXPECT_EQ(indented->x() + indented->width(), wide->x() + wide->width());
    // The right margin equals the left start position.
    EXPECT_EQ(wide->x() + wide->width(), wide->parentWidget()->width() - left);
    QWidget *window = m_settings.SettingsWindow();
    const int oldRight = indented->x() + indented->width();
    window->resize(window->width() + 100, window->height());
    // Processing events lets the layout react to the resize before the edges are measured again.
    QApplication::processEvents();
    EXPECT_EQ(indented->x() + indented->width(), oldRight + 100) << "follows the window width";
}

// ---- save page against a temporary configuration folder ----

class SettingsWindowSavePage : public testing::SettingsTestHome
{
protected:
    // The temporary home is set up before anything can resolve a settings path.
    void SetUp() override
    {
        SettingsTestHome::SetUp();
        zarnic::SetLanguage(0);
        m_settings.ProgName = "ZarnicWindowTest";
        m_settings.SetProgFileExtSettings("zns");
        const int32_t tab = m_settings.AddTab(12, "main");
        m_settings.AddEdit(tab, 13, false, "name", "abc", 1, false, 0, 0);
        // A check box registered straight on the save page appears there as cb2.
        m_settings.AddCheckBox(kSOTabSave, 773, false, "extra", false, 2, false, 0, 0);
    }
    void TearDown() override
    {
        // The window is deleted before the home is torn down.
        delete m_settings.SettingsWindow();
        SettingsTestHome::TearDown();
    }
    template <class T> T *control(const char *AName) const
    {
        return m_settings.SettingsWindow()->findChild<T *>(AName);
    }
    TSettingsObj m_settings;
};

TEST_F(SettingsWindowSavePage, ButtonsSaveAndLoadTheStartFileShownOnThePage)
{
    // The comma operator shows the window first and then fetches it.
    auto *window = qobject_cast<TSOWindow *>((m_settings.ShowSettingsWindow(kSOTabSave),
                                              m_settings.SettingsWindow()));
    ASSERT_TRUE(window);
    const std::string startFile = userDir("ZarnicWindowTest") + "start.zns";
    EXPECT_EQ(control<QLabel>("la_save_path")->text().toStdString(), startFile);
    ASSERT_TRUE(control<QCheckBox>("cb2")) << "registered save-page check boxes are shown";
    control<QCheckBox>("cb2")->click();
    EXPECT_TRUE(m_settings.GetBool(2, false));

    // Appends to the default "abc", so the start file must contain name=abcx.
    QTest::keyClicks(window->findChild<QLineEdit *>("ed1"), "x");
    control<QPushButton>("bt_save_save_start")->click();
    ASSERT_TRUE(std::filesystem::exists(startFile));
    EXPECT_NE(readFile(startFile).find("name=abcx"), std::string::npos) << readFile(startFile);
    EXPECT_NE(readFile(startFile).find("extra=1"), std::string::npos) << readFile(startFile);

    // The [main] section matches the tab name given to AddTab, so loading puts "stored" into ed1.
    writeFile(startFile, "[main]\r\nname=stored\r\n");
    control<QPushButton>("bt_save_load_start")->click();
    EXPECT_EQ(window->findChild<QLineEdit *>("ed1")->text(), "stored");
}

// The window is no dialog: Enter on its focused "Save" writes the start file as Space does.
TEST_F(SettingsWindowSavePage, EnterOnTheFocusedSaveButtonWritesTheStartFile)
{
    // Without this install, Enter on a focused button in a non-dialog window would not click it.
    InstallButtonEnterKeys();
    m_settings.ShowSettingsWindow(kSOTabSave);
    const std::string startFile = userDir("ZarnicWindowTest") + "start.zns";
    for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
        // The file is removed each time, so each key has to prove its own write.
        std::filesystem::remove(startFile);
        auto *save = control<QPushButton>("bt_save_save_start");
        ASSERT_TRUE(save);
        save->setFocus();
        QTest::keyClick(save, Qt::Key(key),
                        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_TRUE(std::filesystem::exists(startFile)) << "key " << key;
    }
}

TEST_F(SettingsWindowSavePage, ProfileButtonsWriteAndLoadAProfile)
{
    m_settings.ShowSettingsWindow(kSOTabSave);
    QLineEdit *edit = m_settings.SettingsWindow()->findChild<QLineEdit *>("ed1");
    QTest::keyClicks(edit, "-work");
    // The handler is registered before the click because the click opens the dialog and blocks
    // until it closes.
    testing::whenDialogOpens([](QWidget *dialog) {
        QTest::keyClicks(dialog->findChild<QLineEdit *>(), "work");
        QTest::keyClick(dialog->findChild<QLineEdit *>(), Qt::Key_Return);
    });
    control<QPushButton>("bt_save_save_profile")->click();
    const std::string profile = userDir("ZarnicWindowTest") + "work.zns";
    ASSERT_TRUE(std::filesystem::exists(profile));
    EXPECT_NE(readFile(profile).find("name=abc-work"), std::string::npos) << readFile(profile);

    edit->selectAll();
    QTest::keyClicks(edit, "other");
    // The load dialog offers the profiles in a combo box; choosing "work" and pressing Load reads
    // work.zns.
    testing::whenDialogOpens([](QWidget *dialog) {
        auto *choice = dialog->findChild<QComboBox *>();
        ASSERT_TRUE(choice);
        choice->setCurrentText("work");
        testing::press(dialog, "Load");
    });
    control<QPushButton>("bt_save_load_profile")->click();
    EXPECT_EQ(edit->text(), "abc-work");
    // Loading updates both the open edit and the registry.
    EXPECT_EQ(m_settings.GetString(1, "?"), "abc-work");
}

TEST_F(SettingsWindowSavePage, EveryControlHasAnAccessibleName)
{
    m_settings.TabCodePage = true;
    m_settings.TabAlwaysOnTop = true;
    m_settings.TabAutoStart = true;
    // An edit without a caption of its own below the check box that switches it on.
    m_settings.AddCheckBox(0, 27, false, "use_folder", false, 3, false, 0, 0);
    m_settings.AddEditNoLabel(0, "folder", "", 4, false, 0, 0);
    // Each call reuses the open window and only switches its page, so one window serves all five
    // pages.
    for (int32_t page : {0, kSOTabCodePage, kSOTabSystemIntegration, kSOTabLanguage, kSOTabSave}) {
        m_settings.ShowSettingsWindow(page);
        QWidget *window = m_settings.SettingsWindow();
        // A screen reader announces a window, not a filler.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(window)->role(), QAccessible::Window);
        if (page == 0) {
            EXPECT_EQ(fromQString(control<QLineEdit>("ed4")->accessibleName()), GlobalText(27));
        }
        QWidget *current = qobject_cast<TSOWindow *>(window)->pc->currentWidget();
        for (QWidget *child : current->findChildren<QWidget *>()) {
            // Widgets that take no focus and labels are skipped; every other control must have a
            // non-blank name.
            if (!child->focusPolicy() || qobject_cast<QLabel *>(child))
                continue;
            QAccessibleInterface *info = QAccessible::queryAccessibleInterface(child);
            ASSERT_TRUE(info);
            EXPECT_FALSE(info->text(QAccessible::Name).trimmed().isEmpty())
                << page << " " << fromQString(child->objectName());
        }
    }
}

} // namespace
} // namespace zarnic
