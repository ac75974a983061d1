// The nivora program's start-up report, which the start-up benchmark reads: the first
// frame of whichever screen a launch shows first.
#include <QRegularExpression>

#include "app/e2e/ProgramTest.h"
#include "platform/settings/UserDefaults.h"

namespace {

struct FirstScreenCase {
  const char* name;
  const char* registered;  // "": never registered, the registration screen comes first
  friend void PrintTo(const FirstScreenCase& c, std::ostream* os) { *os << c.name; }
};

const FirstScreenCase kFirstScreens[] = {
    {"RecordsTab", "13912345678"},
    {"Registration", ""},
};

class FirstFrameTest : public ProgramTest, public ::testing::WithParamInterface<FirstScreenCase> {};

TEST_P(FirstFrameTest, ReportsTheFirstScreensFirstFrameAndExits) {
  const QString base = startServices();
  ASSERT_FALSE(base.isEmpty()) << servicesErrors().toStdString();
  platform::UserDefaults::standardUserDefaults().setObject(QString::fromLatin1(GetParam().registered),
                                                           QStringLiteral("loginphonenumber"));

  QProcess nivora;
  startNivora(
      nivora, base,
      {QStringLiteral("--home"), qEnvironmentVariable("NIVORA_HOME"), QStringLiteral("--exit-after-first-frame")});
  ASSERT_TRUE(nivora.waitForFinished(60000)) << "no first frame of the first screen";
  EXPECT_EQ(nivora.exitCode(), 0) << nivora.readAllStandardError().toStdString();
  const QString output = QString::fromUtf8(nivora.readAllStandardOutput());
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^first frame after \\d+ ms\\n$")).match(output).hasMatch())
      << output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(FirstScreens, FirstFrameTest, ::testing::ValuesIn(kFirstScreens),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
