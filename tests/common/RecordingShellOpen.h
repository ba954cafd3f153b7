#pragma once

#include "platform/ShellOpen.h"

#include <string>

namespace zarnic::testing {

// Keeps what was to be opened as "doc <path>;" and "<address>;"; opens nothing.
class RecordingShellOpen final : public TShellOpen
{
public:
    bool OpenDocument(const std::string &Path) override
    {
        trace += "doc " + Path + ";";
        return true;
    }
    bool OpenURL(const std::string &URL) override
    {
        trace += URL + ";";
        return true;
    }

    std::string trace;
};

} // namespace zarnic::testing
