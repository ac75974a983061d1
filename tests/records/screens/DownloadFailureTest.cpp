#include <QTest>

#include "platform/env/DelayedPerform.h"
#include "platform/env/HandsetEnvironment.h"
#include "platform/settings/UserDefaults.h"
#include "platform/testing/ManualClock.h"
#include "platform/ui/RefreshControl.h"
#include "records/screens/RecordsScreenTest.h"
#include "support/TestHome.h"

namespace records_screens_test {
namespace {

QString lastUpdated() {
  return platform::UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("LastUpdated"));
}

struct FailureCase {
  const char* name;
  bool offline;         // the handset is offline (-1009) instead of a planned answer
  nlohmann::json plan;  // the services' planned answer (admin misbehaviour form)
  bool laterPage;       // the failing request is page 2 ("more"), else page 1 (pull to refresh)
  const char* message;  // the overlay's text, "" for none
};

const FailureCase kFailures[] = {
    {"OfflineOnPageOne", true, nullptr, false, "请检查网络"},
    {"OfflineOnALaterPage", true, nullptr, true, "请检查网络"},
    {"TimeOut", false, {{"path", "/missedcalls/"}, {"mode", "delay"}, {"seconds", 3}}, false, ""},
    {"ConnectionDropped", false, {{"path", "/missedcalls/"}, {"mode", "drop"}}, false, ""},
    {"EmptyBodyOnPageOne", false, {{"path", "/missedcalls/"}, {"mode", "empty"}}, false, "网络错误"},
    {"EmptyBodyOnALaterPage", false, {{"path", "/missedcalls/"}, {"mode", "empty"}}, true, "网络错误"},
    {"BareNumberOnPageOne",
     false,
     {{"path", "/missedcalls/"}, {"mode", "body"}, {"body", "-10000"}},
     false,
     "暂无数据"},
    {"NotJsonOnPageOne",
     false,
     {{"path", "/missedcalls/"}, {"mode", "body"}, {"body", "<html>busy</html>"}},
     false,
     "暂无数据"},
    {"ServerErrorPageOnPageOne",
     false,
     {{"path", "/missedcalls/"}, {"mode", "status"}, {"status", 503}},
     false,
     "暂无数据"},
    {"ArrayOnALaterPage", false, {{"path", "/missedcalls/"}, {"mode", "body"}, {"body", "[]"}}, true, ""},
    {"NotJsonOnALaterPage", false, {{"path", "/missedcalls/"}, {"mode", "body"}, {"body", "oops"}}, true, ""},
    {"RefusedOnPageOne",
     false,
     {{"path", "/missedcalls/"}, {"mode", "body"}, {"body", R"({"ReturnCode":-10002})"}},
     false,
     ""},
    {"RefusedAsTextOnALaterPage",
     false,
     {{"path", "/missedcalls/"},
      {"mode", "body"},
      {"body",
       R"({"ReturnCode":"-10001","MissedcallsInfo":[{"MainCall":"13700000000","CallTime":"2014/10/20 11:00:00"}]})"}},
     true,
     ""},
};

void PrintTo(const FailureCase& failure, std::ostream* out) { *out << failure.name; }

class DownloadFailureTest : public RecordsScreenTest, public ::testing::WithParamInterface<FailureCase> {};

// A loaded list of 25 calls (page 1 shows 20), then one failing request: a pull to
// refresh for page 1, scrolling to the end for page 2.
TEST_P(DownloadFailureTest, ShowsItsMessageAndLeavesListAndRefreshTimeAlone) {
  const FailureCase& failure = GetParam();
  environment_.shortenedTimeoutSeconds = 1;
  addServiceCalls(25);
  showScreen();
  ASSERT_EQ(screen_->listViewArray().size(), 20u);
  testing_support::manualClock().advance(1);
  const QString titleBefore = refreshTitle();
  const QString updatedBefore = lastUpdated();
  ASSERT_FALSE(updatedBefore.isEmpty());
  services().state().addMissedCall(kOwner, {QStringLiteral("13600000000"), environment_.now()});  // never shown

  if (failure.offline) testing_support::handset().setOffline(true);
  if (!failure.plan.is_null()) misbehave(failure.plan);
  if (failure.laterPage) {
    flickToEnd();
  } else {
    pullToRefresh();
  }
  ASSERT_TRUE(waitForDownloads(2)) << handled_.size() << " downloads, pages "
                                   << ::testing::PrintToString(requestedPages());

  EXPECT_EQ(handled_.last(), false);
  EXPECT_EQ(shownMessage(), QString::fromUtf8(failure.message));
  EXPECT_EQ(screen_->listViewArray().size(), 20u);
  EXPECT_EQ(table()->numberOfRowsInSection(0), 20);
  EXPECT_EQ(lastUpdated(), updatedBefore);
  EXPECT_FALSE(screen_->refreshControl()->isRefreshing());
  EXPECT_TRUE(screen_->canLoadData());
  EXPECT_EQ(screen_->pageNumber(), failure.laterPage ? 2 : 1);
  // Offline, nothing reaches the services.
  if (!failure.offline) {
    EXPECT_EQ(requestedPages(), std::vector<int>({1, failure.laterPage ? 2 : 1}));
  }
  // Only a success writes a new title: a failed pull keeps "正在刷新中".
  testing_support::manualClock().advance(2);
  EXPECT_EQ(refreshTitle(), failure.laterPage ? titleBefore : QStringLiteral("正在刷新中"));
}

INSTANTIATE_TEST_SUITE_P(Answers, DownloadFailureTest, ::testing::ValuesIn(kFailures),
                         [](const ::testing::TestParamInfo<FailureCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(RecordsScreenTest, RequestsAskForFiveSecondsAndTheScrambledNumberOfTheOwner) {
  showScreen();
  EXPECT_EQ(environment_.lastTimeoutSeconds.load(), 5.0);
  const auto requests = services().requests().list("/missedcalls/");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests.front().decoded.value("key", nlohmann::json()), nlohmann::json(kOwner.toStdString()));
}

TEST_F(RecordsScreenTest, FirstStartOfflineShowsCheckTheNetworkAndAnEmptyList) {
  testing_support::handset().setOffline(true);
  showScreen();
  EXPECT_EQ(handled_, QList<bool>({false}));
  EXPECT_EQ(shownMessage(), "请检查网络");
  EXPECT_EQ(table()->numberOfRowsInSection(0), 0);
  testing_support::manualClock().advance(2);
  EXPECT_EQ(refreshTitle(), "下拉刷新");
  EXPECT_EQ(lastUpdated(), "");
}

TEST_F(RecordsScreenTest, ANumberWithoutCallsShowsNoDataOnTheFirstPage) {
  showScreen();
  EXPECT_EQ(handled_, QList<bool>({false}));
  EXPECT_EQ(shownMessage(), "暂无数据");
}

TEST_F(RecordsScreenTest, StoredCallsShowBeforeTheDownloadAndStayWhenItFails) {
  storeRecords({{"13800138000", "2014/10/19 08:00:00"}, {"13800138001", "2014/10/20 09:30:00"}});
  testing_support::handset().setOffline(true);
  showScreen();
  EXPECT_EQ(firstLines(), QStringList({"13800138001", "13800138000"}));
}

}  // namespace
}  // namespace records_screens_test
