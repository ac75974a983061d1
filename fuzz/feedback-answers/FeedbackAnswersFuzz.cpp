// The feedback service's conversation answer comes from the network: reading any body
// must not crash, and what it yields must be replies the conversation can go on from.
#include <cstdint>
#include <cstdlib>

#include "kits/FeedbackConversation.h"
#include "kits/FeedbackService.h"

using kits::FeedbackConversation;
using kits::FeedbackMessage;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray body(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const std::optional<QList<FeedbackMessage>> replies = kits::FeedbackService::repliesInAnswer(body);
  if (!replies) return 0;
  for (const FeedbackMessage& reply : *replies) {
    bool number = false;
    const qint64 id = reply.id.toLongLong(&number);
    if (!number || id < 1 || id > FeedbackConversation::kLargestReplyId) std::abort();
    if (reply.author != FeedbackMessage::Author::Support) std::abort();
  }
  return 0;
}
