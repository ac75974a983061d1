#include "records/RecordsKeys.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "support/QtPrinters.h"

namespace {

// Stored settings files hold this text: a renamed key would lose the last refresh time.
TEST(RecordsKeysTest, LastUpdatedKeepsItsKeyAndRegistersAnEmptyDefault) {
  EXPECT_EQ(RecordsKeys::lastUpdated.key(), "LastUpdated");
  QTemporaryDir dir;
  platform::UserDefaults defaults(dir.filePath(QStringLiteral("defaults.json")));
  EXPECT_FALSE(defaults.objectForKey(QStringLiteral("LastUpdated")).isValid());
  RecordsKeys::registerDefaults(defaults);
  EXPECT_EQ(defaults.objectForKey(QStringLiteral("LastUpdated")), QVariant(QString()));
}

}  // namespace
