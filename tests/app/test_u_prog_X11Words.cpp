#include "app/ProgramTexts.h"
#include "lang/SprResGlobal.h"
#include "platform/QtText.h"

#include "../common/PrivateXvfb.h"
#include "../common/WaitUntil.h"

#include <gtest/gtest.h>

#include <iterator>
#include <ostream>
#include <string>

#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QString>

// X11 headers last: their macros clash with the others.
#include "AccessibilityTree.h"
#include "X11ProgramDesktop.h"
#include <X11/keysym.h>

namespace zarnic {
namespace {

using testing::AccessibilityTree;
using testing::AccessibleObject;
using testing::WaitUntil;

// The real program under openbox, read as a screen reader reads it.
class X11ProgramWords : public testing::X11ProgramRun
{
protected:
    // The program in the language of the locale given, once its tree can be read.
    bool startIn(const char *ALocale)
    {
        if (!tree.ok())
            return false;
        tree.prepare(environment);
        environment.insert("LC_ALL", ALocale);
        QProcess *process = startShown({});
        return process && tree.attach(process->processId());
    }

    // The words of the toolkit in the file picker of the action editor and in the context
    // menu of the HotKey editor's name field; empty when they are as expected.
    struct Words
    {
        const char *addAction; // the main window's button, ours
        const char *addFiles;  // the editor's picker button, ours
        const char *cancel;    // the picker's, the toolkit's
        const char *undo;      // the name field's menu, the toolkit's
    };

    // A text of the program in a language; the test's own texts switch back to English after.
    static QString programText(int32_t ALanguage, int32_t AText)
    {
        LanguageChangeCallback = AppendProgramTexts;
        SetLanguage(ALanguage);
        const QString name = toQString(GlobalText(AText));
        SetLanguage(0);
        return name;
    }

    bool mainWindowFocused()
    {
        return WaitUntil([&] { return desktop->windows.focusedWindowName() == "Zarnic"; });
    }

    std::string toolkitWordsDiffer(const Words &AWords)
    {
        std::string faults;
        const QString cancel = QString::fromUtf8(AWords.cancel);
        const auto add = tree.waitFor("push button", QString::fromUtf8(AWords.addAction), "Zarnic");
        if (!add)
            return "no button " + std::string(AWords.addAction);
        tree.act(*add);
        const auto files = tree.waitFor("push button", QString::fromUtf8(AWords.addFiles));
        if (!files)
            return "no button " + std::string(AWords.addFiles);
        const QString editor = files->window;
        tree.act(*files);
        const auto inPicker = [&](const AccessibleObject &AObject) {
            return AObject.window != editor && AObject.window != "Zarnic";
        };
        if (!WaitUntil([&] { return tree.findIf(inPicker).has_value(); }))
            return "no file picker";
        if (!tree.findIf([&](const AccessibleObject &AObject) {
                return inPicker(AObject) && AObject.role == "push button" && AObject.name == cancel;
            }))
            faults += "the file picker's buttons are " + tree.names("push button") + "; ";
        EXPECT_TRUE(desktop->pressUntil(XK_Escape, [&] { return !tree.findIf(inPicker); }));
        EXPECT_TRUE(
            desktop->pressUntil(XK_Escape, [&] { return !tree.find("push button", cancel); }));

        // Ctrl+N opens the HotKey editor at its name field.
        EXPECT_TRUE(mainWindowFocused());
        EXPECT_TRUE(WaitUntil([&] {
            desktop->typist.type({XK_Control_L, XK_n});
            return WaitUntil([&] { return tree.find("push button", cancel).has_value(); }, 1000);
        }));
        EXPECT_TRUE(WaitUntil([&] {
            desktop->typist.type({XK_Menu});
            return WaitUntil([&] { return !tree.popupItems().empty(); }, 1000);
        }));
        if (!tree.popupShows(QString::fromUtf8(AWords.undo), 1000)) {
            faults += "the name field's menu holds ";
            for (const AccessibleObject &item : tree.popupItems())
                faults += "\"" + item.name.toStdString() + "\" ";
        }
        EXPECT_TRUE(desktop->pressUntil(XK_Escape, [&] { return tree.popupItems().empty(); }));
        EXPECT_TRUE(
            desktop->pressUntil(XK_Escape, [&] { return !tree.find("push button", cancel); }));
        EXPECT_TRUE(mainWindowFocused());
        return faults;
    }

    AccessibilityTree tree;
};

// The toolkit's own words speak the program's language, and change with it.
TEST_F(X11ProgramWords, TheFilePickerAndATextFieldsMenuSpeakTheProgramsLanguage)
{
    ASSERT_TRUE(startIn("de_DE.UTF-8")) << "needs openbox and an accessibility bus";
    ASSERT_TRUE(tree.listenForPopups());
    EXPECT_EQ(toolkitWordsDiffer(
                  {"Aktion hinzufügen...", "Dateien hinzufügen", "Abbrechen", "Rückgängig"}),
              "");

    const auto languagePage = tree.menuCommand("Spracheinstellungen");
    ASSERT_TRUE(languagePage);
    tree.act(*languagePage);
    const auto english = tree.waitFor("radio button", "English");
    ASSERT_TRUE(english);
    // Its toggle action does not choose, a press does: focused (its second action), then Space.
    tree.act(*english, 1);
    ASSERT_TRUE(WaitUntil([&] {
        desktop->typist.type({XK_space});
        return tree.waitFor("push button", "Add Action...", "Zarnic", 1000).has_value();
    }));
    ASSERT_TRUE(tree.waitFor("push button", "Add Action...", "Zarnic"));
    ASSERT_TRUE(
        desktop->pressUntil(XK_Escape, [&] { return !tree.find("radio button", "English"); }));

    EXPECT_EQ(toolkitWordsDiffer({"Add Action...", "Add Files", "Cancel", "Undo"}), "");
}

// ---- keys people know ----

// Shift+F10 opens the HotKey list's menu as the context-menu key does, and its "Check All..."
// opens the check window: reached without the mouse and without a context-menu key.
TEST_F(X11ProgramWords, ShiftF10OpensTheHotKeyListsMenuAndCheckAllIsReached)
{
    ASSERT_TRUE(startIn("en_US.UTF-8")) << "needs openbox and an accessibility bus";
    ASSERT_TRUE(tree.listenForPopups());
    ASSERT_TRUE(mainWindowFocused());
    ASSERT_TRUE(WaitUntil([&] {
        desktop->typist.type({XK_Down});
        return tree.find("list item", "Copy things", "Zarnic").has_value();
    }));
    EXPECT_TRUE(WaitUntil([&] {
        desktop->typist.type({XK_Shift_L, XK_F10});
        return tree.popupShows("Check All...", 1000);
    }));
    // Edit..., Check..., Check All...
    for (int i = 0; i < 3; ++i)
        desktop->typist.type({XK_Down});
    desktop->typist.type({XK_Return});
    // Program text 985: the check window over all HotKeys.
    const QString checkAll = programText(0, 985);
    EXPECT_TRUE(WaitUntil([&] {
        return tree
            .findIf([&](const AccessibleObject &AObject) { return AObject.window == checkAll; })
            .has_value();
    })) << "no window \""
        << checkAll.toStdString() << "\"";
}

// Enter on the focused "New HotKey..." opens the editor, as Enter on a button of a dialog does.
TEST_F(X11ProgramWords, EnterPressesTheFocusedButtonOfTheMainWindow)
{
    ASSERT_TRUE(startIn("en_US.UTF-8")) << "needs openbox and an accessibility bus";
    ASSERT_TRUE(mainWindowFocused());
    const auto button = tree.waitFor("push button", "New HotKey...", "Zarnic");
    ASSERT_TRUE(button);
    // Its second action gives it the focus.
    tree.act(*button, 1);
    ASSERT_TRUE(WaitUntil([&] {
        const auto focused = tree.find("push button", "New HotKey...", "Zarnic");
        return focused && tree.focused(*focused);
    }));
    desktop->typist.type({XK_Return});
    EXPECT_TRUE(WaitUntil([&] { return desktop->windows.focusedWindowName() == "New HotKey"; }));
}

// ---- the settings window holds its captions whole ----

struct PageLanguage
{
    const char *code;
    const char *locale;
    int32_t number;
};

void PrintTo(const PageLanguage &ARow, std::ostream *AOut)
{
    *AOut << ARow.code;
}

class X11SettingsCaptions : public X11ProgramWords,
                            public ::testing::WithParamInterface<PageLanguage>
{
protected:
};

// Every label, check box and radio button of each page of the program's own lies inside the
// window, so none is cut at its edge; their words are broken into lines where the page is too
// narrow.
TEST_P(X11SettingsCaptions, EveryCaptionOfThePagesLiesInsideTheWindow)
{
    const PageLanguage &row = GetParam();
    ASSERT_TRUE(startIn(row.locale)) << "needs openbox and an accessibility bus";
    const QString settings = programText(row.number, kTxtSettings);
    for (const int32_t page : {15, 1008, 1026, 1040}) {
        const QString name = programText(row.number, page);
        const auto command = tree.menuCommand(name);
        ASSERT_TRUE(command) << name.toStdString();
        tree.act(*command);
        ASSERT_TRUE(WaitUntil([&] {
            const auto tab = tree.find("page tab", name, settings);
            return tab && tree.findIf([&](const AccessibleObject &AObject) {
                return AObject.window == settings && AObject.role == "check box";
            });
        })) << name.toStdString();
        const auto window = tree.findIf([&](const AccessibleObject &AObject) {
            return AObject.name == settings && AObject.window == settings;
        });
        ASSERT_TRUE(window);
        const QRect inside = tree.extents(*window);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        EXPECT_TRUE(screen.contains(inside)) << name.toStdString();
        std::string cut;
        for (const AccessibleObject &object : tree.showing()) {
            if (object.window != settings ||
                (object.role != "label" && object.role != "check box" &&
                 object.role != "radio button"))
                continue;
            const QRect rect = tree.extents(object);
            if (!inside.contains(rect))
                cut += "\"" + object.name.toStdString() + "\" ";
        }
        EXPECT_EQ(cut, "") << name.toStdString() << " in a window of " << inside.width() << "x"
                           << inside.height();
        if (qEnvironmentVariableIsSet("ZARNIC_SCREENSHOT_DIR"))
            QGuiApplication::primaryScreen()->grabWindow(0).save(
                qEnvironmentVariable("ZARNIC_SCREENSHOT_DIR") + "/zarnic-settings-" +
                QString::fromLatin1(row.code) + "-" + QString::number(page) + ".png");
    }
}

const PageLanguage kPageLanguages[] = {{"EN", "en_US.UTF-8", 0}, {"DE", "de_DE.UTF-8", 1},
                                       {"ES", "es_ES.UTF-8", 4}, {"FR", "fr_FR.UTF-8", 6},
                                       {"RU", "ru_RU.UTF-8", 7}, {"PL", "pl_PL.UTF-8", 12},
                                       {"KO", "ko_KR.UTF-8", 14}};

INSTANTIATE_TEST_SUITE_P(Languages, X11SettingsCaptions, ::testing::ValuesIn(kPageLanguages),
                         [](const auto &AInfo) { return std::string(AInfo.param.code); });

// The same on the small screen of many laptops.
TEST(X11SettingsCaptionsSmallScreen, ThePagesHoldAt1024x768)
{
    testing::PrivateXvfb server("1024x768");
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";
    const testing::TestsElsewhere table =
        testing::RunTestsOnDisplay(server.display(), "Languages/X11SettingsCaptions.*", 110000);
    ASSERT_TRUE(table.ended) << table.output;
    EXPECT_EQ(table.exitCode, 0) << table.output;
    const std::string ran = "[  PASSED  ] " + std::to_string(std::size(kPageLanguages)) + " tests";
    EXPECT_NE(table.output.find(ran), std::string::npos) << table.output;
}

} // namespace
} // namespace zarnic
