// The banner's window: its level and background, its place for each status-bar
// orientation, the fade around a turn while shown, and pictures of the banner.
#include "push/MPNotiWindow.h"

#include <QPointer>
#include <QTest>

#include "BannerFixture.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/Touch.h"
#include "support/PictureComparison.h"
#include "support/QtPrinters.h"

namespace {

using Orientation = ui::StatusBar::Orientation;

const QString kReferences = QStringLiteral(NIVORA_PUSH_REFERENCES);
const QString kShots = QStringLiteral(NIVORA_SCREENSHOT_DIR);
// As for the kit's own pictures: glyph edges may move a few levels between font engines.
constexpr PictureTolerance kTolerance{64, 0.005};

class MPNotiWindowTest : public BannerFixture {
 protected:
  explicit MPNotiWindowTest(QSize screenSize = QSize(320, 568)) : BannerFixture(screenSize) {}
  void TearDown() override {
    delete banner;
    BannerFixture::TearDown();
  }

  QPointer<MPNotiWindow> banner;
};

TEST_F(MPNotiWindowTest, LiesOneLevelAboveTheStatusBarOnBlackAndStartsHidden) {
  banner = new MPNotiWindow(notificationRect());
  EXPECT_EQ(banner->windowLevel(), ui::Window::kLevelStatusBar + 1);
  EXPECT_EQ(banner->backgroundColor(), QColor(Qt::black));
  EXPECT_TRUE(banner->hidden());
  EXPECT_EQ(banner->frame(), QRectF(0, 0, 320, 64));
  // One registration per notification, however often it is set up.
  EXPECT_EQ(platform::NotificationCenter::defaultCenter().observerCount(kHideWindowOfNotiTopNotification), 1);
  EXPECT_EQ(platform::NotificationCenter::defaultCenter().observerCount(ui::kWillChangeStatusBarFrameNotification), 1);
  banner->shoWithPushMessage(message());
  EXPECT_EQ(platform::NotificationCenter::defaultCenter().observerCount(kHideWindowOfNotiTopNotification), 1);
}

struct OrientationCase {
  const char* label;
  Orientation orientation;
  double degrees;
  QRectF frame;
  QRectF viewFrame;
  QPointF dragOfThree;  // where the window's top-left goes when told of a drag of 3
};

class BannerOrientations : public MPNotiWindowTest, public ::testing::WithParamInterface<OrientationCase> {};

// While hidden the window moves at once to its edge, turned, and its banner is laid out
// for the strip's new length.
TEST_P(BannerOrientations, WindowLiesAlongTheStatusBarsEdge) {
  banner = new MPNotiWindow(notificationRect());
  banner->shoWithPushMessage(message());
  banner->hideSelfWindow();
  ui::Animation::setEnabled(true);
  ui::StatusBar::setStatusBarOrientation(GetParam().orientation);

  EXPECT_EQ(banner->frame(), GetParam().frame);
  EXPECT_EQ(banner->alpha(), 1);
  EXPECT_EQ(banner->transform(), QTransform().rotate(GetParam().degrees));
  EXPECT_EQ(banner->mpNotiV()->frame(), GetParam().viewFrame);
  EXPECT_EQ(notificationRect(), QRectF(QPointF(0, 0), GetParam().viewFrame.size()));

  ui::Animation::setEnabled(false);
  banner->mpNotiViewScrollToY(3);
  EXPECT_EQ(banner->frame().topLeft(), GetParam().dragOfThree);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BannerOrientations,
    ::testing::Values(
        OrientationCase{"portrait", Orientation::Portrait, 0, {0, 0, 320, 64}, {0, 0, 320, 64}, {0, -3}},
        OrientationCase{
            "upside_down", Orientation::PortraitUpsideDown, 180, {0, 504, 320, 64}, {0, 0, 320, 64}, {0, 507}},
        OrientationCase{
            "landscape_left", Orientation::LandscapeLeft, -90, {0, -228, 64, 1024}, {0, 0, 568, 64}, {-3, -228}},
        OrientationCase{
            "landscape_right", Orientation::LandscapeRight, 90, {256, -228, 64, 1024}, {0, 0, 568, 64}, {259, -228}}),
    [](const auto& info) { return std::string(info.param.label); });

// Shown, the window first fades out where it is, then moves and fades back in.
TEST_F(MPNotiWindowTest, TurningWhileShownFadesOutAndInAtTheNewPlace) {
  banner = new MPNotiWindow(notificationRect());
  banner->shoWithPushMessage(message());
  ui::Animation::setEnabled(true);
  ui::StatusBar::setStatusBarOrientation(Orientation::PortraitUpsideDown);
  EXPECT_EQ(banner->alpha(), 0);
  EXPECT_EQ(banner->frame(), QRectF(0, 0, 320, 64));
  QTRY_COMPARE_WITH_TIMEOUT(banner->frame(), QRectF(0, 504, 320, 64), 5000);
  EXPECT_EQ(banner->alpha(), 1);
  EXPECT_EQ(banner->transform(), QTransform().rotate(180));
  QTRY_VERIFY_WITH_TIMEOUT(banner->isVisible(), 5000);
  ui::Animation::setEnabled(false);
}

// The kit cannot turn widgets: a turned window shows a turned picture of its banner, and a
// tap on it is a tap on the banner.
TEST_F(MPNotiWindowTest, UpsideDownTheBannerIsDrawnTurnedAndStillTakesTaps) {
  banner = new MPNotiWindow(notificationRect());
  banner->showithArray({icon(), QVariant::fromValue(message())});
  settle();
  const QImage upright = ui::Snapshot::render(banner);
  ui::StatusBar::setStatusBarOrientation(Orientation::PortraitUpsideDown);
  settle();
  const QImage turned = ui::Snapshot::render(banner);
  EXPECT_LT(differingFraction(turned, upright.transformed(QTransform().rotate(180)), 64), 0.005);
  EXPECT_GT(differingFraction(turned, upright, 64), 0.05);

  QList<ZZAppPushMessage> tapped;
  platform::NotificationCenter::defaultCenter().addObserver(
      this, kTapMpNotiViewTuiSongNotification,
      [&tapped](const platform::Notification& n) { tapped.append(std::any_cast<ZZAppPushMessage>(n.object)); });
  touch::tap(banner, QPointF(300, 20));
  platform::NotificationCenter::defaultCenter().removeObserver(this);
  EXPECT_EQ(tapped, QList<ZZAppPushMessage>{message()});
  EXPECT_TRUE(banner->hidden());
}

struct Picture {
  const char* name;
  bool withIcon;
};

class BannerPictures : public MPNotiWindowTest, public ::testing::WithParamInterface<Picture> {};

TEST_P(BannerPictures, BannerMatchesItsReference) {
  banner = new MPNotiWindow(notificationRect());
  const ZZAppPushMessage shown = message(QStringLiteral("天气预报：本周末全国大范围降温"),
                                         QStringLiteral("寒潮来袭，点击查看未来七天的详细天气和穿衣建议"));
  if (GetParam().withIcon) {
    banner->showithArray({icon(), QVariant::fromValue(shown)});
  } else {
    banner->shoWithPushMessage(shown);
  }
  settle();
  const QImage picture = ui::Snapshot::render(banner);
  const QString name = QString::fromLatin1(GetParam().name);
  picture.save(kShots + QStringLiteral("/") + name + QStringLiteral(".png"));
  EXPECT_TRUE(
      matchesReference(picture, kReferences + QStringLiteral("/") + name + QStringLiteral(".png"), kShots, kTolerance));
}

INSTANTIATE_TEST_SUITE_P(Phone, BannerPictures,
                         ::testing::Values(Picture{"banner-icon", true}, Picture{"banner-no-icon", false}),
                         [](const auto& info) {
                           return std::string(info.param.withIcon ? "with_icon" : "without_icon");
                         });

class TabletBannerPicture : public MPNotiWindowTest {
 protected:
  TabletBannerPicture() : MPNotiWindowTest(QSize(768, 1024)) {}
};

TEST_F(TabletBannerPicture, LandscapeBannerAlongTheLeftEdgeMatchesItsReference) {
  banner = new MPNotiWindow(notificationRect());
  banner->showithArray({icon(), QVariant::fromValue(message())});
  ui::StatusBar::setStatusBarOrientation(Orientation::LandscapeLeft);
  settle();
  EXPECT_EQ(banner->frame(), QRectF(0, 0, 64, 1024));
  const QImage picture = ui::Snapshot::render(banner);
  picture.save(kShots + QStringLiteral("/banner-tablet-landscape-left.png"));
  EXPECT_TRUE(
      matchesReference(picture, kReferences + QStringLiteral("/banner-tablet-landscape-left.png"), kShots, kTolerance));
}

TEST_F(TabletBannerPicture, CentredBannerMatchesItsReference) {
  banner = new MPNotiWindow(notificationRect());
  banner->showithArray({icon(), QVariant::fromValue(message())});
  settle();
  const QImage picture = ui::Snapshot::render(banner);
  picture.save(kShots + QStringLiteral("/banner-tablet.png"));
  EXPECT_TRUE(matchesReference(picture, kReferences + QStringLiteral("/banner-tablet.png"), kShots, kTolerance));
}

}  // namespace
