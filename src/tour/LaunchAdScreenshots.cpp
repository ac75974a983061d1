#include "LaunchAdScreenshots.h"

#include <QSize>

#include "ScreenshotTour.h"
#include "app/AppDelegate.h"
#include "lunchad/AdFirstLunchDownloader.h"
#include "platform/env/Dispatch.h"
#include "platform/env/HandsetEnvironment.h"
#include "platform/env/Http.h"
#include "platform/settings/UserDefaults.h"
#include "platform/ui/Window.h"
#include "settings/AppCheckSwitch.h"

namespace LaunchAdScreenshots {
namespace {

// The cover exists only while the ad request blocks the main thread, so it is pictured
// from inside that request.
class CoverCapture : public platform::ForwardingEnvironment {
 public:
  using ForwardingEnvironment::ForwardingEnvironment;
  platform::HttpResponse transfer(const platform::HttpRequest& request) override {
    if (tour && platform::Dispatch::isMainThread() && request.url.contains(QLatin1String("/ad/start/"))) {
      captured = tour->capture();
      tour = nullptr;
    }
    return ForwardingEnvironment::transfer(request);
  }

  ScreenshotTour* tour = nullptr;  // main thread only
  bool captured = false;
};

platform::HandsetEnvironment* handset() {
  for (platform::Environment* link = &platform::Environment::current(); link;) {
    if (auto* found = dynamic_cast<platform::HandsetEnvironment*>(link)) return found;
    auto* forwarding = dynamic_cast<platform::ForwardingEnvironment*>(link);
    link = forwarding ? &forwarding->target() : nullptr;
  }
  return nullptr;
}

// The handset's own screen, while the small one is pictured.
QSize& ownScreen() {
  static QSize size;
  return size;
}

bool relaunchCovered(ScreenshotTour& tour) {
  // The switch's answer is kept per version; without it the start asks the services, whose
  // demo switch is open.
  platform::UserDefaults::standardUserDefaults().removeObjectForKey(AppCheckSwitch::switchKey());
  // Static: a request thread may still reach it after it has been taken out again.
  static CoverCapture capture(platform::Environment::current());
  platform::Environment& before = platform::Environment::current();
  capture.tour = &tour;
  capture.captured = false;
  platform::Environment::install(&capture);
  tour.relaunch();
  // The fetch follows the cover's first frame, on a later turn of the event loop; the window
  // takes touches again once it has ended.
  const bool fetched = tour.app()->isOpen() && tour.app()->lunchAD() &&
                       tour.waitUntil([&tour] { return tour.app()->window()->isUserInteractionEnabled(); });
  platform::Environment::install(&before);
  capture.tour = nullptr;
  if (!tour.app()->isOpen() || !tour.app()->lunchAD()) {
    return tour.fail(QStringLiteral("no launch ad in this start (switch closed or no registered number)"));
  }
  if (!fetched) return tour.fail(QStringLiteral("the launch ad's fetch never ended"));
  if (!capture.captured) return tour.fail(QStringLiteral("the launch ad never asked the ad service"));
  return true;
}

bool adShown(ScreenshotTour& tour) {
  auto* ad = qobject_cast<ui::Button*>(tour.app()->window()->viewWithTag(kLaunchAdViewTag));
  if (!ad || !ad->isUserInteractionEnabled()) {
    return tour.fail(QStringLiteral("no clickable launch ad is shown (the demo scenario has one)"));
  }
  return true;
}

}  // namespace

bool reachCover(ScreenshotTour& tour) { return relaunchCovered(tour); }

bool reachShownAd(ScreenshotTour& tour) { return adShown(tour); }

bool reachCoverOnSmallScreen(ScreenshotTour& tour) {
  platform::HandsetEnvironment* device = handset();
  if (!device) return tour.fail(QStringLiteral("no handset to change the screen of"));
  ownScreen() = device->mainScreenSize();
  device->setMainScreenSize(QSize(320, 480));
  return relaunchCovered(tour);
}

bool reachShownAdOnSmallScreen(ScreenshotTour& tour) { return adShown(tour); }

void leaveShownAdOnSmallScreen(ScreenshotTour&) {
  if (platform::HandsetEnvironment* device = handset()) device->setMainScreenSize(ownScreen());
}

}  // namespace LaunchAdScreenshots
