#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

#include "Misbehaviours.h"
#include "RequestLog.h"
#include "Scenario.h"
#include "ServiceState.h"

namespace services {

// The local reference implementation of the maker's record service, platform API and ad
// service, the analytics collection endpoint and the outside kits' peers, all on one
// port at one root, plus the admin API under /admin/ (loopback clients only). Requests are
// served on a pool of threads of its own; the state, the planned misbehaviours and the
// request log are safe to use from any thread while it runs.
//
// start() and stop() belong to one controlling thread; an instance serves at most once.
class ReferenceServices {
 public:
  explicit ReferenceServices(ServiceData start = scenario::empty());
  ~ReferenceServices();  // stops
  ReferenceServices(const ReferenceServices&) = delete;
  ReferenceServices& operator=(const ReferenceServices&) = delete;

  // Binds `host`:`port` (0: a free port) and starts serving. False, with errorText(),
  // when the address cannot be bound.
  bool start(const QString& host = QStringLiteral("127.0.0.1"), int port = 0);
  // Stops accepting, cuts planned delays short and waits for the requests in progress.
  void stop();

  int port() const;         // 0 until started
  QString baseUrl() const;  // "http://HOST:PORT" (IPv6 hosts in brackets)
  QString errorText() const;

  // Replaces the state with a scenario (relative times counted from now) and makes it the
  // one reset() returns to. False, with a message, for text that is not a valid scenario.
  bool loadScenario(const QByteArray& json, QString* error);
  // Back to the last loaded scenario (or the starting state), times counted anew; the
  // request log and the planned misbehaviours are emptied.
  void reset();

  ServiceState& state();
  Misbehaviours& misbehaviours();
  RequestLog& requests();

  // One line per request (not its body). REQUIRES: called before start().
  void setRequestLogger(std::function<void(const QString&)> logger);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace services
