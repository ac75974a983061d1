#include "platform/contacts/VCard.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "support/QtPrinters.h"

namespace {

using platform::AddressBookPerson;

QString fixturePath(const char* name) { return QStringLiteral(NIVORA_PLATFORM_FIXTURES "/") + QString::fromUtf8(name); }

QByteArray fixture(const char* name) {
  QFile file(fixturePath(name));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
  return file.readAll();
}

// "name | label: value [other types] | ..." per person.
QStringList summary(const std::vector<AddressBookPerson>& people) {
  QStringList result;
  for (const AddressBookPerson& person : people) {
    QStringList parts{person.compositeName()};
    for (const platform::AddressBookPhone& phone : person.phones) {
      QString entry = phone.label + QStringLiteral(": ") + phone.value;
      if (!phone.otherTypes.isEmpty()) entry += QStringLiteral(" [") + phone.otherTypes.join(u',') + u']';
      parts << entry;
    }
    result << parts.join(QStringLiteral(" | "));
  }
  return result;
}

QStringList keptProperties(const std::vector<AddressBookPerson>& people) {
  QStringList result;
  for (const AddressBookPerson& person : people)
    for (const platform::VCardProperty& property : person.otherProperties)
      result << (property.group.isEmpty() ? QString() : property.group + u'.') + property.name + u':' + property.value;
  return result;
}

struct ReadCase {
  const char* file;
  QStringList people;
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.file; }

const ReadCase kReadCases[] = {
    {"apple-3.0.vcf",
     {QStringLiteral("张伟 | 激活提醒功能: **62*02388888888# [pref] | mobile: +86 139-1234-5678 [VOICE] | "
                     "home fax: (023) 6543-2100 | other: +86 138 0000 0002"),
      QStringLiteral("Dr. John Q. Appleseed Jr. | iPhone: +1 (408) 555-0101 [VOICE,pref] | work: +1 408 555 0102 "
                     "[VOICE] | pager: +1 408 555 0103 | main: +1 408 555 0104")}},
    {"android-2.1.vcf",
     {QStringLiteral("李小龙 | mobile: 13912345678 | work: 023-6123-4567 | Nivora: +8613800000003 | "
                     "home fax: 023 6123 4568"),
      QStringLiteral(" | mobile: +86 186 1234 5678 [PREF] | :  [VOICE]")}},
    {"gbk-2.1.vcf", {QStringLiteral("王芳 | mobile: 15812345678")}},
    {"rfc6350-4.0.vcf",
     {QStringLiteral("Émilie Durand | mobile: +33-6-12-34-56-78 [voice,PREF] | work: +33-1-23-45-67-89"),
      QStringLiteral("Nivora")}},
};

}  // namespace

class VCardRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(VCardRead, ReadsNamesPhonesAndLabels) {
  QStringList problems;
  EXPECT_EQ(summary(platform::vcard::read(fixture(GetParam().file), &problems)), GetParam().people);
  EXPECT_EQ(problems, QStringList());
}

TEST_P(VCardRead, WritingAsThreeZeroAndReadingBackKeepsEverything) {
  const std::vector<AddressBookPerson> read = platform::vcard::read(fixture(GetParam().file));
  const QByteArray written = platform::vcard::write(read);
  const std::vector<AddressBookPerson> again = platform::vcard::read(written);
  EXPECT_EQ(summary(again), summary(read));
  EXPECT_EQ(keptProperties(again), keptProperties(read));
  for (const QByteArray& line : written.split('\n')) EXPECT_LE(line.size(), 76) << line.toStdString();  // 75 + CR
}

INSTANTIATE_TEST_SUITE_P(Exports, VCardRead, ::testing::ValuesIn(kReadCases),
                         [](const ::testing::TestParamInfo<ReadCase>& info) {
                           return QString::fromLatin1(info.param.file).remove(u'.').remove(u'-').toStdString();
                         });

TEST(VCard, KeepsWhatItDoesNotInterpretDecoded) {
  EXPECT_EQ(keptProperties(platform::vcard::read(fixture("apple-3.0.vcf"))),
            QStringList({"PRODID:-//Apple Inc.//iPhone OS 8.0//EN", "ORG:重庆邮电有限公司;客服部;",
                         "item3.EMAIL:zhang.wei@example.com",
                         "NOTE:First line\\nsecond line\\, with a comma and a long "
                         "tail that goes on and on past the fold",
                         "item3.X-ABLABEL:_$!<Work>!$_"}));
  EXPECT_EQ(keptProperties(platform::vcard::read(fixture("android-2.1.vcf"))),
            QStringList({"NOTE:地址：重庆市渝中区", "EMAIL:li@example.com"}));
}

// A value of thousands of physical lines joins to exactly the text that was encoded, colons,
// quotes and encoded "=" at the line ends included.
TEST(VCard, JoinsAQuotedPrintableValueOfManyLinesExactly) {
  QString note;
  for (int i = 0; i < 3000; ++i) note += QStringLiteral("第%1行: \"地址\"=重庆 ").arg(i);
  QByteArray encoded;
  for (char c : note.toUtf8()) {
    const auto byte = static_cast<unsigned char>(c);
    encoded +=
        byte >= 0x21 && byte <= 0x7e && byte != '=' ? QByteArray(1, c) : "=" + QByteArray::number(byte, 16).toUpper();
  }
  QByteArray card = "BEGIN:VCARD\r\nVERSION:2.1\r\nN:;Long;;;\r\nNOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:";
  for (qsizetype at = 0; at < encoded.size(); at += 72) card += encoded.mid(at, 72) + "=\r\n";
  card += "\r\nTEL:1\r\nEND:VCARD\r\n";
  QStringList problems;
  const std::vector<AddressBookPerson> people = platform::vcard::read(card, &problems);
  EXPECT_EQ(problems, QStringList());
  EXPECT_EQ(summary(people), QStringList({QStringLiteral("Long | : 1")}));
  EXPECT_EQ(keptProperties(people), QStringList({QStringLiteral("NOTE:") + note}));
}

TEST(VCard, WritesTheGoldenThreeZeroForm) {
  AddressBookPerson service;
  service.recordID = 1;
  service.firstName = QStringLiteral("Nivora");
  service.phones = {{QStringLiteral("激活提醒功能"), QStringLiteral("**62*02388888888#"), {}},
                    {QStringLiteral("关闭提醒功能"), QStringLiteral("##62#"), {}}};
  AddressBookPerson person;
  person.recordID = 27;
  person.lastName = QStringLiteral("欧阳");
  person.firstName = QStringLiteral("娜娜");
  person.phones = {{platform::AddressBookLabel::mobile, QStringLiteral("+86 139 1234 5678"), {QStringLiteral("PREF")}},
                   {platform::AddressBookLabel::homeFax, QStringLiteral("023-6543-2100"), {}},
                   {QString(), QStringLiteral("10086"), {}}};
  person.otherProperties = {
      {QStringLiteral("item1"),
       QStringLiteral("EMAIL"),
       {{QStringLiteral("TYPE"), QStringLiteral("INTERNET")}},
       QStringLiteral("nana@example.com")},
      {QString(),
       QStringLiteral("NOTE"),
       {},
       QStringLiteral(
           "备注：这是一段很长的中文备注，用来检查折行不会把一个汉字的字节拆开。\nSecond line; semicolons kept")}};
  const QByteArray written = platform::vcard::write({service, person});
  EXPECT_EQ(QString::fromUtf8(written), QString::fromUtf8(fixture("written-3.0.vcf")));
}

namespace {

// vcard-golden/NAME.vcf reads to the cards that write as NAME.vcf.ref, with the problems of
// NAME.vcf.problems (one a line; no file when the read is complete). A new case is a new
// file.
QStringList goldenCases() {
  return QDir(QStringLiteral(NIVORA_PLATFORM_FIXTURES "/vcard-golden"))
      .entryList({QStringLiteral("*.vcf")}, QDir::Files);
}

QByteArray goldenFile(const QString& name, bool required = true) {
  QFile file(QStringLiteral(NIVORA_PLATFORM_FIXTURES "/vcard-golden/") + name);
  if (!file.open(QIODevice::ReadOnly)) {
    EXPECT_FALSE(required) << name.toStdString();
    return {};
  }
  return file.readAll();
}

}  // namespace

class VCardGolden : public ::testing::TestWithParam<QString> {};

TEST_P(VCardGolden, ReadsToTheCardsOfItsReferenceAndTheReferenceReadsBackTheSame) {
  const QString name = GetParam();
  QStringList problems;
  const std::vector<AddressBookPerson> read = platform::vcard::read(goldenFile(name), &problems);
  const QByteArray reference = goldenFile(name + QStringLiteral(".ref"));
  EXPECT_EQ(QString::fromUtf8(platform::vcard::write(read)), QString::fromUtf8(reference));
  const QByteArray expectedProblems = goldenFile(name + QStringLiteral(".problems"), false);
  EXPECT_EQ(problems,
            expectedProblems.isEmpty() ? QStringList() : QString::fromUtf8(expectedProblems.trimmed()).split(u'\n'));

  QStringList problemsAgain;
  const std::vector<AddressBookPerson> again = platform::vcard::read(reference, &problemsAgain);
  EXPECT_EQ(problemsAgain, QStringList());
  EXPECT_EQ(summary(again), summary(read));
  EXPECT_EQ(keptProperties(again), keptProperties(read));
  EXPECT_EQ(QString::fromUtf8(platform::vcard::write(again)), QString::fromUtf8(reference));
}

INSTANTIATE_TEST_SUITE_P(Files, VCardGolden, ::testing::ValuesIn(goldenCases()),
                         [](const ::testing::TestParamInfo<QString>& info) {
                           QString name = info.param;
                           name.chop(4);
                           return name.remove(u'-').remove(u'.').toStdString();
                         });
