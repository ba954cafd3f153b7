#pragma once

#include "base/RegionalSettings.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

namespace zarnic::testing {

// The regional settings loaded from LC_ALL=de_DE.UTF-8 for the lifetime of the object, as the
// program loads them at start. The environment, the C library's locale and the settings are
// restored afterwards.
class GermanLocale final
{
public:
    static constexpr const char *kName = "de_DE.UTF-8";

    GermanLocale() : m_settings(RegionalSettings()), m_oldLocale(std::setlocale(LC_ALL, nullptr))
    {
        if (const char *old = std::getenv("LC_ALL"))
            m_oldLcAll = old;
        ::setenv("LC_ALL", kName, 1);
        LoadRegionalSettingsFromLocale();
    }
    ~GermanLocale()
    {
        if (m_oldLcAll)
            ::setenv("LC_ALL", m_oldLcAll->c_str(), 1);
        else
            ::unsetenv("LC_ALL");
        std::setlocale(LC_ALL, m_oldLocale.c_str());
        RegionalSettings() = m_settings;
    }
    GermanLocale(const GermanLocale &) = delete;
    GermanLocale &operator=(const GermanLocale &) = delete;

    // False where the locale is not generated on this machine (scripts/deps generates it).
    static bool Available()
    {
        const std::string old = std::setlocale(LC_ALL, nullptr);
        const bool found = std::setlocale(LC_ALL, kName) != nullptr;
        std::setlocale(LC_ALL, old.c_str());
        return found;
    }

private:
    TRegionalSettings m_settings;
    std::string m_oldLocale;
    std::optional<std::string> m_oldLcAll;
};

} // namespace zarnic::testing

#define SKIP_WITHOUT_GERMAN_LOCALE()                                                               \
    do {                                                                                           \
        if (!::zarnic::testing::GermanLocale::Available())                                         \
            GTEST_SKIP() << ::zarnic::testing::GermanLocale::kName                                 \
                         << " is not generated here; scripts/deps generates it";                   \
    } while (0)
