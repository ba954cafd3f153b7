/*
 * Reads modifier index 1 to 6 as bit index - 1 of Modifiers.
 */
#include "base/QRLRegExprA.h"

namespace zarnic {

bool TRegExprA::GetModifier(int index)
{
    if (index < 1 || index > 6) {
        Error(1013);
        return false;
    }
    return (Modifiers >> (index - 1)) & 1;
}

} // namespace zarnic
