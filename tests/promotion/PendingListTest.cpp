// What reaches the platform API from the pending list and from taps: store ids only, a
// list that ids the service keeps refusing cannot block, and reports that never hold up
// their caller.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QSet>
#include <QThread>

#include "platform/env/BackgroundReports.h"
#include "platform/settings/UserDefaults.h"
#include "promotion/PendingHitReports.h"
#include "promotion/PromotionServicesFixture.h"
#include "support/QtPrinters.h"

namespace {

using promotion_test::kHitPath;
using promotion_test::OpenedLinks;
using promotion_test::PromotionTest;
using promotion_test::runMainThreadWork;

platform::UserDefaults& defaults() { return platform::UserDefaults::standardUserDefaults(); }
QStringList pending() { return defaults().stringArrayForKey(kUnpassListKey); }
void storePending(const QStringList& ids) {
  defaults().setObject(ids, kUnpassListKey);
  defaults().setObject(QStringLiteral("1"), kUnpassListNewCheckKey);
}
QStringList ids(int first, int last) {
  QStringList out;
  for (int i = first; i <= last; ++i) out << QString::number(i);
  return out;
}
QSet<QString> asSet(const QStringList& list) { return QSet<QString>(list.begin(), list.end()); }

// Ids that are no store id, each of which once changed the request's path or query.
class NoStoreIds : public PromotionTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(NoStoreIds, AreNeverSentNeitherTappedNorPending) {
  const QString id = QString::fromUtf8(GetParam());
  storePending({id, QStringLiteral("305")});
  start();
  component().pushMessageClick(id, storeLink(QStringLiteral("306")));
  component().qiYeBanGotoDownLoad(id, QStringLiteral("http://promo.example/"));
  component().pushMessageClick(QStringLiteral("0"),
                               QStringLiteral("http://promo.example/app/id") + id + QStringLiteral("?mt=8"));
  runMainThreadWork();
  ZOVGetMAC::waitForReports();

  QStringList paths;
  for (const auto& request : fixture.services().requests().list()) paths << QString::fromStdString(request.path);
  EXPECT_EQ(paths, QStringList{QStringLiteral("/DynamicCDN/HitAndDownLoad/2-1-305.html")})
      << "only the store id among the pending ones";
  EXPECT_EQ(pending(), QStringList()) << "an id that can never be accepted is not kept";
  EXPECT_EQ(sheets.events->events, QStringList()) << "no look-up is built from it";
  EXPECT_EQ(OpenedLinks::all().size(), 3) << "every link still opens";
}

INSTANTIATE_TEST_SUITE_P(Ids, NoStoreIds,
                         ::testing::Values("1/../../x", "7#frag", "8?a=1", "12ab", "中4", "-5", "+5", "1.0",
                                           "5%2F..%2Fx"));

TEST_F(PromotionTest, ARefusedRetryMovesToTheBackSoTheIdsBehindItGetTheirTurn) {
  storePending(ids(401, 407));
  for (const QString& refused : ids(401, 405)) refuseHits(refused.toStdString());
  start();
  ZOVGetMAC::waitForReports();
  EXPECT_EQ(pending(), (QStringList{"406", "407"} + ids(401, 405)));

  start();
  QStringList second = reportedHits().mid(5);
  EXPECT_EQ(second, (QStringList{"406", "407", "401", "402", "403"}));
  EXPECT_EQ(pending(), (QStringList{"404", "405", "401", "402", "403"}));
}

TEST_F(PromotionTest, ThePendingListKeepsTheNewestIdsUpToItsBound) {
  const int bound = ZOVGetMAC::kMaximumPendingIds;
  refuseHits("");
  start();
  storePending(ids(1000, 1000 + bound - 1));
  component().AssainDownLoad(QStringLiteral("5000"), false);
  ZOVGetMAC::waitForReports();
  const QStringList list = pending();
  ASSERT_EQ(list.size(), bound);
  EXPECT_FALSE(list.contains(QStringLiteral("1000"))) << "the oldest is dropped";
  EXPECT_EQ(list.last(), QStringLiteral("5000"));
  EXPECT_EQ(asSet(list).size(), bound);

  storePending(ids(1, bound + 20) + ids(1, 10));
  refuseHits("");
  start();
  ZOVGetMAC::waitForReports();
  EXPECT_EQ(asSet(pending()), asSet(ids(21, bound + 20)))
      << "a stored list beyond the bound keeps its newest ids, each once";
  EXPECT_EQ(pending().size(), bound);
}

// nivora-tool lists the pending ids with the reader start-up uses: start-up retries the ids
// it lists, in its order, and keeps exactly those.
TEST_F(PromotionTest, StartRetriesAndKeepsWhatTheSharedReaderLists) {
  storePending(QStringList{"12ab", "305", "中"} + ids(1, ZOVGetMAC::kMaximumPendingIds + 3) +
               QStringList{"305", "7#frag"});
  const QStringList listed = PendingHitReports::pendingIds(defaults());
  ASSERT_EQ(listed.size(), ZOVGetMAC::kMaximumPendingIds);
  refuseHits("");
  start();
  ZOVGetMAC::waitForReports();
  EXPECT_EQ(reportedHits(), listed.mid(0, 5));
  EXPECT_EQ(asSet(pending()), asSet(listed));
  EXPECT_EQ(pending().size(), listed.size());
}

// The services answer every hit only after a long delay (or when they stop): the reports
// are still unanswered when the calls have returned, more of them than may wait at once.
TEST_F(PromotionTest, HitReportsNeverBlockTheirCallerAndThoseDroppedUnsentStayPending) {
  start();
  services::Misbehaviour silent;
  silent.pathPrefix = kHitPath;
  silent.mode = services::Misbehaviour::Mode::Delay;
  silent.seconds = 600;
  silent.count = 1000;
  fixture.services().misbehaviours().add(silent);
  const int reports = platform::BackgroundReports::kMaximumWaiting + 6;
  for (const QString& id : ids(601, 600 + reports)) component().AssainDownLoad(id, false);
  for (const auto& request : fixture.services().requests().list(kHitPath))
    EXPECT_FALSE(request.answered) << "the call returned before an answer was served";
  EXPECT_GE(pending().size(), 5) << "the reports that had to make room wait for the next start";

  fixture.services().stop();
  ZOVGetMAC::waitForReports();
  QSet<QString> unaccepted = asSet(ids(601, 600 + reports));
  const auto received = fixture.services().requests().list(kHitPath);
  for (const auto& request : received)
    if (request.status == 200) unaccepted.remove(QString::fromStdString(request.path).section(u'-', 2).chopped(5));
  EXPECT_EQ(asSet(pending()), unaccepted) << "none lost";
  EXPECT_LE(received.size(), static_cast<size_t>(reports - 5)) << "those dropped were never sent";
}

}  // namespace
