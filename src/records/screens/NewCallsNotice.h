#pragma once

#include <QObject>
#include <QPointer>

#include "platform/notify/DesktopNotifications.h"

class NewCallsAnnouncement;
namespace ui {
class ViewController;
}  // namespace ui

// Tells the user of calls a download brought while he was not looking: one desktop
// notification per announcement (a click raises the window on the screen's tab), and the
// count of calls not yet seen as the badge of the screen's tab item, until the screen is
// shown (its tab selected in a window that is not minimised). The count lives for the run only: the calls themselves
// stay in the list, and a badge that outlived a restart would count calls the user has seen since, on another start.
// REQUIRES: main thread.
class NewCallsNotice : public QObject {
  Q_OBJECT

 public:
  explicit NewCallsNotice(ui::ViewController* screen);

  void announce(const NewCallsAnnouncement& announcement);
  // The screen has been shown, or the application became active (a window brought back
  // from the task bar): once the screen is on screen, every call is seen.
  void screenMayBeSeen();
  int unseenCount() const { return unseen_; }

 private:
  // The screen is shown to the user: its tab is on screen, in a window not minimised.
  bool screenIsSeen() const;
  // The notification's click: the window in front, the screen's tab selected.
  void showScreen();
  void setUnseen(int count);

  QPointer<ui::ViewController> screen_;
  platform::DesktopNotifications notifications_;
  int unseen_ = 0;
};
