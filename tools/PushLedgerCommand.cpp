#include "Arguments.h"
#include "LineText.h"
#include "Subcommands.h"
#include "push/PushDataManager.h"

namespace tool {
namespace {

constexpr int exitLedgerUnreadable = 1;

// The push messages an installation (--home, else NIVORA_HOME, else the user's) has shown,
// oldest first: a header line, then id, message id, local date and application id per row.
// The ids come from the maker's service, so each is written as one field of the line.
// An installation that has shown none (no ledger yet) prints only the header.
Outcome run(const QStringList& arguments, QTextStream& out) {
  const auto read = readArguments(arguments, {homeOption}, Inputs::None);
  if (const QString* problem = std::get_if<QString>(&read)) return Outcome::badArguments(*problem);
  if (const std::optional<QString> problem = useInstallationHome(std::get<Arguments>(read)))
    return Outcome::badArguments(*problem);
  QString problem;
  const std::optional<QList<PushLedgerRow>> rows = PushDataManager::allRows(&problem);
  if (!rows) return Outcome{exitLedgerUnreadable, QStringLiteral("cannot read the push ledger: %1").arg(problem)};
  out << "ID\tMSGID\tCREATETIME\tAPPID\n";
  for (const PushLedgerRow& row : *rows)
    out << row.id << '\t' << lineField(row.msgId) << '\t' << lineField(row.createTime) << '\t' << lineField(row.appId)
        << '\n';
  return Outcome::done();
}

}  // namespace

const Subcommand pushLedgerCommand{"push ledger", "[--home DIR]", &run};

}  // namespace tool
