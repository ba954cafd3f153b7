#include "engine/StorageFolders.h"

#include "base/ProgramFolders.h"
#include "base/QRLBasic.h"
#include "base/SmallHelpers.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace zarnic {

std::string programDataFolderFor(const std::string &ProgramDir, const std::string &XdgDataHome,
                                 const std::string &Home)
{
    if (IsPortableFolder(ProgramDir, kStartSettingsFileName))
        return WithTrailingSlash(ProgramDir);
    const std::string dataHome = XdgBaseFolderFor(XdgDataHome, Home, ".local/share");
    if (dataHome.empty())
        return {};
    return WithTrailingSlash(dataHome) + kMakerFolderName + "/Zarnic/";
}

std::string programDataFolder(bool ForceFolder)
{
    const char *dataHome = std::getenv("XDG_DATA_HOME");
    const std::string folder =
        programDataFolderFor(GetProgramDir(), dataHome ? dataHome : "", UserHomeFolder());
    if (ForceFolder && !folder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
    }
    return folder;
}

} // namespace zarnic
