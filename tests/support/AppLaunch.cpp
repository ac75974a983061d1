#include "support/AppLaunch.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QThreadPool>

#include "app/AppDelegate.h"
#include "kits/FeedbackKit.h"
#include "platform/application/Application.h"
#include "platform/ui/Window.h"
#include "services/ReferenceServices.h"
#include "settings/AppCheckSwitch.h"
#include "support/AppDriver.h"

namespace app_launch {

std::unique_ptr<AppDelegate> launch() {
  auto app = std::make_unique<AppDelegate>();
  Application::sharedApplication().launch(app.get());
  if (!QTest::qWaitForWindowExposed(app->window())) {
    ADD_FAILURE() << "the application's window never showed";
    return nullptr;
  }
  AppDriver::settle();
  // A launch ad covers the window, which takes no touches until the ad's fetch has ended.
  if (!AppDriver::waitUntil([&app] { return app->window()->isUserInteractionEnabled(); })) {
    ADD_FAILURE() << "the window never took touches";
  }
  return app;
}

void waitForBackgroundWork(services::ReferenceServices& services) {
  kits::FeedbackKit::sharedInstance().waitUntilIdle();
  AppCheckSwitch::waitForRefresh();
  EXPECT_TRUE(AppDriver::waitUntil([&services] {
    for (const services::RecordedRequest& request : services.requests().list()) {
      if (!request.answered) return false;
    }
    return true;
  })) << "a request to the services was never answered";
  // An answered request is still read on the client's side, which hands the result to the
  // main thread; nothing marks that end, so the loop runs a moment longer.
  QTest::qWait(100);
  EXPECT_TRUE(AppDriver::waitUntil([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; }))
      << "background work never ended";
}

}  // namespace app_launch
