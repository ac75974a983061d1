#include "platform/env/Log.h"

#include <gtest/gtest.h>

#include <utility>

#include "support/QtPrinters.h"

namespace {

struct PrintableCase {
  const char* name;
  QString text;
  QString written;
};

void PrintTo(const PrintableCase& c, std::ostream* out) { *out << c.name; }

class PrintableTest : public ::testing::TestWithParam<PrintableCase> {};

TEST_P(PrintableTest, EscapesWhatCouldBreakTheLineOrDriveTheTerminal) {
  EXPECT_EQ(platform::printable(GetParam().text), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PrintableTest,
    ::testing::Values(
        PrintableCase{"Plain", QStringLiteral("msg 1234 app 567"), QStringLiteral("msg 1234 app 567")},
        PrintableCase{"Chinese", QStringLiteral("请检查网络，稍后再试"), QStringLiteral("请检查网络，稍后再试")},
        PrintableCase{"NonBmpStays", QStringLiteral("😀𠀀"), QStringLiteral("😀𠀀")},
        PrintableCase{"ForgedLine", QStringLiteral("1\n2014-10-20 12:00:00.000 forged"),
                      QStringLiteral("1\\n2014-10-20 12:00:00.000 forged")},
        PrintableCase{"CarriageReturnAndTab", QStringLiteral("a\rb\tc"), QStringLiteral("a\\rb\\tc")},
        PrintableCase{"TerminalEscape", QStringLiteral("\x1b]0;title\x07\x1b[2J"),
                      QStringLiteral("\\x1B]0;title\\x07\\x1B[2J")},
        PrintableCase{"DeleteAndC1", QString(QChar(0x7f)) + QChar(0x85) + QChar(0x9b),
                      QStringLiteral("\\x7F\\x85\\x9B")},
        PrintableCase{"Bidirectional", QStringLiteral("id\u202Egnp.exe\u2066\u2069\u200E\u200F"),
                      QStringLiteral("id\\u202Egnp.exe\\u2066\\u2069\\u200E\\u200F")},
        PrintableCase{"ZeroWidth", QStringLiteral("a\u200Bb\u200Dc\uFEFF"), QStringLiteral("a\\u200Bb\\u200Dc\\uFEFF")},
        PrintableCase{"LineAndParagraphSeparators", QStringLiteral("a\u2028b\u2029"),
                      QStringLiteral("a\\u2028b\\u2029")},
        PrintableCase{"FormatBeyondTheBmp", QString::fromUcs4(U"a\U000E0001"), QStringLiteral("a\\U000E0001")},
        PrintableCase{"UnpairedSurrogate", QString(QChar(0xD800)) + u'x', QStringLiteral("\\uD800x")},
        PrintableCase{"BackslashItself", QStringLiteral("a\\nb"), QStringLiteral("a\\\\nb")}),
    [](const ::testing::TestParamInfo<PrintableCase>& info) { return std::string(info.param.name); });

// A line for the user: what a terminal draws as nothing is left out, the rest escaped alike.
TEST(PrintableTest, LeavesOutInvisibleCharactersWhenAsked) {
  const std::pair<QString, QString> cases[] = {
      {QStringLiteral("id\u202Egnp.exe\u2066\u2069\u200E\u200F"), QStringLiteral("idgnp.exe")},
      {QStringLiteral("a\u200Bb\u2028c\u2029"), QStringLiteral("abc")},
      {QString::fromUcs4(U"139\U000E0041"), QStringLiteral("139")},
      {QStringLiteral("\x1b[2J\t\\\u202E"), QStringLiteral("\\x1B[2J\\t\\\\")},
      {QString(QChar(0xD800)) + u'x', QStringLiteral("\\uD800x")},
      {QStringLiteral("李雷 😀"), QStringLiteral("李雷 😀")},
  };
  for (const auto& [text, written] : cases)
    EXPECT_EQ(platform::printable(text, platform::Invisible::LeftOut), written) << text.toStdString();
}

TEST(LogTest, OneCallIsOneLineWithThePeersTextEscaped) {
  ::testing::internal::CaptureStderr();
  platform::log(QStringLiteral("消息 %1 已显示").arg(QStringLiteral("7\n\x1b[31mforged\u202E")));
  const std::string written = ::testing::internal::GetCapturedStderr();
  const QString line = QString::fromStdString(written);
  EXPECT_EQ(line.count(u'\n'), 1) << written;
  EXPECT_TRUE(line.endsWith(QStringLiteral(" 消息 7\\n\\x1B[31mforged\\u202E 已显示\n"))) << written;
}

}  // namespace
