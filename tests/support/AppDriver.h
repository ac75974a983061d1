#pragma once

#include <functional>

namespace ui {
class AlertView;
class ViewController;
class Window;
}  // namespace ui

// Driving screens the way the event loop of a running application would, for fixtures
// that show a window (the application's or one screen's). A fixture derives from it, so
// its tests call settle() and waitUntil() as their own.
// REQUIRES: main thread, a QApplication.
class AppDriver {
 public:
  // The handset every screen test runs on: 320 x 568 points, system version 8.0, no
  // animations (an animation ends at once). Before the first window is made.
  static void useHandset();

  // Runs what was posted, deferred deletions included, without waiting for anything.
  static void settle();

  // Runs the event loop until the condition holds; false once `seconds` went by without it.
  static bool waitUntil(const std::function<bool()>& condition, double seconds = 10);

  // The screen the user sees in the window: a presented screen, else the top of the shown
  // navigation stack (of the selected tab where there are tabs); nullptr without a root.
  static ui::ViewController* topViewController(ui::Window* window);

  // Whether an overlay (a waiting or text message) is showing anywhere in the window: it
  // takes every touch while it does.
  static bool overlayShowing(ui::Window* window);

  // The alert on the screen, whoever showed it; nullptr when none is.
  static ui::AlertView* shownAlert();

 protected:
  AppDriver() = default;
};
