#pragma once

#include <cstdint>
#include <string>

namespace zarnic {

// HTTP(S) downloads into a file.
class TDownloader
{
public:
    virtual ~TDownloader() = default;

    // Fetches URL into FileName. 0 success; -1 the file could not be replaced; any other value
    // the HTTP status of a failed request; 503 when the request or the writing failed with an
    // error (no connection, unknown host, time-out, a file that cannot be created). The old
    // file stays untouched unless the download succeeds.
    virtual int32_t DownloadFile(const std::string &URL, const std::string &FileName) = 0;
};

} // namespace zarnic
