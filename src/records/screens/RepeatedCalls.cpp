#include "RepeatedCalls.h"

#include <QHash>

#include "account/PhoneNumber.h"

namespace {

constexpr qsizetype kDayDigits = 8;  // yyyyMMdd

// Who called, as the grouping tells callers apart: the normalised number; text without a
// digit stands for itself, and no number at all is one caller.
QString callerKey(const QString& caller) {
  const QString normalised = PhoneNumber::normalizedPhoneNumber(caller);
  if (!normalised.isEmpty()) return normalised;
  if (caller.isEmpty() || caller == QStringLiteral("(null)")) return QString();
  return u'\x1f' + caller;  // never a normalised number
}

}  // namespace

std::vector<CallGroup> groupRepeatedCalls(const std::vector<NivoraCoerData::CallSummary>& newestFirst) {
  std::vector<CallGroup> groups;
  QHash<QString, size_t> groupOf;
  for (const NivoraCoerData::CallSummary& call : newestFirst) {
    const QString key = callerKey(call.caller) + u'\x1e' + call.sortKey.left(kDayDigits);
    const auto found = groupOf.constFind(key);
    if (found != groupOf.constEnd()) {
      groups[*found].callIDs.push_back(call.objectID);
      continue;
    }
    groupOf.insert(key, groups.size());
    groups.push_back(CallGroup{{call.objectID}});
  }
  return groups;
}

QString groupedCallerTitle(const QString& callerTitle, int count) {
  return count > 1 ? QStringLiteral("%1 (%2)").arg(callerTitle).arg(count) : callerTitle;
}
