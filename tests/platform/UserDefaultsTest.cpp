#include "platform/UserDefaults.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <thread>
#include <vector>

#include "support/TestHome.h"

using platform::UserDefaults;

namespace {

QString settingsFile() { return testing_support::testHome() + QStringLiteral("/Library/Preferences/settings.json"); }

}  // namespace

TEST(UserDefaults, EveryKindSurvivesARestart) {
  {
    UserDefaults defaults(settingsFile());
    defaults.setBool(true, QStringLiteral("firstLogin"));
    defaults.setInteger(5000000000LL, QStringLiteral("count"));
    defaults.setObject(QStringLiteral("13912345678"), QStringLiteral("loginphonenumber"));
    defaults.setObject(QStringList{QStringLiteral("a"), QStringLiteral("未接")}, QStringLiteral("unpasslist"));
    defaults.setObject(QByteArray("\x00\xff\x10", 3), QStringLiteral("token"));
  }
  UserDefaults reopened(settingsFile());
  EXPECT_TRUE(reopened.boolForKey(QStringLiteral("firstLogin")));
  EXPECT_EQ(reopened.integerForKey(QStringLiteral("count")), 5000000000LL);
  EXPECT_EQ(reopened.stringForKey(QStringLiteral("loginphonenumber")), QStringLiteral("13912345678"));
  EXPECT_EQ(reopened.stringArrayForKey(QStringLiteral("unpasslist")), (QStringList{QStringLiteral("a"), QStringLiteral("未接")}));
  EXPECT_EQ(reopened.dataForKey(QStringLiteral("token")), QByteArray("\x00\xff\x10", 3));
}

TEST(UserDefaults, RegisteredDefaultsAreFallbacksNeverStored) {
  {
    UserDefaults defaults(settingsFile());
    defaults.setObject(QStringLiteral("13912345678"), QStringLiteral("loginphonenumber"));
    defaults.registerDefaults({{QStringLiteral("loginphonenumber"), QString()}, {QStringLiteral("firstLogin"), true}});
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("loginphonenumber")), QStringLiteral("13912345678"));
    EXPECT_TRUE(defaults.boolForKey(QStringLiteral("firstLogin")));
    defaults.synchronize();
  }
  UserDefaults reopened(settingsFile());
  EXPECT_FALSE(reopened.objectForKey(QStringLiteral("firstLogin")).isValid());
  reopened.removeObjectForKey(QStringLiteral("loginphonenumber"));
  reopened.registerDefaults({{QStringLiteral("loginphonenumber"), QStringLiteral("")}});
  EXPECT_EQ(reopened.stringForKey(QStringLiteral("loginphonenumber")), QString());
}

TEST(UserDefaults, ValuesReadAcrossKindsByThePlatformRules) {
  UserDefaults defaults(settingsFile());
  defaults.setObject(QStringLiteral(" 42abc"), QStringLiteral("text"));
  defaults.setObject(QStringLiteral("true"), QStringLiteral("flag"));
  defaults.setInteger(7, QStringLiteral("number"));
  EXPECT_EQ(defaults.integerForKey(QStringLiteral("text")), 42);
  EXPECT_TRUE(defaults.boolForKey(QStringLiteral("flag")));
  EXPECT_TRUE(defaults.boolForKey(QStringLiteral("number")));
  EXPECT_EQ(defaults.stringForKey(QStringLiteral("number")), QStringLiteral("7"));
  EXPECT_FALSE(defaults.boolForKey(QStringLiteral("absent")));
  EXPECT_EQ(defaults.integerForKey(QStringLiteral("absent")), 0);
}

TEST(UserDefaults, CorruptFileStartsEmptyAndIsKeptBeside) {
  QDir().mkpath(testing_support::testHome() + QStringLiteral("/Library/Preferences"));
  {
    QFile file(settingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\"loginphonenumber\": {\"string\": \"139");  // cut off mid-write
  }
  UserDefaults defaults(settingsFile());
  EXPECT_EQ(defaults.stringForKey(QStringLiteral("loginphonenumber")), QString());
  const QStringList kept = QDir(testing_support::testHome() + QStringLiteral("/Library/Preferences"))
                               .entryList({QStringLiteral("settings.json.corrupt-*")});
  EXPECT_EQ(kept.size(), 1);

  defaults.setObject(QStringLiteral("13912345678"), QStringLiteral("loginphonenumber"));
  EXPECT_EQ(UserDefaults(settingsFile()).stringForKey(QStringLiteral("loginphonenumber")), QStringLiteral("13912345678"));
}

TEST(UserDefaults, ConcurrentWritersLoseNothing) {
  UserDefaults defaults(settingsFile());
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t) {
    writers.emplace_back([&defaults, t] {
      for (int i = 0; i < 25; ++i) {
        defaults.setInteger(i, QStringLiteral("key-%1-%2").arg(t).arg(i));
        (void)defaults.integerForKey(QStringLiteral("key-%1-%2").arg((t + 1) % 4).arg(i));
      }
    });
  }
  for (auto& w : writers) w.join();
  UserDefaults reopened(settingsFile());
  for (int t = 0; t < 4; ++t)
    for (int i = 0; i < 25; ++i)
      EXPECT_EQ(reopened.integerForKey(QStringLiteral("key-%1-%2").arg(t).arg(i)), i) << t << "/" << i;
}

TEST(UserDefaults, StandardDefaultsLiveInTheInstallationHome) {
  EXPECT_TRUE(UserDefaults::standardUserDefaults().filePath().startsWith(testing_support::testHome()));
}
