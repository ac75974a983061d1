#include "Arguments.h"
#include "MissedCallSync.h"
#include "NumberOption.h"
#include "StoreErrorText.h"
#include "Subcommands.h"
#include "records/PersistentStoreStack.h"

namespace tool {
namespace {

constexpr int exitNetwork = 3;
constexpr int exitRefused = 4;
constexpr int exitStore = 5;
constexpr int exitStoreBusy = 7;

int exitCodeOf(SyncResult::Failure failure) {
  switch (failure) {
    case SyncResult::Failure::Network:
      return exitNetwork;
    case SyncResult::Failure::Refused:
      return exitRefused;
    case SyncResult::Failure::Store:
      return exitStore;
    case SyncResult::Failure::StoreBusy:
      return exitStoreBusy;
    case SyncResult::Failure::None:
      break;
  }
  return exitSuccess;
}

QString newCallsText(int count) {
  return count == 1 ? QStringLiteral("1 new call") : QStringLiteral("%1 new calls").arg(count);
}

// Why the store cannot take calls, or nothing when it can. A store that another program
// holds longer than the store waits is busy, not damaged.
std::optional<Outcome> storeRefusal() {
  const StoreCondition& condition = PersistentStoreStack::shared().storeCondition();
  switch (condition.state) {
    case StoreCondition::State::Sound:
    case StoreCondition::State::SetAside:
      return std::nullopt;
    case StoreCondition::State::ReadOnly:
    case StoreCondition::State::Unavailable:
      break;
  }
  const QString reason = storeErrorText(condition.error);
  if (condition.error.cause() == platform::ObjectStoreError::Cause::Busy)
    return Outcome{exitStoreBusy, QStringLiteral("the record store is busy: %1").arg(reason)};
  if (condition.state == StoreCondition::State::ReadOnly)
    return Outcome{exitStore, QStringLiteral("the record store can only be read: %1").arg(reason)};
  return Outcome{exitStore, QStringLiteral("the record store cannot be used: %1").arg(reason)};
}

// Downloads every page of the registered number's (or --number's) missed calls into the
// installation's record store, merged as the app merges them, and says how many calls were
// new. Takes no installation lock: the app may run on the same home, and each page's merge
// is one write transaction of the store, which the app's merges wait for and see.
Outcome run(const QStringList& arguments, QTextStream& out) {
  const auto read = readArguments(arguments, {homeOption, numberOption}, Inputs::None);
  if (const QString* problem = std::get_if<QString>(&read)) return Outcome::badArguments(*problem);
  const Arguments& given = std::get<Arguments>(read);
  if (const std::optional<QString> problem = useInstallationHome(given)) return Outcome::badArguments(*problem);

  const auto chosen = numberToUse(given);
  if (const Outcome* refusal = std::get_if<Outcome>(&chosen)) return *refusal;
  const QString& number = std::get<QString>(chosen);

  // With a hook, a store file that cannot be used is reported and left where it is: the app,
  // which may have it open, is the one to set it aside and tell its user.
  PersistentStoreStack::setTerminationHook([](const platform::ObjectStoreError&) {});
  if (std::optional<Outcome> refusal = storeRefusal()) return *refusal;

  const SyncResult result = syncMissedCalls(number);
  if (result.failure != SyncResult::Failure::None) {
    QString problem = result.problem;
    if (result.pagesRead > 0)
      problem += QStringLiteral("; the %1 page(s) before it were stored, with %2")
                     .arg(result.pagesRead)
                     .arg(newCallsText(result.newCalls));
    return Outcome{exitCodeOf(result.failure), problem};
  }
  out << newCallsText(result.newCalls) << '\n';
  return Outcome::done();
}

}  // namespace

const Subcommand syncCommand{
    "sync", "[--home DIR] [--number N]", &run,
    "downloads every page of the number's missed calls into the store; prints \"N new calls\"\n"
    "exit status: 0 done, 2 bad arguments, 3 network failure (offline, time-out, HTTP error),\n"
    "4 refused by the record service, 5 record store damaged or unusable, 6 no number registered,\n"
    "7 record store busy (another program holds it; try again)"};

}  // namespace tool
