#pragma once

#include <QString>
#include <functional>
#include <future>
#include <memory>
#include <optional>

#include "platform/store/ObjectContext.h"
#include "platform/store/ObjectModel.h"
#include "platform/store/ObjectStoreCoordinator.h"
#include "platform/store/ObjectStoreError.h"

// What became of the store file when the stack opened it.
struct StoreCondition {
  enum class State {
    Sound,  // read and written as usual
    // The file could not be used (damaged, not a database, another program's or model's):
    // it was moved to setAsidePath, untouched, and a new store started in its place.
    SetAside,
    // The store is kept and read, but nothing can be written to it (a write-protected
    // file or folder, a full disk); error says why.
    ReadOnly,
    Unavailable,  // nothing could be opened, not even for reading; error says why
  };
  State state = State::Sound;
  QString setAsidePath;
  int salvagedRecords = 0;  // SetAside: records copied from the damaged file into the new store
  platform::ObjectStoreError error;
};

// The record store's stack: the object model, the coordinator over "Nivora.sqlite" in the
// documents directory, and the one context every read and write goes through. Each member
// is created on first use and kept. No failure of the store ends the process: a file that
// cannot be used is set aside and a new store started, a store that cannot be written is
// read only, and failures are logged as "Unresolved error %@, %@" and told to the caller.
// REQUIRES: main thread (the context is confined to the thread that first asks for it).
// Only openAhead() hands the opening to a thread of its own; the first use waits for it.
class PersistentStoreStack {
 public:
  // The process's stack; the application delegate's members forward to it.
  static PersistentStoreStack& shared();
  // The options the shared stack opens its store with; before its first use. Tests bound
  // the store this way (a page limit stands for a full disk).
  static void setSharedStoreOptions(platform::StoreOptions options);

  // Documents directory and model file default to the installation's documents
  // directory and the compiled-in model ":/model/Nivora.momd".
  explicit PersistentStoreStack(QString documentsDirectory = {}, QString modelPath = {},
                                platform::StoreOptions options = {});
  ~PersistentStoreStack();
  PersistentStoreStack(const PersistentStoreStack&) = delete;
  PersistentStoreStack& operator=(const PersistentStoreStack&) = delete;

  QString applicationDocumentsDirectory() const { return documentsDirectory_; }
  QString storePath() const;
  // Null when the model cannot be loaded (the coordinator then reports it).
  const platform::ObjectModel* managedObjectModel();
  // Null only when nothing could be opened (storeCondition() says why).
  platform::ObjectStoreCoordinator* persistentStoreCoordinator();
  // Null when there is no coordinator.
  platform::ObjectContext* managedObjectContext();
  // Starts opening the store (reading its layout, SQLite's check of every page, setting a
  // damaged file aside) on a thread of its own, so a large store's check runs while the
  // screens are built; the first use of the store, or the stack's end, waits for it. Does
  // nothing once the store is open or opening.
  void openAhead();
  // What opening the store found; opens it when that has not been tried yet.
  const StoreCondition& storeCondition();
  // Saves the context when it exists and has changes; false (reported) when that fails.
  bool saveContext();

  // A read or write of the store failed: reported as an unresolved error and kept, so a
  // screen can say why (a full disk, a write-protected file, damage).
  void noteFailure(const platform::ObjectStoreError& error, bool whileReading = false);
  const std::optional<platform::ObjectStoreError>& lastFailure() const { return lastFailure_; }
  bool lastFailureWhileReading() const { return lastFailureWhileReading_; }

  // Logs "Unresolved error %@, %@" with the error and its details and tells the hook.
  static void reportUnresolvedError(const platform::ObjectStoreError& error);
  // Told every unresolved error (a program can end on it); the default does nothing
  // beyond the log, and the failing operation reports the failure to its caller. A
  // program with a hook would rather stop than recover (nivora-tool only reads): an
  // unusable store file is then reported and left where it is, not set aside.
  // nullptr restores the default.
  using TerminationHook = std::function<void(const platform::ObjectStoreError&)>;
  static void setTerminationHook(TerminationHook hook);

 private:
  const platform::ObjectModel* loadModel();
  // Loads the model and opens the store, filling condition_; on the opening thread when
  // opened ahead, which is then the only thread touching the stack until it is waited for.
  void openStore();
  void waitForOpeningAhead();
  std::unique_ptr<platform::ObjectStoreCoordinator> open(const platform::ObjectModel& model);
  // Moves the file and its companions (log, index, journal) aside; the new path, or
  // nothing when the file cannot be moved.
  std::optional<QString> setAside(const QString& path) const;

  QString documentsDirectory_;
  QString modelPath_;
  platform::StoreOptions options_;
  bool modelLoaded_ = false;
  std::optional<platform::ObjectModel> model_;
  QString modelError_;
  bool coordinatorTried_ = false;
  StoreCondition condition_;
  std::optional<platform::ObjectStoreError> lastFailure_;
  bool lastFailureWhileReading_ = false;
  std::unique_ptr<platform::ObjectStoreCoordinator> coordinator_;
  std::unique_ptr<platform::ObjectContext> context_;
  std::future<void> openedAhead_;  // valid while an opening ahead has not been waited for
};
