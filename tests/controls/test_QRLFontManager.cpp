/*
 * Tests TFontManager, which keeps font records in Fonts and builds from them the visible list that
 * its filters let through. Records are pushed straight into Fonts, and EndUpdate then rebuilds the
 * visible list, so filters are checked apart from the machine's fonts. Between BeginUpdate and
 * EndUpdate filter changes are stored but not applied. Later tests use the real font database and
 * a fixture font file that is registered and removed again.
 */
#include "controls/QRLFontManager.h"
#include "controls/QRLFontHelpers.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QString>

#include <ostream>

using namespace zarnic;

namespace {

using zarnic::testing::PrintTo;

// ZARNIC_FIXTURES_DIR comes from the build; the file holds the one monospace family
// kFixtureFamily.
const std::string kFixtureFont = std::string(ZARNIC_FIXTURES_DIR) + "/zarnic-fixture-mono.ttf";
const std::string kFixtureFamily = "Zarnic Fixture Mono";

// A manager over made-up records, so the filters are tested apart from the machine's fonts.
void addRecord(TFontManager &AManager, const std::string &AName, int32_t AClass = 1,
               int32_t AWeight = 1, bool AMonospace = false, const std::string &AKind = "?")
{
    TFMFontRec font;
    font.Name = AName;
    // NameUpper holds the name in upper case, like the stored FilterText; kind "?" gives Source 0,
    // any other kind 1.
    font.NameUpper = QString::fromStdString(AName).toUpper().toStdString();
    font.FontClass = AClass;
    font.Weight = AWeight;
    font.Monospace = AMonospace;
    font.FileKind = AKind;
    font.Source = AKind == "?" ? 0 : 1;
    AManager.Fonts.push_back(font);
}

TStrArray visibleNames(const TFontManager &AManager)
{
    TStrArray names;
    for (int32_t i = 0; i < AManager.GetVisibleCount(); ++i)
        names.push_back(AManager.GetVisibleFont(i).Name);
    return names;
}

struct FilterCase
{
    const char *Tag;
    const char *Filter;
    TStrArray Expected;
};

void PrintTo(const FilterCase &c, std::ostream *os)
{
    *os << c.Tag;
}

// Terms match anywhere in the name, in any case; a leading '-' hides names holding the rest, but a
// lone '-' is the hyphen itself. Commas and semicolons split terms, any of which may match; split
// terms are trimmed, but a single term keeps its blanks.
const FilterCase kFilterCases[] = {
    {"Empty", "", {"Arial", "Courier-New", "DejaVu Sans", "DejaVu Serif", "Liberation Sans"}},
    {"TermAnyCase", "sans", {"DejaVu Sans", "Liberation Sans"}},
    {"MinusWordHidesIt", "-dejavu", {"Arial", "Courier-New", "Liberation Sans"}},
    {"LoneMinusIsAHyphen", "-", {"Courier-New"}},
    {"SingleTermNotTrimmed", " sans", {"DejaVu Sans", "Liberation Sans"}},
    {"SingleTermKeepsItsBlank", "sans ", {}},
    {"WordExceptWord", "dejavu,-serif", {"DejaVu Sans"}},
    {"OnlyExclusion", ";-dejavu", {"Arial", "Courier-New", "Liberation Sans"}},
    {"EitherTerm", "arial;serif", {"Arial", "DejaVu Serif"}},
    {"TrimmedTerms", " arial , courier ", {"Arial", "Courier-New"}},
};

class FontManagerFilter : public ::testing::TestWithParam<FilterCase>
{
};

TEST_P(FontManagerFilter, NameFilterNarrowsTheList)
{
    TFontManager manager;
    for (const char *name : {"Arial", "Courier-New", "DejaVu Sans", "DejaVu Serif", "Liberation Sans"})
        addRecord(manager, name);
    manager.SetFilterText(GetParam().Filter);
    // EndUpdate rebuilds the visible list from the records pushed straight into Fonts.
    manager.EndUpdate();
    EXPECT_EQ(visibleNames(manager), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FontManagerFilter, ::testing::ValuesIn(kFilterCases),
                         [](const auto &info) { return std::string(info.param.Tag); });

TEST(FontManager, ShapeAndKindFlagsNarrowTheList)
{
    TFontManager manager;
    addRecord(manager, "A Serif", 0, 1, false, "TTF");
    addRecord(manager, "B Sans", 1, 0, false, "OTF");
    addRecord(manager, "C Mono", 1, 2, true, "?");
    addRecord(manager, "D Script", 2, 1, false, "PFM");
    manager.EndUpdate();
    EXPECT_EQ(manager.GetVisibleCount(), 4);

    // With the first three flags off nothing passes.
    manager.SetFilters(false, false, false, true, true, true, true, true);
    EXPECT_EQ(manager.GetVisibleCount(), 0) << "no class check box ticked";
    // The seventh flag off hides the monospace record.
    manager.SetFilters(true, true, true, true, true, true, false, true);
    EXPECT_EQ(visibleNames(manager), (TStrArray{"A Serif", "B Sans", "D Script"}));
    // The fourth flag off hides the record of weight 0.
    manager.SetFilters(true, true, true, false, true, true, true, true);
    EXPECT_EQ(visibleNames(manager), (TStrArray{"A Serif", "C Mono", "D Script"}));
    // SetShowThin brings the weight-0 record back, and SetShowOthers(false) hides the class-2
    // record.
    manager.SetShowThin(true);
    manager.SetShowOthers(false);
    EXPECT_EQ(visibleNames(manager), (TStrArray{"A Serif", "B Sans", "C Mono"}));
    manager.SetShowOthers(true);

    // The cleared second and fifth flags drop the TTF and PFM records; the kept kinds are joined
    // with ';' into KindFilter.
    manager.SetFileKindFilter(true, false, true, true, false, true);
    EXPECT_EQ(manager.KindFilter, "OTF;TTC;FON;?;");
    EXPECT_EQ(visibleNames(manager), (TStrArray{"B Sans", "C Mono"}));
    // With every kind allowed KindFilter is empty and no kind is filtered.
    manager.SetFileKindFilter(true, true, true, true, true, true);
    EXPECT_EQ(manager.KindFilter, "");
    EXPECT_EQ(manager.GetVisibleCount(), 4);
}

TEST(FontManager, UpdatingHoldsFiltersBack)
{
    TFontManager manager;
    addRecord(manager, "Alpha");
    addRecord(manager, "Beta");
    manager.EndUpdate();
    manager.BeginUpdate();
    // The text is stored in upper case at once, but the visible list changes only at EndUpdate.
    manager.SetFilterText("alp");
    EXPECT_EQ(manager.GetVisibleCount(), 2);
    EXPECT_EQ(manager.FilterText, "ALP");
    manager.EndUpdate();
    EXPECT_EQ(visibleNames(manager), TStrArray{"Alpha"});
}

TEST(FontManager, StyleVariantsMultiplyTheItemCount)
{
    TFontManager manager;
    addRecord(manager, "Alpha");
    addRecord(manager, "Beta");
    manager.EndUpdate();
    EXPECT_EQ(manager.GetItemCount(), 2);
    // Three of four style flags are on; each style keeps its flag's number, so the second is
    // number 2, and items are visible fonts times styles, 2 × 3.
    manager.SetFontStyles(true, false, true, true);
    EXPECT_EQ(manager.StyleCount, 3);
    EXPECT_EQ(manager.GetItemCount(), 6);
    ASSERT_EQ(manager.Styles.size(), 3u);
    EXPECT_EQ(manager.Styles[1].StyleNumber, 2);
    EXPECT_TRUE(manager.Styles[2].Bold && manager.Styles[2].Italic);
    // No style at all leaves no items even with fonts visible.
    manager.SetFontStyles(false, false, false, false);
    EXPECT_EQ(manager.GetItemCount(), 0);
}

TEST(FontManager, VerticalVariantsOnlyStandInForMissingFonts)
{
    TFontManager manager;
    // A name starting with '@' is dropped when the same name without '@' is listed and kept
    // otherwise, even '@' alone; the rest are sorted by name.
    manager.LoadFontList({"@MS Gothic", "MS Gothic", "@Only Vertical", "@", "Arial"});
    EXPECT_EQ(visibleNames(manager), (TStrArray{"@", "@Only Vertical", "Arial", "MS Gothic"}));
    // Fonts loaded from a name list get FileName "System" and kind "?".
    EXPECT_EQ(manager.Fonts[0].FileName, "System");
    EXPECT_EQ(manager.Fonts[0].FileKind, "?");
}

TEST(FontManager, DeleteOutsideTheListChangesNothing)
{
    TFontManager manager;
    addRecord(manager, "Alpha");
    addRecord(manager, "Beta");
    // Indexes below zero or past the end are ignored, whatever the second argument.
    manager.DeleteFontAt(-1, false);
    manager.DeleteFontAt(2, true);
    EXPECT_EQ(manager.Fonts.size(), 2u);
    manager.DeleteFontAt(0, false);
    ASSERT_EQ(manager.Fonts.size(), 1u);
    EXPECT_EQ(manager.Fonts[0].Name, "Beta");
}

TEST(FontManager, FileFontsAreFoundByTheirFileName)
{
    TFontManager manager;
    addRecord(manager, "System One");
    // The kind comes from the extension of the first file before '|', in upper case.
    manager.AddFont("Old Type", 1, "/f/old.pfm|/f/old.pfb");
    manager.AddFont("New Type", 2, "/f/new.otf");
    EXPECT_EQ(manager.Fonts[1].FileKind, "PFM");
    EXPECT_EQ(manager.Fonts[2].FileKind, "OTF");
    // The file name lookup is case-sensitive.
    EXPECT_EQ(manager.IndexOfFontFile("/f/old.pfm"), 1);
    EXPECT_EQ(manager.IndexOfFontFile("/f/OLD.pfm"), -1);
    EXPECT_EQ(manager.IndexOfFontFile("/f/new.otf"), 2);
    EXPECT_EQ(manager.IndexOfFontFile("System"), -1) << "installed fonts have no file";
}

// The real font database of a Debian machine with fonts-dejavu-core.
TEST(FontManager, DejaVuShapesFromTheFontDatabase)
{
    TFMFontShape mono, sans, serif;
    AnalyzeFont("DejaVu Sans Mono", mono);
    AnalyzeFont("DejaVu Sans", sans);
    AnalyzeFont("DejaVu Serif", serif);
    EXPECT_TRUE(mono.Monospace);
    EXPECT_FALSE(sans.Monospace);
    EXPECT_FALSE(serif.Monospace);
    // Class 1 is the sans font and 0 the serif one, as in the made-up records above.
    EXPECT_EQ(sans.FontClass, 1);
    EXPECT_EQ(serif.FontClass, 0);
    EXPECT_GT(sans.InkWidth, 0);
    // The dialog's monospace test agrees with the monospace font the program picks.
    TFMFontShape chosen;
    AnalyzeFont(FirstInstalledMonospaceFont("DejaVu Sans Mono"), chosen);
    EXPECT_TRUE(chosen.Monospace);
}

TEST(FontManager, FixedWidthFilterOnInstalledFonts)
{
    TFontManager manager;
    manager.LoadSystemFonts();
    ASSERT_GT(manager.GetVisibleCount(), 2);
    // LoadSystemFonts leaves Fonts sorted by NameUpper.
    for (size_t i = 1; i < manager.Fonts.size(); ++i)
        EXPECT_LE(manager.Fonts[i - 1].NameUpper, manager.Fonts[i].NameUpper);
    manager.SetFilters(true, true, true, true, true, true, false, true);
    const TStrArray proportional = visibleNames(manager);
    EXPECT_EQ(std::count(proportional.begin(), proportional.end(), "DejaVu Sans Mono"), 0);
    EXPECT_EQ(std::count(proportional.begin(), proportional.end(), "DejaVu Sans"), 1);
}

TEST(FontManager, FontFileRegisteredAndRemoved)
{
    // A file that is not a font, or does not exist, gives no families.
    EXPECT_TRUE(RegisterFontFile(std::string(ZARNIC_FIXTURES_DIR) + "/not-a-font.ttf").empty());
    EXPECT_TRUE(RegisterFontFile("/no/such/font.ttf").empty());

    {
        TFontManager manager;
        const TStrArray families = RegisterFontFile(kFixtureFont);
        ASSERT_EQ(families, TStrArray{kFixtureFamily});
        EXPECT_TRUE(QFontDatabase::families().contains(QString::fromStdString(kFixtureFamily)));
        // AddFont returns the record's index; the record, measured from the registered file, is
        // monospace with kind TTF.
        const int32_t index = manager.AddFont(kFixtureFamily, 1, kFixtureFont);
        EXPECT_TRUE(manager.Fonts[index].Monospace);
        EXPECT_EQ(manager.Fonts[index].FileKind, "TTF");
        // Unregistering removes the record and the family from the font database; a second call
        // finds nothing and returns false.
        EXPECT_TRUE(manager.UnregisterFontFile(kFixtureFont, 1));
        EXPECT_TRUE(manager.Fonts.empty());
        EXPECT_FALSE(QFontDatabase::families().contains(QString::fromStdString(kFixtureFamily)));
        EXPECT_FALSE(manager.UnregisterFontFile(kFixtureFont, 1)) << "already removed";

        ASSERT_FALSE(RegisterFontFile(kFixtureFont).empty());
        // This record is still listed when the manager goes out of scope.
        manager.AddFont(kFixtureFamily, 2, kFixtureFont);
    }
    // The manager's end removed the file font it still listed.
    EXPECT_FALSE(QFontDatabase::families().contains(QString::fromStdString(kFixtureFamily)));

    TFontManager manager;
    ASSERT_FALSE(RegisterFontFile(kFixtureFont).empty());
    // True here because the fixture is among the files, false when only a missing file is given.
    EXPECT_TRUE(manager.UnregisterFontFiles(1, {"/no/such.ttf", kFixtureFont}));
    EXPECT_FALSE(manager.UnregisterFontFiles(1, {"/no/such.ttf"}));
}

} // namespace
