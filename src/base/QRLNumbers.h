#pragma once

#include "base/QRLBasic.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zarnic {

// A non-negative whole number of any length held as digits in one base (2 to 62), lowest digit
// first. Digit symbols: "0"-"9" are 0-9, "A"-"Z" 10-35, "a"-"z" 36-61.
class TBigNumber final
{
public:
    explicit TBigNumber(uint8_t Base);

    // Adds the number written in Text in FromBase. Bytes outside the alphabet count as digit 0
    // and symbols not below FromBase keep their value: nothing is reported.
    void AddText(std::string_view Text, uint8_t FromBase);
    void AddInt(int32_t Value);
    void AddDigits(const TIntArray &Other);
    void MultiplyBy(int32_t Factor);
    void Normalize();
    // "0" for a number without digits; high zero digits are written.
    std::string ToText() const;
    TIntArray GetDigits() const { return Digits; }

    TIntArray Digits;
    uint8_t Base;
    bool AutoNormalize = true;
};

// Text read in FromBase, written in ToBase (both 2 to 62).
std::string ConvertNumberBase(std::string_view Text, uint8_t FromBase, uint8_t ToBase);
// Value of a digit symbol; 0 for any byte outside the alphabet.
int32_t BigDigitValue(char Symbol);
// The symbol of a value 0 to 61; the empty text for any other value.
std::string BigDigitChar(int32_t Value);

} // namespace zarnic
