/*
 * Checks against a running X server that text and file lists put on the clipboard by TQtClipboard
 * reach other clients in each target format. The check reads each target back through xclip. The
 * file test runs once per drop effect, and each row supplies the expected desktop-specific texts.
 */
#include "platform/qt/QtClipboard.h"

#include "XclipReader.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

using namespace zarnic;
using namespace zarnic::testing;

namespace {

using zarnic::testing::PrintTo;

TEST(X11Clipboard, TextReachesOtherClients)
{
    // Stops at once unless Qt runs on xcb, since every expectation is read back through an X
    // selection.
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    TQtClipboard clipboard;
    // The CRLF and the non-ASCII bytes must come back unchanged, both to xclip and to Text().
    clipboard.SetText("line one\r\nzwei \xC3\xA4");
    EXPECT_EQ(readClipboardWithXclip("UTF8_STRING"), "line one\r\nzwei \xC3\xA4");
    EXPECT_EQ(clipboard.Text(), "line one\r\nzwei \xC3\xA4");
}

struct FilesRow
{
    const char *tag;
    // 1 and 2 give the copy and cut rows; 0 gives the row with no desktop-specific formats.
    int32_t effect;
    const char *gnome; // first line of x-special/gnome-copied-files, "" when absent
    const char *kde;
};

class X11ClipboardFiles : public ::testing::TestWithParam<FilesRow>
{
};

TEST_P(X11ClipboardFiles, ListArrivesInEveryFormat)
{
    const FilesRow &row = GetParam();
    TQtClipboard clipboard;
    clipboard.CopyFilesToClipboard({"/tmp/a b.txt", "/tmp/\xC3\xA4.txt"}, row.effect);
    // In the URI forms, the blank and each non-ASCII byte are percent-encoded (%20, %C3%A4) and
    // every line ends in CRLF. In text/plain, the paths stay raw and are joined by \n with no
    // trailing newline.
    EXPECT_EQ(readClipboardWithXclip("text/uri-list"),
              "file:///tmp/a%20b.txt\r\nfile:///tmp/%C3%A4.txt\r\n");
    EXPECT_EQ(readClipboardWithXclip("text/plain"), "/tmp/a b.txt\n/tmp/\xC3\xA4.txt");
    // Only the effect-0 row has an empty gnome text, so the gnome and KDE formats are checked for
    // copy and cut alone.
    if (*row.gnome) {
        EXPECT_EQ(readClipboardWithXclip("x-special/gnome-copied-files"),
                  std::string(row.gnome) + "\nfile:///tmp/a%20b.txt\nfile:///tmp/%C3%A4.txt");
        EXPECT_EQ(readClipboardWithXclip("application/x-kde-cutselection"), row.kde);
    }
}

INSTANTIATE_TEST_SUITE_P(Effects, X11ClipboardFiles,
                         ::testing::Values(FilesRow{"copy", 1, "copy", "0"},
                                           FilesRow{"cut", 2, "cut", "1"},
                                           FilesRow{"none", 0, "", ""}),
                         [](const auto &info) { return std::string(info.param.tag); });

} // namespace
