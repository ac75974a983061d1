#include "platform/ui/KitTest.h"

#include <QCoreApplication>
#include <QTest>

#include "platform/env/Device.h"
#include "platform/env/HandsetEnvironment.h"
#include "platform/ui/Animation.h"
#include "support/TestHome.h"

void KitTest::SetUp() {
  ui::Animation::setEnabled(false);
  testing_support::handset().setMainScreenSize(QSize(320, 568));
  testing_support::handset().setSystemVersion(QStringLiteral("8.0"));
  window = new ui::Window;
  window->makeKeyAndVisible();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
}

void KitTest::TearDown() {
  delete window;
  settle();
}

void KitTest::settle() {
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
