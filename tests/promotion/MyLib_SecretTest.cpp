#include "promotion/MyLib_Secret.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/env/Device.h"
#include "platform/env/HandsetEnvironment.h"
#include "support/QtPrinters.h"
#include "support/TestHome.h"

namespace {

const QString deviceA = QStringLiteral("0123456789abcdef0123456789abcdef01234567");
const QString deviceB = QStringLiteral("fedcba9876543210fedcba9876543210fedcba98");

// Expected values worked out independently (Base64 by another implementation).
struct Scrambled {
  const char* text;
  const char* onDeviceA;
  const char* onDeviceB;
};

void PrintTo(const Scrambled& c, std::ostream* out) { *out << c.text; }

class ScrambleTest : public ::testing::TestWithParam<Scrambled> {};

TEST_P(ScrambleTest, EncodesOnEachDeviceAndDecodesBack) {
  const QString text = QString::fromUtf8(GetParam().text);
  EXPECT_EQ(MyLib_Secret::EncodingString(text, deviceA), QString::fromUtf8(GetParam().onDeviceA));
  EXPECT_EQ(MyLib_Secret::EncodingString(text, deviceB), QString::fromUtf8(GetParam().onDeviceB));
  EXPECT_EQ(MyLib_Secret::DecodeString(QString::fromUtf8(GetParam().onDeviceA)), text);
  EXPECT_EQ(MyLib_Secret::DecodeString(QString::fromUtf8(GetParam().onDeviceB)), text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ScrambleTest,
    ::testing::Values(
        // An 11-digit number: 20 characters after the first pass, 32 after the second.
        Scrambled{"13912345678", "TVRNN01U670wMVQ2N0l6TkRVMk56Zz0=", "TVRNNfeU981mZVQ5OEl6TkRVMk56Zz0="},
        // Exactly 10 characters: scrambled.
        Scrambled{"1234567890", "TVRJe01k674wMUQ2N1UyTnpnNU1BPT0=", "TVRJefek985mZUQ5OFUyTnpnNU1BPT0="},
        Scrambled{"中文电话号码一二三四", "NUxpd01D67UwMXA2N2FINTVTMTZLK2Q1WSszNTZDQjVMaUE1THFNNUxpSjVadWI=",
                  "NUxpdfeD98VmZXA5OGFINTVTMTZLK2Q1WSszNTZDQjVMaUE1THFNNUxpSjVadWI="},
        // Five characters outside the basic plane are ten UTF-16 units: scrambled.
        Scrambled{"😀😀😀😀😀", "OEorW01W67cwMVA2N0NmbUlEd241aUE4SitZZ1BDZm1JQT0=",
                  "OEorWfeW98dmZVA5OENmbUlEd241aUE4SitZZ1BDZm1JQT0="},
        Scrambled{"a+b/c=d&e%f", "WVN0a01U67wwMTI2N005WkNabEpXWT0=", "WVN0afeU98xmZTI5OE05WkNabEpXWT0="}));

TEST(MyLib_SecretTest, KeepsLeadingByteOrderMark) {
  const QString text = QChar(0xFEFF) + QStringLiteral("123456789");
  EXPECT_EQ(MyLib_Secret::EncodingString(text, deviceA), QStringLiteral("Nzd1L010670wMVQ2N0l6TkRVMk56ZzU="));
  EXPECT_EQ(MyLib_Secret::DecodeString(QStringLiteral("Nzd1L010670wMVQ2N0l6TkRVMk56ZzU=")), text);
}

TEST(MyLib_SecretTest, StepEncodingInsertsIdentifierEndsAfterCharactersFiveAndSix) {
  EXPECT_EQ(MyLib_Secret::StepEncoding(QStringLiteral("13912345678"), deviceA), QStringLiteral("MTM5M01T67IzNDU2Nzg="));
  // One pass on two devices differs only in the four inserted characters.
  const QString a = MyLib_Secret::StepEncoding(QStringLiteral("13912345678"), deviceA);
  const QString b = MyLib_Secret::StepEncoding(QStringLiteral("13912345678"), deviceB);
  ASSERT_EQ(a.size(), b.size());
  for (qsizetype i = 0; i < a.size(); ++i) {
    if (i != 5 && i != 6 && i != 8 && i != 9) {
      EXPECT_EQ(a.at(i), b.at(i)) << "index " << i;
    }
  }
  EXPECT_EQ(MyLib_Secret::StepDecode(a), MyLib_Secret::StepDecode(b));
  EXPECT_EQ(MyLib_Secret::StepDecode(a), QStringLiteral("MTM5MTIzNDU2Nzg="));
}

class ShortTextTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ShortTextTest, PassesUnchangedButStepsGiveEmpty) {
  const QString text = QString::fromUtf8(GetParam());
  EXPECT_EQ(MyLib_Secret::EncodingString(text, deviceA), text);
  EXPECT_EQ(MyLib_Secret::DecodeString(text), text);
  const QString stepEncoded = MyLib_Secret::StepEncoding(text, deviceA);
  EXPECT_EQ(stepEncoded, QString());
  EXPECT_FALSE(stepEncoded.isNull());
  EXPECT_EQ(MyLib_Secret::StepDecode(text), QString());
}

// Nine characters at most, counted in UTF-16 units; "" is an unavailable identifier.
INSTANTIATE_TEST_SUITE_P(Texts, ShortTextTest, ::testing::Values("", "123456789", "😀😀😀😀x", "中文电话号码一二三"));

class NotScrambledTest : public ::testing::TestWithParam<const char*> {};

TEST_P(NotScrambledTest, DecodesToNothing) {
  EXPECT_EQ(MyLib_Secret::DecodeString(QString::fromUtf8(GetParam())), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Texts, NotScrambledTest,
                         ::testing::Values("not Base64 at all!!", "中文中文中文中文中文中文",
                                           // A pass of the wrong length, and one with broken padding.
                                           "TVRNN01U670wMVQ2N0l6TkRVMk56Zz0", "TVRNN01U670wMVQ2=0l6TkRVMk56Zz0=",
                                           // First pass decodes to bytes that are not UTF-8.
                                           "//79/01P67v6+fj39vX0",
                                           // First pass is text, but not Base64.
                                           "cGxha01W674gd29yZHMsIG5vdCBiYXNlNjQh",
                                           // Second pass decodes to bytes that are not UTF-8.
                                           "d3lpZ012678wMWU2N0lvb2ZBb2pMd0E="));

TEST(MyLib_SecretTest, RoundTripsLongAndOddTexts) {
  const QString texts[] = {QString(1000, u'7'), QStringLiteral("line one\nline two\ttab"),
                           QStringLiteral("nul") + QChar(0) + QStringLiteral("inside text")};
  for (const QString& text : texts)
    EXPECT_EQ(MyLib_Secret::DecodeString(MyLib_Secret::EncodingString(text, deviceB)), text);
}

// The scrambler takes the device's own cross-application identifier by default.
class DeviceIdentifierTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const QString path = testing_support::testHome() + QStringLiteral("/pinned-device/cross-application-identifier");
    QDir().mkpath(testing_support::testHome() + QStringLiteral("/pinned-device"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(deviceB.toLatin1());
    file.close();
    testing_support::handset().setCrossApplicationIdentifierFile(path);
  }
  void TearDown() override { testing_support::handset().setCrossApplicationIdentifierFile(QString()); }
};

TEST_F(DeviceIdentifierTest, UsesTheDevicesIdentifier) {
  EXPECT_EQ(MyLib_Secret::EncodingString(QStringLiteral("13912345678")),
            QStringLiteral("TVRNNfeU981mZVQ5OEl6TkRVMk56Zz0="));
  EXPECT_EQ(MyLib_Secret::StepEncoding(QStringLiteral("13912345678")), QStringLiteral("MTM5MfeT98IzNDU2Nzg="));
}

}  // namespace
