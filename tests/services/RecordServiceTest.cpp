#include "ServicesTestSupport.h"
#include "services/ServiceTime.h"

using services_test::scrambled;
using services_test::ServicesTest;

namespace {

const QString user = QStringLiteral("13912345678");

// 25 calls for `user`, one a minute from 2026/12/01 10:00:00 on, given oldest first; the
// fourth is withheld and the fifth carries the country code.
QByteArray twentyFiveCalls() {
  nlohmann::json calls = nlohmann::json::array();
  for (int i = 0; i < 25; ++i) {
    std::string caller = "138000000" + std::to_string(10 + i);
    if (i == 3) caller = "";
    if (i == 4) caller = "+8613800000014";
    calls.push_back({{"user", user.toStdString()},
                     {"caller", caller},
                     {"time", QStringLiteral("2026/12/01 10:%1:00").arg(i, 2, 10, QLatin1Char('0')).toStdString()}});
  }
  return QByteArray::fromStdString(nlohmann::json{{"missedCalls", calls}}.dump());
}

class RecordServiceTest : public ServicesTest {
 protected:
  RecordServiceTest() : ServicesTest(twentyFiveCalls()) {}

  QString pageUrl(int page, const QString& key) {
    return QStringLiteral("/missedcalls/%1-20.html?key=%2&clientId=1000462511&version=1.2.0").arg(page).arg(key);
  }
};

struct RegistrationCase {
  const char* name;
  QString phoneNum;  // as sent
  QString appid;
  QString deviceToken;
  int expected;
};

void PrintTo(const RegistrationCase& c, std::ostream* os) { *os << c.name; }

class RegistrationTest : public ServicesTest, public ::testing::WithParamInterface<RegistrationCase> {};

TEST_P(RegistrationTest, AnswersABareNumber) {
  const RegistrationCase& c = GetParam();
  const platform::HttpResponse response =
      get(QStringLiteral(
              "/missedcalls/RegisterPhoneNum.html?appid=%1&version=1.2.0&appleAdId=0A1B2C3D4E5F60718293A4B5C6D7E8F9"
              "&deviceToken=%2&PhoneNum=%3")
              .arg(c.appid, c.deviceToken, c.phoneNum));
  ASSERT_TRUE(response.ok());
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, QByteArray::number(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, RegistrationTest,
    ::testing::Values(
        RegistrationCase{"scrambled_mobile_number", scrambled(QStringLiteral("13912345678")), "1000462511", "", 10000},
        RegistrationCase{"with_scrambled_device_token", scrambled(QStringLiteral("13912345678")), "1000462511",
                         scrambled(QStringLiteral("a1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f60718293a4b5c6d7e8f90")),
                         10000},
        RegistrationCase{"scrambled_fixed_line_number", scrambled(QStringLiteral("02368861234")), "1000462511", "",
                         -10001},
        RegistrationCase{"unscrambled_number", QStringLiteral("13912345678"), "1000462511", "", -10002},
        RegistrationCase{"token_that_does_not_unscramble", scrambled(QStringLiteral("13912345678")), "1000462511",
                         QStringLiteral("not-a-scrambled-token"), -10002},
        RegistrationCase{"unknown_application", scrambled(QStringLiteral("13912345678")), "42", "", -10003}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecordServiceTest, RegistrationIsStoredWithTheUnscrambledToken) {
  const QString token = QStringLiteral("a1b2c3d4e5f60718293a4b5c6d7e8f90");
  ASSERT_EQ(
      get(QStringLiteral("/missedcalls/RegisterPhoneNum.html?appid=1000462511&version=1.2.0&appleAdId=AD&deviceToken=%1"
                         "&PhoneNum=%2")
              .arg(scrambled(token), scrambled(user)))
          .body,
      QByteArray("10000"));
  nlohmann::json registrations = services_.state().snapshot()["registrations"];
  ASSERT_EQ(registrations.size(), 1u);
  EXPECT_EQ(registrations[0]["number"], user.toStdString());
  EXPECT_EQ(registrations[0]["deviceToken"], token.toStdString());
}

TEST_F(RecordServiceTest, RegistrationWithoutPhoneNumIsABadRequest) {
  EXPECT_EQ(get(QStringLiteral("/missedcalls/RegisterPhoneNum.html?appid=1000462511&version=1.2.0")).body,
            QByteArray("-10002"));
}

TEST_F(RecordServiceTest, PagesHoldTwentyCallsNewestFirst) {
  nlohmann::json first = json(get(pageUrl(1, scrambled(user))));
  ASSERT_TRUE(first.is_object()) << first;
  EXPECT_EQ(first["ReturnCode"], 10000);
  nlohmann::json& calls = first["MissedcallsInfo"];
  ASSERT_EQ(calls.size(), 20u);
  EXPECT_EQ(calls[0], (nlohmann::json{{"MainCall", "13800000034"}, {"CallTime", "2026/12/01 10:24:00"}}));
  EXPECT_EQ(calls[19], (nlohmann::json{{"MainCall", "13800000015"}, {"CallTime", "2026/12/01 10:05:00"}}));

  nlohmann::json second = json(get(pageUrl(2, scrambled(user))));
  ASSERT_EQ(second["MissedcallsInfo"].size(), 5u);
  EXPECT_EQ(second["MissedcallsInfo"][0],
            (nlohmann::json{{"MainCall", "+8613800000014"}, {"CallTime", "2026/12/01 10:04:00"}}));
  EXPECT_EQ(second["MissedcallsInfo"][1], (nlohmann::json{{"MainCall", ""}, {"CallTime", "2026/12/01 10:03:00"}}));
  EXPECT_EQ(second["MissedcallsInfo"][4],
            (nlohmann::json{{"MainCall", "13800000010"}, {"CallTime", "2026/12/01 10:00:00"}}));
}

TEST_F(RecordServiceTest, APagePastTheEndIsAnEmptySuccess) {
  EXPECT_EQ(json(get(pageUrl(3, scrambled(user)))),
            (nlohmann::json{{"ReturnCode", 10000}, {"MissedcallsInfo", nlohmann::json::array()}}));
}

TEST_F(RecordServiceTest, ANumberWithoutCallsGetsTheBareNoDataCode) {
  EXPECT_EQ(get(pageUrl(1, scrambled(QStringLiteral("13700000000")))).body, QByteArray("-10000"));
}

TEST_F(RecordServiceTest, BadKeysAreRefused) {
  EXPECT_EQ(json(get(pageUrl(1, QStringLiteral("garbage-key-value")))), (nlohmann::json{{"ReturnCode", -10002}}));
  EXPECT_EQ(json(get(pageUrl(1, scrambled(QStringLiteral("not a number"))))), (nlohmann::json{{"ReturnCode", -10001}}));
  EXPECT_EQ(json(get(QStringLiteral("/missedcalls/1-20.html?clientId=1000462511&version=1.2.0"))),
            (nlohmann::json{{"ReturnCode", -10002}}));
  EXPECT_EQ(json(get(pageUrl(0, scrambled(user)))), (nlohmann::json{{"ReturnCode", -10002}}));
}

TEST_F(RecordServiceTest, ACallAddedLaterTakesItsPlaceByTime) {
  const auto moment = services::service_time::parseCallTime(QStringLiteral("2026/12/01 10:12:30"));
  ASSERT_TRUE(moment.has_value());
  services_.state().addMissedCall(user, {QStringLiteral("13100000000"), *moment});
  nlohmann::json calls = json(get(pageUrl(1, scrambled(user))))["MissedcallsInfo"];
  EXPECT_EQ(calls[11]["CallTime"], "2026/12/01 10:13:00");
  EXPECT_EQ(calls[12], (nlohmann::json{{"MainCall", "13100000000"}, {"CallTime", "2026/12/01 10:12:30"}}));
  EXPECT_EQ(calls[13]["CallTime"], "2026/12/01 10:12:00");
}

TEST_F(RecordServiceTest, DownloadLinkKeepsALinkWithItsOwnQuery) {
  // As the app sends it: unescaped, with its own "?", "&" and "=".
  const QString link = QStringLiteral("https://itunes.apple.com/cn/app/id1000500002?mt=8&from=ad");
  ASSERT_EQ(get(QStringLiteral("/download/link.html?clientid=1000462511&link=%1&idfa=AD-ID&mac=").arg(link)).body,
            QByteArray("10000"));
  const auto recorded = services_.requests().list("/download/");
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0].parameters["link"], link.toStdString());
  EXPECT_EQ(recorded[0].parameters["idfa"], "AD-ID");
}

}  // namespace
