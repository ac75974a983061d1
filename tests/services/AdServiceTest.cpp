#include <QImage>

#include "ServicesTestSupport.h"

using services_test::scrambled;
using services_test::ServicesTest;

namespace {

const char* oneAd = R"({
  "launchAds": [{"ImgPath": "{base}/images/ad-test.png", "DownloadPath": "https://itunes.apple.com/cn/app/id1000500002?mt=8",
                 "AppId": 1000500002}]
})";

class AdServiceTest : public ServicesTest {
 protected:
  AdServiceTest() : ServicesTest(oneAd) {}
};

TEST_F(AdServiceTest, TheAdsImageIsAPngItServes) {
  nlohmann::json ads = json(get(QStringLiteral("/ad/start/1000462511.html")));
  ASSERT_TRUE(ads.is_array()) << ads;
  ASSERT_EQ(ads.size(), 1u);
  EXPECT_EQ(ads[0]["AppId"], 1000500002);
  const platform::HttpResponse image =
      platform::Http::get(QString::fromStdString(ads[0]["ImgPath"].get<std::string>()), 5);
  ASSERT_TRUE(image.ok());
  EXPECT_EQ(image.status, 200);
  const QImage decoded = QImage::fromData(image.body, "PNG");
  EXPECT_EQ(decoded.size(), QSize(640, 1136));
}

struct ImageCase {
  const char* name;
  QSize size;  // empty: not served
  const char* format = "PNG";
};

void PrintTo(const ImageCase& c, std::ostream* os) { *os << c.name; }

class ImageTest : public ServicesTest, public ::testing::WithParamInterface<ImageCase> {};

TEST_P(ImageTest, ServesOnlyTheImagesItDraws) {
  const ImageCase& c = GetParam();
  const platform::HttpResponse response = get(QStringLiteral("/images/") + QLatin1String(c.name));
  ASSERT_TRUE(response.ok());
  if (c.size.isEmpty()) {
    EXPECT_EQ(response.status, 404);
  } else {
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(QImage::fromData(response.body, c.format).size(), c.size);
  }
}

INSTANTIATE_TEST_SUITE_P(Names, ImageTest,
                         ::testing::Values(ImageCase{"icon.png", {120, 120}}, ImageCase{"icon-weather.png", {120, 120}},
                                           ImageCase{"banner.png", {640, 100}}, ImageCase{"ad.png", {640, 1136}},
                                           ImageCase{"ad.jpg", {640, 1136}, "JPEG"},
                                           ImageCase{"ad-..%2Fsecret.png", {}}, ImageCase{"photo.png", {}},
                                           ImageCase{"ad.gif", {}}, ImageCase{"ad-slash.png/", {640, 1136}},
                                           ImageCase{"ad.png//", {}}),
                         [](const auto& info) { return std::to_string(info.index); });

// A real ad covers what lies below it: nothing of the list may show through the launch ad,
// nor the screen's background through the banner.
class OpaqueImageTest : public ServicesTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(OpaqueImageTest, EveryPixelIsOpaque) {
  const platform::HttpResponse response = get(QStringLiteral("/images/") + QLatin1String(GetParam()));
  ASSERT_EQ(response.status, 200);
  const QImage picture = QImage::fromData(response.body).convertToFormat(QImage::Format_ARGB32);
  ASSERT_FALSE(picture.isNull());
  int translucent = 0;
  for (int y = 0; y < picture.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    for (int x = 0; x < picture.width(); ++x) translucent += qAlpha(line[x]) < 255 ? 1 : 0;
  }
  EXPECT_EQ(translucent, 0) << "of " << picture.width() * picture.height() << " pixels";
}

INSTANTIATE_TEST_SUITE_P(AdsAndBanners, OpaqueImageTest,
                         ::testing::Values("ad.png", "ad-spring.png", "banner.png", "banner-summer.png"),
                         [](const auto& info) { return std::to_string(info.index); });

TEST_F(AdServiceTest, VariantsDiffer) {
  EXPECT_NE(get(QStringLiteral("/images/ad-one.png")).body, get(QStringLiteral("/images/ad-two.png")).body);
}

TEST_F(AdServiceTest, NoAdOrAnotherApplicationIsTheBareNoDataCode) {
  EXPECT_EQ(get(QStringLiteral("/ad/start/42.html")).body, QByteArray("-10000"));
  services_.state().change([](services::ServiceData& d) { d.launchAds = nlohmann::json::array(); });
  EXPECT_EQ(get(QStringLiteral("/ad/start/1000462511.html")).body, QByteArray("-10000"));
}

TEST_F(AdServiceTest, ActivationReportUnscramblesItsIdentifiers) {
  const QString adId = QStringLiteral("0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9");
  const QString openUdid = QStringLiteral("0123456789abcdef0123456789abcdef01234567");
  // The empty hardware identifier stays empty when scrambled.
  EXPECT_EQ(
      get(QStringLiteral("/extend/active.html?appid=1000462511&version=1.2.0&mid=&MacCode=%1&AppleAdId=%2&omid=%3")
              .arg(scrambled(QString()), scrambled(adId), scrambled(openUdid)))
          .body,
      QByteArray("10000"));
  EXPECT_EQ(services_.requests().list()[0].decoded,
            (nlohmann::json{{"MacCode", ""}, {"AppleAdId", adId.toStdString()}, {"omid", openUdid.toStdString()}}));
}

}  // namespace
