#include <QDir>

#include "Arguments.h"
#include "Subcommands.h"
#include "platform/KeyedArchive.h"
#include "platform/UserDefaults.h"
#include "promotion/ZOVGetMAC.h"

namespace tool {
namespace {

const QString homeOption = QStringLiteral("--home");

// The store ids whose promotion hit report an installation (--home, else NIVORA_HOME, else
// the user's) has not got accepted yet, one a line, in the order the app retries them.
// A list still in the older archived form is read as the app's next start will read it.
Outcome run(const QStringList& arguments, QTextStream& out) {
  const auto read = readArguments(arguments, {homeOption}, Inputs::None);
  if (const QString* problem = std::get_if<QString>(&read)) return Outcome::badArguments(*problem);
  const Arguments& given = std::get<Arguments>(read);
  if (given.options.contains(homeOption)) {
    const QString home = given.options.value(homeOption);
    if (home.isEmpty() || !QDir(home).exists())
      return Outcome::badArguments(QStringLiteral("--home needs an existing directory, not \"%1\"").arg(home));
    qputenv("NIVORA_HOME", QDir(home).absolutePath().toLocal8Bit());
  }
  const platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
  const QVariant stored = defaults.objectForKey(kUnpassListKey);
  QStringList ids;
  if (stored.typeId() == QMetaType::QByteArray && !defaults.boolForKey(kUnpassListNewCheckKey))
    ids = ZOVGetMAC::idsOfArchivedEntries(
        platform::KeyedArchive::unarchiveObjectWithData(stored.toByteArray()).value_or(QStringList()));
  else
    ids = defaults.stringArrayForKey(kUnpassListKey);
  for (const QString& id : ids) out << id << '\n';
  return Outcome::done();
}

}  // namespace

const Subcommand promotionPendingCommand{"promotion pending", "[--home DIR]", &run};

}  // namespace tool
