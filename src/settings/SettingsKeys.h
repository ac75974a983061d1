#pragma once

#include <QString>

#include "platform/settings/SettingValue.h"

// The settings tab's persisted settings and the shell's notification to it, each declared
// once. The key texts are what stored settings files hold: never change them.
//
// Not here: the remote switch's answer, kept per version under AppCheckSwitch::switchKey()
// ("checkSwitch_<version>", bool, no default: its absence means "ask the services").
namespace SettingsKeys {

// Feedback replies the user has not seen yet.
// Writers: AppDelegate::umCheck (adds the new replies), RespectViewController (0 once the
// feedback screen is opened). Reader: RespectViewController (the badge).
inline const platform::SettingValue<qint64> feedbackReplyCount{QStringLiteral("keyFeedbackReplyCount"), 0};

// Posted on the main thread when feedbackReplyCount has changed.
// Poster: AppDelegate::umCheck. Observer: RespectViewController.
inline const QString getFeedbackNotification = QStringLiteral("GetFeedback");

// Registers the defaults above; at launch, before any reader.
inline void registerDefaults(platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults()) {
  feedbackReplyCount.registerDefault(defaults);
}

}  // namespace SettingsKeys
