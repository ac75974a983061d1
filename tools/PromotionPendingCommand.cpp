#include "Arguments.h"
#include "LineText.h"
#include "Subcommands.h"
#include "platform/settings/UserDefaults.h"
#include "promotion/PendingHitReports.h"

namespace tool {
namespace {

// The store ids whose promotion hit report an installation (--home, else NIVORA_HOME, else
// the user's) has not got accepted yet, one a line (escaped as one field: an id comes from
// a link of the maker's), in the order the app retries them: what the app's next start
// keeps of the list (PendingHitReports), read without changing the settings.
Outcome run(const QStringList& arguments, QTextStream& out) {
  const auto read = readArguments(arguments, {homeOption}, Inputs::None);
  if (const QString* problem = std::get_if<QString>(&read)) return Outcome::badArguments(*problem);
  const Arguments& given = std::get<Arguments>(read);
  if (const std::optional<QString> problem = useInstallationHome(given)) return Outcome::badArguments(*problem);
  const QStringList ids = PendingHitReports::pendingIds(platform::UserDefaults::standardUserDefaults());
  for (const QString& id : ids) out << lineField(id) << '\n';
  return Outcome::done();
}

}  // namespace

const Subcommand promotionPendingCommand{"promotion pending", "[--home DIR]", &run};

}  // namespace tool
