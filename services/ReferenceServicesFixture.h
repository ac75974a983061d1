#pragma once

#include <QByteArray>
#include <optional>
#include <utility>
#include <vector>

#include "ReferenceServices.h"

namespace services {

// For integration tests (no test framework needed): starts the reference services on a
// free loopback port and points the app's endpoints at them through the variables
// ServiceEndpoints reads (NIVORA_RECORD_SERVICE_BASE, NIVORA_API_SERVICE_BASE,
// NIVORA_AD_SERVICE_BASE, NIVORA_COLLECT_URL, and NIVORA_STORE_WEB_ADDRESS for its store
// pages); the destructor stops them and restores the
// variables. A port that cannot be bound stops the test program with a message.
//
// REQUIRES: created and destroyed while no other thread reads the environment (the
// environment is not safe to change under readers), i.e. before the code under test
// starts its threads and after they have ended.
class ReferenceServicesFixture {
 public:
  explicit ReferenceServicesFixture(ServiceData start = scenario::empty());
  ~ReferenceServicesFixture();
  ReferenceServicesFixture(const ReferenceServicesFixture&) = delete;
  ReferenceServicesFixture& operator=(const ReferenceServicesFixture&) = delete;

  ReferenceServices& services() { return services_; }
  QString baseUrl() const { return services_.baseUrl(); }

 private:
  ReferenceServices services_;
  std::vector<std::pair<QByteArray, std::optional<QByteArray>>> savedEnvironment_;
};

}  // namespace services
