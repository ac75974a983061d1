// The launch ad on the screen: the cover, the shown ad, its cropping, the timeline of its
// end, a tap on a clickable ad and taps through a display-only one.
#include <QGuiApplication>
#include <QScreen>

#include "lunchad/LaunchAdTest.h"
#include "platform/env/HandsetEnvironment.h"
#include "platform/env/Registry.h"
#include "platform/testing/ManualClock.h"
#include "platform/ui/Image.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"
#include "support/TestHome.h"

namespace launchad_test {
namespace {

using nlohmann::json;

const char kStoreLink[] = "{base}/store/app/id1000500002?mt=8";

json clickableAd(const json& appId) {
  return json::array({{{"ImgPath", "{base}/images/ad-click.png"}, {"DownloadPath", kStoreLink}, {"AppId", appId}}});
}
const json kDisplayOnlyAd = json::array({{{"ImgPath", "{base}/images/ad-plain.png"}, {"AppId", 1000500002}}});

class DisplayTest : public LaunchAdTest {
 protected:
  QString resolved(const QString& text) const {
    return QString(text).replace(QStringLiteral("{base}"), services.baseUrl());
  }
  void advance(double seconds) { testing_support::manualClock().advance(seconds); }
};

struct CoverCase {
  const char* name;
  QSize screen;
  const char* launchImage;
  friend void PrintTo(const CoverCase& c, std::ostream* os) { *os << c.name; }
};

class CoverTest : public DisplayTest, public ::testing::WithParamInterface<CoverCase> {};

// While the fetch blocks the main thread nothing else paints: what the screen shows then
// must already be the launch image.
TEST_P(CoverTest, TheLaunchImageIsOnTheScreenAndTakesNoTouchesWhileTheAdIsFetched) {
  screen = GetParam().screen;
  serveAds(kDisplayOnlyAd);
  bool looked = false;
  requestHook->beforeRequest = [&](const platform::HttpRequest& request) {
    if (!request.url.contains(QLatin1String("/ad/start/"))) return;
    looked = true;
    ASSERT_NE(adView(), nullptr);
    EXPECT_EQ(adView()->frame(), QRectF(QPointF(0, 0), QSizeF(screen)));
    EXPECT_EQ(adView()->backgroundImage(), ui::Image::named(QString::fromLatin1(GetParam().launchImage)));
    EXPECT_FALSE(window->isUserInteractionEnabled());
    EXPECT_FALSE(adView()->isUserInteractionEnabled());
    // The offscreen screen shows what the windows have flushed.
    const QImage shown = QGuiApplication::primaryScreen()->grabWindow(0).toImage().copy(window->geometry());
    const QImage drawn = window->grab().toImage();
    EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32), drawn.convertToFormat(QImage::Format_RGB32))
        << "the screen did not show the cover yet";
  };
  start();
  EXPECT_TRUE(looked);
  EXPECT_TRUE(window->isUserInteractionEnabled()) << "the shown ad gives the window its touches back";
}

const CoverCase kCovers[] = {
    {"Screen480", {320, 480}, "Default.png"},
    {"Screen568", {320, 568}, "Default-568h.png"},
};

INSTANTIATE_TEST_SUITE_P(Screens, CoverTest, ::testing::ValuesIn(kCovers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DisplayTest, AQuicklyFetchedAdStaysThreeSecondsAndEndsOnce) {
  serveAds(kDisplayOnlyAd);
  start();
  ASSERT_NE(adView(), nullptr);
  EXPECT_FALSE(adView()->backgroundImage().isNull());
  advance(2.9);
  EXPECT_EQ(finished, 0);
  ASSERT_NE(adView(), nullptr);
  advance(0.1);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(adView(), nullptr);
  advance(10);
  EXPECT_EQ(finished, 1) << "a later end posted again";
}

TEST_F(DisplayTest, ASlowFetchEndsSixSecondsAfterTheStart) {
  serveAds(kDisplayOnlyAd);
  requestHook->beforeRequest = [&](const platform::HttpRequest& request) {
    if (request.url.contains(QLatin1String("/ad/start/"))) advance(4);
  };
  start();
  ASSERT_NE(adView(), nullptr);
  advance(1.9);
  EXPECT_EQ(finished, 0);
  advance(0.1);
  EXPECT_EQ(finished, 1) << "not ended at t0 + 6 s";
  EXPECT_EQ(adView(), nullptr);
  advance(10);
  EXPECT_EQ(finished, 1);
}

TEST_F(DisplayTest, TheLibraryIsReleasedAfterItsLastEnd) {
  serveAds(kDisplayOnlyAd);
  start();
  const std::weak_ptr<AdFirstLunchDownloader> held = downloader;
  downloader.reset();
  ASSERT_FALSE(held.expired()) << "released while its ends are pending";
  advance(3);
  EXPECT_FALSE(held.expired());
  advance(3);
  EXPECT_TRUE(held.expired());
}

struct TapCase {
  const char* name;
  json appId;
  const char* appIdText;
  friend void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }
};

class TapTest : public DisplayTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapTest, ATapOnAClickableAdLeadsToItsApplicationAndEndsTheAdOnce) {
  serveAds(clickableAd(GetParam().appId));
  start();
  ASSERT_NE(adView(), nullptr);
  EXPECT_TRUE(adView()->isUserInteractionEnabled());
  advance(1);
  touch::tap(adView());
  settle();

  const QString link = resolved(QString::fromLatin1(kStoreLink));
  const QString imgPath = resolved(QStringLiteral("{base}/images/ad-click.png"));
  EXPECT_EQ(promotion->taps, QStringList{QString::fromLatin1(GetParam().appIdText) + QLatin1Char('|') + link});
  EXPECT_EQ(adView(), nullptr);
  EXPECT_EQ(finished, 1);
  advance(10);
  EXPECT_EQ(finished, 1) << "a later end posted again";

  EXPECT_EQ(usageAnalytics->events,
            (QStringList{QStringLiteral("启动广告sdk展示"), QStringLiteral("启动广告sdk点击|") + link}));
  EXPECT_EQ(trackerKit->tracker->events,
            (QStringList{QStringLiteral("显示可点击广告|") + imgPath + QLatin1Char('|') + link,
                         QStringLiteral("点击广告|") + imgPath + QLatin1Char('|') + link}));
  EXPECT_EQ(hits(), (QStringList{QStringLiteral("event|显示可点击广告|") + imgPath + QLatin1Char('|') + link,
                                 QStringLiteral("event|点击广告|") + imgPath + QLatin1Char('|') + link,
                                 QStringLiteral("screenview|开屏广告SDK启动")}));
}

const TapCase kTaps[] = {
    {"NumericAppId", 1000500002, "1000500002"},
    {"TextAppId", "1000500002", "1000500002"},
    {"ZeroAppId", 0, "0"},
};

INSTANTIATE_TEST_SUITE_P(AppIds, TapTest, ::testing::ValuesIn(kTaps),
                         [](const auto& info) { return std::string(info.param.name); });

// The kit's reports, the hand-over and the end come in the order of the library's steps:
// the tap is handed over and the ad ended before the click is reported.
TEST_F(DisplayTest, TheReportsOfAShownAndTappedAdComeInTheLibrarysOrder) {
  serveAds(clickableAd(7));
  start();
  ASSERT_NE(adView(), nullptr);
  touch::tap(adView());
  settle();
  const QString link = resolved(QString::fromLatin1(kStoreLink));
  const QString shown = resolved(QStringLiteral("{base}/images/ad-click.png")) + QLatin1Char('|') + link;
  EXPECT_EQ(journal, (QStringList{
                         QStringLiteral("tracker view 开屏广告SDK启动"),
                         QStringLiteral("usage 启动广告sdk展示"),
                         QStringLiteral("tracker event 显示可点击广告|") + shown,
                         QStringLiteral("promotion 7|") + link,
                         QStringLiteral("finished"),
                         QStringLiteral("usage 启动广告sdk点击|") + link,
                         QStringLiteral("tracker event 点击广告|") + shown,
                     }));
}

TEST_F(DisplayTest, ADisplayOnlyAdLetsTapsThroughToTheScreenBelow) {
  screen = QSize(320, 568);
  testing_support::handset().setMainScreenSize(screen);
  window = std::make_unique<ui::Window>();
  window->makeKeyAndVisible();
  auto* below = new ui::Button(QRectF(60, 200, 200, 100));
  int tapsBelow = 0;
  below->addAction(ui::Control::Event::TouchUpInside, [&](ui::Control*) { ++tapsBelow; });
  window->addSubview(below);

  serveAds(kDisplayOnlyAd);
  start();
  ASSERT_NE(adView(), nullptr);
  EXPECT_FALSE(adView()->isUserInteractionEnabled());
  touch::tap(below);
  settle();
  EXPECT_EQ(tapsBelow, 1);
  EXPECT_EQ(promotion->taps, QStringList());
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(hits(), (QStringList{QStringLiteral("event|显示纯展示广告|") +
                                     resolved(QStringLiteral("{base}/images/ad-plain.png")),
                                 QStringLiteral("screenview|开屏广告SDK启动")}));
}

TEST_F(DisplayTest, ATapOnAnAdWithoutDownloadAddressDoesNothing) {
  serveAds(kDisplayOnlyAd);
  start();
  downloader->pressedLunchAD();
  EXPECT_NE(adView(), nullptr);
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(promotion->taps, QStringList());
}

struct CropCase {
  const char* name;
  QSize screen;
  QSize image;  // empty: no image
  QSize shown;
  friend void PrintTo(const CropCase& c, std::ostream* os) { *os << c.name; }
};

class CropTest : public DisplayTest, public ::testing::WithParamInterface<CropCase> {};

TEST_P(CropTest, ShowsTheImageCutToTheScreen) {
  screen = GetParam().screen;
  serveAds(kDisplayOnlyAd);
  start();
  QImage image;
  if (!GetParam().image.isEmpty()) {
    image = QImage(GetParam().image, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    // The top-left pixel marks where a cut starts.
    image.setPixelColor(0, 0, Qt::red);
  }
  downloader->getLunchADDict(launchad::LaunchAd::of(kDisplayOnlyAd[0]), image);
  ASSERT_NE(adView(), nullptr);
  const QImage shown = adView()->backgroundImage();
  if (GetParam().shown.isEmpty()) {
    EXPECT_TRUE(shown.isNull());
  } else {
    EXPECT_EQ(shown.size(), GetParam().shown);
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::red));
  }
}

const CropCase kCrops[] = {
    {"TallAdOnSmallScreen", {320, 480}, {640, 1136}, {640, 960}},
    {"ExactAdOnSmallScreen", {320, 480}, {640, 960}, {640, 960}},
    {"HalfSizeTallAdOnSmallScreen", {320, 480}, {320, 568}, {320, 480}},
    {"WideAdOnSmallScreen", {320, 480}, {750, 1334}, {320, 480}},
    {"SmallerAdOnSmallScreen", {320, 480}, {200, 300}, {200, 300}},
    {"NoImageOnSmallScreen", {320, 480}, {}, {}},
    {"TallAdOnTallScreen", {320, 568}, {640, 1136}, {640, 1136}},
    {"AnyAdOnTallScreen", {320, 568}, {200, 300}, {200, 300}},
};

INSTANTIATE_TEST_SUITE_P(Sizes, CropTest, ::testing::ValuesIn(kCrops),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ImageWithRectTest, TakesThePixelsInsideTheRectangleFromTheTopLeft) {
  QImage image(10, 10, QImage::Format_ARGB32);
  image.fill(Qt::blue);
  image.setPixelColor(2, 3, Qt::red);
  const QImage part = AdFirstLunchDownloader::imageWithRect(QRect(2, 3, 4, 4), image);
  EXPECT_EQ(part.size(), QSize(4, 4));
  EXPECT_EQ(part.pixelColor(0, 0), QColor(Qt::red));
  EXPECT_EQ(AdFirstLunchDownloader::imageWithRect(QRect(8, 8, 4, 4), image).size(), QSize(2, 2));
}

struct MissingPromotionCase {
  const char* name;
  bool registered;
  const char* reason;
  friend void PrintTo(const MissingPromotionCase& c, std::ostream* os) { *os << c.name; }
};

class MissingPromotionTest : public DisplayTest, public ::testing::WithParamInterface<MissingPromotionCase> {};

TEST_P(MissingPromotionTest, IsAnIntegrationErrorNamedAfterTheStatistics) {
  if (GetParam().registered) {
    promotion->instanceAvailable = false;
  } else {
    platform::Registry::shared().unregister(platform::component_names::kZOVGetMAC);
  }
  const auto lonely = AdFirstLunchDownloader::create();
  try {
    lonely->lunchAdGotoDownLoad(QStringLiteral("7"), QStringLiteral("http://h/app"));
    FAIL() << "no integration error";
  } catch (const LaunchAdIntegrationError& error) {
    EXPECT_EQ(error.name(), QStringLiteral("mac地址统计失败"));
    EXPECT_TRUE(error.reason().contains(QString::fromUtf8(GetParam().reason))) << error.reason().toStdString();
  }
}

const MissingPromotionCase kMissingPromotions[] = {
    {"NoComponent", false, "ZOVGetMAC"},
    {"NoSharedInstance", true, "sendMessage实例获取失败"},
};

INSTANTIATE_TEST_SUITE_P(Promotion, MissingPromotionTest, ::testing::ValuesIn(kMissingPromotions),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace launchad_test
