#include "RecirdTableViewCell.h"
#include "RecordViewController.h"
#include "account/AccountKeys.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/TableView.h"
#include "records/NivoraCoerData.h"
#include "records/PersistentStoreStack.h"
#include "records/RecordList.h"

namespace {

const QString kEditTitle = QStringLiteral("编辑");
const QString kDoneTitle = QStringLiteral("完成");

}  // namespace

void RecordViewController::setEditButton(bool editing) {
  if (!editButton_) return;
  editButton_->setTitle(editing ? kDoneTitle : kEditTitle);
  editButton_->setStyle(editing ? ui::BarButtonItem::Style::Done : ui::BarButtonItem::Style::Plain);
}

void RecordViewController::leaveEditMode() {
  slidingDelete_ = false;
  setEditing(false, true);
  setEditButton(false);
}

void RecordViewController::editTableView(ui::BarButtonItem* sender) {
  if (sender->title() == kEditTitle) {
    setEditButton(true);
    setEditing(true, true);
  } else {
    leaveEditMode();
  }
}

bool RecordViewController::canEditRowAtIndexPath(ui::TableView*, const ui::IndexPath&) { return true; }

ui::EditingStyle RecordViewController::editingStyleForRowAtIndexPath(ui::TableView*, const ui::IndexPath&) {
  return ui::EditingStyle::Delete;
}

void RecordViewController::willBeginEditingRowAtIndexPath(ui::TableView*, const ui::IndexPath&) {
  slidingDelete_ = true;
  setEditButton(true);
}

void RecordViewController::didEndEditingRowAtIndexPath(ui::TableView*, const ui::IndexPath&) {
  slidingDelete_ = false;
  setEditButton(false);
}

void RecordViewController::commitEditingStyle(ui::TableView* tableView, ui::EditingStyle style, const ui::IndexPath& indexPath) {
  if (style != ui::EditingStyle::Delete) return;
  if (indexPath.row < 0 || size_t(indexPath.row) >= listViewArray_.size()) return;
  const QString owner = AccountKeys::loginPhoneNumber.value();
  const auto* cell = qobject_cast<RecirdTableViewCell*>(tableView->cellForRowAtIndexPath(indexPath));
  const platform::ObjectRef record = cell && cell->object() ? cell->object() : listViewArray_[size_t(indexPath.row)];

  platform::ObjectContext* context = PersistentStoreStack::shared().managedObjectContext();
  const bool listWasCurrent = listIsCurrent();
  const bool deleted = NivoraCoerData::sharedCoerData().deleteEntity(
      RecordList::entityName, owner, RecordList::mainCallKey, record->valueForKey(RecordList::mainCallKey).value_or(QString()),
      RecordList::callTimeKey, record->valueForKey(RecordList::callTimeKey).value_or(QString()));
  if (deleted) {
    if (listViewArray_.size() == 1) {
      listViewArray_.clear();
      tableView->reloadData();
    } else {
      listViewArray_.erase(size_t(indexPath.row));
      tableView->deleteRowsAtIndexPaths({indexPath}, ui::RowAnimation::Automatic);
    }
    // The list has taken the deletion itself.
    if (listWasCurrent && context) listedGeneration_ = context->storeGeneration();
  } else {
    tellStoreFailure(StoreOperation::Deleting);
  }
  if (slidingDelete_) leaveEditMode();
}
