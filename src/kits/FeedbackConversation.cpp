#include "FeedbackConversation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>
#include <QUuid>
#include <optional>

#include "platform/env/KeptFile.h"
#include "platform/env/Log.h"
#include "platform/env/Paths.h"

namespace kits {
namespace {

const QString kUser = QStringLiteral("user");
const QString kSupport = QStringLiteral("support");

QString deliveryName(FeedbackMessage::Delivery delivery) {
  switch (delivery) {
    case FeedbackMessage::Delivery::Pending:
      return QStringLiteral("pending");
    case FeedbackMessage::Delivery::Refused:
      return QStringLiteral("refused");
    case FeedbackMessage::Delivery::Sent:
      break;
  }
  return QStringLiteral("sent");
}

std::optional<FeedbackMessage::Delivery> deliveryNamed(const QString& name) {
  if (name == QLatin1String("sent")) return FeedbackMessage::Delivery::Sent;
  if (name == QLatin1String("pending")) return FeedbackMessage::Delivery::Pending;
  if (name == QLatin1String("refused")) return FeedbackMessage::Delivery::Refused;
  return std::nullopt;
}

QJsonObject encode(const FeedbackMessage& message) {
  return {{QStringLiteral("id"), message.id},
          {QStringLiteral("author"), message.author == FeedbackMessage::Author::User ? kUser : kSupport},
          {QStringLiteral("text"), message.text},
          {QStringLiteral("time"), message.time},
          {QStringLiteral("delivery"), deliveryName(message.delivery)}};
}

bool decode(const QJsonValue& value, FeedbackMessage* message) {
  const QJsonObject entry = value.toObject();
  const QString author = entry.value(QStringLiteral("author")).toString();
  const std::optional<FeedbackMessage::Delivery> delivery =
      deliveryNamed(entry.value(QStringLiteral("delivery")).toString());
  if (!entry.value(QStringLiteral("id")).isString() || !entry.value(QStringLiteral("text")).isString() ||
      (author != kUser && author != kSupport) || !delivery)
    return false;
  message->id = entry.value(QStringLiteral("id")).toString();
  message->author = author == kUser ? FeedbackMessage::Author::User : FeedbackMessage::Author::Support;
  message->text = entry.value(QStringLiteral("text")).toString();
  message->time = entry.value(QStringLiteral("time")).toString();
  message->delivery = *delivery;
  return true;
}

}  // namespace

QString FeedbackConversation::defaultFilePath() {
  return platform::Paths::home() + QStringLiteral("/Library/Feedback/conversation.json");
}

FeedbackConversation::FeedbackConversation(QString filePath) : filePath_(std::move(filePath)) { load(); }

void FeedbackConversation::load() {
  QFile file(filePath_);
  if (!file.exists()) return;
  QJsonParseError error{};
  const QJsonDocument document =
      file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll(), &error) : QJsonDocument();
  file.close();
  bool good = error.error == QJsonParseError::NoError && document.isObject() &&
              document.object().value(QStringLiteral("messages")).isArray();
  QList<FeedbackMessage> messages;
  if (good) {
    for (const QJsonValue& value : document.object().value(QStringLiteral("messages")).toArray()) {
      FeedbackMessage message;
      if (!decode(value, &message)) {
        good = false;
        break;
      }
      messages.append(message);
    }
  }
  if (good) {
    messages_ = messages;
    return;
  }
  // Keep the unreadable file for inspection and start an empty conversation.
  platform::setCorruptFileAside(filePath_, QStringLiteral("FeedbackConversation"), QStringLiteral("conversation"));
}

void FeedbackConversation::saveLocked() const {
  QJsonArray entries;
  for (const FeedbackMessage& message : messages_) entries.append(encode(message));
  QDir().mkpath(QFileInfo(filePath_).absolutePath());
  QSaveFile file(filePath_);
  const bool written = file.open(QIODevice::WriteOnly) &&
                       file.write(QJsonDocument(QJsonObject{{QStringLiteral("messages"), entries}}).toJson()) >= 0 &&
                       file.commit();
  if (!written) platform::log(QStringLiteral("FeedbackConversation: could not write %1").arg(filePath_));
}

QList<FeedbackMessage> FeedbackConversation::messages() const {
  std::lock_guard lock(mutex_);
  return messages_;
}

QList<FeedbackMessage> FeedbackConversation::undeliveredMessages() const {
  std::lock_guard lock(mutex_);
  QList<FeedbackMessage> undelivered;
  for (const FeedbackMessage& message : messages_)
    if (message.author == FeedbackMessage::Author::User && message.delivery == FeedbackMessage::Delivery::Pending)
      undelivered.append(message);
  return undelivered;
}

qint64 FeedbackConversation::lastReplyId() const {
  std::lock_guard lock(mutex_);
  qint64 last = 0;
  for (const FeedbackMessage& message : messages_)
    if (message.author == FeedbackMessage::Author::Support) {
      bool number = false;
      const qint64 id = message.id.toLongLong(&number);
      if (number && id <= kLargestReplyId) last = std::max(last, id);
    }
  return last;
}

FeedbackMessage FeedbackConversation::addUserMessage(const QString& text, const QDateTime& now) {
  FeedbackMessage message;
  message.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
  message.author = FeedbackMessage::Author::User;
  message.text = text;
  message.time = now.toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
  message.delivery = FeedbackMessage::Delivery::Pending;
  std::lock_guard lock(mutex_);
  messages_.append(message);
  saveLocked();
  return message;
}

void FeedbackConversation::setDelivery(const QString& messageId, FeedbackMessage::Delivery delivery) {
  std::lock_guard lock(mutex_);
  for (FeedbackMessage& message : messages_) {
    if (message.author == FeedbackMessage::Author::User && message.id == messageId) {
      if (message.delivery == delivery) return;
      message.delivery = delivery;
      saveLocked();
      return;
    }
  }
}

std::optional<FeedbackMessage::Delivery> FeedbackConversation::deliveryOf(const QString& messageId) const {
  std::lock_guard lock(mutex_);
  for (const FeedbackMessage& message : messages_)
    if (message.author == FeedbackMessage::Author::User && message.id == messageId) return message.delivery;
  return std::nullopt;
}

QList<FeedbackMessage> FeedbackConversation::mergeReplies(const QList<FeedbackMessage>& replies) {
  std::lock_guard lock(mutex_);
  QSet<QString> known;
  for (const FeedbackMessage& message : messages_)
    if (message.author == FeedbackMessage::Author::Support) known.insert(message.id);
  QList<FeedbackMessage> added;
  for (FeedbackMessage reply : replies) {
    if (known.contains(reply.id)) continue;
    reply.author = FeedbackMessage::Author::Support;
    reply.delivery = FeedbackMessage::Delivery::Sent;
    known.insert(reply.id);
    messages_.append(reply);
    added.append(reply);
  }
  if (!added.isEmpty()) saveLocked();
  return added;
}

}  // namespace kits
