#include "FileListTestSupport.h"

#include "base/QRLFileFilterObjects.h"
#include "docs/QRLDocINI.h"
#include "docs/QRLTextFiles.h"
#include "framework/QRLConfig.h"
#include "framework/QRLSettingsContainers.h"
#include "framework/QRLSettingsObject.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTemporaryDir>

namespace zarnic {
namespace {

const std::string kSection = "List";

std::string fixture(const char *AName)
{
    return std::string(ZARNIC_FIXTURES_DIR) + "/" + AName;
}

// Name, date, size and path are selectable; size starts hidden.
void makeSelectable(TFileListView &AList)
{
    for (TFileListViewColumnType kind : {flvColName, flvColDate, flvColSize, flvColPath}) {
        const int32_t i = AList.FindColumnInfo(kind, 0, false);
        const TFileListViewColumnInfo info = AList.ColumnInfos()[i];
        AList.SetColumnInfo(i, info.Caption, info.DefaultWidth, info.Tag, info.Alignment,
                            info.EditType, info.FormatType, info.DropDownItems, true,
                            kind != flvColSize);
    }
    AList.SetVisibleColumnTypes({flvColName, flvColDate, flvColPath});
}

TEST(FileListViewSettings, OnlyChangedValuesMatchTheGoldenFile)
{
    RecordingClipboard clipboard;
    TFileListView list(clipboard);
    list.PixelsPerInch = 96;
    list.InitialDirSearch.clear();
    TDocINI fresh;
    list.SaveSettings(fresh, true, kSection, true);
    EXPECT_EQ(fresh.GetText(), "") << "a new list differs from no default";

    list.FileNameFilter().SetFilter("report", true, false, true);
    list.FileExtensionFilter().SetCurrentExtensions("txt/pdf");
    list.SearchSubDirectories = false;
    list.AddHiddenFiles = true;
    list.SortType = flvSortTypeRandom;
    list.AutoSortColumn = flvColCustomStr;
    list.AutoSortIndex = 2;
    list.AutoSortOrder = soDescending;
    list.setColumnWidth(0, 222);
    TDocINI doc;
    list.SaveSettings(doc, true, kSection, true);
    EXPECT_EQ(doc.GetText(), LoadTextFile(fixture("settings_changed.ini")));

    // Reset, then every key: the defaults as a whole document.
    list.AllowColumnCustomization = true;
    makeSelectable(list);
    list.ResetSettings();
    list.FileNameFilter().SetFilter("", false, true, false);
    list.FileExtensionFilter().SetCurrentExtensions("");
    TDocINI all;
    list.SaveSettings(all, true, kSection, false);
    EXPECT_EQ(all.GetText(), LoadTextFile(fixture("settings_defaults.ini")));
    TFileListView loaded(clipboard);
    loaded.AllowColumnCustomization = true;
    makeSelectable(loaded);
    loaded.SetVisibleColumnTypes({flvColSize});
    loaded.InitialDirSearch.clear();
    loaded.LoadSettings(all, kSection, false, true);
    TDocINI again;
    loaded.SaveSettings(again, true, kSection, false);
    EXPECT_EQ(again.GetText(), all.GetText());
}

TEST(FileListViewSettings, ChangedSettingsSurviveARoundTripThroughOnlyNonDefault)
{
    RecordingClipboard clipboard;
    TFileListView source(clipboard);
    source.FileNameFilter().SetFilter("a b", false, false, true);
    source.AddHiddenFiles = true;
    source.SortStable = false;
    source.InitialDirSearch = ZARNIC_FIXTURES_DIR;
    TDocINI doc;
    source.SaveSettings(doc, false, kSection, true);

    TFileListView target(clipboard);
    // Values the document does not hold come back to their defaults, not to what was there.
    target.FileNameFilter().SetFilter("old", true, false, false);
    target.SearchSubDirectories = false;
    target.LoadSettings(doc, kSection, true, true);
    const TFileNameFilterObj &name = target.FileNameFilter();
    EXPECT_EQ(name.FilterStr, "a b");
    EXPECT_FALSE(name.FilterStrIsRegex);
    EXPECT_FALSE(name.FilterStrMatchCase);
    EXPECT_TRUE(name.FilterStrMatchAll);
    EXPECT_TRUE(target.AddHiddenFiles);
    EXPECT_TRUE(target.SearchSubDirectories);
    EXPECT_FALSE(target.SortStable);
    EXPECT_EQ(target.InitialDirSearch, ZARNIC_FIXTURES_DIR);

    // A new list saved and loaded keeps match case on and match all off.
    TFileListView plain(clipboard);
    TDocINI empty;
    plain.SaveSettings(empty, false, kSection, true);
    plain.LoadSettings(empty, kSection, true, true);
    EXPECT_TRUE(plain.FileNameFilter().FilterStrMatchCase);
    EXPECT_FALSE(plain.FileNameFilter().FilterStrMatchAll);
}

TEST(FileListViewSettings, ColumnsAndWidthsLoadAsStored)
{
    RecordingClipboard clipboard;
    TFileListView list(clipboard);
    list.AllowColumnCustomization = true;
    makeSelectable(list);
    TDocINI doc;
    doc.WriteString(kSection, "columns", "size=1|name=0|abc=1|date");
    doc.WriteString(kSection, "columnwidths", "name=300|size=x|path=101");
    doc.WriteString(kSection, "sort_auto_column", "str2");
    list.PixelsPerInch = 144;
    list.LoadSettings(doc, kSection, false, true);
    TFileListViewColumnType kind = flvColNone;
    int32_t custom = 0;
    ASSERT_TRUE(list.GetVisibleColumnType(0, kind, custom));
    EXPECT_EQ(kind, flvColSize);
    EXPECT_FALSE(list.IsColumnTypeVisible(flvColName));
    EXPECT_TRUE(list.IsColumnTypeVisible(flvColDate)) << "appended with its earlier visibility";
    EXPECT_EQ(list.ColumnOrder().size(), 4u);
    const auto width = [&list](TFileListViewColumnType AKind) {
        return list.ColumnInfos()[list.FindColumnInfo(AKind, 0, false)].Width;
    };
    // Stored in units of a 96 pixels-per-inch screen: 1.5 times wider at 144.
    EXPECT_EQ(width(flvColName), 450);
    EXPECT_EQ(width(flvColPath), 152) << "151.5 rounds to the even neighbour";
    EXPECT_EQ(list.AutoSortColumn, flvColCustomStr);
    EXPECT_EQ(list.AutoSortIndex, 2);

    TDocINI saved;
    list.SaveSettings(saved, true, kSection, true);
    EXPECT_EQ(saved.ReadString(kSection, "columns", ""), "size=1|name=0|date=1|path=1");
    EXPECT_EQ(saved.ReadString(kSection, "columnwidths", ""), "name=300|path=101");

    doc.WriteString(kSection, "sort_auto_column", "nonsense");
    list.LoadSettings(doc, kSection, false, false);
    EXPECT_EQ(list.AutoSortColumn, flvColCustomStr);
    EXPECT_EQ(width(flvColName), 300) << "no scaling asked";
}

TEST(FileListViewSettings, ResetReturnsToDefaultsAndKeepsFilterTexts)
{
    RecordingClipboard clipboard;
    TFileListView list(clipboard);
    list.AllowColumnCustomization = true;
    makeSelectable(list);
    list.SetVisibleColumnTypes({flvColSize});
    list.SearchSubDirectories = false;
    list.SortType = flvSortTypeSystem;
    list.AutoSortColumn = flvColSize;
    list.FileNameFilter().SetFilter("keep", false, true, false);
    list.setColumnWidth(0, 333);
    list.StoreColumnWidths();
    list.ResetSettings();
    EXPECT_TRUE(list.SearchSubDirectories);
    EXPECT_EQ(list.SortType, flvSortTypeNatural);
    EXPECT_EQ(list.AutoSortColumn, flvColNone);
    EXPECT_EQ(list.FileNameFilter().FilterStr, "keep");
    // Every selectable column comes back, although they share one default place.
    EXPECT_EQ(list.ColumnOrder().size(), 4u);
    EXPECT_TRUE(list.IsColumnTypeVisible(flvColName));
    EXPECT_FALSE(list.IsColumnTypeVisible(flvColSize));
    for (const TFileListViewColumnInfo &info : list.ColumnInfos())
        EXPECT_EQ(info.Width, info.DefaultWidth);
}

TEST(FileListViewSettings, SortTypeNames)
{
    for (auto type : {flvSortTypeAlphabetical, flvSortTypeNatural, flvSortTypeSystem,
                      flvSortTypeRandom})
        EXPECT_EQ(StrToSortType(SortTypeToStr(type)), type);
    EXPECT_EQ(StrToSortType("Random"), flvSortTypeNatural);
    EXPECT_EQ(StrToSortType(""), flvSortTypeNatural);
}

TEST(FileListViewSettings, TheSettingsObjectReachesTheListThroughItsContainer)
{
    RecordingClipboard clipboard;
    TFileListView list(clipboard);
    auto *container = dynamic_cast<IFileListView *>(list.SettingsContainer());
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(list.SettingsContainer(), list.SettingsContainer());
    TConfigSaver doc;
    list.AddHiddenFiles = true;
    container->SaveSettings(doc, false, true, kSection);
    list.AddHiddenFiles = false;
    container->LoadSettings(doc, kSection, false, true);
    EXPECT_TRUE(list.AddHiddenFiles);
}

TEST(FileListViewSettings, TheSettingsObjectStoresOnlyChangedValues)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string file = dir.path().toStdString() + "/start.zns";
    RecordingClipboard clipboard;
    TFileListView list(clipboard);
    list.InitialDirSearch.clear();
    TSettingsObj settings;
    settings.ProgName = "ZarnicFileListTest";
    settings.SetProgFileExtSettings("zns");
    settings.AddContainer(list.SettingsContainer(), kSOContainerFileListView, "files", "", 0, "");
    list.AddHiddenFiles = true;
    list.FileNameFilter().SetFilter("draft", false, true, false);
    ASSERT_TRUE(settings.SaveSettings(2, file, false));
    const std::string text = LoadTextFile(file);
    const size_t at = text.find("[files]\r\n");
    ASSERT_NE(at, std::string::npos) << text;
    const size_t next = text.find('[', at + 1);
    EXPECT_EQ(text.substr(at, next == std::string::npos ? std::string::npos : next - at),
              "[files]\r\nfilter_name=draft\r\nhiddenfiles=1\r\n");

    list.AddHiddenFiles = false;
    list.FileNameFilter().SetFilter("", false, false, true);
    ASSERT_TRUE(settings.LoadSettings(file, false));
    EXPECT_TRUE(list.AddHiddenFiles);
    EXPECT_EQ(list.FileNameFilter().FilterStr, "draft");
    EXPECT_TRUE(list.FileNameFilter().FilterStrMatchCase);
    EXPECT_FALSE(list.FileNameFilter().FilterStrMatchAll);
}

} // namespace
} // namespace zarnic
