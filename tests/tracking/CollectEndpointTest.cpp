// Hits as the reference services' collection endpoint reads them, over real HTTP.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QThread>
#include <atomic>

#include "BuildSettings.h"
#include "platform/env/HandsetEnvironment.h"
#include "platform/env/Http.h"
#include "services/ReferenceServicesFixture.h"
#include "support/TestHome.h"
#include "tracking/MeasurementProtocolHit.h"
#include "tracking/MeasurementProtocolSender.h"
#include "tracking/SendAndWait.h"

using tracking::MeasurementProtocolHit;
using tracking::MeasurementProtocolSender;

namespace {

class CollectEndpointTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The hits still on their way end before the services stop.
    tracking::MeasurementProtocolSender::waitForHits();
    testing_support::handset().setOffline(false);
  }

  nlohmann::json onlyCollected() {
    const auto collected = fixture_.services().requests().list("/collect");
    EXPECT_EQ(collected.size(), 1u);
    if (collected.empty()) return nlohmann::json::object();
    EXPECT_EQ(collected.front().method, "POST");
    return collected.front().parameters;
  }

  services::ReferenceServicesFixture fixture_;
};

struct LabelCase {
  const char* name;
  const char* label;

  friend void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.name; }
};

const LabelCase kLabels[] = {
    {"Ampersand", "a&b"},        {"Equals", "k=v&el=x"}, {"Percent", "100%25 %"},        {"Plus", "1+1 = 2"},
    {"Chinese", "未接来电提醒"}, {"Empty", ""},          {"Everything", "&=%+ 推送/?#"},
};

class CollectedLabelTest : public CollectEndpointTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(CollectedLabelTest, ALaunchAdLabelArrivesAsOneValue) {
  const std::string label = GetParam().label;
  sendAndWait(MeasurementProtocolHit::launchAdEvent(QStringLiteral("开屏"), QStringLiteral("点击"),
                                                    QString::fromStdString(label), QStringLiteral("5")),
              MeasurementProtocolSender::TransportErrors::Log);
  const nlohmann::json fields = onlyCollected();
  EXPECT_EQ(fields["tid"], build_settings::AdLibraryTrackingId);
  EXPECT_EQ(fields["an"], "开屏广告SDK");
  EXPECT_EQ(fields["ec"], "开屏");
  EXPECT_EQ(fields["ea"], "点击");
  EXPECT_EQ(fields["ev"], "5");
  if (label.empty()) {
    EXPECT_FALSE(fields.contains("el")) << fields.dump();
    EXPECT_EQ(fields.size(), 9u) << fields.dump();
  } else {
    EXPECT_EQ(fields["el"], label);
    EXPECT_EQ(fields.size(), 10u) << fields.dump();
  }
}

TEST_P(CollectedLabelTest, APushLabelArrivesAsOneValueEvenWhenEmpty) {
  const std::string label = GetParam().label;
  sendAndWait(
      MeasurementProtocolHit::pushEvent(QStringLiteral("推送"), QStringLiteral("展示"), QString::fromStdString(label)),
      MeasurementProtocolSender::TransportErrors::Ignore);
  const nlohmann::json fields = onlyCollected();
  EXPECT_EQ(fields["tid"], build_settings::PushLibraryTrackingId);
  EXPECT_EQ(fields["an"], "内部推送SDK");
  EXPECT_EQ(fields["av"], "2.3");
  ASSERT_TRUE(fields.contains("el")) << fields.dump();
  EXPECT_EQ(fields["el"], label);
  EXPECT_EQ(fields.size(), 9u) << fields.dump();
}

INSTANTIATE_TEST_SUITE_P(Labels, CollectedLabelTest, ::testing::ValuesIn(kLabels),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CollectEndpointTest, AScreenViewArrivesWithItsScreenName) {
  sendAndWait(MeasurementProtocolHit::screenView(tracking::HitSource::pushLibrary(), QStringLiteral("消息 & 详情")),
              MeasurementProtocolSender::TransportErrors::Ignore);
  const nlohmann::json fields = onlyCollected();
  EXPECT_EQ(fields["t"], "screenview");
  EXPECT_EQ(fields["cd"], "消息 & 详情");
}

TEST_F(CollectEndpointTest, TheBodyIsLoggedBeforeItIsSentAndGoesOutAsIs) {
  const QByteArray body =
      MeasurementProtocolHit::pushEvent(QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("l"));
  ::testing::internal::CaptureStderr();
  sendAndWait(body, MeasurementProtocolSender::TransportErrors::Ignore);
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find(body.toStdString()), std::string::npos) << log;
  const auto collected = fixture_.services().requests().list("/collect");
  ASSERT_EQ(collected.size(), 1u);
  EXPECT_EQ(collected.front().body, body.toStdString());
}

struct TransportErrorCase {
  const char* name;
  MeasurementProtocolSender::TransportErrors errors;
  bool logged;

  friend void PrintTo(const TransportErrorCase& c, std::ostream* os) { *os << c.name; }
};

const TransportErrorCase kTransportErrors[] = {
    {"LaunchAdLogs", MeasurementProtocolSender::TransportErrors::Log, true},
    {"PushIgnores", MeasurementProtocolSender::TransportErrors::Ignore, false},
};

class TransportErrorTest : public CollectEndpointTest, public ::testing::WithParamInterface<TransportErrorCase> {};

TEST_P(TransportErrorTest, AHitThatCannotGoOutIsLostOnce) {
  testing_support::handset().setOffline(true);
  ::testing::internal::CaptureStderr();
  const platform::HttpResponse response = sendAndWait("v=1", GetParam().errors);
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(response.error, platform::HttpNotConnectedToInternet);
  EXPECT_EQ(log.find("post ga protocol error!---") != std::string::npos, GetParam().logged) << log;
  testing_support::handset().setOffline(false);
  tracking::MeasurementProtocolSender::waitForHits();
  EXPECT_TRUE(fixture_.services().requests().list("/collect").empty()) << "no retry";
}

INSTANTIATE_TEST_SUITE_P(Libraries, TransportErrorTest, ::testing::ValuesIn(kTransportErrors),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
