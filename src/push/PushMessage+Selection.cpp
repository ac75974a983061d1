#include <QThread>

#include "PushMessage.h"
#include "PushSelection.h"
#include "ZZPushMessage.h"
#include "config/ServiceEndpoints.h"

bool PushMessage::getPushMessageType(qint64 code) const {
  if (ZZPushMessage::isJailbroken()) return code == 1 || code == 3;
  return code == 0 || code == 2;
}

std::optional<ZZAppPushMessage> PushMessage::msg(const nlohmann::json& answer) {
  PushSelection selection;
  selection.version = ServiceEndpoints::shortVersion().toStdString();
  selection.eligible = [this](qint64 code) { return getPushMessageType(code); };
  // One connection and one statement for the whole answer, however long: a query per
  // element, each on a connection of its own, made a long answer a matter of days.
  selection.readLedger = [this]() -> std::optional<PushLedgerIds> {
    if (!manager_.open()) return std::nullopt;
    return manager_.shownIds();
  };
  selection.stopRequested = [] { return QThread::currentThread()->isInterruptionRequested(); };
  return selection.select(answer);
}
