#include "kits/DeviceToken.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "support/QtPrinters.h"
#include "support/TestHome.h"

using kits::DeviceToken;

namespace {

QString tokenFile() { return testing_support::testHome() + QStringLiteral("/Library/push/device-token"); }

QByteArray fileContent() {
  QFile file(tokenFile());
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QByteArray& content) {
  QDir().mkpath(testing_support::testHome() + QStringLiteral("/Library/push"));
  QFile file(tokenFile());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(content);
}

}  // namespace

TEST(DeviceToken, IsThirtyTwoBytesKeptInTheInstallationHome) {
  const QByteArray token = DeviceToken::installationToken();
  EXPECT_EQ(token.size(), 32);
  // What a later run reads back.
  EXPECT_EQ(fileContent(), token.toHex());
  EXPECT_EQ(DeviceToken::installationToken(), token);
}

TEST(DeviceToken, AKeptTokenIsHandedOutUnchanged) {
  const QByteArray kept = QByteArray::fromHex("0a1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f60718293a4b5c6d7e8f9");
  writeFile(kept.toHex() + '\n');
  EXPECT_EQ(DeviceToken::installationToken(), kept);
}

struct DamagedCase {
  const char* name;
  const char* content;
};

void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class DamagedTokenFile : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedTokenFile, IsReplacedByANewFullToken) {
  writeFile(GetParam().content);
  const QByteArray token = DeviceToken::installationToken();
  EXPECT_EQ(token.size(), 32);
  EXPECT_EQ(fileContent(), token.toHex());
  EXPECT_EQ(DeviceToken::installationToken(), token);
}

INSTANTIATE_TEST_SUITE_P(
    Contents, DamagedTokenFile,
    ::testing::Values(DamagedCase{"Empty", ""}, DamagedCase{"Short", "0a1b"},
                      DamagedCase{"NotHex", "zz1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f60718293a4b5c6d7e8f9"},
                      DamagedCase{"Spaced",
                                  "0a 1b 2c 3d 4e 5f 60 71 82 93 a4 b5 c6 d7 e8 f9 0a 1b 2c 3d 4e 5f 60 71 82 93 a4 b5 "
                                  "c6 d7 e8 f9"}),
    [](const auto& info) { return std::string(info.param.name); });
