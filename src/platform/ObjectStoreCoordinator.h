#pragma once

#include <QString>
#include <memory>

#include "ObjectModel.h"
#include "ObjectStoreError.h"

namespace platform {

class ObjectStoreConnection;

// Binds an object model to one SQLite store file. The file remembers the model it was
// created with; a file written with another model (or holding tables of something else)
// is refused, since there is no migration.
// REQUIRES: used on the thread of the context that is bound to it.
class ObjectStoreCoordinator {
 public:
  explicit ObjectStoreCoordinator(ObjectModel model);
  ~ObjectStoreCoordinator();
  ObjectStoreCoordinator(const ObjectStoreCoordinator&) = delete;
  ObjectStoreCoordinator& operator=(const ObjectStoreCoordinator&) = delete;

  // Opens the store at path, creating the file and its tables when missing. One store
  // per coordinator; false with *error when the store cannot be used.
  bool addSQLiteStore(const QString& path, ObjectStoreError* error);

  const ObjectModel& model() const { return model_; }
  bool hasStore() const { return connection_ != nullptr; }
  const QString& storePath() const { return storePath_; }

  // The open store; null before addSQLiteStore succeeded. For the object context.
  ObjectStoreConnection* connection() const { return connection_.get(); }

 private:
  bool prepareSchema(ObjectStoreConnection& connection, ObjectStoreError* error);

  const ObjectModel model_;
  std::unique_ptr<ObjectStoreConnection> connection_;
  QString storePath_;
};

}  // namespace platform
