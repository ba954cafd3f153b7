#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zarnic {

// The label of the volume a path lies on. No exception leaves the reader.
class TVolumeInfo final
{
public:
    explicit TVolumeInfo(const std::string &Path = {});

    void Clear() { VolumeName.clear(); }
    // True when a label was found; an empty Path changes nothing.
    bool ReadFile(const std::string &Path);

    std::string VolumeName;
    int32_t Tag = 0;
};

// One line of /proc/self/mountinfo, its escapes undone.
struct MountInfoEntry
{
    uint32_t Major = 0;
    uint32_t Minor = 0;
    std::string MountPoint;
    std::string FileSystem;
    std::string Source;
};

std::vector<MountInfoEntry> ParseMountInfo(std::string_view Text);
// The mount point that holds Path (an absolute path): the longest mount point that is a prefix
// of it, the later mount winning for equal ones. Empty when none matches.
std::string FindMountPoint(const std::vector<MountInfoEntry> &Mounts, std::string_view Path);
// The label of the volume mounted at MountPoint, from the /dev/disk/by-label links; empty when
// the volume has none or cannot be read.
std::string GetDriveVolumeName(const std::string &MountPoint);
// The label link in LabelFolder that leads to the block device numbered Device, or to
// SourceDevice (a canonical device path, may be empty).
std::string FindVolumeLabel(const std::string &LabelFolder, uint64_t Device,
                            const std::string &SourceDevice);
// The escape form of udev link names (\x20 for a blank) undone.
std::string DecodeLabelLinkName(std::string_view Name);

} // namespace zarnic
