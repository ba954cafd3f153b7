/*
 * Checks the vertical alignment box and the font style box. In the vertical box the lines run top,
 * bottom, centre, while the values run top, centre, bottom, so a line index and its value differ.
 * Its stored words must match exactly, including case. Setting a value in code fires nothing,
 * while a user pick fires the typed event and then OnChange. The font style box maps numbers to
 * four styles, and its language subclass takes its captions from the global program texts.
 */
#include "controls/AlignmentVerticalComboBox.h"
#include "controls/FontStyleComboBoxSpr.h"

#include "lang/SprResGlobal.h"

#include <gtest/gtest.h>

namespace zarnic {
namespace {

TEST(AlignmentVerticalComboBox, LinesAreTopBottomCenterAndTextsExact)
{
    TAlignmentVerticalComboBox box;
    EXPECT_EQ(box.count(), 3);
    EXPECT_EQ(box.itemText(1), "Bottom");
    EXPECT_EQ(box.AlignmentAsText(), "top");
    box.SetAlignmentAsText("center");
    EXPECT_EQ(box.Alignment(), tavCenter);
    EXPECT_EQ(box.currentIndex(), 2);
    box.SetAlignmentAsText("Top");
    EXPECT_EQ(box.Alignment(), tavCenter);
    box.SetAlignment(tavBottom);
    EXPECT_EQ(box.currentText(), "Bottom");
    EXPECT_EQ(box.AlignmentAsText(), "bottom");
    // The helper returns the value, not the line: bottom gives 2 though it sits on the second
    // line, and an unknown word gives back the default 7.
    EXPECT_EQ(AlignmentVerticalFromText("bottom", 7), 2);
    EXPECT_EQ(AlignmentVerticalFromText("middle", 7), 7);
    EXPECT_EQ(IntToAlignmentVertical(1), tavCenter);
}

TEST(AlignmentVerticalComboBox, UserPickReportsTheValueThenChange)
{
    TAlignmentVerticalComboBox box;
    box.SetStrAlignCenter("Mitte");
    box.SetItemTexts("Oben", "Unten", "Zentriert");
    EXPECT_EQ(box.StrAlignCenter(), "Mitte");
    EXPECT_EQ(box.itemText(2), "Zentriert");
    std::string trace;
    box.OnSelectionChange = [&](QObject *, TAlignmentVertical AValue) {
        trace += std::to_string(AValue) + ";";
    };
    box.OnChange = [&](QObject *) { trace += "change"; };
    box.SetAlignment(tavBottom);
    EXPECT_EQ(trace, "") << "setting the value fires nothing";
    box.setCurrentIndex(2);
    emit box.activated(2);
    // The third line is centre, whose value is 1.
    EXPECT_EQ(trace, "1;change");
    EXPECT_EQ(box.Alignment(), tavCenter);
}

TEST(FontStyleComboBox, ValuesNumbersAndWords)
{
    TFontStyleComboBox box;
    EXPECT_EQ(box.count(), 4);
    EXPECT_EQ(box.itemText(3), "Bold Italic");
    struct Case
    {
        int32_t number;
        TFontStyleType expected;
        const char *word;
    };
    // Numbers outside 0 to 3, such as 7 or -1, fall back to regular, and the line index equals the
    // style value.
    for (const Case &c : {Case{2, fstItalic, "italic"}, Case{3, fstBoldItalic, "bold-italic"},
                          Case{7, fstRegular, "regular"}, Case{-1, fstRegular, "regular"},
                          Case{1, fstBold, "bold"}}) {
        box.SetFontStyleTypeAsInt(c.number);
        EXPECT_EQ(box.FontStyleType(), c.expected) << c.number;
        EXPECT_EQ(box.currentIndex(), c.expected) << c.number;
        EXPECT_EQ(box.FontStyleTypeAsString(), c.word) << c.number;
    }
    box.SetFontStyleTypeAsString("italic");
    EXPECT_EQ(box.FontStyleTypeAsInt(), 2);
    int changes = 0;
    box.OnChange = [&](QObject *) { ++changes; };
    box.setCurrentIndex(3);
    emit box.activated(3);
    EXPECT_EQ(box.FontStyleType(), fstBoldItalic);
    EXPECT_EQ(changes, 1);
}

TEST(FontStyleComboBox, LanguageSubclassTakesTheTexts)
{
    SetLanguage(1);
    TFontStyleComboBoxSpr box;
    EXPECT_EQ(box.itemText(0).toStdString(), GlobalTexts[626]);
    EXPECT_EQ(box.itemText(3).toStdString(), GlobalTexts[627] + " " + GlobalTexts[628]);
    // Switching back shows only after UpdateLanguage rebuilds the captions.
    SetLanguage(0);
    box.UpdateLanguage();
    EXPECT_EQ(box.itemText(3), "Bold Italic");
}

} // namespace
} // namespace zarnic
