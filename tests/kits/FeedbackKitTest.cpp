#include "kits/FeedbackKit.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "platform/env/Device.h"
#include "platform/env/Environment.h"
#include "platform/env/HandsetEnvironment.h"
#include "platform/env/Http.h"
#include "platform/notify/NotificationCenter.h"
#include "services/ReferenceServicesFixture.h"
#include "support/EventLoop.h"
#include "support/QtPrinters.h"
#include "support/TestHome.h"

// The feedback kit against the reference services' feedback peer, over real HTTP.
namespace {

using kits::FeedbackKit;
using kits::FeedbackMessage;

const QString kAppKey = QStringLiteral("5f3a9c1e7b2d4a6c8e0f1a2b");

class FeedbackKitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::NotificationCenter::defaultCenter().addObserver(
        this, kits::kFeedbackCheckFinishedNotification,
        [this](const platform::Notification& notification) { checks.append(notification.userInfo); });
  }
  void TearDown() override {
    // The kit's exchanges read the service addresses the fixture is about to take back.
    kit.waitUntilIdle();
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    testing_support::handset().setOffline(false);
  }

  // Runs one reply check to its notification and answers its user info.
  QVariantMap check() {
    const qsizetype before = checks.size();
    kit.checkWithAppkey(kAppKey);
    EXPECT_TRUE(runEventsUntil([&] { return checks.size() > before; }));
    return checks.value(before);
  }

  bool send(const QString& text) {
    std::optional<bool> delivered;
    kit.sendMessage(kAppKey, text, [&](bool ok) { delivered = ok; });
    EXPECT_TRUE(runEventsUntil([&] { return delivered.has_value(); }));
    return delivered.value_or(false);
  }

  void reply(const QString& user, const QString& text) {
    fixture.services().state().change([&](services::ServiceData& d) {
      d.feedback.push_back({d.nextFeedbackId++, user, true, text, platform::Environment::current().now()});
    });
  }

  // What the service holds from users, in order.
  QStringList received() {
    return fixture.services().state().read([](const services::ServiceData& d) {
      QStringList texts;
      for (const services::FeedbackEntry& entry : d.feedback)
        if (!entry.fromSupport) texts << entry.user + u':' + entry.text;
      return texts;
    });
  }

  static QStringList texts(const QVariantMap& userInfo) {
    QStringList list;
    for (const QVariant& entry : userInfo.value(QStringLiteral("newReplies")).toList())
      list << entry.toMap().value(QStringLiteral("text")).toString();
    return list;
  }

  services::ReferenceServicesFixture fixture;
  FeedbackKit& kit = FeedbackKit::sharedInstance();
  const QString user = platform::Device::advertisingIdentifier();
  QList<QVariantMap> checks;
};

TEST_F(FeedbackKitTest, AMessageIsKeptAndDeliveredAsTheInstallationsUser) {
  EXPECT_TRUE(send(QStringLiteral("收不到提醒 & 怎么办? 100%")));
  EXPECT_EQ(received(), QStringList{user + QStringLiteral(":收不到提醒 & 怎么办? 100%")});
  const QList<FeedbackMessage> messages = kit.conversation().messages();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages.at(0).delivery, FeedbackMessage::Delivery::Sent);
}

TEST_F(FeedbackKitTest, AMessageWrittenOfflineIsKeptAndGoesOutWithTheNextExchange) {
  testing_support::handset().setOffline(true);
  EXPECT_FALSE(send(QStringLiteral("第一条")));
  EXPECT_FALSE(send(QStringLiteral("第二条")));
  EXPECT_EQ(kit.conversation().undeliveredMessages().size(), 2);
  EXPECT_TRUE(received().isEmpty());

  testing_support::handset().setOffline(false);
  check();
  EXPECT_EQ(received(), (QStringList{user + QStringLiteral(":第一条"), user + QStringLiteral(":第二条")}));
  EXPECT_TRUE(kit.conversation().undeliveredMessages().isEmpty());
}

TEST_F(FeedbackKitTest, AMessageTheServiceRefusesIsMarkedAndHoldsNothingUp) {
  EXPECT_FALSE(send(QString(4001, u'长')));
  EXPECT_TRUE(send(QStringLiteral("短一点")));
  check();
  EXPECT_EQ(received(), QStringList{user + QStringLiteral(":短一点")}) << "the refused one is not sent again";
  const QList<FeedbackMessage> messages = kit.conversation().messages();
  ASSERT_EQ(messages.size(), 2);
  EXPECT_EQ(messages.at(0).delivery, FeedbackMessage::Delivery::Refused);
  EXPECT_EQ(messages.at(1).delivery, FeedbackMessage::Delivery::Sent);
}

TEST_F(FeedbackKitTest, ABlankTextIsNoMessage) {
  EXPECT_FALSE(send(QStringLiteral(" \n ")));
  EXPECT_TRUE(kit.conversation().messages().isEmpty());
  EXPECT_TRUE(received().isEmpty());
}

TEST_F(FeedbackKitTest, EachReplyIsReportedByOneCheckOnly) {
  reply(user, QStringLiteral("请检查呼叫转移设置"));
  reply(QStringLiteral("SOMEONE-ELSE"), QStringLiteral("不是给你的"));
  const QVariantMap first = check();
  EXPECT_EQ(texts(first), QStringList{QStringLiteral("请检查呼叫转移设置")});
  const QVariantMap firstReply = first.value(QStringLiteral("newReplies")).toList().value(0).toMap();
  EXPECT_FALSE(firstReply.value(QStringLiteral("id")).toString().isEmpty());
  EXPECT_EQ(firstReply.value(QStringLiteral("time")).toString().size(), 19) << "yyyy/MM/dd HH:mm:ss";

  reply(user, QStringLiteral("问题已解决"));
  reply(QString(), QStringLiteral("新版本已发布"));  // to every user
  EXPECT_EQ(texts(check()), (QStringList{QStringLiteral("问题已解决"), QStringLiteral("新版本已发布")}));

  EXPECT_TRUE(check().isEmpty()) << "nothing new: no user info";
  // The replies are part of the conversation the installation keeps.
  QStringList kept;
  for (const FeedbackMessage& message :
       kits::FeedbackConversation(kits::FeedbackConversation::defaultFilePath()).messages())
    kept << message.text;
  EXPECT_EQ(kept, (QStringList{QStringLiteral("请检查呼叫转移设置"), QStringLiteral("问题已解决"),
                               QStringLiteral("新版本已发布")}));
}

TEST_F(FeedbackKitTest, OverlappingChecksNeverReportAReplyTwice) {
  reply(user, QStringLiteral("您好"));
  for (int i = 0; i < 4; ++i) kit.checkWithAppkey(kAppKey);
  ASSERT_TRUE(runEventsUntil([&] { return checks.size() == 4; }));
  QStringList reported;
  for (const QVariantMap& userInfo : checks) reported += texts(userInfo);
  EXPECT_EQ(reported, QStringList{QStringLiteral("您好")});
}

TEST_F(FeedbackKitTest, AFailedCheckPostsWithoutUserInfoAndLosesNoReply) {
  reply(user, QStringLiteral("您好"));
  services::Misbehaviour failure;
  failure.pathPrefix = "/feedback/messages";
  failure.mode = services::Misbehaviour::Mode::Status;
  failure.status = 503;
  fixture.services().misbehaviours().add(failure);
  EXPECT_TRUE(check().isEmpty());
  EXPECT_EQ(texts(check()), QStringList{QStringLiteral("您好")});
}

TEST_F(FeedbackKitTest, TheConversationScreensRefreshTakesRepliesWithoutANotification) {
  reply(user, QStringLiteral("您好"));
  std::optional<QList<FeedbackMessage>> fetched;
  kit.updateReplies(kAppKey, [&](bool ok, const QList<FeedbackMessage>& newReplies) {
    EXPECT_TRUE(ok);
    fetched = newReplies;
  });
  ASSERT_TRUE(runEventsUntil([&] { return fetched.has_value(); }));
  ASSERT_EQ(fetched->size(), 1);
  EXPECT_EQ(fetched->at(0).text, QStringLiteral("您好"));
  EXPECT_TRUE(checks.isEmpty());
  EXPECT_TRUE(check().isEmpty()) << "a reply seen on the screen is not new to the check";
}

struct PostOutcomeCase {
  const char* name;
  int status;          // the service's answer; 0: the exchange itself fails
  int transportError;  // with status 0: how it fails
  FeedbackMessage::Delivery expected;
};

void PrintTo(const PostOutcomeCase& c, std::ostream* os) { *os << c.name; }

// Answers every message post with a transport failure.
struct FailingPosts : platform::ForwardingEnvironment {
  FailingPosts(platform::Environment& inner, int error) : ForwardingEnvironment(inner), error(error) {}
  platform::HttpResponse transfer(const platform::HttpRequest& request) override {
    if (request.method != QLatin1String("POST")) return ForwardingEnvironment::transfer(request);
    platform::HttpResponse response;
    response.error = error;
    return response;
  }
  int error;
};

class FeedbackPostOutcome : public FeedbackKitTest, public ::testing::WithParamInterface<PostOutcomeCase> {};

TEST_P(FeedbackPostOutcome, OnlyARealRefusalStopsAMessageFromGoingOut) {
  const PostOutcomeCase& c = GetParam();
  platform::Environment& before = platform::Environment::current();
  std::unique_ptr<FailingPosts> failing;
  if (c.status > 0) {
    services::Misbehaviour answer;
    answer.pathPrefix = "/feedback/messages";
    answer.mode = services::Misbehaviour::Mode::Status;
    answer.status = c.status;
    fixture.services().misbehaviours().add(answer);
  } else if (c.transportError == platform::HttpNetworkConnectionLost) {
    services::Misbehaviour drop;
    drop.pathPrefix = "/feedback/messages";
    drop.mode = services::Misbehaviour::Mode::Drop;
    fixture.services().misbehaviours().add(drop);
  } else {
    failing = std::make_unique<FailingPosts>(platform::Environment::current(), c.transportError);
    platform::Environment::install(failing.get());
  }
  EXPECT_FALSE(send(QStringLiteral("提醒延迟了")));
  platform::Environment::install(&before);
  ASSERT_EQ(kit.conversation().messages().size(), 1);
  EXPECT_EQ(kit.conversation().messages().at(0).delivery, c.expected);

  check();
  const bool goesOut = c.expected == FeedbackMessage::Delivery::Pending;
  EXPECT_EQ(received(), goesOut ? QStringList{user + QStringLiteral(":提醒延迟了")} : QStringList());
  EXPECT_EQ(kit.conversation().messages().at(0).delivery,
            goesOut ? FeedbackMessage::Delivery::Sent : FeedbackMessage::Delivery::Refused);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, FeedbackPostOutcome,
    ::testing::Values(PostOutcomeCase{"badRequest400", 400, 0, FeedbackMessage::Delivery::Refused},
                      PostOutcomeCase{"forbidden403", 403, 0, FeedbackMessage::Delivery::Refused},
                      PostOutcomeCase{"requestTimeout408", 408, 0, FeedbackMessage::Delivery::Pending},
                      PostOutcomeCase{"tooManyRequests429", 429, 0, FeedbackMessage::Delivery::Pending},
                      PostOutcomeCase{"serverError500", 500, 0, FeedbackMessage::Delivery::Pending},
                      PostOutcomeCase{"unavailable503", 503, 0, FeedbackMessage::Delivery::Pending},
                      PostOutcomeCase{"droppedConnection", 0, platform::HttpNetworkConnectionLost,
                                      FeedbackMessage::Delivery::Pending},
                      PostOutcomeCase{"timedOut", 0, platform::HttpTimedOut, FeedbackMessage::Delivery::Pending},
                      PostOutcomeCase{"offline", 0, platform::HttpNotConnectedToInternet,
                                      FeedbackMessage::Delivery::Pending}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FeedbackKitTest, AnAbsurdReplyIdDoesNotStopTheConversation) {
  reply(user, QStringLiteral("第一条回复"));
  fixture.services().state().change([&](services::ServiceData& d) {
    d.feedback.push_back({std::numeric_limits<qint64>::max(), user, true, QStringLiteral("坏编号"),
                          platform::Environment::current().now()});
  });
  EXPECT_EQ(texts(check()), QStringList{QStringLiteral("第一条回复")});
  reply(user, QStringLiteral("第二条回复"));
  EXPECT_EQ(texts(check()), QStringList{QStringLiteral("第二条回复")});
  EXPECT_LE(kit.conversation().lastReplyId(), kits::FeedbackConversation::kLargestReplyId);
}

TEST_F(FeedbackKitTest, AnOversizedAnswerIsAFailedCheckAndLosesNoReply) {
  reply(user, QStringLiteral("您好"));
  services::Misbehaviour huge;
  huge.pathPrefix = "/feedback/messages";
  huge.mode = services::Misbehaviour::Mode::Body;
  huge.contentType = "application/json";
  huge.body = R"({"ReturnCode": 10000, "Messages": [{"id": 1, "from": "support", "text": ")" +
              std::string(10'000'000, 'x') + R"("}]})";
  fixture.services().misbehaviours().add(huge);
  EXPECT_TRUE(check().isEmpty());
  EXPECT_TRUE(kit.conversation().messages().isEmpty());
  EXPECT_EQ(texts(check()), QStringList{QStringLiteral("您好")});
}

TEST_F(FeedbackKitTest, EveryExchangeAnnouncesItsEnd) {
  int ended = 0;
  platform::NotificationCenter::defaultCenter().addObserver(&ended, kits::kFeedbackExchangeEndedNotification,
                                                            [&](const platform::Notification&) { ++ended; });
  kit.checkWithAppkey(kAppKey);
  kit.sendMessage(kAppKey, QStringLiteral("在吗"), {});
  kit.updateReplies(kAppKey, {});
  EXPECT_TRUE(runEventsUntil([&] { return ended == 3; }));
  platform::NotificationCenter::defaultCenter().removeObserver(&ended);
}

TEST_F(FeedbackKitTest, RepliesArrivingWhileTheConversationIsShownAreNotNew) {
  reply(user, QStringLiteral("您好"));
  kit.conversationWillAppear();
  const QVariantMap whileShown = check();
  kit.conversationDidDisappear();
  EXPECT_TRUE(whileShown.isEmpty());
  ASSERT_EQ(kit.conversation().messages().size(), 1);
  reply(user, QStringLiteral("还有问题吗"));
  EXPECT_EQ(texts(check()), QStringList{QStringLiteral("还有问题吗")});
}

}  // namespace
