#pragma once

#include <cstdint>
#include <string>

#include <QString>

namespace zarnic {

// AOpen: "", "page" (an options page with an action-list setting), "memo", "listitem", "newaction", "editor", "editor-new" or "editor-text".
int RunActionListGallery(const std::string &AFolder, int32_t ALanguage, const std::string &AOpen,
                         const QString &AGrab);

} // namespace zarnic
