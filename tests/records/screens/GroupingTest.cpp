#include "platform/env/Dispatch.h"
#include "platform/settings/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/EditingDeleteControl.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Touch.h"
#include "records/NivoraCoerData.h"
#include "records/RecordList.h"
#include "records/RecordsKeys.h"
#include "records/screens/RecirdTableViewCell.h"
#include "records/screens/RecordSearchBar.h"
#include "records/screens/RecordsScreenTest.h"

// Repeated calls grouped: with the setting on, the calls of one caller on one day are one
// row with their count and the newest call's time; deleting the row deletes them all.
namespace records_screens_test {
namespace {

struct GroupingCase {
  const char* name;
  bool grouping;
  std::vector<std::pair<QString, QString>> calls;
  QStringList firstLines;
  QStringList secondLines;
};

void PrintTo(const GroupingCase& c, std::ostream* out) { *out << c.name; }

class GroupingTest : public RecordsScreenTest {
 protected:
  void setGrouping(bool on) { RecordsKeys::groupRepeatedCalls.setValue(on); }
  QStringList secondLines() {
    QStringList lines;
    for (int row = 0; row < table()->numberOfRowsInSection(0); ++row) lines << cellAt(row)->titleSecond()->text();
    return lines;
  }
};

class GroupingCaseTest : public GroupingTest, public ::testing::WithParamInterface<GroupingCase> {};

TEST_P(GroupingCaseTest, ShowsOneRowPerCallerAndDay) {
  setGrouping(GetParam().grouping);
  addServiceCalls(GetParam().calls);
  showScreen();
  EXPECT_EQ(firstLines(), GetParam().firstLines);
  EXPECT_EQ(secondLines(), GetParam().secondLines);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, GroupingCaseTest,
    ::testing::Values(GroupingCase{"SameCallerSameDay",
                                   true,
                                   {{"13600000000", "2014/10/20 09:00:00"},
                                    {"13600000000", "2014/10/20 11:00:00"},
                                    {"13600000000", "2014/10/20 10:00:00"}},
                                   {"13600000000 (3)"},
                                   {"今天 11:00:00"}},
                      GroupingCase{
                          "SameCallerTwoWritingsSameDay",
                          true,
                          {{"+86 136 0000 0000", "2014/10/20 09:00:00"}, {"13600000000", "2014/10/20 08:00:00"}},
                          {"+86 136 0000 0000 (2)"},
                          {"今天 09:00:00"}},
                      GroupingCase{"SameCallerDifferentDays",
                                   true,
                                   {{"13600000000", "2014/10/20 00:00:01"}, {"13600000000", "2014/10/19 23:59:59"}},
                                   {"13600000000", "13600000000"},
                                   {"今天 00:00:01", "昨天 23:59:59"}},
                      GroupingCase{"DifferentCallersSameDay",
                                   true,
                                   {{"13600000000", "2014/10/20 09:00:00"}, {"13600000001", "2014/10/20 10:00:00"}},
                                   {"13600000001", "13600000000"},
                                   {"今天 10:00:00", "今天 09:00:00"}},
                      // A group sits where its newest call sorts, between the calls of other callers.
                      GroupingCase{"GroupsInterleaved",
                                   true,
                                   {{"13600000000", "2014/10/20 08:00:00"},
                                    {"13600000001", "2014/10/20 09:00:00"},
                                    {"13600000000", "2014/10/20 10:00:00"},
                                    {"13600000002", "2014/10/20 07:00:00"}},
                                   {"13600000000 (2)", "13600000001", "13600000002"},
                                   {"今天 10:00:00", "今天 09:00:00", "今天 07:00:00"}},
                      GroupingCase{"OffShowsEveryCall",
                                   false,
                                   {{"13600000000", "2014/10/20 09:00:00"}, {"13600000000", "2014/10/20 10:00:00"}},
                                   {"13600000000", "13600000000"},
                                   {"今天 10:00:00", "今天 09:00:00"}}),
    [](const ::testing::TestParamInfo<GroupingCase>& info) { return std::string(info.param.name); });

// Three calls of one caller today as one row, and another caller's call.
class GroupDeleteTest : public GroupingTest, public ::testing::WithParamInterface<bool> {
 protected:
  void showGroup() {
    setGrouping(true);
    addServiceCalls({{"13600000000", "2014/10/20 09:00:00"},
                     {"13600000000", "2014/10/20 10:00:00"},
                     {"13600000000", "2014/10/20 11:00:00"},
                     {"13600000001", "2014/10/20 08:00:00"},
                     {"13600000000", "2014/10/19 08:00:00"}});
    showScreen();
    ASSERT_EQ(firstLines(), QStringList({"13600000000 (3)", "13600000001", "13600000000"}));
  }
};

TEST_P(GroupDeleteTest, DeletingAGroupedRowLeavesTombstonesForAllItsCalls) {
  showGroup();
  if (GetParam()) {
    swipeRowLeft(0);
  } else {
    touch::tap(navigation_->navigationBar()->rightButton());
    touch::tap(cellAt(0)->editingControl());
  }
  touch::tap(cellAt(0)->deleteButton());
  settle();
  EXPECT_EQ(firstLines(), QStringList({"13600000001", "13600000000"}));
  EXPECT_EQ(screen_->callGroups().size(), 2u);
  EXPECT_EQ(storedCallers(), QStringList({"13600000001", "13600000000"}));
  for (const char* time : {"2014/10/20 09:00:00", "2014/10/20 10:00:00", "2014/10/20 11:00:00"}) {
    const platform::ObjectRef record = NivoraCoerData::sharedCoerData().queryASingle(
        RecordList::entityName, kOwner, RecordList::mainCallKey, QStringLiteral("13600000000"), RecordList::callTimeKey,
        QString::fromLatin1(time));
    ASSERT_NE(record, nullptr) << time;
    EXPECT_EQ(record->valueForKey(RecordList::deleteAgo), RecordList::deleted) << time;
  }

  // The service reports them again: they stay deleted, grouped or not.
  platform::Dispatch::performInBackground([screen = screen_] { screen->requestLoadData(QStringLiteral("first")); });
  ASSERT_TRUE(waitForDownloads(2));
  EXPECT_EQ(handled_.last(), true);
  EXPECT_EQ(firstLines(), QStringList({"13600000001", "13600000000"}));
  setGrouping(false);
  screen_->searchTextChanged(QStringLiteral("1360000000"));  // any re-read
  screen_->searchTextChanged(QString());
  EXPECT_EQ(firstLines(), QStringList({"13600000001", "13600000000"}));
}

INSTANTIATE_TEST_SUITE_P(Ways, GroupDeleteTest, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
  return std::string(info.param ? "BySwipe" : "InEditMode");
});

TEST_F(GroupingTest, SearchFindsGroupedRows) {
  setGrouping(true);
  addServiceCalls({{"13600000000", "2014/10/20 09:00:00"},
                   {"+86 13600000000", "2014/10/20 10:00:00"},
                   {"13700000000", "2014/10/20 11:00:00"}});
  showScreen();
  ASSERT_EQ(firstLines(), QStringList({"13700000000", "+86 13600000000 (2)"}));
  screen_->searchBar()->textField()->setText(QStringLiteral("136 0000"));
  settle();
  EXPECT_EQ(firstLines(), QStringList({"+86 13600000000 (2)"}));
}

// The setting switched while another screen covers the list takes effect when it shows again.
TEST_F(GroupingTest, TheSettingTakesEffectWhenTheListAppearsAgain) {
  addServiceCalls({{"13600000000", "2014/10/20 09:00:00"}, {"13600000000", "2014/10/20 10:00:00"}});
  showScreen();
  ASSERT_EQ(firstLines(), QStringList({"13600000000", "13600000000"}));
  for (bool grouping : {true, false}) {
    auto* other = new ui::ViewController;
    navigation_->pushViewController(other, false);
    setGrouping(grouping);
    navigation_->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(firstLines(), grouping ? QStringList({"13600000000 (2)"}) : QStringList({"13600000000", "13600000000"}));
  }
}

}  // namespace
}  // namespace records_screens_test
