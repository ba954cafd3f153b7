#include "app/ProgramTexts.h"
#include "app/u_modaldialogs.h"
#include "controls/ComboBoxSpr.h"
#include "controls/WindowPlacement.h"
#include "engine/QRLHotKeyActionsSpr.h"
#include "lang/SprResGlobal.h"

#include "CheckFixture.h"

#include "../common/RecordingHotKeyObj.h"
#include "../common/WaitUntil.h"
#include "../platform/X11TestLock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <QCoreApplication>
#include <QDialog>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

// X11 headers last: their macros clash with the others.
#include "../common/X11Desktop.h"

namespace zarnic {
namespace {

namespace fs = std::filesystem;
using testing::WaitUntil;

// ---- the table, run on whatever display the test has ----

struct Language
{
    const char *code;
    int32_t number;
};

const Language kLanguages[] = {{"EN", 0}, {"DE", 1},  {"ES", 4}, {"FR", 6},
                               {"RU", 7}, {"PL", 12}, {"KO", 14}};

enum class Editor { HotKey, ActionList, Action };

// Where the window or one of its two buttons leaves the work area; empty when all is inside.
std::string outside(QDialog &dialog, QPushButton *save, QPushButton *cancel)
{
    const QRect area = dialog.screen()->availableGeometry();
    std::ostringstream faults;
    const auto check = [&](const char *what, QRect rect) {
        if (!area.contains(rect))
            faults << what << " " << rect.x() << "," << rect.y() << " " << rect.width() << "x"
                   << rect.height() << " ";
    };
    check("window", dialog.frameGeometry());
    for (QPushButton *button : {save, cancel}) {
        check(button == save ? "Save" : "Cancel",
              QRect(button->mapToGlobal(QPoint(0, 0)), button->size()));
        // A layout that cannot shrink far enough pushes the buttons out of the form.
        if (!dialog.rect().contains(QRect(button->mapTo(&dialog, QPoint(0, 0)), button->size())))
            faults << (button == save ? "Save" : "Cancel") << " cut off ";
    }
    return faults.str();
}

// Shown under the window manager until it has framed the window and the check holds, or a
// while has passed: the frame may still be in the making when its margins first show.
std::string settled(QDialog &dialog, QPushButton *save, QPushButton *cancel)
{
    WaitUntil([&] { return dialog.isVisible() && !dialog.windowHandle()->frameMargins().isNull(); },
              5000);
    WaitUntil([&] { return outside(dialog, save, cancel).empty(); }, 5000);
    return outside(dialog, save, cancel);
}

class ScreenFit : public ::testing::TestWithParam<std::tuple<Language, Editor>>
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zn-screenfit-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = std::string(pattern) + "/";
        language = std::get<0>(GetParam()).number;
        LanguageChangeCallback = AppendProgramTexts;
        SetLanguage(language);
        engine.SetLanguage(language);
        engine.fillProgramTexts();
        engine.SetFileExtensionHotKeys("znhk");
        engine.SetHotKeyStorageLocations({folder});
        fs::copy_file(std::string(ZARNIC_FIXTURES_DIR) + "/hotkeys/hotkeys.znhk",
                      folder + "hotkeys.znhk");
        engine.LoadFromStorageLocations();
        InstallWindowPlacementRules();
    }
    void TearDown() override
    {
        SetLanguage(0);
        fs::remove_all(folder);
    }

    static void SetUpTestSuite() { windowManager = std::make_unique<testing::WindowManager>(); }
    static void TearDownTestSuite() { windowManager.reset(); }

    static inline std::unique_ptr<testing::WindowManager> windowManager;
    testing::X11TestLock lock;
    testing::RecordingHotKeyObj hotKeys;
    testing::FixedKeyboardLayout layout;
    QRLHotKeyActionsSpr::THotKeyActionsObjSpr engine{hotKeys, layout};
    std::string folder;
    int32_t language = 0;
};

TEST_P(ScreenFit, X11TheEditorLiesInsideTheWorkAreaWithItsButtons)
{
    ASSERT_TRUE(testing::WindowManager::managed()) << "needs openbox";
    switch (std::get<1>(GetParam())) {
    case Editor::HotKey: {
        THotKeyEditorDialog dialog(engine, -1, language);
        dialog.show();
        EXPECT_EQ(settled(dialog, dialog.bt_save, dialog.bt_cancel), "");
        break;
    }
    case Editor::ActionList: {
        TActionListEditorDialog dialog(engine, 0, -1);
        dialog.show();
        EXPECT_EQ(settled(dialog, dialog.bt_save, dialog.bt_cancel), "");
        break;
    }
    case Editor::Action: {
        TActionEditorDialog dialog(engine, 0, 0, -1, language, nullptr, true);
        dialog.show();
        int tallest = 0;
        // Every type as a person picks it, then the first again after the tallest.
        for (int32_t type = 1; type <= dialog.cb_action->count() + 1; ++type) {
            const int32_t shown = type <= dialog.cb_action->count() ? type : 1;
            dialog.cb_action->setCurrentIndex(
                dialog.cb_action->findText(dialog.cb_action->itemText(shown - 1)));
            emit dialog.cb_action->activated(dialog.cb_action->currentIndex());
            EXPECT_EQ(settled(dialog, dialog.bt_save, dialog.bt_cancel), "") << "type " << shown;
            if (type <= dialog.cb_action->count())
                tallest = std::max(tallest, dialog.height());
        }
        // Back at the first type the form is as short as that type needs again.
        EXPECT_LT(dialog.height(), tallest);
        break;
    }
    }
}

std::string editorRowName(const ::testing::TestParamInfo<std::tuple<Language, Editor>> &info)
{
    static const char *const editors[] = {"HotKeyEditor", "ListEditor", "ActionEditor"};
    return std::string(std::get<0>(info.param).code) + "_" +
           editors[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Editors, ScreenFit,
                         ::testing::Combine(::testing::ValuesIn(kLanguages),
                                            ::testing::Values(Editor::HotKey, Editor::ActionList,
                                                              Editor::Action)),
                         editorRowName);

// ---- the check window keeps its own size as far as the work area lets it ----

class X11CheckWindowFit : public testing::CheckFixture
{
protected:
    static void SetUpTestSuite()
    {
        CheckFixture::SetUpTestSuite();
        windowManager = std::make_unique<testing::WindowManager>();
    }
    static void TearDownTestSuite() { windowManager.reset(); }

    static inline std::unique_ptr<testing::WindowManager> windowManager;
    testing::X11TestLock lock;
};

TEST_F(X11CheckWindowFit, ItOpensAtItsOwnSizeOrTheWholeWorkArea)
{
    ASSERT_TRUE(testing::WindowManager::managed()) << "needs openbox";
    InstallWindowPlacementRules();
    prog->OpenCheckDialog(-1, -1);
    Tdialog_check &window = check();
    const auto framed = [&] {
        const QMargins frame = window.windowHandle()->frameMargins();
        return window.isVisible() && !frame.isNull() && frame.left() >= 0 && frame.top() >= 0;
    };
    ASSERT_TRUE(WaitUntil(framed));
    const QRect area = window.screen()->availableGeometry();
    const QMargins frame = window.windowHandle()->frameMargins();
    const QSize wanted(std::min(1100, area.width() - frame.left() - frame.right()),
                       std::min(650, area.height() - frame.top() - frame.bottom()));
    // Fitted before its frame is known, the window keeps room for a frame of up to 6 px a side
    // and a 32 px title bar.
    const auto near = [](int size, int wanted, int slack) {
        return size <= wanted && size >= wanted - slack;
    };
    WaitUntil([&] { return window.size() == wanted && area.contains(window.frameGeometry()); },
              5000);
    EXPECT_PRED3(near, window.width(), wanted.width(), 12);
    EXPECT_PRED3(near, window.height(), wanted.height(), 38);
    EXPECT_TRUE(area.contains(window.frameGeometry()));
}

// ---- the same table on the small screens of many laptops ----

struct SmallScreen
{
    const char *size;
};

void PrintTo(const SmallScreen &screen, std::ostream *out)
{
    *out << screen.size;
}

// A private X server of the given size for the length of a test.
class PrivateXvfb
{
public:
    explicit PrivateXvfb(const QString &ASize)
    {
        // Xvfb writes its display number to the descriptor it is given: here its output.
        m_server.start("Xvfb",
                       {"-displayfd", "1", "-screen", "0", ASize + "x24", "-nolisten", "tcp"});
        if (m_server.waitForStarted(5000) &&
            WaitUntil([&] { return m_server.canReadLine(); }, 10000))
            m_display = ":" + QString::fromLatin1(m_server.readLine()).trimmed();
    }
    ~PrivateXvfb()
    {
        m_server.terminate();
        if (!m_server.waitForFinished(5000))
            m_server.kill();
        m_server.waitForFinished(5000);
    }
    PrivateXvfb(const PrivateXvfb &) = delete;
    PrivateXvfb &operator=(const PrivateXvfb &) = delete;

    const QString &display() const { return m_display; }

private:
    QProcess m_server;
    QString m_display;
};

class X11SmallScreen : public ::testing::TestWithParam<SmallScreen>
{
};

TEST_P(X11SmallScreen, EveryEditorAndTheCheckWindowFit)
{
    PrivateXvfb server(GetParam().size);
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", server.display());
    environment.insert("ZARNIC_TEST_X11", "1");
    environment.remove("QT_QPA_PLATFORM");

    QProcess table;
    table.setProcessEnvironment(environment);
    table.setProcessChannelMode(QProcess::MergedChannels);
    table.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=Editors/ScreenFit.*:X11CheckWindowFit.*", "--gtest_brief=1"});
    ASSERT_TRUE(table.waitForStarted(5000));
    const bool ended = table.waitForFinished(100000);
    const std::string output = table.readAll().toStdString();
    if (!ended)
        table.kill();
    ASSERT_TRUE(ended) << output;
    EXPECT_EQ(table.exitCode(), 0) << output;
}

INSTANTIATE_TEST_SUITE_P(Laptops, X11SmallScreen,
                         ::testing::Values(SmallScreen{"1366x768"}, SmallScreen{"1024x768"}),
                         [](const auto &info) {
                             return std::string(info.param.size).replace(4, 1, "_");
                         });

} // namespace
} // namespace zarnic
