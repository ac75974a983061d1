#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <map>
#include <memory>
#include <mutex>

#include "TrackerHit.h"

namespace kits {

class AnalyticsTracker;

// A tracker for one tracking id. Its fields (screen name "cd", application name "an",
// application version "av") go with every hit it sends. Safe from any thread.
class Tracker {
 public:
  QString trackingId() const { return trackingId_; }
  // An empty value removes the field.
  void set(const QString& field, const QString& value);
  QString get(const QString& field) const;
  // Queues the hit with the kit, which posts it to the collection endpoint.
  void send(const TrackerHit& hit);

 private:
  friend class AnalyticsTracker;
  Tracker(QString trackingId, AnalyticsTracker& kit);
  QByteArray body(const TrackerHit& hit) const;

  const QString trackingId_;
  AnalyticsTracker& kit_;
  mutable std::mutex mutex_;
  QMap<QString, QString> fields_;  // guarded by mutex_
};

// The analytics tracker kit (Google Analytics). Hits are held for the dispatch interval
// and then posted, in order and off the calling thread (among the background reports,
// platform::BackgroundReports), to the measurement-protocol collection endpoint
// (ServiceEndpoints::analyticsCollectUrl); with an interval of 0 or less each goes out at
// once. Hits still held when the application quits are posted before it ends.
// Safe from any thread; the timed dispatch runs on the main thread's event loop.
class AnalyticsTracker {
 public:
  enum LogLevel : int {
    LogLevelNone = 0,
    LogLevelError = 1,
    LogLevelWarning = 2,
    LogLevelInfo = 3,
    LogLevelVerbose = 4
  };

  static AnalyticsTracker& sharedInstance();

  void setLogLevel(int level);
  int logLevel() const;
  void setDispatchInterval(double seconds);
  double dispatchInterval() const;
  // While on, an uncaught exception (std::terminate) is posted as a fatal exception hit
  // of the default tracker before the process ends. Off restores the previous handler.
  void setTrackUncaughtExceptions(bool track);
  bool trackUncaughtExceptions() const;

  // The tracker for the id, created once; the first one created becomes the default.
  Tracker* trackerWithTrackingId(const QString& trackingId);
  Tracker* defaultTracker() const;  // null until a tracker exists

  // Posts the held hits now, asynchronously.
  void dispatch();
  // Posts a fatal exception hit of the default tracker and every held hit, and waits
  // for them (bounded): the process is about to end.
  void reportUncaughtException(const QString& description);

  // Waits until every hit posted off the calling thread so far has ended or was dropped.
  // For tests and tools.
  static void waitForPosts();

 private:
  friend class Tracker;
  AnalyticsTracker() = default;
  void enqueue(const QByteArray& body);
  void scheduleDispatch(double seconds);  // REQUIRES: main thread
  void post(const QList<QByteArray>& bodies, bool wait);
  void postNow(const QString& url, const QByteArray& body, double timeoutSeconds) const;
  void logAt(int level, const QString& text) const;

  mutable std::mutex mutex_;
  int logLevel_ = LogLevelWarning;                        // guarded by mutex_
  double dispatchInterval_ = 120;                         // guarded by mutex_
  bool trackUncaughtExceptions_ = false;                  // guarded by mutex_
  std::map<QString, std::unique_ptr<Tracker>> trackers_;  // guarded by mutex_; never shrinks
  Tracker* defaultTracker_ = nullptr;                     // guarded by mutex_
  QList<QByteArray> held_;                                // guarded by mutex_
  bool dispatchScheduled_ = false;                        // guarded by mutex_
  bool flushAtQuitConnected_ = false;                     // main thread only
};

}  // namespace kits
