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

} // namespace zarnic
