#include "ReferenceServicesFixture.h"

#include <QtGlobal>

namespace services {

ReferenceServicesFixture::ReferenceServicesFixture(ServiceData start) : services_(std::move(start)) {
  if (!services_.start()) qFatal("nivora-services: %s", qPrintable(services_.errorText()));
  const QString base = services_.baseUrl();
  endpoints_.emplace(QHash<QString, QString>{
      {QStringLiteral("NIVORA_RECORD_SERVICE_BASE"), base},
      {QStringLiteral("NIVORA_API_SERVICE_BASE"), base},
      {QStringLiteral("NIVORA_AD_SERVICE_BASE"), base},
      {QStringLiteral("NIVORA_COLLECT_URL"), base + QStringLiteral("/collect")},
      {QStringLiteral("NIVORA_STORE_WEB_ADDRESS"),
       base.mid(base.indexOf(QLatin1String("//")) + 2) + QStringLiteral("/store")},
  });
}

ReferenceServicesFixture::~ReferenceServicesFixture() {
  endpoints_.reset();
  services_.stop();
}

}  // namespace services
