#include "LogInViewController.h"

#include "ShowImageViewController.h"
#include "account/AccountKeys.h"
#include "account/AddressBookPeration.h"
#include "account/PhoneNumber.h"
#include "account/Registration.h"
#include "interfaces/AppDelegateInterface.h"
#include "platform/settings/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SystemVersion.h"
#include "toolClass/CustomUITextField.h"

namespace {

constexpr double kMessageSeconds = 1.2;

// Where the field and the button sit, by screen class and system version (before 7 the
// status bar is opaque and takes its 20 points from the content).
struct Placement {
  bool tall;
  bool sevenOrLater;
  const char* background;
  double fieldTop;
  double buttonTop;
};
constexpr Placement kPlacements[] = {
    {true, true, "bg_zc.png", 207, 280},
    {true, false, "bg_zc.png", 200, 260},
    {false, true, "bg_zc_960.png", 157, 225},
    {false, false, "bg_zc_960.png", 152, 225},
};

const Placement& placementForThisHandset() {
  const bool tall = ui::Screen::isTall();
  const bool sevenOrLater = ui::SystemVersion::atLeast(7);
  for (const Placement& placement : kPlacements) {
    if (placement.tall == tall && placement.sevenOrLater == sevenOrLater) return placement;
  }
  return kPlacements[0];
}

void moveTop(ui::View* view, double top) {
  QRectF frame = view->frame();
  frame.moveTop(top);
  view->setFrame(frame);
}

// The layout the screen is designed in (320 x 568); the container fits the view to the
// handset and the background follows, while the field and the button keep the tops that
// viewDidLoad gives them.
ui::View* makeLogInView(ui::Button** button) {
  auto* view = new ui::View(QRectF(0, 0, 320, 568));
  view->setBackgroundColor(Qt::white);
  view->setAutoresizingMask(ui::View::FlexibleWidth | ui::View::FlexibleHeight);

  auto* background = new ui::ImageView(QRectF(0, 0, 320, 568));
  background->setTag(LogInViewController::kBackgroundTag);
  background->setAutoresizingMask(ui::View::FlexibleWidth | ui::View::FlexibleHeight);
  view->addSubview(background);

  // Inside the frame drawn on the background, right of its handset glyph.
  auto* number = new CustomUITextField(QRectF(72, 207, 214, 34));
  number->setTag(LogInViewController::kPhoneNumberTag);
  number->setFont(ui::Font::system(18));
  number->setTextColor(Qt::white);
  number->setPlaceholder(QStringLiteral("请输入您的手机号码"));
  view->addSubview(number);

  auto* login = new ui::Button(QRectF(20, 280, 280, 44));
  login->setBackgroundImage(ui::Image::named(QStringLiteral("btn_login_nor.png")));
  login->setBackgroundImage(ui::Image::named(QStringLiteral("btn_login_sel.png")), ui::Button::State::Highlighted);
  login->setTitle(QStringLiteral("登录"));
  login->setTitleColor(QColor(26, 111, 238));
  login->setTitleFont(ui::Font::boldSystem(18));
  view->addSubview(login);
  *button = login;
  return view;
}

}  // namespace

LogInViewController::LogInViewController(QObject* parent) : ui::ViewController(parent) {}

void LogInViewController::loadView() {
  setView(makeLogInView(&loginButton_));
  loginButton_->addAction(ui::Control::Event::TouchUpInside, [this](ui::Control* sender) { LogInButton(sender); });
  // Return in the number field does what the button does.
  static_cast<ui::Control*>(view()->viewWithTag(kPhoneNumberTag))
      ->addAction(ui::Control::Event::EditingDidEndOnExit, [this](ui::Control*) { LogInButton(loginButton_); });
}

void LogInViewController::viewDidLoad() {
  if (navigationController()) navigationController()->setNavigationBarHidden(true, false);
  auto* background = static_cast<ui::ImageView*>(view()->viewWithTag(kBackgroundTag));
  LogInPhoneNumber_ = static_cast<CustomUITextField*>(view()->viewWithTag(kPhoneNumberTag));
  const Placement& placement = placementForThisHandset();
  background->setImage(ui::Image::named(QString::fromLatin1(placement.background)));
  moveTop(LogInPhoneNumber_, placement.fieldTop);
  moveTop(loginButton_, placement.buttonTop);
}

void LogInViewController::viewWillAppear(bool) {
  LogInPhoneNumber_->setText(QString());
  LogInPhoneNumber_->becomeFirstResponder();
}

void LogInViewController::viewDidAppear(bool) { hudWasHidden(HUD_); }

void LogInViewController::LogInButton(ui::Control*) {
  const QString number = PhoneNumber::normalizedPhoneNumber(LogInPhoneNumber_->text());
  if (PhoneNumber::isMobileNumber(number)) {
    logIn(number);
  } else {
    OnlyWords(QStringLiteral("手机号码有误"));
  }
}

void LogInViewController::logIn(const QString& number) {
  showHub(true, QStringLiteral("登录中..."));
  switch (Registration::registerPhoneNum(number)) {
    case Registration::Outcome::Registered:
      registered(number);
      break;
    case Registration::Outcome::NoInternet:
      OnlyWords(QStringLiteral("请检查网络"));
      break;
    case Registration::Outcome::Failed:
      // Also for transport failures other than a missing connection (time-out, refused
      // connection, unknown host): the user must see that it did not work.
      OnlyWords(QStringLiteral("登录失败"));
      break;
  }
}

void LogInViewController::registered(const QString& number) {
  hudWasHidden(HUD_);
  platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
  AccountKeys::loginPhoneNumber.setValue(number, defaults);
  defaults.synchronize();
  if (AccountKeys::firstLogin.value(defaults)) {
    AccountKeys::firstLogin.setValue(false, defaults);
    auto* guide = new ShowImageViewController;
    guide->setSuperViewName(QStringLiteral("logIn"));
    navigationController()->pushViewController(guide, true);
    return;
  }
  AppDelegateInterface::appDelegate()->goToDesignationViewController(QStringLiteral("TabBar"));
  AddressBookPeration::sharedInspector();
}

void LogInViewController::showHub(bool show, const QString& lable) {
  if (!show) {
    if (HUD_) HUD_->hide(true);
    return;
  }
  removeCurrentHUD();
  HUD_ = new ui::ProgressHUD(view());
  HUD_->setDelegate(this);
  HUD_->setLabelText(lable);
  HUD_->setYOffset(-30);
  view()->addSubview(HUD_);
  HUD_->show(true);
}

void LogInViewController::OnlyWords(const QString& text) {
  removeCurrentHUD();
  HUD_ = ui::ProgressHUD::showHUDAddedTo(view(), true);
  HUD_->setMode(ui::ProgressHUD::Mode::Text);
  HUD_->setLabelText(text);
  HUD_->setDelegate(this);
  HUD_->setMargin(10);
  HUD_->setYOffset(-24);
  HUD_->setRemoveFromSuperViewOnHide(true);
  HUD_->hide(true, kMessageSeconds);
}

void LogInViewController::hudWasHidden(ui::ProgressHUD* hud) {
  if (!hud) return;
  hud->removeFromSuperview();
  if (hud == HUD_) HUD_ = nullptr;
}

void LogInViewController::removeCurrentHUD() {
  if (HUD_) HUD_->removeFromSuperview();
  HUD_ = nullptr;
}
