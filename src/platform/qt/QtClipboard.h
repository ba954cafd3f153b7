#pragma once

#include "platform/Clipboard.h"

namespace zarnic {

// The Qt clipboard. File lists go out as text/uri-list, x-special/gnome-copied-files,
// application/x-kde-cutselection and the paths as plain text, so that GNOME, KDE and other
// file managers paste them as a copy or a move.
class TQtClipboard final : public TClipboard
{
public:
    void SetText(const std::string &Text) override;
    std::string Text() const override;
    void CopyFilesToClipboard(const TStrArray &Files, int32_t Effect) override;
    bool isAvailable() const override;
};

} // namespace zarnic
