#include "ReferenceServicesFixture.h"

#include <QtGlobal>

namespace services {

ReferenceServicesFixture::ReferenceServicesFixture(ServiceData start) : services_(std::move(start)) {
  if (!services_.start()) qFatal("nivora-services: %s", qPrintable(services_.errorText()));
  const QByteArray base = services_.baseUrl().toUtf8();
  const std::pair<const char*, QByteArray> settings[] = {
      {"NIVORA_RECORD_SERVICE_BASE", base},
      {"NIVORA_API_SERVICE_BASE", base},
      {"NIVORA_AD_SERVICE_BASE", base},
      {"NIVORA_COLLECT_URL", base + "/collect"},
      {"NIVORA_STORE_WEB_ADDRESS", base.mid(base.indexOf("//") + 2) + "/store"},
  };
  for (const auto& [name, value] : settings) {
    savedEnvironment_.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
    qputenv(name, value);
  }
}

ReferenceServicesFixture::~ReferenceServicesFixture() {
  for (const auto& [name, value] : savedEnvironment_) {
    if (value)
      qputenv(name.constData(), *value);
    else
      qunsetenv(name.constData());
  }
  services_.stop();
}

}  // namespace services
