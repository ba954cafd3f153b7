/*
 * Converts digit strings between number bases with TBigNumber, which keeps one int32 per digit in
 * its own Base, lowest digit first. AddText reads text in another base by adding each nonzero
 * digit times FromBase to the power of its position, and Normalize carries oversized digits
 * upward; ConvertNumberBase parses into a number of the target base and prints it with ToText. The
 * 62 symbols give digits 0-9, A-Z and a-z.
 */
#include "base/QRLNumbers.h"

#include <algorithm>

namespace zarnic {

namespace {

constexpr std::string_view kDigitSymbols =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

int32_t power(int32_t base, int exponent)
{
    int32_t r = 1;
    for (int i = 0; i < exponent; ++i)
        r *= base;
    return r;
}

// Multiplies by FromBase^p in steps small enough that a digit (below 62) times the factor
// stays within 32 bits.
void multiplyByPower(TBigNumber &n, int32_t b, int p)
{
    if (p == 0)
        return;
    if (p <= 3) {
        n.MultiplyBy(power(b, p));
        return;
    }
    // Example: b = 16, p = 7 gives step 5, so one multiply by 16^5 = 1048576 and then one by 16^2.
    const int step = b > 16 ? 3 : (b > 10 ? (p == 4 ? 4 : 5) : (p <= 5 ? p : 6));
    for (int i = 0; i < p / step; ++i)
        n.MultiplyBy(power(b, step));
    if (p % step != 0)
        n.MultiplyBy(power(b, p % step));
}

} // namespace

int32_t BigDigitValue(char Symbol)
{
    const auto c = static_cast<unsigned char>(Symbol);
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 36;
    // Any other character, punctuation included, counts as digit 0 rather than an error.
    return 0;
}

std::string BigDigitChar(int32_t Value)
{
    if (Value < 0 || Value >= static_cast<int32_t>(kDigitSymbols.size()))
        return {};
    return std::string(1, kDigitSymbols[static_cast<size_t>(Value)]);
}

TBigNumber::TBigNumber(uint8_t Base) : Base(Base) {}

void TBigNumber::AddText(std::string_view Text, uint8_t FromBase)
{
    std::string text(Text);
    // Up to base 36 letters are case-insensitive, so "ff" reads as "FF"; above 36 lowercase
    // letters are separate digits.
    if (FromBase <= 36)
        for (char &c : text)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
    size_t first = 0;
    size_t last = text.size();
    // Bytes up to 32 (space and control characters) are trimmed at both ends; blank text adds
    // nothing.
    while (first < last && static_cast<unsigned char>(text[first]) <= 32)
        ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= 32)
        --last;
    if (first == last)
        return;
    const std::string_view symbols(text.data() + first, last - first);

    if (FromBase == Base) {
        TIntArray digits(symbols.size());
        for (size_t p = 0; p < symbols.size(); ++p)
            digits[p] = BigDigitValue(symbols[symbols.size() - 1 - p]);
        AddDigits(digits);
        return;
    }
    for (size_t p = 0; p < symbols.size(); ++p) {
        const int32_t v = BigDigitValue(symbols[symbols.size() - 1 - p]);
        // Zero digits contribute nothing, so they skip the power multiply.
        if (v == 0)
            continue;
        TBigNumber term(Base);
        term.AddInt(v);
        multiplyByPower(term, FromBase, static_cast<int>(p));
        AddDigits(term.Digits);
    }
}

void TBigNumber::AddInt(int32_t Value)
{
    if (Digits.empty())
        Digits.push_back(Value);
    else
        Digits[0] += Value;
    if (AutoNormalize)
        Normalize();
}

void TBigNumber::AddDigits(const TIntArray &Other)
{
    if (Digits.size() < Other.size())
        Digits.resize(Other.size(), 0);
    for (size_t i = 0; i < Other.size(); ++i)
        Digits[i] += Other[i];
    if (AutoNormalize)
        Normalize();
}

void TBigNumber::MultiplyBy(int32_t Factor)
{
    for (int32_t &d : Digits)
        d *= Factor;
    if (AutoNormalize)
        Normalize();
}

void TBigNumber::Normalize()
{
    if (Digits.empty() || *std::max_element(Digits.begin(), Digits.end()) == 0)
        return;
    // One carry pass from the lowest digit leaves every digit below Base; the carry is kept
    // wide so that no intermediate sum can overflow.
    int64_t carry = 0;
    for (size_t i = 0; i < Digits.size() || carry > 0; ++i) {
        if (i == Digits.size())
            Digits.push_back(0);
        // Example in base 10: digits {25, 3} give 5 with carry 2, then 5, i.e. 55; {12} grows to
        // {2, 1}.
        const int64_t d = Digits[i] + carry;
        Digits[i] = static_cast<int32_t>(d % Base);
        carry = d / Base;
    }
}

std::string TBigNumber::ToText() const
{
    if (Digits.empty())
        return "0";
    std::string out;
    out.reserve(Digits.size());
    // Every stored digit is written highest first, so zero high digits are printed too; a digit
    // outside 0..61 adds no character.
    for (auto it = Digits.rbegin(); it != Digits.rend(); ++it)
        out += BigDigitChar(*it);
    return out;
}

std::string ConvertNumberBase(std::string_view Text, uint8_t FromBase, uint8_t ToBase)
{
    // Example with AutoNormalize set: "FF" from 16 to 10 adds 15, then 15 times 16 = 240, giving
    // digits {5, 5, 2} and "255".
    TBigNumber n(ToBase);
    n.AddText(Text, FromBase);
    return n.ToText();
}

} // namespace zarnic
