#include "support/TestNotificationService.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kConnectionName = QStringLiteral("test-notification-service");
// The reason code of a notification the user dismissed.
constexpr uint kDismissedByUser = 2;

}  // namespace

TestNotificationService::TestNotificationService()
    : connection_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, kConnectionName)) {
  registered_ = connection_.isConnected() && connection_.registerObject(kPath, this, QDBusConnection::ExportAllSlots) &&
                connection_.registerService(kService);
}

TestNotificationService::~TestNotificationService() {
  if (connection_.isConnected()) {
    connection_.unregisterService(kService);
    connection_.unregisterObject(kPath);
  }
  QDBusConnection::disconnectFromBus(kConnectionName);
}

uint TestNotificationService::Notify(const QString& appName, uint, const QString& appIcon, const QString& summary,
                                     const QString& body, const QStringList& actions, const QVariantMap& hints, int) {
  posted_.push_back({nextId_, appName, appIcon, summary, body, actions, hints});
  return nextId_++;
}

QStringList TestNotificationService::GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body")}; }

void TestNotificationService::CloseNotification(uint id) { emitNotificationClosed(id); }

void TestNotificationService::emitActionInvoked(uint id, const QString& actionKey) {
  emitSignal(QStringLiteral("ActionInvoked"), {id, actionKey});
}

void TestNotificationService::emitNotificationClosed(uint id) {
  emitSignal(QStringLiteral("NotificationClosed"), {id, kDismissedByUser});
}

void TestNotificationService::emitSignal(const QString& name, const QVariantList& arguments) {
  QDBusMessage message = QDBusMessage::createSignal(kPath, kService, name);
  message.setArguments(arguments);
  connection_.send(message);
}
