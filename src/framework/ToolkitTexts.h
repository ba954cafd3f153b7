#pragma once

#include <cstdint>

namespace zarnic {

// The toolkit's own words (the file picker, the context menu of a text field, standard buttons)
// in a language of the program: Qt's catalogue for it takes the place of the one before. A
// language Qt has no catalogue for leaves them English, and gives false.
bool LoadToolkitTexts(int32_t ALanguage);

} // namespace zarnic
