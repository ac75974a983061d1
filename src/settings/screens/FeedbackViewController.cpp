#include "FeedbackViewController.h"

#include <QLineEdit>
#include <QPointer>

#include "FeedbackMessageCell.h"
#include "NavigationTitleLabel.h"
#include "kits/FeedbackKit.h"
#include "platform/env/Log.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SystemVersion.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

namespace {

constexpr double kNoticeSeconds = 1.5;
const QColor kInputBarColor(238, 241, 248);
const QColor kSendColor(26, 111, 238);

}  // namespace

void FeedbackViewController::showFeedback(ui::ViewController* from, const QString& appKey) {
  auto* conversation = new FeedbackViewController(appKey);
  auto* navigation = new ui::NavigationController(conversation);
  navigation->navigationBar()->setBackgroundImage(
      ui::Image::named(ui::SystemVersion::atLeast(7) ? QStringLiteral("top_128.png") : QStringLiteral("top.png")));
  navigation->navigationBar()->setTintColor(Qt::white);
  from->presentViewController(navigation, true);
}

FeedbackViewController::FeedbackViewController(const QString& appKey, QObject* parent)
    : ui::ViewController(parent), appKey_(appKey) {}

FeedbackViewController::~FeedbackViewController() { setOnScreen(false); }

void FeedbackViewController::loadView() {
  const QRectF bounds = ui::Screen::bounds();
  auto* view = new ui::View(bounds);
  view->setBackgroundColor(Qt::white);
  view->setAutoresizingMask(ui::View::FlexibleWidth | ui::View::FlexibleHeight);

  messageList_ = new ui::TableView(QRectF(0, 0, bounds.width(), bounds.height() - kInputBarHeight));
  messageList_->setAutoresizingMask(ui::View::FlexibleWidth | ui::View::FlexibleHeight);
  messageList_->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
  messageList_->setDataSource(this);
  messageList_->setDelegate(this);
  view->addSubview(messageList_);

  emptyHint_ = new ui::Label(QRectF(30, 60, bounds.width() - 60, 80));
  emptyHint_->setNumberOfLines(0);
  emptyHint_->setTextAlignment(ui::TextAlignment::Center);
  emptyHint_->setTextColor(QColor(164, 164, 164));
  emptyHint_->setFont(ui::Font::system(15));
  emptyHint_->setText(QStringLiteral("使用中遇到问题，或者有什么建议，请写在下面发给我们，我们会尽快回复。"));
  emptyHint_->setAutoresizingMask(ui::View::FlexibleWidth);
  view->addSubview(emptyHint_);

  auto* inputBar = new ui::View(QRectF(0, bounds.height() - kInputBarHeight, bounds.width(), kInputBarHeight));
  inputBar->setBackgroundColor(kInputBarColor);
  inputBar->setAutoresizingMask(ui::View::FlexibleWidth | ui::View::FlexibleTopMargin);
  view->addSubview(inputBar);

  const double sendWidth = 56;
  messageField_ = new ui::TextField(QRectF(8, 7, bounds.width() - sendWidth - 24, 30));
  messageField_->setBackgroundColor(Qt::white);
  messageField_->setCornerRadius(5);
  messageField_->setFont(ui::Font::system(15));
  messageField_->setPlaceholder(QStringLiteral("请输入您的意见或建议"));
  messageField_->setAutoresizingMask(ui::View::FlexibleWidth);
  inputBar->addSubview(messageField_);

  sendButton_ = new ui::Button(QRectF(bounds.width() - sendWidth - 8, 7, sendWidth, 30));
  sendButton_->setBackgroundColor(kSendColor);
  sendButton_->setCornerRadius(5);
  sendButton_->setTitle(QStringLiteral("发送"));
  sendButton_->setTitleColor(Qt::white);
  sendButton_->setTitleFont(ui::Font::boldSystem(15));
  sendButton_->setAutoresizingMask(ui::View::FlexibleLeftMargin);
  inputBar->addSubview(sendButton_);

  setView(view);
}

void FeedbackViewController::viewDidLoad() {
  navigationItem()->setTitleView(makeNavigationTitleLabel(QStringLiteral("意见反馈")));
  auto* closeItem = new ui::BarButtonItem(QStringLiteral("关闭"), ui::BarButtonItem::Style::Plain,
                                          [this](ui::BarButtonItem*) { close(); });
  closeItem->setTintColor(Qt::white);
  navigationItem()->setLeftBarButtonItem(closeItem);
  messageList_->registerCellClass<FeedbackMessageCell>(FeedbackMessageCell::kReuseIdentifier);
  sendButton_->addAction(ui::Control::Event::TouchUpInside, [this](ui::Control*) { send(); });
  QObject::connect(messageField_->editor(), &QLineEdit::returnPressed, this, [this] { send(); });
}

void FeedbackViewController::viewWillAppear(bool) {
  setOnScreen(true);
  reloadMessages();
  kits::FeedbackKit::sharedInstance().updateReplies(appKey_, [](bool ok, const QList<kits::FeedbackMessage>&) {
    if (!ok) platform::log(QStringLiteral("Feedback: replies could not be fetched"));
  });
}

void FeedbackViewController::viewDidDisappear(bool) { setOnScreen(false); }

void FeedbackViewController::setOnScreen(bool onScreen) {
  if (onScreen == onScreen_) return;
  onScreen_ = onScreen;
  kits::FeedbackKit& kit = kits::FeedbackKit::sharedInstance();
  platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
  if (onScreen) {
    kit.conversationWillAppear();
    center.addObserver(this, kits::kFeedbackExchangeEndedNotification,
                       [this](const platform::Notification&) { reloadMessages(); });
  } else {
    kit.conversationDidDisappear();
    center.removeObserver(this, kits::kFeedbackExchangeEndedNotification);
  }
}

void FeedbackViewController::send() {
  const QString text = messageField_->text().trimmed();
  if (text.isEmpty()) return;
  messageField_->setText(QString());
  QPointer<FeedbackViewController> self(this);
  kits::FeedbackKit::sharedInstance().sendMessage(appKey_, text, [self](bool delivered) {
    if (self && !delivered) self->showNotice(QStringLiteral("消息未能发出"));
  });
  reloadMessages();
}

// The conversation was presented in its own navigation container, which is what goes.
void FeedbackViewController::close() {
  ui::ViewController* presented =
      navigationController() ? static_cast<ui::ViewController*>(navigationController()) : this;
  presented->dismissViewController(true);
}

void FeedbackViewController::reloadMessages() {
  messages_ = kits::FeedbackKit::sharedInstance().conversation().messages();
  emptyHint_->setHidden(!messages_.isEmpty());
  messageList_->reloadData();
  // The latest entry is at the bottom, where the user writes.
  const double overflow = messageList_->contentSize().height() - messageList_->frame().height();
  if (overflow > 0) messageList_->setContentOffset(QPointF(0, overflow));
}

void FeedbackViewController::showNotice(const QString& text) {
  ui::ProgressHUD* notice = ui::ProgressHUD::showHUDAddedTo(view(), true);
  notice->setMode(ui::ProgressHUD::Mode::Text);
  notice->setLabelText(text);
  notice->setMargin(10);
  notice->setRemoveFromSuperViewOnHide(true);
  notice->hide(true, kNoticeSeconds);
}

int FeedbackViewController::numberOfRowsInSection(ui::TableView*, int) { return int(messages_.size()); }

double FeedbackViewController::heightForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) {
  return FeedbackMessageCell::heightForMessage(messages_.value(indexPath.row), tableView->frame().width());
}

ui::TableViewCell* FeedbackViewController::cellForRowAtIndexPath(ui::TableView* tableView,
                                                                 const ui::IndexPath& indexPath) {
  auto* cell = static_cast<FeedbackMessageCell*>(tableView->dequeueReusableCell(FeedbackMessageCell::kReuseIdentifier));
  cell->setMessage(messages_.value(indexPath.row));
  return cell;
}
