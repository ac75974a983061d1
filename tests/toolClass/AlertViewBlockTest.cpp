#include <QPointer>
#include <QStringList>

#include "platform/env/Device.h"
#include "platform/env/HandsetEnvironment.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/KitTest.h"
#include "platform/ui/Label.h"
#include "platform/ui/Touch.h"
#include "support/TestHome.h"
#include "toolClass/AlertViewBlock.h"

namespace {

class AlertViewBlockTest : public KitTest {
 protected:
  // A block alert whose reactions write to the log with a name.
  QPointer<ui::AlertView> show(const QString& name, const QString& cancel, const QStringList& others) {
    return Block::alertViewWithTitle(
        name, QStringLiteral("内容"), cancel, others,
        [this, name](int index) { log.append(QStringLiteral("%1 dismiss %2").arg(name).arg(index)); },
        [this, name] { log.append(name + QStringLiteral(" cancel")); });
  }
  void tap(ui::AlertView* alert, int index) {
    touch::tap(alert->buttonAtIndex(index));
    settle();
  }
  QStringList log;
};

TEST_F(AlertViewBlockTest, SecondOtherButtonDismissesWithOne) {
  auto alert = show("a", QStringLiteral("取消"), {QStringLiteral("一"), QStringLiteral("二")});
  EXPECT_EQ(alert->buttonTitleAtIndex(2), QStringLiteral("二"));
  tap(alert, 2);
  EXPECT_EQ(log, QStringList({"a dismiss 1"}));
  EXPECT_TRUE(alert.isNull());
}

TEST_F(AlertViewBlockTest, CancelRunsOnlyTheCancelReaction) {
  auto alert = show("a", QStringLiteral("取消"), {QStringLiteral("一"), QStringLiteral("二")});
  tap(alert, 0);
  EXPECT_EQ(log, QStringList({"a cancel"}));
}

// The mended fault: each alert keeps its own reactions.
TEST_F(AlertViewBlockTest, AlertsShownOneAfterAnotherKeepTheirOwnReactions) {
  auto first = show("first", QStringLiteral("取消"), {QStringLiteral("好")});
  auto second = show("second", QStringLiteral("取消"), {QStringLiteral("好")});
  tap(second, 1);
  tap(first, 1);
  EXPECT_EQ(log, QStringList({"second dismiss 0", "first dismiss 0"}));
  auto third = show("third", QStringLiteral("取消"), {QStringLiteral("好")});
  auto fourth = show("fourth", QStringLiteral("取消"), {QStringLiteral("好")});
  tap(fourth, 0);
  tap(third, 0);
  EXPECT_EQ(log, QStringList({"second dismiss 0", "first dismiss 0", "fourth cancel", "third cancel"}));
}

TEST_F(AlertViewBlockTest, ReactionRunsOncePerDismissal) {
  auto alert = show("a", QStringLiteral("取消"), {QStringLiteral("好")});
  Block::alertView(alert, 1);
  Block::alertView(alert, 1);
  Block::alertView(alert, 0);
  Block::alertView(alert, 0);
  EXPECT_EQ(log, QStringList({"a dismiss 0", "a cancel"}));
  alert->dismissWithClickedButtonIndex(1, false);
  settle();
  EXPECT_EQ(log.size(), 2);
}

TEST_F(AlertViewBlockTest, WithoutCancelButtonTheFirstOtherIsPositionZero) {
  auto alert = show("a", QString(), {QStringLiteral("一"), QStringLiteral("二")});
  EXPECT_EQ(alert->cancelButtonIndex(), -1);
  tap(alert, 0);
  EXPECT_EQ(log, QStringList({"a dismiss 0"}));
}

TEST_F(AlertViewBlockTest, PlainAlertHasOneButtonAndNoDelegate) {
  QPointer<ui::AlertView> alert =
      Block::alertViewWithTitle(QStringLiteral("提示"), QStringLiteral("内容"), QStringLiteral("好"));
  EXPECT_EQ(alert->numberOfButtons(), 1);
  EXPECT_EQ(alert->delegate(), nullptr);
  EXPECT_TRUE(alert->isShown());
  tap(alert, 0);
  EXPECT_TRUE(alert.isNull());
}

TEST_F(AlertViewBlockTest, SubviewsFollowTheButtonsInOrder) {
  auto* one = new ui::View(QRectF(0, 0, 200, 20));
  auto* two = new ui::View(QRectF(0, 0, 200, 20));
  QPointer<ui::AlertView> alert = Block::alertViewWithTitle(
      QStringLiteral("提示"), QString(), QStringLiteral("取消"), {QStringLiteral("好")}, {one, two}, [](int) {}, [] {});
  const QList<ui::View*> subviews = alert->subviews();
  EXPECT_EQ(subviews.indexOf(one) + 1, subviews.indexOf(two));
  EXPECT_GT(subviews.indexOf(one), subviews.indexOf(alert->buttonAtIndex(1)));
  EXPECT_LT(one->frame().bottom(), two->frame().top());
}

struct AlignmentCase {
  const char* version;
  ui::TextAlignment message;
};

class AlertTextLeftTest : public AlertViewBlockTest, public ::testing::WithParamInterface<AlignmentCase> {};

TEST_P(AlertTextLeftTest, MessageGoesLeftOnlyBeforeSeven) {
  testing_support::handset().setSystemVersion(QString::fromLatin1(GetParam().version));
  QPointer<ui::AlertView> alert =
      Block::alertViewWithTitle(QStringLiteral("提示"), QStringLiteral("较长的说明文字"), QStringLiteral("好"));
  EXPECT_EQ(alert->messageLabel()->textAlignment(), GetParam().message);
  EXPECT_EQ(alert->titleLabel()->textAlignment(), ui::TextAlignment::Center);
}

INSTANTIATE_TEST_SUITE_P(Versions, AlertTextLeftTest,
                         ::testing::Values(AlignmentCase{"6.1", ui::TextAlignment::Left},
                                           AlignmentCase{"7.0", ui::TextAlignment::Center},
                                           AlignmentCase{"8.0", ui::TextAlignment::Center}));

}  // namespace
