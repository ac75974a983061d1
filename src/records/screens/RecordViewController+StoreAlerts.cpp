#include "RecordViewController.h"
#include "platform/ui/AlertView.h"
#include "records/PersistentStoreStack.h"
#include "toolClass/AlertViewBlock.h"

namespace {

const QString kAlertButton = QStringLiteral("好");

}  // namespace

void RecordViewController::tellStoreFailure(StoreOperation operation) {
  const std::optional<platform::ObjectStoreError>& failure = PersistentStoreStack::shared().lastFailure();
  if (failure && PersistentStoreStack::shared().lastFailureWhileReading()) operation = StoreOperation::Reading;
  const platform::ObjectStoreError error = failure ? *failure : PersistentStoreStack::shared().storeCondition().error;
  const QString shortMessage = operation == StoreOperation::Deleting  ? QStringLiteral("删除失败")
                               : operation == StoreOperation::Reading ? QStringLiteral("读取失败")
                                                                      : QStringLiteral("保存失败");
  tellStore(storeFailureAlert(operation, error), shortMessage);
}

void RecordViewController::tellStore(const StoreAlertText& text, const QString& shortMessage) {
  if (toldStoreMessages_.contains(text.message)) {
    if (!shortMessage.isEmpty() && !storeAlert_) OnlyWords(shortMessage);
    return;
  }
  toldStoreMessages_ << text.message;
  if (!appeared_) {
    if (!pendingStoreAlert_) pendingStoreAlert_ = text;
    return;
  }
  if (storeAlert_) return;
  storeAlert_ = Block::alertViewWithTitle(text.title, text.message, kAlertButton);
}

void RecordViewController::showPendingStoreAlert() {
  if (!pendingStoreAlert_ || storeAlert_) return;
  const StoreAlertText text = *pendingStoreAlert_;
  pendingStoreAlert_.reset();
  storeAlert_ = Block::alertViewWithTitle(text.title, text.message, kAlertButton);
}
