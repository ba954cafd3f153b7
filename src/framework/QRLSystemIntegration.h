#pragma once

#include "platform/SystemIntegration.h"

#include <string>

namespace zarnic {

// The program's ties to the desktop, on the service the program hands in. Extensions are
// given with or without their dot, in any case; names must be usable as file names.

// True when the entry now holds the quoted program and AParameters, or is gone after a delete.
bool SetAutostartRunValue(TSystemIntegration &ASystem, const std::string &Name,
                          const std::string &ProgramPath, const std::string &Parameters,
                          bool AllUsers, bool Delete);
// True when the entry exists and starts ProgramPath; Parameters are its arguments.
bool ReadAutostartRunValue(TSystemIntegration &ASystem, const std::string &Name,
                           const std::string &ProgramPath, bool AllUsers, std::string &Parameters);
// Empty when the desktop has no folder of that kind.
std::string GetShortcutFolderPath(TSystemIntegration &ASystem, const std::string &Name,
                                  TShortcutLocation Kind, const std::string &Folder);
bool CreateShortcut(TSystemIntegration &ASystem, const std::string &Target,
                    const std::string &Arguments, const std::string &Name, TShortcutLocation Kind,
                    const std::string &Folder, const std::string &Description);
bool ShortcutExists(TSystemIntegration &ASystem, const std::string &Name, TShortcutLocation Kind,
                    const std::string &Folder);
// True when no such shortcut is left.
bool RemoveShortcut(TSystemIntegration &ASystem, const std::string &Name, TShortcutLocation Kind,
                    const std::string &Folder);
bool RegisterFileAssociation(TSystemIntegration &ASystem, const std::string &Extension,
                             const std::string &TypeName, const std::string &ProgramPath,
                             const std::string &CommandArgument, const std::string &IconSpec,
                             bool Notify);
bool UnregisterFileAssociation(TSystemIntegration &ASystem, const std::string &Extension,
                               bool Notify);
// The program that opens the extension's files, or the none value (kNulText).
std::string GetAssociatedProgram(TSystemIntegration &ASystem, const std::string &Extension);
bool IsUserAdmin(TSystemIntegration &ASystem);
// Everything here works in the user's own folders, so nothing needs more rights and the
// program never restarts itself as another user: the caller may always go on.
bool EnsureAdminOrRestart(TSystemIntegration &ASystem, const std::string &Parameters);

// The extension in lower case with its dot; empty when there is none.
std::string NormalizedExtension(const std::string &Extension);

} // namespace zarnic
