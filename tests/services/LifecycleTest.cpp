#include <gtest/gtest.h>

#include "platform/env/Http.h"
#include "services/ReferenceServices.h"

namespace {

TEST(Lifecycle, APortInUseIsReported) {
  services::ReferenceServices first;
  ASSERT_TRUE(first.start());
  services::ReferenceServices second;
  EXPECT_FALSE(second.start(QStringLiteral("127.0.0.1"), first.port()));
  EXPECT_EQ(second.errorText(), QStringLiteral("cannot listen on 127.0.0.1:%1").arg(first.port()));
}

TEST(Lifecycle, ServesOnceAndStopsForGood) {
  services::ReferenceServices services;
  ASSERT_TRUE(services.start());
  const QString url = services.baseUrl() + QStringLiteral("/ad/start/1000462511.html");
  EXPECT_EQ(platform::Http::get(url, 5).body, QByteArray("-10000"));
  EXPECT_FALSE(services.start());
  services.stop();
  EXPECT_EQ(platform::Http::get(url, 5).error, platform::HttpCannotConnectToHost);
  EXPECT_FALSE(services.start());
  EXPECT_EQ(services.errorText(), QStringLiteral("these services have already been started"));
}

}  // namespace
