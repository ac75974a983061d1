#include <gtest/gtest.h>

#include <optional>

#include "config/ServiceEndpoints.h"
#include "platform/env/Environment.h"
#include "platform/env/Http.h"
#include "services/ReferenceServicesFixture.h"

namespace {

TEST(ReferenceServicesFixture, PointsTheEndpointsAtItselfWhileItLives) {
  const QString built = ServiceEndpoints::recordServiceBase();
  {
    services::ReferenceServicesFixture fixture;
    EXPECT_EQ(ServiceEndpoints::recordServiceBase(), fixture.baseUrl());
    EXPECT_EQ(ServiceEndpoints::apiServiceBase(), fixture.baseUrl());
    EXPECT_EQ(ServiceEndpoints::adServiceBase(), fixture.baseUrl());
    EXPECT_EQ(ServiceEndpoints::analyticsCollectUrl(), fixture.baseUrl() + QStringLiteral("/collect"));
    const platform::HttpResponse response =
        platform::Http::get(ServiceEndpoints::configParam(ServiceEndpoints::storeAppId(),
                                                          ServiceEndpoints::shortVersion(), QStringLiteral("X")),
                            5);
    EXPECT_EQ(response.body, QByteArray(R"({"isOpen":0})"));
    // A program the test starts talks to the same services.
    EXPECT_EQ(platform::programEnvironment().value(QStringLiteral("NIVORA_API_SERVICE_BASE")), fixture.baseUrl());
  }
  EXPECT_EQ(ServiceEndpoints::recordServiceBase(), built);
  EXPECT_FALSE(platform::programEnvironment().contains(QStringLiteral("NIVORA_RECORD_SERVICE_BASE")));
}

// A test that put its own environment over the fixture's still reads the built endpoints
// once the fixture has gone.
TEST(ReferenceServicesFixture, TakesTheEndpointsBackUnderAnotherEnvironment) {
  const QString built = ServiceEndpoints::apiServiceBase();
  std::optional<platform::ForwardingEnvironment> above;
  {
    services::ReferenceServicesFixture fixture;
    above.emplace(platform::Environment::current());
    platform::Environment::install(&*above);
    EXPECT_EQ(ServiceEndpoints::apiServiceBase(), fixture.baseUrl());
  }
  EXPECT_EQ(ServiceEndpoints::apiServiceBase(), built);
  platform::Environment::install(nullptr);
}

}  // namespace
