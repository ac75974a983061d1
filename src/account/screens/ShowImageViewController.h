#pragma once

#include <QString>

#include "platform/ui/ViewController.h"

namespace platform {
struct Notification;
}
namespace ui {
class Button;
}

// The two-page forwarding set-up guide. Opened after the first registration of an
// installation (superViewName "logIn": the first tap asks for address-book access, the
// end shows the main tabs) or from the settings screen ("setting": the first tap reads the
// access status, the end returns there). The second page depends on whether access was
// granted. REQUIRES: main thread.
class ShowImageViewController : public ui::ViewController {
  Q_OBJECT

 public:
  static constexpr int kFirstPageTag = 100;
  static constexpr int kSecondPageTag = 101;
  // The button's tag is the step: before the first tap, after it.
  static constexpr int kFirstStepTag = 10;
  static constexpr int kSecondStepTag = 11;
  static constexpr double kSlideSeconds = 0.35;

  explicit ShowImageViewController(QObject* parent = nullptr);
  ~ShowImageViewController() override;

  QString superViewName() const { return superViewName_; }
  void setSuperViewName(const QString& name) { superViewName_ = name; }
  ui::Button* nextButton() const { return nextButton_; }

  // Observer of "AssressBookAuthorizationSuccess": its object is whether access was granted.
  void AuthorizationSuccess(const platform::Notification& notification);
  // Slides the second page in; the button stays disabled while it moves.
  void loadSecondImage(bool granted);
  void nextButtonClick(ui::Button* button);

 protected:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

 private:
  QString superViewName_;
  ui::Button* nextButton_ = nullptr;
};
