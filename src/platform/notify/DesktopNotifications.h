#pragma once

#include <QObject>
#include <QSet>
#include <QString>

class QDBusPendingCallWatcher;

namespace platform {

// Notifications on the user's desktop through the freedesktop notification service
// (org.freedesktop.Notifications on the session bus). Posting never blocks and never fails
// loudly: without a session bus or without a notification service nothing shows and one
// line goes to the debug log. A click on the body of a notification this object posted (its
// "default" action) is told through activated().
// REQUIRES: main thread (answers and clicks arrive on its event loop).
class DesktopNotifications : public QObject {
  Q_OBJECT

 public:
  // The service's well-known name, object path and interface.
  static const QString kService;
  static const QString kPath;
  static const QString kInterface;
  // The action a click on the notification's body invokes.
  static const QString kDefaultAction;

  // `applicationName` and `iconName` are what the service shows beside the text; the
  // desktop entry ("app.nivora.Nivora") lets the desktop group and find the application.
  DesktopNotifications(const QString& applicationName, const QString& iconName, const QString& desktopEntry,
                       QObject* parent = nullptr);
  ~DesktopNotifications() override;

  // Posts one notification with the summary line and the body text, clickable.
  void notify(const QString& summary, const QString& body);

 signals:
  // The user clicked a notification this object posted.
  void activated();

 private slots:
  void actionInvoked(uint id, const QString& actionKey);
  void notificationClosed(uint id, uint reason);

 private:
  // Connects to the session bus once and listens for the service's signals; false when
  // there is no bus.
  bool connectOnce();
  void posted(QDBusPendingCallWatcher* watcher);

  const QString applicationName_;
  const QString iconName_;
  const QString desktopEntry_;
  bool triedBus_ = false;
  bool busConnected_ = false;
  bool toldUnavailable_ = false;
  // Ids the service gave to our notifications still shown: clicks on others are not ours.
  QSet<uint> shown_;
};

}  // namespace platform
