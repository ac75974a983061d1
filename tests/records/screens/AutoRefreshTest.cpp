#include <QGuiApplication>

#include "platform/settings/UserDefaults.h"
#include "platform/testing/ManualClock.h"
#include "platform/ui/Window.h"
#include "records/screens/AutoRefresh.h"
#include "records/screens/RecordsScreenTest.h"
#include "support/TestHome.h"

// The list refreshes by itself while its window is open: when the application becomes
// active again and every five minutes, never while a download runs, while the list is
// being edited or without a registered number.
namespace records_screens_test {
namespace {

using AutoRefreshTest = RecordsScreenTest;

// The user comes back to the application from another one.
void becomeActive() {
  emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
  emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
}

void advanceClock(double seconds) { testing_support::manualClock().advance(seconds); }

TEST_F(AutoRefreshTest, BecomingActiveAgainRefreshesThePageAsAPullDoes) {
  showScreen();
  addServiceCalls({{QStringLiteral("13800138000"), QStringLiteral("2014/10/20 11:58:00")}});
  // An activation without having left is the launch's: the list has just loaded.
  emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
  settle();
  EXPECT_EQ(requestedPages(), std::vector<int>({1}));
  becomeActive();
  ASSERT_TRUE(waitForDownloads(2));
  EXPECT_EQ(requestedPages(), std::vector<int>({1, 1}));
  EXPECT_EQ(firstLines(), QStringList({QStringLiteral("13800138000")}));
}

TEST_F(AutoRefreshTest, RefreshesEveryFiveMinutesWhileTheWindowIsShown) {
  showScreen();
  advanceClock(AutoRefresh::kIntervalSeconds - 1);
  settle();
  EXPECT_EQ(requestedPages(), std::vector<int>({1}));
  advanceClock(1);
  ASSERT_TRUE(waitForDownloads(2));
  advanceClock(AutoRefresh::kIntervalSeconds);
  ASSERT_TRUE(waitForDownloads(3));
  EXPECT_EQ(requestedPages(), std::vector<int>({1, 1, 1}));
}

// A refresh on activation starts the five minutes anew.
TEST_F(AutoRefreshTest, TheTimedRefreshComesAFullIntervalAfterTheLastOne) {
  showScreen();
  advanceClock(AutoRefresh::kIntervalSeconds - 60);
  becomeActive();
  ASSERT_TRUE(waitForDownloads(2));
  advanceClock(AutoRefresh::kIntervalSeconds - 1);
  settle();
  EXPECT_EQ(requestedPages(), std::vector<int>({1, 1}));
  advanceClock(1);
  ASSERT_TRUE(waitForDownloads(3));
}

class AutoRefreshHeldTest;

struct Hold {
  const char* name;
  // Puts the screen where it must not refresh by itself.
  void (AutoRefreshHeldTest::*apply)();
  int requestsOfItsOwn;  // what the hold itself asked the services for
};

class AutoRefreshHeldTest : public AutoRefreshTest, public ::testing::WithParamInterface<Hold> {
 public:
  void logOut() {
    platform::UserDefaults::standardUserDefaults().setObject(QString(), QStringLiteral("loginphonenumber"));
  }
  void hideWindow() { window_->setVisible(false); }
  void enterEditMode() { screen_->editTableView(screen_->editButtonItem()); }
  void pullWithALateAnswer() {
    misbehave({{"path", "/missedcalls/"}, {"mode", "delay"}, {"seconds", 2}, {"count", 1}});
    pullToRefresh();
    ASSERT_TRUE(waitUntil([this] { return screen_->isLoading(); }));
  }
};

const Hold kHolds[] = {
    {"LoggedOut", &AutoRefreshHeldTest::logOut, 0},
    {"WindowHidden", &AutoRefreshHeldTest::hideWindow, 0},
    {"DownloadRunning", &AutoRefreshHeldTest::pullWithALateAnswer, 1},
    {"EditMode", &AutoRefreshHeldTest::enterEditMode, 0},
};

TEST_P(AutoRefreshHeldTest, NeitherActivationNorTheTimerRefreshes) {
  addServiceCalls(25);  // longer than the table, so letting go of a pull asks for no next page
  showScreen();
  const size_t before = requestedPages().size();
  (this->*GetParam().apply)();
  becomeActive();
  advanceClock(AutoRefresh::kIntervalSeconds);
  // Whatever was running ends; nothing else was asked for.
  ASSERT_TRUE(waitUntil([this] { return screen_->canLoadData() && !screen_->isLoading(); }));
  settle();
  EXPECT_EQ(requestedPages().size(), before + size_t(GetParam().requestsOfItsOwn));
}

INSTANTIATE_TEST_SUITE_P(Holds, AutoRefreshHeldTest, ::testing::ValuesIn(kHolds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace records_screens_test
