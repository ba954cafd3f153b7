#pragma once

#include "base/QRLBasic.h"

#include <map>
#include <string>

namespace zarnic::xdg {

// One argument of an "Exec" line: quoted when it holds a character the desktop-entry rules
// reserve, "%" doubled, so that no path can add arguments or field codes.
std::string QuoteExecArgument(const std::string &AArgument);
// The escapes of a string value in a desktop entry ("\\", "\n", "\t", "\r").
std::string EscapeValue(const std::string &AText);
std::string UnescapeValue(const std::string &AValue);
// Splits an (unescaped) "Exec" value into its arguments, undoing quotes and "%%"; field codes
// such as "%f" stay. False for an unclosed quote.
bool SplitExec(const std::string &AExec, TStrArray &AArguments);

// The keys of group "[Desktop Entry]" of a desktop entry file, values unescaped. Localised keys
// ("Name[de]") are kept under their full key. Empty when the file cannot be read.
std::map<std::string, std::string> ReadDesktopEntryGroup(const std::string &AFileName);

} // namespace zarnic::xdg
