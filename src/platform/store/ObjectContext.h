#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/store/FetchRequest.h"
#include "platform/store/FetchedObjects.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/ObjectStoreError.h"

namespace platform {

class ObjectStoreCoordinator;
class SqliteDatabase;
class SqliteStatement;

// The scratch pad through which objects of a store are read and written. Changes
// (inserted, changed and deleted objects) stay in the context, and fetches see them,
// until save() writes them all in one transaction.
// REQUIRES: created, used and destroyed on one thread (the main thread in the app); the
// coordinator outlives the context. Objects stay valid while referenced, but are only
// kept in step with the store while the context lives.
class ObjectContext {
 public:
  explicit ObjectContext(ObjectStoreCoordinator* coordinator);
  ~ObjectContext();
  ObjectContext(const ObjectContext&) = delete;
  ObjectContext& operator=(const ObjectContext&) = delete;

  ObjectStoreCoordinator* persistentStoreCoordinator() const { return coordinator_; }

  // A new object with every attribute absent; null for an entity the model does not have.
  ObjectRef insertNewObjectForEntityForName(const QString& entityName);
  // Nothing, with *error, for an unknown entity or attribute or a failing store.
  std::optional<FetchedObjects> executeFetchRequest(const FetchRequest& request, ObjectStoreError* error);
  // The request's propertiesToFetch of every object that matches, as the store holds
  // them, in the request's order (equal keys newest saved first when descending): each
  // with its identity, or with returnsDistinctResults every distinct combination once
  // (identity 0). Cheaper than objects for reading a few attributes of many rows.
  // Nothing, with *error, for an unknown entity or attribute, a failing store, or unsaved
  // changes of the entity in this context (save first: they would not be seen).
  std::optional<std::vector<FetchedValues>> executeValuesFetchRequest(const FetchRequest& request,
                                                                      ObjectStoreError* error);
  // The saved objects with these identities (from a values fetch), in this order, read
  // batchSize at a time when first asked for (see FetchedObjects). Nothing for an unknown
  // entity or a batch size of 0.
  std::optional<FetchedObjects> objectsWithIDs(const QString& entityName, std::vector<qint64> objectIDs,
                                               std::size_t batchSize);
  // A saved object is removed from the store by the next save; an unsaved one at once.
  void deleteObject(const ObjectRef& object);
  // Reloads a saved object's values from the store; with mergeChanges its unsaved
  // changes are kept on top, without them they are dropped.
  void refreshObject(const ObjectRef& object, bool mergeChanges);
  // Writes every change in one transaction. On failure nothing is written and the
  // changes stay in the context. Inside performWriteTransaction it writes nothing yet and
  // returns true: the transaction's closing save writes the changes.
  bool save(ObjectStoreError* error);
  bool hasChanges() const;
  // Changes whenever what the store holds may have changed since: a save of this context
  // that wrote something, or a commit of another connection to the file. Equal values
  // mean a fetch now finds what it found then.
  quint64 storeGeneration();

  // Runs `body` as one write transaction: the store's write lock is taken first, so no
  // other writer of the file (another context, another program) commits between what
  // the body fetched and what it changed. The body's changes, and any made before, are
  // saved and committed when it returns. False, with *error, when the lock is not had
  // within the store's busy wait or the closing save fails: nothing is written then and
  // the changes stay in the context (rollback() drops them). A nested call just runs.
  bool performWriteTransaction(const std::function<void()>& body, ObjectStoreError* error);
  // Drops every unsaved change: inserted objects leave the context, changed and deleted
  // ones get the values the store holds back.
  void rollback();

 private:
  friend class ManagedObject;
  friend class FetchedObjects;
  void objectDestroyed(int entityIndex, qint64 primaryKey);
  void objectUpdated(ManagedObject* object);
  void requireOwnThread() const;
  SqliteDatabase* connection(ObjectStoreError* error) const;
  ObjectRef registeredObject(int entityIndex, qint64 primaryKey) const;
  bool hasUnsavedChanges(int entityIndex) const;
  // The saved objects with these keys, in their order, read from the store where none is
  // alive; a key the store no longer holds gives an object of no context, values absent.
  std::vector<ObjectRef> objectsWithKeys(int entityIndex, const qint64* keys, std::size_t count);
  // A saved object of the row the statement stands on (its key in column 0, then the
  // entity's attributes), registered. `bound` names, per attribute, a text the row is known
  // to hold (shared instead of read), or null.
  ObjectRef registerRow(int entityIndex, const SqliteStatement& row, const std::vector<const QString*>& bound);
  bool writeChanges(SqliteDatabase& connection, std::vector<qint64>* newKeys, ObjectStoreError* error);
  // REQUIRES: a write transaction is open on the connection; ends it.
  bool commitChanges(SqliteDatabase& connection, ObjectStoreError* error);

  ObjectStoreCoordinator* coordinator_;
  const void* thread_;
  // What fetched lists hold on to: gone with the context.
  std::shared_ptr<ObjectContext*> handle_;
  // Per entity, saved objects alive somewhere, by primary key (one object per row).
  std::vector<QHash<qint64, std::weak_ptr<ManagedObject>>> registered_;
  std::vector<ObjectRef> inserted_;
  std::vector<ObjectRef> updated_;
  std::vector<ObjectRef> deleted_;
  quint64 nextInsertionOrder_ = 1;
  bool inWriteTransaction_ = false;
  quint64 savesWritten_ = 0;
  std::optional<qint64> lastDataVersion_;
  quint64 otherCommitsSeen_ = 0;
};

}  // namespace platform
