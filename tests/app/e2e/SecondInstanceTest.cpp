// A second nivora on the installation of a running one does not run beside it.
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include "app/InstallationLock.h"
#include "app/e2e/ProgramTest.h"

namespace {

using SecondInstanceTest = ProgramTest;

constexpr int kInstallationInUse = 3;

QStringList inHome(QStringList arguments) {
  return QStringList{QStringLiteral("--home"), qEnvironmentVariable("NIVORA_HOME")} + arguments;
}

bool waitForFile(const QString& path) {
  const QDeadlineTimer deadline(30000);
  while (!QFile::exists(path)) {
    if (deadline.hasExpired()) return false;
    QThread::msleep(20);
  }
  return true;
}

TEST_F(SecondInstanceTest, ExitsWithAMessageAndTheFirstKeepsRunningUntilItEnds) {
  const QString base = startServices();
  ASSERT_FALSE(base.isEmpty()) << servicesErrors().toStdString();

  QProcess first;
  startNivora(first, base, inHome({}));
  ASSERT_TRUE(first.waitForStarted());
  ASSERT_TRUE(waitForFile(InstallationLock::path())) << first.readAllStandardError().toStdString();

  QProcess second;
  startNivora(second, base, inHome({QStringLiteral("--exit-after-first-frame")}));
  ASSERT_TRUE(second.waitForFinished(30000));
  EXPECT_EQ(second.exitCode(), kInstallationInUse);
  EXPECT_EQ(second.readAllStandardOutput(), QByteArray()) << "the second drew a frame";
  const QString message = QString::fromUtf8(second.readAllStandardError());
  EXPECT_TRUE(message.contains(QStringLiteral("nivora: Nivora is already running"))) << message.toStdString();
  EXPECT_TRUE(message.contains(QStringLiteral("process %1").arg(first.processId()))) << message.toStdString();
  EXPECT_EQ(first.state(), QProcess::Running);

  // Killed: the lock it held is stale, and the next start takes it over.
  first.kill();
  ASSERT_TRUE(first.waitForFinished(30000));
  QProcess third;
  startNivora(third, base, inHome({QStringLiteral("--exit-after-first-frame")}));
  ASSERT_TRUE(third.waitForFinished(60000));
  EXPECT_EQ(third.exitCode(), 0) << third.readAllStandardError().toStdString();
}

}  // namespace
