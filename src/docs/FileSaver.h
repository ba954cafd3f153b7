#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zarnic {

// What the other hard links of a saved file hold, beside its own name.
enum class OtherNames {
    Same, // every name shows the same bytes: the saved ones with Saved, else the old ones
    Old,  // the file as it was before the save; its own name holds the saved bytes
    Cut,  // a write that could not finish cut them, and the old bytes could not be put back
};

// A file as stat shows it through a symbolic link; all zero when there is none. Times are
// nanoseconds since 1970.
struct FileLook
{
    bool Exists = false;
    uint64_t Dev = 0, Ino = 0, Size = 0;
    uint32_t Mode = 0;
    int64_t MTimeNs = 0, CTimeNs = 0;
    bool operator==(const FileLook &) const = default;
    bool IsFile() const; // a regular file, not a folder, pipe or device
};

FileLook LookAtFile(const std::string &FileName);

// What a save makes sure of right before it replaces the file.
struct ReplaceCheck
{
    // The file as the caller read it; one that looks otherwise now is left as it is.
    FileLook Unchanged;
    // Called once the new bytes are safe beside the file, right before it is looked at again.
    std::function<void()> BeforeLook;
};

struct SaveResult
{
    bool Ok = false;
    std::string Error; // why it failed, for messages and logs
    // The file's own name holds the bytes: with Ok, and also when only its other hard links
    // were left behind (Others says what they hold).
    bool Saved = false;
    OtherNames Others = OtherNames::Same;
    // Someone else changed the file after the caller read it: it was left as it is.
    bool Changed = false;

    explicit operator bool() const { return Ok; }
};

// Replaces the file with Bytes so that a crash or a full disk never leaves it half written:
// the bytes go to a temporary file in the same folder, are flushed to the disk and then renamed
// over the old file. On failure the old file stays as it was, the temporary file is removed and
// the result says why. The folder must exist. A symbolic link is kept: the file it points to is
// replaced, and only a regular file is; a link to a pipe, a device, a folder or nothing, and any
// such thing under the name itself, is left as it is and the save fails. With Check, a file that
// changed since the caller read it is left as it is too (Changed). A file with other hard links is
// written over in place once the bytes are safe in the temporary file, so every name shows them
// (WriteInPlace); should that fail, the file's own name is replaced from the temporary file, whole,
// and the result is a failure with Saved set that says what the other names hold.
SaveResult ReplaceFileContents(const std::string &FileName, std::string_view Bytes,
                               const ReplaceCheck *Check = nullptr);

// What a write over a file in place left.
enum class InPlaceWrite {
    Written,
    Kept, // the file as it was: the room could not be taken, or the old bytes were put back
    Cut,  // the write stopped part way and the old bytes could not be put back
};

// Writes Bytes over the file itself, so every hard link shows them. The room is taken before
// the file is touched; a write that still stops part way puts the old bytes back. Err says why
// when the result is not Written.
InPlaceWrite WriteInPlace(const std::string &FileName, std::string_view Bytes, int &Err);

} // namespace zarnic
