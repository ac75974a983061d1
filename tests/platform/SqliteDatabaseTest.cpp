#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <chrono>
#include <thread>

#include "platform/store/SqliteDatabase.h"
#include "support/QtPrinters.h"
#include "support/TestHome.h"

using namespace platform;

namespace {

// A database file of the running test's own, removed first so a rerun starts empty.
QString databasePath() {
  const QString test =
      QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name()).replace(u'/', u'_');
  QDir home(testing_support::testHome());
  home.mkpath(QStringLiteral("sqlite"));
  const QString path = home.filePath(QStringLiteral("sqlite/") + test + QStringLiteral(".sqlite"));
  QFile::remove(path);
  return path;
}

std::unique_ptr<SqliteDatabase> openDatabase(const QString& path, int busyTimeoutMilliseconds = 2000) {
  SqliteError error;
  std::unique_ptr<SqliteDatabase> database =
      SqliteDatabase::open(path, {SqliteDatabase::Mode::ReadWriteCreate, busyTimeoutMilliseconds}, &error);
  EXPECT_TRUE(database) << error.message.toStdString();
  return database;
}

bool execute(SqliteDatabase& database, const QString& sql) {
  SqliteError error;
  const bool done = database.execute(sql, &error);
  EXPECT_TRUE(done) << error.message.toStdString();
  return done;
}

// Tries one insert on `database` and reports SQLite's code (0 when it was written).
int tryInsert(SqliteDatabase& database, const QString& value) {
  SqliteError error;
  SqliteStatement insert = database.prepare(QStringLiteral("INSERT INTO pushes (token) VALUES (?1)"), &error);
  if (!insert.isValid()) return error.code;
  insert.bindText(1, value);
  return insert.run() ? 0 : database.lastError(QStringLiteral("insert")).code;
}

class SqliteDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = databasePath();
    database_ = openDatabase(path_);
    ASSERT_TRUE(database_);
    ASSERT_TRUE(execute(*database_, QStringLiteral("CREATE TABLE pushes (token TEXT)")));
  }

  QString path_;
  std::unique_ptr<SqliteDatabase> database_;
};

class BoundTextTest : public SqliteDatabaseTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BoundTextTest, StaysDataAndComesBackUnchanged) {
  const QString value = QString::fromUtf8(GetParam());
  ASSERT_EQ(tryInsert(*database_, value), 0);
  SqliteError error;
  SqliteStatement read = database_->prepare(QStringLiteral("SELECT token, count(*) FROM pushes"), &error);
  ASSERT_TRUE(read.isValid()) << error.message.toStdString();
  ASSERT_TRUE(read.next());
  EXPECT_EQ(read.columnText(0), value);
  EXPECT_EQ(read.columnInt64(1), 1);
}

INSTANTIATE_TEST_SUITE_P(Texts, BoundTextTest,
                         ::testing::Values("O'Brien", "'); DROP TABLE pushes; --", "\"token\"", "?1 ?2", "",
                                           "推送 \xF0\x9F\x93\x9E", "a\nb\tc"));

TEST_F(SqliteDatabaseTest, RejectedTextNamesTheStatementAndSQLitesReason) {
  SqliteError error;
  SqliteStatement statement = database_->prepare(QStringLiteral("SELECT token FROM nowhere"), &error);
  EXPECT_FALSE(statement.isValid());
  EXPECT_EQ(error.primaryCode(), SQLITE_ERROR);
  EXPECT_TRUE(error.message.contains(QStringLiteral("SELECT token FROM nowhere"))) << error.message.toStdString();
  EXPECT_TRUE(error.message.contains(QStringLiteral("no such table: nowhere"))) << error.message.toStdString();
}

TEST_F(SqliteDatabaseTest, MissingFolderIsAClearOpenError) {
  SqliteError error;
  EXPECT_FALSE(SqliteDatabase::open(path_ + QStringLiteral(".missing/db.sqlite"), {}, &error));
  EXPECT_EQ(error.primaryCode(), SQLITE_CANTOPEN);
  EXPECT_TRUE(error.message.startsWith(path_)) << error.message.toStdString();
}

struct BusyCase {
  const char* name;
  int busyTimeoutMilliseconds;
  int expectedCode;  // of the second writer
};

class BusyTimeoutTest : public SqliteDatabaseTest, public ::testing::WithParamInterface<BusyCase> {};

// The first connection holds the write lock for a moment; the second writes from its own thread.
TEST_P(BusyTimeoutTest, SecondWriterWaitsForTheLockWithinItsTimeout) {
  std::unique_ptr<SqliteDatabase> second = openDatabase(path_, GetParam().busyTimeoutMilliseconds);
  ASSERT_TRUE(second);
  ASSERT_TRUE(execute(*database_, QStringLiteral("BEGIN IMMEDIATE")));
  ASSERT_EQ(tryInsert(*database_, QStringLiteral("first")), 0);
  int secondCode = -1;
  std::thread writer([&] { secondCode = tryInsert(*second, QStringLiteral("second")); });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(execute(*database_, QStringLiteral("COMMIT")));
  writer.join();
  EXPECT_EQ(secondCode, GetParam().expectedCode);
}

INSTANTIATE_TEST_SUITE_P(Timeouts, BusyTimeoutTest,
                         ::testing::Values(BusyCase{"Waits", 10000, SQLITE_OK},
                                           BusyCase{"NoTimeoutFailsAtOnce", 0, SQLITE_BUSY}),
                         [](const auto& info) { return std::string(info.param.name); });

// A statement dropped half-read must not keep its read lock: another connection could
// never write again.
TEST_F(SqliteDatabaseTest, StatementLeftHalfReadReleasesItsLock) {
  ASSERT_EQ(tryInsert(*database_, QStringLiteral("a")), 0);
  ASSERT_EQ(tryInsert(*database_, QStringLiteral("b")), 0);
  std::unique_ptr<SqliteDatabase> writer = openDatabase(path_, 0);
  ASSERT_TRUE(writer);
  for (int round = 0; round < 2; ++round) {  // the second round takes the cached statement
    {
      SqliteError error;
      SqliteStatement read = database_->prepare(QStringLiteral("SELECT token FROM pushes"), &error);
      ASSERT_TRUE(read.isValid());
      ASSERT_TRUE(read.next());
      EXPECT_EQ(tryInsert(*writer, QStringLiteral("while read")), SQLITE_BUSY);
    }
    EXPECT_EQ(tryInsert(*writer, QStringLiteral("after read")), SQLITE_OK);
  }
}

// The same text prepared while its cached statement is still stepping gets a cursor of its
// own; once both are dropped nothing is pending on the connection.
TEST_F(SqliteDatabaseTest, SameTextWhileSteppingGetsAStatementOfItsOwn) {
  ASSERT_EQ(tryInsert(*database_, QStringLiteral("a")), 0);
  ASSERT_EQ(tryInsert(*database_, QStringLiteral("b")), 0);
  const QString sql = QStringLiteral("SELECT token FROM pushes ORDER BY token");
  {
    SqliteError error;
    SqliteStatement outer = database_->prepare(sql, &error);
    ASSERT_TRUE(outer.next());
    SqliteStatement inner = database_->prepare(sql, &error);
    ASSERT_TRUE(inner.isValid());
    ASSERT_TRUE(inner.next());
    EXPECT_EQ(inner.columnText(0), QStringLiteral("a"));
    ASSERT_TRUE(outer.next());
    EXPECT_EQ(outer.columnText(0), QStringLiteral("b"));
  }
  // A statement still pending on the connection would make the drop fail ("table is locked").
  EXPECT_TRUE(execute(*database_, QStringLiteral("DROP TABLE pushes")));
}

}  // namespace
