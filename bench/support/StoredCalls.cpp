#include "StoredCalls.h"

#include <QDateTime>
#include <QTimeZone>

#include "records/PersistentStoreStack.h"
#include "records/RecordList.h"

namespace bench {

QString callTime(int n, int secondsApart) {
  static const QDateTime start(QDate(2013, 1, 1), QTime(8, 0), QTimeZone(8 * 3600));
  return start.addSecs(qint64(n) * secondsApart).toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

QString caller(int n) { return QStringLiteral("138%1").arg(n % 500, 8, 10, QLatin1Char('0')); }

void fillStore(const QString& owner, int count, int secondsApart) {
  // Saved in parts, so filling leaves no more memory taken than a part's objects.
  constexpr int kCallsPerSave = 5000;
  platform::ObjectContext* context = PersistentStoreStack::shared().managedObjectContext();
  for (int n = 0; n < count; ++n) {
    if (n > 0 && n % kCallsPerSave == 0) PersistentStoreStack::shared().saveContext();
    const platform::ObjectRef record = context->insertNewObjectForEntityForName(RecordList::entityName);
    const QString time = callTime(n, secondsApart);
    record->setValue(caller(n), RecordList::mainCallKey);
    record->setValue(time, RecordList::callTimeKey);
    record->setValue(RecordList::sortKeyOf(time), RecordList::inserNum);
    record->setValue(owner, RecordList::userPhoneNum);
    record->setValue(RecordList::live, RecordList::deleteAgo);
  }
  PersistentStoreStack::shared().saveContext();
}

}  // namespace bench
