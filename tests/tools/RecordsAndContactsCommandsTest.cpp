// nivora-tool records, contacts import and contacts list, run as programs on a real store
// file and a real address book in the test's installation home.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <nlohmann/json.hpp>
#include <string_view>

#include "records/PersistentStoreStack.h"
#include "support/TestHome.h"
#include "tools/ToolRun.h"

namespace {

using tools_test::ToolRun;

ToolRun runTool(const QStringList& arguments) {
  return tools_test::runTool(arguments, testing_support::testHome() + QStringLiteral("/device"));
}

QString storePath() { return testing_support::testHome() + QStringLiteral("/Documents/Nivora.sqlite"); }

// Writes to the store file as another program would, through the sqlite3 shell.
void runSql(const QString& sql) {
  QDir().mkpath(QFileInfo(storePath()).absolutePath());
  ASSERT_EQ(QProcess::execute(QStringLiteral("sqlite3"), {storePath(), sql}), 0) << sql.toStdString();
}

QString platformFixture(const char* name) {
  return QStringLiteral(NIVORA_PLATFORM_FIXTURES "/") + QString::fromUtf8(name);
}

QString writeFile(const char* name, const QByteArray& content) {
  const QString path = testing_support::testHome() + u'/' + QString::fromUtf8(name);
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(content);
  return path;
}

// A store as the app leaves it: created by its first listing, then the calls arrive.
void storeCalls() {
  {
    PersistentStoreStack app;
    ASSERT_NE(app.managedObjectContext(), nullptr);
  }
  runSql(
      "INSERT INTO RecordList (mainCallKey, callTimeKey, inserNum, userPhoneNum, deleteAgo) VALUES "
      "('+86 138-0000-0001', '2014/10/19 23:59:59', '20141019235959', '13912345678', 'YES'),"
      "('=HYPERLINK(\"http://x\")', '2014/10/20 13:05:09', '20141020130509', '13912345678', 'YES'),"
      "('023,6543', '2014/10/18 08:00:00', '20141018080000', '13912345678', 'YES'),"
      "('13800000009', '2014/10/21 08:00:00', '20141021080000', '13912345678', 'NO'),"
      "('13800000001', '2014/10/22 08:00:00', '20141022080000', '18612345678', 'YES')");
  const QString contacts =
      writeFile("contacts.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:李娜\r\nTEL:13800000001\r\nEND:VCARD\r\n");
  ASSERT_EQ(runTool({"contacts", "import", contacts}).exitCode, 0);
}

}  // namespace

TEST(RecordsCommand, ExportsTheLiveRecordsNewestFirstAsCsvWithNamesAndTexts) {
  storeCalls();
  const ToolRun run = runTool({"records", "--number", "13912345678", "--format", "csv"});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(QString::fromUtf8(run.out).toStdString(),
            "caller,name,callTime,timeText\n"
            "\"=\"\"=HYPERLINK(\"\"\"\"http://x\"\"\"\")\"\"\",,2014/10/20 13:05:09,2014/10/20 13:05:09\n"
            "\"=\"\"+86 138-0000-0001\"\"\",李娜,2014/10/19 23:59:59,2014/10/19 23:59:59\n"
            "\"=\"\"023,6543\"\"\",,2014/10/18 08:00:00,2014/10/18 08:00:00\n");
}

TEST(RecordsCommand, ExportsJson) {
  storeCalls();
  const ToolRun run = runTool({"records", "--format", "json", "--number", "18612345678"});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(QString::fromUtf8(run.out).toStdString(),
            "[\n  {\n    \"callTime\": \"2014/10/22 08:00:00\",\n    \"caller\": \"13800000001\",\n"
            "    \"name\": \"李娜\",\n    \"timeText\": \"2014/10/22 08:00:00\"\n  }\n]\n");
  EXPECT_EQ(runTool({"records", "--format", "json", "--number", "13700000000"}).out, QByteArray("[]\n"));
}

namespace {

// The calls of storeCalls() a listing shows, as CSV rows.
const QString kHyperlinkRow =
    QStringLiteral("\"=\"\"=HYPERLINK(\"\"\"\"http://x\"\"\"\")\"\"\",,2014/10/20 13:05:09,2014/10/20 13:05:09");
const QString kPlusRow = QStringLiteral("\"=\"\"+86 138-0000-0001\"\"\",李娜,2014/10/19 23:59:59,2014/10/19 23:59:59");
const QString kCommaRow = QStringLiteral("\"=\"\"023,6543\"\"\",,2014/10/18 08:00:00,2014/10/18 08:00:00");
const QString kDeletedRow = QStringLiteral("\"=\"\"13800000009\"\"\",,2014/10/21 08:00:00,2014/10/21 08:00:00");

struct ListingCase {
  const char* name;
  QStringList options;
  QStringList rows;

  friend void PrintTo(const ListingCase& c, std::ostream* os) { *os << c.name; }
};

class RecordsListingTest : public ::testing::TestWithParam<ListingCase> {};

}  // namespace

TEST_P(RecordsListingTest, ListsTheCallsOfTheDayAndLaterLiveOrDeleted) {
  storeCalls();
  const ToolRun run = runTool(QStringList{"records", "--number", "13912345678"} + GetParam().options);
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(QString::fromUtf8(run.out),
            (QStringList{"caller,name,callTime,timeText"} + GetParam().rows).join(u'\n') + u'\n');
}

INSTANTIATE_TEST_SUITE_P(
    Options, RecordsListingTest,
    ::testing::Values(ListingCase{"SinceTheFirstDay", {"--since", "2014-10-18"}, {kHyperlinkRow, kPlusRow, kCommaRow}},
                      // A day starts at 00:00:00 and its last second belongs to it.
                      ListingCase{"SinceADayEndingWithACall", {"--since", "2014-10-19"}, {kHyperlinkRow, kPlusRow}},
                      ListingCase{"SinceTheLastLiveDay", {"--since", "2014-10-20"}, {kHyperlinkRow}},
                      // The call of the 21st was deleted; the 22nd's belongs to another number.
                      ListingCase{"SinceADayOfDeletedCallsOnly", {"--since", "2014-10-21"}, {}},
                      ListingCase{"Deleted", {"--deleted"}, {kDeletedRow}},
                      ListingCase{"DeletedSinceItsDay", {"--deleted", "--since", "2014-10-21"}, {kDeletedRow}},
                      ListingCase{"DeletedSinceTheDayAfter", {"--since", "2014-10-22", "--deleted"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// Callers a peer may send, each as the CSV writes it (a text cell showing what the list
// shows) and as the JSON writes it (exactly as stored).
struct CallerCase {
  const char* name;
  std::u16string_view stored;
  const char* csv;
  const char* json;
};

const CallerCase kCallers[] = {
    {"Landline", u"02312345678", "\"=\"\"02312345678\"\"\"", "\"02312345678\""},
    {"International", u"+85291234567", "\"=\"\"+85291234567\"\"\"", "\"+85291234567\""},
    {"RightToLeftOverride", u"\u202e13800000002", "\"=\"\"13800000002\"\"\"", "\"\\u202e13800000002\""},
    {"RightToLeftIsolate", u"1380\u2067000\u20690002", "\"=\"\"13800000002\"\"\"", "\"1380\\u2067000\\u20690002\""},
    {"FormulaAfterABlank", u" =1+1", "\"=\"\" =1+1\"\"\"", "\" =1+1\""},
    {"Tag", u"139\U000E0041", "\"=\"\"139\"\"\"", "\"139\\udb40\\udc41\""},
    {"Empty", u"", "", "\"\""},
};

class RecordsCallerTest : public ::testing::TestWithParam<CallerCase> {};

}  // namespace

TEST_P(RecordsCallerTest, ShowsTheCallerInASpreadsheetAsTheListDoesAndKeepsItExactInJson) {
  storeCalls();
  const QString caller = QString::fromUtf16(GetParam().stored.data(), static_cast<qsizetype>(GetParam().stored.size()));
  runSql(QStringLiteral("INSERT INTO RecordList (mainCallKey, callTimeKey, inserNum, userPhoneNum, deleteAgo) VALUES "
                        "('%1', '2014/10/23 08:00:00', '20141023080000', '13700000000', 'YES')")
             .arg(caller));
  const ToolRun csv = runTool({"records", "--number", "13700000000"});
  EXPECT_EQ(csv.exitCode, 0) << csv.err.toStdString();
  EXPECT_EQ(csv.out.toStdString(), std::string("caller,name,callTime,timeText\n") + GetParam().csv +
                                       ",,2014/10/23 08:00:00,2014/10/23 08:00:00\n");
  const ToolRun json = runTool({"records", "--number", "13700000000", "--format", "json"});
  EXPECT_EQ(json.exitCode, 0) << json.err.toStdString();
  EXPECT_TRUE(json.out.contains("\"caller\": " + QByteArray(GetParam().json) + ",\n")) << json.out.toStdString();
  // The escapes are JSON's own: the value parses back exactly as stored.
  const nlohmann::json parsed = nlohmann::json::parse(json.out.toStdString());
  EXPECT_EQ(QString::fromStdString(parsed.at(0).at("caller").get<std::string>()), caller);
}

INSTANTIATE_TEST_SUITE_P(Callers, RecordsCallerTest, ::testing::ValuesIn(kCallers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RecordsCommand, ANameThatLooksLikeAFormulaAfterBlanksIsWrittenAsText) {
  storeCalls();
  const QString contacts =
      writeFile("formula.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN: =1+1\r\nTEL:023 1234 5678\r\nEND:VCARD\r\n");
  ASSERT_EQ(runTool({"contacts", "import", contacts}).exitCode, 0);
  runSql(
      "INSERT INTO RecordList (mainCallKey, callTimeKey, inserNum, userPhoneNum, deleteAgo) VALUES "
      "('02312345678', '2014/10/23 08:00:00', '20141023080000', '13700000000', 'YES')");
  const ToolRun run = runTool({"records", "--number", "13700000000"});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_TRUE(run.out.endsWith("\"=\"\"02312345678\"\"\",' =1+1,2014/10/23 08:00:00,2014/10/23 08:00:00\n"))
      << run.out.toStdString();
}

TEST(RecordsCommand, RefusesArgumentsItDoesNotKnowBeforeTouchingTheStore) {
  const QStringList cases[] = {{"records", "--number", "139", "--format", "xml"},
                               {"records", "--number"},
                               {"records", "--limit", "5"},
                               {"records", "13912345678"},
                               {"records", "--number", "139", "--since", "2014/10/20"},
                               {"records", "--number", "139", "--since", "2014-1-5"},
                               {"records", "--number", "139", "--since", "2014-02-30"},
                               {"records", "--number", "139", "--since", "20141020"},
                               {"records", "--number", "139", "--since", "2014-10-20 00:00:00"},
                               {"records", "--number", "139", "--since", ""},
                               {"records", "--number", "139", "--since"},
                               {"records", "--number", "139", "--deleted=yes"}};
  for (const QStringList& arguments : cases) {
    const ToolRun run = runTool(arguments);
    EXPECT_EQ(run.exitCode, 2) << arguments.join(u' ').toStdString();
    EXPECT_EQ(run.out, QByteArray()) << arguments.join(u' ').toStdString();
    EXPECT_TRUE(run.err.startsWith("nivora-tool: ")) << run.err.toStdString();
  }
  EXPECT_FALSE(QFile::exists(storePath()));
}

TEST(RecordsCommand, AStoreOfAnotherKindIsReportedNotOpened) {
  runSql("CREATE TABLE Other (x TEXT)");
  const ToolRun run = runTool({"records", "--number", "13912345678"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, QByteArray());
  EXPECT_TRUE(run.err.endsWith("\nnivora-tool: cannot read the record store: the file holds another program's data\n"))
      << run.err.toStdString();
  EXPECT_EQ(run.err.count('\n'), 2) << run.err.toStdString();
}

TEST(ContactsImportCommand, AddsEveryContactOfTheExportsWithNewIdsAndNoSecondCopy) {
  const ToolRun first =
      runTool({"contacts", "import", platformFixture("apple-3.0.vcf"), platformFixture("gbk-2.1.vcf")});
  EXPECT_EQ(first.exitCode, 0) << first.err.toStdString();
  EXPECT_EQ(QString::fromUtf8(first.out).toStdString(), "1\t张伟\n2\tDr. John Q. Appleseed Jr.\n3\t王芳\n");
  EXPECT_EQ(first.err, QByteArray());
  const ToolRun again = runTool({"contacts", "import", platformFixture("gbk-2.1.vcf")});
  EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
  EXPECT_EQ(again.out, QByteArray());
  EXPECT_EQ(QString::fromUtf8(again.err).toStdString(),
            "nivora-tool: \"王芳\" is already in the address book; not added again\n");

  QFile book(testing_support::testHome() + QStringLiteral("/Library/AddressBook/Contacts.vcf"));
  ASSERT_TRUE(book.open(QIODevice::ReadOnly));
  const QByteArray content = book.readAll();
  EXPECT_EQ(content.count("BEGIN:VCARD"), 3);
  EXPECT_TRUE(content.contains("item1.X-ABLabel:激活提醒功能"));
}

struct ImportCase {
  const char* name;
  QByteArray book;     // the cards imported first
  QByteArray export_;  // then this file
  const char* added;   // what the second import prints
};

void PrintTo(const ImportCase& c, std::ostream* out) { *out << c.name; }

class ContactsImportSameContact : public ::testing::TestWithParam<ImportCase> {};

// The same contact is the same name with the same numbers, however they are written.
TEST_P(ContactsImportSameContact, IsAddedOnlyWhenNameOrNumbersDiffer) {
  ASSERT_EQ(runTool({"contacts", "import", writeFile("book.vcf", GetParam().book)}).exitCode, 0);
  const ToolRun run = runTool({"contacts", "import", writeFile("export.vcf", GetParam().export_)});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(QString::fromUtf8(run.out).toStdString(), GetParam().added);
}

const QByteArray kLiLei =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:李雷\r\nTEL:13800138000\r\nTEL:010 1234 5678\r\nEND:VCARD\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cards, ContactsImportSameContact,
    ::testing::Values(
        ImportCase{"NumbersWrittenOtherwise", kLiLei,
                   "BEGIN:VCARD\r\nVERSION:2.1\r\nN:;李雷;;;\r\nTEL;HOME:01012345678\r\nTEL;CELL:+86 138-0013-8000\r\n"
                   "TEL;VOICE:\r\nEND:VCARD\r\n",
                   ""},
        ImportCase{"AnotherNumber", kLiLei, "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:李雷\r\nTEL:13800138000\r\nEND:VCARD\r\n",
                   "2\t李雷\n"},
        ImportCase{"AnotherName", kLiLei,
                   "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:韩梅梅\r\nTEL:13800138000\r\nTEL:010 1234 5678\r\nEND:VCARD\r\n",
                   "2\t韩梅梅\n"},
        ImportCase{"TwiceInOneFile", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Anna\r\nEND:VCARD\r\n", kLiLei + kLiLei,
                   "2\t李雷\n"}),
    [](const ::testing::TestParamInfo<ImportCase>& info) { return std::string(info.param.name); });

TEST(ContactsImportCommand, NamesTheLinesItLeftOutAndImportsTheRest) {
  const QString path = writeFile("damaged.vcf",
                                 "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Boss;Big;;;\r\nTEL;WORK:1\r\nno colon here\r\n"
                                 "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Helper;Little;;;\r\nTEL;CELL:2\r\nEND:VCARD\r\n"
                                 "TEL:3\r\nEND:VCARD\r\n");
  const ToolRun run = runTool({"contacts", "import", path});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(QString::fromUtf8(run.out).toStdString(), "1\tBig Boss\n2\tLittle Helper\n");
  EXPECT_EQ(QString::fromUtf8(run.err),
            QStringLiteral("nivora-tool: %1: line 5: not a property (no \":\"), left out\n"
                           "nivora-tool: %1: line 6: a card begins inside the card of line 1 without an AGENT line; "
                           "read as a card of its own\n")
                .arg(path));
  EXPECT_EQ(QString::fromUtf8(runTool({"contacts", "list"}).out).toStdString(), "Big Boss\t1\t3\nLittle Helper\t2\n");
}

TEST(ContactsImportCommand, WritesNamesEscapedAsContactsListWritesThem) {
  const QString path = writeFile("names.vcf",
                                 "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Two\\nLines\r\nEND:VCARD\r\n"
                                 "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:\x1b[31mRed\xe2\x80\xae\r\nEND:VCARD\r\n");
  const ToolRun run = runTool({"contacts", "import", path});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(QString::fromUtf8(run.out).toStdString(), "1\tTwo\\nLines\n2\t\\x1B[31mRed\n");
  EXPECT_EQ(QString::fromUtf8(runTool({"contacts", "list"}).out).toStdString(), "Two\\nLines\n\\x1B[31mRed\n");
}

TEST(ContactsImportCommand, WritesIntoTheInstallationGivenByHome) {
  const QString other = testing_support::testHome() + QStringLiteral("/other-installation");
  ASSERT_TRUE(QDir().mkpath(other));
  const ToolRun run = runTool({"contacts", "import", "--home", other, platformFixture("gbk-2.1.vcf")});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(QString::fromUtf8(run.out).toStdString(), "1\t王芳\n");
  EXPECT_TRUE(QFile::exists(other + QStringLiteral("/Library/AddressBook/Contacts.vcf")));
  EXPECT_FALSE(QFile::exists(testing_support::testHome() + QStringLiteral("/Library/AddressBook/Contacts.vcf")));
  EXPECT_EQ(QString::fromUtf8(runTool({"contacts", "list", "--home", other}).out).toStdString(), "王芳\t15812345678\n");
}

TEST(ContactsImportCommand, ChangesNothingWhenAnyFileCannotBeUsed) {
  const QString notVCard = writeFile("notes.txt", "just some notes\n");
  const QStringList cases[] = {
      {"contacts", "import"},
      {"contacts", "import", platformFixture("apple-3.0.vcf"), "/no/such/file.vcf"},
      {"contacts", "import", platformFixture("apple-3.0.vcf"), notVCard},
      {"contacts", "import", "--home", "/no/such/installation", platformFixture("apple-3.0.vcf")},
      {"contacts", "import", "--home"}};
  for (const QStringList& arguments : cases) {
    const ToolRun run = runTool(arguments);
    EXPECT_EQ(run.exitCode, 2) << arguments.join(u' ').toStdString();
    EXPECT_EQ(run.out, QByteArray());
  }
  EXPECT_FALSE(QFile::exists(testing_support::testHome() + QStringLiteral("/Library/AddressBook/Contacts.vcf")));
}

namespace {

const QByteArray kTwoContacts =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:李雷\r\nTEL;TYPE=CELL:138-0013-8000\r\nTEL;TYPE=HOME:010 1234 "
    "5678\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Smith;Anna;;;\r\nFN:Anna Smith\r\nEND:VCARD\r\n";

// Writes an address book file into the installation at `home`, as a phone export would land.
void writeAddressBook(const QString& home, const QByteArray& content) {
  const QString path = home + QStringLiteral("/Library/AddressBook/Contacts.vcf");
  ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(content);
}

}  // namespace

TEST(ContactsListCommand, WritesEachContactsNameThenItsNumbersOneALine) {
  writeAddressBook(testing_support::testHome(), kTwoContacts);
  const ToolRun run = runTool({"contacts", "list"});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(QString::fromUtf8(run.out).toStdString(), "李雷\t138-0013-8000\t010 1234 5678\nAnna Smith\n");
}

TEST(ContactsListCommand, KeepsEachContactOnOneLineWithNothingHidden) {
  writeAddressBook(testing_support::testHome(),
                   "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:李\\n雷\r\nTEL:\u202e138-0013-8000\r\nEND:VCARD\r\n"
                   "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Anna\u2067Smith\u2069\r\nEND:VCARD\r\n");
  const ToolRun run = runTool({"contacts", "list"});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(QString::fromUtf8(run.out).toStdString(), "李\\n雷\t138-0013-8000\nAnnaSmith\n");
}

TEST(ContactsListCommand, ReadsTheInstallationGivenByHome) {
  const QString other = testing_support::testHome() + QStringLiteral("/other-installation");
  writeAddressBook(other, "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:王芳\r\nTEL:13912345678\r\nEND:VCARD\r\n");
  const ToolRun run = runTool({"contacts", "list", "--home", other});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(QString::fromUtf8(run.out).toStdString(), "王芳\t13912345678\n");
}

TEST(ContactsListCommand, AnEmptyBookListsNothingAndImportsShowUp) {
  EXPECT_EQ(runTool({"contacts", "list"}).out, QByteArray());
  const QString contacts = writeFile("two.vcf", kTwoContacts);
  ASSERT_EQ(runTool({"contacts", "import", contacts}).exitCode, 0);
  EXPECT_EQ(QString::fromUtf8(runTool({"contacts", "list"}).out).toStdString(),
            "李雷\t138-0013-8000\t010 1234 5678\nAnna Smith\n");
}
