/*
 * Tests TTextComboBox, whose raw text may contain placeholders in angle brackets that
 * GetTextReplaced turns into characters. Changing the language rewrites the placeholders and, if
 * enabled, the decimal separator in both the items and the raw text. Selection reports carry both
 * the raw and the replaced text.
 */
#include "controls/TextComboBox.h"

#include "base/RegionalSettings.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

struct PlaceholderRow
{
    const char *Tag;
    const char *Raw;
    const char *Replaced;
};

class TextComboBoxPlaceholders : public ::testing::TestWithParam<PlaceholderRow>
{
};

TEST_P(TextComboBoxPlaceholders, ReplacedTextHasTheCharacters)
{
    TTextComboBox box;
    box.SetTextRaw(GetParam().Raw);
    EXPECT_EQ(box.GetTextReplaced(), GetParam().Replaced);
}

// Placeholders match regardless of case and in several spellings. An empty placeholder removes the
// text, a line break becomes CR LF, and a lone "<" without a known name is kept.
INSTANTIATE_TEST_SUITE_P(TextComboBox, TextComboBoxPlaceholders,
                         ::testing::Values(PlaceholderRow{"tabInCapitals", "a<TAB>b", "a\tb"},
                                           PlaceholderRow{"onlyLeer", "<leer>", ""},
                                           PlaceholderRow{"frenchBreak", "x<Saut-de-ligne>y",
                                                          "x\r\ny"},
                                           PlaceholderRow{"spaces", "<space><espacio>", "  "},
                                           PlaceholderRow{"noPlaceholder", "a<b", "a<b"}),
                         [](const auto &AInfo) { return std::string(AInfo.param.Tag); });

TEST(TextComboBox, LanguageRewritesPlaceholdersAndDecimalSeparators)
{
    TTextComboBox box;
    box.addItem("<space>");
    box.SetTextRaw("<empty>");
    box.SetLanguage(1);
    // Language 1 rewrites both the list items and the raw text into its own placeholder spellings.
    EXPECT_EQ(box.itemText(0), "<leerzeichen>");
    EXPECT_EQ(box.TextRaw(), "<leer>");

    TTextComboBox number;
    number.ReplaceDecimalSeparatorForLanguage = true;
    number.SetTextRaw("1.5");
    number.SetLanguage(1);
    // The separator is only swapped because ReplaceDecimalSeparatorForLanguage is set, and going
    // back to language 0 restores the point.
    EXPECT_EQ(number.TextRaw(), "1,5");
    number.SetLanguage(0);
    EXPECT_EQ(number.TextRaw(), "1.5");
}

TEST(TextComboBox, TypingReportsRawAndReplacedText)
{
    TTextComboBox box;
    std::string trace;
    box.OnSelectionChange = [&](QObject *, const std::string &ARaw, const std::string &AText) {
        trace += ARaw + "|" + AText;
    };
    box.SetTextRaw("<tab>");
    // Emitting activated directly is enough to trigger OnSelectionChange with the raw text and its
    // replacement.
    emit box.activated(-1);
    EXPECT_EQ(trace, "<tab>|\t");
}

} // namespace
} // namespace zarnic
