// The first start of a new user who cannot see the screen: registration, the set-up guide
// and the address-book prompt, done with keys and accessible actions only, and read by a
// screen reader on the way.
#include "accessibility/ScreenReaderTest.h"

namespace {

const QString kText = QStringLiteral("text");

bool isFocusedField(const Accessible& node) { return node.role == kText && node.has(ATSPI_STATE_FOCUSED); }

class MainPathTest : public ScreenReaderTest {
 protected:
  void SetUp() override {
    ScreenReaderTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    launchSpoken();
  }
};

TEST_F(MainPathTest, TheNumberTypedIntoTheRegistrationFieldIsReadBack) {
  ASSERT_TRUE(reads([](const Accessible& tree) { return tree.find(isFocusedField) != nullptr; })) << heard();
  x_.type(kNumber);
  EXPECT_TRUE(reads([](const Accessible& tree) {
    const Accessible* field = tree.find(isFocusedField);
    return field && field->text == kNumber;
  })) << heard();
}

}  // namespace
