#include <nlohmann/json.hpp>

#include <QDate>
#include <QFileInfo>
#include <QHash>

#include "Arguments.h"
#include "StoreErrorText.h"
#include "Subcommands.h"
#include "account/AccountKeys.h"
#include "account/PhoneNumber.h"
#include "platform/AddressBookDatabase.h"
#include "records/NivoraCoerData.h"
#include "records/PersistentStoreStack.h"
#include "records/RecordList.h"
#include "records/toolObject.h"

namespace tool {
namespace {

constexpr int exitStoreUnreadable = 1;

struct Row {
  QString caller;
  std::optional<QString> name;
  QString callTime;
  QString timeText;
};

// Names by normalised number; of two contacts sharing a number the later one counts, as
// on the records screen.
QHash<QString, QString> namesByNumber() {
  QHash<QString, QString> names;
  for (const platform::AddressBookPerson& person : platform::AddressBookDatabase::shared().read().people)
    for (const platform::AddressBookPhone& phone : person.phones)
      if (!phone.value.isEmpty()) names.insert(PhoneNumber::normalizedPhoneNumber(phone.value), person.compositeName());
  return names;
}

// A spreadsheet runs a cell that starts with "=", "+", "-" or "@" as a formula; the caller
// comes from the service, so such a cell is written as text, unless it is a plain number
// such as "+86 139-1234-5678".
QString spreadsheetSafe(const QString& cell) {
  if (cell.isEmpty() || !QStringLiteral("=+-@\t\r").contains(cell.front())) return cell;
  for (QChar c : cell)
    if (!c.isDigit() && !QStringLiteral("+-() ").contains(c)) return u'\'' + cell;
  return cell;
}

QString csvField(const QString& value) {
  const QString safe = spreadsheetSafe(value);
  if (!safe.contains(u',') && !safe.contains(u'"') && !safe.contains(u'\n') && !safe.contains(u'\r')) return safe;
  return u'"' + QString(safe).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

void writeCsv(const std::vector<Row>& rows, QTextStream& out) {
  out << "caller,name,callTime,timeText\n";
  for (const Row& row : rows)
    out << csvField(row.caller) << ',' << csvField(row.name.value_or(QString())) << ',' << csvField(row.callTime) << ','
        << csvField(row.timeText) << '\n';
}

void writeJson(const std::vector<Row>& rows, QTextStream& out) {
  nlohmann::json list = nlohmann::json::array();
  for (const Row& row : rows) {
    list.push_back({{"caller", row.caller.toStdString()},
                    {"name", row.name ? nlohmann::json(row.name->toStdString()) : nlohmann::json(nullptr)},
                    {"callTime", row.callTime.toStdString()},
                    {"timeText", row.timeText.toStdString()}});
  }
  out << QString::fromStdString(list.dump(2)) << '\n';
}

// The smallest call-time digits (the sort key) of the day the text names as yyyy-MM-dd;
// nothing for any other text, a day that does not exist included.
std::optional<QString> firstKeyOfDay(const QString& text) {
  const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
  if (!day.isValid() || day.toString(QStringLiteral("yyyy-MM-dd")) != text) return std::nullopt;
  return day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("000000");
}

// The number's tombstones (the calls the user deleted), newest first; nothing when the
// store cannot be read.
std::optional<platform::FetchedObjects> deletedRecords(const QString& number) {
  platform::ObjectContext* context = PersistentStoreStack::shared().managedObjectContext();
  if (!context) return std::nullopt;
  const platform::FetchRequest request{
      RecordList::entityName,
      platform::Predicate::where(RecordList::userPhoneNum, number).andWhere(RecordList::deleteAgo, RecordList::deleted),
      platform::SortDescriptor{RecordList::inserNum, false}, NivoraCoerData::kListingBatchSize};
  platform::ObjectStoreError error;
  std::optional<platform::FetchedObjects> found = context->executeFetchRequest(request, &error);
  if (!found) PersistentStoreStack::shared().noteFailure(error, true);
  return found;
}

// The live records of a number (the registered one unless --number), newest first, as
// CSV or JSON: caller, name from the address book where known, call time, the row's text.
// --since keeps the calls of that day and later (by the call time as stored: the service's
// wall clock); --deleted lists the calls the user deleted instead, for support.
Outcome run(const QStringList& arguments, QTextStream& out) {
  const auto read = readArguments(
      arguments, {homeOption, QStringLiteral("--number"), QStringLiteral("--format"), QStringLiteral("--since")},
      Inputs::None, {QStringLiteral("--deleted")});
  if (const QString* problem = std::get_if<QString>(&read)) return Outcome::badArguments(*problem);
  const Arguments& given = std::get<Arguments>(read);
  const QMap<QString, QString>& options = given.options;
  const QString format = options.value(QStringLiteral("--format"), QStringLiteral("csv"));
  if (format != QLatin1String("csv") && format != QLatin1String("json"))
    return Outcome::badArguments(QStringLiteral("--format is csv or json, not %1").arg(format));
  QString firstKey;
  if (options.contains(QStringLiteral("--since"))) {
    const QString since = options.value(QStringLiteral("--since"));
    const std::optional<QString> key = firstKeyOfDay(since);
    if (!key) return Outcome::badArguments(QStringLiteral("--since needs a day as yyyy-MM-dd, not \"%1\"").arg(since));
    firstKey = *key;
  }
  if (const std::optional<QString> problem = useInstallationHome(given)) return Outcome::badArguments(*problem);
  const QString number = options.value(QStringLiteral("--number"), AccountKeys::loginPhoneNumber.value());
  if (number.isEmpty()) return Outcome::badArguments(QStringLiteral("no number is registered; give --number N"));

  // Read, never written: not even a store is created where none is, which holds no calls.
  platform::StoreOptions readOnly;
  readOnly.readOnly = true;
  PersistentStoreStack::setSharedStoreOptions(readOnly);
  const bool hasStore = QFileInfo::exists(PersistentStoreStack::shared().storePath());
  // A store the app cannot open ends the app; here it ends the command with the reason.
  std::optional<platform::ObjectStoreError> failure;
  PersistentStoreStack::setTerminationHook([&](const platform::ObjectStoreError& error) { failure = error; });
  const auto records = !hasStore ? std::optional(platform::FetchedObjects())
                       : given.flags.contains(QStringLiteral("--deleted"))
                           ? deletedRecords(number)
                           : NivoraCoerData::sharedCoerData().searchAllCollectionWithEntity(
                                 RecordList::entityName, number, RecordList::inserNum, false);
  PersistentStoreStack::setTerminationHook(nullptr);
  if (failure || !records) {
    const QString reason = failure ? storeErrorText(*failure) : QStringLiteral("the listing failed");
    return Outcome{exitStoreUnreadable, QStringLiteral("cannot read the record store: %1").arg(reason)};
  }

  const QHash<QString, QString> names = namesByNumber();
  std::vector<Row> rows;
  for (const platform::ObjectRef& record : *records) {
    // Newest first: the first call before the day ends the list.
    if (record->valueForKey(RecordList::inserNum).value_or(QString()) < firstKey) break;
    Row row;
    row.caller = record->valueForKey(RecordList::mainCallKey).value_or(QString());
    const auto name = names.constFind(PhoneNumber::normalizedPhoneNumber(row.caller));
    if (name != names.constEnd()) row.name = *name;
    row.callTime = record->valueForKey(RecordList::callTimeKey).value_or(QString());
    row.timeText = toolObject::sharedToolObject().dateConversion(row.callTime).value_or(QString());
    rows.push_back(std::move(row));
  }
  if (format == QLatin1String("json"))
    writeJson(rows, out);
  else
    writeCsv(rows, out);
  return Outcome::done();
}

}  // namespace

const Subcommand recordsCommand{"records",
                                "[--home DIR] [--number N] [--since yyyy-MM-dd] [--deleted] [--format csv|json]", &run,
                                "exit status 1: the record store cannot be read"};

}  // namespace tool
