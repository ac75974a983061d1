// The nivora program ended by a signal (a session ending, a service manager, Ctrl+C in a
// terminal) quits as closing its window does: status 0, the lock released, the settings
// and the store as the run left them, and the next start is accepted.
#include <csignal>

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include "app/InstallationLock.h"
#include "app/e2e/ProgramTest.h"
#include "platform/env/Paths.h"
#include "platform/settings/UserDefaults.h"
#include "platform/store/SqliteDatabase.h"
#include "support/SqlElsewhere.h"

namespace {

const QString kNumber = QStringLiteral("13912345678");

struct SignalCase {
  const char* name;
  int signal;
};

class SignalQuitTest : public ProgramTest, public ::testing::WithParamInterface<SignalCase> {
 protected:
  static QStringList inHome(QStringList arguments) {
    return QStringList{QStringLiteral("--home"), platform::Paths::home()} + arguments;
  }
  static QString settingsFile() { return platform::UserDefaults::standardUserDefaults().filePath(); }
  static QString storeFile() { return platform::Paths::documentsDirectory() + QStringLiteral("/Nivora.sqlite"); }
  // What the settings file holds now, read as the next start reads it.
  static QString storedSetting(const QString& key) { return platform::UserDefaults(settingsFile()).stringForKey(key); }

  // The store's calls of the number whose live flag is `flag`, as "caller time".
  static QStringList callsFlagged(const char* flag) {
    platform::SqliteError error;
    const auto db = platform::SqliteDatabase::open(storeFile(), {}, &error);
    if (!db) return {QStringLiteral("cannot open: ") + error.message};
    platform::SqliteStatement query = db->prepare(
        QStringLiteral("SELECT mainCallKey, callTimeKey FROM RecordList WHERE userPhoneNum = ?1 AND deleteAgo = ?2 "
                       "ORDER BY inserNum DESC"),
        &error);
    if (!query.isValid()) return {QStringLiteral("cannot read: ") + error.message};
    query.bindText(1, kNumber);
    query.bindText(2, QString::fromLatin1(flag));
    QStringList calls;
    while (query.next()) calls << query.columnText(0) + u' ' + query.columnText(1);
    return calls;
  }
};

TEST_P(SignalQuitTest, QuitsAsClosingTheWindowDoesAndTheNextStartIsAccepted) {
  const QString base = startServices();
  ASSERT_FALSE(base.isEmpty()) << servicesErrors().toStdString();
  platform::UserDefaults::standardUserDefaults().setObject(kNumber, QStringLiteral("loginphonenumber"));

  QProcess nivora;
  startNivora(nivora, base, inHome({}));
  ASSERT_TRUE(nivora.waitForStarted());
  // The records list has downloaded the number's calls and noted when.
  const QDeadlineTimer deadline(60000);
  while (storedSetting(QStringLiteral("LastUpdated")).isEmpty()) {
    ASSERT_FALSE(deadline.hasExpired()) << nivora.readAllStandardError().toStdString();
    ASSERT_EQ(nivora.state(), QProcess::Running) << nivora.readAllStandardError().toStdString();
    QThread::msleep(50);
  }
  const QStringList live = callsFlagged("YES");
  ASSERT_GE(live.size(), 2) << live.join(u'\n').toStdString();
  // Deleted just before the signal, as a user's swipe stores it.
  runElsewhere(storeFile(),
               "UPDATE RecordList SET deleteAgo = 'NO' WHERE inserNum = "
               "(SELECT MAX(inserNum) FROM RecordList WHERE deleteAgo = 'YES')");
  const QString updated = storedSetting(QStringLiteral("LastUpdated"));

  ASSERT_EQ(::kill(static_cast<pid_t>(nivora.processId()), GetParam().signal), 0);
  ASSERT_TRUE(nivora.waitForFinished(30000)) << "still running 30 s after the signal";
  const QString errors = QString::fromUtf8(nivora.readAllStandardError());
  EXPECT_EQ(nivora.exitStatus(), QProcess::NormalExit) << errors.toStdString();
  EXPECT_EQ(nivora.exitCode(), 0) << errors.toStdString();
  EXPECT_FALSE(QFile::exists(InstallationLock::path())) << "the lock was left behind";
  EXPECT_EQ(storedSetting(QStringLiteral("loginphonenumber")), kNumber);
  EXPECT_EQ(storedSetting(QStringLiteral("LastUpdated")), updated);
  EXPECT_EQ(callsFlagged("YES"), live.mid(1));
  EXPECT_EQ(callsFlagged("NO"), live.mid(0, 1));

  QProcess next;
  startNivora(next, base, inHome({QStringLiteral("--exit-after-first-frame")}));
  ASSERT_TRUE(next.waitForFinished(60000));
  EXPECT_EQ(next.exitCode(), 0) << next.readAllStandardError().toStdString();
  EXPECT_EQ(callsFlagged("NO"), live.mid(0, 1)) << "the deleted call came back";
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalQuitTest,
                         ::testing::Values(SignalCase{"Terminate", SIGTERM}, SignalCase{"Interrupt", SIGINT},
                                           SignalCase{"HangUp", SIGHUP}),
                         [](const ::testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

}  // namespace
