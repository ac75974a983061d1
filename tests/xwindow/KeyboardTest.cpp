// Keys pressed in every text field of the running program in a real X window: typed,
// Return, keypad Enter, Escape and Tab come from outside through the X server, as a
// person's keyboard sends them, and take the platform's own path to the widgets.
#include <string>

#include "support/PictureComparison.h"
#include "support/ProgramWindowTest.h"

namespace {

using nlohmann::json;

// Points on the 320 x 568 screen.
const QPoint kLogInButton(160, 302);
const QPoint kAboutTab(267, 550);
const QPoint kFeedbackRow(160, 114);
const QPoint kFirstRowMessageButton(287, 137);

enum class FieldId { Registration, Search, Feedback, MessageBody };

// A text field, where it lies on the screen and what its return action sends, if anything.
struct Field {
  FieldId id;
  const char* name;
  QRect rect;
  const char* typed;
  const char* actionPath;
};

const Field kRegistration{FieldId::Registration, "registration", QRect(72, 207, 214, 34), "13912345678",
                          "/missedcalls/RegisterPhoneNum"};
const Field kSearch{FieldId::Search, "search", QRect(8, 72, 304, 28), "186", nullptr};
const Field kFeedback{FieldId::Feedback, "feedback", QRect(8, 530, 240, 30), "hello", "/feedback/messages"};
const Field kMessageBody{FieldId::MessageBody, "message", QRect(8, 96, 304, 40), "ok", nullptr};

// What a key does: the field's return action, the keyboard taken away (the text kept, or
// cleared) or kept.
enum class Outcome { Acts, KeyboardAway, ClearedAndKeyboardAway, KeyboardKept, FocusMovesOn };

struct KeyCase {
  const Field* field;
  const char* key;  // an X key name; null taps the screen's button instead
  Outcome outcome;
};

class KeyboardTest : public ProgramWindowTest, public ::testing::WithParamInterface<KeyCase> {
 protected:
  // Gets the field's keyboard as a person does: the registration field has it when the
  // screen shows; the search field lies above the list, pulled into sight.
  void reach(const Field& field) {
    if (field.id != FieldId::Registration) registeredEarlier();
    launch();
    switch (field.id) {
      case FieldId::Registration:
        return;
      case FieldId::Search:
        // The list comes from the services after the start.
        ASSERT_TRUE(waitUntil([this] { return showsRows(x_.grab()); })) << output();
        act([this] { x_.drag(QPoint(160, 150), QPoint(160, 220)); });
        break;
      case FieldId::Feedback:
        act([this] { x_.click(kAboutTab); });
        act([this] { x_.click(kFeedbackRow); });
        break;
      case FieldId::MessageBody:
        act([this] { x_.click(kFirstRowMessageButton); });
        break;
    }
    x_.click(field.rect.center());
  }

  // Whether the field's return action has reached the services with the typed text.
  bool acted(const Field& field) const {
    for (const json& request : requests(field.actionPath)) {
      const std::string sent =
          field.id == FieldId::Registration ? request["decoded"].value("PhoneNum", "") : request.value("body", "");
      if (sent.find(field.typed) != std::string::npos) return true;
    }
    return false;
  }
};

TEST_P(KeyboardTest, TypedTextShowsAndTheKeyDoesWhatAPersonExpects) {
  const Field& field = *GetParam().field;
  const std::string label = std::string(field.name) + "-" + (GetParam().key ? GetParam().key : "button");
  reach(field);
  const QImage before = still();
  x_.type(QString::fromLatin1(field.typed));
  // More than a blinking cursor: the typed text.
  const auto textChanged = [&](const QImage& from) {
    return waitUntil([&] { return differingFraction(x_.grab().copy(field.rect), from.copy(field.rect), 8) > 0.015; });
  };
  EXPECT_TRUE(textChanged(before)) << "the typed text does not show";
  const QImage typed = still();
  save(typed, QString::fromStdString(label) + QStringLiteral("-typed"));

  if (GetParam().key) {
    x_.pressKey(GetParam().key);
  } else {
    x_.click(kLogInButton);
  }
  switch (GetParam().outcome) {
    case Outcome::Acts:
      EXPECT_TRUE(waitUntil([&] { return acted(field); })) << requests(field.actionPath).dump() << output();
      if (field.id == FieldId::Registration) {
        // On to the set-up guide, which looks nothing like the registration screen.
        EXPECT_TRUE(waitUntil([&] { return differingFraction(x_.grab(), typed, 8) > 0.3; })) << output();
      }
      break;
    case Outcome::KeyboardAway:
    case Outcome::ClearedAndKeyboardAway: {
      const QImage after = still();
      x_.type(QStringLiteral("0000"));
      const QImage then = still();
      save(then, QString::fromStdString(label));
      EXPECT_TRUE(samePicture(then, after, kContent)) << "typing still reaches the field";
      if (field.id == FieldId::Search && GetParam().outcome == Outcome::KeyboardAway) {
        EXPECT_TRUE(samePicture(after, typed, kListRows)) << "the filter was lost";
      }
      if (GetParam().outcome == Outcome::ClearedAndKeyboardAway) {
        EXPECT_FALSE(samePicture(after, typed, kListRows)) << "the filter stayed";
      }
      if (field.actionPath) {
        x_.pressKey("Return");
        still();
        EXPECT_FALSE(acted(field));
      }
      break;
    }
    case Outcome::FocusMovesOn: {
      // The ring is drawn round the next control, and typing no longer reaches the field.
      const QImage after = still();
      EXPECT_FALSE(samePicture(after, typed, kContent)) << "no focus ring came";
      x_.type(QStringLiteral("0000"));
      const QImage then = still();
      save(then, QString::fromStdString(label));
      EXPECT_TRUE(samePicture(then, after, kContent)) << "typing still reaches the field";
      break;
    }
    case Outcome::KeyboardKept: {
      const QImage after = still();
      x_.type(QStringLiteral("0000"));
      EXPECT_TRUE(textChanged(after)) << "typing no longer reaches the field";
      save(still(), QString::fromStdString(label));
      break;
    }
  }
  EXPECT_TRUE(alive()) << output();
}

const KeyCase kKeys[] = {
    {&kRegistration, "Return", Outcome::Acts},        {&kRegistration, "KP_Enter", Outcome::Acts},
    {&kRegistration, nullptr, Outcome::Acts},         {&kRegistration, "Escape", Outcome::KeyboardAway},
    {&kRegistration, "Tab", Outcome::FocusMovesOn},   {&kSearch, "Return", Outcome::KeyboardAway},
    {&kSearch, "KP_Enter", Outcome::KeyboardAway},    {&kSearch, "Escape", Outcome::ClearedAndKeyboardAway},
    {&kSearch, "Tab", Outcome::FocusMovesOn},         {&kFeedback, "Return", Outcome::Acts},
    {&kFeedback, "KP_Enter", Outcome::Acts},          {&kFeedback, "Escape", Outcome::KeyboardAway},
    {&kFeedback, "Tab", Outcome::FocusMovesOn},       {&kMessageBody, "Return", Outcome::KeyboardKept},
    {&kMessageBody, "Escape", Outcome::KeyboardAway}, {&kMessageBody, "Tab", Outcome::FocusMovesOn},
};

INSTANTIATE_TEST_SUITE_P(Fields, KeyboardTest, ::testing::ValuesIn(kKeys),
                         [](const ::testing::TestParamInfo<KeyCase>& info) {
                           return std::string(info.param.field->name) + "_" +
                                  (info.param.key ? info.param.key : "button");
                         });

}  // namespace
