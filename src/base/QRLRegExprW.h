#pragma once

#include "base/QRLBasic.h"
#include "base/QRLRegExprA.h"
#include "base/RegExprEngine.h"

#include <string>

namespace zarnic {

// The 16-bit build: one UTF-16 unit per character, positions and lengths in units.
class TRegExprW : public RegExprEngine<char16_t>
{
};

// Single-call helpers on UTF-8 texts. Each picks the 8-bit engine for pure ASCII input and the
// 16-bit engine otherwise; positions they report are 1-based byte positions.
bool NeedsWideRegex(const std::string &text);

std::string RegexReplace(const std::string &text, const std::string &pattern,
                         const std::string &replacement);
TStrArray RegexCollectGroups(const std::string &text, const std::string &pattern,
                             bool firstGroupOnly);
int32_t RegexFirstMatchPos(const std::string &text, const std::string &pattern);
bool RegexMatchesWholeText(const std::string &text, const std::string &pattern, bool caseSensitive);

std::string RegexReplaceA(const std::string &text, const std::string &pattern,
                          const std::string &replacement);
std::string RegexReplaceW(const std::string &text, const std::string &pattern,
                          const std::string &replacement);
TStrArray RegexCollectGroupsA(const std::string &text, const std::string &pattern,
                              bool firstGroupOnly);
TStrArray RegexCollectGroupsW(const std::string &text, const std::string &pattern,
                              bool firstGroupOnly);
int32_t RegexFirstMatchPosA(const std::string &text, const std::string &pattern);
int32_t RegexFirstMatchPosW(const std::string &text, const std::string &pattern);
bool RegexMatchesWholeTextA(const std::string &text, const std::string &pattern,
                            bool caseSensitive);
bool RegexMatchesWholeTextW(const std::string &text, const std::string &pattern,
                            bool caseSensitive);

} // namespace zarnic
