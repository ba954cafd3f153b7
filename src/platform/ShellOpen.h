#pragma once

#include <string>

namespace zarnic {

// Opening files, folders and web addresses with the desktop's default application.
class TShellOpen
{
public:
    virtual ~TShellOpen() = default;

    // False when no opener could be started or the opener reported that it failed.
    virtual bool OpenDocument(const std::string &Path) = 0;
    // The same for a web address.
    virtual bool OpenURL(const std::string &URL) = 0;
};

} // namespace zarnic
