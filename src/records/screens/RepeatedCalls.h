#pragma once

#include <QString>
#include <vector>

#include "records/NivoraCoerData.h"

// A row of the records list while repeated calls are grouped: every call of one caller on
// one day. The caller is the normalised number, so "+86 138 0013 8000" and "13800138000"
// are one caller; calls without a number ("" or "(null)") are one caller too.
struct CallGroup {
  std::vector<qint64> callIDs;  // newest first: the row shows the first one's time

  qint64 newestID() const { return callIDs.front(); }
  int count() const { return int(callIDs.size()); }
};

// The calls (newest first, as liveCallSummaries lists them) grouped by caller and day
// (the sort key's first eight digits), the groups ordered by their newest call.
std::vector<CallGroup> groupRepeatedCalls(const std::vector<NivoraCoerData::CallSummary>& newestFirst);

// A grouped row's first line: the caller's title, followed by " (N)" when the row stands
// for N > 1 calls ("李娜 (3)").
QString groupedCallerTitle(const QString& callerTitle, int count);
