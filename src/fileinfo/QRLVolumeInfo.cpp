/*
 * Finds the label of the volume that a path lies on, using Linux's /proc/self/mountinfo and the
 * /dev/disk/by-label links. ReadFile resolves the path, parses mountinfo and picks the longest
 * mount point that holds the path. GetDriveVolumeName then stats that mount point and looks for a
 * label link whose block device has the same device number or resolves to the mount's source
 * device. The parsing and lookup steps are free functions that take their input as arguments, and
 * mountinfo is read again inside GetDriveVolumeName.
 */
#include "fileinfo/QRLVolumeInfo.h"

#include "base/QRLBasic.h"
#include "base/QRLByteArrays.h"

#include <cctype>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace zarnic {

namespace {

const char *const kLabelFolder = "/dev/disk/by-label";
const char *const kMountInfo = "/proc/self/mountinfo";

// mountinfo writes blank, tab, newline and backslash as three octal digits after a backslash.
std::string unescapeOctal(std::string_view Text)
{
    std::string out;
    for (size_t i = 0; i < Text.size(); ++i) {
        const auto octal = [&](size_t at, char high) { return Text[at] >= '0' && Text[at] <= high; };
        if (Text[i] == '\\' && i + 3 < Text.size() && octal(i + 1, '3') && octal(i + 2, '7') &&
            octal(i + 3, '7')) {
            out += static_cast<char>((Text[i + 1] - '0') * 64 + (Text[i + 2] - '0') * 8 + (Text[i + 3] - '0'));
            i += 3;
        } else {
            out += Text[i];
        }
    }
    return out;
}

// Reads in 64 KiB chunks until the stream ends or 16 MiB are held, so the text can run up to one
// chunk past that cap; a file that cannot be opened gives an empty string.
std::string readSmallFile(const char *Path)
{
    std::ifstream in(Path, std::ios::binary);
    std::string text;
    char buf[65536];
    while (in && text.size() < 16 * 1024 * 1024) {
        in.read(buf, sizeof buf);
        text.append(buf, static_cast<size_t>(in.gcount()));
    }
    return text;
}

// Matches whole path components: /mnt/a is under /mnt but /mnta is not. The root mount point
// covers every absolute path.
bool isUnder(std::string_view Path, std::string_view MountPoint)
{
    if (MountPoint == "/")
        return !Path.empty() && Path.front() == '/';
    return Path.substr(0, MountPoint.size()) == MountPoint &&
           (Path.size() == MountPoint.size() || Path[MountPoint.size()] == '/');
}

} // namespace

TVolumeInfo::TVolumeInfo(const std::string &Path)
{
    if (!Path.empty())
        ReadFile(Path);
}

bool TVolumeInfo::ReadFile(const std::string &Path)
{
    // Returns before Clear, so an empty Path keeps the previous VolumeName.
    if (Path.empty())
        return false;
    Clear();
    try {
        std::error_code ec;
        // weakly_canonical resolves symlinks in the part of the path that exists; if it fails, a
        // purely lexical absolute path is used instead.
        std::filesystem::path absolute = std::filesystem::weakly_canonical(Path, ec);
        if (ec)
            absolute = std::filesystem::absolute(Path, ec).lexically_normal();
        const std::string mountPoint =
            FindMountPoint(ParseMountInfo(readSmallFile(kMountInfo)), absolute.string());
        if (!mountPoint.empty())
            VolumeName = GetDriveVolumeName(mountPoint);
    } catch (const std::exception &) {
        VolumeName.clear();
    }
    return !VolumeName.empty();
}

std::vector<MountInfoEntry> ParseMountInfo(std::string_view Text)
{
    std::vector<MountInfoEntry> mounts;
    TStrArray lines;
    ExplodeLines(lines, Text);
    for (const std::string &line : lines) {
        TStrArray fields;
        ExplodeByChar(fields, ' ', line);
        // id parent major:minor root mount-point options [optional...] - fstype source super
        size_t dash = 6;
        // Optional fields sit between field 6 and the lone "-" separator, so the separator is
        // searched for; the file system type and the source are the two fields after it.
        while (dash < fields.size() && fields[dash] != "-")
            ++dash;
        // Lines that are too short, or that lack the separator with two fields after it, are
        // skipped.
        if (fields.size() < 7 || dash + 2 >= fields.size())
            continue;
        MountInfoEntry entry;
        const size_t colon = fields[2].find(':');
        if (colon == std::string::npos)
            continue;
        int32_t major = 0;
        int32_t minor = 0;
        // A device number that does not parse or is negative skips the line.
        if (!TryStrToIntEx(fields[2].substr(0, colon), major) ||
            !TryStrToIntEx(fields[2].substr(colon + 1), minor) || major < 0 || minor < 0)
            continue;
        entry.Major = static_cast<uint32_t>(major);
        entry.Minor = static_cast<uint32_t>(minor);
        entry.MountPoint = unescapeOctal(fields[4]);
        entry.FileSystem = unescapeOctal(fields[dash + 1]);
        entry.Source = unescapeOctal(fields[dash + 2]);
        mounts.push_back(std::move(entry));
    }
    return mounts;
}

std::string FindMountPoint(const std::vector<MountInfoEntry> &Mounts, std::string_view Path)
{
    std::string best;
    bool found = false;
    for (const MountInfoEntry &mount : Mounts)
        if (isUnder(Path, mount.MountPoint) && (!found || mount.MountPoint.size() >= best.size())) {
            best = mount.MountPoint;
            found = true;
        }
    return best;
}

// For example "My\x20Disk" becomes "My Disk"; a backslash not followed by x and two hex digits is
// kept as it is.
std::string DecodeLabelLinkName(std::string_view Name)
{
    std::string out;
    for (size_t i = 0; i < Name.size(); ++i) {
        if (Name[i] == '\\' && i + 3 < Name.size() && Name[i + 1] == 'x' &&
            std::isxdigit(static_cast<unsigned char>(Name[i + 2])) &&
            std::isxdigit(static_cast<unsigned char>(Name[i + 3]))) {
            out += static_cast<char>(HexToBytes(Name.substr(i + 2, 2), "").at(0));
            i += 3;
        } else {
            out += Name[i];
        }
    }
    return out;
}

std::string GetDriveVolumeName(const std::string &MountPoint)
{
    struct stat mountStat {};
    if (::stat(MountPoint.c_str(), &mountStat) != 0)
        return {};
    // The device behind the mount: its number, and the source named in mountinfo for file
    // systems (btrfs) whose files carry an anonymous device number.
    std::string source;
    // When several entries share this mount point, the last one supplies the source, in line with
    // FindMountPoint's rule.
    for (const MountInfoEntry &mount : ParseMountInfo(readSmallFile(kMountInfo)))
        if (mount.MountPoint == MountPoint)
            source = mount.Source;
    std::error_code ec;
    std::string sourceDevice;
    // Only sources that are paths are resolved; if canonical fails, sourceDevice stays empty and
    // the match rests on the device number alone.
    if (!source.empty() && source.front() == '/')
        sourceDevice = std::filesystem::canonical(source, ec).string();
    return FindVolumeLabel(kLabelFolder, mountStat.st_dev, sourceDevice);
}

std::string FindVolumeLabel(const std::string &LabelFolder, uint64_t Device,
                            const std::string &SourceDevice)
{
    std::error_code ec;
    // A missing or unreadable label folder sets ec and yields no entries, so the result is empty.
    for (const auto &entry : std::filesystem::directory_iterator(LabelFolder, ec)) {
        struct stat device {};
        // stat follows each link to its device node, and only block devices are compared.
        if (::stat(entry.path().c_str(), &device) != 0 || !S_ISBLK(device.st_mode))
            continue;
        std::error_code linkEc;
        const bool sameSource = !SourceDevice.empty() &&
                                std::filesystem::canonical(entry.path(), linkEc).string() == SourceDevice;
        // The node's st_rdev is compared with the mount point's st_dev. The first link that
        // matches by number or by path gives the label.
        if (device.st_rdev == Device || sameSource)
            return DecodeLabelLinkName(entry.path().filename().string());
    }
    return {};
}

} // namespace zarnic
