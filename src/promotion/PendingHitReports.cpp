#include "PendingHitReports.h"

#include <QSet>

#include "PromotionLinks.h"
#include "ZOVGetMAC.h"
#include "platform/env/Log.h"
#include "platform/settings/KeyedArchive.h"
#include "platform/settings/UserDefaults.h"

namespace PendingHitReports {

QStringList storedIds(const platform::UserDefaults& defaults) {
  const QVariant stored = defaults.objectForKey(kUnpassListKey);
  if (stored.typeId() == QMetaType::QByteArray && !defaults.boolForKey(kUnpassListNewCheckKey))
    return ZOVGetMAC::idsOfArchivedEntries(
        platform::KeyedArchive::unarchiveObjectWithData(stored.toByteArray()).value_or(QStringList()));
  return defaults.stringArrayForKey(kUnpassListKey);
}

QStringList newestWithinBound(QStringList ids, Notes notes) {
  while (ids.size() > ZOVGetMAC::kMaximumPendingIds) {
    if (notes == Notes::Logged)
      platform::log(QStringLiteral("ZOVGetMAC: the pending list holds more than %1 ids; the oldest, %2, is dropped")
                        .arg(ZOVGetMAC::kMaximumPendingIds)
                        .arg(ids.first()));
    ids.removeFirst();
  }
  return ids;
}

QStringList retried(const QStringList& ids, Notes notes) {
  QStringList kept;
  QSet<QString> seen;
  for (const QString& id : ids) {
    if (!PromotionLinks::isStoreId(id)) {
      if (notes == Notes::Logged)
        platform::log(QStringLiteral("ZOVGetMAC: the pending id \"%1\" is no store id; it is dropped").arg(id));
    } else if (!seen.contains(id)) {
      seen.insert(id);
      kept << id;
    }
  }
  return newestWithinBound(kept, notes);
}

QStringList pendingIds(const platform::UserDefaults& defaults) { return retried(storedIds(defaults), Notes::Silent); }

}  // namespace PendingHitReports
