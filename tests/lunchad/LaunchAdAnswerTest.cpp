// Reading the ad service's answer: an array of ads, -10000 as number or text, everything
// else malformed.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "lunchad/LaunchAdAnswer.h"
#include "support/QtPrinters.h"

using launchad::LaunchAdAnswer;

namespace {

struct AnswerCase {
  const char* name;
  QByteArray body;
  LaunchAdAnswer::Kind kind;
  friend void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }
};

const AnswerCase kAnswers[] = {
    {"ArrayOfAds", R"([{"ImgPath":"http://h/a.png"},{"ImgPath":"http://h/b.png"}])", LaunchAdAnswer::Kind::Ads},
    {"ArrayOfSomethingElse", "[1]", LaunchAdAnswer::Kind::Ads},
    {"EmptyArray", "[]", LaunchAdAnswer::Kind::EmptyList},
    {"NoAdNumber", "-10000", LaunchAdAnswer::Kind::NoAd},
    {"NoAdText", R"("-10000")", LaunchAdAnswer::Kind::NoAd},
    {"NoAdNumberWithFraction", "-10000.7", LaunchAdAnswer::Kind::NoAd},
    {"NoAdTextWithSpaces", R"("  -10000")", LaunchAdAnswer::Kind::NoAd},
    {"Success", "10000", LaunchAdAnswer::Kind::Malformed},
    {"OtherCode", "-10001", LaunchAdAnswer::Kind::Malformed},
    {"ObjectCarryingTheCode", R"({"ReturnCode":-10000})", LaunchAdAnswer::Kind::Malformed},
    {"ObjectOfAds", R"({"ImgPath":"http://h/a.png"})", LaunchAdAnswer::Kind::Malformed},
    {"EmptyBody", "", LaunchAdAnswer::Kind::Malformed},
    {"Null", "null", LaunchAdAnswer::Kind::Malformed},
    {"OtherText", R"("none")", LaunchAdAnswer::Kind::Malformed},
    {"NotJson", "<html>500</html>", LaunchAdAnswer::Kind::Malformed},
    {"ArrayCutShort", R"([{"ImgPath":"http://h/a.png"})", LaunchAdAnswer::Kind::Malformed},
};

class LaunchAdAnswerTest : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(LaunchAdAnswerTest, ReadsTheKindOfAnswer) {
  const LaunchAdAnswer answer = LaunchAdAnswer::read(GetParam().body);
  EXPECT_EQ(answer.kind, GetParam().kind);
  if (answer.kind == LaunchAdAnswer::Kind::Ads) {
    const nlohmann::json listed = nlohmann::json::parse(GetParam().body.toStdString());
    ASSERT_EQ(answer.ads.size(), listed.size());
    for (size_t i = 0; i < listed.size(); ++i) EXPECT_EQ(answer.ads[i].element, listed[i]);
    EXPECT_EQ(answer.leftOut, 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, LaunchAdAnswerTest, ::testing::ValuesIn(kAnswers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LaunchAdAnswerBoundTest, KeepsTheFirstAdsOfALongListAndCountsTheRest) {
  nlohmann::json ads = nlohmann::json::array();
  for (int i = 0; i < 2000; ++i) ads.push_back({{"ImgPath", "http://h/ad-" + std::to_string(i) + ".png"}});
  const LaunchAdAnswer answer = LaunchAdAnswer::read(QByteArray::fromStdString(ads.dump()));
  ASSERT_EQ(answer.kind, LaunchAdAnswer::Kind::Ads);
  ASSERT_EQ(answer.ads.size(), LaunchAdAnswer::kMostAds);
  EXPECT_EQ(answer.ads.front().element, ads.front());
  EXPECT_EQ(answer.ads.back().element, ads[LaunchAdAnswer::kMostAds - 1]);
  EXPECT_EQ(answer.leftOut, 2000 - LaunchAdAnswer::kMostAds);
}

// One ad description and what the library reads of it.
struct AdCase {
  const char* name;
  const char* element;
  std::optional<QString> imgPath;
  QString downloadPath;
  QString appId;
};

const AdCase kAds[] = {
    {"Texts", R"({"ImgPath":"http://h/a.png","DownloadPath":"http://h/d","AppId":"id42"})", "http://h/a.png",
     "http://h/d", "id42"},
    {"WholeNumberId", R"({"ImgPath":"http://h/a.png","AppId":1234567890123})", "http://h/a.png", "", "1234567890123"},
    {"FractionId", R"({"AppId":12.5})", std::nullopt, "", "12.5"},
    {"BooleanId", R"({"AppId":true})", std::nullopt, "", "1"},
    {"NullId", R"({"AppId":null})", std::nullopt, "", ""},
    {"ArrayId", R"({"AppId":[1,2]})", std::nullopt, "", "[1,2]"},
    {"NumbersForTexts", R"({"ImgPath":5,"DownloadPath":6})", std::nullopt, "", ""},
    {"EmptyImgPath", R"({"ImgPath":""})", QString(), "", ""},
    {"NotAnObject", R"("http://h/a.png")", std::nullopt, "", ""},
};

class LaunchAdDescriptionTest : public ::testing::TestWithParam<AdCase> {};

TEST_P(LaunchAdDescriptionTest, ReadsTheDescriptionsTexts) {
  const nlohmann::json element = nlohmann::json::parse(GetParam().element);
  const launchad::LaunchAd ad = launchad::LaunchAd::of(element);
  EXPECT_EQ(ad.imgPath, GetParam().imgPath);
  EXPECT_EQ(ad.downloadPath, GetParam().downloadPath);
  EXPECT_EQ(ad.appId, GetParam().appId);
  EXPECT_EQ(ad.element, element);
}

INSTANTIATE_TEST_SUITE_P(Ads, LaunchAdDescriptionTest, ::testing::ValuesIn(kAds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
