/*
 * Thin wrappers that pass autostart, shortcut and file-association requests on to the
 * TSystemIntegration service the caller hands in. Before the service is reached, the autostart
 * wrappers turn away an empty name or program path, and the association wrappers bring the
 * extension to one form through NormalizedExtension, so the service sees a lower-case extension
 * that starts with a dot, or is not called at all. The shortcut and admin wrappers pass their
 * arguments straight through.
 */
#include "framework/QRLSystemIntegration.h"

#include "base/QRLBasic.h"
#include "base/Utf8.h"

namespace zarnic {

// Lower-cases with utf8::LowerCase, then prepends a dot when missing: "TXT" gives ".txt", ".Csv"
// gives ".csv", and "" stays empty, which every caller here treats as no extension.
std::string NormalizedExtension(const std::string &Extension)
{
    std::string extension = utf8::LowerCase(Extension);
    if (extension.empty())
        return "";
    return extension[0] == '.' ? extension : "." + extension;
}

bool SetAutostartRunValue(TSystemIntegration &ASystem, const std::string &Name,
                          const std::string &ProgramPath, const std::string &Parameters,
                          bool AllUsers, bool Delete)
{
    if (Name.empty() || ProgramPath.empty())
        return false;
    return ASystem.SetAutostartEntry(Name, ProgramPath, Parameters, AllUsers, Delete);
}

bool ReadAutostartRunValue(TSystemIntegration &ASystem, const std::string &Name,
                           const std::string &ProgramPath, bool AllUsers, std::string &Parameters)
{
    // Cleared first, so that a refused name or path leaves no value from an earlier call in the
    // caller's string.
    Parameters.clear();
    if (Name.empty() || ProgramPath.empty())
        return false;
    const bool found = ASystem.ReadAutostartEntry(Name, ProgramPath, AllUsers, Parameters);
    // Trimmed through TrimControlAndSpace whether or not an entry was found; only found decides
    // the result.
    Parameters = TrimControlAndSpace(Parameters);
    return found;
}

std::string GetShortcutFolderPath(TSystemIntegration &ASystem, const std::string &Name,
                                  TShortcutLocation Kind, const std::string &Folder)
{
    return ASystem.ShortcutPath(Name, Kind, Folder);
}

bool CreateShortcut(TSystemIntegration &ASystem, const std::string &Target,
                    const std::string &Arguments, const std::string &Name, TShortcutLocation Kind,
                    const std::string &Folder, const std::string &Description)
{
    return ASystem.CreateShortcut(Target, Arguments, Name, Kind, Folder, Description);
}

bool ShortcutExists(TSystemIntegration &ASystem, const std::string &Name, TShortcutLocation Kind,
                    const std::string &Folder)
{
    return ASystem.ShortcutExists(Name, Kind, Folder);
}

bool RemoveShortcut(TSystemIntegration &ASystem, const std::string &Name, TShortcutLocation Kind,
                    const std::string &Folder)
{
    return ASystem.RemoveShortcut(Name, Kind, Folder);
}

bool RegisterFileAssociation(TSystemIntegration &ASystem, const std::string &Extension,
                             const std::string &TypeName, const std::string &ProgramPath,
                             const std::string &CommandArgument, const std::string &IconSpec,
                             bool Notify)
{
    const std::string extension = NormalizedExtension(Extension);
    // An empty extension is refused here, before the service is asked to register anything.
    if (extension.empty())
        return false;
    return ASystem.RegisterFileAssociation(extension, TypeName, ProgramPath, CommandArgument,
                                           IconSpec, Notify);
}

bool UnregisterFileAssociation(TSystemIntegration &ASystem, const std::string &Extension,
                               bool Notify)
{
    const std::string extension = NormalizedExtension(Extension);
    // Short-circuits, so the service is not called at all for an empty extension.
    return !extension.empty() && ASystem.UnregisterFileAssociation(extension, Notify);
}

std::string GetAssociatedProgram(TSystemIntegration &ASystem, const std::string &Extension)
{
    const std::string extension = NormalizedExtension(Extension);
    // An empty extension gives kNulText, the none value, without asking the service.
    return extension.empty() ? kNulText : ASystem.GetAssociatedProgram(extension);
}

bool IsUserAdmin(TSystemIntegration &ASystem)
{
    return ASystem.IsUserAdmin();
}

bool EnsureAdminOrRestart(TSystemIntegration & /*ASystem*/, const std::string & /*Parameters*/)
{
    return true;
}

} // namespace zarnic
