/*
 * Downloads one URL into a file. The body streams into a uniquely named ".part" file beside the
 * target. That file is renamed over the target only after curl succeeded, the data reached the
 * disk and the status was 200. The transfer runs on a worker thread while WaitKeepingEventsAlive
 * keeps the caller's event loop going; the caller reads the shared Sink and Outcome only after
 * join. The result is 0 on success, the HTTP status for a non-200 answer, 503 for local or
 * transport failures, and -1 when the final rename fails.
 */
#include "platform/curl/CurlDownloader.h"

#include "base/ProgramEnd.h"
#include "base/SharedLibrary.h"

#include "platform/EventLoopWait.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <random>
#include <thread>

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

namespace zarnic {

namespace {

// Returned for every failure that has no usable HTTP status of its own.
constexpr int32_t kRequestFailed = 503;
constexpr int32_t kNotReplaced = -1;

struct Sink
{
    int fd = -1;
    bool failed = false;
};

// A curl write callback must take all size*count bytes. Short writes are repeated until everything
// is written, and EINTR restarts the write.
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
    // O_EXCL makes creation fail when the name exists. Only EEXIST retries with a new random
    // suffix, up to 20 times; any other error returns -1 at once. For example, target "a.zip"
    // gives "a.zip.<16 hex digits>.part".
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

// A program told to end stops its download; the part file then goes.
int stopWhenEnding(void *, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // A nonzero return from the progress callback makes curl_easy_perform end with
    // CURLE_ABORTED_BY_CALLBACK.
    return ProgramEndRequested() ? 1 : 0;
}

struct Outcome
{
    CURLcode code = CURLE_OK;
    long status = 0;
};

// libcurl and the TLS and network libraries behind it are loaded at the first download, not
// at program start: most sessions download nothing.
struct CurlLibrary
{
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_perform) easyPerform = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    bool loaded = false;
};

const CurlLibrary &curlLibrary()
{
    static const CurlLibrary library = [] {
        CurlLibrary lib;
        const TSharedLibrary so("libcurl.so.4");
        lib.loaded = so.Resolve("curl_global_init", lib.globalInit) &&
                     so.Resolve("curl_easy_init", lib.easyInit) &&
                     so.Resolve("curl_easy_setopt", lib.easySetopt) &&
                     so.Resolve("curl_easy_perform", lib.easyPerform) &&
                     so.Resolve("curl_easy_getinfo", lib.easyGetinfo) &&
                     so.Resolve("curl_easy_cleanup", lib.easyCleanup) &&
                     lib.globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        return lib;
    }();
    return library;
}

Outcome transfer(const std::string &url, Sink &sink, long connectMs, long stallMs, long totalMs)
{
    Outcome outcome;
    const CurlLibrary &lib = curlLibrary();
    CURL *curl = lib.loaded ? lib.easyInit() : nullptr;
    if (!curl) {
        outcome.code = CURLE_FAILED_INIT;
        return outcome;
    }
    lib.easySetopt(curl, CURLOPT_URL, url.c_str());
    lib.easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are not followed, so a 3xx answer ends as its own status code instead of 200.
    lib.easySetopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // NOSIGNAL keeps curl from using signals for its timeouts, which a worker thread needs.
    lib.easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    lib.easySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
    lib.easySetopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // The transfer aborts when it runs below 1 byte/s for this many whole seconds. For example,
    // 60000 ms gives 60, and 500 ms is raised to 1.
    lib.easySetopt(curl, CURLOPT_LOW_SPEED_TIME, std::max(1L, stallMs / 1000));
    lib.easySetopt(curl, CURLOPT_TIMEOUT_MS, totalMs);
    lib.easySetopt(curl, CURLOPT_WRITEFUNCTION, &writeToFile);
    lib.easySetopt(curl, CURLOPT_WRITEDATA, &sink);
    lib.easySetopt(curl, CURLOPT_XFERINFOFUNCTION, &stopWhenEnding);
    // Progress callbacks are off by default; 0 turns on stopWhenEnding.
    lib.easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
    outcome.code = lib.easyPerform(curl);
    // The response code is read even after a failure; it stays 0 when no answer arrived.
    lib.easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &outcome.status);
    lib.easyCleanup(curl);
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
    // A trailing slash names a directory, which cannot be the target.
    if (URL.empty() || FileName.empty() || FileName.back() == '/')
        return kRequestFailed;
    std::string tempName;
    Sink sink;
    sink.fd = createTempBeside(FileName, tempName);
    if (sink.fd < 0)
        return kRequestFailed;
    // An exit from elsewhere (Qt ends the program when the X connection breaks) or a second
    // signal never comes back to a download that waits: its part file goes then.
    const TEndTemporaryFile entry(tempName);

    std::atomic<bool> done{false};
    Outcome outcome;
    // The lambda captures by reference. This holds only because join runs before any captured
    // local goes out of scope.
    std::thread worker([&] {
        outcome = transfer(URL, sink, m_connectTimeoutMs, m_stallTimeoutMs, m_totalTimeoutMs);
        done = true;
    });
    // With INT32_MAX as the limit, the wait ends only when the worker sets done.
    WaitKeepingEventsAlive([&] { return done.load(); }, INT32_MAX);
    worker.join();

    // fsync runs before the rename, so the replaced target holds the whole body even after a
    // crash.
    const bool written = !sink.failed && ::fsync(sink.fd) == 0;
    const bool closed = ::close(sink.fd) == 0;
    int32_t result;
    if (outcome.code != CURLE_OK || !written || !closed)
        result = kRequestFailed;
    else if (outcome.status != 200)
        result = outcome.status > 0 ? static_cast<int32_t>(outcome.status) : kRequestFailed;
    else
        result = std::rename(tempName.c_str(), FileName.c_str()) == 0 ? 0 : kNotReplaced;
    // Every failure, including a failed rename, removes the part file.
    if (result != 0)
        ::unlink(tempName.c_str());
    return result;
}

} // namespace zarnic
