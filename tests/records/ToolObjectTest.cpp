#include "records/toolObject.h"

#include <gtest/gtest.h>

#include <QTimeZone>
#include <ctime>
#include <thread>
#include <vector>

#include "platform/env/Environment.h"
#include "support/QtPrinters.h"

namespace {

const QTimeZone serviceZone(8 * 3600);

QDateTime serviceTime(const char* text) {
  QDateTime moment = QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy/MM/dd HH:mm:ss"));
  moment.setTimeZone(serviceZone);
  return moment;
}

class FixedClock : public platform::ForwardingEnvironment {
 public:
  FixedClock() : ForwardingEnvironment(platform::Environment::current()) {}
  QDateTime now() const override { return now_; }
  QDateTime now_;
};

// Fixes the current moment and the device's time zone for one test.
class ToolObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock_.now_ = serviceTime("2014/10/20 12:00:00");
    platform::Environment::install(&clock_);
  }
  void TearDown() override {
    platform::Environment::install(nullptr);
    setDeviceZone("Asia/Shanghai");
  }
  static void setDeviceZone(const char* zone) {
    qputenv("TZ", zone);
    tzset();
  }

  FixedClock clock_;
  const toolObject& tool_ = toolObject::sharedToolObject();
};

struct RowCase {
  const char* now;
  const char* callTime;
  const char* text;
};

void PrintTo(const RowCase& c, std::ostream* out) { *out << c.callTime << " at " << c.now; }

class DateConversionTest : public ToolObjectTest,
                           public ::testing::WithParamInterface<std::tuple<std::string, RowCase>> {};

// Days are the service zone's days whatever the device's zone is.
TEST_P(DateConversionTest, ShowsDayRelativeText) {
  const auto& [zone, row] = GetParam();
  setDeviceZone(zone.c_str());
  clock_.now_ = serviceTime(row.now);
  EXPECT_EQ(tool_.dateConversion(QString::fromLatin1(row.callTime)), QString::fromUtf8(row.text));
}

constexpr const char* noon = "2014/10/20 12:00:00";

INSTANTIATE_TEST_SUITE_P(
    Rows, DateConversionTest,
    ::testing::Combine(
        ::testing::Values(std::string("Asia/Shanghai"), std::string("America/Los_Angeles"), std::string("UTC")),
        ::testing::Values(RowCase{noon, "2014/10/20 00:00:00", "今天 00:00:00"},
                          RowCase{noon, "2014/10/20 23:59:59", "今天 23:59:59"},
                          RowCase{noon, "2014/10/19 23:59:59", "昨天 23:59:59"},
                          RowCase{noon, "2014/10/19 00:00:00", "昨天 00:00:00"},
                          RowCase{noon, "2014/10/18 23:59:59", "周六 23:59:59"},
                          // Weekday of calls before 08:00 is that of the call's own day.
                          RowCase{noon, "2014/10/17 07:59:59", "周五 07:59:59"},
                          RowCase{noon, "2014/10/14 00:00:00", "周二 00:00:00"},
                          RowCase{noon, "2014/10/13 23:59:59", "2014/10/13 23:59:59"},
                          RowCase{noon, "2014/10/21 00:00:00", "2014/10/21 00:00:00"},
                          RowCase{noon, "2014/1/05 3:04:05", "2014/01/05 03:04:05"},
                          // Early in the service's day: today began at midnight there, not 8 hours later.
                          RowCase{"2014/10/20 00:30:00", "2014/10/20 00:10:00", "今天 00:10:00"},
                          RowCase{"2014/10/20 07:59:59", "2014/10/20 01:00:00", "今天 01:00:00"},
                          RowCase{"2014/10/20 07:59:59", "2014/10/19 23:00:00", "昨天 23:00:00"},
                          RowCase{"2014/10/20 23:59:59", "2014/10/21 00:00:00", "2014/10/21 00:00:00"})));

struct FormattingCase {
  const char* input;
  const char* canonical;
};

void PrintTo(const FormattingCase& c, std::ostream* out) { *out << c.input; }

class FormattingDateTest : public ToolObjectTest, public ::testing::WithParamInterface<FormattingCase> {};

TEST_P(FormattingDateTest, RewritesInCanonicalForm) {
  EXPECT_EQ(tool_.formattingDate(QString::fromLatin1(GetParam().input)), QString::fromLatin1(GetParam().canonical));
}

INSTANTIATE_TEST_SUITE_P(Texts, FormattingDateTest,
                         ::testing::Values(FormattingCase{"2014/10/20 12:00:00", "2014/10/20 12:00:00"},
                                           // One or two digits in every field but the year.
                                           FormattingCase{"2014/1/05 3:04:05", "2014/01/05 03:04:05"},
                                           FormattingCase{"2014/01/5 03:04:05", "2014/01/05 03:04:05"},
                                           FormattingCase{"2014/1/5 3:04:05", "2014/01/05 03:04:05"},
                                           FormattingCase{"2014/1/5 3:4:5", "2014/01/05 03:04:05"},
                                           FormattingCase{"2014/12/31 23:59:9", "2014/12/31 23:59:09"},
                                           FormattingCase{"2014/10/20 0:0:0", "2014/10/20 00:00:00"},
                                           FormattingCase{"2016/2/29 1:02:03", "2016/02/29 01:02:03"},
                                           // The last days before and the first after the calendar's 1582 gap.
                                           FormattingCase{"1582/10/4 12:00:00", "1582/10/04 12:00:00"},
                                           FormattingCase{"1582/10/15 12:00:00", "1582/10/15 12:00:00"},
                                           FormattingCase{"2016/02/29 23:59:59", "2016/02/29 23:59:59"},
                                           FormattingCase{"1970/01/01 00:00:00", "1970/01/01 00:00:00"},
                                           FormattingCase{"2099/12/31 23:59:59", "2099/12/31 23:59:59"}));

TEST_F(ToolObjectTest, CallMomentIsReadInServiceZone) {
  setDeviceZone("America/Los_Angeles");
  EXPECT_EQ(tool_.callMoment(QStringLiteral("2014/10/20 00:00:00")),
            QDateTime::fromSecsSinceEpoch(1413734400, Qt::UTC));
  EXPECT_EQ(tool_.callMoment(QStringLiteral("2014/10/20 00:00:00 ")), std::nullopt);
}

class UnparsableTest : public ToolObjectTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(UnparsableTest, GivesNothing) {
  const QString text = QString::fromUtf8(GetParam());
  EXPECT_EQ(tool_.formattingDate(text), std::nullopt);
  EXPECT_EQ(tool_.dateConversion(text), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, UnparsableTest,
    ::testing::Values("", "abc", "2014-10-20 12:00:00", "2014/10/20", "2014/10/20 12:00", "2014/10/20T12:00:00",
                      // Trailing or leading extras: the whole text must be the call time.
                      "2014/10/20 12:00:00 ", "2014/10/20 12:00:00x", "2014/10/20 12:00:00.5",
                      "2014/10/20 12:00:00 2014/10/20 12:00:00", "+2014/10/20 12:00:00", "2014 /10/20 12:00:00",
                      // Fields out of range are not rolled over into the next field.
                      "2014/02/29 12:00:00", "2014/02/30 12:00:00", "2014/13/01 00:00:00", "2014/00/10 00:00:00",
                      "2014/10/32 00:00:00", "2014/10/20 24:00:00", "2014/10/20 12:60:00", "2014/10/20 12:00:61",
                      "2014/10/20 -1:00:00", "今天 12:00:00",
                      // Days that do not exist, with padded or unpadded fields, are not rolled over.
                      "2014/2/29 12:00:00", "2014/2/30 1:00:00", "2014/4/31 1:0:0", "2100/02/29 00:00:00",
                      "1582/10/5 12:00:00", "1582/10/14 12:00:00",
                      // Three digits, no digit, or digits other than ASCII in a field.
                      "2014/010/05 03:04:05", "2014/10/005 03:04:05", "2014/10/05 003:04:05", "2014/10/05 03:04:005",
                      "2014//05 03:04:05", "2014/10/05 03::05", "２０１４/10/05 03:04:05", "2014/١٠/05 03:04:05",
                      // The year keeps its four digits: a short year would be a guess.
                      "14/10/20 12:00:00", "214/10/20 12:00:00", "20140/10/20 12:00:00"));

TEST_F(ToolObjectTest, WeekdayNamesSundayFirst) {
  const std::pair<int, std::optional<QString>> cases[] = {{1, QStringLiteral("周日 ")},
                                                          {2, QStringLiteral("周一 ")},
                                                          {4, QStringLiteral("周三 ")},
                                                          {7, QStringLiteral("周六 ")},
                                                          {0, std::nullopt},
                                                          {8, std::nullopt},
                                                          {-1, std::nullopt}};
  for (const auto& [number, name] : cases) EXPECT_EQ(tool_.weekday(number), name) << number;
}

TEST_F(ToolObjectTest, ToDayTimeIsMidnightInServiceZone) {
  setDeviceZone("America/Los_Angeles");
  const std::pair<QDateTime, double> cases[] = {
      {serviceTime("2014/10/20 12:00:00"), 1413734400},
      {serviceTime("2014/10/20 00:00:00"), 1413734400},
      {serviceTime("2014/10/20 00:00:00").addMSecs(-1), 1413734400 - 86400},
      // Chinese new year and a leap month of the Chinese calendar change nothing.
      {serviceTime("2015/02/19 05:00:00"), 1424275200},
      {serviceTime("2014/10/25 10:00:00"), 1414166400},
      {serviceTime("2014/10/24 23:59:59"), 1414080000}};
  for (const auto& [moment, start] : cases)
    EXPECT_EQ(tool_.ToDayTime(moment), start) << moment.toString().toStdString();
}

TEST_F(ToolObjectTest, ToDayTimeWithoutMomentTakesNow) {
  clock_.now_ = serviceTime("2014/10/20 07:30:00").addMSecs(250);
  EXPECT_EQ(tool_.ToDayTime(), 1413734400);
}

struct DurationCase {
  qint64 milliseconds;
  const char* text;
};

void PrintTo(const DurationCase& c, std::ostream* out) { *out << c.milliseconds << " ms"; }

class DurationTest : public ToolObjectTest, public ::testing::WithParamInterface<DurationCase> {};

TEST_P(DurationTest, ShowsWholeSecondsEitherWay) {
  const QDateTime start = serviceTime("2014/10/20 12:00:00");
  EXPECT_EQ(tool_.calculateCallDateStartTime(start, start.addMSecs(GetParam().milliseconds)),
            QString::fromUtf8(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Lengths, DurationTest,
                         ::testing::Values(DurationCase{0, "0秒"}, DurationCase{900, "0秒"}, DurationCase{-900, "0秒"},
                                           DurationCase{59'000, "59秒"}, DurationCase{59'999, "59秒"},
                                           DurationCase{60'000, "1分钟0秒"}, DurationCase{3'599'000, "59分钟59秒"},
                                           DurationCase{3'600'000, "1小时0分钟0秒"}, DurationCase{-61'000, "1分钟1秒"},
                                           DurationCase{90'061'000, "25小时1分钟1秒"},
                                           // Beyond the 32-bit count: held at its largest value.
                                           DurationCase{10'000'000'000'000, "596523小时14分钟7秒"},
                                           DurationCase{-10'000'000'000'000, "596523小时14分钟7秒"}));

TEST_F(ToolObjectTest, CallDateLengthUsesDeviceZone) {
  const QDateTime moment = serviceTime("2014/10/20 00:00:00");
  EXPECT_EQ(tool_.calculateCallDateLength(moment), QStringLiteral("2014-10-20 00:00:00"));
  setDeviceZone("America/Los_Angeles");
  EXPECT_EQ(tool_.calculateCallDateLength(moment), QStringLiteral("2014-10-19 09:00:00"));
  setDeviceZone("UTC");
  EXPECT_EQ(tool_.calculateCallDateLength(moment), QStringLiteral("2014-10-19 16:00:00"));
}

TEST_F(ToolObjectTest, SharedFromAnyThread) {
  std::vector<std::thread> threads;
  std::vector<const toolObject*> seen(4);
  std::vector<std::optional<QString>> texts(4);
  for (std::size_t i = 0; i < seen.size(); ++i)
    threads.emplace_back([&, i] {
      seen[i] = &toolObject::sharedToolObject();
      texts[i] = seen[i]->dateConversion(QStringLiteral("2014/10/18 23:59:59"));
    });
  for (std::thread& thread : threads) thread.join();
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i], &tool_);
    EXPECT_EQ(texts[i], QStringLiteral("周六 23:59:59"));
  }
}

}  // namespace
