#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace zarnic {

// A blocking call on a thread of its own that its callers wait for only so long. Some servers
// never answer and the libraries that talk to them have no time limit: such a call's thread is
// left behind, holding nothing but what the call itself took along, and the callers go on
// without its answer. Copies share the one call.
template <typename T>
class TBoundedCall final
{
public:
    // Starts Call at once. A Call that throws answers Fallback.
    explicit TBoundedCall(std::function<T()> Call, T Fallback = T{})
        : m_state(std::make_shared<State>())
    {
        m_state->fallback = std::move(Fallback);
        std::thread([state = m_state, call = std::move(Call)] {
            std::optional<T> answer;
            try {
                answer = call();
            } catch (...) {
            }
            const std::lock_guard<std::mutex> lock(state->mutex);
            state->answer = std::move(answer);
            if (!state->answer)
                state->answer = state->fallback;
            state->answered.notify_all();
        }).detach();
    }

    // True once Call has returned.
    bool Done() const
    {
        const std::lock_guard<std::mutex> lock(m_state->mutex);
        return m_state->answer.has_value();
    }

    // Blocks at most TimeoutMs; true when Call has returned by then.
    bool WaitFor(int32_t TimeoutMs) const
    {
        std::unique_lock<std::mutex> lock(m_state->mutex);
        return m_state->answered.wait_for(lock, std::chrono::milliseconds(TimeoutMs),
                                          [this] { return m_state->answer.has_value(); });
    }

    // Call's answer; Fallback while it has not returned.
    T Answer() const
    {
        const std::lock_guard<std::mutex> lock(m_state->mutex);
        return m_state->answer ? *m_state->answer : m_state->fallback;
    }

private:
    struct State
    {
        std::mutex mutex;
        std::condition_variable answered;
        std::optional<T> answer;
        T fallback{};
    };
    std::shared_ptr<State> m_state;
};

} // namespace zarnic
