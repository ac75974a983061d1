// The store sheet reads the look-up's code as every other exchange reads its own: one
// answer is a product on the sheet exactly when the shared reader calls it a success.
#include <gtest/gtest.h>

#include "maker/ServiceAnswer.h"
#include "platform/ui/StoreProductLookup.h"

namespace {

struct CodeCase {
  const char* name;
  const char* code;  // the JSON of "ReturnCode"; nullptr: the answer has none
  bool product;
  friend void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.name; }
};

const CodeCase kCodes[] = {
    {"Number", "10000", true},
    {"NumeralText", "\"10000\"", true},
    {"TextWithLeadingBlanks", "\" 10000\"", true},
    {"FractionDropped", "10000.7", true},
    {"Refused", "-10002", false},
    {"RefusedAsText", "\"-10002\"", false},
    {"TextWithoutDigits", "\"ok\"", false},
    {"Null", "null", false},
    {"True", "true", false},
    {"Missing", nullptr, false},
};

QByteArray answerWithCode(const char* code) {
  const QByteArray product =
      R"("Product": {"id": "1000500002", "name": "春日相册", "link": "https://store.example/app/id1000500002?mt=8"})";
  return code ? QByteArray("{\"ReturnCode\": ") + code + ", " + product + "}" : "{" + product + "}";
}

class StoreLookupCode : public ::testing::TestWithParam<CodeCase> {};

TEST_P(StoreLookupCode, GivesAProductExactlyWhenTheSharedReaderSaysSuccess) {
  const QByteArray body = answerWithCode(GetParam().code);
  EXPECT_EQ(platform::service_answer::successfulAnswer(body).has_value(), GetParam().product);
  EXPECT_EQ(ui::StoreProductLookup::read(body).has_value(), GetParam().product);
}

INSTANTIATE_TEST_SUITE_P(Codes, StoreLookupCode, ::testing::ValuesIn(kCodes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
