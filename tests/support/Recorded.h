#pragma once

#include <QList>
#include <mutex>

namespace testing_support {

// What one sink has received, oldest first. Safe from any thread.
template <class Report>
class Recorded {
 public:
  void append(const Report& report) {
    std::lock_guard lock(mutex_);
    reports_.append(report);
  }
  QList<Report> all() const {
    std::lock_guard lock(mutex_);
    return reports_;
  }
  void clear() {
    std::lock_guard lock(mutex_);
    reports_.clear();
  }

 private:
  mutable std::mutex mutex_;
  QList<Report> reports_;  // guarded by mutex_
};

}  // namespace testing_support
