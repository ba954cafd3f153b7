#include "platform/FileManagerFolders.h"
#include "platform/dbus/DBusFileManagerFolders.h"

#include "../common/WaitUntil.h"
#include "PrivateSessionBus.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <filesystem>

using zarnic::FileUrlToPath;
using zarnic::TDBusFileManagerFolders;
using zarnic::TStrArray;
using zarnic::testing::FileManagerStandIn;
using zarnic::testing::PrivateSessionBus;

namespace {

class FileUrlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path().toStdString();
        // A folder whose name holds multibyte UTF-8 characters and a space, made through u8path so
        // the bytes are kept as UTF-8.
        std::filesystem::create_directory(std::filesystem::u8path(root + "/B\xC3\xBC"
                                                                         "cher \xCE\xA9"));
    }
    QTemporaryDir tmp;
    std::string root;
};

TEST_F(FileUrlTest, DecodesUtf8EscapesOfExistingFolders)
{
    struct Row
    {
        const char *tag;
        std::string url;
        bool result;
        std::string after;
    };
    const std::string folder = root + "/B\xC3\xBC"
                                      "cher \xCE\xA9";
    // Each row gives the URL, the expected result and what the string holds afterwards; refused
    // URLs may still be left partly decoded, as in "missing folder" and "bad escape kept".
    const std::vector<Row> rows = {
        {"escaped", "file://" + root + "/B%C3%BCcher%20%CE%A9", true, folder},
        {"localhost", "file://localhost" + root + "/B%C3%BCcher%20%CE%A9/", true, folder},
        {"plain bytes", "file://" + folder, true, folder},
        {"single slash", "file:" + root, true, root},
        {"root", "file:///", true, "/"},
        {"root on localhost", "file://localhost/", true, "/"},
        {"missing folder", "file://" + root + "/gone%20x", false, root + "/gone x"},
        {"other host", "file://server/share", false, "file://server/share"},
        {"web address", "https://example.org/a", false, "https://example.org/a"},
        {"trash", "trash:///", false, "trash:///"},
        {"nul byte", "file://" + root + "%00/x", false, "file://" + root + "%00/x"},
        {"bad escape kept", "file://" + root + "/%zz", false, root + "/%zz"},
    };
    for (const Row &row : rows) {
        std::string url = row.url;
        // The URL is passed by reference and rewritten, so a copy is made for each row.
        EXPECT_EQ(FileUrlToPath(url), row.result) << row.tag;
        EXPECT_EQ(url, row.after) << row.tag;
    }
}

class FileManagerBusTest : public FileUrlTest
{
protected:
    void SetUp() override
    {
        FileUrlTest::SetUp();
        ASSERT_FALSE(bus.address().isEmpty()) << "needs dbus-daemon";
        for (const char *name : {"alpha", "beta", "gamma"}) {
            std::filesystem::create_directory(root + "/" + name);
            // The URLs are left unescaped because these folder names need no escapes.
            urls.push_back(QString::fromStdString("file://" + root + "/" + name));
        }
    }
    // The foreground callback always returns the fixed id captured here.
    TDBusFileManagerFolders provider(std::string foreground = {},
                                     int timeoutMs = zarnic::testing::kReadyTimeoutMs)
    {
        return TDBusFileManagerFolders(bus.address().toStdString(), timeoutMs,
                                       [foreground] { return foreground; });
    }
    PrivateSessionBus bus;
    QStringList urls;
};

TEST_F(FileManagerBusTest, NoFileManagerGivesNoFolders)
{
    auto folders = provider();
    // The stale entry must be cleared even when no file manager answers.
    TStrArray found{"stale"};
    zarnic::GetExplorerFolders(folders, found);
    EXPECT_TRUE(found.empty());
}

TEST_F(FileManagerBusTest, FoldersInTheFileManagersOrderWithoutOtherAddresses)
{
    FileManagerStandIn standIn(bus.address(), {{"30", {urls[2]}},
                                               {"10", {"trash:///", urls[0]}},
                                               {"20", {urls[1], "https://example.org/"}}});
    ASSERT_TRUE(standIn.registered());
    // "0x14" is hex for 20, the id of the window showing beta, so beta is the foreground folder.
    auto folders = provider("0x14");
    TStrArray found;
    zarnic::GetExplorerFolders(folders, found);
    EXPECT_EQ(found, (TStrArray{root + "/gamma", root + "/alpha", root + "/beta"}));
    std::string foreground;
    zarnic::GetForegroundExplorerFolder(folders, foreground);
    EXPECT_EQ(foreground, root + "/beta");
}

TEST_F(FileManagerBusTest, ForegroundIsEmptyWhenTheFocusIsElsewhere)
{
    FileManagerStandIn standIn(bus.address(), {{"10", {urls[0]}}});
    ASSERT_TRUE(standIn.registered());
    // No id, an id with no window and a non-number all give no foreground folder.
    for (const std::string id : {"", "11", "word"}) {
        auto folders = provider(id);
        std::string foreground = "stale";
        zarnic::GetForegroundExplorerFolder(folders, foreground);
        EXPECT_EQ(foreground, "") << id;
    }
}

TEST_F(FileManagerBusTest, BadAnswersGiveNoFolders)
{
    for (auto mode : {FileManagerStandIn::Mode::WrongType, FileManagerStandIn::Mode::Silent}) {
        FileManagerStandIn standIn(bus.address(), {{"10", {urls[0]}}}, mode);
        ASSERT_TRUE(standIn.registered());
        // A 300 ms time-out; WrongType answers with an unexpected type and Silent never answers.
        auto folders = provider({}, 300);
        QElapsedTimer timer;
        timer.start();
        EXPECT_TRUE(folders.OpenWindows().empty());
        // Far below D-Bus's own default of 25 s, far above 300 ms on a busy machine.
        EXPECT_LT(timer.elapsed(), 10000) << "the time-out holds";
    }
}

} // namespace
