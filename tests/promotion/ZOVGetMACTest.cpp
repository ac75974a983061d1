// The tap entry points of the promotion component, against the reference services.
#include "promotion/ZOVGetMAC.h"

#include <gtest/gtest.h>

#include <any>

#include "platform/env/HandsetEnvironment.h"
#include "platform/env/Registry.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/testing/ManualClock.h"
#include "promotion/PromotionServicesFixture.h"
#include "support/QtPrinters.h"
#include "support/RecordingAlerts.h"
#include "support/TestHome.h"

namespace {

using promotion_test::kOwnId;
using promotion_test::OpenedLinks;
using promotion_test::PromotionTest;
using promotion_test::runMainThreadWork;

enum class Entry { Push, Goto, LaunchAd, Enterprise };

// A row of the entry points' table. "{store}" in a link is a product page of the store.
struct EntryCase {
  const char* name;
  Entry entry;
  const char* appId;
  const char* link;
  QStringList hits;          // advertised ids reported
  bool linkReported;         // the link went to the record service
  bool opened;               // the system was asked to open the link
  const char* sheet;         // the product id of the sheet on screen; "" for none
  bool sheetAfterOneSecond;  // the sheet comes only after the delay (with a pre-load)
};

void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

class EntryPoints : public PromotionTest, public ::testing::WithParamInterface<EntryCase> {
 protected:
  void tap(Entry entry, const QString& appId, const QString& link) {
    switch (entry) {
      case Entry::Push:
        component().pushMessageClick(appId, link);
        break;
      case Entry::Goto:
        component().gotoDownLoad(appId, link);
        break;
      case Entry::LaunchAd:
        component().LunchADGotoDownLoad(appId, link);
        break;
      case Entry::Enterprise:
        component().qiYeBanGotoDownLoad(appId, link);
        break;
    }
  }
};

TEST_P(EntryPoints, ReportOpenAndShowAsTheTableSays) {
  const EntryCase& c = GetParam();
  start();
  const QString link = QString::fromUtf8(c.link).replace(QStringLiteral("{store}"), storeLink(QStringLiteral("555")));
  tap(c.entry, QString::fromLatin1(c.appId), link);
  runMainThreadWork();

  const QStringList expectedSheet =
      QString::fromLatin1(c.sheet).isEmpty()
          ? QStringList()
          : QStringList{QStringLiteral("load ") + QString::fromLatin1(c.sheet), QStringLiteral("present")};
  if (c.sheetAfterOneSecond) {
    EXPECT_EQ(sheets.events->events,
              (QStringList{QStringLiteral("load ") + QString::fromLatin1(c.sheet), QStringLiteral("dismiss")}))
        << "only the pre-load before the delay";
    EXPECT_FALSE(component().isOpen());
    testing_support::manualClock().advance(0.9);
    EXPECT_FALSE(component().isOpen()) << "the sheet waits a whole second";
    testing_support::manualClock().advance(0.1);
    runMainThreadWork();
    EXPECT_EQ(sheets.events->events.mid(2), expectedSheet);
  } else {
    EXPECT_EQ(sheets.events->events, expectedSheet);
  }
  EXPECT_EQ(component().isOpen(), !expectedSheet.isEmpty());
  EXPECT_EQ(reportedHits(), c.hits);
  EXPECT_EQ(reportedLinks(), c.linkReported ? QStringList{link} : QStringList());
  EXPECT_EQ(OpenedLinks::all(), c.opened ? QStringList{link} : QStringList());
}

const QStringList kNone;

INSTANTIATE_TEST_SUITE_P(
    Table, EntryPoints,
    ::testing::Values(
        EntryCase{"PushZeroWithStoreLinkReportsItsId", Entry::Push, "0", "{store}", {"555"}, false, true, "", false},
        EntryCase{"PushZeroWithoutMarkersReportsNothing", Entry::Push, "0", "http://promo.example/page", kNone, false,
                  true, "", false},
        EntryCase{"PushZeroWithIdOfNoValue", Entry::Push, "0", "http://promo.example/idx?mt=8", kNone, false, true, "",
                  false},
        EntryCase{
            "PushIdWithStoreLinkShowsSheetAtOnce", Entry::Push, "777", "{store}", {"777"}, false, false, "777", false},
        EntryCase{"PushIdWithOtherLinkOpensIt",
                  Entry::Push,
                  "777",
                  "https://promo.example/a?b=1&c=2",
                  {"777"},
                  false,
                  true,
                  "",
                  false},
        EntryCase{"GotoZeroAsPush", Entry::Goto, "0", "{store}", {"555"}, false, true, "", false},
        EntryCase{"GotoIdWithStoreLinkShowsSheetAfterASecond",
                  Entry::Goto,
                  "777",
                  "{store}",
                  {"777"},
                  false,
                  false,
                  "777",
                  true},
        EntryCase{
            "GotoIdWithOtherLinkOpensIt", Entry::Goto, "777", "http://promo.example/", {"777"}, false, true, "", false},
        EntryCase{"LaunchAdZeroReportsTheLinkOnly", Entry::LaunchAd, "0", "{store}", kNone, true, true, "", false},
        EntryCase{"LaunchAdIdAsGoto", Entry::LaunchAd, "777", "{store}", {"777"}, false, false, "777", true},
        EntryCase{"EnterpriseZeroReportsZero",
                  Entry::Enterprise,
                  "0",
                  "http://promo.example/x",
                  {"0"},
                  false,
                  true,
                  "",
                  false},
        EntryCase{
            "EnterpriseIdOpensEvenAStoreLink", Entry::Enterprise, "777", "{store}", {"777"}, false, true, "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PromotionTest, SpacesAreRemovedForTheReportAndForOpening) {
  start();
  component().pushMessageClick(QStringLiteral("0"), QStringLiteral(" http://promo.example/ap p/id12 3?mt=8 "));
  component().LunchADGotoDownLoad(QStringLiteral("0"), QStringLiteral("http://promo.example/a b"));
  EXPECT_EQ(reportedHits(), QStringList{QStringLiteral("123")});
  EXPECT_EQ(reportedLinks(), QStringList{QStringLiteral("http://promo.example/ab")});
  EXPECT_EQ(OpenedLinks::all(), (QStringList{QStringLiteral("http://promo.example/app/id123?mt=8"),
                                             QStringLiteral("http://promo.example/ab")}));
}

TEST_F(PromotionTest, ALinkReportCarriesTheLinkUnescaped) {
  start();
  const QString link = QStringLiteral("http://promo.example/p?a=1&b=%41&c=中");
  component().LunchADGotoDownLoad(QStringLiteral("0"), link);
  ZOVGetMAC::waitForReports();
  const auto requests = fixture.services().requests().list("/download/link.html");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(QString::fromStdString(requests.front().query),
            QStringLiteral("clientid=") + kOwnId + QStringLiteral("&link=") + link + QStringLiteral("&idfa=") +
                platform::Device::advertisingIdentifier() + QStringLiteral("&mac="));
}

// A store link leads to the sheet only from system 6 on; before, the system opens it.
TEST_F(PromotionTest, AStoreLinkOnSystemFiveOneIsOpenedBySystemAndReportedWithoutAdvertisingId) {
  testing_support::handset().setSystemVersion(QStringLiteral("5.1"));
  start();
  component().pushMessageClick(QStringLiteral("777"), storeLink(QStringLiteral("777")));
  runMainThreadWork();
  EXPECT_EQ(sheets.events->events, QStringList());
  EXPECT_EQ(OpenedLinks::all(), QStringList{storeLink(QStringLiteral("777"))});
  ASSERT_EQ(reportedHits(), QStringList{QStringLiteral("777")});
  EXPECT_EQ(fixture.services().requests().list(promotion_test::kHitPath).front().parameters.value("AppleAdId", "?"),
            "");
}

TEST_F(PromotionTest, ASecondTapWhileTheSheetIsUpShowsNoSecondSheet) {
  start();
  component().pushMessageClick(QStringLiteral("777"), storeLink(QStringLiteral("777")));
  runMainThreadWork();
  promotion_test::RecordingSheet* shown = sheets.last;
  component().pushMessageClick(QStringLiteral("888"), storeLink(QStringLiteral("888")));
  runMainThreadWork();
  EXPECT_EQ(sheets.events->events, (QStringList{"load 777", "present", "load 888"}));
  EXPECT_EQ(reportedHits().size(), 2) << "both taps are reported";

  shown->close();
  runMainThreadWork();
  EXPECT_FALSE(component().isOpen());
  EXPECT_EQ(sheets.events->events.last(), QStringLiteral("dismiss animated"));
  component().pushMessageClick(QStringLiteral("888"), storeLink(QStringLiteral("888")));
  runMainThreadWork();
  EXPECT_EQ(sheets.events->events.mid(4), (QStringList{"load 888", "present"})) << "after closing, a sheet opens again";
}

TEST_F(PromotionTest, GoingToTheBackgroundClearsTheOpenSheetFlag) {
  start();
  component().pushMessageClick(QStringLiteral("777"), storeLink(QStringLiteral("777")));
  runMainThreadWork();
  ASSERT_TRUE(component().isOpen());
  platform::NotificationCenter::defaultCenter().postNotificationName(kApplicationDidEnterBackgroundNotification);
  EXPECT_FALSE(component().isOpen());
}

TEST_F(PromotionTest, AProductThatCannotBeLoadedOpensTheLinkThroughTheSystem) {
  sheets.events->productLoads = false;
  start();
  component().pushMessageClick(QStringLiteral("777"), storeLink(QStringLiteral("777")));
  runMainThreadWork();
  EXPECT_EQ(OpenedLinks::all(), QStringList{storeLink(QStringLiteral("777"))});
}

TEST_F(PromotionTest, WithoutAStoreSheetTheStorePageOpensInTheSystem) {
  platform::StoreProductViewController::setFactory(nullptr);
  start();
  component().pushMessageClick(QStringLiteral("777"), storeLink(QStringLiteral("777")));
  runMainThreadWork();
  EXPECT_FALSE(component().isOpen());
  EXPECT_EQ(OpenedLinks::all(), QStringList{storeLink(QStringLiteral("777"))});
}

TEST_F(PromotionTest, EveryTapWithoutOwnIdShowsTheAlertAndDoesNothingElse) {
  const auto alerts = std::make_shared<testing_support::RecordingAlerts>();
  platform::Registry::shared().registerInstance<platform::AlertPresenterComponent>(
      platform::component_names::kAlertPresenter, alerts);
  component().pushMessageClick(QStringLiteral("777"), storeLink(QStringLiteral("777")));
  component().gotoDownLoad(QStringLiteral("0"), QStringLiteral("http://promo.example/id5?mt=8"));
  component().LunchADGotoDownLoad(QStringLiteral("0"), QStringLiteral("http://promo.example/"));
  component().qiYeBanGotoDownLoad(QStringLiteral("777"), QStringLiteral("http://promo.example/"));
  runMainThreadWork();
  platform::Registry::shared().unregister(platform::component_names::kAlertPresenter);
  const QStringList alert{
      QStringLiteral("下载应用失败，找不到自身的appid"),
      QStringLiteral("请在应用启动时调用 [ZOVGetMAC sendMessage] startWithAppID:@\"xxx\"] 方法设置 appid"),
      QStringLiteral("确定")};
  EXPECT_EQ(alerts->alerts.all(), QList<QStringList>(4, alert));
  EXPECT_EQ(reportedHits(), QStringList());
  EXPECT_EQ(reportedLinks(), QStringList());
  EXPECT_EQ(OpenedLinks::all(), QStringList());
  EXPECT_EQ(sheets.events->events, QStringList());
}

TEST_F(PromotionTest, ClientTypeOneHandsLinksToTheHostInsteadOfTheSystem) {
  QStringList posted;
  int marker = 0;
  platform::NotificationCenter::defaultCenter().addObserver(
      &marker, kZovPushUrlBrowserNotification,
      [&](const platform::Notification& n) { posted << std::any_cast<QString>(n.object); });
  start(1);
  component().pushMessageClick(QStringLiteral("777"), QStringLiteral("http://promo.example/page"));
  component().pushMessageClick(QStringLiteral("778"), QStringLiteral("javascript:alert(1)"));
  platform::NotificationCenter::defaultCenter().removeObserver(&marker);
  EXPECT_EQ(posted, QStringList{QStringLiteral("http://promo.example/page")});
  EXPECT_EQ(OpenedLinks::all(), QStringList());
  QStringList hits = reportedHits();
  hits.sort();
  EXPECT_EQ(hits, (QStringList{"777", "778"}));
}

// Links from the maker's services open in the system only when they are web links; the
// hit report goes out either way.
class UnsafeLinks : public PromotionTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(UnsafeLinks, OpenNothingButAreStillReported) {
  start();
  component().pushMessageClick(QStringLiteral("777"), QString::fromUtf8(GetParam()));
  component().qiYeBanGotoDownLoad(QStringLiteral("778"), QString::fromUtf8(GetParam()));
  component().LunchADGotoDownLoad(QStringLiteral("0"), QString::fromUtf8(GetParam()));
  runMainThreadWork();
  EXPECT_EQ(OpenedLinks::all(), QStringList());
  EXPECT_EQ(sheets.events->events, QStringList());
  QStringList hits = reportedHits();
  hits.sort();
  EXPECT_EQ(hits, (QStringList{"777", "778"}));
  EXPECT_EQ(reportedLinks().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Schemes, UnsafeLinks,
                         ::testing::Values("file:///etc/passwd", "javascript:alert(document.cookie)",
                                           "data:text/html;base64,PHNjcmlwdD4=", "nivora://settings/logout",
                                           "itms-services://?action=download-manifest&url=https://x.example/m.plist",
                                           "tel:13800138000", "sms:10086", "http:/no-host", "not a link at all"));

}  // namespace
