#include "platform/env/BackgroundReports.h"

#include <QCoreApplication>
#include <QString>
#include <QThread>
#include <chrono>
#include <deque>
#include <memory>
#include <optional>

#include "platform/env/Environment.h"
#include "platform/env/Log.h"

namespace platform {
namespace {

struct Waiting {
  std::function<void()> send;
  std::function<void()> drop;
};

// What add() could not keep: the oldest waiting report, or the report itself once closed.
struct NotKept {
  std::optional<Waiting> report;
  bool closed = false;
};

// The one thread of every report and the reports waiting for it.
class ReportsQueue {
 public:
  NotKept add(Waiting report) {
    std::optional<Waiting> dropped;
    {
      std::lock_guard lock(mutex_);
      if (closed_) return {std::move(report), true};
      if (static_cast<int>(waiting_.size()) >= BackgroundReports::kMaximumWaiting) {
        dropped = std::move(waiting_.front());
        waiting_.pop_front();
      }
      waiting_.push_back(std::move(report));
      if (!sender_) {
        sender_ = Environment::current().startOwnedThread([this] { sendForever(); });
        qAddPostRoutine(&closeSharedQueue);
      }
    }
    changed_.notify_all();
    return {std::move(dropped), false};
  }

  // From now on nothing is sent: the reports waiting are dropped, and the one being sent
  // is waited for (a bounded time: each ends with its time-out) while the objects it uses
  // still exist. REQUIRES: the application object is going away.
  void close() {
    std::deque<Waiting> dropped;
    {
      std::lock_guard lock(mutex_);
      closed_ = true;
      dropped.swap(waiting_);
    }
    if (!dropped.empty())
      platform::log(QStringLiteral("background reports: %1 waiting at quit are dropped unsent").arg(dropped.size()));
    for (Waiting& report : dropped) report.drop();
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::duration<double>(BackgroundReports::kTimeoutSeconds + 1),
                      [this] { return !sending_; });
  }

 private:
  static void closeSharedQueue();

  [[noreturn]] void sendForever() {
    for (;;) {
      Waiting next;
      {
        std::unique_lock lock(mutex_);
        sending_ = false;
        changed_.notify_all();
        changed_.wait(lock, [this] { return !waiting_.empty(); });
        next = std::move(waiting_.front());
        waiting_.pop_front();
        sending_ = true;
      }
      next.send();
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Waiting> waiting_;  // guarded by mutex_
  // Never ends and is never destroyed, as the queue is not. Guarded by mutex_.
  std::unique_ptr<QThread> sender_;
  bool sending_ = false;  // guarded by mutex_
  bool closed_ = false;   // guarded by mutex_
};

// Never destroyed: its thread may still be sending while static objects go.
ReportsQueue& queue() {
  static auto* const shared = new ReportsQueue;
  return *shared;
}

void ReportsQueue::closeSharedQueue() { queue().close(); }

}  // namespace

void BackgroundReports::run(std::function<void()> report, std::function<void()> dropped) {
  begin();
  NotKept notKept = queue().add({[this, report = std::move(report)] {
                                   report();
                                   end();
                                 },
                                 [this, dropped = std::move(dropped)] {
                                   if (dropped) dropped();
                                   end();
                                 }});
  if (!notKept.report) return;
  if (notKept.closed)
    platform::log(QStringLiteral("background reports: the application is quitting; a report is dropped unsent"));
  else
    platform::log(
        QStringLiteral("background reports: %1 were waiting; the oldest is dropped unsent").arg(kMaximumWaiting));
  notKept.report->drop();
}

void BackgroundReports::waitUntilAllEnded() {
  std::unique_lock lock(mutex_);
  ended_.wait(lock, [this] { return count_ == 0; });
}

void BackgroundReports::begin() {
  std::lock_guard lock(mutex_);
  ++count_;
}

void BackgroundReports::end() {
  std::lock_guard lock(mutex_);
  if (--count_ == 0) ended_.notify_all();
}

}  // namespace platform
