/*
 * Keeps chooser sizes read from the settings within set bounds and splits the other-folders text
 * into a folder list. The header's ApplySettings and StorageLocations call these.
 */
#include "app/ProgramSettings.h"

#include "base/QRLBasic.h"
#include <algorithm>

namespace zarnic::ProgramSettings {

namespace {

int32_t bounded(int32_t value, int32_t fallback, int32_t low, int32_t high)
{
    // Zero and below give the fallback, and any other value is clamped. With 320, 100 and 4000, a
    // 0 gives 320, 50 gives 100 and 5000 gives 4000.
    return value <= 0 ? fallback : std::clamp(value, low, high);
}

} // namespace

int32_t SaneWindowWidth(int32_t Value)
{
    return bounded(Value, 320, 100, 4000);
}

int32_t SaneWindowHeight(int32_t Value)
{
    return bounded(Value, 460, 100, 4000);
}

int32_t SaneItemHeight(int32_t Value)
{
    return bounded(Value, 30, 10, 300);
}

void AppendOtherFolders(const std::string &Text, TStrArray &Folders)
{
    const std::string other = TrimControlAndSpace(Text);
    if (other.empty())
        return;
    if (other.find('|') == std::string::npos) {
        Folders.push_back(other);
        return;
    }
    TStrArray parts;
    Explode(parts, "|", other);
    for (const std::string &part : parts)
        if (!TrimControlAndSpace(part).empty())
            Folders.push_back(TrimControlAndSpace(part));
}

} // namespace zarnic::ProgramSettings
