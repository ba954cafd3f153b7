// Sorting a shown file list of 200,000 and 1,000,000 entries by name, size and date: the longest
// gap of the GUI thread, seen by a 1 ms timer, from the sort's start until its order is in place,
// beside the time that moving every entry to a new place in one GUI turn takes on the same list
// (what putting a sorted order in place cost when the entries moved). Then a sort of 100,000
// entries by a column whose handler cuts entries off 200 times while the keys are read, beside
// the same sort without cuts, at once and on a worker.

#include "FileListBench.h"
#include "filelist/FileListView.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace zarnic;

// Names, sizes and dates in a shuffled order; paths as long as those of a real tree.
void fillEntries(TFileListView &AList, int32_t ACount)
{
    std::vector<int32_t> order(static_cast<size_t>(ACount));
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), std::mt19937(42));
    for (int32_t i = 0; i < ACount; ++i) {
        const int32_t n = order[static_cast<size_t>(i)];
        TFileListViewItem item;
        item.BaseDir = "/home/user/data/archive/";
        item.Name = "Report " + std::to_string(n % 70000) + (n % 3 ? " final.txt" : " draft.txt");
        item.FileExt = ".txt";
        item.FileName = item.BaseDir + "folder" + std::to_string(n % 997) + "/" + item.Name;
        item.FileSize = (static_cast<int64_t>(n) * 7919) % 10000019;
        item.FileDate = 40000.0 + ((static_cast<int64_t>(n) * 104729) % 1000003) / 97.0;
        item.ItemID = i;
        AList.Items.push_back(std::move(item));
    }
    AList.UpdateItemCount();
}

// Moves every entry to its new place along the cycles of a random order, in one turn.
qint64 moveEveryEntryMs(TFileListViewItems &AItems)
{
    std::vector<int32_t> order(AItems.size());
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    QElapsedTimer clock;
    clock.start();
    for (size_t start = 0; start < order.size(); ++start) {
        if (static_cast<size_t>(order[start]) == start)
            continue;
        TFileListViewItem held = std::move(AItems[start]);
        size_t to = start;
        for (;;) {
            const auto from = static_cast<size_t>(order[to]);
            order[to] = static_cast<int32_t>(to);
            if (from == start) {
                AItems[to] = std::move(held);
                break;
            }
            AItems[to] = std::move(AItems[from]);
            to = from;
        }
    }
    return clock.elapsed();
}

void printSortGaps(int32_t ACount)
{
    NoClipboard clipboard;
    TFileListView list(clipboard);
    list.resize(1000, 700);
    list.show();
    fillEntries(list, ACount);
    QApplication::processEvents();
    struct Case
    {
        const char *Name;
        TFileListViewColumnType Kind;
    };
    for (const Case &sort : {Case{"name", flvColName}, Case{"size", flvColSize},
                             Case{"date", flvColDate}}) {
        qint64 longest = 0;
        qint64 total = 0;
        for (const bool descending : {false, true}) {
            TGuiStallMeter stall;
            stall.Start();
            QApplication::processEvents();
            stall.Skip();
            list.SortByColumn(sort.Kind, 0, descending);
            while (list.SortRunning())
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            QApplication::processEvents();
            longest = std::max(longest, stall.Longest());
            total = std::max(total, stall.Elapsed());
        }
        const qint64 moved = moveEveryEntryMs(list.Items);
        std::printf("sort of %d entries by %s: longest GUI gap %lld ms (sort %lld ms); "
                    "moving every entry in one turn %lld ms\n",
                    ACount, sort.Name, static_cast<long long>(longest),
                    static_cast<long long>(total), static_cast<long long>(moved));
    }
}

// A handler gives each entry's key; with ACuts it cuts 50 entries off the end when it is first
// asked for the key of entry 400, 800, ..., 80,000: 200 cuts spread over the key reading.
void printSortWithCuts(bool AAtOnce, bool ACuts)
{
    constexpr int32_t kCount = 100000;
    NoClipboard clipboard;
    TFileListView list(clipboard);
    fillEntries(list, kCount);
    list.SortThreadThreshold = AAtOnce ? std::numeric_limits<int32_t>::max() : 2;
    int64_t reads = 0;
    int32_t cuts = 0;
    list.OnFetchDynamicColumnContent = [&](QObject *, int32_t AIndex, int32_t,
                                           const std::string &AFileName, int32_t &,
                                           std::string &AContent) {
        AContent = AFileName;
        ++reads;
        if (ACuts && cuts < 200 && AIndex == 400 * (cuts + 1)) {
            ++cuts;
            list.Items.resize(list.Items.size() - 50);
        }
    };
    QElapsedTimer clock;
    clock.start();
    list.SortByColumn(flvColCustomDynamicContent, 0, false);
    if (AAtOnce)
        list.WaitForSort();
    while (list.SortRunning())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    std::printf("sort of %d entries by a handler's text %s, %s: %lld ms, %lld keys read, "
                "%d entries left\n",
                kCount, ACuts ? "with 200 cuts" : "without cuts",
                AAtOnce ? "at once" : "on a worker", static_cast<long long>(clock.elapsed()),
                static_cast<long long>(reads), list.ItemCount());
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (const int32_t count : {200000, 1000000})
        printSortGaps(count);
    for (const bool atOnce : {true, false})
        for (const bool cuts : {false, true})
            printSortWithCuts(atOnce, cuts);
    return 0;
}
