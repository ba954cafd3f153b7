/*
 * The display side of the list: a model that answers every Qt request for cell data and headers by
 * reading the view's Items, column infos and visible-column map at paint time; a delegate that
 * carries the highlight through empty selected cells; and the rules that turn stored cells into
 * shown text. The model keeps only row and column counts, so the view must report every change
 * through syncRowCount, appendModelColumn or resetModel, or the model will reject or blank the new
 * rows and columns. Text flows from data() through displayText into cellDisplayText. There, string
 * cells go through the option map, dynamic cells go through the fetch handler, and integer cells
 * are formatted by their column's FormatType. Row height is uniform, measured once from row 0 with
 * a short probe text, and the file also spreads column weights and reports selection changes.
 */
#include "controls/VirtualListView.h"

#include "base/RegionalSettings.h"
#include "controls/ImageCheckBox.h"
#include "controls/OwnDragData.h"
#include "controls/RowCountModel.h"
#include "platform/ShownText.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QDate>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLocale>
#include <QMimeData>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTime>

namespace zarnic {

namespace detail {

// Declared extern before it is defined so the constant has external linkage, which a
// namespace-scope const would otherwise lack. mimeTypes and mimeData both use this one string.
extern const QString kDragFormat;
const QString kDragFormat = QStringLiteral("application/x-zarnic-listview-rows");

// Answers every question of the view from the list's own arrays; it stores only the row and
// column counts the view was last told.
class VirtualListViewModel final : public RowCountModel
{
public:
    explicit VirtualListViewModel(TVirtualListView &AView) : RowCountModel(&AView), m_view(AView) {}

    int columnCount(const QModelIndex &AParent = QModelIndex()) const override
    {
        // The list is flat, so no cell has child columns.
        return AParent.isValid() ? 0 : m_columns;
    }
    // Without the two virtual count calls of the base, since the view asks for an index of
    // every cell it paints or selects.
    QModelIndex index(int ARow, int AColumn,
                      const QModelIndex &AParent = QModelIndex()) const override
    {
        // Bounds come from the counts the model was last told, not from Items, so an item added
        // without a count update gets no index and is not painted.
        if (AParent.isValid() || ARow < 0 || AColumn < 0 || ARow >= m_rows || AColumn >= m_columns)
            return QModelIndex();
        return createIndex(ARow, AColumn);
    }
    Qt::ItemFlags flags(const QModelIndex &AIndex) const override
    {
        if (!AIndex.isValid())
            return Qt::NoItemFlags;
        // Editable is left out on purpose, because cells are edited only through the list's own
        // editors, never through Qt's edit triggers.
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren |
               Qt::ItemIsDragEnabled;
    }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override { return {kDragFormat}; }
    // The drag names the list it came from, so that only the list itself takes it.
    QMimeData *mimeData(const QModelIndexList &) const override
    {
        // The index list is ignored. The drag data carries only the format and a pointer to this
        // view.
        return NewOwnDragData(kDragFormat, &m_view);
    }
    QVariant data(const QModelIndex &AIndex, int ARole) const override;
    QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole) const override;

    void appendColumn()
    {
        // The begin and end calls bracket the increment so that the header and view insert the new
        // section. A new column is always appended after the last one.
        beginInsertColumns(QModelIndex(), m_columns, m_columns);
        ++m_columns;
        endInsertColumns();
    }
    void reset(int ARows, int AColumns)
    {
        // A reset invalidates every index and the selection, so it is used only when rows and
        // columns change together.
        beginResetModel();
        m_rows = ARows;
        m_columns = AColumns;
        endResetModel();
    }
    // While set, every cell shows one short line, so that a size hint measures the font and
    // the row's icon, never a long cell text.
    void setHeightProbe(bool AValue) { m_heightProbe = AValue; }
    void headersChanged()
    {
        // With no columns, the range 0..-1 would be meaningless, so no signal is sent.
        if (m_columns > 0)
            emit headerDataChanged(Qt::Horizontal, 0, m_columns - 1);
    }

private:
    QVariant decoration(const TVirtualListViewItem &AItem) const;
    QString displayText(const TVirtualListViewItem &AItem, int32_t AItemIndex,
                        int32_t AColumnInfoIndex) const;

    TVirtualListView &m_view;
    int m_columns = 0;
    bool m_heightProbe = false;
};

} // namespace detail

namespace {

// Any value other than right or centre falls back to left. Every cell is vertically centred.
Qt::Alignment toQtAlignment(TAlignment AAlignment)
{
    switch (AAlignment) {
    case taRightJustify:
        return Qt::AlignRight | Qt::AlignVCenter;
    case taCenter:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// The selection bar runs on through empty cells in the chosen highlight colour.
class VirtualListViewDelegate final : public TFlatRowDelegate
{
public:
    explicit VirtualListViewDelegate(TVirtualListView &AView)
        : TFlatRowDelegate(&AView), m_view(AView)
    {
    }

    void paint(QPainter *APainter, const QStyleOptionViewItem &AOption,
               const QModelIndex &AIndex) const override
    {
        // The fill happens only for a selected, focused cell whose text is empty; the base paint
        // then draws over it. Reading DisplayRole here runs displayText again, and for a dynamic
        // column that means the fetch handler runs again too.
        if (!m_view.DefaultDraw() && (AOption.state & QStyle::State_Selected) &&
            m_view.hasFocus() && AIndex.data(Qt::DisplayRole).toString().isEmpty())
            APainter->fillRect(AOption.rect, ToQColor(m_view.ColorHighlight()));
        TFlatRowDelegate::paint(APainter, AOption, AIndex);
    }

private:
    TVirtualListView &m_view;
};

// Used for hours, minutes and seconds, e.g. 7 becomes "07".
std::string twoDigits(int AValue)
{
    return PadLeft(std::to_string(AValue), '0', 2);
}

// Year - 1980 in bits 25-31, month 21-24, day 16-20, hours 11-15, minutes 5-10, seconds / 2.
std::string packedDateText(uint32_t APacked)
{
    // Worked example: year field 44, month 3, day 15, hours 13, minutes 45, seconds field 15 gives
    // 2024-03-15 with time 13:45:30. A month or day of 0 makes the date invalid. A seconds field
    // above 29 gives 60 or more, so the time check fails and the text is empty.
    const QDate date(int(1980 + (APacked >> 25)), int((APacked >> 21) & 15),
                     int((APacked >> 16) & 31));
    const int hours = int((APacked >> 11) & 31);
    const int minutes = int((APacked >> 5) & 63);
    const int seconds = int(APacked & 31) * 2;
    if (!date.isValid() || !QTime::isValid(hours, minutes, seconds))
        return std::string();
    std::string text = fromQString(QLocale::system().toString(date, QLocale::ShortFormat));
    // At exactly midnight only the date is shown, e.g. "15.03.2024" in a German locale.
    if (hours == 0 && minutes == 0 && seconds == 0)
        return text;
    const std::string &sep = RegionalSettings().TimeSeparator;
    return text + " " + twoDigits(hours) + sep + twoDigits(minutes) + sep + twoDigits(seconds);
}

// v / 100 with two decimals, exact for every integer.
std::string hundredthsPercentText(int64_t AValue)
{
    // The negation is done in unsigned arithmetic so that INT64_MIN does not overflow. Examples:
    // 1234 gives "12.34 %", and -5 gives "-0.05 %", keeping the sign even when the whole part is
    // 0.
    const uint64_t magnitude =
        AValue < 0 ? 0 - static_cast<uint64_t>(AValue) : static_cast<uint64_t>(AValue);
    std::string text = AValue < 0 ? "-" : "";
    text += std::to_string(magnitude / 100) + RegionalSettings().DecimalSeparator +
            twoDigits(int(magnitude % 100));
    return text + " %";
}

// A dynamic text is fetched only from the start of a longer cell for showing it: what the
// handler makes of it reaches far beyond what a row shows.
constexpr size_t kMaxFetchedBytes = 32 * kMaxShownBytes;

// Only columns formatted as options are looked up. When the lookup fails, the text is returned
// instead of the mapped value.
std::string optionMapped(const TVirtualListViewColumnInfo &AInfo, std::string AText)
{
    if (AInfo.FormatType != vlvFormatShowOption)
        return AText;
    std::string shown;
    if (AInfo.OptionMap.TryGetValue(AText, shown, AText))
        return shown;
    return AText;
}

} // namespace

namespace detail {

QVariant VirtualListViewModel::decoration(const TVirtualListViewItem &AItem) const
{
    // Icons show only in column 0, because data() asks for them only there.
    if (!m_view.ShowIcons())
        return QVariant();
    // With check boxes on, the Checked flag picks image 1 or 0 and ImageIndex is ignored. Without
    // check boxes, ImageIndex also indexes CheckBoxImages. Any index outside that array shows no
    // icon.
    const int32_t image = m_view.Checkboxes() ? (AItem.Checked ? 1 : 0) : AItem.ImageIndex;
    if (image < 0 || static_cast<size_t>(image) >= m_view.CheckBoxImages.size())
        return QVariant();
    return m_view.CheckBoxImages[static_cast<size_t>(image)];
}

QString VirtualListViewModel::displayText(const TVirtualListViewItem &AItem, int32_t AItemIndex,
                                          int32_t AColumnInfoIndex) const
{
    // The caller must pass a valid info index; data() passes an entry of the visible-column map,
    // and nothing is checked here.
    const TVirtualListViewColumnInfo &info =
        m_view.m_columnInfos[static_cast<size_t>(AColumnInfoIndex)];
    // A negative DataIndex becomes a huge size_t and so fails every size check below, so the cell
    // shows as empty.
    const auto dataIndex = static_cast<size_t>(info.DataIndex);
    // A plain string cell is shown without copying it whole first.
    if (info.ColumnType == vlvColCustomStr && info.FormatType != vlvFormatShowOption &&
        dataIndex < AItem.StrCells.size())
        return toShownQString(AItem.StrCells[dataIndex]);
    // The handler works on placeholders and such, so the start of its text is the start of the
    // whole one; only when it shrank the start to near what a row shows is the whole needed.
    if (info.ColumnType == vlvColCustomStrDynamic && info.FormatType != vlvFormatShowOption &&
        dataIndex < AItem.StrCells.size() && AItem.StrCells[dataIndex].size() > kMaxFetchedBytes) {
        // Only a prefix is handed to the fetch handler. For example, if kMaxFetchedBytes is 32
        // units and the handler returns 3 units, that is more than the 2 units a row can show, so
        // it is used as is. If the handler returns 1 unit, the code falls through and fetches the
        // whole cell, so the handler runs twice.
        const std::string start =
            m_view.cellDisplayText(AItemIndex, AColumnInfoIndex, kMaxFetchedBytes);
        if (start.size() > 2 * kMaxShownBytes)
            return toShownQString(start);
    }
    // This path covers option-mapped and integer cells, and dynamic cells that are short or whose
    // prefix shrank.
    return toShownQString(m_view.GetCellDisplayText(AItemIndex, AColumnInfoIndex));
}

QVariant VirtualListViewModel::data(const QModelIndex &AIndex, int ARole) const
{
    // Rows go through the filter map. A row past Items or past the visible columns answers nothing
    // for every role, so a stale count paints blank rows.
    const int32_t itemIndex = m_view.RowToItemIndex(AIndex.row());
    const int column = AIndex.column();
    if (itemIndex < 0 || itemIndex >= m_view.GetItemCount() || column < 0 ||
        static_cast<size_t>(column) >= m_view.m_visibleColumns.size())
        return QVariant();
    const TVirtualListViewItem &item = m_view.Items[static_cast<size_t>(itemIndex)];
    switch (ARole) {
    case Qt::DisplayRole:
        // The probe text measures only the font, leaving cell length out of the height.
        if (m_heightProbe)
            return QStringLiteral("Xg");
        return displayText(item, itemIndex, m_view.m_visibleColumns[column]);
    case Qt::DecorationRole:
        return column == 0 ? decoration(item) : QVariant();
    case Qt::ForegroundRole: {
        if (m_view.DefaultDraw())
            return QVariant();
        // Per-cell colours are indexed by visible column number. Columns past the end of that
        // array, including all columns when it is empty, use the item's FontColor.
        const TGraphicsColor color = static_cast<size_t>(column) < item.CellFontColors.size()
                                         ? item.CellFontColors[static_cast<size_t>(column)]
                                         : item.FontColor;
        return ToQColor(color);
    }
    case Qt::FontRole: {
        // A style of 0 leaves the view's own font. Otherwise each style flag maps to one font
        // property.
        if (m_view.DefaultDraw() || item.FontStyle == 0)
            return QVariant();
        QFont font = m_view.font();
        font.setBold(item.FontStyle & fsBold);
        font.setItalic(item.FontStyle & fsItalic);
        font.setUnderline(item.FontStyle & fsUnderline);
        font.setStrikeOut(item.FontStyle & fsStrikeOut);
        return font;
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(toQtAlignment(
            m_view.m_columnInfos[static_cast<size_t>(m_view.m_visibleColumns[column])].Alignment));
    default:
        return QVariant();
    }
}

QVariant VirtualListViewModel::headerData(int ASection, Qt::Orientation AOrientation,
                                          int ARole) const
{
    // Only horizontal sections for existing visible columns have captions. The vertical header
    // gets nothing.
    if (AOrientation != Qt::Horizontal || ASection < 0 ||
        static_cast<size_t>(ASection) >= m_view.m_visibleColumns.size())
        return QVariant();
    const TVirtualListViewColumnInfo &info =
        m_view.m_columnInfos[static_cast<size_t>(m_view.m_visibleColumns[ASection])];
    if (ARole == Qt::DisplayRole)
        return toQString(info.Caption);
    if (ARole == Qt::TextAlignmentRole)
        return QVariant::fromValue(toQtAlignment(info.Alignment));
    return QVariant();
}

} // namespace detail

// ---- Construction ----

TVirtualListView::TVirtualListView(QWidget *AParent) : TFlatTableView(AParent)
{
    // This order matters. selectionModel() exists only after setModel, so the connect at the end
    // must follow it, and updateRowHeight needs both the model and the delegate already set.
    m_model = new detail::VirtualListViewModel(*this);
    setModel(m_model);
    setItemDelegate(new VirtualListViewDelegate(*this));
    setDragDropOverwriteMode(false);
    updateRowHeight();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    // The list draws its own line where dropped rows will land.
    setDropIndicatorShown(false);
    setAcceptDrops(true);
    // Dragging rows follows AllowItemRearranging, which starts as true.
    setDragEnabled(m_allowItemRearranging);
    header()->setSectionsClickable(true);
    connect(header(), &QHeaderView::sectionClicked, this, &TVirtualListView::handleHeaderClick);
    // A column resize by the user ends an edit without taking its text.
    connect(header(), &QHeaderView::sectionResized, this, [this] {
        // sectionResized also fires for setColumnWidth calls from UpdateColumnWidths and
        // appendModelColumn. The left-button test limits the edit's end to a user dragging a
        // header edge.
        if (QApplication::mouseButtons() & Qt::LeftButton)
            EndCellEdit();
    });
    // This connection is removed in the destructor before the editor is freed.
    connect(qApp, &QApplication::focusChanged, this, &TVirtualListView::handleFocusChanged);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TVirtualListView::handleSelectionChanged);
}

TVirtualListView::~TVirtualListView()
{
    // Freeing the editor moves the focus; this object must not hear of it any more.
    disconnect(qApp, nullptr, this, nullptr);
    m_editing = false;
}

void TVirtualListView::syncRowCount()
{
    // The row height is measured again only when the model had no rows, because it follows the
    // first row's font and icon. Later count changes keep the height as it is.
    if (m_model->rowCount() == 0)
        updateRowHeight();
    m_model->setRowCount(RowCount());
    // Texts are read from Items at paint time, so a repaint shows changed contents even when the
    // count stays the same.
    repaintRows();
}

void TVirtualListView::updateRowHeight()
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    int height = 0;
    // Height is the largest size hint over the first row's visible columns. With no rows, no
    // visible columns or a zero hint, the delegate's hint for an empty index is used instead.
    if (RowCount() > 0) {
        // Laying out a cell's whole text could take minutes for a text of many megabytes.
        m_model->setHeightProbe(true);
        for (int column = 0; column < static_cast<int>(m_visibleColumns.size()); ++column) {
            const QModelIndex cell = m_model->cell(0, column);
            height = std::max(height, itemDelegateForIndex(cell)->sizeHint(option, cell).height());
        }
        m_model->setHeightProbe(false);
    }
    if (height <= 0)
        height = itemDelegate()->sizeHint(option, QModelIndex()).height();
    setUniformRowHeight(height);
}

void TVirtualListView::repaintRows()
{
    viewport()->update();
}

void TVirtualListView::appendModelColumn(int32_t AWidth)
{
    // The section must exist before its width is set. A negative width is clamped to 0, and with
    // ColumnAutoSize on, UpdateColumnWidths then replaces it with the column's weighted share.
    m_model->appendColumn();
    updateRowHeight();
    setColumnWidth(static_cast<int>(m_visibleColumns.size()) - 1, std::max(AWidth, 0));
    UpdateColumnWidths();
}

void TVirtualListView::resetModel()
{
    updateRowHeight();
    // The height is measured first, so the reset views see the final row height.
    m_model->reset(RowCount(), static_cast<int>(m_visibleColumns.size()));
}

void TVirtualListView::refreshHeaders()
{
    m_model->headersChanged();
}

// ---- Cell texts ----

std::string TVirtualListView::intCellText(const TVirtualListViewColumnInfo &AInfo,
                                          int64_t AValue) const
{
    switch (AInfo.FormatType) {
    case vlvFormatShowOption: {
        // Only the low 32 bits are used. With options {"a","b","c"}, 2 shows "c", 4294967298 also
        // shows "c", and -1 or 5 show the number itself.
        const int32_t option = static_cast<int32_t>(static_cast<uint32_t>(AValue));
        if (option >= 0 && static_cast<size_t>(option) < AInfo.Options.size())
            return AInfo.Options[static_cast<size_t>(option)];
        return std::to_string(option);
    }
    case vlvFormatSecToHMS:
        return FormatSecondsHMS(AValue, ":");
    case vlvFormatSecToMSorHMS:
        return FormatSecondsHMSShort(AValue, ":");
    case vlvFormatMsToTime:
        // Milliseconds become fractional seconds for FormatDuration, e.g. 1500 becomes 1.5.
        return FormatDuration(m_timeFormat, double(AValue) / 1000.0);
    case vlvFormatBytesToBestUnit:
        return FormatByteSizeAuto(AValue);
    case vlvFormatFileSize:
        return FormatByteSize(AValue, m_fileSizeType, m_fileSizeDecimalPlaces,
                              m_fileSizeIncludeUnit, true);
    case vlvFormatFileDate:
        // Only the low 32 bits hold the packed date.
        return packedDateText(static_cast<uint32_t>(AValue));
    case vlvFormat100To1Percent:
        return hundredthsPercentText(AValue);
    case vlvFormatLeadingZeros2:
        return PadLeft(std::to_string(AValue), '0', 2);
    case vlvFormatLeadingZeros3:
        return PadLeft(std::to_string(AValue), '0', 3);
    case vlvFormatLeadingZeros4:
        return PadLeft(std::to_string(AValue), '0', 4);
    default:
        return std::to_string(AValue);
    }
}

std::string TVirtualListView::GetCellDisplayText(int32_t AItemIndex, int32_t AColumnInfoIndex)
{
    // npos makes substr keep the whole stored string, so the handler sees the full text.
    return cellDisplayText(AItemIndex, AColumnInfoIndex, std::string::npos);
}

std::string TVirtualListView::cellDisplayText(int32_t AItemIndex, int32_t AColumnInfoIndex,
                                              size_t AMaxFetchedBytes)
{
    if (AItemIndex < 0 || AItemIndex >= GetItemCount() || AColumnInfoIndex < 0 ||
        static_cast<size_t>(AColumnInfoIndex) >= m_columnInfos.size())
        return std::string();
    const TVirtualListViewColumnInfo &info = m_columnInfos[static_cast<size_t>(AColumnInfoIndex)];
    const TVirtualListViewItem &item = Items[static_cast<size_t>(AItemIndex)];
    const auto dataIndex = static_cast<size_t>(info.DataIndex);
    switch (info.ColumnType) {
    case vlvColCustomStr:
        return dataIndex < item.StrCells.size() ? optionMapped(info, item.StrCells[dataIndex])
                                                : std::string();
    case vlvColCustomStrDynamic: {
        // The handler gets a copy, limited to the prefix when a limit is given. It may rewrite
        // both the text and the ID.
        std::string text = dataIndex < item.StrCells.size()
                               ? item.StrCells[dataIndex].substr(0, AMaxFetchedBytes)
                               : "";
        if (OnFetchDynamicStrColumnContent) {
            int32_t id = item.ID;
            OnFetchDynamicStrColumnContent(this, AItemIndex, info.DataIndex, id, text);
            // The handler may have changed Items, so the index is checked again before the ID it
            // returned is stored.
            if (AItemIndex < GetItemCount())
                Items[static_cast<size_t>(AItemIndex)].ID = id;
        }
        // Option mapping applies to the text after the handler has run.
        return optionMapped(info, std::move(text));
    }
    case vlvColCustomInt:
        return dataIndex < item.IntCells.size() ? intCellText(info, item.IntCells[dataIndex])
                                                : std::string();
    default:
        return std::string();
    }
}

std::string TVirtualListView::GetCellRawText(int32_t AItemIndex, int32_t AColumnInfoIndex) const
{
    if (AItemIndex < 0 || AItemIndex >= GetItemCount() || AColumnInfoIndex < 0 ||
        static_cast<size_t>(AColumnInfoIndex) >= m_columnInfos.size())
        return std::string();
    const TVirtualListViewColumnInfo &info = m_columnInfos[static_cast<size_t>(AColumnInfoIndex)];
    const TVirtualListViewItem &item = Items[static_cast<size_t>(AItemIndex)];
    const auto dataIndex = static_cast<size_t>(info.DataIndex);
    // Dynamic cells return their stored string without calling the handler. A cell beyond the
    // item's arrays returns empty, while vlvColNone and any other type return "?".
    switch (info.ColumnType) {
    case vlvColCustomStr:
    case vlvColCustomStrDynamic:
        return dataIndex < item.StrCells.size() ? item.StrCells[dataIndex] : std::string();
    case vlvColCustomInt:
        return dataIndex < item.IntCells.size() ? std::to_string(item.IntCells[dataIndex])
                                                : std::string();
    default:
        return "?";
    }
}

// ---- Display properties ----

void TVirtualListView::SetShowIcons(bool AValue)
{
    m_showIcons = AValue;
    // The icon size follows the first image. With no images, the icon size stays as it was. The
    // row height is measured again because the icon counts toward it.
    if (AValue && !CheckBoxImages.empty())
        setIconSize(CheckBoxImages.front().size());
    updateRowHeight();
    repaintRows();
}

void TVirtualListView::SetCheckboxes(bool AValue)
{
    // Setting the same value returns early, which avoids rebuilding the images.
    if (AValue == m_checkboxes)
        return;
    m_checkboxes = AValue;
    // Switching off empties CheckBoxImages and hides every icon, including ImageIndex icons,
    // because decoration reads the same array.
    CheckBoxImages.clear();
    SetShowIcons(false);
    if (!AValue)
        return;
    FillCheckBoxImageList(CheckBoxImages);
    SetShowIcons(true);
}

void TVirtualListView::SetDefaultDraw(bool AValue)
{
    m_defaultDraw = AValue;
    repaintRows();
}

void TVirtualListView::SetFileSizeType(TSizeType AValue)
{
    m_fileSizeType = AValue;
    repaintRows();
}

void TVirtualListView::SetFileSizeDecimalPlaces(int32_t AValue)
{
    m_fileSizeDecimalPlaces = AValue;
    repaintRows();
}

void TVirtualListView::SetFileSizeIncludeUnit(bool AValue)
{
    m_fileSizeIncludeUnit = AValue;
    repaintRows();
}

void TVirtualListView::SetTimeFormat(const std::string &AValue)
{
    m_timeFormat = AValue;
    repaintRows();
}

void TVirtualListView::SetColorHighlight(TGraphicsColor AValue)
{
    m_colorHighlight = AValue;
    repaintRows();
}

bool TVirtualListView::MultiSelect() const
{
    // Nothing is stored for this; it is read back from the selection mode.
    return selectionMode() == QAbstractItemView::ExtendedSelection;
}

void TVirtualListView::SetMultiSelect(bool AValue)
{
    setSelectionMode(AValue ? QAbstractItemView::ExtendedSelection
                            : QAbstractItemView::SingleSelection);
}

// ---- Column widths ----

void TVirtualListView::SetColumnAutoSize(bool AValue)
{
    m_columnAutoSize = AValue;
    UpdateColumnWidths();
}

// Column infos keep their weights, and only the header sections get pixels. For example, weights
// 1, 2 and 1 with a width of 430 give a space of 400 and 0.01 weight per pixel, so the widths are
// 100, 200 and 100. Flooring can leave pixels unused: weights 1, 1 and 1 give 133 each, a total of
// 399.
void TVirtualListView::UpdateColumnWidths()
{
    if (!m_columnAutoSize)
        return;
    int64_t weightSum = 0;
    for (int32_t infoIndex : m_visibleColumns)
        weightSum += m_columnInfos[static_cast<size_t>(infoIndex)].Width;
    const int32_t space = width() - 30;
    // No weights to share or no room to share them in: the widths stay as they are.
    if (weightSum <= 0 || space <= 0)
        return;
    const double weightPerPixel = double(weightSum) / double(space);
    for (size_t column = 0; column < m_visibleColumns.size(); ++column) {
        const int32_t weight = m_columnInfos[static_cast<size_t>(m_visibleColumns[column])].Width;
        const double columnWidth = std::floor(double(weight) / weightPerPixel);
        setColumnWidth(static_cast<int>(column), std::max(0, static_cast<int>(columnWidth)));
    }
}

void TVirtualListView::resizeEvent(QResizeEvent *AEvent)
{
    TFlatTableView::resizeEvent(AEvent);
    // Every resize spreads the weights again over the new width.
    UpdateColumnWidths();
}

// ---- Selection and check boxes ----

void TVirtualListView::fireSelection(const QItemSelection &ARanges, bool ASelected)
{
    for (const QItemSelectionRange &range : ARanges) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            // Rows that no longer map to an item are skipped without notice.
            const int32_t index = RowToItemIndex(row);
            if (index < 0 || index >= GetItemCount())
                continue;
            // This test sits inside the loop, so a handler that clears itself during an earlier
            // call stops the remaining notices.
            if (!OnSelectVirtualListItem)
                return;
            OnSelectVirtualListItem(this, row, ASelected, index,
                                    Items[static_cast<size_t>(index)].ID);
        }
    }
}

void TVirtualListView::handleSelectionChanged(const QItemSelection &ASelected,
                                              const QItemSelection &ADeselected)
{
    // The early out skips all work when nothing listens. Deselected rows are reported before
    // selected ones, so in single selection the owner hears the old row go before the new row
    // arrives.
    if (!OnSelectVirtualListItem)
        return;
    fireSelection(ADeselected, false);
    fireSelection(ASelected, true);
}

std::string PackedDateTimeText(uint32_t APacked)
{
    // The public name just calls the file-local formatter used for date columns.
    return packedDateText(APacked);
}

} // namespace zarnic
