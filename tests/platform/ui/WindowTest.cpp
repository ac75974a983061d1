#include <QPointer>
#include <QStringList>

#include "platform/env/Device.h"
#include "platform/env/HandsetEnvironment.h"
#include "platform/ui/Button.h"
#include "platform/ui/KitTest.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/Touch.h"
#include "platform/ui/ViewController.h"
#include "support/TestHome.h"

namespace {

// Records its appearance callbacks.
class Screen : public ui::ViewController {
 public:
  explicit Screen(QStringList* log, QString name) : log_(log), name_(std::move(name)) {}

 protected:
  void viewWillAppear(bool) override { log_->append(name_ + " will appear"); }
  void viewDidAppear(bool) override { log_->append(name_ + " did appear"); }
  void viewWillDisappear(bool) override { log_->append(name_ + " will disappear"); }
  void viewDidDisappear(bool) override { log_->append(name_ + " did disappear"); }

 private:
  QStringList* log_;
  QString name_;
};

class WindowTest : public KitTest {};

TEST_F(WindowTest, RootIsReplacedAtOnceWithAppearanceCallbacks) {
  QStringList log;
  Screen first(&log, "first");
  Screen second(&log, "second");
  window->setRootViewController(&first);
  window->setRootViewController(&second);
  EXPECT_EQ(log, QStringList({"first will appear", "first did appear", "first will disappear", "first did disappear",
                              "second will appear", "second did appear"}));
  EXPECT_EQ(second.view()->superview(), window);
  EXPECT_EQ(first.view()->superview(), nullptr);
  EXPECT_EQ(second.view()->frame(), QRectF(0, 0, 320, 568));
  window->setRootViewController(nullptr);
}

TEST_F(WindowTest, ContentStartsBelowAnOpaqueStatusBarBeforeSystemSeven) {
  ui::ViewController screen;
  testing_support::handset().setSystemVersion("6.1");
  window->setRootViewController(&screen);
  EXPECT_EQ(screen.view()->frame(), QRectF(0, 20, 320, 548));
  ui::StatusBar::setHidden(true);
  EXPECT_EQ(screen.view()->frame(), QRectF(0, 0, 320, 568));
  ui::StatusBar::setHidden(false);
  window->setRootViewController(nullptr);
}

TEST_F(WindowTest, FindsTaggedViewsOfTheRootAndOfViewsAddedOnTop) {
  ui::ViewController screen;
  window->setRootViewController(&screen);
  auto* field = new ui::View(QRectF(0, 0, 10, 10));
  field->setTag(300);
  screen.view()->addSubview(field);
  auto* cover = new ui::View(QRectF(0, 0, 320, 568));
  cover->setTag(996);
  window->addSubview(cover);
  EXPECT_EQ(window->viewWithTag(300), field);
  EXPECT_EQ(window->viewWithTag(996), cover);
  // Views added later lie over the root, under the status bar.
  EXPECT_EQ(window->subviews().indexOf(cover), window->subviews().size() - 2);
  window->setRootViewController(nullptr);
}

TEST_F(WindowTest, WindowWithoutInteractionTakesNoTouches) {
  auto* button = new ui::Button(QRectF(0, 100, 320, 100));
  int taps = 0;
  button->addAction(ui::Control::Event::TouchUpInside, [&](ui::Control*) { ++taps; });
  window->addSubview(button);
  window->setUserInteractionEnabled(false);
  touch::tap(button);
  EXPECT_EQ(taps, 0);
  window->setUserInteractionEnabled(true);
  touch::tap(button);
  EXPECT_EQ(taps, 1);
}

TEST_F(WindowTest, WindowAboveTheStatusBarGetsTheTopTouches) {
  ui::Window banner(QRectF(0, 0, 320, 64));
  banner.setWindowLevel(ui::Window::kLevelStatusBar + 1);
  auto* strip = new ui::Button(QRectF(0, 0, 320, 64));
  int taps = 0;
  strip->addAction(ui::Control::Event::TouchUpInside, [&](ui::Control*) { ++taps; });
  banner.addSubview(strip);
  EXPECT_TRUE(banner.hidden());
  banner.setHidden(false);
  touch::tap(strip, QPointF(160, 10));
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(window->viewWithTag(0), window);
  // The banner is a layer of its own, not a subview of the screen.
  EXPECT_FALSE(window->subviews().contains(&banner));
}

TEST_F(WindowTest, OfTwoWindowsOfOneLevelTheOneShownLastLiesOnTop) {
  int firstTaps = 0;
  int secondTaps = 0;
  auto layer = [](int* taps) {
    auto* w = new ui::Window(QRectF(0, 100, 320, 100));
    auto* button = new ui::Button(QRectF(0, 0, 320, 100));
    button->addAction(ui::Control::Event::TouchUpInside, [taps](ui::Control*) { ++*taps; });
    w->addSubview(button);
    w->setWindowLevel(ui::Window::kLevelAlert);
    w->setHidden(false);
    return std::unique_ptr<ui::Window>(w);
  };
  auto first = layer(&firstTaps);
  auto second = layer(&secondTaps);
  touch::tap(window, QPointF(160, 150));
  EXPECT_EQ(secondTaps, 1);
  first->setHidden(true);
  first->setHidden(false);
  touch::tap(window, QPointF(160, 150));
  EXPECT_EQ(firstTaps, 1);
}

class ScreenSizeTest : public ::testing::TestWithParam<QSize> {};

TEST_P(ScreenSizeTest, ScreenWindowTakesTheMainScreenSize) {
  testing_support::handset().setMainScreenSize(GetParam());
  ui::Window screen;
  EXPECT_EQ(screen.frame(), QRectF(QPointF(0, 0), GetParam()));
  EXPECT_EQ(screen.size(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Handsets, ScreenSizeTest, ::testing::Values(QSize(320, 568), QSize(320, 480)));

}  // namespace
