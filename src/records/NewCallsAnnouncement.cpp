#include "NewCallsAnnouncement.h"

#include "RecordList.h"

std::optional<NewCallsAnnouncement> NewCallsAnnouncement::of(
    bool ownerHadRecords, const std::vector<NivoraCoerData::MergedCall>& inserted,
    const std::function<QString(const QString&)>& callerTitle) {
  if (!ownerHadRecords || inserted.empty()) return std::nullopt;
  // The list's order: the call time's digits, newest first; a time that did not parse has
  // no digits and comes last.
  const NivoraCoerData::MergedCall* newest = &inserted.front();
  QString newestKey = RecordList::sortKeyOf(newest->callTime);
  for (const NivoraCoerData::MergedCall& call : inserted) {
    const QString key = RecordList::sortKeyOf(call.callTime);
    if (key > newestKey) {
      newest = &call;
      newestKey = key;
    }
  }
  return NewCallsAnnouncement(int(inserted.size()), callerTitle(newest->caller));
}

QString NewCallsAnnouncement::summary() const { return QStringLiteral("%1 个未接来电").arg(count_); }
