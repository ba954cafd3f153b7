/*
 * Checks, under a real openbox session, that the message boxes raised by a HotKey's failing copy
 * get a window title that openbox can draw in full, in several languages. Each parameter row picks
 * a language and a box. SetUp writes a HotKey file with two copy actions and loads it into a fresh
 * Tprog: one copies a missing file, the other copies onto an existing file. The test presses the
 * HotKey, polls for the modal box, and reads the box's title and label width from the X frame
 * openbox built around it. It then compares that width with the width the title needs in openbox's
 * title font. A second test reruns the whole table on a 1024x768 Xvfb display.
 */
#include "app/ProgramTexts.h"
#include "app/u_prog.h"
#include "engine/QRLHotKeyActionsSpr.h"
#include "lang/SprResGlobal.h"
#include "platform/QtText.h"

#include "../common/PrivateXvfb.h"
#include "../common/RecordingHotKeyObj.h"
#include "../common/WaitUntil.h"
#include "../platform/X11TestLock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QXmlStreamReader>

// X11 headers last: their macros clash with the others.
#include "../common/X11Desktop.h"

namespace zarnic {
namespace {

namespace fs = std::filesystem;
using testing::WaitUntil;

// ---- the title bar as openbox draws it ----

// The font openbox draws the title of the active window in: from the first rc.xml it finds,
// else its own default.
QFont openboxTitleFont()
{
    // These values stay in effect unless the first readable rc.xml has a matching child inside its
    // ActiveWindow font block.
    QString family = "sans";
    double points = 8;
    bool bold = true;
    // The user's config folder is searched first, then each folder of XDG_CONFIG_DIRS in order;
    // empty entries from a doubled colon are dropped.
    QStringList folders = {qEnvironmentVariable("XDG_CONFIG_HOME", QDir::homePath() + "/.config")};
    folders += qEnvironmentVariable("XDG_CONFIG_DIRS", "/etc/xdg").split(':', Qt::SkipEmptyParts);
    for (const QString &folder : folders) {
        QFile file(folder + "/openbox/rc.xml");
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QXmlStreamReader xml(&file);
        bool active = false;
        // A parse error also ends the scan, keeping whatever values were read before it.
        while (!xml.atEnd() && xml.readNext() != QXmlStreamReader::Invalid) {
            // Leaving the ActiveWindow font element ends the scan, so font blocks for other places
            // that come later cannot overwrite its values.
            if (xml.isEndElement() && xml.name() == u"font" && active)
                break;
            if (!xml.isStartElement())
                continue;
            const QString name = xml.name().toString();
            if (name == "font") {
                // Every font element resets the flag, so the children of a font for any other
                // place are ignored.
                active = xml.attributes().value("place") == u"ActiveWindow";
            } else if (active) {
                // readElementText consumes the child up to its end element, so the loop resumes
                // after it.
                const QString value = xml.readElementText().trimmed();
                if (name == "name")
                    family = value;
                else if (name == "size")
                    points = value.toDouble();
                else if (name == "weight")
                    bold = value == "bold";
            }
        }
        // Only the first rc.xml that opens counts, even when it holds no ActiveWindow font.
        break;
    }
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// What titleBarOf reads back from the X server for one client window.
struct TitleBar
{
    QString title;      // as the window manager got it
    int labelWidth = 0; // the room openbox gives the title; 0 before it framed the window
};

// Read from the window manager's frame around the client: its title bar is the frame's child
// with the most children (label, buttons, grips), the label the widest of those that are not
// thin grips.
TitleBar titleBarOf(unsigned long AClient)
{
    // With no display connection the bar comes back empty: no title and width 0.
    TitleBar bar;
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return bar;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    // Asks for at most 4096 32-bit units of the UTF-8 title; when the property is missing, data
    // stays null and the title stays empty.
    XGetWindowProperty(display, AClient, XInternAtom(display, "_NET_WM_NAME", False), 0, 4096,
                       False, XInternAtom(display, "UTF8_STRING", False), &type, &format, &count,
                       &after, &data);
    if (data) {
        bar.title = QString::fromUtf8(reinterpret_cast<const char *>(data), int(count));
        XFree(data);
    }
    // Lists a window's children and returns its parent through AParent. AParent is 0 when the
    // parent is the root or the query fails, which is what stops the climb below.
    const auto childrenOf = [display](Window AWindow, Window &AParent) {
        Window root = 0, *children = nullptr;
        unsigned count = 0;
        std::vector<Window> list;
        AParent = 0;
        if (XQueryTree(display, AWindow, &root, &AParent, &children, &count)) {
            list.assign(children, children + count);
            if (AParent == root)
                AParent = 0;
        }
        if (children)
            XFree(children);
        return list;
    };
    Window frame = AClient, parent = 0;
    // The comma operator queries first, then tests the parent. This climbs from the client to its
    // top-level ancestor, the frame openbox reparented it into; an unframed client stays its own
    // frame.
    while (childrenOf(frame, parent), parent)
        frame = parent;
    size_t most = 0;
    Window title = 0;
    // Picks the frame child with the most children, skipping the client itself; on a tie the first
    // one found is kept.
    for (Window child : childrenOf(frame, parent)) {
        const size_t n = childrenOf(child, parent).size();
        if (child != AClient && n > most) {
            most = n;
            title = child;
        }
    }
    // With no title bar found, or no frame, labelWidth stays 0, and cutTitle reports that as cut.
    if (title != 0 && frame != AClient)
        for (Window child : childrenOf(title, parent)) {
            XWindowAttributes attributes;
            // Children 8 px high or less count as grips. The widest viewable remaining child is
            // taken as the label; for example, children 180, 16 and 16 px wide give 180.
            if (XGetWindowAttributes(display, child, &attributes) && attributes.height > 8 &&
                attributes.map_state == IsViewable)
                bar.labelWidth = std::max(bar.labelWidth, attributes.width);
        }
    XCloseDisplay(display);
    return bar;
}

// Empty when openbox has the room to draw the title whole: measured in its title font, a
// little wider for what a font renderer of its own may round differently, with the label's
// margins.
std::string cutTitle(const TitleBar &ABar)
{
    // Example: a title 200 px wide in the font needs 200 * 1.05 + 6 = 216 px, so a 215 px label
    // counts as cut.
    const double needed =
        QFontMetricsF(openboxTitleFont()).horizontalAdvance(ABar.title) * 1.05 + 6;
    // An empty title or a zero width is always reported, so the WaitUntil in the test keeps
    // polling until openbox has both.
    if (!ABar.title.isEmpty() && ABar.labelWidth > 0 && needed <= ABar.labelWidth)
        return {};
    std::ostringstream why;
    why << "\"" << fromQString(ABar.title) << "\" needs " << std::lround(needed)
        << " px, the title bar gives it " << ABar.labelWidth;
    return why.str();
}

// ---- a HotKey's failing copy, pressed while the main window is away ----

enum class Box { CopyError, OverwriteQuestion };

// One test case. code names the case; language goes to both SetLanguage calls; box chooses which
// HotKey is pressed and which caption is expected.
struct CaptionRow
{
    const char *code;
    int32_t language;
    Box box;
};

// Lets gtest print a row readably in its messages instead of as raw bytes.
void PrintTo(const CaptionRow &row, std::ostream *out)
{
    *out << row.code << (row.box == Box::CopyError ? " copy error" : " overwrite question");
}

class X11BoxCaptions : public ::testing::TestWithParam<CaptionRow>
{
protected:
    // Runs once per suite: the language callback is set before any SetLanguage call, and the
    // window manager is up before the first test.
    static void SetUpTestSuite()
    {
        LanguageChangeCallback = AppendProgramTexts;
        windowManager = std::make_unique<testing::WindowManager>();
        testing::WindowManager::waitUntilItManagesWindows();
    }
    static void TearDownTestSuite() { windowManager.reset(); }

    void SetUp() override
    {
        // Each row fails at once when the window manager did not come up.
        ASSERT_TRUE(testing::WindowManager::managed()) << "needs openbox";
        // mkdtemp fills in the XXXXXX in place, giving every row a folder of its own that TearDown
        // removes.
        char pattern[] = "/tmp/zn-captions-x11-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        fs::create_directories(folder + "/out");
        // The target's existing file, so the F9 copy meets it and asks before overwriting.
        std::ofstream(folder + "/a.txt", std::ios::binary) << "new\r\n";
        std::ofstream(folder + "/out/a.txt", std::ios::binary) << "kept\r\n";
        // A copy of a file that is not there, and one onto a file that is, asking first.
        std::ofstream(folder + "/captions.znhk", std::ios::binary)
            << "[CTRLSHIFT-F8]\r\nname=Copy gone\r\nactive=1\r\ntype=one\r\n"
               "[CTRLSHIFT-F8|AL1]\r\nname=Default\r\nactive=1\r\n"
               "actions|0=COPY_FILEORDIR|A-FEO|"
            << folder << "/gone.txt > " << folder << "/out\r\n"
            << "[CTRLSHIFT-F9]\r\nname=Copy over\r\nactive=1\r\ntype=one\r\n"
               "[CTRLSHIFT-F9|AL1]\r\nname=Default\r\nactive=1\r\n"
               "actions|0=COPY_FILEORDIR|A|"
            << folder << "/a.txt > " << folder << "/out\r\n";
        // As the program names itself at start; Qt adds the name to every title.
        QGuiApplication::setApplicationDisplayName("Zarnic");
        // Created only after the HotKey file and the display name exist.
        prog = std::make_unique<Tprog>(hotKeys, layout, QRLHotKeyActions::TActionServices{});
        // Both the global language and the program's are set to the row's language before the
        // HotKeys load.
        SetLanguage(GetParam().language);
        prog->SetLanguage(GetParam().language);
        // Only the test folder is searched, so only the two HotKeys written above are loaded.
        prog->HotKeyActions().SetHotKeyStorageLocations({folder});
        prog->HotKeyActions().LoadFromStorageLocations();
    }
    void TearDown() override
    {
        prog.reset();
        // Restores language 0 and an empty display name, so every row starts from the same state.
        SetLanguage(0);
        QGuiApplication::setApplicationDisplayName(QString());
        fs::remove_all(folder);
    }

    // Returns the ID of the first loaded HotKey with that name, or -1 when there is none.
    int32_t idOf(const std::string &name) const
    {
        for (const auto &hotKey : prog->HotKeyActions().HotKeys)
            if (hotKey.Name == name)
                return hotKey.ID;
        return -1;
    }

    static inline std::unique_ptr<testing::WindowManager> windowManager;
    testing::X11TestLock lock;
    testing::RecordingHotKeyObj hotKeys;
    testing::FixedKeyboardLayout layout;
    std::unique_ptr<Tprog> prog;
    std::string folder;
};

TEST_P(X11BoxCaptions, TheTitleBarNamesTheFailedActionWhole)
{
    const CaptionRow &row = GetParam();
    // Copy gone fails on a missing source; Copy over meets an existing target and asks first.
    const int32_t id = idOf(row.box == Box::CopyError ? "Copy gone" : "Copy over");
    ASSERT_GE(id, 0);
    bool seen = false;
    // Stays at this message unless the timer saw the box, so a box that never opens fails the
    // final check.
    std::string cut = "the box did not open";
    QTimer poll;
    poll.setInterval(20);
    // The poll runs from the event loop while the HotKey's modal box blocks inside press, so the
    // check cannot simply follow press.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box || !box->isVisible())
            return;
        // Stopped first, so the nested WaitUntil below cannot re-enter this handler.
        poll.stop();
        seen = true;
        // openbox lays out the title bar once it framed the box and read its title.
        WaitUntil([&] { return cutTitle(titleBarOf(box->winId())).empty(); });
        const TitleBar bar = titleBarOf(box->winId());
        cut = cutTitle(bar);
        if (qEnvironmentVariableIsSet("ZARNIC_SCREENSHOT_DIR")) {
            box->repaint();
            QApplication::processEvents();
            const QRect frame = box->frameGeometry();
            box->screen()
                ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                .save(qEnvironmentVariable("ZARNIC_SCREENSHOT_DIR") + "/zarnic-caption-" +
                      QString::fromLatin1(row.code) +
                      (row.box == Box::CopyError ? "-error.png" : "-question.png"));
        }
        // The title must start with the localised box kind, a dash and the action's name; anything
        // after that, such as the display name Qt appends, is allowed.
        EXPECT_TRUE(fromQString(bar.title).starts_with(
            GlobalText(row.box == Box::CopyError ? kTxtError : kTxtConfirmation) + " - " +
            prog->HotKeyActions().Texts.StrCopyFileOrDir))
            << fromQString(bar.title);
        // Closing the box lets press return, which the outer WaitUntil waits for.
        box->close();
    });
    poll.start();
    hotKeys.press(id);
    // Passes only once the box was seen and no modal widget is left.
    ASSERT_TRUE(WaitUntil([&] { return seen && !QApplication::activeModalWidget(); }));
    EXPECT_EQ(cut, "");
}

// Four language codes against both boxes, eight rows in all.
const CaptionRow kCaptionRows[] = {
    {"EN", 0, Box::CopyError},         {"DE", 1, Box::CopyError},
    {"RU", 7, Box::CopyError},         {"KO", 14, Box::CopyError},
    {"EN", 0, Box::OverwriteQuestion}, {"DE", 1, Box::OverwriteQuestion},
    {"RU", 7, Box::OverwriteQuestion}, {"KO", 14, Box::OverwriteQuestion},
};

INSTANTIATE_TEST_SUITE_P(Boxes, X11BoxCaptions, ::testing::ValuesIn(kCaptionRows),
                         [](const auto &info) {
                             // Names such as DE_CopyError, which sit under the
                             // Boxes/X11BoxCaptions prefix the small-screen test filters on.
                             return std::string(info.param.code) + (info.param.box == Box::CopyError
                                                                        ? "_CopyError"
                                                                        : "_OverwriteQuestion");
                         });

// The same boxes on the small screen of many laptops.
TEST(X11BoxCaptionsSmallScreen, TheTableHoldsAt1024x768)
{
    testing::PrivateXvfb server("1024x768");
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";
    const testing::TestsElsewhere table =
        testing::RunTestsOnDisplay(server.display(), "Boxes/X11BoxCaptions.*", 100000);
    ASSERT_TRUE(table.ended) << table.output;
    EXPECT_EQ(table.exitCode, 0) << table.output;
    // Requires the count of every row to have passed, not just exit code 0, since a filter that
    // matches nothing also exits 0.
    const std::string ran = "[  PASSED  ] " + std::to_string(std::size(kCaptionRows)) + " tests";
    EXPECT_NE(table.output.find(ran), std::string::npos) << table.output;
}

} // namespace
} // namespace zarnic
