#pragma once

#include "platform/Clipboard.h"

#include <string>

namespace zarnic {

// Keeps what the code under test puts on the clipboard.
class RecordingClipboard final : public TClipboard
{
public:
    void SetText(const std::string &AText) override { text = AText; }
    std::string Text() const override { return text; }
    void CopyFilesToClipboard(const TStrArray &AFiles, int32_t AEffect) override
    {
        files = AFiles;
        effect = AEffect;
    }
    bool isAvailable() const override { return true; }

    std::string text;
    TStrArray files;
    int32_t effect = -1;
};

} // namespace zarnic
