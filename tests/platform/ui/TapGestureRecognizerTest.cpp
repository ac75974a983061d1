#include "platform/ui/Button.h"
#include "platform/ui/KitTest.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Touch.h"

namespace {

// A banner-like view: a scroll view over the whole of it, a label on top, a button.
class TapGestureRecognizerTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    banner = new ui::View(QRectF(0, 0, 320, 64));
    auto* scroll = new ui::ScrollView(QRectF(0, 0, 320, 64));
    scroll->setContentSize(QSizeF(0, 100));
    banner->addSubview(scroll);
    label = new ui::Label(QRectF(45, 13, 225, 18));
    label->setText(QStringLiteral("标题"));
    banner->addSubview(label);
    button = new ui::Button(QRectF(280, 10, 30, 30));
    banner->addSubview(button);
    window->addSubview(banner);
    new ui::TapGestureRecognizer(banner, [this] { ++taps; });
  }
  ui::View* banner = nullptr;
  ui::Label* label = nullptr;
  ui::Button* button = nullptr;
  int taps = 0;
};

TEST_F(TapGestureRecognizerTest, TapOnAnySubviewIsATapOnTheView) {
  touch::tap(label);
  touch::tap(banner, QPointF(10, 50));
  EXPECT_EQ(taps, 2);
}

TEST_F(TapGestureRecognizerTest, DragIsNoTap) {
  touch::drag(banner, QPointF(160, 50), QPointF(160, 10), 4, 16);
  EXPECT_EQ(taps, 0);
}

TEST_F(TapGestureRecognizerTest, ControlsKeepTheirOwnTaps) {
  touch::tap(button);
  EXPECT_EQ(taps, 0);
}

// A plain control used as a background under the scroll view has no tap of its own.
TEST_F(TapGestureRecognizerTest, APlainControlBelowPassesTheTapOn) {
  auto* background = new ui::Control(QRectF(0, 0, 320, 64));
  banner->addSubview(background);
  auto* scroll = new ui::ScrollView(QRectF(0, 0, 320, 64));
  scroll->setContentSize(QSizeF(0, 100));
  background->addSubview(scroll);
  touch::tap(scroll, QPointF(10, 50));
  EXPECT_EQ(taps, 1);
}

}  // namespace
