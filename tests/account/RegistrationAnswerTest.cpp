#include "account/RegistrationAnswer.h"

#include <gtest/gtest.h>

namespace {

struct AnswerCase {
  const char* body;
  bool registered;
};

const AnswerCase kAnswers[] = {
    {"10000", true},     {"-10000", true},
    {"\"10000\"", true}, {"\" -10000 \"", true},
    {"10000.7", true},   {"-10001", false},
    {"0", false},        {"", false},
    {"busy", false},     {"{\"ReturnCode\":10000}", false},
    {"[10000]", false},  {"true", false},
    {"null", false},     {"\"abc\"", false},
    {"100000", false},
};

class RegistrationAnswerTest : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(RegistrationAnswerTest, TenThousandEitherWayIsRegistered) {
  EXPECT_EQ(RegistrationAnswer::isRegistered(QByteArray(GetParam().body)), GetParam().registered) << GetParam().body;
}

INSTANTIATE_TEST_SUITE_P(Bodies, RegistrationAnswerTest, ::testing::ValuesIn(kAnswers));

}  // namespace
