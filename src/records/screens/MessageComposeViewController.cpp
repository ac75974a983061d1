#include "MessageComposeViewController.h"

#include <QUrl>

#include "platform/handoff/UrlOpener.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextField.h"

namespace {

const QString kSmsScheme = QStringLiteral("sms");
constexpr double kMargin = 15;
constexpr double kLineHeight = 44;
const QColor kRuleColour(200, 199, 204);

}  // namespace

MessageComposeViewController::MessageComposeViewController(QObject* parent)
    : ui::NavigationController(new ui::ViewController, parent) {
  form_ = topViewController();
  ui::NavigationItem* item = form_->navigationItem();
  item->setTitle(QStringLiteral("新信息"));
  item->setLeftBarButtonItem(new ui::BarButtonItem(QStringLiteral("取消"), ui::BarButtonItem::Style::Plain,
                                                   [this](ui::BarButtonItem*) { cancel(); }));
  item->setRightBarButtonItem(new ui::BarButtonItem(QStringLiteral("发送"), ui::BarButtonItem::Style::Done,
                                                    [this](ui::BarButtonItem*) { send(); }));

  ui::View* form = form_->view();
  const double width = form->frame().width();
  recipientsLabel_ = new ui::Label(QRectF(kMargin, 0, width - 2 * kMargin, kLineHeight));
  recipientsLabel_->setFont(ui::Font::system(16));
  recipientsLabel_->setAutoresizingMask(ui::View::FlexibleWidth);
  form->addSubview(recipientsLabel_);
  auto* rule = new ui::View(QRectF(kMargin, kLineHeight, width - kMargin, 0.5));
  rule->setBackgroundColor(kRuleColour);
  rule->setAutoresizingMask(ui::View::FlexibleWidth);
  form->addSubview(rule);
  bodyField_ = new ui::TextField(QRectF(kMargin, kLineHeight + 8, width - 2 * kMargin, 36));
  bodyField_->setFont(ui::Font::system(16));
  bodyField_->setPlaceholder(QStringLiteral("短信"));
  bodyField_->setAutoresizingMask(ui::View::FlexibleWidth);
  form->addSubview(bodyField_);
  setRecipients({});
}

bool MessageComposeViewController::canSendText() { return platform::UrlOpener::hasHandler(kSmsScheme); }

void MessageComposeViewController::setRecipients(const QStringList& recipients) {
  recipients_ = recipients;
  recipientsLabel_->setText(QStringLiteral("收件人：") + recipients.join(QStringLiteral("、")));
}

QString MessageComposeViewController::body() const { return bodyField_->text(); }

void MessageComposeViewController::setBody(const QString& body) { bodyField_->setText(body); }

void MessageComposeViewController::send() {
  QUrl address;
  address.setScheme(kSmsScheme);
  address.setPath(recipients_.join(u','));
  const QString text = body();
  if (!text.isEmpty()) address.setQuery(QStringLiteral("body=") + QString::fromLatin1(QUrl::toPercentEncoding(text)));
  finish(platform::UrlOpener::openURL(address) ? MessageComposeResult::Sent : MessageComposeResult::Failed);
}

void MessageComposeViewController::cancel() { finish(MessageComposeResult::Cancelled); }

void MessageComposeViewController::finish(MessageComposeResult result) {
  // A second tap while the presenter dismisses the composer reports nothing more.
  if (finished_) return;
  finished_ = true;
  if (delegate_) {
    delegate_->messageComposeViewController(this, result);
  } else {
    dismissViewController(true);
  }
}
