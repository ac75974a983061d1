#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>

#include "platform/env/Http.h"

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
  program.start(QStringLiteral(NIVORA_SERVICES_PROGRAM), {QStringLiteral("--port"), QStringLiteral("0"),
                                                          QStringLiteral("--scenario"), QStringLiteral("holiday")});
  ASSERT_TRUE(program.waitForFinished(30000));
  EXPECT_EQ(program.exitCode(), 2);
  EXPECT_EQ(program.readAllStandardError(),
            QByteArray("nivora-services: scenario holiday: no built-in scenario \"holiday\" (built in: demo)\n"));
}

struct BadOptionCase {
  const char* name;
  std::vector<const char*> arguments;
  const char* message;
  bool usage;  // the usage line follows the message
};

void PrintTo(const BadOptionCase& c, std::ostream* os) { *os << c.name; }

class BadOptionTest : public ::testing::TestWithParam<BadOptionCase> {};

TEST_P(BadOptionTest, ExitsWithTwoAndSaysWhy) {
  QStringList arguments;
  for (const char* argument : GetParam().arguments) arguments << QString::fromLatin1(argument);
  QProcess program;
  program.start(QStringLiteral(NIVORA_SERVICES_PROGRAM), arguments);
  ASSERT_TRUE(program.waitForFinished(30000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 2);
  const QString errors = QString::fromUtf8(program.readAllStandardError());
  EXPECT_TRUE(errors.startsWith(QStringLiteral("nivora-services: ") + QString::fromUtf8(GetParam().message)))
      << errors.toStdString();
  EXPECT_EQ(errors.contains(QLatin1String("\nusage: nivora-services [--port N]")), GetParam().usage)
      << errors.toStdString();
  EXPECT_EQ(program.readAllStandardOutput(), QByteArray());
}

INSTANTIATE_TEST_SUITE_P(
    Options, BadOptionTest,
    ::testing::Values(BadOptionCase{"unknown_option", {"--prot", "0"}, "Unknown option 'prot'.", true},
                      BadOptionCase{"missing_value", {"--port"}, "Missing value after '--port'.", true},
                      BadOptionCase{"bad_port", {"--port", "http"}, "--port must be 0 to 65535", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Program, HelpIsShownOnStandardOutputWithSuccess) {
  QProcess program;
  program.start(QStringLiteral(NIVORA_SERVICES_PROGRAM), {QStringLiteral("--help")});
  ASSERT_TRUE(program.waitForFinished(30000));
  EXPECT_EQ(program.exitCode(), 0);
  EXPECT_TRUE(program.readAllStandardOutput().contains("--scenario <FILE|demo>"));
}

}  // namespace
