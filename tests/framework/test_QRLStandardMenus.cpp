/*
 * Tests the standard Settings, Software and Info menus that a TQORProgObj's services build into a
 * main window: their order and contents, relabelling on a language switch, access keys chosen per
 * language, keyboard use of the bar and of a long profile list, and the addresses their items
 * open. The fixture builds a program object on a QMainWindow that already has a File menu, routes
 * opened addresses into RecordingShellOpen and info pages into m_pages, and finds menus and items
 * by object name. Parameterised tables check PrepareWebLink and MarkAccessKey on their own.
 */
#include "framework/QRLStandardMenus.h"

#include "SettingsTestHome.h"
#include "base/QRLBasic.h"
#include "framework/QORProgObj.h"
#include "framework/QRLSettingsObject.h"
#include "lang/SprResGlobal.h"
#include "platform/ShellOpen.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

using testing::SettingsTestHome;

// Stands in for the shell so link items are recorded in Opened instead of launched; OpenURL always
// reports success and OpenDocument always reports failure.
class RecordingShellOpen final : public TShellOpen
{
public:
    bool OpenDocument(const std::string &) override { return false; }
    bool OpenURL(const std::string &URL) override
    {
        Opened.push_back(URL);
        return true;
    }
    TStrArray Opened;
};

class StandardMenusTest : public SettingsTestHome
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first so the settings home is in place before the program object and
        // its settings are made.
        SettingsTestHome::SetUp();
        m_prog = std::make_unique<TQORProgObj>(&m_window);
        m_prog->SetProgName("ZarnicMenusTest");
        m_prog->ProgID = "ZN";
        m_prog->SetProgCompilationDate("2024/08/14");
        m_prog->ProgWebsiteEN = "morvane.example/zarnic";
        m_prog->ProgWebsiteDE = "morvane.example/de/zarnic";
        // With these two tabs off, the Settings menu holds only the language and save groups the
        // first test expects.
        m_prog->SettingsTabFileAssociations = false;
        m_prog->SettingsTabAlwaysOnTop = false;
        m_prog->Settings().ShellOpen = &m_shell;
        // Added before any build, so File stays the first entry on the bar.
        m_file = m_window.menuBar()->addMenu("&File");
        m_file->setObjectName("m_file");
        // Info items report their page number through this callback, which the link test reads
        // from m_pages.
        ConnectStandardMenus(*m_prog, [this](int32_t APage) { m_pages.push_back(APage); });
    }
    void TearDown() override
    {
        // The program object is destroyed before the base TearDown, the reverse of the order SetUp
        // made them in.
        m_prog.reset();
        SettingsTestHome::TearDown();
    }

    void build()
    {
        m_prog->Services.BuildStandardMenus(*m_prog);
        m_prog->Services.BuildProfilesMenu(*m_prog);
        // Captions are set by ApplyLanguage, so items read as English only after this step.
        m_prog->ApplyLanguage(0);
    }

    QMenu *menu(const char *AName) { return m_window.findChild<QMenu *>(AName); }
    QAction *item(const char *AName) { return m_window.findChild<QAction *>(AName); }
    // An item's text without the mark of its access key ("&&" stays).
    QString shown(const char *AName)
    {
        const QString text = item(AName)->text();
        QString result;
        for (qsizetype i = 0; i < text.size(); ++i) {
            // A single '&' is dropped, so "S&oftware" gives "Software".
            if (text[i] == '&' && i + 1 < text.size() && text[i + 1] != '&')
                continue;
            result += text[i];
            // Both halves of a "&&" pair are copied and the second is skipped over, so "beta &&
            // co" stays as it is.
            if (text[i] == '&')
                result += text[++i];
        }
        return result;
    }

    // Names of a menu's items; a separator is written "-name".
    static TStrArray names(const QMenu *AMenu)
    {
        TStrArray result;
        for (const QAction *action : AMenu->actions())
            result.push_back((action->isSeparator() ? "-" : "") +
                             action->objectName().toStdString());
        return result;
    }

    QMainWindow m_window;
    QMenu *m_file = nullptr;
    RecordingShellOpen m_shell;
    std::vector<int32_t> m_pages;
    std::unique_ptr<TQORProgObj> m_prog;
};

TEST_F(StandardMenusTest, BuildsTheMenusInOrderAndRelabelsThemOnALanguageSwitch)
{
    build();
    QMenuBar *bar = m_window.menuBar();
    // The File menu from SetUp plus the three built menus.
    ASSERT_EQ(bar->actions().size(), 4);
    EXPECT_EQ(bar->actions()[0], m_file->menuAction());
    EXPECT_EQ(bar->actions()[1], menu("m_settings")->menuAction());
    EXPECT_EQ(bar->actions()[2], menu("m_software")->menuAction());
    EXPECT_EQ(bar->actions()[3], menu("m_info")->menuAction());

    // Only the language and save pages: the language item, divider 3, save and reset.
    EXPECT_EQ(names(menu("m_settings")), (TStrArray{"m_settings_language", "-m_settings_divider3",
                                                    "m_settings_save", "m_settings_reset"}));
    EXPECT_EQ(menu("m_software")->actions().size(), 24);
    EXPECT_EQ(names(menu("m_info")).size(), 16u);
    EXPECT_EQ(item("m_info0")->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_TRUE(item("m_settings_divider3")->text().isEmpty()) << "drawn as a heading otherwise";

    struct Caption
    {
        const char *Name;
        const char *English;
        const char *German;
    };
    const Caption captions[] = {
        {"m_settings_language", "Language Settings", "Spracheinstellungen"},
        {"m_settings_save", "Save or Load Settings...", "Einstellungen speichern oder laden..."},
        {"m_settings_reset", "Reset Settings", "Einstellungen zurücksetzen"},
    };
    for (const Caption &row : captions)
        EXPECT_EQ(shown(row.Name).toStdString(), row.English) << row.Name;
    EXPECT_EQ(menu("m_settings")->title().toStdString(), "&Settings");
    EXPECT_EQ(menu("m_software")->title().toStdString(), "S&oftware");
    EXPECT_EQ(menu("m_info")->title().toStdString(), "&Info && Help");
    // The caption joins the program's English website with a fixed text.
    EXPECT_EQ(shown("m_info9").toStdString(), "morvane.example/zarnic - Website of this Software");

    // Switching to language 1 only changes texts; the bar's size checked at the end shows no menu
    // was added again.
    m_prog->ApplyLanguage(1);
    for (const Caption &row : captions)
        EXPECT_EQ(shown(row.Name).toStdString(), row.German) << row.Name;
    EXPECT_EQ(menu("m_settings")->title().toStdString(), "&Einstellungen");
    EXPECT_EQ(menu("m_software")->title().toStdString(), "&Software");
    EXPECT_EQ(menu("m_info")->title().toStdString(), "&Info && Hilfe");
    EXPECT_EQ(shown("m_info9").toStdString(),
              "morvane.example/de/zarnic - Website dieser Software");
    // Relabelled, not rebuilt.
    EXPECT_EQ(m_window.menuBar()->actions().size(), 4);
}

// After any language switch the menu bar's access keys are those a start in that language
// gives, whatever the bar held before; the program's own menu is named after the standard ones,
// as the main window does.
TEST_F(StandardMenusTest, AccessKeysAfterASwitchAreThoseOfAStartInThatLanguage)
{
    // Sets the language, gives File the global caption with each '&' doubled so it carries no mark
    // of its own, then lets AssignMnemonics choose the marks for the whole bar.
    const auto switchTo = [this](int32_t ALanguage) {
        m_prog->ApplyLanguage(ALanguage);
        m_file->setTitle(QString::fromStdString(ReplaceAll(GlobalText(kTxtFile), "&", "&&")));
        StandardMenus::AssignMnemonics(&m_window, ALanguage);
    };
    // Joins the bar's captions with '|', so one string compares every mark at once.
    const auto titles = [this] {
        std::string all;
        for (const QAction *entry : m_window.menuBar()->actions())
            all += entry->text().toStdString() + "|";
        return all;
    };
    m_file->setTitle("File");
    m_prog->Services.BuildStandardMenus(*m_prog);
    switchTo(6);
    const std::string french = titles();
    // find() returning 0 checks that the string starts with these two captions.
    EXPECT_EQ(french.find("&Fichier|&Param"), 0u) << french;
    // Each language is switched to and straight back; any mark it left behind would make the
    // titles differ.
    for (const int32_t other : {12, 1, 0, 4, 7, 14}) {
        switchTo(other);
        switchTo(6);
        EXPECT_EQ(titles(), french) << "after language " << other;
    }
    // Hangul is typed through an input method: each menu gets the key of its English name.
    switchTo(14);
    const std::string korean = titles();
    EXPECT_EQ(korean, "파일(&F)|설정(&S)|소프트웨어(&O)|정보 및 도움말(&I)|") << korean;
    for (const QAction *entry : m_window.menuBar()->actions()) {
        // keys starts empty for each menu, so an item's key only has to differ from the other keys
        // in its own menu.
        QString keys;
        for (const QAction *item : entry->menu()->actions()) {
            if (item->isSeparator())
                continue;
            const QChar key = StandardMenus::AccessKeyOf(item->text());
            EXPECT_TRUE(!key.isNull() && StandardMenus::IsAccessKeyCharacter(key, 14) &&
                        !keys.contains(key))
                << item->text().toStdString();
            keys += key;
        }
    }
    switchTo(0);
    switchTo(14);
    EXPECT_EQ(titles(), korean);
    // Resets the global language to 0 after the switches, so the tests that follow start from it.
    SetLanguage(0);
}

// Alt alone puts the keyboard in the menu bar: its first entry shows it, as an open menu's does.
TEST_F(StandardMenusTest, TheMenuBarShowsTheEntryTheKeyboardIsOn)
{
    build();
    m_window.show();
    m_window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    QMenuBar *bar = m_window.menuBar();
    const QRect file = bar->actionGeometry(m_file->menuAction());
    // Scans a grab of the File entry for any pixel in the palette's highlight colour, which a
    // marked entry is drawn with.
    const auto marked = [&] {
        const QImage shown = bar->grab(file).toImage();
        const QRgb highlight = bar->palette().color(QPalette::Highlight).rgb();
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) == highlight)
                    return true;
        return false;
    };
    EXPECT_FALSE(marked());
    // Alt is pressed and released alone, with no other key between.
    QTest::keyPress(&m_window, Qt::Key_Alt);
    QTest::keyRelease(&m_window, Qt::Key_Alt);
    ASSERT_TRUE(bar->hasFocus());
    EXPECT_TRUE(marked());
}

using StandardMenusX11 = StandardMenusTest;

// A Settings menu with more profiles than the screen holds stays on the screen, and the keyboard
// reaches and runs its last profile.
TEST_F(StandardMenusX11, ALongSettingsMenuFitsTheScreenAndIsUsedToItsEnd)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Items are over 16 pixels high: taller than any screen this runs on, 46 at 768 pixels.
    const int count = std::max(46, screen.height() / 16);
    // Names run from "profile 100" upwards with three digits, so sorted as text they keep the
    // order of the index that names each item, and the last index is the last profile.
    for (int i = 0; i < count; ++i)
        ASSERT_TRUE(m_prog->Settings().SaveProfile("profile " + std::to_string(100 + i), false));
    build();
    m_window.show();
    m_window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    QMenu *settings = menu("m_settings");
    // Alt+S opens Settings through its access key, as a keyboard user would.
    QTest::keyClick(&m_window, Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return settings->isVisible(); }));
    EXPECT_TRUE(screen.contains(settings->geometry()))
        << settings->geometry().y() << "+" << settings->geometry().height();

    QAction *last = item(("m_settings_profiles_" + std::to_string(count - 1)).c_str());
    ASSERT_NE(last, nullptr);
    // End moves to the last item; it must then be active and lie inside the menu's visible area,
    // so the menu scrolled to it.
    QTest::keyClick(settings, Qt::Key_End);
    ASSERT_EQ(settings->activeAction(), last);
    EXPECT_TRUE(settings->rect().contains(settings->actionGeometry(last)));
    // Loading the profile would answer with a box; that it is run is what counts here.
    QObject::disconnect(last, &QAction::triggered, nullptr, nullptr);
    int runs = 0;
    QObject::connect(last, &QAction::triggered, [&runs] { ++runs; });
    QTest::keyClick(settings, Qt::Key_Return);
    EXPECT_EQ(runs, 1);
}

TEST_F(StandardMenusTest, DividersFollowTheGroupsThatWereAdded)
{
    // Only the code page group and one added tab are on; with language, save and reset off the
    // menu holds just these two items and no separator.
    m_prog->SetSettingsTabCodePage(true);
    m_prog->SetSettingsTabLanguage(false);
    m_prog->SetSettingsTabSaveSettings(false);
    m_prog->MenuSettingsShowReset = false;
    m_prog->SettingsAddTab(12, "general");
    build();
    EXPECT_EQ(names(menu("m_settings")), (TStrArray{"m_settings_tab0", "m_settings_codepage"}));
    EXPECT_EQ(shown("m_settings_codepage").toStdString(), "Storage Format Text Files");
}

TEST_F(StandardMenusTest, KeepsMenusTheFormDefinesItself)
{
    // A menu the form already has under the name m_settings or m_info is left as it is: the build
    // adds nothing to it and makes no second m_info.
    auto *settings = new QMenu("Own", &m_window);
    settings->setObjectName("m_settings");
    settings->addAction("own item");
    m_window.menuBar()->addMenu(settings);
    auto *info = new QMenu("Help", &m_window);
    info->setObjectName("m_info");
    m_window.menuBar()->addMenu(info);
    build();
    EXPECT_EQ(settings->actions().size(), 1);
    // Compared with '&' removed, so an access-key mark on the item does not matter.
    EXPECT_EQ(settings->actions()[0]->text().remove('&').toStdString(), "own item");
    EXPECT_TRUE(info->actions().isEmpty());
    EXPECT_EQ(m_window.findChildren<QMenu *>("m_info").size(), 1);
}

TEST_F(StandardMenusTest, ListsTheSavedProfilesOnceEach)
{
    // A '&' in a profile name must show as a literal character, and profiles are listed sorted, so
    // "alpha" comes first though saved last.
    ASSERT_TRUE(m_prog->Settings().SaveProfile("beta & co", false));
    ASSERT_TRUE(m_prog->Settings().SaveProfile("alpha", false));
    build();
    // build() already listed the profiles; a second listing replaces its items instead of adding
    // more, which the single divider shows.
    m_prog->Services.BuildProfilesMenu(*m_prog);
    const TStrArray all = names(menu("m_settings"));
    const TStrArray tail(all.end() - 3, all.end());
    EXPECT_EQ(tail, (TStrArray{"-m_settings_profiles_divider", "m_settings_profiles_0",
                               "m_settings_profiles_1"}));
    EXPECT_EQ(shown("m_settings_profiles_0").toStdString(), "alpha");
    EXPECT_EQ(shown("m_settings_profiles_1").toStdString(), "beta && co");
    EXPECT_EQ(m_window.findChildren<QAction *>("m_settings_profiles_divider").size(), 1);
}

TEST_F(StandardMenusTest, MenuLinksOpenWithTheReferrerAndInfoItemsOpenTheirPage)
{
    build();
    // Only m_info9 is a web link; the other two items are numbered pages passed to the callback,
    // so exactly one address is recorded.
    item("m_info9")->trigger();
    item("m_info0")->trigger();
    item("m_software20")->trigger();
    ASSERT_EQ(m_shell.Opened.size(), 1u);
    EXPECT_EQ(m_shell.Opened[0], "http://www.morvane.example/zarnic&rf=znmwen240814");
    EXPECT_EQ(m_pages, (std::vector<int32_t>{5000, 5002}));
    // This program's own entry among the maker's programs is hidden.
    EXPECT_FALSE(item("m_software0")->isVisible());
    EXPECT_TRUE(item("m_software1")->isVisible());
}

// One PrepareWebLink row: Tag names the case, Address is the input and Expected the result with
// the referrer "&rf=x".
struct LinkCase
{
    const char *Tag;
    const char *Address;
    const char *Expected;
};

class WebLink : public ::testing::TestWithParam<LinkCase>
{
};

TEST_P(WebLink, GetsSchemeAndReferrer)
{
    EXPECT_EQ(StandardMenus::PrepareWebLink(GetParam().Address, "&rf=x"), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, WebLink,
    ::testing::Values(
        LinkCase{"caption", "morvane.com/tool - A Tool", "http://www.morvane.com/tool&rf=x"},
        LinkCase{"comHost", "morvane.com - Home", "http://www.morvane.com/&rf=x"},
        LinkCase{"deHost", "de.Morvane.de", "http://de.Morvane.de/&rf=x"},
        LinkCase{"anchor", "https://morvane.example/a#b", "https://morvane.example/a#b"},
        LinkCase{"otherSite", "https://other.example/x", "https://other.example/x"},
        LinkCase{"caseSensitiveScheme", "HTTP://other.example", "http://www.HTTP://other.example"},
        LinkCase{"doubledAmpersand", "www.other.example/a&&b", "http://www.other.example/ab"}),
    [](const ::testing::TestParamInfo<LinkCase> &AInfo) { return AInfo.param.Tag; });

// One MarkAccessKey call: Taken lists the keys already used in the menu and TakenAfter what it
// holds afterwards, Hint is the English word a fallback key comes from, and Marked is the expected
// caption.
struct AccessKeyRow
{
    const char *Tag;
    int32_t Language;
    const char *Caption;
    const char *Hint;
    const char *Taken;
    const char *Marked;
    const char *TakenAfter;
};

class AccessKeyTable : public ::testing::TestWithParam<AccessKeyRow>
{
};

// A caption keeps a letter of its own that the language's keyboard types with one key press;
// otherwise it gets one in parentheses, from the entry's English word where that is free.
TEST_P(AccessKeyTable, MarksAKeyTheLanguagesKeyboardTypes)
{
    const AccessKeyRow &row = GetParam();
    // taken is passed by reference and gains the chosen key in lower case.
    QString taken = QString::fromUtf8(row.Taken);
    const QString marked =
        StandardMenus::MarkAccessKey(QString::fromUtf8(row.Caption), row.Hint, taken, row.Language);
    EXPECT_EQ(marked.toStdString(), row.Marked);
    EXPECT_EQ(taken.toStdString(), row.TakenAfter);
}

// "Software" with f and s taken marks its next letter, o; "Ab" with both letters taken gets
// "(&C)", the first free letter; the hint "info4" with i, n, f and o taken skips its digit and
// falls back to a; a letter that needs more than one key press, as in "Ración" or "Krótki", is
// passed over for a parenthesised one; and in "Über" the plain b wins over the Ü.
INSTANTIATE_TEST_SUITE_P(
    Scripts, AccessKeyTable,
    ::testing::Values(
        AccessKeyRow{"Latin", 0, "File", "file", "", "&File", "f"},
        AccessKeyRow{"LatinFirstLetterTaken", 0, "Software", "software", "fs", "S&oftware", "fso"},
        AccessKeyRow{"LatinEveryLetterTaken", 0, "Ab", "", "ab", "Ab(&C)", "abc"},
        AccessKeyRow{"Hangul", 14, "파일", "file", "", "파일(&F)", "f"},
        AccessKeyRow{"HangulHintLetterTaken", 14, "소프트웨어", "software", "fs", "소프트웨어(&O)",
                     "fso"},
        AccessKeyRow{"HangulWithoutHint", 14, "정보", "", "abc", "정보(&D)", "abcd"},
        AccessKeyRow{"HangulEveryKeyTaken", 14, "정보", "", "abcdefghijklmnopqrstuvwxyz0123456789",
                     "정보", "abcdefghijklmnopqrstuvwxyz0123456789"},
        AccessKeyRow{"HangulWithATakenLatinWord", 14, "Web 정보", "web", "web", "Web 정보(&A)",
                     "weba"},
        AccessKeyRow{"HangulWithALatinWord", 14, "HotKey 편집", "edit", "", "&HotKey 편집", "h"},
        AccessKeyRow{"HangulHintDigitsSkipped", 14, "정보", "info4", "info", "정보(&A)", "infoa"},
        AccessKeyRow{"Japanese", 0, "ファイル", "file", "", "ファイル(&F)", "f"},
        AccessKeyRow{"Chinese", 0, "帮助", "help", "", "帮助(&H)", "h"},
        AccessKeyRow{"SpanishPlainBeforeAccented", 4, "Adaptación", "", "adptci", "Adaptació&n",
                     "adptcin"},
        AccessKeyRow{"SpanishDeadKeyLetterNever", 4, "Ración", "", "racin", "Ración(&B)", "racinb"},
        AccessKeyRow{"SpanishOwnLetter", 4, "Año", "", "ao", "A&ño", "aoñ"},
        AccessKeyRow{"PolishAltGrLetterNever", 12, "Krótki", "", "krti", "Krótki(&A)", "krtia"},
        AccessKeyRow{"GermanPlainBeforeUmlaut", 1, "Über", "", "", "Ü&ber", "b"},
        AccessKeyRow{"GermanUmlautWhenNoPlainFree", 1, "Über", "", "ber", "&Über", "berü"},
        AccessKeyRow{"FrenchAccentedKeyOfItsOwn", 6, "Été", "", "t", "&Été", "té"},
        AccessKeyRow{"FrenchDeadKeyLetterNever", 6, "Fenêtre", "", "fentr", "Fenêtre(&A)",
                     "fentra"},
        AccessKeyRow{"Russian", 7, "Файл", "file", "", "&Файл", "ф"},
        AccessKeyRow{"RussianFirstLetterTaken", 7, "Настройки", "settings", "н", "Н&астройки",
                     "на"},
        AccessKeyRow{"RussianLatinCaption", 7, "Check Function", "check", "", "Check Function(&А)",
                     "а"},
        AccessKeyRow{"RussianLookingLikeATakenLatin", 7, "Сохранить", "", "c", "С&охранить", "cо"},
        AccessKeyRow{"LatinLookingLikeATakenCyrillic", 0, "Copy", "", "со", "Co&py", "соp"}),
    [](const ::testing::TestParamInfo<AccessKeyRow> &AInfo) { return AInfo.param.Tag; });

} // namespace
} // namespace zarnic
