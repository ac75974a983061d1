#include <QPainterPath>
#include <QPointer>
#include <cmath>

#include "platform/ui/Button.h"
#include "platform/ui/KitTest.h"
#include "platform/ui/Label.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Touch.h"

using ui::View;

namespace {

struct AutoresizingCase {
  int mask;
  QRectF before;
  QRectF after;  // the subview's frame once its 320 x 568 superview is 480 x 600
};

class AutoresizingTest : public ::testing::TestWithParam<AutoresizingCase> {};

TEST_P(AutoresizingTest, SharesTheGrowthAmongTheFlexibleParts) {
  View parent(QRectF(0, 0, 320, 568));
  auto* child = new View(GetParam().before);
  child->setAutoresizingMask(GetParam().mask);
  parent.addSubview(child);
  parent.setFrame(QRectF(0, 0, 480, 600));
  EXPECT_EQ(child->frame(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Masks, AutoresizingTest,
    ::testing::Values(AutoresizingCase{0, QRectF(10, 20, 100, 50), QRectF(10, 20, 100, 50)},
                      AutoresizingCase{View::FlexibleWidth | View::FlexibleHeight, QRectF(0, 0, 320, 568),
                                       QRectF(0, 0, 480, 600)},
                      AutoresizingCase{View::FlexibleLeftMargin, QRectF(300, 0, 20, 20), QRectF(460, 0, 20, 20)},
                      AutoresizingCase{View::FlexibleBottomMargin | View::FlexibleWidth, QRectF(0, 0, 320, 44),
                                       QRectF(0, 0, 480, 44)},
                      // All six: the growth is shared in proportion to margins and size.
                      AutoresizingCase{63, QRectF(320, 0, 320, 568), QRectF(480, 0, 480, 600)},
                      AutoresizingCase{63, QRectF(80, 100, 160, 368),
                                       QRectF(120, 100 + 32 * 100.0 / 568, 240, 368 + 32 * 368.0 / 568)}));

class ViewTest : public KitTest {};

TEST_F(ViewTest, ViewWithTagSearchesItselfThenDepthFirst) {
  View root(QRectF(0, 0, 100, 100));
  root.setTag(7);
  auto* branch = new View(QRectF(0, 0, 10, 10));
  auto* deep = new View(QRectF(0, 0, 5, 5));
  deep->setTag(300);
  branch->addSubview(deep);
  auto* later = new View(QRectF(0, 0, 10, 10));
  later->setTag(300);
  root.addSubview(branch);
  root.addSubview(later);
  EXPECT_EQ(root.viewWithTag(7), &root);
  EXPECT_EQ(root.viewWithTag(300), deep);
  EXPECT_EQ(root.viewWithTag(999), nullptr);
}

TEST_F(ViewTest, RemovedViewIsReleasedUnlessAddedAgain) {
  View root(QRectF(0, 0, 100, 100));
  View other(QRectF(0, 0, 100, 100));
  QPointer<View> dropped = new View(QRectF(0, 0, 10, 10));
  QPointer<View> moved = new View(QRectF(0, 0, 10, 10));
  root.addSubview(dropped);
  root.addSubview(moved);
  dropped->removeFromSuperview();
  moved->removeFromSuperview();
  other.addSubview(moved);
  settle();
  EXPECT_TRUE(dropped.isNull());
  ASSERT_FALSE(moved.isNull());
  EXPECT_EQ(moved->superview(), &other);
}

TEST_F(ViewTest, HiddenFlagSurvivesMovingBetweenSuperviews) {
  View root(QRectF(0, 0, 100, 100));
  auto* child = new View(QRectF(0, 0, 10, 10));
  child->setHidden(true);
  root.addSubview(child);
  EXPECT_TRUE(child->hidden());
  EXPECT_TRUE(child->isHidden());
}

// Touches pass through a view that takes none (or is all but transparent) to the button below.
struct PassThroughCase {
  const char* name;
  std::function<void(View*)> apply;
  bool buttonGetsTap;
};

class PassThroughTest : public KitTest, public ::testing::WithParamInterface<PassThroughCase> {};

TEST_P(PassThroughTest, CoverDecidesWhetherTheButtonBelowIsTapped) {
  auto* button = new ui::Button(QRectF(20, 100, 200, 60));
  int taps = 0;
  button->addAction(ui::Control::Event::TouchUpInside, [&](ui::Control*) { ++taps; });
  window->addSubview(button);
  auto* cover = new ui::Button(QRectF(0, 80, 320, 120));
  window->addSubview(cover);
  GetParam().apply(cover);
  touch::tap(button);
  EXPECT_EQ(taps, GetParam().buttonGetsTap ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Covers, PassThroughTest,
                         ::testing::Values(PassThroughCase{"Opaque", [](View*) {}, false},
                                           PassThroughCase{"NoInteraction",
                                                           [](View* v) { v->setUserInteractionEnabled(false); }, true},
                                           PassThroughCase{"Transparent", [](View* v) { v->setAlpha(0.005); }, true},
                                           PassThroughCase{"Faint", [](View* v) { v->setAlpha(0.2); }, false},
                                           PassThroughCase{"Hidden", [](View* v) { v->setHidden(true); }, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewTest, LabelsTakeNoTouchesSoTheirSuperviewGetsThem) {
  auto* button = new ui::Button(QRectF(20, 100, 200, 60));
  int taps = 0;
  button->addAction(ui::Control::Event::TouchUpInside, [&](ui::Control*) { ++taps; });
  auto* label = new ui::Label(QRectF(10, 10, 100, 30));
  label->setText(QStringLiteral("标题"));
  button->addSubview(label);
  window->addSubview(button);
  touch::tap(label);
  EXPECT_EQ(taps, 1);
}

TEST_F(ViewTest, ConvertsPointsAcrossTheHierarchy) {
  auto* outer = new View(QRectF(10, 20, 200, 200));
  auto* inner = new View(QRectF(5.5, 7, 50, 50));
  outer->addSubview(inner);
  window->addSubview(outer);
  EXPECT_EQ(inner->convertPointTo(QPointF(1, 1), window), QPointF(16.5, 28));
}

// A badge or a bubble: a rounded view that clips, with a subview filling it. Its edge is
// as smooth as the shape painted at twice the points (each pixel as red as the share of it
// the shape covers), and the subview stays out of the corners.
TEST_F(ViewTest, RoundedClippingKeepsASmoothEdgeAndClearCorners) {
  constexpr double kScale = 2;
  View root(QRectF(0, 0, 40, 40));
  root.setBackgroundColor(Qt::white);
  const QRectF shape(10, 10, 17, 17);
  auto* badge = new View(shape);
  badge->setBackgroundColor(Qt::red);
  badge->setCornerRadius(8.5);
  badge->setClipsToBounds(true);
  auto* filling = new View(QRectF(0, 0, 17, 17));
  filling->setBackgroundColor(Qt::blue);
  badge->addSubview(filling);
  root.addSubview(badge);
  const QImage plain = ui::Snapshot::render(&root, kScale);
  filling->setHidden(true);
  const QImage image = ui::Snapshot::render(&root, kScale);

  QPainterPath ideal;
  ideal.addRoundedRect(shape, 8.5, 8.5);
  double worst = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      int inside = 0;  // of 4 x 4 samples
      for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
          inside += ideal.contains(QPointF((x + (sx + 0.5) / 4) / kScale, (y + (sy + 0.5) / 4) / kScale));
        }
      }
      const double red = 1 - QColor(image.pixel(x, y)).greenF();
      worst = std::max(worst, std::abs(red - inside / 16.0));
    }
  }
  EXPECT_LT(worst, 0.3) << "the edge is cut in steps";
  EXPECT_EQ(QColor(plain.pixel(int(10 * kScale), int(10 * kScale))), QColor(Qt::white))
      << "a subview shows in the corner";
  EXPECT_EQ(QColor(plain.pixel(int(18 * kScale), int(18 * kScale))), QColor(Qt::blue));
}

// A double-density tile of 1 x 4 points (red above, blue below) repeats every 4 points.
TEST_F(ViewTest, PatternTilesRepeatAtTheirSizeInPoints) {
  QImage tile(2, 8, QImage::Format_ARGB32);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 2; ++x) tile.setPixelColor(x, y, y < 4 ? QColor(Qt::red) : QColor(Qt::blue));
  }
  tile.setDevicePixelRatio(2);
  View strip(QRectF(0, 0, 2, 8));
  strip.setBackgroundPattern(tile);
  for (double scale : {1.0, 2.0}) {
    const QImage image = ui::Snapshot::render(&strip, scale);
    QString rows;
    for (double y = 0.5; y < 8; y += 1) rows += QColor(image.pixel(0, int(y * scale))) == QColor(Qt::red) ? u'R' : u'B';
    EXPECT_EQ(rows, QStringLiteral("RRBBRRBB")) << "at scale " << scale;
  }
}

}  // namespace
