// nivora on an installation home that has become read-only (a read-only mount, a restored
// backup) after a run that ended by a signal: a lock no running process holds does not stop
// the start; the stored calls are read and nothing is written. A running holder still does.
#include <csignal>

#include <QDeadlineTimer>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QThread>

#include "app/InstallationLock.h"
#include "app/e2e/ProgramTest.h"
#include "platform/env/Paths.h"
#include "platform/settings/UserDefaults.h"

namespace {

constexpr int kInstallationInUse = 3;

// What the first run leaves behind.
enum class FirstRun {
  KilledLeavingItsLock,  // ended by a signal that left the lock file
  KilledLockGone,        // ended so, and the lock file is gone too
  StillRunning,          // holds the lock, on a view of the home that can be written
};

struct ReadOnlyCase {
  const char* name;
  FirstRun first;
  int exitCode;
  const char* says;
};

// A private mount namespace (as root in a namespace of its own user) in which the home is a
// read-only bind mount of itself; gone when the program ends.
const QString kReadOnlyMount = QStringLiteral("mount --bind -o ro \"$0\" \"$0\" && exec \"$@\"");

QStringList readOnlyMountArguments(const QString& home) {
  return {QStringLiteral("--map-root-user"),
          QStringLiteral("--mount"),
          QStringLiteral("sh"),
          QStringLiteral("-c"),
          kReadOnlyMount,
          home};
}

// Every file below the folder with its bytes.
QMap<QString, QByteArray> filesBelow(const QString& folder) {
  QMap<QString, QByteArray> files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile file(it.next());
    files.insert(file.fileName(), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)"));
  }
  return files;
}

class ReadOnlyHomeTest : public ProgramTest, public ::testing::WithParamInterface<ReadOnlyCase> {
 protected:
  void SetUp() override {
    QProcess probe;
    probe.start(QStringLiteral("unshare"), readOnlyMountArguments(platform::Paths::home()) + QStringList{"true"});
    if (!probe.waitForFinished(10000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0) {
      GTEST_SKIP() << "no read-only bind mount here (unshare --map-root-user --mount): "
                   << probe.readAllStandardError().toStdString();
    }
  }

  // nivora with these arguments on the installation home seen read-only.
  void startOnReadOnlyHome(QProcess& nivora, const QString& base, const QStringList& arguments) {
    nivora.setProcessEnvironment(environmentFor(base));
    nivora.start(QStringLiteral("unshare"), readOnlyMountArguments(platform::Paths::home()) +
                                                QStringList{QStringLiteral(NIVORA_APP_PATH)} + arguments);
  }
};

TEST_P(ReadOnlyHomeTest, StartsUnlessARunningProcessHoldsTheLock) {
  const ReadOnlyCase& given = GetParam();
  const QString base = startServices();
  ASSERT_FALSE(base.isEmpty()) << servicesErrors().toStdString();
  platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
  defaults.setObject(QStringLiteral("13912345678"), QStringLiteral("loginphonenumber"));
  const QStringList inHome{QStringLiteral("--home"), platform::Paths::home()};

  QProcess first;
  startNivora(first, base, inHome);
  ASSERT_TRUE(first.waitForStarted());
  // The calls are stored once the list has downloaded them and noted when.
  const QDeadlineTimer deadline(60000);
  while (platform::UserDefaults(defaults.filePath()).stringForKey(QStringLiteral("LastUpdated")).isEmpty()) {
    ASSERT_FALSE(deadline.hasExpired()) << first.readAllStandardError().toStdString();
    QThread::msleep(50);
  }
  if (given.first != FirstRun::StillRunning) {
    ::kill(static_cast<pid_t>(first.processId()), SIGKILL);
    ASSERT_TRUE(first.waitForFinished(30000));
    ASSERT_TRUE(QFile::exists(InstallationLock::path()));
  }
  if (given.first == FirstRun::KilledLockGone) {
    ASSERT_TRUE(QFile::remove(InstallationLock::path()));
  }
  const QMap<QString, QByteArray> before = filesBelow(platform::Paths::home());

  QProcess second;
  startOnReadOnlyHome(second, base, inHome + QStringList{QStringLiteral("--exit-after-first-frame")});
  ASSERT_TRUE(second.waitForFinished(60000));
  const QString errors = QString::fromUtf8(second.readAllStandardError());
  EXPECT_EQ(second.exitCode(), given.exitCode) << errors.toStdString();
  EXPECT_TRUE(errors.contains(QString::fromUtf8(given.says))) << errors.toStdString();
  if (given.first == FirstRun::StillRunning) {
    EXPECT_TRUE(errors.contains(QStringLiteral("(process %1)").arg(first.processId()))) << errors.toStdString();
    return;
  }
  EXPECT_EQ(second.readAllStandardOutput().left(16), QByteArray("first frame afte"));
  // The stored calls are read, and nothing is written.
  EXPECT_TRUE(errors.contains(QStringLiteral("The store can only be read."))) << errors.toStdString();
  EXPECT_EQ(filesBelow(platform::Paths::home()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Locks, ReadOnlyHomeTest,
    ::testing::Values(ReadOnlyCase{"LeftByASignal", FirstRun::KilledLeavingItsLock, 0,
                                   "cannot be written (Read-only file system): Nivora shows what it holds"},
                      ReadOnlyCase{"NoneLeft", FirstRun::KilledLockGone, 0,
                                   "cannot be written (Read-only file system): Nivora shows what it holds"},
                      ReadOnlyCase{"HeldByARunningApp", FirstRun::StillRunning, kInstallationInUse,
                                   "nivora: Nivora is already running for the installation at"}),
    [](const ::testing::TestParamInfo<ReadOnlyCase>& info) { return std::string(info.param.name); });

}  // namespace
