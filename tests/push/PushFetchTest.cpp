// The fetch around the selection: what the service may answer instead of a list, the purge
// before it, the activation report after it, and emptying the ledger.
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include "platform/env/BackgroundReports.h"
#include "platform/env/Device.h"
#include "platform/env/HandsetEnvironment.h"
#include "platform/env/Http.h"
#include "platform/net/Json.h"
#include "platform/testing/ManualClock.h"
#include "push/PushFetchFixture.h"
#include "support/QtPrinters.h"
#include "support/TestHome.h"

namespace {

using nlohmann::json;
using push_test::PushFetchTest;

const std::string kMessagesPath = "/NewMessageWithFill/";
const std::string kActivationPath = "/extend/active.html";

json oneMessage(const char* msgId) {
  return {{"Main", json::array({{{"Version", ServiceEndpoints::shortVersion().toStdString()},
                                 {"Msg", json::array({{{"MsgID", msgId}, {"AppId", 0}}})}}})}};
}

// How the service answers instead of a message list; `shown` only for the control case.
struct AnswerCase {
  const char* name;
  std::optional<qint64> sentinel;                      // served as the scenario's message list
  std::optional<services::Misbehaviour> misbehaviour;  // or this instead of the answer
  bool shown = false;
};

services::Misbehaviour answered(services::Misbehaviour::Mode mode, std::string body = {}, int status = 500) {
  services::Misbehaviour m;
  m.pathPrefix = kMessagesPath;
  m.mode = mode;
  m.body = std::move(body);
  m.status = status;
  return m;
}

using Mode = services::Misbehaviour::Mode;

const AnswerCase kAnswers[] = {
    {"NoData", -10000, std::nullopt},
    {"NoMessage", -10001, std::nullopt},
    {"Unavailable", -99999, std::nullopt},
    {"SentinelWithALineBreak", std::nullopt, answered(Mode::Body, "-99999\n")},
    {"NotUtf8", std::nullopt,
     answered(Mode::Body, oneMessage("\xff\xfe").dump(-1, ' ', false, json::error_handler_t::ignore) + "\xff")},
    {"ErrorPage", std::nullopt, answered(Mode::Status, {}, 500)},
    {"ErrorPageWithAList", std::nullopt, answered(Mode::Status, oneMessage("1").dump(), 503), true},
    {"Empty", std::nullopt, answered(Mode::Empty)},
    {"ConnectionDropped", std::nullopt, answered(Mode::Drop)},
    {"TopLevelArray", std::nullopt, answered(Mode::Body, "[" + oneMessage("1").dump() + "]")},
    {"TopLevelText", std::nullopt, answered(Mode::Body, "\"-10001\"")},
    {"NotJson", std::nullopt, answered(Mode::Body, "<html>busy</html>")},
    {"ListAsABody", std::nullopt, answered(Mode::Body, oneMessage("1").dump()), true},
};

class PushAnswerTest : public PushFetchTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(PushAnswerTest, OnlyAListCarriesAMessageAndTheActivationIsReportedAnyway) {
  const AnswerCase& c = GetParam();
  serveMessages(oneMessage("1"));
  if (c.sentinel) serveMessages(*c.sentinel);
  if (c.misbehaviour) fixture.services().misbehaviours().add(*c.misbehaviour);

  fetch();

  EXPECT_EQ(presented().size(), c.shown ? 1 : 0);
  EXPECT_EQ(fixture.services().requests().list(kMessagesPath).size(), 1u);
  EXPECT_EQ(fixture.services().requests().list(kActivationPath).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Answers, PushAnswerTest, ::testing::ValuesIn(kAnswers),
                         [](const auto& info) { return std::string(info.param.name); });

// The activation report as the operators see it: its identifiers unscrambled by the
// services; the advertising identifier only from system 6 on.
class ActivationReportTest : public PushFetchTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ActivationReportTest, AdminRequestsShowTheDecodedIdentifiers) {
  const QString systemVersion = QString::fromUtf8(GetParam());
  testing_support::handset().setSystemVersion(systemVersion);
  fetch();

  const platform::HttpResponse log = platform::Http::get(fixture.baseUrl() + QStringLiteral("/admin/requests?path=") +
                                                         QString::fromStdString(kActivationPath));
  ASSERT_TRUE(log.ok()) << log.errorText.toStdString();
  const json requests = platform::json::parse(log.body).value_or(json()).value("requests", json::array());
  ASSERT_EQ(requests.size(), 1u) << log.body.toStdString();
  const json& report = requests[0];
  EXPECT_EQ(report["parameters"]["appid"], ServiceEndpoints::storeAppId().toStdString());
  EXPECT_EQ(report["parameters"]["version"], ServiceEndpoints::shortVersion().toStdString());
  EXPECT_EQ(report["parameters"]["mid"], "");
  const std::string advertisingId =
      systemVersion.toDouble() >= 6 ? platform::Device::advertisingIdentifier().toStdString() : std::string();
  EXPECT_EQ(report["decoded"], (json{{"MacCode", ""},
                                     {"AppleAdId", advertisingId},
                                     {"omid", platform::Device::crossApplicationIdentifier().toStdString()}}));
  EXPECT_EQ(report["status"], 200);
}

INSTANTIATE_TEST_SUITE_P(SystemVersions, ActivationReportTest, ::testing::Values("8.0", "5.1"),
                         [](const auto& info) { return info.param[0] == '8' ? "System8" : "System5"; });

// A silent ad service holds the reports' one thread only for the reports' time-out, not
// for the platform's minute.
TEST_F(PushFetchTest, ASilentActivationEndsWithTheReportsTimeOut) {
  services::Misbehaviour silent;
  silent.pathPrefix = kActivationPath;
  silent.mode = Mode::Delay;
  silent.seconds = 600;
  fixture.services().misbehaviours().add(silent);
  QElapsedTimer waited;
  waited.start();

  fetch();

  // A hang bound, three times the reports' time-out and half the platform's default.
  EXPECT_LT(waited.elapsed(), 3 * platform::BackgroundReports::kTimeoutSeconds * 1000);
  EXPECT_EQ(fixture.services().requests().list(kActivationPath).size(), 1u);
  fixture.services().stop();
}

// The purge runs before the selection: a message shown 180 days ago may be shown again, one
// shown a day later may not.
TEST_F(PushFetchTest, PurgeBeforeTheSelectionForgetsOldShowings) {
  platform::ManualClock& clock = testing_support::startManualClock(QDateTime(QDate(2026, 6, 16), QTime(12, 0)));
  recordShown(QStringLiteral("21"), QStringLiteral("0"));
  clock.advance(86400);
  recordShown(QStringLiteral("22"), QStringLiteral("0"));
  clock.advance(179 * 86400.0);  // 2026-12-13 12:00
  json answer = oneMessage("22");
  answer["Main"][0]["Msg"].push_back({{"MsgID", "21"}, {"AppId", 0}});
  serveMessages(answer);

  fetch();

  ASSERT_EQ(presented().size(), 1);
  EXPECT_EQ(presented()[0].msgID, QStringLiteral("21"));
  // The services' threads read the clock; they end before it goes.
  fixture.services().stop();
  testing_support::stopManualClock();
}

// A ledger that cannot be opened is not consulted: the first eligible message is taken.
TEST_F(PushFetchTest, WithoutALedgerTheFirstEligibleMessageIsTaken) {
  ASSERT_TRUE(QDir().mkpath(PushDataManager::databasePath()));
  serveMessages(oneMessage("23"));
  fetch();
  ASSERT_EQ(presented().size(), 1);
  EXPECT_EQ(presented()[0].msgID, QStringLiteral("23"));
}

TEST(PushRemoveAllTest, BeforeAnyFetchTheLedgerKeepsItsRows) {
  PushDataManager ledger;
  ASSERT_TRUE(ledger.open());
  ZZAppPushMessage shown;
  shown.msgID = QStringLiteral("24");
  shown.appID = QStringLiteral("0");
  ledger.saveToMessageData(shown);
  PushMessage::removeAllPush();
  EXPECT_TRUE(ledger.isExistRow(QStringLiteral("24")));
}

TEST_F(PushFetchTest, RemoveAllPushAfterAFetchEmptiesTheLedger) {
  recordShown(QStringLiteral("25"), QStringLiteral("0"));
  serveMessages(oneMessage("25"));
  fetch();
  EXPECT_TRUE(presented().isEmpty());
  PushMessage::removeAllPush();
  EXPECT_FALSE(PushMessage::shared().manager().isExistRow(QStringLiteral("25")));
  fetch();
  ASSERT_EQ(presented().size(), 1);
  EXPECT_EQ(presented()[0].msgID, QStringLiteral("25"));
}

}  // namespace
