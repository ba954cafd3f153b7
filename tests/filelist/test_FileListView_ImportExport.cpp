/*
 * Tests reading and writing path lists with TFileListView in a temporary folder holding three
 * files and an empty folder. Lists made by newList call DisableThreads. Most tests write a list in
 * one format, import it into a fresh list and compare the FileName order. They cover plain lists,
 * tables and HTML, lists that name other lists, m3u and emp playlists with audio records, long
 * inputs, a progress window that is cancelled, and an export that must keep the old file when it
 * cannot write.
 */
#include "FileListTestSupport.h"

#include "docs/QRLDocCSV.h"
#include "filelist/QRLProgressDialogs.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

namespace zarnic {
namespace {

namespace fs = std::filesystem;

// Creates missing parent folders, then writes the bytes in binary mode so line endings stay as
// given.
void writeFile(const std::string &APath, const std::string &ABytes)
{
    fs::create_directories(fs::path(APath).parent_path());
    std::ofstream(APath, std::ios::binary) << ABytes;
}

// Reads the whole file as bytes; an unreadable file gives an empty string.
std::string readFile(const std::string &APath)
{
    std::ifstream in(APath, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Gives the FileName of each entry in entry order, regardless of any filter.
TStrArray paths(const TFileListView &AList)
{
    TStrArray result;
    for (const TFileListViewItem &item : AList.Items)
        result.push_back(item.FileName);
    return result;
}

class ListFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        root = m_dir.path().toStdString();
        // The names include a space and a non-ASCII character in a subfolder, so paths must pass
        // through each format unchanged.
        for (const char *name : {"a.txt", "b c.mp3", "sub/ü x.txt"}) {
            files.push_back(root + "/" + name);
            writeFile(files.back(), "text");
        }
        fs::create_directories(root + "/folder");
    }

    std::unique_ptr<TFileListView> newList()
    {
        auto list = std::make_unique<TFileListView>(clipboard);
        list->DisableThreads();
        return list;
    }

    QTemporaryDir m_dir;
    RecordingClipboard clipboard;
    std::string root;
    TStrArray files;
};

TEST_F(ListFiles, ExportWritesOnePathPerLineInEntryOrder)
{
    auto list = newList();
    for (const std::string &file : files)
        AddTestEntry(*list, file);
    // A filter showing only entry 2 does not change the export: all entries are written, each
    // followed by CRLF. An empty list still succeeds and writes an empty file.
    list->FilterOn = true;
    list->FilteredRows = {2};
    const std::string target = root + "/out.filelist";
    ASSERT_TRUE(list->ExportFileList(target));
    EXPECT_EQ(readFile(target), files[0] + "\r\n" + files[1] + "\r\n" + files[2] + "\r\n");
    auto empty = newList();
    ASSERT_TRUE(empty->ExportFileList(target));
    EXPECT_EQ(readFile(target), "");
}

TEST_F(ListFiles, EveryFormatImportsTheListItWasMadeFrom)
{
    auto source = newList();
    for (const std::string &file : files)
        AddTestEntry(*source, file);
    // After a header row, each row holds the file name, the path and the path padded with spaces.
    // The last row names a missing file and a text that only contains a path, so import keeps just
    // the three files.
    TStrArray2D rows{{"Name", "Path"}};
    for (const std::string &file : files)
        rows.push_back({fs::path(file).filename().string(), file, "  " + file + " "});
    rows.push_back({"see " + files[0], root + "/missing.txt"});
    TDocCSV table;
    table.AddRows(rows);
    std::string html = "<html><body><table>";
    for (const std::string &file : files)
        html += "<tr><td>" + file + "</td><td>x</td></tr>";
    html += "<tr><td>" + root + "/folder</td></tr></table></body></html>";
    // Characters written as references in the page.
    const std::string amp = root + "/R&D ä.txt";
    writeFile(amp, "x");
    // The decimal and hex references both decode to amp, which is listed once after the table
    // files; the folder cell adds nothing.
    const std::string htmlEncoded = "<p>" + root + "/R&amp;D &#228;.txt</p><p>" + root +
                                    "/R&amp;D &#xE4;.txt</p>";

    const struct
    {
        const char *name;
        int32_t format;
    } cases[] = {{"list.filelist", -1}, {"list.TXT", -1}, {"list.Csv", 0}, {"list.xlsx", 2},
                 {"list.ods", 3},       {"list.dif", 4},  {"list.html", -2}};
    // For -1 the list is written by ExportFileList, for -2 the HTML text is written directly, and
    // any other number goes to SaveToFileAs; the extensions mix letter case.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = root + "/" + c.name;
        if (c.format == -1)
            ASSERT_TRUE(source->ExportFileList(file));
        else if (c.format == -2)
            writeFile(file, html + htmlEncoded);
        else
            ASSERT_TRUE(table.SaveToFileAs(file, c.format));
        auto target = newList();
        // Tables name each file twice, once with spaces around it.
        target->AllowDublicates = false;
        EXPECT_TRUE(target->ImportFileList(file, false, true));
        TStrArray expected = files;
        if (c.format == -2)
            expected.push_back(amp);
        EXPECT_EQ(paths(*target), expected);
    }
}

TEST_F(ListFiles, AMissingFileEndsASequenceOfImports)
{
    const std::string list1 = root + "/one.filelist";
    writeFile(list1, files[0] + "\n" + root + "/folder\n");
    auto list = newList();
    // A missing first list makes the whole call fail, and nothing is added, not even from the
    // existing second list; an empty set of lists also returns false.
    EXPECT_FALSE(list->ImportFileLists({root + "/none.filelist", list1}, false, true));
    EXPECT_EQ(list->ItemCount(), 0);
    EXPECT_TRUE(list->ImportFileLists({list1}, false, true));
    EXPECT_EQ(paths(*list), TStrArray{files[0]}) << "a folder line adds nothing";
    EXPECT_FALSE(list->ImportFileLists({}, false, true));

    // A list naming itself and another list that names it back: each is read once.
    const std::string list2 = root + "/two.filelist";
    const std::string list3 = root + "/three.filelist";
    writeFile(list2, list2 + "\n" + list3 + "\n" + files[1] + "\n");
    writeFile(list3, list2 + "\n" + files[2] + "\n");
    auto nested = newList();
    // With AddFiles on, the list files named inside are added as entries as well as read.
    nested->AddFiles = true;
    EXPECT_TRUE(nested->ImportFileList(list2, false, true));
    const TStrArray added = paths(*nested);
    // What each list names is added once; two is named by itself and by three.
    for (const std::string &path : {list3, files[1], files[2]})
        EXPECT_EQ(std::count(added.begin(), added.end(), path), 1) << path;
    EXPECT_EQ(std::count(added.begin(), added.end(), list2), 2);
}

TEST_F(ListFiles, NestedListsAreImportedOncePerRun)
{
    // Each of 16 lists names a file of its own and then the next list ten times: read again
    // each time it is named, the last list would be read 10^15 times.
    constexpr int kLists = 16;
    const auto listName = [this](int AIndex) {
        return root + "/nest/L" + std::to_string(AIndex) + ".filelist";
    };
    for (int i = 0; i < kLists; ++i) {
        const std::string own = root + "/nest/own" + std::to_string(i) + ".txt";
        writeFile(own, "x");
        std::string text = own + "\n";
        for (int k = 0; i + 1 < kLists && k < 10; ++k)
            text += listName(i + 1) + "\n";
        writeFile(listName(i), text);
    }
    auto list = newList();
    ASSERT_TRUE(list->ImportFileList(listName(0), false, true));
    const TStrArray added = paths(*list);
    // Each of the 16 own files appears once, and each of L1 to L15 is added ten times: 16 + 10 *
    // 15 = 166 entries.
    ASSERT_EQ(added.size(), size_t(kLists + 10 * (kLists - 1)));
    for (int i = 0; i < kLists; ++i) {
        const std::string own = root + "/nest/own" + std::to_string(i) + ".txt";
        EXPECT_EQ(std::count(added.begin(), added.end(), own), 1) << own;
        if (i > 0) {
            EXPECT_EQ(std::count(added.begin(), added.end(), listName(i)), 10) << i;
        }
    }

    // A new run reads the lists again.
    list->AddPath(listName(kLists - 1), true);
    const TStrArray again = paths(*list);
    EXPECT_EQ(std::count(again.begin(), again.end(),
                         root + "/nest/own" + std::to_string(kLists - 1) + ".txt"),
              2);
}

TEST_F(ListFiles, PlaylistsResolveEntriesAndSkipComments)
{
    const std::string m3u = root + "/lists/play.m3u8";
    writeFile(root + "/lists/Music/Song.mp3", "x");
    writeFile(root + "/lists/#odd.mp3", "x");
    // Names a file on another machine, never the local one of the same path.
    const std::string otherHost =
        "file://otherhost" +
        QUrl::toPercentEncoding(QString::fromStdString(files[0]), "/").toStdString();
    // The playlist mixes a relative path, comment and EXT lines, a local file URL, a web stream, a
    // URL with another host, a root URL, a blank line, a plain path and two lines starting with
    // "#".
    writeFile(m3u, "#EXTM3U\n"
                   "#EXTINF:215,Rovu - Song\n"
                   "Music/Song.mp3\n"
                   "# a comment naming " + files[0] + "\n"
                   "#EXTVLCOPT:start-time=5\n"
                   "#EXTINF:-1,Radio\n"
                   "file://" + QUrl::toPercentEncoding(QString::fromStdString(files[2]), "/")
                                   .toStdString() + "\n"
                   "http://example.invalid/stream.mp3\n" +
                   otherHost + "\n"
                   "file:///\n"
                   "  \n" +
                   files[1] + "\n"
                   "#odd.mp3\n"
                   "#missing.mp3\n");
    auto list = newList();
    ASSERT_TRUE(list->ImportFileList(m3u, false, true));
    // Kept: Song.mp3 resolved against the playlist's folder, the decoded local URL, the plain path
    // and #odd.mp3, which exists; everything else, including #missing.mp3, adds nothing.
    EXPECT_EQ(paths(*list), (TStrArray{root + "/lists/Music/Song.mp3", files[2], files[1],
                                       root + "/lists/#odd.mp3"}))
        << "a line starting with \"#\" that names an existing file is a path";

    auto direct = newList();
    // Direct adding fills audio records from EXTINF: "215,Artist - Title" splits at " - " and
    // gives Duration 215, while the radio entry's -1 gives Duration -1 and an empty artist.
    ASSERT_TRUE(direct->ImportFileList(m3u, true, true));
    ASSERT_EQ(direct->ItemCount(), 4);
    EXPECT_EQ(direct->Items[3].FileName, root + "/lists/#odd.mp3");
    const auto audio = [&direct](int32_t AEntry) {
        return direct->AudioInfos[direct->Items[AEntry].AudioInfoIndex];
    };
    EXPECT_EQ(audio(0).Artist, "Rovu");
    EXPECT_EQ(audio(0).Title, "Song");
    EXPECT_DOUBLE_EQ(audio(0).Duration, 215.0);
    EXPECT_EQ(audio(1).Artist, "") << "reset after the entry; no \" - \" keeps it";
    EXPECT_DOUBLE_EQ(audio(1).Duration, -1.0);
    // Entry 1 is files[2], so its extension is stored as TXT in upper case.
    EXPECT_EQ(direct->Items[1].FileExt, "TXT");

    const std::string emp = root + "/lists/play.emp";
    // Fields are bar-separated and the eighth is the path; a relative path is resolved against the
    // playlist's folder and extra fields are ignored. A line of seven fields is skipped, 1:02:03
    // gives 3600 + 120 + 3 = 3723 seconds, and a missing absolute path is still added.
    writeFile(emp, "Artist|Title|1:02:03|Album|7|1999|Rock|Music/Song.mp3|extra\n"
                   "a|b|c|d|e|f|g\n"
                   "||5|||||/does/not/exist.mp3\n");
    auto fromEmp = newList();
    ASSERT_TRUE(fromEmp->ImportFileList(emp, true, true));
    ASSERT_EQ(fromEmp->ItemCount(), 2) << "a line of seven fields is skipped";
    EXPECT_EQ(fromEmp->Items[0].FileName, root + "/lists/Music/Song.mp3");
    const TFileListViewAudioInfo &first = fromEmp->AudioInfos[fromEmp->Items[0].AudioInfoIndex];
    EXPECT_DOUBLE_EQ(first.Duration, 3723.0);
    EXPECT_EQ(first.Genre, "Rock");
    EXPECT_EQ(fromEmp->Items[1].FileName, "/does/not/exist.mp3");
}

// One case of the parameterized playlist test. Text builds the file from the lists folder,
// DirectAdd is passed to ImportFileList, Entries is the expected entry count and Tag names the
// instance.
struct LongPlaylistCase
{
    const char *Tag;
    const char *Name;
    // The playlist's text for the list's folder.
    std::function<std::string(const std::string &AFolder)> Text;
    bool DirectAdd;
    size_t Entries;
    // The last entry's path (below the folder unless absolute), and its audio record's artist.
    const char *LastPath;
    const char *LastArtist;
};

class LongPlaylists : public ListFiles, public ::testing::WithParamInterface<LongPlaylistCase>
{
};

// Concatenates ALine(0) through ALine(ACount - 1).
std::string repeated(int ACount, const std::function<std::string(int)> &ALine)
{
    std::string text;
    for (int i = 0; i < ACount; ++i)
        text += ALine(i);
    return text;
}

TEST_P(LongPlaylists, AreImportedWhole)
{
    const LongPlaylistCase &c = GetParam();
    writeFile(root + "/lists/" + c.Name, c.Text(root + "/lists"));
    // Only t0, t1 and t2 exist on disk.
    for (int i = 0; i < 3; ++i)
        writeFile(root + "/lists/t" + std::to_string(i) + ".mp3", "x");
    auto list = newList();
    ASSERT_TRUE(list->ImportFileList(root + "/lists/" + c.Name, c.DirectAdd, true));
    ASSERT_EQ(list->ItemCount(), static_cast<int32_t>(c.Entries));
    if (c.Entries == 0)
        return;
    const TFileListViewItem &last = list->Items.back();
    const std::string lastPath = c.LastPath;
    // A relative LastPath is joined to the lists folder.
    EXPECT_EQ(last.FileName, lastPath[0] == '/' ? lastPath : root + "/lists/" + lastPath);
    if (c.DirectAdd) {
        EXPECT_EQ(list->AudioInfos[last.AudioInfoIndex].Artist, c.LastArtist);
    }
}

INSTANTIATE_TEST_SUITE_P(
    ListFiles, LongPlaylists,
    ::testing::Values(
        LongPlaylistCase{"m3u_direct", "long.m3u",
                         [](const std::string &) {
                             return repeated(20000, [](int AIndex) {
                                 return "#EXTINF:5,A" + std::to_string(AIndex) + " - T\n" +
                                        "d/t" + std::to_string(AIndex) + ".mp3\n";
                             });
                         },
                         true, 20000, "d/t19999.mp3", "A19999"},
        LongPlaylistCase{"emp", "long.emp",
                         [](const std::string &AFolder) {
                             // Lines cycle through t0 to t2, so the last line, index 19999, names
                             // t(19999 % 3) = t1.mp3; all 20000 lines are kept.
                             return repeated(20000, [&AFolder](int AIndex) {
                                 return "A|T|1:00|Al|1|2000|G|" + AFolder + "/t" +
                                        std::to_string(AIndex % 3) + ".mp3\n";
                             });
                         },
                         false, 20000, "t1.mp3", ""},
        LongPlaylistCase{"emp_direct", "long.emp",
                         [](const std::string &) {
                             return repeated(20000, [](int AIndex) {
                                 // Ten fields per line; the two trailing ones are ignored and the
                                 // artist carries the line index.
                                 return "A" + std::to_string(AIndex) + "|T|1:00|Al|1|2000|G|/m/t" +
                                        std::to_string(AIndex) + ".mp3|x|y\n";
                             });
                         },
                         true, 20000, "/m/t19999.mp3", "A19999"},
        // One line of bars holds millions of empty fields; only the first eight count.
        LongPlaylistCase{"emp_bar_line_direct", "bars.emp",
                         [](const std::string &AFolder) {
                             return std::string(3'000'000, '|') + "\nA|T|1:00|Al|1|2000|G|" +
                                    AFolder + "/t0.mp3\n";
                         },
                         true, 1, "t0.mp3", "A"}),
    [](const ::testing::TestParamInfo<LongPlaylistCase> &AInfo) { return AInfo.param.Tag; });

TEST_F(ListFiles, ALongImportGoesThroughTheAddingPath)
{
    std::string text;
    // The 100000 lines cycle through the three files; with duplicates off only the first three are
    // kept, and CountDuplicates counts the 99997 that were turned away.
    for (int i = 0; i < 100000; ++i)
        text += files[i % 3] + "\n";
    const std::string big = root + "/big.filelist";
    writeFile(big, text);
    auto list = newList();
    list->AllowDublicates = false;
    ASSERT_TRUE(list->ImportFileList(big, false, true));
    EXPECT_EQ(paths(*list), files);
    EXPECT_EQ(list->CountDuplicates, 100000 - 3);
}

TEST_F(ListFiles, ALongImportShowsProgressAndStopsOnCancel)
{
    std::string text;
    for (int i = 0; i < 5000; ++i) {
        const std::string file = root + "/many/" + std::to_string(i) + ".txt";
        writeFile(file, "");
        text += file + "\n";
    }
    const std::string big = root + "/many.filelist";
    writeFile(big, text);
    TFileListView list(clipboard);
    // This list is made without DisableThreads, and a threshold of 1000 lines brings up the
    // progress window. OnCanAdd finds it and cancels when AExpected reaches 1999, so 2000 entries
    // remain, the import still returns true and the window is gone afterwards.
    list.ImportProgressThreshold = 1000;
    TFileSearchProgressObj *window = nullptr;
    list.OnCanAdd = [&](QObject *, const std::string &, int32_t AExpected, bool, bool &) {
        window = list.findChild<TFileSearchProgressObj *>();
        if (window && AExpected == 1999)
            window->CancelClick();
    };
    ASSERT_TRUE(list.ImportFileList(big, false, true));
    ASSERT_NE(window, nullptr) << "the progress window is up while the paths are added";
    EXPECT_EQ(list.ItemCount(), 2000);
    EXPECT_EQ(list.model()->rowCount(), 2000);
    EXPECT_EQ(list.findChild<TFileSearchProgressObj *>(), nullptr) << "closed at the end";
}

// Run as an unprivileged user: the superuser may write into a read-only folder.
int exportWithoutPrivileges(TFileListView &AList, const std::string &AFile)
{
    // The export runs in a forked child so the change of ids leaves the test process untouched.
    // The exit code reports 0 on success, 1 on failure with ExportError set, 2 on failure without
    // it, and 3 if switching to id 65534 fails; the parent maps a child that did not exit normally
    // to -1.
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(3);
        const bool ok = AList.ExportFileList(AFile);
        _exit(ok ? 0 : (AList.ExportError.empty() ? 2 : 1));
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(ListFiles, AFailedExportKeepsTheOldFile)
{
    const std::string folder = root + "/locked";
    const std::string target = folder + "/old.filelist";
    writeFile(target, "old list\r\n");
    // root gets every permission bit so the unprivileged child can reach the folder, while the
    // folder itself loses every write bit.
    fs::permissions(root, fs::perms::all, fs::perm_options::add);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec |
                                fs::perms::others_read | fs::perms::others_exec |
                                fs::perms::group_read | fs::perms::group_exec);
    auto list = newList();
    AddTestEntry(*list, files[0]);
    EXPECT_EQ(exportWithoutPrivileges(*list, target), 1) << "fails and says why";
    EXPECT_EQ(readFile(target), "old list\r\n");
    // A target in a missing folder fails in this process as well and leaves a message in
    // ExportError.
    EXPECT_FALSE(list->ExportFileList(root + "/no/such/folder/x.filelist"));
    EXPECT_FALSE(list->ExportError.empty());
    // Gives the owner full rights again so the temporary folder can be removed.
    fs::permissions(folder, fs::perms::owner_all);
}

} // namespace
} // namespace zarnic
