/*
 * Tests the recursive file finder against a real temporary tree and checks the byte-based binary
 * test it uses. The FinderTree fixture builds a fresh tree for each test and removes it
 * afterwards. Each test sets filters, flags, handlers or sort keys on a finder, calls Find, and
 * compares FoundFiles, FoundFolders, the record lists and the totals. Results are first turned
 * into paths relative to the tree root, and sorted when the walk order does not matter. Find adds
 * to earlier results, so tests that search twice call ClearResults between the searches.
 */
#include "base/QRLFileFinderObjects.h"

#include "../common/RowPrinter.h"
#include "base/QRLFileAndDirFuncs.h"
#include "base/QRLFileFilterObjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

namespace fs = std::filesystem;

// A tree with text and binary files, hidden entries, links (one back to the top, one to
// itself, one to nothing, one to a file) and a named pipe.
class FinderTree : public ::testing::Test
{
protected:
    // mkdtemp fills in the X characters of tmpl in place and creates the folder, so tmpl then
    // holds the real path. If it fails, ASSERT ends SetUp and no file is written.
    void SetUp() override
    {
        char tmpl[] = "/tmp/zarnic_finder_XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        m_root = tmpl;
        // The CR, LF, tab and form feed bytes must still count as text: the text_only row and the
        // byte test both expect a.txt to pass.
        Write("a.txt", "plain text\r\n\tindented\f");
        Write("b.doc", "doc text");
        // The explicit length keeps the leading NUL byte, which a plain C-string constructor would
        // stop at; binary_only expects this file.
        Write("data.bin", std::string("\x00\x01\x02zz", 5));
        // The length is given so the embedded NULs are written; the byte test still classes this
        // file as text.
        Write("utf16.txt", std::string("\xFF\xFEh\0i\0\n\0", 8));
        Write("archive.tar.gz", "gz");
        Write("noext", "x");
        Write(".hidden.txt", "hidden");
        Write(".hdir/x.txt", "in hidden folder");
        Write("sub/c.TXT", "upper");
        // The explicit length of 10 keeps the trailing NUL bytes; binary_only expects d.png.
        Write("sub/d.png", std::string("\x89PNG\r\n\x1A\n\0\0", 10));
        Write("sub/report-2020.txt", "r");
        Write("sub/deep/e.txt", "e");
        // A folder link back to the root: the walk lists it as a folder but must not descend into
        // it, or the walk would never end.
        fs::create_directory_symlink(m_root, Path("loop"));
        // A link to itself cannot be resolved, and it appears in no expected list.
        fs::create_symlink(Path("self"), Path("self"));
        // The target does not exist, so although the name ends in .txt the extension_list row
        // leaves it out.
        fs::create_symlink(Path("nowhere"), Path("dangling.txt"));
        // A link to a regular file is listed as a file of its own, as the everything row shows.
        fs::create_symlink(Path("a.txt"), Path("link_to_a.txt"));
        // A named pipe with a .txt name: the byte test throws EFOpenError on it, and no search
        // result contains it.
        ASSERT_EQ(::mkfifo(Path("pipe.txt").c_str(), 0600), 0);
    }
    void TearDown() override
    {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of TearDown. remove_all
        // deletes the links themselves, not their targets, so the loop link is not followed.
        fs::remove_all(m_root, ec);
    }
    // Plain concatenation with no normalising, so results can be compared as text with the
    // finder's output.
    std::string Path(const std::string &Rel) const { return m_root + "/" + Rel; }
    void Write(const std::string &Rel, const std::string &Content) const
    {
        // Parent folders are created first so nested names such as sub/deep/e.txt can be written
        // directly. Binary mode writes the bytes unchanged.
        fs::create_directories(fs::path(Path(Rel)).parent_path());
        std::ofstream(Path(Rel), std::ios::binary) << Content;
    }
    // Paths relative to the tree, in the order given.
    TStrArray Rel(const TStrArray &Paths) const
    {
        // Only the prefix root plus slash is stripped, and anything else is kept as it is. With
        // root /tmp/r, "/tmp/r/sub/c.TXT" becomes "sub/c.TXT" and "/tmp/r/" becomes "", while
        // "/tmp/r" with no slash stays unchanged.
        TStrArray out;
        for (const std::string &p : Paths)
            out.push_back(p.compare(0, m_root.size() + 1, m_root + "/") == 0
                              ? p.substr(m_root.size() + 1)
                              : p);
        return out;
    }
    TStrArray Sorted(TStrArray Paths) const
    {
        // Paths arrives as a copy, so the caller's array keeps its order. Sorting makes the
        // comparison independent of the walk order.
        Paths = Rel(Paths);
        std::sort(Paths.begin(), Paths.end());
        return Paths;
    }

    // Stored without a trailing slash; Path and Rel both add the slash themselves.
    std::string m_root;
};

// One search case. Extensions goes to the first list of SetExtensionLists, and Expected holds the
// sorted relative paths.
struct SearchRow
{
    const char *Tag;
    std::string Extensions; // current list text
    std::string NameFilter;
    bool NameIsRegex;
    bool TextOnly;
    bool BinaryOnly;
    bool Hidden;
    TStrArray Expected;
};

// Combines the tree fixture with a row parameter, so each row gets its own fresh tree.
class FinderSearches : public FinderTree, public ::testing::WithParamInterface<SearchRow>
{
};

TEST_P(FinderSearches, FindsWhatPassesTheFilters)
{
    const SearchRow &r = GetParam();
    // The second argument turns on descent into subfolders; every row searches the whole tree.
    TFileFinderObj finder(m_root, true);
    finder.ExtensionFilter->SetExtensionLists(r.Extensions, "", "");
    // The name filter takes the row's text and regex flag; the two later flags stay false for
    // every row.
    finder.NameFilter->SetFilterText(r.NameFilter, r.NameIsRegex, false, false);
    finder.AddOnlyTextFiles = r.TextOnly;
    finder.AddOnlyBinaryFiles = r.BinaryOnly;
    finder.AddHiddenFiles = r.Hidden;
    ASSERT_TRUE(finder.Find());
    EXPECT_EQ(Sorted(finder.FoundFiles), r.Expected);
}

// Hidden entries, the pipe, the self link, the dangling link and the loop folder never appear;
// link_to_a.txt always does. "txt" also matches c.TXT, and "gz" matches only the last extension. A
// leading "-" turns the list into one of excluded extensions, which keeps noext. Slash-separated
// regexes and "?" are tested against the name without its extension: "^b$" matches b.doc, and "?"
// matches a, c and e. Asking for text only and binary only together finds nothing.
INSTANTIATE_TEST_SUITE_P(
    Finder, FinderSearches,
    ::testing::Values(
        SearchRow{"everything",
                  "",
                  "",
                  false,
                  false,
                  false,
                  false,
                  {"a.txt", "archive.tar.gz", "b.doc", "data.bin", "link_to_a.txt", "noext",
                   "sub/c.TXT", "sub/d.png", "sub/deep/e.txt", "sub/report-2020.txt", "utf16.txt"}},
        SearchRow{"extension_list",
                  "txt",
                  "",
                  false,
                  false,
                  false,
                  false,
                  {"a.txt", "link_to_a.txt", "sub/c.TXT", "sub/deep/e.txt", "sub/report-2020.txt",
                   "utf16.txt"}},
        SearchRow{"extension_list_hidden",
                  "txt",
                  "",
                  false,
                  false,
                  false,
                  true,
                  {".hdir/x.txt", ".hidden.txt", "a.txt", "link_to_a.txt", "sub/c.TXT",
                   "sub/deep/e.txt", "sub/report-2020.txt", "utf16.txt"}},
        SearchRow{"last_extension_only", "gz", "", false, false, false, false, {"archive.tar.gz"}},
        SearchRow{"blacklist",
                  "-txt,png,bin",
                  "",
                  false,
                  false,
                  false,
                  false,
                  {"archive.tar.gz", "b.doc", "noext"}},
        SearchRow{"pattern", "D*;P?G", "", false, false, false, false, {"b.doc", "sub/d.png"}},
        SearchRow{"plain_name", "", "report", false, false, false, false, {"sub/report-2020.txt"}},
        SearchRow{"wildcard_name",
                  "txt",
                  "?",
                  false,
                  false,
                  false,
                  false,
                  {"a.txt", "sub/c.TXT", "sub/deep/e.txt"}},
        SearchRow{"regex_name",
                  "",
                  "\\d{4}$/^b$",
                  true,
                  false,
                  false,
                  false,
                  {"b.doc", "sub/report-2020.txt"}},
        SearchRow{"text_only",
                  "",
                  "",
                  false,
                  true,
                  false,
                  false,
                  {"a.txt", "archive.tar.gz", "b.doc", "link_to_a.txt", "noext", "sub/c.TXT",
                   "sub/deep/e.txt", "sub/report-2020.txt", "utf16.txt"}},
        SearchRow{"binary_only", "", "", false, false, true, false, {"data.bin", "sub/d.png"}},
        SearchRow{"text_and_binary", "", "", false, true, true, false, {}}),
    [](const auto &info) { return std::string(info.param.Tag); });

TEST_F(FinderTree, MissingStartFolderChangesNothing)
{
    // A start folder that does not exist must make Find return false. Results already present must
    // stay untouched and no folder event may fire.
    TFileFinderObj finder(Path("missing"), true);
    finder.FoundFiles.push_back("kept");
    int events = 0;
    // The generic variadic lambda accepts whatever arguments the event passes.
    finder.OnSearchFolder = [&](auto &&...) { ++events; };
    EXPECT_FALSE(finder.Find());
    EXPECT_EQ(finder.FoundFiles, TStrArray{"kept"});
    EXPECT_EQ(events, 0);
    // A start folder that names a file also makes Find fail.
    finder.StartFolder = Path("a.txt");
    EXPECT_FALSE(finder.Find());
}

TEST_F(FinderTree, CountsSeenAndFoundEntriesAndNeverEntersLinks)
{
    // The start folder has a trailing slash, so the root is reported as root plus slash, which Rel
    // turns into "".
    TFileFinderObj finder(m_root + "/", true);
    finder.AddFolders = true;
    int64_t lastFoldersSeen = -1, lastFoldersFound = -1, lastFilesSeen = -1;
    TStrArray searched;
    finder.OnSearchFolder = [&](TFileFinderObj &, const std::string &Folder, auto...) {
        searched.push_back(Folder);
    };
    // Each call carries running counters, so the values from the last call are the final totals.
    finder.OnEntryExamined = [&](TFileFinderObj &, const std::string &, const std::string &,
                                 int64_t, int64_t FilesSeen, int64_t FoldersFound,
                                 int64_t FoldersSeen) {
        lastFilesSeen = FilesSeen;
        lastFoldersFound = FoldersFound;
        lastFoldersSeen = FoldersSeen;
    };
    ASSERT_TRUE(finder.Find());
    // Hidden .hdir is neither searched nor counted, and the loop link is not entered, so only
    // three folders are searched.
    EXPECT_EQ(Sorted(searched), (TStrArray{"", "sub/", "sub/deep/"}));
    // The link back to the top is listed as a folder but not entered.
    EXPECT_EQ(Sorted(finder.FoundFolders), (TStrArray{"loop", "sub", "sub/deep"}));
    // Three folders seen: loop, sub and sub/deep. Eleven files match the everything row.
    EXPECT_EQ(lastFoldersSeen, 3);
    EXPECT_EQ(lastFoldersFound, 3);
    EXPECT_EQ(lastFilesSeen, 11);
    EXPECT_EQ(finder.FoundFiles.size(), 11u);
    ASSERT_EQ(finder.FoundFolderRecs.size(), 3u);
    // The first folder record is a direct child of the start folder. Its Folder field is the start
    // folder with a trailing slash, and its Size is 0.
    EXPECT_EQ(finder.FoundFolderRecs[0].Size, 0);
    EXPECT_EQ(finder.FoundFolderRecs[0].Folder, m_root + "/");
}

TEST_F(FinderTree, DirectSubfoldersWithoutDescending)
{
    // With descent off, only the direct subfolders of the root are listed.
    TFileFinderObj finder(m_root, false);
    finder.AddFolders = true;
    finder.AddFiles = false;
    ASSERT_TRUE(finder.Find());
    EXPECT_EQ(Sorted(finder.FoundFolders), (TStrArray{"loop", "sub"}));
    EXPECT_TRUE(finder.FoundFiles.empty());
    finder.AddHiddenFiles = true;
    // Find adds to earlier results, so the second search must start from cleared results to
    // compare exactly.
    finder.ClearResults();
    ASSERT_TRUE(finder.Find());
    EXPECT_EQ(Sorted(finder.FoundFolders), (TStrArray{".hdir", "loop", "sub"}));
}

TEST_F(FinderTree, RecordsTotalsAndEvents)
{
    // Starting in sub with "txt" finds c.TXT (5 bytes), report-2020.txt (1) and deep/e.txt (1).
    TFileFinderObj finder(Path("sub"), true);
    finder.ExtensionFilter->SetExtensionLists("txt", "", "");
    int64_t lastTotal = -1;
    std::string lastName;
    finder.OnItemFoundDetails = [&](TFileFinderObj &, const std::string &, int64_t, double,
                                    int64_t TotalSize, auto...) { lastTotal = TotalSize; };
    finder.OnItemFoundSearchRec = [&](TFileFinderObj &, const std::string &,
                                      const TFinderSearchRec &Rec,
                                      auto...) { lastName = Rec.Name; };
    ASSERT_TRUE(finder.Find());
    EXPECT_EQ(finder.TotalSize, 7); // "upper", "r", "e"
    EXPECT_EQ(lastTotal, 7);
    EXPECT_FALSE(lastName.empty());
    ASSERT_EQ(finder.FoundFileRecs.size(), 3u);
    for (const TAdvandedFileRec &rec : finder.FoundFileRecs) {
        // Name holds the file name without its extension: "/tmp/r/sub/" plus "c" plus ".TXT" gives
        // the Path back.
        EXPECT_EQ(rec.Folder + rec.Name + rec.Path.substr(rec.Path.rfind('.')), rec.Path);
        // A modification time of today, as a local date-time value.
        const double now = 25569.0 + std::chrono::duration<double>(
                                         std::chrono::system_clock::now().time_since_epoch())
                                             .count() /
                                         86400.0;
        // Date is measured in days with a fraction, so a tolerance of 1.0 allows up to one day of
        // difference from the clock reading above.
        EXPECT_NEAR(rec.Date, now, 1.0);
    }
    // Found files can be narrowed by size as the file list does.
    TFileSizeFilterObj sizes(2, -1);
    // With these bounds only c.TXT's five bytes pass; the two one-byte files fail.
    int64_t passing = 0;
    for (const TAdvandedFileRec &rec : finder.FoundFileRecs)
        passing += sizes.IsSizeAllowed(rec.Size) ? 1 : 0;
    EXPECT_EQ(passing, 1);
}

// A search that no handler watches reads the status of its files alongside the walk: it lists
// the same files, in the same order, with the same sizes and dates as a watched one.
TEST_F(FinderTree, UnwatchedSearchListsWhatAWatchedOneLists)
{
    // More folders than the walk holds open at once, files of many sizes and dates.
    for (int f = 0; f < 90; ++f)
        for (int i = 0; i < 20; ++i) {
            // 90 folders of 20 files make 1800 files. Size f+i runs from 0 to 108 bytes, and the
            // age f*24+i hours differs for each file.
            const std::string rel =
                "many/f" + std::to_string(f) + "/n" + std::to_string(i) + ".txt";
            Write(rel, std::string(size_t(f + i), 'x'));
            fs::last_write_time(Path(rel),
                                fs::file_time_type::clock::now() - std::chrono::hours(f * 24 + i));
        }
    // An empty OnItemFound handler is enough to make the search count as watched.
    auto search = [&](bool Watched) {
        // The finder is returned through a unique_ptr so both searches can be compared after the
        // lambda returns.
        auto finder = std::make_unique<TFileFinderObj>(m_root, true);
        finder->AddHiddenFiles = true;
        if (Watched)
            finder->OnItemFound = [](auto &&...) {};
        EXPECT_TRUE(finder->Find());
        return finder;
    };
    const auto watched = search(true);
    const auto unwatched = search(false);
    // The tree's own files and hidden files are found as well, so the count is above 1800.
    EXPECT_GT(watched->FoundFiles.size(), 1800u);
    // The arrays are compared unsorted, so both searches must also find files in the same order.
    EXPECT_EQ(unwatched->FoundFiles, watched->FoundFiles);
    EXPECT_EQ(unwatched->TotalSize, watched->TotalSize);
    ASSERT_EQ(unwatched->FoundFileRecs.size(), watched->FoundFileRecs.size());
    for (size_t i = 0; i < watched->FoundFileRecs.size(); ++i) {
        const TAdvandedFileRec &a = unwatched->FoundFileRecs[i];
        const TAdvandedFileRec &b = watched->FoundFileRecs[i];
        SCOPED_TRACE(b.Path);
        EXPECT_EQ(a.Path, b.Path);
        EXPECT_EQ(a.Folder, b.Folder);
        EXPECT_EQ(a.Name, b.Name);
        EXPECT_EQ(a.Size, b.Size);
        EXPECT_EQ(a.Date, b.Date);
    }
}

// Files removed between the folder read and their status are left out, watched or not.
TEST_F(FinderTree, FilesThatVanishDuringTheSearchArePassedOver)
{
    // Each pass writes the files again, because the previous pass deleted the v files.
    for (const bool watched : {false, true}) {
        SCOPED_TRACE(watched ? "watched" : "unwatched");
        TStrArray kept;
        for (int i = 0; i < 40; ++i) {
            Write("gone/v" + std::to_string(i) + ".txt", "v");
            Write("gone/k" + std::to_string(i) + ".txt", "kk");
            kept.push_back("gone/k" + std::to_string(i) + ".txt");
        }
        std::sort(kept.begin(), kept.end());
        TFileFinderObj finder(Path("gone"), true);
        finder.AddOnlyTextFiles = true;
        // The binary test deletes each v file at the moment it is tested and then reports text, so
        // the file is gone before its status is read.
        finder.IsBinaryFileTest = [](const std::string &File) {
            if (File.find("/v") != std::string::npos)
                ::unlink(File.c_str());
            return false;
        };
        if (watched)
            finder.OnItemFound = [](auto &&...) {};
        ASSERT_TRUE(finder.Find());
        EXPECT_EQ(Sorted(finder.FoundFiles), kept);
        // Only the forty two-byte k files remain, which gives 80 bytes in total.
        EXPECT_EQ(finder.TotalSize, 80);
        ASSERT_EQ(finder.FoundFileRecs.size(), finder.FoundFiles.size());
        for (size_t i = 0; i < finder.FoundFiles.size(); ++i)
            EXPECT_EQ(finder.FoundFileRecs[i].Path, finder.FoundFiles[i]);
    }
}

TEST_F(FinderTree, UnreadableFilesArePassedOver)
{
    TFileFinderObj finder(m_root, true);
    finder.AddOnlyTextFiles = true;
    // A test that cannot read one file: the search goes on past it.
    finder.IsBinaryFileTest = [](const std::string &FileName) {
        // A throw from the test skips only that file; the search goes on and still reaches
        // sub/deep/e.txt.
        if (FileName.find("b.doc") != std::string::npos)
            throw std::runtime_error("cannot read");
        // Every other file gets the library byte test with a limit of 10000.
        return IsBinaryFileByBytes(FileName, 10000);
    };
    ASSERT_TRUE(finder.Find());
    const TStrArray found = Sorted(finder.FoundFiles);
    EXPECT_EQ(std::count(found.begin(), found.end(), "b.doc"), 0);
    EXPECT_EQ(std::count(found.begin(), found.end(), "sub/deep/e.txt"), 1);
    // The pipe, the dangling link and the link to itself were never opened.
    EXPECT_EQ(std::count(found.begin(), found.end(), "pipe.txt"), 0);
}

TEST_F(FinderTree, NewFindersTakeTheInstalledBinaryTest)
{
    // The installed test is taken over when a finder is constructed. Resetting it afterwards
    // leaves everythingBinary with the always-binary test and gives byBytes the byte test.
    SetDefaultBinaryFileTest([](const std::string &) { return true; });
    TFileFinderObj everythingBinary(Path("sub"), true);
    SetDefaultBinaryFileTest(nullptr);
    everythingBinary.AddOnlyBinaryFiles = true;
    ASSERT_TRUE(everythingBinary.Find());
    // All four files under sub count as binary: c.TXT, d.png, report-2020.txt and deep/e.txt.
    EXPECT_EQ(everythingBinary.FoundFiles.size(), 4u);
    TFileFinderObj byBytes(Path("sub"), true);
    byBytes.AddOnlyBinaryFiles = true;
    ASSERT_TRUE(byBytes.Find());
    EXPECT_EQ(Rel(byBytes.FoundFiles), TStrArray{"sub/d.png"});
}

TEST_F(FinderTree, FileWithoutReadPermissionIsPassedOver)
{
    // For root, read permission is not enforced, so the test is skipped. TearDown can still delete
    // the file, because deleting depends on the folder's permissions.
    if (::geteuid() == 0)
        GTEST_SKIP() << "running as root: a file without read permission is still readable";
    ::chmod(Path("a.txt").c_str(), 0);
    TFileFinderObj finder(m_root, true);
    finder.AddOnlyTextFiles = true;
    ASSERT_TRUE(finder.Find());
    const TStrArray found = Sorted(finder.FoundFiles);
    EXPECT_EQ(std::count(found.begin(), found.end(), "a.txt"), 0);
    EXPECT_EQ(std::count(found.begin(), found.end(), "sub/deep/e.txt"), 1);
}

TEST_F(FinderTree, CancelInTheFirstFolderEventAddsNothing)
{
    TFileFinderObj finder(m_root, true);
    // Cancelling in the first folder event still lets Find return true, with nothing added.
    finder.OnSearchFolder = [](TFileFinderObj &Sender, auto...) { Sender.CancelSearch = true; };
    EXPECT_TRUE(finder.Find());
    EXPECT_TRUE(finder.FoundFiles.empty());
    // A cancel after the first find ends the search there.
    finder.OnSearchFolder = nullptr;
    // FoundFiles is empty after the first search, so cancelling on the first item leaves exactly
    // one file without any clearing.
    finder.OnItemFound = [](TFileFinderObj &Sender, auto...) { Sender.CancelSearch = true; };
    EXPECT_TRUE(finder.Find());
    EXPECT_EQ(finder.FoundFiles.size(), 1u);
}

TEST_F(FinderTree, HandlerErrorsLeaveTheSearchWithTheResultsSoFar)
{
    TFileFinderObj finder(m_root, true);
    // Sorting is turned on so the test also covers an exception that leaves the search before
    // results would be sorted.
    finder.SetSortByName(true);
    int calls = 0;
    finder.OnItemFound = [&](auto &&...) {
        if (++calls == 2)
            throw std::runtime_error("stop");
    };
    // The handler's exception comes out of Find. The item reported to the throwing call is already
    // in FoundFiles, so two files remain.
    EXPECT_THROW(finder.Find(), std::runtime_error);
    EXPECT_EQ(finder.FoundFiles.size(), 2u);
    // The object stays usable.
    finder.OnItemFound = nullptr;
    finder.ClearResults();
    EXPECT_TRUE(finder.Find());
    EXPECT_EQ(finder.FoundFiles.size(), 11u);
}

TEST_F(FinderTree, FolderIsExaminedAfterItsSubtree)
{
    TFileFinderObj finder(Path("sub"), true);
    TStrArray examined;
    finder.OnEntryExamined = [&](TFileFinderObj &, const std::string &, const std::string &Entry,
                                 auto...) { examined.push_back(Entry); };
    ASSERT_TRUE(finder.Find());
    // The folder entry is examined only after the entries inside it, so e.txt comes first.
    const auto deep = std::find(examined.begin(), examined.end(), Path("sub/deep"));
    const auto e = std::find(examined.begin(), examined.end(), Path("sub/deep/e.txt"));
    ASSERT_NE(deep, examined.end());
    ASSERT_NE(e, examined.end());
    EXPECT_LT(e, deep);
}

// Adds a small tree s with sizes 4, 1, 3 and 2 bytes. The files are 3, 1, 4 and 2 hours old, so
// every sort key gives a different order.
class FinderSort : public FinderTree
{
protected:
    void SetUp() override
    {
        FinderTree::SetUp();
        Write("s/B/a.txt", "1234");
        Write("s/a/z.txt", "1");
        Write("s/a/b.txt", "123");
        Write("s/a/b.doc", "12");
        const auto now = fs::file_time_type::clock::now();
        fs::last_write_time(Path("s/B/a.txt"), now - std::chrono::hours(3));
        fs::last_write_time(Path("s/a/z.txt"), now - std::chrono::hours(1));
        fs::last_write_time(Path("s/a/b.txt"), now - std::chrono::hours(4));
        fs::last_write_time(Path("s/a/b.doc"), now - std::chrono::hours(2));
    }
    // Key points to one of the sort setters, which is called with true. The leading "s/" is cut
    // from each relative path.
    TStrArray Search(bool Group, bool Ascending, void (TFileFinderObj::*Key)(bool))
    {
        TFileFinderObj finder(Path("s"), true);
        finder.SortGroupByFolder = Group;
        finder.SortAscending = Ascending;
        (finder.*Key)(true);
        EXPECT_TRUE(finder.Find());
        TStrArray out = Rel(finder.FoundFiles);
        for (std::string &p : out)
            p = p.substr(2);
        return out;
    }
};

TEST_F(FinderSort, ByNameGroupedByFolderUpperCased)
{
    // Names compare upper-cased and without extension. When grouped, folder a sorts before B, and
    // the two b files compare equal.
    TStrArray r = Search(true, true, &TFileFinderObj::SetSortByName);
    ASSERT_EQ(r.size(), 4u);
    // b.doc and b.txt compare equal: either order.
    EXPECT_EQ(r[0].substr(0, 4), "a/b.");
    EXPECT_EQ(r[1].substr(0, 4), "a/b.");
    EXPECT_EQ(r[2], "a/z.txt");
    EXPECT_EQ(r[3], "B/a.txt");
    // Without grouping, B/a.txt sorts first by its name a, and z.txt sorts last.
    r = Search(false, true, &TFileFinderObj::SetSortByName);
    EXPECT_EQ(r[0], "B/a.txt");
    EXPECT_EQ(r[3], "a/z.txt");
    // In descending order B/a.txt comes first, then z.txt, then the two equal b files in either
    // order.
    r = Search(true, false, &TFileFinderObj::SetSortByName);
    EXPECT_EQ(r, (TStrArray{"B/a.txt", "a/z.txt", r[2], r[3]}));
}

TEST_F(FinderSort, BySizeAndDate)
{
    // Ascending size: 1, 2, 3, 4 bytes.
    EXPECT_EQ(Search(false, true, &TFileFinderObj::SetSortBySize),
              (TStrArray{"a/z.txt", "a/b.doc", "a/b.txt", "B/a.txt"}));
    // Descending date, newest first: 1, 2, 3 and 4 hours old.
    EXPECT_EQ(Search(false, false, &TFileFinderObj::SetSortByDate),
              (TStrArray{"a/z.txt", "a/b.doc", "B/a.txt", "a/b.txt"}));
    // Grouped by folder, ascending date: folder a oldest to newest, then folder B.
    EXPECT_EQ(Search(true, true, &TFileFinderObj::SetSortByDate),
              (TStrArray{"a/b.txt", "a/b.doc", "a/z.txt", "B/a.txt"}));
}

TEST_F(FinderSort, KeysAndRecordsDecideWhetherToSort)
{
    TFileFinderObj finder(Path("s"), true);
    // The sort keys exclude each other: setting size clears name. Setting date to false leaves
    // size on; only SetSortBySize(false) turns it off.
    finder.SetSortByName(true);
    finder.SetSortBySize(true);
    EXPECT_FALSE(finder.SortByName());
    EXPECT_TRUE(finder.SortBySize());
    finder.SetSortByDate(false);
    EXPECT_TRUE(finder.SortBySize());
    finder.SetSortBySize(false);
    EXPECT_FALSE(finder.SortBySize());

    finder.SetSortBySize(true);
    // With records off the finder does not sort, so its order equals that of a finder that has no
    // sort key.
    finder.StoreRecords = false;
    ASSERT_TRUE(finder.Find());
    TFileFinderObj unsorted(Path("s"), true);
    ASSERT_TRUE(unsorted.Find());
    EXPECT_EQ(finder.FoundFiles, unsorted.FoundFiles);

    // Two searches without clearing give one sorted union.
    TFileFinderObj both(Path("s/a"), true);
    both.SortGroupByFolder = false;
    both.SetSortBySize(true);
    ASSERT_TRUE(both.Find());
    both.StartFolder = Path("s/B");
    ASSERT_TRUE(both.Find());
    // A second Find without clearing adds to the first, and the union is sorted again by size: 1,
    // 2, 3, then 4 bytes. Together they make 10 bytes.
    EXPECT_EQ(Rel(both.FoundFiles),
              (TStrArray{"s/a/z.txt", "s/a/b.doc", "s/a/b.txt", "s/B/a.txt"}));
    EXPECT_EQ(both.TotalSize, 10);
    both.ClearResults();
    EXPECT_TRUE(both.FoundFiles.empty());
    EXPECT_EQ(both.TotalSize, 0);
}

TEST(Finder, FoundFilesInFolderWithExt)
{
    TFileFinderObj finder;
    finder.FoundFiles = {"/data/a.txt", "/data/A.TXT", "/data/sub/x.txt", "/other/y.txt",
                         "/data/b.txt.bak"};
    // The folder is matched as a prefix, so subfolders count. The extension must match case
    // exactly and be the last one: A.TXT and b.txt.bak are left out.
    EXPECT_EQ(finder.GetFoundFilesInFolderWithExt("/data/", "txt"),
              (TStrArray{"/data/a.txt", "/data/sub/x.txt"}));
    // An empty folder argument gives an empty result.
    EXPECT_TRUE(finder.GetFoundFilesInFolderWithExt("", "txt").empty());
}

TEST(Finder, CategoryOnlyRestrictionIsNotConsulted)
{
    TFileFinderObj finder;
    // Naming a file type leaves AllowAllExtensions set, yet AllowAll() reports false.
    finder.ExtensionFilter->SetFilterFileType("image");
    EXPECT_TRUE(finder.ExtensionFilter->AllowAllExtensions);
    EXPECT_FALSE(finder.ExtensionFilter->AllowAll());
}

TEST_F(FinderTree, ByteTestFollowsTheControlCharacterRules)
{
    EXPECT_FALSE(IsBinaryFileByBytes(Path("a.txt"), 10000));
    EXPECT_TRUE(IsBinaryFileByBytes(Path("data.bin"), 10000));
    // UTF-16 text with its byte-order mark and NUL bytes still counts as text, and so does an
    // empty file.
    EXPECT_FALSE(IsBinaryFileByBytes(Path("utf16.txt"), 10000));
    Write("empty", "");
    EXPECT_FALSE(IsBinaryFileByBytes(Path("empty"), 10000));
    // A control byte in the last 10 bytes of a cut text is not tested; beyond the limit never.
    std::string text(20000, 'a');
    text[9995] = '\x01';
    Write("late", text);
    EXPECT_FALSE(IsBinaryFileByBytes(Path("late"), 10000));
    // With a limit of 0 the whole file is read, so the control byte at 9995 is found.
    EXPECT_TRUE(IsBinaryFileByBytes(Path("late"), 0));
    // Position 9985 lies outside the untested last 10 bytes of the 10000-byte cut, so it is
    // detected.
    text[9985] = '\x02';
    Write("late", text);
    EXPECT_TRUE(IsBinaryFileByBytes(Path("late"), 10000));
    // A missing file and a pipe both raise EFOpenError rather than returning a result.
    EXPECT_THROW(IsBinaryFileByBytes(Path("missing"), 10000), EFOpenError);
    EXPECT_THROW(IsBinaryFileByBytes(Path("pipe.txt"), 10000), EFOpenError);
}

} // namespace
} // namespace zarnic
