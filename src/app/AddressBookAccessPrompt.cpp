#include "AddressBookAccessPrompt.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include "platform/contacts/AddressBook.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/AlertViewDelegate.h"

namespace {

std::function<void(ui::AlertView*)>& shownHandler() {
  static std::function<void(ui::AlertView*)> handler;
  return handler;
}

class Answer : public ui::AlertViewDelegate {
 public:
  explicit Answer(QEventLoop& loop) : loop_(loop) {}
  void alertViewDidDismissWithButtonIndex(ui::AlertView* dialog, int buttonIndex) override {
    granted = buttonIndex != dialog->cancelButtonIndex();
    answered = true;
    loop_.quit();
  }

  bool granted = false;
  bool answered = false;

 private:
  QEventLoop& loop_;
};

}  // namespace

void AddressBookAccessPrompt::install() {
  platform::AddressBook::setAccessPromptHandler(&AddressBookAccessPrompt::ask);
}

bool AddressBookAccessPrompt::ask() {
  QEventLoop loop;
  Answer answer(loop);
  auto* dialog = new ui::AlertView(QStringLiteral("“Nivora”想访问您的通讯录"),
                                   QStringLiteral("用于在提醒列表中显示来电者的姓名，并添加“Nivora”联系人，"
                                                  "您可以从中拨号开启或关闭来电提醒。"),
                                   &answer, QStringLiteral("不允许"), {QStringLiteral("好")});
  dialog->show();
  if (shownHandler()) {
    // Once the loop runs, so that an answer given by the handler ends it.
    QPointer<ui::AlertView> shown(dialog);
    QTimer::singleShot(0, &loop, [shown] {
      if (shown && shown->isShown()) shownHandler()(shown);
    });
  }
  if (!answer.answered) loop.exec();
  return answer.granted;
}

void AddressBookAccessPrompt::setShownHandler(std::function<void(ui::AlertView*)> handler) {
  shownHandler() = std::move(handler);
}
