#pragma once

#include <string>

namespace services {

// Shuts the TCP connection between this process's `localPort` and the peer at
// `remoteAddress`:`remotePort` down in both directions, so the peer sees it closed
// without an answer. The HTTP library hands a handler no socket, so the connection is
// found among the process's open sockets by its addresses; only a shutdown is done on
// it, closing stays with its owner. False when no such connection is open.
bool dropConnection(const std::string& remoteAddress, int remotePort, int localPort);

}  // namespace services
