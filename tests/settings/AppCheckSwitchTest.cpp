#include "settings/AppCheckSwitch.h"

#include <gtest/gtest.h>

#include <mutex>

#include "config/ServiceEndpoints.h"
#include "platform/env/Device.h"
#include "platform/env/Environment.h"
#include "platform/env/Http.h"
#include "platform/settings/UserDefaults.h"
#include "services/ReferenceServicesFixture.h"
#include "support/QtPrinters.h"

// The remote switch against the reference services, over real HTTP.
namespace {

using services::Misbehaviour;

const QString kAppId = QStringLiteral("1000462511");
const QString kCutOff = QStringLiteral("2014-11-30");

// The real environment, with the clock set by hand and the time-out of every request
// noted, so the 5-second bound of the synchronous fetch is seen without timing it.
class ObservedEnvironment : public platform::ForwardingEnvironment {
 public:
  ObservedEnvironment() : ForwardingEnvironment(platform::Environment::current()) {}

  QDateTime now() const override {
    std::lock_guard lock(mutex_);
    return now_.isValid() ? now_ : ForwardingEnvironment::now();
  }
  platform::HttpResponse transfer(const platform::HttpRequest& request) override {
    {
      std::lock_guard lock(mutex_);
      timeouts_.append(request.timeoutSeconds);
    }
    return ForwardingEnvironment::transfer(request);
  }

  void setLocalNow(const QString& text) {
    std::lock_guard lock(mutex_);
    now_ = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUTC();
  }
  QList<double> timeouts() const {
    std::lock_guard lock(mutex_);
    return timeouts_;
  }

 private:
  mutable std::mutex mutex_;
  QDateTime now_;           // guarded by mutex_; invalid: the real clock
  QList<double> timeouts_;  // guarded by mutex_
};

Misbehaviour answering(std::string body) {
  Misbehaviour m;
  m.mode = Misbehaviour::Mode::Body;
  m.body = std::move(body);
  return m;
}

Misbehaviour failing(Misbehaviour::Mode mode, double seconds = 0) {
  Misbehaviour m;
  m.mode = mode;
  m.seconds = seconds;
  return m;
}

class AppCheckSwitchTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::Environment::install(&environment); }
  void TearDown() override {
    finishRefresh();
    // The services' threads read the installed environment too: they end before it.
    fixture.services().stop();
    platform::Environment::install(nullptr);
  }

  // The refresh runs in the background; its outcome is looked at once it ended.
  static void finishRefresh() { AppCheckSwitch::waitForRefresh(); }

  void serviceSays(bool open) {
    fixture.services().state().change(
        [&](services::ServiceData& d) { d.switchByVersion[ServiceEndpoints::shortVersion()] = open; });
  }
  void plan(Misbehaviour misbehaviour) {
    misbehaviour.pathPrefix = "/DynamicCDN/ConfigParam.html";
    fixture.services().misbehaviours().add(std::move(misbehaviour));
  }

  static QVariant stored() {
    return platform::UserDefaults::standardUserDefaults().objectForKey(AppCheckSwitch::switchKey());
  }
  static void storeFromEarlierLaunch(bool open) {
    platform::UserDefaults::standardUserDefaults().setBool(open, AppCheckSwitch::switchKey());
  }
  size_t switchRequests() { return fixture.services().requests().list("/DynamicCDN/ConfigParam.html").size(); }

  static bool launch(const QString& switchDate = kCutOff) { return AppCheckSwitch().isOpen(switchDate, kAppId); }

  // First, so the observed environment forwards to the endpoints it points at the services.
  services::ReferenceServicesFixture fixture;
  ObservedEnvironment environment;
};

TEST_F(AppCheckSwitchTest, FirstLaunchOfAVersionAsksSynchronouslyWithinFiveSeconds) {
  serviceSays(true);
  EXPECT_TRUE(launch());
  EXPECT_EQ(stored(), QVariant(true));
  EXPECT_EQ(environment.timeouts(), QList<double>{5.0});

  finishRefresh();
  const auto requests = fixture.services().requests().list("/DynamicCDN/ConfigParam.html");
  ASSERT_EQ(requests.size(), 1u) << "no background refresh after a synchronous fetch";
  EXPECT_EQ(requests.front().query, ("appid=" + kAppId + "&version=" + ServiceEndpoints::shortVersion() +
                                     "&mid=" + platform::Device::advertisingIdentifier())
                                        .toStdString());
}

TEST_F(AppCheckSwitchTest, AClosedAnswerIsStoredAndTheNextLaunchUsesItAndRefreshes) {
  serviceSays(false);
  EXPECT_FALSE(launch());
  EXPECT_EQ(stored(), QVariant(false));

  serviceSays(true);
  EXPECT_FALSE(launch()) << "the stored answer holds for this launch";
  finishRefresh();
  EXPECT_EQ(switchRequests(), 2u);
  EXPECT_EQ(stored(), QVariant(true));
  EXPECT_GT(environment.timeouts().last(), 0.0) << "the refresh has a time-out of its own";
  EXPECT_LT(environment.timeouts().last(), 60.0) << "the refresh waits less than the platform default";
  EXPECT_TRUE(launch()) << "the refreshed answer holds from the next launch";
}

TEST_F(AppCheckSwitchTest, StoredOpenStaysOpenForThisLaunchWhenTheServiceNowSaysClosed) {
  storeFromEarlierLaunch(true);
  serviceSays(false);
  EXPECT_TRUE(launch());
  finishRefresh();
  EXPECT_EQ(stored(), QVariant(false));
  EXPECT_FALSE(launch());
}

TEST_F(AppCheckSwitchTest, ANewVersionIgnoresTheValueStoredForThePreviousOne) {
  platform::UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("checkSwitch_0.9"));
  serviceSays(false);
  EXPECT_FALSE(launch());
  EXPECT_EQ(switchRequests(), 1u);
  EXPECT_EQ(stored(), QVariant(false));
}

TEST_F(AppCheckSwitchTest, AnUnknownApplicationGetsTheErrorAnswerAndNothingIsStored) {
  serviceSays(true);
  EXPECT_FALSE(AppCheckSwitch().isOpen(kCutOff, QStringLiteral("999")));
  EXPECT_FALSE(stored().isValid());
}

// What the first launch makes of each answer body.
struct AnswerCase {
  const char* name;
  std::string body;
  std::optional<bool> open;  // nothing: unusable, reads closed and nothing is stored
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class AppCheckSwitchAnswer : public AppCheckSwitchTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(AppCheckSwitchAnswer, IsReadByTheValueRulesOrCountsAsNoAnswer) {
  const AnswerCase& c = GetParam();
  serviceSays(true);
  plan(answering(c.body));
  EXPECT_EQ(launch(), c.open.value_or(false));
  if (c.open)
    EXPECT_EQ(stored(), QVariant(*c.open));
  else
    EXPECT_FALSE(stored().isValid()) << "the next launch must ask synchronously again";
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, AppCheckSwitchAnswer,
    ::testing::Values(
        AnswerCase{"NumberOne", R"({"isOpen":1})", true}, AnswerCase{"NumberZero", R"({"isOpen":0})", false},
        AnswerCase{"True", R"({"isOpen":true})", true}, AnswerCase{"False", R"({"isOpen":false})", false},
        AnswerCase{"Fraction", R"({"isOpen":0.5})", true}, AnswerCase{"TextTrue", R"({"isOpen":"true"})", true},
        AnswerCase{"TextOne", R"({"isOpen":"1"})", true}, AnswerCase{"TextZero", R"({"isOpen":"0"})", false},
        AnswerCase{"TextFalse", R"({"isOpen":"false"})", false}, AnswerCase{"ServiceError", "-10000", std::nullopt},
        AnswerCase{"NoMember", R"({"open":1})", std::nullopt},
        AnswerCase{"NullMember", R"({"isOpen":null})", std::nullopt},
        AnswerCase{"ListMember", R"({"isOpen":[1]})", std::nullopt},
        AnswerCase{"List", R"([{"isOpen":1}])", std::nullopt}, AnswerCase{"BareTrue", "true", std::nullopt},
        AnswerCase{"NotJson", "<html>busy</html>", std::nullopt}, AnswerCase{"Empty", "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A transport failure of the synchronous fetch: the cut-off date decides.
struct FailureCase {
  const char* name;
  Misbehaviour::Mode mode;
  double seconds;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class AppCheckSwitchUnreachable : public AppCheckSwitchTest, public ::testing::WithParamInterface<FailureCase> {
 protected:
  void fail() {
    if (std::string(GetParam().name) == "Refused")
      fixture.services().stop();
    else
      plan(failing(GetParam().mode, GetParam().seconds));
  }
};

TEST_P(AppCheckSwitchUnreachable, OpensOnceTheCutOffDateHasPassed) {
  serviceSays(false);
  fail();
  environment.setLocalNow(QStringLiteral("2015-03-08 12:00:00"));
  EXPECT_TRUE(launch());
  EXPECT_EQ(stored(), QVariant(true)) << "and stays open for this version until a refresh says otherwise";
}

TEST_P(AppCheckSwitchUnreachable, StaysClosedBeforeTheCutOffDateOrWithoutOne) {
  serviceSays(true);
  fail();
  environment.setLocalNow(QStringLiteral("2014-11-29 23:59:59"));
  EXPECT_FALSE(launch());
  EXPECT_FALSE(stored().isValid());
  if (std::string(GetParam().name) != "Refused") fail();
  EXPECT_FALSE(launch(QString()));
  EXPECT_FALSE(stored().isValid());
}

INSTANTIATE_TEST_SUITE_P(Failures, AppCheckSwitchUnreachable,
                         ::testing::Values(FailureCase{"Refused", Misbehaviour::Mode::Drop, 0},
                                           FailureCase{"Dropped", Misbehaviour::Mode::Drop, 0},
                                           // Longer than the 5-second bound: the fetch gives up.
                                           FailureCase{"TooSlow", Misbehaviour::Mode::Delay, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

// A refresh that gets no usable answer leaves the stored value alone.
struct RefreshCase {
  const char* name;
  Misbehaviour misbehaviour;
};

void PrintTo(const RefreshCase& c, std::ostream* os) { *os << c.name; }

class AppCheckSwitchRefresh : public AppCheckSwitchTest, public ::testing::WithParamInterface<RefreshCase> {};

TEST_P(AppCheckSwitchRefresh, WithoutAUsableAnswerKeepsTheStoredValue) {
  storeFromEarlierLaunch(true);
  serviceSays(false);
  plan(GetParam().misbehaviour);
  EXPECT_TRUE(launch());
  finishRefresh();
  EXPECT_EQ(switchRequests(), 1u);
  EXPECT_EQ(stored(), QVariant(true));
}

INSTANTIATE_TEST_SUITE_P(Answers, AppCheckSwitchRefresh,
                         ::testing::Values(RefreshCase{"ServiceError", answering("-10000")},
                                           RefreshCase{"NotAnObject", answering("[0]")},
                                           RefreshCase{"NullMember", answering(R"({"isOpen":null})")},
                                           RefreshCase{"Dropped", failing(Misbehaviour::Mode::Drop)}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
