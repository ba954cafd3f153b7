/*
 * Checks the minimal spreadsheet document: number parsing through TryFormatNumber over a table of
 * texts, and row padding on AddRows. It also checks how per-column data types, alignments and
 * widths are read back when the column records cover fewer columns than the rows.
 */
#include "docs/QRLDocBaseSpreadsheetMinimal.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

struct NumberRow
{
    const char *Tag;
    std::string Text;
    bool Ok;
    std::string Value;
};

class TryFormatNumber : public ::testing::TestWithParam<NumberRow>
{
};

TEST_P(TryFormatNumber, Converts)
{
    const NumberRow &row = GetParam();
    // Preset so the rows can show that a failed conversion still overwrites the output with an
    // empty string.
    std::string value = "old";
    EXPECT_EQ(TDocBaseSpreadsheetMinimal::TryFormatNumber(row.Text, value), row.Ok);
    EXPECT_EQ(value, row.Value);
}

// A comma is read as the decimal point, and a percent sign, with or without blanks, divides by
// 100: "12,5 %" gives 0.125. Output keeps 15 significant digits, so the long pi text ends at
// 3.14159265358979.
INSTANTIATE_TEST_SUITE_P(
    Texts, TryFormatNumber,
    ::testing::Values(NumberRow{"CommaPercentWithBlank", "12,5 %", true, "0.125"},
                      NumberRow{"PointPercent", "12.5%", true, "0.125"},
                      NumberRow{"PercentSurroundedByBlanks", "  12.5% ", true, "0.125"},
                      NumberRow{"DecimalComma", "3,5", true, "3.5"},
                      NumberRow{"Whole", "\t42 ", true, "42"},
                      NumberRow{"Negative", "-0.25", true, "-0.25"},
                      NumberRow{"FifteenDigits", "3.14159265358979323846", true,
                                "3.14159265358979"},
                      NumberRow{"Letters", "abc", false, ""},
                      NumberRow{"LonePercent", "%", false, ""}, NumberRow{"Empty", "", false, ""}),
    [](const auto &info) { return info.param.Tag; });

TEST(TDocBaseSpreadsheetMinimal, RowsArePaddedToTheLongest)
{
    TDocBaseSpreadsheetMinimal doc;
    // The first row is padded with empty cells to the three cells of the longest row.
    doc.AddRows({{"a"}, {"b", "c", "d"}});
    EXPECT_EQ(doc.Rows, (TStrArray2D{{"a", "", ""}, {"b", "c", "d"}}));
    doc.SetRows({{"x"}});
    TStrArray2D out;
    doc.GetRows(out);
    EXPECT_EQ(out, TStrArray2D{{"x"}});
}

TEST(TDocBaseSpreadsheetMinimal, DataTypesAndAlignmentsPerColumn)
{
    TDocBaseSpreadsheetMinimal doc;
    doc.SetRows({{"1", "2", "3"}});
    // There are only two column records for three columns, so the third falls back to defaults.
    // DynamicDataTypes turns only the default types into dynamic, leaving column 1 a number.
    doc.ColumnSpecification.Columns.resize(2);
    doc.ColumnSpecification.Columns[1].DataType = csDataNumber;
    doc.ColumnSpecification.Columns[0].Alignment = csAlignRight;
    TCSDataTypeArr types;
    doc.GetDataTypes(types);
    EXPECT_EQ(types, (TCSDataTypeArr{csDataDefault, csDataNumber, csDataDefault}));
    doc.DynamicDataTypes = true;
    doc.GetDataTypes(types);
    EXPECT_EQ(types, (TCSDataTypeArr{csDataDynamic, csDataNumber, csDataDynamic}));
    TCSAlignmentArr alignments;
    doc.GetAlignments(alignments);
    EXPECT_EQ(alignments, (TCSAlignmentArr{csAlignRight, csAlignDefault, csAlignDefault}));

    TDocBaseSpreadsheetMinimal empty;
    empty.GetDataTypes(types);
    EXPECT_TRUE(types.empty());
}

TEST(TColumnSpecificationObj, ColumnsBeyondTheRecordsHaveDefaults)
{
    TColumnSpecificationObj spec;
    spec.Columns.resize(2);
    EXPECT_EQ(spec.GetAlignment(5, csAlignCenter), csAlignCenter);
    EXPECT_FALSE(spec.HasWidths());
    EXPECT_FALSE(spec.NeedsStyles());
    // Preset to non-default values to show that a failed GetWidth resets both.
    TCSWidthType type = csWidthFixed;
    double width = 9;
    EXPECT_FALSE(spec.GetWidth(2, type, width));
    EXPECT_EQ(type, csWidthDefault);
    EXPECT_EQ(width, 0);

    spec.Columns[1].DataType = csDataDate;
    EXPECT_TRUE(spec.NeedsStyles());
    // A data type alone makes NeedsStyles true while no alignment is set.
    EXPECT_FALSE(spec.HasAlignments());
    spec.Columns[0].WidthType = csWidthFixed;
    spec.Columns[0].Width = 2.5;
    EXPECT_TRUE(spec.GetWidth(0, type, width));
    EXPECT_EQ(width, 2.5);
    TColumnSpecificationObj copy;
    copy.Assign(spec);
    EXPECT_TRUE(copy.HasWidths());
    EXPECT_EQ(copy.Count(), 2);
}

} // namespace
} // namespace zarnic
