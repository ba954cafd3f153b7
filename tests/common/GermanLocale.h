/*
 * Sets the German regional settings for a test and gives a skip macro for hosts where that locale
 * is not generated.
 */
#pragma once

#include "ScopedLocale.h"

#include <gtest/gtest.h>

namespace zarnic::testing {

// The regional settings of de_DE.UTF-8 for the lifetime of the object.
class GermanLocale final : public ScopedLocale
{
public:
    static constexpr const char *kName = "de_DE.UTF-8";

    GermanLocale() : ScopedLocale(kName) {}

    static bool Available() { return ScopedLocale::Available(kName); }
};

} // namespace zarnic::testing

// Placed at the top of a test body, GTEST_SKIP returns from the test and names the locale; the
// do-while makes the macro one statement after an if.
#define SKIP_WITHOUT_GERMAN_LOCALE()                                                               \
    do {                                                                                           \
        if (!::zarnic::testing::GermanLocale::Available())                                         \
            GTEST_SKIP() << ::zarnic::testing::GermanLocale::kName                                 \
                         << " is not generated here; scripts/deps generates it";                   \
    } while (0)
