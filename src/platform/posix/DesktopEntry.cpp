/*
 * Helpers for freedesktop desktop entry files: quoting and splitting Exec arguments, escaping
 * string values, and reading the [Desktop Entry] group into a key map. EscapeValue and
 * UnescapeValue round-trip any text, because every backslash is escaped. SplitExec turns an
 * argument made by QuoteExecArgument back into that one argument.
 */
#include "platform/posix/DesktopEntry.h"

#include <fstream>
#include <sstream>

namespace zarnic::xdg {

std::string QuoteExecArgument(const std::string &AArgument)
{
    // Any of these characters, or an empty argument, forces double quotes. For example, "my file"
    // is wrapped in quotes, while "a.txt" stays bare.
    static const std::string kReserved = " \t\n\"'\\><~|&;$*?#()`";
    std::string quoted;
    const bool needsQuotes =
        AArgument.empty() || AArgument.find_first_of(kReserved) != std::string::npos;
    if (needsQuotes)
        quoted += '"';
    for (const char c : AArgument) {
        // Inside quotes only these four characters get a backslash, and SplitExec removes exactly
        // that backslash.
        if (needsQuotes && (c == '"' || c == '`' || c == '$' || c == '\\'))
            quoted += '\\';
        quoted += c;
        // The percent sign is doubled whether quoted or bare, so "%f" inside a path becomes "%%f"
        // and is not read as a field code.
        if (c == '%')
            quoted += '%';
    }
    if (needsQuotes)
        quoted += '"';
    return quoted;
}

std::string EscapeValue(const std::string &AText)
{
    std::string escaped;
    for (const char c : AText) {
        switch (c) {
        case '\\': escaped += "\\\\"; break;
        case '\n': escaped += "\\n"; break;
        case '\t': escaped += "\\t"; break;
        case '\r': escaped += "\\r"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

std::string UnescapeValue(const std::string &AValue)
{
    std::string text;
    for (size_t i = 0; i < AValue.size(); ++i) {
        // A lone backslash at the end is kept as it is.
        if (AValue[i] != '\\' || i + 1 == AValue.size()) {
            text += AValue[i];
            continue;
        }
        switch (AValue[++i]) {
        case 's': text += ' '; break;
        case 'n': text += '\n'; break;
        case 't': text += '\t'; break;
        case 'r': text += '\r'; break;
        case '\\': text += '\\'; break;
        // An unknown escape keeps both characters, so \x stays \x.
        default:
            text += '\\';
            text += AValue[i];
        }
    }
    return text;
}

bool SplitExec(const std::string &AExec, TStrArray &AArguments)
{
    AArguments.clear();
    std::string current;
    bool inArgument = false;
    bool quoted = false;
    for (size_t i = 0; i < AExec.size(); ++i) {
        const char c = AExec[i];
        // Inside quotes, a backslash takes the next character literally and blanks do not split.
        if (quoted) {
            if (c == '"')
                quoted = false;
            else if (c == '\\' && i + 1 < AExec.size())
                current += AExec[++i];
            else
                current += c;
        } else if (c == ' ' || c == '\t') {
            if (inArgument)
                AArguments.push_back(current);
            current.clear();
            inArgument = false;
            continue;
        } else if (c == '"') {
            quoted = true;
        } else {
            current += c;
        }
        // "%%" collapses to one "%" whether quoted or not; a single "%", as in "%f", stays.
        if (c == '%' && i + 1 < AExec.size() && AExec[i + 1] == '%')
            ++i;
        // Also set for a quote character, so a pair of empty quotes yields one empty argument.
        inArgument = true;
    }
    if (quoted)
        return false;
    if (inArgument)
        AArguments.push_back(current);
    return true;
}

std::map<std::string, std::string> ReadDesktopEntryGroup(const std::string &AFileName)
{
    std::map<std::string, std::string> keys;
    // A missing file leaves the stream failed, so getline ends at once and the map stays empty.
    std::ifstream file(AFileName, std::ios::binary);
    std::string line;
    bool inGroup = false;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == '[') {
            // Any other group header ends the group, so the keys of, for example, [Desktop Action
            // x] are skipped.
            inGroup = line == "[Desktop Entry]";
            continue;
        }
        const size_t equals = line.find('=');
        if (!inGroup || equals == std::string::npos)
            continue;
        std::string key = TrimControlAndSpace(line.substr(0, equals));
        // Keys and values are trimmed, and only the first occurrence of a key counts.
        if (!keys.count(key))
            keys[key] = UnescapeValue(TrimControlAndSpace(line.substr(equals + 1)));
    }
    return keys;
}

} // namespace zarnic::xdg
