#pragma once

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "platform/ManagedObject.h"

// The record store's facade: merges downloaded calls without duplicates, looks records up,
// lists an owner's live records, marks one deleted (a tombstone that keeps it from coming
// back), and erases an owner's records. Every query is limited to the owner number given.
// Stateless; reaches the context through PersistentStoreStack::shared().
// REQUIRES: main thread (the store's context is confined to it).
class NivoraCoerData {
 public:
  static NivoraCoerData& sharedCoerData();

  // Merges a page of downloaded items ({"MainCall": caller, "CallTime": "yyyy/MM/dd HH:mm:ss"})
  // in order, skipping any whose (owner, caller, call-time digits) is already stored, live or
  // deleted, then saves. A missing or non-text caller counts as "", a call time that does not
  // parse as "" for both the time and its digits. Items that are not objects are skipped.
  // Always true when it returns (a failed save ends the process).
  bool InsertMyRecord(const nlohmann::json& items, const QString& logInPhoneNumber);

  // The first object of the entity owned by the number with both attributes equal to the
  // values (when all four are given), else with the first attribute equal to the first
  // value (when both are given), else any of the owner's. Saves the context before
  // returning. Null when nothing matches or the fetch fails.
  platform::ObjectRef queryASingle(const QString& entity, const QString& LogInPhoneNumber,
                                   const std::optional<QString>& keys1 = std::nullopt,
                                   const std::optional<QString>& values1 = std::nullopt,
                                   const std::optional<QString>& keys2 = std::nullopt,
                                   const std::optional<QString>& values2 = std::nullopt);

  // The owner's live objects sorted by the attribute (text order); nothing when the fetch
  // or the save that follows it fails.
  std::optional<std::vector<platform::ObjectRef>> searchAllCollectionWithEntity(const QString& entity,
                                                                                const QString& logInPhoneNumber,
                                                                                const QString& andKey, bool ascend);

  // Marks the matching record deleted and saves; true whether or not one was found.
  bool deleteEntity(const QString& entity, const QString& LogInPhoneNumber, const QString& keys1,
                    const QString& values1, const QString& keys2, const QString& values2);

  // Removes every object of the owner, tombstones included; whether the save succeeded.
  bool deleteEntityAllData(const QString& entity, const QString& LogInPhoneNumber);

 private:
  NivoraCoerData() = default;
};
