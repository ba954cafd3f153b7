#pragma once

#include "framework/QRLInstanceManager.h"
#include "platform/posix/PosixInstanceChannel.h"

#include <memory>
#include <string>

namespace zarnic::testing {

// The single-instance manager the program makes for ApplicationName, on the real channel.
inline std::unique_ptr<TInstanceManager> posixInstanceManager(const std::string &ApplicationName)
{
    return std::make_unique<TInstanceManager>(
        ApplicationName, nullptr,
        std::make_unique<TPosixInstanceChannel>(InstanceLockName(ApplicationName),
                                                InstanceSocketName(ApplicationName)));
}

} // namespace zarnic::testing
