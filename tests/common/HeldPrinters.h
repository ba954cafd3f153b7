#pragma once

#include "platform/Printers.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>

namespace zarnic::testing {

// A print system that names its one printer once the test lets it, or never. Its question's
// thread may still be inside when a test ends, so a test never frees it.
class HeldPrinters final : public TPrinters
{
public:
    bool PrintFileShell(const std::string &) override { return true; }
    bool PrintFileToShell(const std::string &, const std::string &) override { return true; }
    TStrArray PrinterNames() const override { return {"Office"}; }
    bool ReadPrinterNames(TStrArray &ANames) const override
    {
        ++reads;
        std::unique_lock<std::mutex> lock(m_mutex);
        m_answer.wait(lock, [this] { return m_released; });
        ANames = PrinterNames();
        return true;
    }
    std::string DefaultPrinterName() const override { return "Office"; }

    void release()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_released = true;
        }
        m_answer.notify_all();
    }

    // How often the names were asked for.
    mutable std::atomic<int> reads{0};

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_answer;
    bool m_released = false;
};

} // namespace zarnic::testing
