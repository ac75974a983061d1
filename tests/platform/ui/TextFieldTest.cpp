#include <QLineEdit>
#include <QTest>

#include "platform/ui/KitTest.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Touch.h"

namespace {

class TextFieldTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    field = new ui::TextField(QRectF(20, 200, 280, 40));
    field->setPlaceholder(QStringLiteral("请输入手机号码"));
    field->addAction(ui::Control::Event::EditingChanged, [this](ui::Control*) { ++changes; });
    field->addAction(ui::Control::Event::EditingDidEndOnExit, [this](ui::Control*) { ++returns; });
    window->addSubview(field);
  }
  ui::TextField* field = nullptr;
  int changes = 0;
  int returns = 0;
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

namespace {

// A key pressed while the field has the keyboard, sent either to the field itself or to
// its editor, the focus widget (where the window's own key path delivers it), and what
// the field does with it: its return action, the keyboard taken away or kept.
struct KeyCase {
  const char* name;
  Qt::Key key;
  bool toEditor;
  int returns;
  bool keepsKeyboard;
};

const KeyCase kKeys[] = {
    {"ReturnToField", Qt::Key_Return, false, 1, true},  {"ReturnToEditor", Qt::Key_Return, true, 1, true},
    {"EnterToEditor", Qt::Key_Enter, true, 1, true},    {"EscapeToField", Qt::Key_Escape, false, 0, false},
    {"EscapeToEditor", Qt::Key_Escape, true, 0, false}, {"TabToEditor", Qt::Key_Tab, true, 0, true},
    {"F5ToEditor", Qt::Key_F5, true, 0, true},
};

class TextFieldKeyTest : public TextFieldTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(TextFieldKeyTest, EachKeyReachesTheEditorOnceAndTheFieldActsOnIt) {
  touch::tap(field);
  QTest::keyClicks(field->editor(), QStringLiteral("139"));
  QWidget* target = GetParam().toEditor ? static_cast<QWidget*>(field->editor()) : field;
  QTest::keyClick(target, GetParam().key);
  EXPECT_EQ(returns, GetParam().returns);
  EXPECT_EQ(field->isFirstResponder(), GetParam().keepsKeyboard);
  EXPECT_EQ(field->text(), QStringLiteral("139"));
}

INSTANTIATE_TEST_SUITE_P(Keys, TextFieldKeyTest, ::testing::ValuesIn(kKeys),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

}  // namespace
