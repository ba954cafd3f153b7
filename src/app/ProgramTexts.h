#pragma once

#include <cstdint>

namespace zarnic {

inline constexpr int32_t kFirstProgramText = 975;
inline constexpr int32_t kLastProgramText = 1258;
// Program texts with a job of their own.
inline constexpr int32_t kPtxtHotKey = 975;
inline constexpr int32_t kPtxtHotKeys = 976;
inline constexpr int32_t kPtxtHotKeyGone = 1201;
inline constexpr int32_t kPtxtPrintersNotChecked = 1203;
inline constexpr int32_t kPtxtInfoAbout = 1204;
inline constexpr int32_t kPtxtInfoHowTo = 1205;
inline constexpr int32_t kPtxtInfoMore = 1206;
inline constexpr int32_t kPtxtFilesNotLoaded = 1213;

// The program's language hook: appends entries 975 to 1258 to GlobalTexts after the library's
// texts were filled, English first, then the language's own texts where it has them. The main
// window installs it as LanguageChangeCallback before the first language switch.
void AppendProgramTexts(int32_t ALanguage);

} // namespace zarnic
