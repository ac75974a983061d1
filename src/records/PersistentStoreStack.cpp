#include "PersistentStoreStack.h"

#include <QDir>
#include <cstdlib>
#include <mutex>

#include "platform/Log.h"
#include "platform/Paths.h"

namespace {

std::mutex hookMutex;
PersistentStoreStack::TerminationHook terminationHook;  // guarded by hookMutex

}  // namespace

// The model is compiled into this static library, whose resource registration the linker
// would drop unless called by hand. Outside any namespace, as Q_INIT_RESOURCE requires.
static void initialiseModelResource() {
  static std::once_flag once;
  std::call_once(once, [] { Q_INIT_RESOURCE(Nivora); });
}

PersistentStoreStack& PersistentStoreStack::shared() {
  static PersistentStoreStack stack;
  return stack;
}

PersistentStoreStack::PersistentStoreStack(QString documentsDirectory, QString modelPath)
    : documentsDirectory_(documentsDirectory.isEmpty() ? platform::Paths::documentsDirectory()
                                                       : std::move(documentsDirectory)),
      modelPath_(modelPath.isEmpty() ? QStringLiteral(":/model/Nivora.momd") : std::move(modelPath)) {}

PersistentStoreStack::~PersistentStoreStack() {
  // Objects still referenced elsewhere outlive the context; the context goes before its coordinator.
  context_.reset();
  coordinator_.reset();
}

const platform::ObjectModel* PersistentStoreStack::managedObjectModel() {
  if (!modelLoaded_) {
    modelLoaded_ = true;
    initialiseModelResource();
    model_ = platform::ObjectModel::fromFile(modelPath_, &modelError_);
  }
  return model_ ? &*model_ : nullptr;
}

platform::ObjectStoreCoordinator* PersistentStoreStack::persistentStoreCoordinator() {
  if (coordinatorTried_) return coordinator_.get();
  coordinatorTried_ = true;
  const QString storePath = QDir(documentsDirectory_).filePath(QStringLiteral("Nivora.sqlite"));
  platform::ObjectStoreError storeError;
  std::unique_ptr<platform::ObjectStoreCoordinator> coordinator;
  if (const platform::ObjectModel* model = managedObjectModel()) {
    coordinator = std::make_unique<platform::ObjectStoreCoordinator>(*model);
    if (coordinator->addSQLiteStore(storePath, &storeError)) {
      coordinator_ = std::move(coordinator);
      return coordinator_.get();
    }
  } else {
    storeError = platform::makeObjectStoreError(platform::ObjectStoreCannotOpen,
                                                QStringLiteral("The object model cannot be loaded."), modelError_);
  }
  platform::ObjectStoreError error{QStringLiteral("YOUR_ERROR_DOMAIN"), 9999,
                                   QStringLiteral("Failed to initialize the application's saved data"),
                                   QStringLiteral("There was an error creating or loading the application's saved data."),
                                   std::make_shared<const platform::ObjectStoreError>(storeError)};
  reportUnresolvedError(error);
  return nullptr;
}

platform::ObjectContext* PersistentStoreStack::managedObjectContext() {
  if (!context_) {
    if (platform::ObjectStoreCoordinator* coordinator = persistentStoreCoordinator())
      context_ = std::make_unique<platform::ObjectContext>(coordinator);
  }
  return context_.get();
}

void PersistentStoreStack::saveContext() {
  if (!context_ || !context_->hasChanges()) return;
  platform::ObjectStoreError error;
  if (!context_->save(&error)) reportUnresolvedError(error);
}

void PersistentStoreStack::reportUnresolvedError(const platform::ObjectStoreError& error) {
  platform::log(QStringLiteral("Unresolved error %1, %2").arg(error.description(), error.userInfoDescription()));
  TerminationHook hook;
  {
    std::lock_guard lock(hookMutex);
    hook = terminationHook;
  }
  if (!hook) std::abort();
  hook(error);
}

void PersistentStoreStack::setTerminationHook(TerminationHook hook) {
  std::lock_guard lock(hookMutex);
  terminationHook = std::move(hook);
}
