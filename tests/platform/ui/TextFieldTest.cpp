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

// Editing begins and ends with the keyboard: a tap, another field taking it, the field
// taking it back, resigning; its window going to the back and coming again changes nothing.
TEST_F(TextFieldTest, EditingBeginsAndEndsAsTheFieldGainsAndLosesTheKeyboard) {
  QStringList editing;
  field->addAction(ui::Control::Event::EditingDidBegin, [&](ui::Control*) { editing << "began"; });
  field->addAction(ui::Control::Event::EditingDidEnd, [&](ui::Control*) { editing << "ended"; });
  auto* other = new ui::TextField(QRectF(20, 300, 280, 40));
  window->addSubview(other);
  touch::tap(field);
  other->becomeFirstResponder();
  field->becomeFirstResponder();
  QFocusEvent toTheBack(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QCoreApplication::sendEvent(field->editor(), &toTheBack);
  QFocusEvent toTheFront(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
  QCoreApplication::sendEvent(field->editor(), &toTheFront);
  field->resignFirstResponder();
  EXPECT_EQ(editing, QStringList({"began", "ended", "began", "ended"}));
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

namespace {

// What a shown field is asked, and whether that makes its Qt line editor: only the
// keyboard, a key or a text need one; a field left alone has none, so it costs the
// screen's first frame nothing.
struct EditorCase {
  const char* name;
  void (*ask)(ui::TextField*);
  bool makesEditor;
  bool hasKeyboard;
  const char* text;
};

const EditorCase kEditorCases[] = {
    {"LeftAlone", [](ui::TextField*) {}, false, false, ""},
    {"Styled",
     [](ui::TextField* field) {
       field->setFont(QFont());
       field->setTextColor(Qt::red);
       field->setTextAlignment(ui::TextAlignment::Center);
     },
     false, false, ""},
    {"GivenNoText", [](ui::TextField* field) { field->setText(QString()); }, false, false, ""},
    {"ResignedUnused", [](ui::TextField* field) { field->resignFirstResponder(); }, false, false, ""},
    {"Tapped", [](ui::TextField* field) { touch::tap(field); }, true, true, ""},
    {"ReachedByTab", [](ui::TextField* field) { field->setFocus(Qt::TabFocusReason); }, true, true, ""},
    {"SentAKey", [](ui::TextField* field) { QTest::keyClick(field, Qt::Key_7); }, true, false, "7"},
    {"GivenText", [](ui::TextField* field) { field->setText(QStringLiteral("139")); }, true, false, "139"},
};

class TextFieldEditorTest : public TextFieldTest, public ::testing::WithParamInterface<EditorCase> {};

TEST_P(TextFieldEditorTest, OnlyTheKeyboardAKeyOrATextMakeTheLineEditor) {
  GetParam().ask(field);
  const auto* editor = field->findChild<QLineEdit*>();
  EXPECT_EQ(editor != nullptr, GetParam().makesEditor);
  EXPECT_EQ(field->isFirstResponder(), GetParam().hasKeyboard);
  EXPECT_EQ(field->text(), QString::fromLatin1(GetParam().text));
  EXPECT_TRUE(!editor || editor->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Asked, TextFieldEditorTest, ::testing::ValuesIn(kEditorCases),
                         [](const ::testing::TestParamInfo<EditorCase>& info) { return std::string(info.param.name); });

}  // namespace
