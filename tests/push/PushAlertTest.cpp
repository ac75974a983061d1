// A selected message with code 0 or 1 shown as an alert over the screen: the ledger checked
// and written before it shows, its buttons, and the reports of each step as the tracker kit
// and the collection endpoint receive them.
#include <QDir>
#include <QPointer>
#include <algorithm>

#include "BuildSettings.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Touch.h"
#include "push/PushFetchFixture.h"
#include "support/AppDriver.h"
#include "support/QtPrinters.h"

namespace {

using nlohmann::json;
using push_test::PushFetchTest;

const QString kCategory = QStringLiteral("内部弹窗推送_SDK");
const QString kTitle = QStringLiteral("天气早知道");
const QString kText = QStringLiteral("明天有雨，记得带伞");
const QString kLink = QStringLiteral("https://store.example/app/1000500001");
const QString kLabel = kTitle + u'|' + kText + u'|' + kLink;

json alertMessage(const char* buttonText) {
  json message = {{"MsgID", "31"},
                  {"AppId", "1000500001"},
                  {"Title", kTitle.toStdString()},
                  {"Msg", kText.toStdString()},
                  {"MsgUrl", kLink.toStdString()},
                  {"JailBreak", 0}};
  if (buttonText) message["ButtonText"] = buttonText;
  return {{"Main", json::array({{{"Version", ServiceEndpoints::shortVersion().toStdString()},
                                 {"Msg", json::array({message})}}})}};
}

class PushAlertTest : public PushFetchTest, public AppDriver {
 protected:
  void SetUp() override {
    useHandset();
    PushFetchTest::SetUp();
    platform::NotificationCenter::defaultCenter().addObserver(
        this, QStringLiteral("tapMpNotiViewTuiSong"), [this](const platform::Notification& notification) {
          const auto* message = std::any_cast<ZZAppPushMessage>(&notification.object);
          tapped.append(message ? message->msgID : QStringLiteral("no message"));
        });
  }
  void TearDown() override {
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    PushFetchTest::TearDown();
  }

  static QList<QStringList> reportsOf(const QStringList& actions) {
    QList<QStringList> expected;
    for (const QString& action : actions) expected.append({kCategory, action, kLabel, QString()});
    return expected;
  }
  // The hits at the collection endpoint once `count` have been answered (a request's
  // parameters are recorded with its answer), in the order sent.
  QList<QStringList> collectedHits(size_t count) {
    EXPECT_TRUE(waitUntil([&] {
      const auto hits = fixture.services().requests().list("/collect");
      return hits.size() >= count &&
             std::all_of(hits.begin(), hits.end(), [](const services::RecordedRequest& hit) { return hit.answered; });
    }));
    QList<QStringList> hits;
    for (const services::RecordedRequest& hit : fixture.services().requests().list("/collect")) {
      const json& p = hit.parameters;
      EXPECT_EQ(p.value("tid", ""), build_settings::PushLibraryTrackingId);
      EXPECT_EQ(p.value("an", ""), "内部推送SDK");
      EXPECT_EQ(p.value("av", ""), "2.3");
      EXPECT_FALSE(p.contains("ev"));
      hits.append({QString::fromStdString(p.value("ec", "")), QString::fromStdString(p.value("ea", "")),
                   QString::fromStdString(p.value("el", "")), QString()});
    }
    return hits;
  }

  QStringList tapped;
};

struct ButtonCase {
  const char* name;
  const char* buttonText;  // none: the message has no label of its own
  QStringList buttons;
  int tap;
  bool action;
  QList<QStringList> usageEvents;
};

const ButtonCase kButtons[] = {
    {"ActionButton", "去看看", {"去看看", "返回"}, 0, true, {{"-内部推送"}}},
    {"BackButton", "去看看", {"去看看", "返回"}, 1, false, {{"-内部推送", "取消"}, {"-内部推送"}}},
    {"OnlyBackActsAsTheAction", nullptr, {"返回"}, 0, true, {{"-内部推送"}}},
};

class PushAlertButtonTest : public PushAlertTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(PushAlertButtonTest, RecordedThenShownAndEachStepReported) {
  const ButtonCase& c = GetParam();
  serveMessages(alertMessage(c.buttonText));

  fetch();
  // The fetch thread has handed the message on without waiting for the main thread.
  EXPECT_EQ(shownAlert(), nullptr);
  EXPECT_EQ(reports(), reportsOf({"收到推送"}));

  ASSERT_TRUE(waitUntil([] { return shownAlert() != nullptr; }));
  QPointer<ui::AlertView> alert = shownAlert();
  EXPECT_EQ(alert->titleLabel()->text(), kTitle);
  EXPECT_EQ(alert->messageLabel()->text(), kText);
  QStringList buttons;
  for (int i = 0; i < alert->numberOfButtons(); ++i) buttons << alert->buttonTitleAtIndex(i);
  EXPECT_EQ(buttons, c.buttons);
  EXPECT_TRUE(PushMessage::shared().manager().isExistRowWithAppid(QStringLiteral("1000500001"), QStringLiteral("31")));
  EXPECT_EQ(reports(), reportsOf({"收到推送", "显示推送"}));

  touch::tap(alert->buttonAtIndex(c.tap));
  settle();

  EXPECT_TRUE(alert.isNull() || !alert->isShown());
  EXPECT_EQ(tapped, c.action ? QStringList{"31"} : QStringList());
  EXPECT_EQ(usageEvents(), c.usageEvents);
  const QStringList actions =
      c.action ? QStringList{"收到推送", "显示推送", "点击推送"} : QStringList{"收到推送", "显示推送"};
  EXPECT_EQ(reports(), reportsOf(actions));
  QList<QStringList> hits = collectedHits(actions.size());
  std::sort(hits.begin(), hits.end());
  QList<QStringList> expectedHits = reportsOf(actions);
  std::sort(expectedHits.begin(), expectedHits.end());
  EXPECT_EQ(hits, expectedHits);
}

INSTANTIATE_TEST_SUITE_P(Buttons, PushAlertButtonTest, ::testing::ValuesIn(kButtons),
                         [](const auto& info) { return std::string(info.param.name); });

// The reception is reported before the ledger is looked at; a ledger that cannot be used
// shows nothing, since nothing could keep the message from being shown again.
TEST_F(PushAlertTest, WithoutALedgerNothingIsShown) {
  ASSERT_TRUE(QDir().mkpath(PushDataManager::databasePath()));
  serveMessages(alertMessage("去看看"));
  fetch();
  settle();
  EXPECT_EQ(shownAlert(), nullptr);
  EXPECT_EQ(reports(), reportsOf({"收到推送"}));
  EXPECT_EQ(collectedHits(1), reportsOf({"收到推送"}));
}

// A message the ledger learnt of between the selection and the showing is not shown twice.
TEST_F(PushAlertTest, APairKnownByThenIsNotShown) {
  serveMessages(alertMessage("去看看"));
  fetch();
  recordShown(QStringLiteral("31"), QStringLiteral("1000500001"));
  settle();
  EXPECT_EQ(shownAlert(), nullptr);
  EXPECT_EQ(reports(), reportsOf({"收到推送"}));
}

}  // namespace
