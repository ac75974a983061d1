// Registration answers and failures as the user meets them: what he sees, what is stored.
#include "account/screens/LogInViewController.h"
#include "account/screens/ShowImageViewController.h"
#include "app/e2e/AppTest.h"
#include "platform/env/HandsetEnvironment.h"
#include "platform/env/Http.h"
#include "platform/settings/UserDefaults.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/View.h"
#include "support/TestHome.h"
#include "toolClass/CustomUITextField.h"

namespace {

platform::UserDefaults& defaults() { return platform::UserDefaults::standardUserDefaults(); }

struct FailureCase {
  const char* name;
  std::function<void(services::ReferenceServices&)> arrange;
  const char* message;

  friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

services::Misbehaviour answer(services::Misbehaviour::Mode mode, std::string body = {}) {
  services::Misbehaviour misbehaviour;
  misbehaviour.pathPrefix = "/missedcalls/RegisterPhoneNum";
  misbehaviour.mode = mode;
  misbehaviour.body = std::move(body);
  return misbehaviour;
}

const FailureCase kFailures[] = {
    {"Offline", [](services::ReferenceServices&) { testing_support::handset().setOffline(true); }, "请检查网络"},
    {"RefusedNumber",
     [](services::ReferenceServices& s) {
       s.misbehaviours().add(answer(services::Misbehaviour::Mode::Body, "-10001"));
     },
     "登录失败"},
    {"BodyNotJson",
     [](services::ReferenceServices& s) {
       s.misbehaviours().add(answer(services::Misbehaviour::Mode::Body, "<html>"));
     },
     "登录失败"},
    {"TextThatIsNoNumeral",
     [](services::ReferenceServices& s) {
       s.misbehaviours().add(answer(services::Misbehaviour::Mode::Body, "\"ok\""));
     },
     "登录失败"},
    {"EmptyBody",
     [](services::ReferenceServices& s) { s.misbehaviours().add(answer(services::Misbehaviour::Mode::Empty)); },
     "登录失败"},
    {"ServerError",
     [](services::ReferenceServices& s) { s.misbehaviours().add(answer(services::Misbehaviour::Mode::Status)); },
     "登录失败"},
    {"ConnectionDropped",
     [](services::ReferenceServices& s) { s.misbehaviours().add(answer(services::Misbehaviour::Mode::Drop)); },
     "登录失败"},
    {"ConnectionRefused", [](services::ReferenceServices& s) { s.stop(); }, "登录失败"},
};

class RegistrationFailureTest : public AppTest, public ::testing::WithParamInterface<FailureCase> {
 protected:
  void TearDown() override {
    testing_support::handset().setOffline(false);
    AppTest::TearDown();
  }
};

TEST_P(RegistrationFailureTest, ShowsTheMessageStoresNothingAndStaysForAnotherTry) {
  launch();
  GetParam().arrange(services.services());
  registerTyped(QString::fromLatin1(kNumber));
  settle();

  LogInViewController* screen = registrationScreen();
  ASSERT_NE(screen, nullptr);
  // The waiting overlay is gone; only the message covers the screen.
  const QList<ui::ProgressHUD*> overlays = screen->view()->findChildren<ui::ProgressHUD*>();
  ASSERT_EQ(overlays.size(), 1);
  EXPECT_EQ(overlays.front(), screen->HUD());
  EXPECT_EQ(screen->HUD()->mode(), ui::ProgressHUD::Mode::Text);
  EXPECT_EQ(screen->HUD()->labelText(), QString::fromUtf8(GetParam().message));
  EXPECT_EQ(defaults().stringForKey(QStringLiteral("loginphonenumber")), QString());
  EXPECT_TRUE(defaults().boolForKey(QStringLiteral("firstLogin")));
}

INSTANTIATE_TEST_SUITE_P(Answers, RegistrationFailureTest, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

struct SuccessCase {
  const char* name;
  const char* body;

  friend void PrintTo(const SuccessCase& c, std::ostream* os) { *os << c.name; }
};

const SuccessCase kSuccesses[] = {
    {"Registered", "10000"}, {"AlreadyRegistered", "-10000"}, {"NumeralText", "\"10000\""}};

class RegistrationSuccessTest : public AppTest, public ::testing::WithParamInterface<SuccessCase> {};

TEST_P(RegistrationSuccessTest, StoresTheNormalisedNumberAndOpensTheGuide) {
  launch();
  services.services().misbehaviours().add(answer(services::Misbehaviour::Mode::Body, GetParam().body));
  registerTyped(QStringLiteral("0086 139 1234 5678"));
  settle();
  EXPECT_EQ(defaults().stringForKey(QStringLiteral("loginphonenumber")), QString::fromLatin1(kNumber));
  EXPECT_NE(qobject_cast<ShowImageViewController*>(topViewController()), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Answers, RegistrationSuccessTest, ::testing::ValuesIn(kSuccesses),
                         [](const auto& info) { return std::string(info.param.name); });

using RegistrationTest = AppTest;

TEST_F(RegistrationTest, WithoutADeviceTokenTheRequestCarriesAnEmptyOne) {
  launch();
  defaults().removeObjectForKey(QStringLiteral("deviceToken"));
  registerTyped(QString::fromLatin1(kNumber));
  ASSERT_EQ(registrationRequests(), 1u);
  const std::string query = services.services().requests().list("/missedcalls/RegisterPhoneNum").front().query;
  EXPECT_NE(query.find("&deviceToken=&PhoneNum="), std::string::npos) << query;
}

TEST_F(RegistrationTest, TheFieldIsEmptiedAndFocusedWhenTheScreenAppears) {
  launch();
  LogInViewController* screen = registrationScreen();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->LogInPhoneNumber()->isFirstResponder());
  EXPECT_EQ(screen->LogInPhoneNumber()->text(), QString());
}

}  // namespace
