#pragma once

#include <QStringList>

namespace platform {
class UserDefaults;
}

// The pending list of hit reports ("unpasslist", ZOVGetMAC.h) read by the app's rules, in
// one place for the app's start and for nivora-tool, so both see the same ids. Stateless;
// nothing here writes the settings.
namespace PendingHitReports {

// Whether what is left out is logged: the app logs what it drops, a reader that only
// shows the list drops nothing.
enum class Notes { Logged, Silent };

// The ids as the next start finds them: a list still in the older archived form, before
// the one-time migration has run, is read as the migration will convert it.
QStringList storedIds(const platform::UserDefaults& defaults);

// The newest ZOVGetMAC::kMaximumPendingIds of `ids`: beyond the bound the oldest go.
QStringList newestWithinBound(QStringList ids, Notes notes);

// What start-up keeps of stored ids, in the order it retries them: store ids only, each
// once, within the bound.
QStringList retried(const QStringList& ids, Notes notes);

// The ids the app's next start keeps pending and retries, in that order.
QStringList pendingIds(const platform::UserDefaults& defaults);

}  // namespace PendingHitReports
