#include "platform/store/ObjectContext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <unordered_set>

#include "platform/env/Log.h"
#include "platform/store/ObjectModel.h"
#include "platform/store/ObjectStoreCoordinator.h"
#include "platform/store/ObjectStoreSql.h"

namespace platform {
namespace {

// A predicate with its attributes as indexes of the entity.
struct ResolvedPredicate {
  std::vector<std::pair<size_t, QString>> equal;
  std::vector<std::pair<size_t, QSet<QString>>> oneOf;
};

bool matches(const ManagedObject::Values& values, const ResolvedPredicate& predicate) {
  for (const auto& [index, value] : predicate.equal)
    if (values[index] != value) return false;
  for (const auto& [index, texts] : predicate.oneOf)
    if (!values[index] || !texts.contains(*values[index])) return false;
  return true;
}

// The predicate's conditions as SQL over numbered parameters, with the texts to bind to
// them in order; false, with *error, for an attribute the entity does not have. A list of
// texts is bound as one JSON array, read back by SQLite's json_each.
bool resolvePredicate(const EntityDescription& entity, const Predicate& predicate, ResolvedPredicate* resolved,
                      QStringList* conditions, QStringList* bindings, ObjectStoreError* error) {
  auto indexOf = [&](const QString& attribute) {
    const int index = entity.attributeIndex(attribute);
    if (index < 0)
      *error = makeObjectStoreError(ObjectStoreUnknownAttribute,
                                    QStringLiteral("Entity %1 has no attribute %2.").arg(entity.name, attribute));
    return index;
  };
  for (const auto& [attribute, value] : predicate.equalities()) {
    const int index = indexOf(attribute);
    if (index < 0) return false;
    resolved->equal.emplace_back(static_cast<size_t>(index), value);
    bindings->append(value);
    *conditions << QStringLiteral("%1 = ?%2").arg(quotedIdentifier(attribute)).arg(bindings->size());
  }
  for (const auto& [attribute, values] : predicate.memberships()) {
    const int index = indexOf(attribute);
    if (index < 0) return false;
    resolved->oneOf.emplace_back(static_cast<size_t>(index), QSet<QString>(values.begin(), values.end()));
    bindings->append(
        QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(values)).toJson(QJsonDocument::Compact)));
    *conditions << QStringLiteral("%1 IN (SELECT value FROM json_each(?%2))")
                       .arg(quotedIdentifier(attribute))
                       .arg(bindings->size());
  }
  return true;
}

// UTF-16 code units reordered so that comparing them follows code points, which is the
// order SQLite gives UTF-8 text: surrogates (code points above U+FFFF) sort after U+FFFF.
int codePointRank(char16_t unit) {
  if (unit >= 0xD800 && unit <= 0xDFFF) return unit + 0x2000;
  if (unit >= 0xE000) return unit - 0x800;
  return unit;
}

bool textLess(const std::optional<QString>& a, const std::optional<QString>& b) {
  if (!a || !b) return !a && b;  // absent first, as SQLite orders NULL
  const qsizetype n = std::min(a->size(), b->size());
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t x = a->at(i).unicode();
    const char16_t y = b->at(i).unicode();
    if (x != y) return codePointRank(x) < codePointRank(y);
  }
  return a->size() < b->size();
}

QString selectColumns(const EntityDescription& entity) {
  QStringList columns;
  for (const QString& attribute : entity.attributes) columns << quotedIdentifier(attribute);
  return columns.join(QStringLiteral(", "));
}

}  // namespace

ObjectContext::ObjectContext(ObjectStoreCoordinator* coordinator)
    : coordinator_(coordinator),
      thread_(QThread::currentThreadId()),
      handle_(std::make_shared<ObjectContext*>(this)),
      registered_(static_cast<size_t>(coordinator->model().entities().size())) {}

ObjectContext::~ObjectContext() {
  requireOwnThread();
  auto detach = [](const ObjectRef& object) { object->context_ = nullptr; };
  std::for_each(inserted_.begin(), inserted_.end(), detach);
  std::for_each(updated_.begin(), updated_.end(), detach);
  std::for_each(deleted_.begin(), deleted_.end(), detach);
  for (const auto& byKey : registered_)
    for (const std::weak_ptr<ManagedObject>& weak : byKey)
      if (ObjectRef object = weak.lock()) object->context_ = nullptr;
}

void ObjectContext::requireOwnThread() const {
  Q_ASSERT_X(QThread::currentThreadId() == thread_, "ObjectContext", "used off the thread that created it");
}

SqliteDatabase* ObjectContext::connection(ObjectStoreError* error) const {
  SqliteDatabase* connection = coordinator_->connection();
  if (!connection) *error = makeObjectStoreError(ObjectStoreNoStore, QStringLiteral("The coordinator has no store."));
  return connection;
}

ObjectRef ObjectContext::registeredObject(int entityIndex, qint64 primaryKey) const {
  const auto& byKey = registered_[static_cast<size_t>(entityIndex)];
  const auto it = byKey.constFind(primaryKey);
  return it == byKey.constEnd() ? nullptr : it->lock();
}

ObjectRef ObjectContext::insertNewObjectForEntityForName(const QString& entityName) {
  requireOwnThread();
  const int entityIndex = coordinator_->model().entityIndex(entityName);
  if (entityIndex < 0) return nullptr;
  const EntityDescription& entity = coordinator_->model().entities().at(entityIndex);
  ObjectRef object = std::make_shared<ManagedObject>(ManagedObject::Key(), this, &entity, entityIndex);
  object->values_.resize(entity.attributes.size());
  object->insertionOrder_ = nextInsertionOrder_++;
  inserted_.push_back(object);
  return object;
}

std::optional<FetchedObjects> ObjectContext::executeFetchRequest(const FetchRequest& request, ObjectStoreError* error) {
  requireOwnThread();
  const int entityIndex = coordinator_->model().entityIndex(request.entityName);
  if (entityIndex < 0) {
    *error =
        makeObjectStoreError(ObjectStoreUnknownEntity, QStringLiteral("Unknown entity %1.").arg(request.entityName));
    return std::nullopt;
  }
  const EntityDescription& entity = coordinator_->model().entities().at(entityIndex);
  ResolvedPredicate predicate;
  QStringList conditions;
  QStringList bindings;
  if (!resolvePredicate(entity, request.predicate, &predicate, &conditions, &bindings, error)) return std::nullopt;
  int sortIndex = -1;
  if (request.sort) {
    sortIndex = entity.attributeIndex(request.sort->attribute);
    if (sortIndex < 0) {
      *error = makeObjectStoreError(
          ObjectStoreUnknownAttribute,
          QStringLiteral("Entity %1 has no attribute %2 to sort by.").arg(entity.name, request.sort->attribute));
      return std::nullopt;
    }
  }
  SqliteDatabase* store = connection(error);
  if (!store) return std::nullopt;

  // Unsaved changes decide what matches and where it sorts: those fetches read every object.
  const bool unsaved = hasUnsavedChanges(entityIndex);
  const bool batched = request.fetchBatchSize > 0 && !unsaved;
  QString sql =
      batched
          ? QStringLiteral("SELECT %1 FROM %2").arg(quotedIdentifier(kPrimaryKeyColumn), quotedIdentifier(entity.name))
          : QStringLiteral("SELECT %1, %2 FROM %3")
                .arg(quotedIdentifier(kPrimaryKeyColumn), selectColumns(entity), quotedIdentifier(entity.name));
  if (!conditions.isEmpty()) sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
  if (request.sort) {
    const QString direction = request.sort->ascending ? QStringLiteral("ASC") : QStringLiteral("DESC");
    sql += QStringLiteral(" ORDER BY %1 %3, %2 %3")
               .arg(quotedIdentifier(request.sort->attribute), quotedIdentifier(kPrimaryKeyColumn), direction);
  }
  // With unsaved changes a row of the store may not be in the result, so the limit is taken
  // of the result instead.
  if (request.fetchLimit > 0 && !unsaved) sql += QStringLiteral(" LIMIT %1").arg(request.fetchLimit);
  SqliteStatement statement = prepareStoreSql(*store, sql, error);
  if (!statement.isValid()) return std::nullopt;
  for (qsizetype i = 0; i < bindings.size(); ++i) statement.bindText(static_cast<int>(i + 1), bindings[i]);

  if (batched) {
    std::vector<qint64> keys;
    while (statement.next()) keys.push_back(statement.columnInt64(0));
    if (statement.failed()) {
      *error = storeSqlError(*store, QStringLiteral("fetch of %1 failed").arg(entity.name));
      return std::nullopt;
    }
    return FetchedObjects(handle_, entityIndex, std::move(keys), request.fetchBatchSize);
  }

  std::vector<ObjectRef> result;
  std::unordered_set<const ManagedObject*> changedSeen;
  const size_t attributeCount = static_cast<size_t>(entity.attributes.size());
  // A row matched the predicate, so its compared attributes hold exactly the bound texts.
  std::vector<const QString*> boundValue(attributeCount, nullptr);
  for (const auto& [index, value] : predicate.equal) boundValue[index] = &value;
  // With no object of the entity alive (the usual case for a fresh listing), every row is new.
  const bool anyRegistered = !registered_[static_cast<size_t>(entityIndex)].isEmpty();
  while (statement.next()) {
    const qint64 key = statement.columnInt64(0);
    if (ObjectRef existing = anyRegistered ? registeredObject(entityIndex, key) : nullptr) {
      if (existing->state_ == ManagedObject::State::Deleted) continue;
      if (existing->updated_) {
        changedSeen.insert(existing.get());
        if (!matches(existing->values_, predicate)) continue;
      }
      result.push_back(std::move(existing));
      continue;
    }
    result.push_back(registerRow(entityIndex, statement, boundValue));
  }
  if (statement.failed()) {
    *error = storeSqlError(*store, QStringLiteral("fetch of %1 failed").arg(entity.name));
    return std::nullopt;
  }

  // Unsaved changes: objects that match only because of them, and new objects.
  bool unsavedInvolved = !changedSeen.empty();
  for (const ObjectRef& object : updated_) {
    if (object->entityIndex_ != entityIndex || changedSeen.count(object.get())) continue;
    if (matches(object->values_, predicate)) {
      result.push_back(object);
      unsavedInvolved = true;
    }
  }
  for (const ObjectRef& object : inserted_) {
    if (object->entityIndex_ != entityIndex || !matches(object->values_, predicate)) continue;
    result.push_back(object);
    unsavedInvolved = true;
  }
  if (request.sort && unsavedInvolved) {
    const size_t index = static_cast<size_t>(sortIndex);
    const bool ascending = request.sort->ascending;
    // New objects will be saved after every existing one, so they order as if last saved.
    auto saveOrder = [](const ManagedObject& o) {
      return o.state_ == ManagedObject::State::Inserted ? (quint64{1} << 62) + o.insertionOrder_
                                                        : static_cast<quint64>(o.primaryKey_);
    };
    std::stable_sort(result.begin(), result.end(), [&](const ObjectRef& a, const ObjectRef& b) {
      const ManagedObject& x = ascending ? *a : *b;
      const ManagedObject& y = ascending ? *b : *a;
      if (textLess(x.values_[index], y.values_[index])) return true;
      if (textLess(y.values_[index], x.values_[index])) return false;
      return saveOrder(x) < saveOrder(y);
    });
  }
  if (request.fetchLimit > 0 && result.size() > request.fetchLimit) result.resize(request.fetchLimit);
  return FetchedObjects(std::move(result));
}

std::optional<std::vector<FetchedValues>> ObjectContext::executeValuesFetchRequest(const FetchRequest& request,
                                                                                   ObjectStoreError* error) {
  requireOwnThread();
  const int entityIndex = coordinator_->model().entityIndex(request.entityName);
  if (entityIndex < 0) {
    *error =
        makeObjectStoreError(ObjectStoreUnknownEntity, QStringLiteral("Unknown entity %1.").arg(request.entityName));
    return std::nullopt;
  }
  if (hasUnsavedChanges(entityIndex)) {
    *error = makeObjectStoreError(ObjectStoreSqlFailed,
                                  QStringLiteral("A values fetch of %1 with unsaved changes.").arg(request.entityName));
    return std::nullopt;
  }
  const EntityDescription& entity = coordinator_->model().entities().at(entityIndex);
  ResolvedPredicate predicate;
  QStringList conditions;
  QStringList bindings;
  if (!resolvePredicate(entity, request.predicate, &predicate, &conditions, &bindings, error)) return std::nullopt;
  QStringList columns;
  if (!request.returnsDistinctResults) columns << quotedIdentifier(kPrimaryKeyColumn);
  for (const QString& attribute : request.propertiesToFetch) {
    if (entity.attributeIndex(attribute) < 0) {
      *error = makeObjectStoreError(ObjectStoreUnknownAttribute,
                                    QStringLiteral("Entity %1 has no attribute %2.").arg(entity.name, attribute));
      return std::nullopt;
    }
    columns << quotedIdentifier(attribute);
  }
  if (request.sort && entity.attributeIndex(request.sort->attribute) < 0) {
    *error = makeObjectStoreError(
        ObjectStoreUnknownAttribute,
        QStringLiteral("Entity %1 has no attribute %2 to sort by.").arg(entity.name, request.sort->attribute));
    return std::nullopt;
  }
  SqliteDatabase* store = connection(error);
  if (!store) return std::nullopt;
  QString sql = QStringLiteral("SELECT %1%2 FROM %3")
                    .arg(request.returnsDistinctResults ? QStringLiteral("DISTINCT ") : QString(),
                         columns.join(QStringLiteral(", ")), quotedIdentifier(entity.name));
  if (!conditions.isEmpty()) sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
  if (request.sort) {
    const QString direction = request.sort->ascending ? QStringLiteral("ASC") : QStringLiteral("DESC");
    sql += QStringLiteral(" ORDER BY %1 %2").arg(quotedIdentifier(request.sort->attribute), direction);
    if (!request.returnsDistinctResults)
      sql += QStringLiteral(", %1 %2").arg(quotedIdentifier(kPrimaryKeyColumn), direction);
  }
  SqliteStatement statement = prepareStoreSql(*store, sql, error);
  if (!statement.isValid()) return std::nullopt;
  for (qsizetype i = 0; i < bindings.size(); ++i) statement.bindText(static_cast<int>(i + 1), bindings[i]);
  std::vector<FetchedValues> rows;
  const int first = request.returnsDistinctResults ? 0 : 1;
  while (statement.next()) {
    FetchedValues row;
    if (!request.returnsDistinctResults) row.objectID = statement.columnInt64(0);
    row.values.reserve(static_cast<size_t>(request.propertiesToFetch.size()));
    for (qsizetype i = 0; i < request.propertiesToFetch.size(); ++i) {
      const int column = first + static_cast<int>(i);
      row.values.push_back(statement.columnIsNull(column) ? std::nullopt : std::optional(statement.columnText(column)));
    }
    rows.push_back(std::move(row));
  }
  if (statement.failed()) {
    *error = storeSqlError(*store, QStringLiteral("fetch of %1 failed").arg(entity.name));
    return std::nullopt;
  }
  return rows;
}

std::optional<FetchedObjects> ObjectContext::objectsWithIDs(const QString& entityName, std::vector<qint64> objectIDs,
                                                            std::size_t batchSize) {
  requireOwnThread();
  const int entityIndex = coordinator_->model().entityIndex(entityName);
  if (entityIndex < 0 || batchSize == 0) return std::nullopt;
  return FetchedObjects(handle_, entityIndex, std::move(objectIDs), batchSize);
}

ObjectRef ObjectContext::registerRow(int entityIndex, const SqliteStatement& row,
                                     const std::vector<const QString*>& bound) {
  const EntityDescription& entity = coordinator_->model().entities().at(entityIndex);
  ObjectRef object = std::make_shared<ManagedObject>(ManagedObject::Key(), this, &entity, entityIndex);
  object->state_ = ManagedObject::State::Saved;
  object->primaryKey_ = row.columnInt64(0);
  const qsizetype attributeCount = entity.attributes.size();
  object->values_.resize(attributeCount);
  for (qsizetype i = 0; i < attributeCount; ++i) {
    const int column = static_cast<int>(i + 1);
    if (const QString* text = bound[static_cast<size_t>(i)])
      object->values_[i] = *text;  // shares the text
    else if (!row.columnIsNull(column))
      object->values_[i] = row.columnText(column);
  }
  registered_[static_cast<size_t>(entityIndex)].insert(object->primaryKey_, object);
  return object;
}

bool ObjectContext::hasUnsavedChanges(int entityIndex) const {
  const auto ofEntity = [entityIndex](const ObjectRef& object) { return object->entityIndex_ == entityIndex; };
  return std::any_of(inserted_.begin(), inserted_.end(), ofEntity) ||
         std::any_of(updated_.begin(), updated_.end(), ofEntity) ||
         std::any_of(deleted_.begin(), deleted_.end(), ofEntity);
}

std::vector<ObjectRef> ObjectContext::objectsWithKeys(int entityIndex, const qint64* keys, std::size_t count) {
  requireOwnThread();
  const EntityDescription& entity = coordinator_->model().entities().at(entityIndex);
  std::vector<ObjectRef> objects(count);
  QHash<qint64, std::size_t> unread;
  for (std::size_t i = 0; i < count; ++i) {
    objects[i] = registeredObject(entityIndex, keys[i]);
    if (!objects[i]) unread.insert(keys[i], i);
  }
  if (!unread.isEmpty()) {
    ObjectStoreError error;
    SqliteDatabase* store = connection(&error);
    // One statement per batch size: the keys already alive are bound as NULL, which matches nothing.
    QStringList parameters;
    for (std::size_t i = 1; i <= count; ++i) parameters << QStringLiteral("?%1").arg(i);
    SqliteStatement statement =
        store ? prepareStoreSql(*store,
                                QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 IN (%4)")
                                    .arg(quotedIdentifier(kPrimaryKeyColumn), selectColumns(entity),
                                         quotedIdentifier(entity.name), parameters.join(QStringLiteral(", "))),
                                &error)
              : SqliteStatement();
    if (statement.isValid()) {
      for (std::size_t i = 0; i < count; ++i) {
        if (objects[i])
          statement.bindNull(static_cast<int>(i + 1));
        else
          statement.bindInt64(static_cast<int>(i + 1), keys[i]);
      }
      const std::vector<const QString*> nothingBound(static_cast<size_t>(entity.attributes.size()), nullptr);
      while (statement.next()) {
        const auto slot = unread.constFind(statement.columnInt64(0));
        if (slot != unread.constEnd()) objects[*slot] = registerRow(entityIndex, statement, nothingBound);
      }
    }
    if (!statement.isValid() || statement.failed())
      log(QStringLiteral("object store: reading a batch of %1 failed: %2")
              .arg(entity.name, error.userInfoDescription()));
  }
  for (ObjectRef& object : objects) {
    if (object) continue;
    object = std::make_shared<ManagedObject>(ManagedObject::Key(), nullptr, &entity, entityIndex);
    object->state_ = ManagedObject::State::Detached;
    object->values_.resize(entity.attributes.size());
  }
  return objects;
}

quint64 ObjectContext::storeGeneration() {
  requireOwnThread();
  ObjectStoreError error;
  if (SqliteDatabase* store = coordinator_->connection()) {
    SqliteStatement statement = prepareStoreSql(*store, QStringLiteral("PRAGMA data_version"), &error);
    if (statement.isValid() && statement.next()) {
      const qint64 version = statement.columnInt64(0);
      if (lastDataVersion_ && *lastDataVersion_ != version) ++otherCommitsSeen_;
      lastDataVersion_ = version;
    }
  }
  return savesWritten_ + otherCommitsSeen_;
}

void ObjectContext::deleteObject(const ObjectRef& object) {
  requireOwnThread();
  if (!object || object->context_ != this) return;
  switch (object->state_) {
    case ManagedObject::State::Inserted:
      std::erase(inserted_, object);
      object->state_ = ManagedObject::State::Detached;
      object->context_ = nullptr;
      break;
    case ManagedObject::State::Saved:
      if (object->updated_) std::erase(updated_, object);
      object->updated_ = false;
      object->state_ = ManagedObject::State::Deleted;
      deleted_.push_back(object);
      break;
    case ManagedObject::State::Deleted:
    case ManagedObject::State::Detached:
      break;
  }
}

void ObjectContext::refreshObject(const ObjectRef& object, bool mergeChanges) {
  requireOwnThread();
  if (!object || object->context_ != this || object->state_ != ManagedObject::State::Saved) return;
  ObjectStoreError error;
  SqliteDatabase* store = connection(&error);
  if (!store) return;
  const EntityDescription& entity = *object->entity_;
  SqliteStatement statement = prepareStoreSql(
      *store,
      QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?1")
          .arg(selectColumns(entity), quotedIdentifier(entity.name), quotedIdentifier(kPrimaryKeyColumn)),
      &error);
  if (!statement.isValid()) return;
  statement.bindInt64(1, object->primaryKey_);
  if (!statement.next()) return;  // gone from the store: keep what the context has
  for (qsizetype i = 0; i < object->values_.size(); ++i) {
    if (mergeChanges && object->updated_ && object->changed_[i]) continue;
    const int column = static_cast<int>(i);
    object->values_[i] = statement.columnIsNull(column) ? std::nullopt : std::optional(statement.columnText(column));
  }
  if (!mergeChanges && object->updated_) {
    object->updated_ = false;
    object->changed_.clear();
    std::erase(updated_, object);
  }
}

bool ObjectContext::hasChanges() const {
  requireOwnThread();
  return !inserted_.empty() || !updated_.empty() || !deleted_.empty();
}

bool ObjectContext::writeChanges(SqliteDatabase& store, std::vector<qint64>* newKeys, ObjectStoreError* error) {
  auto run = [&](SqliteStatement& statement, const QString& what) {
    statement.next();
    if (!statement.failed()) return true;
    *error = storeSqlError(store, what);
    return false;
  };
  for (const ObjectRef& object : deleted_) {
    const EntityDescription& entity = *object->entity_;
    SqliteStatement statement =
        prepareStoreSql(store,
                        QStringLiteral("DELETE FROM %1 WHERE %2 = ?1")
                            .arg(quotedIdentifier(entity.name), quotedIdentifier(kPrimaryKeyColumn)),
                        error);
    if (!statement.isValid()) return false;
    statement.bindInt64(1, object->primaryKey_);
    if (!run(statement, QStringLiteral("delete from %1").arg(entity.name))) return false;
  }
  auto bindValues = [](SqliteStatement& statement, const ManagedObject& object) {
    for (qsizetype i = 0; i < object.values_.size(); ++i) {
      const int parameter = static_cast<int>(i + 1);
      if (object.values_[i])
        statement.bindText(parameter, *object.values_[i]);
      else
        statement.bindNull(parameter);
    }
  };
  for (const ObjectRef& object : updated_) {
    const EntityDescription& entity = *object->entity_;
    QStringList assignments;
    for (const QString& attribute : entity.attributes)
      assignments << QStringLiteral("%1 = ?%2").arg(quotedIdentifier(attribute)).arg(assignments.size() + 1);
    SqliteStatement statement =
        prepareStoreSql(store,
                        QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?%4")
                            .arg(quotedIdentifier(entity.name), assignments.join(QStringLiteral(", ")),
                                 quotedIdentifier(kPrimaryKeyColumn))
                            .arg(entity.attributes.size() + 1),
                        error);
    if (!statement.isValid()) return false;
    bindValues(statement, *object);
    statement.bindInt64(static_cast<int>(entity.attributes.size() + 1), object->primaryKey_);
    if (!run(statement, QStringLiteral("update of %1").arg(entity.name))) return false;
  }
  for (const ObjectRef& object : inserted_) {
    const EntityDescription& entity = *object->entity_;
    QStringList parameters;
    for (qsizetype i = 1; i <= entity.attributes.size(); ++i) parameters << QStringLiteral("?%1").arg(i);
    SqliteStatement statement = prepareStoreSql(
        store,
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(quotedIdentifier(entity.name), selectColumns(entity), parameters.join(QStringLiteral(", "))),
        error);
    if (!statement.isValid()) return false;
    bindValues(statement, *object);
    if (!run(statement, QStringLiteral("insert into %1").arg(entity.name))) return false;
    newKeys->push_back(store.lastInsertRowId());
  }
  return true;
}

bool ObjectContext::save(ObjectStoreError* error) {
  requireOwnThread();
  if (inWriteTransaction_ || !hasChanges()) return true;
  SqliteDatabase* store = connection(error);
  if (!store || !executeStoreSql(*store, QStringLiteral("BEGIN IMMEDIATE"), error)) return false;
  return commitChanges(*store, error);
}

bool ObjectContext::performWriteTransaction(const std::function<void()>& body, ObjectStoreError* error) {
  requireOwnThread();
  if (inWriteTransaction_) {
    body();
    return true;
  }
  SqliteDatabase* store = connection(error);
  if (!store || !executeStoreSql(*store, QStringLiteral("BEGIN IMMEDIATE"), error)) return false;
  inWriteTransaction_ = true;
  body();
  inWriteTransaction_ = false;
  return commitChanges(*store, error);
}

bool ObjectContext::commitChanges(SqliteDatabase& store, ObjectStoreError* error) {
  std::vector<qint64> newKeys;
  if (!writeChanges(store, &newKeys, error) || !executeStoreSql(store, QStringLiteral("COMMIT"), error)) {
    ObjectStoreError ignored;
    executeStoreSql(store, QStringLiteral("ROLLBACK"), &ignored);
    return false;
  }
  if (!deleted_.empty() || !updated_.empty() || !inserted_.empty()) ++savesWritten_;
  for (const ObjectRef& object : deleted_) {
    registered_[static_cast<size_t>(object->entityIndex_)].remove(object->primaryKey_);
    object->state_ = ManagedObject::State::Detached;
    object->context_ = nullptr;
  }
  for (const ObjectRef& object : updated_) {
    object->updated_ = false;
    object->changed_.clear();
  }
  for (size_t i = 0; i < inserted_.size(); ++i) {
    ManagedObject& object = *inserted_[i];
    object.state_ = ManagedObject::State::Saved;
    object.primaryKey_ = newKeys[i];
    registered_[static_cast<size_t>(object.entityIndex_)].insert(object.primaryKey_, inserted_[i]);
  }
  deleted_.clear();
  updated_.clear();
  inserted_.clear();
  return true;
}

void ObjectContext::rollback() {
  requireOwnThread();
  for (const ObjectRef& object : inserted_) {
    object->state_ = ManagedObject::State::Detached;
    object->context_ = nullptr;
  }
  inserted_.clear();
  std::vector<ObjectRef> restored = std::move(updated_);
  updated_.clear();
  for (const ObjectRef& object : deleted_) object->state_ = ManagedObject::State::Saved;
  restored.insert(restored.end(), deleted_.begin(), deleted_.end());
  deleted_.clear();
  for (const ObjectRef& object : restored) {
    object->updated_ = false;
    object->changed_.clear();
    refreshObject(object, false);
  }
}

void ObjectContext::objectDestroyed(int entityIndex, qint64 primaryKey) {
  auto& byKey = registered_[static_cast<size_t>(entityIndex)];
  const auto it = byKey.find(primaryKey);
  // The entry may already name a newer object for the same row; only drop an expired one.
  if (it != byKey.end() && it->expired()) byKey.erase(it);
}

void ObjectContext::objectUpdated(ManagedObject* object) {
  if (object->updated_) return;
  object->updated_ = true;
  const auto& byKey = registered_[static_cast<size_t>(object->entityIndex_)];
  const auto it = byKey.constFind(object->primaryKey_);
  if (it != byKey.constEnd())
    if (ObjectRef strong = it->lock()) updated_.push_back(std::move(strong));
}

}  // namespace platform
