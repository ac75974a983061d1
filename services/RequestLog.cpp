#include "RequestLog.h"

#include "ServiceTime.h"

namespace services {

nlohmann::json RecordedRequest::toJson() const {
  nlohmann::json out = {{"seq", seq},
                        {"time", service_time::logTimeText(time).toStdString()},
                        {"remoteAddress", remoteAddress},
                        {"method", method},
                        {"path", path},
                        {"query", query},
                        {"endpoint", endpoint},
                        {"parameters", parameters},
                        {"decoded", decoded}};
  if (!body.empty()) out["body"] = body;
  out["status"] = answered && status != 0 ? nlohmann::json(status) : nlohmann::json(nullptr);
  out["answered"] = answered;
  if (!misbehaviour.empty()) out["misbehaviour"] = misbehaviour;
  return out;
}

qint64 RequestLog::arrive(RecordedRequest request) {
  std::lock_guard lock(mutex_);
  request.seq = nextSeq_++;
  entries_.push_back(std::move(request));
  if (entries_.size() > limit) entries_.pop_front();
  return entries_.back().seq;
}

void RequestLog::answer(qint64 seq, const RecordedRequest& outcome) {
  std::lock_guard lock(mutex_);
  if (entries_.empty() || seq < entries_.front().seq || seq > entries_.back().seq) return;
  RecordedRequest& entry = entries_[static_cast<size_t>(seq - entries_.front().seq)];
  entry.answered = true;
  entry.endpoint = outcome.endpoint;
  entry.parameters = outcome.parameters;
  entry.decoded = outcome.decoded;
  entry.status = outcome.status;
  entry.misbehaviour = outcome.misbehaviour;
}

std::deque<RecordedRequest> RequestLog::list(const std::string& pathPrefix, qint64 afterSeq) const {
  std::lock_guard lock(mutex_);
  std::deque<RecordedRequest> out;
  for (const RecordedRequest& entry : entries_)
    if (entry.seq > afterSeq && entry.path.starts_with(pathPrefix)) out.push_back(entry);
  return out;
}

void RequestLog::clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

}  // namespace services
