#include "ConnectionDrop.h"

#include <netdb.h>
#include <sys/socket.h>

#include <charconv>
#include <filesystem>

namespace services {
namespace {

bool endpointIs(const sockaddr_storage& address, socklen_t length, const std::string* host, int port) {
  if (address.ss_family != AF_INET && address.ss_family != AF_INET6) return false;
  char hostText[NI_MAXHOST];
  char portText[NI_MAXSERV];
  if (getnameinfo(reinterpret_cast<const sockaddr*>(&address), length, hostText, sizeof hostText, portText,
                  sizeof portText, NI_NUMERICHOST | NI_NUMERICSERV) != 0)
    return false;
  return std::to_string(port) == portText && (!host || *host == hostText);
}

}  // namespace

bool dropConnection(const std::string& remoteAddress, int remotePort, int localPort) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
    const std::string name = entry.path().filename().string();
    int fd = -1;
    if (std::from_chars(name.data(), name.data() + name.size(), fd).ec != std::errc()) continue;
    sockaddr_storage local{};
    sockaddr_storage peer{};
    socklen_t localLength = sizeof local;
    socklen_t peerLength = sizeof peer;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength) != 0) continue;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0) continue;
    if (!endpointIs(local, localLength, nullptr, localPort)) continue;
    if (!endpointIs(peer, peerLength, &remoteAddress, remotePort)) continue;
    return shutdown(fd, SHUT_RDWR) == 0;
  }
  return false;
}

}  // namespace services
