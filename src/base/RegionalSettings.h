#pragma once

#include <string>

namespace zarnic {

// The user's regional settings as the number and date functions read them. Filled once at
// start from the C library's locale; tests set the fields they need explicitly.
struct TRegionalSettings
{
    std::string DecimalSeparator = ".";
    std::string ThousandSeparator = ",";
    std::string TimeSeparator = ":";
};

// The process-wide settings. Read them freely; write them only at start-up or in tests.
TRegionalSettings &RegionalSettings();

// Fills RegionalSettings() from the environment's locale (setlocale + nl_langinfo). A time
// separator that cannot be found is ":".
void LoadRegionalSettingsFromLocale();

} // namespace zarnic
