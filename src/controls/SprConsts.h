#pragma once

#include "lang/SprConsts.h"

#include <cstdint>

class QWidget;

namespace zarnic {

// Mirrors the container with all its nested children when its mirrored (right-to-left) state
// differs from the direction of the language; true when it mirrored, false when nothing was to
// do (also for a null container).
bool ApplyBiDiModeForLanguage(QWidget *AControl, int32_t ALanguage);

} // namespace zarnic
