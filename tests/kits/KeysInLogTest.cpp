#include <gtest/gtest.h>

#include <functional>

#include "kits/PushNotificationClient.h"
#include "kits/SocialShareKit.h"
#include "kits/UsageAnalytics.h"

// Every kit is handed keys or secrets; the debug log may show which one (masked) but
// never the whole of it, even with the kit's logging on.
namespace {

const QString kAppKey = QStringLiteral("5f3a9c1e7b2d4a6c8e0f1a2b");
const QString kWeChatSecret = QStringLiteral("0c1d2e3f4a5b6c7d8e9f0a1b2c3d4e5f");
const QString kQQKey = QStringLiteral("9a8b7c6d5e4f3a2b1c0d9e8f7a6b5c4d");

struct KeyCase {
  const char* name;
  QString secret;
  std::function<void()> configure;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeysInLog : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeysInLog, AreMasked) {
  ::testing::internal::CaptureStderr();
  GetParam().configure();
  const QString log = QString::fromStdString(::testing::internal::GetCapturedStderr());
  EXPECT_FALSE(log.contains(GetParam().secret)) << log.toStdString();
  EXPECT_TRUE(log.contains(GetParam().secret.left(2) + QStringLiteral("****") + GetParam().secret.right(2)))
      << log.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Kits, KeysInLog,
    ::testing::Values(KeyCase{"PushClientStart", kAppKey,
                              [] { kits::PushNotificationClient::sharedInstance().startWithAppkey(kAppKey, {}); }},
                      KeyCase{"UsageAnalyticsStart", kAppKey,
                              [] {
                                kits::UsageAnalytics::sharedInstance().startWithAppkey(
                                    kAppKey, kits::UsageAnalytics::Batch, QStringLiteral("App Store"));
                              }},
                      KeyCase{"ShareKitAppKey", kAppKey,
                              [] { kits::SocialShareKit::sharedInstance().setAppKey(kAppKey); }},
                      KeyCase{"ShareKitWeChatSecret", kWeChatSecret,
                              [] {
                                kits::SocialShareKit::sharedInstance().setWXAppId(
                                    QStringLiteral("wx6b1f2c3d4e5a6978"), kWeChatSecret,
                                    QStringLiteral("http://127.0.0.1:8170/share"));
                              }},
                      KeyCase{"ShareKitQQKey", kQQKey,
                              [] {
                                kits::SocialShareKit::sharedInstance().setQQWithAppId(
                                    QStringLiteral("110512345"), kQQKey, QStringLiteral("http://127.0.0.1:8170/share"));
                              }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
