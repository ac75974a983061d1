#include "lunchad/LaunchAdTest.h"

#include <QThreadPool>

#include "config/ServiceEndpoints.h"
#include "platform/env/Dispatch.h"
#include "platform/env/HandsetEnvironment.h"
#include "platform/env/Registry.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/ui/Window.h"
#include "support/TestHome.h"
#include "tracking/MeasurementProtocolHit.h"
#include "tracking/MeasurementProtocolSender.h"

namespace launchad_test {

namespace names = platform::component_names;

platform::HttpResponse MainThreadRequestHook::transfer(const platform::HttpRequest& request) {
  if (beforeRequest && platform::Dispatch::isMainThread()) beforeRequest(request);
  return ForwardingEnvironment::transfer(request);
}

LaunchAdTest::LaunchAdTest() = default;
LaunchAdTest::~LaunchAdTest() = default;

void LaunchAdTest::SetUp() {
  useHandset();
  testing_support::startManualClock();
  requestHook = std::make_unique<MainThreadRequestHook>(platform::Environment::current());
  platform::Environment::install(requestHook.get());
  promotion->self = promotion;
  trackerKit->tracker->journal = &journal;
  usageAnalytics->journal = &journal;
  promotion->journal = &journal;
  platform::Registry& registry = platform::Registry::shared();
  registry.registerInstance<platform::TrackerKitComponent>(names::kAnalyticsTracker, trackerKit);
  registry.registerInstance<platform::UsageAnalyticsComponent>(names::kUsageAnalytics, usageAnalytics);
  registry.registerInstance<platform::PromotionComponent>(names::kZOVGetMAC, promotion);
  platform::NotificationCenter::defaultCenter().addObserver(this, kLunchADFinishedNotification,
                                                            [this](const platform::Notification&) {
                                                              ++finished;
                                                              journal << QStringLiteral("finished");
                                                            });
}

void LaunchAdTest::TearDown() {
  QThreadPool::globalInstance()->waitForDone();
  tracking::MeasurementProtocolSender::waitForHits();
  platform::NotificationCenter::defaultCenter().removeObserver(this);
  downloader.reset();
  platform::Environment::install(&requestHook->target());
  // The services' threads read the clock; they end before it goes.
  services.services().stop();
  testing_support::stopManualClock();
  window.reset();
  settle();
  for (const QString& name : {names::kAnalyticsTracker, names::kUsageAnalytics, names::kZOVGetMAC})
    platform::Registry::shared().unregister(name);
}

void LaunchAdTest::serveAds(const nlohmann::json& ads) {
  services.services().state().change([&](services::ServiceData& data) { data.launchAds = ads; });
}

void LaunchAdTest::misbehave(const nlohmann::json& plan) {
  QString error;
  const auto misbehaviour = services::Misbehaviour::fromJson(plan, &error);
  ASSERT_TRUE(misbehaviour) << error.toStdString();
  services.services().misbehaviours().add(*misbehaviour);
}

void LaunchAdTest::start() {
  if (!window) {
    testing_support::handset().setMainScreenSize(screen);
    window = std::make_unique<ui::Window>();
    window->makeKeyAndVisible();
  }
  downloader = AdFirstLunchDownloader::create();
  downloader->getLunchAdFromAppID(ServiceEndpoints::storeAppId(), QStringLiteral("Default.png"),
                                  QStringLiteral("Default-568h.png"));
  // The cover takes the window's touches until the fetch, which follows its first frame, has ended.
  EXPECT_FALSE(window->isUserInteractionEnabled());
  EXPECT_TRUE(waitUntil([this] { return window->isUserInteractionEnabled(); })) << "the ad was never fetched";
}

QStringList LaunchAdTest::hits() {
  QThreadPool::globalInstance()->waitForDone();
  tracking::MeasurementProtocolSender::waitForHits();
  const tracking::HitSource source = tracking::HitSource::launchAdLibrary();
  QStringList found;
  for (const services::RecordedRequest& request : services.services().requests().list("/collect")) {
    const nlohmann::json& p = request.parameters;
    EXPECT_EQ(p.value("tid", ""), source.trackingId.toStdString());
    EXPECT_EQ(p.value("an", ""), source.applicationName.toStdString());
    EXPECT_EQ(p.value("av", ""), source.applicationVersion.toStdString());
    QString hit = QString::fromStdString(p.value("t", ""));
    for (const char* field : {"cd", "ec", "ea", "el", "ev"}) {
      if (p.contains(field)) hit += QLatin1Char('|') + QString::fromStdString(p[field].get<std::string>());
    }
    found << hit;
  }
  found.sort();
  return found;
}

size_t LaunchAdTest::requestsTo(const std::string& pathPrefix) {
  return services.services().requests().list(pathPrefix).size();
}

ui::Button* LaunchAdTest::adView() const {
  return window ? qobject_cast<ui::Button*>(window->viewWithTag(kLaunchAdViewTag)) : nullptr;
}

}  // namespace launchad_test
