#include "platform/handoff/UrlOpener.h"

#include <gtest/gtest.h>

#include "support/QtPrinters.h"
#include "support/RecordingUrlOpenerSink.h"

using platform::UrlOpener;

namespace {

class UrlOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UrlOpener::setHandler(QStringLiteral("tel"), [](const QUrl&) { return true; });
    UrlOpener::setHandler(QStringLiteral("sms"), [](const QUrl&) { return false; });
  }
};

TEST_F(UrlOpenerTest, OnlyAddressesAHandlerTookReachTheSinks) {
  const auto& recorded = testing_support::RecordingUrlOpenerSink::installed();
  EXPECT_TRUE(UrlOpener::openURL(QUrl(QStringLiteral("tel:13800138000"))));
  EXPECT_FALSE(UrlOpener::openURL(QUrl(QStringLiteral("sms:13800138000"))));        // the handler refused
  EXPECT_FALSE(UrlOpener::openURL(QUrl(QStringLiteral("tel:**21*13800000000#"))));  // a control code
  EXPECT_FALSE(UrlOpener::openURL(QUrl(QStringLiteral("https://example.com/"))));   // no handler
  EXPECT_EQ(recorded.urls.all(), QList<QUrl>{QUrl(QStringLiteral("tel:13800138000"))});
}

TEST_F(UrlOpenerTest, ARemovedSinkHearsNothingMore) {
  const auto sink = std::make_shared<testing_support::RecordingUrlOpenerSink>();
  UrlOpener::addSink(sink);
  UrlOpener::openURL(QUrl(QStringLiteral("tel:10086")));
  UrlOpener::removeSink(sink);
  UrlOpener::openURL(QUrl(QStringLiteral("tel:10010")));
  EXPECT_EQ(sink->urls.all(), QList<QUrl>{QUrl(QStringLiteral("tel:10086"))});
}

TEST_F(UrlOpenerTest, TheLogNamesTheSchemeButNotTheNumber) {
  ::testing::internal::CaptureStderr();
  UrlOpener::openURL(QUrl(QStringLiteral("tel:13800138000")));
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("\"tel:\" address was opened"), std::string::npos) << log;
  EXPECT_EQ(log.find("13800138000"), std::string::npos) << log;
}

}  // namespace
