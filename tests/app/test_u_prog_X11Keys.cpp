#include "app/ProgramTexts.h"
#include "lang/SprResGlobal.h"
#include "platform/QtText.h"

#include "../common/WaitUntil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <QProcess>
#include <QString>

// X11 headers last: their macros clash with the others.
#include "AccessibilityTree.h"
#include "X11ProgramDesktop.h"
#include <X11/keysym.h>

namespace zarnic {
namespace {

namespace fs = std::filesystem;
using testing::AccessibilityTree;
using testing::AccessibleObject;
using testing::WaitUntil;

std::string readFile(const std::string &AFile)
{
    std::ifstream in(AFile, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

size_t count(const std::string &AText, const std::string &APart)
{
    size_t found = 0;
    for (size_t at = AText.find(APart); at != std::string::npos; at = AText.find(APart, at + 1))
        ++found;
    return found;
}

// The real program under openbox, worked by the keyboard alone: the focus is put where Tab
// would bring it, and buttons are pressed with Enter.
class X11ProgramKeys : public testing::X11ProgramRun
{
protected:
    void TearDown() override
    {
        EXPECT_EQ(std::system("setxkbmap us"), 0);
        testing::X11ProgramRun::TearDown();
    }

    bool startIn(const char *ALocale)
    {
        if (!tree.ok())
            return false;
        tree.prepare(environment);
        environment.insert("LC_ALL", ALocale);
        QProcess *process = startShown({});
        return process && tree.attach(process->processId()) && focusedWindowIs("Zarnic");
    }

    static QString programText(int32_t ALanguage, int32_t AText)
    {
        LanguageChangeCallback = AppendProgramTexts;
        SetLanguage(ALanguage);
        const QString text = toQString(GlobalText(AText));
        SetLanguage(0);
        return text;
    }

    bool focusedWindowIs(const std::string &AName)
    {
        return WaitUntil([&] { return desktop->windows.focusedWindowName() == AName; });
    }

    // Gives the control the keyboard focus, as Tab would.
    bool focus(const QString &ARole, const QString &AName, const QString &AWindow = {})
    {
        const auto control = tree.waitFor(ARole, AName, AWindow);
        if (!control)
            return false;
        tree.act(*control, 1);
        return WaitUntil([&] {
            const auto now = tree.find(ARole, AName, AWindow);
            return now && tree.focused(*now);
        });
    }

    // Down in the HotKey list until a HotKey with an action list is shown.
    bool selectAHotKeyWithAList()
    {
        return WaitUntil([&] {
            desktop->typist.type({XK_Down});
            return tree.waitFor("push button", "Add Action...", "Zarnic", 1000).has_value();
        });
    }

    void typeText(const std::string &AText)
    {
        for (const char c : AText) {
            if (c == '/')
                desktop->typist.type({XK_slash});
            else if (c == '-')
                desktop->typist.type({XK_minus});
            else if (c >= 'A' && c <= 'Z')
                desktop->typist.type({XK_Shift_L, KeySym(c)});
            else
                desktop->typist.type({KeySym(c)});
        }
    }

    std::string hotKeyFile() const { return home + "/data/Morvane/Zarnic/hotkeys.znhk"; }

    AccessibilityTree tree;
};

// A new HotKey made while another is selected is the one "Add Action..." adds to right after.
TEST_F(X11ProgramKeys, ANewHotKeyTakesTheActionAddedRightAfterIt)
{
    ASSERT_TRUE(startIn("en_US.UTF-8")) << "needs openbox and an accessibility bus";
    ASSERT_TRUE(selectAHotKeyWithAList());
    ASSERT_TRUE(focus("push button", "Add Action...", "Zarnic"));
    const size_t actionsBefore = count(readFile(hotKeyFile()), "actions|");

    desktop->typist.type({XK_Control_L, XK_n});
    ASSERT_TRUE(focusedWindowIs("New HotKey"));
    ASSERT_TRUE(focus("radio button", programText(0, 1013), "New HotKey"));
    desktop->typist.type({XK_space});
    desktop->typist.type({XK_Return});
    ASSERT_TRUE(focusedWindowIs("Zarnic"));
    ASSERT_TRUE(
        WaitUntil([&] { return readFile(hotKeyFile()).find("[CTRL-A]") != std::string::npos; }));

    // The focus is back on "Add Action...": Enter opens the editor, whose Enter saves.
    ASSERT_TRUE(WaitUntil([&] {
        const auto add = tree.find("push button", "Add Action...", "Zarnic");
        return add && tree.focused(*add);
    }));
    desktop->typist.type({XK_Return});
    ASSERT_TRUE(WaitUntil([&] { return desktop->windows.focusedWindowName() != "Zarnic"; }));
    desktop->typist.type({XK_Return});
    ASSERT_TRUE(focusedWindowIs("Zarnic"));
    ASSERT_TRUE(
        WaitUntil([&] { return count(readFile(hotKeyFile()), "actions|") == actionsBefore + 1; }));
    const std::string file = readFile(hotKeyFile());
    const size_t list = file.find("[CTRL-A|AL1]");
    ASSERT_NE(list, std::string::npos) << file;
    const std::string section = file.substr(list, file.find("\n[", list) - list);
    EXPECT_EQ(count(section, "actions|"), 1u) << file;
}

// The settings window is no dialog: Enter on its focused "Save" writes the settings.
TEST_F(X11ProgramKeys, EnterOnTheSettingsWindowsSaveWritesTheSettings)
{
    ASSERT_TRUE(startIn("en_US.UTF-8")) << "needs openbox and an accessibility bus";
    const auto command = tree.menuCommand("Save or Load Settings...");
    ASSERT_TRUE(command);
    tree.act(*command);
    ASSERT_TRUE(focus("push button", "Save", "Settings"));
    const auto startFiles = [&] {
        std::vector<fs::path> found;
        for (const auto &entry : fs::recursive_directory_iterator(home))
            if (entry.path().filename() == "start.zns")
                found.push_back(entry.path());
        return found;
    };
    for (const fs::path &file : startFiles())
        fs::remove(file);
    desktop->typist.type({XK_Return});
    EXPECT_TRUE(WaitUntil([&] { return !startFiles().empty(); }));
}

// Enter on the chooser's focused "Cancel" closes it, and no list runs.
TEST_F(X11ProgramKeys, EnterOnTheChoosersCancelClosesItAndRunsNothing)
{
    ASSERT_TRUE(startIn("en_US.UTF-8")) << "needs openbox and an accessibility bus";
    desktop->typist.type({XK_Control_L, XK_Shift_L, XK_F5});
    ASSERT_TRUE(focusedWindowIs("Copy things"));
    // From the list, Tab goes to "Cancel" ("Back" is hidden at the top level).
    ASSERT_TRUE(WaitUntil([&] {
        desktop->typist.type({XK_Tab});
        return WaitUntil(
            [&] {
                const auto cancel = tree.find("push button", "Cancel", "Copy things");
                return cancel && tree.focused(*cancel);
            },
            1000);
    }));
    desktop->typist.type({XK_Return});
    EXPECT_TRUE(WaitUntil([&] { return !desktop->shows("Copy things"); }));
    // A list that ran would have said that its placeholders are empty.
    EXPECT_FALSE(WaitUntil(
        [&] {
            for (const std::string &name : desktop->windows.viewableTopLevelNames())
                if (name != "Zarnic")
                    return true;
            return false;
        },
        1500));
}

// A folder typed in the folder picker, Enter, Enter: the editor's field holds it.
TEST_F(X11ProgramKeys, ATypedFolderEnterAndEnterFillTheField)
{
    const std::string picked = home + "/picked";
    fs::create_directory(picked);
    ASSERT_TRUE(startIn("en_US.UTF-8")) << "needs openbox and an accessibility bus";
    ASSERT_TRUE(selectAHotKeyWithAList());
    ASSERT_TRUE(focus("push button", "Add Action...", "Zarnic"));
    desktop->typist.type({XK_Return});
    const auto selectFolder = tree.waitFor("push button", "Add Folder");
    ASSERT_TRUE(selectFolder) << tree.names("push button");
    const QString editor = selectFolder->window;
    ASSERT_TRUE(focus("push button", "Add Folder", editor));
    desktop->typist.type({XK_Return});
    ASSERT_TRUE(focusedWindowIs("Select Directory"));
    desktop->typist.type({XK_Control_L, XK_a});
    typeText(picked);
    desktop->typist.type({XK_Return});
    desktop->typist.type({XK_Return});
    ASSERT_TRUE(WaitUntil([&] { return !desktop->shows("Select Directory"); }));

    const size_t before = count(readFile(hotKeyFile()), picked);
    ASSERT_TRUE(focus("push button", "Save", editor));
    desktop->typist.type({XK_Return});
    EXPECT_TRUE(WaitUntil([&] { return count(readFile(hotKeyFile()), picked) == before + 1; }))
        << readFile(hotKeyFile());
}

// French, Polish, French again: Alt+P opens "Paramètres" as it does at a start in French.
TEST_F(X11ProgramKeys, AfterFrenchPolishFrenchAltPOpensTheSettingsMenu)
{
    ASSERT_TRUE(startIn("fr_FR.UTF-8")) << "needs openbox and an accessibility bus";
    const QString languages = QString::fromUtf8("Paramètres de langue");
    const auto command = tree.menuCommand(languages);
    ASSERT_TRUE(command);
    tree.act(*command);
    // The window's caption follows the language chosen.
    for (const auto &[language, caption] :
         {std::pair{"Polski", "Ustawienia"}, std::pair{"Français", "Paramètres"}}) {
        ASSERT_TRUE(focus("radio button", QString::fromUtf8(language)));
        desktop->typist.type({XK_space});
        ASSERT_TRUE(focusedWindowIs(caption)) << language;
    }
    ASSERT_TRUE(
        desktop->pressUntil(XK_Escape, [&] { return !tree.find("radio button", "Polski"); }));
    ASSERT_TRUE(focusedWindowIs("Zarnic"));
    desktop->typist.type({XK_Alt_L, XK_p});
    EXPECT_TRUE(WaitUntil([&] { return tree.find("menu item", languages).has_value(); }))
        << "open: " << tree.names("menu item");
}

// Korean captions are Hangul, which no key sends: each menu opens with Alt and the Latin letter
// shown after its caption, under the us layout and the Korean one.
TEST_F(X11ProgramKeys, InKoreanAltWithALatinLetterOpensEachMenu)
{
    ASSERT_TRUE(startIn("ko_KR.UTF-8")) << "needs openbox and an accessibility bus";
    std::vector<std::string> layouts{"us"};
    if (fs::exists("/usr/share/X11/xkb/symbols/kr"))
        layouts.emplace_back("kr");
    // A command of each menu, with the letter of its menu.
    const std::pair<KeySym, int32_t> menus[] = {{XK_f, 982},
                                                {XK_s, kTxtLanguageSettings},
                                                {XK_o, kTxtBriefDescriptionOfAll},
                                                {XK_i, kTxtHelpAndIntroduction}};
    for (const std::string &layout : layouts) {
        ASSERT_EQ(std::system(("setxkbmap " + layout).c_str()), 0) << layout;
        for (const auto &[letter, text] : menus) {
            const QString command = programText(14, text);
            const auto shows = [&] {
                return tree
                    .findIf([&](const AccessibleObject &AObject) {
                        return AObject.role == "menu item" && AObject.name.startsWith(command);
                    })
                    .has_value();
            };
            desktop->typist.type({XK_Alt_L, letter});
            EXPECT_TRUE(WaitUntil(shows))
                << layout << " " << command.toStdString() << ", open: " << tree.names("menu item");
            ASSERT_TRUE(desktop->pressUntil(XK_Escape, [&] { return !shows(); }));
            ASSERT_TRUE(focusedWindowIs("Zarnic"));
        }
    }
}

} // namespace
} // namespace zarnic
