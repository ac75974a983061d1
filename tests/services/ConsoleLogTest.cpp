// The console's line per request: the feedback key the app sends never shows there, however
// its parameter name is spelled.
#include <mutex>

#include "ServicesTestSupport.h"

namespace {

const char* const kKey = "0123456789abcdef01234567";

struct KeyCase {
  const char* name;
  const char* query;  // after "/feedback/messages?"
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class ConsoleLogTest : public services_test::ServicesTest, public ::testing::WithParamInterface<KeyCase> {
 protected:
  ConsoleLogTest() : ServicesTest(R"({"feedbackAppKey": "0123456789abcdef01234567"})") {
    services_.setRequestLogger([this](const QString& line) {
      std::lock_guard lock(mutex_);
      lines_ << line;
    });
  }

  QStringList lines() {
    std::lock_guard lock(mutex_);
    return lines_;
  }

 private:
  std::mutex mutex_;
  QStringList lines_;  // guarded by mutex_
};

TEST_P(ConsoleLogTest, AnAcceptedKeyIsMasked) {
  const platform::HttpResponse answer =
      get(QStringLiteral("/feedback/messages?") + QString::fromLatin1(GetParam().query));
  ASSERT_EQ(answer.status, 200) << "the key was not taken: " << answer.body.toStdString();
  const QStringList logged = lines();
  ASSERT_EQ(logged.size(), 1);
  EXPECT_FALSE(logged.first().contains(QLatin1String(kKey))) << logged.first().toStdString();
  EXPECT_TRUE(logged.first().contains(QLatin1String("=***"))) << logged.first().toStdString();
  EXPECT_TRUE(logged.first().contains(QLatin1String("user=u1"))) << logged.first().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Spellings, ConsoleLogTest,
    ::testing::Values(KeyCase{"literal", "appkey=0123456789abcdef01234567&user=u1"},
                      KeyCase{"after_another_parameter", "user=u1&appkey=0123456789abcdef01234567"},
                      KeyCase{"one_letter_percent_encoded", "app%6bey=0123456789abcdef01234567&user=u1"},
                      KeyCase{"every_letter_percent_encoded", "%61%70%70%6B%65%79=0123456789abcdef01234567&user=u1"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
