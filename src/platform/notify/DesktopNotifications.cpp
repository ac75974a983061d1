#include "platform/notify/DesktopNotifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

#include "platform/env/Log.h"

namespace platform {
namespace {

// The service chooses how long a notification stays.
constexpr int kServiceDefaultTimeout = -1;

}  // namespace

const QString DesktopNotifications::kService = QStringLiteral("org.freedesktop.Notifications");
const QString DesktopNotifications::kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString DesktopNotifications::kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString DesktopNotifications::kDefaultAction = QStringLiteral("default");

DesktopNotifications::DesktopNotifications(const QString& applicationName, const QString& iconName,
                                           const QString& desktopEntry, QObject* parent)
    : QObject(parent), applicationName_(applicationName), iconName_(iconName), desktopEntry_(desktopEntry) {}

DesktopNotifications::~DesktopNotifications() {
  if (!busConnected_) return;
  QDBusConnection bus = QDBusConnection::sessionBus();
  bus.disconnect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                 SLOT(actionInvoked(uint, QString)));
  bus.disconnect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                 SLOT(notificationClosed(uint, uint)));
}

bool DesktopNotifications::connectOnce() {
  if (triedBus_) return busConnected_;
  triedBus_ = true;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    log(QStringLiteral("Desktop notifications: no session bus (%1); none shown").arg(bus.lastError().message()));
    return false;
  }
  busConnected_ = true;
  bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this, SLOT(actionInvoked(uint, QString)));
  bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
              SLOT(notificationClosed(uint, uint)));
  return true;
}

void DesktopNotifications::notify(const QString& summary, const QString& body) {
  if (!connectOnce()) return;
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
  const QVariantMap hints{{QStringLiteral("desktop-entry"), desktopEntry_},
                          {QStringLiteral("category"), QStringLiteral("im.received")}};
  // The action's label is what a service that draws buttons shows; most only take the click.
  const QStringList actions{kDefaultAction, QStringLiteral("查看")};
  call << applicationName_ << uint(0) << iconName_ << summary << body << actions << hints << kServiceDefaultTimeout;
  auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, &DesktopNotifications::posted);
}

void DesktopNotifications::posted(QDBusPendingCallWatcher* watcher) {
  const QDBusPendingReply<uint> reply = *watcher;
  watcher->deleteLater();
  if (reply.isError()) {
    // Told once: a desktop without the service would otherwise say it at every download.
    if (!toldUnavailable_)
      log(QStringLiteral("Desktop notifications: the service refused or is absent (%1); none shown")
              .arg(reply.error().message()));
    toldUnavailable_ = true;
    return;
  }
  shown_.insert(reply.value());
}

void DesktopNotifications::actionInvoked(uint id, const QString& actionKey) {
  if (actionKey == kDefaultAction && shown_.contains(id)) emit activated();
}

void DesktopNotifications::notificationClosed(uint id, uint) { shown_.remove(id); }

}  // namespace platform
