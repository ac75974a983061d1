#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "platform/store/FetchedObjects.h"
#include "platform/store/ManagedObject.h"

// The record store's facade: merges downloaded calls without duplicates, looks records up,
// lists an owner's live records, marks one deleted (a tombstone that keeps it from coming
// back), and erases an owner's records. Every query is limited to the owner number given.
// Keeps nothing but the last read of live calls for a search; reaches the context through
// PersistentStoreStack::shared().
// REQUIRES: main thread (the store's context is confined to it).
class NivoraCoerData {
 public:
  // Bounds of what a peer may have stored, in characters. A caller is a phone number (at
  // most 15 digits, with a prefix and separators as people write them) and a call time is
  // "yyyy/MM/dd HH:mm:ss" (19): four times the longest real value leaves room for any
  // writing of it, and keeps a hostile page from slowing every later start.
  static constexpr qsizetype kLongestCaller = 64;
  static constexpr qsizetype kLongestCallTime = 64;
  // A listing reads its records' values this many at a time: a screenful and a half.
  static constexpr std::size_t kListingBatchSize = 20;

  // A call that a merge stored for the first time.
  struct MergedCall {
    QString caller;
    QString callTime;  // "yyyy/MM/dd HH:mm:ss", or "" when the page's time did not parse
  };

  // What a search or a grouping of the list reads of a live call.
  struct CallSummary {
    qint64 objectID = 0;  // for recordsWithIDs
    QString caller;       // mainCallKey as stored ("" when absent)
    QString sortKey;      // inserNum: the call time's 14 digits
  };

  static NivoraCoerData& sharedCoerData();

  // Merges a page of downloaded items ({"MainCall": caller, "CallTime": "yyyy/MM/dd HH:mm:ss"})
  // in order, skipping any whose (owner, caller, call-time digits) is already stored, live or
  // deleted, then saves. A missing or non-text caller counts as "", a call time that does not
  // parse as "" for both the time and its digits. Items that are not objects, or whose caller
  // or call time is longer than the bounds above, are skipped with a log line. The look-ups
  // and the insertions are one write transaction, so no other writer of the store (another
  // program, another instance) can store the same call in between. False, with nothing
  // stored and the reason in PersistentStoreStack::lastFailure(), when there is no store,
  // a look-up fails, or the save fails. When inserted is given it receives, in page order,
  // the calls this merge stored (none on failure).
  bool InsertMyRecord(const nlohmann::json& items, const QString& logInPhoneNumber,
                      std::vector<MergedCall>* inserted = nullptr);

  // Whether the store holds any record of the owner, live or deleted (a merge into a store
  // that held none is the number's first download). False when it cannot tell: no store,
  // or a failed fetch.
  bool holdsRecordsOf(const QString& logInPhoneNumber);

  // The first object of the entity owned by the number with both attributes equal to the
  // values (when all four are given), else with the first attribute equal to the first
  // value (when both are given), else any of the owner's. Saves the context before
  // returning (a failed save is reported). Null when nothing matches or the fetch fails.
  platform::ObjectRef queryASingle(const QString& entity, const QString& LogInPhoneNumber,
                                   const std::optional<QString>& keys1 = std::nullopt,
                                   const std::optional<QString>& values1 = std::nullopt,
                                   const std::optional<QString>& keys2 = std::nullopt,
                                   const std::optional<QString>& values2 = std::nullopt);

  // The owner's live objects sorted by the attribute (text order), read kListingBatchSize
  // at a time as they are first asked for; nothing when the fetch or the save that follows
  // it fails.
  std::optional<platform::FetchedObjects> searchAllCollectionWithEntity(const QString& entity,
                                                                        const QString& logInPhoneNumber,
                                                                        const QString& andKey, bool ascend);

  // The owner's live records newest first, as searchAllCollectionWithEntity by inserNum
  // lists them, each with its caller: what a search filters. A search decides on the
  // distinct callers instead of on every call (a caller has many calls).
  struct LiveCalls {
    // Each distinct caller (mainCallKey as stored; "" also for a record without one) once,
    // in no particular order.
    QStringList callers;
    std::vector<qint64> objectIDs;  // for recordsWithIDs
    // Per record, its caller's index in `callers`; -1 for a record without a caller, which
    // no choice of callers selects.
    std::vector<int> callerOf;

    // The records whose caller `chosen` takes, newest first.
    std::vector<qint64> callsOf(const std::function<bool(const QString& caller)>& chosen) const;
  };

  // The owner's live calls, read again only when the store may have changed since the last
  // read (a save that wrote something, another program's commit, another store or owner),
  // so that typing a query reads the store once. Saves the context first; null when the
  // store cannot be read. Kept until forgetLiveCalls. REQUIRES: main thread.
  std::shared_ptr<const LiveCalls> liveCallsByCaller(const QString& logInPhoneNumber);
  void forgetLiveCalls();
  // Whether a read of the owner's live calls is kept, current or not (liveCallsByCaller
  // tells): what a search finds without reading the store while nothing changed.
  bool keepsLiveCallsOf(const QString& logInPhoneNumber) const {
    return liveCalls_.calls && liveCalls_.owner == logInPhoneNumber;
  }

  // The caller and sort key of each of the owner's live records (of those whose caller is
  // one of `callers`, when given), newest first; nothing when the store cannot be read.
  std::optional<std::vector<CallSummary>> liveCallSummaries(const QString& logInPhoneNumber,
                                                            const std::optional<QStringList>& callers = std::nullopt);

  // The records with these identities (from liveCallSummaries), in this order, read
  // kListingBatchSize at a time as they are first asked for; nothing without a store.
  std::optional<platform::FetchedObjects> recordsWithIDs(std::vector<qint64> objectIDs);

  // Marks every one of the records that belongs to the owner deleted (tombstones), in one
  // write transaction: all of them or, when the save fails, none (false, with the reason
  // in PersistentStoreStack::lastFailure()).
  bool deleteRecords(const QString& LogInPhoneNumber, const std::vector<platform::ObjectRef>& records);

  // Marks the matching record deleted and saves; true whether or not one was found,
  // false when the deletion could not be saved (the record then stays live).
  bool deleteEntity(const QString& entity, const QString& LogInPhoneNumber, const QString& keys1,
                    const QString& values1, const QString& keys2, const QString& values2);

  // Removes every object of the owner, tombstones included; whether the save succeeded.
  bool deleteEntityAllData(const QString& entity, const QString& LogInPhoneNumber);

 private:
  NivoraCoerData() = default;
  // The store's live calls as read last; guarded by being used on the main thread only.
  struct ReadLiveCalls {
    std::shared_ptr<const LiveCalls> calls;
    QString owner;
    const platform::ObjectContext* context = nullptr;
    quint64 generation = 0;
  };
  std::optional<LiveCalls> readLiveCalls(platform::ObjectContext& store, const QString& owner);
  ReadLiveCalls liveCalls_;
  // queryASingle's fetch; a failed fetch is *failed rather than no match.
  platform::ObjectRef findFirst(const QString& entity, const QString& owner, const std::optional<QString>& keys1,
                                const std::optional<QString>& values1, const std::optional<QString>& keys2,
                                const std::optional<QString>& values2, bool* failed);
};
