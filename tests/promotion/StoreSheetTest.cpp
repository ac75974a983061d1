// The UI kit's store sheet on screen (offscreen), opened by the promotion component and
// loading its products from the reference services' store over real HTTP.
#include <gtest/gtest.h>

#include <QTest>
#include <QThreadPool>
#include <memory>

#include "config/ServiceEndpoints.h"
#include "platform/env/Dispatch.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/settings/UserDefaults.h"
#include "platform/testing/ManualClock.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/StoreProductLookup.h"
#include "platform/ui/StoreProductScreen.h"
#include "platform/ui/StoreProductSheet.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"
#include "promotion/PromotionTestSupport.h"
#include "promotion/ZOVGetMAC.h"
#include "services/ReferenceServicesFixture.h"
#include "services/Scenario.h"
#include "support/AppDriver.h"
#include "support/PictureComparison.h"
#include "support/QtPrinters.h"
#include "support/TestHome.h"

namespace {

using promotion_test::OpenedLinks;
using State = ui::StoreProductScreen::State;

const QString kOwnId = QStringLiteral("1000462511");
const QString kKnownId = QStringLiteral("1000500002");
const QString kUnknownId = QStringLiteral("1000599999");
const QString kOtherKnownId = QStringLiteral("1000500003");
const std::string kLookupPath = "/store/lookup";

services::ServiceData storeWithTwoProducts() {
  services::ServiceData data = services::scenario::empty();
  data.products[kKnownId] = {QStringLiteral("春日相册"), QStringLiteral("Nivora Demo Studio"),
                             QStringLiteral("把春天的照片排成一本相册，一键分享给家人。")};
  data.products[kOtherKnownId] = {QStringLiteral("记账小助手"), QStringLiteral("小账本工作室"),
                                  QStringLiteral("一句话记一笔账，月底自动出报表。")};
  return data;
}

// A window with one plain screen, the kit's sheet installed as the program installs it,
// and the component started with its own id.
class StoreSheetTest : public ::testing::Test, protected AppDriver {
 protected:
  StoreSheetTest() : fixture(storeWithTwoProducts()) {}

  void SetUp() override {
    useHandset();
    // A fixed time, for the status bar of the pictures.
    testing_support::startManualClock(QDateTime(QDate(2026, 5, 1), QTime(1, 41), Qt::UTC));
    window = std::make_unique<ui::Window>();
    root = std::make_unique<ui::ViewController>();
    window->setRootViewController(root.get());
    window->makeKeyAndVisible();
    platform::StoreProductViewController::setFactory([this] {
      auto sheet = std::make_unique<ui::StoreProductSheet>(&ServiceEndpoints::storeLookup);
      made.append(sheet.get());
      return sheet;
    });
    component().startWithAppID(kOwnId, 0);
  }

  void TearDown() override {
    waitForLookups();
    ZOVGetMAC::waitForReports();
    platform::StoreProductViewController::setFactory(nullptr);
    testing_support::stopManualClock();
    root.reset();
    window.reset();
    settle();
  }

  static ZOVGetMAC& component() { return ZOVGetMAC::sendMessage(); }
  static QString storeLink(const QString& id) { return ServiceEndpoints::storeProductPage(id); }
  void tap(const QString& id) { component().pushMessageClick(id, storeLink(id)); }

  // The store page on screen, if a sheet is what the user sees.
  ui::StoreProductScreen* shownPage() const {
    return qobject_cast<ui::StoreProductScreen*>(topViewController(window.get()));
  }
  bool waitForShownPage(State state) {
    return waitUntil([&] { return shownPage() && shownPage()->state() == state; });
  }
  // Store pages presented from the screen, shown or on their way out.
  int countPages() const {
    int pages = 0;
    for (QObject* child : root->children())
      if (auto* navigation = qobject_cast<ui::NavigationController*>(child))
        pages += qobject_cast<ui::StoreProductScreen*>(navigation->topViewController()) ? 1 : 0;
    return pages;
  }

  size_t lookups() { return fixture.services().requests().list(kLookupPath).size(); }
  // Every look-up answered and its result handed to the main thread.
  void waitForLookups() {
    EXPECT_TRUE(waitUntil([&] {
      for (const auto& request : fixture.services().requests().list(kLookupPath))
        if (!request.answered) return false;
      return QThreadPool::globalInstance()->activeThreadCount() == 0;
    }));
    settle();
  }

  void picture(const QString& name) {
    EXPECT_TRUE(matchesReference(ui::Snapshot::render(window.get()),
                                 QStringLiteral(NIVORA_PROMOTION_REFERENCES "/") + name,
                                 QStringLiteral(NIVORA_SCREENSHOT_DIR "/actual"), PictureTolerance{64, 0.005}));
  }

  services::ReferenceServicesFixture fixture;
  OpenedLinks opened;
  std::unique_ptr<ui::Window> window;
  std::unique_ptr<ui::ViewController> root;
  QList<QPointer<ui::StoreProductSheet>> made;
};

TEST_F(StoreSheetTest, ATapShowsTheProductWhoseGetButtonOpensItsStorePage) {
  tap(kKnownId);
  ASSERT_TRUE(waitForShownPage(State::Loaded));
  ui::StoreProductScreen* page = shownPage();
  EXPECT_TRUE(component().isOpen());
  EXPECT_EQ(page->nameLabel()->text(), QStringLiteral("春日相册"));
  EXPECT_EQ(page->sellerLabel()->text(), QStringLiteral("Nivora Demo Studio"));
  EXPECT_EQ(page->descriptionLabel()->text(), QStringLiteral("把春天的照片排成一本相册，一键分享给家人。"));
  EXPECT_EQ(page->iconView()->image().size(), QSize(120, 120)) << "the store's icon, at the handset's pixels";
  EXPECT_EQ(page->getButton()->title(), QStringLiteral("获取"));
  picture(QStringLiteral("store-sheet-loaded.png"));
  EXPECT_EQ(OpenedLinks::all(), QStringList()) << "the sheet shows the product; nothing opens by itself";

  touch::tap(page->getButton());
  EXPECT_EQ(OpenedLinks::all(),
            QStringList{fixture.baseUrl() + QStringLiteral("/store/app/id") + kKnownId + QStringLiteral("?mt=8")});
  EXPECT_EQ(shownPage(), page) << "the sheet stays until it is closed";
}

// A store answer the sheet cannot use, with the look-up's answer to plan.
struct UnusableStore {
  const char* name;
  const char* id;  // "" for the known product
  std::optional<services::Misbehaviour::Mode> mode;
  int status;
  const char* body;
};

void PrintTo(const UnusableStore& c, std::ostream* os) { *os << c.name; }

class UnusableStores : public StoreSheetTest, public ::testing::WithParamInterface<UnusableStore> {};

// The link opens through the system instead, and no sheet stays on screen.
TEST_P(UnusableStores, OpenTheLinkThroughTheSystemAndLeaveNoSheet) {
  const UnusableStore& c = GetParam();
  const QString id = *c.id ? QString::fromLatin1(c.id) : kKnownId;
  if (c.mode) {
    services::Misbehaviour misbehaviour;
    misbehaviour.pathPrefix = kLookupPath;
    misbehaviour.mode = *c.mode;
    misbehaviour.status = c.status;
    misbehaviour.body = c.body;
    fixture.services().misbehaviours().add(misbehaviour);
  }
  tap(id);
  ASSERT_TRUE(waitUntil([] { return !OpenedLinks::all().isEmpty(); }));
  waitForLookups();
  EXPECT_EQ(OpenedLinks::all(), QStringList{storeLink(id)});
  EXPECT_EQ(topViewController(window.get()), root.get());
  EXPECT_EQ(countPages(), 0);
  EXPECT_FALSE(component().isOpen());
  EXPECT_EQ(lookups(), 1u);
}

using Mode = services::Misbehaviour::Mode;
INSTANTIATE_TEST_SUITE_P(
    Cases, UnusableStores,
    ::testing::Values(
        UnusableStore{"UnknownProduct", "1000599999", std::nullopt, 0, ""},
        UnusableStore{"ServerError", "", Mode::Status, 500, ""},
        UnusableStore{"NotFound", "", Mode::Status, 404, "{\"ReturnCode\":10000}"},
        UnusableStore{"DroppedConnection", "", Mode::Drop, 0, ""}, UnusableStore{"EmptyAnswer", "", Mode::Empty, 0, ""},
        UnusableStore{"NotJson", "", Mode::Body, 0, "<html>busy</html>"},
        UnusableStore{"RefusedCode", "", Mode::Body, 0, "{\"ReturnCode\":-10002}"},
        UnusableStore{"NoProduct", "", Mode::Body, 0, "{\"ReturnCode\":10000}"},
        UnusableStore{"ProductWithoutName", "", Mode::Body, 0,
                      "{\"ReturnCode\":10000,\"Product\":{\"name\":\"\",\"link\":\"http://example.com/a\"}}"},
        UnusableStore{"ScriptLink", "", Mode::Body, 0,
                      "{\"ReturnCode\":10000,\"Product\":{\"name\":\"x\",\"link\":\"javascript:alert(1)\"}}"},
        UnusableStore{"EnterpriseLink", "", Mode::Body, 0,
                      "{\"ReturnCode\":10000,\"Product\":{\"name\":\"x\",\"link\":\"itms-services://?action=x\"}}"}),
    [](const ::testing::TestParamInfo<UnusableStore>& info) { return std::string(info.param.name); });

TEST_F(StoreSheetTest, AStoreThatDoesNotAnswerIsGivenUpAfterTheTimeOut) {
  services::Misbehaviour hung;
  hung.pathPrefix = kLookupPath;
  hung.mode = Mode::Delay;
  hung.seconds = ui::StoreProductLookup::kTimeoutSeconds + 2;
  fixture.services().misbehaviours().add(hung);
  tap(kKnownId);
  ASSERT_TRUE(waitForShownPage(State::Loading));
  ASSERT_TRUE(waitUntil([] { return !OpenedLinks::all().isEmpty(); }, ui::StoreProductLookup::kTimeoutSeconds + 5));
  EXPECT_EQ(OpenedLinks::all(), QStringList{storeLink(kKnownId)});
  settle();
  EXPECT_EQ(topViewController(window.get()), root.get());
  EXPECT_FALSE(component().isOpen());
}

TEST_F(StoreSheetTest, ASecondTapWhileTheSheetIsUpShowsNoSecondSheet) {
  tap(kKnownId);
  ASSERT_TRUE(waitForShownPage(State::Loaded));
  ui::StoreProductScreen* first = shownPage();
  tap(kOtherKnownId);
  tap(kUnknownId);
  EXPECT_TRUE(waitUntil([&] { return lookups() == 3; })) << "the later taps' sheets load, as the component asks";
  waitForLookups();
  EXPECT_EQ(shownPage(), first);
  EXPECT_EQ(first->nameLabel()->text(), QStringLiteral("春日相册"));
  EXPECT_EQ(countPages(), 1);
  EXPECT_EQ(OpenedLinks::all(), QStringList()) << "a sheet dropped before its load ended does not act on it";
  EXPECT_TRUE(component().isOpen());
}

TEST_F(StoreSheetTest, TheCloseButtonTakesTheSheetAwayAndClearsIsOpen) {
  tap(kKnownId);
  ASSERT_TRUE(waitForShownPage(State::Loaded));
  auto* navigation = qobject_cast<ui::NavigationController*>(root->presentedViewController());
  ASSERT_NE(navigation, nullptr);
  EXPECT_EQ(navigation->navigationBar()->leftButton()->title(), QStringLiteral("取消"));
  touch::tap(navigation->navigationBar()->leftButton());
  EXPECT_FALSE(component().isOpen());
  settle();
  EXPECT_EQ(topViewController(window.get()), root.get());
  EXPECT_EQ(countPages(), 0);
  ASSERT_EQ(made.size(), 1);
  EXPECT_TRUE(made.front().isNull()) << "the component drops the closed sheet";

  tap(kOtherKnownId);
  ASSERT_TRUE(waitForShownPage(State::Loaded)) << "after closing, a sheet opens again";
  EXPECT_EQ(shownPage()->nameLabel()->text(), QStringLiteral("记账小助手"));
}

// With animations, as the program runs: the sheet is dropped while it still slides away.
TEST_F(StoreSheetTest, OverAPresentedScreenTheSheetComesOnTopAndClosesOnlyItself) {
  const QPointer<ui::ViewController> covering = new ui::ViewController;
  root->presentViewController(covering, false);
  ui::Animation::setEnabled(true);
  tap(kKnownId);
  ASSERT_TRUE(waitForShownPage(State::Loaded));
  auto* navigation = qobject_cast<ui::NavigationController*>(covering->presentedViewController());
  ASSERT_NE(navigation, nullptr) << "presented from the top-most screen";
  QTest::qWait(500);  // the sheet slides in
  touch::tap(navigation->navigationBar()->leftButton());
  EXPECT_FALSE(component().isOpen());
  ASSERT_TRUE(waitUntil([&] { return made.front().isNull() && countPages() == 0; }));
  QTest::qWait(500);
  EXPECT_EQ(root->presentedViewController(), covering.data());
  EXPECT_EQ(topViewController(window.get()), covering.data());
}

TEST_F(StoreSheetTest, ASheetClosedWhileLoadingNeverActsOnItsLoad) {
  services::Misbehaviour slow;
  slow.pathPrefix = kLookupPath;
  slow.mode = Mode::Delay;
  slow.seconds = 0.3;
  fixture.services().misbehaviours().add(slow);
  tap(kUnknownId);
  ASSERT_TRUE(waitForShownPage(State::Loading));
  auto* navigation = qobject_cast<ui::NavigationController*>(root->presentedViewController());
  ASSERT_NE(navigation, nullptr);
  touch::tap(navigation->navigationBar()->leftButton());
  settle();
  ASSERT_TRUE(made.front().isNull());
  waitForLookups();
  EXPECT_EQ(OpenedLinks::all(), QStringList()) << "the failed load of a dropped sheet opens nothing";
  EXPECT_EQ(topViewController(window.get()), root.get());
}

TEST_F(StoreSheetTest, GoingToTheBackgroundClearsIsOpen) {
  tap(kKnownId);
  ASSERT_TRUE(waitForShownPage(State::Loaded));
  ASSERT_TRUE(component().isOpen());
  platform::NotificationCenter::defaultCenter().postNotificationName(kApplicationDidEnterBackgroundNotification);
  EXPECT_FALSE(component().isOpen());
  EXPECT_NE(shownPage(), nullptr) << "the sheet itself stays until the user closes it";
}

TEST_F(StoreSheetTest, TheDelayedVariantPreloadsWithoutPresentingThenShowsTheSheetAfterOneSecond) {
  component().gotoDownLoad(kKnownId, storeLink(kKnownId));
  ASSERT_TRUE(waitUntil([&] { return lookups() == 1; })) << "the pre-load asks the store at once";
  waitForLookups();
  EXPECT_EQ(topViewController(window.get()), root.get());
  EXPECT_EQ(countPages(), 0);
  EXPECT_FALSE(component().isOpen());
  EXPECT_EQ(OpenedLinks::all(), QStringList());

  testing_support::manualClock().advance(1.0);
  ASSERT_TRUE(waitForShownPage(State::Loaded));
  EXPECT_TRUE(component().isOpen());
  EXPECT_EQ(lookups(), 2u);
}

// Before any screen is up (or after the last went) a store link still leads somewhere,
// and the component is not left believing a sheet is on screen.
TEST_F(StoreSheetTest, WithNoScreenToShowItOverTheStorePageOpensAndLaterLinksStillGetASheet) {
  window->setRootViewController(nullptr);
  tap(kKnownId);
  settle();
  EXPECT_FALSE(component().isOpen());
  EXPECT_EQ(OpenedLinks::all(), QStringList{storeLink(kKnownId)});

  window->setRootViewController(root.get());
  tap(kOtherKnownId);
  ASSERT_TRUE(waitForShownPage(State::Loaded)) << "a later link shows its sheet";
  EXPECT_EQ(shownPage()->nameLabel()->text(), QStringLiteral("记账小助手"));
  EXPECT_TRUE(component().isOpen());
}

// The platform API is silent (every hit report hangs); the five retries of a start are
// under way when the user taps a store link, and the store sheet still loads its product.
TEST_F(StoreSheetTest, ASheetLoadsItsProductWhileFiveRetriesHangOnASilentApiHost) {
  QThreadPool::globalInstance()->setMaxThreadCount(2);  // as on a two-core machine
  platform::UserDefaults::standardUserDefaults().setObject(
      QStringList{"1000500101", "1000500102", "1000500103", "1000500104", "1000500105"}, kUnpassListKey);
  services::Misbehaviour silent;
  silent.pathPrefix = "/DynamicCDN/HitAndDownLoad/";
  silent.mode = Mode::Delay;
  silent.seconds = 600;
  silent.count = 1000;
  fixture.services().misbehaviours().add(silent);
  component().startWithAppID(kOwnId, 0);
  ASSERT_TRUE(waitUntil([&] { return !fixture.services().requests().list(silent.pathPrefix).empty(); }));
  tap(kKnownId);
  ASSERT_TRUE(waitForShownPage(State::Loaded));
  EXPECT_EQ(shownPage()->nameLabel()->text(), QStringLiteral("春日相册"));
  for (const auto& hit : fixture.services().requests().list(silent.pathPrefix))
    EXPECT_FALSE(hit.answered) << "the look-up ended while the reports still hang";
  fixture.services().stop();  // the hung reports end now
}

// The sheet on its own, as any caller of the platform's interface uses it.
class SheetDelegate : public platform::StoreProductViewControllerDelegate {
 public:
  void productViewControllerDidFinish(platform::StoreProductViewController*) override { ++finished; }
  int finished = 0;
};

TEST_F(StoreSheetTest, AFailedLoadEndsOnceOnTheMainThreadSaysSoAndAsksToBeClosed) {
  ui::StoreProductSheet sheet(&ServiceEndpoints::storeLookup);
  SheetDelegate delegate;
  sheet.setDelegate(&delegate);
  QList<bool> ends;
  bool onMainThread = true;
  sheet.loadProductWithParameters(kUnknownId, [&](bool loaded) {
    ends << loaded;
    onMainThread = onMainThread && platform::Dispatch::isMainThread();
  });
  sheet.present(false);
  ASSERT_TRUE(waitUntil([&] { return !ends.isEmpty(); }));
  waitForLookups();
  EXPECT_EQ(ends, QList<bool>{false});
  EXPECT_TRUE(onMainThread);
  EXPECT_EQ(delegate.finished, 1) << "an empty sheet does not wait for the user";
  ASSERT_EQ(shownPage(), sheet.screen()) << "this delegate leaves it on screen";
  EXPECT_EQ(sheet.screen()->state(), State::Failed);
  EXPECT_EQ(sheet.screen()->messageLabel()->text(), QStringLiteral("无法载入此应用"));
  picture(QStringLiteral("store-sheet-failed.png"));
}

TEST_F(StoreSheetTest, ASheetDestroyedWhileLoadingEndsNothing) {
  int ends = 0;
  {
    ui::StoreProductSheet sheet(&ServiceEndpoints::storeLookup);
    sheet.loadProductWithParameters(kKnownId, [&](bool) { ++ends; });
    sheet.present(false);
    ASSERT_NE(shownPage(), nullptr);
  }
  settle();
  EXPECT_EQ(topViewController(window.get()), root.get()) << "the page goes with its sheet";
  waitForLookups();
  EXPECT_EQ(lookups(), 1u);
  EXPECT_EQ(ends, 0);
}

}  // namespace
