#pragma once

#include <QProcess>
#include <QString>

namespace bench {

// A session bus of its own (dbus-daemon with the standard session configuration, so
// services are started on demand as on a desktop) for the programs a benchmark starts, so
// none reaches the developer's desktop. Stopped when destroyed. REQUIRES: one thread.
class PrivateSessionBus {
 public:
  PrivateSessionBus() = default;
  PrivateSessionBus(const PrivateSessionBus&) = delete;
  PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;
  ~PrivateSessionBus();

  // False (errors() says why) when dbus-daemon is missing or did not start.
  bool start();
  QString errors() const { return errors_; }
  // For DBUS_SESSION_BUS_ADDRESS.
  QString address() const { return address_; }

 private:
  QProcess daemon_;
  QString address_;
  QString errors_;
};

}  // namespace bench
