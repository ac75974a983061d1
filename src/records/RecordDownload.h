#pragma once

#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "NivoraCoerData.h"

// The missed-call download of the records list: asks the record service for a page of the
// registered number's calls and merges the answer into the record store. It owns what the
// main thread, the thread that starts a request and the queue that receives its answer
// share; requests in flight hold it by shared pointer, so they never outlive it.
//
// A new request may start only while canLoadData(): false until the list has loaded (the
// owner calls setCanLoadData), and from an answer's arrival until its completion has run.
//
// Threads: loadData and loadPage are callable from any thread; the completion and the
// events run on the main thread. The store is touched only on the main thread.
class RecordDownload : public std::enable_shared_from_this<RecordDownload> {
 public:
  // The record service's page request; the app's value, never changed at run time.
  static constexpr double kRequestTimeoutSeconds = 5;

  // What the list is told, on the main thread. Either may be empty.
  struct Events {
    // A short message for the user: "请检查网络" (offline), "网络错误" (an empty answer),
    // "暂无数据" (page 1 answered with something other than a page).
    std::function<void(const QString& text)> message;
    // A page arrived but the store could not keep it.
    std::function<void()> storeFailed;
    // A page was merged for the number: whether the store held any record of it, live or
    // deleted, before the merge, and the calls the merge stored for the first time (in
    // page order; empty when it stored none). Runs before the completion.
    std::function<void(const QString& number, bool ownerHadRecords,
                       const std::vector<NivoraCoerData::MergedCall>& inserted)>
        callsStored;
  };
  // true when the service answered with success and the page is merged by then.
  using Completion = std::function<void(bool success)>;

  static std::shared_ptr<RecordDownload> create(Events events);
  RecordDownload(const RecordDownload&) = delete;
  RecordDownload& operator=(const RecordDownload&) = delete;

  // kind "first" asks for page 1, "more" for the page after the last one asked for, any
  // other kind for the last one again; for the number oldPhoneNumber(). Does nothing
  // (the completion is not called) unless canLoadData().
  void loadData(const QString& kind, Completion completion);
  // Sends the page request for the number, whatever canLoadData() says.
  void loadPage(int page, const QString& number, Completion completion);

  bool canLoadData() const { return canLoadData_.load(); }
  // Whether a page request is on its way or its answer not yet completed (canLoadData()
  // covers only the time from an answer's arrival to its completion), or a load is about
  // to start on another thread.
  bool isLoading() const { return requestsInFlight_.load() > 0 || loadsStarting_.load() > 0; }
  // A load handed to another thread counts from the moment it is handed over: call
  // noteLoadStarting before, and noteLoadStarted once loadData has returned there.
  void noteLoadStarting() { loadsStarting_.fetch_add(1); }
  void noteLoadStarted() { loadsStarting_.fetch_sub(1); }
  void setCanLoadData(bool can) { canLoadData_.store(can); }
  // The page last asked for by loadData; pages count from 1, 0 before the first request.
  int pageNumber() const { return pageNumber_.load(); }
  // The registered number the list shows.
  QString oldPhoneNumber() const;
  void setOldPhoneNumber(const QString& number);

 private:
  explicit RecordDownload(Events events);

  const Events events_;
  std::atomic<bool> canLoadData_{false};
  std::atomic<int> pageNumber_{0};
  std::atomic<int> requestsInFlight_{0};
  std::atomic<int> loadsStarting_{0};
  mutable std::mutex mutex_;
  QString oldPhoneNumber_;  // guarded by mutex_
};
