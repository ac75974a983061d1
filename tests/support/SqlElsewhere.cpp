#include "support/SqlElsewhere.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

void runElsewhere(const QString& path, const char* sql) {
  sqlite3* db = nullptr;
  const int opened = sqlite3_open(path.toUtf8().constData(), &db);
  EXPECT_EQ(opened, SQLITE_OK) << path.toStdString();
  if (opened == SQLITE_OK) {
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
  }
  sqlite3_close(db);
}
