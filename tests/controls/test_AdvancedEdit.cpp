/*
 * Checks that TAdvancedEdit's digit-only mode filters what is typed and pasted, leaves Backspace
 * and Delete working, and keeps text set by the program. The tests send QTest key events and use
 * the clipboard, which need the QApplication from the shared test main.
 */
#include "controls/AdvancedEdit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>

using namespace zarnic;

TEST(AdvancedEdit, OnlyDigitsRefusesOtherCharactersTypedAndPasted)
{
    TAdvancedEdit edit;
    EXPECT_EQ(edit.AllowedCharacters(), acAllowAll);
    edit.SetAllowedCharacters(acOnlyDigits);
    QTest::keyClicks(&edit, "-1.2a3 ");
    EXPECT_EQ(edit.text(), "123");
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), "12");
    edit.setCursorPosition(0);
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.text(), "2");

    // A paste holding any non-digit is dropped whole, not stripped; "45" goes in at the cursor,
    // which the Delete above left at 0.
    QApplication::clipboard()->setText("-5");
    edit.paste();
    EXPECT_EQ(edit.text(), "2");
    QApplication::clipboard()->setText("4.5");
    edit.paste();
    EXPECT_EQ(edit.text(), "2");
    QApplication::clipboard()->setText("45");
    edit.paste();
    EXPECT_EQ(edit.text(), "452");
}

TEST(AdvancedEdit, ProgramTextStaysEditableAndAllowAllTakesEverything)
{
    TAdvancedEdit edit;
    edit.SetAllowedCharacters(acOnlyDigits);
    edit.setText("12-3");
    edit.end(false);
    QTest::keyClicks(&edit, "4x");
    EXPECT_EQ(edit.text(), "12-34");
    edit.SetAllowedCharacters(acAllowAll);
    QTest::keyClicks(&edit, "-.");
    EXPECT_EQ(edit.text(), "12-34-.");
}
