/*
 * Splits and inspects '/'-delimited path text (name, extension, folder parts, depth) and also
 * reads the running process and the file system. The anonymous helpers return string_view slices
 * of the caller's text, and the exported functions copy those slices into strings. The extension
 * helpers differ on names that start with a dot: HasFileExt sees no extension in ".profile", while
 * ExtractFileExtNoDot returns "profile". The process helpers read /proc/self, and the directory
 * test uses stat, with glob as a fallback. One fixed set of nine characters decides file-name
 * validity.
 */
#include "base/QRLBasic.h"

#include "base/Utf8.h"

#include <cerrno>
#include <fstream>
#include <glob.h>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace zarnic {

namespace {

// Only this character separates folders; the path splitting treats a backslash as ordinary text.
constexpr char kDelimiter = '/';
constexpr std::string_view kInvalidFileNameChars = "/\\:*?\"><|";

// Gives the index just past the last delimiter, or 0 when there is none: in "a/b/c.txt" the slash
// at 3 gives 4.
size_t nameStart(std::string_view path)
{
    const size_t slash = path.rfind(kDelimiter);
    return slash == std::string_view::npos ? 0 : slash + 1;
}

std::string_view namePart(std::string_view path)
{
    return path.substr(nameStart(path));
}

std::string_view folderPart(std::string_view path)
{
    // Keeps the trailing delimiter: "a/b/c.txt" gives "a/b/".
    return path.substr(0, nameStart(path));
}

std::string_view withoutTrailingDelimiter(std::string_view path)
{
    // Removes at most one delimiter, so "a//" becomes "a/".
    if (!path.empty() && path.back() == kDelimiter)
        path.remove_suffix(1);
    return path;
}

// The extension with its dot; none for a name whose only dot leads it (".profile").
std::string_view dottedExt(std::string_view path)
{
    const std::string_view name = namePart(path);
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return {};
    return name.substr(dot);
}

std::string_view nameWithoutExt(std::string_view path)
{
    const std::string_view name = namePart(path);
    const size_t dot = name.rfind('.');
    // Unlike dottedExt, a leading dot counts here, so ".profile" gives an empty name.
    return dot == std::string_view::npos ? name : name.substr(0, dot);
}

// The whole text up to its last dot, unless a delimiter comes first from the end.
std::string_view pathWithoutExt(std::string_view path)
{
    // "a.b/c" reaches the slash first and stays whole; "d/f.tar.gz" gives "d/f.tar".
    for (size_t i = path.size(); i > 0; --i) {
        const char c = path[i - 1];
        if (c == '.')
            return path.substr(0, i - 1);
        if (c == kDelimiter)
            break;
    }
    return path;
}

std::string asciiLowerWithoutDots(std::string_view s)
{
    std::string out;
    for (char c : s) {
        if (c == '.')
            continue;
        // Lowers ASCII only; the bytes of multi-byte UTF-8 characters pass through unchanged.
        out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return out;
}

bool isDirectory(const std::string &path)
{
    struct stat st
    {
    };
    // stat follows symbolic links, so a link to a folder counts as a folder; a failed stat counts
    // as not a folder.
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool hasWildcards(std::string_view path)
{
    return path.find_first_of("*?") != std::string_view::npos;
}

// Only "*" and "?" are wildcards here; glob's other special characters are escaped.
std::string globPattern(std::string_view path)
{
    std::string out;
    for (char c : path) {
        // Each of these characters gets a backslash so glob reads it literally: "a[1]" becomes
        // "a\[1\]".
        if (c == '[' || c == ']' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

} // namespace

bool HasFileExt(std::string_view FileName, std::string_view Ext)
{
    // Dots are dropped on both sides and ASCII case is ignored, so ".TXT", "txt" and "t.xt" all
    // match "a.txt"; a name without an extension matches an empty Ext or ".".
    return asciiLowerWithoutDots(dottedExt(FileName)) == asciiLowerWithoutDots(Ext);
}

bool FileNameHasNoDot(std::string_view Path)
{
    return namePart(Path).find('.') == std::string_view::npos;
}

std::string GetFileNameWithoutExt(std::string_view FileName)
{
    return std::string(nameWithoutExt(FileName));
}

std::string GetFileNameBeforeFirstDot(std::string_view FileName)
{
    const std::string_view name = nameWithoutExt(FileName);
    // "a.b.c" first loses ".c", then everything from the first remaining dot, which gives "a".
    return std::string(name.substr(0, name.find('.')));
}

std::string ExtractFileExtNoDot(std::string_view FileName)
{
    const std::string_view name = namePart(FileName);
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot + 1));
}

std::string GetPathFolder(std::string_view FileName, int32_t Index)
{
    // A trailing delimiter is stripped first, so the last component counts as the name even in a
    // folder path: "a/b/" yields the folder "a", and "a/b/c" yields "a/b".
    const std::string_view folder =
        withoutTrailingDelimiter(folderPart(withoutTrailingDelimiter(FileName)));
    TStrArray parts;
    Explode(parts, std::string(1, kDelimiter), std::string(folder));
    const int64_t n = static_cast<int64_t>(parts.size());
    // Widened to 64 bits so that negating the smallest int32_t cannot overflow.
    const int64_t index = Index;
    if (index >= 0)
        return index < n ? parts[static_cast<size_t>(index)] : std::string();
    // A negative Index counts from the end, with -1 as the last part; it is honoured only while
    // -Index is below the part count.
    return -index < n ? parts[static_cast<size_t>(n + index)] : std::string();
}

int32_t GetPathDepth(std::string_view Path)
{
    int32_t n = 0;
    for (char c : Path)
        if (c == kDelimiter)
            ++n;
    // Returns the delimiter count less one: "/a/b" has depth 1, and a bare name has depth 0.
    return n > 0 ? n - 1 : 0;
}

std::string GetProgramDir()
{
    // readlink writes no terminating zero and truncates silently, so a result that fills the whole
    // buffer is treated as a failure.
    std::string exe(4096, '\0');
    const ssize_t len = ::readlink("/proc/self/exe", exe.data(), exe.size());
    if (len <= 0 || static_cast<size_t>(len) >= exe.size())
        return {};
    exe.resize(static_cast<size_t>(len));
    // The folder keeps its trailing delimiter, and IsRunningFromZip depends on that.
    return std::string(folderPart(exe));
}

std::string GetExeDir()
{
    return GetProgramDir();
}

bool IsRunningFromZip()
{
    const std::string dir = utf8::UpperCase(GetProgramDir());
    // Both sides are upper-cased, so a program folder ending in "x.zip/" or "x.Zip/" matches.
    const std::string tail = utf8::UpperCase(".ZIP") + kDelimiter;
    return dir.size() >= tail.size() &&
           dir.compare(dir.size() - tail.size(), tail.size(), tail) == 0;
}

TStrArray CommandLineParameters()
{
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string all{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    TStrArray items;
    size_t start = 0;
    while (start < all.size()) {
        // An empty argument becomes an empty item; the final zero byte ends the loop without
        // adding one.
        size_t end = all.find('\0', start);
        if (end == std::string::npos)
            end = all.size();
        items.emplace_back(all.substr(start, end - start));
        start = end + 1;
    }
    if (!items.empty())
        items.erase(items.begin()); // the program itself
    return items;
}

bool HasCommandLineSwitch(std::string_view Switch, const TStrArray &Params)
{
    for (const std::string &p : Params)
        if (p == Switch)
            return true;
    return false;
}

bool HasCommandLineSwitch(std::string_view Switch)
{
    return HasCommandLineSwitch(Switch, CommandLineParameters());
}

bool SplitFileNameExt(std::string_view FileName, std::string &PathAndName, std::string &Ext)
{
    PathAndName = std::string(pathWithoutExt(FileName));
    Ext = ExtractFileExtNoDot(FileName);
    // "dir/a." splits into "dir/a" and an empty Ext, so the result is false.
    return !Ext.empty();
}

bool SplitPathNameExt(std::string_view FileName, std::string &Dir, std::string &Name,
                      std::string &Ext)
{
    // The last dot in the whole text marks the extension, even when it lies inside a folder name.
    const size_t dot = FileName.rfind('.');
    std::string_view rest = FileName;
    Ext.clear();
    if (dot != std::string_view::npos) {
        Ext = std::string(FileName.substr(dot + 1));
        rest = FileName.substr(0, dot);
    }
    const size_t slash = rest.rfind(kDelimiter);
    if (slash == std::string_view::npos) {
        Dir.clear();
        Name = std::string(rest);
        // Without a delimiter the result is false even when an extension was found.
        return false;
    }
    Dir = std::string(rest.substr(0, slash));
    Name = std::string(rest.substr(slash + 1));
    return dot != std::string_view::npos;
}

std::string InsertBeforeExt(std::string_view FileName, std::string_view Suffix)
{
    std::string pathAndName;
    std::string ext;
    if (!SplitFileNameExt(FileName, pathAndName, ext))
        return std::string(FileName);
    // "dir/file.txt" with "_1" gives "dir/file_1.txt"; a name without an extension comes back
    // unchanged.
    return pathAndName + std::string(Suffix) + "." + ext;
}

TStrArray GetInvalidFileNameChars()
{
    TStrArray out;
    for (char c : kInvalidFileNameChars)
        out.emplace_back(1, c);
    return out;
}

std::string InvalidFileNameCharsText(std::string_view Separator)
{
    std::string out;
    for (size_t i = 0; i < kInvalidFileNameChars.size(); ++i) {
        if (i > 0)
            out += Separator;
        out += kInvalidFileNameChars[i];
    }
    return out;
}

bool IsValidFileName(std::string_view Name)
{
    return Name.find_first_of(kInvalidFileNameChars) == std::string_view::npos;
}

std::string ReplaceInvalidFileNameChars(std::string_view Text, std::string_view Replacement,
                                        bool IsPath)
{
    // Ascending character codes; a path keeps its delimiters.
    static const char *const kPathChars[] = {"\"", "*", ":", "<", ">", "?", "|"};
    static const char *const kNameChars[] = {"\"", "*", "/", ":", "<", ">", "?", "\\", "|"};
    std::string result(Text);
    const std::string replacement(Replacement);
    if (IsPath) {
        for (const char *c : kPathChars)
            result = ReplaceAll(result, c, replacement);
    } else {
        for (const char *c : kNameChars)
            result = ReplaceAll(result, c, replacement);
    }
    // Tabs and line breaks become spaces only when at least one is present, and CollapseSpaces
    // then runs on the result.
    if (result.find_first_of("\t\n\r") != std::string::npos) {
        for (char &c : result)
            if (c == '\t' || c == '\n' || c == '\r')
                c = ' ';
        result = CollapseSpaces(result);
    }
    return TrimControlAndSpace(result);
}

bool IsExistingDirectory(std::string_view Path)
{
    if (Path.empty())
        return false;
    std::string path(withoutTrailingDelimiter(Path));
    // Stripping the delimiter from "/" leaves nothing, so the root is restored.
    if (path.empty())
        path = "/";
    struct stat st
    {
    };
    // An existing entry answers at once, even when its name contains "*" or "?".
    if (::stat(path.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    if (!hasWildcards(path))
        return false;
    glob_t g{};
    bool result = false;
    // GLOB_PERIOD lets wildcards match leading dots; only the first match, in glob's sorted order,
    // is checked.
    if (::glob(globPattern(path).c_str(), GLOB_PERIOD, nullptr, &g) == 0 && g.gl_pathc > 0)
        result = isDirectory(g.gl_pathv[0]);
    ::globfree(&g);
    return result;
}

} // namespace zarnic
