// The feedback conversation, opened from the about tab: writing to the maker and reading
// the replies.
#include <QCoreApplication>
#include <QDateTime>
#include <QInputMethodEvent>
#include <QLineEdit>

#include "kits/FeedbackKit.h"
#include "platform/env/Device.h"
#include "platform/env/HandsetEnvironment.h"
#include "platform/env/Http.h"
#include "platform/settings/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Touch.h"
#include "settings/SettingsKeys.h"
#include "settings/screens/FeedbackMessageCell.h"
#include "settings/screens/FeedbackViewController.h"
#include "settings/screens/RespectViewController.h"
#include "settings/screens/SettingsAppTest.h"
#include "support/TestHome.h"

namespace {

class FeedbackScreenTest : public SettingsAppTest {
 protected:
  void TearDown() override {
    testing_support::handset().setOffline(false);
    SettingsAppTest::TearDown();
  }
  FeedbackViewController* openFeedback() {
    launch();
    tapTab(2);
    if (!tapRowTitled(aboutScreen(), QStringLiteral("意见反馈"))) return nullptr;
    return qobject_cast<FeedbackViewController*>(topViewController());
  }
  void addReply(const QString& text) {
    services.services().state().change([&](services::ServiceData& d) {
      d.feedback.push_back({d.nextFeedbackId++, QString(), true, text, QDateTime::currentDateTime()});
    });
  }
  // What the services hold from this installation's user.
  QStringList received() {
    const QString user = platform::Device::advertisingIdentifier();
    return services.services().state().read([&](const services::ServiceData& d) {
      QStringList texts;
      for (const services::FeedbackEntry& entry : d.feedback)
        if (!entry.fromSupport && entry.user == user) texts << entry.text;
      return texts;
    });
  }
  // Typed through the input method, as Chinese text is, then sent with the button.
  static void write(FeedbackViewController* screen, const QString& text) {
    QInputMethodEvent typing;
    typing.setCommitString(text);
    QCoreApplication::sendEvent(screen->messageField()->editor(), &typing);
    touch::tap(screen->sendButton());
  }
  // The shown conversation as "author:text:mark" lines, top to bottom.
  static QStringList shown(FeedbackViewController* screen) {
    QStringList lines;
    ui::TableView* table = screen->messageList();
    for (int row = 0; row < table->numberOfRowsInSection(0); ++row) {
      auto* cell = static_cast<FeedbackMessageCell*>(table->cellForRowAtIndexPath({0, row}));
      if (!cell) continue;
      const bool fromUser = cell->bubbleLabel()->textColor() == QColor(Qt::white);
      const QString mark = cell->deliveryLabel()->hidden() ? QString() : cell->deliveryLabel()->text();
      lines << QStringLiteral("%1:%2:%3").arg(fromUser ? "user" : "support", cell->bubbleLabel()->text(), mark);
    }
    return lines;
  }
};

TEST_F(FeedbackScreenTest, AnEmptyConversationInvitesTheUserToWrite) {
  FeedbackViewController* screen = openFeedback();
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(screen->emptyHint()->hidden());
  EXPECT_EQ(screen->messageList()->numberOfRowsInSection(0), 0);
}

TEST_F(FeedbackScreenTest, AWrittenMessageReachesTheMakerAndRepliesShowBelowIt) {
  FeedbackViewController* screen = openFeedback();
  ASSERT_NE(screen, nullptr);
  write(screen, QStringLiteral("关机时的来电没有提醒"));
  EXPECT_EQ(screen->messageField()->text(), QString());
  ASSERT_TRUE(waitUntil([&] { return received() == QStringList({"关机时的来电没有提醒"}); }));
  ASSERT_TRUE(waitUntil([&] { return shown(screen) == QStringList({"user:关机时的来电没有提醒:"}); }));
  EXPECT_TRUE(screen->emptyHint()->hidden());

  addReply(QStringLiteral("请确认已拨打开启呼叫转移的号码。"));
  touch::tap(screen->navigationController()->navigationBar()->leftButton());
  settle();
  ASSERT_TRUE(tapRowTitled(aboutScreen(), QStringLiteral("意见反馈")));
  auto* reopened = qobject_cast<FeedbackViewController*>(topViewController());
  ASSERT_NE(reopened, nullptr);
  ASSERT_TRUE(waitUntil([&] { return shown(reopened).size() == 2; }));
  EXPECT_EQ(shown(reopened), QStringList({"user:关机时的来电没有提醒:", "support:请确认已拨打开启呼叫转移的号码。:"}));
  snapshot(QStringLiteral("feedback"));
}

TEST_F(FeedbackScreenTest, OfflineTheMessageIsKeptMarkedAndGoesOutLater) {
  FeedbackViewController* screen = openFeedback();
  ASSERT_NE(screen, nullptr);
  testing_support::handset().setOffline(true);
  write(screen, QStringLiteral("能否导出记录？"));
  ASSERT_TRUE(waitUntil([&] { return screen->view()->findChild<ui::ProgressHUD*>() != nullptr; }));
  EXPECT_EQ(screen->view()->findChild<ui::ProgressHUD*>()->labelText(), QStringLiteral("消息未能发出"));
  EXPECT_EQ(shown(screen), QStringList({"user:能否导出记录？:未发送"}));
  EXPECT_EQ(received(), QStringList());

  testing_support::handset().setOffline(false);
  // The notice takes touches while it shows.
  ASSERT_TRUE(waitUntil([&] { return screen->view()->findChild<ui::ProgressHUD*>() == nullptr; }, 5));
  write(screen, QStringLiteral("还有，能否按号码搜索？"));
  ASSERT_TRUE(waitUntil([&] { return received().size() == 2; }));
  EXPECT_EQ(received(), QStringList({"能否导出记录？", "还有，能否按号码搜索？"}));
  ASSERT_TRUE(waitUntil([&] { return !shown(screen).join(u'|').contains(QStringLiteral("未发送")); }));
}

TEST_F(FeedbackScreenTest, BlankTextSendsNothing) {
  FeedbackViewController* screen = openFeedback();
  ASSERT_NE(screen, nullptr);
  write(screen, QStringLiteral("   "));
  kits::FeedbackKit::sharedInstance().waitUntilIdle();
  settle();
  EXPECT_EQ(screen->messages().size(), 0);
  EXPECT_EQ(received(), QStringList());
}

// Two ways a reply check ends while the conversation is in view; the reply must show
// there at once and not count as unseen.
enum class CheckWhileShown { InFlightWhenFeedbackIsTapped, AppBecomesActiveWhileShown };

class FeedbackCheckWhileShown : public FeedbackScreenTest, public ::testing::WithParamInterface<CheckWhileShown> {
 protected:
  static qint64 unseenCount() {
    return platform::UserDefaults::standardUserDefaults().integerForKey(SettingsKeys::feedbackReplyCount.key());
  }
};

TEST_P(FeedbackCheckWhileShown, TheReplyShowsAtOnceAndIsNotCountedUnseen) {
  launch();
  kits::FeedbackKit::sharedInstance().waitUntilIdle();
  settle();
  const QString text = QStringLiteral("已为您恢复提醒。");
  FeedbackViewController* screen = nullptr;
  if (GetParam() == CheckWhileShown::InFlightWhenFeedbackIsTapped) {
    addReply(text);
    // The about screen's check is still waiting for its answer when the row is tapped.
    services::Misbehaviour slow;
    slow.pathPrefix = "/feedback/messages";
    slow.mode = services::Misbehaviour::Mode::Delay;
    slow.seconds = 1;
    services.services().misbehaviours().add(slow);
    tapTab(2);
    ASSERT_TRUE(tapRowTitled(aboutScreen(), QStringLiteral("意见反馈")));
    screen = qobject_cast<FeedbackViewController*>(topViewController());
    ASSERT_NE(screen, nullptr);
  } else {
    tapTab(2);
    ASSERT_TRUE(tapRowTitled(aboutScreen(), QStringLiteral("意见反馈")));
    screen = qobject_cast<FeedbackViewController*>(topViewController());
    ASSERT_NE(screen, nullptr);
    kits::FeedbackKit::sharedInstance().waitUntilIdle();
    settle();
    addReply(text);
    app->applicationDidBecomeActive();
  }
  EXPECT_TRUE(waitUntil([&] { return shown(screen).contains(QStringLiteral("support:") + text + u':'); }))
      << shown(screen).join(u'|').toStdString();
  kits::FeedbackKit::sharedInstance().waitUntilIdle();
  settle();
  EXPECT_EQ(unseenCount(), 0);

  touch::tap(screen->navigationController()->navigationBar()->leftButton());
  settle();
  EXPECT_EQ(unseenCount(), 0) << "no badge for a reply the user has seen";
}

INSTANTIATE_TEST_SUITE_P(Cases, FeedbackCheckWhileShown,
                         ::testing::Values(CheckWhileShown::InFlightWhenFeedbackIsTapped,
                                           CheckWhileShown::AppBecomesActiveWhileShown),
                         [](const auto& info) {
                           return info.param == CheckWhileShown::InFlightWhenFeedbackIsTapped
                                      ? std::string("inFlightWhenFeedbackIsTapped")
                                      : std::string("appBecomesActiveWhileShown");
                         });

}  // namespace
