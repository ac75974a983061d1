#include "NivoraCoerData.h"

#include <QHash>

#include "PersistentStoreStack.h"
#include "RecordList.h"
#include "platform/env/Log.h"
#include "platform/net/Json.h"
#include "toolObject.h"

namespace {

PersistentStoreStack& stack() { return PersistentStoreStack::shared(); }

platform::ObjectContext* context() { return stack().managedObjectContext(); }

bool saveOrReport(platform::ObjectContext& context) {
  platform::ObjectStoreError error;
  if (context.save(&error)) return true;
  stack().noteFailure(error);
  return false;
}

// A listing's fetch and the save that follows it; nothing when either fails.
std::optional<platform::FetchedObjects> fetchListing(platform::ObjectContext& store,
                                                     const platform::FetchRequest& request) {
  platform::ObjectStoreError error;
  auto found = store.executeFetchRequest(request, &error);
  if (!found) {
    stack().noteFailure(error, true);
    return std::nullopt;
  }
  if (!saveOrReport(store)) return std::nullopt;
  return found;
}

platform::ObjectStoreError noStore() {
  const StoreCondition& condition = stack().storeCondition();
  return condition.error.code != 0 ? condition.error
                                   : platform::makeObjectStoreError(platform::ObjectStoreNoStore,
                                                                    QStringLiteral("The record store is not open."));
}

platform::Predicate ownedBy(const QString& owner) {
  return platform::Predicate::where(RecordList::userPhoneNum, owner);
}

// Why an item is refused, or nothing.
std::optional<QString> refusal(const QString& caller, const std::optional<QString>& rawTime) {
  if (caller.size() > NivoraCoerData::kLongestCaller)
    return QStringLiteral("its caller is %1 characters long (at most %2)")
        .arg(caller.size())
        .arg(NivoraCoerData::kLongestCaller);
  if (rawTime && rawTime->size() > NivoraCoerData::kLongestCallTime)
    return QStringLiteral("its call time is %1 characters long (at most %2)")
        .arg(rawTime->size())
        .arg(NivoraCoerData::kLongestCallTime);
  return std::nullopt;
}

}  // namespace

NivoraCoerData& NivoraCoerData::sharedCoerData() {
  static NivoraCoerData instance;
  return instance;
}

bool NivoraCoerData::InsertMyRecord(const nlohmann::json& items, const QString& logInPhoneNumber,
                                    std::vector<MergedCall>* inserted) {
  if (inserted) inserted->clear();
  platform::ObjectContext* store = context();
  if (!store) {
    stack().noteFailure(noStore());
    return false;
  }
  if (!items.is_array()) {
    platform::log(QStringLiteral("InsertMyRecord: the calls are not an array; nothing merged"));
    return saveOrReport(*store);
  }
  bool lookUpFailed = false;
  std::vector<MergedCall> stored;
  const auto merge = [&] {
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
      if (const std::optional<QString> reason = refusal(caller, rawTime)) {
        platform::log(QStringLiteral("InsertMyRecord: refused an item because %1").arg(*reason));
        continue;
      }
      const QString callTime =
          rawTime ? toolObject::sharedToolObject().formattingDate(*rawTime).value_or(QString()) : QString();
      const QString digits = RecordList::sortKeyOf(callTime);
      if (findFirst(RecordList::entityName, logInPhoneNumber, RecordList::mainCallKey, caller, RecordList::inserNum,
                    digits, &lookUpFailed))
        continue;
      // A look-up that failed cannot tell a new call from a stored or deleted one.
      if (lookUpFailed) return;
      const platform::ObjectRef record = store->insertNewObjectForEntityForName(RecordList::entityName);
      record->setValue(caller, RecordList::mainCallKey);
      record->setValue(callTime, RecordList::callTimeKey);
      record->setValue(digits, RecordList::inserNum);
      record->setValue(logInPhoneNumber, RecordList::userPhoneNum);
      record->setValue(RecordList::live, RecordList::deleteAgo);
      stored.push_back({caller, callTime});
    }
  };
  platform::ObjectStoreError error;
  const bool committed = store->performWriteTransaction(
      [&] {
        merge();
        if (lookUpFailed) store->rollback();
      },
      &error);
  if (committed && !lookUpFailed) {
    if (inserted) *inserted = std::move(stored);
    return true;
  }
  store->rollback();
  if (!committed) stack().noteFailure(error);
  return false;
}

platform::ObjectRef NivoraCoerData::findFirst(const QString& entity, const QString& owner,
                                              const std::optional<QString>& keys1,
                                              const std::optional<QString>& values1,
                                              const std::optional<QString>& keys2,
                                              const std::optional<QString>& values2, bool* failed) {
  platform::ObjectContext* store = context();
  if (!store) {
    *failed = true;
    return nullptr;
  }
  platform::FetchRequest request{entity, ownedBy(owner), std::nullopt};
  if (keys1 && values1) {
    request.predicate.andWhere(*keys1, *values1);
    if (keys2 && values2) request.predicate.andWhere(*keys2, *values2);
  }
  platform::ObjectStoreError fetchError;
  const auto found = store->executeFetchRequest(request, &fetchError);
  if (!found) {
    *failed = true;
    stack().noteFailure(fetchError, true);
  }
  // Persists every pending change, including objects inserted earlier in the same batch.
  saveOrReport(*store);
  return found && !found->empty() ? found->front() : nullptr;
}

bool NivoraCoerData::holdsRecordsOf(const QString& logInPhoneNumber) {
  platform::ObjectContext* store = context();
  if (!store) return false;
  // A batch of one finds identities only and reads no record's values; the limit stops at the
  // first record, which answers the question.
  platform::FetchRequest request{RecordList::entityName, ownedBy(logInPhoneNumber), std::nullopt, 1};
  request.fetchLimit = 1;
  platform::ObjectStoreError error;
  const auto found = store->executeFetchRequest(request, &error);
  if (!found) stack().noteFailure(error, true);
  return found && !found->empty();
}

platform::ObjectRef NivoraCoerData::queryASingle(const QString& entity, const QString& LogInPhoneNumber,
                                                 const std::optional<QString>& keys1,
                                                 const std::optional<QString>& values1,
                                                 const std::optional<QString>& keys2,
                                                 const std::optional<QString>& values2) {
  bool failed = false;
  return findFirst(entity, LogInPhoneNumber, keys1, values1, keys2, values2, &failed);
}

std::optional<platform::FetchedObjects> NivoraCoerData::searchAllCollectionWithEntity(const QString& entity,
                                                                                      const QString& logInPhoneNumber,
                                                                                      const QString& andKey,
                                                                                      bool ascend) {
  platform::ObjectContext* store = context();
  if (!store) return std::nullopt;
  const platform::FetchRequest request{entity,
                                       ownedBy(logInPhoneNumber).andWhere(RecordList::deleteAgo, RecordList::live),
                                       platform::SortDescriptor{andKey, ascend}, kListingBatchSize};
  return fetchListing(*store, request);
}

std::vector<qint64> NivoraCoerData::LiveCalls::callsOf(const std::function<bool(const QString& caller)>& chosen) const {
  std::vector<char> taken(size_t(callers.size()));
  for (qsizetype i = 0; i < callers.size(); ++i) taken[size_t(i)] = chosen(callers[i]);
  std::vector<qint64> calls;
  for (size_t i = 0; i < objectIDs.size(); ++i)
    if (callerOf[i] >= 0 && taken[size_t(callerOf[i])]) calls.push_back(objectIDs[i]);
  return calls;
}

std::shared_ptr<const NivoraCoerData::LiveCalls> NivoraCoerData::liveCallsByCaller(const QString& logInPhoneNumber) {
  platform::ObjectContext* store = context();
  // A values fetch reads the store as saved, and the generation counts saves.
  if (!store || !saveOrReport(*store)) return nullptr;
  const quint64 generation = store->storeGeneration();
  if (liveCalls_.calls && liveCalls_.owner == logInPhoneNumber && liveCalls_.context == store &&
      liveCalls_.generation == generation)
    return liveCalls_.calls;
  std::optional<LiveCalls> calls = readLiveCalls(*store, logInPhoneNumber);
  if (!calls) {
    forgetLiveCalls();
    return nullptr;
  }
  liveCalls_ = {std::make_shared<const LiveCalls>(std::move(*calls)), logInPhoneNumber, store, generation};
  return liveCalls_.calls;
}

void NivoraCoerData::forgetLiveCalls() { liveCalls_ = {}; }

// Two reads that each use an index whole, without visiting the records: the live records in
// list order, and the callers of all the owner's records.
std::optional<NivoraCoerData::LiveCalls> NivoraCoerData::readLiveCalls(platform::ObjectContext& store,
                                                                       const QString& owner) {
  const platform::FetchRequest live{RecordList::entityName,
                                    ownedBy(owner).andWhere(RecordList::deleteAgo, RecordList::live),
                                    platform::SortDescriptor{RecordList::inserNum, false}};
  platform::FetchRequest callers{RecordList::entityName, ownedBy(owner)};
  callers.propertiesToFetch = {RecordList::mainCallKey};
  platform::ObjectStoreError error;
  const auto liveRows = store.executeValuesFetchRequest(live, &error);
  const auto callerRows = liveRows ? store.executeValuesFetchRequest(callers, &error) : std::nullopt;
  if (!callerRows) {
    stack().noteFailure(error, true);
    return std::nullopt;
  }
  // Each record's caller as an index into `names`; -1 without one.
  QStringList names;
  QHash<QString, int> nameIndex;
  QHash<qint64, int> callerOfRecord;
  callerOfRecord.reserve(qsizetype(callerRows->size()));
  for (const platform::FetchedValues& row : *callerRows) {
    int index = -1;
    if (const std::optional<QString>& caller = row.values[0]) {
      const auto found = nameIndex.constFind(*caller);
      if (found != nameIndex.constEnd()) {
        index = *found;
      } else {
        index = int(names.size());
        nameIndex.insert(*caller, index);
        names << *caller;
      }
    }
    callerOfRecord.insert(row.objectID, index);
  }
  // Only the callers of live records, each once; "" stands for a missing caller too.
  LiveCalls calls;
  calls.objectIDs.reserve(liveRows->size());
  calls.callerOf.reserve(liveRows->size());
  std::vector<int> liveIndex(size_t(names.size()), -1);
  bool anyWithoutCaller = false;
  for (const platform::FetchedValues& row : *liveRows) {
    // A record stored between the two reads is left to the next read, which the change brings.
    const auto found = callerOfRecord.constFind(row.objectID);
    if (found == callerOfRecord.constEnd()) continue;
    int index = -1;
    if (*found >= 0) {
      int& live = liveIndex[size_t(*found)];
      if (live < 0) {
        live = int(calls.callers.size());
        calls.callers << names[*found];
      }
      index = live;
    } else {
      anyWithoutCaller = true;
    }
    calls.objectIDs.push_back(row.objectID);
    calls.callerOf.push_back(index);
  }
  if (anyWithoutCaller && !calls.callers.contains(QString())) calls.callers << QString();
  return calls;
}

std::optional<std::vector<NivoraCoerData::CallSummary>> NivoraCoerData::liveCallSummaries(
    const QString& logInPhoneNumber, const std::optional<QStringList>& callers) {
  platform::ObjectContext* store = context();
  if (!store || !saveOrReport(*store)) return std::nullopt;
  platform::FetchRequest request{RecordList::entityName,
                                 ownedBy(logInPhoneNumber).andWhere(RecordList::deleteAgo, RecordList::live),
                                 platform::SortDescriptor{RecordList::inserNum, false}};
  if (callers) request.predicate.andWhereIn(RecordList::mainCallKey, *callers);
  request.propertiesToFetch = {RecordList::mainCallKey, RecordList::inserNum};
  platform::ObjectStoreError error;
  const auto rows = store->executeValuesFetchRequest(request, &error);
  if (!rows) {
    stack().noteFailure(error, true);
    return std::nullopt;
  }
  std::vector<CallSummary> calls;
  calls.reserve(rows->size());
  for (const platform::FetchedValues& row : *rows)
    calls.push_back({row.objectID, row.values[0].value_or(QString()), row.values[1].value_or(QString())});
  return calls;
}

std::optional<platform::FetchedObjects> NivoraCoerData::recordsWithIDs(std::vector<qint64> objectIDs) {
  platform::ObjectContext* store = context();
  if (!store) return std::nullopt;
  return store->objectsWithIDs(RecordList::entityName, std::move(objectIDs), kListingBatchSize);
}

bool NivoraCoerData::deleteRecords(const QString& LogInPhoneNumber, const std::vector<platform::ObjectRef>& records) {
  platform::ObjectContext* store = context();
  if (!store) {
    stack().noteFailure(noStore());
    return false;
  }
  platform::ObjectStoreError error;
  const bool committed = store->performWriteTransaction(
      [&] {
        for (const platform::ObjectRef& record : records)
          if (record && record->valueForKey(RecordList::userPhoneNum) == LogInPhoneNumber)
            record->setValue(RecordList::deleted, RecordList::deleteAgo);
      },
      &error);
  if (committed) return true;
  // Not stored: the records stay live, in the context as on disk.
  store->rollback();
  stack().noteFailure(error);
  return false;
}

bool NivoraCoerData::deleteEntity(const QString& entity, const QString& LogInPhoneNumber, const QString& keys1,
                                  const QString& values1, const QString& keys2, const QString& values2) {
  bool failed = false;
  const platform::ObjectRef record = findFirst(entity, LogInPhoneNumber, keys1, values1, keys2, values2, &failed);
  platform::ObjectContext* store = context();
  if (failed || !store) return false;
  if (!record) return true;
  record->setValue(RecordList::deleted, RecordList::deleteAgo);
  store->refreshObject(record, true);
  if (saveOrReport(*store)) return true;
  // Not stored: the record stays live, in the context as on disk.
  store->refreshObject(record, false);
  return false;
}

bool NivoraCoerData::deleteEntityAllData(const QString& entity, const QString& LogInPhoneNumber) {
  platform::ObjectContext* store = context();
  if (!store) return false;
  platform::ObjectStoreError error;
  const auto found =
      store->executeFetchRequest(platform::FetchRequest{entity, ownedBy(LogInPhoneNumber), std::nullopt}, &error);
  if (found)
    for (const platform::ObjectRef& record : *found) store->deleteObject(record);
  if (store->save(&error)) return true;
  store->rollback();
  return false;
}
