#include "TableAccessible.h"

#include "ControlAccessible.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace ui::accessibility {
namespace {

// The buttons of the row that a reader offers as its actions, by name.
QList<ButtonAccessible*> namedButtons(const ViewAccessible* row) {
  QList<ButtonAccessible*> buttons;
  for (int i = 0; i < row->childCount(); ++i) {
    auto* button = dynamic_cast<ButtonAccessible*>(row->child(i));
    if (button && !button->text(QAccessible::Name).isEmpty()) buttons.append(button);
  }
  return buttons;
}

}  // namespace

const QString CellAccessible::kDeleteAction = QStringLiteral("删除");

TableAccessible::TableAccessible(TableView* table) : ViewAccessible(table, QAccessible::List) {}

QAccessibleInterface* TableAccessible::focusChild() const {
  auto* table = static_cast<TableView*>(widget());
  if (table->hasFocus()) {
    if (const std::optional<IndexPath> selected = table->indexPathForSelectedRow()) {
      if (TableViewCell* cell = table->cellForRowAtIndexPath(*selected))
        return QAccessible::queryAccessibleInterface(cell);
    }
  }
  return ViewAccessible::focusChild();
}

CellAccessible::CellAccessible(TableViewCell* cell) : ViewAccessible(cell, QAccessible::ListItem) {}

TableViewCell* CellAccessible::cell() const { return static_cast<TableViewCell*>(widget()); }

QAccessible::State CellAccessible::state() const {
  QAccessible::State state = ViewAccessible::state();
  state.selectable = true;
  state.selected = cell()->isSelected();
  state.focusable = true;
  state.focused = state.selected && cell()->tableView() && cell()->tableView()->hasFocus();
  return state;
}

bool CellAccessible::deletable() const {
  TableView* table = cell()->tableView();
  if (!table || !table->dataSource()) return false;
  const std::optional<IndexPath> indexPath = table->indexPathForCell(cell());
  if (!indexPath || !table->dataSource()->canEditRowAtIndexPath(table, *indexPath)) return false;
  return !table->delegate() ||
         table->delegate()->editingStyleForRowAtIndexPath(table, *indexPath) == EditingStyle::Delete;
}

QStringList CellAccessible::actionNames() const {
  QStringList names{pressAction()};
  for (ButtonAccessible* button : namedButtons(this)) {
    const QString name = button->text(QAccessible::Name);
    if (!names.contains(name)) names.append(name);
  }
  if (deletable() && !names.contains(kDeleteAction)) names.append(kDeleteAction);
  return names + ViewAccessible::actionNames();
}

void CellAccessible::doAction(const QString& actionName) {
  TableView* table = cell()->tableView();
  if (!table) return;
  if (actionName == pressAction()) {
    if (const std::optional<IndexPath> indexPath = table->indexPathForCell(cell()))
      table->selectRowAtIndexPath(*indexPath);
    return;
  }
  for (ButtonAccessible* button : namedButtons(this)) {
    if (button->text(QAccessible::Name) == actionName) {
      button->doAction(pressAction());
      return;
    }
  }
  if (actionName == kDeleteAction && deletable()) {
    table->deleteButtonTapped(cell());
    return;
  }
  ViewAccessible::doAction(actionName);
}

QStringList CellAccessible::keyBindingsForAction(const QString&) const { return {}; }

}  // namespace ui::accessibility
