#include "platform/curl/CurlDownloader.h"

#include "platform/EventLoopWait.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <future>
#include <mutex>
#include <random>
#include <thread>

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

namespace zarnic {

namespace {

constexpr int32_t kRequestFailed = 503;
constexpr int32_t kNotReplaced = -1;

struct Sink
{
    int fd = -1;
    bool failed = false;
};

size_t writeToFile(char *data, size_t size, size_t count, void *user)
{
    auto *sink = static_cast<Sink *>(user);
    const size_t total = size * count;
    size_t done = 0;
    while (done < total) {
        const ssize_t n = ::write(sink->fd, data + done, total - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            sink->failed = true;
            return 0; // makes curl stop with a write error
        }
        done += static_cast<size_t>(n);
    }
    return total;
}

// A new file beside the target that nobody else can have opened.
int createTempBeside(const std::string &target, std::string &tempName)
{
    static std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < 20; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%016llx.part",
                      static_cast<unsigned long long>(random()));
        tempName = target + suffix;
        const int fd = ::open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

struct Outcome
{
    CURLcode code = CURLE_OK;
    long status = 0;
};

Outcome transfer(const std::string &url, Sink &sink, long connectMs, long stallMs, long totalMs)
{
    static std::once_flag init;
    std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    Outcome outcome;
    CURL *curl = curl_easy_init();
    if (!curl) {
        outcome.code = CURLE_FAILED_INIT;
        return outcome;
    }
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, std::max(1L, stallMs / 1000));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, totalMs);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &writeToFile);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    outcome.code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &outcome.status);
    curl_easy_cleanup(curl);
    return outcome;
}

} // namespace

TCurlDownloader::TCurlDownloader(int32_t ConnectTimeoutMs, int32_t StallTimeoutMs,
                                 int32_t TotalTimeoutMs)
    : m_connectTimeoutMs(ConnectTimeoutMs), m_stallTimeoutMs(StallTimeoutMs),
      m_totalTimeoutMs(TotalTimeoutMs)
{
}

int32_t TCurlDownloader::DownloadFile(const std::string &URL, const std::string &FileName)
{
    if (URL.empty() || FileName.empty() || FileName.back() == '/')
        return kRequestFailed;
    std::string tempName;
    Sink sink;
    sink.fd = createTempBeside(FileName, tempName);
    if (sink.fd < 0)
        return kRequestFailed;

    std::atomic<bool> done{false};
    Outcome outcome;
    std::thread worker([&] {
        outcome = transfer(URL, sink, m_connectTimeoutMs, m_stallTimeoutMs, m_totalTimeoutMs);
        done = true;
    });
    WaitKeepingEventsAlive([&] { return done.load(); }, INT32_MAX);
    worker.join();

    const bool written = !sink.failed && ::fsync(sink.fd) == 0;
    const bool closed = ::close(sink.fd) == 0;
    int32_t result;
    if (outcome.code != CURLE_OK || !written || !closed)
        result = kRequestFailed;
    else if (outcome.status != 200)
        result = outcome.status > 0 ? static_cast<int32_t>(outcome.status) : kRequestFailed;
    else
        result = std::rename(tempName.c_str(), FileName.c_str()) == 0 ? 0 : kNotReplaced;
    if (result != 0)
        ::unlink(tempName.c_str());
    return result;
}

} // namespace zarnic
