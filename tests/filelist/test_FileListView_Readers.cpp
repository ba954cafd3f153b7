#include "FileListTestSupport.h"
#include "HeldReads.h"

#include "../common/WaitUntil.h"
#include "fileinfo/QRLTextInfo.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPixmap>
#include <QTemporaryDir>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

#include <sys/stat.h>

namespace zarnic {
namespace {

namespace fs = std::filesystem;
using testing::HeldReads;
using testing::ThreadAlive;
using testing::ThreadWaitsOnFutex;
using testing::WaitWithoutEvents;
using testing::WaitUntil;

// The reader fixtures of the information classes, beside this folder's own.
const std::string kFixtures = [] {
    const std::string own = ZARNIC_FIXTURES_DIR;
    return own.substr(0, own.rfind('/')) + "/fileinfo";
}();

void writeFile(const fs::path &APath, const std::string &AContent)
{
    std::ofstream(APath, std::ios::binary) << AContent;
}

// What a command line tool prints before its first blank: the digest of md5sum and friends.
std::string toolDigest(const std::string &ATool, const std::string &APath)
{
    const std::string command = ATool + " '" + APath + "'";
    std::unique_ptr<FILE, int (*)(FILE *)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return {};
    char buffer[256] = {};
    if (!fgets(buffer, sizeof buffer, pipe.get()))
        return {};
    std::string digest(buffer);
    digest = digest.substr(0, digest.find(' '));
    for (char &ch : digest)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return digest;
}

std::string cell(const TFileListView &AList, int32_t AIndex, TFileListViewColumnType AKind)
{
    return ColumnCellText(AList, AIndex, AKind);
}

class FileListReaders : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = fs::path(dir.path().toStdString());
    }
    std::string make(const std::string &AName, const std::string &AContent)
    {
        writeFile(root / AName, AContent);
        return (root / AName).string();
    }
    static void showCheckSums(TFileListView &AList)
    {
        AList.SetVisibleColumnTypes({flvColName, flvColCheckSumMD5, flvColCheckSumSHA2_256});
        AList.SetReadOutCheckSums(true);
    }
    static bool allRead(const TFileListView &AList)
    {
        return AList.NoReaderRunning();
    }

    QTemporaryDir dir;
    fs::path root;
    RecordingClipboard clipboard;
};

// The same files give the same values read at once and read by the threads.
TEST_F(FileListReaders, ThreadsAndSynchronousReadingGiveTheSameRecords)
{
    const TStrArray files = {kFixtures + "/audio/tone.flac", kFixtures + "/audio/cbr.mp3",
                             kFixtures + "/image/photo.jpg", kFixtures + "/image/rgb.bmp",
                             kFixtures + "/videos/clip.mkv", kFixtures + "/notes.odt",
                             kFixtures + "/classic.pdf"};
    auto read = [&](TFileListView &AList, bool AThreads) {
        AList.UseThreads = AThreads;
        AList.SetReadOutAudioInfo(true);
        AList.SetReadOutImageInfo(true);
        AList.SetReadOutVideoInfo(true);
        AList.SetReadOutDocumentInfo(true);
        AList.SetReadOutTextInfo(true);
        AList.AddPathList(files, true);
        ASSERT_TRUE(WaitUntil([&] { return AList.NoReaderRunning(); }));
    };
    TFileListView sync(clipboard);
    TFileListView threaded(clipboard);
    read(sync, false);
    read(threaded, true);
    ASSERT_EQ(sync.ItemCount(), static_cast<int32_t>(files.size()));
    ASSERT_EQ(threaded.ItemCount(), sync.ItemCount());
    const TFileListViewColumnType kinds[] = {
        flvColAudioArtist, flvColAudioTitle, flvColAudioDuration, flvColAudioSampleRate,
        flvColImageWidth,  flvColImageHeight, flvColImageColorDepth, flvColVideoWidth,
        flvColVideoDuration, flvColDocumentTitle, flvColDocumentPageCount, flvColTextLineCount};
    for (int32_t i = 0; i < sync.ItemCount(); ++i)
        for (TFileListViewColumnType kind : kinds) {
            SCOPED_TRACE(sync.Items[i].Name + " kind " + std::to_string(kind));
            EXPECT_EQ(cell(threaded, i, kind), cell(sync, i, kind));
        }
    // Values the fixtures are known to hold.
    EXPECT_EQ(cell(sync, 0, flvColAudioArtist), "Zarnic Band");
    EXPECT_EQ(cell(sync, 0, flvColAudioTitle), "Test Tone");
    EXPECT_EQ(cell(sync, 0, flvColAudioSampleRate), "22050 Hz");
    EXPECT_EQ(cell(sync, 2, flvColImageWidth), "64");
    EXPECT_EQ(cell(sync, 3, flvColImageHeight), "17");
    EXPECT_TRUE(sync.AudioInfos[0].IsRead);
    EXPECT_TRUE(threaded.ImageInfos[threaded.Items[3].ImageInfoIndex].IsRead);
}

TEST_F(FileListReaders, CheckSumsEqualTheCoreutilsTools)
{
    TStrArray files = {make("empty.bin", ""), make("small.txt", "123456789"),
                       make("medium.bin", std::string(200000, '\x5a'))};
    std::string pattern;
    for (int i = 0; i < 70000; ++i)
        pattern += static_cast<char>(i * 7 + i / 256);
    files.push_back(make("mixed.bin", pattern));
    for (bool threads : {true, false}) {
        SCOPED_TRACE(threads ? "threads" : "at once");
        TFileListView list(clipboard);
        list.UseThreads = threads;
        showCheckSums(list);
        list.AddPathList(files, true);
        ASSERT_TRUE(WaitUntil([&] { return list.NoReaderRunning(); }));
        ASSERT_EQ(list.ItemCount(), 4);
        for (int32_t i = 0; i < list.ItemCount(); ++i) {
            SCOPED_TRACE(list.Items[i].Name);
            EXPECT_EQ(cell(list, i, flvColCheckSumMD5), toolDigest("md5sum", files[i]));
            EXPECT_EQ(cell(list, i, flvColCheckSumSHA2_256), toolDigest("sha256sum", files[i]));
            EXPECT_EQ(cell(list, i, flvColCheckSumSHA1), ""); // not shown, so not computed
        }
    }
}

TEST_F(FileListReaders, ColumnAddedLaterComputesOnlyItsChecksum)
{
    const std::string file = make("a.txt", "abc");
    TFileListView list(clipboard);
    list.SetVisibleColumnTypes({flvColName, flvColCheckSumMD5});
    list.SetReadOutCheckSums(true);
    list.AddPath(file, true);
    ASSERT_TRUE(WaitUntil([&] { return list.NoReaderRunning(); }));
    ASSERT_EQ(cell(list, 0, flvColCheckSumMD5), "900150983CD24FB0D6963F7D28E17F72");
    // A value no hash gives: if MD5 were computed again, it would be replaced.
    list.CheckSumInfos[list.Items[0].CheckSumInfoIndex][0] = "KEPT";
    list.SetVisibleColumnTypes({flvColName, flvColCheckSumMD5, flvColCheckSumSHA1});
    ASSERT_TRUE(WaitUntil([&] {
        return list.NoReaderRunning() && cell(list, 0, flvColCheckSumSHA1) != " ";
    }));
    EXPECT_EQ(cell(list, 0, flvColCheckSumMD5), "KEPT");
    EXPECT_EQ(cell(list, 0, flvColCheckSumSHA1), "A9993E364706816ABA3E25717850C26C9CD0D89D");
}

// A file that went away is marked read with empty values; no kind reads it again and again.
TEST_F(FileListReaders, VanishedFileIsReadOnceWithEmptyValues)
{
    const std::string gone = make("gone.mp3", "ID3");
    const std::string text = make("gone.txt", "text");
    TFileListView list(clipboard);
    int32_t done = 0;
    list.OnReadingOutDone = [&](QObject *) { ++done; };
    list.SetVisibleColumnTypes({flvColName, flvColCheckSumMD5, flvColAudioTitle,
                                flvColTextLineCount});
    list.SetReadOutCheckSums(true);
    list.SetReadOutAudioInfo(true);
    list.SetReadOutTextInfo(true);
    list.AddPathList({gone, text}, false);
    fs::remove(gone);
    fs::remove(text);
    list.AddingDone();
    ASSERT_TRUE(WaitUntil([&] { return list.NoReaderRunning(); }));
    const int32_t doneAfterRead = done;
    // Another start of every kind finds nothing to do and starts no reader.
    list.StartReadOutCheckSums(true);
    list.StartReadOutAudioInfo(true);
    list.StartReadOutTextInfo(true);
    EXPECT_TRUE(list.NoReaderRunning());
    EXPECT_EQ(done, doneAfterRead + 3);
    EXPECT_TRUE(list.AudioInfos[list.Items[0].AudioInfoIndex].IsRead);
    EXPECT_EQ(list.AudioInfos[list.Items[0].AudioInfoIndex].Title, "");
    EXPECT_TRUE(list.TextInfos[list.Items[1].TextInfoIndex].IsRead);
    EXPECT_EQ(cell(list, 0, flvColCheckSumMD5), "");
}

TEST_F(FileListReaders, PlaceholderGuessesArtistAndTitleFromTheName)
{
    const struct
    {
        const char *file;
        const char *artist;
        const char *title;
    } cases[] = {
        {"/m/Rovu - Song.mp3", "Rovu", "Song"},
        {"/m/07 - Song.mp3", "", "07 - Song"},
        {"/m/A - B - C.x.mp3", "A", "B - C"},
        {"/m/Song.mp3", "", "Song"},
        {"/m/ - Song.mp3", "", "Song"},
    };
    TFileListView list(clipboard);
    list.SetReadOutAudioInfo(true);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const int32_t index = list.ReadAudioInfoRecord(c.file, -1);
        const TFileListViewAudioInfo &record = list.AudioInfos[index];
        EXPECT_FALSE(record.IsRead);
        EXPECT_EQ(record.Artist, c.artist);
        EXPECT_EQ(record.Title, c.title);
        EXPECT_EQ(record.FileName, c.file);
    }
}

TEST_F(FileListReaders, SingleFileGivesOneBatchAndOneEnd)
{
    const std::string file = make("one.txt", "one\ntwo\n");
    TFileListView list(clipboard);
    list.SetReadOutTextInfo(true);
    int32_t reports = 0;
    int32_t done = 0;
    TFileListViewReadingOutStatusInfoArray last;
    list.OnReadingOutStatus = [&](QObject *, int32_t ACurrent, int32_t ACount,
                                  const TFileListViewReadingOutStatusInfoArray &AInfo) {
        ++reports;
        EXPECT_EQ(ACurrent, 1);
        EXPECT_EQ(ACount, 1);
        last = AInfo;
    };
    list.OnReadingOutDone = [&](QObject *) { ++done; };
    list.AddPath(file, true);
    EXPECT_FALSE(list.TextInfos[0].IsRead); // a placeholder until the hand-over
    ASSERT_TRUE(WaitUntil([&] { return done > 0; }));
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(done, 1);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].FileCount, 1);
    EXPECT_TRUE(list.TextInfos[0].IsRead);
    EXPECT_EQ(list.TextInfos[0].LineCount, TTextInfo(file).Lines);
    EXPECT_GT(list.TextInfos[0].LineCount, 1);
}

TEST_F(FileListReaders, FoldersOnlyEndTheReadOutWithoutAReader)
{
    fs::create_directories(root / "folder");
    TFileListView list(clipboard);
    list.AddFolders = true;
    list.AddFilesFromFolders = false;
    list.SetReadOutAudioInfo(true);
    int32_t done = 0;
    list.OnReadingOutDone = [&](QObject *) { ++done; };
    list.AddPath((root / "folder").string(), true);
    ASSERT_EQ(list.ItemCount(), 1);
    EXPECT_TRUE(list.NoReaderRunning());
    EXPECT_EQ(done, 1);
}

TEST_F(FileListReaders, WithoutThreadsDetailsAreReadWhileAdding)
{
    TFileListView list(clipboard);
    list.DisableThreads();
    int32_t reports = 0;
    list.OnReadingOutStatus = [&](QObject *, int32_t, int32_t,
                                  const TFileListViewReadingOutStatusInfoArray &) { ++reports; };
    list.SetReadOutImageInfo(true);
    list.AddPath(kFixtures + "/image/gray.png", true);
    EXPECT_TRUE(list.NoReaderRunning());
    ASSERT_EQ(list.ImageInfos.size(), 1u);
    EXPECT_TRUE(list.ImageInfos[0].IsRead);
    EXPECT_EQ(list.ImageInfos[0].Width, 30);
    EXPECT_EQ(reports, 0);
}

// A playlist may name anything; with direct adding no existence test keeps a pipe, a device or a
// /proc file out of the list, and the readers must not read them.
TEST_F(FileListReaders, PipesDevicesAndProcFilesAreNotRead)
{
    const std::string pipe = (root / "pipe.txt").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string text = make("plain.txt", "one two\n");
    const std::string playlist =
        make("list.m3u", pipe + "\n/dev/zero\n/proc/self/status\n" + text + "\n");
    TFileListView list(clipboard);
    showCheckSums(list);
    list.SetReadOutTextInfo(true);
    ASSERT_TRUE(list.ImportFileList(playlist, true, true));
    ASSERT_EQ(list.ItemCount(), 4);
    ASSERT_TRUE(WaitUntil([&] { return list.NoReaderRunning(); }));
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(list.Items[i].FileName);
        EXPECT_EQ(cell(list, i, flvColCheckSumMD5), "");
        ASSERT_GE(list.Items[i].TextInfoIndex, 0);
        EXPECT_EQ(list.TextInfos[list.Items[i].TextInfoIndex].WordCount, 0);
    }
    EXPECT_EQ(cell(list, 3, flvColCheckSumMD5), toolDigest("md5sum", text));
    EXPECT_EQ(list.TextInfos[list.Items[3].TextInfoIndex].WordCount, 2);
}

// Many files of 1 MB so that the readers are busy when the list goes away or is refilled.
class FileListReadersBusy : public FileListReaders
{
protected:
    TStrArray makeMany(const std::string &APrefix, int32_t ACount, char AFill)
    {
        TStrArray out;
        for (int32_t i = 0; i < ACount; ++i)
            out.push_back(make(APrefix + std::to_string(i) + ".txt",
                               std::string(1 << 20, static_cast<char>(AFill + i % 20))));
        return out;
    }
};

TEST_F(FileListReadersBusy, DestroyingTheListWhileReadersRunStopsThem)
{
    const TStrArray files = makeMany("d", 60, 'a');
    // A file of many gigabytes (sparse, so it costs no disk) keeps the checksum reader inside
    // one file; the list must still go away without waiting for it.
    const std::string huge = (root / "huge.txt").string();
    writeFile(huge, "");
    fs::resize_file(huge, uint64_t(64) << 30);
    for (int round = 0; round < 4; ++round) {
        auto list = std::make_unique<TFileListView>(clipboard);
        showCheckSums(*list);
        list->SetReadOutTextInfo(true);
        list->SetReadOutAttributes(true);
        list->AddPathList(round == 3 ? TStrArray{huge} : files, true);
        EXPECT_FALSE(list->NoReaderRunning());
        list.reset();
        // Nothing queued for the destroyed list may run.
        QCoreApplication::processEvents();
    }
}

TEST_F(FileListReadersBusy, RefillingDuringAReadLeavesNoStaleValues)
{
    const TStrArray first = makeMany("first", 40, 'a');
    const TStrArray second = makeMany("second", 40, 'A');
    TFileListView list(clipboard);
    showCheckSums(list);
    list.SetReadOutTextInfo(true);
    list.AddPathList(first, true);
    // Let a part of the first files be read, then empty the list and fill it again.
    ASSERT_TRUE(WaitUntil([&] { return !list.NoReaderRunning(); }));
    list.RemoveAll();
    list.AddPathList(second, true);
    ASSERT_TRUE(WaitUntil([&] { return list.NoReaderRunning(); }));
    ASSERT_EQ(list.ItemCount(), 40);
    const std::string expected = toolDigest("md5sum", second[0]);
    for (int32_t i = 0; i < list.ItemCount(); ++i) {
        const TFileListViewItem &item = list.Items[i];
        SCOPED_TRACE(item.Name);
        // Files with the same fill have the same content, and so the same digest.
        if (i % 20 == 0) {
            EXPECT_EQ(cell(list, i, flvColCheckSumMD5), expected);
        }
        EXPECT_EQ(list.TextInfos[item.TextInfoIndex].FileName, item.FileName);
        EXPECT_TRUE(list.TextInfos[item.TextInfoIndex].IsRead);
        EXPECT_EQ(list.TextInfos[item.TextInfoIndex].FirstChars.substr(0, 1),
                  std::string(1, static_cast<char>('A' + i % 20)));
    }
}

TEST_F(FileListReadersBusy, RemovingSomeEntriesRestartsTheReadOut)
{
    const TStrArray files = makeMany("r", 30, 'a');
    TFileListView list(clipboard);
    showCheckSums(list);
    list.AddPathList(files, true);
    ASSERT_FALSE(list.NoReaderRunning());
    list.RemoveItem(0);
    EXPECT_TRUE(list.ReaderRestart[flvReadOutCheckSum]);
    ASSERT_TRUE(WaitUntil([&] { return list.NoReaderRunning(); }));
    for (int32_t i = 0; i < list.ItemCount(); ++i)
        EXPECT_EQ(cell(list, i, flvColCheckSumMD5).size(), 32u) << list.Items[i].Name;
}

// A large start goes to its reader in slices; whatever happens to the entries meanwhile, every
// remaining entry ends with its own read record and the read-out ends once.
struct SlicedStartCase
{
    const char *Tag;
    std::function<void(TFileListView &)> Meanwhile;
};

class FileListReadersSliced : public FileListReaders,
                              public ::testing::WithParamInterface<SlicedStartCase>
{
};

TEST_P(FileListReadersSliced, EveryEntryIsReadOnceAndTheReadOutEndsOnce)
{
    constexpr int32_t kFiles = 50;
    TStrArray files;
    for (int32_t i = 0; i < kFiles; ++i)
        files.push_back(make("s" + std::to_string(100 + i) + ".txt",
                             std::string(1 + i, static_cast<char>('a' + i % 26)) + "\n"));
    TFileListView list(clipboard);
    list.ReaderStartSliceLimit = 4;
    int32_t done = 0;
    int32_t lastCount = 0;
    list.OnReadingOutStatus = [&](QObject *, int32_t, int32_t ACount,
                                  const TFileListViewReadingOutStatusInfoArray &) {
        lastCount = ACount;
    };
    list.OnReadingOutDone = [&](QObject *) { ++done; };
    list.AddPathList(files, true);
    ASSERT_EQ(list.ItemCount(), kFiles);
    done = 0;
    list.SetReadOutTextInfo(true);
    EXPECT_FALSE(list.NoReaderRunning());
    // Only the first slice has its records yet.
    EXPECT_EQ(list.Items[kFiles - 1].TextInfoIndex, -1);
    GetParam().Meanwhile(list);
    ASSERT_TRUE(WaitUntil([&] { return list.NoReaderRunning() && done > 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(done, 1);
    EXPECT_LE(list.TextInfos.size(), size_t(kFiles));
    if (std::string(GetParam().Tag) == "untouched") {
        EXPECT_EQ(lastCount, kFiles);
    }
    std::vector<bool> used(list.TextInfos.size());
    for (int32_t i = 0; i < list.ItemCount(); ++i) {
        const TFileListViewItem &item = list.Items[i];
        SCOPED_TRACE(item.Name);
        ASSERT_GE(item.TextInfoIndex, 0);
        ASSERT_LT(item.TextInfoIndex, static_cast<int32_t>(used.size()));
        EXPECT_FALSE(used[item.TextInfoIndex]);
        used[item.TextInfoIndex] = true;
        const TFileListViewTextInfo &info = list.TextInfos[item.TextInfoIndex];
        EXPECT_TRUE(info.IsRead);
        EXPECT_EQ(info.FileName, item.FileName);
        EXPECT_EQ(info.CharCount, TTextInfo(item.FileName).Chars);
    }
}

INSTANTIATE_TEST_SUITE_P(
    , FileListReadersSliced,
    ::testing::Values(
        SlicedStartCase{"untouched", [](TFileListView &) {}},
        SlicedStartCase{"removeSome",
                        [](TFileListView &AList) {
                            AList.RemoveItem(0);
                            AList.RemoveItem(AList.ItemCount() - 1);
                        }},
        SlicedStartCase{"moved",
                        [](TFileListView &AList) {
                            QCoreApplication::processEvents();
                            AList.MoveItem(AList.ItemCount() - 1, 0);
                            AList.RemoveItem(AList.ItemCount() - 1);
                        }},
        SlicedStartCase{"sorted",
                        [](TFileListView &AList) {
                            AList.SortByColumn(flvColName, 0, true);
                        }},
        SlicedStartCase{"cleared", [](TFileListView &AList) { AList.RemoveAll(); }}),
    [](const ::testing::TestParamInfo<SlicedStartCase> &AInfo) { return AInfo.param.Tag; });

TEST_F(FileListReaders, DestroyingTheListWhileItsStartIsSlicedStopsIt)
{
    TStrArray files;
    for (int32_t i = 0; i < 40; ++i)
        files.push_back(make("k" + std::to_string(i) + ".txt", "text\n"));
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        auto list = std::make_unique<TFileListView>(clipboard);
        list->ReaderStartSliceLimit = 3;
        list->AddPathList(files, true);
        // The reader's first file tells which thread it is.
        HeldReads::Hold(files[0]);
        list->SetReadOutTextInfo(true);
        const pid_t reader = HeldReads::WaitUntilHeld(files[0]);
        ASSERT_GE(reader, 0);
        HeldReads::Release(files[0]);
        ASSERT_TRUE(WaitWithoutEvents([&] { return !HeldReads::Holding(files[0]); }));
        for (int turn = 0; turn < round; ++turn)
            QCoreApplication::processEvents();
        // Its files read, the reader waits for the next slice, which only the list can send.
        ASSERT_TRUE(WaitWithoutEvents([&] { return ThreadWaitsOnFutex(reader); }));
        ASSERT_FALSE(list->NoReaderRunning());
        list.reset();
        // No slice may run for the destroyed list, and the waiting reader ends.
        QCoreApplication::processEvents();
        EXPECT_TRUE(WaitUntil([&] { return !ThreadAlive(reader); }));
    }
}

// A restart stops the reader inside a file: that file stays unread and the restarted read-out
// reads it, instead of keeping the empty values of the cut-short read.
TEST_F(FileListReaders, FileStoppedInsideByARestartIsReadAgain)
{
    TStrArray files;
    for (int32_t i = 0; i < 5; ++i)
        files.push_back(make("t" + std::to_string(i) + ".txt",
                             "line one\n" + std::string(10 + i, static_cast<char>('a' + i)) + "\n"));
    TFileListView list(clipboard);
    list.AddPathList(files, true);
    HeldReads::Hold(files[0]);
    HeldReads::Hold(files[2]);
    list.SetReadOutTextInfo(true);
    ASSERT_GE(HeldReads::WaitUntilHeld(files[0]), 0);
    // Past the reader's hand-over time, so that it hands over the first two files before the
    // third; it is not a race: the hand-over only needs at least this much time.
    std::this_thread::sleep_for(std::chrono::milliseconds(1600));
    HeldReads::Release(files[0]);
    ASSERT_GE(HeldReads::WaitUntilHeld(files[2]), 0);
    // Removed while the reader is inside the third file: at the hand-over it stops there.
    list.RemoveItem(4);
    ASSERT_TRUE(list.ReaderRestart[flvReadOutText]);
    ASSERT_TRUE(WaitUntil([&] { return list.TextInfos[list.Items[1].TextInfoIndex].IsRead; }));
    HeldReads::Release(files[2]);
    ASSERT_TRUE(WaitUntil([&] { return list.NoReaderRunning(); }));
    ASSERT_EQ(list.ItemCount(), 4);
    for (int32_t i = 0; i < list.ItemCount(); ++i) {
        const TFileListViewItem &item = list.Items[i];
        SCOPED_TRACE(item.Name);
        const TFileListViewTextInfo &info = list.TextInfos[item.TextInfoIndex];
        const TTextInfo expected(item.FileName);
        EXPECT_TRUE(info.IsRead);
        EXPECT_EQ(info.LineCount, expected.Lines);
        EXPECT_EQ(info.CharCount, expected.Chars);
        EXPECT_EQ(info.Encoding, expected.Encoding);
    }
}

// A list closing while its reader is stuck inside a file waits for it only briefly: the reader
// goes on alone and ends when the file lets it go.
TEST_F(FileListReaders, ClosingLeavesAReaderStuckInAFileBehind)
{
    const std::string stuck = make("stuck.txt", "stuck\n");
    auto list = std::make_unique<TFileListView>(clipboard);
    list->AddPathList({stuck}, true);
    HeldReads::Hold(stuck);
    list->SetReadOutTextInfo(true);
    const pid_t reader = HeldReads::WaitUntilHeld(stuck);
    ASSERT_GE(reader, 0);
    list.reset();
    EXPECT_TRUE(HeldReads::Holding(stuck)) << "the list waited for the file";
    EXPECT_TRUE(ThreadAlive(reader));
    HeldReads::Release(stuck);
    EXPECT_TRUE(WaitUntil([&] { return !ThreadAlive(reader); }));
    // Its end finds no list to report to.
    QCoreApplication::processEvents();
}

// On the real X server: a list whose media columns show placeholders first and then the values
// the readers deliver. With ZARNIC_SCREENSHOT_DIR set, both pictures are kept there.
TEST_F(FileListReaders, X11MediaColumnsFillIn)
{
    QWidget window;
    window.resize(1180, 330);
    auto *list = new TFileListView(clipboard, &window);
    list->setGeometry(0, 0, 1180, 330);
    list->setAccessibleName(QStringLiteral("Files"));
    list->SetVisibleColumnTypes({flvColName, flvColCombinedWidth, flvColCombinedHeight,
                                 flvColImageColorDepth, flvColAudioArtist, flvColAudioTitle,
                                 flvColCombinedDuration, flvColAudioSampleRate, flvColCheckSumMD5});
    list->UpdateReadOutSwitches();
    window.show();
    // A copy under an "Artist - Title" name shows the guess from the name before the tags.
    fs::copy_file(kFixtures + "/audio/cbr.mp3", root / "Someone - Guessed.mp3");
    const TStrArray shown = {(root / "Someone - Guessed.mp3").string(),
                             kFixtures + "/audio/tone.flac", kFixtures + "/audio/tone.wav",
                             kFixtures + "/image/photo.jpg", kFixtures + "/image/pages.tif",
                             kFixtures + "/image/rgba.png", kFixtures + "/videos/clip.mkv"};
    list->AddPathList(shown, true);
    const QString folder = qEnvironmentVariable("ZARNIC_SCREENSHOT_DIR");
    auto save = [&](const char *AName) {
        const QPixmap picture = window.grab();
        ASSERT_FALSE(picture.isNull());
        if (!folder.isEmpty())
            picture.save(folder + "/" + AName);
    };
    EXPECT_EQ(cell(*list, 0, flvColAudioTitle), "Guessed");
    save("filelist-readout-placeholders.png");
    ASSERT_TRUE(WaitUntil([&] { return list->NoReaderRunning(); }));
    EXPECT_EQ(cell(*list, 0, flvColAudioTitle), "Test Tone");
    EXPECT_EQ(cell(*list, 3, flvColCombinedWidth), "64");
    EXPECT_EQ(cell(*list, 0, flvColCheckSumMD5).size(), 32u);
    save("filelist-readout-filled.png");
}

} // namespace
} // namespace zarnic
