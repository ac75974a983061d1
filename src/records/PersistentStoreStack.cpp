#include "PersistentStoreStack.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <mutex>

#include "platform/env/Environment.h"
#include "platform/env/Log.h"
#include "platform/env/Paths.h"

namespace {

std::mutex hookMutex;
PersistentStoreStack::TerminationHook terminationHook;  // guarded by hookMutex
platform::StoreOptions sharedStoreOptions;              // set before the shared stack exists

// A file the store can never use as it is: moving it aside loses nothing and lets new
// calls be stored. A write-protected folder or a full disk is not the file's fault.
bool fileIsUnusable(const platform::ObjectStoreError& error) {
  switch (error.code) {
    case platform::ObjectStoreDamaged:
    case platform::ObjectStoreUnrecognised:
    case platform::ObjectStoreIncompatibleModel:
      return true;
    default:
      return error.cause() == platform::ObjectStoreError::Cause::Damaged;
  }
}

bool hasTerminationHook() {
  std::lock_guard lock(hookMutex);
  return static_cast<bool>(terminationHook);
}

platform::ObjectStoreError openingError(const platform::ObjectStoreError& storeError) {
  platform::ObjectStoreError error{
      QStringLiteral("YOUR_ERROR_DOMAIN"), 9999, QStringLiteral("Failed to initialize the application's saved data"),
      QStringLiteral("There was an error creating or loading the application's saved data."),
      std::make_shared<const platform::ObjectStoreError>(storeError)};
  return error;
}

}  // namespace

// The model is compiled into this static library, whose resource registration the linker
// would drop unless called by hand. Outside any namespace, as Q_INIT_RESOURCE requires.
static void initialiseModelResource() {
  static std::once_flag once;
  std::call_once(once, [] { Q_INIT_RESOURCE(Nivora); });
}

PersistentStoreStack& PersistentStoreStack::shared() {
  static PersistentStoreStack stack({}, {}, sharedStoreOptions);
  return stack;
}

void PersistentStoreStack::setSharedStoreOptions(platform::StoreOptions options) {
  sharedStoreOptions = std::move(options);
}

PersistentStoreStack::PersistentStoreStack(QString documentsDirectory, QString modelPath,
                                           platform::StoreOptions options)
    : documentsDirectory_(documentsDirectory.isEmpty() ? platform::Paths::documentsDirectory()
                                                       : std::move(documentsDirectory)),
      modelPath_(modelPath.isEmpty() ? QStringLiteral(":/model/Nivora.momd") : std::move(modelPath)),
      options_(std::move(options)) {
  // The listing's index of 100,000 calls is over 4 MiB: with SQLite's default 2 MiB of
  // page cache every load of the list read it from the file again. 6 MiB keeps it, and
  // is only taken as pages are read.
  options_.pageCacheKibibytes = 6144;
}

PersistentStoreStack::~PersistentStoreStack() {
  waitForOpeningAhead();
  // Objects still referenced elsewhere outlive the context; the context goes before its coordinator.
  context_.reset();
  coordinator_.reset();
}

QString PersistentStoreStack::storePath() const {
  return QDir(documentsDirectory_).filePath(QStringLiteral("Nivora.sqlite"));
}

const platform::ObjectModel* PersistentStoreStack::managedObjectModel() {
  waitForOpeningAhead();
  return loadModel();
}

const platform::ObjectModel* PersistentStoreStack::loadModel() {
  if (!modelLoaded_) {
    modelLoaded_ = true;
    initialiseModelResource();
    model_ = platform::ObjectModel::fromFile(modelPath_, &modelError_);
  }
  return model_ ? &*model_ : nullptr;
}

void PersistentStoreStack::openAhead() {
  if (coordinatorTried_ || openedAhead_.valid()) return;
  auto opened = std::make_shared<std::promise<void>>();
  openedAhead_ = opened->get_future();
  platform::Environment::current().startThread([this, opened] {
    openStore();
    opened->set_value();
  });
}

void PersistentStoreStack::waitForOpeningAhead() {
  if (openedAhead_.valid()) openedAhead_.get();
}

void PersistentStoreStack::openStore() {
  if (const platform::ObjectModel* model = loadModel()) {
    coordinator_ = open(*model);
  } else {
    condition_.state = StoreCondition::State::Unavailable;
    condition_.error = platform::makeObjectStoreError(
        platform::ObjectStoreCannotOpen, QStringLiteral("The object model cannot be loaded."), modelError_);
  }
}

platform::ObjectStoreCoordinator* PersistentStoreStack::persistentStoreCoordinator() {
  if (coordinatorTried_) return coordinator_.get();
  coordinatorTried_ = true;
  if (openedAhead_.valid())
    waitForOpeningAhead();
  else
    openStore();
  if (condition_.state != StoreCondition::State::Sound) {
    const platform::ObjectStoreError error = openingError(condition_.error);
    if (condition_.state == StoreCondition::State::Unavailable) {
      reportUnresolvedError(error);
    } else {
      platform::log(QStringLiteral("Record store: %1 %2").arg(error.description(), error.userInfoDescription()));
    }
  }
  return coordinator_.get();
}

std::unique_ptr<platform::ObjectStoreCoordinator> PersistentStoreStack::open(const platform::ObjectModel& model) {
  const QString path = storePath();
  // Paths may leave folders to what writes into them.
  if (!options_.readOnly) QDir().mkpath(documentsDirectory_);
  auto coordinator = std::make_unique<platform::ObjectStoreCoordinator>(model);
  platform::ObjectStoreError error;
  if (coordinator->addSQLiteStore(path, options_, &error)) {
    // Asked to only read, the store is as sound as it can be.
    if (coordinator->isReadOnly() && !options_.readOnly) {
      condition_.state = StoreCondition::State::ReadOnly;
      condition_.error =
          platform::makeObjectStoreError(platform::ObjectStoreSqlFailed, QStringLiteral("The store can only be read."),
                                         QStringLiteral("%1 is write-protected").arg(path));
      condition_.error.ownCause = platform::ObjectStoreError::Cause::WriteProtected;
    }
    return coordinator;
  }
  condition_.error = error;

  if (fileIsUnusable(error)) {
    if (hasTerminationHook()) {
      condition_.state = StoreCondition::State::Unavailable;
      return nullptr;
    }
    const std::optional<QString> movedTo = setAside(path);
    if (!movedTo) {
      condition_.state = StoreCondition::State::Unavailable;
      return nullptr;
    }
    coordinator = std::make_unique<platform::ObjectStoreCoordinator>(model);
    platform::ObjectStoreError fresh;
    if (!coordinator->addSQLiteStore(path, options_, &fresh)) {
      // The damage is set aside; what stops a new store now is the folder or the disk.
      condition_.state = StoreCondition::State::Unavailable;
      condition_.setAsidePath = *movedTo;
      condition_.error = fresh;
      return nullptr;
    }
    condition_.state = StoreCondition::State::SetAside;
    condition_.setAsidePath = *movedTo;
    platform::ObjectStoreError importError;
    condition_.salvagedRecords = std::max(0, coordinator->importReadableObjects(*movedTo, &importError));
    platform::log(QStringLiteral("Record store: set %1 aside as %2, started a new store with the %3 record(s) "
                                 "that could still be read")
                      .arg(path, *movedTo)
                      .arg(condition_.salvagedRecords));
    return coordinator;
  }

  // The file is kept as it is: show what can be read of it.
  coordinator = std::make_unique<platform::ObjectStoreCoordinator>(model);
  platform::StoreOptions readOnly = options_;
  readOnly.readOnly = true;
  platform::ObjectStoreError readError;
  if (coordinator->addSQLiteStore(path, readOnly, &readError)) {
    condition_.state = StoreCondition::State::ReadOnly;
    return coordinator;
  }
  condition_.state = StoreCondition::State::Unavailable;
  return nullptr;
}

std::optional<QString> PersistentStoreStack::setAside(const QString& path) const {
  const QString stamp = platform::Environment::current().now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  QString target = QStringLiteral("%1.damaged-%2").arg(path, stamp);
  for (int n = 2; QFile::exists(target); ++n) target = QStringLiteral("%1.damaged-%2-%3").arg(path, stamp).arg(n);
  if (!QFile::rename(path, target)) {
    platform::log(QStringLiteral("Record store: cannot move %1 aside to %2").arg(path, target));
    return std::nullopt;
  }
  // The log belongs to the file it was written for: it goes along under the name SQLite
  // looks for, so the pair still opens together, and never meets the new store.
  for (const char* companion : {"-wal", "-shm", "-journal"}) {
    const QString from = path + QLatin1String(companion);
    if (QFile::exists(from) && !QFile::rename(from, target + QLatin1String(companion)))
      platform::log(QStringLiteral("Record store: cannot move %1 aside").arg(from));
  }
  return target;
}

platform::ObjectContext* PersistentStoreStack::managedObjectContext() {
  if (!context_) {
    if (platform::ObjectStoreCoordinator* coordinator = persistentStoreCoordinator())
      context_ = std::make_unique<platform::ObjectContext>(coordinator);
  }
  return context_.get();
}

const StoreCondition& PersistentStoreStack::storeCondition() {
  persistentStoreCoordinator();
  return condition_;
}

bool PersistentStoreStack::saveContext() {
  if (!context_ || !context_->hasChanges()) return true;
  platform::ObjectStoreError error;
  if (context_->save(&error)) return true;
  noteFailure(error);
  return false;
}

void PersistentStoreStack::noteFailure(const platform::ObjectStoreError& error, bool whileReading) {
  lastFailure_ = error;
  lastFailureWhileReading_ = whileReading;
  reportUnresolvedError(error);
}

void PersistentStoreStack::reportUnresolvedError(const platform::ObjectStoreError& error) {
  platform::log(QStringLiteral("Unresolved error %1, %2").arg(error.description(), error.userInfoDescription()));
  TerminationHook hook;
  {
    std::lock_guard lock(hookMutex);
    hook = terminationHook;
  }
  if (hook) hook(error);
}

void PersistentStoreStack::setTerminationHook(TerminationHook hook) {
  std::lock_guard lock(hookMutex);
  terminationHook = std::move(hook);
}
