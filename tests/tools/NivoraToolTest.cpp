#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "tools/ToolRun.h"

// Case names as ctest lists them: the command line.
inline void PrintTo(const QStringList& arguments, std::ostream* out) { *out << arguments.join(u' ').toStdString(); }

namespace {

using tools_test::ToolRun;

const char* const deviceA = "0123456789abcdef0123456789abcdef01234567";
const char* const deviceB = "fedcba9876543210fedcba9876543210fedcba98";

// Runs the built program in a device of its own whose cross-application identifier is deviceB.
ToolRun runTool(const QStringList& arguments) {
  const QString deviceDir = testing_support::testHome() + QStringLiteral("/tool-device");
  QDir().mkpath(deviceDir);
  QFile identifier(deviceDir + QStringLiteral("/cross-application-identifier"));
  if (identifier.open(QIODevice::WriteOnly)) identifier.write(deviceB);
  identifier.close();

  return tools_test::runTool(arguments, deviceDir, {{QStringLiteral("TZ"), QStringLiteral("America/Los_Angeles")}});
}

struct CommandCase {
  QStringList arguments;
  const char* out;  // UTF-8
};

void PrintTo(const CommandCase& c, std::ostream* out) { PrintTo(c.arguments, out); }

class NivoraToolTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(NivoraToolTest, WritesOneLinePerInput) {
  const ToolRun run = runTool(GetParam().arguments);
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(run.out, QByteArray(GetParam().out));
}

// What --help and -h print: every command's usage, with the exit statuses of those that have them.
#define EMPTY_RESULTS \
  "  an input that gives nothing has an empty line and a note on stderr; exit status 1 when every input does\n"
const char* const kUsage =
    "usage: nivora-tool normalize TEXT...\n" EMPTY_RESULTS
    "usage: nivora-tool is-mobile TEXT...\n"
    "usage: nivora-tool scramble [--udid HEX40] TEXT...\nusage: nivora-tool unscramble TEXT...\n" EMPTY_RESULTS
    "usage: nivora-tool calltime [--now \"yyyy/MM/dd HH:mm:ss\"] TEXT...\n" EMPTY_RESULTS
    "usage: nivora-tool duration SECONDS...\n"
    "  a negative number has the length of its positive; one beyond 2147483647 gives nothing\n" EMPTY_RESULTS
    "usage: nivora-tool records [--home DIR] [--number N] [--since yyyy-MM-dd] [--deleted] [--format csv|json]\n"
    "  lists the live calls of the number (the registered one unless --number), newest first\n"
    "  --since keeps the calls of that day and later, by call time; with --deleted, the deleted\n"
    "  calls among those since that day (the store keeps no time of deletion)\n"
    "  exit status: 1 the record store cannot be read, 2 bad arguments, 6 no number registered\n"
    "usage: nivora-tool sync [--home DIR] [--number N]\n"
    "  downloads every page of the number's missed calls into the store; prints \"N new calls\"\n"
    "  exit status: 0 done, 2 bad arguments, 3 network failure (offline, time-out, HTTP error),\n"
    "  4 refused by the record service, 5 record store damaged or unusable, 6 no number registered,\n"
    "  7 record store busy (another program holds it; try again)\n"
    "usage: nivora-tool contacts import [--home DIR] [--address-book system|file] FILE.vcf...\n"
    "  adds the cards as new contacts (system: to the default address book); one line each: record id, name\n"
    "  a card the book already holds (same name and numbers) is not added again\n"
    "  exit status 1 when the address book was not changed\n"
    "usage: nivora-tool contacts list [--home DIR] [--address-book system|file]\n"
    "  one contact a line: its name, then its numbers, tab-separated\n"
    "  --address-book: the desktop's address book or the installation's vCard file\n"
    "  (default: as the app chooses: NIVORA_ADDRESS_BOOK, else the setting\n"
    "  AddressBookKind, else system when its service answers on the session bus)\n"
    "usage: nivora-tool contacts export [--home DIR] [--address-book system|file]\n"
    "  every contact as vCard 3.0 on standard output, for contacts import\n"
    "usage: nivora-tool promotion pending [--home DIR]\n"
    "usage: nivora-tool push ledger [--home DIR]\n";

INSTANTIATE_TEST_SUITE_P(
    Commands, NivoraToolTest,
    ::testing::Values(
        CommandCase{{"normalize", "+86 139-1234-5678", "(023) 1234-5678", "电话：0086 13912345678", ""},
                    "13912345678\n02312345678\n13912345678\n\n"},
        CommandCase{{"normalize", "--", "--86"}, "86\n"},
        CommandCase{{"is-mobile", "13912345678", "14712345678", "+8613912345678"}, "true\nfalse\nfalse\n"},
        CommandCase{{"scramble", "--udid", deviceA, "13912345678", "short"},
                    "TVRNN01U670wMVQ2N0l6TkRVMk56Zz0=\nshort\n"},
        // Without --udid the device's own identifier is used.
        CommandCase{{"scramble", "13912345678"}, "TVRNNfeU981mZVQ5OEl6TkRVMk56Zz0=\n"},
        CommandCase{{"unscramble", "TVRNNfeU981mZVQ5OEl6TkRVMk56Zz0=", "not scrambled text", "short",
                     "中文中文中文中文中文中文"},
                    "13912345678\n\nshort\n\n"},
        CommandCase{{"unscramble", "NUxpd01D67UwMXA2N2FINTVTMTZLK2Q1WSszNTZDQjVMaUE1THFNNUxpSjVadWI="},
                    "中文电话号码一二三四\n"},
        // --now is read in the service's zone, whatever the machine's zone.
        CommandCase{{"calltime", "--now", "2014/10/20 12:00:00", "2014/10/20 00:00:00", "2014/10/19 23:59:59",
                     "2014/10/14 00:00:00", "2014/10/13 23:59:59", "2014/1/05 3:04:05", "2014/10/20 12:00:00x"},
                    "2014/10/20 00:00:00\t今天 00:00:00\n2014/10/19 23:59:59\t昨天 23:59:59\n"
                    "2014/10/14 00:00:00\t周二 00:00:00\n2014/10/13 23:59:59\t2014/10/13 23:59:59\n"
                    "2014/01/05 03:04:05\t2014/01/05 03:04:05\n\t\n"},
        CommandCase{{"calltime", "--now", "2014/10/20 00:30:00", "2014/10/20 00:10:00"},
                    "2014/10/20 00:10:00\t今天 00:10:00\n"},
        CommandCase{{"duration", "0.9", "59", "60", "3599", "3600", "-61", "59.9999", "1e3", "+5"},
                    "0秒\n59秒\n1分钟0秒\n59分钟59秒\n1小时0分钟0秒\n1分钟1秒\n59秒\n16分钟40秒\n5秒\n"},
        CommandCase{{"duration", "2147483647", "-2147483647.9"}, "596523小时14分钟7秒\n596523小时14分钟7秒\n"},
        CommandCase{{"--help"}, kUsage}, CommandCase{{"--version"}, "nivora-tool " NIVORA_PROJECT_VERSION "\n"},
        CommandCase{{"-h"}, kUsage},
        // An option's value may be joined to its name.
        CommandCase{{"scramble", QStringLiteral("--udid=%1").arg(deviceA), "13912345678"},
                    "TVRNN01U670wMVQ2N0l6TkRVMk56Zz0=\n"},
        CommandCase{{"duration", "--", "-5"}, "5秒\n"}));

// `nivora-tool WORDS --help` (or -h) prints the block of kUsage that the words name: one
// subcommand's usage and details, or those of every subcommand whose name they begin.
QByteArray usageOf(const QStringList& words) {
  const QByteArray prefix = "usage: nivora-tool " + words.join(u' ').toUtf8() + ' ';
  QByteArray blocks;
  bool inBlock = false;
  for (const QByteArray& line : QByteArray(kUsage).trimmed().split('\n')) {
    if (line.startsWith("usage: ")) inBlock = line.startsWith(prefix);
    if (inBlock) blocks += line + '\n';
  }
  return blocks;
}

struct HelpCase {
  QStringList words;      // naming the subcommand or a group of them
  QStringList arguments;  // the rest of the command line, asking for help
};

void PrintTo(const HelpCase& c, std::ostream* out) { PrintTo(c.words + c.arguments, out); }

class SubcommandHelpTest : public ::testing::TestWithParam<HelpCase> {};

TEST_P(SubcommandHelpTest, PrintsItsOwnUsageAndSucceeds) {
  const QByteArray usage = usageOf(GetParam().words);
  ASSERT_FALSE(usage.isEmpty());
  const ToolRun run = runTool(GetParam().words + GetParam().arguments);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out.toStdString(), usage.toStdString());
  EXPECT_EQ(run.err.toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Subcommands, SubcommandHelpTest,
    ::testing::Values(HelpCase{{"normalize"}, {"--help"}}, HelpCase{{"is-mobile"}, {"-h"}},
                      HelpCase{{"scramble"}, {"--help"}}, HelpCase{{"unscramble"}, {"-h"}},
                      HelpCase{{"calltime"}, {"--help"}}, HelpCase{{"duration"}, {"-h"}},
                      HelpCase{{"records"}, {"--help"}}, HelpCase{{"sync"}, {"--help"}}, HelpCase{{"sync"}, {"-h"}},
                      HelpCase{{"contacts", "import"}, {"--help"}}, HelpCase{{"contacts", "list"}, {"-h"}},
                      HelpCase{{"contacts", "export"}, {"--help"}}, HelpCase{{"promotion", "pending"}, {"--help"}},
                      HelpCase{{"push", "ledger"}, {"--help"}},
                      // Help wins over the other arguments, whatever they are, up to a "--".
                      HelpCase{{"sync"}, {"--home", "/no/such/installation", "--help"}},
                      HelpCase{{"records"}, {"--deleted", "-h", "--format", "xml"}},
                      HelpCase{{"normalize"}, {"13912345678", "--help"}}, HelpCase{{"duration"}, {"five", "-h"}},
                      // A group's help is that of each subcommand in it.
                      HelpCase{{"contacts"}, {"--help"}}, HelpCase{{"push"}, {"-h"}}));

// After "--" the help words are inputs like any other.
TEST(SubcommandHelpTest, IsAnInputAfterTheEndOfOptions) {
  const ToolRun run = runTool({"normalize", "--", "--help", "-h"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, QByteArray("\n\n"));
}

struct EmptyResultCase {
  QStringList arguments;
  const char* out;
  const char* err;  // every line nivora-tool writes to stderr
  int exitCode;
};

void PrintTo(const EmptyResultCase& c, std::ostream* out) { PrintTo(c.arguments, out); }

class EmptyResultTest : public ::testing::TestWithParam<EmptyResultCase> {};

TEST_P(EmptyResultTest, NamesEachInputThatGaveNothing) {
  const ToolRun run = runTool(GetParam().arguments);
  EXPECT_EQ(run.exitCode, GetParam().exitCode);
  EXPECT_EQ(run.out, QByteArray(GetParam().out));
  EXPECT_EQ(run.err, QByteArray(GetParam().err));
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, EmptyResultTest,
    ::testing::Values(
        EmptyResultCase{{"calltime", "garbage"},
                        "\t\n",
                        "nivora-tool: \"garbage\" is not a call time (yyyy/MM/dd HH:mm:ss, a day that exists)\n",
                        1},
        EmptyResultCase{{"calltime", "2014/02/30 10:00:00", "2014/10/20 00:00:00"},
                        "\t\n2014/10/20 00:00:00\t2014/10/20 00:00:00\n",
                        "nivora-tool: \"2014/02/30 10:00:00\" is not a call time (yyyy/MM/dd HH:mm:ss, a day that "
                        "exists)\n",
                        0},
        EmptyResultCase{{"normalize", "abc", "a\nb"},
                        "\n\n",
                        "nivora-tool: \"abc\" holds no digit or + of a number\n"
                        "nivora-tool: \"a\\nb\" holds no digit or + of a number\n",
                        1},
        EmptyResultCase{{"unscramble", "not scrambled", "short"},
                        "\nshort\n",
                        "nivora-tool: \"not scrambled\" is not a scrambled value\n",
                        0},
        EmptyResultCase{
            {"unscramble", "not scrambled"}, "\n", "nivora-tool: \"not scrambled\" is not a scrambled value\n", 1},
        EmptyResultCase{{"duration", "12345678901234567890", "-1e300"},
                        "\n\n",
                        "nivora-tool: 12345678901234567890 seconds is longer than the longest length shown (2147483647 "
                        "seconds)\n"
                        "nivora-tool: -1e300 seconds is longer than the longest length shown (2147483647 seconds)\n",
                        1},
        EmptyResultCase{
            {"duration", "2147483648", "61"},
            "\n1分钟1秒\n",
            "nivora-tool: 2147483648 seconds is longer than the longest length shown (2147483647 seconds)\n",
            0}));

// The carrier of a mobile number is a debug line, off unless asked for.
TEST(IsMobileCommand, WritesNothingButTheAnswers) {
  const ToolRun run = runTool({"is-mobile", "13912345678", "18612345678", "18912345678", "13012345678"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, QByteArray("true\ntrue\ntrue\ntrue\n"));
  EXPECT_EQ(run.err, QByteArray());
  const ToolRun asked =
      tools_test::runTool({"is-mobile", "13912345678"}, testing_support::testHome(),
                          {{QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("nivora.phonenumber.debug=true")}});
  EXPECT_TRUE(asked.err.endsWith(" China Mobile\n")) << asked.err.toStdString();
}

class BadArgumentsTest : public ::testing::TestWithParam<QStringList> {};

TEST_P(BadArgumentsTest, ExitWithOneUsageLineAndNoOutput) {
  const ToolRun run = runTool(GetParam());
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, QByteArray());
  EXPECT_TRUE(run.err.startsWith("nivora-tool: ")) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains("usage: nivora-tool ")) << run.err.toStdString();
  EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
  EXPECT_TRUE(run.err.endsWith('\n'));
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, BadArgumentsTest,
    ::testing::Values(
        QStringList{}, QStringList{"frobnicate", "1"}, QStringList{"normalize"}, QStringList{"normalize", "--"},
        QStringList{"is-mobile", "--verbose", "139"}, QStringList{"scramble", "--udid"},
        QStringList{"scramble", "--udid", "13912345678"},
        QStringList{"scramble", "--udid", "0123456789ABCDEF0123456789ABCDEF01234567", "13912345678"},
        QStringList{"scramble", "--udid", deviceA}, QStringList{"calltime", "--now", "now", "2014/10/20 00:00:00"},
        QStringList{"calltime", "--now", "2014/10/20 12:00:00"}, QStringList{"duration", "5", "five"},
        QStringList{"duration", "nan"}, QStringList{"duration", "inf"}, QStringList{"duration", "1,5"},
        QStringList{"duration", ""}, QStringList{"--frobnicate"}, QStringList{"contacts", "list", "extra"},
        QStringList{"contacts", "list", "--home"}, QStringList{"contacts", "list", "--home", "/no/such/installation"},
        QStringList{"sync", "13912345678"}, QStringList{"sync", "--number"}, QStringList{"sync", "--number", "12345"},
        QStringList{"sync", "--number", "14712345678"}, QStringList{"sync", "--number", ""},
        QStringList{"sync", "--home", "/no/such/installation"}, QStringList{"records", "--deleted=yes"},
        QStringList{"records", "--deleted", "yes"}, QStringList{"frobnicate", "--help"},
        QStringList{"contacts", "send", "--help"}, QStringList{"contacts", "list", "--address-book", "cloud"},
        QStringList{"contacts", "export", "out.vcf"}));

}  // namespace
