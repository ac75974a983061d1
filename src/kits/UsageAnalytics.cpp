#include "UsageAnalytics.h"

#include "KeyMask.h"
#include "platform/env/Device.h"
#include "platform/env/Log.h"

namespace kits {
namespace {

class LogSink : public UsageAnalytics::Sink {
 public:
  void eventReported(const UsageAnalytics::Event& event, const UsageAnalytics::Configuration& configuration) override {
    QString line = QStringLiteral("UsageAnalytics: event \"%1\"").arg(event.eventId);
    if (!event.label.isEmpty()) line += QStringLiteral(" label \"%1\"").arg(event.label);
    if (!configuration.appVersion.isEmpty()) line += QStringLiteral(" version %1").arg(configuration.appVersion);
    if (!configuration.channel.isEmpty()) line += QStringLiteral(" channel %1").arg(configuration.channel);
    platform::log(line);
  }
};

}  // namespace

UsageAnalytics::UsageAnalytics() : sinks_{std::make_shared<LogSink>()} {}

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

void UsageAnalytics::addSink(std::shared_ptr<Sink> sink) {
  std::lock_guard lock(mutex_);
  sinks_.append(std::move(sink));
}

void UsageAnalytics::removeSink(const std::shared_ptr<Sink>& sink) {
  std::lock_guard lock(mutex_);
  sinks_.removeAll(sink);
}

void UsageAnalytics::report(const Event& event) {
  Configuration configuration;
  QList<std::shared_ptr<Sink>> sinks;
  {
    std::lock_guard lock(mutex_);
    configuration = configuration_;
    sinks = sinks_;
  }
  for (const std::shared_ptr<Sink>& sink : sinks) sink->eventReported(event, configuration);
}

}  // namespace kits
