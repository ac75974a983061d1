#include "OverlayAccessible.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressHUD.h"

namespace ui::accessibility {

AlertAccessible::AlertAccessible(AlertView* alert) : ViewAccessible(alert, QAccessible::AlertMessage) {}

AlertView* AlertAccessible::alert() const { return static_cast<AlertView*>(widget()); }

QAccessible::State AlertAccessible::state() const {
  QAccessible::State state = ViewAccessible::state();
  state.modal = true;
  return state;
}

QString AlertAccessible::ownName() const { return alert()->titleLabel()->text().simplified(); }

QString AlertAccessible::description() const { return alert()->messageLabel()->text(); }

const QString ProgressAccessible::kWaitingName = QStringLiteral("请稍候");

ProgressAccessible::ProgressAccessible(ProgressHUD* hud) : ViewAccessible(hud, QAccessible::StatusBar) {}

QString ProgressAccessible::ownName() const {
  const QString text = static_cast<ProgressHUD*>(widget())->labelText().simplified();
  return text.isEmpty() ? kWaitingName : text;
}

}  // namespace ui::accessibility
