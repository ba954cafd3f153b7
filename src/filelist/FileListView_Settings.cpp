/*
 * Saves, loads and resets a file list's user settings as keys of one section of an INI document:
 * name and extension filters, search options, column order, visibility and widths, and sort
 * choices. SaveSettings and LoadSettings use the same key names, the same "key=value|..." column
 * format and the same density scale for widths. A link object is created on first request and
 * owned by the list through Qt's parent tree; it forwards the settings object's calls to the list.
 * LoadSettings and ResetSettings end by asking the list to rebuild its columns when column order,
 * visibility or widths may have changed.
 */
#include "filelist/FileListView.h"

#include "base/QRLBasic.h"
#include "base/QRLFileFilterObjects.h"
#include "docs/QRLDocINI.h"
#include "framework/QRLConfig.h"
#include "framework/QRLSettingsContainers.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace zarnic {

namespace {

// The name filter flags that saving only changed values compares with, and those that loading
// over the defaults assumes for a missing key. They differ on purpose: files written by other
// builds of the list rely on both sets.
constexpr bool kSavedMatchCase = true;
constexpr bool kSavedMatchAll = true;
constexpr bool kSavedRegex = false;
// With AUseDefaults, a missing filter_name_matchcase or filter_name_matchall key therefore loads
// as false, although saving only changed values leaves those keys out when they are true.
constexpr bool kLoadedFlag = false;

// Splits "key=value|key=value" items; items without "=" or with a non-integer value are left
// out.
std::vector<std::pair<std::string, int32_t>> keyIntItems(const std::string &AText)
{
    // Example: "a=1|b|c=x|d=4" gives {a,1} and {d,4}. Duplicate keys are all kept in order, and
    // "=5" gives an empty key.
    std::vector<std::pair<std::string, int32_t>> result;
    TStrArray items;
    Explode(items, "|", AText);
    for (const std::string &item : items) {
        const size_t eq = item.find('=');
        if (eq == std::string::npos)
            continue;
        int32_t value = 0;
        if (!TryStrToIntEx(item.substr(eq + 1), value))
            continue;
        result.emplace_back(item.substr(0, eq), value);
    }
    return result;
}

// True when a width changed.
bool resetWidths(TFileListViewColumnInfos &AInfos)
{
    // Reports whether anything changed, so that callers can skip a column update when every width
    // was already at its default.
    bool changed = false;
    for (TFileListViewColumnInfo &info : AInfos)
        if (info.Width != info.DefaultWidth) {
            info.Width = info.DefaultWidth;
            changed = true;
        }
    return changed;
}

// Adapts the list to what the settings object calls on a registered list.
class TFileListViewSettingsLink final : public QObject, public IFileListView
{
public:
    // The list is the QObject parent, so the list's destruction deletes the link, and m_list is
    // never used after the list is gone.
    explicit TFileListViewSettingsLink(TFileListView &AList) : QObject(&AList), m_list(AList) {}

    void SaveSettings(TConfigSaver &ADocument, bool ASaveColumnWidths, bool AOnlyNonDefault,
                      const std::string &ASection) override
    {
        // The interface passes AOnlyNonDefault before the section, but the list takes it last; the
        // arguments are reordered here.
        m_list.SaveSettings(ADocument, ASaveColumnWidths, ASection, AOnlyNonDefault);
    }
    void LoadSettings(TConfigSaver &ADocument, const std::string &ASection, bool,
                      bool ALoadDefaultIfNoKey) override
    {
        // The third flag is ignored. The final true scales stored widths back by the screen
        // density, undoing the scaling SaveSettings applies.
        m_list.LoadSettings(ADocument, ASection, ALoadDefaultIfNoKey, true);
    }
    void ResetSettings() override { m_list.ResetSettings(); }
    void SetLanguage() override { m_list.SetLanguage(); }
    void SetShowFileSearchProgressDialog(bool AValue) override
    {
        m_list.ShowFileSearchProgressDialog = AValue;
    }
    void SetShowFileIcons(bool AValue) override { m_list.SetShowFileIcons(AValue); }
    void SetSearchSubDirectories(bool AValue) override { m_list.SearchSubDirectories = AValue; }
    void SetSaveBaseDir(bool AValue) override { m_list.SaveBaseDir = AValue; }
    void SetAddHiddenFiles(bool AValue) override { m_list.AddHiddenFiles = AValue; }
    void SetAddOnlyTextFiles(bool AValue) override { m_list.AddOnlyTextFiles = AValue; }
    void SetAddOnlyBinaryFiles(bool AValue) override { m_list.AddOnlyBinaryFiles = AValue; }
    void SetAddFiles(bool AValue) override { m_list.AddFiles = AValue; }
    void SetAddFolders(bool AValue) override { m_list.AddFolders = AValue; }
    void SetNameFilterFlags(bool AIsRegex, bool AMatchCase, bool AMatchAll) override
    {
        // Keeps the current filter text and replaces only the three flags, all in one SetFilter
        // call.
        TFileNameFilterObj &filter = m_list.FileNameFilter();
        filter.SetFilter(filter.FilterStr, AIsRegex, AMatchCase, AMatchAll);
    }
    void SetNameFilterText(const std::string &AText) override
    {
        // The reverse of SetNameFilterFlags: new text, current flags.
        TFileNameFilterObj &filter = m_list.FileNameFilter();
        filter.SetFilter(AText, filter.FilterStrIsRegex, filter.FilterStrMatchCase,
                         filter.FilterStrMatchAll);
    }
    void SetExtensionFilter(const std::string &AText, const std::string &ASeparator,
                            bool AClearFirst) override
    {
        m_list.FileExtensionFilter().AddCurrentExtensions(AText, ASeparator, AClearFirst);
    }
    void SetFileTypeFilter(const std::string &ACategories) override
    {
        m_list.FileExtensionFilter().SetFilterFileType(ACategories);
    }
    void AddPath(const std::string &APath, bool AFlag) override { m_list.AddPath(APath, AFlag); }
    void SearchFolder(const std::string &AFolder) override { m_list.SearchFolder(AFolder); }
    void DisableThreads() override { m_list.DisableThreads(); }

private:
    TFileListView &m_list;
};

} // namespace

// A value outside the four cases gives an empty string, which StrToSortType reads back as natural.
std::string SortTypeToStr(TFileListViewSortType AValue)
{
    switch (AValue) {
    case flvSortTypeAlphabetical:
        return "alphabetical";
    case flvSortTypeNatural:
        return "natural";
    case flvSortTypeSystem:
        return "system";
    case flvSortTypeRandom:
        return "random";
    }
    return {};
}

// Case-sensitive comparison. Any other text, including an empty one or "natural", selects the
// natural sort, so a missing or garbled key falls back to natural.
TFileListViewSortType StrToSortType(std::string_view AText)
{
    if (AText == "system")
        return flvSortTypeSystem;
    if (AText == "random")
        return flvSortTypeRandom;
    if (AText == "alphabetical")
        return flvSortTypeAlphabetical;
    return flvSortTypeNatural;
}

// Created on the first call only; later calls return the same object, which the list owns as its
// Qt child.
QObject *TFileListView::SettingsContainer()
{
    if (!m_settingsContainer)
        m_settingsContainer = new TFileListViewSettingsLink(*this);
    return m_settingsContainer;
}

namespace {

// A non-positive APixelsPerInch means use the primary screen's logical density, or 96 without a
// screen. Example: 144 gives 1.5, 120 gives 1.25, and 96 or a zero screen density gives 1.0.
double widthScale(int32_t APixelsPerInch)
{
    double ppi = APixelsPerInch;
    if (ppi <= 0) {
        const QScreen *screen = QGuiApplication::primaryScreen();
        ppi = screen ? screen->logicalDotsPerInch() : 96.0;
    }
    return ppi > 0 && ppi != 96.0 ? ppi / 96.0 : 1.0;
}

} // namespace

void TFileListView::SaveSettings(TDocINI &AINI, bool ASaveColumnWidths,
                                 const std::string &ASection, bool AOnlyNonDefault)
{
    const TFileNameFilterObj &name = *m_fileNameFilter;
    const TFileExtensionFilterObj &ext = *m_fileExtensionFilter;
    // In full mode every key is written. Otherwise a key is written only when the caller's
    // AChanged (or the comparison with ADefault) says it differs from the default.
    auto text = [&](const char *AKey, const std::string &AValue, bool AChanged) {
        if (!AOnlyNonDefault || AChanged)
            AINI.WriteString(ASection, AKey, AValue);
    };
    auto flag = [&](const char *AKey, bool AValue, bool ADefault) {
        if (!AOnlyNonDefault || AValue != ADefault)
            AINI.WriteBool(ASection, AKey, AValue);
    };
    text("filter_name", name.FilterStr, !name.FilterStr.empty());
    flag("filter_name_matchcase", name.FilterStrMatchCase, kSavedMatchCase);
    flag("filter_name_matchall", name.FilterStrMatchAll, kSavedMatchAll);
    flag("filter_name_regex", name.FilterStrIsRegex, kSavedRegex);
    // The extension list is joined with "/" into one value.
    const std::string extensions = ext.GetCurrentExtensionsText("/");
    text("filter_extension", extensions, !extensions.empty());
    // The file-type, text-only and binary-only keys are written only while their options are
    // shown, and LoadSettings reads them under the same conditions.
    if (ShowFilterFileType)
        text("filter_filetype", ext.FilterFileType, ext.FilterFileType != "all");
    if (ShowFilterOptOnlyTextFiles)
        flag("onlytextfiles", AddOnlyTextFiles, AddOnlyTextFilesDefault);
    if (ShowFilterOptOnlyBinaryFiles)
        flag("onlybinaryfiles", AddOnlyBinaryFiles, AddOnlyBinaryFilesDefault);
    // These defaults (true, false, false) match the fallbacks in LoadSettings and the values
    // ResetSettings sets.
    flag("subdirectories", SearchSubDirectories, true);
    flag("hiddenfiles", AddHiddenFiles, false);
    flag("filtersinglefiles", ApplyFilterForSingleFiles, false);
    text("initialdir_search", InitialDirSearch, !InitialDirSearch.empty());
    // The column list is written in full even when only changed values are asked for, because it
    // records order as well as visibility, e.g. "k1=1|k2=0".
    if (AllowColumnCustomization) {
        StoreColumnVisibility();
        std::string columns;
        for (int32_t index : m_columnOrder) {
            const TFileListViewColumnInfo &info = m_columnInfos[index];
            if (!columns.empty())
                columns += '|';
            columns += ColumnTypeToKey(info.ColumnType, info.CustomIndex) + "=" +
                       (info.Visible ? "1" : "0");
        }
        if (!m_columnOrder.empty())
            AINI.WriteString(ASection, "columns", columns);
    }
    if (ASaveColumnWidths) {
        StoreColumnWidths();
        // The file holds the widths as a screen of this density shows them; loading scales
        // them back, so a round trip keeps every width.
        const double scale = widthScale(PixelsPerInch);
        std::string widths;
        // Only widths that differ from the default are stored, even in full mode. Example at scale
        // 1.25: width 101 becomes 126.25, rounded to 126; loading gives 126 / 1.25 = 100.8, which
        // rounds back to 101.
        for (const TFileListViewColumnInfo &info : m_columnInfos) {
            if (info.Width == info.DefaultWidth)
                continue;
            if (!widths.empty())
                widths += '|';
            widths += ColumnTypeToKey(info.ColumnType, info.CustomIndex) + "=" +
                      std::to_string(static_cast<int64_t>(std::nearbyint(info.Width * scale)));
        }
        if (!widths.empty())
            AINI.WriteString(ASection, "columnwidths", widths);
    }
    if (AllowColumnSortAlgoSettings) {
        text("sort_algorithm", SortTypeToStr(SortType), SortType != flvSortTypeNatural);
        flag("sort_ignorecase", SortIgnoreCase, true);
        flag("sort_stable", SortStable, true);
    }
    if (AllowColumnAutoSortSettings) {
        // With no auto-sort column, the text written in full mode is whatever ColumnTypeToKey
        // returns for flvColNone.
        text("sort_auto_column", ColumnTypeToKey(AutoSortColumn, AutoSortIndex),
             AutoSortColumn != flvColNone);
        text("sort_auto_order", SortingOrderTypeToStr(AutoSortOrder), AutoSortOrder != soAscending);
    }
}

void TFileListView::LoadSettings(const TDocINI &AINI, const std::string &ASection,
                                 bool AUseDefaults, bool AScaleColumnWidths)
{
    TFileNameFilterObj &name = *m_fileNameFilter;
    TFileExtensionFilterObj &ext = *m_fileExtensionFilter;
    const std::string filterText =
        AINI.ReadString(ASection, "filter_name", AUseDefaults ? std::string() : name.FilterStr);
    const bool regex = AINI.ReadBool(ASection, "filter_name_regex",
                                     AUseDefaults ? kLoadedFlag : name.FilterStrIsRegex);
    const bool matchCase = AINI.ReadBool(ASection, "filter_name_matchcase",
                                         AUseDefaults ? kLoadedFlag : name.FilterStrMatchCase);
    const bool matchAll = AINI.ReadBool(ASection, "filter_name_matchall",
                                        AUseDefaults ? kLoadedFlag : name.FilterStrMatchAll);
    const std::string extensions = AINI.ReadString(
        ASection, "filter_extension", AUseDefaults ? std::string() : ext.GetCurrentExtensionsText("/"));
    // The name filter is set once, after its text and all three flags have been read.
    name.SetFilter(filterText, regex, matchCase, matchAll);
    ext.SetCurrentExtensions(extensions);

    SearchSubDirectories =
        AINI.ReadBool(ASection, "subdirectories", AUseDefaults ? true : SearchSubDirectories);
    AddHiddenFiles = AINI.ReadBool(ASection, "hiddenfiles", AUseDefaults ? false : AddHiddenFiles);
    ApplyFilterForSingleFiles = AINI.ReadBool(ASection, "filtersinglefiles",
                                              AUseDefaults ? false : ApplyFilterForSingleFiles);
    std::string folder;
    // A key that is present but empty, or that names a folder that does not exist, leaves
    // InitialDirSearch unchanged even with AUseDefaults. Only a missing key clears it, and only
    // with AUseDefaults.
    if (AINI.TryReadString(ASection, "initialdir_search", folder)) {
        if (!folder.empty() && IsExistingDirectory(folder))
            InitialDirSearch = folder;
    } else if (AUseDefaults) {
        InitialDirSearch.clear();
    }
    if (ShowFilterOptOnlyTextFiles)
        AddOnlyTextFiles = AINI.ReadBool(ASection, "onlytextfiles",
                                         AUseDefaults ? AddOnlyTextFilesDefault : AddOnlyTextFiles);
    if (ShowFilterOptOnlyBinaryFiles)
        AddOnlyBinaryFiles = AINI.ReadBool(
            ASection, "onlybinaryfiles", AUseDefaults ? AddOnlyBinaryFilesDefault : AddOnlyBinaryFiles);
    if (ShowFilterFileType)
        ext.SetFilterFileType(
            AINI.ReadString(ASection, "filter_filetype", AUseDefaults ? "all" : ext.FilterFileType));

    // The known columns of "key=value|..." items with integer values.
    auto columnItems = [this](const std::string &AText) {
        // Maps each key to an index into m_columnInfos. Keys that KeyToColumnType rejects, and
        // columns that FindColumnInfo does not find, are left out.
        std::vector<std::pair<int32_t, int32_t>> result;
        for (const auto &[key, value] : keyIntItems(AText)) {
            TFileListViewColumnType kind = flvColNone;
            int32_t custom = 0;
            if (!KeyToColumnType(key, kind, custom))
                continue;
            const int32_t index = FindColumnInfo(kind, custom, false);
            if (index >= 0)
                result.emplace_back(index, value);
        }
        return result;
    };
    bool columnsChanged = false;
    const std::string columns = AllowColumnCustomization
                                    ? AINI.ReadString(ASection, "columns", "")
                                    : std::string();
    if (!columns.empty()) {
        // Listed selectable columns come first, in file order. A value of 1 shows a column and any
        // other value hides it; repeats are skipped. Example: "b=1|a=0" with selectable a, b and c
        // gives b shown, a hidden, then c with its current visibility.
        TFileListViewColumnVisInfoArray order;
        auto listed = [&order](int32_t AIndex) {
            return std::any_of(order.begin(), order.end(),
                               [AIndex](const auto &ARec) { return ARec.ColumnIndex == AIndex; });
        };
        for (const auto &[index, value] : columnItems(columns)) {
            if (!m_columnInfos[index].Selectable || listed(index))
                continue;
            order.push_back({index, value == 1});
            columnsChanged = true;
        }
        for (int32_t i = 0; i < static_cast<int32_t>(m_columnInfos.size()); ++i)
            if (m_columnInfos[i].Selectable && !listed(i))
                order.push_back({i, m_columnInfos[i].Visible});
        // This is called whenever the key is non-empty, even if no item was usable. columnsChanged
        // stays false in that case.
        SetColumnVisInfos(false, true, order);
    }

    // Resetting first matters because the saver leaves out default widths. Columns missing from
    // columnwidths must return to their defaults, or they would keep widths from before.
    // resetWidths runs only when AUseDefaults is set.
    bool widthsChanged = AUseDefaults && resetWidths(m_columnInfos);
    const std::string widths = AINI.ReadString(ASection, "columnwidths", "");
    if (!widths.empty()) {
        const double scale = AScaleColumnWidths ? widthScale(PixelsPerInch) : 1.0;
        // A key listed twice takes its last width. Example at scale 1.5: a stored 150 becomes 100.
        for (const auto &[index, value] : columnItems(widths)) {
            // Ties go to the even neighbour (the default rounding mode).
            m_columnInfos[index].Width = static_cast<int32_t>(std::nearbyint(value / scale));
            widthsChanged = true;
        }
    }

    if (AllowColumnSortAlgoSettings) {
        // Unlike the keys around it, a missing sort_algorithm resets SortType to natural even
        // without AUseDefaults.
        SortType = StrToSortType(AINI.ReadString(ASection, "sort_algorithm", "natural"));
        SortIgnoreCase =
            AINI.ReadBool(ASection, "sort_ignorecase", AUseDefaults ? true : SortIgnoreCase);
        SortStable = AINI.ReadBool(ASection, "sort_stable", AUseDefaults ? true : SortStable);
    }
    if (AllowColumnAutoSortSettings) {
        TFileListViewColumnType kind = flvColNone;
        int32_t custom = 0;
        // The auto-sort column changes only when the stored text parses as a column key. A missing
        // key is read as "none".
        if (KeyToColumnType(AINI.ReadString(ASection, "sort_auto_column", "none"), kind, custom)) {
            AutoSortColumn = kind;
            AutoSortIndex = custom;
        }
        // A missing key is read as "asc", so the order falls back to ascending whatever
        // AUseDefaults is.
        AutoSortOrder =
            StrToSortingOrderType(AINI.ReadString(ASection, "sort_auto_order", "asc"), soAscending);
    }
    // A changed column order or visibility needs the fuller update. Width changes alone need only
    // the narrower call.
    if (columnsChanged)
        UpdateColumns(true, true, true);
    else if (widthsChanged)
        UpdateColumns(false, true, false);
}

void TFileListView::ResetSettings()
{
    SearchSubDirectories = true;
    AddHiddenFiles = false;
    ApplyFilterForSingleFiles = false;
    AddOnlyTextFiles = AddOnlyTextFilesDefault;
    AddOnlyBinaryFiles = AddOnlyBinaryFilesDefault;
    SaveBaseDir = false;
    // Clearing BaseDir together with SaveBaseDir means the next save has no base folder to store.
    BaseDir.clear();
    m_fileExtensionFilter->ReapplyExtensionLists();
    m_fileNameFilter->Reapply();
    // Widths are reset before the column order is rebuilt, so both are in place for the single
    // UpdateColumns call at the end.
    const bool widthsChanged = resetWidths(m_columnInfos);
    if (AllowColumnCustomization) {
        // Every selectable column in its default place; columns that share a default place
        // keep their definition order instead of pushing each other out.
        TIntArray order;
        for (int32_t i = 0; i < static_cast<int32_t>(m_columnInfos.size()); ++i)
            if (m_columnInfos[i].Selectable)
                order.push_back(i);
        // Example: default positions A=2, B=0, C=2 give the order B, A, C.
        std::stable_sort(order.begin(), order.end(), [this](int32_t A, int32_t B) {
            return m_columnInfos[A].DefaultPosition < m_columnInfos[B].DefaultPosition;
        });
        TFileListViewColumnVisInfoArray defaults;
        for (int32_t index : order)
            defaults.push_back({index, m_columnInfos[index].DefaultVisible});
        SetColumnVisInfos(false, true, defaults);
    }
    if (AllowColumnSortAlgoSettings) {
        SortType = flvSortTypeNatural;
        SortIgnoreCase = true;
        SortStable = true;
    }
    if (AllowColumnAutoSortSettings) {
        AutoSortColumn = flvColNone;
        AutoSortIndex = 0;
        AutoSortOrder = soAscending;
    }
    // With customization allowed, the full update runs even when nothing differed from the
    // defaults, because the order was rebuilt above.
    if (AllowColumnCustomization)
        UpdateColumns(true, true, true);
    else if (widthsChanged)
        UpdateColumns(false, true, false);
}

} // namespace zarnic
