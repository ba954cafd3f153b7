#pragma once

#include <string>
#include <string_view>

namespace zarnic {

struct SaveResult
{
    bool Ok = false;
    std::string Error; // why it failed, for messages and logs

    explicit operator bool() const { return Ok; }
};

// Replaces the file with Bytes so that a crash or a full disk never leaves it half written:
// the bytes go to a temporary file in the same folder, are flushed to the disk and then renamed
// over the old file. On failure the old file stays as it was, the temporary file is removed and
// the result says why. The folder must exist. A symbolic link is kept: the file it points to is
// replaced. A file with other hard links is written over in place once the bytes are safe in
// the temporary file, so every name shows them; should that fail, the file is replaced from the
// temporary file, whole, and the result is a failure that says so.
SaveResult ReplaceFileContents(const std::string &FileName, std::string_view Bytes);

} // namespace zarnic
