#include "../common/WaitUntil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <QProcess>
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
            return tree.popupShows("&", 1000) || !tree.popupItems().empty();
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

} // namespace
} // namespace zarnic
