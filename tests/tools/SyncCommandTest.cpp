// nivora-tool sync, run as a program against the reference services over real HTTP, on a
// real store file in the test's installation home.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <optional>
#include <string>
#include <vector>

#include "platform/settings/UserDefaults.h"
#include "platform/store/SqliteDatabase.h"
#include "services/Misbehaviours.h"
#include "services/ReferenceServicesFixture.h"
#include "services/ServiceTime.h"
#include "support/QtPrinters.h"
#include "support/SqlElsewhere.h"
#include "support/TestHome.h"
#include "tools/ToolRun.h"

namespace {

using tools_test::ToolRun;

const QString kNumber = QStringLiteral("13912345678");

QString storePath() { return testing_support::testHome() + QStringLiteral("/Documents/Nivora.sqlite"); }

ToolRun runTool(const QStringList& arguments) {
  return tools_test::runTool(arguments, testing_support::testHome() + QStringLiteral("/device"));
}

// The stored calls of the number as `records` lists them: one CSV row each, newest first.
QStringList listed(const QStringList& options = {}) {
  const ToolRun run = runTool(QStringList{"records", "--number", kNumber} + options);
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  QStringList rows = QString::fromUtf8(run.out).split(u'\n', Qt::SkipEmptyParts);
  if (!rows.isEmpty()) rows.removeFirst();
  return rows;
}

// The stderr line nivora-tool ends a failure with (the platform's debug log may come before).
QString problemLine(const ToolRun& run) {
  const QStringList lines = QString::fromUtf8(run.err).split(u'\n', Qt::SkipEmptyParts);
  return lines.isEmpty() ? QString() : lines.last();
}

class SyncCommandTest : public ::testing::Test {
 protected:
  services::ReferenceServices& services() { return fixture_.services(); }

  // `count` calls for the number from distinct callers, one minute apart, the newest at
  // 2014/10/20 11:59:00 less `offset` minutes.
  void addCalls(int count, int offset = 0) {
    const std::optional<QDateTime> newest =
        services::service_time::parseCallTime(QStringLiteral("2014/10/20 11:59:00"));
    ASSERT_TRUE(newest.has_value());
    for (int i = offset; i < offset + count; ++i)
      services().state().addMissedCall(
          kNumber, {QStringLiteral("1380000%1").arg(i, 4, 10, QLatin1Char('0')), newest->addSecs(-60 * i)});
  }
  // A call newer than every call of addCalls.
  void addNewerCall(const QString& caller) {
    services().state().addMissedCall(
        kNumber, {caller, *services::service_time::parseCallTime(QStringLiteral("2014/10/20 12:30:00"))});
  }

  static void registerNumber() {
    platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setObject(kNumber, QStringLiteral("loginphonenumber"));
    ASSERT_TRUE(defaults.synchronize());
  }

  void misbehave(const nlohmann::json& plan) {
    QString error;
    const std::optional<services::Misbehaviour> misbehaviour = services::Misbehaviour::fromJson(plan, &error);
    ASSERT_TRUE(misbehaviour.has_value()) << error.toStdString();
    services().misbehaviours().add(*misbehaviour);
  }

  // The pages the services were asked for, in order.
  std::vector<int> requestedPages() {
    std::vector<int> pages;
    static const QRegularExpression pagePath(QStringLiteral("^/missedcalls/(\\d+)-20\\.html$"));
    for (const services::RecordedRequest& request : services().requests().list("/missedcalls/")) {
      const QRegularExpressionMatch match = pagePath.match(QString::fromStdString(request.path));
      if (match.hasMatch()) pages.push_back(match.captured(1).toInt());
    }
    return pages;
  }

 private:
  services::ReferenceServicesFixture fixture_;
};

TEST_F(SyncCommandTest, DownloadsEveryPageAndFindsNothingNewTheSecondTime) {
  addCalls(45);
  registerNumber();
  const ToolRun first = runTool({"sync"});
  EXPECT_EQ(first.exitCode, 0) << first.err.toStdString();
  EXPECT_EQ(first.out, QByteArray("45 new calls\n"));
  // Pages of 20 until the empty page past the last call.
  EXPECT_EQ(requestedPages(), (std::vector<int>{1, 2, 3, 4}));
  // The app's request: the registered number scrambled, the build's application id.
  const services::RecordedRequest request = services().requests().list("/missedcalls/1-20.html").front();
  EXPECT_EQ(request.decoded.value("key", ""), kNumber.toStdString());
  EXPECT_EQ(request.status, 200);

  const QStringList rows = listed();
  EXPECT_EQ(rows.size(), 45);
  EXPECT_EQ(QSet<QString>(rows.begin(), rows.end()).size(), 45);
  EXPECT_EQ(rows.first(), QStringLiteral("\"=\"\"13800000000\"\"\",,2014/10/20 11:59:00,2014/10/20 11:59:00"));
  EXPECT_EQ(rows.last(), QStringLiteral("\"=\"\"13800000044\"\"\",,2014/10/20 11:15:00,2014/10/20 11:15:00"));

  const ToolRun second = runTool({"sync"});
  EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
  EXPECT_EQ(second.out, QByteArray("0 new calls\n"));
  EXPECT_EQ(listed(), rows);

  addNewerCall(QStringLiteral("13600000000"));
  EXPECT_EQ(runTool({"sync"}).out, QByteArray("1 new call\n"));
  EXPECT_EQ(listed().size(), 46);
}

TEST_F(SyncCommandTest, ACallTheUserDeletedDoesNotComeBackAndIsNotCounted) {
  addCalls(3);
  registerNumber();
  ASSERT_EQ(runTool({"sync"}).out, QByteArray("3 new calls\n"));
  // Deleted in the app: kept as a tombstone.
  runElsewhere(storePath(), "UPDATE RecordList SET deleteAgo = 'NO' WHERE mainCallKey = '13800000001'");
  addNewerCall(QStringLiteral("13600000000"));

  const ToolRun run = runTool({"sync"});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(run.out, QByteArray("1 new call\n"));
  EXPECT_EQ(listed(), (QStringList{"\"=\"\"13600000000\"\"\",,2014/10/20 12:30:00,2014/10/20 12:30:00",
                                   "\"=\"\"13800000000\"\"\",,2014/10/20 11:59:00,2014/10/20 11:59:00",
                                   "\"=\"\"13800000002\"\"\",,2014/10/20 11:57:00,2014/10/20 11:57:00"}));
  EXPECT_EQ(listed({"--deleted"}), QStringList{"\"=\"\"13800000001\"\"\",,2014/10/20 11:58:00,2014/10/20 11:58:00"});
}

TEST_F(SyncCommandTest, AGivenNumberIsNormalisedAndNeedsNoRegistration) {
  addCalls(2);
  const ToolRun run = runTool({"sync", "--number", "+86 139-1234-5678"});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(run.out, QByteArray("2 new calls\n"));
  EXPECT_EQ(listed().size(), 2);
  // Still no one registered.
  EXPECT_EQ(runTool({"records"}).exitCode, 6);
}

TEST_F(SyncCommandTest, RecordsReadsTheGivenNumberAsSyncDoes) {
  addCalls(45);
  ASSERT_EQ(runTool({"sync", "--number", "+86 139-1234-5678"}).out, QByteArray("45 new calls\n"));
  const ToolRun listing = runTool({"records", "--number", "+86 139-1234-5678"});
  EXPECT_EQ(listing.exitCode, 0) << listing.err.toStdString();
  EXPECT_EQ(listing.out.count('\n'), 46);

  for (const char* notMobile : {"12345", "154 1234 5678", ""}) {
    const ToolRun run = runTool({"records", "--number", notMobile});
    EXPECT_EQ(run.exitCode, 2) << notMobile;
    EXPECT_EQ(run.out, QByteArray());
    EXPECT_TRUE(problemLine(run).startsWith(QStringLiteral("nivora-tool: --number needs a mobile number")))
        << run.err.toStdString();
  }
  // Without a registered number both say so alike.
  for (const char* command : {"records", "sync"}) {
    const ToolRun run = runTool({command});
    EXPECT_EQ(run.exitCode, 6) << command;
    EXPECT_EQ(problemLine(run), QStringLiteral("nivora-tool: no number is registered; give --number N"));
  }
}

TEST_F(SyncCommandTest, WithoutARegisteredNumberSendsNothingAndSaysSo) {
  addCalls(2);
  const ToolRun run = runTool({"sync"});
  EXPECT_EQ(run.exitCode, 6);
  EXPECT_EQ(run.out, QByteArray());
  EXPECT_EQ(problemLine(run), QStringLiteral("nivora-tool: no number is registered; give --number N"));
  EXPECT_TRUE(requestedPages().empty());
  EXPECT_FALSE(QFile::exists(storePath()));
}

TEST_F(SyncCommandTest, BadArgumentsSendNothingAndLeaveNoStore) {
  const QStringList cases[] = {{"sync", "--number", "12345"},
                               {"sync", "--number", "154 1234 5678"},
                               {"sync", "--number", "+86139123456789"},
                               {"sync", "--home", "/no/such/installation"},
                               {"sync", "--since", "2014-10-20"}};
  for (const QStringList& arguments : cases) {
    const ToolRun run = runTool(arguments);
    EXPECT_EQ(run.exitCode, 2) << arguments.join(u' ').toStdString();
    EXPECT_EQ(run.out, QByteArray());
  }
  EXPECT_TRUE(requestedPages().empty());
  EXPECT_FALSE(QFile::exists(storePath()));
}

TEST_F(SyncCommandTest, ANumberWithoutCallsHasNothingNew) {
  registerNumber();
  // The services answer a bare -10000 for a number that never had a call.
  const ToolRun run = runTool({"sync"});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(run.out, QByteArray("0 new calls\n"));
  EXPECT_EQ(requestedPages(), std::vector<int>{1});
}

TEST_F(SyncCommandTest, TheNoCallsCodeAsANumeralTextHasNothingNewEither) {
  registerNumber();
  misbehave({{"path", "/missedcalls/"}, {"mode", "body"}, {"body", R"("-10000")"}});
  const ToolRun run = runTool({"sync"});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(run.out, QByteArray("0 new calls\n"));
}

TEST_F(SyncCommandTest, AServiceThatRepeatsItsPageEndsThePages) {
  registerNumber();
  misbehave(
      {{"path", "/missedcalls/"},
       {"mode", "body"},
       {"count", 100},
       {"body",
        R"({"ReturnCode":10000,"MissedcallsInfo":[{"MainCall":"13800000001","CallTime":"2014/10/20 11:00:00"}]})"}});
  const ToolRun run = runTool({"sync"});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(run.out, QByteArray("1 new call\n"));
  EXPECT_EQ(requestedPages(), (std::vector<int>{1, 2}));
}

TEST_F(SyncCommandTest, ACallerSentAsANumberIsStoredWithItsDigits) {
  registerNumber();
  misbehave(
      {{"path", "/missedcalls/1-20.html"},
       {"mode", "body"},
       {"body",
        R"({"ReturnCode":10000,"MissedcallsInfo":[{"MainCall":13800000003,"CallTime":"2014/10/20 11:00:00"}]})"}});
  const ToolRun run = runTool({"sync"});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(run.out, QByteArray("1 new call\n"));
  EXPECT_EQ(listed(), QStringList{"\"=\"\"13800000003\"\"\",,2014/10/20 11:00:00,2014/10/20 11:00:00"});
}

TEST_F(SyncCommandTest, AFailureOnALaterPageKeepsThePagesBeforeIt) {
  addCalls(45);
  registerNumber();
  misbehave({{"path", "/missedcalls/2-20.html"}, {"mode", "status"}, {"status", 503}});
  const ToolRun failed = runTool({"sync"});
  EXPECT_EQ(failed.exitCode, 3);
  EXPECT_EQ(failed.out, QByteArray());
  EXPECT_EQ(problemLine(failed),
            QStringLiteral("nivora-tool: page 2: the record service answered HTTP status 503; the 1 page(s) before it "
                           "were stored, with 20 new calls"));
  EXPECT_EQ(listed().size(), 20);

  const ToolRun again = runTool({"sync"});
  EXPECT_EQ(again.out, QByteArray("25 new calls\n"));
  EXPECT_EQ(listed().size(), 45);
}

// Store files the store cannot use, each made by a function of the path.
struct UnusableStoreCase {
  const char* name;
  void (*make)(const QString& path);
  const char* problem;  // the whole problem line: words, the detail is in the log
};

const UnusableStoreCase kUnusableStores[] = {
    {"NotADatabase",
     [](const QString& path) {
       QFile file(path);
       ASSERT_TRUE(file.open(QIODevice::WriteOnly));
       file.write(QByteArray(4096, 'x'));
     },
     "nivora-tool: the record store cannot be used: the file is damaged or is not a database"},
    {"AnotherProgramsDatabase", [](const QString& path) { runElsewhere(path, "CREATE TABLE Other (x TEXT)"); },
     "nivora-tool: the record store cannot be used: the file holds another program's data"},
};

class UnusableStoreTest : public SyncCommandTest, public ::testing::WithParamInterface<UnusableStoreCase> {};

TEST_P(UnusableStoreTest, IsReportedBeforeAnyRequestAndLeftAsItIs) {
  addCalls(2);
  registerNumber();
  ASSERT_TRUE(QDir().mkpath(QFileInfo(storePath()).path()));
  GetParam().make(storePath());
  QFile store(storePath());
  ASSERT_TRUE(store.open(QIODevice::ReadOnly));
  const QByteArray before = store.readAll();
  store.close();

  const ToolRun run = runTool({"sync"});
  EXPECT_EQ(run.exitCode, 5);
  EXPECT_EQ(run.out, QByteArray());
  EXPECT_EQ(problemLine(run), QString::fromUtf8(GetParam().problem));
  // Said once in words; the one log line before it keeps the store's own error.
  EXPECT_EQ(run.err.count('\n'), 2) << run.err.toStdString();
  EXPECT_TRUE(requestedPages().empty());
  // Not set aside: the app, which may have it open, does that and tells its user.
  ASSERT_TRUE(store.open(QIODevice::ReadOnly));
  EXPECT_EQ(store.readAll(), before);
  EXPECT_EQ(QDir(QFileInfo(storePath()).path()).entryList(QDir::Files), QStringList{"Nivora.sqlite"});
}

INSTANTIATE_TEST_SUITE_P(Stores, UnusableStoreTest, ::testing::ValuesIn(kUnusableStores),
                         [](const auto& info) { return std::string(info.param.name); });

// Another program's write transaction, held until the object goes.
class HeldWriteLock {
 public:
  explicit HeldWriteLock(const QString& path) {
    platform::SqliteError error;
    database_ = platform::SqliteDatabase::open(path, {}, &error);
    EXPECT_TRUE(database_ && database_->execute(QStringLiteral("BEGIN IMMEDIATE"), &error))
        << error.message.toStdString();
  }
  ~HeldWriteLock() {
    platform::SqliteError error;
    if (database_) database_->execute(QStringLiteral("ROLLBACK"), &error);
  }

 private:
  std::unique_ptr<platform::SqliteDatabase> database_;
};

TEST_F(SyncCommandTest, AStoreAnotherProgramHoldsIsBusyNotDamaged) {
  addCalls(2);
  registerNumber();
  ASSERT_EQ(runTool({"sync"}).out, QByteArray("2 new calls\n"));
  addNewerCall(QStringLiteral("13600000000"));
  {
    const HeldWriteLock held(storePath());
    const ToolRun run = runTool({"sync"});
    EXPECT_EQ(run.exitCode, 7);
    EXPECT_EQ(run.out, QByteArray());
    EXPECT_EQ(problemLine(run), QStringLiteral("nivora-tool: the record store is busy: another program holds the "
                                               "store; try again when it is done"));
  }
  const ToolRun after = runTool({"sync"});
  EXPECT_EQ(after.exitCode, 0) << after.err.toStdString();
  EXPECT_EQ(after.out, QByteArray("1 new call\n"));
}

TEST_F(SyncCommandTest, SyncsAndListsTheInstallationGivenByHome) {
  addCalls(2);
  const QString other = testing_support::testHome() + QStringLiteral("/other-installation");
  ASSERT_TRUE(QDir().mkpath(other));
  EXPECT_EQ(runTool({"sync", "--home", other, "--number", kNumber}).out, QByteArray("2 new calls\n"));
  EXPECT_EQ(runTool({"records", "--home", other, "--number", kNumber}).out.count('\n'), 3);
  EXPECT_TRUE(listed().isEmpty());
}

// How each kind of failure on the first page ends the command.
struct FailureCase {
  const char* name;
  const char* misbehaviour;  // the admin form of the services' wrong answer; null: none
  const char* base;          // the record service's base URL instead of the services'; null: theirs
  int exitCode;
  const char* problem;  // what the problem line holds
};

const FailureCase kFailures[] = {
    {"Unreachable", nullptr, "http://127.0.0.1:1", 3, "page 1: the record service cannot be reached: "},
    {"TimedOut", R"({"mode": "delay", "seconds": 7})", nullptr, 3, "(error -1001)"},
    {"Dropped", R"({"mode": "drop"})", nullptr, 3, "page 1: the record service cannot be reached: "},
    {"ServerError", R"({"mode": "status", "status": 500})", nullptr, 3,
     "page 1: the record service answered HTTP status 500"},
    {"EmptyAnswer", R"({"mode": "empty"})", nullptr, 3, "page 1: the record service answered nothing"},
    {"Refused", R"({"mode": "body", "body": "{\"ReturnCode\": -10002}"})", nullptr, 4,
     "page 1: the record service refused it with ReturnCode -10002"},
    // A bare code other than -10000 is a refusal too, not a number without calls.
    {"BareNotAMobileNumber", R"({"mode": "body", "body": "-10001"})", nullptr, 4,
     "page 1: the record service refused it with code -10001"},
    {"BareBadRequest", R"({"mode": "body", "body": "-10002"})", nullptr, 4,
     "page 1: the record service refused it with code -10002"},
    {"AnArray", R"({"mode": "body", "body": "[]"})", nullptr, 4,
     "page 1: the record service's answer is neither a page nor a code (a JSON array)"},
    {"Null", R"({"mode": "body", "body": "null"})", nullptr, 4, "neither a page nor a code (a JSON null)"},
    {"AText", R"({"mode": "body", "body": "\"no calls\""})", nullptr, 4, "neither a page nor a code (a JSON string)"},
    {"NoReturnCode", R"({"mode": "body", "body": "{\"MissedcallsInfo\": []}"})", nullptr, 4,
     "page 1: the record service's answer carries no ReturnCode"},
    {"NotJson", R"({"mode": "body", "body": "<html>busy</html>", "contentType": "text/html"})", nullptr, 4,
     "page 1: the record service's answer is not JSON"},
};

class SyncFailureTest : public SyncCommandTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SyncFailureTest, ExitsWithTheFailuresStatusAndStoresNothing) {
  addCalls(5);
  registerNumber();
  if (GetParam().misbehaviour) {
    nlohmann::json plan = nlohmann::json::parse(GetParam().misbehaviour);
    plan["path"] = "/missedcalls/";
    misbehave(plan);
  }
  std::vector<std::pair<QString, QString>> variables;
  if (GetParam().base)
    variables.emplace_back(QStringLiteral("NIVORA_RECORD_SERVICE_BASE"), QString::fromLatin1(GetParam().base));
  const ToolRun run = tools_test::runTool({"sync"}, testing_support::testHome() + QStringLiteral("/device"), variables);
  EXPECT_EQ(run.exitCode, GetParam().exitCode);
  EXPECT_EQ(run.out, QByteArray());
  const QString problem = problemLine(run);
  EXPECT_TRUE(problem.startsWith(QStringLiteral("nivora-tool: page 1: "))) << problem.toStdString();
  EXPECT_TRUE(problem.contains(QString::fromUtf8(GetParam().problem))) << problem.toStdString();
  EXPECT_TRUE(listed().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Failures, SyncFailureTest, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
