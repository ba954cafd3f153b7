#pragma once

#include "lang/SprConsts.h"

#include <cstdint>

class QWidget;

namespace zarnic {

// Mirrors the container with all its nested children when its mirrored (right-to-left) state
// differs from the direction of the language; true when it mirrored, false when nothing was to
// do (also for a null container).
bool ApplyBiDiModeForLanguage(QWidget *AControl, int32_t ALanguage);

// Gives a control that shows text ATextNumber of the current language the paragraph direction
// in which its words read correctly: left to right for texts stored in visual order, else the
// direction it inherits. Call it after mirroring and whenever the control gets a new text.
void ApplyTextDirectionForEntry(QWidget *AControl, int32_t ATextNumber);

} // namespace zarnic
