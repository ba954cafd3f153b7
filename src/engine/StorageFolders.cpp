#include "engine/StorageFolders.h"

#include "base/QRLBasic.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace zarnic {

namespace {

std::string withSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

std::string environment(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

} // namespace

std::string programDataFolderFor(const std::string &ProgramDir, const std::string &XdgDataHome,
                                 const std::string &Home)
{
    const std::string programDir = withSlash(ProgramDir);
    std::error_code error;
    if (!programDir.empty() && ::access(programDir.c_str(), W_OK) == 0 &&
        std::filesystem::is_regular_file(programDir + "start.zns", error))
        return programDir;
    // The XDG rules ignore a data home that is not an absolute path.
    std::string dataHome = XdgDataHome;
    if (dataHome.empty() || dataHome.front() != '/')
        dataHome = Home.empty() ? std::string() : withSlash(Home) + ".local/share";
    if (dataHome.empty())
        return {};
    return withSlash(dataHome) + "Morvane/Zarnic/";
}

std::string programDataFolder(bool ForceFolder)
{
    const std::string folder =
        programDataFolderFor(GetProgramDir(), environment("XDG_DATA_HOME"), environment("HOME"));
    if (ForceFolder && !folder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
    }
    return folder;
}

} // namespace zarnic
