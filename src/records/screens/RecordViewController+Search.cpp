#include "RecordViewController.h"
#include "account/AddressBookPeration.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "records/NivoraCoerData.h"
#include "records/RecordList.h"

void RecordViewController::searchTextChanged(const QString& text) {
  RecordSearch search(text);
  // Blanks typed around the text find what they found before.
  if (search.text() == search_.text()) return;
  search_ = std::move(search);
  reloadListFromStore();
  tableView()->reloadData();
}

// A failed read is left to the first keystroke, which reads again and tells of it.
void RecordViewController::readCallsForSearch() {
  NivoraCoerData::sharedCoerData().liveCallsByCaller(download_->oldPhoneNumber());
}

void RecordViewController::letGoOfCallsForSearch() {
  if (!searchMayFollow()) NivoraCoerData::sharedCoerData().forgetLiveCalls();
}

bool RecordViewController::searchMayFollow() const {
  return !search_.isEmpty() || (searchBar_ && searchBar_->textField()->isFirstResponder());
}

std::optional<platform::FetchedObjects> RecordViewController::readRows(const QString& owner, bool grouping) {
  NivoraCoerData& store = NivoraCoerData::sharedCoerData();
  grouped_ = false;
  groups_.clear();
  std::optional<QStringList> callers;
  if (search_.isEmpty()) {
    if (!searchMayFollow()) store.forgetLiveCalls();
  } else {
    const std::shared_ptr<const NivoraCoerData::LiveCalls> live = store.liveCallsByCaller(owner);
    if (!live) return std::nullopt;
    const auto people = AddressBookPeration::sharedInspector().allPeopleForPhone();
    if (!grouping)
      return store.recordsWithIDs(
          live->callsOf([&](const QString& caller) { return search_.matches(caller, *people); }));
    callers = search_.matchingCallers(live->callers, *people);
  }
  if (!grouping) return store.searchAllCollectionWithEntity(RecordList::entityName, owner, RecordList::inserNum, false);
  const std::optional<std::vector<NivoraCoerData::CallSummary>> calls = store.liveCallSummaries(owner, callers);
  if (!calls) return std::nullopt;
  std::vector<CallGroup> groups = groupRepeatedCalls(*calls);
  std::vector<qint64> newest;
  newest.reserve(groups.size());
  for (const CallGroup& group : groups) newest.push_back(group.newestID());
  std::optional<platform::FetchedObjects> rows = store.recordsWithIDs(std::move(newest));
  if (!rows) return std::nullopt;
  grouped_ = true;
  groups_ = std::move(groups);
  return rows;
}
