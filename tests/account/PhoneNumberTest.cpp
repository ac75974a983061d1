#include "account/PhoneNumber.h"

#include <gtest/gtest.h>

#include <QLoggingCategory>

#include "support/QtPrinters.h"

namespace {

struct TextCase {
  const char* input;
  const char* expected;
};

// Case names as ctest lists them: the input, with line breaks escaped.
std::string shown(const char* input) { return QByteArray(input).replace('\n', "\\n").toStdString(); }

void PrintTo(const TextCase& c, std::ostream* out) { *out << shown(c.input); }

class NormalizedPhoneNumberTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(NormalizedPhoneNumberTest, KeepsPlusAndDigitsAndDropsMobileCountryCode) {
  EXPECT_EQ(PhoneNumber::normalizedPhoneNumber(QString::fromUtf8(GetParam().input)),
            QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, NormalizedPhoneNumberTest,
    ::testing::Values(TextCase{"+86 139-1234-5678", "13912345678"}, TextCase{"0086 13912345678", "13912345678"},
                      TextCase{"8613912345678", "13912345678"}, TextCase{"+8613912345678", "13912345678"},
                      TextCase{"008613912345678", "13912345678"},
                      // 15 characters with "+86": too long for the rule, the prefix stays.
                      TextCase{"+86139123456789", "+86139123456789"}, TextCase{"(023) 1234-5678", "02312345678"},
                      TextCase{"+85291234567", "+85291234567"},
                      // A fixed-line number keeps its country code: the prefixes include the mobile "1".
                      TextCase{"+86 23 1234 5678", "+862312345678"}, TextCase{"861391234567", "861391234567"},
                      // The two forwarding control strings of the service contact.
                      TextCase{"**62*02388888888#", "6202388888888"}, TextCase{"##62#", "62"}, TextCase{"", ""},
                      TextCase{"139 1234 5678+", "13912345678+"},
                      // Only ASCII digits count as digits of a phone number.
                      TextCase{"１３９１２３４５６７８", ""}, TextCase{"电话：139-1234-5678", "13912345678"}));

class Delete86Test : public ::testing::TestWithParam<TextCase> {};

TEST_P(Delete86Test, DropsPrefixOnlyAtTheExactLength) {
  EXPECT_EQ(PhoneNumber::delete86(QString::fromUtf8(GetParam().input)), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Rules, Delete86Test,
                         ::testing::Values(TextCase{"+8613912345678", "13912345678"},
                                           TextCase{"008613912345678", "13912345678"},
                                           TextCase{"8613912345678", "13912345678"},
                                           // delete86 does not strip blanks itself.
                                           TextCase{"+86 13912345678", "+86 13912345678"},
                                           TextCase{"+8623123456789", "+8623123456789"},
                                           TextCase{"86139123456", "86139123456"}, TextCase{"", ""}));

struct MobileCase {
  const char* input;
  bool mobile;
  const char* carrier;  // the debug log line when mobile
};

void PrintTo(const MobileCase& c, std::ostream* out) { *out << shown(c.input); }

class IsMobileNumberTest : public ::testing::TestWithParam<MobileCase> {};

TEST_P(IsMobileNumberTest, MatchesWholeTextAndLogsCarrierWhenAsked) {
  QLoggingCategory::setFilterRules(QStringLiteral("nivora.phonenumber.debug=true"));
  testing::internal::CaptureStderr();
  const bool mobile = PhoneNumber::isMobileNumber(QString::fromUtf8(GetParam().input));
  const QString log = QString::fromStdString(testing::internal::GetCapturedStderr());
  EXPECT_EQ(mobile, GetParam().mobile);
  if (GetParam().mobile)
    EXPECT_TRUE(log.endsWith(QStringLiteral(" %1\n").arg(QLatin1String(GetParam().carrier)))) << log.toStdString();
  else
    EXPECT_EQ(log, QString());
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, IsMobileNumberTest,
    ::testing::Values(MobileCase{"13912345678", true, "China Mobile"}, MobileCase{"13412345678", true, "China Mobile"},
                      MobileCase{"13491234567", true, "China Telecom"}, MobileCase{"15012345678", true, "China Mobile"},
                      MobileCase{"15212345678", true, "China Unicom"}, MobileCase{"15312345678", true, "China Telecom"},
                      MobileCase{"18212345678", true, "China Mobile"}, MobileCase{"18612345678", true, "China Unicom"},
                      MobileCase{"18912345678", true, "China Telecom"}, MobileCase{"13012345678", true, "China Unicom"},
                      MobileCase{"14712345678", false, ""}, MobileCase{"17012345678", false, ""},
                      MobileCase{"15412345678", false, ""}, MobileCase{"18112345678", false, ""},
                      MobileCase{"18312345678", false, ""}, MobileCase{"18412345678", false, ""},
                      MobileCase{"1391234567", false, ""}, MobileCase{"139123456789", false, ""},
                      MobileCase{"+8613912345678", false, ""}, MobileCase{"", false, ""},
                      MobileCase{"13912345678\n", false, ""}, MobileCase{" 13912345678", false, ""},
                      MobileCase{"1391234567８", false, ""}));

TEST_P(IsMobileNumberTest, LogsNothingUnlessAsked) {
  testing::internal::CaptureStderr();
  const bool mobile = PhoneNumber::isMobileNumber(QString::fromUtf8(GetParam().input));
  EXPECT_EQ(mobile, GetParam().mobile);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string());
}

struct FilterCase {
  const char* input;
  const char* withoutDigits;
  const char* digitsOnly;
};

void PrintTo(const FilterCase& c, std::ostream* out) { *out << shown(c.input); }

class FilterNumberTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FilterNumberTest, SplitsDecimalDigitsFromTheRest) {
  const QString input = QString::fromUtf8(GetParam().input);
  EXPECT_EQ(PhoneNumber::filterNumber(input), QString::fromUtf8(GetParam().withoutDigits));
  EXPECT_EQ(PhoneNumber::filterNumberOther(input), QString::fromUtf8(GetParam().digitsOnly));
}

INSTANTIATE_TEST_SUITE_P(Texts, FilterNumberTest,
                         ::testing::Values(FilterCase{"a1b2", "ab", "12"}, FilterCase{"", "", ""},
                                           FilterCase{"+86 (139)", "+ ()", "86139"},
                                           // Decimal digits of other scripts, one outside the basic plane.
                                           FilterCase{"x٣y５z𝟘", "xyz", "٣５𝟘"}, FilterCase{"½ⅷ😀", "½ⅷ😀", ""}));

}  // namespace
