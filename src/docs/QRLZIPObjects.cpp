/*
 * Reads one entry out of a ZIP archive into memory, builds a new archive from a list of files, and
 * offers small markup text helpers, all through the libzip functions reached via LibZip().
 * TZipFileExtractor opens the archive read-only, checks the entry count and size limits, and
 * streams the entry through readEntry into the EntryData buffer before moving it to the caller.
 * TZipperFilelist strips BaseFolder from each listed path to form entry names and refuses paths
 * that leave that folder. It builds the whole archive in an in-memory libzip source and only then
 * writes the bytes to ZipFileName with ReplaceFileContents. The extractor reports errors by
 * throwing EZipError, and the zipper by returning false and setting LastError.
 */
#include "docs/QRLZIPObjects.h"

#include "base/Utf8.h"
#include "docs/FileSaver.h"
#include "docs/ZipLibrary.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iterator>
#include <memory>

#include <sys/stat.h>

namespace zarnic {

namespace {

// Turns a libzip error code into its message through a temporary zip_error_t, which is finalised
// before returning.
std::string zipErrorText(int Code)
{
    zip_error_t error;
    LibZip().zip_error_init_with_code(&error, Code);
    std::string text = LibZip().zip_error_strerror(&error);
    LibZip().zip_error_fini(&error);
    return text;
}

struct ArchiveCloser
{
    // zip_discard frees the archive without writing anything, so an archive still owned here when
    // an error path returns produces no output.
    void operator()(zip_t *Archive) const { LibZip().zip_discard(Archive); }
};
using ArchivePtr = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryCloser
{
    void operator()(zip_file_t *File) const { LibZip().zip_fclose(File); }
};
using EntryPtr = std::unique_ptr<zip_file_t, EntryCloser>;

struct SourceFreer
{
    void operator()(zip_source_t *Source) const { LibZip().zip_source_free(Source); }
};
using SourcePtr = std::unique_ptr<zip_source_t, SourceFreer>;

// Bytes an entry may inflate beyond its stated size before it counts as damaged.
constexpr int64_t kEntrySizeSlack = 4096;
// Number of bytes readEntry requests per zip_fread call.
constexpr size_t kEntryChunk = 256 * 1024;
// Upper bound on the up-front reservation when the entry's size is not stated.
constexpr size_t kEntryReserve = 16 * 1024 * 1024;

[[noreturn]] void fail(const std::string &ZipFileName, const std::string &Why)
{
    // Every extractor error passes through here and is prefixed with the archive name.
    throw EZipError("ZIP archive \"" + ZipFileName + "\": " + Why);
}

// The archive without entries: only the end-of-central-directory record.
std::string emptyArchive()
{
    // Four signature bytes plus 18 zero bytes give the 22-byte record, with all counts and offsets
    // zero.
    std::string bytes = "PK\x05\x06";
    bytes.append(18, '\0');
    return bytes;
}

// A relative name that stays inside its folder: no absolute name, no ".." component.
bool isContainedEntryName(std::string_view Name)
{
    // Empty and absolute names fail. Then each slash-separated component is checked, including the
    // empty one after a trailing slash. Example: "a/b/" passes, "a/../b" and ".." fail, and "a..b"
    // passes because only a whole component counts.
    if (Name.empty() || Name.front() == '/')
        return false;
    size_t start = 0;
    while (start <= Name.size()) {
        const size_t end = std::min(Name.find('/', start), Name.size());
        if (Name.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

std::string realPath(const std::string &Path)
{
    char buf[PATH_MAX];
    // An empty result means the path could not be resolved, for example because it does not exist.
    return realpath(Path.c_str(), buf) != nullptr ? std::string(buf) : std::string();
}

bool isInside(const std::string &Resolved, const std::string &ResolvedBase)
{
    // With the root as base, any resolved path other than the root itself lies inside.
    if (ResolvedBase == "/")
        return !Resolved.empty() && Resolved != "/";
    // The path must be longer than the base and continue with a slash after it. So base "/home/u"
    // accepts "/home/u/x" but rejects both "/home/u" itself and "/home/user".
    return Resolved.size() > ResolvedBase.size() &&
           Resolved.compare(0, ResolvedBase.size(), ResolvedBase) == 0 &&
           Resolved[ResolvedBase.size()] == '/';
}

bool readWholeFile(const std::string &Path, std::string &Bytes)
{
    std::ifstream in(Path, std::ios::binary);
    if (!in)
        return false;
    Bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Only badbit is treated as a read error.
    return !in.bad();
}

bool readSource(zip_source_t *Source, std::string &Bytes)
{
    if (LibZip().zip_source_open(Source) < 0)
        return false;
    char buf[65536];
    zip_int64_t n = 0;
    while ((n = LibZip().zip_source_read(Source, buf, sizeof buf)) > 0)
        Bytes.append(buf, static_cast<size_t>(n));
    LibZip().zip_source_close(Source);
    // A negative read also ends the loop; only a clean end of data, with n equal to 0, counts as
    // success.
    return n == 0;
}

} // namespace

// ---- TZipFileExtractor ----

TZipFileExtractor::TZipFileExtractor(std::string AZipFileName)
    : ZipFileName(std::move(AZipFileName))
{
}

void TZipFileExtractor::ExtractFileAsString(std::string_view EntryName, std::string &Data)
{
    Data.clear();
    EntryData.clear();
    struct stat st
    {
    };
    // A failing stat is left for zip_open to report; only an existing path that is not a regular
    // file is refused here.
    if (stat(ZipFileName.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        fail(ZipFileName, "not a file");
    if (!LibZip().Loaded)
        fail(ZipFileName, LibZip().Error);
    int code = 0;
    ArchivePtr archive(LibZip().zip_open(ZipFileName.c_str(), ZIP_RDONLY, &code));
    if (!archive)
        fail(ZipFileName, zipErrorText(code));
    // The entry count is checked before any entry is located.
    if (LibZip().zip_get_num_entries(archive.get(), 0) > MaxEntryCount)
        fail(ZipFileName, "too many entries");
    const std::string name(EntryName);
    const zip_int64_t index = LibZip().zip_name_locate(archive.get(), name.c_str(), 0);
    // A missing entry is not an error: Data stays empty.
    if (index < 0)
        return;
    zip_stat_t info;
    if (LibZip().zip_stat_index(archive.get(), static_cast<zip_uint64_t>(index), 0, &info) < 0)
        fail(ZipFileName, LibZip().zip_strerror(archive.get()));
    // The stated size may lie; the read below is capped as well.
    const bool sized = (info.valid & ZIP_STAT_SIZE) != 0;
    if (sized && info.size > static_cast<zip_uint64_t>(MaxEntrySize))
        fail(ZipFileName, "entry \"" + name + "\" is too large");
    EntryPtr entry(LibZip().zip_fopen_index(archive.get(), static_cast<zip_uint64_t>(index), 0));
    if (!entry)
        fail(ZipFileName, LibZip().zip_strerror(archive.get()));
    readEntry(entry.get(), name, sized ? int64_t(info.size) : -1);
    // release hands the handle to zip_fclose directly, so the deleter does not close it a second
    // time. A nonzero result discards the data read and is reported as damage.
    if (LibZip().zip_fclose(entry.release()) != 0) {
        EntryData.clear();
        fail(ZipFileName, "entry \"" + name + "\" is damaged");
    }
    // The data is moved out so the member buffer does not keep the entry's memory after the call.
    Data = std::move(EntryData);
    EntryData.clear();
}

void TZipFileExtractor::readEntry(zip_file *Entry, const std::string &Name, int64_t StatedSize)
{
    // An entry that inflates past its stated size is damaged: it is not inflated any further.
    const int64_t limit = StatedSize >= 0 ? std::min(StatedSize + kEntrySizeSlack, MaxEntrySize)
                                          : MaxEntrySize;
    // Example: a stated size of 1000 gives a limit of 5096 when MaxEntrySize is larger, so reading
    // byte 5097 fails as "damaged". Without a stated size, the limit is MaxEntrySize and an
    // overflow is reported as "too large".
    const size_t cap = static_cast<size_t>(std::max<int64_t>(limit, 0));
    // Untouched reserved pages cost nothing, so a stated size that lies upwards does no harm.
    EntryData.reserve(StatedSize >= 0 ? cap : std::min(cap, kEntryReserve));
    std::unique_ptr<char[]> buf(new char[kEntryChunk]);
    for (;;) {
        // Asks for at most one byte past cap, which is enough to detect an overlong entry without
        // reading further. The size never exceeds cap at this point, so the subtraction cannot
        // wrap.
        const size_t want = std::min(kEntryChunk, cap + 1 - EntryData.size());
        const zip_int64_t got = LibZip().zip_fread(Entry, buf.get(), want);
        if (got < 0) {
            EntryData.clear();
            fail(ZipFileName, LibZip().zip_file_strerror(Entry));
        }
        // A read of zero bytes appends nothing and ends the loop below.
        EntryData.append(buf.get(), static_cast<size_t>(got));
        if (EntryData.size() > cap) {
            EntryData.clear();
            fail(ZipFileName, "entry \"" + Name + (limit < MaxEntrySize ? "\" is damaged"
                                                                         : "\" is too large"));
        }
        if (got == 0)
            return;
    }
}

// ---- TZipperFilelist ----

TZipperFilelist::TZipperFilelist(std::string AZipFileName, const TStrArray &AFiles)
    : Files(AFiles), ZipFileName(std::move(AZipFileName))
{
    // The base folder defaults to the directory of the first listed path. A first path without a
    // slash leaves it empty, so the paths become entry names exactly as listed.
    if (!Files.empty()) {
        const size_t slash = Files[0].rfind('/');
        SetBaseFolder(slash == std::string::npos ? std::string_view()
                                                 : std::string_view(Files[0]).substr(0, slash));
    }
}

void TZipperFilelist::SetBaseFolder(std::string_view Folder)
{
    // Setting the same folder again does nothing.
    if (Folder == BaseFolder)
        return;
    BaseFolder = std::string(Folder);
    // An empty folder stays empty: the listed paths are then the entry names.
    if (!BaseFolder.empty() && BaseFolder.back() != '/')
        BaseFolder += '/';
}

bool TZipperFilelist::ZipFiles()
{
    LastError.clear();
    auto failed = [&](std::string Why) {
        LastError = std::move(Why);
        return false;
    };
    struct stat st
    {
    };
    // Anything already at ZipFileName, even a dangling symbolic link, is refused rather than
    // overwritten.
    if (lstat(ZipFileName.c_str(), &st) == 0)
        return failed("the archive already exists");
    // An empty BaseFolder resolves to the current directory, against which every listed path is
    // then checked.
    const std::string base = realPath(BaseFolder.empty() ? "." : BaseFolder);
    if (base.empty())
        return failed("the base folder cannot be found");
    if (!LibZip().Loaded)
        return failed(LibZip().Error);

    zip_error_t error;
    LibZip().zip_error_init(&error);
    SourcePtr target(LibZip().zip_source_buffer_create(nullptr, 0, 0, &error));
    LibZip().zip_error_fini(&error);
    if (!target)
        return failed("out of memory");
    LibZip().zip_error_init(&error);
    ArchivePtr archive(LibZip().zip_open_from_source(target.get(), ZIP_TRUNCATE, &error));
    const std::string openError = LibZip().zip_error_strerror(&error);
    LibZip().zip_error_fini(&error);
    if (!archive)
        return failed(openError);
    // The archive now owns one reference; keep ours to read the bytes after closing.
    LibZip().zip_source_keep(target.get());

    // A deque keeps each string at a fixed address while more are appended, so the buffers handed
    // to zip_source_buffer stay valid until zip_close reads them.
    std::deque<std::string> contents; // the archive reads them when it is closed
    int64_t added = 0;
    for (const std::string &path : Files) {
        // Paths whose stat fails are skipped rather than reported.
        if (stat(path.c_str(), &st) != 0)
            continue;
        std::string name = path;
        // The first occurrence of BaseFolder anywhere in the path is removed, not only a leading
        // one.
        if (!BaseFolder.empty())
            if (const size_t pos = name.find(BaseFolder); pos != std::string::npos)
                name.erase(pos, BaseFolder.size());
        // Both the textual name and the resolved real path must stay inside the base, so a
        // symbolic link that points outside is refused as well.
        if (!isContainedEntryName(name) || !isInside(realPath(path), base))
            return failed("\"" + path + "\" lies outside the folder \"" + BaseFolder + "\"");

        zip_int64_t index = -1;
        if (S_ISDIR(st.st_mode)) {
            // Directory entries get a trailing slash. The name cannot be empty here because
            // isContainedEntryName rejects empty names.
            if (name.back() != '/')
                name += '/';
            index = LibZip().zip_dir_add(archive.get(), name.c_str(), ZIP_FL_ENC_GUESS);
        } else if (S_ISREG(st.st_mode)) {
            contents.emplace_back();
            if (!readWholeFile(path, contents.back()))
                return failed("\"" + path + "\" cannot be read");
            zip_source_t *source = LibZip().zip_source_buffer(archive.get(), contents.back().data(),
                                                              contents.back().size(), 0);
            if (source == nullptr)
                return failed(LibZip().zip_strerror(archive.get()));
            index = LibZip().zip_file_add(archive.get(), name.c_str(), source, ZIP_FL_ENC_GUESS);
            // When zip_file_add fails, the archive has not taken the source, so it is freed here.
            if (index < 0)
                LibZip().zip_source_free(source);
        } else {
            return failed("\"" + path + "\" is not a file or folder");
        }
        if (index < 0)
            return failed(LibZip().zip_strerror(archive.get()));
        // With StoreFirstUncompressed set, the first entry actually added is stored uncompressed
        // and every other entry is deflated.
        const auto method = added == 0 && StoreFirstUncompressed ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
        const auto entry = static_cast<zip_uint64_t>(index);
        // Each entry keeps the file's modification time and, through SetZipEntryMode, its Unix
        // type and permission bits.
        if (LibZip().zip_set_file_compression(archive.get(), entry, method, 0) < 0 ||
            LibZip().zip_file_set_mtime(archive.get(), entry, st.st_mtime, 0) < 0 ||
            !SetZipEntryMode(archive.get(), entry, st.st_mode))
            return failed(LibZip().zip_strerror(archive.get()));
        ++added;
    }

    std::string bytes;
    if (added == 0) {
        // With no entries, the fixed empty record is written instead of closing the archive.
        bytes = emptyArchive();
    } else {
        if (LibZip().zip_close(archive.get()) < 0)
            return failed(LibZip().zip_strerror(archive.get()));
        // A successful zip_close frees the archive, so ownership is dropped here. If zip_close
        // fails, the archive stays owned and is discarded.
        archive.release();
        if (!readSource(target.get(), bytes))
            return failed("the archive cannot be read back");
    }
    // The file is written only after the whole archive exists in memory, so a failure before this
    // point leaves nothing at ZipFileName.
    const SaveResult saved = ReplaceFileContents(ZipFileName, bytes);
    if (!saved)
        return failed(saved.Error);
    // The final result is whether the saved file can be found.
    return stat(ZipFileName.c_str(), &st) == 0;
}

bool SetZipEntryMode(zip *Archive, uint64_t Index, uint32_t Mode)
{
    // Keeps the file-type bits and the nine permission bits and drops setuid, setgid and sticky,
    // so 0104755 becomes 0100755. The value goes in the upper 16 bits of the external attributes,
    // as the Unix convention for ZIP entries places it.
    const uint32_t kept = (Mode & S_IFMT) | (Mode & 0777);
    return LibZip().zip_file_set_external_attributes(Archive, Index, 0, ZIP_OPSYS_UNIX,
                                                     kept << 16) == 0;
}

// ---- Markup text functions ----

void PercentDecode(std::string_view Text, int32_t CodePage, std::string &Result)
{
    Result.clear();
    const auto isHex = [](char C) { return HexDigitValue(C) >= 0; };
    size_t i = 0;
    while (i < Text.size()) {
        if (Text[i] != '%') {
            Result += Text[i++];
            continue;
        }
        // The escape holds up to two characters and is shorter at the end of the text. "%4" at the
        // end, or "%zz", is copied unchanged, and i moves past it.
        const std::string_view escape = Text.substr(i + 1, 2);
        i += 1 + escape.size();
        if (escape.empty() || !std::all_of(escape.begin(), escape.end(), isHex)) {
            Result += '%';
            Result += escape;
            continue;
        }
        int value = 0;
        for (char c : escape)
            value = value * 16 + HexDigitValue(c);
        // With 65001 the value is appended as one raw byte. With 88591 it is passed to
        // utf8::Encode as a code point, so "%E9" gives two bytes.
        if (CodePage == 65001)
            Result += static_cast<char>(value);
        else if (CodePage == 88591)
            utf8::Encode(static_cast<uint32_t>(value), Result);
    }
}

std::string StripTags(std::string_view Text)
{
    // Drops everything from each '<' through the next '>'. "a<b>c" gives "ac", and an unclosed
    // "a<b" gives "a" because everything after the '<' is dropped.
    std::string out;
    size_t i = 0;
    while (i < Text.size()) {
        const size_t open = Text.find('<', i);
        if (open == std::string_view::npos) {
            out += Text.substr(i);
            break;
        }
        out += Text.substr(i, open - i);
        const size_t close = Text.find('>', open + 1);
        if (close == std::string_view::npos)
            break;
        i = close + 1;
    }
    return out;
}

int32_t WidestTextInColumn(int32_t Col, const TStrArray2D &Rows)
{
    int64_t widest = 0;
    // A negative column has no cells, and rows shorter than the column are skipped.
    if (Col < 0)
        return 0;
    for (const TStrArray &row : Rows) {
        if (static_cast<size_t>(Col) >= row.size())
            continue;
        const std::string &cell = row[static_cast<size_t>(Col)];
        // Only cells containing both '<' and '>' are stripped before their characters are counted,
        // so "1 < 2" is measured as written.
        const bool tagged =
            cell.find('<') != std::string::npos && cell.find('>') != std::string::npos;
        widest = std::max(widest, UTF8CharCount(tagged ? StripTags(cell) : cell));
    }
    // Clamped so the int32_t result cannot overflow on huge cells.
    return static_cast<int32_t>(std::min<int64_t>(widest, INT32_MAX));
}

} // namespace zarnic
