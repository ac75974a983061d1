// The launch ad's fetch against the reference services: no ad, every failure with its
// reports, and the image cache across starts.
#include <QDir>
#include <QFile>
#include <QImageReader>

#include "config/ServiceEndpoints.h"
#include "lunchad/LaunchAdImageCache.h"
#include "lunchad/LaunchAdTest.h"
#include "platform/env/HandsetEnvironment.h"
#include "platform/env/Paths.h"
#include "platform/env/Registry.h"
#include "platform/testing/ManualClock.h"
#include "platform/ui/Window.h"
#include "support/TestHome.h"

namespace launchad_test {
namespace {

using launchad::LaunchAdImageCache;
using nlohmann::json;

const QString kStart = QStringLiteral("screenview|开屏广告SDK启动");

class FetchTest : public LaunchAdTest {};

// Ended at once: the cover gone and the host told, before any time has passed.
#define EXPECT_ENDED_AT_ONCE()                       \
  do {                                               \
    EXPECT_EQ(adView(), nullptr);                    \
    EXPECT_EQ(finished, 1);                          \
    EXPECT_TRUE(window->isUserInteractionEnabled()); \
  } while (0)

struct NoAdCase {
  const char* name;
  json plan;  // null: the scenario's empty list
  friend void PrintTo(const NoAdCase& c, std::ostream* os) { *os << c.name; }
};

class NoAdTest : public FetchTest, public ::testing::WithParamInterface<NoAdCase> {};

TEST_P(NoAdTest, EndsAtOnceReportsNoAdAndAsksForNoImage) {
  serveAds(json::array());
  if (!GetParam().plan.is_null()) misbehave(GetParam().plan);
  start();
  EXPECT_ENDED_AT_ONCE();
  EXPECT_EQ(hits(), (QStringList{QStringLiteral("event|当前无广告|当前无广告"), kStart}));
  EXPECT_EQ(trackerKit->tracker->events, QStringList{QStringLiteral("当前无广告|当前无广告|")});
  EXPECT_EQ(trackerKit->tracker->views, QStringList{QStringLiteral("开屏广告SDK启动")});
  EXPECT_EQ(requestsTo("/images/"), 0u);
  testing_support::manualClock().advance(10);
  EXPECT_EQ(finished, 1);
}

const NoAdCase kNoAds[] = {
    {"Number", json()},
    {"Text", json{{"path", "/ad/start/"}, {"mode", "body"}, {"body", "\"-10000\""}}},
};

INSTANTIATE_TEST_SUITE_P(Answers, NoAdTest, ::testing::ValuesIn(kNoAds),
                         [](const auto& info) { return std::string(info.param.name); });

struct FailureCase {
  const char* name;
  json ads;
  json plan;       // null: none
  QString reason;  // "" for a transport error: its description follows `reasonPrefix`
  bool trackerEvent;
  friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

const json kOneAd = json::array(
    {{{"ImgPath", "{base}/images/ad-one.png"}, {"DownloadPath", "{base}/store/app/id7?mt=8"}, {"AppId", 7}}});

const FailureCase kFailures[] = {
    {"AdRequestDropped", kOneAd, {{"path", "/ad/start/"}, {"mode", "drop"}}, QString(), true},
    {"AdRequestWithoutData",
     kOneAd,
     {{"path", "/ad/start/"}, {"mode", "status"}, {"status", 204}},
     QStringLiteral("请求到的数据为空"),
     false},
    {"AnswerIsAnObject",
     kOneAd,
     {{"path", "/ad/start/"}, {"mode", "body"}, {"body", "{\"ImgPath\":\"x\"}"}},
     QStringLiteral("请求到的数据非数组"),
     true},
    {"AnswerIsEmpty", kOneAd, {{"path", "/ad/start/"}, {"mode", "empty"}}, QStringLiteral("请求到的数据非数组"), true},
    {"AnswerIsAnErrorPage",
     kOneAd,
     {{"path", "/ad/start/"}, {"mode", "status"}, {"status", 500}},
     QStringLiteral("请求到的数据非数组"),
     true},
    {"AnswerIsAnEmptyArray",
     kOneAd,
     {{"path", "/ad/start/"}, {"mode", "body"}, {"body", "[]"}},
     QStringLiteral("请求到的数组为空"),
     true},
    {"AdWithoutImgPath", json::array({{{"DownloadPath", "x"}}}), json(), QStringLiteral("图片地址为空"), true},
    {"AdThatIsNoObject", json::array({"{base}/images/ad.png"}), json(), QStringLiteral("图片地址为空"), true},
    {"EmptyImgPath", json::array({{{"ImgPath", ""}}}), json(), QStringLiteral("请求到的图片地址格式目录失效"), true},
    {"ImgPathEndingInDotDot", json::array({{{"ImgPath", "{base}/images/.."}}}), json(),
     QStringLiteral("请求到的图片地址格式目录失效"), true},
    {"ImgPathEndingInDot", json::array({{{"ImgPath", "{base}/images/./"}}}), json(),
     QStringLiteral("请求到的图片地址格式目录失效"), true},
    {"ImgPathWithNul", json::array({{{"ImgPath", std::string("{base}/images/ad") + '\0' + ".png"}}}), json(),
     QStringLiteral("请求到的图片地址格式目录失效"), true},
    {"ImageRequestDropped",
     kOneAd,
     {{"path", "/images/"}, {"mode", "drop"}},
     QStringLiteral("图片链接请求错误-"),
     true},
    {"ImageRequestWithoutData",
     kOneAd,
     {{"path", "/images/"}, {"mode", "status"}, {"status", 204}},
     QStringLiteral("图片链接请求到的数据为空"),
     true},
    {"ImageIsNoImage",
     kOneAd,
     {{"path", "/images/"}, {"mode", "body"}, {"body", "GIF89a but not really"}},
     QStringLiteral("图片数据转化成图片为空"),
     true},
    {"ImageNotFound", json::array({{{"ImgPath", "{base}/images/nothing.png"}}}), json(),
     QStringLiteral("图片数据转化成图片为空"), true},
};

class FailureTest : public FetchTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailureTest, EndsAtOnceAndReportsTheReason) {
  const FailureCase& c = GetParam();
  LaunchAdImageCache::store(QImage(4, 4, QImage::Format_ARGB32), QStringLiteral("earlier.png"));
  serveAds(c.ads);
  if (!c.plan.is_null()) misbehave(c.plan);
  start();
  EXPECT_ENDED_AT_ONCE();

  const QStringList reported = hits();
  ASSERT_EQ(reported.size(), 2) << reported.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(reported.last(), kStart);
  const QString failure = reported.first();
  ASSERT_TRUE(failure.startsWith(QStringLiteral("event|请求广告出错|"))) << failure.toStdString();
  const QString action = failure.mid(QStringLiteral("event|请求广告出错|").size());
  if (c.reason.isEmpty() || c.reason.endsWith(QLatin1Char('-'))) {
    EXPECT_TRUE(action.startsWith(c.reason)) << action.toStdString();
    EXPECT_GT(action.size(), c.reason.size()) << "the transport error's description is missing";
  } else {
    EXPECT_EQ(action, c.reason);
  }
  EXPECT_EQ(trackerKit->tracker->events,
            c.trackerEvent ? QStringList{QStringLiteral("请求广告出错|") + action + QLatin1Char('|')} : QStringList());
  EXPECT_EQ(usageAnalytics->events, QStringList()) << "nothing was shown";
  // The cache is left as it was, and nothing is written next to it.
  EXPECT_EQ(QDir(LaunchAdImageCache::directory()).entryList(QDir::Files), QStringList{QStringLiteral("earlier.png")});
  EXPECT_EQ(QDir(platform::Paths::cachesDirectory()).entryList(QDir::Files), QStringList());
  testing_support::manualClock().advance(10);
  EXPECT_EQ(finished, 1);
}

INSTANTIATE_TEST_SUITE_P(Failures, FailureTest, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FetchTest, AnUnreachableServiceEndsTheCoverWithTheTransportError) {
  testing_support::handset().setOffline(true);
  start();
  EXPECT_ENDED_AT_ONCE();
  EXPECT_EQ(trackerKit->tracker->events,
            QStringList{QStringLiteral("请求广告出错|The Internet connection appears to be offline.|")});
}

TEST_F(FetchTest, ASlowServiceTimesOutAfterThreeSeconds) {
  serveAds(kOneAd);
  misbehave({{"path", "/ad/start/"}, {"mode", "delay"}, {"seconds", 5}});
  start();
  EXPECT_ENDED_AT_ONCE();
  ASSERT_EQ(trackerKit->tracker->events.size(), 1);
  EXPECT_TRUE(trackerKit->tracker->events.first().startsWith(QStringLiteral("请求广告出错|")));
  EXPECT_TRUE(trackerKit->tracker->events.first().contains(QStringLiteral("Timeout"), Qt::CaseInsensitive))
      << trackerKit->tracker->events.first().toStdString();
}

TEST_F(FetchTest, TheSameFileNameAgainIsTakenFromTheCacheWithoutAnImageRequest) {
  serveAds(kOneAd);
  start();
  EXPECT_EQ(requestsTo("/images/"), 1u);
  ASSERT_NE(adView(), nullptr);
  const QImage first = adView()->backgroundImage();
  testing_support::manualClock().advance(6);
  ASSERT_EQ(finished, 1);

  start();
  EXPECT_EQ(requestsTo("/ad/start/"), 2u);
  EXPECT_EQ(requestsTo("/images/"), 1u) << "the cached image was downloaded again";
  ASSERT_NE(adView(), nullptr);
  EXPECT_EQ(adView()->backgroundImage(), first);
}

TEST_F(FetchTest, ANewFileNameReplacesTheCachedImage) {
  serveAds(kOneAd);
  start();
  testing_support::manualClock().advance(6);
  serveAds(json::array({{{"ImgPath", "{base}/images/ad-two.png"}}}));
  start();
  EXPECT_EQ(requestsTo("/images/"), 2u);
  EXPECT_EQ(QDir(LaunchAdImageCache::directory()).entryList(QDir::Files), QStringList{QStringLiteral("ad-two.png")});
}

TEST_F(FetchTest, AJpegNamedImageIsKeptAsPngUnderItsName) {
  serveAds(json::array({{{"ImgPath", "{base}/images/ad.jpg"}}}));
  start();
  ASSERT_NE(adView(), nullptr);
  EXPECT_FALSE(adView()->backgroundImage().isNull());
  EXPECT_EQ(QDir(LaunchAdImageCache::directory()).entryList(QDir::Files), QStringList{QStringLiteral("ad.jpg")});
  QImageReader reader(LaunchAdImageCache::filePath(QStringLiteral("ad.jpg")));
  reader.setDecideFormatFromContent(true);
  EXPECT_EQ(reader.format(), "png");
}

TEST_F(FetchTest, ATrailingSlashNamesTheFileByTheComponentBeforeIt) {
  serveAds(json::array({{{"ImgPath", "{base}/images/ad-slash.png/"}}}));
  start();
  ASSERT_NE(adView(), nullptr);
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(QDir(LaunchAdImageCache::directory()).entryList(QDir::Files), QStringList{QStringLiteral("ad-slash.png")});
}

TEST_F(FetchTest, ACachedFileThatNoLongerDecodesShowsTheAdWithoutAnImage) {
  QDir().mkpath(LaunchAdImageCache::directory());
  QFile broken(LaunchAdImageCache::filePath(QStringLiteral("ad-one.png")));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("broken");
  broken.close();
  serveAds(kOneAd);
  start();
  EXPECT_EQ(requestsTo("/images/"), 0u);
  ASSERT_NE(adView(), nullptr);
  EXPECT_TRUE(adView()->backgroundImage().isNull());
  EXPECT_EQ(finished, 0);
}

TEST_F(FetchTest, OfTwoAdsBothAreReportedAndTheSecondStays) {
  serveAds(json::array({{{"ImgPath", "{base}/images/ad-first.png"}}, {{"ImgPath", "{base}/images/ad-second.png"}}}));
  start();
  ASSERT_NE(adView(), nullptr);
  EXPECT_EQ(adView()->backgroundImage(), LaunchAdImageCache::load(QStringLiteral("ad-second.png")));
  EXPECT_EQ(usageAnalytics->events,
            (QStringList{QStringLiteral("启动广告sdk展示"), QStringLiteral("启动广告sdk展示")}));
  const QString base = services.baseUrl();
  EXPECT_EQ(
      hits(),
      (QStringList{QStringLiteral("event|显示纯展示广告|") + base + QStringLiteral("/images/ad-first.png"),
                   QStringLiteral("event|显示纯展示广告|") + base + QStringLiteral("/images/ad-second.png"), kStart}));
  EXPECT_EQ(finished, 0);
}

TEST_F(FetchTest, WhenTheSecondOfTwoAdsFailsTheFirstIsClearedAtOnce) {
  serveAds(json::array({{{"ImgPath", "{base}/images/ad-first.png"}}, {{"ImgPath", ""}}}));
  start();
  EXPECT_ENDED_AT_ONCE();
  EXPECT_EQ(usageAnalytics->events, QStringList{QStringLiteral("启动广告sdk展示")});
  EXPECT_EQ(trackerKit->tracker->events.last(), QStringLiteral("请求广告出错|请求到的图片地址格式目录失效|"));
}

TEST_F(FetchTest, AdsReachedOnlyAfterTheLatestEndAreLeftOut) {
  serveAds(json::array({{{"ImgPath", "{base}/images/ad-first.png"}},
                        {{"ImgPath", "{base}/images/ad-second.png"}},
                        {{"ImgPath", "{base}/images/ad-third.png"}}}));
  requestHook->beforeRequest = [](const platform::HttpRequest& request) {
    if (request.url.contains(QLatin1String("/images/ad-first"))) testing_support::manualClock().advance(7);
  };
  start();
  EXPECT_EQ(requestsTo("/images/"), 1u) << "ads were fetched after the launch ad had to end";
  EXPECT_EQ(usageAnalytics->events, QStringList{QStringLiteral("启动广告sdk展示")});
  settle();
  EXPECT_EQ(adView(), nullptr);
  EXPECT_EQ(finished, 1);
}

TEST_F(FetchTest, AWindowGoneBeforeTheCoverWasShownTakesTheFetchWithIt) {
  serveAds(kOneAd);
  window = std::make_unique<ui::Window>();
  window->makeKeyAndVisible();
  downloader = AdFirstLunchDownloader::create();
  downloader->getLunchAdFromAppID(ServiceEndpoints::storeAppId(), QStringLiteral("Default.png"),
                                  QStringLiteral("Default-568h.png"));
  // The cover leaves the window, which goes before the cover's own deletion has come round.
  downloader->adTimeDone();
  window.reset();
  settle();
  EXPECT_EQ(requestsTo("/ad/start/"), 0u);
}

TEST_F(FetchTest, WithoutTheTrackerKitOnlyTheKitsHalfIsDropped) {
  platform::Registry::shared().unregister(platform::component_names::kAnalyticsTracker);
  platform::Registry::shared().unregister(platform::component_names::kUsageAnalytics);
  serveAds(kOneAd);
  start();
  ASSERT_NE(adView(), nullptr);
  EXPECT_EQ(trackerKit->tracker->events, QStringList());
  EXPECT_EQ(trackerKit->tracker->views, QStringList());
  EXPECT_EQ(hits().size(), 2);
}

}  // namespace
}  // namespace launchad_test
