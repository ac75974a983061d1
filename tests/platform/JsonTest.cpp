#include "platform/net/Json.h"

#include <gtest/gtest.h>

#include <limits>

#include "support/QtPrinters.h"

namespace {

using nlohmann::json;

constexpr qint64 largest = std::numeric_limits<qint64>::max();
constexpr qint64 smallest = std::numeric_limits<qint64>::min();

struct ParseCase {
  const char* body;
  std::optional<json> value;
};

// Case names as ctest lists them: the body quoted, every byte outside printable ASCII escaped.
void PrintTo(const ParseCase& c, std::ostream* out) {
  *out << '\'';
  for (const char* p = c.body; *p; ++p) {
    const auto byte = static_cast<unsigned char>(*p);
    if (byte < 0x20 || byte >= 0x7f)
      *out << QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0')).toStdString();
    else
      *out << *p;
  }
  *out << '\'';
}

class JsonParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(JsonParseTest, AcceptsWholeBodiesIncludingTopLevelScalars) {
  EXPECT_EQ(platform::json::parse(QByteArray(GetParam().body)), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Bodies, JsonParseTest,
                         ::testing::Values(ParseCase{"-10000", json(-10000)}, ParseCase{" 10000\n", json(10000)},
                                           ParseCase{"\"-10000\"", json("-10000")}, ParseCase{"true", json(true)},
                                           ParseCase{"null", json(nullptr)}, ParseCase{"1.5", json(1.5)},
                                           ParseCase{"{\"isOpen\":1}", json{{"isOpen", 1}}},
                                           ParseCase{"[]", json::array()},
                                           ParseCase{"\"\xE4\xB8\xAD\"", json("\xE4\xB8\xAD")},
                                           // Not JSON: nothing, never an exception.
                                           ParseCase{"", std::nullopt}, ParseCase{"   ", std::nullopt},
                                           ParseCase{"{", std::nullopt}, ParseCase{"10000 10000", std::nullopt},
                                           ParseCase{"<html></html>", std::nullopt},
                                           ParseCase{"{\"a\":1,}", std::nullopt}, ParseCase{"\"\xFF\"", std::nullopt},
                                           ParseCase{"-", std::nullopt}, ParseCase{"NaN", std::nullopt}));

TEST(JsonParseTest, BodyWithEmbeddedNulIsNotJson) {
  EXPECT_EQ(platform::json::parse(QByteArray("1\0 2", 4)), std::nullopt);
}

// Nested arrays and objects, `depth` levels deep.
QByteArray nested(int depth, char open = '[', char close = ']') {
  return QByteArray(depth, open) + QByteArray(depth, close);
}

TEST(JsonParseTest, NestingUpToTheLimitIsRead) {
  EXPECT_TRUE(platform::json::parse(nested(platform::json::kDeepestNesting)).has_value());
  QByteArray objects;
  for (int i = 0; i < platform::json::kDeepestNesting; ++i) objects += "{\"a\":";
  objects += "1" + QByteArray(platform::json::kDeepestNesting, '}');
  EXPECT_TRUE(platform::json::parse(objects).has_value());
}

struct DeepCase {
  const char* name;
  QByteArray body;
};

void PrintTo(const DeepCase& c, std::ostream* out) { *out << c.name; }

class JsonDepthTest : public ::testing::TestWithParam<DeepCase> {};

// A peer's answer a million levels deep is refused before it is built: building or copying
// it level by level would run out of stack.
TEST_P(JsonDepthTest, NestingPastTheLimitIsNotJson) {
  EXPECT_FALSE(platform::json::parse(GetParam().body).has_value());
}

INSTANTIATE_TEST_SUITE_P(Bodies, JsonDepthTest,
                         ::testing::Values(DeepCase{"OneLevelPast", nested(platform::json::kDeepestNesting + 1)},
                                           DeepCase{"AMillionArrays", nested(1'000'000)},
                                           DeepCase{"AMillionObjectsCutShort",
                                                    QByteArray("{\"a\":").repeated(1'000'000)},
                                           DeepCase{"DeepInsideAnObject", "{\"ReturnCode\":10000,\"MissedcallsInfo\":" +
                                                                              nested(1'000'000) + "}"}),
                         [](const ::testing::TestParamInfo<DeepCase>& info) { return std::string(info.param.name); });

TEST(JsonParseTest, BracketsInsideTextsAreNotNesting) {
  const QByteArray text = "\"" + nested(1000) + "\"";
  EXPECT_EQ(platform::json::parse("[" + text + "]"), json::array({nested(1000).toStdString()}));
}

struct NumberTextCase {
  const char* number;  // as written in the body
  json read;           // what a member named to be read as text holds
};

void PrintTo(const NumberTextCase& c, std::ostream* out) { *out << c.number; }

class NumberAsTextTest : public ::testing::TestWithParam<NumberTextCase> {};

TEST_P(NumberAsTextTest, NamedMembersHoldTheirNumbersAsTexts) {
  const QByteArray body = QByteArray("{\"ReturnCode\":10000,\"MainCall\":") + GetParam().number + "}";
  EXPECT_EQ(platform::json::parse(body, {"MainCall"}), (json{{"ReturnCode", 10000}, {"MainCall", GetParam().read}}));
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, NumberAsTextTest,
    ::testing::Values(NumberTextCase{"13800000003", "13800000003"}, NumberTextCase{"-5", "-5"},
                      NumberTextCase{"0", "0"}, NumberTextCase{"18446744073709551615", "18446744073709551615"},
                      // Past 64 bits: the digits as written, not a float's rounding.
                      NumberTextCase{"13800000003138000000031380000000313800000003",
                                     "13800000003138000000031380000000313800000003"},
                      // Whole numbers in other notations: their plain digits.
                      NumberTextCase{"1.38e10", "13800000000"}, NumberTextCase{"1.38E+10", "13800000000"},
                      NumberTextCase{"13800000003.000", "13800000003"}, NumberTextCase{"1500e-2", "15"},
                      NumberTextCase{"-0.0", "0"}, NumberTextCase{"0e99", "0"},
                      NumberTextCase{"1e63", "1000000000000000000000000000000000000000000000000000000000000000"},
                      // Not whole: the exact value in plain decimal digits.
                      NumberTextCase{"138.5", "138.5"}, NumberTextCase{"138.50", "138.5"},
                      NumberTextCase{"1.385e2", "138.5"}, NumberTextCase{"1e-2", "0.01"},
                      NumberTextCase{"-25e-3", "-0.025"}, NumberTextCase{"12345678901234567.5", "12345678901234567.5"},
                      // Too long written out: as written.
                      NumberTextCase{"1e64", "1e64"}, NumberTextCase{"1e-64", "1e-64"},
                      NumberTextCase{"1e-99999999999999999999", "1e-99999999999999999999"},
                      // Not numbers: as they are.
                      NumberTextCase{"\"13800000003\"", "13800000003"}, NumberTextCase{"null", nullptr},
                      NumberTextCase{"[13800000003]", json::array({13800000003LL})}));

TEST(NumberAsTextTest, OnlyNamedMembersAreRead) {
  EXPECT_EQ(platform::json::parse("{\"MainCall\":5,\"Other\":[6]}"), (json{{"MainCall", 5}, {"Other", {6}}}));
  EXPECT_EQ(platform::json::parse("[{\"MainCall\":5,\"Other\":6}]", {"MainCall"}),
            json::array({{{"MainCall", "5"}, {"Other", 6}}}));
}

struct IntegerCase {
  json value;
  qint64 integer;
};

void PrintTo(const IntegerCase& c, std::ostream* out) { *out << c.value.dump(); }

class IntegerValueTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerValueTest, ReadsNumbersAndNumeralTexts) {
  EXPECT_EQ(platform::json::integerValue(GetParam().value), GetParam().integer);
}

INSTANTIATE_TEST_SUITE_P(
    Values, IntegerValueTest,
    ::testing::Values(
        IntegerCase{json(10000), 10000}, IntegerCase{json(-10000), -10000}, IntegerCase{json(3.9), 3},
        IntegerCase{json(-3.9), -3}, IntegerCase{json(1e30), largest}, IntegerCase{json(-1e30), smallest},
        IntegerCase{json(18446744073709551615ULL), largest}, IntegerCase{json(true), 1}, IntegerCase{json(false), 0},
        IntegerCase{json(nullptr), 0}, IntegerCase{json::array({5}), 0}, IntegerCase{json{{"a", 5}}, 0},
        // Texts: leading integer after spaces and an optional sign.
        IntegerCase{json("-10000"), -10000}, IntegerCase{json("  42abc"), 42}, IntegerCase{json("+7"), 7},
        IntegerCase{json("12.9"), 12}, IntegerCase{json("007"), 7}, IntegerCase{json("abc"), 0},
        IntegerCase{json(""), 0}, IntegerCase{json("- 5"), 0}, IntegerCase{json("--5"), 0},
        IntegerCase{json("9223372036854775807"), largest}, IntegerCase{json("9223372036854775808"), largest},
        IntegerCase{json("-9223372036854775808"), smallest}, IntegerCase{json("-99999999999999999999"), smallest},
        IntegerCase{json("99999999999999999999"), largest}));

TEST(IntegerValueTest, TextOverloadMatchesJsonText) {
  EXPECT_EQ(platform::json::integerValue(QStringLiteral(" -12 apples")), -12);
  EXPECT_EQ(platform::json::integerValue(QStringLiteral("１２")), 0);
}

struct BoolCase {
  json value;
  bool truth;
};

void PrintTo(const BoolCase& c, std::ostream* out) { *out << c.value.dump(); }

class BoolValueTest : public ::testing::TestWithParam<BoolCase> {};

TEST_P(BoolValueTest, ReadsNumbersAndTexts) {
  EXPECT_EQ(platform::json::boolValue(GetParam().value), GetParam().truth);
}

INSTANTIATE_TEST_SUITE_P(
    Values, BoolValueTest,
    ::testing::Values(BoolCase{json(true), true}, BoolCase{json(false), false}, BoolCase{json(1), true},
                      BoolCase{json(0), false}, BoolCase{json(-1), true}, BoolCase{json(0.5), true},
                      BoolCase{json(0.0), false}, BoolCase{json(nullptr), false}, BoolCase{json::array({1}), false},
                      BoolCase{json{{"isOpen", true}}, false},
                      // Texts: after spaces, a sign and leading zeros, Y, y, T, t or 1-9.
                      BoolCase{json("1"), true}, BoolCase{json("true"), true}, BoolCase{json("0"), false},
                      BoolCase{json("false"), false}, BoolCase{json("YES"), true}, BoolCase{json("yes"), true},
                      BoolCase{json("NO"), false}, BoolCase{json("  T"), true}, BoolCase{json("007"), true},
                      BoolCase{json("000"), false}, BoolCase{json("-1"), true}, BoolCase{json("+0"), false},
                      BoolCase{json("0.5"), false}, BoolCase{json(""), false}, BoolCase{json("x1"), false}));

TEST(StringValueTest, OnlyJsonStringsHaveText) {
  EXPECT_EQ(platform::json::stringValue(json("\xE6\x89\x8B\xE6\x9C\xBA")), QStringLiteral("手机"));
  EXPECT_EQ(platform::json::stringValue(json("")), QString());
  EXPECT_EQ(platform::json::stringValue(json(10000)), std::nullopt);
  EXPECT_EQ(platform::json::stringValue(json(nullptr)), std::nullopt);
}

}  // namespace
