#pragma once

#include "base/QRLBasic.h"

#include <cstdint>
#include <string>

namespace zarnic {

// The system clipboard: texts and file lists that file managers paste as a copy or a move.
class TClipboard
{
public:
    virtual ~TClipboard() = default;

    // Replaces the clipboard's content with the text.
    virtual void SetText(const std::string &Text) = 0;
    // The text now on the clipboard; "" when it holds none.
    virtual std::string Text() const = 0;
    // Replaces the clipboard's content with the file list. Effect: 0 no drop effect, 1 copy,
    // 2 move (cut), 3 link. Nothing is reported when the clipboard cannot be taken.
    virtual void CopyFilesToClipboard(const TStrArray &Files, int32_t Effect) = 0;
    // False when the clipboard is this process's own (no desktop): no other program sees it.
    virtual bool isAvailable() const = 0;
};

} // namespace zarnic
