/*
 * Exercises the file and folder helpers on real files made under a fresh temporary folder for each
 * test. The DirFuncsTree fixture creates that folder in SetUp and removes it in TearDown. Its
 * helpers turn relative names into paths below it, write and read files in binary, and list a
 * folder's names in sorted order; each parameterized fixture adds a row type on top of it. Some
 * tests change process-wide state, namely the working folder, a resource limit, a signal handler
 * or environment variables, and set it back within the same test.
 */
#include "../common/RowPrinter.h"
#include "base/QRLFileAndDirFuncs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <sys/resource.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

namespace fs = std::filesystem;

class DirFuncsTree : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the trailing XXXXXX in this writable buffer with a unique suffix and
        // creates the folder with owner-only access, so the template cannot be a string literal.
        char tmpl[] = "/tmp/zarnic_dirfuncs_XXXXXX";
        // A fatal failure in SetUp skips the test body.
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        m_root = tmpl;
    }
    void TearDown() override
    {
        // Both calls take an error_code so cleanup never throws; a failure leaves files behind but
        // does not fail the test.
        std::error_code ec;
        // Owner rights are added back to the root first, so remove_all can enter and empty it even
        // if a test took them away.
        fs::permissions(m_root, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(m_root, ec);
    }
    // Rel is joined with a plain slash, so even an absolute Rel ends up below m_root; the result
    // has no trailing slash unless Rel has one.
    std::string Path(const std::string &Rel) const { return m_root + "/" + Rel; }
    void Write(const std::string &Rel, const std::string &Content) const
    {
        // Parent folders are made first so deep paths such as a/b/c/t.txt need one call; the
        // temporary ofstream is flushed and closed at the end of the statement, before the code
        // under test sees the file.
        fs::create_directories(fs::path(Path(Rel)).parent_path());
        std::ofstream(Path(Rel), std::ios::binary) << Content;
    }
    std::string Read(const std::string &Rel) const
    {
        // Binary mode keeps the bytes as written; a missing file yields an empty string because
        // the failed stream supplies nothing.
        std::ifstream in(Path(Rel), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<std::string> Names(const std::string &Rel) const
    {
        std::vector<std::string> names;
        // Only direct entries are listed, hidden ones included; sorting removes directory order so
        // the result can be compared with a fixed vector, which is how tests prove that no
        // temporary file is left.
        for (const auto &e : fs::directory_iterator(Path(Rel)))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // An effective user id of 0 bypasses permission checks, so tests that need an unreadable file
    // skip themselves.
    static bool IsRoot() { return ::geteuid() == 0; }

    // Absolute path of this test's temporary folder, set in SetUp.
    std::string m_root;
};

// ---- Opening a file's contents ----

struct ContentsRow
{
    // Printed row name, used by the instantiation as the test's suffix.
    const char *Tag;
    // Below the temporary folder, or absolute; made by the test as a file, folder or pipe.
    std::string Path;
    char Kind; // 'f' file, 'd' folder, 'p' pipe, 0 made by the system
    // Whether OpenFileContents is expected to hand back a descriptor.
    bool Opens;
};

class OpenContents : public DirFuncsTree, public ::testing::WithParamInterface<ContentsRow>
{
};

// A pipe without a writer would block the opening; the pseudo files of /proc and /sys are
// regular files by their mode, yet may never end.
TEST_P(OpenContents, OpensOnlyStoredRegularFiles)
{
    const ContentsRow &r = GetParam();
    // Rows that name system paths start with '/' and are used as they are; all other rows are
    // placed below the temporary folder.
    const std::string path = r.Path[0] == '/' ? r.Path : Path(r.Path);
    // Kind 'm' matches no branch, so nothing is made and the path stays missing; a system path of
    // kind 0 that is absent on this machine skips the row.
    if (r.Kind == 'f')
        Write(r.Path, "text");
    else if (r.Kind == 'd')
        fs::create_directories(path);
    else if (r.Kind == 'p')
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    else if (r.Kind == 0 && !fs::exists(path))
        GTEST_SKIP() << path << " is missing here";
    // The size starts at -1, so a successful open only passes if the function wrote the size.
    int64_t size = -1;
    const int fd = OpenFileContents(path, &size);
    // Only success is compared; the descriptor's own value does not matter.
    EXPECT_EQ(fd >= 0, r.Opens);
    if (fd >= 0) {
        // The only opening row writes "text", four bytes.
        EXPECT_EQ(size, 4);
        char buffer[8] = {};
        // Reading up to 8 bytes returns exactly 4, which shows the descriptor starts at offset 0
        // and the read stops at end of file.
        EXPECT_EQ(::read(fd, buffer, sizeof buffer), 4) << "reads block again";
        ::close(fd);
    }
}

// One regular file opens. Six things are refused: a missing name, a folder, a pipe with no writer,
// a device, and pseudo files under /proc and /sys whose mode says regular.
INSTANTIATE_TEST_SUITE_P(
    DirFuncs, OpenContents,
    ::testing::Values(ContentsRow{"file", "a.txt", 'f', true},
                      ContentsRow{"missing", "none.txt", 'm', false},
                      ContentsRow{"folder", "sub", 'd', false},
                      ContentsRow{"pipe", "pipe", 'p', false},
                      ContentsRow{"device", "/dev/zero", 0, false},
                      ContentsRow{"proc_file", "/proc/self/status", 0, false},
                      ContentsRow{"sys_file", "/sys/kernel/uevent_seqnum", 0, false}),
    [](const auto &info) { return std::string(info.param.Tag); });

// ---- Reading a file's contents up to a bound ----

struct BoundedReadRow
{
    const char *Tag;
    char Kind;           // 'f' file, 'd' folder, 'p' pipe, 'm' nothing there
    std::string Content; // of the file
    // Expected outcome; only TContentsRead::Read leaves content in the output string.
    TContentsRead Result;
};

class ReadContents : public DirFuncsTree, public ::testing::WithParamInterface<BoundedReadRow>
{
};

// The bound is 8 bytes: a file is read whole or not at all, and nothing else is read.
TEST_P(ReadContents, ReadsARegularFileWholeUpToTheBound)
{
    const BoundedReadRow &r = GetParam();
    // Every row uses the same name, x, made by the kind given.
    const std::string path = Path("x");
    if (r.Kind == 'f')
        Write("x", r.Content);
    else if (r.Kind == 'd')
        fs::create_directories(path);
    else if (r.Kind == 'p') {
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    }
    // The output starts non-empty, so the test sees that any result other than Read clears it and
    // that Read replaces the text rather than appending.
    std::string bytes = "before";
    // With the bound of 8, files of 0, 7 and 8 bytes are read, 9 bytes gives TooLarge, and a pipe
    // must return NotAFile without waiting for a writer.
    EXPECT_EQ(ReadFileContents(path, 8, bytes), r.Result);
    EXPECT_EQ(bytes, r.Result == TContentsRead::Read ? r.Content : "");
}

INSTANTIATE_TEST_SUITE_P(
    DirFuncs, ReadContents,
    ::testing::Values(BoundedReadRow{"empty", 'f', "", TContentsRead::Read},
                      BoundedReadRow{"underTheBound", 'f', "1234567", TContentsRead::Read},
                      BoundedReadRow{"atTheBound", 'f', "12345678", TContentsRead::Read},
                      BoundedReadRow{"overTheBound", 'f', "123456789", TContentsRead::TooLarge},
                      BoundedReadRow{"missing", 'm', "", TContentsRead::Missing},
                      BoundedReadRow{"folder", 'd', "", TContentsRead::NotAFile},
                      BoundedReadRow{"pipe", 'p', "", TContentsRead::NotAFile}),
    [](const auto &info) { return std::string(info.param.Tag); });

// ---- Copying ----

struct CopyRow
{
    const char *Tag;
    std::string Target; // below the temporary folder
    bool TargetExists;  // holds "old" before the copy
    // Flag set given to CopyFileWithOptions. By the rows, 0 refuses to replace an existing target,
    // 1 replaces it but needs the folder to exist, and 2 creates missing folders.
    int32_t Flags;
    // Expected return value; the third argument is false here, so a failure must come back as
    // false and not as an exception.
    bool Result;
    std::string Content; // of the target afterwards; empty when it must not exist
};

class DirFuncsCopy : public DirFuncsTree, public ::testing::WithParamInterface<CopyRow>
{
};

TEST_P(DirFuncsCopy, CopiesByFlags)
{
    const CopyRow &r = GetParam();
    // The source is written fresh each time and checked again at the end, so no flag set may alter
    // it.
    Write("src.txt", "new content");
    if (r.TargetExists)
        Write(r.Target, "old");
    EXPECT_EQ(CopyFileWithOptions(Path("src.txt"), Path(r.Target), false, r.Flags), r.Result);
    // An empty expected content means the target file must not exist after the call, which the
    // missing_folder row relies on.
    if (r.Content.empty())
        EXPECT_FALSE(fs::exists(Path(r.Target)));
    else
        EXPECT_EQ(Read(r.Target), r.Content);
    EXPECT_EQ(Read("src.txt"), "new content");
}

// all_flags_existing first writes "old" into a/t.txt, so flag set 7 replaces a target whose folder
// already exists.
INSTANTIATE_TEST_SUITE_P(
    DirFuncs, DirFuncsCopy,
    ::testing::Values(CopyRow{"new_target", "t.txt", false, 0, true, "new content"},
                      CopyRow{"exists_no_overwrite", "t.txt", true, 0, false, "old"},
                      CopyRow{"exists_overwrite", "t.txt", true, 1, true, "new content"},
                      CopyRow{"missing_folder", "a/b/t.txt", false, 1, false, ""},
                      CopyRow{"create_folders", "a/b/c/t.txt", false, 2, true, "new content"},
                      CopyRow{"all_flags_existing", "a/t.txt", true, 7, true, "new content"}),
    [](const auto &info) { return std::string(info.param.Tag); });

TEST_F(DirFuncsTree, CopyOfMissingSourceFails)
{
    // Even with the third argument true and flag set 7, a missing source gives false, not an
    // exception, and makes no target.
    EXPECT_FALSE(CopyFileWithOptions(Path("none"), Path("t"), true, 7));
    EXPECT_FALSE(fs::exists(Path("t")));
}

// A target without a folder lies in the current folder, which needs no creating.
// The source is cut short while its copy is being written: the piece never takes the
// target's name, and no temporary file stays behind.
TEST_F(DirFuncsTree, ASourceThatShrinksDuringTheCopyLeavesTheOldTarget)
{
    // The old target sits in d, and the shrinker watches d for any other file that grows past 1
    // MiB, which can only be the copy in progress.
    Write("d/target.bin", "old");
    const std::string source = Path("big.bin");
    const int fd = ::open(source.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    // 400 << 20 is 419,430,400 bytes, that is 400 MiB.
    ASSERT_EQ(::ftruncate(fd, off_t(400) << 20), 0); // sparse: quick to make, slow to copy
    ::close(fd);
    // finished stops the shrinker once the copy returns, and cut records that the truncation
    // happened; atomics keep the two threads' reads and writes well defined.
    std::atomic<bool> finished{false}, cut{false};
    std::thread shrinker([&] {
        // The scan repeats until a cut succeeds or the copy ends; the error_code overloads keep a
        // file that vanishes mid-scan from throwing.
        while (!finished && !cut) {
            std::error_code ec;
            for (fs::directory_iterator it(Path("d"), ec), end; !ec && it != end;
                 it.increment(ec))
                if (it->path().filename() != "target.bin" && it->file_size(ec) > (1 << 20)) {
                    cut = ::truncate(source.c_str(), 1 << 20) == 0;
                    break;
                }
        }
    });
    // Flag set 7 allows replacing; the third argument false makes a failure come back as false.
    const bool result = CopyFileWithOptions(source, Path("d/target.bin"), false, 7);
    // finished is set before join so the shrinker's loop also ends when no cut happened.
    finished = true;
    shrinker.join();
    // Without the cut the test would prove nothing, so it fails outright instead of passing by
    // default.
    ASSERT_TRUE(cut) << "the copy ended before the source could be cut";
    EXPECT_FALSE(result);
    EXPECT_EQ(Read("d/target.bin"), "old");
    // d holds only the target, so whatever the copy wrote was removed.
    EXPECT_EQ(Names("d"), std::vector<std::string>{"target.bin"});
}

TEST_F(DirFuncsTree, CopyToABareNameGoesToTheCurrentFolder)
{
    Write("src.txt", "abc");
    // The working folder is saved so it can be restored; the 4096-byte buffer bounds what getcwd
    // may return.
    char saved[4096];
    ASSERT_NE(::getcwd(saved, sizeof saved), nullptr);
    // From here on, relative names resolve below the temporary folder.
    ASSERT_EQ(::chdir(m_root.c_str()), 0);
    const bool result = CopyFileWithOptions("src.txt", "bare.txt", false, 7);
    // The folder is restored before any expectation, so a failed check cannot leave later tests in
    // a folder that TearDown deletes.
    ASSERT_EQ(::chdir(saved), 0);
    EXPECT_TRUE(result);
    EXPECT_EQ(Read("bare.txt"), "abc");
}

TEST_F(DirFuncsTree, CopyOntoItselfNeverTruncates)
{
    Write("d/src.txt", "precious");
    // Four names reach the same file: the path itself, a path through .., a symbolic link and a
    // hard link; the last two lie outside d.
    fs::create_symlink(Path("d/src.txt"), Path("link.txt"));
    fs::create_hard_link(Path("d/src.txt"), Path("hard.txt"));
    for (const std::string &target :
         {Path("d/src.txt"), Path("d/../d/src.txt"), Path("link.txt"), Path("hard.txt")}) {
        SCOPED_TRACE(target);
        // Each alias is refused: the call returns false when told not to raise and throws
        // EFCreateError when told to raise.
        EXPECT_FALSE(CopyFileWithOptions(Path("d/src.txt"), target, false, 7));
        EXPECT_THROW(CopyFileWithOptions(Path("d/src.txt"), target, true, 7), EFCreateError);
        // The source keeps its eight bytes after every attempt, so no attempt emptied it.
        EXPECT_EQ(Read("d/src.txt"), "precious");
    }
    // The eight refused calls leave no temporary file in d.
    EXPECT_EQ(Names("d"), std::vector<std::string>{"src.txt"});
}

TEST_F(DirFuncsTree, CopyThroughLinkReplacesTheLinkedFile)
{
    Write("src.txt", "new");
    Write("real.txt", "old");
    fs::create_symlink(Path("real.txt"), Path("link.txt"));
    // Flag 1 replaces the existing target; through a symbolic link, the link itself stays and the
    // file it points to gets the new content.
    EXPECT_TRUE(CopyFileWithOptions(Path("src.txt"), Path("link.txt"), false, 1));
    EXPECT_TRUE(fs::is_symlink(Path("link.txt")));
    EXPECT_EQ(Read("real.txt"), "new");
}

TEST_F(DirFuncsTree, CopyKeepsModificationTimeAndLeavesNoTemporaryFile)
{
    Write("src.txt", "abc");
    // A time 50 hours back differs clearly from the moment of the copy, so a kept time cannot pass
    // by chance.
    const auto then = fs::file_time_type::clock::now() - std::chrono::hours(50);
    fs::last_write_time(Path("src.txt"), then);
    Write("out/t.txt", "old");
    // Flag set 7 replaces t.txt and carries the source's modification time over exactly.
    EXPECT_TRUE(CopyFileWithOptions(Path("src.txt"), Path("out/t.txt"), false, 7));
    EXPECT_EQ(fs::last_write_time(Path("out/t.txt")), then);
    EXPECT_EQ(Names("out"), std::vector<std::string>{"t.txt"});
    // With flag 1 the time is not carried over, so the new file's time differs.
    EXPECT_TRUE(CopyFileWithOptions(Path("src.txt"), Path("out/u.txt"), false, 1));
    EXPECT_NE(fs::last_write_time(Path("out/u.txt")), then);
}

TEST_F(DirFuncsTree, CopyKeepsTheModeOfAReplacedTarget)
{
    Write("src.sh", "#!/bin/sh\n");
    // The source gets mode 0700; the target that will be replaced gets 0600.
    fs::permissions(Path("src.sh"), fs::perms::owner_all);
    Write("new/plain.txt", "old");
    fs::permissions(Path("new/plain.txt"), fs::perms::owner_read | fs::perms::owner_write);
    // Replacing an existing target keeps the target's own mode, not the source's.
    EXPECT_TRUE(CopyFileWithOptions(Path("src.sh"), Path("new/plain.txt"), false, 1));
    // Masking with perms::all leaves only the read, write and execute bits of owner, group and
    // others.
    EXPECT_EQ(fs::status(Path("new/plain.txt")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // A new target keeps at least the source's owner execute bit.
    EXPECT_TRUE(CopyFileWithOptions(Path("src.sh"), Path("new/script.sh"), false, 0));
    EXPECT_NE(fs::status(Path("new/script.sh")).permissions() & fs::perms::owner_exec,
              fs::perms::none);
}

// A write that fails part-way (here: the file-size limit) leaves the old target as it was.
TEST_F(DirFuncsTree, FailedCopyLeavesTheTargetWhole)
{
    // 64 KiB of data, eight times the 8192-byte file-size limit set below.
    Write("big.bin", std::string(64 * 1024, 'x'));
    Write("out/t.bin", "old target");
    struct rlimit saved
    {
    };
    // The current limits are saved so only the soft limit is lowered and both can be put back.
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process; ignoring
    // the signal makes the write fail with an error instead.
    const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit drops, which an unprivileged process may lower and later raise again up
    // to the hard limit.
    small.rlim_cur = 8192;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool result = true;
    bool raised = false;
    try {
        // With the third argument true, the failed write surfaces as EWriteError.
        CopyFileWithOptions(Path("big.bin"), Path("out/t.bin"), true, 1);
    } catch (const EWriteError &e) {
        // The message must match exactly, quoted target path included.
        raised = std::string(e.what()) == "Unable to write to file \"" + Path("out/t.bin") + "\"";
    }
    // The same copy with the third argument false returns false instead.
    result = CopyFileWithOptions(Path("big.bin"), Path("out/t.bin"), false, 1);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // The limit and the handler are put back before the expectations, so later tests can write
    // normally.
    std::signal(SIGXFSZ, savedHandler);
    EXPECT_TRUE(raised);
    EXPECT_FALSE(result);
    EXPECT_EQ(Read("out/t.bin"), "old target");
    // Only t.bin remains in out: neither failed copy left partial output.
    EXPECT_EQ(Names("out"), std::vector<std::string>{"t.bin"});
}

TEST_F(DirFuncsTree, UnreadableSourceFailsAfterRetries)
{
    if (IsRoot())
        GTEST_SKIP() << "running as root: every file is readable";
    Write("locked.txt", "x");
    // perms::none clears every permission bit, so a non-root user cannot open the source for
    // reading.
    fs::permissions(Path("locked.txt"), fs::perms::none);
    // The elapsed time is measured because the copy retries before it gives up, taking at least 30
    // ms in all.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(CopyFileWithOptions(Path("locked.txt"), Path("t.txt"), false, 0));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
    // With the third argument true, the open failure raises EFOpenError naming the source.
    try {
        CopyFileWithOptions(Path("locked.txt"), Path("t.txt"), true, 0);
        ADD_FAILURE() << "no error raised";
    } catch (const EFOpenError &e) {
        EXPECT_EQ(std::string(e.what()), "Unable to open file \"" + Path("locked.txt") + "\"");
    }
    // Neither call leaves a target behind.
    EXPECT_FALSE(fs::exists(Path("t.txt")));
}

// ---- Comparing ----

TEST_F(DirFuncsTree, ComparesFolderTreesByMode)
{
    // The target lacks sub/y.txt at first, so every mode tried reports false.
    Write("s/x.txt", "same");
    Write("s/sub/y.txt", "abcd");
    Write("t/x.txt", "same");
    for (int32_t mode : {0, 1, 2, 5})
        EXPECT_FALSE(CompareFolderTrees(Path("s"), Path("t"), mode)) << mode;
    // Now both trees hold a four-byte sub/y.txt, but with different bytes.
    Write("t/sub/y.txt", "wxyz");
    // Modes 0, 1 and 5 accept the equal-size files and mode 2 rejects them; a trailing slash on
    // either root makes no difference.
    EXPECT_TRUE(CompareFolderTrees(Path("s"), Path("t/"), 0));
    EXPECT_TRUE(CompareFolderTrees(Path("s/"), Path("t"), 1));
    EXPECT_FALSE(CompareFolderTrees(Path("s"), Path("t"), 2));
    EXPECT_TRUE(CompareFolderTrees(Path("s"), Path("t"), 5));
    // A six-byte file against a four-byte one fails mode 1.
    Write("t/sub/y.txt", "longer");
    EXPECT_FALSE(CompareFolderTrees(Path("s"), Path("t"), 1));
    // Identical bytes satisfy mode 2 again.
    Write("t/sub/y.txt", "abcd");
    EXPECT_TRUE(CompareFolderTrees(Path("s"), Path("t"), 2));
    // An empty folder missing in the target and a hidden folder are no difference.
    fs::create_directories(Path("s/empty"));
    Write("s/.hidden/z.txt", "z");
    EXPECT_TRUE(CompareFolderTrees(Path("s"), Path("t"), 2));
    // A source folder that does not exist compares as true in mode 2.
    EXPECT_TRUE(CompareFolderTrees(Path("missing"), Path("t"), 2));
}

TEST_F(DirFuncsTree, SameContentTestsSizeFirst)
{
    Write("a", "12345");
    Write("b", "12345");
    Write("c", "12346");
    Write("d", "123");
    EXPECT_TRUE(FilesHaveSameContent(Path("a"), Path("b")));
    // Same length, one byte apart.
    EXPECT_FALSE(FilesHaveSameContent(Path("a"), Path("c")));
    // Lengths 5 and 3 differ, so the result is false.
    EXPECT_FALSE(FilesHaveSameContent(Path("a"), Path("d")));
    // One missing file gives false, while two missing files raise EFOpenError.
    EXPECT_FALSE(FilesHaveSameContent(Path("a"), Path("none")));
    EXPECT_THROW(FilesHaveSameContent(Path("none1"), Path("none2")), EFOpenError);
}

TEST_F(DirFuncsTree, FindsAllFilesByMaskAndFolderAttributes)
{
    Write("a.txt", "");
    Write("b.doc", "");
    Write(".h.txt", "");
    Write("s/c.txt", "");
    Write(".hid/d.txt", "");
    // loop points back at the root; since no expected path runs through it, the search neither
    // follows nor lists that link.
    fs::create_directory_symlink(m_root, Path("loop"));
    // Strips the root and its slash from each result and sorts, so search order does not matter.
    auto rel = [this](TStrArray Files) {
        for (std::string &f : Files)
            f = f.substr(m_root.size() + 1);
        std::sort(Files.begin(), Files.end());
        return Files;
    };
    // An empty mask with faDirectory finds every file in visible folders, recursively, including
    // the hidden file .h.txt but nothing inside the hidden folder .hid.
    EXPECT_EQ(rel(FindAllFilesToArray(m_root, "", true, faDirectory)),
              (TStrArray{".h.txt", "a.txt", "b.doc", "s/c.txt"}));
    // Adding faHidden also enters .hid, and the mask *.txt drops b.doc.
    EXPECT_EQ(rel(FindAllFilesToArray(m_root, "*.txt", true, faDirectory | faHidden)),
              (TStrArray{".h.txt", ".hid/d.txt", "a.txt", "s/c.txt"}));
    // Masks are split at ';'; without recursion s/c.txt is not found, which leaves only b.doc.
    EXPECT_EQ(rel(FindAllFilesToArray(m_root, "*.doc;c.*", false, faDirectory)),
              (TStrArray{"b.doc"}));
}

// ---- Subfolders, statistics and counts ----

TEST_F(DirFuncsTree, SubfolderListingSkipsHiddenFolders)
{
    // A folder whose only subfolder is hidden counts as having none.
    fs::create_directories(Path("only_hidden/.h"));
    EXPECT_FALSE(FolderHasSubfolders(Path("only_hidden")));
    fs::create_directories(Path("tree/a/inner"));
    fs::create_directories(Path("tree/b"));
    fs::create_directories(Path("tree/.c"));
    Write("tree/file", "");
    EXPECT_TRUE(FolderHasSubfolders(Path("tree")));
    EXPECT_TRUE(FolderHasSubfolders(Path("tree/")));
    // Only a and b are listed: .c is hidden and file is no folder; sorting by name fixes the
    // order.
    TDirInfoRecArr infos = ListSubfolderInfos(Path("tree"));
    std::sort(infos.begin(), infos.end(),
              [](const TDirInfoRec &x, const TDirInfoRec &y) { return x.Name < y.Name; });
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_EQ(infos[0].Name, "a");
    // Path is the full path, built from the root without a doubled slash.
    EXPECT_EQ(infos[0].Path, Path("tree/a"));
    // a holds inner; b holds nothing.
    EXPECT_TRUE(infos[0].HasSubfolders);
    EXPECT_EQ(infos[1].Name, "b");
    EXPECT_FALSE(infos[1].HasSubfolders);
    // A missing folder gives an empty list and false, not an error.
    EXPECT_TRUE(ListSubfolderInfos(Path("missing")).empty());
    EXPECT_FALSE(FolderHasSubfolders(Path("missing")));
}

TEST_F(DirFuncsTree, FolderStatisticsCountTheWholeTree)
{
    // Sizes 10 and 20 lie directly in f, and 5 in f/s.
    Write("f/a", std::string(10, 'a'));
    Write("f/b", std::string(20, 'b'));
    Write("f/s/c", std::string(5, 'c'));
    int64_t filesAll, filesDirect, foldersAll, foldersDirect, sizeAll, sizeDirect;
    int32_t depth;
    // Direct counts cover f alone, All counts the whole tree: 3 files of 35 bytes in all; 2 files
    // of 30 bytes and one folder directly; depth 1 for the single level s.
    ASSERT_TRUE(GetFolderStatistics(Path("f"), filesAll, filesDirect, foldersAll, foldersDirect,
                                    sizeAll, sizeDirect, depth, false));
    EXPECT_EQ(filesAll, 3);
    EXPECT_EQ(filesDirect, 2);
    EXPECT_EQ(foldersAll, 1);
    EXPECT_EQ(foldersDirect, 1);
    EXPECT_EQ(sizeAll, 35);
    EXPECT_EQ(sizeDirect, 30);
    EXPECT_EQ(depth, 1);

    fs::create_directories(Path("f/s/t"));
    // f/.h adds a hidden 100-byte file, counted only when the last argument is true.
    Write("f/.h", std::string(100, 'h'));
    // A link back to the top counts as a folder and is never entered.
    fs::create_directory_symlink(Path("f"), Path("f/s/up"));
    ASSERT_TRUE(GetFolderStatistics(Path("f"), filesAll, filesDirect, foldersAll, foldersDirect,
                                    sizeAll, sizeDirect, depth, false));
    // The folders are s, s/t and the link s/up, three in all; s/t raises the depth to 2; the
    // hidden file stays out, so the size stays 35.
    EXPECT_EQ(foldersAll, 3);
    EXPECT_EQ(depth, 2);
    EXPECT_EQ(sizeAll, 35);
    ASSERT_TRUE(GetFolderStatistics(Path("f"), filesAll, filesDirect, foldersAll, foldersDirect,
                                    sizeAll, sizeDirect, depth, true));
    // With hidden files included: 4 files and 35 + 100 = 135 bytes.
    EXPECT_EQ(filesAll, 4);
    EXPECT_EQ(sizeAll, 135);

    int64_t files, folders, size;
    // With these arguments the results equal the direct counts above: a and b, 30 bytes, the one
    // folder s and depth 1.
    ASSERT_TRUE(CollectFolderStatistics(Path("f"), files, folders, size, depth, false, false));
    EXPECT_EQ(files, 2);
    EXPECT_EQ(folders, 1);
    EXPECT_EQ(size, 30);
    EXPECT_EQ(depth, 1);

    // For a missing folder the call returns false, and the outputs, nonzero before, must add up to
    // 0.
    EXPECT_FALSE(GetFolderStatistics(Path("missing"), filesAll, filesDirect, foldersAll,
                                     foldersDirect, sizeAll, sizeDirect, depth, true));
    EXPECT_EQ(filesAll + filesDirect + foldersAll + foldersDirect + sizeAll + sizeDirect + depth,
              0);
}

TEST_F(DirFuncsTree, CountsEntriesByKind)
{
    Write("a", "");
    Write(".b", "");
    Write("s/c", "");
    Write("s/t/d", "");
    fs::create_directories(Path(".hs"));
    Write(".hs/e", "");
    ::mkfifo(Path("pipe").c_str(), 0600);
    fs::create_symlink(Path("nowhere"), Path("dangling"));
    EXPECT_EQ(CountFolderEntries(m_root, true, false, true, false), 3);
    EXPECT_EQ(CountFolderEntries(m_root, true, false, true, true), 5);
    // A trailing slash on the root is accepted.
    EXPECT_EQ(CountFolderEntries(m_root + "/", false, true, true, false), 2);
    EXPECT_EQ(CountFolderEntries(m_root, true, true, false, false), 2);
    // A missing folder counts 0 instead of failing.
    EXPECT_EQ(CountFolderEntries(Path("missing"), true, true, true, true), 0);
}

TEST(DirFuncs, SpecialFolders)
{
    // Index 1 is compared with HOME only where HOME names an existing folder; indexes 2, 3 and -1
    // give empty strings.
    const char *home = std::getenv("HOME");
    if (home != nullptr && fs::is_directory(home)) {
        EXPECT_EQ(GetSpecialFolderPath(1), home);
    }
    EXPECT_EQ(GetSpecialFolderPath(2), "");
    EXPECT_EQ(GetSpecialFolderPath(3), "");
    EXPECT_EQ(GetSpecialFolderPath(-1), "");
    // FolderOperationUnsupported is expected to be false for the root folder.
    EXPECT_FALSE(FolderOperationUnsupported("/", true));
}

TEST_F(DirFuncsTree, DesktopFolderComesFromTheUserFolderList)
{
    // Both variables are saved as copies, since a pointer returned by getenv may not stay valid
    // after setenv.
    const char *oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome != nullptr ? oldHome : "";
    const char *oldConfig = std::getenv("XDG_CONFIG_HOME");
    const std::string savedConfig = oldConfig != nullptr ? oldConfig : "";
    ::setenv("HOME", m_root.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", Path("cfg").c_str(), 1);
    // user-dirs.dirs in the configured folder names the desktop relative to $HOME, and its comment
    // line is skipped.
    Write("cfg/user-dirs.dirs", "# comment\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    EXPECT_EQ(GetSpecialFolderPath(0), ""); // not created
    fs::create_directories(Path("Schreibtisch"));
    // Once the folder exists its full path is returned, with $HOME replaced by the temporary
    // folder.
    EXPECT_EQ(GetSpecialFolderPath(0), Path("Schreibtisch"));
    // Index 1 follows the changed HOME.
    EXPECT_EQ(GetSpecialFolderPath(1), m_root);
    ::setenv("HOME", savedHome.c_str(), 1);
    // An XDG_CONFIG_HOME that was unset before is unset again rather than set to an empty value.
    if (oldConfig != nullptr)
        ::setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

} // namespace
} // namespace zarnic
