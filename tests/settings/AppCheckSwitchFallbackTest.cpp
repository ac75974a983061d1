#include <gtest/gtest.h>

#include <QTimeZone>

#include "platform/env/Environment.h"
#include "platform/env/HandsetEnvironment.h"
#include "platform/env/Http.h"
#include "platform/settings/UserDefaults.h"
#include "settings/AppCheckSwitch.h"
#include "support/QtPrinters.h"
#include "support/TestHome.h"

// The switch when the service cannot be reached at all: the cut-off date decides.
namespace {

// The real environment with the clock set by hand.
class MovedClock : public platform::ForwardingEnvironment {
 public:
  explicit MovedClock(QDateTime now) : ForwardingEnvironment(platform::Environment::current()), now_(std::move(now)) {}
  QDateTime now() const override { return now_; }

 private:
  QDateTime now_;
};

struct FallbackCase {
  const char* name;
  QString switchDate;
  QString localNow;  // "yyyy-MM-dd HH:mm:ss" in the device's time zone (Asia/Shanghai)
  bool open;
};

void PrintTo(const FallbackCase& c, std::ostream* os) { *os << c.name; }

class AppCheckSwitchOffline : public ::testing::TestWithParam<FallbackCase> {
 protected:
  void SetUp() override { testing_support::handset().setOffline(true); }
  // The test's clock is gone by now, so the chain is not walked again: only put back the
  // real environment.
  void TearDown() override { platform::Environment::install(nullptr); }
};

TEST_P(AppCheckSwitchOffline, TheCutOffDateDecidesAndOnlyAnOpenAnswerIsStored) {
  const FallbackCase& c = GetParam();
  const QDateTime now = QDateTime::fromString(c.localNow, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  ASSERT_TRUE(now.isValid());
  MovedClock clock(now.toUTC());
  platform::Environment::install(&clock);

  EXPECT_EQ(AppCheckSwitch().isOpen(c.switchDate, QStringLiteral("1000462511")), c.open);
  const QVariant stored = platform::UserDefaults::standardUserDefaults().objectForKey(AppCheckSwitch::switchKey());
  if (c.open)
    EXPECT_EQ(stored, QVariant(true));
  else
    EXPECT_FALSE(stored.isValid()) << "nothing is stored, so the next launch asks again";
}

INSTANTIATE_TEST_SUITE_P(
    Dates, AppCheckSwitchOffline,
    ::testing::Values(
        FallbackCase{"LongPast", QStringLiteral("2014-11-30"), QStringLiteral("2015-03-08 12:00:00"), true},
        FallbackCase{"OneSecondPastLocalMidnight", QStringLiteral("2014-11-30"), QStringLiteral("2014-11-30 00:00:01"),
                     true},
        FallbackCase{"AtLocalMidnight", QStringLiteral("2014-11-30"), QStringLiteral("2014-11-30 00:00:00"), false},
        FallbackCase{"DayBefore", QStringLiteral("2014-11-30"), QStringLiteral("2014-11-29 23:59:59"), false},
        FallbackCase{"NoDate", QString(), QStringLiteral("2015-03-08 12:00:00"), false},
        FallbackCase{"UnparsableDate", QStringLiteral("30.11.2014"), QStringLiteral("2015-03-08 12:00:00"), false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
