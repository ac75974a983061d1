// The set-up guide opened from the settings tab, and the registration screen's layout on
// each handset.
#include "account/screens/LogInViewController.h"
#include "account/screens/ShowImageViewController.h"
#include "app/e2e/AppTest.h"
#include "app/e2e/Screens.h"
#include "platform/contacts/AddressBookDatabase.h"
#include "platform/env/Device.h"
#include "platform/env/HandsetEnvironment.h"
#include "platform/settings/UserDefaults.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Touch.h"
#include "support/TestHome.h"
#include "toolClass/CustomUITextField.h"

namespace {

using platform::AddressBookAuthorizationStatus;

class GuideFromSettingsTest : public AppTest {
 protected:
  // A registered installation on the settings tab, the guide opened from its row.
  ShowImageViewController* openGuide() {
    platform::UserDefaults::standardUserDefaults().setObject(QString::fromLatin1(kNumber),
                                                             QStringLiteral("loginphonenumber"));
    launch();
    ui::TabBar* bar = app->tabBarController()->tabBar();
    touch::tap(bar, bar->itemRect(1).center());
    if (!screens::tapRowTitled(topViewController(), QStringLiteral("开启和关闭教程"))) return nullptr;
    settle();
    return qobject_cast<ShowImageViewController*>(topViewController());
  }
};

struct StatusCase {
  const char* name;
  AddressBookAuthorizationStatus status;
  const char* secondPage;

  friend void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }
};

const StatusCase kStatuses[] = {
    {"Granted", AddressBookAuthorizationStatus::Authorized, "bg_ydy_1.png"},
    {"Refused", AddressBookAuthorizationStatus::Denied, "bg_ydy_3.png"},
    {"NeverAsked", AddressBookAuthorizationStatus::NotDetermined, "bg_ydy_3.png"},
};

class GuideAccessStatusTest : public GuideFromSettingsTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(GuideAccessStatusTest, SecondPageFollowsTheStatusAndTheEndReturnsToSettings) {
  // A registered launch asks for access itself; the status is then set as the handset's
  // privacy settings would leave it.
  ShowImageViewController* guide = openGuide();
  ASSERT_NE(guide, nullptr);
  const int promptsBefore = accessPrompts;
  platform::AddressBookDatabase::shared().setAuthorizationStatus(GetParam().status);
  ui::NavigationController* settings = guide->navigationController();
  EXPECT_EQ(guide->superViewName(), QStringLiteral("setting"));
  EXPECT_EQ(screens::imageOf(guide, ShowImageViewController::kFirstPageTag), screens::image("bg_ydy_2.png"));

  touch::tap(guide->nextButton());
  EXPECT_EQ(screens::imageOf(guide, ShowImageViewController::kSecondPageTag), screens::image(GetParam().secondPage));
  EXPECT_EQ(guide->view()->viewWithTag(ShowImageViewController::kSecondPageTag)->frame().x(), 0);
  EXPECT_EQ(accessPrompts, promptsBefore);

  touch::tap(guide->nextButton());
  EXPECT_EQ(settings->viewControllers().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Statuses, GuideAccessStatusTest, ::testing::ValuesIn(kStatuses),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GuideFromSettingsTest, ATapDuringTheSlideHasNoEffect) {
  ShowImageViewController* guide = openGuide();
  ASSERT_NE(guide, nullptr);
  ui::Animation::setEnabled(true);
  touch::tap(guide->nextButton());
  EXPECT_FALSE(guide->nextButton()->isEnabled());
  touch::tap(guide->nextButton());
  EXPECT_EQ(topViewController(), guide);
  ASSERT_TRUE(waitUntil([guide] { return guide->nextButton()->isEnabled(); }));
  EXPECT_EQ(guide->view()->viewWithTag(ShowImageViewController::kFirstPageTag)->frame().x(), -320);
}

struct LayoutCase {
  const char* name;
  int screenHeight;
  const char* systemVersion;
  const char* background;
  double fieldTop;
  double buttonTop;

  friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }
};

const LayoutCase kLayouts[] = {
    {"TallSeven", 568, "7.0", "bg_zc.png", 207, 280},
    {"TallSix", 568, "6.1", "bg_zc.png", 200, 260},
    {"ShortSeven", 480, "8.0", "bg_zc_960.png", 157, 225},
    {"ShortSix", 480, "6.0", "bg_zc_960.png", 152, 225},
};

class RegistrationLayoutTest : public AppTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RegistrationLayoutTest, PlacesFieldAndButtonForTheHandset) {
  testing_support::handset().setMainScreenSize(QSize(320, GetParam().screenHeight));
  testing_support::handset().setSystemVersion(QString::fromLatin1(GetParam().systemVersion));
  launch();
  LogInViewController* screen = registrationScreen();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screens::imageOf(screen, LogInViewController::kBackgroundTag), screens::image(GetParam().background));
  EXPECT_EQ(screen->LogInPhoneNumber()->frame().top(), GetParam().fieldTop);
  EXPECT_EQ(screen->loginButton()->frame().top(), GetParam().buttonTop);
  EXPECT_EQ(screen->view()->viewWithTag(LogInViewController::kBackgroundTag)->frame().height(),
            screen->view()->frame().height());
}

INSTANTIATE_TEST_SUITE_P(Handsets, RegistrationLayoutTest, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
