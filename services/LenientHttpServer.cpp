#include "LenientHttpServer.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>

namespace services {
namespace {

constexpr auto readTimeout = std::chrono::seconds(5);
constexpr auto writeTimeout = std::chrono::seconds(5);
constexpr auto stopCheckInterval = std::chrono::milliseconds(100);
constexpr size_t longestRequestLine = 16 * 1024;

struct Connection {
  int socket = -1;
  std::string target;
};
thread_local Connection current;

void addressOf(int socket, bool peer, std::string& ip, int& port) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  const int result = peer ? getpeername(socket, reinterpret_cast<sockaddr*>(&address), &length)
                          : getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
  if (result != 0) return;
  char host[NI_MAXHOST];
  char service[NI_MAXSERV];
  if (getnameinfo(reinterpret_cast<sockaddr*>(&address), length, host, sizeof host, service, sizeof service,
                  NI_NUMERICHOST | NI_NUMERICSERV) != 0)
    return;
  ip = host;
  port = std::atoi(service);
}

// The socket of one request. The request line is read whole first and its target made
// acceptable to the library; everything else passes unchanged.
class RequestStream final : public httplib::Stream {
 public:
  RequestStream(int socket, const std::atomic<socket_t>& listening) : socket_(socket), listening_(listening) {}

  bool is_readable() const override { return next_ < buffered_.size() || waitReadable(); }
  bool is_writable() const override {
    pollfd entry{socket_, POLLOUT, 0};
    return poll(&entry, 1, static_cast<int>(std::chrono::milliseconds(writeTimeout).count())) > 0;
  }

  ssize_t read(char* data, size_t size) override {
    if (!lineRead_) readRequestLine();
    if (next_ < buffered_.size()) {
      const size_t n = std::min(size, buffered_.size() - next_);
      std::copy_n(buffered_.data() + next_, n, data);
      next_ += n;
      return static_cast<ssize_t>(n);
    }
    if (!waitReadable()) return -1;
    return recv(socket_, data, size, 0);
  }

  ssize_t write(const char* data, size_t size) override {
    if (!is_writable()) return -1;
    return send(socket_, data, size, MSG_NOSIGNAL);
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override { addressOf(socket_, true, ip, port); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { addressOf(socket_, false, ip, port); }
  socket_t socket() const override { return socket_; }

 private:
  // Up to the read time-out, in slices, giving up early once the server stops listening.
  bool waitReadable() const {
    const auto deadline = std::chrono::steady_clock::now() + readTimeout;
    while (listening_ != INVALID_SOCKET && std::chrono::steady_clock::now() < deadline) {
      pollfd entry{socket_, POLLIN, 0};
      const int ready = poll(&entry, 1, static_cast<int>(stopCheckInterval.count()));
      if (ready != 0) return ready > 0;
    }
    return false;
  }

  void readRequestLine() {
    lineRead_ = true;
    char chunk[4096];
    size_t lineEnd = std::string::npos;
    while ((lineEnd = buffered_.find('\n')) == std::string::npos && buffered_.size() < longestRequestLine) {
      if (!waitReadable()) return;
      const ssize_t n = recv(socket_, chunk, sizeof chunk, 0);
      if (n <= 0) return;
      buffered_.append(chunk, static_cast<size_t>(n));
    }
    if (lineEnd == std::string::npos) return;
    // "METHOD TARGET VERSION": the target lies between the first and the last space.
    const size_t targetStart = buffered_.find(' ');
    const size_t targetEnd = buffered_.rfind(' ', lineEnd);
    if (targetStart == std::string::npos || targetEnd <= targetStart) return;
    current.target = buffered_.substr(targetStart + 1, targetEnd - targetStart - 1);
    std::string escaped;
    bool inQuery = false;
    for (char c : current.target) {
      if (c == ' ')
        escaped += "%20";
      else if (c == '?' && inQuery)
        escaped += "%3F";
      else
        escaped += c;
      inQuery = inQuery || c == '?';
    }
    buffered_.replace(targetStart + 1, targetEnd - targetStart - 1, escaped);
  }

  int socket_;
  const std::atomic<socket_t>& listening_;
  std::string buffered_;  // read from the socket, not yet handed on; the first line rewritten
  size_t next_ = 0;
  bool lineRead_ = false;
};

}  // namespace

const std::string& LenientHttpServer::currentTarget() { return current.target; }

void LenientHttpServer::dropCurrentConnection() {
  if (current.socket >= 0) shutdown(current.socket, SHUT_RDWR);
}

bool LenientHttpServer::process_and_close_socket(socket_t socket) {
  current = {socket, {}};
  RequestStream stream(socket, svr_sock_);
  bool closed = false;
  const bool served = process_request(stream, true, closed, nullptr);
  current = {};
  shutdown(socket, SHUT_RDWR);
  close(socket);
  return served;
}

}  // namespace services
