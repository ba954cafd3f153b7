#pragma once

#include <string>

namespace zarnic {

// Whether a server listens at the Unix socket: a path, or with a leading "@" a name in the
// abstract namespace. Only the connection is made; nothing is sent.
bool LocalSocketAccepts(const std::string &Address);

} // namespace zarnic
