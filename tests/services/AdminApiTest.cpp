#include "ServicesTestSupport.h"

using services_test::scrambled;
using services_test::ServicesTest;

namespace {

const QString user = QStringLiteral("13912345678");

class AdminApiTest : public ServicesTest {
 protected:
  nlohmann::json page(int page) {
    return json(get(QStringLiteral("/missedcalls/%1-20.html?key=%2&clientId=1000462511&version=1.2.0")
                        .arg(page)
                        .arg(scrambled(user))));
  }
};

TEST_F(AdminApiTest, RequestsAreListedWithTheirUnscrambledParameters) {
  (void)page(1);
  (void)get(QStringLiteral("/ad/start/1000462511.html"));
  nlohmann::json listed = json(get(QStringLiteral("/admin/requests?path=/missedcalls/")));
  ASSERT_EQ(listed["requests"].size(), 1u) << listed;
  nlohmann::json& entry = listed["requests"][0];
  EXPECT_EQ(entry["method"], "GET");
  EXPECT_EQ(entry["path"], "/missedcalls/1-20.html");
  EXPECT_EQ(entry["endpoint"], "missedCallsPage");
  EXPECT_EQ(entry["parameters"]["key"], scrambled(user).toStdString());
  EXPECT_EQ(entry["decoded"], (nlohmann::json{{"key", user.toStdString()}}));
  EXPECT_EQ(entry["status"], 200);

  const qint64 firstSeq = entry["seq"].get<qint64>();
  nlohmann::json later = json(get(QStringLiteral("/admin/requests?after=%1").arg(firstSeq)));
  ASSERT_EQ(later["requests"].size(), 1u) << later;
  EXPECT_EQ(later["requests"][0]["path"], "/ad/start/1000462511.html");
}

TEST_F(AdminApiTest, AdminRequestsAreNotRecordedAndTheLogCanBeEmptied) {
  (void)page(1);
  (void)get(QStringLiteral("/admin/state"));
  EXPECT_EQ(services_.requests().list().size(), 1u);
  EXPECT_EQ(platform::Http::sendSynchronous(
                {QStringLiteral("DELETE"), services_.baseUrl() + QStringLiteral("/admin/requests"), {}, {}, 5})
                .status,
            200);
  EXPECT_TRUE(services_.requests().list().empty());
}

TEST_F(AdminApiTest, AMissedCallAddedForANumberIsServedToIt) {
  EXPECT_EQ(page(1), -10000);
  ASSERT_EQ(post(QStringLiteral("/admin/missed-calls"),
                 R"({"user": "13912345678", "caller": "13800138000", "time": "2026/12/01 08:30:00"})")
                .status,
            200);
  EXPECT_EQ(page(1)["MissedcallsInfo"],
            (nlohmann::json::array({{{"MainCall", "13800138000"}, {"CallTime", "2026/12/01 08:30:00"}}})));
}

TEST_F(AdminApiTest, AMissedCallForAFixedLineIsRefused) {
  const platform::HttpResponse response =
      post(QStringLiteral("/admin/missed-calls"), R"({"user": "02368861234", "caller": "13800138000"})");
  EXPECT_EQ(response.status, 400);
  EXPECT_EQ(json(response)["error"], "missed call for \"02368861234\": \"user\" must be a mobile number");
}

TEST_F(AdminApiTest, SwitchAdsAndMessagesCanBeSet) {
  const QString switchUrl = QStringLiteral("/DynamicCDN/ConfigParam.html?appid=1000462511&version=1.2.0&mid=X");
  EXPECT_EQ(get(switchUrl).body, QByteArray(R"({"isOpen":0})"));
  ASSERT_EQ(post(QStringLiteral("/admin/switch"), R"({"isOpen": true})").status, 200);
  EXPECT_EQ(get(switchUrl).body, QByteArray(R"({"isOpen":1})"));

  ASSERT_EQ(post(QStringLiteral("/admin/ads"), R"([{"ImgPath": ""}])").status, 200);
  EXPECT_EQ(get(QStringLiteral("/ad/start/1000462511.html")).body, QByteArray(R"([{"ImgPath":""}])"));

  ASSERT_EQ(post(QStringLiteral("/admin/messages"), "-10001").status, 200);
  EXPECT_EQ(get(QStringLiteral("/NewMessageWithFill/1000462511.html")).body, QByteArray("-10001"));
  EXPECT_EQ(post(QStringLiteral("/admin/messages"), R"("none")").status, 400);
}

TEST_F(AdminApiTest, ResetReturnsToTheLoadedScenario) {
  ASSERT_EQ(post(QStringLiteral("/admin/scenario"),
                 R"({"missedCalls": [{"user": "13912345678", "caller": "10086", "minutesAgo": 5}]})")
                .status,
            200);
  ASSERT_EQ(post(QStringLiteral("/admin/missed-calls"), R"({"user": "13912345678", "caller": "95588"})").status, 200);
  ASSERT_EQ(post(QStringLiteral("/admin/misbehave"), R"({"path": "/ad/", "mode": "drop"})").status, 200);
  EXPECT_EQ(page(1)["MissedcallsInfo"].size(), 2u);

  ASSERT_EQ(post(QStringLiteral("/admin/reset"), {}).status, 200);
  EXPECT_EQ(services_.requests().list().size(), 0u);
  nlohmann::json calls = page(1)["MissedcallsInfo"];
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0]["MainCall"], "10086");
  EXPECT_EQ(services_.misbehaviours().pending(), nlohmann::json::array());
}

TEST_F(AdminApiTest, AnInvalidScenarioLeavesTheStateAlone) {
  ASSERT_EQ(post(QStringLiteral("/admin/missed-calls"), R"({"user": "13912345678", "caller": "95588"})").status, 200);
  const platform::HttpResponse response = post(QStringLiteral("/admin/scenario"), R"({"missedCall": []})");
  EXPECT_EQ(response.status, 400);
  EXPECT_EQ(json(response)["error"], "the scenario: unknown member \"missedCall\"");
  EXPECT_EQ(page(1)["MissedcallsInfo"].size(), 1u);
}

TEST_F(AdminApiTest, StateIsAScenarioThatLoadsAgain) {
  ASSERT_EQ(post(QStringLiteral("/admin/missed-calls"),
                 R"({"user": "13912345678", "caller": "", "time": "2026/12/01 08:30:00"})")
                .status,
            200);
  ASSERT_EQ(post(QStringLiteral("/admin/feedback/replies"), R"({"text": "谢谢"})").status, 200);
  nlohmann::json state = json(get(QStringLiteral("/admin/state")));
  ASSERT_TRUE(state.contains("scenario")) << state;
  ASSERT_EQ(post(QStringLiteral("/admin/scenario"), QByteArray::fromStdString(state["scenario"].dump())).status, 200);
  EXPECT_EQ(json(get(QStringLiteral("/admin/state")))["scenario"], state["scenario"]);
}

TEST_F(AdminApiTest, UnknownPathsAndMethodsAreRefused) {
  EXPECT_EQ(get(QStringLiteral("/admin/nothing")).status, 404);
  EXPECT_EQ(get(QStringLiteral("/admin/reset")).status, 405);
  EXPECT_EQ(get(QStringLiteral("/missedcalls/first-20.html")).status, 404);
  EXPECT_EQ(post(QStringLiteral("/ad/start/1000462511.html"), {}).status, 405);
}

}  // namespace
