/*
 * Drives TEditWithButton through setting and typing a value, its OnChange and OnButtonClick
 * callbacks, and the placement of the button beside the line edit for each layout direction and
 * reverse-flip setting. Each test builds its own control, so no state carries from one test to the
 * next.
 */
#include "controls/EditWithButton.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using namespace zarnic;

TEST(EditWithButton, ValueShowsInEditAndHintAndReportsChanges)
{
    TEditWithButton edit;
    std::vector<std::string> changes;
    // OnChange fires for the first SetValue and for each typed character. The second SetValue with
    // the same text adds no entry, which the three-value list checked at the end depends on.
    edit.OnChange = [&](QObject *ASender) {
        EXPECT_EQ(ASender, &edit);
        changes.push_back(edit.Value());
    };
    const std::string folder = "/home/user/a rather long folder name/that does not fit";
    edit.SetValue(folder);
    EXPECT_EQ(edit.Edit()->text().toStdString(), folder);
    // The tooltip mirrors the text, and it also follows typed edits, as the check after keyClicks
    // shows.
    EXPECT_EQ(edit.Edit()->toolTip().toStdString(), folder);
    edit.SetValue(folder);
    QTest::keyClicks(edit.Edit(), "/x");
    EXPECT_EQ(edit.Value(), folder + "/x");
    EXPECT_EQ(edit.Edit()->toolTip().toStdString(), folder + "/x");
    EXPECT_EQ(changes, (std::vector<std::string>{folder, folder + "/", folder + "/x"}));
}

TEST(EditWithButton, ButtonClickReachesOwner)
{
    TEditWithButton edit;
    edit.OnButtonClick = [&](QObject *ASender) {
        EXPECT_EQ(ASender, &edit);
        // The value set inside the handler is expected to be readable as soon as click() returns.
        edit.SetValue("/tmp");
    };
    EXPECT_EQ(edit.Button()->text(), "...");
    edit.Button()->click();
    EXPECT_EQ(edit.Value(), "/tmp");
    // Focus given to the compound control is passed on to its line edit.
    EXPECT_EQ(edit.focusProxy(), edit.Edit());
}

TEST(EditWithButton, ButtonSideFollowsDirectionAndFlip)
{
    struct Case
    {
        Qt::LayoutDirection direction;
        bool flip;
        bool buttonLeft;
    };
    // The button is on the left when exactly one of right-to-left and flip holds: left-to-right
    // with no flip puts it right, right-to-left with no flip puts it left, right-to-left with flip
    // puts it right, and left-to-right with flip puts it left.
    for (const Case &c : {Case{Qt::LeftToRight, false, false}, Case{Qt::RightToLeft, false, true},
                          Case{Qt::RightToLeft, true, false}, Case{Qt::LeftToRight, true, true}}) {
        TEditWithButton edit;
        edit.show();
        edit.resize(200, 24);
        edit.setLayoutDirection(c.direction);
        edit.SetBiDiModeReverseFlip(c.flip);
        const QRect button = edit.Button()->geometry();
        const QRect line = edit.Edit()->geometry();
        EXPECT_EQ(button.x() < line.x(), c.buttonLeft) << c.direction << " " << c.flip;
        // QRect::right() is left + width - 1, so the extra -1 counts the free pixels between the
        // rects. For example, a button at 170..199 and an edit at 0..166 give 170 - 166 - 1 = 3.
        const int gap =
            c.buttonLeft ? line.left() - button.right() - 1 : button.left() - line.right() - 1;
        EXPECT_EQ(gap, 3);
        // Button, edit and the 3-pixel gap fill the 200-pixel width exactly, with no margins.
        EXPECT_EQ(button.width() + line.width() + 3, 200);
    }
}
