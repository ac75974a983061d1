#include "ControlAccessible.h"

#include "platform/ui/Button.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"

namespace ui::accessibility {

ControlAccessible::ControlAccessible(Control* control, QAccessible::Role role) : ViewAccessible(control, role) {}

Control* ControlAccessible::control() const { return static_cast<Control*>(widget()); }

QStringList ControlAccessible::actionNames() const {
  QStringList names = ViewAccessible::actionNames();
  switch (role()) {
    case QAccessible::Button:
      if (takesTaps()) names.prepend(pressAction());
      break;
    default:
      break;
  }
  return names;
}

// As a finger finds it: the control and the views it lies in take touches, up to its window
// (a layer takes them even while the screen below it does not).
bool ControlAccessible::takesTaps() const {
  for (const QWidget* w = widget(); w; w = w->parentWidget()) {
    if (auto* view = qobject_cast<const View*>(w); view && !view->isUserInteractionEnabled()) return false;
    if (qobject_cast<const Window*>(w)) break;
  }
  return true;
}

void ControlAccessible::doAction(const QString& actionName) {
  if (actionName == pressAction() && actionNames().contains(actionName)) {
    tap();
    return;
  }
  ViewAccessible::doAction(actionName);
}

QStringList ControlAccessible::keyBindingsForAction(const QString&) const { return {}; }

void ControlAccessible::tap() {
  if (widget()->isEnabled() && isShown(widget()) && takesTaps()) control()->sendActions(Control::Event::TouchUpInside);
}

ButtonAccessible::ButtonAccessible(Control* button) : ControlAccessible(button, QAccessible::Button) {}

QString ButtonAccessible::ownName() const {
  auto* button = qobject_cast<Button*>(widget());
  return button ? button->currentTitle() : QString();
}

SwitchAccessible::SwitchAccessible(Control* toggle) : ControlAccessible(toggle, QAccessible::CheckBox) {}

QAccessible::State SwitchAccessible::state() const {
  QAccessible::State state = ControlAccessible::state();
  state.checkable = true;
  if (auto* toggle = qobject_cast<Switch*>(widget())) state.checked = toggle->isOn();
  return state;
}

QStringList SwitchAccessible::actionNames() const {
  QStringList names = ViewAccessible::actionNames();
  if (takesTaps()) names.prepend(toggleAction());
  return names;
}

void SwitchAccessible::doAction(const QString& actionName) {
  if (actionName == toggleAction() || actionName == pressAction()) {
    tap();
    return;
  }
  ViewAccessible::doAction(actionName);
}

QString SwitchAccessible::ownName() const {
  for (QWidget* above = widget()->parentWidget(); above; above = above->parentWidget()) {
    if (auto* cell = qobject_cast<TableViewCell*>(above)) return shownTexts(cell).join(QStringLiteral(", "));
  }
  return QString();
}

}  // namespace ui::accessibility
