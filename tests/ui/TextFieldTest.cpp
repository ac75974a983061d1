#include <QLineEdit>
#include <QTest>

#include "platform/ui/TextField.h"
#include "ui/KitTest.h"
#include "ui/Touch.h"

namespace {

class TextFieldTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    field = new ui::TextField(QRectF(20, 200, 280, 40));
    field->setPlaceholder(QStringLiteral("请输入手机号码"));
    field->addAction(ui::Control::Event::EditingChanged, [this](ui::Control*) { ++changes; });
    window->addSubview(field);
  }
  ui::TextField* field = nullptr;
  int changes = 0;
};

TEST_F(TextFieldTest, TapThenTypingEntersText) {
  touch::tap(field);
  EXPECT_TRUE(field->isFirstResponder());
  QTest::keyClicks(field, QStringLiteral("139"));
  EXPECT_EQ(field->text(), QStringLiteral("139"));
  EXPECT_EQ(changes, 3);
  QTest::keyClick(field, Qt::Key_Backspace);
  EXPECT_EQ(field->text(), QStringLiteral("13"));
}

TEST_F(TextFieldTest, SetTextReplacesAndEmptiesTheField) {
  field->setText(QStringLiteral("13912345678"));
  field->setText(QString());
  EXPECT_EQ(field->text(), QString());
  EXPECT_EQ(changes, 2);
}

TEST_F(TextFieldTest, ResigningTakesTheKeyboardAway) {
  field->becomeFirstResponder();
  EXPECT_TRUE(field->isFirstResponder());
  field->resignFirstResponder();
  EXPECT_FALSE(field->isFirstResponder());
}

}  // namespace
