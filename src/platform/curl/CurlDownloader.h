#pragma once

#include "platform/Downloader.h"

namespace zarnic {

// libcurl: http:// and https:// only, no redirects followed (a redirect is a failed request),
// certificates checked. The body streams into a temporary file beside the target, which is
// renamed over the target only after a complete 200 answer. The transfer runs on a worker
// thread while the GUI thread keeps its event loop running.
class TCurlDownloader final : public TDownloader
{
public:
    // ConnectTimeoutMs: time to connect; StallTimeoutMs: longest time without a single byte;
    // TotalTimeoutMs: longest whole transfer (0: no limit).
    explicit TCurlDownloader(int32_t ConnectTimeoutMs = 15000, int32_t StallTimeoutMs = 60000,
                             int32_t TotalTimeoutMs = 0);

    int32_t DownloadFile(const std::string &URL, const std::string &FileName) override;

private:
    int32_t m_connectTimeoutMs;
    int32_t m_stallTimeoutMs;
    int32_t m_totalTimeoutMs;
};

} // namespace zarnic
