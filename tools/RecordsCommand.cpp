#include <nlohmann/json.hpp>

#include <QDate>
#include <QFileInfo>
#include <QHash>

#include "Arguments.h"
#include "NumberOption.h"
#include "StoreErrorText.h"
#include "Subcommands.h"
#include "account/PhoneNumber.h"
#include "platform/contacts/AddressBookDatabase.h"
#include "records/NivoraCoerData.h"
#include "records/PersistentStoreStack.h"
#include "records/RecordList.h"
#include "records/VisibleText.h"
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

// A spreadsheet runs a cell that starts with "=", "+", "-" or "@" as a formula, also after
// blanks; such a cell is written as text, unless it is a plain number.
QString spreadsheetSafe(const QString& cell) {
  qsizetype first = 0;
  while (first < cell.size() && cell.at(first).isSpace()) ++first;
  if (first == cell.size() || !QStringLiteral("=+-@").contains(cell.at(first))) return cell;
  for (QChar c : cell)
    if (!c.isDigit() && !QStringLiteral("+-() ").contains(c)) return u'\'' + cell;
  return cell;
}

QString csvQuoted(const QString& cell) {
  if (!cell.contains(u',') && !cell.contains(u'"') && !cell.contains(u'\n') && !cell.contains(u'\r')) return cell;
  return u'"' + QString(cell).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

// A field as the records list shows its text.
QString csvField(const QString& value) { return csvQuoted(spreadsheetSafe(visibleText(value))); }

// The caller as a text cell (="..."), so that a spreadsheet shows it as the list does: a
// leading 0 or + kept, a long number not turned into an exponent. The formula is a text
// literal with its quotes doubled, so nothing in the caller is ever run.
QString callerField(const QString& caller) {
  const QString shown = visibleText(caller);
  if (shown.isEmpty()) return shown;
  return csvQuoted(QStringLiteral("=\"") + QString(shown).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"');
}

void writeCsv(const std::vector<Row>& rows, QTextStream& out) {
  out << "caller,name,callTime,timeText\n";
  for (const Row& row : rows)
    out << callerField(row.caller) << ',' << csvField(row.name.value_or(QString())) << ',' << csvField(row.callTime)
        << ',' << csvField(row.timeText) << '\n';
}

// JSON text with every invisible format character and line or paragraph separator escaped
// as "\uXXXX", which JSON allows in a string: the values stay exactly as stored, and a
// terminal or editor shows no reordered or broken text. They occur only inside strings.
QString withInvisiblesEscaped(const QString& json) {
  QString escaped;
  escaped.reserve(json.size());
  for (qsizetype i = 0; i < json.size(); ++i) {
    const bool pair = json.at(i).isHighSurrogate() && i + 1 < json.size() && json.at(i + 1).isLowSurrogate();
    const char32_t codePoint = pair ? QChar::surrogateToUcs4(json.at(i), json.at(i + 1)) : json.at(i).unicode();
    const QChar::Category category = QChar::category(codePoint);
    const qsizetype units = pair ? 2 : 1;
    if (category == QChar::Other_Format || category == QChar::Separator_Line ||
        category == QChar::Separator_Paragraph) {
      for (qsizetype unit = i; unit < i + units; ++unit)
        escaped += QStringLiteral("\\u%1").arg(json.at(unit).unicode(), 4, 16, QLatin1Char('0'));
    } else {
      escaped += QStringView(json).mid(i, units);
    }
    i += units - 1;
  }
  return escaped;
}

void writeJson(const std::vector<Row>& rows, QTextStream& out) {
  nlohmann::json list = nlohmann::json::array();
  for (const Row& row : rows) {
    list.push_back({{"caller", row.caller.toStdString()},
                    {"name", row.name ? nlohmann::json(row.name->toStdString()) : nlohmann::json(nullptr)},
                    {"callTime", row.callTime.toStdString()},
                    {"timeText", row.timeText.toStdString()}});
  }
  out << withInvisiblesEscaped(QString::fromStdString(list.dump(2))) << '\n';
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
// wall clock); --deleted lists the calls the user deleted instead, for support. The store
// keeps no time of deletion, so both together give the deleted calls among those since
// that day.
Outcome run(const QStringList& arguments, QTextStream& out) {
  const auto read =
      readArguments(arguments, {homeOption, numberOption, QStringLiteral("--format"), QStringLiteral("--since")},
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
  const auto chosen = numberToUse(given);
  if (const Outcome* refusal = std::get_if<Outcome>(&chosen)) return *refusal;
  const QString& number = std::get<QString>(chosen);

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

const Subcommand recordsCommand{
    "records", "[--home DIR] [--number N] [--since yyyy-MM-dd] [--deleted] [--format csv|json]", &run,
    "lists the live calls of the number (the registered one unless --number), newest first\n"
    "--since keeps the calls of that day and later, by call time; with --deleted, the deleted\n"
    "calls among those since that day (the store keeps no time of deletion)\n"
    "exit status: 1 the record store cannot be read, 2 bad arguments, 6 no number registered"};

}  // namespace tool
