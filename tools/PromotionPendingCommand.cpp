#include "Arguments.h"
#include "LineText.h"
#include "Subcommands.h"
#include "platform/KeyedArchive.h"
#include "platform/UserDefaults.h"
#include "promotion/ZOVGetMAC.h"

namespace tool {
namespace {

// The store ids whose promotion hit report an installation (--home, else NIVORA_HOME, else
// the user's) has not got accepted yet, one a line (escaped as one field: an id comes from
// a link of the maker's), in the order the app retries them.
// A list still in the older archived form is read as the app's next start will read it.
Outcome run(const QStringList& arguments, QTextStream& out) {
  const auto read = readArguments(arguments, {homeOption}, Inputs::None);
  if (const QString* problem = std::get_if<QString>(&read)) return Outcome::badArguments(*problem);
  const Arguments& given = std::get<Arguments>(read);
  if (const std::optional<QString> problem = useInstallationHome(given)) return Outcome::badArguments(*problem);
  const platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
  const QVariant stored = defaults.objectForKey(kUnpassListKey);
  QStringList ids;
  if (stored.typeId() == QMetaType::QByteArray && !defaults.boolForKey(kUnpassListNewCheckKey))
    ids = ZOVGetMAC::idsOfArchivedEntries(
        platform::KeyedArchive::unarchiveObjectWithData(stored.toByteArray()).value_or(QStringList()));
  else
    ids = defaults.stringArrayForKey(kUnpassListKey);
  for (const QString& id : ids) out << lineField(id) << '\n';
  return Outcome::done();
}

}  // namespace

const Subcommand promotionPendingCommand{"promotion pending", "[--home DIR]", &run};

}  // namespace tool
