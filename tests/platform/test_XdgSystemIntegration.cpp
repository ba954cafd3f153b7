/*
 * Exercises the XDG desktop integration inside a throwaway tree from XdgTestHome. It covers Exec
 * quoting, autostart entries, file-type associations and shortcuts in several locations. Each
 * fixture test writes through one TXdgSystemIntegration named "zarnic" with two icon sizes, then
 * reads the files under the test root with path() and readFile(). The expected Exec lines show
 * that makeProgram's path holds a blank, a percent sign and non-ASCII text, so every written entry
 * also tests quoting.
 */
#include "platform/posix/DesktopEntry.h"
#include "platform/posix/XdgSystemIntegration.h"

#include "../common/XdgTestHome.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

namespace fs = std::filesystem;
using testing::XdgTestHome;

// tag names the generated test; argument is the raw value; quoted is the exact Exec form expected
// for it.
struct ExecCase
{
    const char *tag;
    const char *argument;
    const char *quoted;
};

class ExecArguments : public ::testing::TestWithParam<ExecCase>
{
};

// Quoted by the desktop-entry rules, and split back to the same argument.
TEST_P(ExecArguments, QuoteAndSplitBack)
{
    const ExecCase c = GetParam();
    EXPECT_EQ(xdg::QuoteExecArgument(c.argument), c.quoted);
    TStrArray arguments;
    // The quoted argument plus "-tray" goes through EscapeValue and UnescapeValue before
    // SplitExec. The round trip therefore covers both key-file escaping and Exec quoting, and it
    // must give back exactly two arguments.
    const std::string line = xdg::QuoteExecArgument(c.argument) + " -tray";
    ASSERT_TRUE(xdg::SplitExec(xdg::UnescapeValue(xdg::EscapeValue(line)), arguments));
    EXPECT_EQ(arguments, (TStrArray{c.argument, "-tray"}));
}

// A blank forces double quotes. % becomes %% even outside quotes, so "/opt/%f" can never act as a
// field code. Quote, dollar and backslash get a backslash inside quotes. A semicolon stays inside
// quotes as part of one argument. Non-ASCII text passes untouched.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExecArguments,
    ::testing::Values(ExecCase{"plain", "/usr/bin/zarnic", "/usr/bin/zarnic"},
                      ExecCase{"blank", "/opt/my tools/zarnic", "\"/opt/my tools/zarnic\""},
                      ExecCase{"percent", "/opt/100%/zarnic", "/opt/100%%/zarnic"},
                      ExecCase{"fieldCodeLike", "/opt/%f", "/opt/%%f"},
                      ExecCase{"quoteDollarBackslash", "/opt/a\"b$c\\d",
                               "\"/opt/a\\\"b\\$c\\\\d\""},
                      ExecCase{"semicolonCannotChain", "/opt/a;rm -rf x", "\"/opt/a;rm -rf x\""},
                      ExecCase{"nonAscii", "/opt/für/zarnic", "/opt/für/zarnic"}),
    [](const auto &info) { return std::string(info.param.tag); });

class XdgIntegration : public XdgTestHome
{
protected:
    // Icon sizes map to file contents; the 48 entry is checked later under hicolor/48x48.
    TXdgSystemIntegration m_integration{"zarnic", {{16, "sixteen"}, {48, "forty-eight"}}};
};

TEST_F(XdgIntegration, AutostartEntryWrittenReadBackAndRemoved)
{
    const std::string program = makeProgram();
    // Writes config/autostart/Zarnic.desktop with the quoted Exec and Icon=zarnic, and installs
    // the 48-pixel icon as zarnic.png.
    ASSERT_TRUE(m_integration.SetAutostartEntry("Zarnic", program, "-tray", false, false));
    const std::string entry = path("config/autostart/Zarnic.desktop");
    const std::string text = readFile(entry);
    EXPECT_NE(text.find("\nExec=\"" + m_root + "/my tools 100%% für/zarnic\" -tray\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\nIcon=zarnic\n"), std::string::npos);
    EXPECT_EQ(readFile(path("data/icons/hicolor/48x48/apps/zarnic.png")), "forty-eight");
    std::string parameters;
    EXPECT_TRUE(m_integration.ReadAutostartEntry("Zarnic", program, false, parameters));
    EXPECT_EQ(parameters, "-tray");
    // With the fourth argument true, the entry is looked for in the machine's folder, where
    // nothing was written.
    EXPECT_FALSE(m_integration.ReadAutostartEntry("Zarnic", program, true, parameters));

    ASSERT_TRUE(m_integration.SetAutostartEntry("Zarnic", program, "", false, false));
    EXPECT_TRUE(m_integration.ReadAutostartEntry("Zarnic", program, false, parameters));
    EXPECT_EQ(parameters, "");
    // An entry whose Exec names another program does not count as this program's entry.
    EXPECT_FALSE(m_integration.ReadAutostartEntry("Zarnic", "/usr/bin/other", false, parameters));

    // The last argument true removes the entry; removing it again when absent still succeeds.
    EXPECT_TRUE(m_integration.SetAutostartEntry("Zarnic", program, "", false, true));
    EXPECT_FALSE(fs::exists(entry));
    EXPECT_FALSE(m_integration.ReadAutostartEntry("Zarnic", program, false, parameters));
    EXPECT_TRUE(m_integration.SetAutostartEntry("Zarnic", program, "", false, true));
}

TEST_F(XdgIntegration, HiddenOrSwitchedOffAutostartEntryReadsAsOff)
{
    const std::string program = makeProgram();
    // Each line leaves a matching Exec in place, yet the entry reads as off, and parameters is
    // cleared from "x" to "".
    for (const char *line : {"Hidden=true", "X-GNOME-Autostart-enabled=false"}) {
        SCOPED_TRACE(line);
        writeFile(path("config/autostart/Zarnic.desktop"),
                  "[Desktop Entry]\nType=Application\nExec=\"" + program + "\" -tray\n" + line +
                      "\n");
        std::string parameters = "x";
        EXPECT_FALSE(m_integration.ReadAutostartEntry("Zarnic", program, false, parameters));
        EXPECT_EQ(parameters, "");
    }
}

TEST_F(XdgIntegration, UnwritableOrUnusableNamesFail)
{
    const std::string program = makeProgram();
    // A name holding a path step or an empty name is refused before anything is written.
    EXPECT_FALSE(m_integration.SetAutostartEntry("../evil", program, "", false, false));
    EXPECT_FALSE(m_integration.SetAutostartEntry("", program, "", false, false));
    // The machine's folder is not writable for the test's user unless it runs as root.
    fs::permissions(path("etc-xdg"), fs::perms::owner_read | fs::perms::owner_exec);
    // Root ignores the permission bits, so the refusal is checked only for other users.
    if (getuid() != 0) {
        EXPECT_FALSE(m_integration.SetAutostartEntry("Zarnic", program, "", true, false));
    }
    fs::permissions(path("etc-xdg"), fs::perms::owner_all);
}

TEST_F(XdgIntegration, FileTypeAssociatedReadBackAndRemovedWithoutTrace)
{
    const std::string program = makeProgram();
    // Another program's defaults and added associations must come back byte for byte after
    // unregistering.
    const std::string otherDefaults =
        "[Default Applications]\ntext/plain=editor.desktop;\n\n[Added Associations]\n"
        "image/png=viewer.desktop;\n";
    writeFile(path("config/mimeapps.list"), otherDefaults);
    EXPECT_EQ(m_integration.GetAssociatedProgram(".znhk"), kNulText);

    // The type name "Zarnic HotKey File" gives the mime type application/x-zarnichotkeyfile and
    // the files zarnichotkeyfile.xml and zarnichotkeyfile.desktop; the "%1" parameter becomes %f
    // in Exec.
    ASSERT_TRUE(m_integration.RegisterFileAssociation(".znhk", "Zarnic HotKey File", program,
                                                      "%1", "", true));
    const std::string package = readFile(path("data/mime/packages/zarnichotkeyfile.xml"));
    EXPECT_NE(package.find("<mime-type type=\"application/x-zarnichotkeyfile\">"),
              std::string::npos);
    EXPECT_NE(package.find("<glob pattern=\"*.znhk\"/>"), std::string::npos);
    const std::string entry = readFile(path("data/applications/zarnichotkeyfile.desktop"));
    EXPECT_NE(entry.find("\nExec=\"" + m_root + "/my tools 100%% für/zarnic\" %f\n"),
              std::string::npos)
        << entry;
    EXPECT_NE(entry.find("\nMimeType=application/x-zarnichotkeyfile;\n"), std::string::npos);
    const std::string defaults = readFile(path("config/mimeapps.list"));
    EXPECT_NE(defaults.find("text/plain=editor.desktop;"), std::string::npos);
    EXPECT_NE(defaults.find("application/x-zarnichotkeyfile=zarnichotkeyfile.desktop;"),
              std::string::npos);
    EXPECT_EQ(m_integration.GetAssociatedProgram(".znhk"), program);
    EXPECT_EQ(m_integration.GetAssociatedProgram(".znal"), kNulText);

    // Removal takes the mime package, the desktop file, the icon and the added default line,
    // leaving mimeapps.list as it was.
    ASSERT_TRUE(m_integration.UnregisterFileAssociation(".znhk", true));
    EXPECT_FALSE(fs::exists(path("data/mime/packages/zarnichotkeyfile.xml")));
    EXPECT_FALSE(fs::exists(path("data/applications/zarnichotkeyfile.desktop")));
    EXPECT_FALSE(fs::exists(path("data/icons/hicolor/48x48/apps/zarnic.png")));
    EXPECT_EQ(readFile(path("config/mimeapps.list")), otherDefaults);
    EXPECT_EQ(m_integration.GetAssociatedProgram(".znhk"), kNulText);
    // With everything already gone, a second removal reports false.
    EXPECT_FALSE(m_integration.UnregisterFileAssociation(".znhk", false));
}

TEST_F(XdgIntegration, AssociationOfAnotherProgramIsReadAndNotCreated)
{
    // The association lives only in the system folders. The first desktop file listed for the type
    // does not exist, so the lookup moves on to other.desktop. The lookup returns just the first
    // word of its Exec, without arguments or field code.
    writeFile(path("usr-share/mime/globs2"), "50:application/x-other:*.znal\n");
    writeFile(path("usr-share/applications/other.desktop"),
              "[Desktop Entry]\nType=Application\nExec=/usr/bin/other --open %f\n");
    writeFile(path("usr-share/applications/mimeapps.list"),
              "[Default Applications]\napplication/x-other=missing.desktop;other.desktop;\n");
    EXPECT_EQ(m_integration.GetAssociatedProgram(".znal"), "/usr/bin/other");
    // Reading creates nothing in the user's folders, and another program's association cannot be
    // removed through this object.
    EXPECT_FALSE(fs::exists(path("config/mimeapps.list")));
    EXPECT_FALSE(fs::exists(path("data/applications")));
    EXPECT_FALSE(m_integration.UnregisterFileAssociation(".znal", false));
    EXPECT_TRUE(fs::exists(path("usr-share/applications/other.desktop")));
}

TEST_F(XdgIntegration, ExtensionsThatCouldEscapeTheirPlaceAreRefused)
{
    const std::string program = makeProgram();
    // Refused: a bare dot, a slash, a glob star, a quote, a blank, and a missing leading dot. No
    // refusal leaves a data/mime folder behind.
    for (const char *extension : {".", ".a/b", ".*", ".a\"b", ".a b", "znhk"})
        EXPECT_FALSE(
            m_integration.RegisterFileAssociation(extension, "Zarnic X", program, "%1", "", false))
            << extension;
    EXPECT_FALSE(fs::exists(path("data/mime")));
}

TEST_F(XdgIntegration, SendToShortcutOfferedForEveryFile)
{
    const std::string program = makeProgram();
    EXPECT_FALSE(m_integration.ShortcutExists("Zarnic", slSendTo, ""));
    ASSERT_TRUE(m_integration.CreateShortcut(program, "", "Zarnic", slSendTo, "", ""));
    EXPECT_TRUE(m_integration.ShortcutExists("Zarnic", slSendTo, ""));
    const std::string entry = readFile(path("data/applications/Zarnic.desktop"));
    // %F takes several files at once.
    EXPECT_NE(entry.find("\nExec=\"" + m_root + "/my tools 100%% für/zarnic\" %F\n"),
              std::string::npos)
        << entry;
    // Path holds the program's folder with a single %, since only Exec doubles it.
    EXPECT_NE(entry.find("\nPath=" + m_root + "/my tools 100% für\n"), std::string::npos);
    // Octet-stream plus inode/directory offers the entry for any file and any folder.
    EXPECT_NE(entry.find("\nMimeType=application/octet-stream;inode/directory;\n"),
              std::string::npos);
    EXPECT_TRUE(m_integration.RemoveShortcut("Zarnic", slSendTo, ""));
    EXPECT_FALSE(m_integration.ShortcutExists("Zarnic", slSendTo, ""));
    // Removing an absent shortcut still succeeds.
    EXPECT_TRUE(m_integration.RemoveShortcut("Zarnic", slSendTo, ""));
}

TEST_F(XdgIntegration, ShortcutFoldersAndFailures)
{
    const std::string program = makeProgram();
    EXPECT_EQ(m_integration.ShortcutPath("Zarnic", slFolder, path("links")),
              path("links/Zarnic.desktop"));
    EXPECT_EQ(m_integration.ShortcutPath("Zarnic", slStartup, ""),
              path("config/autostart/Zarnic.desktop"));
    // slCommonDesktop has no path here, and slDesktop has none until home/Desktop exists; creating
    // the shortcut fails in that state.
    EXPECT_EQ(m_integration.ShortcutPath("Zarnic", slCommonDesktop, ""), "");
    // No desktop folder: nothing is made in its place.
    EXPECT_EQ(m_integration.ShortcutPath("Zarnic", slDesktop, ""), "");
    EXPECT_FALSE(m_integration.CreateShortcut(program, "", "Zarnic", slDesktop, "", ""));
    fs::create_directories(path("home/Desktop"));
    // The last argument becomes the Comment line, and a desktop shortcut gets the owner's execute
    // bit.
    ASSERT_TRUE(m_integration.CreateShortcut(program, "-tray", "Zarnic", slDesktop, "", "Keys"));
    const std::string desktop = path("home/Desktop/Zarnic.desktop");
    EXPECT_NE(readFile(desktop).find("\nComment=Keys\n"), std::string::npos);
    EXPECT_NE(fs::status(desktop).permissions() & fs::perms::owner_exec, fs::perms::none);
    // A program that does not exist gives false and writes no file.
    EXPECT_FALSE(m_integration.CreateShortcut(path("missing"), "", "Gone", slFolder, path("home"), ""));
    EXPECT_FALSE(fs::exists(path("home/Gone.desktop")));
}

// The system's autostart folder is made when it is missing; where it cannot be made, the
// entry fails.
TEST_F(XdgIntegration, AutostartShortcutForAllUsersMakesTheSystemFolder)
{
    const std::string program = makeProgram();
    // Without etc-xdg, creation makes etc-xdg/autostart before writing the entry.
    fs::remove_all(path("etc-xdg"));
    ASSERT_TRUE(
        m_integration.CreateShortcut(program, "-tray", "ZarnicTray", slCommonStartup, "", ""));
    EXPECT_TRUE(m_integration.ShortcutExists("ZarnicTray", slCommonStartup, ""));
    EXPECT_TRUE(fs::exists(path("etc-xdg/autostart/ZarnicTray.desktop")));

    fs::remove_all(path("etc-xdg"));
    // A plain file where the folder belongs blocks the folder's creation, so the entry fails.
    writeFile(path("etc-xdg"), "a file where the folder belongs");
    EXPECT_FALSE(m_integration.CreateShortcut(program, "", "Zarnic", slCommonStartup, "", ""));
}

} // namespace
} // namespace zarnic
