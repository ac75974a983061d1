#include "records/MissedCallPage.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "records/NivoraCoerData.h"
#include "records/RecordList.h"
#include "support/QtPrinters.h"

// missed-call-pages/NAME.json is an answer body of the missed-call page service, and
// NAME.json.expected what the records screen makes of it: on the first line "unreadable"
// (not a JSON object), "refused" (its "ReturnCode" is not the success code) or "page",
// then for a page the owner's records after the merge, "caller time" newest first as the
// screen lists them. A new case is a new pair of files.
namespace {

const QString kOwner = QStringLiteral("13912345678");
const QString kFolder = QStringLiteral(NIVORA_RECORDS_FIXTURES "/missed-call-pages/");

QStringList answerBodies() { return QDir(kFolder).entryList({QStringLiteral("*.json")}, QDir::Files); }

QByteArray fixture(const QString& name) {
  QFile file(kFolder + name);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
  return file.readAll();
}

QStringList listed() {
  const auto records = NivoraCoerData::sharedCoerData().searchAllCollectionWithEntity(RecordList::entityName, kOwner,
                                                                                      RecordList::inserNum, false);
  EXPECT_TRUE(records.has_value());
  QStringList result;
  for (const platform::ObjectRef& record : records.value_or(std::vector<platform::ObjectRef>{}))
    result << record->valueForKey(RecordList::mainCallKey).value_or("<absent>") + u' ' +
                  record->valueForKey(RecordList::callTimeKey).value_or("<absent>");
  return result;
}

// Reads the body as the records download does.
QStringList outcome(const QByteArray& body) {
  const std::optional<nlohmann::json> answer = MissedCallPage::read(body);
  if (!answer || !answer->is_object()) return {QStringLiteral("unreadable")};
  if (!MissedCallPage::isSuccess(*answer)) return {QStringLiteral("refused")};
  EXPECT_TRUE(NivoraCoerData::sharedCoerData().InsertMyRecord(MissedCallPage::items(*answer), kOwner));
  return QStringList{QStringLiteral("page")} + listed();
}

}  // namespace

class MissedCallPageGolden : public ::testing::TestWithParam<QString> {};

TEST_P(MissedCallPageGolden, ReadsToItsExpectedOutcome) {
  const QString name = GetParam();
  const QString expected = QString::fromUtf8(fixture(name + QStringLiteral(".expected")));
  EXPECT_EQ(outcome(fixture(name)), expected.split(u'\n', Qt::SkipEmptyParts)) << name.toStdString();
}

TEST(MissedCallPageGolden, EveryAnswerHasItsExpectedOutcome) {
  const QStringList expectations = QDir(kFolder).entryList({QStringLiteral("*.expected")}, QDir::Files);
  QStringList bodies = answerBodies();
  for (QString& body : bodies) body += QStringLiteral(".expected");
  EXPECT_EQ(expectations, bodies);
}

INSTANTIATE_TEST_SUITE_P(Answers, MissedCallPageGolden, ::testing::ValuesIn(answerBodies()),
                         [](const ::testing::TestParamInfo<QString>& info) {
                           QString name = info.param;
                           name.chop(5);  // ".json"
                           return name.replace(u'-', u'_').toStdString();
                         });
