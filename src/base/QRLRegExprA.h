#pragma once

#include "base/RegExprEngine.h"

namespace zarnic {

// The 8-bit build: one byte per character, positions and lengths in bytes.
class TRegExprA : public RegExprEngine<char>
{
public:
    // Whether modifier 1 to 6 is set in Modifiers; other indexes record error 1013 and give false.
    bool GetModifier(int index);
};

} // namespace zarnic
