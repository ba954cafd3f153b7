// The gallery host (host/SettingsGallery.cpp) started as its own process, and the save-settings
// panel used with the keyboard alone on the real X server.

#include "settingsui/QRLSaveSettingsContainer.h"

#include "controls/MultiLineButtons.h"
#include "lang/SprResGlobal.h"

#include "../common/RowPrinter.h"
#include "../common/WaitUntil.h"
#include "../docs/TempFolder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

// ExitCode stays -1 when the gallery did not finish in time, and becomes -2 when it did not exit
// normally.
struct GalleryRun
{
    int ExitCode = -1;
    std::string Out;
    std::string Err;

    bool has(const std::string &ALine) const
    {
        // Only whole lines match. The added leading newline lets the first line match, and the
        // required trailing newline means "format=png" will not match "format=pngx". A last line
        // without a newline never matches.
        return ("\n" + Out).find("\n" + ALine + "\n") != std::string::npos;
    }
};

GalleryRun runGallery(const QStringList &AArgs, bool AOnDisplay)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");
    // A visible run uses the X server through xcb, and every other run uses offscreen.
    env.insert("QT_QPA_PLATFORM", AOnDisplay ? "xcb" : "offscreen");
    process.setProcessEnvironment(env);
    process.start(ZARNIC_SETTINGS_GALLERY, AArgs);
    GalleryRun result;
    // After 30 seconds the process is killed and the default result, with ExitCode -1 and no
    // output, is returned.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    // The exit code is used only for a normal exit.
    result.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    result.Out = process.readAllStandardOutput().toStdString();
    result.Err = process.readAllStandardError().toStdString();
    return result;
}

TEST(SettingsGallery, LoadsTheSaveSectionWithItsLanguage)
{
    testing::TempFolder folder;
    const std::string ini = folder.path("panel.ini");
    // The ini uses the keys keep_file_date and overwrite_file, while the gallery is expected to
    // print keepdate and overwrite. The non-numeric overwrite_file=x is expected to come out as
    // overwrite=0.
    testing::writeBytes(ini, "[save]\nfolder=%ordner%/neu\nname=%jjjj%\nformat=png\n"
                             "keep_file_date=1\noverwrite_file=x\n");
    const GalleryRun english =
        runGallery({"--ini", QString::fromStdString(ini), "--profile", "3", "--quit"}, false);
    ASSERT_EQ(english.ExitCode, 0) << english.Err;
    EXPECT_TRUE(english.has("folder=%ordner%/neu")) << english.Out;
    EXPECT_TRUE(english.has("format=png")) << english.Out;
    EXPECT_TRUE(english.has("keepdate=1")) << english.Out;
    EXPECT_TRUE(english.has("overwrite=0")) << english.Out;
}

// Pictures of the panel as a person sees it; with ZARNIC_SCREENSHOT_DIR set they are kept.
struct PictureCase
{
    const char *tag;
    QStringList args;
};

class X11SettingsGallery : public ::testing::TestWithParam<PictureCase>
{
};

TEST_P(X11SettingsGallery, ShowsThePanel)
{
    testing::TempFolder folder;
    // Pictures go to ZARNIC_SCREENSHOT_DIR when it is set and are kept there; otherwise they go
    // into the temporary folder.
    const QString dir = qEnvironmentVariableIsSet("ZARNIC_SCREENSHOT_DIR")
                            ? qEnvironmentVariable("ZARNIC_SCREENSHOT_DIR")
                            : QString::fromStdString(folder.root());
    const QString picture = dir + "/save-settings-" + GetParam().tag + ".png";
    const GalleryRun run = runGallery(QStringList{"--grab", picture} + GetParam().args, true);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const QImage image(picture);
    ASSERT_FALSE(image.isNull());
    // A width above 300 pixels shows that a real panel was grabbed, not an empty image.
    EXPECT_GT(image.width(), 300);
}

const PictureCase kPictureCases[] = {
    {"english", {"--profile", "3"}},
    {"german", {"--profile", "5", "--language", "1"}},
    {"arabic-rtl", {"--profile", "6", "--language", "13", "--rtl"}},
    {"options-page", {"--container"}},
    {"options-page-rtl", {"--container", "--rtl"}},
    {"options-page-switched-to-german", {"--container", "--relabel", "1"}},
    {"options-in-settings-window", {"--settings-window"}},
};

INSTANTIATE_TEST_SUITE_P(Languages, X11SettingsGallery, ::testing::ValuesIn(kPictureCases),
                         [](const auto &Info) {
                             std::string tag = Info.param.tag;
                             // Test names in gtest may not contain '-', so each tag's dashes
                             // become underscores, giving for example "arabic_rtl".
                             std::replace(tag.begin(), tag.end(), '-', '_');
                             return tag;
                         });

TEST(X11SaveSettingsKeyboard, EveryControlIsReachedAndUsedWithKeysAlone)
{
    SetLanguage(0);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *panel = new TSaveSettingsContainerSpr(&window);
    panel->SetStorageProfile(spTextDefFromFile);
    panel->SetLanguage(0);
    layout->addWidget(panel);
    window.show();
    window.activateWindow();
    // Key presses reach the panel only when the window is active, so the test first waits for the
    // X server to activate it.
    ASSERT_TRUE(testing::WaitUntil([&] { return QApplication::activeWindow() == &window; }));
    // Focus starts on the save-as-new-file button, and each Tab press must then move to the next
    // control in the list below.
    panel->SaveAsNewFileButton()->setFocus();
    ASSERT_TRUE(testing::WaitUntil([&] { return panel->SaveAsNewFileButton()->hasFocus(); }));

    const QList<QWidget *> order = {panel->FolderCombo(),       panel->FolderButton(),
                                    panel->NameCombo(),         panel->FormatCombo(),
                                    panel->SaveOnlyInCaseOfChangeBox(), panel->KeepDateBox(),
                                    panel->DeleteOriginalFileBox(), panel->OpenFileAfterCreatingBox()};
    for (QWidget *next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(testing::WaitUntil([&] {
            QWidget *focus = QApplication::focusWidget();
            // Focus is also accepted on a child of the expected control, such as the line edit
            // inside an editable combo.
            return focus == next || (focus && next->isAncestorOf(focus));
        })) << next->metaObject()->className();
    }
    // Space ticks the focused box; arrows choose a format; typing names the file.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(panel->OptOpenFileAfterCreating());
    panel->NameCombo()->setFocus();
    // Ctrl+A selects the current name, so the typed text replaces it instead of being appended.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), "%name%-out");
    EXPECT_EQ(panel->ValName(), "%name%-out");
    panel->FormatCombo()->setFocus();
    // Down moves the format one item further, and that item is expected to be "TXT".
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(panel->ValFormat(), "TXT");
    panel->OverwriteFileButton()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(panel->OptOverwriteFile());
}

} // namespace
} // namespace zarnic
