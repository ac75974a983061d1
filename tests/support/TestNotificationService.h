#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <vector>

// A freedesktop notification service for tests, on a connection of its own to the session
// bus (a private one: the tests that use it run under dbus-run-session). It owns the
// service's name while it lives, records every Notify call and emits the service's signals
// on demand, as a desktop's service does when the user clicks or closes a notification.
// REQUIRES: main thread; the event loop runs while the client waits for answers.
class TestNotificationService : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

 public:
  struct Posted {
    uint id = 0;
    QString applicationName;
    QString icon;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
  };

  TestNotificationService();
  ~TestNotificationService() override;

  // Whether the bus gave it the service's name.
  bool registered() const { return registered_; }
  const std::vector<Posted>& posted() const { return posted_; }

  void emitActionInvoked(uint id, const QString& actionKey);
  void emitNotificationClosed(uint id);

 public slots:
  uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
              const QString& body, const QStringList& actions, const QVariantMap& hints, int expireTimeout);
  QStringList GetCapabilities();
  void CloseNotification(uint id);

 private:
  void emitSignal(const QString& name, const QVariantList& arguments);

  QDBusConnection connection_;
  bool registered_ = false;
  uint nextId_ = 1;
  std::vector<Posted> posted_;
};
