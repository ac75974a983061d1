#include <QUrl>

#include "MessageComposeViewController.h"
#include "RecirdTableViewCell.h"
#include "RecordViewController.h"
#include "platform/env/Dispatch.h"
#include "platform/env/Log.h"
#include "platform/handoff/UrlOpener.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/SystemVersion.h"
#include "platform/ui/Window.h"
#include "records/RecordList.h"

namespace {

constexpr double kMessageSeconds = 1.2;
constexpr double kMessageMargin = 10;
constexpr double kMessageYOffset = -24;

QString callerOf(const RecirdTableViewCell* cell) {
  return cell->object() ? cell->object()->valueForKey(RecordList::mainCallKey).value_or(QString()) : QString();
}

}  // namespace

void RecordViewController::buttonPhoneClick(RecirdTableViewCell* cell) {
  // UrlOpener dials only a plain number; anything else from the service opens nothing.
  platform::UrlOpener::openURL(QUrl(QStringLiteral("tel:") + callerOf(cell)));
}

void RecordViewController::buttonSMSClick(RecirdTableViewCell* cell) { sendsms(callerOf(cell)); }

void RecordViewController::sendsms(const QString& number) {
  if (!MessageComposeViewController::canSendText()) return;
  platform::Dispatch::mainSync([this, &number] { displaySMS(number); });
}

void RecordViewController::displaySMS(const QString& number) {
  // Owned by this screen should the presentation be refused (something else is presented).
  auto* composer = new MessageComposeViewController(this);
  composer->setMessageComposeDelegate(this);
  if (ui::SystemVersion::atLeast(7)) composer->navigationBar()->setTintColor(Qt::black);
  composer->setRecipients({number});
  composer->setBody(QString());
  presentViewController(composer, true);
}

void RecordViewController::messageComposeViewController(MessageComposeViewController* controller,
                                                        MessageComposeResult result) {
  // The message follows the dismissal: this screen's reappearance removes any overlay, so
  // one shown before it would vanish at once.
  QPointer<RecordViewController> self(this);
  controller->dismissViewController(true, [self, result] {
    if (!self) return;
    if (result == MessageComposeResult::Sent) self->OnlyWords(QStringLiteral("发送成功"));
    if (result == MessageComposeResult::Failed) self->OnlyWords(QStringLiteral("发送失败"));
  });
}

void RecordViewController::OnlyWords(const QString& text) {
  removeHUD();
  // The application's one screen window; its owner, the application delegate, lies outside this screen.
  ui::Window* window = ui::Window::mainWindow();
  if (!window) {
    platform::log(QStringLiteral("OnlyWords: no window to show \"%1\" on").arg(text));
    return;
  }
  ui::ProgressHUD* hud = ui::ProgressHUD::showHUDAddedTo(window, true);
  hud->setMode(ui::ProgressHUD::Mode::Text);
  hud->setLabelText(text);
  hud->setDelegate(this);
  hud->setMargin(kMessageMargin);
  hud->setYOffset(kMessageYOffset);
  hud->setRemoveFromSuperViewOnHide(true);
  hud->hide(true, kMessageSeconds);
  HUD_ = hud;
}

void RecordViewController::hudWasHidden(ui::ProgressHUD* hud) {
  hud->removeFromSuperview();
  if (HUD_ == hud) HUD_ = nullptr;
}

void RecordViewController::removeHUD() {
  if (!HUD_) return;
  HUD_->removeFromSuperview();
  HUD_ = nullptr;
}
