#include "tracking/IdentifierAddition.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "platform/env/Device.h"
#include "promotion/MyLib_Secret.h"
#include "support/QtPrinters.h"

TEST(IdentifierAddition, NoHardwareAddressIdentifierIsProduced) {
  EXPECT_EQ(IdentifierAddition::strNewMethod(), QString());
  EXPECT_EQ(IdentifierAddition::uniqueMacDeviceIdentifier(), QString());
  // So the scrambled form of it stays empty too.
  EXPECT_EQ(MyLib_Secret::EncodingString(IdentifierAddition::uniqueMacDeviceIdentifier()), QString());
}

TEST(IdentifierAddition, TheOpenUdidIsTheDevicesCrossApplicationIdentifier) {
  const QString udid = IdentifierAddition::uniqueOpenUDID();
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{40}$")).match(udid).hasMatch()) << udid.toStdString();
  EXPECT_EQ(udid, platform::Device::crossApplicationIdentifier());
  EXPECT_EQ(IdentifierAddition::uniqueOpenUDID(), udid);
}
