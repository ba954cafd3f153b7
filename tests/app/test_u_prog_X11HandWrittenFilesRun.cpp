// The hand-written HotKey files table through the built program: what a person does beside it,
// then the change made in it by keyboard alone. The files keep what the person wrote; what the
// program says is read off the captions of the boxes it shows, and each box is answered by
// keyboard.
#include "HandWrittenFiles.h"

#include "../common/WaitUntil.h"
#include "../platform/XclipReader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

// X11 headers last: their macros clash with the others.
#include "X11ProgramDesktop.h"
#include <X11/keysym.h>

namespace zarnic {
namespace {

namespace fs = std::filesystem;
using testing::FileBytes;
using testing::WaitUntil;

constexpr int32_t kCtrlShift = 2 | 4;
constexpr int32_t kVkF5 = 0x74;
// The most HotKeys a row's list holds.
constexpr int kMostRows = 8;
// Longer than a window of the program takes to answer a key on a busy machine.
constexpr int32_t kAnswerMs = 15000;

std::string contentOf(const std::string &AFile)
{
    std::ifstream in(AFile, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool startsWith(const std::string &AText, const std::string &AStart)
{
    return AText.rfind(AStart, 0) == 0;
}

// Tells when someone read a file of the folder to its end: opened it without writing, and
// closed it. The program reads a file changed beside it again; nothing else here does.
class ReadWatch
{
public:
    explicit ReadWatch(const std::string &AFolder) : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd >= 0)
            ::inotify_add_watch(m_fd, AFolder.c_str(), IN_CLOSE_NOWRITE);
    }
    ~ReadWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    ReadWatch(const ReadWatch &) = delete;
    ReadWatch &operator=(const ReadWatch &) = delete;

    bool read(const std::string &AName)
    {
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; m_fd >= 0 && (n = ::read(m_fd, buffer, sizeof buffer)) > 0;)
            for (ssize_t at = 0; at < n;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                m_seen = m_seen || (event->len > 0 && AName == event->name);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        return m_seen;
    }

private:
    int m_fd;
    bool m_seen = false;
};

struct RunRow;
bool asAnotherUser(const RunRow &ARow);

// The built program on private folders under openbox, worked by keyboard. Every box it shows
// goes into `said` as "[caption]" a line, and is answered with Enter: Yes where it asks, else
// its default.
class X11HandWrittenFilesRun : public testing::X11ProgramRun,
                               public testing::HandWrittenFiles,
                               public ::testing::WithParamInterface<RunRow>
{
protected:
    void SetUp() override
    {
        X11ProgramRun::SetUp();
        folder = home + "/data/Morvane/Zarnic";
        file = folder + "/hotkeys.znhk";
        original = contentOf(file);
        addedToken = "CTRLSHIFT-F9";
        environment.insert("LC_ALL", "C.UTF-8");
        environment.remove("LANGUAGE");
        // Rights that a file takes away stop no one running as root.
        QString program = testing::ProgramUnderTest();
        QStringList arguments;
        if (asAnotherUser(GetParam()) && ::geteuid() == 0) {
            // A display that asks for a cookie lets that user in only on one it may read.
            const std::string cookies = home + "/.Xauthority";
            std::system(("xauth extract '" + cookies + "' \"$DISPLAY\" >/dev/null 2>&1").c_str());
            ASSERT_EQ(std::system(("chown -R 65534:65534 '" + home + "'").c_str()), 0);
            environment.insert("HOME", QString::fromStdString(home));
            environment.insert("XAUTHORITY", QString::fromStdString(cookies));
            arguments = {"--reuid=65534", "--regid=65534", "--clear-groups", program};
            program = "setpriv";
        }
        ASSERT_NE(startShown(arguments, QProcess::ForwardedErrorChannel, program), nullptr)
            << "needs openbox";
        ASSERT_TRUE(reach("Zarnic"));
    }
    void TearDown() override
    {
        if (m_mounted)
            std::system(("umount -l '" + folder + "'").c_str());
        std::error_code error;
        fs::permissions(folder, fs::perms::owner_all, error);
        X11ProgramRun::TearDown();
    }

public:
    void byHand(const std::string &AFile, const std::string &ABytes) override
    {
        const fs::path path(AFile);
        ReadWatch watch(path.parent_path().string());
        std::ofstream(AFile, std::ios::binary | std::ios::trunc) << ABytes;
        EXPECT_TRUE(WaitUntil([&] { return watch.read(path.filename().string()); }))
            << "the program did not read " << AFile << " again";
    }
    void readOnly(const std::string &APath, bool AOn) override
    {
        fs::permissions(APath, fs::perms::owner_write,
                        AOn ? fs::perm_options::remove : fs::perm_options::add);
    }
    void removeFolder() override
    {
        fs::remove_all(folder);
        EXPECT_TRUE(WaitUntil([&] { return !desktop->windows.isHeld(kCtrlShift, kVkF5); }))
            << "the program kept the HotKeys of the folder removed";
    }
    void removeByHand(const std::string &AFile, int32_t AMod, int32_t AKey) override
    {
        fs::remove(AFile);
        EXPECT_TRUE(WaitUntil([&] { return !desktop->windows.isHeld(AMod, AKey); }))
            << "the program kept the HotKeys of " << AFile;
    }
    void renameInProgram(const std::string &AName, const std::string &ANewName) override
    {
        ASSERT_TRUE(openEditorOn(AName)) << AName;
        typeText(ANewName);
        press({XK_Return});
        EXPECT_TRUE(reach("Zarnic"));
    }
    // As renameInProgram, with ABeforeSave done while the editor shows the new name.
    void renameWhile(const std::string &AName, const std::string &ANewName,
                     const std::function<void()> &ABeforeSave)
    {
        ASSERT_TRUE(openEditorOn(AName)) << AName;
        typeText(ANewName);
        ABeforeSave();
        press({XK_Return});
        EXPECT_TRUE(reach("Zarnic"));
    }
    std::string homeFolder() const { return home; }
    // The desktop ends the program, as at a logout; true once it has ended.
    bool endedBySignal(int ASignal)
    {
        QProcess &program = *processes.front();
        ::kill(pid_t(program.processId()), ASignal);
        return WaitUntil([&] { return program.state() == QProcess::NotRunning; });
    }
    // Ended by the desktop, as at a logout, and started again, as at the next login.
    void restart()
    {
        ASSERT_TRUE(endedBySignal(SIGTERM));
        startAgain();
    }
    void startAgain()
    {
        processes.clear();
        // The server gives a new client the ids of one gone: a box of this start may have the
        // id of the last box answered.
        m_answered = 0;
        // The start's boxes come before the main window; each is read and answered.
        start({});
        EXPECT_TRUE(WaitUntil([&] { return reach("Zarnic"); }));
    }
    // The storage folder on a file system of its own that has no room left; false when this
    // user may not mount one.
    bool onAFullFileSystem()
    {
        const std::string kept = home + "/kept.znhk";
        fs::copy_file(file, kept, fs::copy_options::overwrite_existing);
        if (std::system(("mount -t tmpfs -o size=64k tmpfs '" + folder + "' 2>/dev/null").c_str()) !=
            0)
            return false;
        m_mounted = true;
        // Its size and time as the program knows them: only the room is gone.
        return std::system(("cp -p '" + kept + "' '" + file + "' && dd if=/dev/zero of='" + folder +
                            "/filler' bs=1k count=100 2>/dev/null; true")
                               .c_str()) == 0;
    }
    // A command of a shell beside the program, left to run on its own.
    void shell(const std::string &ACommand)
    {
        ASSERT_EQ(std::system(("cd '" + home + "' && (" + ACommand + ") >/dev/null 2>&1 &").c_str()),
                  0);
    }
    void addInProgram(const std::string &AName) override
    {
        ASSERT_TRUE(pressInto({{XK_Control_L, XK_n}}, "New HotKey"));
        typeText(AName);
        // Over the modifiers to the key box, which takes the combination pressed.
        press({XK_Tab});
        press({XK_Tab});
        press({XK_Control_L, XK_Shift_L, XK_F9});
        press({XK_Return});
        EXPECT_TRUE(reach("Zarnic"));
    }
    void deleteInProgram(const std::string &AName) override
    {
        ASSERT_TRUE(openEditorOn(AName)) << AName;
        ASSERT_TRUE(pressInto({{XK_Escape}}, "Zarnic", "Edit HotKey"));
        ASSERT_TRUE(pressInto({{XK_Delete}}, "Confirmation"));
        EXPECT_TRUE(reach("Zarnic"));
    }

    // Not worked by keyboard here: the table inside the test process has these rows.
    void toggleActiveInProgram(const std::string &) override { ADD_FAILURE() << "not here"; }
    void saveActionUnchanged(const std::string &) override { ADD_FAILURE() << "not here"; }
    void pointFolderAt(const std::string &ATarget) override
    {
        const bool moved = !fs::is_symlink(folder);
        if (moved)
            fs::rename(folder, ATarget);
        ReadWatch watch(ATarget);
        fs::create_directory_symlink(ATarget, folder + ".new");
        fs::rename(folder + ".new", folder);
        if (!moved) {
            EXPECT_TRUE(WaitUntil([&] { return watch.read("hotkeys.znhk"); }))
                << "the program did not read " << ATarget;
        }
    }

    // Answers the boxes in front until a window whose name starts with `AWindow` has the
    // keyboard; false when none came.
    bool reach(const std::string &AWindow)
    {
        if (!processes.empty() && processes.front()->state() == QProcess::NotRunning)
            return false;
        return WaitUntil([&] {
            const std::string name = desktop->windows.focusedWindowName();
            if (startsWith(name, AWindow))
                return true;
            if (!name.empty() && !startsWith(name, "Zarnic") && !startsWith(name, "Edit HotKey") &&
                !startsWith(name, "New HotKey"))
                answer(name);
            return false;
        });
    }
    // Presses the keys in `AFrom` until `ATarget` has the keyboard. A box that comes first
    // takes the keyboard, or the program drops the press while it shows: once it is answered
    // the keys are pressed again.
    bool pressInto(const std::vector<std::vector<KeySym>> &AKeys, const std::string &ATarget,
                   const std::string &AFrom = "Zarnic")
    {
        for (int attempt = 0; attempt < 5; ++attempt) {
            if (!reach(AFrom))
                return false;
            for (const std::vector<KeySym> &keys : AKeys)
                press(keys);
            std::string name;
            if (WaitUntil([&] {
                    name = desktop->windows.focusedWindowName();
                    return startsWith(name, ATarget) ||
                           (!name.empty() && !startsWith(name, AFrom));
                }, kAnswerMs) &&
                startsWith(name, ATarget))
                return true;
        }
        return false;
    }
    // One Enter a box, and the time it takes to go.
    void answer(const std::string &AName)
    {
        const uint64_t box = desktop->windows.focusedWindow();
        if (box == 0 || box == m_answered)
            return;
        m_answered = box;
        said += "[" + AName.substr(0, AName.find(" \u2014 ")) + "]\n";
        press({XK_Return});
        WaitUntil([&] { return desktop->windows.focusedWindow() != box; });
    }

    // The HotKey editor open on the HotKey of that name: row by row down the main window's
    // list, the name in each editor copied and read off the clipboard.
    bool openEditorOn(const std::string &AName)
    {
        std::string before = testing::readClipboardWithXclip("UTF8_STRING");
        for (int row = 0; row < kMostRows; ++row) {
            // From the top each time: a press again after a box moves no further.
            std::vector<std::vector<KeySym>> keys{{XK_Home}};
            keys.insert(keys.end(), static_cast<size_t>(row), {XK_Down});
            keys.push_back({XK_Return});
            if (!pressInto(keys, "Edit HotKey"))
                return false;
            // The editor may have the keyboard a moment before its name box has it.
            std::string name;
            WaitUntil([&] {
                press({XK_Control_L, XK_a});
                press({XK_Control_L, XK_c});
                return WaitUntil(
                    [&] {
                        name = testing::readClipboardWithXclip("UTF8_STRING");
                        return name != before;
                    },
                    1000);
            });
            if (name == AName)
                return true;
            before = name;
            if (!pressInto({{XK_Escape}}, "Zarnic", "Edit HotKey"))
                return false;
        }
        return false;
    }

    void press(const std::vector<KeySym> &AKeys) { desktop->typist.type(AKeys); }
    void typeText(const std::string &AText)
    {
        press({XK_Control_L, XK_a});
        for (const char c : AText) {
            const auto key = static_cast<KeySym>(static_cast<unsigned char>(c));
            if (c >= 'A' && c <= 'Z')
                press({XK_Shift_L, key});
            else
                press({key});
        }
    }

    std::string said;

private:
    uint64_t m_answered = 0;
    bool m_mounted = false;
};

// What the program says of the row: the captions of its boxes in order, first of what the
// person did beside it, then of the change made in it.
struct RunRow
{
    const testing::HandWrittenCase &written;
    const char *saidOfOutside;
    const char *saidOfHere;
    bool anotherUser = false;
};

bool asAnotherUser(const RunRow &ARow)
{
    return ARow.anotherUser;
}

void PrintTo(const RunRow &ARow, std::ostream *AOut)
{
    *AOut << ARow.written.tag;
}

TEST_P(X11HandWrittenFilesRun, KeepWhatThePersonWrote)
{
    GetParam().written.outside(*this);
    if (IsSkipped())
        return;
    // On a busy machine the boxes of what the person did may come after the program read the
    // files: the keys of the change go to the program only once it has said its piece.
    const std::string saidOfOutside = GetParam().saidOfOutside;
    EXPECT_TRUE(WaitUntil([&] { return reach("Zarnic") && said.size() >= saidOfOutside.size(); }))
        << said;
    EXPECT_EQ(said, saidOfOutside);
    GetParam().written.here(*this);
    const std::string saidOfAll = saidOfOutside + GetParam().saidOfHere;
    const FileBytes files = GetParam().written.files(*this);
    const auto asWritten = [&] {
        for (const auto &[name, bytes] : files)
            if (contentOf(name) != bytes)
                return false;
        return true;
    };
    // The boxes come and the files are written while the program works on.
    EXPECT_TRUE(WaitUntil([&] {
        reach("Zarnic");
        return asWritten() && said.size() >= saidOfAll.size();
    }));
    for (const auto &[name, bytes] : files)
        EXPECT_EQ(contentOf(name), bytes) << name;
    EXPECT_EQ(said, saidOfAll);
}

using namespace testing::hand;

// Someone else's file written while a change waits in the HotKey editor: the change goes onto
// their whole file once they are done, and the folder is never made anew.
std::string mine(const testing::HandWrittenFiles &t)
{
    return t.original + kByHand;
}

X11HandWrittenFilesRun &run(testing::HandWrittenFiles &t)
{
    return static_cast<X11HandWrittenFilesRun &>(t);
}

// The person's own version of the file, beside the folder: the start's HotKeys and one more.
void byHandAside(testing::HandWrittenFiles &t)
{
    std::ofstream(run(t).homeFolder() + "/mine.znhk", std::ios::binary) << mine(t);
}

void renameIdleWhile(testing::HandWrittenFiles &t, const std::function<void()> &ABeforeSave)
{
    run(t).renameWhile("Idle one", "Idle renamed", ABeforeSave);
}

const testing::HandWrittenCase kWrittenLateThroughARedirection{
    "writtenLateThroughARedirection", [](testing::HandWrittenFiles &t) { byHandAside(t); },
    [](testing::HandWrittenFiles &t) {
        renameIdleWhile(t, [&t] {
            run(t).shell("(sleep 4; cat mine.znhk) > '" + t.file + "'");
            EXPECT_TRUE(WaitUntil([&] { return fs::file_size(t.file) == 0; }));
            ::sleep(1);
        });
    },
    [](const testing::HandWrittenFiles &t) { return FileBytes{{t.file, idleRenamed(mine(t))}}; }};

const testing::HandWrittenCase kRedirectionCutInsideALine{
    "redirectionCutInsideALine", [](testing::HandWrittenFiles &t) { byHandAside(t); },
    [](testing::HandWrittenFiles &t) {
        renameIdleWhile(t, [&t] {
            run(t).shell("(head -c 300 mine.znhk; sleep 4; tail -c +301 mine.znhk) > '" + t.file +
                         "'");
            EXPECT_TRUE(WaitUntil([&] { return fs::file_size(t.file) == 300; }));
            ::sleep(1);
        });
    },
    [](const testing::HandWrittenFiles &t) { return FileBytes{{t.file, idleRenamed(mine(t))}}; }};

// A hand edit saved by an editor that leaves no line break after the last line: a whole file
// once it stands still, so the rename goes onto it without a box.
const testing::HandWrittenCase kNoFinalLineBreak{
    "noFinalLineBreak",
    [](testing::HandWrittenFiles &t) {
        t.byHand(t.file, t.original.substr(0, t.original.size() - 2) + "\r\n# mine");
    },
    renameIdle,
    [](const testing::HandWrittenFiles &t) {
        return FileBytes{{t.file, idleRenamed(t.original) + "# mine\r\n"}};
    }};

// A generator that writes its first part and thinks with the file open long enough for the
// program to look at the file: the rename made then waits for the generator's rest.
const testing::HandWrittenCase kReadWhileAWriterThinks{
    "readWhileAWriterThinks", [](testing::HandWrittenFiles &t) { byHandAside(t); },
    [](testing::HandWrittenFiles &t) {
        const std::string first = "name=Idle one\r\n";
        const size_t cut = mine(t).find(first) + first.size();
        run(t).shell("(head -c " + std::to_string(cut) + " mine.znhk; sleep 6; tail -c +" +
                     std::to_string(cut + 1) + " mine.znhk) > '" + t.file + "'");
        EXPECT_TRUE(WaitUntil([&] { return fs::file_size(t.file) == cut; }));
        // Longer than the program waits before it reads a file changed beside it.
        ::sleep(3);
        renameIdle(t);
    },
    [](const testing::HandWrittenFiles &t) {
        return FileBytes{{t.file, idleRenamed(mine(t))}};
    }};

const testing::HandWrittenCase kMovedAsideAndWrittenAgain{
    "movedAsideAndWrittenAgain", [](testing::HandWrittenFiles &t) { byHandAside(t); },
    [](testing::HandWrittenFiles &t) {
        renameIdleWhile(t, [&t] {
            fs::rename(t.file, t.file + "~");
            run(t).shell("sleep 3; cp mine.znhk '" + t.file + ".new'; mv '" + t.file + ".new' '" +
                         t.file + "'");
        });
    },
    [](const testing::HandWrittenFiles &t) {
        return FileBytes{{t.file, idleRenamed(mine(t))}, {t.file + "~", t.original}};
    }};

// A sync tool's conflict copy, which sorts before the person's file, across an end and a start:
// the person's file keeps its combinations, the rename goes into it, and deleting the copy as the
// tool asks loses nothing.
const testing::HandWrittenCase kConflictCopyAcrossARestart{
    "conflictCopyAcrossARestart",
    [](testing::HandWrittenFiles &t) { t.byHand(t.folder + kConflict, olderDevice(t.original)); },
    [](testing::HandWrittenFiles &t) {
        run(t).restart();
        renameIdle(t);
        t.removeByHand(t.folder + kConflict, 2, 0x77);
    },
    [](const testing::HandWrittenFiles &t) { return FileBytes{{t.file, idleRenamed(t.original)}}; }};

// The room made again after the save failed, as a person frees space: the change goes in.
const testing::HandWrittenCase kFullFileSystemFreed{
    "fullFileSystemFreed",
    [](testing::HandWrittenFiles &t) {
        if (!run(t).onAFullFileSystem())
            GTEST_SKIP() << "a small file system needs the right to mount one";
    },
    [](testing::HandWrittenFiles &t) {
        renameIdle(t);
        EXPECT_TRUE(WaitUntil([&t] {
            run(t).reach("Zarnic");
            return run(t).said == "[Error]\n";
        }));
        fs::remove(t.folder + "/filler");
    },
    [](const testing::HandWrittenFiles &t) { return FileBytes{{t.file, idleRenamed(t.original)}}; }};

// A change held for room when the desktop ends the program: the next start puts it in, once
// the room is there, or holds it again and says so until the room comes.
void heldForRoomAndEnded(testing::HandWrittenFiles &t)
{
    renameIdle(t);
    EXPECT_TRUE(WaitUntil([&t] {
        run(t).reach("Zarnic");
        return run(t).said == "[Error]\n";
    }));
    EXPECT_TRUE(run(t).endedBySignal(SIGTERM));
    // Nobody wrote it for a while: the next start's save has no writer to wait for.
    fs::last_write_time(t.file, fs::file_time_type::clock::now() - std::chrono::hours(1));
}

const testing::HandWrittenCase kHeldForRoomAcrossAnEnd{
    "heldForRoomAcrossAnEnd", kFullFileSystemFreed.outside,
    [](testing::HandWrittenFiles &t) {
        heldForRoomAndEnded(t);
        fs::remove(t.folder + "/filler");
        run(t).startAgain();
    },
    kFullFileSystemFreed.files};

const testing::HandWrittenCase kHeldForRoomAcrossAnEndStillFull{
    "heldForRoomAcrossAnEndStillFull", kFullFileSystemFreed.outside,
    [](testing::HandWrittenFiles &t) {
        heldForRoomAndEnded(t);
        run(t).startAgain();
        EXPECT_TRUE(WaitUntil([&t] {
            run(t).reach("Zarnic");
            return run(t).said == "[Error]\n[Error]\n";
        }));
        fs::remove(t.folder + "/filler");
    },
    kFullFileSystemFreed.files};

// A change held by a read-only file when the desktop ends the program, and the file renamed
// by the person before the next start: the change follows it into the renamed file.
const testing::HandWrittenCase kRenamedAcrossAnEnd{
    "renamedAcrossAnEnd", kReadOnlyFile.outside,
    [](testing::HandWrittenFiles &t) {
        renameIdle(t);
        EXPECT_TRUE(WaitUntil([&t] {
            run(t).reach("Zarnic");
            return run(t).said == "[Error]\n";
        }));
        EXPECT_TRUE(run(t).endedBySignal(SIGTERM));
        t.readOnly(t.file, false);
        fs::rename(t.file, t.folder + "/mine.znhk");
        fs::last_write_time(t.folder + "/mine.znhk",
                            fs::file_time_type::clock::now() - std::chrono::hours(1));
        run(t).startAgain();
    },
    [](const testing::HandWrittenFiles &t) {
        return FileBytes{{t.folder + "/mine.znhk", idleRenamed(t.original)}, {t.file, ""}};
    }};

const testing::HandWrittenCase kFolderMovedAwayAndBack{
    "folderMovedAwayAndBack", [](testing::HandWrittenFiles &) {},
    [](testing::HandWrittenFiles &t) {
        renameIdleWhile(t, [&t] {
            fs::rename(t.folder, t.folder + ".away");
            run(t).shell("sleep 3; mv '" + t.folder + ".away' '" + t.folder + "'");
        });
    },
    // Nothing was made in the folder's place, so the folder came back as it was.
    [](const testing::HandWrittenFiles &t) {
        return FileBytes{{t.file, idleRenamed(t.original)},
                         {t.folder + "/Zarnic/hotkeys.znhk", ""}};
    }};

// The desktop ends the program while a change waits for its folder: nobody is asked, the
// program ends, and nothing is made in the folder's place.
const testing::HandWrittenCase kEndedWhileAChangeWaits{
    "endedWhileAChangeWaits", [](testing::HandWrittenFiles &) {},
    [](testing::HandWrittenFiles &t) {
        fs::rename(t.folder, t.folder + ".away");
        renameIdle(t);
        EXPECT_TRUE(WaitUntil([&t] {
            run(t).reach("Zarnic");
            return run(t).said == "[Error]\n";
        }));
        EXPECT_TRUE(run(t).endedBySignal(SIGTERM)) << "a question held the end";
    },
    [](const testing::HandWrittenFiles &t) {
        return FileBytes{{t.folder + ".away/hotkeys.znhk", t.original}, {t.file, ""}};
    }};

// The read right taken away while a change is made, and given back: the change waits, and goes
// in once the rights come back, which change neither the file's size nor its time.
const testing::HandWrittenCase kUnreadableThenReadable{
    "unreadableThenReadable", [](testing::HandWrittenFiles &) {},
    [](testing::HandWrittenFiles &t) {
        fs::permissions(t.file, fs::perms::none);
        renameIdle(t);
        EXPECT_TRUE(WaitUntil([&t] {
            run(t).reach("Zarnic");
            return run(t).said == "[Error]\n";
        }));
        fs::permissions(t.file, fs::perms::owner_read | fs::perms::owner_write |
                                    fs::perms::group_read | fs::perms::others_read);
    },
    [](const testing::HandWrittenFiles &t) { return FileBytes{{t.file, idleRenamed(t.original)}}; }};

const RunRow kRows[] = {
    // One box tells each HotKey of the copy on a taken combination.
    {kCopyOfTheFile, "[Error]\n", ""},
    {kSecondFileOnATakenCombination, "[Error]\n", ""},
    {kHeaderTwice, "[Error]\n", ""},
    {kLineRemoved, "", ""},
    {kReadOnlyFile, "", "[Error]\n"},
    {kLastHotKeyDeletedBesideASectionOfTheirOwn, "", "[Confirmation]\n"},
    // The reload tells the file it cannot read, then the new HotKey cannot go into it.
    {kUtf16File, "[Warning]\n", "[Error]\n"},
    {kCommentsAtTheTopInsideAndBetweenSections, "", ""},
    {kConflictCopyThenDeleted, "[Error]\n", ""},
    // The start tells the copy's HotKeys it leaves out.
    {kConflictCopyAcrossARestart, "[Error]\n", "[Error]\n"},
    {kEmptyFile, "", ""},
    {kCommentsOnlyFile, "", ""},
    // The list emptied and filled again keeps the keyboard.
    {kFolderDeletedAndMadeAgain, "", ""},
    // The reload tells the line that is no header.
    {kKeysTwiceAndALineThatIsNoHeader, "[Error]\n", ""},
    {kHardLinkedFile, "", ""},
    {kFolderLinkPointedElsewhere, "", ""},
    // Each waits with a box that says why, then goes onto the file the other side finished.
    {kWrittenLateThroughARedirection, "", "[Error]\n"},
    {kRedirectionCutInsideALine, "", "[Error]\n"},
    {kReadWhileAWriterThinks, "", "[Error]\n"},
    {kNoFinalLineBreak, "", ""},
    {kMovedAsideAndWrittenAgain, "", "[Error]\n"},
    {kFolderMovedAwayAndBack, "", "[Error]\n"},
    {kFullFileSystemFreed, "", "[Error]\n"},
    // Held, the program ended by a signal, and started again.
    {kHeldForRoomAcrossAnEnd, "", "[Error]\n"},
    {kHeldForRoomAcrossAnEndStillFull, "", "[Error]\n[Error]\n"},
    {kRenamedAcrossAnEnd, "", "[Error]\n"},
    {kUnreadableThenReadable, "", "[Error]\n", true},
    {kEndedWhileAChangeWaits, "", "[Error]\n"},
};

INSTANTIATE_TEST_SUITE_P(Table, X11HandWrittenFilesRun, ::testing::ValuesIn(kRows),
                         [](const auto &info) { return std::string(info.param.written.tag); });

} // namespace
} // namespace zarnic
