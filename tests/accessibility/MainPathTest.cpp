// The first start of a new user who cannot see the screen: registration, the set-up guide
// and the address-book prompt, done with keys and accessible actions only, and read by a
// screen reader on the way.
#include "accessibility/ScreenReaderTest.h"
#include "platform/contacts/AddressBookDatabase.h"

namespace {

const QString kText = QStringLiteral("text");
const QString kButton = QStringLiteral("push button");
const QString kNumberField = QStringLiteral("请输入您的手机号码");
const QString kLogIn = QStringLiteral("登录");
const QString kNext = QStringLiteral("下一步");
const QString kDone = QStringLiteral("我已设置完成");
const QString kPrompt = QStringLiteral("“Nivora”想访问您的通讯录");

bool isFocusedField(const Accessible& node) { return node.role == kText && node.has(ATSPI_STATE_FOCUSED); }

class MainPathTest : public ScreenReaderTest {
 protected:
  void SetUp() override {
    ScreenReaderTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    launchSpoken();
  }

  // Whether the registration of the number has reached the services.
  bool registered() const {
    for (const nlohmann::json& request : requests("/missedcalls/RegisterPhoneNum")) {
      if (request["decoded"].value("PhoneNum", "") == kNumber.toStdString()) return true;
    }
    return false;
  }

  // The number typed into the field that has the keyboard, and the button pressed by its
  // action: the guide's first page, once the registration screen has gone.
  void registerByAction() {
    ASSERT_TRUE(reads([](const Accessible& tree) { return tree.find(isFocusedField) != nullptr; })) << heard();
    x_.type(kNumber);
    ASSERT_TRUE(shows(kButton, kLogIn)) << heard();
    ASSERT_TRUE(act(kButton, kLogIn)) << heard();
    ASSERT_TRUE(showsGuide()) << heard();
  }
  // Whether the installation's address book comes to keep that answer.
  bool answered(platform::AddressBookAuthorizationStatus status) {
    return waitUntil([&] { return platform::AddressBookDatabase::shared().authorizationStatus() == status; }, 10000);
  }
  bool showsGuide() {
    return reads([](const Accessible& tree) { return tree.shown(kButton, kNext) && !tree.shown(kButton, kLogIn); });
  }

  // The prompt comes with the guide's second step.
  void reachThePrompt() {
    registerByAction();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(act(kButton, kNext)) << heard();
    ASSERT_TRUE(shows(QStringLiteral("alert"), kPrompt)) << heard();
  }
};

TEST_F(MainPathTest, TheNumberTypedIntoTheRegistrationFieldIsReadBackUnderThePlaceholdersName) {
  ASSERT_TRUE(reads([](const Accessible& tree) { return tree.find(isFocusedField) != nullptr; })) << heard();
  x_.type(kNumber);
  EXPECT_TRUE(reads([](const Accessible& tree) {
    const Accessible* field = tree.find(isFocusedField);
    return field && field->text == kNumber;
  })) << heard();
  EXPECT_EQ(tree().find(isFocusedField)->name, kNumberField) << heard();
}

TEST_F(MainPathTest, RegistersAndGoesThroughTheGuideAndThePromptToTheTabsByKeys) {
  ASSERT_TRUE(reads([](const Accessible& tree) { return tree.find(isFocusedField) != nullptr; })) << heard();
  x_.type(kNumber);
  // The field's return action is the button's.
  x_.pressKey("Return");
  ASSERT_TRUE(showsGuide()) << heard();
  EXPECT_TRUE(registered());

  ASSERT_TRUE(tabTo(kButton, kNext)) << heard();
  x_.pressKey("Return");
  ASSERT_TRUE(shows(QStringLiteral("alert"), kPrompt)) << heard();
  const Accessible& prompt = *tree().shown(QStringLiteral("alert"), kPrompt);
  EXPECT_NE(prompt.shown(kButton, QStringLiteral("不允许")), nullptr) << heard();
  EXPECT_NE(prompt.shown(kButton, QStringLiteral("好")), nullptr) << heard();

  ASSERT_TRUE(tabTo(kButton, QStringLiteral("好"))) << heard();
  x_.pressKey("Return");
  ASSERT_TRUE(reads([](const Accessible& tree) {
    const Accessible* done = tree.shown(kButton, kDone);
    return done && done->has(ATSPI_STATE_ENABLED);
  })) << heard();
  EXPECT_TRUE(answered(platform::AddressBookAuthorizationStatus::Authorized));

  ASSERT_TRUE(tabTo(kButton, kDone)) << heard();
  x_.pressKey("Return");
  ASSERT_TRUE(reads([](const Accessible& tree) {
    const Accessible* records = tree.shown(QStringLiteral("page tab"), QStringLiteral("提醒列表"));
    return records && records->has(ATSPI_STATE_SELECTED);
  })) << heard();
}

TEST_F(MainPathTest, TheAddressBookPromptClosedWithEscapeRefusesAccess) {
  reachThePrompt();
  if (HasFatalFailure()) return;
  x_.pressKey("Escape");
  ASSERT_TRUE(reads([](const Accessible& tree) { return !tree.shown(QStringLiteral("alert"), kPrompt); })) << heard();
  EXPECT_TRUE(answered(platform::AddressBookAuthorizationStatus::Denied));
  // The guide goes on, with the page for a refused address book.
  EXPECT_TRUE(shows(kButton, kDone)) << heard();
}

}  // namespace
