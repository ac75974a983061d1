#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

// A raw TCP peer on 127.0.0.1 that misbehaves on purpose, so each transport failure
// of the HTTP client can be reached for real.
class LoopbackPeer {
 public:
  enum class Mode { Answer, Silent, Drop };

  explicit LoopbackPeer(Mode mode, QByteArray answer = {}) : mode_(mode), answer_(std::move(answer)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 8);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    worker_ = std::thread([this] { serve(); });
  }

  ~LoopbackPeer() {
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    worker_.join();
    for (int fd : held_) ::close(fd);
  }

  int port() const { return port_; }

  // The start of what the last client sent (Answer mode): its request line and headers.
  QByteArray lastRequest() const {
    std::lock_guard lock(mutex_);
    return lastRequest_;
  }

  // A port on which nothing listens: connecting is refused.
  static int closedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
  }

 private:
  void serve() {
    while (!stopping_) {
      const int client = ::accept(listener_, nullptr, nullptr);
      if (client < 0) return;
      if (mode_ == Mode::Silent) {
        held_.push_back(client);  // kept open, never answered
        continue;
      }
      if (mode_ == Mode::Answer) {
        char buffer[4096];
        const ssize_t received = ::recv(client, buffer, sizeof buffer, 0);
        {
          std::lock_guard lock(mutex_);
          lastRequest_ = QByteArray(buffer, received > 0 ? static_cast<qsizetype>(received) : 0);
        }
        (void)::send(client, answer_.constData(), static_cast<size_t>(answer_.size()), MSG_NOSIGNAL);
      }
      ::close(client);
    }
  }

  Mode mode_;
  QByteArray answer_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  QByteArray lastRequest_;  // guarded by mutex_
  std::vector<int> held_;   // only touched by worker_ until it has joined
  std::thread worker_;
};
