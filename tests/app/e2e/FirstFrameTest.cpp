// The nivora program's start-up report, which the start-up benchmark reads.
#include <QRegularExpression>

#include "app/e2e/ProgramTest.h"
#include "platform/UserDefaults.h"

namespace {

using FirstFrameTest = ProgramTest;

TEST_F(FirstFrameTest, ARegisteredInstallationReportsTheRecordsTabsFirstFrameAndExits) {
  const QString base = startServices();
  ASSERT_FALSE(base.isEmpty()) << servicesErrors().toStdString();
  platform::UserDefaults::standardUserDefaults().setObject(QStringLiteral("13912345678"),
                                                           QStringLiteral("loginphonenumber"));

  QProcess nivora;
  startNivora(nivora, base,
              {QStringLiteral("--home"), qEnvironmentVariable("NIVORA_HOME"), QStringLiteral("--exit-after-first-frame")});
  ASSERT_TRUE(nivora.waitForFinished(60000)) << "no first frame of the records tab";
  EXPECT_EQ(nivora.exitCode(), 0) << nivora.readAllStandardError().toStdString();
  const QString output = QString::fromUtf8(nivora.readAllStandardOutput());
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^first frame after \\d+ ms\\n$")).match(output).hasMatch())
      << output.toStdString();
}

}  // namespace
