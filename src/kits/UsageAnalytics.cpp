#include "UsageAnalytics.h"

#include "KeyMask.h"
#include "platform/Device.h"
#include "platform/Log.h"

namespace kits {

UsageAnalytics& UsageAnalytics::sharedInstance() {
  static UsageAnalytics client;
  return client;
}

void UsageAnalytics::startWithAppkey(const QString& appKey, int reportPolicy, const QString& channelId) {
  {
    std::lock_guard lock(mutex_);
    configuration_.appKey = appKey;
    configuration_.reportPolicy = reportPolicy;
    configuration_.channel = channelId;
    configuration_.started = true;
  }
  platform::log(QStringLiteral("UsageAnalytics: session started, app key %1, report policy %2, channel %3")
                    .arg(maskedKey(appKey))
                    .arg(reportPolicy)
                    .arg(channelId));
}

void UsageAnalytics::setAppVersion(const QString& version) {
  bool logEnabled;
  {
    std::lock_guard lock(mutex_);
    configuration_.appVersion = version;
    logEnabled = configuration_.logEnabled;
  }
  if (logEnabled) platform::log(QStringLiteral("UsageAnalytics: application version %1").arg(version));
}

void UsageAnalytics::setLogEnabled(bool enabled) {
  std::lock_guard lock(mutex_);
  configuration_.logEnabled = enabled;
}

void UsageAnalytics::event(const QString& eventId) { report({eventId, QString()}); }

void UsageAnalytics::event(const QString& eventId, const QString& label) { report({eventId, label}); }

bool UsageAnalytics::isJailbroken() const { return platform::Device::isJailbroken(); }

UsageAnalytics::Configuration UsageAnalytics::configuration() const {
  std::lock_guard lock(mutex_);
  return configuration_;
}

QList<UsageAnalytics::Event> UsageAnalytics::recordedEvents() const {
  std::lock_guard lock(mutex_);
  return events_;
}

void UsageAnalytics::report(const Event& event) {
  QString version;
  QString channel;
  {
    std::lock_guard lock(mutex_);
    events_.append(event);
    version = configuration_.appVersion;
    channel = configuration_.channel;
  }
  QString line = QStringLiteral("UsageAnalytics: event \"%1\"").arg(event.eventId);
  if (!event.label.isEmpty()) line += QStringLiteral(" label \"%1\"").arg(event.label);
  if (!version.isEmpty()) line += QStringLiteral(" version %1").arg(version);
  if (!channel.isEmpty()) line += QStringLiteral(" channel %1").arg(channel);
  platform::log(line);
}

}  // namespace kits
