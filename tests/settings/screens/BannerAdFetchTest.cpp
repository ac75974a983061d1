// The banner ad view's exchange with the ad network (the reference services' banner
// peer): what counts as an ad, and that nothing unusable in an answer is taken.
#include <gtest/gtest.h>

#include <variant>

#include "BuildSettings.h"
#include "services/ReferenceServicesFixture.h"
#include "settings/screens/BannerAdFetch.h"
#include "support/PlainPicture.h"

namespace {

const QString kLink = QStringLiteral("https://ads.example.com/landing?from=nivora");
// The banner view's strip, in points.
constexpr QSizeF kStrip(320, 50);

struct FetchCase {
  const char* name;
  std::vector<services::Misbehaviour> misbehaviours;
  bool anAd;
  QString clickUrl;  // of the ad, when there is one
};

services::Misbehaviour bannerAnswer(const std::string& body) {
  services::Misbehaviour answer;
  answer.pathPrefix = "/banner/";
  answer.mode = services::Misbehaviour::Mode::Body;
  answer.body = body;
  answer.contentType = "application/json";
  return answer;
}

services::Misbehaviour failing(const std::string& pathPrefix, services::Misbehaviour::Mode mode, int status = 500) {
  services::Misbehaviour failure;
  failure.pathPrefix = pathPrefix;
  failure.mode = mode;
  failure.status = status;
  return failure;
}

// The image request answered with a picture of `size`.
services::Misbehaviour picture(QSize size) {
  services::Misbehaviour answer;
  answer.pathPrefix = "/images/";
  answer.mode = services::Misbehaviour::Mode::Body;
  answer.body = testing_support::plainPicture(size).toStdString();
  answer.contentType = "image/png";
  return answer;
}

class BannerAdFetchTest : public ::testing::TestWithParam<FetchCase> {
 protected:
  BannerAdFetchTest() {
    QString error;
    if (!fixture.services().loadScenario(R"({"banner": {"link": "https://ads.example.com/landing?from=nivora"}})",
                                         &error))
      ADD_FAILURE() << error.toStdString();
  }
  services::ReferenceServicesFixture fixture;
};

TEST_P(BannerAdFetchTest, TakesOnlyAUsableAd) {
  for (const services::Misbehaviour& misbehaviour : GetParam().misbehaviours)
    fixture.services().misbehaviours().add(misbehaviour);
  const auto result =
      BannerAdFetch::fetch(BannerAdFetch::requestUrl(QString::fromLatin1(build_settings::BannerAdUnitId)), kStrip);
  ASSERT_EQ(std::holds_alternative<BannerAdFetch::Ad>(result), GetParam().anAd)
      << (std::holds_alternative<QString>(result) ? std::get<QString>(result).toStdString() : "an ad");
  if (!GetParam().anAd) return;
  const auto& ad = std::get<BannerAdFetch::Ad>(result);
  EXPECT_EQ(ad.image.deviceIndependentSize(), QSizeF(320, 50));
  EXPECT_EQ(ad.clickUrl.toString(), GetParam().clickUrl);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, BannerAdFetchTest,
    ::testing::Values(
        FetchCase{"AnAd", {}, true, kLink}, FetchCase{"NoAd", {bannerAnswer(R"({"ReturnCode": -10000})")}, false, {}},
        FetchCase{"NotJson", {bannerAnswer("<html>busy</html>")}, false, {}},
        FetchCase{"ServerError", {failing("/banner/", services::Misbehaviour::Mode::Status, 503)}, false, {}},
        FetchCase{"Dropped", {failing("/banner/", services::Misbehaviour::Mode::Drop)}, false, {}},
        FetchCase{
            "ImageNotWeb", {bannerAnswer(R"({"ReturnCode": 10000, "ImageUrl": "file:///etc/passwd"})")}, false, {}},
        FetchCase{"ImageMissing", {failing("/images/", services::Misbehaviour::Mode::Status, 404)}, false, {}},
        FetchCase{"ImageNotAPicture", {failing("/images/", services::Misbehaviour::Mode::Empty)}, false, {}},
        FetchCase{"ImageAtTwiceTheResolution", {picture({1280, 200})}, true, kLink},
        FetchCase{"ImageFarLargerThanItsStrip", {picture({5500, 5500})}, false, {}},
        FetchCase{
            "RelativeImage", {bannerAnswer(R"({"ReturnCode": 10000, "ImageUrl": "/images/banner.png"})")}, true, {}},
        FetchCase{
            "LinkNotWeb",
            {bannerAnswer(R"({"ReturnCode": 10000, "ImageUrl": "/images/banner.png", "ClickUrl": "tel:**21*123#"})")},
            true,
            {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BannerAdRequestTest, TheUnitIsSentEscaped) {
  EXPECT_TRUE(
      BannerAdFetch::requestUrl(QStringLiteral("a&b c")).endsWith(QStringLiteral("/banner/ad.json?unit=a%26b%20c")));
}

}  // namespace
