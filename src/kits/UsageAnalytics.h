#pragma once

#include <QList>
#include <QString>
#include <mutex>

namespace kits {

// The usage-analytics service client. Here its reports go to the platform's debug log,
// one line per report, which is where a person reads them; what it was given and the
// events are also kept, for the tests of the code that reports through it. Keys appear
// only masked. Safe from any thread.
class UsageAnalytics {
 public:
  // Report policies of the service: send at once, or in a batch at the next launch.
  enum ReportPolicy : int { Realtime = 0, Batch = 1 };

  struct Configuration {
    QString appKey;
    int reportPolicy = Batch;
    QString channel;
    QString appVersion;
    bool logEnabled = true;
    bool started = false;
  };

  struct Event {
    QString eventId;
    QString label;  // empty when reported without one
    bool operator==(const Event&) const = default;
  };

  static UsageAnalytics& sharedInstance();

  void startWithAppkey(const QString& appKey, int reportPolicy, const QString& channelId);
  void setAppVersion(const QString& version);
  // The client's own diagnostic lines; reports (the start, events) are written regardless.
  void setLogEnabled(bool enabled);
  // Events may come before the start (the launch ad reports before the client is
  // started); they count all the same, as the service would take them in its next batch.
  void event(const QString& eventId);
  void event(const QString& eventId, const QString& label);
  // The client's jailbreak probe; it trusts the platform's answer.
  bool isJailbroken() const;

  Configuration configuration() const;
  QList<Event> recordedEvents() const;

 private:
  UsageAnalytics() = default;
  void report(const Event& event);

  mutable std::mutex mutex_;
  Configuration configuration_;  // guarded by mutex_
  QList<Event> events_;          // guarded by mutex_
};

}  // namespace kits
