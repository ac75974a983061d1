#include "platform/env/Device.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "platform/env/HandsetEnvironment.h"
#include "support/TestHome.h"

using platform::Device;

TEST(Device, SystemVersionReadsAsANumber) {
  EXPECT_EQ(Device::systemVersion(), QStringLiteral("8.0"));
  struct Case {
    const char* text;
    double number;
  } cases[] = {{"8.0", 8.0}, {"7.1", 7.1}, {"6.1.3", 6.1}, {"10", 10.0}, {"beta", 0.0}};
  for (const Case& c : cases) {
    testing_support::handset().setSystemVersion(QString::fromLatin1(c.text));
    EXPECT_DOUBLE_EQ(Device::systemVersionNumber(), c.number) << c.text;
  }
}

TEST(Device, IdentifiersHaveTheirFormAndStayStable) {
  const QString advertising = Device::advertisingIdentifier();
  EXPECT_TRUE(
      QRegularExpression(QStringLiteral("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$")).match(advertising).hasMatch())
      << advertising.toStdString();
  EXPECT_EQ(Device::advertisingIdentifier(), advertising);

  const QString cross = Device::crossApplicationIdentifier();
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{40}$")).match(cross).hasMatch()) << cross.toStdString();
  EXPECT_EQ(Device::crossApplicationIdentifier(), cross);
  EXPECT_TRUE(Device::crossApplicationIdentifierFile().startsWith(testing_support::testHome()));
}

TEST(Device, CrossApplicationIdentifierIsSharedThroughItsFile) {
  const QString file = testing_support::testHome() + QStringLiteral("/other-device/id");
  testing_support::handset().setCrossApplicationIdentifierFile(file);
  const QString first = Device::crossApplicationIdentifier();
  EXPECT_EQ(Device::crossApplicationIdentifier(), first);
  testing_support::handset().setCrossApplicationIdentifierFile(testing_support::testHome() +
                                                               QStringLiteral("/third-device/id"));
  EXPECT_NE(Device::crossApplicationIdentifier(), first);
}
