#include "kits/FeedbackConversation.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTimeZone>

#include "support/QtPrinters.h"
#include "support/TestHome.h"

using kits::FeedbackConversation;
using kits::FeedbackMessage;

namespace {

class FeedbackConversationTest : public ::testing::Test {
 protected:
  void SetUp() override { QDir(QFileInfo(file).absolutePath()).removeRecursively(); }

  QString file = testing_support::testHome() + QStringLiteral("/feedback/conversation.json");
  // 2015-03-08 09:30:05 in Asia/Shanghai.
  QDateTime moment = QDateTime(QDate(2015, 3, 8), QTime(1, 30, 5), QTimeZone::utc());

  static FeedbackMessage reply(const char* id, const char* text) {
    FeedbackMessage message;
    message.id = QString::fromUtf8(id);
    message.author = FeedbackMessage::Author::Support;
    message.text = QString::fromUtf8(text);
    message.time = QStringLiteral("2015/03/09 10:00:00");
    return message;
  }
};

TEST_F(FeedbackConversationTest, MessagesAndRepliesSurviveARestart) {
  QString userMessageId;
  {
    FeedbackConversation conversation(file);
    const FeedbackMessage written = conversation.addUserMessage(QStringLiteral("收不到提醒 & 怎么办?"), moment);
    userMessageId = written.id;
    EXPECT_EQ(written.time, QStringLiteral("2015/03/08 09:30:05"));
    conversation.setDelivery(written.id, FeedbackMessage::Delivery::Sent);
    conversation.addUserMessage(QStringLiteral("还在吗"), moment);
    const FeedbackMessage refused = conversation.addUserMessage(QStringLiteral("太长"), moment);
    conversation.setDelivery(refused.id, FeedbackMessage::Delivery::Refused);
    conversation.mergeReplies({reply("7", "请检查呼叫转移设置")});
  }
  FeedbackConversation reopened(file);
  const QList<FeedbackMessage> messages = reopened.messages();
  ASSERT_EQ(messages.size(), 4);
  EXPECT_EQ(messages.at(0).id, userMessageId);
  EXPECT_EQ(messages.at(0).text, QStringLiteral("收不到提醒 & 怎么办?"));
  EXPECT_EQ(messages.at(0).delivery, FeedbackMessage::Delivery::Sent);
  EXPECT_EQ(messages.at(1).delivery, FeedbackMessage::Delivery::Pending);
  EXPECT_EQ(messages.at(2).delivery, FeedbackMessage::Delivery::Refused);
  EXPECT_EQ(messages.at(3), reply("7", "请检查呼叫转移设置"));
  EXPECT_EQ(reopened.lastReplyId(), 7);
  ASSERT_EQ(reopened.undeliveredMessages().size(), 1);
  EXPECT_EQ(reopened.undeliveredMessages().at(0).text, QStringLiteral("还在吗"));
}

TEST_F(FeedbackConversationTest, EachReplyIsNewOnlyOnce) {
  FeedbackConversation conversation(file);
  EXPECT_EQ(conversation.mergeReplies({reply("1", "a"), reply("2", "b")}),
            (QList<FeedbackMessage>{reply("1", "a"), reply("2", "b")}));
  EXPECT_EQ(conversation.mergeReplies({reply("1", "a"), reply("2", "b"), reply("3", "c")}),
            QList<FeedbackMessage>{reply("3", "c")});
  EXPECT_TRUE(conversation.mergeReplies({reply("3", "c"), reply("3", "c")}).isEmpty());
  EXPECT_TRUE(FeedbackConversation(file).mergeReplies({reply("2", "b")}).isEmpty());
  EXPECT_EQ(conversation.messages().size(), 3);
}

TEST_F(FeedbackConversationTest, AnUnreadableFileIsSetAsideNotOverwritten) {
  QDir().mkpath(QFileInfo(file).absolutePath());
  {
    QFile damaged(file);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("{\"messages\": [ {\"id\": \"1\"");
  }
  FeedbackConversation conversation(file);
  EXPECT_TRUE(conversation.messages().isEmpty());
  const QStringList kept =
      QDir(QFileInfo(file).absolutePath()).entryList({QStringLiteral("conversation.json.corrupt-*")});
  ASSERT_EQ(kept.size(), 1);
  QFile keptFile(QFileInfo(file).absolutePath() + u'/' + kept.at(0));
  ASSERT_TRUE(keptFile.open(QIODevice::ReadOnly));
  EXPECT_EQ(keptFile.readAll(), QByteArray("{\"messages\": [ {\"id\": \"1\""));
}

}  // namespace

namespace {

TEST_F(FeedbackConversationTest, AnAbsurdIdKeptFromBeforeDoesNotBecomeTheLastReply) {
  FeedbackConversation conversation(file);
  conversation.mergeReplies({reply("5", "a"), reply("9223372036854775807", "b"), reply("not a number", "c")});
  EXPECT_EQ(conversation.lastReplyId(), 5);
  EXPECT_EQ(FeedbackConversation(file).lastReplyId(), 5);
}

}  // namespace
