// Reply times arrive in the service's UTC+8 and are shown in the user's own zone.
#include <gtest/gtest.h>

#include <QByteArray>
#include <ctime>

#include "kits/FeedbackService.h"

namespace {

struct ReplyTimeCase {
  const char* name;
  const char* zone;
  const char* serviceTime;
  const char* shown;
};

const ReplyTimeCase kCases[] = {
    {"SameZone", "Asia/Shanghai", "2026/01/15 09:30:00", "2026/01/15 09:30:00"},
    {"LondonWinter", "Europe/London", "2026/01/15 09:30:00", "2026/01/15 01:30:00"},
    {"NewYorkDayBefore", "America/New_York", "2026/03/01 08:00:00", "2026/02/28 19:00:00"},
    // 02:30 does not exist in Berlin that night; in UTC+8 it does.
    {"TimeBerlinSkips", "Europe/Berlin", "2026/03/29 02:30:00", "2026/03/28 19:30:00"},
    {"NotATime", "Europe/London", "昨天", "昨天"},
    {"NoSeconds", "Europe/London", "2026/01/15 09:30", "2026/01/15 09:30"},
    {"NoDay", "Europe/London", "2026/02/30 09:30:00", "2026/02/30 09:30:00"},
    {"Empty", "Europe/London", "", ""},
};

class FeedbackReplyTimeTest : public ::testing::TestWithParam<ReplyTimeCase> {
 protected:
  void SetUp() override {
    savedZone_ = qgetenv("TZ");
    qputenv("TZ", GetParam().zone);
    tzset();
  }
  void TearDown() override {
    qputenv("TZ", savedZone_);
    tzset();
  }

 private:
  QByteArray savedZone_;
};

TEST_P(FeedbackReplyTimeTest, IsShownInTheUsersZone) {
  EXPECT_EQ(kits::FeedbackService::localReplyTime(QString::fromUtf8(GetParam().serviceTime)),
            QString::fromUtf8(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(Zones, FeedbackReplyTimeTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
