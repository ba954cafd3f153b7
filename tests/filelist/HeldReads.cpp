/*
 * Makes reads of chosen files block. The pread and pread64 defined here take each descriptor's
 * device and inode, and while a Hold for that key is unreleased they park the calling thread on a
 * condition variable. Hold registers the key, WaitUntilHeld blocks the test until a reader has
 * parked and returns that reader's thread id, and Release or ReleaseAll wake it. All hold records
 * live in one leaked State guarded by its mutex, and every wait is bounded by kLongest. The /proc
 * helpers let a test check whether a parked thread still exists or sleeps in a futex.
 */
#include "HeldReads.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace zarnic::testing {
namespace {

using FileKey = std::pair<dev_t, ino_t>;

struct Hold
{
    bool Released = false;
    // Kernel thread id of the reader parked on this file, or -1 while none waits; WaitUntilHeld
    // and Holding read it.
    pid_t Waiting = -1;
};

struct State
{
    std::mutex Mutex;
    std::condition_variable Changed;
    std::map<FileKey, Hold> Holds;
    // Set by the first hold, so that the reads of other tests pass untouched.
    std::atomic<bool> Any{false};
};

// Never destroyed: a reader left stuck in a file may still pass here while the process ends.
State &state()
{
    static State *const s = new State;
    return *s;
}

// A hold never outlasts this, so that a faulty test cannot hang the suite.
constexpr auto kLongest = std::chrono::seconds(30);

bool keyOfPath(const std::string &APath, FileKey &AKey)
{
    struct stat st{};
    if (::stat(APath.c_str(), &st) != 0)
        return false;
    AKey = {st.st_dev, st.st_ino};
    return true;
}

void waitWhileHeld(int AFd)
{
    State &s = state();
    if (!s.Any.load())
        return;
    struct stat st{};
    if (::fstat(AFd, &st) != 0)
        return;
    std::unique_lock<std::mutex> lock(s.Mutex);
    const auto it = s.Holds.find({st.st_dev, st.st_ino});
    if (it == s.Holds.end() || it->second.Released)
        return;
    // The kernel thread id, not a pthread handle, so that ThreadAlive and ThreadWaitsOnFutex can
    // find the thread under /proc/self/task.
    it->second.Waiting = static_cast<pid_t>(::syscall(SYS_gettid));
    // Wakes WaitUntilHeld, which waits on the same condition variable for Waiting to turn
    // non-negative.
    s.Changed.notify_all();
    // No code here erases from Holds, so the iterator stays valid while the lock is dropped during
    // the wait.
    s.Changed.wait_for(lock, kLongest, [&] { return it->second.Released; });
    it->second.Waiting = -1;
    s.Changed.notify_all();
}

template <typename TFunction>
TFunction next(const char *AName)
{
    // RTLD_NEXT finds the next definition after this object, the C library's own function, so the
    // wrappers below can forward to it.
    return reinterpret_cast<TFunction>(::dlsym(RTLD_NEXT, AName));
}

} // namespace

void HeldReads::Hold(const std::string &APath)
{
    FileKey key;
    if (!keyOfPath(APath, key))
        return;
    const std::lock_guard<std::mutex> lock(state().Mutex);
    // Holding a key again resets it to unreleased with no waiter.
    state().Holds[key] = {};
    state().Any.store(true);
}

pid_t HeldReads::WaitUntilHeld(const std::string &APath)
{
    FileKey key;
    if (!keyOfPath(APath, key))
        return -1;
    State &s = state();
    std::unique_lock<std::mutex> lock(s.Mutex);
    pid_t tid = -1;
    s.Changed.wait_for(lock, kLongest, [&] {
        const auto it = s.Holds.find(key);
        tid = it == s.Holds.end() ? -1 : it->second.Waiting;
        return tid >= 0;
    });
    return tid;
}

bool HeldReads::Holding(const std::string &APath)
{
    FileKey key;
    if (!keyOfPath(APath, key))
        return false;
    const std::lock_guard<std::mutex> lock(state().Mutex);
    const auto it = state().Holds.find(key);
    return it != state().Holds.end() && it->second.Waiting >= 0;
}

void HeldReads::Release(const std::string &APath)
{
    FileKey key;
    if (!keyOfPath(APath, key))
        return;
    const std::lock_guard<std::mutex> lock(state().Mutex);
    // operator[] adds an entry that is already released if the file was never held; a later Hold
    // resets it.
    state().Holds[key].Released = true;
    state().Changed.notify_all();
}

void HeldReads::ReleaseAll()
{
    const std::lock_guard<std::mutex> lock(state().Mutex);
    for (auto &[key, hold] : state().Holds)
        hold.Released = true;
    state().Changed.notify_all();
}

bool WaitWithoutEvents(const std::function<bool()> &ADone)
{
    const auto until = std::chrono::steady_clock::now() + kLongest;
    while (!ADone()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool ThreadAlive(pid_t ATid)
{
    struct stat st{};
    return ::stat(("/proc/self/task/" + std::to_string(ATid)).c_str(), &st) == 0;
}

bool ThreadWaitsOnFutex(pid_t ATid)
{
    std::ifstream in("/proc/self/task/" + std::to_string(ATid) + "/syscall");
    long number = -1;
    // The first field of /proc/<tid>/syscall is the number of the system call the thread is
    // blocked in.
    return in >> number && number == SYS_futex;
}

} // namespace zarnic::testing

// Every pread of the process passes here first; the file readers read through it.
extern "C" ssize_t pread(int AFd, void *ABuffer, size_t ACount, off_t AOffset)
{
    using TPread = ssize_t (*)(int, void *, size_t, off_t);
    // Looked up once, on the first call.
    static const TPread real = zarnic::testing::next<TPread>("pread");
    zarnic::testing::waitWhileHeld(AFd);
    return real(AFd, ABuffer, ACount, AOffset);
}

extern "C" ssize_t pread64(int AFd, void *ABuffer, size_t ACount, off64_t AOffset)
{
    using TPread = ssize_t (*)(int, void *, size_t, off64_t);
    static const TPread real = zarnic::testing::next<TPread>("pread64");
    zarnic::testing::waitWhileHeld(AFd);
    return real(AFd, ABuffer, ACount, AOffset);
}
