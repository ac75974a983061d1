// Message lists far longer than any the service sends, and fetches the host stops: the list
// is selected in one pass with one read of the ledger however long it is, and a stopped
// fetch ends at once, whatever it was waiting for.
#include <QDeadlineTimer>
#include <QThread>
#include <memory>

#include "push/LedgerUse.h"
#include "push/PushFetchFixture.h"
#include "push/PushSelection.h"
#include "support/QtPrinters.h"

namespace {

using nlohmann::json;
using push_test::PushFetchTest;

const std::string kMessagesPath = "/NewMessageWithFill/";
const std::string kActivationPath = "/extend/active.html";
const QString kPromoted = QStringLiteral("1000500002");

// `promoted` main messages of an application promoted before, then one that promotes none
// (id 999), and a "Supply" of `substitutes` elements this plain device does not show. Each
// promoted message asks for a substitute, and none is left.
json longList(int promoted, int substitutes) {
  json messages = json::array();
  for (int i = 0; i < promoted; ++i) messages.push_back({{"MsgID", 100 + i}, {"AppId", 1000500002}, {"JailBreak", 0}});
  messages.push_back({{"MsgID", 999}, {"AppId", 0}, {"Title", "none promoted"}});
  json supply = json::array();
  for (int k = 0; k < substitutes; ++k) supply.push_back({{"AppId", 2000000000 + k}, {"JailBreak", 1}});
  return {{"Main", json::array({{{"Version", ServiceEndpoints::shortVersion().toStdString()}, {"Msg", messages}}})},
          {"Supply", supply}};
}

class PushLongListTest : public PushFetchTest {
 protected:
  void SetUp() override {
    ledger_use::start();
    PushFetchTest::SetUp();
    recordShown(QStringLiteral("1"), kPromoted);
  }
};

TEST_F(PushLongListTest, TwoHundredThousandElementsAreSelectedWithOneReadOfTheLedger) {
  const json answer = longList(100, 200000);
  ledger_use::reset();

  const std::optional<ZZAppPushMessage> selected = PushMessage::shared().msg(answer);

  ASSERT_TRUE(selected);
  EXPECT_EQ(selected->msgID, QStringLiteral("999"));
  EXPECT_EQ(selected->title, QStringLiteral("none promoted"));
  // The check that the ledger is usable, on the connection it keeps, and the one read.
  EXPECT_EQ(ledger_use::connections(), 1);
  EXPECT_EQ(ledger_use::statements(), 2);
}

// A whole fetch opens the ledger for the purge and for the read, and for nothing else.
TEST_F(PushLongListTest, AFetchOfALongListReadsTheLedgerOnce) {
  serveMessages(longList(50, 20000));
  ledger_use::reset();

  fetch();

  ASSERT_EQ(presented().size(), 1);
  EXPECT_EQ(presented()[0].msgID, QStringLiteral("999"));
  EXPECT_EQ(ledger_use::connections(), 2);
}

bool waitForRequest(services::ReferenceServicesFixture& fixture, const std::string& path) {
  const QDeadlineTimer deadline(30000);
  while (fixture.services().requests().list(path).empty()) {
    if (deadline.hasExpired()) return false;
    QThread::msleep(10);
  }
  return true;
}

// The answer comes only after 600 seconds (the fetch's own time-out is 10): a stop ends
// the fetch at once, with nothing presented and no activation report.
TEST_F(PushFetchTest, AStoppedFetchEndsWithoutWaitingForItsAnswer) {
  services::Misbehaviour silent;
  silent.pathPrefix = kMessagesPath;
  silent.mode = services::Misbehaviour::Mode::Delay;
  silent.seconds = 600;
  fixture.services().misbehaviours().add(silent);
  serveMessages(longList(0, 0));
  const std::unique_ptr<QThread> host(
      QThread::create([] { PushMessage::getPushedMessageByAppID(ServiceEndpoints::storeAppId()); }));
  host->start();
  ASSERT_TRUE(waitForRequest(fixture, kMessagesPath));

  PushMessage::stopFetching(host.get());

  // Far below the fetch's time-out: only the stop can have ended it this soon.
  EXPECT_TRUE(host->wait(QDeadlineTimer(5000)));
  PushMessage::waitForReports();
  EXPECT_TRUE(presented().isEmpty());
  EXPECT_TRUE(fixture.services().requests().list(kActivationPath).empty());
  if (!host->isFinished()) fixture.services().stop();
  host->wait();
}

TEST_F(PushFetchTest, AFetchAskedToStopBeforeItBeginsMakesNoRequest) {
  serveMessages(longList(0, 0));
  const std::unique_ptr<QThread> host(QThread::create([] {
    PushMessage::stopFetching(QThread::currentThread());
    PushMessage::getPushedMessageByAppID(ServiceEndpoints::storeAppId());
  }));
  host->start();
  host->wait();
  PushMessage::waitForReports();
  EXPECT_TRUE(fixture.services().requests().list(kMessagesPath).empty());
  EXPECT_TRUE(presented().isEmpty());
}

// The stop is asked at every element, also while a substitute is looked for.
TEST(PushSelectionStopTest, ASelectionAskedToStopEndsWithoutAMessage) {
  const json answer = longList(1, 1000);
  for (const int answeredBeforeTheStop : {0, 1, 2, 500}) {
    PushSelection selection;
    selection.version = ServiceEndpoints::shortVersion().toStdString();
    selection.eligible = [](qint64 code) { return code == 0 || code == 2; };
    selection.readLedger = [] { return std::optional(PushLedgerIds{{}, {kPromoted}}); };
    int asked = 0;
    selection.stopRequested = [&] { return ++asked > answeredBeforeTheStop; };
    EXPECT_FALSE(selection.select(answer)) << answeredBeforeTheStop;
    // Ended at the first yes (the end of a substitute search asks once more).
    EXPECT_LE(asked, answeredBeforeTheStop + 2) << answeredBeforeTheStop;
  }
  PushSelection unstopped;
  unstopped.version = ServiceEndpoints::shortVersion().toStdString();
  unstopped.eligible = [](qint64 code) { return code == 0 || code == 2; };
  unstopped.readLedger = [] { return std::optional(PushLedgerIds{{}, {kPromoted}}); };
  ASSERT_TRUE(unstopped.select(answer));
  EXPECT_EQ(unstopped.select(answer)->msgID, QStringLiteral("999"));
}

}  // namespace
