#pragma once

#include <functional>
#include <memory>

class QObject;

namespace zarnic {

// Work run on a thread of its own whose end is handed back to the GUI thread's event loop.
// Nobody waits for the work: once this object is gone nothing comes back, and a thread still
// stuck (a file on a server that stopped answering) ends on its own, holding only what its work
// took along. Made, used and destroyed on the GUI thread.
class TWorkerHandBack final
{
public:
    TWorkerHandBack();
    ~TWorkerHandBack();
    TWorkerHandBack(const TWorkerHandBack &) = delete;
    TWorkerHandBack &operator=(const TWorkerHandBack &) = delete;

    // Work runs at once on a new thread; an exception ends it quietly. Done runs afterwards from
    // the GUI thread's event loop, unless this object is gone by then.
    void Run(std::function<void()> Work, std::function<void()> Done);

private:
    struct TShared;
    std::shared_ptr<TShared> m_shared;
    std::unique_ptr<QObject> m_receiver;
};

} // namespace zarnic
