// The whole application against a hostile peer: each exchange it has with the services
// answered in each hostile form. Whatever comes back, the application starts, shows its
// first frame, keeps answering events, quits within a bound and keeps every stored call.
// How much memory and time each case takes is measured by bench/HostilePeerBench.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "account/screens/LogInViewController.h"
#include "app/AppDelegate.h"
#include "app/FirstFrameProbe.h"
#include "config/ServiceEndpoints.h"
#include "platform/application/Application.h"
#include "platform/contacts/AddressBookDatabase.h"
#include "platform/env/BackgroundThreads.h"
#include "platform/net/CurlLibrary.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/settings/UserDefaults.h"
#include "platform/testing/ManualClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"
#include "promotion/ZOVGetMAC.h"
#include "push/ZZAppPushMessage.h"
#include "records/PersistentStoreStack.h"
#include "records/RecordList.h"
#include "services/ReferenceServicesFixture.h"
#include "support/AppDriver.h"
#include "support/TestHome.h"
#include "toolClass/CustomUITextField.h"

namespace {

using nlohmann::json;

const QString kOwner = QStringLiteral("13912345678");
const QString kAdvertised = QStringLiteral("1000500001");
// A hang, not a slow machine: every bound is many times what a sound run takes.
constexpr double kStepSeconds = 20;
constexpr auto kQuitBound = std::chrono::seconds(20);
constexpr int kStoredCalls = 30;
// Longer than a launch ad stays.
constexpr int kLaunchAdSeconds = 8;

// What makes the application start the exchange once it runs.
// SettingsTab: the banner ad only shows with the switch closed (and no launch ad, no push).
enum class Trigger { Launch, Registration, StoreSheet, SettingsTab };

struct Exchange {
  const char* name;
  const char* path;  // the prefix the hostile plan answers
  Trigger trigger;
};

const Exchange kExchanges[] = {
    {"RecordPage", "/missedcalls/1-", Trigger::Launch},
    {"Registration", "/missedcalls/RegisterPhoneNum", Trigger::Registration},
    {"Switch", "/DynamicCDN/ConfigParam", Trigger::Launch},
    {"LaunchAd", "/ad/start/", Trigger::Launch},
    {"LaunchAdPicture", "/images/ad-hostile", Trigger::Launch},
    {"PushMessages", "/NewMessageWithFill/", Trigger::Launch},
    {"PushIcon", "/images/icon-hostile", Trigger::Launch},
    {"HitReport", "/DynamicCDN/HitAndDownLoad/", Trigger::Launch},
    {"StoreLookup", "/store/lookup", Trigger::StoreSheet},
    {"BannerAd", "/banner/ad.json", Trigger::SettingsTab},
    {"Collect", "/collect", Trigger::Launch},
};

struct Form {
  const char* name;
  const char* plan;    // the hostile plan's members besides path and mode
  int deliveryMs = 0;  // how long the services take to send the answer once it is made
};

// An answer is read and handed on in a moment once it is all there.
constexpr int kReadingMs = 200;

const Form kForms[] = {
    {"DeepNesting", R"({"form": "deep-nesting"})"},
    {"HugeArray", R"({"form": "huge-array"})"},
    {"HugeString", R"({"form": "huge-string"})"},
    {"Controls", R"({"form": "controls"})"},
    {"PictureBomb", R"({"form": "picture-bomb"})"},
    {"ErrorWithPicture", R"({"form": "error-with-picture", "status": 500})"},
    {"Drip", R"({"form": "drip", "seconds": 3})", 3000},
    // The quit comes while the answer is still on its way: whatever ends after it is dropped.
    {"DripAtQuit", R"({"form": "drip", "seconds": 3})"},
    {"Reset", R"({"form": "reset"})"},
};

struct HostileCase {
  Exchange exchange;
  Form form;
  friend void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.exchange.name << ' ' << c.form.name; }
};

std::vector<HostileCase> allCases() {
  std::vector<HostileCase> cases;
  for (const Exchange& exchange : kExchanges)
    for (const Form& form : kForms) cases.push_back({exchange, form});
  return cases;
}

// Everything the services can send at a launch with the switch open: the owner's calls, a
// launch ad, a push message shown as a top banner with its icon, the advertised product
// in the store and a banner ad.
const char* const kScenario = R"({
  "missedCalls": [
    {"user": "13912345678", "caller": "13800138000", "minutesAgo": 5},
    {"user": "13912345678", "caller": "", "minutesAgo": 60}
  ],
  "switch": {"{version}": true},
  "launchAds": [{"ImgPath": "{base}/images/ad-hostile.png", "DownloadPath": "{base}/store/app/id1000500001?mt=8",
                 "AppId": 1000500001}],
  "messages": {"Main": [{"Version": "{version}", "Msg": [{"MsgID": "41", "AppId": "1000500001", "Title": "天气早知道",
                 "Msg": "明天有雨", "MsgUrl": "{base}/store/app/id1000500001?mt=8", "ButtonText": "去看看",
                 "AppLogo": "{base}/images/icon-hostile.png", "JailBreak": 2}]}]},
  "banner": {"link": "https://itunes.apple.com/cn/app/id1000500004?mt=8"},
  "products": [{"id": "1000500001", "name": "天气早知道", "seller": "晴雨科技有限公司", "description": "每天的天气"}]
})";

services::ServiceData scenario() {
  QString error;
  auto data = services::scenario::parse(kScenario, QDateTime::currentDateTimeUtc(), &error);
  if (!data) ADD_FAILURE() << error.toStdString();
  return data.value_or(services::scenario::empty());
}

QString storedCallTime(int n) {
  return QDateTime(QDate(2026, 11, 1), QTime(8, 0))
      .addSecs(qint64(n) * 600)
      .toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

// The calls an earlier launch stored, written through the application's own store.
void storeEarlierCalls() {
  platform::ObjectContext* context = PersistentStoreStack::shared().managedObjectContext();
  ASSERT_NE(context, nullptr);
  for (int n = 0; n < kStoredCalls; ++n) {
    const platform::ObjectRef record = context->insertNewObjectForEntityForName(RecordList::entityName);
    record->setValue(QStringLiteral("1380013%1").arg(n, 4, 10, QLatin1Char('0')), RecordList::mainCallKey);
    record->setValue(storedCallTime(n), RecordList::callTimeKey);
    record->setValue(RecordList::sortKeyOf(storedCallTime(n)), RecordList::inserNum);
    record->setValue(kOwner, RecordList::userPhoneNum);
    record->setValue(RecordList::live, RecordList::deleteAgo);
  }
  ASSERT_TRUE(PersistentStoreStack::shared().saveContext());
}

// The earlier calls still live in the store file, read through a connection of its own.
int earlierCallsInFile(const QString& path) {
  sqlite3* db = nullptr;
  int found = -1;
  if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* count = nullptr;
    const QByteArray sql =
        QStringLiteral(
            "SELECT COUNT(DISTINCT \"%1\") FROM \"%2\" WHERE \"%3\" = ?1 AND \"%4\" = ?2 "
            "AND \"%1\" BETWEEN ?3 AND ?4")
            .arg(RecordList::callTimeKey, RecordList::entityName, RecordList::userPhoneNum, RecordList::deleteAgo)
            .toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &count, nullptr) == SQLITE_OK) {
      const QByteArray owner = kOwner.toUtf8(), live = RecordList::live.toUtf8();
      const QByteArray first = storedCallTime(0).toUtf8(), last = storedCallTime(kStoredCalls - 1).toUtf8();
      sqlite3_bind_text(count, 1, owner.constData(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(count, 2, live.constData(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(count, 3, first.constData(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(count, 4, last.constData(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(count) == SQLITE_ROW) found = sqlite3_column_int(count, 0);
    }
    sqlite3_finalize(count);
  }
  sqlite3_close(db);
  return found;
}

// Ends the test process with a message when the quit has not ended in time: a quit that
// hangs never returns to the test to fail it.
class QuitWatchdog {
 public:
  QuitWatchdog()
      : thread_([this] {
          std::unique_lock lock(mutex_);
          if (!ended_.wait_for(lock, kQuitBound, [this] { return disarmed_; })) {
            std::fprintf(stderr, "the application did not quit within %lld s\n",
                         static_cast<long long>(kQuitBound.count()));
            std::fflush(stderr);
            std::_Exit(EXIT_FAILURE);
          }
        }) {}
  ~QuitWatchdog() {
    {
      std::lock_guard lock(mutex_);
      disarmed_ = true;
    }
    ended_.notify_all();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable ended_;
  bool disarmed_ = false;  // guarded by mutex_
  std::thread thread_;
};

class HostilePeerTest : public ::testing::TestWithParam<HostileCase>, protected AppDriver {
 protected:
  HostilePeerTest() : services_(scenario()) {}

  void SetUp() override {
    useHandset();
    testing_support::startManualClock();
    // Granted at an earlier launch: no prompt waits for an answer.
    platform::AddressBookDatabase::shared().setAuthorizationStatus(
        platform::AddressBookAuthorizationStatus::Authorized);
    storeEarlierCalls();
    if (exchange().trigger == Trigger::SettingsTab)
      services_.services().state().change([](services::ServiceData& data) { data.switchByVersion.clear(); });
    platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
    if (exchange().trigger != Trigger::Registration) defaults.setObject(kOwner, QStringLiteral("loginphonenumber"));
    // A report an earlier launch could not deliver: this launch sends it again.
    defaults.setObject(QStringList{kAdvertised}, kUnpassListKey);
    defaults.setObject(QStringLiteral("1"), kUnpassListNewCheckKey);
    json plan = json::parse(GetParam().form.plan);
    plan["path"] = exchange().path;
    plan["mode"] = "hostile";
    plan["count"] = 3;
    QString error;
    auto misbehaviour = services::Misbehaviour::fromJson(plan, &error);
    ASSERT_TRUE(misbehaviour) << error.toStdString();
    services_.services().misbehaviours().add(*misbehaviour);
  }

  void TearDown() override {
    app_.reset();
    settle();
    testing_support::stopManualClock();
  }

  const Exchange& exchange() const { return GetParam().exchange; }

  // Lets the application's timers run as time goes by, until the condition holds.
  bool waitWithClock(const std::function<bool()>& condition) {
    for (double waited = 0; waited < kStepSeconds; waited += 0.25) {
      if (condition()) return true;
      testing_support::manualClock().advance(1);
      waitUntil(condition, 0.25);
    }
    return condition();
  }

  // The launch ad's cover takes every touch for its few seconds.
  void passTheLaunchAd() {
    for (int second = 0; second < kLaunchAdSeconds; ++second) {
      testing_support::manualClock().advance(1);
      QTest::qWait(20);
    }
  }

  bool hostileAnswerSent() {
    for (const services::RecordedRequest& request : services_.services().requests().list(exchange().path))
      if (request.answered && request.misbehaviour.starts_with("hostile")) return true;
    return false;
  }

  void startTheExchange() {
    switch (exchange().trigger) {
      case Trigger::Launch:
        return;
      case Trigger::Registration: {
        auto* screen = qobject_cast<LogInViewController*>(topViewController(app_->window()));
        ASSERT_NE(screen, nullptr);
        QTest::keyClicks(screen->LogInPhoneNumber()->editor(), kOwner);
        touch::tap(screen->loginButton());
        return;
      }
      case Trigger::StoreSheet: {
        ZZAppPushMessage message;
        message.appID = kAdvertised;
        message.msgUrl = ServiceEndpoints::storeProductPage(kAdvertised);
        platform::NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("tapMpNotiViewTuiSong"),
                                                                           message);
        return;
      }
      case Trigger::SettingsTab:
        selectTab(1);
        return;
    }
  }

  void selectTab(int index) {
    ui::TabBar* bar = app_->tabBarController()->tabBar();
    touch::tap(bar, bar->itemRect(index).center());
  }

  // A tap on the tab bar is answered, or (before registration, under a sheet) a queued call runs.
  bool answersAnEvent() {
    ui::ViewController* root = app_->window()->rootViewController();
    if (root != app_->tabBarController() || root->presentedViewController()) {
      bool ran = false;
      QTimer::singleShot(0, [&ran] { ran = true; });
      return waitUntil([&ran] { return ran; }, kStepSeconds);
    }
    const int other = app_->tabBarController()->selectedIndex() == 2 ? 0 : 2;
    selectTab(other);
    return waitUntil([&] { return app_->tabBarController()->selectedIndex() == other; }, kStepSeconds);
  }

  // As the program ends: the window closed, the event loop left, the background stopped.
  void quitAsTheProgramDoes() {
    QuitWatchdog watchdog;
    QTimer::singleShot(0, app_->window(), [this] { app_->window()->close(); });
    EXPECT_EQ(QApplication::exec(), 0);
    platform::BackgroundThreads::stopAll();
    platform::CurlLibrary::endLoading();
  }

  services::ReferenceServicesFixture services_;
  std::unique_ptr<AppDelegate> app_;
};

TEST_P(HostilePeerTest, StartsAnswersQuitsAndKeepsTheStoredCalls) {
  app_ = std::make_unique<AppDelegate>();
  bool firstFrame = false;
  FirstFrameProbe probe(app_.get(), [&firstFrame] { firstFrame = true; });
  Application::sharedApplication().launch(app_.get());
  ASSERT_TRUE(waitUntil([&firstFrame] { return firstFrame; }, kStepSeconds)) << "no first frame";
  ASSERT_TRUE(QTest::qWaitForWindowExposed(app_->window()));
  ASSERT_TRUE(waitWithClock([this] { return app_->window()->isUserInteractionEnabled(); }))
      << "the window never took touches";
  passTheLaunchAd();
  startTheExchange();
  ASSERT_TRUE(waitWithClock([this] { return hostileAnswerSent(); })) << "the exchange never took place";
  // Its answer read and handed on, as far as the application takes it.
  QTest::qWait(GetParam().form.deliveryMs + kReadingMs);
  EXPECT_TRUE(answersAnEvent()) << "the application no longer answers";
  quitAsTheProgramDoes();
  EXPECT_EQ(earlierCallsInFile(PersistentStoreStack::shared().storePath()), kStoredCalls);
}

INSTANTIATE_TEST_SUITE_P(Exchanges, HostilePeerTest, ::testing::ValuesIn(allCases()), [](const auto& info) {
  return std::string(info.param.exchange.name) + '_' + info.param.form.name;
});

}  // namespace
