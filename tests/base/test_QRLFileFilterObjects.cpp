/*
 * Tests the extension, name and size filter objects through their public fields and methods.
 * TFileExtensionFilterObj parses current, general and blacklist texts into upper-case lists that
 * IsExtensionAllowed checks, and a category text further restricts by file type through
 * FileTypeCache. TFileNameFilterObj splits its filter into plain terms or regular expressions and
 * matches a file's name without folder or extension. TFileSizeFilterObj checks a size against a
 * minimum and an optional maximum.
 */
#include "base/QRLFileFilterObjects.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

TEST(ExtensionFilter, EmptyListsAllowEverything)
{
    // Empty current, general and blacklist texts leave every allow flag on.
    TFileExtensionFilterObj f("", "", "");
    EXPECT_TRUE(f.AllowAllExtensions);
    EXPECT_TRUE(f.AllowAllFileTypes);
    EXPECT_TRUE(f.AllowAll());
    EXPECT_TRUE(f.IsExtensionAllowed("ANY", false));
    EXPECT_TRUE(f.IsExtensionAllowed("", true));
    // With no general list, the dialog filter is the single all-files entry.
    EXPECT_EQ(f.GetOpenDialogFilter(), "All Files|*.*");
}

struct ExtRow
{
    const char *Tag;
    // Constructor texts for the current, general and blacklist lists.
    std::string Current, General, Blacklist;
    std::string Ext;
    // Second argument of IsExtensionAllowed; true checks against the general list alone.
    bool OnlyGeneral;
    bool Allowed;
};

class ExtensionFilterCases : public ::testing::TestWithParam<ExtRow>
{
};

TEST_P(ExtensionFilterCases, AllowsByLists)
{
    const ExtRow &r = GetParam();
    TFileExtensionFilterObj f(r.Current, r.General, r.Blacklist);
    EXPECT_EQ(f.IsExtensionAllowed(r.Ext, r.OnlyGeneral), r.Allowed);
}

// Lists split at commas and semicolons, drop spaces, empty items and every dot, and are
// upper-cased; the argument is not upper-cased, so jpg misses. The current list keeps only items
// that are also in the general list. A leading '-' turns the current text into a blacklist, though
// a lone '-' is an item. Patterns with * and ? match case-sensitively, and a blacklist entry beats
// the current list.
INSTANTIATE_TEST_SUITE_P(
    ExtensionFilter, ExtensionFilterCases,
    ::testing::Values(
        ExtRow{"listed", "txt, .JPG;;png", "", "", "JPG", false, true},
        ExtRow{"argument_must_be_upper", "txt, .JPG;;png", "", "", "jpg", false, false},
        ExtRow{"not_listed", "txt, .JPG;;png", "", "", "DOC", false, false},
        ExtRow{"all_dots_removed", "tar.gz", "", "", "TARGZ", false, true},
        ExtRow{"current_bounded_by_general", "TXT,DOC", "TXT,PDF", "", "DOC", false, false},
        ExtRow{"general_item_not_current", "TXT,DOC", "TXT,PDF", "", "PDF", false, false},
        ExtRow{"general_item_only_general", "TXT,DOC", "TXT,PDF", "", "PDF", true, true},
        ExtRow{"general_alone", "", "TXT,PDF", "", "PDF", false, true},
        ExtRow{"blacklist_by_minus", "-EXE,DLL", "", "", "DLL", false, false},
        ExtRow{"blacklist_lets_others", "-EXE,DLL", "", "", "TXT", false, true},
        ExtRow{"lone_minus_is_an_item", "-", "", "", "-", false, true},
        ExtRow{"current_pattern", "T*", "", "", "TXT", false, true},
        ExtRow{"pattern_case_sensitive", "T*", "", "", "txt", false, false},
        ExtRow{"blacklist_pattern_hit", "", "", "B?K", "BAK", false, false},
        ExtRow{"blacklist_pattern_miss", "", "", "B?K", "BACK", false, true},
        ExtRow{"general_pattern_only_general", "", "D*", "", "DOCX", true, true},
        ExtRow{"blacklist_beats_current", "TXT,BAK", "", "BAK", "BAK", false, false},
        ExtRow{"utf8_upper_cased", "\xC3\xA4x", "", "", "\xC3\x84X", false, true}),
    [](const auto &info) { return std::string(info.param.Tag); });

TEST(ExtensionFilter, ListsReadBackAsTexts)
{
    // The current text starts with '-', so its items become the blacklist, the current list stays
    // empty, and the third text is not used.
    TFileExtensionFilterObj f("-exe, dll", "", "IGNORED");
    EXPECT_EQ(f.BlacklistedExtensions, (TStrArray{"EXE", "DLL"}));
    EXPECT_TRUE(f.CurrentExtensions.empty());
    // Reading back puts the '-' in front again.
    EXPECT_EQ(f.GetCurrentExtensionsText(","), "-EXE,DLL");
    EXPECT_FALSE(f.AllowAllExtensions);

    TFileExtensionFilterObj g("txt", "txt;pdf", "bak");
    EXPECT_EQ(g.GetCurrentExtensionsText("/"), "TXT");
    EXPECT_EQ(g.GetGeneralExtensionsText(","), "TXT,PDF");
    EXPECT_EQ(g.GetBlacklistText(","), "BAK");
    EXPECT_FALSE(g.CurrentEqualsGeneral());
    // doc is not in the general list and is dropped; setting the current list also clears the
    // blacklist from the constructor.
    g.SetCurrentExtensions("pdf,txt,doc");
    EXPECT_EQ(g.CurrentExtensions, (TStrArray{"PDF", "TXT"}));
    EXPECT_TRUE(g.BlacklistedExtensions.empty());
    EXPECT_TRUE(g.CurrentEqualsGeneral());

    TFileExtensionFilterObj copy("", "", "");
    // The lists are copied, the initial texts are not.
    copy.AssignExtensionLists(g);
    EXPECT_EQ(copy.CurrentExtensions, g.CurrentExtensions);
    EXPECT_EQ(copy.GeneralExtensions, g.GeneralExtensions);
    EXPECT_EQ(copy.InitialGeneralText, "");

    g.SetCurrentExtensions("-zip");
    EXPECT_EQ(g.BlacklistedExtensions, (TStrArray{"ZIP"}));
    // Reapplying parses the constructor's texts again, which undoes both SetCurrentExtensions
    // calls.
    g.ReapplyExtensionLists();
    EXPECT_EQ(g.CurrentExtensions, (TStrArray{"TXT"}));
    EXPECT_EQ(g.BlacklistedExtensions, (TStrArray{"BAK"}));
}

TEST(ExtensionFilter, AddedExtensionsStayAsGiven)
{
    TFileExtensionFilterObj f("TXT", "", "");
    // With true, the list is replaced by the items as written, lower case kept, so only the
    // lower-case argument matches.
    f.AddCurrentExtensions("jpg,png", ",", true);
    EXPECT_EQ(f.CurrentExtensions, (TStrArray{"jpg", "png"}));
    EXPECT_FALSE(f.IsExtensionAllowed("JPG", false));
    EXPECT_TRUE(f.IsExtensionAllowed("jpg", false));
    // With false, items are appended, and an empty text adds one empty item.
    f.AddCurrentExtensions("", ",", false);
    EXPECT_EQ(f.CurrentExtensions, (TStrArray{"jpg", "png", ""}));
}

TEST(ExtensionFilter, CategoriesRestrictAndAreCached)
{
    TFileExtensionFilterObj f("", "", "");
    // Only image and video types pass, and each extension looked up is stored in FileTypeCache
    // with its type number.
    f.SetFilterFileType("image,video");
    EXPECT_FALSE(f.AllowAllFileTypes);
    EXPECT_FALSE(f.AllowAll());
    EXPECT_TRUE(f.IsExtensionAllowed("PNG", false));
    EXPECT_TRUE(f.IsExtensionAllowed("MKV", false));
    EXPECT_FALSE(f.IsExtensionAllowed("TXT", false));
    EXPECT_EQ(f.FileTypeCache.GetValueDef("TXT", -1), 0);
    EXPECT_EQ(f.FileTypeCache.GetValueDef("PNG", -1), 1);
    // The cache follows the categories, not the lists.
    f.SetCurrentExtensions("txt");
    // Three entries, PNG, MKV and TXT, come from the checks above.
    EXPECT_EQ(f.FileTypeCache.Count(), 3);
    // An empty category text empties the cache, yet TXT is still refused; "all" lets it through.
    f.SetFilterFileType("");
    EXPECT_EQ(f.FileTypeCache.Count(), 0);
    EXPECT_FALSE(f.IsExtensionAllowed("TXT", false));
    f.SetFilterFileType("all");
    EXPECT_TRUE(f.IsExtensionAllowed("TXT", false));
}

TEST(ExtensionFilter, OpenDialogFilterGroupsTheGeneralList)
{
    // The general list is grouped by type in order of first appearance, with one dialog entry per
    // group.
    TFileExtensionFilterObj f("", "TXT, PNG, JPG", "");
    EXPECT_EQ(f.GetOpenDialogFilter(), "Text Files (*.txt)|*.txt|Images (*.png;*.jpg)|*.png;*.jpg");
    // StrImages is read each time the filter text is built, so changing it on f alters only f's
    // later output and never g's.
    f.StrImages = "Bilder";
    TFileExtensionFilterObj g("", "mp3,zip,xls", "");
    // mp3 is audio, zip has no type and gets the plain Files label, and xls falls under documents.
    EXPECT_EQ(g.GetOpenDialogFilter(), "Audio Files (*.mp3)|*.mp3|Files (*.zip)|*.zip|"
                                       "Documents (*.xls)|*.xls");
    EXPECT_EQ(f.GetOpenDialogFilter(), "Text Files (*.txt)|*.txt|Bilder (*.png;*.jpg)|*.png;*.jpg");
}

// ---- Name filter ----

struct NameRow
{
    const char *Tag;
    std::string Filter;
    // IsRegex asks for regular expressions, MatchCase for exact case, and MatchAll for the whole
    // name instead of a part.
    bool IsRegex, MatchCase, MatchAll;
    std::string FileName;
    bool Matches;
};

class NameFilterCases : public ::testing::TestWithParam<NameRow>
{
};

TEST_P(NameFilterCases, MatchesNamesWithoutExtension)
{
    const NameRow &r = GetParam();
    TFileNameFilterObj f(r.Filter, r.IsRegex, r.MatchCase, r.MatchAll);
    EXPECT_EQ(f.Matches(r.FileName), r.Matches);
}

// Only the name between the last slash and the extension is matched. Terms are separated by '/',
// any one term may match, and empty terms vanish, so a lone / matches everything. A leading '-'
// inverts the result, and wildcard terms must cover the whole name. Regex terms that do not
// compile are dropped; if none compile the filter falls back to plain text, so [ matches a[b.
// Without MatchCase, plain and regex terms ignore case, non-ASCII letters too.
INSTANTIATE_TEST_SUITE_P(
    NameFilter, NameFilterCases,
    ::testing::Values(
        NameRow{"substring", "report", false, false, false, "report.txt", true},
        NameRow{"substring_inside", "report", false, false, false, "annual-report-2020.pdf", true},
        NameRow{"any_case", "REPORT", false, false, false, "/x/My Report.doc", true},
        NameRow{"match_all", "report", false, false, true, "report.txt", true},
        NameRow{"match_all_longer", "report", false, false, true, "reports.txt", false},
        NameRow{"extension_left_out", "txt", false, false, false, "a.txt", false},
        NameRow{"folder_left_out", "dir", false, false, false, "/dir/a.txt", false},
        NameRow{"match_case", "Report", false, true, false, "report.txt", false},
        NameRow{"utf8_any_case", "\xC3\xA4rger", false, false, false, "\xC3\x84RGER.txt", true},
        NameRow{"inverse_rejects", "-temp", false, false, false, "my_TEMP_file.txt", false},
        NameRow{"inverse_passes", "-temp", false, false, false, "keep.txt", true},
        NameRow{"wildcard_a", "a*/b?", false, false, false, "abc.txt", true},
        NameRow{"wildcard_b", "a*/b?", false, false, false, "bc.txt", true},
        NameRow{"wildcard_whole_name", "a*/b?", false, false, false, "b.txt", false},
        NameRow{"wildcard_case", "A*", false, true, false, "abc.txt", false},
        NameRow{"double_slash", "a//b/", false, false, true, "b.txt", true},
        NameRow{"only_slash", "/", false, false, false, "x.txt", true},
        NameRow{"inverse_only_slash", "-/", false, false, false, "x.txt", false},
        NameRow{"regex_whole", "^[0-9]+$", true, false, true, "2020.txt", true},
        NameRow{"regex_whole_fails", "^[0-9]+$", true, false, true, "2020a.txt", false},
        NameRow{"regex_partial_match_all", "[0-9]+", true, false, true, "a2020.txt", false},
        NameRow{"regex_anywhere", "[0-9]+", true, false, false, "a2020.txt", true},
        NameRow{"regex_digit_escape_no_case", "^\\d+$", true, false, false, "2020.txt", true},
        NameRow{"regex_digit_escape_rejects", "^\\d+$", true, false, false, "abc.txt", false},
        NameRow{"regex_word_escape", "^\\w+\\s\\w+$", true, false, false, "ab cd.txt", true},
        NameRow{"regex_any_case", "^abc", true, false, false, "ABCdef.txt", true},
        NameRow{"regex_utf8_any_case", "^\xC3\xA4", true, false, false, "\xC3\x84x.txt", true},
        NameRow{"regex_match_case", "^abc", true, true, false, "ABCdef.txt", false},
        NameRow{"regex_second_term", "^x/^y", true, false, false, "yes.txt", true},
        NameRow{"regex_bad_term_dropped", "[/^y", true, false, false, "yes.txt", true},
        NameRow{"regex_all_bad_plain", "[", true, false, false, "a[b.txt", true},
        NameRow{"regex_inverse", "-^tmp", true, false, false, "tmpfile.txt", false}),
    [](const auto &info) { return std::string(info.param.Tag); });

TEST(NameFilter, PreparesTermsAndRegexState)
{
    // The empty terms from the doubled and trailing slash are dropped, and upper-case copies are
    // kept for matching without case.
    TFileNameFilterObj f("a//b/", false, false, false);
    EXPECT_EQ(f.Terms, (TStrArray{"a", "b"}));
    EXPECT_EQ(f.UpperTerms, (TStrArray{"A", "B"}));
    EXPECT_FALSE(f.AllowAllNames);
    EXPECT_EQ(f.FilterStr, "a//b/");

    // When no term compiles, regex mode is switched off and no expressions are kept.
    TFileNameFilterObj bad("[", true, false, false);
    EXPECT_FALSE(bad.FilterStrIsRegex);
    EXPECT_TRUE(bad.Expressions.empty());

    // Of three terms, the unbalanced ( is dropped, which leaves two expressions.
    TFileNameFilterObj re("^a/(/b$", true, false, false);
    EXPECT_TRUE(re.FilterStrIsRegex);
    EXPECT_EQ(re.Expressions.size(), 2u);

    TFileNameFilterObj copy("", false, false, false);
    EXPECT_TRUE(copy.AllowAllNames);
    // Assign copies the filter text and the compiled expressions, but not the initial text.
    copy.Assign(re);
    EXPECT_EQ(copy.FilterStr, "^a/(/b$");
    EXPECT_EQ(copy.Expressions.size(), 2u);
    EXPECT_EQ(copy.InitialFilterStr, "");
    // The '-' sets inversion, while the regex mode copied from re stays on.
    copy.SetFilterStr("-x");
    EXPECT_TRUE(copy.FilterInverse);
    EXPECT_TRUE(copy.FilterStrIsRegex);
    // An empty filter allows every name and drops the expressions.
    copy.SetFilterStr("");
    EXPECT_TRUE(copy.AllowAllNames);
    EXPECT_TRUE(copy.Expressions.empty());
    EXPECT_TRUE(copy.Matches("anything"));
}

TEST(SizeFilter, Limits)
{
    // A maximum of -1 means no upper bound; the minimum is inclusive.
    TFileSizeFilterObj min(1000, -1);
    EXPECT_FALSE(min.AllowAllSizes);
    EXPECT_FALSE(min.IsSizeAllowed(999));
    EXPECT_TRUE(min.IsSizeAllowed(1000));
    EXPECT_TRUE(min.IsSizeAllowed(INT64_MAX));
    // A minimum of -1 or 0 with no maximum allows every size.
    EXPECT_TRUE(TFileSizeFilterObj(-1, -1).AllowAllSizes);
    EXPECT_TRUE(TFileSizeFilterObj(0, -1).AllowAllSizes);
    // A maximum makes the filter active even with minimum 0; both ends are inclusive.
    TFileSizeFilterObj range(0, 500);
    EXPECT_FALSE(range.AllowAllSizes);
    EXPECT_TRUE(range.IsSizeAllowed(500));
    EXPECT_FALSE(range.IsSizeAllowed(501));
    EXPECT_TRUE(range.IsSizeAllowed(0));
    // 5 << 32 is 21,474,836,480, so limits past 32 bits compare correctly against 4 << 32 and 6 <<
    // 32.
    TFileSizeFilterObj big(int64_t{5} << 32, -1);
    EXPECT_FALSE(big.IsSizeAllowed(int64_t{4} << 32));
    EXPECT_TRUE(big.IsSizeAllowed(int64_t{6} << 32));
}

} // namespace
} // namespace zarnic
