#pragma once

#include <QString>
#include <atomic>
#include <mutex>

// What the records download shares between the main thread, the background thread that
// starts a request and the queue that receives its answer. Held by shared pointer, so a
// request in flight never reaches into a screen that is gone. Safe from any thread.
struct RecordDownloadState {
  // A new request may start only while true; false from an answer's arrival until its
  // completion has run on the main thread.
  std::atomic<bool> canLoadData{false};
  // The page last requested; pages count from 1, 0 before the first request.
  std::atomic<int> pageNumber{0};

  QString oldPhoneNumber() const {
    std::lock_guard lock(mutex_);
    return oldPhoneNumber_;
  }
  void setOldPhoneNumber(const QString& number) {
    std::lock_guard lock(mutex_);
    oldPhoneNumber_ = number;
  }

 private:
  mutable std::mutex mutex_;
  QString oldPhoneNumber_;  // guarded by mutex_; the registered number the list shows
};
