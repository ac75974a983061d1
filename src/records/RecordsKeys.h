#pragma once

#include <QString>

#include "platform/settings/SettingValue.h"

// The records' persisted settings, each declared once. The key texts are what stored
// settings files hold: never change them.
namespace RecordsKeys {

// The refresh title of the last successful download ("上次刷新时间 ..."); "" before one.
// Writer: RecordViewController::handleData. Readers: RecordViewController::viewDidLoad
// (the pull-to-refresh title), the screenshot tour.
inline const platform::SettingValue<QString> lastUpdated{QStringLiteral("LastUpdated"), QString()};

// Whether the records list shows the calls of one caller on one day as one row with
// their count. Writer: SettingViewController (its switch). Reader: RecordViewController.
inline const platform::SettingValue<bool> groupRepeatedCalls{QStringLiteral("groupRepeatedCalls"), false};

// Registers the defaults above; at launch, before any reader.
inline void registerDefaults(platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults()) {
  lastUpdated.registerDefault(defaults);
  groupRepeatedCalls.registerDefault(defaults);
}

}  // namespace RecordsKeys
