#include "engine/WorkerHandBack.h"

#include <mutex>
#include <thread>
#include <utility>

#include <QMetaObject>
#include <QObject>

namespace zarnic {

struct TWorkerHandBack::TShared
{
    std::mutex mutex;
    QObject *receiver = nullptr; // null once the owner is gone
};

TWorkerHandBack::TWorkerHandBack()
    : m_shared(std::make_shared<TShared>()), m_receiver(std::make_unique<QObject>())
{
    m_shared->receiver = m_receiver.get();
}

// A thread that ends now finds no receiver; what it posted before goes with the receiver.
TWorkerHandBack::~TWorkerHandBack()
{
    {
        const std::lock_guard<std::mutex> lock(m_shared->mutex);
        m_shared->receiver = nullptr;
    }
    m_receiver.reset();
}

void TWorkerHandBack::Run(std::function<void()> Work, std::function<void()> Done)
{
    std::thread([shared = m_shared, work = std::move(Work), done = std::move(Done)]() mutable {
        try {
            work();
        } catch (...) {
        }
        const std::lock_guard<std::mutex> lock(shared->mutex);
        if (shared->receiver)
            QMetaObject::invokeMethod(shared->receiver, std::move(done), Qt::QueuedConnection);
    }).detach();
}

} // namespace zarnic
