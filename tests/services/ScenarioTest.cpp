#include <QFile>
#include <QSet>
#include <QTimeZone>

#include "ServicesTestSupport.h"
#include "account/PhoneNumber.h"
#include "config/ServiceEndpoints.h"
#include "services/ServiceTime.h"

namespace {

const QDateTime loadMoment(QDate(2026, 12, 13), QTime(9, 30, 15), QTimeZone(8 * 3600));

services::ServiceData demo() {
  QString error;
  const std::optional<QByteArray> text = services::scenario::read(QStringLiteral("demo"), &error);
  EXPECT_TRUE(text.has_value()) << error.toStdString();
  std::optional<services::ServiceData> data =
      services::scenario::parse(text.value_or(QByteArray()), loadMoment, &error);
  EXPECT_TRUE(data.has_value()) << error.toStdString();
  return data.value_or(services::scenario::empty());
}

// The numbers of the demo address book, normalised as the app keys them.
QSet<QString> contactNumbers() {
  QFile file(QStringLiteral(NIVORA_SERVICES_SCENARIOS "/demo-contacts.vcf"));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  QSet<QString> numbers;
  for (const QByteArray& line : file.readAll().split('\n'))
    if (line.startsWith("TEL"))
      numbers.insert(PhoneNumber::normalizedPhoneNumber(QString::fromUtf8(line.mid(line.indexOf(':') + 1)).trimmed()));
  return numbers;
}

TEST(DemoScenario, HasAboutFortyFiveCallsOverTheLastTenDaysNewestFirst) {
  services::ServiceData data = demo();
  ASSERT_EQ(data.missedCalls.size(), 1u);
  const auto& [user, calls] = *data.missedCalls.begin();
  EXPECT_EQ(user, QStringLiteral("13912345678"));
  EXPECT_EQ(calls.size(), 45u);
  for (size_t i = 0; i < calls.size(); ++i) {
    EXPECT_LE(calls[i].time, loadMoment);
    EXPECT_GE(calls[i].time, loadMoment.addDays(-10));
    if (i > 0) {
      EXPECT_GE(calls[i - 1].time, calls[i].time);
    }
  }
  // Relative times keep the seconds of the moment of loading.
  EXPECT_TRUE(services::service_time::callTimeText(calls.front().time).endsWith(QStringLiteral(":15")));
}

TEST(DemoScenario, CallersIncludeContactsRepeatersOneCountryCodeAndOneWithheld) {
  const auto calls = demo().missedCalls.begin()->second;
  const QSet<QString> contacts = contactNumbers();
  EXPECT_EQ(contacts.size(), 8);
  QMap<QString, int> perCaller;
  for (const services::MissedCall& call : calls) ++perCaller[call.caller];
  int fromContacts = 0;
  for (auto it = perCaller.cbegin(); it != perCaller.cend(); ++it)
    if (contacts.contains(PhoneNumber::normalizedPhoneNumber(it.key()))) ++fromContacts;
  EXPECT_GE(fromContacts, 6);
  EXPECT_GE(std::count_if(perCaller.cbegin(), perCaller.cend(), [](int n) { return n > 1; }), 5);
  EXPECT_EQ(
      std::count_if(perCaller.keyBegin(), perCaller.keyEnd(), [](const QString& c) { return c.startsWith("+86"); }), 1);
  EXPECT_TRUE(perCaller.contains(QString()));
}

TEST(DemoScenario, OpensTheSwitchAndOffersAnAdAMessageAReplyAndABanner) {
  services::ServiceData data = demo();
  EXPECT_EQ(data.switchByVersion.at(ServiceEndpoints::shortVersion()), true);
  ASSERT_EQ(data.launchAds.size(), 1u);
  EXPECT_EQ(data.launchAds[0]["ImgPath"], "{base}/images/ad-spring.png");
  EXPECT_FALSE(data.launchAds[0]["DownloadPath"].get<std::string>().empty());
  nlohmann::json& main = data.messages["Main"];
  ASSERT_EQ(main.size(), 1u);
  EXPECT_EQ(main[0]["Version"], ServiceEndpoints::shortVersion().toStdString());
  EXPECT_EQ(main[0]["Msg"][0]["AppLogo"], "{base}/images/icon-weather.png");
  ASSERT_EQ(data.feedback.size(), 1u);
  EXPECT_TRUE(data.feedback[0].fromSupport);
  EXPECT_TRUE(data.bannerAvailable);
}

struct InvalidScenarioCase {
  const char* name;
  const char* json;
  const char* message;
};

void PrintTo(const InvalidScenarioCase& c, std::ostream* os) { *os << c.name; }

class InvalidScenarioTest : public ::testing::TestWithParam<InvalidScenarioCase> {};

TEST_P(InvalidScenarioTest, IsRefusedWithItsReason) {
  QString error;
  EXPECT_FALSE(services::scenario::parse(GetParam().json, loadMoment, &error).has_value());
  EXPECT_EQ(error, QString::fromUtf8(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, InvalidScenarioTest,
    ::testing::Values(
        InvalidScenarioCase{"not_an_object", "[1, 2]", "a scenario is a JSON object"},
        InvalidScenarioCase{"unknown_member", R"({"calls": []})", "the scenario: unknown member \"calls\""},
        InvalidScenarioCase{"call_without_time", R"({"missedCalls": [{"user": "13912345678", "caller": "1"}]})",
                            "a missed call: \"time\" or \"minutesAgo\" is missing"},
        InvalidScenarioCase{"call_time_in_another_form",
                            R"({"missedCalls": [{"user": "13912345678", "caller": "1", "time": "2026-12-01 10:00"}]})",
                            "a missed call: \"time\" must read yyyy/MM/dd HH:mm:ss"},
        InvalidScenarioCase{"negative_minutes",
                            R"({"missedCalls": [{"user": "13912345678", "caller": "1", "minutesAgo": -5}]})",
                            "a missed call: \"minutesAgo\" must be a number of minutes, 0 or more"},
        InvalidScenarioCase{"user_not_mobile",
                            R"({"missedCalls": [{"user": "10086", "caller": "1", "minutesAgo": 5}]})",
                            "missed call for \"10086\": \"user\" must be a mobile number"},
        InvalidScenarioCase{"switch_not_boolean", R"({"switch": {"1.2.0": 1}})",
                            "switch \"1.2.0\" must be true or false"},
        InvalidScenarioCase{"ads_not_array", R"({"launchAds": {}})", "launchAds must be an array (empty: no ad)"},
        InvalidScenarioCase{"messages_text", R"({"messages": "none"})",
                            "messages must be an object with \"Main\" and \"Supply\", or a sentinel number"},
        InvalidScenarioCase{"empty_reply", R"({"feedbackReplies": [{"text": ""}]})",
                            "a feedback reply needs a non-empty \"text\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScenarioFiles, AnUnknownBuiltInNameAndAMissingFileAreReported) {
  QString error;
  EXPECT_FALSE(services::scenario::read(QStringLiteral("holiday"), &error).has_value());
  EXPECT_EQ(error, QStringLiteral("no built-in scenario \"holiday\" (built in: demo)"));
  EXPECT_FALSE(services::scenario::read(QStringLiteral("/nonexistent/x.json"), &error).has_value());
  EXPECT_TRUE(error.startsWith(QStringLiteral("cannot read /nonexistent/x.json")));
}

TEST(CallTimes, OnlyTheExactFormIsRead) {
  using services::service_time::parseCallTime;
  const auto parsed = parseCallTime(QStringLiteral("2026/02/28 23:59:59"));
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(parsed->toUTC(), QDateTime(QDate(2026, 2, 28), QTime(15, 59, 59), Qt::UTC));
  EXPECT_FALSE(parseCallTime(QStringLiteral("2026/2/28 23:59:59")).has_value());
  EXPECT_FALSE(parseCallTime(QStringLiteral("2026/02/30 10:00:00")).has_value());
  EXPECT_FALSE(parseCallTime(QStringLiteral("2026/02/28 24:00:00")).has_value());
}

}  // namespace
