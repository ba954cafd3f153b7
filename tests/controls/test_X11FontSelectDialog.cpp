#include "controls/FontListBox.h"
#include "controls/QRLFontSelectDialog.h"

#include "../platform/X11TestLock.h"
#include "FolderFixture.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

// X11 headers define macros such as None: they come last.
#include "../platform/XTestTypist.h"

#include <X11/keysym.h>

namespace zarnic {
namespace {

using testing::waitFor;
using testing::whenModalOpens;

// On the real X server: the font dialog used with the keyboard alone, from the name edit to
// the list, a font found by typing its name, Enter for OK. With ZARNIC_SCREENSHOT_DIR set, a
// picture of the dialog with its side panel open is kept there.
TEST(X11FontSelectDialog, KeyboardAloneChoosesAFont)
{
    testing::X11TestLock lock;
    testing::XTestTypist typist;
    ASSERT_TRUE(typist.ok());
    TFontSelectDialog dialog(true);
    dialog.FontName = "DejaVu Sans";
    whenModalOpens([&](QWidget *w) {
        auto *list = w->findChild<TFontListBox *>("lb_fonts");
        ASSERT_TRUE(waitFor([w] { return w->isActiveWindow(); }));
        EXPECT_EQ(QApplication::focusWidget(), w->findChild<QLineEdit *>("ed_name"));
        typist.type({XK_Tab});
        ASSERT_TRUE(waitFor([list] { return list->hasFocus(); }));
        for (KeySym key : {XK_d, XK_e, XK_j, XK_a, XK_v, XK_u, XK_space, XK_s, XK_e, XK_r})
            typist.type({key});
        ASSERT_TRUE(waitFor([w] {
            return w->findChild<QLineEdit *>("ed_name")->text() == "DejaVu Serif";
        }));
        if (qEnvironmentVariableIsSet("ZARNIC_SCREENSHOT_DIR")) {
            w->findChild<QPushButton *>("bt_advanced")->click();
            QTest::qWait(100);
            w->grab().save(qEnvironmentVariable("ZARNIC_SCREENSHOT_DIR") + "/font-dialog.png");
            list->setFocus();
        }
        typist.type({XK_Return});
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FontName, "DejaVu Serif");
}

} // namespace
} // namespace zarnic
