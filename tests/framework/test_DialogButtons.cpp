// The helpers that answer the dialogs of the GUI tests.

#include "DialogButtons.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QTimer>

namespace zarnic {
namespace {

using testing::press;
using testing::whenDialogOpens;

// A dialog that lacks the button a test expects fails that test and lets the suite go on.
TEST(DialogButtons, PressClosesADialogWithoutTheButton)
{
    QMessageBox box(QMessageBox::Question, "Question", "Go on?",
                    QMessageBox::Yes | QMessageBox::No);
    // Ends the wait should the dialog stay open, so that this test fails rather than hangs.
    bool rescued = false;
    QTimer::singleShot(5000, &box, [&box, &rescued] {
        rescued = true;
        box.done(QDialog::Rejected);
    });
    EXPECT_NONFATAL_FAILURE(
        {
            whenDialogOpens([](QWidget *dialog) { press(dialog, "Maybe"); });
            box.exec();
        },
        "no button Maybe");
    EXPECT_FALSE(rescued);
    EXPECT_FALSE(box.isVisible());
}

} // namespace
} // namespace zarnic
