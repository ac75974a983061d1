#pragma once

#include <QByteArray>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "PushDataManager.h"
#include "ZZAppPushMessage.h"

// The choice of at most one message from a parsed message list: the first main message of
// this version's entry that this device shows and the ledger does not know, or, for one
// whose application was promoted before, the first substitute of "Supply" that is left.
// Linear in the answer: the ledger is read once, and the substitute, which is the same for
// every main message that needs one, is looked for once.
struct PushSelection {
  std::string version;                        // the application's short version
  std::function<bool(qint64 code)> eligible;  // whether this device shows a "JailBreak" code
  // What the ledger knows, asked at most once, when the first element needs it; nothing
  // when the ledger cannot be used, and then every message counts as new.
  std::function<std::optional<PushLedgerIds>()> readLedger;
  // Asked at each element; once it answers yes the selection ends without a message.
  std::function<bool()> stopRequested = [] { return false; };

  // The message service's answer as the selection reads it: the numbers of the members it
  // takes as texts ("MsgID", "AppId", "Title", ...) read as their exact plain decimal texts,
  // so that two long ids a unit apart stay two ids. Nothing for a body that is not JSON.
  static std::optional<nlohmann::json> parse(const QByteArray& body);

  // REQUIRES: an answer read by parse(), or one whose text members hold texts or integers.
  std::optional<ZZAppPushMessage> select(const nlohmann::json& answer) const;

  // A member of an answer's object as the selection reads ids and texts: a string as it is,
  // an integer in decimal digits; nothing for a missing member or one of another type.
  static std::optional<QString> textOf(const nlohmann::json& object, const char* key);
};
