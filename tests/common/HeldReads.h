#pragma once

#include "WaitUntil.h"

#include "docs/QRLTextFiles.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include <QCoreApplication>
#include <QThread>

namespace zarnic::testing {

// A HotKey file reader for the engine whose reads of one file hold up as on a server that
// stopped answering: the bytes are taken, then handed over only once the test lets go (or after
// kReadyTimeoutMs). Only the first HoldCount reads of the file are held.
class HeldReads
{
public:
    explicit HeldReads(std::string FileNameEnd, int HoldCount = 1000)
        : m_state(std::make_shared<State>())
    {
        m_state->fileNameEnd = std::move(FileNameEnd);
        m_state->holdsLeft = HoldCount;
    }
    ~HeldReads() { release(); }
    HeldReads(const HeldReads &) = delete;
    HeldReads &operator=(const HeldReads &) = delete;

    std::function<std::string(const std::string &)> reader() const
    {
        return [state = m_state](const std::string &AFile) {
            std::string text = ReadTextFile(AFile, 65001, 0, 0);
            std::unique_lock<std::mutex> lock(state->mutex);
            const std::string &end = state->fileNameEnd;
            if (QThread::currentThread() == QCoreApplication::instance()->thread())
                ++state->guiThreadReads;
            if (state->released || state->holdsLeft == 0 || AFile.size() < end.size() ||
                AFile.compare(AFile.size() - end.size(), end.size(), end) != 0)
                return text;
            --state->holdsLeft;
            ++state->holding;
            state->changed.wait_for(lock, std::chrono::milliseconds(kReadyTimeoutMs),
                                    [&] { return state->released; });
            --state->holding;
            return text;
        };
    }
    bool holding() const
    {
        const std::lock_guard<std::mutex> lock(m_state->mutex);
        return m_state->holding > 0;
    }
    // Reads made on the GUI thread, held or not.
    int guiThreadReads() const
    {
        const std::lock_guard<std::mutex> lock(m_state->mutex);
        return m_state->guiThreadReads;
    }
    // Waits with the event loop running until a read is held.
    bool waitHeld() const
    {
        return WaitUntil([this] { return holding(); });
    }
    void release()
    {
        const std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->released = true;
        m_state->changed.notify_all();
    }
    // Whether no reader handed out is left anywhere (the engine's, a read's thread).
    bool unused() const { return m_state.use_count() == 1; }

private:
    struct State
    {
        std::mutex mutex;
        std::condition_variable changed;
        std::string fileNameEnd;
        int holdsLeft = 0;
        int holding = 0;
        int guiThreadReads = 0;
        bool released = false;
    };
    std::shared_ptr<State> m_state;
};

} // namespace zarnic::testing
