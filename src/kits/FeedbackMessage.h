#pragma once

#include <QString>
#include <QVariantMap>

namespace kits {

// One entry of the feedback conversation: a message the user wrote, or a reply from
// the maker's support.
struct FeedbackMessage {
  enum class Author { User, Support };
  // User messages only: whether the service has it. Nothing is dropped on a failure: a
  // pending message goes out with the next exchange; a refused one (the service will not
  // take it) stays in the conversation, marked, and is not sent again.
  enum class Delivery { Sent, Pending, Refused };

  QString id;  // user messages: made here; replies: the service's id
  Author author = Author::User;
  QString text;
  QString time;  // "yyyy/MM/dd HH:mm:ss", local wall-clock time
  Delivery delivery = Delivery::Sent;

  // The form of a reply in the check-finished notification: {"id", "text", "time"}.
  QVariantMap toVariantMap() const;

  bool operator==(const FeedbackMessage&) const = default;
};

}  // namespace kits
