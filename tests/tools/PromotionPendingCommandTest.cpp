// nivora-tool promotion pending, run as a program on the settings of an installation.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/settings/KeyedArchive.h"
#include "platform/settings/UserDefaults.h"
#include "support/TestHome.h"
#include "tools/ToolRun.h"

namespace {

using tools_test::ToolRun;

ToolRun runTool(const QStringList& arguments) {
  return tools_test::runTool(arguments, testing_support::testHome() + QStringLiteral("/device"));
}

// The settings file of the installation in `home`, written as the app writes it.
void storeSettings(const QString& home, const QVariantMap& values) {
  platform::UserDefaults defaults(home + QStringLiteral("/Library/Preferences/defaults.json"));
  for (auto value = values.begin(); value != values.end(); ++value) defaults.setObject(value.value(), value.key());
  ASSERT_TRUE(defaults.synchronize());
}

QByteArray settingsFile(const QString& home = testing_support::testHome()) {
  QFile file(home + QStringLiteral("/Library/Preferences/defaults.json"));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the app's next start retries, listed without touching the settings.
struct PendingCase {
  const char* name;
  QStringList stored;
  QByteArray listed;
  friend void PrintTo(const PendingCase& c, std::ostream* os) { *os << c.name; }
};

QStringList numbered(int first, int last) {
  QStringList ids;
  for (int id = first; id <= last; ++id) ids << QString::number(id);
  return ids;
}

QByteArray lines(const QStringList& ids) { return (ids.join(u'\n') + u'\n').toUtf8(); }

const PendingCase kPending[] = {
    {"InRetryOrder", {"307", "301"}, "307\n301\n"},
    {"NoStoreIdsLeftOut", {"307", "中", "12ab", "1/../x", "-5", "301"}, "307\n301\n"},
    {"IdsThatWouldBreakALineLeftOut", {"30\n7", "a\tb\\c", QString::fromUtf16(u"\u202e12\x1b[2J"), "5"}, "5\n"},
    {"RepeatsListedOnce", {"307", "301", "307"}, "307\n301\n"},
    {"TheNewestWithinTheBound", numbered(1, 105), lines(numbered(6, 105))},
};

class PromotionPending : public ::testing::TestWithParam<PendingCase> {};

TEST_P(PromotionPending, ListsWhatTheAppRetriesAndChangesNoSetting) {
  storeSettings(testing_support::testHome(), {{"unpasslist", GetParam().stored}});
  const QByteArray before = settingsFile();
  const ToolRun run = runTool({"promotion", "pending"});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(run.out, GetParam().listed);
  EXPECT_EQ(settingsFile(), before);
}

INSTANTIATE_TEST_SUITE_P(Lists, PromotionPending, ::testing::ValuesIn(kPending),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PromotionPendingCommand, ReadsAnotherInstallationsHomeAndTheOlderArchivedForm) {
  const QString other = testing_support::testHome() + QStringLiteral("/other");
  QDir().mkpath(other);
  storeSettings(other, {{"unpasslist", platform::KeyedArchive::archivedDataWithRootObject({"11,x", "no id", "22,y"})}});
  storeSettings(testing_support::testHome(), {{"unpasslist", QStringList{"99"}}});
  const QByteArray before = settingsFile(other);
  const ToolRun run = runTool({"promotion", "pending", "--home", other});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(run.out, QByteArray("11\n22\n"));
  EXPECT_EQ(settingsFile(other), before) << "the migration is the app's, at its next start";
}

TEST(PromotionPendingCommand, NothingPendingPrintsNothingAndAMissingHomeIsRefused) {
  const ToolRun empty = runTool({"promotion", "pending"});
  EXPECT_EQ(empty.exitCode, 0);
  EXPECT_EQ(empty.out, QByteArray());
  const ToolRun missing = runTool({"promotion", "pending", "--home", "/nonexistent/home"});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_EQ(missing.out, QByteArray());
  EXPECT_TRUE(missing.err.contains("--home needs an existing directory")) << missing.err.toStdString();
}

}  // namespace
