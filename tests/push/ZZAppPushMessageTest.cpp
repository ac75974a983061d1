// The selected message archived and read back under its field names.
#include "push/ZZAppPushMessage.h"

#include <gtest/gtest.h>

#include "platform/settings/KeyedArchive.h"
#include "support/QtPrinters.h"

namespace {

using platform::KeyedArchive;

ZZAppPushMessage everyFieldFilled() {
  return {QStringLiteral("1000500002"),
          QStringLiteral("a\"b"),
          QStringLiteral("v"),
          QStringLiteral("标题"),
          QStringLiteral("下载"),
          QStringLiteral("正文"),
          QStringLiteral("http://x/y?a=1&b=2"),
          QStringLiteral("s"),
          QStringLiteral("e"),
          QStringLiteral("c"),
          QStringLiteral("http://x/icon.png"),
          3};
}

TEST(ZZAppPushMessageTest, ArchiveKeepsEveryField) {
  const ZZAppPushMessage message = everyFieldFilled();
  EXPECT_EQ(ZZAppPushMessage::unarchive(message.archivedData()), message);
}

TEST(ZZAppPushMessageTest, EachFieldIsArchivedUnderItsNameAndKind) {
  const std::optional<KeyedArchive::Object> object =
      KeyedArchive::unarchiveKeyedObjectWithData(everyFieldFilled().archivedData());
  ASSERT_TRUE(object);
  EXPECT_EQ(object->keys(), QStringList({"appID", "appLogo", "appVersionID", "buttonText", "createTime", "endTime",
                                         "jailBreak", "msg", "msgID", "msgUrl", "startTime", "title"}));
  EXPECT_EQ(KeyedArchive::textForKey(*object, QStringLiteral("msgID")), QStringLiteral("a\"b"));
  EXPECT_EQ(KeyedArchive::integerForKey(*object, QStringLiteral("jailBreak")), 3);
  EXPECT_EQ(KeyedArchive::textForKey(*object, QStringLiteral("jailBreak")), QString());
}

TEST(ZZAppPushMessageTest, MissingKeysReadEmpty) {
  const KeyedArchive::Object partial{{QStringLiteral("msgID"), QStringLiteral("7")}};
  ZZAppPushMessage expected;
  expected.msgID = QStringLiteral("7");
  EXPECT_EQ(ZZAppPushMessage::unarchive(KeyedArchive::archivedDataWithRootObject(partial)), expected);
}

TEST(ZZAppPushMessageTest, OtherDataIsNoMessage) {
  const QByteArray archived = everyFieldFilled().archivedData();
  EXPECT_FALSE(ZZAppPushMessage::unarchive(archived.chopped(1)));
  EXPECT_FALSE(ZZAppPushMessage::unarchive(archived + '\0'));
  EXPECT_FALSE(ZZAppPushMessage::unarchive(KeyedArchive::archivedDataWithRootObject(QStringList{"7"})));
  EXPECT_FALSE(KeyedArchive::unarchiveObjectWithData(archived));
  EXPECT_FALSE(ZZAppPushMessage::unarchive(QByteArray()));
}

}  // namespace
