#include "filelist/FileListView.h"

#include "base/FileCategories.h"
#include "base/QRLFileFilterObjects.h"
#include "base/QRLHashTables.h"
#include "controls/QRLSysIcons.h"
#include "controls/RowCountModel.h"
#include "platform/QtText.h"

#include <QHeaderView>
#include <QLocale>

namespace zarnic {

namespace detail {

// Knows only the row and column counts; every text comes from the list.
class FileListViewModel final : public RowCountModel
{
public:
    explicit FileListViewModel(TFileListView &AView) : RowCountModel(&AView), m_view(AView) {}

    int columnCount(const QModelIndex &AParent = QModelIndex()) const override
    {
        return AParent.isValid() ? 0 : m_columns;
    }
    Qt::ItemFlags flags(const QModelIndex &AIndex) const override
    {
        if (!AIndex.isValid())
            return Qt::NoItemFlags;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren |
               Qt::ItemIsDragEnabled;
    }
    QVariant data(const QModelIndex &AIndex, int ARole) const override
    {
        if (!AIndex.isValid())
            return {};
        if (ARole == Qt::DisplayRole || ARole == Qt::AccessibleTextRole)
            return toQString(m_view.RowCellText(AIndex.row(), AIndex.column()));
        if (ARole == Qt::TextAlignmentRole)
            return m_view.HeaderData(AIndex.column(), ARole);
        if (AIndex.column() == 0 && ARole == Qt::DecorationRole && m_view.ShowFileIcons()) {
            const int32_t index = m_view.ItemIndexOfRow(AIndex.row());
            if (index >= 0 && index < m_view.ItemCount())
                return m_view.SysIcons().Icon(m_view.Items[index].IconIndex);
        }
        if (AIndex.column() == 0 && ARole == Qt::CheckStateRole && m_view.Checkboxes) {
            const int32_t index = m_view.ItemIndexOfRow(AIndex.row());
            if (index >= 0 && index < m_view.ItemCount())
                return m_view.Items[index].CheckMark ? Qt::Checked : Qt::Unchecked;
        }
        return {};
    }
    QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole) const override
    {
        if (AOrientation != Qt::Horizontal)
            return {};
        return m_view.HeaderData(ASection, ARole);
    }
    void setColumnCount(int ACount)
    {
        if (ACount > m_columns) {
            beginInsertColumns(QModelIndex(), m_columns, ACount - 1);
            m_columns = ACount;
            endInsertColumns();
        } else if (ACount < m_columns) {
            beginRemoveColumns(QModelIndex(), ACount, m_columns - 1);
            m_columns = ACount;
            endRemoveColumns();
        }
    }
    void headersChanged()
    {
        if (m_columns > 0)
            emit headerDataChanged(Qt::Horizontal, 0, m_columns - 1);
    }
    int columns() const { return m_columns; }

private:
    TFileListView &m_view;
    int m_columns = 0;
};

} // namespace detail

std::string FileListDateFormat(std::string_view AShortDateFormat, std::string_view ALongTimeFormat)
{
    std::string format = AsciiLowerCase(std::string(AShortDateFormat) + " " +
                                        std::string(ALongTimeFormat));
    auto widen = [&format](const char *AHas, const char *AFrom, const char *ATo) {
        if (format.find(AHas) != std::string::npos)
            return;
        const size_t at = format.find(AFrom);
        if (at != std::string::npos)
            format.replace(at, std::char_traits<char>::length(AFrom), ATo);
    };
    widen("dd", "d", "dd");
    widen("mm", "m", "mm");
    widen("yyyy", "yy", "yyyy");
    widen("yyyy", "y", "yyyy");
    return format;
}

TFileListView::TFileListView(TClipboard &AClipboard, QWidget *AOwner)
    : QTreeView(AOwner), m_clipboard(AClipboard)
{
    m_model = new detail::FileListViewModel(*this);
    setModel(m_model);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setDragEnabled(true);
    viewport()->setAcceptDrops(true);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);

    m_sysIcons = std::make_unique<TSysIconsImageList>();
    SetShowFileIcons(true);
    InitialDirSearch = GetProgramDir();
    const QLocale locale = QLocale::system();
    // The date cells write minutes as "nn", so that "mm" can only mean the month.
    // The cells carry no time zone ("t").
    const QString time = locale.timeFormat(QLocale::LongFormat)
                             .replace(QLatin1Char('m'), QLatin1Char('n'))
                             .remove(QLatin1Char('t'))
                             .trimmed();
    DateFormat = FileListDateFormat(fromQString(locale.dateFormat(QLocale::ShortFormat)),
                                    fromQString(time));
    defineBuiltInColumns();
    m_fileExtensionFilter = std::make_unique<TFileExtensionFilterObj>("", "", "");
    m_fileNameFilter = std::make_unique<TFileNameFilterObj>("", false, true, false);
    m_fileSizeFilter = std::make_unique<TFileSizeFilterObj>(-1, -1);
    m_bloomFilter = std::make_unique<TBloomFilter>(4027);
    SetDefaultColumns(flvColName, flvColDate, flvColSize, flvColPath);
    Texts = DefaultFileListViewTexts();
    ExportColumns = {{flvColName, 0}, {flvColSize, 0}, {flvColDate, 0}, {flvColPath, 0}};
    StatusTexts = DefaultFileListViewStatusTexts();
    setUpInput();
}

TFileListView::~TFileListView()
{
    // All readers stop at once, so their short waits on deletion overlap.
    detailsCleared();
    Items.clear();
    m_visibleColumns.clear();
    m_columnOrder.clear();
}

bool TFileListView::NoReaderRunning() const
{
    for (bool running : ReaderRunning)
        if (running)
            return false;
    return true;
}

void TFileListView::SetAllowItemRearranging(bool AValue)
{
    if (AValue == m_allowItemRearranging)
        return;
    m_allowItemRearranging = AValue;
    setDragEnabled(AValue);
    viewport()->setAcceptDrops(AValue);
}

void TFileListView::SetShowFileIcons(bool AValue)
{
    m_showFileIcons = AValue;
    viewport()->update();
}

void TFileListView::UpdateItemCount()
{
    const size_t rows = FilterOn ? FilteredRows.size() : Items.size();
    m_model->setRowCount(static_cast<int>(rows));
    viewport()->update();
    if (Items.empty()) {
        FolderInfos.clear();
        VolumeInfos.clear();
        TextInfos.clear();
        AudioInfos.clear();
        ImageInfos.clear();
        VideoInfos.clear();
        DocumentInfos.clear();
        AttributeInfos.clear();
        CheckSumInfos.clear();
        detailsCleared();
    }
}

void TFileListView::syncColumnCount(int32_t ACount)
{
    m_model->setColumnCount(ACount);
}

QVariant TFileListView::HeaderData(int ASection, int ARole) const
{
    if (ASection < 0 || ASection >= static_cast<int>(m_visibleColumns.size()))
        return {};
    const TFileListViewColumnInfo &info = m_columnInfos[m_visibleColumns[ASection]];
    if (ARole == Qt::DisplayRole)
        return toQString(info.Caption);
    if (ARole == Qt::TextAlignmentRole) {
        if (info.Alignment == taRightJustify)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        if (info.Alignment == taCenter)
            return QVariant::fromValue(Qt::AlignHCenter | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return {};
}

} // namespace zarnic
