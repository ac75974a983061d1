#include <gmock/gmock.h>

#include <atomic>
#include <thread>

#include "ServicesTestSupport.h"

using services_test::ServicesTest;

namespace {

const QString switchQuery = QStringLiteral("/DynamicCDN/ConfigParam.html?appid=1000462511&version=1.2.0&mid=X");

class MisbehaviourTest : public ServicesTest {
 protected:
  void plan(const char* json) {
    const platform::HttpResponse response = post(QStringLiteral("/admin/misbehave"), QByteArray(json));
    ASSERT_EQ(response.status, 200) << response.body.toStdString();
  }
};

struct ModeCase {
  const char* name;
  const char* plan;
  double clientTimeout;
  std::vector<int> acceptedErrors;  // transport error codes; {0} for an answer
  int status;
  QByteArray body;
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class ModeTest : public MisbehaviourTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModeTest, TheNextRequestGetsWhatIsPlannedAndTheOneAfterItTheRealAnswer) {
  const ModeCase& c = GetParam();
  plan(c.plan);
  const platform::HttpResponse failed = get(switchQuery, c.clientTimeout);
  EXPECT_THAT(c.acceptedErrors, ::testing::Contains(failed.error)) << failed.errorText.toStdString();
  if (failed.ok()) {
    EXPECT_EQ(failed.status, c.status);
    EXPECT_EQ(failed.body, c.body);
  }
  EXPECT_EQ(get(switchQuery).body, QByteArray(R"({"isOpen":0})"));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ModeTest,
    ::testing::Values(
        ModeCase{"delay_beyond_the_client_time_out",
                 R"({"path": "/DynamicCDN/", "mode": "delay", "seconds": 3})",
                 0.5,
                 {platform::HttpTimedOut},
                 0,
                 {}},
        ModeCase{"delay_within_the_client_time_out",
                 R"({"path": "/DynamicCDN/", "mode": "delay", "seconds": 0.2})",
                 5,
                 {platform::HttpOk},
                 200,
                 R"({"isOpen":0})"},
        ModeCase{"drop",
                 R"({"path": "/DynamicCDN/", "mode": "drop"})",
                 5,
                 {platform::HttpNetworkConnectionLost, platform::HttpUnknownError},
                 0,
                 {}},
        ModeCase{"status_with_error_page",
                 R"({"path": "/DynamicCDN/", "mode": "status", "status": 503})",
                 5,
                 {platform::HttpOk},
                 503,
                 "<html><head><title>HTTP error 503</title></head><body><h1>HTTP error 503</h1></body></html>\n"},
        ModeCase{"status_with_body",
                 R"({"path": "/DynamicCDN/", "mode": "status", "status": 404, "body": "gone"})",
                 5,
                 {platform::HttpOk},
                 404,
                 "gone"},
        ModeCase{"empty_body", R"({"path": "/DynamicCDN/", "mode": "empty"})", 5, {platform::HttpOk}, 200, ""},
        ModeCase{"given_body",
                 R"({"path": "/DynamicCDN/", "mode": "body", "body": "-10000"})",
                 5,
                 {platform::HttpOk},
                 200,
                 "-10000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MisbehaviourTest, CountsOnlyRequestsUnderItsPath) {
  plan(R"({"path": "/DynamicCDN/ConfigParam", "mode": "empty", "count": 2})");
  EXPECT_EQ(get(QStringLiteral("/ad/start/1000462511.html")).body, QByteArray("-10000"));
  EXPECT_EQ(get(switchQuery).body, QByteArray());
  EXPECT_EQ(get(switchQuery).body, QByteArray());
  EXPECT_EQ(get(switchQuery).body, QByteArray(R"({"isOpen":0})"));
}

TEST_F(MisbehaviourTest, PlansAreUsedInTheOrderMade) {
  plan(R"({"path": "/DynamicCDN/", "mode": "body", "body": "first"})");
  plan(R"({"path": "/DynamicCDN/", "mode": "body", "body": "second"})");
  EXPECT_EQ(json(get(QStringLiteral("/admin/misbehave")))["misbehaviours"].size(), 2u);
  EXPECT_EQ(get(switchQuery).body, QByteArray("first"));
  EXPECT_EQ(get(switchQuery).body, QByteArray("second"));
}

TEST_F(MisbehaviourTest, ADroppedRequestIsRecordedWithoutStatus) {
  plan(R"({"path": "/DynamicCDN/", "mode": "drop"})");
  (void)get(switchQuery);
  const auto recorded = services_.requests().list();
  ASSERT_EQ(recorded.size(), 1u);
  nlohmann::json entry = recorded[0].toJson();
  EXPECT_EQ(entry["status"], nullptr);
  EXPECT_EQ(entry["misbehaviour"], "drop");
  EXPECT_EQ(entry["answered"], true);
}

TEST_F(MisbehaviourTest, StopCutsAPlannedDelayShort) {
  plan(R"({"path": "/DynamicCDN/", "mode": "delay", "seconds": 600})");
  std::atomic<int> error{1};
  std::thread client([&] { error = get(switchQuery, 60).error; });
  while (services_.requests().list().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  services_.stop();
  client.join();
  EXPECT_EQ(error.load(), platform::HttpOk);
}

struct InvalidPlanCase {
  const char* name;
  const char* plan;
};

void PrintTo(const InvalidPlanCase& c, std::ostream* os) { *os << c.name; }

class InvalidPlanTest : public MisbehaviourTest, public ::testing::WithParamInterface<InvalidPlanCase> {};

TEST_P(InvalidPlanTest, IsRefusedWithAReason) {
  const platform::HttpResponse response = post(QStringLiteral("/admin/misbehave"), GetParam().plan);
  EXPECT_EQ(response.status, 400);
  EXPECT_TRUE(json(response).contains("error")) << response.body.toStdString();
  EXPECT_EQ(json(get(QStringLiteral("/admin/misbehave")))["misbehaviours"], nlohmann::json::array());
}

INSTANTIATE_TEST_SUITE_P(
    Plans, InvalidPlanTest,
    ::testing::Values(InvalidPlanCase{"not_json", "delay please"},
                      InvalidPlanCase{"relative_path", R"({"path": "ad", "mode": "drop"})"},
                      InvalidPlanCase{"unknown_mode", R"({"path": "/", "mode": "explode"})"},
                      InvalidPlanCase{"delay_without_seconds", R"({"path": "/", "mode": "delay"})"},
                      InvalidPlanCase{"status_out_of_range", R"({"path": "/", "mode": "status", "status": 99})"},
                      InvalidPlanCase{"zero_count", R"({"path": "/", "mode": "drop", "count": 0})"},
                      InvalidPlanCase{"body_without_body", R"({"path": "/", "mode": "body"})"},
                      InvalidPlanCase{"hostile_without_form", R"({"path": "/", "mode": "hostile"})"},
                      InvalidPlanCase{"unknown_hostile_form", R"({"path": "/", "mode": "hostile", "form": "flood"})"},
                      InvalidPlanCase{"hostile_size_out_of_range",
                                      R"({"path": "/", "mode": "hostile", "form": "picture-bomb", "size": 20001})"},
                      InvalidPlanCase{"drip_longer_than_ten_minutes",
                                      R"({"path": "/", "mode": "hostile", "form": "drip", "seconds": 601})"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
