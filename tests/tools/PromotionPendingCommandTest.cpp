// nivora-tool promotion pending, run as a program on the settings of an installation.
#include <gtest/gtest.h>

#include <QDir>

#include "platform/KeyedArchive.h"
#include "platform/UserDefaults.h"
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

TEST(PromotionPendingCommand, ListsThePendingIdsInRetryOrder) {
  storeSettings(testing_support::testHome(), {{"unpasslist", QStringList{"307", "301", "中"}}});
  const ToolRun run = runTool({"promotion", "pending"});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(run.out, QByteArray("307\n301\n中\n"));
}

// An id comes from a link of the maker's: whatever it holds, it stays one line.
TEST(PromotionPendingCommand, WritesEachIdOnOneLine) {
  storeSettings(testing_support::testHome(),
                {{"unpasslist", QStringList{"30\n7", "a\tb\\c", QString::fromUtf16(u"\u202e12\x1b[2J")}}});
  const ToolRun run = runTool({"promotion", "pending"});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(run.out, QByteArray("30\\n7\na\\tb\\\\c\n12\\x1B[2J\n"));
}

TEST(PromotionPendingCommand, ReadsAnotherInstallationsHomeAndTheOlderArchivedForm) {
  const QString other = testing_support::testHome() + QStringLiteral("/other");
  QDir().mkpath(other);
  storeSettings(other, {{"unpasslist", platform::KeyedArchive::archivedDataWithRootObject({"11,x", "no id", "22,y"})}});
  storeSettings(testing_support::testHome(), {{"unpasslist", QStringList{"99"}}});
  const ToolRun run = runTool({"promotion", "pending", "--home", other});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(run.out, QByteArray("11\n22\n"));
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
