#include "platform/application/Application.h"

#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <algorithm>

#include "platform/application/ApplicationDelegate.h"
#include "platform/env/Environment.h"
#include "platform/env/Log.h"
#include "platform/env/Paths.h"
#include "platform/notify/NotificationCenter.h"

namespace {

QString stateFilePath() {
  const QString library = platform::Paths::home() + QStringLiteral("/Library");
  QDir().mkpath(library);
  return library + QStringLiteral("/ApplicationState.json");
}

QJsonObject toJson(const LocalNotification& notification) {
  return {{QStringLiteral("fireDate"), notification.fireDate.toUTC().toString(Qt::ISODateWithMs)},
          {QStringLiteral("alertBody"), notification.alertBody},
          {QStringLiteral("userInfo"), QJsonObject::fromVariantMap(notification.userInfo)}};
}

LocalNotification fromJson(const QJsonObject& object) {
  return {QDateTime::fromString(object.value(QStringLiteral("fireDate")).toString(), Qt::ISODateWithMs),
          object.value(QStringLiteral("alertBody")).toString(),
          object.value(QStringLiteral("userInfo")).toObject().toVariantMap()};
}

}  // namespace

Application& Application::sharedApplication() {
  static Application application;
  return application;
}

Application::Application() {
  fireTimer_.setSingleShot(true);
  connect(&fireTimer_, &QTimer::timeout, this, &Application::fireDueNotifications);
  connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive && delegate_) delegate_->applicationDidBecomeActive();
    if (state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended)
      platform::NotificationCenter::defaultCenter().postNotificationName(
          QStringLiteral("UIApplicationDidEnterBackgroundNotification"));
  });
  connect(qGuiApp, &QCoreApplication::aboutToQuit, this, [this] {
    if (delegate_) delegate_->applicationWillTerminate();
  });
  load();
}

void Application::didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& token) {
  if (delegate_) delegate_->didRegisterForRemoteNotificationsWithDeviceToken(token);
}

void Application::didReceiveRemoteNotification(const QVariantMap& userInfo) {
  if (delegate_) delegate_->didReceiveRemoteNotification(userInfo);
}

bool Application::launch(ApplicationDelegate* delegate, const QVariantMap& launchOptions) {
  delegate_ = delegate;
  const bool launched = delegate_->didFinishLaunchingWithOptions(launchOptions);
  // An application that is already active when its launch ends still hears of it.
  if (qGuiApp->applicationState() == Qt::ApplicationActive) delegate_->applicationDidBecomeActive();
  return launched;
}

void Application::resignDelegate(ApplicationDelegate* delegate) {
  if (delegate_ == delegate) delegate_ = nullptr;
}

void Application::setApplicationIconBadgeNumber(int number) {
  badgeNumber_ = std::max(0, number);
  save();
}

void Application::scheduleLocalNotification(const LocalNotification& notification) {
  const auto later =
      std::upper_bound(scheduled_.begin(), scheduled_.end(), notification,
                       [](const LocalNotification& a, const LocalNotification& b) { return a.fireDate < b.fireDate; });
  scheduled_.insert(later, notification);
  save();
  armTimer();
}

void Application::cancelAllLocalNotifications() {
  scheduled_.clear();
  fireTimer_.stop();
  save();
}

void Application::presentLocalNotificationNow(const LocalNotification& notification) {
  if (delegate_) delegate_->didReceiveLocalNotification(notification);
}

void Application::armTimer() {
  if (scheduled_.isEmpty()) {
    fireTimer_.stop();
    return;
  }
  const qint64 wait = platform::Environment::current().now().msecsTo(scheduled_.first().fireDate);
  fireTimer_.start(int(std::clamp<qint64>(wait, 0, 24 * 3600 * 1000)));
}

void Application::fireDueNotifications() {
  const QDateTime now = platform::Environment::current().now();
  QList<LocalNotification> due;
  while (!scheduled_.isEmpty() && scheduled_.first().fireDate <= now) due.append(scheduled_.takeFirst());
  if (!due.isEmpty()) save();
  armTimer();
  for (const LocalNotification& notification : due) presentLocalNotificationNow(notification);
}

void Application::load() {
  QFile file(stateFilePath());
  if (!file.open(QIODevice::ReadOnly)) return;
  const QJsonObject state = QJsonDocument::fromJson(file.readAll()).object();
  badgeNumber_ = state.value(QStringLiteral("badgeNumber")).toInt();
  for (const QJsonValue& value : state.value(QStringLiteral("localNotifications")).toArray()) {
    const LocalNotification notification = fromJson(value.toObject());
    if (notification.fireDate.isValid()) scheduled_.append(notification);
  }
  armTimer();
}

void Application::save() const {
  QJsonArray notifications;
  for (const LocalNotification& notification : scheduled_) notifications.append(toJson(notification));
  const QJsonObject state{{QStringLiteral("badgeNumber"), badgeNumber_},
                          {QStringLiteral("localNotifications"), notifications}};
  QSaveFile file(stateFilePath());
  if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(state).toJson()) < 0 || !file.commit()) {
    platform::log(QStringLiteral("application state not saved: %1").arg(file.errorString()));
  }
}
