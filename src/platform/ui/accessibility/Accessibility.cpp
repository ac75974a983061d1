#include "Accessibility.h"

#include <QLineEdit>
#include <map>

#include "ControlAccessible.h"
#include "OverlayAccessible.h"
#include "TabBarAccessible.h"
#include "TableAccessible.h"
#include "TextAccessible.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/WebTextView.h"
#include "platform/ui/Window.h"

namespace ui::accessibility {
namespace {

const char* const kRoleProperty = "nivoraAccessibilityRole";

struct NamedAction {
  QString name;
  std::function<void()> perform;
};

// The views' own actions, dropped when their view goes. Main thread only.
std::map<const View*, QList<NamedAction>>& namedActions() {
  static std::map<const View*, QList<NamedAction>> actions;
  return actions;
}

// Qt asks with the most derived class name first, so every kit view is answered at the first
// question, by what the object is.
QAccessibleInterface* kitInterface(const QString&, QObject* object) {
  if (auto* editor = qobject_cast<QLineEdit*>(object)) {
    if (qobject_cast<TextField*>(editor->parentWidget())) return new FieldEditorAccessible(editor);
    return nullptr;
  }
  auto* view = qobject_cast<View*>(object);
  if (!view) return nullptr;
  if (auto* button = qobject_cast<Button*>(view)) return new ButtonAccessible(button);
  if (auto* toggle = qobject_cast<Switch*>(view)) return new SwitchAccessible(toggle);
  if (auto* field = qobject_cast<TextField*>(view)) return new FieldAccessible(field);
  if (auto* page = qobject_cast<WebTextView*>(view)) return new PageAccessible(page);
  if (auto* control = qobject_cast<Control*>(view)) return new ControlAccessible(control);
  if (auto* label = qobject_cast<Label*>(view)) return new LabelAccessible(label);
  if (auto* image = qobject_cast<ImageView*>(view)) return new ImageAccessible(image);
  if (auto* cell = qobject_cast<TableViewCell*>(view)) return new CellAccessible(cell);
  if (auto* table = qobject_cast<TableView*>(view)) return new TableAccessible(table);
  if (auto* bar = qobject_cast<TabBar*>(view)) return new TabBarAccessible(bar);
  if (auto* alert = qobject_cast<AlertView*>(view)) return new AlertAccessible(alert);
  if (auto* hud = qobject_cast<ProgressHUD*>(view)) return new ProgressAccessible(hud);
  const bool screen = view->isWindow() && qobject_cast<Window*>(view);
  return new ViewAccessible(view, screen ? QAccessible::Window : QAccessible::Client);
}

}  // namespace

void install() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(kitInterface);
}

void setRole(View* view, QAccessible::Role role) {
  if (role == QAccessible::NoRole) {
    view->setProperty(kRoleProperty, QVariant());
  } else {
    view->setProperty(kRoleProperty, int(role));
  }
}

QAccessible::Role role(const View* view) {
  const QVariant given = view->property(kRoleProperty);
  return given.isValid() ? QAccessible::Role(given.toInt()) : QAccessible::NoRole;
}

void addAction(View* view, const QString& name, std::function<void()> perform) {
  auto [found, added] = namedActions().try_emplace(view);
  if (added) QObject::connect(view, &QObject::destroyed, [view] { namedActions().erase(view); });
  found->second.removeIf([&](const NamedAction& action) { return action.name == name; });
  found->second.append({name, std::move(perform)});
}

QStringList actionNames(const View* view) {
  QStringList names;
  const auto found = namedActions().find(view);
  if (found == namedActions().end()) return names;
  for (const NamedAction& action : found->second) names.append(action.name);
  return names;
}

bool performAction(View* view, const QString& name) {
  const auto found = namedActions().find(view);
  if (found == namedActions().end()) return false;
  for (const NamedAction& action : found->second) {
    if (action.name != name) continue;
    // The action may remove the view, and its actions with it.
    const std::function<void()> perform = action.perform;
    perform();
    return true;
  }
  return false;
}

}  // namespace ui::accessibility
