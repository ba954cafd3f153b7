#pragma once

#include "base/RegionalSettings.h"

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

namespace zarnic::testing {

// The regional settings loaded from LC_ALL=<name> for the lifetime of the object, as the
// program loads them at start. The environment, the C library's locale and the settings are
// restored afterwards.
class ScopedLocale
{
public:
    explicit ScopedLocale(const char *AName)
        : m_settings(RegionalSettings()), m_oldLocale(std::setlocale(LC_ALL, nullptr))
    {
        if (const char *old = std::getenv("LC_ALL"))
            m_oldLcAll = old;
        ::setenv("LC_ALL", AName, 1);
        LoadRegionalSettingsFromLocale();
    }
    ~ScopedLocale()
    {
        if (m_oldLcAll)
            ::setenv("LC_ALL", m_oldLcAll->c_str(), 1);
        else
            ::unsetenv("LC_ALL");
        std::setlocale(LC_ALL, m_oldLocale.c_str());
        RegionalSettings() = m_settings;
    }
    ScopedLocale(const ScopedLocale &) = delete;
    ScopedLocale &operator=(const ScopedLocale &) = delete;

    // False where the locale is not generated on this machine (scripts/deps generates the
    // ones the tests use).
    static bool Available(const char *AName)
    {
        const std::string old = std::setlocale(LC_ALL, nullptr);
        const bool found = std::setlocale(LC_ALL, AName) != nullptr;
        std::setlocale(LC_ALL, old.c_str());
        return found;
    }

private:
    TRegionalSettings m_settings;
    std::string m_oldLocale;
    std::optional<std::string> m_oldLcAll;
};

} // namespace zarnic::testing
