/*
 * Turns a message into string values, without author and delivery.
 */
#include "FeedbackMessage.h"

namespace kits {

QVariantMap FeedbackMessage::toVariantMap() const {
  return {{QStringLiteral("id"), id}, {QStringLiteral("text"), text}, {QStringLiteral("time"), time}};
}

}  // namespace kits
