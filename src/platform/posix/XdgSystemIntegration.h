#pragma once

#include "platform/SystemIntegration.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zarnic {

// The desktop's own mechanisms in the user's folders: session start entries in
// "$XDG_CONFIG_HOME/autostart", file types as a shared-mime-info package, a desktop entry and
// the default in "mimeapps.list", shortcuts as desktop entries (the desktop folder, the
// applications folder for Send To). The folders are read from the environment at every call.
class TXdgSystemIntegration final : public TSystemIntegration
{
public:
    // AIcons: PNG bytes per pixel size, installed as AIconName in the user's "hicolor" theme
    // with every entry that names the icon.
    TXdgSystemIntegration(std::string AIconName,
                          std::vector<std::pair<int32_t, std::string>> AIcons);

    bool SetAutostartEntry(const std::string &AName, const std::string &AProgramPath,
                           const std::string &AParameters, bool AAllUsers, bool ADelete) override;
    bool ReadAutostartEntry(const std::string &AName, const std::string &AProgramPath,
                            bool AAllUsers, std::string &AParameters) override;
    std::string AutostartEntryPath(const std::string &AName, bool AAllUsers) override;
    std::string ShortcutPath(const std::string &AName, TShortcutLocation AKind,
                             const std::string &AFolder) override;
    bool CreateShortcut(const std::string &ATarget, const std::string &AArguments,
                        const std::string &AName, TShortcutLocation AKind,
                        const std::string &AFolder, const std::string &ADescription) override;
    bool ShortcutExists(const std::string &AName, TShortcutLocation AKind,
                        const std::string &AFolder) override;
    bool RemoveShortcut(const std::string &AName, TShortcutLocation AKind,
                        const std::string &AFolder) override;
    bool RegisterFileAssociation(const std::string &AExtension, const std::string &ATypeName,
                                 const std::string &AProgramPath,
                                 const std::string &ACommandArgument,
                                 const std::string &AIconSpec, bool ANotify) override;
    bool UnregisterFileAssociation(const std::string &AExtension, bool ANotify) override;
    std::string GetAssociatedProgram(const std::string &AExtension) override;
    bool IsUserAdmin() override;

private:
    std::string iconLine(const std::string &AIconSpec);
    void installIcons();
    void removeIconsWhenUnused();

    std::string m_iconName;
    std::vector<std::pair<int32_t, std::string>> m_icons;
};

} // namespace zarnic
