#include "records/MissedCallPage.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <optional>
#include <string>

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
  const MissedCallPage::Answer answer = MissedCallPage::answerOf(body);
  if (!answer.isObject) return {QStringLiteral("unreadable")};
  if (answer.said != MissedCallPage::Answer::Said::Calls) return {QStringLiteral("refused")};
  EXPECT_TRUE(NivoraCoerData::sharedCoerData().InsertMyRecord(answer.calls, kOwner));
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

// What a body that is no page of calls said, as the command line tells it apart.
struct SaidCase {
  const char* name;
  const char* body;
  MissedCallPage::Answer::Said said;
  bool isObject;
  std::optional<qint64> code;
  const char* valueType;
};

using Said = MissedCallPage::Answer::Said;

const SaidCase kSaid[] = {
    {"NoCallsNumber", "-10000", Said::NoCalls, false, -10000, ""},
    {"NoCallsWholeFraction", "-10000.0", Said::NoCalls, false, -10000, ""},
    {"NoCallsNumeralText", R"(" -10000 ")", Said::NoCalls, false, -10000, ""},
    {"BareRefusal", "-10001", Said::Refusal, false, -10001, ""},
    {"BareRefusalText", R"("-10002")", Said::Refusal, false, -10002, ""},
    {"PageRefusal", R"({"ReturnCode": -10002})", Said::Refusal, true, -10002, ""},
    {"PageWithoutCode", R"({"MissedcallsInfo": []})", Said::Refusal, true, std::nullopt, ""},
    {"BareFraction", "-10000.5", Said::Malformed, false, std::nullopt, "number"},
    {"AnArray", "[]", Said::Malformed, false, std::nullopt, "array"},
    {"Null", "null", Said::Malformed, false, std::nullopt, "null"},
    {"AText", R"("no calls")", Said::Malformed, false, std::nullopt, "string"},
    {"NotJson", "<html>busy</html>", Said::Malformed, false, std::nullopt, ""},
};

class MissedCallPageSaid : public ::testing::TestWithParam<SaidCase> {};

TEST_P(MissedCallPageSaid, ReadsWhatTheAnswerSaid) {
  const MissedCallPage::Answer answer = MissedCallPage::answerOf(GetParam().body);
  EXPECT_EQ(answer.said, GetParam().said);
  EXPECT_EQ(answer.isObject, GetParam().isObject);
  EXPECT_EQ(answer.code, GetParam().code);
  EXPECT_EQ(answer.valueType, GetParam().valueType);
  EXPECT_EQ(answer.calls, nlohmann::json::array());
}

INSTANTIATE_TEST_SUITE_P(Answers, MissedCallPageSaid, ::testing::ValuesIn(kSaid),
                         [](const auto& info) { return std::string(info.param.name); });
