/*
 * Drives the folder dialog on the real X server. The first test sends XTest keystrokes (Tab, two
 * Downs, Return) and expects the fixture folder a/sub2 as the result. The second opens the search
 * form with every filter shown, checks its width and picture, and closes it with Escape. Each test
 * hands whenModalOpens a callback that receives the open dialog widget, then calls Execute. Every
 * step waits on widget state through waitFor rather than on fixed delays.
 */
#include "controls/QRLDirSelectDialog.h"

#include "controls/DirTreeView.h"

#include "../platform/X11TestLock.h"
#include "FolderFixture.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPixmap>

// X11 headers define macros such as None: they come last.
#include "../platform/XTestTypist.h"

#include <X11/keysym.h>

namespace zarnic {
namespace {

using testing::FolderFixture;
using testing::waitFor;
using testing::whenModalOpens;

// On the real X server: the dialog used with the keyboard alone. With ZARNIC_SCREENSHOT_DIR
// set, pictures of both forms are kept there for a look.
TEST(X11DirSelectDialog, KeyboardAloneChoosesASubfolder)
{
    testing::X11TestLock lock;
    testing::XTestTypist typist;
    // Every later step relies on the typist's keystrokes, so the test stops here if it is not ok.
    ASSERT_TRUE(typist.ok());
    FolderFixture fx;
    TDirSelectDialog dialog(false);
    dialog.SetInitialDir(fx.path("a"));
    whenModalOpens([&](QWidget *w) {
        auto *tree = w->findChild<TDirTreeView *>();
        // Keys sent before the window is active and the tree shows folder a with its two children
        // could be lost or land elsewhere.
        ASSERT_TRUE(waitFor([w, tree] {
            return w->isActiveWindow() && tree->currentItem() &&
                   tree->currentItem()->childCount() == 2;
        }));
        if (qEnvironmentVariableIsSet("ZARNIC_SCREENSHOT_DIR"))
            w->grab().save(qEnvironmentVariable("ZARNIC_SCREENSHOT_DIR") + "/folder-dialog.png");
        EXPECT_EQ(QApplication::focusWidget(), w->findChild<QLineEdit *>("ed_path"));
        typist.type({XK_Tab});
        ASSERT_TRUE(waitFor([tree] { return tree->hasFocus(); }));
        typist.type({XK_Down});
        typist.type({XK_Down});
        ASSERT_TRUE(waitFor([tree, &fx] { return tree->Path() == fx.path("a/sub2"); }));
        typist.type({XK_Return});
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.SelectedDir(), fx.path("a/sub2"));
}

TEST(X11DirSelectDialog, SearchFormShowsItsFilters)
{
    TDirSelectDialog dialog(true);
    testing::showEveryFilter(dialog);
    whenModalOpens([](QWidget *w) {
        ASSERT_TRUE(waitFor([w] { return w->isActiveWindow(); }));
        EXPECT_GE(w->width(), 700);
        const QPixmap picture = w->grab();
        EXPECT_FALSE(picture.isNull());
        if (qEnvironmentVariableIsSet("ZARNIC_SCREENSHOT_DIR"))
            picture.save(qEnvironmentVariable("ZARNIC_SCREENSHOT_DIR") + "/file-search-dialog.png");
        // Escape cancels the dialog, so Execute below must return false.
        QTest::keyClick(w, Qt::Key_Escape);
    });
    EXPECT_FALSE(dialog.Execute());
}

} // namespace
} // namespace zarnic
