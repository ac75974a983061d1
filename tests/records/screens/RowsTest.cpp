#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "account/AccountKeys.h"
#include "account/AddressBookPeration.h"
#include "platform/contacts/AddressBookDatabase.h"
#include "platform/env/Dispatch.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "records/screens/RecirdTableViewCell.h"
#include "records/screens/RecordsScreenTest.h"

namespace records_screens_test {
namespace {

QByteArray demoContacts() {
  QFile file(QStringLiteral(NIVORA_DEMO_CONTACTS));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

ui::View* hairlineOf(RecirdTableViewCell* cell) { return cell->contentView()->viewWithTag(1000); }

TEST_F(RecordsScreenTest, RowsShowTheAddressBookNameFoundByTheStoredOrTheNormalisedNumber) {
  loadAddressBook(demoContacts());
  addServiceCalls({
      {"+8613698765432", "2014/10/20 11:00:00"},  // 陈静 holds 13698765432
      {"186-1234-5678", "2014/10/20 10:00:00"},   // 李娜 holds 186-1234-5678, kept as 18612345678
      {"13501234567", "2014/10/19 23:59:59"},     // 王芳 holds +86 135 0123 4567
      {"17712345678", "2014/10/16 08:00:00"},     // nobody's
      {"", "2014/10/01 10:00:00"},                // withheld
      {"(null)", "2014/09/30 10:00:00"},
  });
  showScreen();
  EXPECT_EQ(firstLines(), QStringList({"陈静", "李娜", "王芳", "17712345678", "主叫号码未显示", "主叫号码未显示"}));
  QStringList secondLines;
  for (int row = 0; row < 6; ++row) secondLines << cellAt(row)->titleSecond()->text();
  EXPECT_EQ(secondLines, QStringList({"今天 11:00:00", "今天 10:00:00", "昨天 23:59:59", "周四 08:00:00",
                                      "2014/10/01 10:00:00", "2014/09/30 10:00:00"}));
}

TEST_F(RecordsScreenTest, OnlyTheFirstRowShowsTheTopRuleAlsoAfterItsCellIsReused) {
  addServiceCalls(20);
  showScreen();
  auto rulesShown = [this] {
    QList<int> rows;
    for (int row = 0; row < table()->numberOfRowsInSection(0); ++row) {
      RecirdTableViewCell* cell = cellAt(row);
      if (cell && hairlineOf(cell) && !hairlineOf(cell)->hidden()) rows << row;
    }
    return rows;
  };
  EXPECT_EQ(rulesShown(), QList<int>({0}));
  ui::View* rule = hairlineOf(cellAt(0));
  EXPECT_EQ(rule->frame(), QRectF(0, 0, 320, 0.5));
  EXPECT_EQ(rule->backgroundColor(), QColor(200, 199, 204));

  table()->setContentOffset(QPointF(0, 600));  // row 0's cell goes back to the pool and comes out for a lower row
  EXPECT_EQ(rulesShown(), QList<int>());
  table()->setContentOffset(QPointF(0, 0));
  EXPECT_EQ(rulesShown(), QList<int>({0}));
}

TEST_F(RecordsScreenTest, RowsAreSixtyPointsHighInOnePlainSection) {
  addServiceCalls(2);
  showScreen();
  EXPECT_EQ(table()->numberOfSections(), 1);
  EXPECT_EQ(table()->rectForRow({0, 1}), QRectF(0, 60, 320, 60));
}

TEST_F(RecordsScreenTest, TheBarShowsTheTitleViewAndTheEditButton) {
  showScreen();
  auto* title = qobject_cast<ui::Label*>(screen_->navigationItem()->titleView());
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), "来电提醒");
  EXPECT_EQ(title->frame().size(), QSizeF(150, 40));
  EXPECT_EQ(title->textColor(), QColor(Qt::white));
  EXPECT_EQ(editButtonTitle(), "编辑");
  EXPECT_FALSE(editButtonIsDone());
  EXPECT_EQ(screen_->editButtonItem()->tintColor(), QColor(Qt::white));
}

// The contacts load on a thread of their own, here after the rows are on the screen: the
// rows show the numbers, which become names once the load is reported.
TEST_F(RecordsScreenTest, RowsShownBeforeTheContactsHaveLoadedShowNumbersThatBecomeNames) {
  addServiceCalls({{"+8613698765432", "2014/10/20 11:00:00"}, {"17712345678", "2014/10/16 08:00:00"}});
  showScreen();  // nobody answers the access request: no contacts yet
  ASSERT_EQ(firstLines(), QStringList({"+8613698765432", "17712345678"}));

  const QString path = platform::AddressBookDatabase::contactsFilePath();
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSaveFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(demoContacts());
  ASSERT_TRUE(file.commit());
  platform::AddressBookDatabase::shared().setAuthorizationStatus(platform::AddressBookAuthorizationStatus::Authorized);
  AccountKeys::needLoadContactAddressBook.setValue(true);
  platform::Dispatch::performInBackground([] { AddressBookPeration::sharedInspector().LoadContacts(nullptr); });

  EXPECT_TRUE(waitUntil([&] {
    return firstLines() == QStringList({"陈静", "17712345678"});
  })) << firstLines().join(u',').toStdString();
}

}  // namespace
}  // namespace records_screens_test
