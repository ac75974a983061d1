// The nivora program's options.
#include <gtest/gtest.h>

#include "app/LaunchArguments.h"

namespace {

struct ArgumentsCase {
  const char* name;
  QStringList arguments;
  bool accepted;
  friend void PrintTo(const ArgumentsCase& c, std::ostream* os) { *os << c.name; }
};

const ArgumentsCase kCases[] = {
    {"Nothing", {}, true},
    {"EveryOption",
     {"--home", "/tmp/h", "--screen", "320x480", "--system-version", "7.1", "--screenshots", "/tmp/s",
      "--exit-after-first-frame"},
     true},
    {"FirstFrameWithValue", {"--exit-after-first-frame=yes"}, false},
    {"OtherScreen", {"--screen", "320x500"}, false},
    {"EmptyVersion", {"--system-version", " "}, false},
    {"HomeWithoutValue", {"--home"}, false},
    {"EmptyScreenshotDirectory", {"--screenshots", ""}, false},
    {"Help", {"--help"}, true},
    {"ShortHelp", {"-h"}, true},
    {"Version", {"--version"}, true},
    {"UnknownOption", {"--fast"}, false},
    {"StrayArgument", {"13912345678"}, false},
    {"SystemAddressBook", {"--address-book", "system"}, true},
    {"FileAddressBook", {"--address-book=file"}, true},
    {"OtherAddressBook", {"--address-book", "cloud"}, false},
    {"AddressBookWithoutValue", {"--address-book"}, false},
};

class LaunchArgumentsTest : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(LaunchArgumentsTest, AcceptsOnlyTheDocumentedOptions) {
  QString error;
  const std::optional<LaunchArguments> parsed =
      LaunchArguments::parse(QStringList{QStringLiteral("nivora")} + GetParam().arguments, &error);
  EXPECT_EQ(parsed.has_value(), GetParam().accepted) << error.toStdString();
  EXPECT_EQ(error.isEmpty(), GetParam().accepted);
}

INSTANTIATE_TEST_SUITE_P(Options, LaunchArgumentsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LaunchArguments, ReadsTheValues) {
  QString error;
  const std::optional<LaunchArguments> parsed = LaunchArguments::parse(
      {"nivora", "--home", "/tmp/h", "--screen", "320x480", "--system-version", "6.1", "--screenshots", "/tmp/s"},
      &error);
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(parsed->home, QStringLiteral("/tmp/h"));
  EXPECT_EQ(parsed->screenSize, std::optional<QSize>(QSize(320, 480)));
  EXPECT_EQ(parsed->systemVersion, QStringLiteral("6.1"));
  EXPECT_EQ(parsed->screenshotDirectory, QStringLiteral("/tmp/s"));
  EXPECT_FALSE(parsed->exitAfterFirstFrame);
  EXPECT_TRUE(LaunchArguments::parse({"nivora", "--exit-after-first-frame"}, &error)->exitAfterFirstFrame);
  EXPECT_FALSE(parsed->helpRequested);
  EXPECT_FALSE(parsed->versionRequested);
  EXPECT_TRUE(LaunchArguments::parse({"nivora", "--help"}, &error)->helpRequested);
  EXPECT_TRUE(LaunchArguments::parse({"nivora", "--version"}, &error)->versionRequested);
  EXPECT_EQ(parsed->addressBook, std::nullopt);
  EXPECT_EQ(LaunchArguments::parse({"nivora", "--address-book", "system"}, &error)->addressBook,
            platform::AddressBookKind::System);
  EXPECT_EQ(LaunchArguments::parse({"nivora", "--address-book", "file"}, &error)->addressBook,
            platform::AddressBookKind::File);
}

}  // namespace
