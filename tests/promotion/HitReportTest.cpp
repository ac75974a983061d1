// Hit reports and the pending list, against the reference services.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSet>
#include <QTimer>

#include "platform/env/Http.h"
#include "platform/net/Json.h"
#include "platform/settings/KeyedArchive.h"
#include "platform/settings/UserDefaults.h"
#include "promotion/PromotionServicesFixture.h"
#include "support/QtPrinters.h"
#include "support/RecordingAlerts.h"

namespace {

using promotion_test::kOwnId;
using promotion_test::PromotionTest;

platform::UserDefaults& defaults() { return platform::UserDefaults::standardUserDefaults(); }
QStringList pending() { return defaults().stringArrayForKey(kUnpassListKey); }
void storePending(const QStringList& ids) { defaults().setObject(ids, kUnpassListKey); }
QStringList ids(int first, int last) {
  QStringList out;
  for (int i = first; i <= last; ++i) out << QString::number(i);
  return out;
}

TEST_F(PromotionTest, AFailedFirstReportIsAddedOnceAndAnAcceptedRetryRemovesIt) {
  start();
  refuseHits("777", 2);
  component().AssainDownLoad(QStringLiteral("777"), false);
  ZOVGetMAC::waitForReports();
  EXPECT_EQ(pending(), QStringList{QStringLiteral("777")});

  component().AssainDownLoad(QStringLiteral("777"), false);
  ZOVGetMAC::waitForReports();
  EXPECT_EQ(pending(), QStringList{QStringLiteral("777")}) << "a second failure adds nothing";

  refuseHits("777", 1);
  component().AssainDownLoad(QStringLiteral("777"), true);
  ZOVGetMAC::waitForReports();
  EXPECT_EQ(pending(), QStringList{QStringLiteral("777")}) << "a refused retry changes nothing";

  component().AssainDownLoad(QStringLiteral("777"), true);
  ZOVGetMAC::waitForReports();
  EXPECT_EQ(pending(), QStringList());
  EXPECT_EQ(reportedHits().size(), 4);
}

// Only the exact text "10000" is acceptance; anything else leaves the id pending.
TEST_F(PromotionTest, OnlyTheExactAnswerTenThousandIsAccepted) {
  start();
  const std::pair<services::Misbehaviour::Mode, std::string> refusals[] = {
      {services::Misbehaviour::Mode::Body, "10000\n"},
      {services::Misbehaviour::Mode::Body, " 10000"},
      {services::Misbehaviour::Mode::Body, "{\"ReturnCode\":10000}"},
      {services::Misbehaviour::Mode::Empty, ""},
      {services::Misbehaviour::Mode::Drop, ""},
      {services::Misbehaviour::Mode::Status, ""}};
  for (const auto& [mode, body] : refusals) {
    storePending({QStringLiteral("777")});
    services::Misbehaviour refusal;
    refusal.pathPrefix = promotion_test::kHitPath;
    refusal.mode = mode;
    refusal.body = body;
    fixture.services().misbehaviours().add(refusal);
    component().AssainDownLoad(QStringLiteral("777"), true);
    ZOVGetMAC::waitForReports();
    EXPECT_EQ(pending(), QStringList{QStringLiteral("777")}) << body;
  }
}

// A tap's report still under way when the quit begins is not confirmed: its id is pending
// from the quit on, and the report's end, whatever it brings, writes nothing after it.
TEST_F(PromotionTest, AFirstReportUnderWayAtTheQuitLeavesItsIdPending) {
  start();
  services::Misbehaviour slow;
  slow.pathPrefix = promotion_test::kHitPath;
  slow.mode = services::Misbehaviour::Mode::Delay;
  slow.seconds = 1;
  fixture.services().misbehaviours().add(slow);
  component().AssainDownLoad(QStringLiteral("777"), false);

  QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
  QCoreApplication::exec();
  const QStringList atQuit = pending();
  ZOVGetMAC::waitForReports();

  EXPECT_EQ(atQuit, QStringList{QStringLiteral("777")});
  EXPECT_EQ(pending(), atQuit) << "the report's end wrote after the quit began";
  EXPECT_EQ(reportedHits().size(), 1);
}

TEST_F(PromotionTest, AReportWithoutIdAddsNothing) {
  start();
  component().AssainDownLoad(QString(), false);
  ZOVGetMAC::waitForReports();
  EXPECT_FALSE(defaults().objectForKey(kUnpassListKey).isValid());
}

// Reports that end at the same time each read, change and store the list under one lock,
// so none loses another's change.
TEST_F(PromotionTest, ReportsRunningTogetherLoseNoChangeOfThePendingList) {
  storePending(QStringList{"150"} + ids(201, 203));
  defaults().setObject(QStringLiteral("1"), kUnpassListNewCheckKey);
  refuseHits("1");
  component().startWithAppID(kOwnId, 0);  // retries 150 (refused) and 201-203 (accepted)
  for (const QString& id : ids(101, 130) + ids(204, 230)) component().AssainDownLoad(id, false);
  ZOVGetMAC::waitForReports();

  const QStringList list = pending();
  const QStringList refused = QStringList{"150"} + ids(101, 130);
  EXPECT_EQ(list.size(), refused.size()) << "no id twice, none lost";
  EXPECT_EQ(QSet<QString>(list.begin(), list.end()), QSet<QString>(refused.begin(), refused.end()));
  EXPECT_EQ(list.first(), QStringLiteral("150")) << "ids already pending keep their place";
}

TEST_F(PromotionTest, SevenPendingIdsAtStartAreFiveReportedAgainTheOthersWait) {
  storePending(ids(301, 307));
  defaults().setObject(QStringLiteral("1"), kUnpassListNewCheckKey);
  start();
  QStringList hits = reportedHits();
  hits.sort();
  EXPECT_EQ(hits, ids(301, 305));
  EXPECT_EQ(pending(), ids(306, 307));

  start();
  EXPECT_EQ(reportedHits().size(), 7);
  EXPECT_EQ(pending(), QStringList()) << "the next start reports the two that waited";
}

TEST_F(PromotionTest, TheServicesDecodeTheIdentifiersTheDeviceHolds) {
  start();
  component().AssainDownLoad(QStringLiteral("777"), false);
  ZOVGetMAC::waitForReports();
  const platform::HttpResponse log =
      platform::Http::get(fixture.baseUrl() + QStringLiteral("/admin/requests?path=/DynamicCDN/HitAndDownLoad/"));
  ASSERT_TRUE(log.ok());
  const auto answer = platform::json::parse(log.body);
  ASSERT_TRUE(answer && answer->contains("requests"));
  ASSERT_EQ((*answer)["requests"].size(), 1u);
  const nlohmann::json& request = (*answer)["requests"][0];
  EXPECT_EQ(request["decoded"]["omid"], platform::Device::crossApplicationIdentifier().toStdString());
  EXPECT_EQ(request["decoded"]["AppleAdId"], platform::Device::advertisingIdentifier().toStdString());
  EXPECT_EQ(request["parameters"]["appid"], kOwnId.toStdString());
  EXPECT_EQ(request["parameters"]["version"], ServiceEndpoints::shortVersion().toStdString());
  EXPECT_EQ(request["parameters"]["mid"], "");
  EXPECT_EQ(request["parameters"]["MacCode"], "");
  EXPECT_EQ(request["status"], 200);
  EXPECT_EQ(pending(), QStringList()) << "accepted";
}

TEST_F(PromotionTest, WithoutTheScramblerTheReportAlertsAndSendsNoIdentifierInTheClear) {
  platform::Registry::shared().unregister(platform::component_names::kMyLibSecret);
  const auto alerts = std::make_shared<testing_support::RecordingAlerts>();
  platform::Registry::shared().registerInstance<platform::AlertPresenterComponent>(
      platform::component_names::kAlertPresenter, alerts);
  start();
  component().AssainDownLoad(QStringLiteral("777"), false);
  ZOVGetMAC::waitForReports();
  platform::Registry::shared().unregister(platform::component_names::kAlertPresenter);
  const auto requests = fixture.services().requests().list(promotion_test::kHitPath);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests.front().parameters.value("omid", std::string("?")), "");
  EXPECT_EQ(requests.front().parameters.value("AppleAdId", std::string("?")), "");
  const QStringList alert{QStringLiteral("获取MyLib_Secret失败"), QStringLiteral("请添加MyLib_Secret.a"),
                          QStringLiteral("确定")};
  EXPECT_EQ(alerts->alerts.all(), QList<QStringList>(2, alert)) << "one alert per identifier";
}

// The older archived form of the pending list, migrated once at start-up.
struct MigrationCase {
  const char* name;
  std::optional<QStringList> archived;  // nothing: bytes that are no archive
  std::optional<QStringList> migrated;  // nothing: the key is removed
};

void PrintTo(const MigrationCase& c, std::ostream* os) { *os << c.name; }

class Migration : public PromotionTest, public ::testing::WithParamInterface<MigrationCase> {};

TEST_P(Migration, TurnsTheArchiveIntoTheListOfIds) {
  const MigrationCase& c = GetParam();
  defaults().setObject(
      c.archived ? platform::KeyedArchive::archivedDataWithRootObject(*c.archived) : QByteArray("bplist00\x01\x02", 10),
      kUnpassListKey);
  refuseHits("");  // the retries after the migration leave the list as it is
  start();
  ZOVGetMAC::waitForReports();
  EXPECT_EQ(defaults().stringForKey(kUnpassListNewCheckKey), QStringLiteral("1"));
  if (c.migrated)
    EXPECT_EQ(defaults().objectForKey(kUnpassListKey), QVariant(*c.migrated));
  else
    EXPECT_FALSE(defaults().objectForKey(kUnpassListKey).isValid());
  QStringList hits = reportedHits();
  hits.sort();
  QStringList expected = c.migrated.value_or(QStringList()).mid(0, 5);
  expected.sort();
  EXPECT_EQ(hits, expected) << "the migrated ids are retried";
}

INSTANTIATE_TEST_SUITE_P(
    OldForms, Migration,
    ::testing::Values(
        MigrationCase{"IdsBeforeTheFirstComma", QStringList{"11,2014-10-19", "22,a,b", ",no id", "no comma", "33,"},
                      QStringList{"11", "22", "33"}},
        MigrationCase{"EachIdOnceAndOnlyStoreIds",
                      QStringList{"11,a", "中4,x", "1/../../x,y", "22,b", "11,c", "7#frag,d", "8?a=1,e", "22,f"},
                      QStringList{"11", "22"}},
        MigrationCase{"EmptyArchiveRemovesTheKey", QStringList{}, std::nullopt},
        MigrationCase{"NoUsableEntryStoresAnEmptyList", QStringList{"no comma"}, QStringList{}},
        MigrationCase{"UnreadableDataRemovesTheKey", std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PromotionTest, TheMigrationRunsOnceAndLeavesAPlainListAlone) {
  storePending({QStringLiteral("41"), QStringLiteral("42")});
  refuseHits("");
  start();
  ZOVGetMAC::waitForReports();
  EXPECT_EQ(pending(), (QStringList{"41", "42"}));

  const QByteArray archived = platform::KeyedArchive::archivedDataWithRootObject({"51,x"});
  defaults().setObject(archived, kUnpassListKey);
  start();
  ZOVGetMAC::waitForReports();
  EXPECT_EQ(defaults().objectForKey(kUnpassListKey), QVariant(archived)) << "once done, never again";
}

}  // namespace
