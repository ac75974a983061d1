#include <gtest/gtest.h>

#include "config/ServiceEndpoints.h"
#include "platform/Http.h"
#include "services/ReferenceServicesFixture.h"

namespace {

TEST(ReferenceServicesFixture, PointsTheEndpointsAtItselfWhileItLives) {
  qputenv("NIVORA_API_SERVICE_BASE", "http://127.0.0.1:1");
  qunsetenv("NIVORA_RECORD_SERVICE_BASE");
  {
    services::ReferenceServicesFixture fixture;
    EXPECT_EQ(ServiceEndpoints::recordServiceBase(), fixture.baseUrl());
    EXPECT_EQ(ServiceEndpoints::apiServiceBase(), fixture.baseUrl());
    EXPECT_EQ(ServiceEndpoints::adServiceBase(), fixture.baseUrl());
    EXPECT_EQ(ServiceEndpoints::analyticsCollectUrl(), fixture.baseUrl() + QStringLiteral("/collect"));
    const platform::HttpResponse response =
        platform::Http::get(ServiceEndpoints::configParam(ServiceEndpoints::storeAppId(), ServiceEndpoints::shortVersion(),
                                                          QStringLiteral("X")),
                            5);
    EXPECT_EQ(response.body, QByteArray(R"({"isOpen":0})"));
  }
  EXPECT_EQ(qgetenv("NIVORA_API_SERVICE_BASE"), QByteArray("http://127.0.0.1:1"));
  EXPECT_FALSE(qEnvironmentVariableIsSet("NIVORA_RECORD_SERVICE_BASE"));
}

}  // namespace
