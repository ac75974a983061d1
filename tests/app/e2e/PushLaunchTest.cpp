// The in-application push message at launch: asked for once the launch ad is over, shown
// once, and shown again after "当前版本" has emptied the ledger.
#include <QElapsedTimer>
#include <QThread>
#include <mutex>
#include <set>

#include "app/e2e/AppTest.h"
#include "app/e2e/Screens.h"
#include "config/ServiceEndpoints.h"
#include "platform/env/Environment.h"
#include "platform/settings/UserDefaults.h"
#include "platform/testing/ManualClock.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"
#include "push/PushDataManager.h"
#include "support/TestHome.h"

namespace {

const QString kTitle = QStringLiteral("天气早知道");
const std::string kMessagesPath = "/NewMessageWithFill/";

class PushLaunchTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    platform::UserDefaults::standardUserDefaults().setObject(QString::fromLatin1(kNumber),
                                                             QStringLiteral("loginphonenumber"));
    services.services().state().change([](services::ServiceData& data) {
      data.launchAds = nlohmann::json::array({{{"ImgPath", "{base}/images/ad-launch.png"}}});
      data.messages = {{"Main", nlohmann::json::array({{{"Version", ServiceEndpoints::shortVersion().toStdString()},
                                                        {"Msg", nlohmann::json::array({{{"MsgID", "41"},
                                                                                        {"AppId", "1000500001"},
                                                                                        {"Title", kTitle.toStdString()},
                                                                                        {"Msg", "明天有雨"},
                                                                                        {"ButtonText", "去看看"},
                                                                                        {"JailBreak", 0}}})}}})}};
    });
  }

  void setSwitch(bool open) {
    services.services().state().change([open](services::ServiceData& data) {
      for (auto& [version, isOpen] : data.switchByVersion) isOpen = open;
    });
  }
  // One run up to the end of its launch ad (when it has one) and its fetch (when it makes
  // one): the push alert then shown, or nullptr.
  ui::AlertView* launchUntilTheAdIsOver() {
    const size_t fetchesBefore = fetches();
    launch();
    if (!app) return nullptr;
    EXPECT_TRUE(waitUntil([this] { return app->window()->isUserInteractionEnabled(); }));
    testing_support::manualClock().advance(6);
    if (!waitUntil([&] { return fetches() > fetchesBefore && activations() == fetches(); }, 3)) return nullptr;
    waitUntil([] { return pushAlert() != nullptr; }, 0.5);
    return pushAlert();
  }
  void quit() {
    app.reset();
    settle();
  }
  static ui::AlertView* pushAlert() {
    ui::AlertView* alert = shownAlert();
    return alert && alert->titleLabel()->text() == kTitle ? alert : nullptr;
  }
  size_t fetches() { return services.services().requests().list(kMessagesPath).size(); }
  size_t activations() { return services.services().requests().list("/extend/active.html").size(); }
};

TEST_F(PushLaunchTest, ShownOnceAndAgainAfterTheVersionRowEmptiedTheLedger) {
  ui::AlertView* alert = launchUntilTheAdIsOver();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->messageLabel()->text(), QStringLiteral("明天有雨"));
  touch::tap(alert->buttonAtIndex(1));
  settle();
  EXPECT_EQ(pushAlert(), nullptr);
  quit();

  EXPECT_EQ(launchUntilTheAdIsOver(), nullptr);
  EXPECT_EQ(fetches(), 2u);
  ui::TabBar* bar = app->tabBarController()->tabBar();
  touch::tap(bar, bar->itemRect(2).center());
  ASSERT_TRUE(screens::tapRowTitled(topViewController(), QStringLiteral("当前版本")));
  settle();
  quit();

  EXPECT_NE(launchUntilTheAdIsOver(), nullptr);
  EXPECT_EQ(fetches(), 3u);
}

// Which threads the environment started, and which read the platform API's address: the
// push fetch builds its request on its own thread, so a test or a program that replaces the
// environment sees that thread start.
class ThreadWatch : public platform::ForwardingEnvironment {
 public:
  using ForwardingEnvironment::ForwardingEnvironment;

  std::unique_ptr<QThread> startOwnedThread(std::function<void()> fn) override {
    std::unique_ptr<QThread> thread = ForwardingEnvironment::startOwnedThread(std::move(fn));
    std::lock_guard lock(mutex_);
    started_.insert(thread.get());
    return thread;
  }
  QString startupSetting(const QString& name) const override {
    if (name == QLatin1String("NIVORA_API_SERVICE_BASE")) {
      std::lock_guard lock(mutex_);
      apiReaders_.insert(QThread::currentThread());
    }
    return ForwardingEnvironment::startupSetting(name);
  }
  bool apiReadOnAStartedThread() const {
    std::lock_guard lock(mutex_);
    for (QThread* reader : apiReaders_)
      if (started_.count(reader)) return true;
    return false;
  }

 private:
  mutable std::mutex mutex_;
  std::set<QThread*> started_;             // guarded by mutex_
  mutable std::set<QThread*> apiReaders_;  // guarded by mutex_
};

TEST_F(PushLaunchTest, TheFetchRunsOnAThreadTheEnvironmentStarted) {
  // Never destroyed, and kept reachable so that is no leak: the threads it started may still
  // ask it as the test ends.
  static ThreadWatch* const watch = new ThreadWatch(platform::Environment::current());
  platform::Environment::install(watch);
  EXPECT_NE(launchUntilTheAdIsOver(), nullptr);
  EXPECT_TRUE(watch->apiReadOnAStartedThread());
  quit();
  platform::Environment::install(&watch->target());
}

TEST_F(PushLaunchTest, WithTheSwitchClosedNothingIsFetched) {
  setSwitch(false);
  launch();
  ASSERT_TRUE(waitUntil([this] { return app->window()->isUserInteractionEnabled(); }));
  testing_support::manualClock().advance(10);
  settle();
  EXPECT_EQ(fetches(), 0u);
  EXPECT_EQ(pushAlert(), nullptr);
}

// A quit while the fetch is still busy, with an answer that does not come (the fetch's
// own time-out is 10 seconds) or with a list of 300 messages of an application promoted
// before and 1,000 substitutes this device does not show (a query of the ledger for each
// pair took minutes): the quit does not wait for it.
struct BusyFetchCase {
  const char* name;
  services::Misbehaviour::Mode mode;
};

nlohmann::json longList() {
  nlohmann::json messages = nlohmann::json::array();
  for (int i = 0; i < 300; ++i) messages.push_back({{"MsgID", 100 + i}, {"AppId", 1000500002}, {"JailBreak", 0}});
  nlohmann::json supply = nlohmann::json::array();
  for (int k = 0; k < 1000; ++k) supply.push_back({{"AppId", 2000000000 + k}, {"JailBreak", 1}});
  return {{"Main",
           nlohmann::json::array({{{"Version", ServiceEndpoints::shortVersion().toStdString()}, {"Msg", messages}}})},
          {"Supply", supply}};
}

const BusyFetchCase kBusyFetches[] = {
    {"SilentService", services::Misbehaviour::Mode::Delay},
    {"LongList", services::Misbehaviour::Mode::Body},
};

class PushQuitTest : public PushLaunchTest, public ::testing::WithParamInterface<BusyFetchCase> {};

TEST_P(PushQuitTest, TheQuitDoesNotWaitForTheFetch) {
  PushDataManager ledger;
  ASSERT_TRUE(ledger.open());
  ZZAppPushMessage promoted;
  promoted.msgID = QStringLiteral("1");
  promoted.appID = QStringLiteral("1000500002");
  ledger.saveToMessageData(promoted);
  services::Misbehaviour busy;
  busy.pathPrefix = kMessagesPath;
  busy.mode = GetParam().mode;
  busy.seconds = 600;
  busy.body = longList().dump();
  services.services().misbehaviours().add(busy);
  launch();
  ASSERT_TRUE(waitUntil([this] { return app->window()->isUserInteractionEnabled(); }));
  testing_support::manualClock().advance(6);
  ASSERT_TRUE(waitUntil([this] { return fetches() == 1; }));

  QElapsedTimer quitting;
  quitting.start();
  app.reset();
  // A liveness bound, well below the fetch's time-out.
  EXPECT_LT(quitting.elapsed(), 5000);
  // The exchange left behind ends with the services.
  services.services().stop();
  settle();
}

INSTANTIATE_TEST_SUITE_P(BusyFetches, PushQuitTest, ::testing::ValuesIn(kBusyFetches),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
