// nivora-tool's commands that read an installation leave it as they found it, and a
// missing home is refused alike however it is named.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>

#include "platform/settings/UserDefaults.h"
#include "support/TestHome.h"
#include "tools/ToolRun.h"

namespace {

using tools_test::ToolRun;

enum class Home {
  WithoutStore,        // registered, nothing downloaded yet: settings only
  UnreadableSettings,  // a settings file that is not the app's
  MissingByVariable,   // NIVORA_HOME names a folder that does not exist
  MissingByOption,     // --home names a folder that does not exist
};

struct ReadCase {
  const char* name;
  QStringList command;
  Home home;
  int exitCode;
};

QString installation() { return testing_support::testHome() + QStringLiteral("/installation"); }
QString missing() { return installation() + QStringLiteral("/missing"); }

// Every entry below the folder: a file with its bytes, a folder as such.
QMap<QString, QByteArray> entriesBelow(const QString& folder) {
  QMap<QString, QByteArray> entries;
  QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile file(path);
    entries.insert(path, it.fileInfo().isDir()            ? QByteArray("(folder)")
                         : file.open(QIODevice::ReadOnly) ? file.readAll()
                                                          : QByteArray("(unreadable)"));
  }
  return entries;
}

class ReadCommandsTest : public ::testing::TestWithParam<ReadCase> {
 protected:
  void SetUp() override {
    const QString preferences = installation() + QStringLiteral("/Library/Preferences");
    ASSERT_TRUE(QDir().mkpath(preferences));
    if (GetParam().home == Home::UnreadableSettings) {
      QFile file(preferences + QStringLiteral("/defaults.json"));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("{\"loginphonenumber\": {\"string\": \"139123");
      return;
    }
    platform::UserDefaults settings(preferences + QStringLiteral("/defaults.json"));
    settings.setObject(QStringLiteral("13912345678"), QStringLiteral("loginphonenumber"));
    ASSERT_TRUE(settings.synchronize());
  }

  ToolRun run() {
    const ReadCase& given = GetParam();
    QStringList arguments = given.command;
    // The subcommand's words come first, its options after.
    const qsizetype words =
        arguments.first() == QLatin1String("records") || arguments.first() == QLatin1String("sync") ? 1 : 2;
    if (given.home == Home::MissingByOption) {
      arguments.insert(words, missing());
      arguments.insert(words, QStringLiteral("--home"));
    }
    const QString home = given.home == Home::MissingByVariable ? missing() : installation();
    return tools_test::runTool(arguments, testing_support::testHome() + QStringLiteral("/device"),
                               {{QStringLiteral("NIVORA_HOME"), home}});
  }
};

TEST_P(ReadCommandsTest, LeavesTheInstallationAsItWas) {
  const ReadCase& given = GetParam();
  const QMap<QString, QByteArray> before = entriesBelow(installation());
  const ToolRun done = run();
  EXPECT_EQ(done.exitCode, given.exitCode) << done.err.toStdString();
  EXPECT_EQ(entriesBelow(installation()), before) << done.err.toStdString();
  EXPECT_FALSE(QFileInfo::exists(missing()));
  if (given.home == Home::MissingByVariable || given.home == Home::MissingByOption) {
    EXPECT_TRUE(done.err.contains(" needs an existing directory, not \"" + missing().toUtf8() + '"'))
        << done.err.toStdString();
  }
}

const QStringList kRecords{"records", "--number", "13912345678"};
const QStringList kPending{"promotion", "pending"};
const QStringList kLedger{"push", "ledger"};
const QStringList kContacts{"contacts", "list"};
const QStringList kSync{"sync"};

INSTANTIATE_TEST_SUITE_P(
    Commands, ReadCommandsTest,
    ::testing::Values(ReadCase{"RecordsWithoutStore", kRecords, Home::WithoutStore, 0},
                      ReadCase{"RecordsOnUnreadableSettings", kRecords, Home::UnreadableSettings, 0},
                      ReadCase{"RecordsInAMissingVariableHome", kRecords, Home::MissingByVariable, 2},
                      ReadCase{"RecordsInAMissingOptionHome", kRecords, Home::MissingByOption, 2},
                      ReadCase{"PendingWithoutStore", kPending, Home::WithoutStore, 0},
                      ReadCase{"PendingOnUnreadableSettings", kPending, Home::UnreadableSettings, 0},
                      ReadCase{"PendingInAMissingVariableHome", kPending, Home::MissingByVariable, 2},
                      ReadCase{"PendingInAMissingOptionHome", kPending, Home::MissingByOption, 2},
                      ReadCase{"LedgerWithoutStore", kLedger, Home::WithoutStore, 0},
                      ReadCase{"LedgerOnUnreadableSettings", kLedger, Home::UnreadableSettings, 0},
                      ReadCase{"LedgerInAMissingVariableHome", kLedger, Home::MissingByVariable, 2},
                      ReadCase{"LedgerInAMissingOptionHome", kLedger, Home::MissingByOption, 2},
                      ReadCase{"ContactsWithoutStore", kContacts, Home::WithoutStore, 0},
                      ReadCase{"ContactsOnUnreadableSettings", kContacts, Home::UnreadableSettings, 0},
                      ReadCase{"ContactsInAMissingVariableHome", kContacts, Home::MissingByVariable, 2},
                      ReadCase{"ContactsInAMissingOptionHome", kContacts, Home::MissingByOption, 2},
                      // sync writes the store, but only after the settings have named a number.
                      ReadCase{"SyncOnUnreadableSettings", kSync, Home::UnreadableSettings, 6},
                      ReadCase{"SyncInAMissingVariableHome", kSync, Home::MissingByVariable, 2},
                      ReadCase{"SyncInAMissingOptionHome", kSync, Home::MissingByOption, 2}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

}  // namespace
