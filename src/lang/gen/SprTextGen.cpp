// Build-time generator: turns the text data files into constant tables and named text numbers.
//
// Usage: SprTextGen <output folder> <names file> <invariant texts file> <language file>...
//                   [--program <program language file>...]
// A language file is named after its language code ("EN.txt", "DE.txt", ...); "EN" must be
// among them. The files after "--program" hold the program's own entries, appended behind the
// library's; when there are any, "EN" must be among them too. Writes SprTextIds.h,
// SprTextTables.h and SprTextTables.cpp into the output folder.
// Any fault in the data stops the build with the file and line.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct NumberRange
{
    long First;
    long Last;
};

// The library's part of the table; the program appends its own entries behind it.
constexpr NumberRange kLibraryRange{1, 974};
constexpr NumberRange kProgramRange{975, 1258};

// A data file for any other name would never be read.
const std::set<std::string> kLanguageCodes = {"EN", "DE", "DA", "PTBR", "ES", "ZHSIMP",
                                              "FR", "RU", "NL", "IT",   "JA", "SR",
                                              "PL", "AR", "KO", "BG",   "HU"};

struct DataError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

struct Line
{
    int LineNo = 0;
    long Number = 0;
    std::string Value;
};

std::string where(const std::string &file, int lineNo)
{
    return file + ":" + std::to_string(lineNo) + ": ";
}

bool isValidUtf8(const std::string &s)
{
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size() || (len == 2 && c < 0xC2))
            return false;
        uint32_t cp = len == 1 ? c : c & (0x7F >> len);
        for (size_t k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

std::string unescape(const std::string &raw, const std::string &file, int lineNo)
{
    std::string out;
    for (size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '\t' || c == '\r')
            throw DataError(where(file, lineNo) + "raw tab or CR in a text; write \\t or \\r");
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i == raw.size())
            throw DataError(where(file, lineNo) + "backslash at the end of the line");
        switch (raw[i]) {
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case 'n':
            out += '\n';
            break;
        case 's':
            out += ' ';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            throw DataError(where(file, lineNo) + "unknown escape \\" + std::string(1, raw[i]));
        }
    }
    return out;
}

// Reads "number<TAB>value" lines; blank lines and lines starting with '#' are skipped.
std::vector<Line> readLines(const std::string &file, bool escaped,
                            NumberRange range = kLibraryRange)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw DataError(file + ": cannot be read");
    std::vector<Line> lines;
    std::set<long> seen;
    std::string text;
    int lineNo = 0;
    while (std::getline(in, text)) {
        ++lineNo;
        if (text.empty() || text[0] == '#')
            continue;
        if (!isValidUtf8(text))
            throw DataError(where(file, lineNo) + "not UTF-8");
        const size_t tab = text.find('\t');
        const std::string digits = text.substr(0, tab);
        if (tab == std::string::npos || digits.empty() || digits.size() > 4 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            throw DataError(where(file, lineNo) + "expected a text number and a tab");
        Line line;
        line.LineNo = lineNo;
        line.Number = std::stol(digits);
        if (line.Number < range.First || line.Number > range.Last)
            throw DataError(where(file, lineNo) + "text number out of range");
        if (!seen.insert(line.Number).second)
            throw DataError(where(file, lineNo) + "text number given twice");
        const std::string raw = text.substr(tab + 1);
        line.Value = escaped ? unescape(raw, file, lineNo) : raw;
        if (line.Value.empty())
            throw DataError(where(file, lineNo) + "empty text");
        if (escaped && (line.Value.front() == ' ' || line.Value.back() == ' ') &&
            (raw.front() == ' ' || raw.back() == ' '))
            throw DataError(where(file, lineNo) + "blank at an end of a text; write \\s");
        lines.push_back(std::move(line));
    }
    return lines;
}

// Placeholders ("<X>", "<EXT>", ...) and paragraph marks that a translation must keep.
std::multiset<std::string> placeholders(const std::string &s)
{
    std::multiset<std::string> found;
    size_t pos = 0;
    while ((pos = s.find('<', pos)) != std::string::npos) {
        const size_t end = s.find('>', pos);
        if (end == std::string::npos)
            break;
        const std::string tag = s.substr(pos, end - pos + 1);
        const bool upperName = tag.size() > 2 && tag[1] >= 'A' && tag[1] <= 'Z' &&
                               std::all_of(tag.begin() + 1, tag.end() - 1, [](char c) {
                                   return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
                               });
        if (upperName || tag == "<p2>")
            found.insert(tag);
        pos += 1;
    }
    return found;
}

bool isIdentifier(const std::string &s)
{
    if (s.empty() || !((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z')))
        return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
}

std::string cLiteral(const std::string &s)
{
    std::string out = "\"";
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

void writeIfChanged(const std::filesystem::path &path, const std::string &content)
{
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream old;
        old << in.rdbuf();
        if (in && old.str() == content)
            return;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out.flush())
        throw DataError(path.string() + ": cannot be written");
}

struct Language
{
    std::string Code;
    std::string File;
    std::vector<Line> Lines;
};

void checkTranslation(const Language &lang, const std::map<long, std::string> &english,
                      const std::set<long> &invariant)
{
    for (const Line &line : lang.Lines) {
        const auto en = english.find(line.Number);
        if (en == english.end() || invariant.count(line.Number))
            throw DataError(where(lang.File, line.LineNo) + "entry has no English text");
        if (placeholders(en->second) != placeholders(line.Value))
            throw DataError(where(lang.File, line.LineNo) +
                            "placeholders differ from the English text");
    }
}

std::string idsHeader(const std::vector<Line> &names)
{
    std::string h = "// Generated from TextNames.txt; do not edit.\n#pragma once\n\n"
                    "#include <cstdint>\n\nnamespace zarnic {\n\n";
    for (const Line &n : names)
        h += "inline constexpr int32_t kTxt" + n.Value + " = " + std::to_string(n.Number) + ";\n";
    return h + "\n} // namespace zarnic\n";
}

std::string tablesHeader()
{
    return "// Generated; do not edit.\n#pragma once\n\n#include <cstdint>\n#include <span>\n"
           "#include <string_view>\n\nnamespace zarnic::SprTextTables {\n\n"
           "struct TTextEntry\n{\n    int32_t Number;\n    std::string_view Text;\n};\n\n"
           "// The texts that are the same in every language.\n"
           "std::span<const TTextEntry> InvariantTexts();\n\n"
           "// The texts of a language by its code (\"EN\", \"DE\", ...); empty for a language\n"
           "// without texts of its own.\n"
           "std::span<const TTextEntry> TextsOfLanguage(std::string_view code);\n\n"
           "// The program's own texts of a language, entries 975 and above; empty likewise.\n"
           "std::span<const TTextEntry> ProgramTextsOfLanguage(std::string_view code);\n\n"
           "} // namespace zarnic::SprTextTables\n";
}

std::string tableArray(const std::string &name, const std::vector<Line> &lines)
{
    std::string s = "constexpr TTextEntry " + name + "[] = {\n";
    for (const Line &l : lines)
        s += "    {" + std::to_string(l.Number) + ", std::string_view(" + cLiteral(l.Value) + ", " +
             std::to_string(l.Value.size()) + ")},\n";
    return s + "};\n\n";
}

std::string lookupFunction(const std::string &function, const std::string &prefix,
                           const std::vector<Language> &langs)
{
    std::string s = "std::span<const TTextEntry> " + function + "(std::string_view code)\n{\n";
    for (const Language &l : langs)
        s += "    if (code == \"" + l.Code + "\")\n        return " + prefix + l.Code + ";\n";
    return s + "    return {};\n}\n\n";
}

std::string tablesSource(const std::vector<Line> &invariant, const std::vector<Language> &langs,
                         const std::vector<Language> &programLangs)
{
    std::string s = "// Generated from the text data files; do not edit.\n"
                    "#include \"lang/SprTextTables.h\"\n\nnamespace zarnic::SprTextTables {\n"
                    "namespace {\n\n";
    s += tableArray("kInvariant", invariant);
    for (const Language &l : langs)
        s += tableArray("kTexts" + l.Code, l.Lines);
    for (const Language &l : programLangs)
        s += tableArray("kProgramTexts" + l.Code, l.Lines);
    s += "} // namespace\n\nstd::span<const TTextEntry> InvariantTexts()\n{\n"
         "    return kInvariant;\n}\n\n";
    s += lookupFunction("TextsOfLanguage", "kTexts", langs);
    s += lookupFunction("ProgramTextsOfLanguage", "kProgramTexts", programLangs);
    return s + "} // namespace zarnic::SprTextTables\n";
}

// Reads the language files, sorted by code. Unless there are none, the English one must be among
// them, and every other one may only translate English entries, keeping their placeholders.
std::vector<Language> readLanguages(const std::vector<std::string> &files, NumberRange range,
                                    const std::set<long> &invariantNumbers)
{
    std::vector<Language> langs;
    for (const std::string &file : files) {
        Language lang;
        lang.File = file;
        lang.Code = std::filesystem::path(lang.File).stem().string();
        if (!kLanguageCodes.count(lang.Code))
            throw DataError(lang.File + ": the file name must be a language code");
        for (const Language &other : langs)
            if (other.Code == lang.Code)
                throw DataError(lang.File + ": language given twice");
        lang.Lines = readLines(lang.File, true, range);
        langs.push_back(std::move(lang));
    }
    std::sort(langs.begin(), langs.end(),
              [](const Language &a, const Language &b) { return a.Code < b.Code; });
    if (langs.empty())
        return langs;
    const auto en =
        std::find_if(langs.begin(), langs.end(), [](const Language &l) { return l.Code == "EN"; });
    if (en == langs.end())
        throw DataError("the English texts (EN.txt) are missing");
    std::map<long, std::string> english;
    for (const Line &l : en->Lines)
        english[l.Number] = l.Value;
    for (const Language &l : langs)
        if (l.Code != "EN")
            checkTranslation(l, english, invariantNumbers);
    return langs;
}

void run(int argc, char **argv)
{
    if (argc < 5)
        throw DataError("usage: SprTextGen <output folder> <names> <invariant> <language>... "
                        "[--program <language>...]");
    const std::filesystem::path outDir = argv[1];
    std::vector<Line> names = readLines(argv[2], false);
    const std::vector<Line> invariant = readLines(argv[3], true);

    std::vector<std::string> libraryFiles, programFiles;
    bool program = false;
    for (int i = 4; i < argc; ++i) {
        if (std::string(argv[i]) == "--program")
            program = true;
        else
            (program ? programFiles : libraryFiles).push_back(argv[i]);
    }
    if (libraryFiles.empty())
        throw DataError("the English texts (EN.txt) are missing");

    // English library texts and invariant texts may not share a number.
    std::set<long> invariantNumbers;
    for (const Line &l : invariant)
        invariantNumbers.insert(l.Number);
    const std::vector<Language> langs =
        readLanguages(libraryFiles, kLibraryRange, invariantNumbers);
    for (const Language &lang : langs)
        if (lang.Code == "EN")
            for (const Line &l : lang.Lines)
                if (invariantNumbers.count(l.Number))
                    throw DataError(argv[3] + std::string(": entry ") + std::to_string(l.Number) +
                                    " also has an English text");
    const std::vector<Language> programLangs = readLanguages(programFiles, kProgramRange, {});

    std::set<std::string> seenNames;
    for (const Line &n : names)
        if (!isIdentifier(n.Value) || !seenNames.insert(n.Value).second)
            throw DataError(where(argv[2], n.LineNo) + "name is no identifier or given twice");

    std::filesystem::create_directories(outDir);
    writeIfChanged(outDir / "SprTextIds.h", idsHeader(names));
    writeIfChanged(outDir / "SprTextTables.h", tablesHeader());
    writeIfChanged(outDir / "SprTextTables.cpp", tablesSource(invariant, langs, programLangs));
}

} // namespace

int main(int argc, char **argv)
{
    try {
        run(argc, argv);
    } catch (const std::exception &e) {
        std::cerr << "SprTextGen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
