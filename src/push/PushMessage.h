#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>

#include "PushDataManager.h"
#include "ZZAppPushMessage.h"

// The push library's driver. Once per launch the host asks it, on a thread of its own, for
// a message: it purges the ledger, fetches the maker's message list for the application,
// picks at most one message for this version and device that has not been shown (or a
// substitute promotion when the main one's application was promoted before), hands it to
// the presentation, and sends the activation report with the device's identifiers.
//
// The fetch runs on the calling thread, which runs its own event loop until the answer or
// the failure is in; the activation report runs on the shared background queue.
class PushMessage {
 public:
  // What the fetch thread's run loop receives from the connection.
  struct ConnectionResponse {
    int status = 0;
  };
  struct ConnectionFailure {
    int code = 0;  // one of platform::HttpError
    QString text;
  };
  // Shows a selected message (the alert or the top banner). Called on the fetch thread.
  using Presentation = std::function<void(const ZZAppPushMessage&)>;

  // The shared driver, created on the first call, whichever thread asks first.
  static PushMessage& shared();

  // The host's entry point: the shared driver's getMessageByAppID. REQUIRES: a thread of
  // the caller's own, which it blocks until the fetch, the selection and the hand-off are
  // done.
  static void getPushedMessageByAppID(const QString& appId);
  // Empties the ledger through the shared driver; nothing when no driver exists yet in
  // this process (no fetch has run).
  static void removeAllPush();
  void removePush();

  void getMessageByAppID(const QString& appId);

  // Connection callbacks, on the fetch thread while it waits in its run loop.
  void connection(const ConnectionResponse& didReceiveResponse);
  void connection(const QByteArray& didReceiveData);
  void connection(const ConnectionFailure& didFailWithError);
  void connectionDidFinishLoading();

  // The selection over a parsed answer; nothing when no message suits.
  std::optional<ZZAppPushMessage> msg(const nlohmann::json& answer);
  // Whether a "JailBreak" code is shown on this device: 0 and 2 on a plain device, 1 and 3
  // on a jailbroken one.
  bool getPushMessageType(qint64 code) const;
  // The activation report, on the shared background queue.
  void asyncAnalyticsPush(const QString& appId);
  void receivePushMessage(const ZZAppPushMessage& message);

  // Where selected messages go. Without one a selected message is only logged.
  void setPresentation(Presentation presentation);
  // The message the last fetch selected, for the presentation's tap handling.
  std::optional<ZZAppPushMessage> messagePush() const;
  PushDataManager& manager() { return manager_; }

  // Waits until every activation report started so far has ended. For tests and tools;
  // the program never waits for them.
  static void waitForReports();

 private:
  PushMessage() = default;

  PushDataManager manager_;
  // Touched only by the fetch thread, inside getMessageByAppID.
  QByteArray jsonData;
  bool _done = false;

  mutable std::mutex mutex_;
  std::optional<ZZAppPushMessage> messagePush_;  // guarded by mutex_
  Presentation presentation_;                    // guarded by mutex_
};
