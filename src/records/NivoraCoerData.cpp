#include "NivoraCoerData.h"

#include "PersistentStoreStack.h"
#include "RecordList.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "toolObject.h"

namespace {

platform::ObjectContext* context() { return PersistentStoreStack::shared().managedObjectContext(); }

void saveOrTerminate(platform::ObjectContext& context) {
  platform::ObjectStoreError error;
  if (!context.save(&error)) PersistentStoreStack::reportUnresolvedError(error);
}

platform::Predicate ownedBy(const QString& owner) { return platform::Predicate::where(RecordList::userPhoneNum, owner); }

}  // namespace

NivoraCoerData& NivoraCoerData::sharedCoerData() {
  static NivoraCoerData instance;
  return instance;
}

bool NivoraCoerData::InsertMyRecord(const nlohmann::json& items, const QString& logInPhoneNumber) {
  platform::ObjectContext* store = context();
  if (!store) return true;
  if (!items.is_array()) {
    platform::log(QStringLiteral("InsertMyRecord: the calls are not an array; nothing merged"));
    saveOrTerminate(*store);
    return true;
  }
  for (const nlohmann::json& item : items) {
    if (!item.is_object()) {
      platform::log(QStringLiteral("InsertMyRecord: skipped an item that is not an object"));
      continue;
    }
    const auto member = [&](const char* name) -> std::optional<QString> {
      const auto it = item.find(name);
      return it == item.end() ? std::nullopt : platform::json::stringValue(*it);
    };
    // Keyed by the whole triple even when a member is missing, so such an item is never
    // taken for an unrelated record of the same owner.
    const QString caller = member("MainCall").value_or(QString());
    const std::optional<QString> rawTime = member("CallTime");
    const QString callTime =
        rawTime ? toolObject::sharedToolObject().formattingDate(*rawTime).value_or(QString()) : QString();
    const QString digits = RecordList::sortKeyOf(callTime);
    if (queryASingle(RecordList::entityName, logInPhoneNumber, RecordList::mainCallKey, caller, RecordList::inserNum,
                     digits))
      continue;
    const platform::ObjectRef record = store->insertNewObjectForEntityForName(RecordList::entityName);
    record->setValue(caller, RecordList::mainCallKey);
    record->setValue(callTime, RecordList::callTimeKey);
    record->setValue(digits, RecordList::inserNum);
    record->setValue(logInPhoneNumber, RecordList::userPhoneNum);
    record->setValue(RecordList::live, RecordList::deleteAgo);
  }
  saveOrTerminate(*store);
  return true;
}

platform::ObjectRef NivoraCoerData::queryASingle(const QString& entity, const QString& LogInPhoneNumber,
                                                 const std::optional<QString>& keys1,
                                                 const std::optional<QString>& values1,
                                                 const std::optional<QString>& keys2,
                                                 const std::optional<QString>& values2) {
  platform::ObjectContext* store = context();
  if (!store) return nullptr;
  platform::FetchRequest request{entity, ownedBy(LogInPhoneNumber), std::nullopt};
  if (keys1 && values1) {
    request.predicate.andWhere(*keys1, *values1);
    if (keys2 && values2) request.predicate.andWhere(*keys2, *values2);
  }
  platform::ObjectStoreError fetchError;
  const auto found = store->executeFetchRequest(request, &fetchError);
  // Persists every pending change, including objects inserted earlier in the same batch.
  saveOrTerminate(*store);
  return found && !found->empty() ? found->front() : nullptr;
}

std::optional<std::vector<platform::ObjectRef>> NivoraCoerData::searchAllCollectionWithEntity(
    const QString& entity, const QString& logInPhoneNumber, const QString& andKey, bool ascend) {
  platform::ObjectContext* store = context();
  if (!store) return std::nullopt;
  const platform::FetchRequest request{entity, ownedBy(logInPhoneNumber).andWhere(RecordList::deleteAgo, RecordList::live),
                                       platform::SortDescriptor{andKey, ascend}};
  platform::ObjectStoreError error;
  auto found = store->executeFetchRequest(request, &error);
  if (!store->save(&error)) return std::nullopt;
  return found;
}

bool NivoraCoerData::deleteEntity(const QString& entity, const QString& LogInPhoneNumber, const QString& keys1,
                                  const QString& values1, const QString& keys2, const QString& values2) {
  const platform::ObjectRef record = queryASingle(entity, LogInPhoneNumber, keys1, values1, keys2, values2);
  platform::ObjectContext* store = context();
  if (!record || !store) return true;
  record->setValue(RecordList::deleted, RecordList::deleteAgo);
  store->refreshObject(record, true);
  saveOrTerminate(*store);
  return true;
}

bool NivoraCoerData::deleteEntityAllData(const QString& entity, const QString& LogInPhoneNumber) {
  platform::ObjectContext* store = context();
  if (!store) return false;
  platform::ObjectStoreError error;
  const auto found = store->executeFetchRequest(platform::FetchRequest{entity, ownedBy(LogInPhoneNumber), std::nullopt}, &error);
  if (found)
    for (const platform::ObjectRef& record : *found) store->deleteObject(record);
  return store->save(&error);
}
