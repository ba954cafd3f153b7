#include "base/ProgramEnd.h"

#include <atomic>

namespace zarnic {

namespace {
std::atomic<bool> g_endRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");
} // namespace

void RequestProgramEnd() noexcept
{
    g_endRequested.store(true, std::memory_order_relaxed);
}

bool ProgramEndRequested() noexcept
{
    return g_endRequested.load(std::memory_order_relaxed);
}

} // namespace zarnic
