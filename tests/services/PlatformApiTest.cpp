#include <QUrl>

#include "ServicesTestSupport.h"

using services_test::scrambled;
using services_test::ServicesTest;

namespace {

const char* switchAndMessages = R"({
  "switch": {"{version}": true, "1.0.0": false},
  "messages": {"Main": [{"Version": "{version}", "Msg": [{"MsgID": "7", "AppId": 0, "AppLogo": "{base}/images/icon.png"}]}],
               "Supply": []}
})";

class PlatformApiTest : public ServicesTest {
 protected:
  PlatformApiTest() : ServicesTest(switchAndMessages) {}
};

struct SwitchCase {
  const char* name;
  const char* query;
  const char* expected;
};

void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class SwitchTest : public PlatformApiTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchTest, AnswersPerApplicationAndVersion) {
  const SwitchCase& c = GetParam();
  EXPECT_EQ(get(QStringLiteral("/DynamicCDN/ConfigParam.html?") + QLatin1String(c.query)).body, QByteArray(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Versions, SwitchTest,
    ::testing::Values(SwitchCase{"open_version", "appid=1000462511&version=1.2.0&mid=0A1B-2C", R"({"isOpen":1})"},
                      SwitchCase{"closed_version", "appid=1000462511&version=1.0.0&mid=0A1B-2C", R"({"isOpen":0})"},
                      SwitchCase{"unlisted_version", "appid=1000462511&version=9.9&mid=0A1B-2C", R"({"isOpen":0})"},
                      SwitchCase{"unknown_application", "appid=42&version=1.2.0&mid=0A1B-2C", "-10000"},
                      SwitchCase{"missing_parameter", "appid=1000462511&version=1.2.0", "-10000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlatformApiTest, HitReportIsAcceptedAndItsIdentifiersUnscrambled) {
  const QString openUdid = QStringLiteral("0123456789abcdef0123456789abcdef01234567");
  const QString adId = QStringLiteral("0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9");
  // The hit report is addressed as "http://" + host + path, like the app builds it.
  const QString host = QUrl(services_.baseUrl()).authority();
  const platform::HttpResponse response = platform::Http::get(
      QStringLiteral(
          "http://%1/DynamicCDN/HitAndDownLoad/2-1-1000500001.html?appid=1000462511&version=1.2.0&mid=&omid=%2"
          "&MacCode=&AppleAdId=%3")
          .arg(host, scrambled(openUdid), scrambled(adId)),
      5);
  EXPECT_EQ(response.body, QByteArray("10000"));
  const auto recorded = services_.requests().list("/DynamicCDN/HitAndDownLoad/");
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0].parameters["advertisedId"], "1000500001");
  EXPECT_EQ(recorded[0].decoded, (nlohmann::json{{"omid", openUdid.toStdString()}, {"AppleAdId", adId.toStdString()}}));
}

TEST_F(PlatformApiTest, HitReportWithIdentifiersThatDoNotUnscrambleIsNotAccepted) {
  const platform::HttpResponse response = get(QStringLiteral(
      "/DynamicCDN/HitAndDownLoad/2-1-1000500001.html?appid=1000462511&version=1.2.0&mid=&omid=plainly-not-scrambled"
      "&MacCode=&AppleAdId="));
  EXPECT_EQ(response.body, QByteArray("-10002"));
  EXPECT_EQ(services_.requests().list()[0].decoded["omid"], nullptr);
}

TEST_F(PlatformApiTest, MessagesNameTheAddressTheClientUsed) {
  nlohmann::json answer = json(get(QStringLiteral("/NewMessageWithFill/1000462511.html")));
  ASSERT_TRUE(answer.is_object()) << answer;
  EXPECT_EQ(answer["Main"][0]["Version"], "1.2.0");
  EXPECT_EQ(answer["Main"][0]["Msg"][0]["AppLogo"],
            (services_.baseUrl() + QStringLiteral("/images/icon.png")).toStdString());
}

TEST_F(PlatformApiTest, MessagesForAnotherApplicationOrNoneAreSentinels) {
  EXPECT_EQ(get(QStringLiteral("/NewMessageWithFill/42.html")).body, QByteArray("-10000"));
  services_.state().change([](services::ServiceData& d) { d.messages = -99999; });
  EXPECT_EQ(get(QStringLiteral("/NewMessageWithFill/1000462511.html")).body, QByteArray("-99999"));
}

}  // namespace
