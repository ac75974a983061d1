#include "AlertViewBlock.h"

#include <QObject>
#include <utility>

#include "platform/ui/AlertView.h"
#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/Label.h"
#include "platform/ui/SystemVersion.h"

namespace Block {
namespace {

// The reactions of one alert, and its delegate; lives as long as the alert.
class AlertReactions : public QObject, public ui::AlertViewDelegate {
 public:
  AlertReactions(ui::AlertView* alert, DismissBlock onDismiss, CancelBlock onCancel)
      : QObject(alert), onDismiss(std::move(onDismiss)), onCancel(std::move(onCancel)) {}

  void alertViewDidDismissWithButtonIndex(ui::AlertView* alert, int buttonIndex) override {
    alertView(alert, buttonIndex);
  }

  DismissBlock onDismiss;
  CancelBlock onCancel;
};

}  // namespace

ui::AlertView* alertViewWithTitle(const QString& title, const QString& message, const QString& cancelButtonTitle,
                                  const QStringList& otherButtonTitles, const QList<ui::View*>& subViews,
                                  DismissBlock onDismiss, CancelBlock onCancel) {
  auto* alert = new ui::AlertView(title, message, nullptr, cancelButtonTitle);
  alert->setDelegate(new AlertReactions(alert, std::move(onDismiss), std::move(onCancel)));
  alertTextLeft(alert);
  for (const QString& other : otherButtonTitles) alert->addButtonWithTitle(other);
  for (ui::View* view : subViews) alert->addSubview(view);
  alert->show();
  return alert;
}

ui::AlertView* alertViewWithTitle(const QString& title, const QString& message, const QString& cancelButtonTitle,
                                  const QStringList& otherButtonTitles, DismissBlock onDismiss, CancelBlock onCancel) {
  return alertViewWithTitle(title, message, cancelButtonTitle, otherButtonTitles, {}, std::move(onDismiss),
                            std::move(onCancel));
}

ui::AlertView* alertViewWithTitle(const QString& title, const QString& message, const QString& cancelButtonTitle) {
  auto* alert = new ui::AlertView(title, message, nullptr, cancelButtonTitle);
  alertTextLeft(alert);
  alert->show();
  return alert;
}

void alertTextLeft(ui::AlertView* alert) {
  if (!alert || ui::SystemVersion::atLeast(7)) return;
  const QList<ui::View*> subviews = alert->subviews();
  if (subviews.size() < 2) return;
  if (auto* label = qobject_cast<ui::Label*>(subviews[1])) label->setTextAlignment(ui::TextAlignment::Left);
}

void alertView(ui::AlertView* alert, int buttonIndex) {
  auto* reactions = alert ? dynamic_cast<AlertReactions*>(alert->delegate()) : nullptr;
  if (!reactions) return;
  if (buttonIndex == alert->cancelButtonIndex()) {
    if (CancelBlock cancel = std::exchange(reactions->onCancel, nullptr)) cancel();
    return;
  }
  if (DismissBlock dismiss = std::exchange(reactions->onDismiss, nullptr)) {
    dismiss(alert->cancelButtonIndex() >= 0 ? buttonIndex - 1 : buttonIndex);
  }
}

}  // namespace Block
