#include "platform/settings/UserDefaults.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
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
  EXPECT_EQ(reopened.stringArrayForKey(QStringLiteral("unpasslist")),
            (QStringList{QStringLiteral("a"), QStringLiteral("未接")}));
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
  EXPECT_EQ(UserDefaults(settingsFile()).stringForKey(QStringLiteral("loginphonenumber")),
            QStringLiteral("13912345678"));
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

TEST(UserDefaults, OneUnreadableEntryIsSetAsideAndTheOthersStay) {
  const QString folder = testing_support::testHome() + QStringLiteral("/Library/Preferences");
  QDir().mkpath(folder);
  {
    QFile file(settingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({
      "loginphonenumber": {"string": "13912345678"},
      "firstLogin": {"bool": false},
      "count": {"integer": "5000000000"},
      "unpasslist": {"strings": ["a", "b"]},
      "SomeOtherKitsKey": 3,
      "keyFeedbackReplyCount": {"integer": "two"},
      "token": {"bytes": "not base64!"},
      "mixed": {"strings": ["a", 1]},
      "twoKinds": {"bool": true, "string": "x"}
    })");
  }
  UserDefaults defaults(settingsFile());
  EXPECT_EQ(defaults.stringForKey(QStringLiteral("loginphonenumber")), QStringLiteral("13912345678"));
  EXPECT_EQ(defaults.objectForKey(QStringLiteral("firstLogin")), QVariant(false));
  EXPECT_EQ(defaults.integerForKey(QStringLiteral("count")), 5000000000LL);
  EXPECT_EQ(defaults.stringArrayForKey(QStringLiteral("unpasslist")),
            (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
  for (const char* key : {"SomeOtherKitsKey", "keyFeedbackReplyCount", "token", "mixed", "twoKinds"})
    EXPECT_FALSE(defaults.objectForKey(QString::fromLatin1(key)).isValid()) << key;

  const QStringList aside = QDir(folder).entryList({QStringLiteral("settings.json.unreadable-*")});
  ASSERT_EQ(aside.size(), 1);
  QFile asideFile(folder + u'/' + aside.at(0));
  ASSERT_TRUE(asideFile.open(QIODevice::ReadOnly));
  const QJsonObject setAside = QJsonDocument::fromJson(asideFile.readAll()).object();
  EXPECT_EQ(setAside.keys(),
            (QStringList{QStringLiteral("SomeOtherKitsKey"), QStringLiteral("keyFeedbackReplyCount"),
                         QStringLiteral("mixed"), QStringLiteral("token"), QStringLiteral("twoKinds")}));
  EXPECT_EQ(setAside.value(QStringLiteral("SomeOtherKitsKey")), QJsonValue(3));
  EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("settings.json.corrupt-*")}).isEmpty());

  // The file now holds what reads, so the next start sets nothing aside again.
  UserDefaults reopened(settingsFile());
  EXPECT_EQ(reopened.stringForKey(QStringLiteral("loginphonenumber")), QStringLiteral("13912345678"));
  EXPECT_EQ(QDir(folder).entryList({QStringLiteral("settings.json.unreadable-*")}).size(), 1);
}

// A file that cannot be written (a read-only home) is told once, not at every change;
// once a write succeeds, a later failure is told again.
TEST(UserDefaults, AFileThatCannotBeWrittenIsToldOnce) {
  const QString blocker = testing_support::testHome() + QStringLiteral("/NotAFolder");
  QFile file(blocker);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  UserDefaults defaults(blocker + QStringLiteral("/settings.json"));
  const auto toldWhileChanging = [&defaults](int changes) {
    testing::internal::CaptureStderr();
    for (int i = 0; i < changes; ++i) defaults.setInteger(i, QStringLiteral("count"));
    return QString::fromStdString(testing::internal::GetCapturedStderr()).count(QStringLiteral("could not write"));
  };

  EXPECT_EQ(toldWhileChanging(3), 1);
  EXPECT_EQ(defaults.integerForKey(QStringLiteral("count")), 2) << "the changes stay in memory";
  ASSERT_TRUE(QFile::remove(blocker));
  EXPECT_EQ(toldWhileChanging(1), 0);
  ASSERT_TRUE(QDir(blocker).removeRecursively());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  EXPECT_EQ(toldWhileChanging(2), 1);
}
