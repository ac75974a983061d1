#pragma once

#include <QDateTime>
#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

namespace services {

struct RecordedRequest {
  qint64 seq = 0;  // 1, 2, ... in order of arrival
  QDateTime time;  // arrival
  std::string remoteAddress;
  std::string method;
  std::string path;
  std::string query;  // as sent
  std::string body;
  // Filled when the request has been answered:
  bool answered = false;
  std::string endpoint;  // the route's name; "" for an unknown path
  nlohmann::json parameters = nlohmann::json::object();
  nlohmann::json decoded = nlohmann::json::object();
  int status = 0;            // 0 while pending and for a dropped connection
  std::string misbehaviour;  // the planned failure applied, if any

  nlohmann::json toJson() const;
};

// What the services received, newest last; the oldest entries are forgotten past a limit
// so a long run keeps bounded memory (the console log keeps every line). Safe from any thread.
class RequestLog {
 public:
  static constexpr size_t limit = 10000;

  // Records an arrival; returns its seq.
  qint64 arrive(RecordedRequest request);
  // Completes the entry `seq` (no effect if it has been forgotten).
  void answer(qint64 seq, const RecordedRequest& outcome);
  // Entries whose path starts with `pathPrefix` and whose seq is above `afterSeq`.
  std::deque<RecordedRequest> list(const std::string& pathPrefix = {}, qint64 afterSeq = 0) const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::deque<RecordedRequest> entries_;  // guarded by mutex_; consecutive seqs
  qint64 nextSeq_ = 1;                   // guarded by mutex_; never reset, so seqs stay unique
};

}  // namespace services
