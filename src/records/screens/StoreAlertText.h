#pragma once

#include <QString>
#include <optional>

#include "platform/store/ObjectStoreError.h"

struct StoreCondition;

// What the records screen tells the user about the record store: what is wrong and what
// the app did about it. Texts only; the screen shows them in an alert.
struct StoreAlertText {
  QString title;
  QString message;
};

// Nothing for a store that opened as usual.
std::optional<StoreAlertText> storeConditionAlert(const StoreCondition& condition);

// A read or write of the store failed with `failure`.
enum class StoreOperation { Saving, Deleting, Reading };
StoreAlertText storeFailureAlert(StoreOperation operation, const platform::ObjectStoreError& failure);
