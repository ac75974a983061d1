#pragma once

#include <QList>
#include <QObject>
#include <QTimer>

#include "platform/application/LocalNotification.h"

class ApplicationDelegate;

// The platform's application object as the app uses it: it hands the platform's events to
// the delegate (launch, becoming active, termination, the push client's device token and
// remote notifications, local notifications) and keeps the icon badge number and the
// scheduled local notifications. Badge and schedule belong to the installation: they are
// kept in its home and outlive a run. REQUIRES: main thread, a Qt GUI application object.
class Application : public QObject {
  Q_OBJECT

 public:
  static Application& sharedApplication();

  ApplicationDelegate* delegate() const { return delegate_; }
  // Makes `delegate` (not owned) the receiver of every callback, then launches it.
  bool launch(ApplicationDelegate* delegate, const QVariantMap& launchOptions = {});
  // Stops the callbacks, e.g. when the delegate goes away first (tests).
  void resignDelegate(ApplicationDelegate* delegate);

  int applicationIconBadgeNumber() const { return badgeNumber_; }
  void setApplicationIconBadgeNumber(int number);

  void scheduleLocalNotification(const LocalNotification& notification);
  QList<LocalNotification> scheduledLocalNotifications() const { return scheduled_; }
  void cancelAllLocalNotifications();
  // Shows the notification now: while the application runs, the delegate receives it.
  void presentLocalNotificationNow(const LocalNotification& notification);

  // The push client's events, which the shell hands in (the platform does not link the
  // push kit): passed on to the delegate, dropped while there is none. Any thread.
  void didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& token);
  void didReceiveRemoteNotification(const QVariantMap& userInfo);

 private:
  Application();
  void load();
  void save() const;
  void armTimer();
  void fireDueNotifications();

  ApplicationDelegate* delegate_ = nullptr;
  int badgeNumber_ = 0;
  QList<LocalNotification> scheduled_;  // in order of fire date
  QTimer fireTimer_;
};
