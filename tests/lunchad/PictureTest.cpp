// The launch ad's picture: only the body of a 2xx answer is one, and one far larger than
// the screen is refused. Neither is kept; both end the ad as a body that is no picture does.
#include <QDir>
#include <QFile>

#include "lunchad/LaunchAdImageCache.h"
#include "lunchad/LaunchAdTest.h"
#include "platform/ui/Window.h"
#include "support/PlainPicture.h"

namespace launchad_test {
namespace {

using launchad::LaunchAdImageCache;
using nlohmann::json;
using testing_support::plainPicture;

const json kOneAd = json::array({{{"ImgPath", "{base}/images/ad-one.png"}, {"AppId", 7}}});

struct PictureCase {
  const char* name;
  int status;
  QSize picture;
  bool shown;
  friend void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }
};

const PictureCase kPictures[] = {
    {"Served", 200, {640, 1136}, true},
    {"FourTimesTheScreenEachSide", 200, {2560, 4544}, true},
    {"NotFoundPageThatIsAPicture", 404, {640, 1136}, false},
    {"ServerErrorPageThatIsAPicture", 500, {640, 1136}, false},
    {"FarLargerThanTheScreen", 200, {5500, 5500}, false},
};

class PictureTest : public LaunchAdTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(PictureTest, OnlyAPictureForTheScreenFromA2xxAnswerIsShownAndKept) {
  const PictureCase& c = GetParam();
  LaunchAdImageCache::store(QImage(4, 4, QImage::Format_ARGB32), QStringLiteral("earlier.png"));
  services::Misbehaviour answer;
  answer.pathPrefix = "/images/ad-one.png";
  answer.mode = services::Misbehaviour::Mode::Status;
  answer.status = c.status;
  answer.body = plainPicture(c.picture).toStdString();
  answer.contentType = "image/png";
  services.services().misbehaviours().add(answer);
  serveAds(kOneAd);
  start();

  if (c.shown) {
    ASSERT_NE(adView(), nullptr);
    EXPECT_EQ(adView()->backgroundImage().size(), c.picture);
    EXPECT_EQ(QDir(LaunchAdImageCache::directory()).entryList(QDir::Files), QStringList{QStringLiteral("ad-one.png")});
    EXPECT_EQ(finished, 0);
    return;
  }
  EXPECT_EQ(adView(), nullptr);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(trackerKit->tracker->events, QStringList{QStringLiteral("请求广告出错|图片数据转化成图片为空|")});
  EXPECT_EQ(usageAnalytics->events, QStringList()) << "nothing was shown";
  EXPECT_EQ(QDir(LaunchAdImageCache::directory()).entryList(QDir::Files), QStringList{QStringLiteral("earlier.png")});
}

INSTANTIATE_TEST_SUITE_P(Answers, PictureTest, ::testing::ValuesIn(kPictures),
                         [](const auto& info) { return std::string(info.param.name); });

// A picture kept by an earlier version, before pictures were measured, is not decoded at
// every start: the ad is shown without it, as with a kept file that no longer decodes.
TEST_F(LaunchAdTest, AKeptPictureFarLargerThanTheScreenShowsTheAdWithoutIt) {
  QDir().mkpath(LaunchAdImageCache::directory());
  QFile kept(LaunchAdImageCache::filePath(QStringLiteral("ad-one.png")));
  ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
  kept.write(plainPicture({5500, 5500}));
  kept.close();
  serveAds(kOneAd);
  start();
  EXPECT_EQ(requestsTo("/images/"), 0u);
  ASSERT_NE(adView(), nullptr);
  EXPECT_TRUE(adView()->backgroundImage().isNull());
  EXPECT_EQ(finished, 0);
}

}  // namespace
}  // namespace launchad_test
