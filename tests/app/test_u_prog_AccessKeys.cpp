#include "ProgramStartFixture.h"

#include "app/ProgramTexts.h"
#include "framework/QORProgObj.h"
#include "framework/QRLSettingsObject.h"
#include "framework/QRLStandardMenus.h"
#include "lang/SprResGlobal.h"

#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

struct LayoutRow
{
    const char *Tag;
    int32_t Language;
    // What the language's XKB layout types with one key press, Shift allowed, lower-cased.
    const char *Keys;
};

// Letters that the menus draw alike; either of a pair shows the same key.
constexpr char16_t kAlike[][2] = {{u'а', u'a'}, {u'в', u'b'}, {u'е', u'e'}, {u'к', u'k'},
                                  {u'м', u'm'}, {u'н', u'h'}, {u'о', u'o'}, {u'р', u'p'},
                                  {u'с', u'c'}, {u'т', u't'}, {u'у', u'y'}, {u'х', u'x'}};

QChar looks(QChar AKey)
{
    for (const auto &pair : kAlike)
        if (AKey == QChar(pair[0]))
            return QChar(pair[1]);
    return AKey;
}

// The running program with saved profiles, in the row's language as its settings window
// switches it.
class ProgramAccessKeys : public testing::ProgramStart,
                          public ::testing::WithParamInterface<LayoutRow>
{
protected:
    static void SetUpTestSuite() { LanguageChangeCallback = AppendProgramTexts; }
    void TearDown() override
    {
        SetLanguage(0);
        ProgramStart::TearDown();
    }

    // Every key marked among the entries, each in the row's set and none looking like another.
    static void expectTypedOnce(const QList<QAction *> &AEntries, const QString &AKeys,
                                const std::string &AWhere)
    {
        QString shown;
        for (const QAction *entry : AEntries) {
            if (entry->isSeparator())
                continue;
            const QChar key = StandardMenus::AccessKeyOf(entry->text());
            const std::string text = entry->text().toStdString();
            EXPECT_TRUE(!key.isNull() && AKeys.contains(key)) << AWhere << ": " << text;
            EXPECT_FALSE(shown.contains(looks(key))) << AWhere << ": " << text;
            shown += looks(key);
        }
    }
};

TEST_P(ProgramAccessKeys, EveryMenuHasKeysTheLanguagesKeyboardTypesEachOnce)
{
    start();
    for (const char *profile : {"Office", "Büro", "Домашний"})
        ASSERT_TRUE(prog->SP->Settings().SaveProfile(profile, false));
    TSettingsObj &settings = prog->SP->Settings();
    settings.SetLanguage(GetParam().Language);
    settings.OnLanguageChange(GetParam().Language);

    const QString keys = QString::fromUtf8(GetParam().Keys);
    QMenuBar *bar = prog->menuBar();
    ASSERT_EQ(bar->actions().size(), 4);
    expectTypedOnce(bar->actions(), keys, "menu bar");
    for (const QAction *entry : bar->actions())
        expectTypedOnce(entry->menu()->actions(), keys, entry->text().toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Languages, ProgramAccessKeys,
    ::testing::Values(LayoutRow{"English", 0, "abcdefghijklmnopqrstuvwxyz0123456789"},
                      LayoutRow{"German", 1, "abcdefghijklmnopqrstuvwxyzäöüß0123456789"},
                      LayoutRow{"Spanish", 4, "abcdefghijklmnopqrstuvwxyzñç0123456789"},
                      LayoutRow{"French", 6, "abcdefghijklmnopqrstuvwxyzéèàçù0123456789"},
                      LayoutRow{"Russian", 7, "абвгдеёжзийклмнопрстуфхцчшщъыьэюя0123456789"},
                      // The programmer's layout: Polish letters need AltGr.
                      LayoutRow{"Polish", 12, "abcdefghijklmnopqrstuvwxyz0123456789"},
                      // Hangul comes through an input method; Latin through the US layout.
                      LayoutRow{"Korean", 14, "abcdefghijklmnopqrstuvwxyz0123456789"}),
    [](const ::testing::TestParamInfo<LayoutRow> &AInfo) { return AInfo.param.Tag; });

} // namespace
} // namespace zarnic
