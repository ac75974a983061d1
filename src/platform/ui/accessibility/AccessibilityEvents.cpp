#include "AccessibilityEvents.h"

#include <QAccessible>
#include <QLineEdit>
#include <QTimer>

#include "Accessibility.h"
#include "ViewAccessible.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"

namespace ui::accessibility {
namespace {

EventListener listener = nullptr;

// A view in no window yet (being built, so a parentless window of Qt's) is read by no one.
bool inWindow(const QWidget* widget) { return widget->parentWidget() || widget->isVisible(); }

template <typename Source>
void sendAbout(Source* source, QAccessible::Event type) {
  QAccessibleEvent event(source, type);
  send(event);
}

}  // namespace

void setEventListener(EventListener newListener) { listener = newListener; }

bool heard() { return listener || QAccessible::isActive(); }

void send(QAccessibleEvent& event) {
  if (QAccessible::isActive()) QAccessible::updateAccessibility(&event);
  if (listener) listener(&event);
}

void nameChanged(View* view) {
  if (!heard() || !inWindow(view)) return;
  // A field is read through its editor.
  if (auto* field = qobject_cast<TextField*>(view)) {
    sendAbout(field->editor(), QAccessible::NameChanged);
    return;
  }
  sendAbout(view, QAccessible::NameChanged);
}

void textChanged(Label* label) {
  if (!heard() || !inWindow(label)) return;
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(label);
  if (iface && isNode(iface)) {
    sendAbout(label, QAccessible::NameChanged);
    return;
  }
  // A label that is no node of its own is read as part of the node above it.
  QAccessibleInterface* reader = nodeAbove(label);
  if (!reader) return;
  auto* alert = qobject_cast<AlertView*>(reader->object());
  const bool described = alert && alert->messageLabel() == label;
  sendAbout(reader, described ? QAccessible::DescriptionChanged : QAccessible::NameChanged);
}

void checkedChanged(Switch* toggle) {
  if (!heard()) return;
  QAccessible::State changed;
  changed.checked = true;
  QAccessibleStateChangeEvent event(toggle, changed);
  send(event);
}

void rowsChanged(TableView* table) {
  if (heard()) sendAbout(table, QAccessible::ObjectReorder);
}

void selectionChanged(TableViewCell* cell) {
  if (!heard() || !inWindow(cell)) return;
  QAccessible::State changed;
  changed.selected = true;
  QAccessibleStateChangeEvent state(cell, changed);
  send(state);
  if (!cell->isSelected()) return;
  sendAbout(cell, QAccessible::Selection);
  if (TableView* table = cell->tableView(); table && table->hasFocus()) sendAbout(cell, QAccessible::Focus);
}

void tabsChanged(TabBar* bar) {
  if (!heard()) return;
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(bar);
  if (!list) return;
  QAccessible::State changed;
  changed.selected = true;
  for (int i = 0; i < list->childCount(); ++i) {
    QAccessibleInterface* tab = list->child(i);
    QAccessibleStateChangeEvent state(tab, changed);
    send(state);
    sendAbout(tab, QAccessible::NameChanged);
    sendAbout(tab, QAccessible::DescriptionChanged);
  }
}

void alertShown(AlertView* alert) {
  if (!heard()) return;
  sendAbout(alert, QAccessible::DialogStart);
  sendAbout(alert, QAccessible::Alert);
}

void alertDismissed(AlertView* alert) {
  if (heard()) sendAbout(alert, QAccessible::DialogEnd);
}

void announce(View* view) {
  if (!heard()) return;
  // At the end of this turn of the event loop: whoever shows an overlay sets its text next.
  QTimer::singleShot(0, view, [view] {
    if (!heard() || !view->isVisible() || !isShown(view)) return;
    sendAbout(view, QAccessible::ObjectShow);
    sendAbout(view, QAccessible::Alert);
  });
}

}  // namespace ui::accessibility
