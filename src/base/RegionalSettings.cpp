#include "base/RegionalSettings.h"

#include <clocale>
#include <cstring>
#include <langinfo.h>

namespace zarnic {

namespace {

// The first character of a time format that is neither a conversion nor a letter, e.g. ":"
// in "%H:%M:%S" or "." in "%H.%M.%S".
std::string timeSeparatorOf(const char *format)
{
    if (!format)
        return ":";
    for (const char *p = format; *p; ++p) {
        if (*p == '%') {
            if (p[1] == '\0')
                break;
            ++p;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c != ' ' && !(c >= 'A' && c <= 'Z') && !(c >= 'a' && c <= 'z'))
            return std::string(1, *p);
    }
    return ":";
}

} // namespace

TRegionalSettings &RegionalSettings()
{
    static TRegionalSettings settings;
    return settings;
}

void LoadRegionalSettingsFromLocale()
{
    std::setlocale(LC_ALL, "");
    TRegionalSettings &s = RegionalSettings();
    const char *dec = nl_langinfo(RADIXCHAR);
    s.DecimalSeparator = (dec && *dec) ? dec : ".";
    const char *thou = nl_langinfo(THOUSEP);
    s.ThousandSeparator = thou ? thou : "";
    s.TimeSeparator = timeSeparatorOf(nl_langinfo(T_FMT));
    // Number parsing and printing elsewhere stays in the "C" locale; only the values above
    // carry the user's choice.
    std::setlocale(LC_NUMERIC, "C");
}

} // namespace zarnic
