#include "base/SmallHelpers.h"

#include <sys/stat.h>

namespace zarnic {

bool IsRegularFilePath(const std::string &Path)
{
    struct stat st
    {
    };
    return !Path.empty() && ::stat(Path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string WithTrailingSlash(std::string_view Folder)
{
    std::string result(Folder);
    if (result.empty() || result.back() != '/')
        result += '/';
    return result;
}

std::string WithoutTrailingSlash(std::string_view Path)
{
    while (Path.size() > 1 && Path.back() == '/')
        Path.remove_suffix(1);
    return std::string(Path);
}

} // namespace zarnic
