// The records screen over a record store that is damaged, full or failing: the app goes
// on, and an alert says what is wrong and what the app did.
#include <QDir>
#include <QFile>

#include "platform/env/Dispatch.h"
#include "platform/env/Paths.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"
#include "records/NivoraCoerData.h"
#include "records/PersistentStoreStack.h"
#include "records/RecordList.h"
#include "records/screens/RecirdTableViewCell.h"
#include "records/screens/RecordsScreenTest.h"
#include "support/SqlElsewhere.h"

namespace records_screens_test {
namespace {

QString storeFile() { return QDir(platform::Paths::documentsDirectory()).filePath(QStringLiteral("Nivora.sqlite")); }

void runElsewhere(const char* sql) { ::runElsewhere(storeFile(), sql); }

class StoreAlertTest : public RecordsScreenTest {
 protected:
  QString alertTitle() { return screen_->storeAlert() ? screen_->storeAlert()->titleLabel()->text() : QString(); }
  QString alertMessage() { return screen_->storeAlert() ? screen_->storeAlert()->messageLabel()->text() : QString(); }
  void dismissAlert() {
    ASSERT_NE(screen_->storeAlert(), nullptr);
    touch::tap(screen_->storeAlert()->buttonAtIndex(0));
    settle();
  }
  // A download of page 1, as a pull to refresh starts it.
  void downloadAgain() {
    platform::Dispatch::performInBackground([screen = screen_] { screen->requestLoadData(QStringLiteral("first")); });
  }
  void writePicture(const QString& name) {
    const QString dir = QStringLiteral(NIVORA_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(dir));
    ASSERT_TRUE(ui::Snapshot::writePng(window_, dir + u'/' + name));
  }
  // A store with these calls of kOwner written by an earlier run, closed.
  void storeRecordsOfAnEarlierRun(const std::vector<std::pair<QString, QString>>& calls) {
    PersistentStoreStack earlier;
    platform::ObjectContext* context = earlier.managedObjectContext();
    ASSERT_NE(context, nullptr);
    for (const auto& [caller, time] : calls) {
      const platform::ObjectRef record = context->insertNewObjectForEntityForName(RecordList::entityName);
      record->setValue(caller, RecordList::mainCallKey);
      record->setValue(time, RecordList::callTimeKey);
      record->setValue(RecordList::sortKeyOf(time), RecordList::inserNum);
      record->setValue(kOwner, RecordList::userPhoneNum);
      record->setValue(RecordList::live, RecordList::deleteAgo);
    }
    platform::ObjectStoreError error;
    ASSERT_TRUE(context->save(&error));
  }
};

TEST_F(StoreAlertTest, AnOverwrittenStoreIsSetAsideAndNewCallsArrive) {
  QDir().mkpath(QFileInfo(storeFile()).absolutePath());
  QFile damaged(storeFile());
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  damaged.write(QByteArray(4096, '\x5a'));
  damaged.close();
  addServiceCalls({{"13800138000", "2014/10/20 09:00:00"}});

  showScreen();
  EXPECT_EQ(handled_, QList<bool>({true}));
  EXPECT_EQ(firstLines(), QStringList({"13800138000"}));
  EXPECT_EQ(alertTitle(), "来电记录已损坏");
  EXPECT_TRUE(alertMessage().remove(QChar(0x200B)).contains("原文件已另存为“Nivora.sqlite.damaged-20141020-120000”"))
      << alertMessage().toStdString();
  EXPECT_TRUE(QFile::exists(storeFile() + ".damaged-20141020-120000"));
  writePicture(QStringLiteral("records-damaged-store.png"));
  dismissAlert();
  EXPECT_EQ(screen_->storeAlert(), nullptr);
}

TEST_F(StoreAlertTest, OnAStoreThatCannotBeWrittenStoredCallsStayAndTheDownloadSaysWhy) {
  storeRecordsOfAnEarlierRun({{"13800138000", "2014/10/19 08:00:00"}});
  // Every write is refused, as in a write-protected folder.
  PersistentStoreStack::setSharedStoreOptions({false, {{QStringLiteral("query_only"), QStringLiteral("1")}}});
  addServiceCalls(25);

  showScreen();
  EXPECT_EQ(handled_, QList<bool>({false}));
  EXPECT_EQ(firstLines(), QStringList({"13800138000"}));
  EXPECT_EQ(alertTitle(), "无法保存来电提醒");
  EXPECT_TRUE(alertMessage().contains("新的来电提醒不会被保存")) << alertMessage().toStdString();
  writePicture(QStringLiteral("records-store-not-writable.png"));
  dismissAlert();

  // The same again: a short message, not the same alert over and over.
  downloadAgain();
  ASSERT_TRUE(waitForDownloads(2)) << ::testing::PrintToString(handled_) << " pages "
                                   << ::testing::PrintToString(requestedPages());
  EXPECT_EQ(screen_->storeAlert(), nullptr);
  EXPECT_EQ(shownMessage(), "保存失败");
  PersistentStoreStack::setSharedStoreOptions({});
}

// A store that can only be read (a read-only home) keeps nothing new for the whole run:
// the opening alert says so once; a pull-to-refresh then ends quietly, claims no failure
// and asks the service for nothing, whose calls wait for a run that can store them.
TEST_F(StoreAlertTest, OnAStoreOnlyReadAPullToRefreshEndsQuietly) {
  storeRecordsOfAnEarlierRun({{"13800138000", "2014/10/19 08:00:00"}});
  // Every write is refused, as on a read-only mount.
  PersistentStoreStack::setSharedStoreOptions({false, {{QStringLiteral("query_only"), QStringLiteral("1")}}});
  addServiceCalls(25);

  showScreen();
  ASSERT_EQ(PersistentStoreStack::shared().storeCondition().state, StoreCondition::State::ReadOnly);
  EXPECT_EQ(alertTitle(), "无法保存来电提醒");
  dismissAlert();

  screen_->refreshControl()->beginRefreshing();
  screen_->refreshControl()->sendActions(ui::Control::Event::ValueChanged);
  ASSERT_TRUE(waitForDownloads(2)) << ::testing::PrintToString(handled_);
  EXPECT_FALSE(screen_->refreshControl()->isRefreshing());
  EXPECT_EQ(screen_->storeAlert(), nullptr);
  EXPECT_EQ(shownMessage(), "");
  EXPECT_EQ(firstLines(), QStringList({"13800138000"}));
  EXPECT_EQ(requestedPages(), std::vector<int>()) << "a page no store can keep was fetched";
  PersistentStoreStack::setSharedStoreOptions({});
}

TEST_F(StoreAlertTest, ADeletionThatCannotBeSavedKeepsTheRowAndSaysSo) {
  addServiceCalls({{"13800138000", "2014/10/20 09:00:00"}, {"13800138001", "2014/10/20 10:00:00"}});
  showScreen();
  runElsewhere("CREATE TRIGGER refuse BEFORE UPDATE ON RecordList BEGIN SELECT RAISE(ABORT, 'refused'); END;");

  screen_->commitEditingStyle(table(), ui::EditingStyle::Delete, ui::IndexPath{0, 1});
  settle();
  EXPECT_EQ(firstLines(), QStringList({"13800138001", "13800138000"}));
  EXPECT_EQ(alertTitle(), "删除失败");
}

TEST_F(StoreAlertTest, AStoreThatFailsToReadIsAFailedDownloadTheScreenExplains) {
  addServiceCalls({{"13800138000", "2014/10/20 09:00:00"}});
  showScreen();
  ASSERT_EQ(firstLines(), QStringList({"13800138000"}));
  runElsewhere("ALTER TABLE RecordList RENAME TO Gone");

  downloadAgain();
  ASSERT_TRUE(waitForDownloads(2)) << ::testing::PrintToString(handled_) << " pages "
                                   << ::testing::PrintToString(requestedPages());
  EXPECT_EQ(handled_.last(), false);
  EXPECT_EQ(alertTitle(), "来电记录读取失败");
  EXPECT_EQ(firstLines(), QStringList({"13800138000"}));
}

}  // namespace
}  // namespace records_screens_test
