// Who holds a file open for writing: the cheap look through a read lease, and the walk of every
// process that names them.
#include "platform/posix/ProcFileWriters.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zarnic;

namespace {

namespace fs = std::filesystem;

class FileWriters : public ::testing::Test
{
protected:
    FileWriters()
    {
        std::string pattern = (fs::temp_directory_path() / "zarnic_writers_XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
        file = dir / "hotkeys.znhk";
        std::ofstream(file) << "[CTRL-B]\n";
    }
    ~FileWriters() override
    {
        if (child > 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
        fs::remove_all(dir);
    }
    // A child process that opens the file with these flags, then does `then`.
    void startChild(int flags, void (*then)(const char *file))
    {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        child = ::fork();
        if (child == 0) {
            ::open(file.c_str(), flags);
            const char done = 1;
            (void)!::write(ready[1], &done, 1);
            then(file.c_str());
            ::_exit(0);
        }
        char done = 0;
        ASSERT_EQ(::read(ready[0], &done, 1), 1);
        ::close(ready[0]);
        ::close(ready[1]);
    }

    fs::path dir, file;
    pid_t child = -1;
};

TEST_F(FileWriters, AWriterInAnotherProcessIsToldAndNamedUntilItEnds)
{
    EXPECT_EQ(FileOpenForWriting(file.string()), TOpenForWriting::No);
    startChild(O_WRONLY | O_APPEND, [](const char *) {
        for (;;)
            ::pause();
    });
    EXPECT_EQ(FileOpenForWriting(file.string()), TOpenForWriting::Yes);
    const std::vector<TFileWriter> writers = ProcFileWriters(file.string());
    ASSERT_EQ(writers.size(), 1u);
    EXPECT_EQ(writers[0].Pid, child);
    ::kill(child, SIGKILL);
    ::waitpid(std::exchange(child, -1), nullptr, 0);
    EXPECT_EQ(FileOpenForWriting(file.string()), TOpenForWriting::No);
    // A reader is no writer; a file that cannot be opened cannot be told.
    std::ifstream reader(file);
    EXPECT_EQ(FileOpenForWriting(file.string()), TOpenForWriting::No);
    EXPECT_EQ(FileOpenForWriting((dir / "missing").string()), TOpenForWriting::Unknown);
}

// A writer that opens the file while the look holds its lease makes the system signal this
// process: that signal must not end it, and the writer gets its file.
TEST_F(FileWriters, AWriterOpeningDuringTheLookEndsNothing)
{
    startChild(O_RDONLY, [](const char *file) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (std::chrono::steady_clock::now() < end)
            ::close(::open(file, O_WRONLY | O_APPEND));
    });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (std::chrono::steady_clock::now() < end)
        FileOpenForWriting(file.string());
    int status = 0;
    ASSERT_GT(::waitpid(std::exchange(child, -1), &status, 0), 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

} // namespace
