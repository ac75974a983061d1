#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class AppDelegate;
namespace ui {
class Control;
class ViewController;
}  // namespace ui

class ScreenshotTour;

// One state of the application worth a picture: `reach` drives the running app into it
// (with the tour's helpers, as a user would: taps, typing, waiting for the network) and
// answers whether it got there; on false it says why through ScreenshotTour::fail.
// A state that only exists while something waits for the user (a system dialog in its own
// event loop) is pictured from inside `reach` with ScreenshotTour::capture. `leave`, if
// set, runs after the picture, to put the app back where the next step expects it.
struct ScreenshotStep {
  QString name;  // the picture is "NN-name.png", NN its place in the tour
  std::function<bool(ScreenshotTour& tour)> reach;
  std::function<void(ScreenshotTour& tour)> leave = {};
};

// The screenshot mode of the nivora program: launches the application on a fresh
// installation and goes through the steps in order, writing one PNG of the handset's
// screen per step. Stops at the first step that cannot be reached. Animations are off, so
// every picture shows a state at rest. REQUIRES: main thread, a QApplication.
class ScreenshotTour {
 public:
  explicit ScreenshotTour(QString directory);
  ~ScreenshotTour();

  // 0 when every picture was written; 1, with a message on standard error, otherwise.
  int run(const QList<ScreenshotStep>& steps);

  // Helpers for the steps.
  AppDelegate* app() const { return app_.get(); }
  // Ends the running application (its delegate goes away) and launches it again on the
  // same installation, as when the user starts it anew.
  void relaunch();
  // Runs the event loop until the condition holds; false after `seconds`.
  bool waitUntil(const std::function<bool()>& condition, double seconds = 15);
  // Runs the event loop for a while (timed overlays, background work).
  void pause(double seconds);
  // A finger lifted inside the control.
  static void tap(ui::Control* control);
  // The screen the user sees: what is presented over the root or over the top of the shown
  // navigation stack, else that top, or the root.
  ui::ViewController* topViewController() const;
  // Writes the current step's picture now; false, with the reason, when it cannot.
  bool capture();
  // Why the current step could not be reached; returns false for `return tour.fail(...)`.
  bool fail(const QString& reason);

 private:
  void launch();

  QString directory_;
  std::unique_ptr<AppDelegate> app_;
  QString failure_;
  int number_ = 0;
  QString name_;
  bool captured_ = false;
};

// The tour of the nivora program, in the order a user meets the states.
QList<ScreenshotStep> screenshotSteps();
