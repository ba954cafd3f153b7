/*
 * Tests three platform services. The first is a process launcher that hands an argument vector
 * straight to the program. The second is a shell opener that tries a list of opener commands with
 * the target added as one argument, passing on to the next when one fails or is missing. The third
 * is a curl downloader that returns the HTTP status. File names full of shell syntax show that no
 * shell reads the arguments. A local HTTP server with fixed answers checks three cases: the target
 * is replaced only on status 200, unreachable hosts, unwritable targets and other schemes give
 * 503, and a folder target gives -1.
 */
#include "platform/curl/CurlDownloader.h"
#include "platform/posix/PosixProcessLauncher.h"
#include "platform/posix/PosixShellOpen.h"

#include "../common/WaitUntil.h"
#include "../docs/TempFolder.h"
#include "LocalHttpServer.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace zarnic;
using namespace zarnic::testing;
namespace fs = std::filesystem;

namespace {

// ---- Process launcher ----

TEST(ProcessLauncher, StartsWithAnArgumentVectorAndNoShell)
{
    TempFolder tmp;
    writeBytes(tmp.path("src"), "data");
    // The space, semicolon and command substitution would split the name and run touch if a shell
    // saw it.
    const std::string odd = tmp.path("a b; touch injected $(touch injected)");
    TPosixProcessLauncher launcher;
    // An empty string means the program started; any other string carries the failure, as the next
    // test expects.
    EXPECT_EQ(launcher.StartProcess({"cp", tmp.path("src"), odd}), "");
    // cp creates the file before it writes it: wait for the whole copy.
    EXPECT_TRUE(WaitUntil([&] { return fs::exists(odd) && readBytes(odd) == "data"; }));
    // A shell would have run the substitution before the copy.
    EXPECT_FALSE(fs::exists(tmp.path("injected")));
    // A shell running touch without a path would create the file in the current folder, so that is
    // checked as well.
    EXPECT_FALSE(fs::exists("injected"));
}

TEST(ProcessLauncher, ReportsAProgramThatCannotStart)
{
    TPosixProcessLauncher launcher;
    EXPECT_NE(launcher.StartProcess({"/nonexistent/zarnic-no-program"}), "");
    // An empty argument vector has no program to start and must report an error.
    EXPECT_NE(launcher.StartProcess({}), "");
}

// ---- Shell open ----

TPosixShellOpen opener(std::vector<TStrArray> openers)
{
    return TPosixShellOpen(std::move(openers));
}

TEST(ShellOpen, ExitStatusOfTheOpenerIsTheResult)
{
    EXPECT_TRUE(opener({{"true"}}).OpenDocument("/tmp"));
    EXPECT_FALSE(opener({{"false"}}).OpenURL("http://127.0.0.1/"));
    // The missing first opener is skipped and the second decides; likewise a failing first opener
    // in the next line.
    EXPECT_TRUE(opener({{"zarnic-no-opener"}, {"true"}}).OpenDocument("/tmp"));
    EXPECT_TRUE(opener({{"false"}, {"true"}}).OpenDocument("/tmp"));
    EXPECT_FALSE(opener({{"zarnic-no-opener"}}).OpenDocument("/tmp"));
    // An empty target fails even though the opener itself would succeed.
    EXPECT_FALSE(opener({{"true"}}).OpenDocument(""));
}

TEST(ShellOpen, DesktopOpenersReportAMissingFile)
{
    // The default desktop openers must report failure for a file that does not exist.
    TPosixShellOpen desktop;
    EXPECT_FALSE(desktop.OpenDocument("/nonexistent/zarnic-no-such-file.txt"));
}

TEST(ShellOpen, TargetIsOneArgumentNeverAnOption)
{
    TempFolder tmp;
    writeBytes(tmp.path("src"), "data");
    // "cp src" as opener copies onto the target: the target arrives whole as one argument.
    const std::string target = tmp.path("name with $(blanks) and ; marks");
    EXPECT_TRUE(opener({{"cp", tmp.path("src")}}).OpenDocument(target));
    EXPECT_EQ(readBytes(target), "data");
    // A target that looks like an option reaches the opener as a path.
    const fs::path before = fs::current_path();
    fs::current_path(tmp.root());
    // Run from the temporary folder so that the relative target "-n" lands there; the copied
    // content proves cp took it as its destination file.
    EXPECT_TRUE(opener({{"cp", tmp.path("src")}}).OpenDocument("-n"));
    // Restore the working folder before the temporary folder goes away with the test.
    fs::current_path(before);
    EXPECT_EQ(readBytes(tmp.path("-n")), "data");
}

// ---- Downloads ----

class Download : public ::testing::Test
{
protected:
    // Each entry maps a path to status, body and extra header lines; "/moved" redirects with a
    // Location header, and "/big" serves 300000 bytes.
    Download()
        : server({{"/ok.txt", {200, "hello", ""}},
                  {"/moved", {301, "", "Location: /ok.txt\r\n"}},
                  {"/big", {200, std::string(300000, 'z'), ""}}})
    {
    }
    size_t filesIn(const std::string &folder) const { return countEntries(folder); }

    TempFolder tmp;
    LocalHttpServer server;
    TCurlDownloader downloader{2000, 2000, 10000};
};

TEST_F(Download, StatusTwoHundredWritesTheFile)
{
    EXPECT_EQ(downloader.DownloadFile(server.url("/ok.txt"), tmp.path("ok.txt")), 0);
    EXPECT_EQ(readBytes(tmp.path("ok.txt")), "hello");
    // A second, larger download overwrites the existing target completely.
    EXPECT_EQ(downloader.DownloadFile(server.url("/big"), tmp.path("ok.txt")), 0);
    EXPECT_EQ(readBytes(tmp.path("ok.txt")).size(), 300000u);
    // Only the target is left, so whatever was written on the way has been removed or renamed.
    EXPECT_EQ(filesIn(tmp.root()), 1u); // no temporary file left
}

TEST_F(Download, FailedStatusKeepsTheOldFile)
{
    writeBytes(tmp.path("ok.txt"), "old");
    // A path the server does not know returns 404, and the redirect's 301 is returned rather than
    // followed; the old content stays in both cases.
    EXPECT_EQ(downloader.DownloadFile(server.url("/missing"), tmp.path("ok.txt")), 404);
    EXPECT_EQ(downloader.DownloadFile(server.url("/moved"), tmp.path("ok.txt")), 301);
    EXPECT_EQ(readBytes(tmp.path("ok.txt")), "old");
    EXPECT_EQ(filesIn(tmp.root()), 1u);
}

TEST_F(Download, UnreachableServerAndUnwritableTargetGive503)
{
    // A port the local server reports as closed, so the connection is refused.
    const std::string closed =
        "http://127.0.0.1:" + std::to_string(LocalHttpServer::closedPort()) + "/x";
    EXPECT_EQ(downloader.DownloadFile(closed, tmp.path("x")), 503);
    EXPECT_EQ(downloader.DownloadFile(
                  "https://127.0.0.1:" + std::to_string(LocalHttpServer::closedPort()) + "/x",
                  tmp.path("x")),
              503);
    EXPECT_EQ(downloader.DownloadFile(server.url("/ok.txt"), tmp.path("no/such/folder/x")), 503);
    EXPECT_EQ(downloader.DownloadFile("ftp://127.0.0.1/x", tmp.path("x")), 503);
    // No failed download leaves even an empty file behind.
    EXPECT_EQ(filesIn(tmp.root()), 0u);
}

TEST_F(Download, TargetThatIsAFolderIsNotReplaced)
{
    fs::create_directory(tmp.path("folder"));
    // -1 sets a target that is a folder apart from every HTTP status.
    EXPECT_EQ(downloader.DownloadFile(server.url("/ok.txt"), tmp.path("folder")), -1);
    EXPECT_TRUE(fs::is_directory(tmp.path("folder")));
    EXPECT_EQ(filesIn(tmp.root()), 1u);
}

} // namespace
