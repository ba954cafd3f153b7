/*
 * Wraps toQString so that a UTF-8 text passes through ShownText before it becomes a QString.
 */
#pragma once

#include "base/ShownText.h"
#include "platform/QtText.h"

#include <string_view>

#include <QString>

namespace zarnic {

inline QString toShownQString(std::string_view text)
{
    return toQString(ShownText(text));
}

} // namespace zarnic
