#pragma once

#include <QList>

#include "kits/FeedbackMessage.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"

namespace ui {
class Button;
class Label;
class TableView;
class TextField;
}  // namespace ui

// The user-feedback kit's conversation screen: what the user wrote to the maker and the
// support's replies, oldest first, and a field to write a new message. Messages are kept
// in the installation at once and delivered by the kit; one that could not be delivered
// stays marked and goes out with the next exchange. The screen reloads from the kit
// whenever any of its exchanges ends. REQUIRES: main thread.
class FeedbackViewController : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
  Q_OBJECT

 public:
  static constexpr double kInputBarHeight = 44;

  // Presents the conversation, in a navigation container of its own, over `from`.
  static void showFeedback(ui::ViewController* from, const QString& appKey);

  explicit FeedbackViewController(const QString& appKey, QObject* parent = nullptr);
  ~FeedbackViewController() override;

  ui::TableView* messageList() const { return messageList_; }
  ui::TextField* messageField() const { return messageField_; }
  ui::Button* sendButton() const { return sendButton_; }
  ui::Label* emptyHint() const { return emptyHint_; }
  const QList<kits::FeedbackMessage>& messages() const { return messages_; }

  // The send button: hands the typed text to the kit; blank text sends nothing.
  void send();
  // Closes the conversation.
  void close();

  int numberOfRowsInSection(ui::TableView* tableView, int section) override;
  ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
  double heightForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;

 protected:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

 private:
  void reloadMessages();
  void showNotice(const QString& text);
  // While in view the screen shows what the kit holds after every exchange, whoever
  // started it, and the kit counts nothing it shows as unseen.
  void setOnScreen(bool onScreen);

  QString appKey_;
  QList<kits::FeedbackMessage> messages_;
  ui::TableView* messageList_ = nullptr;
  ui::TextField* messageField_ = nullptr;
  ui::Button* sendButton_ = nullptr;
  ui::Label* emptyHint_ = nullptr;
  bool onScreen_ = false;
};
