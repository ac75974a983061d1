#include "BannerFixture.h"

#include <QCoreApplication>
#include <QTest>

#include "platform/env/HandsetEnvironment.h"
#include "platform/env/Registry.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Image.h"
#include "platform/ui/Window.h"
#include "support/TestHome.h"

namespace {

class TrackerKit : public platform::TrackerKitComponent {
 public:
  explicit TrackerKit(std::shared_ptr<platform::LookedUpObject> tracker) : tracker_(std::move(tracker)) {}
  std::shared_ptr<platform::LookedUpObject> defaultTracker() const override { return tracker_; }

 private:
  std::shared_ptr<platform::LookedUpObject> tracker_;
};

}  // namespace

void BannerFixture::SetUp() {
  ui::Animation::setEnabled(false);
  testing_support::handset().setMainScreenSize(screenSize_);
  testing_support::handset().setSystemVersion(QStringLiteral("8.0"));
  testing_support::startManualClock();
  // A tap sends the push library's hit; with no services here it must not reach the network
  // (a transfer still running at exit is a leak to the sanitizer).
  testing_support::handset().setOffline(true);
  tracker = std::make_shared<RecordingEventTracker>();
  platform::Registry::shared().registerInstance<platform::TrackerKitComponent>(
      platform::component_names::kAnalyticsTracker, std::make_shared<TrackerKit>(tracker));
  screen = new ui::Window;
  screen->makeKeyAndVisible();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(screen));
}

void BannerFixture::TearDown() {
  delete screen;
  settle();
  testing_support::stopManualClock();
}

void BannerFixture::settle() {
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

ZZAppPushMessage BannerFixture::message(const QString& title, const QString& text) {
  ZZAppPushMessage m;
  m.appID = QStringLiteral("1000500001");
  m.msgID = QStringLiteral("77");
  m.title = title;
  m.msg = text;
  m.msgUrl = QStringLiteral("https://apps.example.com/app/id1000500001");
  m.jailBreak = 2;
  return m;
}

QImage BannerFixture::icon() { return ui::Image::named(QStringLiteral("Icon-60.png")); }
