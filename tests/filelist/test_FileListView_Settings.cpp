/*
 * Tests how the list writes its settings to an INI document and reads them back. SaveSettings
 * writes either only the values that differ from the defaults or every key, and the output is
 * compared against golden files in the fixtures directory. LoadSettings can set missing keys back
 * to their defaults first and can scale stored column widths. Further tests cover the column and
 * width strings, ResetSettings, the sort type names, and reaching the same settings through the
 * settings container and a TSettingsObj file.
 */
#include "FileListTestSupport.h"

#include "base/QRLBasic.h"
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

// Fixture files come from the directory given by ZARNIC_FIXTURES_DIR.
std::string fixture(const char *AName)
{
    return std::string(ZARNIC_FIXTURES_DIR) + "/" + AName;
}

// Name, date, size and path are selectable; size starts hidden.
void makeSelectable(TFileListView &AList)
{
    for (TFileListViewColumnType kind : {flvColName, flvColDate, flvColSize, flvColPath}) {
        // Sets each column's info again unchanged, except that it becomes selectable and, apart
        // from size, visible.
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
    // Fixed pixels per inch and no initial folder keep the written text independent of the screen
    // and the program's folder.
    list.PixelsPerInch = 96;
    list.InitialDirSearch.clear();
    TDocINI fresh;
    list.SaveSettings(fresh, true, kSection, true);
    EXPECT_EQ(fresh.GetText(), "[List]\r\nfilter_name_matchall=0\r\n")
        << "a new list's name filter starts with match all off, saving compares with on";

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
    // ResetSettings keeps the filter texts, so they are emptied by hand to match the defaults
    // file.
    list.FileNameFilter().SetFilter("", false, true, false);
    list.FileExtensionFilter().SetCurrentExtensions("");
    TDocINI all;
    list.SaveSettings(all, true, kSection, false);
    EXPECT_EQ(all.GetText(), LoadTextFile(fixture("settings_defaults.ini")));
    TFileListView loaded(clipboard);
    loaded.AllowColumnCustomization = true;
    makeSelectable(loaded);
    // loaded starts with other visible columns, so equal output shows that the columns were read.
    loaded.SetVisibleColumnTypes({flvColSize});
    loaded.InitialDirSearch.clear();
    // Every key is read with scaling on; saving again must give the same text.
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
    // Only changed values are written, so SearchSubDirectories, left at its default, is missing
    // from doc.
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
    EXPECT_TRUE(target.AddHiddenFiles);
    EXPECT_TRUE(target.SearchSubDirectories);
    EXPECT_FALSE(target.SortStable);
    EXPECT_EQ(target.InitialDirSearch, ZARNIC_FIXTURES_DIR);

}

TEST(FileListViewSettings, NameFilterFlagsSaveAndLoadAgainstTheirOwnDefaults)
{
    RecordingClipboard clipboard;
    TFileListView list(clipboard);
    TDocINI doc;
    list.SaveSettings(doc, false, kSection, true);
    // The program's folder is a new list's initial folder; it is written because loading over the
    // defaults gives an empty one.
    EXPECT_EQ(doc.GetText(), "[List]\r\nfilter_name_matchall=0\r\ninitialdir_search=" +
                                 GetProgramDir() + "\r\n")
        << "a new list writes exactly these two keys";

    // Over the defaults every missing flag is off, whatever the list held.
    TDocINI empty;
    list.FileNameFilter().SetFilter("x", true, true, true);
    list.LoadSettings(empty, kSection, true, true);
    const TFileNameFilterObj &name = list.FileNameFilter();
    EXPECT_EQ(name.FilterStr, "");
    EXPECT_FALSE(name.FilterStrIsRegex);
    EXPECT_FALSE(name.FilterStrMatchCase);
    EXPECT_FALSE(name.FilterStrMatchAll);
    EXPECT_TRUE(list.SearchSubDirectories);
    EXPECT_FALSE(list.AddHiddenFiles);
    EXPECT_FALSE(list.ApplyFilterForSingleFiles);
    EXPECT_EQ(list.InitialDirSearch, "");
}

TEST(FileListViewSettings, ColumnsAndWidthsLoadAsStored)
{
    RecordingClipboard clipboard;
    TFileListView list(clipboard);
    list.AllowColumnCustomization = true;
    makeSelectable(list);
    TDocINI doc;
    // Parsed in order: size visible, name hidden, abc names no column and is skipped, date has no
    // flag and keeps its visibility, and path, not named at all, is appended last.
    doc.WriteString(kSection, "columns", "size=1|name=0|abc=1|date");
    // size=x is not a number, so the size column keeps its width and is not written back.
    doc.WriteString(kSection, "columnwidths", "name=300|size=x|path=101");
    // str2 loads as the custom string column with index 2.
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
    // Stored as a 144 pixels-per-inch screen shows them: two thirds of that here.
    EXPECT_EQ(width(flvColName), 200);
    EXPECT_EQ(width(flvColPath), 67) << "67.33 rounds to the nearest";
    EXPECT_EQ(list.AutoSortColumn, flvColCustomStr);
    EXPECT_EQ(list.AutoSortIndex, 2);

    TDocINI saved;
    list.SaveSettings(saved, true, kSection, true);
    // date comes back visible as it was, and path is appended visible.
    EXPECT_EQ(saved.ReadString(kSection, "columns", ""), "size=1|name=0|date=1|path=1");
    EXPECT_EQ(saved.ReadString(kSection, "columnwidths", ""), "name=300|path=100")
        << "written as this screen shows them; 100.5 rounds to the even neighbour";

    doc.WriteString(kSection, "sort_auto_column", "nonsense");
    // Without defaults, an unreadable sort column leaves the earlier value. Without scaling, name
    // takes the stored 300 as it is.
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
    // As the loop shows, SortTypeToStr doesn't give "Random" for the random type, so this text
    // falls back to natural like the empty one.
    EXPECT_EQ(StrToSortType("Random"), flvSortTypeNatural);
    EXPECT_EQ(StrToSortType(""), flvSortTypeNatural);
}

TEST(FileListViewSettings, TheSettingsObjectReachesTheListThroughItsContainer)
{
    RecordingClipboard clipboard;
    TFileListView list(clipboard);
    // The container casts to IFileListView and saves and loads through the list's own settings.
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
    // The list's container is registered under the section files, so its keys land in a [files]
    // section of the file.
    settings.AddContainer(list.SettingsContainer(), kSOContainerFileListView, "files", "", 0, "");
    list.AddHiddenFiles = true;
    list.FileNameFilter().SetFilter("draft", false, true, false);
    ASSERT_TRUE(settings.SaveSettings(2, file, false));
    const std::string text = LoadTextFile(file);
    const size_t at = text.find("[files]\r\n");
    ASSERT_NE(at, std::string::npos) << text;
    // The section ends at the next '[' or at the end of the file.
    const size_t next = text.find('[', at + 1);
    // Only changed values appear: the filter text, the match-all flag a new list writes, and the
    // hidden files flag.
    EXPECT_EQ(text.substr(at, next == std::string::npos ? std::string::npos : next - at),
              "[files]\r\nfilter_name=draft\r\nfilter_name_matchall=0\r\nhiddenfiles=1\r\n");

    list.AddHiddenFiles = false;
    list.FileNameFilter().SetFilter("", false, false, true);
    ASSERT_TRUE(settings.LoadSettings(file, false));
    EXPECT_TRUE(list.AddHiddenFiles);
    EXPECT_EQ(list.FileNameFilter().FilterStr, "draft");
    EXPECT_FALSE(list.FileNameFilter().FilterStrMatchCase) << "a missing flag loads as off";
    EXPECT_FALSE(list.FileNameFilter().FilterStrMatchAll);
}

} // namespace
} // namespace zarnic
