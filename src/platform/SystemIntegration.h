#pragma once

#include <cstdint>
#include <string>

namespace zarnic {

// Where a program shortcut goes.
using TShortcutLocation = int32_t;
inline constexpr TShortcutLocation slDesktop = 0;
inline constexpr TShortcutLocation slStartup = 1;
inline constexpr TShortcutLocation slCommonDesktop = 2;
inline constexpr TShortcutLocation slCommonStartup = 3;
inline constexpr TShortcutLocation slSendTo = 4;
inline constexpr TShortcutLocation slFolder = 5;

// Ties the program into the desktop: the start with the session, file types opened with the
// program, and program shortcuts. Names are used as file names: a name that is empty or holds
// "/" fails. Every function reports what it really achieved; nothing is shown to the user here.
class TSystemIntegration
{
public:
    virtual ~TSystemIntegration() = default;

    // Writes (or with ADelete removes) the session start entry AName that starts AProgramPath
    // with AParameters (empty or blank-separated words). AAllUsers: the entry for every user
    // of the computer. True when the entry now reads back as written, or is gone after a
    // delete; False when it could not be written or removed.
    virtual bool SetAutostartEntry(const std::string &AName, const std::string &AProgramPath,
                                   const std::string &AParameters, bool AAllUsers,
                                   bool ADelete) = 0;
    // True when an enabled entry AName starts AProgramPath; AParameters then holds the
    // arguments after the program, joined by blanks. False (and empty AParameters) otherwise.
    virtual bool ReadAutostartEntry(const std::string &AName, const std::string &AProgramPath,
                                    bool AAllUsers, std::string &AParameters) = 0;
    // Where entry AName is kept; empty when the desktop has no place for it. A start shortcut
    // with the same file name is the same entry.
    virtual std::string AutostartEntryPath(const std::string &AName, bool AAllUsers) = 0;

    // The full file name of shortcut AName of kind AKind (AFolder only for slFolder); empty
    // when the desktop has no such folder.
    virtual std::string ShortcutPath(const std::string &AName, TShortcutLocation AKind,
                                     const std::string &AFolder) = 0;
    // False when ATarget is neither an existing file nor folder, the kind has no folder here,
    // or the file could not be written. An existing shortcut of that name is replaced.
    virtual bool CreateShortcut(const std::string &ATarget, const std::string &AArguments,
                                const std::string &AName, TShortcutLocation AKind,
                                const std::string &AFolder, const std::string &ADescription) = 0;
    // A start shortcut the desktop would not start (switched off) is none.
    virtual bool ShortcutExists(const std::string &AName, TShortcutLocation AKind,
                                const std::string &AFolder) = 0;
    // True when no such shortcut is left (also when there never was one).
    virtual bool RemoveShortcut(const std::string &AName, TShortcutLocation AKind,
                                const std::string &AFolder) = 0;

    // AExtension is lower case with its dot (".znhk"). Files of that type are to open with
    // AProgramPath, ACommandArgument ("%1" for the file) after it. AIconSpec: the icon's name
    // or file; empty for the program's own icon. ANotify refreshes the desktop's caches.
    // False when any part of the association could not be written.
    virtual bool RegisterFileAssociation(const std::string &AExtension,
                                         const std::string &ATypeName,
                                         const std::string &AProgramPath,
                                         const std::string &ACommandArgument,
                                         const std::string &AIconSpec, bool ANotify) = 0;
    // True only when an association of ours existed and no part of it is left.
    virtual bool UnregisterFileAssociation(const std::string &AExtension, bool ANotify) = 0;
    // The program that opens files of AExtension by default; the none value (one character
    // 0) when there is none; empty when the default application starts no program. Only reads.
    virtual std::string GetAssociatedProgram(const std::string &AExtension) = 0;

    // Whether the program runs with the rights to change things for every user.
    virtual bool IsUserAdmin() = 0;
};

} // namespace zarnic
