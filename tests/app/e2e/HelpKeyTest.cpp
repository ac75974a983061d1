// The desktop's help key opens the about screen from wherever the tabs are.
#include <QTest>

#include "app/e2e/AppTest.h"
#include "platform/settings/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "settings/screens/RespectViewController.h"

namespace {

class HelpKeyTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    platform::UserDefaults::standardUserDefaults().setObject(QString::fromLatin1(kNumber),
                                                             QStringLiteral("loginphonenumber"));
    launch();
    ASSERT_EQ(app->window()->rootViewController(), app->tabBarController());
  }
  void pressF1() { QTest::keyClick(app->window(), Qt::Key_F1); }
  ui::NavigationController* aboutStack() const {
    return qobject_cast<ui::NavigationController*>(app->tabBarController()->viewControllers().value(2));
  }
};

TEST_F(HelpKeyTest, F1OnTheRecordsTabOpensTheAboutScreen) {
  pressF1();
  settle();
  EXPECT_EQ(app->tabBarController()->selectedIndex(), 2);
  EXPECT_NE(qobject_cast<RespectViewController*>(topViewController()), nullptr);
}

TEST_F(HelpKeyTest, F1BelowTheAboutScreenGoesBackUpToIt) {
  app->tabBarController()->setSelectedIndex(2);
  aboutStack()->pushViewController(new ui::ViewController, false);
  app->tabBarController()->setSelectedIndex(1);
  pressF1();
  settle();
  EXPECT_EQ(app->tabBarController()->selectedIndex(), 2);
  EXPECT_EQ(aboutStack()->viewControllers().size(), 1);
}

}  // namespace
