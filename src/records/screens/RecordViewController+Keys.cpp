#include <QKeySequence>

#include "RecirdTableViewCell.h"
#include "RecordViewController.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

void RecordViewController::addKeyCommands() {
  addKeyCommand(QKeySequence::Find, [this] {
    if (!searchBar_) return false;
    // The field lies above the rows, in sight only with the list scrolled to its top.
    tableView()->setContentOffset(QPointF(0, -searchBar_->frame().height()), true);
    searchBar_->textField()->becomeFirstResponder();
    return true;
  });
  // F5 and Ctrl+R whatever the platform's refresh keys are.
  const auto refresh = [this] {
    ui::RefreshControl* control = refreshControl();
    if (control->isRefreshing()) return true;
    control->beginRefreshing();
    refreshView(control);
    return true;
  };
  addKeyCommand(QKeySequence::Refresh, refresh);
  addKeyCommand(QKeySequence(Qt::Key_F5), refresh);
  addKeyCommand(QKeySequence(Qt::CTRL | Qt::Key_R), refresh);
  // Enter on the list calls the selected row's caller back, as its call button does.
  const auto callBack = [this] {
    const std::optional<ui::IndexPath> selected = tableView()->indexPathForSelectedRow();
    if (ui::KeyboardFocus::focusedView() != tableView() || !selected) return false;
    auto* cell = qobject_cast<RecirdTableViewCell*>(tableView()->cellForRowAtIndexPath(*selected));
    if (!cell) return false;
    buttonPhoneClick(cell);
    return true;
  };
  addKeyCommand(QKeySequence(Qt::Key_Return), callBack);
  addKeyCommand(QKeySequence(Qt::Key_Enter), callBack);
}
