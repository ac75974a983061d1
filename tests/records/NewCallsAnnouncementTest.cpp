#include "records/NewCallsAnnouncement.h"

#include <gtest/gtest.h>

#include <vector>

#include "records/NivoraCoerData.h"
#include "records/RecordList.h"
#include "support/QtPrinters.h"

// What a download announces, from the store as it was before the page and the page itself,
// through the real merge: the calls it stored for the first time and whether the store held
// anything of the number before.
namespace {

using nlohmann::json;

const QString kOwner = QStringLiteral("13912345678");
const QString kOtherOwner = QStringLiteral("18612345678");

struct Call {
  const char* caller;
  const char* time;
};

struct Case {
  const char* name;
  std::vector<Call> storedBefore;     // for kOwner, from earlier downloads
  std::vector<Call> deletedBefore;    // of those, deleted by the user since
  std::vector<Call> otherOwnerCalls;  // stored for another registered number
  std::vector<Call> page;
  int count;  // 0: nothing announced
  const char* newestCaller;
};

const Case kCases[] = {
    {"FirstDownloadOfTheNumber",
     {},
     {},
     {},
     {{"13800138000", "2014/10/20 11:00:00"}, {"13611112222", "2014/10/20 10:00:00"}},
     0,
     ""},
    {"FirstDownloadWhileAnotherNumberHasCalls",
     {},
     {},
     {{"13800138000", "2014/10/19 09:00:00"}},
     {{"13611112222", "2014/10/20 10:00:00"}},
     0,
     ""},
    {"NewCallsAfterStoredOnes",
     {{"13611112222", "2014/10/19 09:00:00"}},
     {},
     {},
     {{"13611112222", "2014/10/19 09:00:00"},
      {"13700000001", "2014/10/20 10:00:00"},
      {"13800138000", "2014/10/20 11:30:00"}},
     2,
     "李雷"},
    {"TheNewestByTimeNotByPageOrder",
     {{"13611112222", "2014/10/19 09:00:00"}},
     {},
     {},
     {{"13700000001", "2014/10/20 10:00:00"},
      {"13700000002", "2014/10/20 11:59:59"},
      {"13700000003", "2014/10/20 11:00:00"}},
     3,
     "13700000002"},
    {"OnlyCallsTheUserDeleted",
     {{"13611112222", "2014/10/19 09:00:00"}, {"13800138000", "2014/10/20 11:30:00"}},
     {{"13800138000", "2014/10/20 11:30:00"}},
     {},
     {{"13611112222", "2014/10/19 09:00:00"}, {"13800138000", "2014/10/20 11:30:00"}},
     0,
     ""},
    {"ADeletedCallBesideANewOne",
     {{"13800138000", "2014/10/20 11:30:00"}},
     {{"13800138000", "2014/10/20 11:30:00"}},
     {},
     {{"13800138000", "2014/10/20 11:30:00"}, {"13611112222", "2014/10/20 11:00:00"}},
     1,
     "13611112222"},
    {"NothingNew",
     {{"13611112222", "2014/10/19 09:00:00"}},
     {},
     {},
     {{"13611112222", "2014/10/19 09:00:00"}, {"13611112222", "2014/10/19 09:00:00"}},
     0,
     ""},
    {"AnEmptyPage", {{"13611112222", "2014/10/19 09:00:00"}}, {}, {}, {}, 0, ""},
};

json page(const std::vector<Call>& calls) {
  json items = json::array();
  for (const Call& call : calls) items.push_back({{"MainCall", call.caller}, {"CallTime", call.time}});
  return items;
}

// What the list shows for a caller: the address book's name for the one contact here.
QString title(const QString& caller) {
  return caller == QLatin1String("13800138000") ? QStringLiteral("李雷") : caller;
}

class NewCallsAnnouncementTest : public ::testing::TestWithParam<Case> {};

TEST_P(NewCallsAnnouncementTest, AnnouncesOnlyCallsNewToAStoreThatKnewTheNumber) {
  const Case& c = GetParam();
  NivoraCoerData& store = NivoraCoerData::sharedCoerData();
  ASSERT_TRUE(store.InsertMyRecord(page(c.storedBefore), kOwner));
  ASSERT_TRUE(store.InsertMyRecord(page(c.otherOwnerCalls), kOtherOwner));
  for (const Call& call : c.deletedBefore)
    ASSERT_TRUE(store.deleteEntity(RecordList::entityName, kOwner, RecordList::mainCallKey, call.caller,
                                   RecordList::callTimeKey, call.time));

  const bool held = store.holdsRecordsOf(kOwner);
  std::vector<NivoraCoerData::MergedCall> inserted;
  ASSERT_TRUE(store.InsertMyRecord(page(c.page), kOwner, &inserted));
  const std::optional<NewCallsAnnouncement> announced = NewCallsAnnouncement::of(held, inserted, title);

  ASSERT_EQ(announced.has_value(), c.count > 0);
  if (!announced) return;
  EXPECT_EQ(announced->count(), c.count);
  EXPECT_EQ(announced->newestCaller(), QString::fromUtf8(c.newestCaller));
  EXPECT_EQ(announced->summary(), QStringLiteral("%1 个未接来电").arg(c.count));
}

INSTANTIATE_TEST_SUITE_P(Downloads, NewCallsAnnouncementTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
