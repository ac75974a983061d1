#include "SettingViewController.h"

#include "BannerAdView.h"
#include "BuildSettings.h"
#include "NavigationTitleLabel.h"
#include "SettingTableViewCell.h"
#include "account/AccountKeys.h"
#include "account/screens/ShowImageViewController.h"
#include "interfaces/AppDelegateInterface.h"
#include "platform/settings/UserDefaults.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Control.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/Switch.h"
#include "platform/ui/SystemVersion.h"
#include "platform/ui/TableView.h"
#include "records/RecordsKeys.h"

namespace {

const QString kGuideTitle = QStringLiteral("开启和关闭教程");
const QString kLogOutTitle = QStringLiteral("退出登录");
const QString kGroupCallsTitle = QStringLiteral("合并重复来电");

const QColor kTitleColor(106, 116, 131);
const QColor kCaptionColor(164, 164, 164);
const QColor kCellBackground(250, 250, 250);

constexpr double kRowHeight = 50;
constexpr double kNumberHeaderHeight = 100;
constexpr double kLogOutHeaderHeight = 20;
constexpr double kOptionsHeaderHeight = 20;
constexpr double kFadeInSeconds = 1.0;

}  // namespace

SettingViewController::SettingViewController(QObject* parent) : ui::ViewController(parent) {}

ui::Label* SettingViewController::PublicLableWithFrame(const QRectF& frame) {
  auto* label = new ui::Label(frame);
  label->setBackgroundColor(Qt::transparent);
  return label;
}

// The screen's layout: the list over the whole screen, the banner strip along its bottom
// edge, hidden until an ad has arrived.
void SettingViewController::loadView() {
  const QRectF bounds = ui::Screen::bounds();
  auto* view = new ui::View(bounds);
  view->setAutoresizingMask(ui::View::FlexibleWidth | ui::View::FlexibleHeight);

  SettingListView_ = new ui::TableView(bounds);
  SettingListView_->setAccessibilityLabel(QStringLiteral("设置中心"));
  SettingListView_->setAutoresizingMask(ui::View::FlexibleWidth | ui::View::FlexibleHeight);
  SettingListView_->setDataSource(this);
  SettingListView_->setDelegate(this);
  view->addSubview(SettingListView_);

  auto* banner =
      new BannerAdView(QRectF((bounds.width() - BannerAdView::kWidth) / 2, bounds.height() - BannerAdView::kHeight,
                              BannerAdView::kWidth, BannerAdView::kHeight));
  banner->setAutoresizingMask(ui::View::FlexibleTopMargin | ui::View::FlexibleLeftMargin |
                              ui::View::FlexibleRightMargin);
  banner->setHidden(true);
  view->addSubview(banner);
  GABannerView_ = banner;

  setView(view);
}

void SettingViewController::viewDidLoad() {
  view()->setBackgroundColor(Qt::white);
  navigationItem()->setTitleView(makeNavigationTitleLabel(QStringLiteral("设置")));
  listViewInfoArray_ = {{kGuideTitle}, {kLogOutTitle}, {kGroupCallsTitle}};
  SettingListView_->registerCellClass<SettingTableViewCell>(SettingTableViewCell::kReuseIdentifier);
}

void SettingViewController::viewWillAppear(bool) {
  ui::StatusBar::setHidden(false);
  if (navigationController()) navigationController()->setNavigationBarHidden(false, true);
  SettingListView_->reloadData();
}

void SettingViewController::viewDidAppear(bool) {
  // Once an ad has been shown the banner stays, so later visits ask for nothing.
  if (AppDelegateInterface::appDelegate()->isOpen() || !GABannerView_ || !GABannerView_->hidden()) return;
  GABannerView_->setAdUnitID(QString::fromLatin1(build_settings::BannerAdUnitId));
  GABannerView_->setRootViewController(this);
  GABannerView_->setDelegate(this);
  GABannerView_->loadRequest();
}

void SettingViewController::adViewDidReceiveAd(BannerAdView* view) {
  view->setAlpha(0);
  view->setHidden(false);
  ui::Animation::animate(kFadeInSeconds, [view] { view->setAlpha(1); });
}

int SettingViewController::numberOfSectionsInTableView(ui::TableView*) { return int(listViewInfoArray_.size()); }

int SettingViewController::numberOfRowsInSection(ui::TableView*, int section) {
  return int(listViewInfoArray_.value(section).size());
}

double SettingViewController::heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath&) { return kRowHeight; }

double SettingViewController::heightForHeaderInSection(ui::TableView*, int section) {
  if (section == 0) return kNumberHeaderHeight;
  if (section == 1) return kLogOutHeaderHeight;
  if (section == 2) return kOptionsHeaderHeight;
  return 0;
}

double SettingViewController::heightForFooterInSection(ui::TableView*, int) { return 0; }

ui::View* SettingViewController::viewForHeaderInSection(ui::TableView* tableView, int section) {
  return section == 0 ? makeNumberHeader(tableView->frame().width()) : nullptr;
}

// "我的号码" over the stored number, on a white plate (a control without an action, so a
// touch on it selects nothing).
ui::View* SettingViewController::makeNumberHeader(double width) const {
  auto* plate = new ui::Control(QRectF(0, 0, width, kNumberHeaderHeight));
  plate->setBackgroundColor(Qt::white);

  ui::Label* caption = PublicLableWithFrame(QRectF(25, 24, 100, 30));
  caption->setText(QStringLiteral("我的号码"));
  caption->setFont(ui::Font::system(16));
  caption->setTextColor(kCaptionColor);
  plate->addSubview(caption);

  ui::Label* number = PublicLableWithFrame(QRectF(25, 50, 270, 40));
  number->setText(AccountKeys::loginPhoneNumber.value());
  number->setFont(ui::Font::system(28));
  number->setTextColor(kTitleColor);
  plate->addSubview(number);
  return plate;
}

ui::TableViewCell* SettingViewController::cellForRowAtIndexPath(ui::TableView* tableView,
                                                                const ui::IndexPath& indexPath) {
  ui::TableViewCell* cell = tableView->dequeueReusableCell(SettingTableViewCell::kReuseIdentifier);
  cell->textLabel()->setText(listViewInfoArray_.value(indexPath.section).value(indexPath.row));
  cell->textLabel()->setTextColor(kTitleColor);
  cell->textLabel()->setTextAlignment(indexPath.section == 1 ? ui::TextAlignment::Center : ui::TextAlignment::Left);
  // A reused cell may come from the other section: the image is set or cleared every time.
  cell->imageView()->setImage(indexPath.section == 0 ? ui::Image::named(QStringLiteral("icon_call.png")) : QImage());
  // A reused cell may have shown the switch: it is set or removed every time.
  const bool option = indexPath.section == 2;
  cell->setAccessoryView(option ? makeGroupCallsSwitch() : nullptr);
  cell->setNeedsLayout();
  if (option) {
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
  } else {
    cell->setSelectionStyle(ui::SystemVersion::atLeast(7) ? ui::TableViewCell::SelectionStyle::Default
                                                          : ui::TableViewCell::SelectionStyle::Gray);
  }
  return cell;
}

// The switch of "合并重复来电", showing and writing the stored setting.
ui::Switch* SettingViewController::makeGroupCallsSwitch() const {
  auto* toggle = new ui::Switch;
  toggle->setOn(RecordsKeys::groupRepeatedCalls.value());
  toggle->addAction(ui::Control::Event::ValueChanged, [](ui::Control* sender) {
    RecordsKeys::groupRepeatedCalls.setValue(static_cast<ui::Switch*>(sender)->isOn());
  });
  return toggle;
}

void SettingViewController::willDisplayCell(ui::TableView*, ui::TableViewCell* cell, const ui::IndexPath&) {
  cell->setBackgroundColor(kCellBackground);
}

void SettingViewController::didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) {
  ui::TableViewCell* cell = tableView->cellForRowAtIndexPath(indexPath);
  const QString title = cell ? cell->textLabel()->text() : QString();
  if (title == kLogOutTitle) {
    logOut();
  } else if (title == kGuideTitle) {
    showGuide();
  }
  tableView->deselectRowAtIndexPath(indexPath, true);
}

// The number's records stay in the store; only the registration is forgotten.
void SettingViewController::logOut() {
  AccountKeys::loginPhoneNumber.setValue(QStringLiteral(""));
  AppDelegateInterface::appDelegate()->goToDesignationViewController(QStringLiteral("LogIn"));
}

void SettingViewController::showGuide() {
  auto* guide = new ShowImageViewController;
  guide->setSuperViewName(QStringLiteral("setting"));
  guide->setHidesBottomBarWhenPushed(true);
  navigationController()->pushViewController(guide, true);
}
