#include <QPointer>

#include "platform/env/DelayedPerform.h"
#include "platform/testing/ManualClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/KitTest.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ProgressHUDDelegate.h"
#include "platform/ui/Touch.h"
#include "support/TestHome.h"

namespace {

class HiddenCounter : public ui::ProgressHUDDelegate {
 public:
  void hudWasHidden(ui::ProgressHUD* hud) override {
    ++count;
    lastSuperview = hud->superview();
  }
  int count = 0;
  ui::View* lastSuperview = reinterpret_cast<ui::View*>(1);
};

class ProgressHUDTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    testing_support::startManualClock();
  }
  void TearDown() override {
    testing_support::stopManualClock();
    KitTest::TearDown();
  }
};

TEST_F(ProgressHUDTest, TextOverlayHidesAfterItsDelayUnderMovedTime) {
  HiddenCounter counter;
  QPointer<ui::ProgressHUD> hud = ui::ProgressHUD::showHUDAddedTo(window, true);
  hud->setMode(ui::ProgressHUD::Mode::Text);
  hud->setLabelText(QStringLiteral("请检查网络"));
  hud->setMargin(10);
  hud->setYOffset(-24);
  hud->setDelegate(&counter);
  hud->setRemoveFromSuperViewOnHide(true);
  hud->hide(true, 1.2);

  testing_support::manualClock().advance(1.1);
  EXPECT_TRUE(hud->isShowing());
  EXPECT_EQ(counter.count, 0);
  testing_support::manualClock().advance(0.2);
  EXPECT_EQ(counter.count, 1);
  EXPECT_EQ(counter.lastSuperview, nullptr);
  settle();
  EXPECT_TRUE(hud.isNull());
}

TEST_F(ProgressHUDTest, ShowingAgainCancelsAPendingHide) {
  ui::ProgressHUD* hud = ui::ProgressHUD::showHUDAddedTo(window, false);
  hud->hide(true, 1.2);
  hud->show(false);
  testing_support::manualClock().advance(2);
  EXPECT_TRUE(hud->isShowing());
  EXPECT_FALSE(hud->hidden());
}

TEST_F(ProgressHUDTest, BoxSitsInTheMiddleMovedByTheOffsetAndFitsItsLabel) {
  ui::ProgressHUD* hud = ui::ProgressHUD::showHUDAddedTo(window, false);
  hud->setLabelText(QStringLiteral("登录中..."));
  hud->setYOffset(-30);
  const QRectF waiting = hud->boxRect();
  EXPECT_EQ(waiting.center(), QPointF(160, 284 - 30));
  hud->setMode(ui::ProgressHUD::Mode::Text);
  hud->setMargin(10);
  EXPECT_LT(hud->boxRect().height(), waiting.height());
  EXPECT_GT(hud->boxRect().width(), 20);
}

TEST_F(ProgressHUDTest, OverlayBlocksTouchesUntilItIsHidden) {
  auto* button = new ui::Button(QRectF(0, 100, 320, 100));
  int taps = 0;
  button->addAction(ui::Control::Event::TouchUpInside, [&](ui::Control*) { ++taps; });
  window->addSubview(button);
  ui::ProgressHUD* hud = ui::ProgressHUD::showHUDAddedTo(window, false);
  touch::tap(button);
  EXPECT_EQ(taps, 0);
  hud->hide(false);
  touch::tap(button);
  EXPECT_EQ(taps, 1);
}

}  // namespace
