#pragma once

#include <QString>
#include <QVariant>
#include <type_traits>

#include "platform/settings/UserDefaults.h"

namespace platform {

// One persisted setting: its key in UserDefaults, its type and its default, declared once
// in its subsystem's table (AccountKeys, RecordsKeys, SettingsKeys) so that no reader or
// writer spells the key again. The key text is what the settings file holds: it never
// changes. T is QString, bool or qint64.
template <typename T>
class SettingValue {
  static_assert(std::is_same_v<T, QString> || std::is_same_v<T, bool> || std::is_same_v<T, qint64>);

 public:
  SettingValue(QString key, T defaultValue) : key_(std::move(key)), default_(std::move(defaultValue)) {}

  const QString& key() const { return key_; }
  const T& defaultValue() const { return default_; }

  // The stored value, else the registered default (see registerDefault), by the rules of
  // UserDefaults' typed readers.
  T value(const UserDefaults& defaults = UserDefaults::standardUserDefaults()) const {
    if constexpr (std::is_same_v<T, QString>) {
      return defaults.stringForKey(key_);
    } else if constexpr (std::is_same_v<T, bool>) {
      return defaults.boolForKey(key_);
    } else {
      return defaults.integerForKey(key_);
    }
  }
  void setValue(const T& value, UserDefaults& defaults = UserDefaults::standardUserDefaults()) const {
    defaults.setObject(QVariant::fromValue(value), key_);
  }
  // Makes the default the fall-back value (never written to the file).
  void registerDefault(UserDefaults& defaults = UserDefaults::standardUserDefaults()) const {
    defaults.registerDefaults({{key_, QVariant::fromValue(default_)}});
  }

 private:
  const QString key_;
  const T default_;
};

}  // namespace platform
