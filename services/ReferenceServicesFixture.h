#pragma once

#include <optional>

#include "ReferenceServices.h"
#include "platform/testing/StartupSettings.h"

namespace services {

// For integration tests (no test framework needed): starts the reference services on a
// free loopback port and points the app's endpoints at them through the start-up settings
// ServiceEndpoints reads (NIVORA_RECORD_SERVICE_BASE, NIVORA_API_SERVICE_BASE,
// NIVORA_AD_SERVICE_BASE, NIVORA_COLLECT_URL, and NIVORA_STORE_WEB_ADDRESS for its store
// pages), given in the environment's chain (platform::StartupSettings); a program the test
// starts gets them from platform::programEnvironment(). The destructor takes them back and
// stops the services. A port that cannot be bound stops the test program with a message.
// REQUIRES: created and destroyed on the main thread.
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
  std::optional<platform::StartupSettings> endpoints_;
};

}  // namespace services
