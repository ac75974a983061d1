#include "tracking/MeasurementProtocolHit.h"

#include <gtest/gtest.h>

#include "BuildSettings.h"
#include "platform/env/Device.h"
#include "support/QtPrinters.h"

using tracking::EventTemplate;
using tracking::HitSource;
using tracking::MeasurementProtocolHit;

namespace {

// The fixed head of every launch-ad event: version, tracking id, client id, name, version.
QByteArray launchAdHead() {
  return "v=1&tid=" + QByteArray(build_settings::AdLibraryTrackingId) +
         "&cid=" + platform::Device::advertisingIdentifier().toLatin1() +
         "&an=%E5%BC%80%E5%B1%8F%E5%B9%BF%E5%91%8ASDK&av=1.1";
}

struct LaunchAdCase {
  const char* name;
  const char* label;
  const char* value;
  const char* tail;  // after the head
};

const LaunchAdCase kLaunchAdCases[] = {
    {"LabelAndValue", "首页", "3", "&t=event&ec=%E5%B1%95%E7%A4%BA&ea=tap&el=%E9%A6%96%E9%A1%B5&ev=3"},
    {"ValueOnly", "", "3", "&t=event&ec=%E5%B1%95%E7%A4%BA&ea=tap&ev=3"},
    {"LabelOnly", "首页", "", "&t=event&ec=%E5%B1%95%E7%A4%BA&ea=tap&el=%E9%A6%96%E9%A1%B5"},
    {"Neither", "", "", "&t=event&ec=%E5%B1%95%E7%A4%BA&ea=tap"},
};

class LaunchAdEventTest : public ::testing::TestWithParam<LaunchAdCase> {};

TEST_P(LaunchAdEventTest, TheTemplateFollowsWhichOfLabelAndValueAreGiven) {
  const LaunchAdCase& c = GetParam();
  EXPECT_EQ(MeasurementProtocolHit::launchAdEvent(QStringLiteral("展示"), QStringLiteral("tap"),
                                                  QString::fromUtf8(c.label), QString::fromUtf8(c.value)),
            launchAdHead() + c.tail);
}

INSTANTIATE_TEST_SUITE_P(Templates, LaunchAdEventTest, ::testing::ValuesIn(kLaunchAdCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MeasurementProtocolHit, ThePushLibrarySendsItsLabelEvenWhenEmpty) {
  EXPECT_EQ(MeasurementProtocolHit::pushEvent(QStringLiteral("推送"), QStringLiteral("展示"), QString()),
            "v=1&tid=" + QByteArray(build_settings::PushLibraryTrackingId) +
                "&cid=" + platform::Device::advertisingIdentifier().toLatin1() +
                "&an=%E5%86%85%E9%83%A8%E6%8E%A8%E9%80%81SDK&av=2.3&t=event&ec=%E6%8E%A8%E9%80%81"
                "&ea=%E5%B1%95%E7%A4%BA&el=");
}

TEST(MeasurementProtocolHit, AScreenViewPutsTheHitTypeBeforeTheApplication) {
  EXPECT_EQ(MeasurementProtocolHit::screenView(HitSource::launchAdLibrary(), QStringLiteral("Ad & Co")),
            "v=1&tid=" + QByteArray(build_settings::AdLibraryTrackingId) +
                "&cid=" + platform::Device::advertisingIdentifier().toLatin1() +
                "&t=screenview&an=%E5%BC%80%E5%B1%8F%E5%B9%BF%E5%91%8ASDK&av=1.1&cd=Ad%20%26%20Co");
}

TEST(MeasurementProtocolHit, ValuesThatLookLikePlaceholdersOrEscapesStayValues) {
  const HitSource source{QStringLiteral("UA-1-1"), QStringLiteral("%@"), QStringLiteral("%25")};
  const QByteArray body =
      MeasurementProtocolHit::event(source, EventTemplate::LabelAndValue, QStringLiteral("%@%@"), QStringLiteral("a=b"),
                                    QStringLiteral("x&el=y"), QStringLiteral("1+1"));
  EXPECT_EQ(body, "v=1&tid=UA-1-1&cid=" + platform::Device::advertisingIdentifier().toLatin1() +
                      "&an=%25%40&av=%2525&t=event&ec=%25%40%25%40&ea=a%3Db&el=x%26el%3Dy&ev=1%2B1");
}

}  // namespace
