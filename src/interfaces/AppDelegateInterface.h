#pragma once

#include <QString>

// What the screens may ask of the session owner, and nothing more: the shell (AppDelegate)
// implements it and creates the screens, so the screens reach it through this interface
// instead of linking the shell. REQUIRES: main thread, for every member.
class AppDelegateInterface {
 public:
  // The application object's delegate when it implements this interface, else nullptr.
  static AppDelegateInterface* appDelegate();

  // The remote switch's answer, fixed for the run.
  virtual bool isOpen() const = 0;
  // "LogIn": the registration flow becomes the window's root; "TabBar": the main tabs.
  virtual void goToDesignationViewController(const QString& name) = 0;
  // Opens the share sheet over the window's root screen.
  virtual void shareCallManager() = 0;

 protected:
  ~AppDelegateInterface() = default;
};
