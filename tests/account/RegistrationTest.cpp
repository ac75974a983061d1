// The registration exchange without a screen: against the reference services over real HTTP.
#include "account/Registration.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "account/AccountKeys.h"
#include "platform/env/HandsetEnvironment.h"
#include "platform/settings/UserDefaults.h"
#include "services/Misbehaviours.h"
#include "services/ReferenceServicesFixture.h"
#include "support/TestHome.h"

namespace {

const QString kNumber = QStringLiteral("13912345678");

std::vector<services::Registration> registrations(services::ReferenceServices& services) {
  return services.state().read([](const services::ServiceData& data) { return data.registrations; });
}

services::Misbehaviour answered(services::Misbehaviour::Mode mode, std::string body = {}) {
  services::Misbehaviour misbehaviour;
  misbehaviour.pathPrefix = "/missedcalls/RegisterPhoneNum";
  misbehaviour.mode = mode;
  misbehaviour.body = std::move(body);
  return misbehaviour;
}

TEST(RegistrationTest, SendsTheNumberAndTheDeviceTokenAndIsRegistered) {
  services::ReferenceServicesFixture fixture;
  platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
  AccountKeys::deviceToken.setValue(QStringLiteral("0a1b2c3d"), defaults);

  EXPECT_EQ(Registration::registerPhoneNum(kNumber), Registration::Outcome::Registered);
  const std::vector<services::Registration> kept = registrations(fixture.services());
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept.front().number, kNumber);
  EXPECT_EQ(kept.front().deviceToken, QStringLiteral("0a1b2c3d"));
  EXPECT_EQ(kept.front().appleAdId.size(), 32);
  // Nothing is stored by the exchange: the screen stores the number it registered.
  EXPECT_EQ(AccountKeys::loginPhoneNumber.value(defaults), QString());
}

struct OutcomeCase {
  const char* name;
  std::function<void(services::ReferenceServices&)> arrange;
  Registration::Outcome outcome;
};

using Outcome = Registration::Outcome;
using Mode = services::Misbehaviour::Mode;

const OutcomeCase kOutcomes[] = {
    {"RegisteredBefore", [](auto& s) { s.misbehaviours().add(answered(Mode::Body, "-10000")); }, Outcome::Registered},
    {"RegisteredAsNumeralText", [](auto& s) { s.misbehaviours().add(answered(Mode::Body, R"("10000")")); },
     Outcome::Registered},
    {"Offline", [](auto&) { testing_support::handset().setOffline(true); }, Outcome::NoInternet},
    {"RefusedNumber", [](auto& s) { s.misbehaviours().add(answered(Mode::Body, "-10001")); }, Outcome::Failed},
    {"AnObject", [](auto& s) { s.misbehaviours().add(answered(Mode::Body, R"({"ReturnCode":10000})")); },
     Outcome::Failed},
    {"EmptyBody", [](auto& s) { s.misbehaviours().add(answered(Mode::Empty)); }, Outcome::Failed},
    {"ConnectionDropped", [](auto& s) { s.misbehaviours().add(answered(Mode::Drop)); }, Outcome::Failed},
    {"ConnectionRefused", [](auto& s) { s.stop(); }, Outcome::Failed},
};

class RegistrationOutcomeTest : public ::testing::TestWithParam<OutcomeCase> {
 protected:
  void TearDown() override { testing_support::handset().setOffline(false); }
};

TEST_P(RegistrationOutcomeTest, SaysWhatTheServiceAnswered) {
  services::ReferenceServicesFixture fixture;
  GetParam().arrange(fixture.services());
  EXPECT_EQ(Registration::registerPhoneNum(kNumber), GetParam().outcome);
}

INSTANTIATE_TEST_SUITE_P(Answers, RegistrationOutcomeTest, ::testing::ValuesIn(kOutcomes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
