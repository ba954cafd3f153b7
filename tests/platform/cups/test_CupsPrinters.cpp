/*
 * Tests the CUPS printing wrapper against a private print server. It lists the printers and the
 * default, and sends a file both to the default and to a named printer. Each test is skipped
 * unless CUPS_SERVER points at an existing socket. A job is found by its title, which must equal
 * the unique file name that was sent, and it passes only when the server marks it completed. The
 * PDF output left in the home folder is removed after each job. Unknown printers, missing files
 * and folders must all be refused.
 */
#include "platform/cups/CupsPrinters.h"

#include "../../docs/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <cups/cups.h>
#include <sys/stat.h>

using namespace zarnic;
using namespace zarnic::testing;

namespace {

// The private server of scripts/test holds one PDF printer, "ZarnicPDF", its default.
const char *const kPrinter = "ZarnicPDF";

class Cups : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char *server = std::getenv("CUPS_SERVER");
        struct stat st
        {
        };
        // A host name, a missing variable or any path that is not a socket skips the test, so it
        // never prints through a server other than a local socket one.
        if (!server || ::stat(server, &st) != 0 || !S_ISSOCK(st.st_mode))
            GTEST_SKIP() << "no private cupsd (scripts/test starts one)";
    }

    // Waits until a job with this title is completed; false when it ended otherwise.
    static bool jobCompleted(const std::string &title)
    {
        // 600 rounds of 100 ms give up after about a minute. In IPP's order, stopped and every
        // later state mean the job will not go on, and only completed counts as success.
        for (int i = 0; i < 600; ++i) {
            cups_job_t *jobs = nullptr;
            const int count = cupsGetJobs(&jobs, kPrinter, 0, CUPS_WHICHJOBS_ALL);
            ipp_jstate_t state = IPP_JSTATE_PENDING;
            bool found = false;
            // Should several jobs share the title, the last one listed decides the state.
            for (int j = 0; j < count; ++j)
                if (title == jobs[j].title) {
                    found = true;
                    state = jobs[j].state;
                }
            cupsFreeJobs(count, jobs);
            if (found && state >= IPP_JSTATE_STOPPED)
                return state == IPP_JSTATE_COMPLETED;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    std::string uniqueName(const std::string &extension) const
    {
        // The process id plus the clock's tick count keep names distinct between runs and calls,
        // so a title match finds only this test's job.
        return "zarnic-print-" + std::to_string(::getpid()) + "-" +
               std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) +
               extension;
    }

    // The PDF printer writes into the submitting user's folder; take the result away again.
    static void removeOutput(const std::string &name)
    {
        const char *home = std::getenv("HOME");
        if (!home)
            return;
        std::error_code ec;
        // Drops the extension, so for example "zarnic-print-42-7.txt" matches any output starting
        // "zarnic-print-42-7"; with no dot, rfind gives npos and the whole name is used.
        const std::string stem = name.substr(0, name.rfind('.'));
        std::filesystem::directory_iterator it(std::string(home) + "/PDF", ec), end;
        // Any error ends the walk quietly; a missing PDF folder simply removes nothing.
        for (; !ec && it != end; it.increment(ec))
            if (it->path().filename().string().rfind(stem, 0) == 0)
                std::filesystem::remove(it->path(), ec);
    }

    TempFolder tmp;
    TCupsPrinters printers;
};

TEST_F(Cups, NamesTheInstalledPrinterAndTheDefault)
{
    const TStrArray names = printers.PrinterNames();
    EXPECT_NE(std::find(names.begin(), names.end(), kPrinter), names.end());
    EXPECT_EQ(printers.DefaultPrinterName(), kPrinter);
}

TEST_F(Cups, JobReachesTheDefaultAndTheNamedPrinter)
{
    const std::string first = uniqueName(".txt");
    writeBytes(tmp.path(first), "Zarnic prints this page.\n");
    EXPECT_TRUE(printers.PrintFileShell(tmp.path(first)));
    EXPECT_TRUE(jobCompleted(first));
    removeOutput(first);

    const std::string second = uniqueName(".txt");
    writeBytes(tmp.path(second), "And this one by name.\n");
    EXPECT_TRUE(printers.PrintFileToShell(tmp.path(second), kPrinter));
    EXPECT_TRUE(jobCompleted(second));
    removeOutput(second);
}

TEST_F(Cups, RefusesWhatCannotBePrinted)
{
    writeBytes(tmp.path("a.txt"), "x");
    // An unknown printer fails, and the reason the server gave must be readable afterwards.
    EXPECT_FALSE(printers.PrintFileToShell(tmp.path("a.txt"), "NoSuchPrinter"));
    // The server's own words go into the failure box.
    EXPECT_NE(printers.PrintFailureReason(), "");
    EXPECT_FALSE(printers.PrintFileShell(tmp.path("missing.txt")));
    // A folder is refused just as a missing file is.
    EXPECT_FALSE(printers.PrintFileShell(tmp.root()));
}

} // namespace
