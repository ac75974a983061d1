#include "settings/BannerAnswer.h"

#include <gtest/gtest.h>

namespace {

const QUrl kRequest(QStringLiteral("http://127.0.0.1:8080/banner/ad.json?unit=unit-1"));

struct AnswerCase {
  const char* name;
  const char* body;
  const char* error;  // "" for an ad
  const char* image;  // the ad's image address
  const char* click;  // the ad's link, "" for none
};

const AnswerCase kAnswers[] = {
    {"RelativeImage", R"({"ReturnCode": 10000, "ImageUrl": "/images/b.png", "ClickUrl": "https://ads.example/go"})", "",
     "http://127.0.0.1:8080/images/b.png", "https://ads.example/go"},
    {"CodeAsText", R"({"ReturnCode": "10000", "ImageUrl": "http://cdn.example/b.png"})", "", "http://cdn.example/b.png",
     ""},
    {"LinkNotWeb", R"({"ReturnCode": 10000, "ImageUrl": "b.png", "ClickUrl": "tel:**21*123#"})", "",
     "http://127.0.0.1:8080/banner/b.png", ""},
    {"NoAd", R"({"ReturnCode": -10000})", "no ad to show", "", ""},
    {"NoCode", R"({"ImageUrl": "http://cdn.example/b.png"})", "unreadable answer", "", ""},
    {"NotAnObject", "[10000]", "unreadable answer", "", ""},
    {"NotJson", "<html>", "unreadable answer", "", ""},
    {"ImageNotWeb", R"({"ReturnCode": 10000, "ImageUrl": "file:///etc/passwd"})", "the ad has no image", "", ""},
    {"ImageNotText", R"({"ReturnCode": 10000, "ImageUrl": 5})", "the ad has no image", "", ""},
    {"NoImage", R"({"ReturnCode": 10000})", "the ad has no image", "", ""},
};

void PrintTo(const AnswerCase& answer, std::ostream* out) { *out << answer.name; }

class BannerAnswerTest : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(BannerAnswerTest, ReadsTheAdOrSaysWhyNot) {
  const AnswerCase& answer = GetParam();
  const std::variant<BannerAnswer::Ad, QString> read = BannerAnswer::read(QByteArray(answer.body), kRequest);
  if (*answer.error) {
    ASSERT_TRUE(std::holds_alternative<QString>(read));
    EXPECT_EQ(std::get<QString>(read).toStdString(), answer.error);
    return;
  }
  ASSERT_TRUE(std::holds_alternative<BannerAnswer::Ad>(read)) << std::get<QString>(read).toStdString();
  const BannerAnswer::Ad& ad = std::get<BannerAnswer::Ad>(read);
  EXPECT_EQ(ad.imageUrl.toString().toStdString(), answer.image);
  EXPECT_EQ(ad.clickUrl.toString().toStdString(), answer.click);
}

INSTANTIATE_TEST_SUITE_P(Bodies, BannerAnswerTest, ::testing::ValuesIn(kAnswers),
                         [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

}  // namespace
