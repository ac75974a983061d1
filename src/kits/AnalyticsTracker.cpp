#include "AnalyticsTracker.h"

#include <QCoreApplication>
#include <cstdlib>
#include <exception>

#include "config/ServiceEndpoints.h"
#include "platform/env/BackgroundReports.h"
#include "platform/env/DelayedPerform.h"
#include "platform/env/Device.h"
#include "platform/env/Dispatch.h"
#include "platform/env/Http.h"
#include "platform/env/Log.h"

namespace kits {
namespace {

constexpr double kPostTimeoutSeconds = 10;
// A process that is ending cannot wait long for its last hits.
constexpr double kFinalPostTimeoutSeconds = 2;
const QString kDefaultApplicationName = QStringLiteral("Nivora");

platform::BackgroundReports& posts() {
  static auto* const shared = new platform::BackgroundReports;  // posts may end while statics go
  return *shared;
}

// Written under the kit's mutex_; read only by the terminating thread.
std::terminate_handler previousTerminateHandler = nullptr;

void reportAndTerminate() {
  QString description = QStringLiteral("uncaught exception");
  if (std::exception_ptr current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& e) {
      description = QString::fromUtf8(e.what());
    } catch (...) {
    }
  } else {
    description = QStringLiteral("terminate called without an exception");
  }
  AnalyticsTracker::sharedInstance().reportUncaughtException(description);
  if (previousTerminateHandler) previousTerminateHandler();
  std::abort();
}

}  // namespace

Tracker::Tracker(QString trackingId, AnalyticsTracker& kit) : trackingId_(std::move(trackingId)), kit_(kit) {}

void Tracker::set(const QString& field, const QString& value) {
  std::lock_guard lock(mutex_);
  if (value.isEmpty())
    fields_.remove(field);
  else
    fields_.insert(field, value);
}

QString Tracker::get(const QString& field) const {
  std::lock_guard lock(mutex_);
  return fields_.value(field);
}

void Tracker::send(const TrackerHit& hit) { kit_.enqueue(body(hit)); }

QByteArray Tracker::body(const TrackerHit& hit) const {
  QMap<QString, QString> fields;
  {
    std::lock_guard lock(mutex_);
    fields = fields_;
  }
  const QString name = fields.take(QStringLiteral("an"));
  const QString version = fields.take(QStringLiteral("av"));
  TrackerHit all{{QStringLiteral("v"), QStringLiteral("1")},
                 {QStringLiteral("tid"), trackingId_},
                 {QStringLiteral("cid"), platform::Device::advertisingIdentifier()},
                 {QStringLiteral("an"), name.isEmpty() ? kDefaultApplicationName : name},
                 {QStringLiteral("av"), version.isEmpty() ? ServiceEndpoints::shortVersion() : version}};
  all += hit;
  for (const auto& [field, value] : hit) fields.remove(field);
  for (auto it = fields.cbegin(); it != fields.cend(); ++it) all.append({it.key(), it.value()});
  return measurementProtocolBody(all);
}

AnalyticsTracker& AnalyticsTracker::sharedInstance() {
  static AnalyticsTracker kit;
  return kit;
}

void AnalyticsTracker::setLogLevel(int level) {
  std::lock_guard lock(mutex_);
  logLevel_ = level;
}

int AnalyticsTracker::logLevel() const {
  std::lock_guard lock(mutex_);
  return logLevel_;
}

void AnalyticsTracker::setDispatchInterval(double seconds) {
  std::lock_guard lock(mutex_);
  dispatchInterval_ = seconds;
}

double AnalyticsTracker::dispatchInterval() const {
  std::lock_guard lock(mutex_);
  return dispatchInterval_;
}

void AnalyticsTracker::setTrackUncaughtExceptions(bool track) {
  std::lock_guard lock(mutex_);
  if (track == trackUncaughtExceptions_) return;
  trackUncaughtExceptions_ = track;
  if (track)
    previousTerminateHandler = std::set_terminate(&reportAndTerminate);
  else
    std::set_terminate(previousTerminateHandler);
}

bool AnalyticsTracker::trackUncaughtExceptions() const {
  std::lock_guard lock(mutex_);
  return trackUncaughtExceptions_;
}

Tracker* AnalyticsTracker::trackerWithTrackingId(const QString& trackingId) {
  std::lock_guard lock(mutex_);
  std::unique_ptr<Tracker>& tracker = trackers_[trackingId];
  if (!tracker) tracker.reset(new Tracker(trackingId, *this));
  if (!defaultTracker_) defaultTracker_ = tracker.get();
  return tracker.get();
}

Tracker* AnalyticsTracker::defaultTracker() const {
  std::lock_guard lock(mutex_);
  return defaultTracker_;
}

void AnalyticsTracker::enqueue(const QByteArray& body) {
  double interval;
  bool schedule = false;
  {
    std::lock_guard lock(mutex_);
    interval = dispatchInterval_;
    if (interval > 0) {
      held_.append(body);
      schedule = !dispatchScheduled_;
      dispatchScheduled_ = true;
    }
  }
  logAt(LogLevelVerbose, QStringLiteral("AnalyticsTracker: hit %1").arg(QString::fromUtf8(body)));
  if (interval <= 0)
    post({body}, false);
  else if (schedule)
    platform::Dispatch::mainAsync([this, interval] { scheduleDispatch(interval); });
}

void AnalyticsTracker::scheduleDispatch(double seconds) {
  if (!flushAtQuitConnected_) {
    flushAtQuitConnected_ = true;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [this] {
      QList<QByteArray> held;
      {
        std::lock_guard lock(mutex_);
        held.swap(held_);
      }
      post(held, true);
    });
  }
  platform::DelayedPerform::after(seconds, nullptr, [this] { dispatch(); });
}

void AnalyticsTracker::dispatch() {
  QList<QByteArray> held;
  {
    std::lock_guard lock(mutex_);
    held.swap(held_);
    dispatchScheduled_ = false;
  }
  post(held, false);
}

void AnalyticsTracker::reportUncaughtException(const QString& description) {
  QList<QByteArray> bodies;
  Tracker* tracker = defaultTracker();
  if (tracker) bodies.append(tracker->body(TrackerHitBuilder::createExceptionWithDescription(description, true)));
  {
    std::lock_guard lock(mutex_);
    bodies = held_ + bodies;
    held_.clear();
  }
  post(bodies, true);
}

void AnalyticsTracker::post(const QList<QByteArray>& bodies, bool wait) {
  const QString url = ServiceEndpoints::analyticsCollectUrl();
  const double timeout = wait ? kFinalPostTimeoutSeconds : kPostTimeoutSeconds;
  for (const QByteArray& body : bodies) {
    if (wait) {
      postNow(url, body, timeout);
      continue;
    }
    // Each hit is a report of its own: the reports go out in the order sent, and a long
    // batch to a silent endpoint holds the reports' thread no longer than one hit at a time.
    posts().run([this, url, body, timeout] { postNow(url, body, timeout); });
  }
}

void AnalyticsTracker::postNow(const QString& url, const QByteArray& body, double timeoutSeconds) const {
  platform::HttpRequest request;
  request.method = QStringLiteral("POST");
  request.url = url;
  request.body = body;
  request.timeoutSeconds = timeoutSeconds;
  const platform::HttpResponse response = platform::Http::sendSynchronous(request);
  if (!response.ok())
    logAt(LogLevelError, QStringLiteral("AnalyticsTracker: hit not delivered to %1: %2").arg(url, response.errorText));
  else if (response.status / 100 != 2)
    logAt(LogLevelWarning, QStringLiteral("AnalyticsTracker: %1 answered %2").arg(url).arg(response.status));
}

void AnalyticsTracker::waitForPosts() { posts().waitUntilAllEnded(); }

void AnalyticsTracker::logAt(int level, const QString& text) const {
  {
    std::lock_guard lock(mutex_);
    if (logLevel_ < level) return;
  }
  platform::log(text);
}

}  // namespace kits
