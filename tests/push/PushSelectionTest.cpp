// The choice of at most one message from the service's list, case by case, through the
// whole fetch: the answer comes over HTTP from the reference services.
#include <QStringList>
#include <optional>
#include <vector>

#include "push/PushFetchFixture.h"
#include "support/QtPrinters.h"

namespace {

using nlohmann::json;
using push_test::PushFetchTest;

struct Expected {
  const char* msgID;
  const char* appID;
  qint64 jailBreak;
  const char* title;
};

struct SelectionCase {
  const char* name;
  std::vector<std::pair<const char*, const char*>> shownBefore;  // (message id, application id)
  bool jailbroken;
  // The answer; "{v}" stands for the application's short version.
  const char* answer;
  std::optional<Expected> expected;
};

const SelectionCase kCases[] = {
    {"OnlyTheEntryOfThisVersion",
     {},
     false,
     R"({"Main":[{"Version":"0.9","Msg":[{"MsgID":1,"AppId":0,"Title":"old"}]},
                 {"Version":"{v}","Msg":[{"MsgID":2,"AppId":0,"Title":"new"}]}]})",
     Expected{"2", "0", 0, "new"}},
    {"NoEntryForThisVersion", {}, false, R"({"Main":[{"Version":"0.9","Msg":[{"MsgID":1,"AppId":0}]}]})", std::nullopt},
    {"OnlyTheFirstOfTwoEntriesOfThisVersion",
     {{"3", "0"}},
     false,
     R"({"Main":[{"Version":"{v}","Msg":[{"MsgID":3,"AppId":0}]},
                 {"Version":"{v}","Msg":[{"MsgID":4,"AppId":0}]}]})",
     std::nullopt},
    {"NoApplicationIsTakenAheadOfLaterMessages",
     {},
     false,
     R"({"Main":[{"Version":"{v}","Msg":[{"MsgID":5,"AppId":"0","Title":"t5"},{"MsgID":6,"AppId":1000500002}]}]})",
     Expected{"5", "0", 0, "t5"}},
    {"ShownMessageIsSkippedWhateverItsApplication",
     {{"7", "1000500009"}},
     false,
     R"({"Main":[{"Version":"{v}","Msg":[{"MsgID":7,"AppId":0},{"MsgID":"8","AppId":1000500002,"JailBreak":2}]}]})",
     Expected{"8", "1000500002", 2, ""}},
    {"PromotedApplicationTakesTheFirstUsableSubstituteUnderTheMainId",
     {{"99", "1000500002"}},
     false,
     R"({"Main":[{"Version":"{v}","Msg":[{"MsgID":9,"AppId":1000500002,"JailBreak":0,"Title":"main"}]}],
         "Supply":["not an object",{"Title":"no application"},{"AppId":"1000500002"},
                   {"AppId":1000500003,"JailBreak":1},
                   {"AppId":1000500004,"JailBreak":2,"Title":"sub","Msg":"m","MsgUrl":"u","ButtonText":"b","AppLogo":"l"}]})",
     Expected{"9", "1000500004", 2, "sub"}},
    {"PromotedApplicationWithoutUsableSubstituteTriesTheNextMessage",
     {{"99", "1000500002"}, {"98", "1000500004"}},
     false,
     R"({"Main":[{"Version":"{v}","Msg":[{"MsgID":9,"AppId":1000500002},{"MsgID":10,"AppId":1000500005,"Title":"t10"}]}],
         "Supply":[{"AppId":1000500004}]})",
     Expected{"10", "1000500005", 0, "t10"}},
    {"PromotedApplicationWithoutSupplyTriesTheNextMessage",
     {{"99", "1000500002"}},
     false,
     R"({"Main":[{"Version":"{v}","Msg":[{"MsgID":9,"AppId":1000500002},{"MsgID":10,"AppId":0}]}],"Supply":{"AppId":1}})",
     Expected{"10", "0", 0, ""}},
    {"PlainDeviceSkipsCodeOneAndTakesCodeTwo",
     {},
     false,
     R"({"Main":[{"Version":"{v}","Msg":[{"MsgID":11,"AppId":0,"JailBreak":1},{"MsgID":12,"AppId":0,"JailBreak":2}]}]})",
     Expected{"12", "0", 2, ""}},
    {"JailbrokenDeviceTakesOnlyCodesOneAndThree",
     {},
     true,
     R"({"Main":[{"Version":"{v}","Msg":[{"MsgID":13,"AppId":0},{"MsgID":14,"AppId":0,"JailBreak":2},
                                         {"MsgID":15,"AppId":0,"JailBreak":"3"}]}]})",
     Expected{"15", "0", 3, ""}},
    {"OtherCodesAreShownNowhere",
     {},
     false,
     R"({"Main":[{"Version":"{v}","Msg":[{"MsgID":16,"AppId":0,"JailBreak":4},{"MsgID":17,"AppId":0,"JailBreak":-1}]}]})",
     std::nullopt},
    {"ValuesOfAnotherTypeCountAsMissing",
     {},
     false,
     R"({"Main":["x",{"Version":1.2},{"Version":"{v}","Msg":[5,{"MsgID":18,"AppId":0,"Title":7,"Msg":["a"]}]}]})",
     Expected{"18", "0", 0, "7"}},
    {"MsgThatIsNoListIsNoMessage", {}, false, R"({"Main":[{"Version":"{v}","Msg":{"MsgID":1}}]})", std::nullopt},
    {"MainThatIsNoListIsNoMessage", {}, false, R"({"Main":{"Version":"{v}","Msg":[{"MsgID":1}]}})", std::nullopt},
    {"MessageWithoutIdIsNoMessage",
     {},
     false,
     R"({"Main":[{"Version":"{v}","Msg":[{"AppId":0,"Title":"no id"},{"MsgID":20,"AppId":0}]}]})",
     std::nullopt},
    {"IdsKeepTheirText",
     {},
     false,
     R"({"Main":[{"Version":"{v}","Msg":[{"MsgID":"a\"b'); --","AppId":"1000500007"}]}]})",
     Expected{"a\"b'); --", "1000500007", 0, ""}},
};

class PushSelectionTest : public PushFetchTest, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(PushSelectionTest, PicksAtMostOneMessage) {
  const SelectionCase& c = GetParam();
  setJailbroken(c.jailbroken);
  for (const auto& [msgId, appId] : c.shownBefore) recordShown(QString::fromUtf8(msgId), QString::fromUtf8(appId));
  QString answer = QString::fromUtf8(c.answer);
  serveMessages(json::parse(answer.replace(QStringLiteral("{v}"), ServiceEndpoints::shortVersion()).toStdString()));

  fetch();

  const QList<ZZAppPushMessage> shown = presented();
  if (!c.expected) {
    EXPECT_TRUE(shown.isEmpty()) << shown.value(0).msgID.toStdString();
    EXPECT_FALSE(PushMessage::shared().messagePush());
    return;
  }
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown[0].msgID, QString::fromUtf8(c.expected->msgID));
  EXPECT_EQ(shown[0].appID, QString::fromUtf8(c.expected->appID));
  EXPECT_EQ(shown[0].jailBreak, c.expected->jailBreak);
  EXPECT_EQ(shown[0].title, QString::fromUtf8(c.expected->title));
  EXPECT_EQ(PushMessage::shared().messagePush(), shown[0]);
}

INSTANTIATE_TEST_SUITE_P(Cases, PushSelectionTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every field of a substitute but the id comes from the substitute.
TEST_F(PushFetchTest, SubstituteCarriesItsOwnFields) {
  recordShown(QStringLiteral("99"), QStringLiteral("1000500002"));
  serveMessages(json::parse(QStringLiteral(R"({"Main":[{"Version":"%1","Msg":[
      {"MsgID":9,"AppId":1000500002,"Title":"main","Msg":"main text","MsgUrl":"main url","ButtonText":"main button",
       "AppLogo":"main logo","JailBreak":0}]}],
      "Supply":[{"AppId":1000500004,"Title":"sub","Msg":"sub text","MsgUrl":"sub url","ButtonText":"sub button",
       "AppLogo":"sub logo","JailBreak":2}]})")
                                .arg(ServiceEndpoints::shortVersion())
                                .toStdString()));
  fetch();
  ZZAppPushMessage expected;
  expected.msgID = QStringLiteral("9");
  expected.appID = QStringLiteral("1000500004");
  expected.title = QStringLiteral("sub");
  expected.msg = QStringLiteral("sub text");
  expected.msgUrl = QStringLiteral("sub url");
  expected.buttonText = QStringLiteral("sub button");
  expected.appLogo = QStringLiteral("sub logo");
  expected.jailBreak = 2;
  EXPECT_EQ(presented(), QList<ZZAppPushMessage>{expected});
}

}  // namespace
