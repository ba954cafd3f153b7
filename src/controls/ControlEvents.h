#pragma once

#include <functional>

class QObject;

namespace zarnic {

// The plain notification of the controls: the sender only.
using TNotifyEvent = std::function<void(QObject *Sender)>;

} // namespace zarnic
