/*
 * Builds and runs a modal summary window for the list, with one tab grouping entries by file
 * category (mode 2) and one by extension (mode 3). Execute creates the dialog and fills each tab
 * through fillView, which resets totals, calls Collect to add up count, size, duration and text
 * counts per group, then writes one row per group plus a totals row. A timer compares signature()
 * with the value stored at the last fill and calls Refresh to refill both tabs when they differ.
 * ActiveMode follows the visible tab, so ButtonClick copies that tab's table to the clipboard.
 */
#include "filelist/FileListView.h"

#include "base/QRLBasic.h"
#include "controls/RawPanel.h"
#include "controls/VirtualListView.h"
#include "platform/Clipboard.h"
#include "platform/QtText.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace zarnic {

namespace {

// Rounded to the nearest integer, halves to the even neighbour.
int64_t roundEven(double AValue)
{
    // std::nearbyint follows the current floating-point rounding mode, so halves go to even only
    // under the default to-nearest mode: 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int64_t>(std::nearbyint(AValue));
}

// Returns an empty caption when FindColumnInfo reports no column of that kind with a negative
// index.
std::string captionOf(TFileListView &AList, TFileListViewColumnType AKind)
{
    const int32_t index = AList.FindColumnInfo(AKind, 0, false);
    return index >= 0 ? AList.ColumnInfos()[index].Caption : std::string();
}

// Milliseconds between checks of signature() while the window is open.
constexpr int32_t kRefreshInterval = 500;

// What an entry's detail records add to its group; zero without records.
struct EntryDetails
{
    double Duration = 0.0;
    int64_t Lines = 0;
    int64_t Chars = 0;
    int64_t Words = 0;
};

// A negative or out-of-range index, such as an item with no record, gives nullptr instead of an
// element.
template <class TRecords>
const typename TRecords::value_type *recordAt(const TRecords &ARecords, int32_t AIndex)
{
    return AIndex >= 0 && AIndex < static_cast<int32_t>(ARecords.size()) ? &ARecords[AIndex]
                                                                         : nullptr;
}

// Audio and video durations are added together because an item may index both; the text counts are
// copied from the single text record.
EntryDetails detailsOf(const TFileListView &AList, const TFileListViewItem &AItem)
{
    EntryDetails details;
    if (const TFileListViewAudioInfo *audio = recordAt(AList.AudioInfos, AItem.AudioInfoIndex))
        details.Duration += audio->Duration;
    if (const TFileListViewVideoInfo *video = recordAt(AList.VideoInfos, AItem.VideoInfoIndex))
        details.Duration += video->Duration;
    if (const TFileListViewTextInfo *text = recordAt(AList.TextInfos, AItem.TextInfoIndex)) {
        details.Lines = text->LineCount;
        details.Chars = text->CharCount;
        details.Words = text->WordCount;
    }
    return details;
}


} // namespace

// A mode of 0 picks one with DetectMode; fillView later overwrites GroupMode for each tab.
TFileListViewListInfoCreator::TFileListViewListInfoCreator(TFileListView *AList, int32_t AMode)
    : List(AList)
{
    GroupMode = AMode != 0 ? AMode : DetectMode();
    Clear();
}

TFileListViewListInfoCreator::~TFileListViewListInfoCreator()
{
    delete m_form;
}

// Must run before Collect, which only appends groups and adds to the totals; without it, a refill
// would double every figure.
void TFileListViewListInfoCreator::Clear()
{
    GroupIndex.clear();
    GroupData.clear();
    TotalCount = 0;
    TotalSize = 0;
    TotalDuration = 0.0;
    TotalLines = 0;
    TotalChars = 0;
    TotalWords = 0;
}

// Returns 1 for zero or one item or when all items share category and extension, 2 when categories
// differ, and 3 when the category is shared but extensions differ, e.g. a .mp3 and a .flac of one
// category.
int32_t TFileListViewListInfoCreator::DetectMode() const
{
    if (!List || List->ItemCount() <= 1)
        return 1;
    const TFileListViewItem &first = List->Items[0];
    bool sameCategory = true;
    bool sameExtension = true;
    for (const TFileListViewItem &item : List->Items) {
        sameCategory = sameCategory && item.FileCategory == first.FileCategory;
        sameExtension = sameExtension && item.FileExt == first.FileExt;
    }
    if (!sameCategory)
        return 2;
    return sameExtension ? 1 : 3;
}

// GroupIndex and GroupData stay parallel: entry i of each describes the same group, and the
// returned value is that shared index.
int32_t TFileListViewListInfoCreator::AddGroup(int32_t AID, const std::string &AName)
{
    GroupIndex.push_back({AID, AName});
    GroupData.emplace_back();
    return static_cast<int32_t>(GroupIndex.size()) - 1;
}

// With Sort set, groups are created up front in the order the distinct lists return; otherwise
// they appear in order of first occurrence. Each item is matched by a linear search, so the cost
// grows with items times groups.
void TFileListViewListInfoCreator::Collect()
{
    if (!List)
        return;
    // Mode 3 matches groups by extension name; every other mode matches by category ID.
    const bool byExtension = GroupMode == 3;
    if (Sort) {
        if (byExtension) {
            TStrArray extensions;
            List->GetDistinctExtensions(true, extensions);
            for (const std::string &extension : extensions)
                AddGroup(0, extension);
        } else {
            TIntStrArray categories;
            List->GetDistinctCategories(true, categories);
            for (const TIntStr &category : categories)
                AddGroup(category.Int, {});
        }
    }
    for (const TFileListViewItem &item : List->Items) {
        const auto found = std::find_if(
            GroupIndex.begin(), GroupIndex.end(), [&](const TFileListViewListInfoIndexRec &AGroup) {
                return byExtension ? AGroup.Name == item.FileExt : AGroup.ID == item.FileCategory;
            });
        // An item with no matching group, possible when Sort is off, opens a new group at the end.
        const int32_t group =
            found != GroupIndex.end()
                ? static_cast<int32_t>(found - GroupIndex.begin())
                : (byExtension ? AddGroup(0, item.FileExt) : AddGroup(item.FileCategory, {}));
        TFileListViewListInfoDataRec &data = GroupData[group];
        ++data.Count;
        data.Size += item.FileSize;
        const EntryDetails details = detailsOf(*List, item);
        data.Duration += details.Duration;
        data.Lines += details.Lines;
        data.Chars += details.Chars;
        data.Words += details.Words;
    }
    for (const TFileListViewListInfoDataRec &data : GroupData) {
        TotalCount += data.Count;
        TotalSize += data.Size;
        TotalDuration += data.Duration;
        TotalLines += data.Lines;
        TotalChars += data.Chars;
        TotalWords += data.Words;
    }
}

// Collect runs before the optional columns are added because withDuration and withText depend on
// its totals. Each row always carries seven integers, and column indexes 0 to 6 select among them,
// so hidden duration or text columns still have their values stored.
void TFileListViewListInfoCreator::fillView(TVirtualListView &AView, int32_t AGroupMode)
{
    TFileListView &list = *List;
    Clear();
    AView.BeginUpdate();
    AView.ClearAll();
    AView.SetFileSizeDecimalPlaces(list.FileSizeDecimalPlaces);
    AView.SetFileSizeIncludeUnit(list.FileSizeIncludeUnit);
    AView.SetFileSizeType(list.FileSizeType);
    AView.SetTimeFormat(list.GetListDurationFormat());
    // The first column takes the Type column's caption for categories and the Ext column's caption
    // for extensions.
    AView.AddColumn(vlvColCustomStr, 0, captionOf(list, AGroupMode == 2 ? flvColType : flvColExt),
                    150);
    GroupMode = AGroupMode;
    Collect();
    const bool withDuration = TotalDuration > 0;
    const bool withText = TotalChars > 0;
    AView.AddColumn(vlvColCustomInt, 0, list.Texts.Text[fltNumber], 75, 0, taRightJustify);
    AView.AddColumn(vlvColCustomInt, 1, captionOf(list, flvColSize), 100, 0, taRightJustify,
                    vlvEditNone, vlvFormatFileSize);
    if (withDuration)
        AView.AddColumn(vlvColCustomInt, 2, captionOf(list, flvColAudioDuration), 100, 0,
                        taRightJustify, vlvEditNone, vlvFormatMsToTime);
    if (withText) {
        AView.AddColumn(vlvColCustomInt, 3, captionOf(list, flvColTextLineCount), 80, 0,
                        taRightJustify);
        AView.AddColumn(vlvColCustomInt, 4, captionOf(list, flvColTextCharCount), 80, 0,
                        taRightJustify);
        AView.AddColumn(vlvColCustomInt, 5, captionOf(list, flvColTextWordCount), 80, 0,
                        taRightJustify);
    }
    AView.AddColumn(vlvColCustomInt, 6, list.Texts.Text[fltPercentage], 80, 0, taRightJustify,
                    vlvEditNone, vlvFormat100To1Percent);
    AView.EnsureIntCellCount(7);
    // 480 pixels base, plus 100 for the duration column and 240 for the three text columns; the
    // window only ever grows here.
    const int32_t width = 480 + (withDuration ? 100 : 0) + (withText ? 240 : 0);
    if (m_form && m_form->width() < width)
        m_form->resize(width, m_form->height());
    for (size_t g = 0; g < GroupIndex.size(); ++g) {
        const TFileListViewListInfoDataRec &data = GroupData[g];
        const std::string name =
            AGroupMode == 2 ? list.GetCategoryName(GroupIndex[g].ID, true) : GroupIndex[g].Name;
        // The share is stored in ten-thousandths, e.g. 3 of 8 entries gives 0.375 × 10000 = 3750,
        // and the totals row carries 10000 for the whole.
        const int64_t share =
            TotalCount > 0 ? roundEven(double(data.Count) / double(TotalCount) * 10000.0) : 0;
        // Durations are summed in seconds and stored in milliseconds for the time format, e.g. 2.5
        // s becomes 2500.
        AView.AddItemInt64(static_cast<int32_t>(g), false,
                           {data.Count, data.Size, roundEven(data.Duration * 1000.0), data.Lines,
                            data.Chars, data.Words, share},
                           {name});
    }
    AView.AddItemInt64(static_cast<int32_t>(GroupIndex.size()), false,
                       {TotalCount, TotalSize, roundEven(TotalDuration * 1000.0), TotalLines,
                        TotalChars, TotalWords, 10000},
                       {list.Texts.Text[fltTotal]});
    AView.EndUpdate();
    // Every fill points copying at the types tab; Refresh restores the real tab afterwards.
    ActiveMode = 2;
}

// Blocks in exec until the window closes, then frees the dialog, which also frees the views it
// contains, and nulls the view pointers so Refresh and ButtonClick then do nothing.
void TFileListViewListInfoCreator::Execute()
{
    if (!List)
        return;
    TFileListView &list = *List;
    const TFileListViewStrRes &texts = list.Texts;
    m_form = new QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                      Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    m_form->setWindowTitle(toQString(texts.Text[fltListProperties]));
    m_form->setMinimumSize(400, 200);
    m_form->resize(420, 400);
    auto *layout = new QVBoxLayout(m_form);
    layout->setContentsMargins(8, 8, 8, 0);

    auto *pages = new QTabWidget;
    layout->addWidget(pages, 1);
    // Page 0 is the category tab and page 1 the extension tab, the same mapping PageChange uses.
    const int32_t modes[] = {2, 3};
    for (int32_t page = 0; page < 2; ++page) {
        auto *view = new TVirtualListView;
        view->SetFixedRowsBottom(1);
        view->SetAllowDelKey(false);
        view->SetAllowItemRearranging(false);
        // The copy shortcut inside a table copies it as tab-separated text, tag 2.
        view->OnCopy = [this](QObject *) { ButtonClick(2); };
        auto *holder = new QWidget;
        auto *holderLayout = new QVBoxLayout(holder);
        holderLayout->setContentsMargins(8, 8, 8, 8);
        holderLayout->addWidget(view);
        const std::string caption = texts.Text[page == 0 ? fltFileTypes : fltFileFormats];
        pages->addTab(holder, toQString(caption));
        view->setAccessibleName(toQString(caption));
        (page == 0 ? TypesView : FormatsView) = view;
        fillView(*view, modes[page]);
    }
    ActiveMode = 2;
    QObject::connect(pages, &QTabWidget::currentChanged, m_form,
                     [this](int AIndex) { PageChange(AIndex); });

    auto *bottom = new TRawPanel;
    auto *row = new QHBoxLayout(bottom);
    row->setContentsMargins(0, 4, 0, 8);
    const std::string copyAs = texts.Text[fltCopyAs];
    // Tags follow ButtonClick: 4 copies aligned text, 3 CSV and 2 tab-separated; "<X>" in the
    // caption is replaced by the format's name.
    const struct
    {
        int32_t tag;
        std::string caption;
    } copyButtons[] = {{4, ReplaceAll(copyAs, "<X>", texts.Text[fltText])},
                       {3, ReplaceAll(copyAs, "<X>", "CSV")},
                       {2, ReplaceAll(copyAs, "<X>", "TSV")}};
    for (const auto &button : copyButtons) {
        auto *copy = new QPushButton(toQString(button.caption));
        copy->setAutoDefault(false);
        const int32_t tag = button.tag;
        QObject::connect(copy, &QPushButton::clicked, m_form, [this, tag] { ButtonClick(tag); });
        row->addWidget(copy);
    }
    row->addStretch(1);
    auto *close = new QPushButton(toQString(texts.Text[fltClose]));
    QObject::connect(close, &QPushButton::clicked, m_form, &QDialog::reject);
    row->addWidget(close);
    layout->addWidget(bottom);

    // Details read while the window is open, and entries added or removed, show at once.
    m_shown = signature();
    // Parented to the dialog, so the timer stops and is freed with it.
    auto *refresh = new QTimer(m_form);
    QObject::connect(refresh, &QTimer::timeout, m_form, [this] {
        if (signature() != m_shown)
            Refresh();
    });
    refresh->start(kRefreshInterval);

    // Centres the dialog over the list's top-level window when there is one.
    if (QWidget *owner = list.window())
        m_form->move(owner->geometry().center() - m_form->rect().center());
    m_form->exec();
    delete m_form;
    // Nulled so the destructor's delete does not free the dialog a second time.
    m_form = nullptr;
    TypesView = nullptr;
    FormatsView = nullptr;
}

// fillView resets ActiveMode to 2, so it is saved and restored; otherwise copying from the
// extension tab would copy the category table after a refresh. Storing the new signature stops the
// timer from refilling until the data changes again.
void TFileListViewListInfoCreator::Refresh()
{
    if (!List || !TypesView || !FormatsView)
        return;
    const int32_t active = ActiveMode;
    fillView(*TypesView, 2);
    fillView(*FormatsView, 3);
    ActiveMode = active;
    m_shown = signature();
}

void TFileListViewListInfoCreator::ButtonClick(int32_t ATag)
{
    TVirtualListView *view = ActiveMode == 2 ? TypesView : ActiveMode == 3 ? FormatsView : nullptr;
    // Tags outside 2 to 4, or no visible table, copy nothing.
    if (!view || ATag < 2 || ATag > 4 || !List)
        return;
    std::string text;
    if (ATag == 2)
        view->GetAsTabText(true, true, text);
    else if (ATag == 3)
        view->GetAsCSVText(true, true, text);
    else
        view->GetAsAlignedText(true, true, text);
    List->Clipboard().SetText(text);
}

void TFileListViewListInfoCreator::PageChange(int32_t ATabIndex)
{
    // Any other tab index leaves ActiveMode as it was.
    if (ATabIndex == 0)
        ActiveMode = 2;
    else if (ATabIndex == 1)
        ActiveMode = 3;
}

// A fingerprint of what the tables show: it changes when a table would.
uint64_t TFileListViewListInfoCreator::signature() const
{
    uint64_t hash = 1469598103934665603ULL;
    // Each value is XORed in and then multiplied, so both the values and their order change the
    // result.
    auto mix = [&hash](uint64_t AValue) { hash = (hash ^ AValue) * 1099511628211ULL; };
    mix(static_cast<uint64_t>(List->ItemCount()));
    for (const TFileListViewItem &item : List->Items) {
        mix(std::hash<std::string>{}(item.FileExt));
        mix(static_cast<uint64_t>(item.FileCategory));
        mix(static_cast<uint64_t>(item.FileSize));
        const EntryDetails details = detailsOf(*List, item);
        // Rounding to whole milliseconds keeps sub-millisecond differences from triggering a
        // refill.
        mix(static_cast<uint64_t>(std::llround(details.Duration * 1000.0)));
        mix(static_cast<uint64_t>(details.Lines));
        mix(static_cast<uint64_t>(details.Chars));
        mix(static_cast<uint64_t>(details.Words));
    }
    return hash;
}

} // namespace zarnic
