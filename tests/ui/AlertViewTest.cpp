#include <QPointer>
#include <QStringList>

#include "platform/ui/AlertView.h"
#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "ui/KitTest.h"
#include "ui/Touch.h"

namespace {

class Recorder : public ui::AlertViewDelegate {
 public:
  void alertViewClickedButtonAtIndex(ui::AlertView*, int index) override { log.append(QStringLiteral("clicked %1").arg(index)); }
  void alertViewWillDismissWithButtonIndex(ui::AlertView*, int index) override { log.append(QStringLiteral("will %1").arg(index)); }
  void alertViewDidDismissWithButtonIndex(ui::AlertView*, int index) override { log.append(QStringLiteral("did %1").arg(index)); }
  QStringList log;
};

struct ButtonCase {
  QString cancel;
  QStringList others;
  int tapped;            // index of the button tapped
  QString tappedTitle;   // its title, to be sure it is the right one on screen
};

class AlertIndexTest : public KitTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(AlertIndexTest, TappedButtonReportsItsIndexThenClosesTheAlert) {
  Recorder recorder;
  QPointer<ui::AlertView> alert = new ui::AlertView(QStringLiteral("标题"), QStringLiteral("内容"), &recorder, GetParam().cancel, GetParam().others);
  alert->show();
  ui::Button* button = alert->buttonAtIndex(GetParam().tapped);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->title(), GetParam().tappedTitle);
  touch::tap(button);
  settle();
  const int i = GetParam().tapped;
  EXPECT_EQ(recorder.log, QStringList({QStringLiteral("clicked %1").arg(i), QStringLiteral("will %1").arg(i), QStringLiteral("did %1").arg(i)}));
  EXPECT_TRUE(alert.isNull());
}

INSTANTIATE_TEST_SUITE_P(Buttons, AlertIndexTest,
                         ::testing::Values(ButtonCase{"取消", {"确定"}, 0, "取消"}, ButtonCase{"取消", {"确定"}, 1, "确定"},
                                           ButtonCase{"取消", {"一", "二", "三"}, 3, "三"},
                                           ButtonCase{QString(), {"一", "二"}, 0, "一"},
                                           ButtonCase{"返回", {}, 0, "返回"}));

class AlertViewTest : public KitTest {};

TEST_F(AlertViewTest, IndicesFollowTheCancelButton) {
  ui::AlertView with(QString(), QString(), nullptr, QStringLiteral("取消"), {QStringLiteral("好")});
  EXPECT_EQ(with.cancelButtonIndex(), 0);
  EXPECT_EQ(with.addButtonWithTitle(QStringLiteral("再来")), 2);
  ui::AlertView without(QString(), QString(), nullptr, QString(), {QStringLiteral("好")});
  EXPECT_EQ(without.cancelButtonIndex(), -1);
  EXPECT_EQ(without.buttonTitleAtIndex(0), QStringLiteral("好"));
}

TEST_F(AlertViewTest, TwoButtonsSitSideBySideWithCancelOnTheLeft) {
  auto* alert = new ui::AlertView(QStringLiteral("标题"), QStringLiteral("内容"), nullptr, QStringLiteral("取消"), {QStringLiteral("确定")});
  alert->show();
  EXPECT_LT(alert->buttonAtIndex(0)->frame().left(), alert->buttonAtIndex(1)->frame().left());
  EXPECT_EQ(alert->buttonAtIndex(0)->frame().top(), alert->buttonAtIndex(1)->frame().top());
  // The title and message labels are its first two subviews.
  EXPECT_EQ(alert->subviews().at(0), alert->titleLabel());
  EXPECT_EQ(alert->subviews().at(1), alert->messageLabel());
  // Centred on the screen.
  EXPECT_EQ(alert->convertPointTo(alert->bounds().center(), window), QPointF(160, 284));
}

TEST_F(AlertViewTest, AlertIsModal) {
  auto* behind = new ui::Button(QRectF(0, 0, 320, 568));
  int taps = 0;
  behind->addAction(ui::Control::Event::TouchUpInside, [&](ui::Control*) { ++taps; });
  window->addSubview(behind);
  auto* alert = new ui::AlertView(QStringLiteral("标题"), QString(), nullptr, QStringLiteral("好"));
  alert->show();
  touch::tap(behind, QPointF(160, 40));
  EXPECT_EQ(taps, 0);
  EXPECT_TRUE(alert->isShown());
}

TEST_F(AlertViewTest, AddedViewsLieBetweenMessageAndButtons) {
  auto* alert = new ui::AlertView(QStringLiteral("标题"), QStringLiteral("内容"), nullptr, QStringLiteral("好"));
  auto* extra = new ui::View(QRectF(0, 0, 200, 30));
  alert->addSubview(extra);
  alert->show();
  EXPECT_GT(extra->frame().top(), alert->messageLabel()->frame().bottom());
  EXPECT_LT(extra->frame().bottom(), alert->buttonAtIndex(0)->frame().top());
  EXPECT_EQ(extra->frame().left(), (ui::AlertView::kWidth - 200) / 2);
}

}  // namespace
