/*
 * Provides an in-memory TSystemIntegration that tests drive through public fields. Autostart
 * entries, shortcuts and associations live in three containers that tests may preset and inspect.
 * Every changing call first writes its line to Trace, then checks FailWrites and FailNewEntries,
 * so a refused call still shows in the trace. Reads and path queries change nothing and log
 * nothing.
 */
#pragma once

#include "base/QRLBasic.h"
#include "platform/SystemIntegration.h"

#include <map>
#include <set>
#include <string>
#include <utility>

namespace zarnic::testing {

// Keeps entries, shortcuts and associations in memory and logs every call that changes
// something, one line each, so a test asserts one trace string. Set the answers to make writes
// fail or to pretend to be root.
class TRecordingSystemIntegration final : public TSystemIntegration
{
public:
    bool SetAutostartEntry(const std::string &AName, const std::string &AProgramPath,
                           const std::string &AParameters, bool AAllUsers, bool ADelete) override
    {
        // Keyed by name and the all-users flag, so the same name for one user and for all users
        // gives two separate entries.
        const auto key = std::make_pair(AName, AAllUsers);
        if (ADelete) {
            log("delete autostart " + where(AName, AAllUsers));
            // Under FailWrites a delete fails only if the entry exists; deleting a missing entry
            // always succeeds, and FailNewEntries never blocks it.
            if (FailWrites && Autostart.count(key))
                return false;
            Autostart.erase(key);
            return true;
        }
        // Logs, e.g., "autostart App@user /bin/app -x"; the parameters and their space are left
        // out when empty.
        log("autostart " + where(AName, AAllUsers) + " " + AProgramPath +
            (AParameters.empty() ? "" : " " + AParameters));
        if (FailWrites || FailNewEntries)
            return false;
        Autostart[key] = {AProgramPath, AParameters};
        return true;
    }
    bool ReadAutostartEntry(const std::string &AName, const std::string &AProgramPath,
                            bool AAllUsers, std::string &AParameters) override
    {
        AParameters.clear();
        const auto found = Autostart.find({AName, AAllUsers});
        // Matches only when the stored program path equals AProgramPath; AParameters was already
        // cleared for every miss.
        if (found == Autostart.end() || found->second.first != AProgramPath)
            return false;
        AParameters = found->second.second;
        return true;
    }
    std::string AutostartEntryPath(const std::string &AName, bool AAllUsers) override
    {
        // A made-up path; no file is behind it.
        return "autostart:" + where(AName, AAllUsers);
    }
    std::string ShortcutPath(const std::string &AName, TShortcutLocation AKind,
                             const std::string &AFolder) override
    {
        // For kind 1, folder "/d" and name "x" this gives "kind1:/d/x", which is also the key
        // stored in Shortcuts.
        return "kind" + std::to_string(AKind) + ":" + AFolder + "/" + AName;
    }
    bool CreateShortcut(const std::string &ATarget, const std::string &AArguments,
                        const std::string &AName, TShortcutLocation AKind, const std::string &AFolder,
                        const std::string & /*ADescription*/) override
    {
        log("shortcut " + ShortcutPath(AName, AKind, AFolder) + " -> " + ATarget +
            (AArguments.empty() ? "" : " " + AArguments));
        if (FailWrites || FailNewEntries)
            return false;
        // Only the path is kept; target and arguments appear only in Trace.
        Shortcuts.insert(ShortcutPath(AName, AKind, AFolder));
        return true;
    }
    bool ShortcutExists(const std::string &AName, TShortcutLocation AKind,
                        const std::string &AFolder) override
    {
        return Shortcuts.count(ShortcutPath(AName, AKind, AFolder)) > 0;
    }
    bool RemoveShortcut(const std::string &AName, TShortcutLocation AKind,
                        const std::string &AFolder) override
    {
        const std::string path = ShortcutPath(AName, AKind, AFolder);
        log("remove shortcut " + path);
        // Same rule as deleting autostart entries: FailWrites blocks only the removal of an
        // existing shortcut.
        if (FailWrites && Shortcuts.count(path))
            return false;
        Shortcuts.erase(path);
        return true;
    }
    bool RegisterFileAssociation(const std::string &AExtension, const std::string &ATypeName,
                                 const std::string &AProgramPath,
                                 const std::string &ACommandArgument,
                                 const std::string & /*AIconSpec*/, bool ANotify) override
    {
        // The icon spec is neither logged nor stored.
        log("associate " + AExtension + " '" + ATypeName + "' " + AProgramPath + " " +
            ACommandArgument + (ANotify ? " notify" : ""));
        if (FailWrites)
            return false;
        // Only the program path is kept, keyed by extension, so registering it again replaces it.
        Associations[AExtension] = AProgramPath;
        return true;
    }
    bool UnregisterFileAssociation(const std::string &AExtension, bool ANotify) override
    {
        log("unassociate " + AExtension + (ANotify ? " notify" : ""));
        if (FailWrites)
            return false;
        // False also when nothing was registered for the extension, even without FailWrites.
        return Associations.erase(AExtension) > 0;
    }
    std::string GetAssociatedProgram(const std::string &AExtension) override
    {
        const auto found = Associations.find(AExtension);
        // An unknown extension gives kNulText.
        return found == Associations.end() ? kNulText : found->second;
    }
    bool IsUserAdmin() override { return Admin; }

    std::string Trace;
    bool FailWrites = false;
    // Only new entries and shortcuts fail; removals work.
    bool FailNewEntries = false;
    bool Admin = false;
    std::map<std::pair<std::string, bool>, std::pair<std::string, std::string>> Autostart;
    std::set<std::string> Shortcuts;
    std::map<std::string, std::string> Associations;

private:
    // Gives "App@all" or "App@user", used both in log lines and in AutostartEntryPath.
    static std::string where(const std::string &AName, bool AAllUsers)
    {
        return AName + (AAllUsers ? "@all" : "@user");
    }
    // Every entry ends in "\n", so a test compares the whole Trace as one string.
    void log(const std::string &ALine) { Trace += ALine + "\n"; }
};

} // namespace zarnic::testing
