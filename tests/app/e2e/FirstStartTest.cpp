// A first start end to end: registration, the set-up guide with the access request, the
// main tabs with the downloaded calls; then log-out and a registration that goes straight
// to the tabs.
#include <QLineEdit>
#include <QTest>

#include "BuildSettings.h"
#include "account/screens/LogInViewController.h"
#include "account/screens/ShowImageViewController.h"
#include "app/e2e/AppTest.h"
#include "app/e2e/Screens.h"
#include "platform/contacts/AddressBook.h"
#include "platform/settings/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"
#include "promotion/MyLib_Secret.h"
#include "toolClass/CustomUITextField.h"

namespace {

using FirstStartTest = AppTest;

platform::UserDefaults& defaults() { return platform::UserDefaults::standardUserDefaults(); }

std::optional<platform::AddressBookPerson> serviceContact() {
  for (const auto& person : platform::AddressBook::create()->allPeople()) {
    if (person->compositeName() == QLatin1String("Nivora")) return *person;
  }
  return std::nullopt;
}

TEST_F(FirstStartTest, RegistersGuidesThroughAccessAndShowsTheCalls) {
  launch();
  ASSERT_NE(registrationScreen(), nullptr);
  EXPECT_EQ(app->window()->rootViewController(), app->logInViewNav());

  registerTyped(QStringLiteral("139 1234"));
  ASSERT_NE(registrationScreen()->HUD(), nullptr);
  EXPECT_EQ(registrationScreen()->HUD()->labelText(), QStringLiteral("手机号码有误"));
  EXPECT_EQ(registrationRequests(), 0u);
  waitForMessageToHide();
  EXPECT_EQ(registrationScreen()->HUD(), nullptr);

  // The device token arrived after launch; the registration carries it.
  ASSERT_TRUE(waitUntil([] { return !defaults().stringForKey(QStringLiteral("deviceToken")).isEmpty(); }));
  const QString deviceToken = defaults().stringForKey(QStringLiteral("deviceToken"));
  registerTyped(QStringLiteral("+86 139-1234-5678"));
  ASSERT_EQ(registrationRequests(), 1u);
  const services::RecordedRequest request =
      services.services().requests().list("/missedcalls/RegisterPhoneNum").front();
  EXPECT_NE(request.query.find("PhoneNum=" + MyLib_Secret::EncodingString(QString::fromLatin1(kNumber)).toStdString()),
            std::string::npos);
  const std::vector<services::Registration> registrations =
      services.services().state().read([](const services::ServiceData& data) { return data.registrations; });
  ASSERT_EQ(registrations.size(), 1u);
  EXPECT_EQ(registrations.front().number, QString::fromLatin1(kNumber));
  EXPECT_EQ(registrations.front().deviceToken, deviceToken);
  EXPECT_EQ(defaults().stringForKey(QStringLiteral("loginphonenumber")), QString::fromLatin1(kNumber));
  EXPECT_FALSE(defaults().boolForKey(QStringLiteral("firstLogin")));

  auto* guide = qobject_cast<ShowImageViewController*>(topViewController());
  ASSERT_NE(guide, nullptr);
  EXPECT_EQ(guide->superViewName(), QStringLiteral("logIn"));
  touch::tap(guide->nextButton());
  EXPECT_EQ(accessPrompts, 1);
  ASSERT_TRUE(waitUntil([guide] { return guide->nextButton()->tag() == ShowImageViewController::kSecondStepTag; }));
  EXPECT_EQ(guide->nextButton()->title(), QStringLiteral("我已设置完成"));
  EXPECT_EQ(screens::imageOf(guide, ShowImageViewController::kSecondPageTag), screens::image("bg_ydy_1.png"));

  ASSERT_TRUE(waitUntil([] { return serviceContact().has_value(); }));
  const platform::AddressBookPerson contact = *serviceContact();
  ASSERT_EQ(contact.phones.size(), 2u);
  EXPECT_EQ(contact.phones[0].label, QStringLiteral("激活提醒功能"));
  EXPECT_EQ(contact.phones[0].value,
            QStringLiteral("**62*") + QString::fromLatin1(build_settings::ForwardingNumber) + u'#');
  EXPECT_EQ(contact.phones[1].label, QStringLiteral("关闭提醒功能"));
  EXPECT_EQ(contact.phones[1].value, QStringLiteral("##62#"));

  touch::tap(guide->nextButton());
  settle();
  EXPECT_EQ(app->window()->rootViewController(), app->tabBarController());
  EXPECT_EQ(app->tabBarController()->selectedIndex(), 0);
  ASSERT_TRUE(waitUntil([this] { return screens::rowCount(topViewController()) == 3; }));
  EXPECT_TRUE(screens::rowTexts(topViewController(), 0).contains(QString::fromUtf8(kContactName)));
}

TEST_F(FirstStartTest, AfterLogOutARegistrationGoesStraightToTheTabs) {
  defaults().setObject(QString::fromLatin1(kNumber), QStringLiteral("loginphonenumber"));
  defaults().setBool(false, QStringLiteral("firstLogin"));
  launch();
  ASSERT_EQ(app->window()->rootViewController(), app->tabBarController());
  ui::TabBarController* tabs = app->tabBarController();
  touch::tap(tabs->tabBar(), tabs->tabBar()->itemRect(1).center());
  ASSERT_EQ(tabs->selectedIndex(), 1);

  ASSERT_TRUE(screens::tapRowTitled(topViewController(), QStringLiteral("退出登录")));
  settle();
  EXPECT_EQ(defaults().stringForKey(QStringLiteral("loginphonenumber")), QString());
  ASSERT_NE(registrationScreen(), nullptr);
  EXPECT_EQ(registrationScreen()->LogInPhoneNumber()->text(), QString());

  registerTyped(QString::fromLatin1(kNumber));
  settle();
  EXPECT_EQ(registrationRequests(), 1u);
  EXPECT_EQ(app->window()->rootViewController(), tabs);
  EXPECT_EQ(tabs->selectedIndex(), 0);
}

}  // namespace
