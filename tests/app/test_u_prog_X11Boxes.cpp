/*
 * Runs the program's real main window under openbox and checks how its message boxes and dialogs
 * stack: above the main window, and kept above other programs while the always-on-top setting is
 * on. It also checks that Esc closes them without changing any file. X11Boxes opens each box of
 * kBoxes directly while the main window is active. X11BoxRoads reaches boxes by routes where no
 * program window has the keyboard: a HotKey pressed in another program's window, an export over an
 * existing file, and a HotKey editor save that fails. Both share X11BoxesFixture, whose
 * openAndEscape polls for the box from a timer, runs the row's check, gives the box the keyboard
 * and types Esc. Stacking and state are read from the window manager's EWMH properties over
 * short-lived X connections.
 */
#include "app/ProgramTexts.h"
#include "app/u_dialog_check.h"
#include "app/u_modaldialogs.h"
#include "app/u_prog.h"
#include "controls/VirtualListView.h"
#include "engine/ActionListWindow.h"
#include "engine/QRLHotKeyActionsSpr.h"
#include "framework/QORProgObj.h"
#include "framework/QRLSettingsObject.h"
#include "framework/SystemIntegrationDialogs.h"
#include "lang/SprResGlobal.h"
#include "platform/QtText.h"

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
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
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

// Returns the whole file as bytes, or an empty string when the file cannot be opened.
std::string contentOf(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The window manager's stacking order of its clients, bottom first.
std::vector<unsigned long> stackingOrder()
{
    // A connection of its own, closed again, so every call sees the window manager's current list;
    // empty when no display opens.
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
    // The order is bottom first, so a larger place means higher in the stack.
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
    // The atom is still compared after the connection closes; atoms are numbers the server
    // assigns, not objects owned by the connection.
    return std::find(states.begin(), states.end(), above) != states.end();
}

// The window the window manager keeps the box above; 0 when none of the program's.
unsigned long transientFor(const QWidget *box)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return 0;
    Window owner = 0;
    // When no hint is set, owner is forced to 0.
    if (!XGetTransientForHint(display, box->windowHandle()->winId(), &owner))
        owner = 0;
    XCloseDisplay(display);
    return owner;
}

// True only when the window manager lists the box higher than the owner. An unlisted owner gives
// -1, so any listed box counts as above it.
bool standsAbove(const QWidget *box, const QWidget *owner)
{
    const int boxPlace = placeOf(box);
    return boxPlace >= 0 && boxPlace > placeOf(owner);
}

// One box opened directly: how to open it, and how to find it once it is open.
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

// Every file under the folder with its bytes.
std::map<std::string, std::string> filesUnder(const std::string &folder)
{
    // Directories map to empty strings, so a folder that appears or disappears also changes the
    // map.
    std::map<std::string, std::string> files;
    for (const auto &entry : fs::recursive_directory_iterator(folder))
        files[entry.path().string()] = entry.is_regular_file() ? contentOf(entry.path()) : "";
    return files;
}

// A window of another program that takes the keyboard, as the one a person types in when
// pressing a HotKey.
class OtherProgramWindow
{
public:
    // The window lives on an X connection of its own, not Qt's, so openbox treats it as another
    // client's window.
    OtherProgramWindow() : m_display(XOpenDisplay(nullptr))
    {
        if (!m_display)
            return;
        // 400x300 at 40,40 with a white background; it only needs to be something openbox can
        // frame and activate.
        m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 40, 40, 400, 300, 0,
                                       0, 0xFFFFFF);
        XStoreName(m_display, m_window, "Other program");
        XMapWindow(m_display, m_window);
        XSync(m_display, False);
    }
    // The window and connection are torn down only when the connection opened.
    ~OtherProgramWindow()
    {
        if (!m_display)
            return;
        XDestroyWindow(m_display, m_window);
        XCloseDisplay(m_display);
    }
    OtherProgramWindow(const OtherProgramWindow &) = delete;
    OtherProgramWindow &operator=(const OtherProgramWindow &) = delete;

    bool managedWithin(int32_t milliseconds)
    {
        // False at once when there is no display.
        return m_display && WaitUntil([&] { return managed(); }, milliseconds);
    }

    // Asked of the window manager as a taskbar would, which it always grants.
    bool takeKeyboard()
    {
        if (!managedWithin(testing::kReadyTimeoutMs))
            return false;
        XEvent event{};
        // An EWMH activation request sent to the root window, where the window manager listens for
        // substructure events.
        event.xclient.type = ClientMessage;
        event.xclient.window = m_window;
        event.xclient.message_type = XInternAtom(m_display, "_NET_ACTIVE_WINDOW", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2;
        // Under EWMH the second long is the request's timestamp; CurrentTime sends none.
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(m_display, DefaultRootWindow(m_display), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &event);
        XSync(m_display, False);
        // Success means Qt no longer sees any of the program's windows as active.
        return WaitUntil([&] { return QApplication::activeWindow() == nullptr; });
    }

private:
    bool managed()
    {
        const std::vector<unsigned long> order = stackingOrder();
        // Managed once the window manager lists the window among its clients.
        return std::find(order.begin(), order.end(), m_window) != order.end();
    }

    // Null when XOpenDisplay failed; the constructor, destructor and managedWithin check it before
    // use.
    Display *m_display;
    Window m_window = 0;
};

// The real main window under openbox, with its HotKey file in a folder of the test's own.
class X11BoxesFixture : public ::testing::Test
{
protected:
    // Runs once per suite: language 0 with the program's texts, and a window manager that every
    // test waits on.
    static void SetUpTestSuite()
    {
        LanguageChangeCallback = AppendProgramTexts;
        SetLanguage(0);
        windowManager = std::make_unique<testing::WindowManager>();
        testing::WindowManager::waitUntilItManagesWindows();
    }
    static void TearDownTestSuite() { windowManager.reset(); }
    void SetUp() override
    {
        ASSERT_TRUE(testing::WindowManager::managed()) << "needs openbox";
        ASSERT_TRUE(typist.ok());
        char pattern[] = "/tmp/zn-boxes-x11-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        // Only the test folder is used as storage, so just the fixture file and any files a
        // subclass adds are loaded.
        prog = std::make_unique<Tprog>(hotKeys, layout, QRLHotKeyActions::TActionServices{});
        prog->SetLanguage(0);
        prog->HotKeyActions().SetHotKeyStorageLocations({folder});
        fs::copy_file(std::string(ZARNIC_FIXTURES_DIR) + "/hotkeys/hotkeys.znhk",
                      folder + "/hotkeys.znhk");
        // A hook called before loading, so the files a subclass writes are part of the load.
        addHotKeyFiles();
        // With auto-save on, any change a box made would reach hotkeys.znhk, which the tests
        // compare with hotKeyFile.
        prog->HotKeyActions().AutoSaveAfterUpdate = true;
        prog->HotKeyActions().LoadFromStorageLocations();
        // The check dialogs are created before the list is filled; the checkAllWindow row reads
        // dialog_check later.
        prog->CreateCheckDialogs(nullptr);
        prog->FillHotKeyList();
        prog->RefreshView();
        prog->resize(900, 600);
        // A current HotKey row and a selected action give the delete rows something to ask about.
        prog->lb_hotkeylist->setCurrentRow(0);
        prog->lv_actions->selectionModel()->select(prog->lv_actions->model()->index(0, 0),
                                                   QItemSelectionModel::Select |
                                                       QItemSelectionModel::Rows);
        // Taken after loading and list filling, as the reference for the checks that Esc changed
        // nothing.
        hotKeyFile = contentOf(folder + "/hotkeys.znhk");
    }

    void showMainWindow()
    {
        prog->show();
        prog->activateWindow();
        // The window must first appear in the stacking list, meaning openbox has framed it.
        ASSERT_TRUE(WaitUntil([&] { return placeOf(prog.get()) >= 0; }));
        // A window manager may keep the focus where it was; a person clicks the title bar then.
        if (!WaitUntil([&] { return prog->isActiveWindow(); }, 2000)) {
            const QRect frame = prog->frameGeometry();
            // The click goes to the horizontal middle, 5 px below the frame's top edge, inside the
            // title bar.
            testing::XTestPointer().click(frame.center().x(), frame.top() + 5);
        }
        ASSERT_TRUE(WaitUntil([&] { return prog->isActiveWindow(); }));
    }
    void TearDown() override
    {
        // The program is destroyed before its folder is removed.
        prog.reset();
        fs::remove_all(folder);
    }
    virtual void addHotKeyFiles() {}

    // Goes through the settings object, the path the open-box test expects an already open box to
    // follow.
    void setOnTop(bool onTop) { prog->SP->Settings().SetAlwaysOnTop(onTop); }

    // Esc goes to the window that has the keyboard. A window manager may keep it where it
    // is; a person clicks the title bar then.
    void giveKeyboardTo(QWidget *window)
    {
        window->activateWindow();
        if (WaitUntil([&] { return window->isActiveWindow(); }, 3000))
            return;
        const QRect frame = window->frameGeometry();
        testing::XTestPointer().click(frame.center().x(), frame.top() + 5);
        // The result is ignored here; openAndEscape reports whether Esc then closed the box.
        WaitUntil([&] { return window->isActiveWindow(); }, 10000);
    }

    // Opens the box; once it is open, runs the check and answers with Esc. It looks for the
    // box without holding up the windows before it, so that they can be answered meanwhile.
    void openAndEscape(const std::function<void()> &open, const std::function<QWidget *()> &boxOf,
                       const std::function<void(QWidget *)> &check)
    {
        bool done = false;
        bool opened = false;
        bool closedByEsc = false;
        QElapsedTimer clock;
        clock.start();
        QTimer poll;
        poll.setInterval(20);
        // The handler runs inside open's modal loop. Until the box is found or kReadyTimeoutMs
        // passes, it simply returns and polls again.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget *box = boxOf();
            // Open means visible to Qt and listed by the window manager, so stacking checks have
            // something to read.
            opened = box && box->isVisible() && placeOf(box) >= 0;
            if (!opened && clock.elapsed() < testing::kReadyTimeoutMs)
                return;
            // Stopped before check runs, since its WaitUntil calls would otherwise let the timer
            // fire again inside this handler.
            poll.stop();
            if (opened) {
                check(box);
                giveKeyboardTo(box);
                typist.type({XK_Escape});
                // Allows 5000 ms for the box to hide after Esc; closedByEsc stays false otherwise.
                closedByEsc = WaitUntil([&] { return !box->isVisible(); }, 5000);
            }
            // A box that never got the keyboard is closed here, so that the test goes on.
            if (QWidget *left = boxOf())
                left->close();
            done = true;
        });
        poll.start();
        // For a modal box, open blocks until the box closes; for any other box it returns and the
        // WaitUntil below keeps events flowing.
        open();
        ASSERT_TRUE(WaitUntil([&] { return done; }));
        EXPECT_TRUE(opened) << "the box did not open";
        EXPECT_TRUE(closedByEsc) << "Esc did not reach the box";
    }
    void openAndEscape(const BoxRow &row, const std::function<void(QWidget *)> &check)
    {
        // Binds the row's callbacks to this fixture's program, system integration and folder.
        openAndEscape([&] { row.open(*prog, system, folder); }, [&] { return row.box(*prog); },
                      check);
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

class X11Boxes : public X11BoxesFixture, public ::testing::WithParamInterface<BoxRow>
{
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
    // Esc must cancel every box: the HotKey file stays byte for byte the same, and the three
    // loaded HotKeys remain.
    EXPECT_EQ(contentOf(folder + "/hotkeys.znhk"), hotKeyFile);
    EXPECT_EQ(prog->HotKeyActions().Count(), 3);
}

TEST_P(X11Boxes, SwitchedWhileTheBoxIsOpenTheBoxFollowsTheMainWindow)
{
    showMainWindow();
    openAndEscape(GetParam(), [&](QWidget *box) {
        // Even before the option is switched on, the box must already stand above its owner.
        EXPECT_TRUE(WaitUntil([&] { return standsAbove(box, prog.get()); }, 3000));
        setOnTop(true);
        // Switching the option on must reach the already open box: it asks to stay above all
        // windows and still stands above the main window.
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

// Each row opens one box through the program's own action, a dialog function or a settings save.
// Only checkAllWindow has its own finder, which looks at dialog_check instead of the active modal
// widget.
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
         // The target folder exists here; the next row's path goes through a folder that does not.
         p.SP->Settings().SaveSettings(2, folder + "/saved.zns", true);
     }},
    {"fileNotCreatedBox",
     [](Tprog &p, TSystemIntegration &, const std::string &folder) {
         p.SP->Settings().SaveSettings(2, folder + "/missing/saved.zns", true);
     }},
    {"checkAllWindow",
     [](Tprog &p, TSystemIntegration &, const std::string &) { p.pmhk_checkall->trigger(); },
     [](Tprog &p) -> QWidget * {
         // Null until the window is shown, so openAndEscape keeps polling.
         QWidget *window = p.dialog_check();
         return window && window->isVisible() ? window : nullptr;
     }},
};

INSTANTIATE_TEST_SUITE_P(Boxes, X11Boxes, ::testing::ValuesIn(kBoxes),
                         [](const auto &info) { return std::string(info.param.tag); });

// Boxes that open while no window of the program has the keyboard: after a HotKey pressed in
// another program, or just after the window that had it closed.
enum class Road {
    Press,        // of a HotKey while another program has the keyboard
    Export,       // onto an existing file, after the save dialog
    HotKeyEditor, // a new HotKey whose file cannot be written, after the editor's Save
};

// caption is compared in full with the box's title; hotKey names the HotKey pressed on Press rows;
// chooseList answers a list chooser with Return; alwaysOnTop is the option's value at start.
struct RoadRow
{
    const char *tag;
    const char *caption; // of the box
    Road road;
    const char *hotKey = nullptr; // pressed
    bool chooseList = false;
    bool alwaysOnTop = true;
};

void PrintTo(const RoadRow &row, std::ostream *out)
{
    *out << row.tag;
}

class X11BoxRoads : public X11BoxesFixture, public ::testing::WithParamInterface<RoadRow>
{
protected:
    // Adds three HotKeys: a one-list HotKey whose copy fails, a multiple-list HotKey with that
    // same copy first and a second list with no actions, and a multiple-list HotKey with no lists.
    void addHotKeyFiles() override
    {
        // Copies a file that is never created, so the action fails every time it runs.
        const std::string failingCopy =
            "actions|0=COPY_FILEORDIR|A-FEO|" + folder + "/gone.txt > " + folder + "\r\n";
        std::ofstream(folder + "/roads.znhk", std::ios::binary)
            << "[CTRLSHIFT-F8]\r\nname=Copy one\r\nactive=1\r\ntype=one\r\n"
               "[CTRLSHIFT-F8|AL1]\r\nname=Default\r\nactive=1\r\n"
            << failingCopy
            << "[CTRLSHIFT-F9]\r\nname=Copy chosen\r\nactive=1\r\ntype=multiple\r\n"
               "[CTRLSHIFT-F9|AL1]\r\nname=First\r\nactive=1\r\n"
            << failingCopy
            << "[CTRLSHIFT-F9|AL2]\r\nname=Second\r\nactive=1\r\n"
               "[CTRLSHIFT-F10]\r\nname=Nothing yet\r\nactive=1\r\ntype=multiple\r\n";
    }

    // Returns the position of the first HotKey with that name, or -1 when there is none.
    int32_t indexOf(const std::string &name) const
    {
        const auto &all = prog->HotKeyActions().HotKeys;
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].Name == name)
                return static_cast<int32_t>(i);
        return -1;
    }

    // Once the window `find` gives is open, runs `answer` on it, once.
    void whenOpen(std::function<QWidget *()> find, std::function<void(QWidget *)> answer)
    {
        // Parented to the program, so the timer goes with it even if the window never shows; the
        // closure holds its own copies of both callbacks.
        auto *poll = new QTimer(prog.get());
        poll->setInterval(20);
        QObject::connect(poll, &QTimer::timeout, [poll, find, answer] {
            QWidget *window = find();
            if (!window || !window->isVisible())
                return;
            // Stopped and deleted later rather than now, since this code runs inside the timer's
            // own signal.
            poll->stop();
            answer(window);
            poll->deleteLater();
        });
        poll->start();
    }
};

TEST_P(X11BoxRoads, TheBoxStandsAboveTheMainWindowAndEscChangesNothing)
{
    const RoadRow &row = GetParam();
    setOnTop(row.alwaysOnTop);
    showMainWindow();
    const auto modal = [] { return QApplication::activeModalWidget(); };
    std::function<void()> open;
    // Held for the whole test, so the other program's window stays while the box is open.
    std::optional<OtherProgramWindow> other;
    if (row.road == Road::Press) {
        const int32_t index = indexOf(row.hotKey);
        ASSERT_GE(index, 0);
        const int32_t id = prog->HotKeyActions().HotKeys[size_t(index)].ID;
        ASSERT_GE(id, 0);
        // The other window takes the keyboard before the press, so the box opens while no program
        // window is active.
        ASSERT_TRUE(other.emplace().takeKeyboard()) << "the other program did not get the keyboard";
        // Copy chosen has two lists, so a chooser opens first; Return accepts its current choice.
        if (row.chooseList)
            whenOpen([&] { return qobject_cast<QRLHotKeyActions::TActionListWindow *>(modal()); },
                     [&](QWidget *chooser) {
                         giveKeyboardTo(chooser);
                         typist.type({XK_Return});
                     });
        // The ID is copied into the closure; the press happens later, inside openAndEscape.
        open = [&, id] { hotKeys.press(id); };
    } else if (row.road == Road::HotKeyEditor) {
        // With one file per HotKey named after it, a folder at Boxed.<extension> stands where the
        // new HotKey's file would be written.
        prog->HotKeyActions().HotKeyStorageType = QRLHotKeyActions::hstFilePerName;
        fs::create_directory(folder + "/Boxed." + prog->HotKeyActions().FileExtensionHotKeys());
        whenOpen([&] { return qobject_cast<THotKeyEditorDialog *>(modal()); },
                 [&](QWidget *editor) {
                     // Named Boxed, so Save targets the path the folder occupies.
                     static_cast<THotKeyEditorDialog *>(editor)->ed_name->setText("Boxed");
                     giveKeyboardTo(editor);
                     typist.type({XK_Return});
                 });
        open = [&] { prog->NewHotKey(); };
    } else {
        const std::string existing =
            folder + "/Documents." + prog->HotKeyActions().FileExtensionActionLists();
        // An existing file for the export to land on, so an overwrite question follows the save
        // dialog.
        std::ofstream(existing, std::ios::binary) << "kept\r\n";
        whenOpen([&] { return qobject_cast<QFileDialog *>(modal()); },
                 [&, existing](QWidget *dialog) {
                     static_cast<QFileDialog *>(dialog)->selectFile(toQString(existing));
                     giveKeyboardTo(dialog);
                     typist.type({XK_Return});
                 });
        open = [&] { prog->ExportActionListWithDialog(indexOf("Copy things"), 0); };
    }
    // Snapshot taken before opening; after Esc, every file and folder must be as it was.
    const std::map<std::string, std::string> files = filesUnder(folder);
    openAndEscape(
        open, [&]() -> QWidget * { return qobject_cast<QMessageBox *>(modal()); },
        [&](QWidget *box) {
            // The caption must match exactly, for example Error - Copy File or Folder for a
            // failing copy.
            EXPECT_EQ(fromQString(box->windowTitle()), row.caption);
            if (row.road == Road::HotKeyEditor) {
                // The failure message must name the file the editor tried to write.
                EXPECT_TRUE(fromQString(static_cast<QMessageBox *>(box)->text())
                                .find(folder + "/Boxed.znhk") != std::string::npos)
                    << fromQString(static_cast<QMessageBox *>(box)->text());
            }
            EXPECT_TRUE(WaitUntil([&] { return standsAbove(box, prog.get()); }, 3000))
                << "box at " << placeOf(box) << ", main window at " << placeOf(prog.get());
            // Just after the dialog before it closed: the box belongs to the main window,
            // so a click there does not bury it.
            if (row.road != Road::Press) {
                // Press rows skip this check; their box follows a HotKey pressed in another
                // program, with no dialog of the program closing before it.
                EXPECT_EQ(transientFor(box), prog->windowHandle()->winId());
            }
        });
    EXPECT_EQ(filesUnder(folder), files);
}

// Rows ending in NotOnTop repeat a route with the option off; every other row keeps the default of
// on.
const std::vector<RoadRow> kRoads = {
    {"typeOneListFails", "Error - Copy File or Folder", Road::Press, "Copy one"},
    {"listChosenInTheChooserFails", "Error - Copy File or Folder", Road::Press, "Copy chosen",
     true},
    {"noActionListDefined", "Error", Road::Press, "Nothing yet"},
    {"exportOverwriteQuestion", "Confirmation", Road::Export},
    {"exportOverwriteQuestionNotOnTop", "Confirmation", Road::Export, nullptr, false, false},
    {"hotKeyEditorSaveFails", "Error", Road::HotKeyEditor},
    {"hotKeyEditorSaveFailsNotOnTop", "Error", Road::HotKeyEditor, nullptr, false, false},
};

INSTANTIATE_TEST_SUITE_P(Roads, X11BoxRoads, ::testing::ValuesIn(kRoads),
                         [](const auto &info) { return std::string(info.param.tag); });

} // namespace
} // namespace zarnic
