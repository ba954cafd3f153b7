#include "app/ProgramTexts.h"
#include "app/u_modaldialogs.h"
#include "controls/ComboBoxSpr.h"
#include "controls/WindowPlacement.h"
#include "engine/KeptText.h"
#include "engine/QRLHotKeyActionsSpr.h"
#include "lang/SprResGlobal.h"
#include "platform/QtText.h"

#include "CheckFixture.h"

#include "../common/PrivateXvfb.h"
#include "../common/RecordingHotKeyObj.h"
#include "../common/WaitUntil.h"
#include "../common/WhenModalOpens.h"
#include "../platform/X11TestLock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <signal.h>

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

// The frame as the window manager holds it now. A widget's own frame keeps the margins it read
// last until it moves, which may be those of a frame still being built.
QRect frameNow(const QWidget &AWindow)
{
    return AWindow.windowHandle()->frameGeometry();
}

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
    check("window", frameNow(dialog));
    for (QPushButton *button : {save, cancel}) {
        check(button == save ? "Save" : "Cancel",
              QRect(button->mapToGlobal(QPoint(0, 0)), button->size()));
        // A layout that cannot shrink far enough pushes the buttons out of the form.
        if (!dialog.rect().contains(QRect(button->mapTo(&dialog, QPoint(0, 0)), button->size())))
            faults << (button == save ? "Save" : "Cancel") << " cut off ";
    }
    return faults.str();
}

// Shown under the window manager until it has framed the window and the check holds: the frame
// may still be in the making when its margins first show, and a busy window manager may answer
// the fit seconds later.
std::string settled(QDialog &dialog, QPushButton *save, QPushButton *cancel)
{
    // Shown by the window manager, not only asked for: margins Qt reads off a frame that is still
    // being built can be wrong until the window manager's answer is taken in.
    WaitUntil([&] {
        return dialog.isVisible() && dialog.windowHandle()->isExposed() &&
               !dialog.windowHandle()->frameMargins().isNull();
    });
    WaitUntil([&] { return outside(dialog, save, cancel).empty(); });
    return outside(dialog, save, cancel);
}

// The editors on the fixture HotKeys in a language of the test's, under openbox.
class EditorsUnderWindowManager : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zn-screenfit-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = std::string(pattern) + "/";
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

    static void SetUpTestSuite()
    {
        windowManager = std::make_unique<testing::WindowManager>();
        testing::WindowManager::waitUntilItManagesWindows();
    }
    static void TearDownTestSuite() { windowManager.reset(); }

    static inline std::unique_ptr<testing::WindowManager> windowManager;
    testing::X11TestLock lock;
    testing::RecordingHotKeyObj hotKeys;
    testing::FixedKeyboardLayout layout;
    QRLHotKeyActionsSpr::THotKeyActionsObjSpr engine{hotKeys, layout};
    std::string folder;
    int32_t language = 0;
};

class ScreenFit : public EditorsUnderWindowManager,
                  public ::testing::WithParamInterface<std::tuple<Language, Editor>>
{
protected:
    void SetUp() override
    {
        language = std::get<0>(GetParam()).number;
        EditorsUnderWindowManager::SetUp();
    }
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
        testing::WindowManager::waitUntilItManagesWindows();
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
        return window.isVisible() && !frame.isNull() && frame.left() >= 0 && frame.top() >= 0 &&
               frame.right() >= 0 && frame.bottom() >= 0;
    };
    ASSERT_TRUE(WaitUntil(framed));
    const QRect area = window.screen()->availableGeometry();
    // The frame as it is now: while the window manager puts the frame on under load, Qt can
    // give margins of the moment.
    const auto wantedNow = [&] {
        const QMargins frame = window.windowHandle()->frameMargins();
        return QSize(std::min(1100, area.width() - frame.left() - frame.right()),
                     std::min(650, area.height() - frame.top() - frame.bottom()));
    };
    // Fitted before its frame is known, the window keeps room for a frame of up to 6 px a side
    // and a 32 px title bar.
    const auto near = [](int size, int wanted, int slack) {
        return size <= wanted && size >= wanted - slack;
    };
    WaitUntil([&] { return window.size() == wantedNow() && area.contains(frameNow(window)); },
              5000);
    const QSize wanted = wantedNow();
    EXPECT_PRED3(near, window.width(), wanted.width(), 12);
    EXPECT_PRED3(near, window.height(), wanted.height(), 38);
    EXPECT_TRUE(area.contains(frameNow(window)));
}

// ---- a window put out of reach after the program fitted it ----

// Where the frame is put, as a slow window manager or a stale position would put it, or a
// person dragging it.
enum class Put { TitleBarAboveTheScreen, PartlyOffTheRightSide };

struct MoveRow
{
    const char *tag;
    // Right after the program fitted the window, or once its look after the fit is over.
    bool justFitted;
    Put put;
    bool broughtBack;
};

void PrintTo(const MoveRow &row, std::ostream *out)
{
    *out << row.tag;
}

// Tells when the window last showed, moved or changed size, and whether a move put its
// frame out of the work area since it was armed. It looks before the program's own rules do,
// which may move the window back at once.
class MoveWatch final : public QObject
{
public:
    explicit MoveWatch(QWidget &AWindow) : m_window(AWindow)
    {
        m_clock.start();
        qApp->installEventFilter(this);
    }

    void arm() { m_wentOut = false; }
    // The program may still place the window once its frame is known, with no event to show.
    void frameKnown() { m_lastChange = m_clock.elapsed(); }
    bool wentOut() const { return m_wentOut; }
    qint64 quietFor() const { return m_clock.elapsed() - m_lastChange; }

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override
    {
        if (AWatched != &m_window)
            return false;
        const QEvent::Type type = AEvent->type();
        if (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize)
            m_lastChange = m_clock.elapsed();
        if (type == QEvent::Move &&
            !m_window.screen()->availableGeometry().contains(frameNow(m_window)))
            m_wentOut = true;
        return false;
    }

private:
    QWidget &m_window;
    QElapsedTimer m_clock;
    qint64 m_lastChange = 0;
    bool m_wentOut = false;
};

// Asks the window manager to put the window's frame there, as a pager does.
void moveFrameTo(const QWidget &AWindow, QPoint ATopLeft)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = AWindow.windowHandle()->winId();
    event.xclient.message_type = XInternAtom(display, "_NET_MOVERESIZE_WINDOW", False);
    event.xclient.format = 32;
    // The frame's top left corner goes to x, y; the request comes from a pager.
    event.xclient.data.l[0] = NorthWestGravity | 1 << 8 | 1 << 9 | 2 << 12;
    event.xclient.data.l[1] = ATopLeft.x();
    event.xclient.data.l[2] = ATopLeft.y();
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
}

class X11MovedAfterTheFit : public EditorsUnderWindowManager,
                            public ::testing::WithParamInterface<MoveRow>
{
};

TEST_P(X11MovedAfterTheFit, TheProgramBringsBackWhatItPutOutOfReachAndLeavesWhatAPersonMoved)
{
    ASSERT_TRUE(testing::WindowManager::managed()) << "needs openbox";
    const MoveRow &row = GetParam();
    TActionEditorDialog dialog(engine, 0, 0, -1, 0, nullptr, true);
    MoveWatch watch(dialog);
    dialog.show();
    const QRect area = dialog.screen()->availableGeometry();
    const auto inside = [&] {
        const QMargins frame = dialog.windowHandle()->frameMargins();
        return !frame.isNull() && frame.top() >= 0 && area.contains(frameNow(dialog));
    };
    ASSERT_TRUE(WaitUntil(inside));
    watch.frameKnown();
    QPoint put;
    for (int32_t attempt = 1;; ++attempt) {
        QElapsedTimer sinceFit;
        sinceFit.start();
        if (row.justFitted) {
            // Another type: the program fits the form to its new height.
            dialog.cb_action->setCurrentIndex(attempt);
            emit dialog.cb_action->activated(attempt);
        } else {
            ASSERT_TRUE(WaitUntil([&] { return watch.quietFor() > 3000; }));
        }
        const QRect frame = frameNow(dialog);
        // Half of it off the side, by the client's width: the frame's may be wrong for a moment
        // on a busy machine, and a window put all but a pixel off is pulled back by openbox.
        put = row.put == Put::TitleBarAboveTheScreen
                  ? QPoint(frame.x(), area.top() - 10)
                  : QPoint(area.right() - dialog.width() / 2, frame.y());
        ASSERT_LT(put.x(), area.right() - 100) << "the editor is " << dialog.width() << " wide";
        watch.arm();
        moveFrameTo(dialog, put);
        ASSERT_TRUE(WaitUntil([&] { return watch.wentOut(); })) << "the move did not come";
        // On a busy machine the move may come too late to count as part of the fit.
        if (!row.justFitted || sinceFit.elapsed() < 1000 || attempt == 3)
            break;
    }
    const auto where = [&] {
        const QRect frame = frameNow(dialog);
        return std::to_string(frame.x()) + "," + std::to_string(frame.y());
    };
    if (row.broughtBack) {
        EXPECT_TRUE(WaitUntil(inside)) << "left at " << where();
    } else {
        EXPECT_FALSE(WaitUntil(inside, 1500)) << "moved back to " << where();
        EXPECT_EQ(frameNow(dialog).topLeft(), put) << "moved to " << where();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, X11MovedAfterTheFit,
    ::testing::Values(MoveRow{"titleBarAboveJustAfterTheFit", true, Put::TitleBarAboveTheScreen,
                              true},
                      MoveRow{"partlyOffJustAfterTheFit", true, Put::PartlyOffTheRightSide, true},
                      MoveRow{"titleBarAboveLater", false, Put::TitleBarAboveTheScreen, true},
                      MoveRow{"partlyOffLater", false, Put::PartlyOffTheRightSide, false}),
    [](const auto &info) { return std::string(info.param.tag); });

// ---- a window manager that answers the fit late ----

// The window manager stopped while the program fits a form that grew, and going on only after
// the program's own looks at the window are over: as on a machine too busy to answer in time.
class X11LateWindowManager : public EditorsUnderWindowManager
{
};

TEST_F(X11LateWindowManager, TheFormThatGrewEndsInsideTheWorkArea)
{
    ASSERT_TRUE(testing::WindowManager::managed()) << "needs openbox";
    const qint64 manager = windowManager->processId();
    if (manager == 0)
        GTEST_SKIP() << "the window manager is not the test's own";
    TActionEditorDialog dialog(engine, 0, 0, -1, 0, nullptr, true);
    MoveWatch watch(dialog);
    dialog.show();
    const QRect area = dialog.screen()->availableGeometry();
    const auto inside = [&] {
        const QMargins frame = dialog.windowHandle()->frameMargins();
        return !frame.isNull() && frame.top() >= 0 && area.contains(frameNow(dialog));
    };
    const auto pick = [&](int32_t AType) {
        dialog.cb_action->setCurrentIndex(AType);
        emit dialog.cb_action->activated(AType);
    };
    ASSERT_TRUE(WaitUntil(inside));
    const auto where = [&] {
        const QRect frame = frameNow(dialog);
        return std::to_string(frame.x()) + "," + std::to_string(frame.y()) + " " +
               std::to_string(frame.width()) + "x" + std::to_string(frame.height());
    };
    int32_t tallest = 0;
    int tallestHeight = 0;
    for (int32_t type = 0; type < dialog.cb_action->count(); ++type) {
        pick(type);
        if (dialog.height() > tallestHeight) {
            tallest = type;
            tallestHeight = dialog.height();
        }
    }
    pick(tallest == 0 ? 1 : 0);
    ASSERT_LT(dialog.height() + 100, tallestHeight);
    ASSERT_TRUE(WaitUntil([&] { return inside() && watch.quietFor() > 3000; }));
    // Low on the screen, where the tallest form reaches below it.
    const QPoint low(frameNow(dialog).x(), area.bottom() + 1 - frameNow(dialog).height());
    moveFrameTo(dialog, low);
    ASSERT_TRUE(WaitUntil([&] { return frameNow(dialog).topLeft() == low; })) << where();
    ASSERT_TRUE(WaitUntil([&] { return inside() && watch.quietFor() > 3000; }));
    ASSERT_GT(frameNow(dialog).y() + tallestHeight, area.bottom() + 1)
        << "the screen is too high for the form to reach below it: " << where() << " "
        << tallestHeight;

    ::kill(static_cast<pid_t>(manager), SIGSTOP);
    pick(tallest);
    WaitUntil([] { return false; }, 4000);
    ::kill(static_cast<pid_t>(manager), SIGCONT);
    EXPECT_TRUE(WaitUntil([&] { return inside() && watch.quietFor() > 3000; })) << where();
}

// The window manager stopped before the form shows, going on only after the program's first
// looks for its frame: the frame comes late, with nothing moved or resized to tell of it.
TEST_F(X11LateWindowManager, AFormShownBeforeTheManagerAnswersEndsInsideTheWorkArea)
{
    ASSERT_TRUE(testing::WindowManager::managed()) << "needs openbox";
    const qint64 manager = windowManager->processId();
    if (manager == 0)
        GTEST_SKIP() << "the window manager is not the test's own";
    TActionEditorDialog dialog(engine, 0, 0, -1, 0, nullptr, true);
    const QRect area = dialog.screen()->availableGeometry();
    // As tall as the room below a title bar, and put where its bottom reaches below the screen.
    dialog.resize(dialog.width(), area.height() - 40);
    dialog.move(area.left() + 50, area.top() + 60);
    MoveWatch watch(dialog);
    ::kill(static_cast<pid_t>(manager), SIGSTOP);
    dialog.show();
    WaitUntil([] { return false; }, 4000);
    ::kill(static_cast<pid_t>(manager), SIGCONT);
    const auto inside = [&] {
        const QMargins frame = dialog.windowHandle()->frameMargins();
        return !frame.isNull() && frame.top() >= 0 && area.contains(frameNow(dialog));
    };
    EXPECT_TRUE(WaitUntil([&] { return inside() && watch.quietFor() > 3000; }))
        << frameNow(dialog).x() << "," << frameNow(dialog).y() << " " << frameNow(dialog).width()
        << "x" << frameNow(dialog).height();
}

// ---- a box that lists files or HotKeys stands on the screen, its OK button too ----

struct LongBox
{
    const char *name;
    size_t files;
    size_t hotKeysEach;
    bool blankBetween;
};

void PrintTo(const LongBox &box, std::ostream *out)
{
    *out << box.name;
}

// The check window's fixture: a program with its engine and texts, and a window manager.
class X11LongBoxFit : public X11CheckWindowFit, public ::testing::WithParamInterface<LongBox>
{
};

TEST_P(X11LongBoxFit, TheBoxAndItsOkStandOnTheScreenAndTheTextSaysHowManyMore)
{
    ASSERT_TRUE(testing::WindowManager::managed()) << "needs openbox";
    const LongBox &shape = GetParam();
    const auto &texts = engine().Texts;
    auto list = engine().BoxList(shape.blankBetween);
    list.Lead(shape.hotKeysEach == 0 ? GlobalText(kPtxtFilesNotLoaded) : texts.StrKeptChangesWait);
    for (size_t f = 0; f < shape.files; ++f) {
        std::string names;
        for (size_t h = 0; h < shape.hotKeysEach; ++h)
            names += "\r\nHotKey number " + std::to_string(h);
        list.Add("/home/someone/.local/share/zarnic/hotkeys/a-rather-long-file-name-" +
                     std::to_string(f) + ".znhk" + (shape.hotKeysEach == 0 ? ": " : "\r\n") +
                     texts.StrReasonMissing,
                 names);
    }
    const std::string text = list.Text() + "\r\n\r\n" + texts.StrChangesHeld;
    EXPECT_TRUE(text.find("more like these") != std::string::npos ||
                text.find("more HotKeys of this file") != std::string::npos)
        << text;
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), toQString(text),
                    QMessageBox::Ok);
    box.show();
    QAbstractButton *ok = box.button(QMessageBox::Ok);
    ASSERT_NE(ok, nullptr);
    const QRect area = box.screen()->availableGeometry();
    const auto okRect = [&] { return QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size()); };
    const auto framed = [&] {
        const QMargins frame = box.windowHandle()->frameMargins();
        return box.isVisible() && !frame.isNull();
    };
    ASSERT_TRUE(WaitUntil(framed));
    EXPECT_TRUE(WaitUntil([&] { return area.contains(box.frameGeometry()); }))
        << "box " << box.frameGeometry().height() << " px high at " << box.frameGeometry().y()
        << ", screen " << area.height();
    EXPECT_TRUE(area.contains(okRect())) << "OK at " << okRect().y();
    box.close();
}

INSTANTIATE_TEST_SUITE_P(Lists, X11LongBoxFit,
                         ::testing::Values(LongBox{"eightyFiles", 80, 0, false},
                                           LongBox{"sixtyHotKeysOfOneFile", 1, 60, true},
                                           LongBox{"twoHundredFiles", 200, 1, true},
                                           LongBox{"aHundredThousandDeletions", 1, 100000, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- the question about kept changes whose files are gone ----

struct GoneQuestion
{
    const char *name;
    size_t waiting;
    int buttons;
    bool counted; // the rest beyond a screenful are counted
};

void PrintTo(const GoneQuestion &question, std::ostream *out)
{
    *out << question.name;
}

class X11GoneQuestion : public X11CheckWindowFit, public ::testing::WithParamInterface<GoneQuestion>
{
};

// Their copies, as a start finds them when a storage folder is on a drive not mounted: the
// question lists a screenful, counts the rest and stands on the screen with its buttons, titled
// as a question, no button marked as wrong; Esc keeps them all.
TEST_P(X11GoneQuestion, StandsOnTheScreenWithItsButtonsAndEscKeepsThem)
{
    ASSERT_TRUE(testing::WindowManager::managed()) << "needs openbox";
    const GoneQuestion &row = GetParam();
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const fs::path held = fs::path(tmp.path().toStdString()) / "heldchanges";
    const fs::path store = fs::path(tmp.path().toStdString()) / "store";
    fs::create_directories(held);
    fs::create_directories(store);
    for (size_t n = 0; n < row.waiting; ++n)
        std::ofstream(held / ("w" + std::to_string(n) + ".txt"), std::ios::binary)
            << QRLHotKeyActions::SealKeptText(
                   "[held]\r\nfile=/media/someone/usb-stick/zarnic/hotkeys-" +
                   std::to_string(n) + ".znhk\r\nexists=1\r\nsize=50\r\nmtime=1\r\n"
                   "byteshash=1\r\n[CTRL-C]\r\nname=Charlie renamed\r\nactive=0\r\n");
    testing::RecordingHotKeyObj hotKeys;
    const testing::FixedKeyboardLayout layout;
    QRLHotKeyActions::THotKeyActionsObj waiting(hotKeys, layout);
    waiting.Texts = engine().Texts;
    waiting.SetFileExtensionHotKeys("znhk");
    waiting.SetHotKeyStorageLocations({store.string()});
    waiting.LoadFromStorageLocations();
    waiting.HeldChangesFolder = held.string();
    const std::string &more = waiting.Texts.StrMoreNotListed;
    const QString counted = toQString(more.substr(more.find("<N>") + 3));
    bool asked = false;
    testing::WhenModalOpens([&](QWidget *box) {
        asked = true;
        const QRect area = box->screen()->availableGeometry();
        EXPECT_TRUE(WaitUntil([&] {
            return box->isVisible() && !box->windowHandle()->frameMargins().isNull() &&
                   area.contains(box->frameGeometry());
        })) << "box " << box->frameGeometry().x() << "," << box->frameGeometry().y() << " "
            << box->frameGeometry().width() << "x" << box->frameGeometry().height()
            << ", frame " << box->windowHandle()->frameMargins().top() << ", screen "
            << area.x() << "," << area.y() << " " << area.width() << "x" << area.height();
        EXPECT_EQ(fromQString(box->windowTitle()), GlobalText(kTxtConfirmation));
        const QList<QPushButton *> buttons = box->findChildren<QPushButton *>();
        EXPECT_EQ(buttons.size(), row.buttons);
        for (const QPushButton *button : buttons) {
            EXPECT_TRUE(area.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())))
                << button->text().toStdString() << " at " << button->mapToGlobal(QPoint(0, 0)).y();
            EXPECT_TRUE(button->icon().isNull()) << button->text().toStdString();
        }
        const QLabel *text = box->findChild<QLabel *>();
        EXPECT_TRUE(text && text->text().contains(counted) == row.counted);
        QTest::keyClick(box, Qt::Key_Escape);
    });
    waiting.TakeUpHeldChanges();
    EXPECT_TRUE(asked);
    EXPECT_EQ(
        static_cast<size_t>(std::distance(fs::directory_iterator(held), fs::directory_iterator())),
        row.waiting);
}

INSTANTIATE_TEST_SUITE_P(Kept, X11GoneQuestion,
                         ::testing::Values(GoneQuestion{"twoHundredAtOnce", 200, 3, true},
                                           GoneQuestion{"oneOnItsOwn", 1, 2, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- the same table on the small screens of many laptops ----

struct SmallScreen
{
    const char *size;
};

void PrintTo(const SmallScreen &screen, std::ostream *out)
{
    *out << screen.size;
}

class X11SmallScreen : public ::testing::TestWithParam<SmallScreen>
{
};

TEST_P(X11SmallScreen, EveryEditorAndTheCheckWindowFit)
{
    testing::PrivateXvfb server(GetParam().size);
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";
    const testing::TestsElsewhere table = testing::RunTestsOnDisplay(
        server.display(),
        "Editors/ScreenFit.*:X11CheckWindowFit.*:Lists/X11LongBoxFit.*:Kept/X11GoneQuestion.*",
        100000);
    ASSERT_TRUE(table.ended) << table.output;
    EXPECT_EQ(table.exitCode, 0) << table.output;
}

INSTANTIATE_TEST_SUITE_P(Laptops, X11SmallScreen,
                         ::testing::Values(SmallScreen{"1366x768"}, SmallScreen{"1024x768"}),
                         [](const auto &info) {
                             return std::string(info.param.size).replace(4, 1, "_");
                         });

} // namespace
} // namespace zarnic
