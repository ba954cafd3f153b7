/*
 * Imports file lists from plain text, table, web page, DIF and playlist files into the view, and
 * exports every entry's path as a line. ImportFileLists and ImportFileList run inside an AddingRun
 * and use m_imported and m_importDepth to stop lists that name lists from repeating or nesting
 * past kMaxListNesting. ImportListFormat picks a reader by the upper-case extension, and a file of
 * any other kind is read as one path or file URL per line. Readers collect paths for importPaths,
 * which adds them through AddPath and may show a progress window. The exception is importPlaylist
 * with ADirectAdd, which appends entries itself through directAppend and fills their audio records
 * from the playlist. The export and import dialogs wrap these calls in Qt file dialogs.
 */
#include "filelist/FileListView.h"
#include "filelist/FileListView_Internal.h"

#include "base/FileCategories.h"
#include "base/QRLBasic.h"
#include "base/QRLHashTables.h"
#include "base/SmallHelpers.h"
#include "base/Utf8.h"
#include "controls/QRLSysIcons.h"
#include "docs/FileSaver.h"
#include "docs/QRLDocCSV.h"
#include "docs/QRLDocODSMinimal.h"
#include "docs/QRLDocXLSXMinimal.h"
#include "docs/QRLTextFiles.h"
#include "filelist/QRLProgressDialogs.h"
#include "framework/QRLRunTimeDialogs.h"
#include "platform/QtText.h"

#include <QFileDialog>
#include <QUrl>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>

namespace zarnic {

namespace {

namespace fs = std::filesystem;

// Lists that name further lists are followed this deep at most.
constexpr int32_t kMaxListNesting = 16;

// The same file reached by another spelling of its path counts as the same list.
std::string listKey(const std::string &AFileName)
{
    return ResolvedPathOrAsGiven(AFileName);
}

bool exists(const std::string &APath)
{
    // True for any existing path, file or folder; the empty path gives false.
    struct stat st{};
    return !APath.empty() && ::stat(APath.c_str(), &st) == 0;
}

// Characters a path taken from a table or a web page may not hold.
bool pathChar(char AChar, bool AQuoted)
{
    // Control characters below 32 end a path, and with AQuoted so does a double quote. Bytes of
    // 128 and above pass, so UTF-8 names stay whole.
    return AChar != '<' && AChar != '>' && AChar != '|' && AChar != '?' &&
           static_cast<unsigned char>(AChar) >= 32 && !(AQuoted && AChar == '"');
}

// A file:// URL becomes the local path it names, decoded as UTF-8; another URL, or one that
// names nothing on this machine, gives the empty text. Other texts stay as they are.
std::string localPath(const std::string &AText)
{
    // Text without "://" is taken as a plain path.
    const size_t scheme = AText.find("://");
    if (scheme == std::string::npos)
        return AText;
    if (AsciiLowerCase(AText.substr(0, scheme)) != "file")
        return {};
    const QUrl url = QUrl::fromEncoded(QByteArray::fromStdString(AText), QUrl::TolerantMode);
    if (!url.isValid() || !url.isLocalFile() ||
        !(url.host().isEmpty() || url.host() == QLatin1String("localhost")))
        return {};
    // toLocalFile decodes percent escapes, so the checks below see the real bytes; a path made of
    // slashes only, the root, is refused as well.
    const std::string path = fromQString(url.toLocalFile());
    // A path holding a NUL would name another file than it shows.
    if (path.find('\0') != std::string::npos || path.find_first_not_of('/') == std::string::npos)
        return {};
    return path;
}

// The trimmed cell names a path when it starts with one.
bool cellHoldsPath(const std::string &ATrimmed)
{
    // Only the first two characters are tested. For example, "/a" qualifies, while "/" alone or
    // "/<x" does not.
    return ATrimmed.size() >= 2 && ATrimmed[0] == '/' && pathChar(ATrimmed[1], false);
}

// Every run of path characters starting with "/" between AOpen and AClose.
void scanEnclosedPaths(const std::string &AText, char AOpen, char AClose, bool AQuoted,
                       TStrArray &APaths)
{
    // A match needs AOpen, then "/", then only path characters up to AClose. For example, in
    // ">/tmp/a b<" with '>' and '<', "/tmp/a b" is taken, trimmed. A run broken by another
    // character is dropped, and the scan restarts one past the opener.
    size_t i = 0;
    while ((i = AText.find(AOpen, i)) != std::string::npos) {
        size_t j = i + 1;
        if (j >= AText.size() || AText[j] != '/') {
            ++i;
            continue;
        }
        while (j < AText.size() && pathChar(AText[j], AQuoted))
            ++j;
        if (j < AText.size() && AText[j] == AClose) {
            APaths.push_back(TrimControlAndSpace(AText.substr(i + 1, j - i - 1)));
            i = j + 1;
        } else {
            ++i;
        }
    }
}

// Character references of a web page's text ("&amp;", "&#228;", "&#xE4;") as the characters.
std::string decodeEntities(const std::string &AText)
{
    static const std::pair<const char *, const char *> kNamed[] = {
        {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", "\xC2\xA0"}};
    std::string out;
    size_t i = 0;
    while (i < AText.size()) {
        // A reference is looked for only up to 10 characters after the '&'. A longer or unclosed
        // one, or an unknown name, keeps the '&' and goes on with the next character.
        const size_t semi = AText[i] == '&' ? AText.find(';', i) : std::string::npos;
        if (semi == std::string::npos || semi - i > 10) {
            out += AText[i++];
            continue;
        }
        const std::string name = AText.substr(i + 1, semi - i - 1);
        std::string replacement;
        if (name.size() > 1 && name[0] == '#') {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            const std::string digits = name.substr(hex ? 2 : 1);
            char *end = nullptr;
            // A numeric reference must be all digits, nonzero and at most 0x10FFFF; for example,
            // "&#xE4;" parses in base 16 to 228 and is written as UTF-8.
            const unsigned long code = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
            if (!digits.empty() && *end == '\0' && code > 0 && code <= 0x10FFFF)
                replacement = utf8::Encode(static_cast<uint32_t>(code));
        } else {
            for (const auto &[key, value] : kNamed)
                if (name == key)
                    replacement = value;
        }
        if (replacement.empty()) {
            out += AText[i++];
            continue;
        }
        out += replacement;
        i = semi + 1;
    }
    return out;
}

std::string folderOf(const std::string &AFileName)
{
    const size_t slash = AFileName.rfind('/');
    // The trailing slash is kept so that a relative name can be appended; a name without a slash
    // gives "./".
    return slash == std::string::npos ? std::string("./") : AFileName.substr(0, slash + 1);
}

// A playlist entry: a URL is decoded, a relative path is taken from the playlist's folder.
std::string playlistPath(const std::string &AEntry, const std::string &AFolder)
{
    const std::string path = localPath(AEntry);
    // Empty results and absolute paths pass unchanged. For example, "b.mp3" in /music/list.m3u
    // becomes /music/b.mp3.
    if (path.empty() || path[0] == '/')
        return path;
    return AFolder + path;
}

// The list's text, or the English one while no language filled it.
std::string textOr(const TFileListViewStrRes &ATexts, int32_t AText, const char *AFallback)
{
    return ATexts.Text[AText].empty() ? std::string(AFallback) : ATexts.Text[AText];
}

// One playlist entry with what the playlist says of it.
struct TPlaylistEntry
{
    std::string Path;
    std::string Artist;
    std::string Title;
    std::string Album;
    std::string Track;
    std::string Year;
    std::string Genre;
    // In seconds; 0 when the playlist gives none.
    double Duration = 0.0;
};

// The first N fields of ALine separated by ADelimiter; false when the line holds fewer.
template <size_t N>
bool firstFields(std::string_view ALine, char ADelimiter, std::array<std::string_view, N> &AFields)
{
    // Each field runs only to the next delimiter, so nothing past field N is copied. For example,
    // N=2 on "a|b" gives a and b, "a|" gives a and an empty field, and "a" alone fails at the
    // second field.
    size_t start = 0;
    for (size_t i = 0; i < N; ++i) {
        if (start > ALine.size())
            return false;
        const size_t end = std::min(ALine.find(ADelimiter, start), ALine.size());
        AFields[i] = ALine.substr(start, end - start);
        start = end + 1;
    }
    return true;
}

// Bar-separated lines: artist, title, duration, album, track, year, genre, path.
template <typename TTake>
void parseEMP(const TStrArray &ALines, const std::string &AFolder, TTake ATake)
{
    // Field 7 is the path; lines with fewer than eight fields, or with an empty path, are skipped.
    for (const std::string &line : ALines) {
        // Only the first eight fields count: a line of millions of bars is not split whole.
        std::array<std::string_view, 8> fields;
        if (!firstFields(line, '|', fields))
            continue;
        const auto text = [&fields](size_t AField) { return std::string(fields[AField]); };
        TPlaylistEntry entry{playlistPath(text(7), AFolder), text(0), text(1), text(3), text(4),
                             text(5), text(6),
                             static_cast<double>(DurationTextToSeconds(text(2), ":"))};
        if (!entry.Path.empty())
            ATake(entry);
    }
}

// Paths with the artist, title and duration of the "#EXTINF:" line before them. Another line
// starting with "#" is a path only when it names an existing file; else it is a comment or a
// tag this list does not use.
template <typename TTake>
void parseM3U(const TStrArray &ALines, const std::string &AFolder, TTake ATake)
{
    // pending collects the #EXTINF data and is reset after every path line, so that data attaches
    // only to the next path.
    TPlaylistEntry pending;
    for (const std::string &raw : ALines) {
        const std::string trimmed = TrimControlAndSpace(raw);
        if (trimmed.empty() || trimmed.rfind("#EXTM3U", 0) == 0)
            continue;
        // "#EXTINF:" is 8 characters long. The text before the first comma is the duration, and a
        // split on the first " - " fills artist and title; without one, the names are left as they
        // were.
        if (trimmed.rfind("#EXTINF:", 0) == 0) {
            const std::string rest = trimmed.substr(8);
            const size_t comma = rest.find(',');
            if (comma == std::string::npos)
                continue;
            int32_t seconds = 0;
            if (TryStrToIntEx(TrimControlAndSpace(rest.substr(0, comma)), seconds))
                pending.Duration = seconds;
            const std::string info = TrimControlAndSpace(rest.substr(comma + 1));
            const size_t dash = info.find(" - ");
            if (dash != std::string::npos) {
                pending.Artist = TrimControlAndSpace(info.substr(0, dash));
                pending.Title = TrimControlAndSpace(info.substr(dash + 3));
            }
            continue;
        }
        // The untrimmed line, less one trailing CR, is used as the path, so leading and trailing
        // spaces in names are kept.
        std::string path =
            playlistPath(raw.back() == '\r' ? raw.substr(0, raw.size() - 1) : raw, AFolder);
        if (trimmed[0] == '#' && !IsRegularFilePath(path))
            continue;
        pending.Path = std::move(path);
        if (!pending.Path.empty())
            ATake(pending);
        pending = TPlaylistEntry();
    }
}

TStrArray textLines(const std::string &AFileName)
{
    TStrArray lines;
    SplitTextLines(lines, LoadTextFile(AFileName));
    return lines;
}

} // namespace

// Every entry is written, not only the shown or selected rows, each as its path followed by CR LF.
// ExportError holds the reason for a failed save and is cleared on success.
bool TFileListView::ExportFileList(const std::string &AFileName)
{
    std::string text;
    for (const TFileListViewItem &item : Items)
        text += item.FileName + "\r\n";
    const SaveResult result = ReplaceFileContents(AFileName, text);
    ExportError = result.Ok ? std::string() : result.Error;
    return result.Ok;
}

bool TFileListView::ImportFileLists(const TStrArray &AFiles, bool ADirectAdd, bool AFinishAdding)
{
    // The AddingRun spans all files, and each one is imported without finishing. The first failing
    // file stops the rest and makes the result false, as does an empty list; AddingDone then runs
    // once if AFinishAdding is set.
    const AddingRun run(*this);
    bool all = !AFiles.empty();
    for (const std::string &file : AFiles)
        if (!ImportFileList(file, ADirectAdd, false)) {
            all = false;
            break;
        }
    if (!AFiles.empty() && AFinishAdding)
        AddingDone();
    return all;
}

bool TFileListView::ImportFileList(const std::string &AFileName, bool ADirectAdd,
                                   bool AFinishAdding)
{
    const AddingRun run(*this);
    bool result = false;
    // A list named again, by itself, by another list or many times over, is read only once.
    if (m_importDepth < kMaxListNesting && m_imported.insert(listKey(AFileName)).second) {
        ++m_importDepth;
        // The extension comes upper-case from the file name alone; a name with no dot has none and
        // falls through to the line reader.
        const std::string name = fs::path(AFileName).filename().string();
        const std::string ext =
            FileNameHasNoDot(name) ? std::string() : AsciiUpperCase(ExtractFileExtNoDot(name));
        // An unknown extension falls back to one path or file URL per line, and importPaths checks
        // that each one names an existing file. A missing list file, a repeated list or too deep a
        // nesting gives false.
        if (!ImportListFormat(AFileName, ext, ADirectAdd, result) && IsRegularFilePath(AFileName)) {
            result = true;
            TStrArray paths;
            try {
                for (const std::string &line : textLines(AFileName)) {
                    const std::string path = localPath(TrimControlAndSpace(line));
                    if (!path.empty())
                        paths.push_back(path);
                }
            } catch (const std::exception &) {
                // A read failure counts one skipped file; any paths collected before it are still
                // added.
                ++CountSkipped;
            }
            importPaths(paths, true);
        }
        --m_importDepth;
    }
    if (AFinishAdding)
        AddingDone();
    return result;
}

bool TFileListView::ImportListFormat(const std::string &AFileName, const std::string &AUpperExt,
                                     bool ADirectAdd, bool &AResult)
{
    const std::string &ext = AUpperExt;
    const bool table = ext == "XLSX" || ext == "ODS" || ext == "CSV" || ext == "TSV";
    const bool playlist = ext == "M3U" || ext == "M3U8" || ext == "EMP";
    if (!table && !playlist && ext != "DIF" && ext != "HTML" && ext != "HTM")
        return false;
    // A known format whose file is not a regular file gives false but still counts as handled, so
    // no line reading follows.
    AResult = IsRegularFilePath(AFileName);
    if (!AResult)
        return true;
    TStrArray paths;
    bool onlyFiles = true;
    try {
        if (table) {
            TStrArray2D rows;
            if (ext == "XLSX") {
                TDocXLSXMinimal doc;
                doc.LoadFromFile(AFileName);
                doc.GetRows(rows);
            } else if (ext == "ODS") {
                TDocODSMinimal doc;
                doc.LoadFromFile(AFileName);
                doc.GetRows(rows);
            } else {
                // TSV as well as CSV goes through TDocCSV.
                TDocCSV doc;
                doc.LoadFromFile(AFileName);
                doc.GetRows(rows);
            }
            // Each cell, with any file URL decoded and then trimmed, counts when it starts like an
            // absolute path.
            for (const TStrArray &row : rows)
                for (const std::string &cell : row) {
                    const std::string trimmed = TrimControlAndSpace(localPath(cell));
                    if (cellHoldsPath(trimmed))
                        paths.push_back(trimmed);
                }
            // Left to the adding step, which tests existence, filters and duplicates.
            onlyFiles = false;
        } else if (ext == "DIF") {
            // In DIF files the paths are the strings between double quotes.
            scanEnclosedPaths(LoadTextFile(AFileName), '"', '"', true, paths);
        } else if (playlist) {
            // Playlists add their entries themselves, so paths stays empty for them.
            importPlaylist(AFileName, ADirectAdd, ext == "EMP");
        } else {
            // In web pages a path is element text between '>' and '<', and its character
            // references are decoded afterwards.
            scanEnclosedPaths(LoadTextFile(AFileName), '>', '<', false, paths);
            for (std::string &path : paths)
                path = decodeEntities(path);
        }
    } catch (const std::exception &) {
        // A broken or unreadable file adds what was read before the fault.
        ++CountSkipped;
    }
    importPaths(paths, onlyFiles);
    return true;
}

bool TFileListView::importPaths(const TStrArray &APaths, bool AOnlyExistingFiles)
{
    std::unique_ptr<TFileSearchProgressObj> ownWindow;
    TFileSearchProgressObj *window = SearchProgress;
    // A progress window is made only when no outer SearchProgress is set, threads are on, the
    // dialog is allowed and the list exceeds ImportProgressThreshold. It is owned here and
    // destroyed when the call ends.
    if (!window && UseThreads && ShowFileSearchProgressDialog &&
        static_cast<int32_t>(APaths.size()) > ImportProgressThreshold) {
        ownWindow = std::make_unique<TFileSearchProgressObj>(this);
        window = ownWindow.get();
        window->StrCaption = Texts.Text[fltImportFileList];
        window->StrCurrentFile = Texts.Text[fltLastFound] + ":";
        window->StrSearchedFiles = Texts.Text[fltSearchedFiles] + ":";
        window->StrCancel = Texts.Text[fltCancel];
        window->AutoRefreshGUIOnValueChange = false;
        window->RefreshGUIInterval = 25;
        window->Show();
    }
    const bool updates = updatesEnabled();
    // Painting is held only for more than one path, and is then restored to its earlier state
    // rather than simply turned on.
    if (APaths.size() > 1)
        setUpdatesEnabled(false);
    int64_t done = 0;
    for (const std::string &path : APaths) {
        if (window) {
            window->SetCurrentFile(path);
            window->SetSearchedFiles(++done);
            window->RefreshGUI();
            // Cancel stops before the current path is added, and the function then returns false.
            if (window->Canceled())
                break;
        }
        // Only with AOnlyExistingFiles are non-files skipped here; otherwise AddPath decides about
        // each path.
        if (AOnlyExistingFiles && !IsRegularFilePath(path))
            continue;
        AddPath(path, false);
    }
    setUpdatesEnabled(updates);
    return !(window && window->Canceled());
}

bool TFileListView::importPlaylist(const std::string &AFileName, bool ADirectAdd, bool AEMP)
{
    const std::string folder = folderOf(AFileName);
    const TStrArray lines = textLines(AFileName);
    if (ADirectAdd) {
        // Room for every line that may be an entry, so that a long list is not moved while it
        // grows.
        const auto entries = static_cast<size_t>(
            std::count_if(lines.begin(), lines.end(), [](const std::string &ALine) {
                // A counted line is non-blank and does not start with '#' after leading blanks;
                // the count only sizes the reservation.
                const size_t first = ALine.find_first_not_of(" \t");
                return first != std::string::npos && ALine[first] != '#';
            }));
        Items.reserve(Items.size() + entries);
        AudioInfos.reserve(AudioInfos.size() + entries);
    }
    // Entries are taken as they are parsed; only the paths for the adding step are kept.
    TStrArray paths;
    const auto take = [&](TPlaylistEntry &AEntry) {
        if (!ADirectAdd) {
            paths.push_back(std::move(AEntry.Path));
            return;
        }
        // directAppend returns the new entry's index; the audio record that PrepareDetail gave it,
        // if any, is overwritten from the playlist.
        const int32_t audio = Items[directAppend(AEntry.Path)].AudioInfoIndex;
        if (audio < 0 || audio >= static_cast<int32_t>(AudioInfos.size()))
            return;
        TFileListViewAudioInfo &info = AudioInfos[audio];
        // An EMP line leaves what the file's tags gave when it names no artist or title.
        if (!AEMP || !AEntry.Artist.empty())
            info.Artist = AEntry.Artist;
        if (!AEMP || !AEntry.Title.empty())
            info.Title = AEntry.Title;
        // The other fields are always taken from the playlist, and for M3U they are empty because
        // #EXTINF yields only artist, title and duration. Sample rate, bit rate and channels are
        // reset.
        info.Duration = AEntry.Duration;
        info.Album = AEntry.Album;
        info.Track = AEntry.Track;
        info.Year = AEntry.Year;
        info.Genre = AEntry.Genre;
        info.Comment.clear();
        info.SampleRate = 0;
        info.BitRate = 0;
        info.Channels = aicUnknown;
    };
    // The list update bracket is skipped only for an EMP list added through importPaths.
    const bool update = !AEMP || ADirectAdd;
    if (update)
        BeginListUpdate();
    if (AEMP)
        parseEMP(lines, folder, take);
    else
        parseM3U(lines, folder, take);
    // Without ADirectAdd the paths go through the normal adding step, which is not limited to
    // existing files.
    if (!ADirectAdd)
        importPaths(paths, false);
    if (update)
        EndListUpdate();
    return true;
}

int32_t TFileListView::directAppend(const std::string &APath)
{
    // Builds the entry straight from the path text: the name after the last slash, the upper-case
    // extension, the UTF-8 character count, the depth, the icon and the category. The index is
    // recorded in AddedIndexes first, and the custom value arrays get one slot per custom column,
    // with a negative count giving none.
    const int32_t index = ItemCount();
    AddedIndexes.push_back(index);
    Items.emplace_back();
    TFileListViewItem &item = Items.back();
    const size_t slash = APath.rfind('/');
    item.Name = slash == std::string::npos ? APath : APath.substr(slash + 1);
    item.FileName = APath;
    if (!FileNameHasNoDot(item.Name))
        item.FileExt = AsciiUpperCase(ExtractFileExtNoDot(item.Name));
    item.PathLength = static_cast<int32_t>(UTF8CharCount(APath));
    item.FolderLevel = GetPathDepth(APath);
    item.IconIndex = SysIcons().GetFileIconIndex(APath);
    item.FileCategory = CategoryOfExtension(item.FileExt);
    item.CustomStrValues.resize(std::max(CustomStrColumnCount, 0));
    item.CustomIntValues.resize(std::max(CustomIntColumnCount, 0));
    rememberPath(APath);
    Items[index].AudioInfoIndex = PrepareDetail(flvReadOutAudio, index);
    return index;
}

void TFileListView::ShowExportDialog()
{
    if (!InteractiveDialogsPossible())
        return;
    const std::string filter = textOr(Texts, 11, "File List") + " (*." + FileListExportExt + ");;" +
                               textOr(Texts, 112, "Text File") + " (*.txt)";
    // The starting name is the file list title, placed inside InitialDirSearch when that is set.
    const QString name = QFileDialog::getSaveFileName(
        this, toQString(textOr(Texts, 45, "Export File List")),
        toQString(InitialDirSearch.empty() ? textOr(Texts, 11, "File List")
                                           : InitialDirSearch + "/" + textOr(Texts, 11, "File List")),
        toQString(filter), nullptr, QFileDialog::DontConfirmOverwrite);
    if (name.isEmpty())
        return;
    // A failed export shows the file name together with ExportError.
    if (!ExportFileList(fromQString(name)))
        ShowMessageBox(fromQString(name).append(": ").append(ExportError), textOr(Texts, 27, "Error"));
}

void TFileListView::ShowImportDialog()
{
    if (!InteractiveDialogsPossible())
        return;
    const std::string filter = textOr(Texts, 12, "File Lists") + " (*." + FileListExportExt + ");;" +
                               textOr(Texts, 113, "Text Files") + " (*.txt);;" + textOr(Texts, 118, "Tables") +
                               " (*.xlsx *.ods *.csv *.tsv *.htm *.html *.dif);;" +
                               textOr(Texts, 116, "All Files") + " (*)";
    const QStringList names = QFileDialog::getOpenFileNames(
        this, toQString(textOr(Texts, 44, "Import File List")), toQString(InitialDirSearch),
        toQString(filter));
    // Only the first chosen file is tested for existence; the rest are left to ImportFileList.
    if (names.isEmpty() || !exists(fromQString(names.front())))
        return;
    TStrArray files;
    for (const QString &name : names)
        files.push_back(fromQString(name));
    // The files go through the normal adding step, finished by one AddingDone.
    ImportFileLists(files, false, true);
}

} // namespace zarnic
