#pragma once

#include <mutex>
#include <utility>

#include "ServiceData.h"

namespace services {

// ServiceData shared by the request threads and the admin API. Every access runs under
// one lock, so each request sees and changes a consistent state.
class ServiceState {
 public:
  explicit ServiceState(ServiceData data) : data_(std::move(data)) {}

  template <class Function>
  auto read(Function&& function) const {
    std::lock_guard lock(mutex_);
    return function(std::as_const(data_));
  }

  template <class Function>
  auto change(Function&& function) {
    std::lock_guard lock(mutex_);
    return function(data_);
  }

  void replace(ServiceData data);
  QString appId() const {
    return read([](const ServiceData& d) { return d.appId; });
  }
  void addMissedCall(const QString& user, MissedCall call);

  // The state in scenario form (absolute times) under "scenario", so it can be loaded
  // again, plus what requests added: "registrations" and "feedback".
  nlohmann::json snapshot() const;

 private:
  mutable std::mutex mutex_;
  ServiceData data_;  // guarded by mutex_
};

}  // namespace services
