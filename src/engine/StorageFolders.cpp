/*
 * Picks the folder for the program's own data files and removes the temporary files an interrupted
 * save left behind. programDataFolderFor decides from the folders it is given: the program folder
 * when IsPortableFolder accepts it with the start settings file, otherwise the XDG data home with
 * kMakerFolderName and "Zarnic" appended. programDataFolder feeds it the environment and can
 * create the folder. RemoveUnfinishedSaves walks one folder, skips links and anything that is not
 * a regular file, and deletes names that savedNameOf recognises and whose saved name matches one
 * of the extensions.
 */
#include "engine/StorageFolders.h"

#include "base/ProgramFolders.h"
#include "base/QRLBasic.h"
#include "base/SmallHelpers.h"

#include <algorithm>
#include <cctype>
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
    // With no data home there is no folder to name, so the result is empty and programDataFolder
    // creates nothing.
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
        // A failure to create the folder is absorbed by the error code, and the path is returned
        // anyway.
        std::filesystem::create_directories(folder, error);
    }
    return folder;
}

namespace {

// The name a save's temporary file stands for, empty when Name is none.
std::string savedNameOf(const std::string &Name)
{
    constexpr size_t kHexDigits = 12, kNameCut = 64;
    const std::string tail = ".tmp";
    // The shortest accepted name is 1+1+1+12+4 = 19 bytes. For example, ".a.0123456789ab.tmp"
    // gives hexAt 3, with the separating dot at index 2 and the saved name "a".
    if (Name.size() < 1 + 1 + 1 + kHexDigits + tail.size() || Name[0] != '.' ||
        Name.compare(Name.size() - tail.size(), tail.size(), tail) != 0)
        return {};
    const size_t hexAt = Name.size() - tail.size() - kHexDigits;
    if (Name[hexAt - 1] != '.')
        return {};
    for (size_t i = hexAt; i < hexAt + kHexDigits; ++i)
        if (!std::isdigit(static_cast<unsigned char>(Name[i])) && (Name[i] < 'a' || Name[i] > 'f'))
            return {};
    const std::string saved = Name.substr(1, hexAt - 2);
    // A saved name longer than kNameCut cannot have come from the 64-byte cut, so it is refused.
    return saved.size() <= kNameCut ? saved : std::string();
}

} // namespace

int32_t RemoveUnfinishedSaves(const std::string &Folder, const TStrArray &Extensions)
{
    namespace fs = std::filesystem;
    int32_t removed = 0;
    std::error_code error;
    for (fs::directory_iterator it(Folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError) || it->is_symlink(typeError))
            continue;
        const std::string saved = savedNameOf(it->path().filename().string());
        if (saved.empty())
            continue;
        // A name cut short may have lost its extension.
        const bool ours = Extensions.empty() || saved.size() == 64 ||
                          std::any_of(Extensions.begin(), Extensions.end(),
                                      [&](const std::string &E) { return HasFileExt(saved, E); });
        if (ours && fs::remove(it->path(), typeError))
            ++removed;
    }
    return removed;
}

} // namespace zarnic
