#pragma once

#include <QStringList>

#include "platform/ui/NavigationController.h"

namespace ui {
class BarButtonItem;
class Label;
class TextField;
}  // namespace ui

class MessageComposeViewController;

// How the composer closed; the values are the handset's.
enum class MessageComposeResult { Cancelled = 0, Sent = 1, Failed = 2 };

class MessageComposeViewControllerDelegate {
 public:
  virtual ~MessageComposeViewControllerDelegate() = default;
  // The presenter dismisses the composer.
  virtual void messageComposeViewController(MessageComposeViewController* controller,
                                            MessageComposeResult didFinishWithResult) = 0;
};

// The text-message composer, presented modally: a bar with "取消" and "发送", the
// recipients and a body field. Sending hands an "sms:" address (recipients, and the body
// when there is one) to platform::UrlOpener; the result is Sent when the messages program
// took it, else Failed. REQUIRES: main thread.
class MessageComposeViewController : public ui::NavigationController {
  Q_OBJECT

 public:
  explicit MessageComposeViewController(QObject* parent = nullptr);

  // True when the system has a program for "sms:" addresses.
  static bool canSendText();

  QStringList recipients() const { return recipients_; }
  void setRecipients(const QStringList& recipients);
  QString body() const;
  void setBody(const QString& body);
  // Not retained.
  MessageComposeViewControllerDelegate* messageComposeDelegate() const { return delegate_; }
  void setMessageComposeDelegate(MessageComposeViewControllerDelegate* delegate) { delegate_ = delegate; }

  // The bar buttons' actions.
  void send();
  void cancel();

  ui::Label* recipientsLabel() const { return recipientsLabel_; }
  ui::TextField* bodyField() const { return bodyField_; }

 private:
  void finish(MessageComposeResult result);

  QStringList recipients_;
  MessageComposeViewControllerDelegate* delegate_ = nullptr;
  ui::ViewController* form_ = nullptr;
  ui::Label* recipientsLabel_ = nullptr;
  ui::TextField* bodyField_ = nullptr;
  bool finished_ = false;
};
