#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "platform/ObjectContext.h"
#include "platform/ObjectModel.h"
#include "platform/ObjectStoreCoordinator.h"
#include "platform/ObjectStoreError.h"

// The record store's stack: the object model, the coordinator over "Nivora.sqlite" in the
// documents directory, and the one context every read and write goes through. Each member
// is created on first use and kept. A store that cannot be opened, or a save that fails,
// is logged as "Unresolved error %@, %@" and ends the process: there is no fallback store.
// REQUIRES: main thread (the context is confined to the thread that first asks for it).
class PersistentStoreStack {
 public:
  // The process's stack; the application delegate's members forward to it.
  static PersistentStoreStack& shared();

  // Documents directory and model file default to the installation's documents
  // directory and the compiled-in model ":/model/Nivora.momd".
  explicit PersistentStoreStack(QString documentsDirectory = {}, QString modelPath = {});
  ~PersistentStoreStack();
  PersistentStoreStack(const PersistentStoreStack&) = delete;
  PersistentStoreStack& operator=(const PersistentStoreStack&) = delete;

  QString applicationDocumentsDirectory() const { return documentsDirectory_; }
  // Null when the model cannot be loaded (the coordinator then reports it).
  const platform::ObjectModel* managedObjectModel();
  // Null only when opening the store failed and the termination hook returned.
  platform::ObjectStoreCoordinator* persistentStoreCoordinator();
  // Null when there is no coordinator.
  platform::ObjectContext* managedObjectContext();
  // Saves the context when it exists and has changes.
  void saveContext();

  // Logs "Unresolved error %@, %@" with the error and its details, then ends the process
  // through the termination hook.
  static void reportUnresolvedError(const platform::ObjectStoreError& error);
  // The default hook aborts. A replacement that returns lets the failing operation go on
  // (tests record the error this way); nullptr restores the default.
  using TerminationHook = std::function<void(const platform::ObjectStoreError&)>;
  static void setTerminationHook(TerminationHook hook);

 private:
  QString documentsDirectory_;
  QString modelPath_;
  bool modelLoaded_ = false;
  std::optional<platform::ObjectModel> model_;
  QString modelError_;
  bool coordinatorTried_ = false;
  std::unique_ptr<platform::ObjectStoreCoordinator> coordinator_;
  std::unique_ptr<platform::ObjectContext> context_;
};
