#include "ShowImageViewController.h"

#include <QPainter>
#include <QPointer>
#include <any>

#include "BuildSettings.h"
#include "account/AccountKeys.h"
#include "account/AddressBookPeration.h"
#include "interfaces/AppDelegateInterface.h"
#include "platform/contacts/AddressBook.h"
#include "platform/env/Dispatch.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace {

const QString kFromRegistration = QStringLiteral("logIn");
const QString kFromSettings = QStringLiteral("setting");
constexpr int kPageCount = 2;
// Every autoresizing direction: the pages follow the view to the handset's size.
constexpr int kFlexibleAll = 63;

// The notification's object: a bool from the address-book component; a number also counts.
bool grantedFlag(const std::any& object) {
  if (const bool* flag = std::any_cast<bool>(&object)) return *flag;
  if (const int* number = std::any_cast<int>(&object)) return *number != 0;
  return false;
}

// The button's face: a rounded fill drawn smooth at the handset's density (a clipped view
// would cut its corners into steps).
QImage roundedFace(const QColor& color, const QSizeF& size) {
  constexpr double kScale = 2;
  QImage face((size * kScale).toSize(), QImage::Format_ARGB32_Premultiplied);
  face.setDevicePixelRatio(kScale);
  face.fill(Qt::transparent);
  QPainter painter(&face);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(color);
  painter.drawRoundedRect(QRectF(QPointF(0, 0), size), 6, 6);
  return face;
}

// The layout the guide is designed in (320 x 568): the button sits on the plain strip that
// the pictures leave at their bottom, and keeps its distance from the bottom edge.
ui::View* makeGuideView(ui::Button** button) {
  auto* view = new ui::View(QRectF(0, 0, 320, 568));
  view->setBackgroundColor(Qt::white);
  view->setAutoresizingMask(ui::View::FlexibleWidth | ui::View::FlexibleHeight);

  auto* next = new ui::Button(QRectF(20, 506, 280, 44));
  next->setTag(ShowImageViewController::kFirstStepTag);
  next->setAutoresizingMask(ui::View::FlexibleTopMargin);
  next->setBackgroundImage(roundedFace(QColor(26, 111, 238), next->frame().size()));
  next->setBackgroundImage(roundedFace(QColor(18, 88, 206), next->frame().size()), ui::Button::State::Highlighted);
  next->setTitle(QStringLiteral("下一步"));
  next->setTitleColor(Qt::white);
  next->setTitleFont(ui::Font::boldSystem(18));
  view->addSubview(next);
  *button = next;
  return view;
}

// What a guide picture says, for a screen reader: the pictures are text drawn by the
// resources, read here in their words.
QString pictureText(const QString& picture) {
  if (picture == QStringLiteral("bg_ydy_2"))
    return QStringLiteral(
        "开启来电提醒。手机关机、没信号时的来电，Nivora 帮您记下来。只需设置一次："
        "下一步将在通讯录中添加联系人「Nivora」，请允许访问通讯录。");
  if (picture == QStringLiteral("bg_ydy_1"))
    return QStringLiteral(
        "拨号开启提醒。通讯录中已添加联系人「Nivora」。打开通讯录，找到联系人「Nivora」，"
        "拨打「激活提醒功能」即可开启；想关闭时，拨打「关闭提醒功能」。");
  return QStringLiteral("手动拨号开启提醒。未获得通讯录权限，请手动拨号。开启提醒，请拨打 %1；关闭提醒，请拨打 ##62#。")
      .arg(QStringLiteral("**62*") + QString::fromLatin1(build_settings::ForwardingNumber) + u'#');
}

void showPicture(ui::ImageView* page, const QString& picture) {
  page->setImage(ui::Image::named(ui::Screen::imageName(picture)));
  page->setAccessibilityLabel(pictureText(picture));
}

}  // namespace

ShowImageViewController::ShowImageViewController(QObject* parent) : ui::ViewController(parent) {}

ShowImageViewController::~ShowImageViewController() {
  platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void ShowImageViewController::loadView() {
  setView(makeGuideView(&nextButton_));
  nextButton_->addAction(ui::Control::Event::TouchUpInside,
                         [this](ui::Control* sender) { nextButtonClick(static_cast<ui::Button*>(sender)); });
}

void ShowImageViewController::viewDidLoad() {
  for (int i = 0; i < kPageCount; ++i) {
    auto* page = new ui::ImageView(QRectF(i * 320, 0, 320, 568));
    page->setTag(kFirstPageTag + i);
    page->setAutoresizesSubviews(true);
    page->setAutoresizingMask(kFlexibleAll);
    view()->addSubview(page);
  }
  showPicture(static_cast<ui::ImageView*>(view()->viewWithTag(kFirstPageTag)), QStringLiteral("bg_ydy_2"));
}

void ShowImageViewController::viewWillAppear(bool) {
  if (navigationController()) navigationController()->setNavigationBarHidden(true, true);
  view()->bringSubviewToFront(nextButton_);
  platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
  center.removeObserver(this, AccountKeys::addressBookAuthorizationNotification);
  center.addObserver(this, AccountKeys::addressBookAuthorizationNotification,
                     [this](const platform::Notification& notification) { AuthorizationSuccess(notification); });
}

void ShowImageViewController::viewDidDisappear(bool) {
  platform::NotificationCenter::defaultCenter().removeObserver(this, AccountKeys::addressBookAuthorizationNotification);
}

void ShowImageViewController::AuthorizationSuccess(const platform::Notification& notification) {
  const bool granted = grantedFlag(notification.object);
  platform::Dispatch::mainSync([this, granted] { loadSecondImage(granted); });
}

void ShowImageViewController::loadSecondImage(bool granted) {
  ui::View* first = view()->viewWithTag(kFirstPageTag);
  auto* second = static_cast<ui::ImageView*>(view()->viewWithTag(kSecondPageTag));
  const QRectF page = first->frame();
  const double width = page.width();
  const double height = page.height();
  second->setFrame(QRectF(width, page.y(), width, height));
  showPicture(second, granted ? QStringLiteral("bg_ydy_1") : QStringLiteral("bg_ydy_3"));
  nextButton_->setEnabled(false);
  nextButton_->setTitle(QStringLiteral("我已设置完成"));
  QPointer<ui::Button> button(nextButton_);
  ui::Animation::animate(
      kSlideSeconds,
      [&] {
        first->setFrame(QRectF(-width, 0, width, height));
        second->setFrame(QRectF(0, page.y(), width, height));
      },
      [button](bool) {
        if (button) button->setEnabled(true);
      });
}

void ShowImageViewController::nextButtonClick(ui::Button* button) {
  if (button->tag() == kFirstStepTag) {
    button->setTag(kSecondStepTag);
    if (superViewName_ == kFromSettings) {
      const bool granted =
          platform::AddressBook::authorizationStatus() == platform::AddressBookAuthorizationStatus::Authorized;
      platform::Dispatch::mainSync([this, granted] { loadSecondImage(granted); });
    } else if (superViewName_ == kFromRegistration) {
      // Its access request ends in "AssressBookAuthorizationSuccess", which brings the second page.
      AddressBookPeration::sharedInspector();
    }
  } else if (button->tag() == kSecondStepTag) {
    if (superViewName_ == kFromSettings) {
      navigationController()->popViewControllerAnimated(false);
    } else if (superViewName_ == kFromRegistration) {
      AppDelegateInterface::appDelegate()->goToDesignationViewController(QStringLiteral("TabBar"));
    }
  }
}
