#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zarnic::testing {

// The text with the first AOld replaced by ANew.
inline std::string Replaced(std::string AText, const std::string &AOld, const std::string &ANew)
{
    const size_t at = AText.find(AOld);
    return at == std::string::npos ? AText : AText.replace(at, AOld.size(), ANew);
}

// What a person does beside the running program, and the change made in it afterwards. Each
// table does these its own way: through the widgets of the program's object, or by keyboard in
// the built program. The start's HotKeys in hotkeys.znhk: "Copy things" (Ctrl+Shift+F5, three
// lists), "Write a note" (Ctrl+Shift+F6) and "Idle one" (Ctrl+F7).
class HandWrittenFiles
{
public:
    virtual ~HandWrittenFiles() = default;

    // As a text editor saves: the file rewritten in place; back once the program read it again.
    virtual void byHand(const std::string &AFile, const std::string &ABytes) = 0;
    virtual void readOnly(const std::string &APath, bool AOn) = 0;
    // The storage folder removed; back once the program let its HotKeys go.
    virtual void removeFolder() = 0;
    // A file deleted; back once the program let go of the combination (modifier bits, virtual
    // key) that only a HotKey of that file held.
    virtual void removeByHand(const std::string &AFile, int32_t AMod, int32_t AKey) = 0;

    // Chosen in the main window's list, renamed in the HotKey editor and saved.
    virtual void renameInProgram(const std::string &AName, const std::string &ANewName) = 0;
    // A new HotKey on a combination no other one has, through the HotKey editor.
    virtual void addInProgram(const std::string &AName) = 0;
    // Chosen in the main window's list, deleted and the question answered Yes.
    virtual void deleteInProgram(const std::string &AName) = 0;
    // Chosen in the main window's list, "Active" toggled in the HotKey editor and saved.
    virtual void toggleActiveInProgram(const std::string &AName) = 0;
    // The first action of the HotKey's first list opened in the action editor and saved as it
    // stands.
    virtual void saveActionUnchanged(const std::string &AName) = 0;
    // The storage folder made a symbolic link to ATarget, swapped in by a rename as
    // "ln -sfn" does; a real folder that stood there is moved to ATarget first. When the link
    // is pointed elsewhere, back once the program read the HotKey file there.
    virtual void pointFolderAt(const std::string &ATarget) = 0;

    std::string folder;
    std::string file;
    std::string original;
    // The section name of the combination a HotKey added in the program takes.
    std::string addedToken;
};

// A file and the bytes it holds afterwards.
using FileBytes = std::vector<std::pair<std::string, std::string>>;

struct HandWrittenCase
{
    const char *tag;
    std::function<void(HandWrittenFiles &)> outside;
    std::function<void(HandWrittenFiles &)> here;
    std::function<FileBytes(const HandWrittenFiles &)> files;
};

namespace hand {

inline const std::string kCopy = "/hotkeys copy.znhk";
inline const std::string kOther = "/other.znhk";
inline const std::string kMine = "[CTRLSHIFT-F5]\r\nname=Mine\r\n";
inline const std::string kByHand = "[CTRL-F9]\r\nname=By hand\r\n";
inline const std::string kTwice =
    "[CTRLSHIFT-F5]\r\nname=Alpha two\r\n[CTRLSHIFT-F5|AL1]\r\nname=Other\r\n";
inline const std::string kOpenUrl = "actions|1=OPEN_URL|0|http://example.org/\r\n";

inline const std::string kConflict = "/hotkeys.sync-conflict-20261214-101010-ABCDEFG.znhk";
inline const std::string kComments = "# my HotKeys\r\n; more to come\r\n";

// The sections of a HotKey added in the program, as the editor saves it by default.
inline std::string added(const HandWrittenFiles &t, const std::string &AName)
{
    return "[" + t.addedToken + "]\r\nname=" + AName + "\r\nactive=1\r\ntype=multiple\r\n";
}

// The other device's version: a HotKey named otherwise, and one the person's file lacks.
inline std::string olderDevice(const std::string &AFile)
{
    return Replaced(AFile, "name=Write a note", "name=Old note") +
           "[CTRL-F8]\r\nname=Old extra\r\nactive=1\r\n";
}

inline std::string idleRenamed(const std::string &AFile)
{
    return Replaced(AFile, "name=Idle one", "name=Idle renamed");
}

inline std::string withComments(const std::string &AFile)
{
    std::string f = "# my HotKeys\r\n" + AFile;
    f = Replaced(f, "name=Copy things\r\n", "name=Copy things\r\n# inside\r\n");
    return Replaced(f, "[CTRL-F7]", "; between\r\n[CTRL-F7]");
}

inline std::string utf16(const std::string &AFile)
{
    std::string bytes = "\xFF\xFE";
    for (const char c : AFile)
        bytes += std::string{c, '\0'};
    return bytes;
}

inline void renameIdle(HandWrittenFiles &t)
{
    t.renameInProgram("Idle one", "Idle renamed");
}

inline void renameCopy(HandWrittenFiles &t)
{
    t.renameInProgram("Copy things", "Copy renamed");
}

// A copy that appears while the program runs gives way, though its name sorts first.
inline const HandWrittenCase kCopyOfTheFile{
    "copyOfTheFile", [](HandWrittenFiles &t) { t.byHand(t.folder + kCopy, t.original); },
    renameIdle,
    [](const HandWrittenFiles &t) {
        return FileBytes{{t.folder + kCopy, t.original}, {t.file, idleRenamed(t.original)}};
    }};

// A sync tool's conflict copy: then deleted, as the tool asks, the person keeps the rename.
inline const HandWrittenCase kConflictCopyThenDeleted{
    "conflictCopyThenDeleted",
    [](HandWrittenFiles &t) { t.byHand(t.folder + kConflict, olderDevice(t.original)); },
    [](HandWrittenFiles &t) {
        renameIdle(t);
        t.removeByHand(t.folder + kConflict, 2, 0x77);
    },
    [](const HandWrittenFiles &t) { return FileBytes{{t.file, idleRenamed(t.original)}}; }};

// An empty file (touch), or one of comments only, takes a new HotKey after what it holds.
inline const HandWrittenCase kEmptyFile{
    "emptyFile", [](HandWrittenFiles &t) { t.byHand(t.file, ""); },
    [](HandWrittenFiles &t) { t.addInProgram("New here"); },
    [](const HandWrittenFiles &t) { return FileBytes{{t.file, added(t, "New here")}}; }};

inline const HandWrittenCase kCommentsOnlyFile{
    "commentsOnlyFile", [](HandWrittenFiles &t) { t.byHand(t.file, kComments); },
    [](HandWrittenFiles &t) { t.addInProgram("New here"); },
    [](const HandWrittenFiles &t) { return FileBytes{{t.file, kComments + added(t, "New here")}}; }};

inline const HandWrittenCase kSecondFileOnATakenCombination{
    "secondFileOnATakenCombination", [](HandWrittenFiles &t) { t.byHand(t.folder + kOther, kMine); },
    renameIdle,
    [](const HandWrittenFiles &t) {
        return FileBytes{{t.file, idleRenamed(t.original)}, {t.folder + kOther, kMine}};
    }};

inline const HandWrittenCase kHeaderTwice{
    "headerTwice", [](HandWrittenFiles &t) { t.byHand(t.file, t.original + kTwice); }, renameIdle,
    [](const HandWrittenFiles &t) { return FileBytes{{t.file, idleRenamed(t.original) + kTwice}}; }};

inline const HandWrittenCase kLineRemoved{
    "lineRemoved", [](HandWrittenFiles &t) { t.byHand(t.file, Replaced(t.original, kOpenUrl, "")); },
    renameCopy,
    // The actions after the gap keep their numbers.
    [](const HandWrittenFiles &t) {
        const std::string f = Replaced(t.original, kOpenUrl, "");
        return FileBytes{{t.file, Replaced(f, "name=Copy things", "name=Copy renamed")}};
    }};

inline const HandWrittenCase kReadOnlyFile{
    "readOnlyFile", [](HandWrittenFiles &t) { t.readOnly(t.file, true); }, renameIdle,
    [](const HandWrittenFiles &t) { return FileBytes{{t.file, t.original}}; }};

inline const HandWrittenCase kReadOnlyFolderThenAnOutsideEdit{
    "readOnlyFolderThenAnOutsideEdit", [](HandWrittenFiles &t) { t.readOnly(t.folder, true); },
    [](HandWrittenFiles &t) {
        renameIdle(t);
        t.renameInProgram("Write a note", "Note renamed");
        t.readOnly(t.folder, false);
        t.byHand(t.file, t.original + kByHand);
    },
    // The refused renames are the program's still, written onto the hand edit.
    [](const HandWrittenFiles &t) {
        const std::string f = Replaced(t.original, "name=Write a note", "name=Note renamed");
        return FileBytes{{t.file, idleRenamed(f) + kByHand}};
    }};

inline const HandWrittenCase kLastHotKeyDeletedBesideASectionOfTheirOwn{
    "lastHotKeyDeletedBesideASectionOfTheirOwn",
    [](HandWrittenFiles &t) {
        t.byHand(t.file, "[CTRL-F7]\r\nname=Idle one\r\n[notes]\r\nmine=1\r\n");
    },
    [](HandWrittenFiles &t) { t.deleteInProgram("Idle one"); },
    [](const HandWrittenFiles &t) { return FileBytes{{t.file, "[notes]\r\nmine=1\r\n"}}; }};

inline const HandWrittenCase kUtf16File{
    "utf16File", [](HandWrittenFiles &t) { t.byHand(t.file, utf16(t.original)); },
    [](HandWrittenFiles &t) { t.addInProgram("New here"); },
    [](const HandWrittenFiles &t) { return FileBytes{{t.file, utf16(t.original)}}; }};

inline const HandWrittenCase kCommentsAtTheTopInsideAndBetweenSections{
    "commentsAtTheTopInsideAndBetweenSections",
    [](HandWrittenFiles &t) { t.byHand(t.file, withComments(t.original)); }, renameCopy,
    [](const HandWrittenFiles &t) {
        return FileBytes{
            {t.file, Replaced(withComments(t.original), "name=Copy things", "name=Copy renamed")}};
    }};

// As a restore brings it back, with a HotKey added meanwhile elsewhere.
inline const HandWrittenCase kFolderDeletedAndMadeAgain{
    "folderDeletedAndMadeAgain",
    [](HandWrittenFiles &t) {
        t.removeFolder();
        std::filesystem::create_directory(t.folder);
        t.byHand(t.file, t.original + kByHand);
    },
    renameIdle,
    [](const HandWrittenFiles &t) { return FileBytes{{t.file, idleRenamed(t.original) + kByHand}}; }};

// Keys written twice, and a header with a comment behind it, which opens no section: its keys
// are the section's above.
inline std::string keysTwice(const std::string &AFile)
{
    return Replaced(AFile, "name=Idle one\r\nactive=0\r\n",
                    "name=Idle one\r\nname=Idle two (my second thought)\r\nactive=0\r\nactive=1\r\n") +
           "[CTRL-F9] ; my launcher\r\nname=Launcher\r\nactive=0\r\ntype=one\r\n";
}

inline const HandWrittenCase kKeysTwiceAndALineThatIsNoHeader{
    "keysTwiceAndALineThatIsNoHeader",
    [](HandWrittenFiles &t) { t.byHand(t.file, keysTwice(t.original)); }, renameIdle,
    [](const HandWrittenFiles &t) { return FileBytes{{t.file, idleRenamed(keysTwice(t.original))}}; }};

// Latin-1, as a legal Linux file name may be.
inline const std::string kLatin1 = "[CTRL-F8]\r\nname=Caf\xE9 cr\xE8me\r\nactive=1\r\ntype=one\r\n"
                                   "[CTRL-F8|AL1]\r\nname=Default\r\nactive=1\r\n"
                                   "actions|0=OPEN_FILEORDIR|A|/srv/d\xE9p\xF4t/r\xE9sum\xE9.txt\r\n";

inline const HandWrittenCase kLatin1FieldsLeftAsTheyWere{
    "latin1FieldsLeftAsTheyWere",
    [](HandWrittenFiles &t) { t.byHand(t.file, t.original + kLatin1); },
    [](HandWrittenFiles &t) {
        t.toggleActiveInProgram("Caf\xE9 cr\xE8me");
        t.saveActionUnchanged("Caf\xE9 cr\xE8me");
    },
    [](const HandWrittenFiles &t) {
        return FileBytes{{t.file, t.original + Replaced(kLatin1, "active=1", "active=0")}};
    }};

inline std::string mirrorOf(const HandWrittenFiles &t)
{
    return t.folder + "/../mirror/hotkeys.znhk";
}

inline const HandWrittenCase kHardLinkedFile{
    "hardLinkedFile",
    [](HandWrittenFiles &t) {
        std::filesystem::create_directory(t.folder + "/../mirror");
        std::filesystem::create_hard_link(t.file, mirrorOf(t));
    },
    renameIdle,
    [](const HandWrittenFiles &t) {
        return FileBytes{{t.file, idleRenamed(t.original)}, {mirrorOf(t), idleRenamed(t.original)}};
    }};

// Made a HotKey of the other type by hand in the folder the link names now: the program gives
// it its one list at the next save.
inline std::string idleMadeTypeOne(const std::string &AFile)
{
    return Replaced(AFile, "active=0\r\ntype=multiple\r\n", "active=0\r\ntype=one\r\n");
}

// The file in the other folder tells by its bytes that it is another.
inline std::string inFolderB(const std::string &AFile)
{
    return "# the copy in B\r\n" + AFile;
}

inline const HandWrittenCase kFolderLinkPointedElsewhere{
    "folderLinkPointedElsewhere",
    [](HandWrittenFiles &t) {
        t.pointFolderAt(t.folder + " A");
        std::filesystem::create_directory(t.folder + " B");
        std::ofstream(t.folder + " B/hotkeys.znhk", std::ios::binary) << inFolderB(t.original);
        t.pointFolderAt(t.folder + " B");
        t.byHand(t.file, idleMadeTypeOne(inFolderB(t.original)));
    },
    renameIdle,
    [](const HandWrittenFiles &t) {
        return FileBytes{{t.folder + " B/hotkeys.znhk",
                          idleRenamed(idleMadeTypeOne(inFolderB(t.original))) +
                              "[CTRL-F7|AL1]\r\nname=Default\r\nactive=1\r\n"},
                         {t.folder + " A/hotkeys.znhk", t.original}};
    }};

} // namespace hand

} // namespace zarnic::testing
