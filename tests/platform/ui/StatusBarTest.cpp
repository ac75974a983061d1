// The status bar's orientation: where its frame lies on the portrait screen, and the
// will-change notification its observers lay themselves out by.
#include <QVariant>

#include "platform/notify/NotificationCenter.h"
#include "platform/ui/KitTest.h"
#include "platform/ui/StatusBar.h"

namespace {

using Orientation = ui::StatusBar::Orientation;

class StatusBarTest : public KitTest {
 protected:
  void TearDown() override {
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    KitTest::TearDown();
  }
};

struct OrientationCase {
  const char* label;
  Orientation orientation;
  bool landscape;
  QRectF frame;
};

class StatusBarOrientations : public StatusBarTest, public ::testing::WithParamInterface<OrientationCase> {};

// Observers see the new orientation and the bar's new frame while they are told.
TEST_P(StatusBarOrientations, TurningPostsTheNewFrameWithTheNewOrientationInPlace) {
  QList<QRectF> frames;
  QList<Orientation> seen;
  platform::NotificationCenter::defaultCenter().addObserver(
      this, ui::kWillChangeStatusBarFrameNotification, [&](const platform::Notification& notification) {
        frames.append(notification.userInfo.value(ui::kStatusBarFrameUserInfoKey).toRectF());
        seen.append(ui::StatusBar::statusBarOrientation());
      });
  ui::StatusBar::setStatusBarOrientation(GetParam().orientation);
  const bool turned = GetParam().orientation != Orientation::Portrait;
  EXPECT_EQ(frames, turned ? QList<QRectF>{GetParam().frame} : QList<QRectF>{});
  EXPECT_EQ(seen, turned ? QList<Orientation>{GetParam().orientation} : QList<Orientation>{});
  EXPECT_EQ(ui::StatusBar::statusBarOrientation(), GetParam().orientation);
  EXPECT_EQ(ui::StatusBar::isLandscape(GetParam().orientation), GetParam().landscape);
  EXPECT_EQ(ui::StatusBar::frame(), GetParam().frame);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StatusBarOrientations,
    ::testing::Values(OrientationCase{"portrait", Orientation::Portrait, false, {0, 0, 320, 20}},
                      OrientationCase{"upside_down", Orientation::PortraitUpsideDown, false, {0, 548, 320, 20}},
                      OrientationCase{"landscape_left", Orientation::LandscapeLeft, true, {0, 0, 20, 568}},
                      OrientationCase{"landscape_right", Orientation::LandscapeRight, true, {300, 0, 20, 568}}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
