/*
 * Finds the user's home and XDG config and data folders from the environment, and tells whether a
 * program folder is used portably.
 */
#include "base/ProgramFolders.h"

#include "base/SmallHelpers.h"

#include <cstdlib>

#include <pwd.h>
#include <unistd.h>

namespace zarnic {

namespace {

std::string environment(const char *AName)
{
    const char *value = std::getenv(AName);
    // An unset variable and an empty one both give "", which the callers treat as not set.
    return value ? value : "";
}

} // namespace

std::string UserHomeFolder()
{
    if (std::string home = environment("HOME"); !home.empty())
        return home;
    if (const passwd *entry = getpwuid(getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return {};
}

std::string XdgBaseFolderFor(const std::string &Value, const std::string &Home,
                             std::string_view FallbackUnderHome)
{
    if (!Value.empty() && Value.front() == '/')
        return Value;
    if (Home.empty())
        return {};
    // Example: Value "cfg" is relative, so with Home "/home/u" and ".config" the result is Home
    // with a trailing slash plus ".config".
    return WithTrailingSlash(Home) + std::string(FallbackUnderHome);
}

std::string UserConfigHome()
{
    return XdgBaseFolderFor(environment("XDG_CONFIG_HOME"), UserHomeFolder(), ".config");
}

std::string UserDataHome()
{
    return XdgBaseFolderFor(environment("XDG_DATA_HOME"), UserHomeFolder(), ".local/share");
}

bool IsPortableFolder(const std::string &ProgramDir, const std::string &FileName)
{
    // The checks stop at the first false one, so the file test is skipped for an empty or
    // unwritable folder.
    return !ProgramDir.empty() && !FileName.empty() && ::access(ProgramDir.c_str(), W_OK) == 0 &&
           IsRegularFilePath(WithTrailingSlash(ProgramDir) + FileName);
}

} // namespace zarnic
