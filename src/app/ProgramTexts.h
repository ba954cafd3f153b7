#pragma once

#include <cstdint>

namespace zarnic {

inline constexpr int32_t kFirstProgramText = 975;
inline constexpr int32_t kLastProgramText = 1207;

// The program's language hook: appends entries 975 to 1207 to GlobalTexts after the library's
// texts were filled, English first, then the language's own texts where it has them. The main
// window installs it as LanguageChangeCallback before the first language switch.
void AppendProgramTexts(int32_t ALanguage);

} // namespace zarnic
