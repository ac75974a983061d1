#include <QElapsedTimer>
#include <QTest>

#include "platform/ui/Animation.h"
#include "platform/ui/FadeTransition.h"
#include "platform/ui/KitTest.h"

namespace {

class AnimationTest : public KitTest {};

TEST_F(AnimationTest, SwitchedOffChangesAtOnceAndCompletesBeforeReturning) {
  auto* view = new ui::View(QRectF(0, 0, 10, 10));
  window->addSubview(view);
  int completions = 0;
  ui::Animation::animate(
      0.35, [&] { view->setFrame(QRectF(100, 0, 10, 10)); },
      [&](bool finished) {
        EXPECT_TRUE(finished);
        ++completions;
      });
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(view->geometry(), QRect(100, 0, 10, 10));
}

TEST_F(AnimationTest, SwitchedOnThePropertyReadsTheTargetWhileTheViewMovesThere) {
  ui::Animation::setEnabled(true);
  auto* view = new ui::View(QRectF(0, 0, 10, 10));
  window->addSubview(view);
  int completions = 0;
  ui::Animation::animate(
      0.2,
      [&] {
        view->setFrame(QRectF(200, 0, 10, 10));
        view->setAlpha(0.5);
      },
      [&](bool) { ++completions; });
  EXPECT_EQ(view->frame(), QRectF(200, 0, 10, 10));
  EXPECT_EQ(view->alpha(), 0.5);
  EXPECT_LT(view->geometry().x(), 200);
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return completions == 1; }, 3000));
  EXPECT_EQ(view->geometry().x(), 200);
}

TEST_F(AnimationTest, FadeTransitionLeavesNothingBehindWhenSwitchedOff) {
  const int before = int(window->subviews().size());
  ui::FadeTransition fade(window, 0.5);
  window->addSubview(new ui::View(QRectF(0, 0, 10, 10)));
  fade.commit();
  EXPECT_EQ(window->subviews().size(), before + 1);
}

TEST_F(AnimationTest, FadeTransitionCoversTheWindowWithItsOldPictureThenGoes) {
  ui::Animation::setEnabled(true);
  ui::FadeTransition fade(window, 0.1);
  const int before = int(window->subviews().size());
  fade.commit();
  EXPECT_EQ(window->subviews().size(), before + 1);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        KitTest::settle();
        return window->subviews().size() == before;
      },
      3000));
}

TEST_F(AnimationTest, ANewFadeTransitionTakesThePlaceOfTheOneRunning) {
  ui::Animation::setEnabled(true);
  const int before = int(window->subviews().size());
  // Made in one turn of the event loop, as a launch ad of many ads makes them: the view keeps
  // one cover, so one picture of itself, however many there were.
  for (int i = 0; i < 50; ++i) {
    ui::FadeTransition fade(window, 0.5);
    fade.commit();
  }
  EXPECT_EQ(window->subviews().size(), before + 1);
}

}  // namespace
