#pragma once

#include <QPointer>

#include "Screen.h"
#include "View.h"

namespace ui {

class StatusBarView;
class ViewController;

// A window of the handset. The first window created is the screen: a top-level Qt window
// of the main screen's size that draws the status bar. Windows created while the screen
// exists are layers on it, ordered by window level: up to the status bar's level below the
// bar, above it from there on (the top banner, alerts). Windows start hidden, as on the
// handset. The screen window takes the keyboard as a desktop program's does
// (KeyboardFocus); Ctrl+Q (the platform's quit keys) closes it as its close button does.
// REQUIRES: main thread.
class Window : public View {
  Q_OBJECT

 public:
  static constexpr double kLevelNormal = 0;
  static constexpr double kLevelStatusBar = 1000;
  static constexpr double kLevelAlert = 2000;

  explicit Window(const QRectF& frame = Screen::bounds());
  ~Window() override;

  static Window* mainWindow();  // the screen window, or nullptr
  static Window* keyWindow();   // the window last made key, else the screen window
  bool isScreen() const;

  void makeKeyAndVisible();
  double windowLevel() const { return level_; }
  void setWindowLevel(double level);

  // The root's view fills rootViewFrame() and is replaced at once; the window does not own
  // the controller.
  ViewController* rootViewController() const;
  void setRootViewController(ViewController* controller);
  // The whole window, or the part below an opaque status bar (systems before 7).
  QRectF rootViewFrame() const;

  void setVisible(bool visible) override;
  // Kit plumbing: a layer the kit made for itself (an alert's) goes with the screen; other
  // layers belong to whoever made them and outlive the screen, hidden.
  void setDeletedWithScreen(bool deleted) { deletedWithScreen_ = deleted; }
  // Kit plumbing: StatusBar reports its changes here.
  void statusBarDidChange() override;

 protected:
  void didAddSubview(View* view) override;
  void layoutSubviews() override;
  // The screen window without user interaction swallows every touch on it; Qt would still
  // deliver them to its subviews.
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The keys that no control took.
  void keyPressEvent(QKeyEvent* event) override;
  // Tab goes through KeyboardFocus; a focused control that is hidden leaves no focus
  // behind (until it is shown again) rather than Qt's next widget, which may lie under the
  // screen in front.
  bool focusNextPrevChild(bool next) override;

 private:
  void restack();
  void rootAppearance(bool appearing);
  bool insideLayer(const QWidget* widget) const;

  double level_ = kLevelNormal;
  // Among windows of one level, the one shown last lies on top.
  quint64 shownOrder_ = 0;
  QPointer<ViewController> root_;
  StatusBarView* statusBarView_ = nullptr;
  bool rootShown_ = false;
  bool deletedWithScreen_ = false;
};

}  // namespace ui
