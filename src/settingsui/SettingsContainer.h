#pragma once

#include <cstdint>
#include <string>

namespace zarnic {

// Captions for people of the identifiers the value choosers offer; texts of the current
// language where a global text exists. Identifiers outside the tables give a fallback, never
// an error.
std::string CodePageDisplayName(int32_t CodePage, bool LongForm);
std::string LineBreakDisplayName(int32_t LineBreak, bool LongForm);
// Empty for an unknown id: the chooser then keeps its own caption.
std::string CSVSeparatorDisplayName(int32_t Separator);
// A qualifier and a noun in the word order of a language ("CSV" and "Datei" give "CSV-Datei").
std::string CombineWordsByLanguage(const std::string &Noun, const std::string &Qualifier,
                                   int32_t Language);

// Hands the functions above to the layers below that name file types and code pages.
void InstallDisplayNameFunctions();

} // namespace zarnic
