// A selected message with code 2 or 3 shown as the top banner: its icon downloaded on the
// driver's queue while the main thread goes on, the message recorded before it shows, and
// the banner with or without the icon.
#include <QDir>
#include <atomic>

#include "BuildSettings.h"
#include "platform/env/Dispatch.h"
#include "platform/ui/ImageView.h"
#include "push/MPNotiView.h"
#include "push/MPNotiWindow.h"
#include "push/PushFetchFixture.h"
#include "support/AppDriver.h"
#include "support/PlainPicture.h"
#include "support/QtPrinters.h"

namespace {

using nlohmann::json;
using push_test::PushFetchTest;

const QString kCategory = QStringLiteral("内部TOP推送_SDK");
const QString kLabel = QStringLiteral("天气早知道|明天有雨|https://store.example/app/1000500001");

json bannerMessage(const std::string& logoPath) {
  return {{"Main", json::array({{{"Version", ServiceEndpoints::shortVersion().toStdString()},
                                 {"Msg", json::array({{{"MsgID", "51"},
                                                       {"AppId", "1000500001"},
                                                       {"Title", "天气早知道"},
                                                       {"Msg", "明天有雨"},
                                                       {"MsgUrl", "https://store.example/app/1000500001"},
                                                       {"AppLogo", "{base}" + logoPath},
                                                       {"JailBreak", 2}}})}}})}};
}

class PushBannerTest : public PushFetchTest, public AppDriver {
 protected:
  void SetUp() override {
    useHandset();
    PushFetchTest::SetUp();
  }

  static MPNotiWindow* shownBanner() {
    MPNotiWindow* window = PushMessage::shared().notiWindow();
    return window && window->isVisible() && window->mpNotiV() ? window : nullptr;
  }
  static QList<QStringList> reportsOf(const QStringList& actions) {
    QList<QStringList> expected;
    for (const QString& action : actions) expected.append({kCategory, action, kLabel, QString()});
    return expected;
  }
  auto iconRequests() { return fixture.services().requests().list("/images/"); }
};

struct IconCase {
  const char* name;
  const char* logoPath;
  std::optional<services::Misbehaviour> misbehaviour;
  bool icon;
};

services::Misbehaviour notAPicture() {
  services::Misbehaviour m;
  m.pathPrefix = "/images/icon-broken";
  m.mode = services::Misbehaviour::Mode::Body;
  m.body = "<html>busy</html>";
  m.contentType = "image/png";
  return m;
}

// The icon request answered with `status` and a picture of `size` as its body.
services::Misbehaviour picture(int status, QSize size) {
  services::Misbehaviour m;
  m.pathPrefix = "/images/icon-answered";
  m.mode = services::Misbehaviour::Mode::Status;
  m.status = status;
  m.body = testing_support::plainPicture(size).toStdString();
  m.contentType = "image/png";
  return m;
}

const IconCase kIcons[] = {
    {"IconServed", "/images/icon-weather.png", std::nullopt, true},
    {"IconNotFound", "/images/no-such-icon.png", std::nullopt, false},
    {"IconNotAPicture", "/images/icon-broken.png", notAPicture(), false},
    {"NoIconAddress", "", std::nullopt, false},
    {"NotFoundPageThatIsAPicture", "/images/icon-answered.png", picture(404, {120, 120}), false},
    {"ServerErrorPageThatIsAPicture", "/images/icon-answered.png", picture(500, {120, 120}), false},
    {"LargestStoreIcon", "/images/icon-answered.png", picture(200, {1024, 1024}), true},
    {"IconFarLargerThanItsPlace", "/images/icon-answered.png", picture(200, {5500, 5500}), false},
};

class PushBannerIconTest : public PushBannerTest, public ::testing::WithParamInterface<IconCase> {};

TEST_P(PushBannerIconTest, RecordedThenShownWithTheIconWhenThereIsOne) {
  const IconCase& c = GetParam();
  if (c.misbehaviour) fixture.services().misbehaviours().add(*c.misbehaviour);
  serveMessages(bannerMessage(c.logoPath));

  fetch();
  EXPECT_EQ(reports(), reportsOf({"收到推送"}));

  bool recordedWhenShown = false;
  ASSERT_TRUE(waitUntil([&] {
    if (!shownBanner()) return false;
    recordedWhenShown =
        PushMessage::shared().manager().isExistRowWithAppid(QStringLiteral("1000500001"), QStringLiteral("51"));
    return true;
  }));
  EXPECT_TRUE(recordedWhenShown);
  MPNotiView* banner = shownBanner()->mpNotiV();
  EXPECT_EQ(banner->message().msgID, QStringLiteral("51"));
  EXPECT_EQ(banner->titleLabel()->text(), QStringLiteral("天气早知道"));
  EXPECT_EQ(!banner->logoImgV()->image().isNull(), c.icon);
  if (c.icon) {
    EXPECT_EQ(banner->logoImgV()->image().size(), QSize(40, 40)) << "kept at its place's size";
  }
  EXPECT_EQ(shownBanner()->frame(), notificationRect());
  EXPECT_EQ(reports(), reportsOf({"收到推送", "显示推送"}));
  EXPECT_EQ(iconRequests().size(), *c.logoPath ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Icons, PushBannerIconTest, ::testing::ValuesIn(kIcons),
                         [](const auto& info) { return std::string(info.param.name); });

// A tap is reported like every other step: at the tracker kit, then as the push library's
// hit at the collection endpoint.
TEST_F(PushBannerTest, ATapIsReportedAtTheTrackerKitAndTheCollectionEndpoint) {
  serveMessages(bannerMessage("/images/icon-weather.png"));
  fetch();
  ASSERT_TRUE(waitUntil([] { return shownBanner() != nullptr; }));

  shownBanner()->mpNotiV()->handleTap();

  EXPECT_EQ(reports(), reportsOf({"收到推送", "显示推送", "点击推送"}));
  const auto tapHit = [this] {
    for (const services::RecordedRequest& hit : fixture.services().requests().list("/collect"))
      if (hit.parameters.value("ea", "") == "点击推送") return std::optional<json>(hit.parameters);
    return std::optional<json>();
  };
  ASSERT_TRUE(waitUntil([&] { return tapHit().has_value(); }));
  EXPECT_EQ(tapHit()->value("ec", ""), kCategory.toStdString());
  EXPECT_EQ(tapHit()->value("el", ""), kLabel.toStdString());
  EXPECT_EQ(tapHit()->value("tid", ""), build_settings::PushLibraryTrackingId);
}

// While the icon is on its way the main thread runs what is posted to it.
TEST_F(PushBannerTest, TheMainThreadGoesOnWhileTheIconDownloads) {
  services::Misbehaviour slow;
  slow.pathPrefix = "/images/icon-weather";
  slow.mode = services::Misbehaviour::Mode::Delay;
  slow.seconds = 3;
  fixture.services().misbehaviours().add(slow);
  serveMessages(bannerMessage("/images/icon-weather.png"));

  fetch();
  ASSERT_TRUE(waitUntil([this] { return iconRequests().size() == 1; }));
  std::atomic<bool> ran{false};
  platform::Dispatch::mainAsync([&ran] { ran = true; });
  ASSERT_TRUE(waitUntil([&ran] { return ran.load(); }));
  EXPECT_FALSE(iconRequests().front().answered);
  EXPECT_EQ(shownBanner(), nullptr);

  ASSERT_TRUE(waitUntil([] { return shownBanner() != nullptr; }));
  EXPECT_FALSE(shownBanner()->mpNotiV()->logoImgV()->image().isNull());
}

// Without a ledger nothing could keep the banner from coming back: it is not shown.
TEST_F(PushBannerTest, WithoutALedgerNothingIsShown) {
  ASSERT_TRUE(QDir().mkpath(PushDataManager::databasePath()));
  serveMessages(bannerMessage("/images/icon-weather.png"));
  fetch();
  ASSERT_TRUE(waitUntil([this] { return iconRequests().size() == 1 && iconRequests().front().answered; }));
  waitUntil([] { return false; }, 0.5);
  EXPECT_EQ(PushMessage::shared().notiWindow(), nullptr);
  EXPECT_EQ(reports(), reportsOf({"收到推送"}));
}

// A pair the ledger learnt of between the selection and the download is not shown again.
TEST_F(PushBannerTest, APairKnownByThenIsNotShown) {
  services::Misbehaviour slow;
  slow.pathPrefix = "/images/icon-weather";
  slow.mode = services::Misbehaviour::Mode::Delay;
  slow.seconds = 1;
  fixture.services().misbehaviours().add(slow);
  serveMessages(bannerMessage("/images/icon-weather.png"));
  fetch();
  recordShown(QStringLiteral("51"), QStringLiteral("1000500001"));
  ASSERT_TRUE(waitUntil([this] { return iconRequests().size() == 1 && iconRequests().front().answered; }));
  waitUntil([] { return false; }, 0.5);
  EXPECT_EQ(PushMessage::shared().notiWindow(), nullptr);
  EXPECT_EQ(reports(), reportsOf({"收到推送"}));
}

}  // namespace
