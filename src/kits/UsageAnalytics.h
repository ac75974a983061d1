#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <mutex>

namespace kits {

// The usage-analytics service client. Here its event reports go to sinks: the client's own
// writes one line per report to the platform's debug log, which is where a person reads
// them; a test adds one that records. Keys appear only masked. Safe from any thread;
// sinks are called on the reporting thread, outside the lock.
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

  class Sink {
   public:
    virtual ~Sink() = default;
    // `configuration` as it was when the event was reported.
    virtual void eventReported(const Event& event, const Configuration& configuration) = 0;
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

  void addSink(std::shared_ptr<Sink> sink);
  void removeSink(const std::shared_ptr<Sink>& sink);

 private:
  UsageAnalytics();
  void report(const Event& event);

  mutable std::mutex mutex_;
  Configuration configuration_;         // guarded by mutex_
  QList<std::shared_ptr<Sink>> sinks_;  // guarded by mutex_
};

}  // namespace kits
