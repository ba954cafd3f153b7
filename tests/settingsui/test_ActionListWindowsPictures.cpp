// Pictures of the memo, list-item, new-action and editor windows on the real X server, taken
// by the gallery host; with ZARNIC_SCREENSHOT_DIR set they are kept there.

#include "../common/RowPrinter.h"
#include "../docs/TempFolder.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

// One gallery window to picture: the tag names both the test and the image file, args are added to
// the gallery command, and minWidth is the smallest width in pixels the image must reach.
struct WindowPicture
{
    const char *tag;
    QStringList args;
    int minWidth;
};

class X11ActionListWindows : public ::testing::TestWithParam<WindowPicture>
{
};

TEST_P(X11ActionListWindows, AreDrawn)
{
    testing::TempFolder folder;
    // With ZARNIC_SCREENSHOT_DIR set the picture is written there and kept; otherwise it goes into
    // the temporary folder beside the action lists.
    const QString dir = qEnvironmentVariableIsSet("ZARNIC_SCREENSHOT_DIR")
                            ? qEnvironmentVariable("ZARNIC_SCREENSHOT_DIR")
                            : QString::fromStdString(folder.root());
    const QString picture = dir + "/action-list-" + GetParam().tag + ".png";
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // xcb makes the gallery draw on the X server whatever platform the inherited environment
    // names.
    env.insert("QT_QPA_PLATFORM", "xcb");
    process.setProcessEnvironment(env);
    // The gallery gets the temporary folder for its action lists and the path to grab into,
    // followed by the case's own arguments, e.g. "--open editor".
    process.start(ZARNIC_SETTINGS_GALLERY,
                  QStringList{"--actionlists", QString::fromStdString(folder.root()), "--grab",
                              picture} +
                      GetParam().args);
    // A gallery still running after 30 seconds is killed and reaped before the test fails.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        FAIL() << "the gallery did not end";
    }
    // A nonzero exit puts the gallery's standard error into the failure message.
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QImage image(picture);
    ASSERT_FALSE(image.isNull());
    EXPECT_GE(image.width(), GetParam().minWidth);
}

const WindowPicture kWindows[] = {
    {"memo", {"--open", "memo"}, 400},
    {"list-item", {"--open", "listitem"}, 400},
    {"new-action", {"--open", "newaction"}, 450},
    {"editor", {"--open", "editor"}, 550},
    {"editor-text-german", {"--open", "editor-text", "--language", "1"}, 550},
    {"setting-page-german", {"--open", "page", "--language", "1"}, 400},
    {"setting-page-switched-to-german", {"--open", "page", "--relabel", "1"}, 400},
};

// Test names may hold only letters, digits and underscores, so "list-item" runs as list_item.
INSTANTIATE_TEST_SUITE_P(Windows, X11ActionListWindows, ::testing::ValuesIn(kWindows),
                         [](const auto &Info) {
                             std::string tag = Info.param.tag;
                             std::replace(tag.begin(), tag.end(), '-', '_');
                             return tag;
                         });

} // namespace
} // namespace zarnic
