#include "settings/SettingsKeys.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "support/QtPrinters.h"

namespace {

// Stored settings files and the shell's observers hold these texts.
TEST(SettingsKeysTest, TextsStayAndTheReplyCountRegistersZero) {
  EXPECT_EQ(SettingsKeys::feedbackReplyCount.key(), "keyFeedbackReplyCount");
  EXPECT_EQ(SettingsKeys::getFeedbackNotification, "GetFeedback");
  QTemporaryDir dir;
  platform::UserDefaults defaults(dir.filePath(QStringLiteral("defaults.json")));
  SettingsKeys::registerDefaults(defaults);
  EXPECT_EQ(defaults.objectForKey(QStringLiteral("keyFeedbackReplyCount")), QVariant(qint64{0}));
  SettingsKeys::feedbackReplyCount.setValue(3, defaults);
  EXPECT_EQ(SettingsKeys::feedbackReplyCount.value(defaults), 3);
}

}  // namespace
