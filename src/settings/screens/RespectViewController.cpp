#include "RespectViewController.h"

#include "BuildSettings.h"
#include "FeedbackViewController.h"
#include "NavigationTitleLabel.h"
#include "ProtocolViewCon.h"
#include "RespecTableViewCell.h"
#include "config/ServiceEndpoints.h"
#include "interfaces/AppDelegateInterface.h"
#include "kits/FeedbackKit.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/settings/UserDefaults.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/SystemVersion.h"
#include "platform/ui/TableView.h"
#include "push/PushMessage.h"
#include "settings/SettingsKeys.h"

namespace {

const QString kShareTitle = QStringLiteral("分享好友");
const QString kFeedbackTitle = QStringLiteral("意见反馈");
const QString kAgreementTitle = QStringLiteral("用户协议");
const QString kVersionTitle = QStringLiteral("当前版本");

const QColor kTitleColor(106, 116, 131);
const QColor kCellBackground(250, 250, 250);

constexpr double kRowHeight = 50;
constexpr double kHeaderHeight = 25;
constexpr double kFooterHeight = 10;

// The badge grows with the count: 8 points per digit and 9 of margin.
constexpr double kBadgeDigitWidth = 8;
constexpr double kBadgeMargin = 9;
constexpr double kBadgeHeight = 17;

QString analyticsAppKey() { return QString::fromLatin1(build_settings::AnalyticsAppKey); }

}  // namespace

RespectViewController::RespectViewController(QObject* parent) : ui::ViewController(parent) {}

RespectViewController::~RespectViewController() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

void RespectViewController::loadView() {
  RespectListView_ = new ui::TableView(ui::Screen::bounds());
  RespectListView_->setAccessibilityLabel(QStringLiteral("关于"));
  RespectListView_->setAutoresizingMask(ui::View::FlexibleWidth | ui::View::FlexibleHeight);
  RespectListView_->setDataSource(this);
  RespectListView_->setDelegate(this);
  setView(RespectListView_);
}

void RespectViewController::viewDidLoad() {
  navigationItem()->setTitleView(makeNavigationTitleLabel(QStringLiteral("关于")));
  if (AppDelegateInterface::appDelegate()->isOpen()) {
    listViewArray_ = {{kShareTitle, kFeedbackTitle, kAgreementTitle}, {kVersionTitle}};
  } else {
    listViewArray_ = {{kFeedbackTitle, kAgreementTitle}, {kVersionTitle}};
  }
  RespectListView_->registerCellClass<RespecTableViewCell>(RespecTableViewCell::kReuseIdentifier);
  platform::NotificationCenter::defaultCenter().addObserver(this, SettingsKeys::getFeedbackNotification,
                                                            [this](const platform::Notification&) { GetFeedback(); });
}

void RespectViewController::viewWillAppear(bool) {
  const bool sevenOrLater = ui::SystemVersion::atLeast(7);
  if (ui::NavigationController* navigation = navigationController()) {
    navigation->navigationBar()->setBackgroundImage(
        ui::Image::named(sevenOrLater ? QStringLiteral("top_128.png") : QStringLiteral("top.png")));
  }
  ui::StatusBar::setStyle(sevenOrLater ? ui::StatusBar::Style::LightContent : ui::StatusBar::Style::Default);
  ui::StatusBar::setHidden(false);
  if (ui::NavigationController* navigation = navigationController()) navigation->setNavigationBarHidden(false, true);
  // The answer reaches the application delegate, which counts new replies and posts "GetFeedback".
  kits::FeedbackKit::sharedInstance().checkWithAppkey(analyticsAppKey());
}

void RespectViewController::GetFeedback() { RespectListView_->reloadData(); }

int RespectViewController::numberOfSectionsInTableView(ui::TableView*) { return int(listViewArray_.size()); }

int RespectViewController::numberOfRowsInSection(ui::TableView*, int section) {
  return int(listViewArray_.value(section).size());
}

double RespectViewController::heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath&) { return kRowHeight; }

double RespectViewController::heightForHeaderInSection(ui::TableView*, int) { return kHeaderHeight; }

double RespectViewController::heightForFooterInSection(ui::TableView*, int) { return kFooterHeight; }

ui::Label* RespectViewController::makeVersionLable() {
  auto* label = new ui::Label(QRectF(0, 0, 60, 30));
  label->setBackgroundColor(Qt::transparent);
  label->setTextColor(kTitleColor);
  label->setTextAlignment(ui::TextAlignment::Right);
  label->setText(ServiceEndpoints::shortVersion());
  return label;
}

ui::TableViewCell* RespectViewController::cellForRowAtIndexPath(ui::TableView* tableView,
                                                                const ui::IndexPath& indexPath) {
  auto* cell = static_cast<RespecTableViewCell*>(tableView->dequeueReusableCell(RespecTableViewCell::kReuseIdentifier));
  const QString title = listViewArray_.value(indexPath.section).value(indexPath.row);
  cell->textLabel()->setText(title);
  cell->textLabel()->setTextColor(kTitleColor);
  cell->setSelectionStyle(ui::SystemVersion::atLeast(7) ? ui::TableViewCell::SelectionStyle::Default
                                                        : ui::TableViewCell::SelectionStyle::Gray);
  cell->tagLab()->setHidden(true);
  // A reused cell keeps its accessory: only the version row has one.
  cell->setAccessoryView(nullptr);

  if (title == kVersionTitle) {
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    cell->setAccessoryView(makeVersionLable());
  } else if (title == kFeedbackTitle) {
    const qint64 unread = SettingsKeys::feedbackReplyCount.value();
    if (unread > 0) {
      ui::Label* badge = cell->tagLab();
      const QString text = QString::number(unread);
      badge->setHidden(false);
      badge->superview()->bringSubviewToFront(badge);
      badge->setText(text);
      badge->setFrame(QRectF(90, 8, kBadgeDigitWidth * text.size() + kBadgeMargin, kBadgeHeight));
      badge->setCornerRadius(kBadgeHeight / 2);
      badge->setClipsToBounds(true);
    }
  }
  return cell;
}

void RespectViewController::willDisplayCell(ui::TableView*, ui::TableViewCell* cell, const ui::IndexPath&) {
  cell->setBackgroundColor(kCellBackground);
}

void RespectViewController::didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) {
  auto* cell = static_cast<RespecTableViewCell*>(tableView->cellForRowAtIndexPath(indexPath));
  const QString title = cell ? cell->textLabel()->text() : QString();
  if (cell) cell->tagLab()->setHidden(true);
  if (title == kShareTitle) {
    AppDelegateInterface::appDelegate()->shareCallManager();
  } else if (title == kFeedbackTitle) {
    openFeedback();
  } else if (title == kAgreementTitle) {
    showAgreement();
  } else if (title == kVersionTitle) {
    // Messages already shown may be shown again. Before this run's first push fetch it
    // does nothing.
    PushMessage::removeAllPush();
  }
  tableView->deselectRowAtIndexPath(indexPath, true);
}

void RespectViewController::openFeedback() {
  SettingsKeys::feedbackReplyCount.setValue(0);
  FeedbackViewController::showFeedback(this, analyticsAppKey());
}

void RespectViewController::showAgreement() {
  auto* agreement = new ProtocolViewCon;
  agreement->setHidesBottomBarWhenPushed(true);
  navigationController()->pushViewController(agreement, true);
}
