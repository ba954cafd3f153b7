#include "app/ProgramTexts.h"
#include "app/u_dialog_check.h"
#include "app/u_prog.h"
#include "controls/VirtualListView.h"
#include "engine/QRLHotKeyActionsSpr.h"
#include "framework/QORProgObj.h"
#include "framework/QRLSettingsObject.h"
#include "framework/SystemIntegrationDialogs.h"
#include "lang/SprResGlobal.h"

#include "../common/RecordingHotKeyObj.h"
#include "../common/WaitUntil.h"
#include "../common/WhenModalOpens.h"
#include "../platform/RecordingSystemIntegration.h"
#include "../platform/X11TestLock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QTimer>
#include <QWindow>

// X11 headers last: their macros clash with the others.
#include "../common/X11Desktop.h"
#include "../platform/XTestPointer.h"
#include "../platform/XTestTypist.h"
#include <X11/keysym.h>

namespace zarnic {
namespace {

namespace fs = std::filesystem;
using testing::WaitUntil;

std::string contentOf(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The window manager's stacking order of its clients, bottom first.
std::vector<unsigned long> stackingOrder()
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return {};
    const std::vector<unsigned long> order = testing::WindowProperty(
        display, DefaultRootWindow(display), "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
    XCloseDisplay(display);
    return order;
}

// -1 when the window manager does not list the window.
int placeOf(const QWidget *window)
{
    const std::vector<unsigned long> order = stackingOrder();
    // The native window of now: Qt makes a new one when a window's stacking wish changes.
    const auto found = std::find(order.begin(), order.end(), window->windowHandle()->winId());
    return found == order.end() ? -1 : static_cast<int>(found - order.begin());
}

// Whether the window asked the window manager to keep it above every other program's windows.
bool keptAboveAll(const QWidget *window)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const std::vector<unsigned long> states =
        testing::WindowProperty(display, window->windowHandle()->winId(), "_NET_WM_STATE", XA_ATOM);
    const Atom above = XInternAtom(display, "_NET_WM_STATE_ABOVE", False);
    XCloseDisplay(display);
    return std::find(states.begin(), states.end(), above) != states.end();
}

bool standsAbove(const QWidget *box, const QWidget *owner)
{
    const int boxPlace = placeOf(box);
    return boxPlace >= 0 && boxPlace > placeOf(owner);
}

struct BoxRow
{
    const char *tag;
    // Opens the box; a modal one returns when it is closed.
    std::function<void(Tprog &, TSystemIntegration &, const std::string &folder)> open;
    // The box once it is open (null while it is not).
    std::function<QWidget *(Tprog &)> box = [](Tprog &) {
        return QApplication::activeModalWidget();
    };
};

void PrintTo(const BoxRow &row, std::ostream *out)
{
    *out << row.tag;
}

// The real main window under openbox, with its HotKey file in a folder of the test's own.
class X11Boxes : public ::testing::TestWithParam<BoxRow>
{
protected:
    static void SetUpTestSuite()
    {
        LanguageChangeCallback = AppendProgramTexts;
        SetLanguage(0);
        windowManager = std::make_unique<testing::WindowManager>();
    }
    static void TearDownTestSuite() { windowManager.reset(); }
    void SetUp() override
    {
        ASSERT_TRUE(testing::WindowManager::managed()) << "needs openbox";
        ASSERT_TRUE(typist.ok());
        char pattern[] = "/tmp/zn-boxes-x11-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        prog = std::make_unique<Tprog>(hotKeys, layout, QRLHotKeyActions::TActionServices{});
        prog->SetLanguage(0);
        prog->HotKeyActions().SetHotKeyStorageLocations({folder});
        fs::copy_file(std::string(ZARNIC_FIXTURES_DIR) + "/hotkeys/hotkeys.znhk",
                      folder + "/hotkeys.znhk");
        prog->HotKeyActions().AutoSaveAfterUpdate = true;
        prog->HotKeyActions().LoadFromStorageLocations();
        prog->CreateCheckDialogs(nullptr);
        prog->FillHotKeyList();
        prog->RefreshView();
        prog->resize(900, 600);
        prog->lb_hotkeylist->setCurrentRow(0);
        prog->lv_actions->selectionModel()->select(prog->lv_actions->model()->index(0, 0),
                                                   QItemSelectionModel::Select |
                                                       QItemSelectionModel::Rows);
        hotKeyFile = contentOf(folder + "/hotkeys.znhk");
    }

    void showMainWindow()
    {
        prog->show();
        prog->activateWindow();
        ASSERT_TRUE(WaitUntil([&] { return placeOf(prog.get()) >= 0; }));
        // A window manager may keep the focus where it was; a person clicks the title bar then.
        if (!WaitUntil([&] { return prog->isActiveWindow(); }, 2000)) {
            const QRect frame = prog->frameGeometry();
            testing::XTestPointer().click(frame.center().x(), frame.top() + 5);
        }
        ASSERT_TRUE(WaitUntil([&] { return prog->isActiveWindow(); }));
    }
    void TearDown() override
    {
        prog.reset();
        fs::remove_all(folder);
    }

    void setOnTop(bool onTop) { prog->SP->Settings().SetAlwaysOnTop(onTop); }

    // Opens the row's box; once it is open, runs the check and answers with Esc.
    void openAndEscape(const BoxRow &row, const std::function<void(QWidget *)> &check)
    {
        bool done = false;
        bool closedByEsc = false;
        QTimer::singleShot(0, [&] {
            QWidget *box = nullptr;
            const bool open = WaitUntil([&] {
                box = row.box(*prog);
                return box && box->isVisible() && placeOf(box) >= 0;
            });
            if (open) {
                check(box);
                // Esc goes to the window that has the keyboard.
                box->activateWindow();
                WaitUntil([&] { return box->isActiveWindow(); }, 5000);
                typist.type({XK_Escape});
                closedByEsc = WaitUntil([&] { return !box->isVisible(); }, 5000);
            }
            // A box that never got the keyboard is closed here, so that the test goes on.
            if (QWidget *left = row.box(*prog))
                left->close();
            EXPECT_TRUE(open) << "the box did not open";
            done = true;
        });
        row.open(*prog, system, folder);
        ASSERT_TRUE(WaitUntil([&] { return done; }));
        EXPECT_TRUE(closedByEsc) << "Esc did not reach the box";
    }

    static inline std::unique_ptr<testing::WindowManager> windowManager;
    testing::X11TestLock lock;
    testing::XTestTypist typist;
    testing::RecordingHotKeyObj hotKeys;
    testing::FixedKeyboardLayout layout;
    testing::TRecordingSystemIntegration system;
    std::unique_ptr<Tprog> prog;
    std::string folder;
    std::string hotKeyFile;
};

TEST_P(X11Boxes, WithAlwaysOnTopTheBoxStandsAboveTheMainWindowAndEscChangesNothing)
{
    // As at a start with the option stored.
    setOnTop(true);
    showMainWindow();
    openAndEscape(GetParam(), [&](QWidget *box) {
        EXPECT_TRUE(WaitUntil([&] { return standsAbove(box, prog.get()); }, 3000))
            << "box at " << placeOf(box) << ", main window at " << placeOf(prog.get());
    });
    EXPECT_EQ(contentOf(folder + "/hotkeys.znhk"), hotKeyFile);
    EXPECT_EQ(prog->HotKeyActions().Count(), 3);
}

TEST_P(X11Boxes, SwitchedWhileTheBoxIsOpenTheBoxFollowsTheMainWindow)
{
    showMainWindow();
    openAndEscape(GetParam(), [&](QWidget *box) {
        EXPECT_TRUE(WaitUntil([&] { return standsAbove(box, prog.get()); }, 3000));
        setOnTop(true);
        EXPECT_TRUE(
            WaitUntil([&] { return keptAboveAll(box) && standsAbove(box, prog.get()); }, 3000))
            << "box at " << placeOf(box) << ", main window at " << placeOf(prog.get());
        // Switched off, the box no longer stands above other programs, yet above its owner.
        setOnTop(false);
        EXPECT_TRUE(WaitUntil([&] { return !keptAboveAll(box); }, 3000));
        EXPECT_TRUE(WaitUntil([&] { return standsAbove(box, prog.get()); }, 3000))
            << "box at " << placeOf(box) << ", main window at " << placeOf(prog.get());
    });
}

const std::vector<BoxRow> kBoxes = {
    {"hotKeyDeleteQuestion",
     [](Tprog &p, TSystemIntegration &, const std::string &) { p.pmhk_delete->trigger(); }},
    {"actionListDeleteQuestion",
     [](Tprog &p, TSystemIntegration &, const std::string &) { p.pmal_delete->trigger(); }},
    {"actionDeleteQuestion",
     [](Tprog &p, TSystemIntegration &, const std::string &) { p.pma_delete->trigger(); }},
    {"autoStartDialog",
     [](Tprog &, TSystemIntegration &s, const std::string &folder) {
         ExecuteAutostartDialog(s, "Zarnic", folder + "/zarnic", 3, 0);
     }},
    {"fileAssociationsDialog",
     [](Tprog &, TSystemIntegration &s, const std::string &folder) {
         TKeyValueArrayObj extensions;
         extensions.Add("znhk", "HotKeys");
         ExecuteFileAssociationsDialog(s, "Zarnic", folder + "/zarnic", extensions);
     }},
    {"settingsSavedBox",
     [](Tprog &p, TSystemIntegration &, const std::string &folder) {
         p.SP->Settings().SaveSettings(2, folder + "/saved.zns", true);
     }},
    {"fileNotCreatedBox",
     [](Tprog &p, TSystemIntegration &, const std::string &folder) {
         p.SP->Settings().SaveSettings(2, folder + "/missing/saved.zns", true);
     }},
    {"checkAllWindow",
     [](Tprog &p, TSystemIntegration &, const std::string &) { p.pmhk_checkall->trigger(); },
     [](Tprog &p) -> QWidget * {
         QWidget *window = p.dialog_check();
         return window && window->isVisible() ? window : nullptr;
     }},
};

INSTANTIATE_TEST_SUITE_P(Boxes, X11Boxes, ::testing::ValuesIn(kBoxes),
                         [](const auto &info) { return std::string(info.param.tag); });

} // namespace
} // namespace zarnic
