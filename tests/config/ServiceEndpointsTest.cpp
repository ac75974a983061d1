#include "config/ServiceEndpoints.h"

#include <gtest/gtest.h>

#include <QUrl>

#include "BuildSettings.h"
#include "platform/testing/StartupSettings.h"
#include "support/QtPrinters.h"

namespace {

// Points the endpoints at other instances, as a deployment or a test run would.
class OverriddenEndpointsTest : public ::testing::Test {
 protected:
  platform::StartupSettings settings_{
      {{QStringLiteral("NIVORA_RECORD_SERVICE_BASE"), QStringLiteral("http://record.example:81")},
       {QStringLiteral("NIVORA_API_SERVICE_BASE"), QStringLiteral("http://api.example:82/")},
       {QStringLiteral("NIVORA_AD_SERVICE_BASE"), QStringLiteral("http://ad.example")},
       {QStringLiteral("NIVORA_COLLECT_URL"), QStringLiteral("http://collect.example/collect")}}};
};

// A deployment points a build elsewhere when it starts it. The process environment is read
// once: changed later (by anyone), it moves no endpoint, and no thread reads it as it changes.
TEST(StartupEndpoints, AreReadOnceWhenTheProgramStarts) {
  const QString atStart = ServiceEndpoints::recordServiceBase();
  qputenv("NIVORA_RECORD_SERVICE_BASE", "http://later.example");
  EXPECT_EQ(ServiceEndpoints::recordServiceBase(), atStart);
}

TEST_F(OverriddenEndpointsTest, BasesComeFromTheEnvironmentWithoutTrailingSlash) {
  EXPECT_EQ(ServiceEndpoints::recordServiceBase(), QStringLiteral("http://record.example:81"));
  EXPECT_EQ(ServiceEndpoints::apiServiceBase(), QStringLiteral("http://api.example:82"));
  EXPECT_EQ(ServiceEndpoints::adServiceBase(), QStringLiteral("http://ad.example"));
  EXPECT_EQ(ServiceEndpoints::analyticsCollectUrl(), QStringLiteral("http://collect.example/collect"));
  EXPECT_EQ(ServiceEndpoints::apiServiceHost(), QStringLiteral("api.example:82"));
}

TEST_F(OverriddenEndpointsTest, FillsEveryRequestInOrder) {
  const std::pair<QString, const char*> cases[] = {
      {ServiceEndpoints::registerPhoneNum("1000462511", "1.2.0", "ADID", "TOKEN", "PHONE"),
       "http://record.example:81/missedcalls/RegisterPhoneNum.html?appid=1000462511&version=1.2.0&appleAdId=ADID"
       "&deviceToken=TOKEN&PhoneNum=PHONE"},
      {ServiceEndpoints::missedCallsPage(3, "KEY", "1000462511", "1.2.0"),
       "http://record.example:81/missedcalls/3-20.html?key=KEY&clientId=1000462511&version=1.2.0"},
      {ServiceEndpoints::downloadLink("1000462511", "LINK", "IDFA"),
       "http://record.example:81/download/link.html?clientid=1000462511&link=LINK&idfa=IDFA&mac="},
      {ServiceEndpoints::configParam("1000462511", "1.2.0", "MID"),
       "http://api.example:82/DynamicCDN/ConfigParam.html?appid=1000462511&version=1.2.0&mid=MID"},
      {ServiceEndpoints::hitAndDownLoad(ServiceEndpoints::apiServiceHost(), "555", "1000462511", "1.2.0", "OMID",
                                        "ADID"),
       "http://api.example:82/DynamicCDN/HitAndDownLoad/2-1-555.html?appid=1000462511&version=1.2.0&mid=&omid=OMID"
       "&MacCode=&AppleAdId=ADID"},
      {ServiceEndpoints::newMessageWithFill("1000462511"), "http://api.example:82/NewMessageWithFill/1000462511.html"},
      {ServiceEndpoints::adStart("1000462511"), "http://ad.example/ad/start/1000462511.html"},
      {ServiceEndpoints::extendActive("1000462511", "1.2.0", "MAC", "ADID", "OMID"),
       "http://ad.example/extend/"
       "active.html?appid=1000462511&version=1.2.0&mid=&MacCode=MAC&AppleAdId=ADID&omid=OMID"}};
  for (const auto& [url, expected] : cases) EXPECT_EQ(url, QString::fromLatin1(expected));
}

// The services read the values unescaped, so nothing in a value is escaped or expanded.
TEST_F(OverriddenEndpointsTest, InsertsValuesExactlyAsGiven) {
  EXPECT_EQ(
      ServiceEndpoints::downloadLink("%@", "http://x.example/a b?c=1&d=%20中", "%1"),
      QStringLiteral("http://record.example:81/download/link.html?clientid=%@&link=http://x.example/a b?c=1&d=%20中"
                     "&idfa=%1&mac="));
  EXPECT_EQ(ServiceEndpoints::registerPhoneNum("", "", "", "", "TVRNN01U670wMVQ2N0l6TkRVMk56Zz0="),
            QStringLiteral("http://record.example:81/missedcalls/RegisterPhoneNum.html?appid=&version=&appleAdId="
                           "&deviceToken=&PhoneNum=TVRNN01U670wMVQ2N0l6TkRVMk56Zz0="));
  EXPECT_EQ(ServiceEndpoints::missedCallsPage(-1, "a+b/c=", "1", "2"),
            QStringLiteral("http://record.example:81/missedcalls/-1-20.html?key=a+b/c=&clientId=1&version=2"));
}

TEST(BuiltEndpointsTest, DefaultsAreTheBuildSettings) {
  EXPECT_EQ(ServiceEndpoints::recordServiceBase(), QString::fromUtf8(build_settings::RecordServiceBase));
  EXPECT_EQ(ServiceEndpoints::apiServiceBase(), QString::fromUtf8(build_settings::ApiServiceBase));
  EXPECT_EQ(ServiceEndpoints::adServiceBase(), QString::fromUtf8(build_settings::AdServiceBase));
  EXPECT_EQ(ServiceEndpoints::analyticsCollectUrl(), QString::fromUtf8(build_settings::AnalyticsCollectUrl));
  EXPECT_EQ(ServiceEndpoints::shortVersion(), QStringLiteral(NIVORA_PROJECT_VERSION));
  // The hit report is built from the API host alone, so the API base carries no path.
  const QUrl api(ServiceEndpoints::apiServiceBase());
  EXPECT_EQ(api.scheme(), QStringLiteral("http"));
  EXPECT_EQ(api.path(), QString());
  EXPECT_EQ(QStringLiteral("http://") + ServiceEndpoints::apiServiceHost(), ServiceEndpoints::apiServiceBase());
}

}  // namespace
