#include "ServicesTestSupport.h"

using services_test::ServicesTest;

namespace {

const char* peers = R"({
  "feedbackAppKey": "0123456789abcdef01234567",
  "bannerUnitId": "unit-1",
  "feedbackReplies": [{"text": "欢迎反馈", "time": "2026/12/01 09:00:00"}],
  "banner": {"link": "https://itunes.apple.com/cn/app/id1000500004?mt=8"}
})";

class OutsidePeersTest : public ServicesTest {
 protected:
  OutsidePeersTest() : ServicesTest(peers) {}

  nlohmann::json conversation(const char* user, int after = 0) {
    return json(get(QStringLiteral("/feedback/messages?appkey=0123456789abcdef01234567&user=%1&after=%2")
                        .arg(QLatin1String(user))
                        .arg(after)));
  }
};

TEST_F(OutsidePeersTest, FeedbackConversationHoldsTheUsersMessagesAndRepliesToHimOrToAll) {
  const platform::HttpResponse posted =
      post(QStringLiteral("/feedback/messages"),
           R"({"appkey": "0123456789abcdef01234567", "user": "u1", "text": "收不到来电"})");
  EXPECT_EQ(json(posted), (nlohmann::json{{"ReturnCode", 10000}, {"id", 2}}));
  ASSERT_EQ(post(QStringLiteral("/admin/feedback/replies"), R"({"user": "u2", "text": "只给 u2"})").status, 200);
  ASSERT_EQ(post(QStringLiteral("/admin/feedback/replies"), R"({"user": "u1", "text": "已处理"})").status, 200);

  nlohmann::json answer = conversation("u1");
  EXPECT_EQ(answer["ReturnCode"], 10000);
  nlohmann::json& messages = answer["Messages"];
  ASSERT_EQ(messages.size(), 3u) << answer;
  EXPECT_EQ(messages[0],
            (nlohmann::json{{"id", 1}, {"from", "support"}, {"text", "欢迎反馈"}, {"time", "2026/12/01 09:00:00"}}));
  EXPECT_EQ(messages[1]["from"], "user");
  EXPECT_EQ(messages[1]["text"], "收不到来电");
  EXPECT_EQ(messages[2]["id"], 4);
  EXPECT_EQ(messages[2]["text"], "已处理");

  EXPECT_EQ(conversation("u1", 2)["Messages"].size(), 1u);
}

TEST_F(OutsidePeersTest, FeedbackRefusesAWrongKeyAndIncompleteMessages) {
  EXPECT_EQ(post(QStringLiteral("/feedback/messages"), R"({"appkey": "wrong", "user": "u1", "text": "hi"})").status,
            403);
  EXPECT_EQ(
      post(QStringLiteral("/feedback/messages"), R"({"appkey": "0123456789abcdef01234567", "user": "u1"})").status,
      400);
  EXPECT_EQ(post(QStringLiteral("/feedback/messages"), "text=hi").status, 400);
  EXPECT_EQ(get(QStringLiteral("/feedback/messages?appkey=wrong&user=u1")).status, 403);
  EXPECT_EQ(get(QStringLiteral("/feedback/messages?appkey=0123456789abcdef01234567&user=u1&after=x")).status, 400);
}

TEST_F(OutsidePeersTest, BannerAdPointsAtAnImageItServes) {
  nlohmann::json ad = json(get(QStringLiteral("/banner/ad.json?unit=unit-1")));
  EXPECT_EQ(ad["ReturnCode"], 10000);
  EXPECT_EQ(ad["ClickUrl"], "https://itunes.apple.com/cn/app/id1000500004?mt=8");
  const platform::HttpResponse image =
      platform::Http::get(QString::fromStdString(ad["ImageUrl"].get<std::string>()), 5);
  EXPECT_EQ(image.status, 200);
  EXPECT_EQ(json(get(QStringLiteral("/banner/ad.json?unit=other")))["ReturnCode"], -10003);
  services_.state().change([](services::ServiceData& d) { d.bannerAvailable = false; });
  EXPECT_EQ(json(get(QStringLiteral("/banner/ad.json?unit=unit-1")))["ReturnCode"], -10000);
}

TEST_F(OutsidePeersTest, CollectRecordsEachHitWithItsFieldsDecoded) {
  const QByteArray hit =
      "v=1&tid=UA-58214403-2&cid=0A1B&an=%E5%BC%80%E5%B1%8F%E5%B9%BF%E5%91%8ASDK&av=1.1&t=event"
      "&ec=%E8%AF%B7%E6%B1%82&ea=a%26b%3Dc&el=two+words";
  const platform::HttpResponse response = post(QStringLiteral("/collect"), hit, "application/x-www-form-urlencoded");
  EXPECT_EQ(response.status, 200);
  const auto recorded = services_.requests().list("/collect");
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0].body, hit.toStdString());
  nlohmann::json fields = recorded[0].parameters;
  EXPECT_EQ(fields["an"], "开屏广告SDK");
  EXPECT_EQ(fields["ec"], "请求");
  EXPECT_EQ(fields["ea"], "a&b=c");
  EXPECT_EQ(fields["el"], "two words");
  EXPECT_EQ(fields.size(), 9u);
}

}  // namespace
