#include "TabBarAccessible.h"

#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarItem.h"

namespace ui::accessibility {

TabBarAccessible::TabBarAccessible(TabBar* bar) : ViewAccessible(bar, QAccessible::PageTabList) {}

TabBarAccessible::~TabBarAccessible() {
  for (QAccessible::Id id : std::as_const(tabs_)) QAccessible::deleteAccessibleInterface(id);
}

TabBar* TabBarAccessible::bar() const { return static_cast<TabBar*>(widget()); }

QList<QAccessibleInterface*> TabBarAccessible::nodes() const {
  QList<QAccessibleInterface*> tabs;
  for (int index = 0; index < bar()->items().size(); ++index) {
    auto found = tabs_.constFind(index);
    if (found == tabs_.constEnd())
      found = tabs_.insert(index, QAccessible::registerAccessibleInterface(new TabAccessible(bar(), index)));
    tabs.append(QAccessible::accessibleInterface(*found));
  }
  return tabs;
}

TabAccessible::TabAccessible(TabBar* bar, int index) : bar_(bar), index_(index) {}

bool TabAccessible::isValid() const { return bar_ && index_ < bar_->items().size(); }

QWindow* TabAccessible::window() const { return bar_ ? bar_->QWidget::window()->windowHandle() : nullptr; }

QAccessibleInterface* TabAccessible::parent() const { return QAccessible::queryAccessibleInterface(bar_.data()); }

QString TabAccessible::text(QAccessible::Text t) const {
  if (!isValid()) return QString();
  TabBarItem* item = bar_->items().at(index_);
  switch (t) {
    case QAccessible::Name:
      return item->title();
    case QAccessible::Description:
      return item->accessibilityBadgeText().isEmpty() ? item->badgeValue() : item->accessibilityBadgeText();
    default:
      return QString();
  }
}

QRect TabAccessible::rect() const {
  if (!isValid()) return QRect();
  const QRect slot = bar_->itemRect(index_).toAlignedRect();
  return QRect(bar_->mapToGlobal(slot.topLeft()), slot.size());
}

QAccessible::State TabAccessible::state() const {
  QAccessible::State state;
  if (!isValid()) {
    state.invalid = true;
    return state;
  }
  state.selectable = true;
  state.selected = bar_->selectedIndex() == index_;
  state.invisible = !bar_->isVisible();
  return state;
}

void* TabAccessible::interface_cast(QAccessible::InterfaceType t) {
  return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
}

QStringList TabAccessible::actionNames() const { return {pressAction()}; }

void TabAccessible::doAction(const QString& actionName) {
  if (actionName == pressAction() && isValid()) bar_->tapItemAtIndex(index_);
}

}  // namespace ui::accessibility
