// The nivora program answers --help and --version without starting the application.
#include <gtest/gtest.h>

#include <QProcess>

namespace {

struct InformationCase {
  const char* name;
  QStringList arguments;
  const char* startOfOutput;
  friend void PrintTo(const InformationCase& c, std::ostream* os) { *os << c.name; }
};

const InformationCase kCases[] = {
    {"Help", {"--help"}, "usage: nivora "},
    {"ShortHelp", {"-h"}, "usage: nivora "},
    {"Version", {"--version"}, "nivora " NIVORA_PROJECT_VERSION "\n"},
};

class HelpAndVersionTest : public ::testing::TestWithParam<InformationCase> {};

TEST_P(HelpAndVersionTest, WritesTheTextAndExitsWithSuccess) {
  QProcess nivora;
  nivora.start(QStringLiteral(NIVORA_APP_PATH), GetParam().arguments);
  ASSERT_TRUE(nivora.waitForFinished(30000));
  EXPECT_EQ(nivora.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(nivora.exitCode(), 0) << nivora.readAllStandardError().toStdString();
  const QByteArray output = nivora.readAllStandardOutput();
  EXPECT_TRUE(output.startsWith(GetParam().startOfOutput)) << output.toStdString();
  EXPECT_TRUE(output.endsWith('\n'));
}

INSTANTIATE_TEST_SUITE_P(Options, HelpAndVersionTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
