#pragma once

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "PushDataManager.h"
#include "ZZAppPushMessage.h"
#include "platform/env/OperationQueue.h"
#include "platform/ui/AlertViewDelegate.h"

class MPNotiWindow;
class QThread;

// The push library's driver. Once per launch the host asks it, on a thread of its own, for
// a message: it purges the ledger, fetches the maker's message list for the application,
// picks at most one message for this version and device that has not been shown (or a
// substitute promotion when the main one's application was promoted before), hands it to
// the presentation, and sends the activation report with the device's identifiers.
//
// The fetch runs on the calling thread, which runs its own event loop until the answer or
// the failure is in, or the host stops it; the activation report runs on the shared background queue. A selected
// message is shown on the main thread, as an alert (codes 0 and 1) or as the top banner,
// whose icon is downloaded on the driver's own queue; the main thread never waits for
// either thread. A message is recorded in the ledger when it is put on the screen.
class PushMessage : public ui::AlertViewDelegate {
 public:
  // What the fetch thread's run loop receives from the connection.
  struct ConnectionResponse {
    int status = 0;
  };
  struct ConnectionFailure {
    int code = 0;  // one of platform::HttpError
    QString text;
  };
  // The shared driver, created on the first call, whichever thread asks first.
  static PushMessage& shared();

  // The host's entry point: the shared driver's getMessageByAppID. REQUIRES: a thread of
  // the caller's own, which it blocks until the fetch, the selection and the hand-off are
  // done.
  static void getPushedMessageByAppID(const QString& appId);
  // Asks the fetch on `host`, the thread the host started for it, to end as soon as it
  // can (the host is quitting): it stops waiting for the answer and selecting, presents
  // nothing and sends no activation report. Before the fetch has begun, it makes none.
  // Safe from any thread; `host` must be alive.
  static void stopFetching(QThread* host);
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

  // The selection over an answer read by PushSelection::parse(); nothing when no message
  // suits, or when the calling thread is asked to stop.
  std::optional<ZZAppPushMessage> msg(const nlohmann::json& answer);
  // Whether a "JailBreak" code is shown on this device: 0 and 2 on a plain device, 1 and 3
  // on a jailbroken one.
  bool getPushMessageType(qint64 code) const;
  // The activation report, on the shared background queue.
  void asyncAnalyticsPush(const QString& appId);

  // The choice of presentation: reports the reception and hands the message to the main
  // thread without waiting. REQUIRES: the fetch thread.
  void receivePushMessage(const ZZAppPushMessage& message);
  // The alert: records the message and shows it, unless the ledger cannot be used or knows
  // the message already. REQUIRES: main thread.
  void pushMessage(const ZZAppPushMessage& message);
  // The alert's buttons: index 0 is the message's action, any other index cancels.
  // REQUIRES: main thread.
  void alertViewClickedButtonAtIndex(ui::AlertView* alertView, int buttonIndex) override;
  // The top banner: queues the icon's download on push_myQueue and returns.
  // REQUIRES: main thread.
  void showMessageCenter(const ZZAppPushMessage& message);
  // Downloads the icon, records the message unless the ledger cannot be used or knows it
  // already, and has the banner shown, with the icon when the data is an image; waits for
  // the main thread to have shown it. A download that ends once the quit has begun records,
  // reports and shows nothing (logged). REQUIRES: push_myQueue.
  void getLogoImageData(const ZZAppPushMessage& message);
  // A new banner window in notiWindow (the earlier one goes) showing the banner: with the
  // icon of [0] for the message of [1], or without icon. REQUIRES: main thread.
  void setlogoImage(const QVariantList& array);
  void setKongLogo(const ZZAppPushMessage& message);
  // The banner window last created; it stays, hidden, once its banner has gone.
  // REQUIRES: main thread.
  MPNotiWindow* notiWindow() const;

  // The message the last fetch selected, for the presentation's tap handling.
  std::optional<ZZAppPushMessage> messagePush() const;
  PushDataManager& manager() { return manager_; }

  // Waits until every activation report started so far has ended. For tests and tools;
  // the program never waits for them.
  static void waitForReports();

 private:
  struct PendingAnswer;

  PushMessage() = default;
  ~PushMessage() override = default;

  PushDataManager manager_;
  // Touched only by the fetch thread, inside getMessageByAppID.
  QByteArray jsonData;
  bool _done = false;

  mutable std::mutex mutex_;
  std::optional<ZZAppPushMessage> messagePush_;  // guarded by mutex_
  // The exchanges fetch threads are waiting for, so a stop can wake them.
  std::vector<std::shared_ptr<PendingAnswer>> waiting_;  // guarded by mutex_

  // The fetch's exchanges: never destroyed, like the driver, so the end of the program
  // does not wait for an answer no one will read.
  platform::OperationQueue fetchQueue_;

  // The banner's icon downloads; never destroyed, like the driver.
  platform::OperationQueue push_myQueue;
  QPointer<MPNotiWindow> notiWindow_;  // main thread only
};
