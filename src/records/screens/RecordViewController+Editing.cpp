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

bool RecordViewController::deleteRow(ui::TableView* tableView, const ui::IndexPath& indexPath) {
  const QString owner = AccountKeys::loginPhoneNumber.value();
  NivoraCoerData& store = NivoraCoerData::sharedCoerData();
  if (grouped_) {
    const std::optional<platform::FetchedObjects> calls = store.recordsWithIDs(groups_[size_t(indexPath.row)].callIDs);
    return calls && store.deleteRecords(owner, calls->objects());
  }
  const auto* cell = qobject_cast<RecirdTableViewCell*>(tableView->cellForRowAtIndexPath(indexPath));
  const platform::ObjectRef record = cell && cell->object() ? cell->object() : listViewArray_[size_t(indexPath.row)];
  return store.deleteEntity(RecordList::entityName, owner, RecordList::mainCallKey,
                            record->valueForKey(RecordList::mainCallKey).value_or(QString()), RecordList::callTimeKey,
                            record->valueForKey(RecordList::callTimeKey).value_or(QString()));
}

void RecordViewController::commitEditingStyle(ui::TableView* tableView, ui::EditingStyle style,
                                              const ui::IndexPath& indexPath) {
  if (style != ui::EditingStyle::Delete) return;
  if (indexPath.row < 0 || size_t(indexPath.row) >= listViewArray_.size()) return;

  platform::ObjectContext* context = PersistentStoreStack::shared().managedObjectContext();
  const bool listWasCurrent = listIsCurrent();
  if (deleteRow(tableView, indexPath)) {
    if (listViewArray_.size() == 1) {
      listViewArray_.clear();
      groups_.clear();
      tableView->reloadData();
    } else {
      listViewArray_.erase(size_t(indexPath.row));
      if (grouped_) groups_.erase(groups_.begin() + indexPath.row);
      tableView->deleteRowsAtIndexPaths({indexPath}, ui::RowAnimation::Automatic);
    }
    // The list has taken the deletion itself.
    if (listWasCurrent && context) listedGeneration_ = context->storeGeneration();
  } else {
    tellStoreFailure(StoreOperation::Deleting);
  }
  if (slidingDelete_) leaveEditMode();
}
