#include <QTest>

#include "platform/env/DelayedPerform.h"
#include "platform/env/Dispatch.h"
#include "platform/env/FirstFrame.h"
#include "platform/env/HandsetEnvironment.h"
#include "platform/settings/UserDefaults.h"
#include "platform/testing/ManualClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Touch.h"
#include "records/NivoraCoerData.h"
#include "records/PersistentStoreStack.h"
#include "records/RecordList.h"
#include "records/screens/RecirdTableViewCell.h"
#include "records/screens/RecordsScreenTest.h"
#include "services/ServiceTime.h"
#include "support/SqlElsewhere.h"
#include "support/TestHome.h"

namespace records_screens_test {
namespace {

// Reads back the refresh text the screen saved; tests that need an earlier value plant it under
// the same key.
QString lastUpdated() {
  return platform::UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("LastUpdated"));
}

// In a launching program the first page is asked for once the first frame is drawn: its
// answer cannot be in that frame, and storing it would take the main thread from it.
TEST_F(RecordsScreenTest, TheFirstPageWaitsForTheLaunchsFirstFrame) {
  addServiceCalls(3);
  platform::FirstFrame::hold();
  showScreenAndGoOn();
  // Time enough for a request over loopback: none goes while the frame is held.
  EXPECT_FALSE(waitUntil([this] { return !requestedPages().empty(); }, 1));
  platform::FirstFrame::release();
  ASSERT_TRUE(waitForDownloads(1));
  EXPECT_EQ(requestedPages(), std::vector<int>({1}));
  EXPECT_EQ(table()->numberOfRowsInSection(0), 3);
}

TEST_F(RecordsScreenTest, ScrollingToTheEndAsksForTheNextPageAlsoPastTheLastOne) {
  addServiceCalls(45);  // pages 1 and 2 hold 20 calls, page 3 five
  showScreen();
  EXPECT_EQ(table()->numberOfRowsInSection(0), 20);
  // Download 1 came with showScreen(), so download n is page n here. Pages 4 to 6 are empty, yet
  // they are handled as successes and the page number still climbs.
  for (int downloads = 2; downloads <= 6; ++downloads) {
    flickToEnd();
    ASSERT_TRUE(waitForDownloads(downloads)) << "download " << downloads;
  }
  EXPECT_EQ(requestedPages(), std::vector<int>({1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(handled_, QList<bool>({true, true, true, true, true, true}));
  EXPECT_EQ(screen_->pageNumber(), 6);
  EXPECT_EQ(table()->numberOfRowsInSection(0), 45);
  EXPECT_EQ(shownMessage(), "");

  // Back at the top, a pull to refresh starts from page 1 again.
  table()->setContentOffset(QPointF(0, 0));
  pullToRefresh();
  ASSERT_TRUE(waitForDownloads(7));
  EXPECT_EQ(screen_->pageNumber(), 1);
  flickToEnd();
  ASSERT_TRUE(waitForDownloads(8));
  // The page number restarted, so the flick asks for page 2, not 7. Both pages bring calls that
  // are already stored, which is why the list stays at 45 rows.
  EXPECT_EQ(requestedPages(), std::vector<int>({1, 2, 3, 4, 5, 6, 1, 2}));
  EXPECT_EQ(table()->numberOfRowsInSection(0), 45);
}

TEST_F(RecordsScreenTest, AListShorterThanTheTableAsksForTheNextPageWheneverAScrollComesToRest) {
  addServiceCalls(3);
  showScreen();
  const QPointF top = table()->bounds().topLeft();
  // Three rows of 60 points fill only 180, so there is no end to scroll to: a drag of 100 points
  // that comes to rest is enough to ask for a page.
  for (int downloads = 2; downloads <= 3; ++downloads) {
    touch::drag(table(), top + QPointF(160, 300), top + QPointF(160, 200), 5, 10);
    ASSERT_TRUE(waitForDownloads(downloads));
  }
  EXPECT_EQ(requestedPages(), std::vector<int>({1, 2, 3}));
}

TEST_F(RecordsScreenTest, AScrollThatStopsShortOfTheEndAsksForNothing) {
  addServiceCalls(20);
  showScreen();
  const QPointF top = table()->bounds().topLeft();
  // Slowly, with the finger resting before it lifts: nothing flies on.
  touch::drag(table(), top + QPointF(160, 300), top + QPointF(160, 200), 10, 30, 300);
  // Gives a wrongly started request time to go out before the requests are read. The 20 rows are
  // 1200 points high and the drag moved 100, so the end is far off.
  settle();
  EXPECT_EQ(requestedPages(), std::vector<int>({1}));
}

TEST_F(RecordsScreenTest, ASuccessfulDownloadWritesTheRefreshTimeAndShowsItOneSecondLater) {
  addServiceCalls(2);
  showScreen();
  const QString expected = QStringLiteral("上次刷新时间 10月 20, 12:00:00 下午");
  EXPECT_EQ(lastUpdated(), expected);
  EXPECT_EQ(refreshTitle(), "下拉刷新");
  // The text is saved at once but reaches the title through a delay on the manual clock: at 0.99 s
  // the old title still stands, and the further 0.01 s completes the second.
  testing_support::manualClock().advance(0.99);
  EXPECT_EQ(refreshTitle(), "下拉刷新");
  testing_support::manualClock().advance(0.01);
  EXPECT_EQ(refreshTitle(), expected);
}

TEST_F(RecordsScreenTest, APageThatAddsNothingRenewsTheRefreshTimeAndRereadsTheList) {
  addServiceCalls(25);  // longer than the table, so letting go of the pull asks for no next page
  showScreen();
  // The environment's time stands still, so both downloads write the same text. Planting "old" in
  // between makes the second write visible.
  platform::UserDefaults::standardUserDefaults().setObject(QStringLiteral("old"), QStringLiteral("LastUpdated"));
  pullToRefresh();
  EXPECT_EQ(refreshTitle(), "正在刷新中");
  ASSERT_TRUE(waitForDownloads(2));
  EXPECT_EQ(handled_, QList<bool>({true, true}));
  EXPECT_EQ(lastUpdated(), "上次刷新时间 10月 20, 12:00:00 下午");
  EXPECT_EQ(table()->numberOfRowsInSection(0), 20);
  EXPECT_FALSE(screen_->refreshControl()->isRefreshing());
  testing_support::manualClock().advance(1);
  EXPECT_EQ(refreshTitle(), "上次刷新时间 10月 20, 12:00:00 下午");
}

TEST_F(RecordsScreenTest, ALaterStartShowsTheLastRefreshTimeAsTheTitle) {
  platform::UserDefaults::standardUserDefaults().setObject(QStringLiteral("上次刷新时间 10月 19, 8:01:02 上午"),
                                                           QStringLiteral("LastUpdated"));
  // Offline, no download can replace the planted text. showScreen() still passes, because a failed
  // download is reported through dataHandled too.
  testing_support::handset().setOffline(true);
  showScreen();
  EXPECT_EQ(refreshTitle(), "上次刷新时间 10月 19, 8:01:02 上午");
}

TEST_F(RecordsScreenTest, EveryPageIsMergedIntoTheStoreAndTheWholeStoreShown) {
  // The services repeat this call with the same number and time, so the merge has to recognise it:
  // one stored and two downloaded calls give two records, not three.
  storeRecords({{"13700000000", "2014/10/01 10:00:00"}});
  addServiceCalls({{"13600000000", "2014/10/20 11:00:00"}, {"13700000000", "2014/10/01 10:00:00"}});
  showScreen();
  EXPECT_EQ(firstLines(), QStringList({"13600000000", "13700000000"}));
  const auto stored = NivoraCoerData::sharedCoerData().searchAllCollectionWithEntity(RecordList::entityName, kOwner,
                                                                                     RecordList::inserNum, false);
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->size(), 2u);
}

TEST_F(RecordsScreenTest, ARegisteredNumberChangeEmptiesTheListAndLoadsTheNewNumbersCalls) {
  addServiceCalls(3);
  const QString other = QStringLiteral("13522223333");
  const std::optional<QDateTime> time = services::service_time::parseCallTime(QStringLiteral("2014/10/20 10:00:00"));
  services().state().addMissedCall(other, {QStringLiteral("13811112222"), *time});
  showScreen();
  ASSERT_EQ(table()->numberOfRowsInSection(0), 3);

  // Another number registered while the tab was away: it notices when it appears again.
  platform::UserDefaults::standardUserDefaults().setObject(other, QStringLiteral("loginphonenumber"));
  // Plays a tab change: false takes the screen away, true brings it back. The second transition
  // stays open at first, so the next expectations see the list emptied before the new number's
  // calls are in.
  navigation_->beginAppearanceTransition(false, false);
  navigation_->endAppearanceTransition();
  navigation_->beginAppearanceTransition(true, false);
  EXPECT_EQ(table()->numberOfRowsInSection(0), 0);
  EXPECT_EQ(screen_->oldPhoneNumber(), other);
  navigation_->endAppearanceTransition();
  ASSERT_TRUE(waitForDownloads(2));
  EXPECT_EQ(firstLines(), QStringList({"13811112222"}));

  // The first number's calls stay in the store.
  const auto kept = NivoraCoerData::sharedCoerData().searchAllCollectionWithEntity(RecordList::entityName, kOwner,
                                                                                   RecordList::inserNum, false);
  ASSERT_TRUE(kept.has_value());
  // Three, not four: the search goes by kOwner, and the fourth record belongs to the other number.
  EXPECT_EQ(kept->size(), 3u);
}

TEST_F(RecordsScreenTest, AnAnswerForTheEarlierNumberIsStoredUnderItWhileTheListShowsTheCurrentOne) {
  addServiceCalls({{"13600000000", "2014/10/20 09:00:00"}});
  const QString other = QStringLiteral("13522223333");
  const std::optional<QDateTime> time = services::service_time::parseCallTime(QStringLiteral("2014/10/20 10:00:00"));
  services().state().addMissedCall(other, {QStringLiteral("13811112222"), *time});
  // Long enough for the second request to be out before the first answer comes back: a
  // request started while an answer is being handled is dropped.
  misbehave({{"path", "/missedcalls/"}, {"mode", "delay"}, {"seconds", 3}});
  showScreenAndGoOn();
  // The number may change only after the services have seen the first request. Otherwise that
  // request might go out for the new number, leaving no earlier answer to check.
  ASSERT_TRUE(QTest::qWaitFor([&] { return services().requests().list("/missedcalls/").size() == 1; }, 10000));

  // The number changes while the first answer is on its way; both requests are out at once.
  platform::UserDefaults::standardUserDefaults().setObject(other, QStringLiteral("loginphonenumber"));
  navigation_->beginAppearanceTransition(false, false);
  navigation_->endAppearanceTransition();
  navigation_->beginAppearanceTransition(true, false);
  navigation_->endAppearanceTransition();
  ASSERT_TRUE(QTest::qWaitFor([&] { return services().requests().list("/missedcalls/").size() == 2; }, 10000));
  ASSERT_TRUE(waitForDownloads(2));
  EXPECT_EQ(handled_, QList<bool>({true, true}));
  EXPECT_EQ(firstLines(), QStringList({"13811112222"}));
  const auto earlier = NivoraCoerData::sharedCoerData().searchAllCollectionWithEntity(RecordList::entityName, kOwner,
                                                                                      RecordList::inserNum, false);
  ASSERT_TRUE(earlier.has_value());
  ASSERT_EQ(earlier->size(), 1u);
  EXPECT_EQ(earlier->front()->valueForKey(RecordList::mainCallKey), QStringLiteral("13600000000"));
}

// Another program (a second instance, a restored backup) wrote the store while the list was
// shown: a page that brings nothing new still shows what the store holds, also when a row
// was deleted on the screen in between.
TEST_F(RecordsScreenTest, APageThatAddsNothingShowsWhatAnotherProgramStoredMeanwhile) {
  addServiceCalls({{"13700000000", "2014/10/20 11:00:00"}, {"13500000000", "2014/10/20 09:00:00"}});
  showScreen();
  ASSERT_EQ(firstLines(), QStringList({"13700000000", "13500000000"}));
  // inserNum puts this row at 10:00, between the two listed calls, so its place in the last
  // expectation also proves the order. The row carries deleteAgo 'YES' and is still expected to be
  // shown.
  runElsewhere(PersistentStoreStack::shared().storePath(),
               "INSERT INTO RecordList (mainCallKey, callTimeKey, inserNum, userPhoneNum, deleteAgo) "
               "VALUES ('13600000000', '2014/10/20 10:00:00', '20141020100000', '13912345678', 'YES')");
  swipeRowLeft(0);
  touch::tap(cellAt(0)->deleteButton());
  // The deletion takes one row out of the list without rereading the store, so the inserted call
  // is not there yet.
  ASSERT_EQ(firstLines(), QStringList({"13500000000"}));

  // Runs off the main thread, with the pointer copied instead of the fixture captured. The
  // services still hold 13700000000, so the deleted call is on offer again and has to stay away.
  platform::Dispatch::performInBackground([screen = screen_] { screen->requestLoadData(QStringLiteral("first")); });
  ASSERT_TRUE(waitForDownloads(2));
  EXPECT_EQ(firstLines(), QStringList({"13600000000", "13500000000"}));
}

// The list takes a deletion on the screen itself; the next page that brings nothing new
// neither brings the row back nor loses another.
TEST_F(RecordsScreenTest, ARowDeletedOnTheScreenStaysGoneAfterAPageThatAddsNothing) {
  addServiceCalls({{"13700000000", "2014/10/20 11:00:00"},
                   {"13600000000", "2014/10/20 10:00:00"},
                   {"13500000000", "2014/10/20 09:00:00"}});
  showScreen();
  // The middle row goes, so a slip by one in either direction would show in its neighbours.
  swipeRowLeft(1);
  touch::tap(cellAt(1)->deleteButton());
  ASSERT_EQ(firstLines(), QStringList({"13700000000", "13500000000"}));

  platform::Dispatch::performInBackground([screen = screen_] { screen->requestLoadData(QStringLiteral("first")); });
  ASSERT_TRUE(waitForDownloads(2));
  EXPECT_EQ(firstLines(), QStringList({"13700000000", "13500000000"}));
  // The array behind the table has to shrink as well, not just the rows on the screen.
  EXPECT_EQ(screen_->listViewArray().size(), 2u);
}

}  // namespace
}  // namespace records_screens_test
