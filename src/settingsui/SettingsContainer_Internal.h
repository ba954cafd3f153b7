#pragma once
// The per-kind handler tables shared by the option page's sources.

#include "settingsui/SettingsContainer.h"

#include <cstddef>
#include <cstdint>

namespace zarnic {

// A handler for each kind of setting that has one.
template <typename THandler>
struct TKindRow
{
    TSettingsContainerSettingType Kind;
    THandler Handler;
};

template <typename THandler, size_t N>
THandler handlerOf(const TKindRow<THandler> (&ATable)[N], int32_t AKind)
{
    for (const TKindRow<THandler> &row : ATable)
        if (row.Kind == AKind)
            return row.Handler;
    return nullptr;
}

} // namespace zarnic
