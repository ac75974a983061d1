#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "NivoraCoerData.h"

// What a download tells the user about the calls it stored: how many are new and who made
// the newest of them. Nothing for the first download of a number (the store held nothing
// for it, live or deleted: those calls are the whole list, not news) and nothing when the
// merge stored nothing new (calls already kept, or deleted by the user, are not stored
// again).
class NewCallsAnnouncement {
 public:
  // callerTitle turns a stored caller into what the list shows for it (the address-book
  // name, else the number).
  static std::optional<NewCallsAnnouncement> of(bool ownerHadRecords,
                                                const std::vector<NivoraCoerData::MergedCall>& inserted,
                                                const std::function<QString(const QString& caller)>& callerTitle);

  int count() const { return count_; }
  // The title of the latest call's caller; of calls in the same second, the first in the page.
  QString newestCaller() const { return newestCaller_; }
  // "3 个未接来电".
  QString summary() const;

 private:
  NewCallsAnnouncement(int count, QString newestCaller) : count_(count), newestCaller_(std::move(newestCaller)) {}

  int count_;
  QString newestCaller_;
};
