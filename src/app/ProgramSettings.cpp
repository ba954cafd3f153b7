#include "app/ProgramSettings.h"

#include <algorithm>

namespace zarnic::ProgramSettings {

namespace {

std::string trimmed(const std::string &text)
{
    size_t begin = 0, end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 0x20)
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 0x20)
        --end;
    return text.substr(begin, end - begin);
}

int32_t bounded(int32_t value, int32_t fallback, int32_t low, int32_t high)
{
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
    const std::string other = trimmed(Text);
    if (other.empty())
        return;
    if (other.find('|') == std::string::npos) {
        Folders.push_back(other);
        return;
    }
    TStrArray parts;
    Explode(parts, "|", other);
    for (const std::string &part : parts)
        if (!trimmed(part).empty())
            Folders.push_back(trimmed(part));
}

} // namespace zarnic::ProgramSettings
