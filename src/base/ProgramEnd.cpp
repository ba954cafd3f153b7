/*
 * Keeps a process-wide end flag and a mutex-guarded list of names of half-written files. The list
 * is built on first use, and building it registers an exit handler that sets the flag and unlinks
 * every name still listed.
 */
#include "base/ProgramEnd.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <set>
#include <utility>

#include <unistd.h>

namespace zarnic {

namespace {
std::atomic<bool> g_endRequested{false};
// Only lock-free atomics may be touched from a signal handler, so the build stops otherwise.
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

struct TemporaryFiles
{
    std::mutex mutex;
    // A multiset: two holders of one name each count, and a destructor erases a single copy, so
    // the file stays listed while the other holder lives.
    std::multiset<std::string> names;
};

// Never taken down: an exit from another thread may still remove files through it.
TemporaryFiles &temporaryFiles()
{
    static TemporaryFiles *const files = [] {
        auto *made = new TemporaryFiles;
        std::atexit([] {
            RequestProgramEnd();
            RemoveEndTemporaryFiles();
        });
        return made;
    }();
    return *files;
}
} // namespace

void RequestProgramEnd() noexcept
{
    g_endRequested.store(true, std::memory_order_relaxed);
}

bool ProgramEndRequested() noexcept
{
    return g_endRequested.load(std::memory_order_relaxed);
}

TEndTemporaryFile::TEndTemporaryFile(std::string Name) : m_name(std::move(Name))
{
    TemporaryFiles &files = temporaryFiles();
    const std::lock_guard<std::mutex> lock(files.mutex);
    files.names.insert(m_name);
}

TEndTemporaryFile::~TEndTemporaryFile()
{
    TemporaryFiles &files = temporaryFiles();
    const std::lock_guard<std::mutex> lock(files.mutex);
    if (const auto it = files.names.find(m_name); it != files.names.end())
        files.names.erase(it);
}

void RemoveEndTemporaryFiles() noexcept
{
    TemporaryFiles &files = temporaryFiles();
    const std::lock_guard<std::mutex> lock(files.mutex);
    for (const std::string &name : files.names)
        ::unlink(name.c_str());
}

} // namespace zarnic
