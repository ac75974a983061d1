#pragma once

#include <QPointer>

#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ProgressHUDDelegate.h"
#include "platform/ui/ViewController.h"

class CustomUITextField;

namespace ui {
class Button;
class Control;
}  // namespace ui

// The registration screen, root of the registration navigation container: the user types
// his mobile number, which is normalised, checked, and registered with the record service
// in one synchronous request. The first success of an installation leads to the set-up
// guide, any later one to the main tabs. REQUIRES: main thread.
class LogInViewController : public ui::ViewController, public ui::ProgressHUDDelegate {
  Q_OBJECT

 public:
  // Tags of the views the screen takes from its layout.
  static constexpr int kBackgroundTag = 200;
  static constexpr int kPhoneNumberTag = 300;

  explicit LogInViewController(QObject* parent = nullptr);

  CustomUITextField* LogInPhoneNumber() const { return LogInPhoneNumber_; }
  ui::ProgressHUD* HUD() const { return HUD_; }
  ui::Button* loginButton() const { return loginButton_; }

  // The button's action: registers the typed number when it is a mobile number.
  void LogInButton(ui::Control* sender);
  // Registers the normalised number and acts on the answer; blocks for at most 5 seconds.
  void logIn(const QString& number);
  // Shows (true) a waiting overlay with the text, or hides (false) the current one.
  void showHub(bool show, const QString& lable);
  // A short text-only message that hides itself after 1.2 seconds.
  void OnlyWords(const QString& text);
  void hudWasHidden(ui::ProgressHUD* hud) override;

 protected:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;

 private:
  void registered(const QString& number);
  void removeCurrentHUD();

  CustomUITextField* LogInPhoneNumber_ = nullptr;
  QPointer<ui::ProgressHUD> HUD_;
  ui::Button* loginButton_ = nullptr;
};
