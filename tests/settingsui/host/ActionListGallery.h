#pragma once

#include <cstdint>
#include <string>

#include <QString>

namespace zarnic {

class TClipboard;

// The clipboard of the gallery process: the pages copy to it and paste from it.
TClipboard &GalleryClipboard();

// AOpen: "", "page" (an options page with an action-list setting), "memo", "listitem", "newaction", "editor", "editor-new" or "editor-text".
// ARelabel >= 0: the shown page switches to that language before the picture is taken.
int RunActionListGallery(const std::string &AFolder, int32_t ALanguage, const std::string &AOpen,
                         const QString &AGrab, int32_t ARelabel = -1);

} // namespace zarnic
