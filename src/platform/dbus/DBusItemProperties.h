#pragma once

#include <cstdint>
#include <string>

namespace zarnic {

// Asks the file manager (org.freedesktop.FileManager1 on the session bus, or on the bus at
// BusAddress) to show its properties window for one local path. The file manager is never
// started for it; false when no file manager answers within the time-out or it reports an
// error.
bool DBusShowItemProperties(const std::string &Path, const std::string &BusAddress = {},
                            int32_t TimeoutMs = 2000);

} // namespace zarnic
