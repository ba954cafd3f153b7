/*
 * Builds and runs TFileListView, a flat table of file items, together with the minimal Qt model
 * behind it. FileListViewModel keeps only the row and column counts and asks the view for every
 * cell text, icon, check state and header. UpdateItemCount and syncColumnCount must be called
 * after the view's items, filter or columns change, so the model's counts stay in step with them.
 * The constructor derives the list's date format from the default locale and widens the date
 * columns to fit the widest date. Row height is measured from the first row, and after a change in
 * item count it is measured again at the next layout.
 */
#include "filelist/FileListView.h"

#include "base/FileCategories.h"
#include "base/QRLFileFilterObjects.h"
#include "base/QRLHashTables.h"
#include "controls/QRLSysIcons.h"
#include "controls/RowCountModel.h"
#include "fileinfo/QRLAttributeInfo.h"
#include "platform/QtText.h"
#include "platform/ShellOpen.h"

#include <QDate>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLocale>
#include <QStyle>

#include <algorithm>

namespace zarnic {

namespace detail {

// Knows only the row and column counts; every text comes from the list.
class FileListViewModel final : public RowCountModel
{
public:
    explicit FileListViewModel(TFileListView &AView) : RowCountModel(&AView), m_view(AView) {}

    // Only the invisible root has columns, because the list has no child rows.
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
        // Cell alignment is taken from the column's header so cells line up with their captions.
        if (ARole == Qt::DisplayRole || ARole == Qt::AccessibleTextRole)
            return toQString(m_view.RowCellText(AIndex.row(), AIndex.column()));
        if (ARole == Qt::TextAlignmentRole)
            return m_view.HeaderData(AIndex.column(), ARole);
        if (AIndex.column() == 0 && ARole == Qt::DecorationRole && m_view.ShowFileIcons()) {
            // The display row is mapped to an item index, and an index outside Items gives no
            // icon.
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
    // Columns are added or removed only at the end, inside the begin and end notifications that
    // Qt's views need to keep their header in step.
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

namespace {

// A pattern of Qt's date formatting in the list's own pattern language: minutes become "n",
// the AM/PM marker becomes "ampm" (which turns the hours to the 12-hour clock), quoted text
// stays text, and the time zone and milliseconds are left out, the cells carry neither.
std::string listDatePattern(const QString &AQtPattern)
{
    std::string out;
    auto literal = [&out](const QString &AText) {
        if (AText.isEmpty())
            return;
        // The quote character is chosen so that double quotes inside the text are not read as its
        // end.
        const char quote = AText.contains(QLatin1Char('"')) ? '\'' : '"';
        out += quote;
        out += fromQString(AText);
        out += quote;
    };
    const qsizetype n = AQtPattern.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar ch = AQtPattern[i];
        // Inside a Qt literal two quotes stand for one quote and a single quote ends it; an
        // unclosed literal runs to the end of the pattern.
        if (ch == QLatin1Char('\'')) {
            QString text;
            ++i;
            while (i < n) {
                if (AQtPattern[i] == QLatin1Char('\'')) {
                    if (i + 1 < n && AQtPattern[i + 1] == QLatin1Char('\'')) {
                        text += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += AQtPattern[i++];
            }
            // Two quotes in a row outside a literal stand for one quote.
            literal(text.isEmpty() ? QStringLiteral("'") : text);
            continue;
        }
        // Counts the run of one letter, so "MMM" gives 3 and maps below to "mmm".
        qsizetype run = 1;
        while (i + run < n && AQtPattern[i + run] == ch)
            ++run;
        const auto twoOrOne = [run](const char *ATwo) { return std::string(ATwo, run >= 2 ? 2 : 1); };
        switch (ch.unicode()) {
        case 'd':
            // Day and month runs are kept up to four letters; longer runs are cut to four.
            out += std::string(static_cast<size_t>(std::min<qsizetype>(run, 4)), 'd');
            break;
        case 'M':
            out += std::string(static_cast<size_t>(std::min<qsizetype>(run, 4)), 'm');
            break;
        case 'y':
            // One or two letters give "yy", and three or more give "yyyy".
            out += run >= 3 ? "yyyy" : "yy";
            break;
        case 'h':
        case 'H':
            // Both hour letters become "hh"; the 12-hour clock comes only from an "ampm" marker.
            out += twoOrOne("hh");
            break;
        case 'm':
            out += twoOrOne("nn");
            break;
        case 's':
            out += twoOrOne("ss");
            break;
        case 'a':
        case 'A':
            out += "ampm";
            // "AP", "ap", "Ap" and "aP" are one marker.
            if (run == 1 && i + 1 < n && AQtPattern[i + 1].toLower() == QLatin1Char('p'))
                ++run;
            break;
        case 'z':
        case 't':
            // Dropped with one space beside it, so no double or trailing space is left.
            if (!out.empty() && out.back() == ' ')
                out.pop_back();
            else if (i + run < n && AQtPattern[i + run] == QLatin1Char(' '))
                ++run;
            break;
        default:
            // Other ASCII letters could be read as pattern letters, so they are quoted as literal
            // text, while separators and other characters pass through as they are.
            if (ch.isLetter() && ch.unicode() < 0x80)
                literal(QString(run, ch));
            else
                out += fromQString(QString(run, ch));
            break;
        }
        i += run;
    }
    // Removes blanks that a dropped zone or millisecond field leaves at the end.
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// The widest date cell of the format in the list's font: two-digit days and hours, every month
// and weekday, morning and evening.
int32_t longestDateWidth(const QWidget &AView, const std::string &AFormat)
{
    const QFontMetrics metrics(AView.font());
    int widest = 0;
    // Days 22 to 28 cover every weekday of each month with two-digit days. Hours 10 and 22 are two
    // digits on either clock and fall in the morning and the evening, and 58 minutes and seconds
    // give wide digits.
    for (int month = 1; month <= 12; ++month)
        for (int day = 22; day <= 28; ++day)
            for (int hour : {10, 22}) {
                const double date = static_cast<double>(QDate(2025, month, day).toJulianDay() -
                                                        kJulianDayOfDateZero) +
                                    (hour * 3600 + 58 * 60 + 58) / 86400.0;
                widest = std::max(widest, metrics.horizontalAdvance(
                                              toQString(FormatFileListDate(date, AFormat))));
            }
    // The item view's text margins on both sides, and some air.
    const int margin = AView.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &AView) + 1;
    // For example, a widest text of 120 px and a focus margin of 2 px give 120 + 2 * 3 + 8 = 134.
    return widest + 2 * margin + 8;
}

} // namespace

// Lowercases the date and time patterns joined by a blank, then widens the first single day, month
// or year field so cells have fixed-width fields. For example, "d.m.yy hh:nn:ss" becomes
// "dd.mm.yyyy hh:nn:ss".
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
    // "yy" is handled before "y" so a two-letter year becomes four letters, not five.
    widen("yyyy", "yy", "yyyy");
    widen("yyyy", "y", "yyyy");
    return format;
}

TFileListView::TFileListView(TClipboard &AClipboard, QWidget *AOwner)
    : TFlatTableView(AOwner), m_clipboard(AClipboard)
{
    // The model reads every text, icon and check state through this view.
    m_model = new detail::FileListViewModel(*this);
    setModel(m_model);
    setItemDelegate(new TFlatRowDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setDragEnabled(true);
    viewport()->setAcceptDrops(true);

    m_sysIcons = std::make_unique<TSysIconsImageList>();
    // Row height is measured here too, but that does nothing while the list is still empty.
    SetShowFileIcons(true);
    InitialDirSearch = GetProgramDir();
    // The default locale is the system's unless a host sets another.
    const QLocale locale;
    // The locale's short date and long time patterns are turned into the list's pattern language
    // before they are widened.
    DateFormat = FileListDateFormat(listDatePattern(locale.dateFormat(QLocale::ShortFormat)),
                                    listDatePattern(locale.timeFormat(QLocale::LongFormat)));
    defineBuiltInColumns();
    // Runs after the built-in columns exist; a date column never shrinks below its own default
    // width.
    const int32_t dateWidth = longestDateWidth(*this, DateFormat);
    for (TFileListViewColumnInfo &info : m_columnInfos)
        if (info.ColumnType == flvColDate || (info.ColumnType >= flvColDateModified &&
                                               info.ColumnType <= flvColDateCreated))
            info.DefaultWidth = info.Width = std::max(info.DefaultWidth, dateWidth);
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

TFileListView::TFileListView(TClipboard &AClipboard, TShellOpen &AShellOpen, QWidget *AOwner)
    : TFileListView(AClipboard, AOwner)
{
    // When an opener is given, openPath uses it instead of OpenWithAssociatedProgram. It is stored
    // as a plain pointer, so it must outlive the view.
    m_shellOpen = &AShellOpen;
}

bool TFileListView::openPath(const std::string &APath) const
{
    return m_shellOpen ? m_shellOpen->OpenDocument(APath) : OpenWithAssociatedProgram(APath);
}

TFileListView::~TFileListView()
{
    // Sorting is stopped before the items it works on are cleared.
    stopSort();
    // All readers stop at once, so their short waits on deletion overlap.
    detailsCleared();
    Items.clear();
    m_visibleColumns.clear();
    m_columnOrder.clear();
}

// True when every ReaderRunning flag is false, and also when there are none.
bool TFileListView::NoReaderRunning() const
{
    for (bool running : ReaderRunning)
        if (running)
            return false;
    return true;
}

void TFileListView::SetAllowItemRearranging(bool AValue)
{
    // Setting the same value again does nothing; otherwise dragging and dropping follow the flag.
    if (AValue == m_allowItemRearranging)
        return;
    m_allowItemRearranging = AValue;
    setDragEnabled(AValue);
    viewport()->setAcceptDrops(AValue);
}

void TFileListView::SetShowFileIcons(bool AValue)
{
    m_showFileIcons = AValue;
    updateRowHeight();
    viewport()->update();
}

// Measures row 0 through each column's delegate and uses the tallest size hint as the height of
// every row; with no rows the previous height is kept.
void TFileListView::updateRowHeight()
{
    const int32_t rows = FilterOn ? static_cast<int32_t>(FilteredRows.size()) : ItemCount();
    if (rows == 0)
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    int height = 0;
    for (int column = 0; column < m_model->columns(); ++column) {
        const QModelIndex cell = m_model->cell(0, column);
        height = std::max(height, itemDelegateForIndex(cell)->sizeHint(option, cell).height());
    }
    setUniformRowHeight(height);
}

// Measures any pending row height before Qt lays out the rows, so that layout already uses the new
// height.
void TFileListView::doItemsLayout()
{
    if (m_rowHeightStale) {
        m_rowHeightStale = false;
        updateRowHeight();
    }
    TFlatTableView::doItemsLayout();
}

void TFileListView::UpdateItemCount()
{
    const size_t rows = FilterOn ? FilteredRows.size() : Items.size();
    // The first row sets the height of all, and it may be another one now. Measured at the
    // next layout: at a file limit this runs for every file added.
    m_rowHeightStale = true;
    scheduleDelayedItemsLayout();
    m_model->setRowCount(static_cast<int>(rows));
    viewport()->update();
    // With no items left, every cached file detail is dropped as well.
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
    // A newly shown column may hold a taller cell, so the row height is measured again.
    updateRowHeight();
}

QVariant TFileListView::HeaderData(int ASection, int ARole) const
{
    // ASection is a visible column position, mapped through m_visibleColumns to its column info; a
    // section out of range gives an empty value.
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
