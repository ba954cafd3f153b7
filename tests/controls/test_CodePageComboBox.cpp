/*
 * Checks the code page box. Settings keys and numbers select the line of their code page, and
 * unknown pages leave the choice alone. The optional lines for code pages 2 and 3 come first, and
 * captions can be replaced while RefreshItems keeps the line. A user pick fires the typed event
 * with the page before OnChange. LineCodePages maps each line index to its code page, which the
 * tests use to check the current line.
 */
#include "controls/CodePageComboBox.h"

#include "docs/QRLTextFiles.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

struct StrIdRow
{
    const char *Tag;
    const char *StrId;
    const char *Iso;
};

class CodePageStrIds : public ::testing::TestWithParam<StrIdRow>
{
};

// Settings keys select the line of their code page; the stored forms read back.
TEST_P(CodePageStrIds, KeySelectsItsCodePage)
{
    const StrIdRow &row = GetParam();
    TCodePageComboBox box;
    // Starting from another page makes each row prove that its key changed the choice.
    box.SetCodePage(1252);
    box.SetCodePageAsStrId(row.StrId);
    EXPECT_EQ(box.CodePageAsIsoString(), row.Iso);
    ASSERT_GE(box.currentIndex(), 0);
    // The current line must belong to the chosen page.
    EXPECT_EQ(box.LineCodePages()[box.currentIndex()], box.CodePage());
    EXPECT_EQ(box.CodePageAsStrId(), CodePageToID(box.CodePage()));
}

INSTANTIATE_TEST_SUITE_P(CodePageComboBox, CodePageStrIds,
                         ::testing::Values(StrIdRow{"latin1", "latin1", "ISO-8859-1"},
                                           StrIdRow{"utf8", "utf8", "UTF-8"},
                                           StrIdRow{"utf16le", "utf16le", "UTF-16LE"}),
                         [](const auto &AInfo) { return std::string(AInfo.param.Tag); });

TEST(CodePageComboBox, UnknownCodePageKeepsThePreviousOne)
{
    TCodePageComboBox box;
    EXPECT_EQ(box.CodePage(), 65001);
    // The drop-down shows every line at once, without scrolling.
    EXPECT_EQ(box.maxVisibleItems(), box.count());
    box.SetCodePage(1252);
    box.SetCodePage(12345678);
    EXPECT_EQ(box.CodePage(), 1252);
    // Page 2 is refused here because its line is added only by SetShowItems.
    box.SetCodePage(2); // auto detect has no line yet
    EXPECT_EQ(box.CodePage(), 1252);
}

TEST(CodePageComboBox, OptionalLinesComeFirstAndCaptionsShortenWindows)
{
    TCodePageComboBox box;
    box.SetShowItems(true, true);
    ASSERT_GE(box.LineCodePages().size(), 3u);
    EXPECT_EQ(box.LineCodePages()[0], 2);
    EXPECT_EQ(box.LineCodePages()[1], 3);
    for (int i = 0; i < box.count(); ++i)
        EXPECT_FALSE(box.itemText(i).contains("WINDOWS")) << box.itemText(i).toStdString();
    box.SetCodePageAsStrId("auto");
    EXPECT_EQ(box.CodePage(), 2);
    EXPECT_EQ(box.currentIndex(), 0);
}

TEST(CodePageComboBox, RefreshKeepsTheLineWithNewCaptions)
{
    TCodePageComboBox box;
    box.SetCodePage(1252);
    const int line = box.currentIndex();
    // The caption function gets the page number, and its text replaces the default caption.
    box.CaptionFunction = [](int32_t AId, bool) { return "cp " + std::to_string(AId); };
    box.RefreshItems();
    EXPECT_EQ(box.currentIndex(), line);
    EXPECT_EQ(box.currentText(), "cp 1252");
}

TEST(CodePageComboBox, UserPickFiresTypedEventThenOnChange)
{
    TCodePageComboBox box;
    std::string trace;
    box.OnSelectionChange = [&](QObject *, int32_t ACodePage) {
        trace += std::to_string(ACodePage) + ";";
    };
    box.OnChange = [&](QObject *) { trace += "change"; };
    const int line = 1;
    // Emitting activated plays the user's pick; setCurrentIndex alone adds nothing to the trace.
    box.setCurrentIndex(line);
    emit box.activated(line);
    EXPECT_EQ(trace, std::to_string(box.LineCodePages()[line]) + ";change");
    EXPECT_EQ(box.CodePage(), box.LineCodePages()[line]);
}

} // namespace
} // namespace zarnic
