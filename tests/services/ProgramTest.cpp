#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>

#include "platform/Http.h"

namespace {

TEST(Program, PrintsTheListeningLineServesAndStopsOnSigterm) {
  QProcess program;
  program.start(QStringLiteral(NIVORA_SERVICES_PROGRAM), {QStringLiteral("--port"), QStringLiteral("0")});
  ASSERT_TRUE(program.waitForStarted(10000));
  ASSERT_TRUE(program.waitForReadyRead(30000)) << program.readAllStandardError().toStdString();
  const QString line = QString::fromUtf8(program.readLine());
  const QRegularExpressionMatch match =
      QRegularExpression(QStringLiteral("^listening on (http://127\\.0\\.0\\.1:[1-9][0-9]*)\n$")).match(line);
  ASSERT_TRUE(match.hasMatch()) << line.toStdString();

  const platform::HttpResponse response = platform::Http::get(
      match.captured(1) + QStringLiteral("/DynamicCDN/ConfigParam.html?appid=1000462511&version=1.2.0&mid=X"), 5);
  EXPECT_EQ(response.body, QByteArray(R"({"isOpen":1})"));

  program.terminate();  // SIGTERM
  ASSERT_TRUE(program.waitForFinished(10000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
  EXPECT_EQ(program.readAllStandardOutput(), QByteArray());
  EXPECT_TRUE(program.readAllStandardError().contains("GET /DynamicCDN/ConfigParam.html?appid=1000462511"));
}

TEST(Program, RefusesABadScenarioWithAMessage) {
  QProcess program;
  program.start(QStringLiteral(NIVORA_SERVICES_PROGRAM),
                {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--scenario"), QStringLiteral("holiday")});
  ASSERT_TRUE(program.waitForFinished(30000));
  EXPECT_EQ(program.exitCode(), 2);
  EXPECT_EQ(program.readAllStandardError(),
            QByteArray("nivora-services: scenario holiday: no built-in scenario \"holiday\" (built in: demo)\n"));
}

}  // namespace
