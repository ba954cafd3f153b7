#pragma once

#include "platform/FileManagerFolders.h"

#include <functional>
#include <string>

namespace zarnic {

// Reads the property "OpenWindowsWithLocations" (a{sas}) of org.freedesktop.FileManager1 on
// the session bus. The file manager is never started for it; a missing service, an error, a
// wrong type or no answer within the time-out all give no windows.
class TDBusFileManagerFolders final : public TFileManagerFolders
{
public:
    // BusAddress empty: the session bus. ForegroundWindow gives the focused window's id
    // (empty function: none).
    explicit TDBusFileManagerFolders(std::string BusAddress = {}, int32_t TimeoutMs = 500,
                                     std::function<std::string()> ForegroundWindow = {});
    ~TDBusFileManagerFolders() override;

    TFileManagerWindowArr OpenWindows() override;
    std::string ForegroundWindowID() override;

private:
    std::string m_busAddress;
    std::string m_connectionName;
    int32_t m_timeoutMs;
    std::function<std::string()> m_foregroundWindow;
};

} // namespace zarnic
