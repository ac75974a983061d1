// The records list used by keys alone, sent where the keyboard is (the focus widget, else
// the window).
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "platform/env/Dispatch.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "records/screens/RecirdTableViewCell.h"
#include "records/screens/RecordsScreenTest.h"
#include "support/RecordingUrlOpenerSink.h"

namespace records_screens_test {
namespace {

class KeysTest : public RecordsScreenTest {
 protected:
  void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target ? target : static_cast<QWidget*>(window_), key, modifiers);
  }
  // Tab until the list has the keyboard.
  void tabToList() {
    for (int i = 0; i < 10 && QApplication::focusWidget() != table(); ++i) press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), table());
  }
  static QStringList opened() {
    QStringList addresses;
    for (const QUrl& url : testing_support::RecordingUrlOpenerSink::installed().urls.all()) addresses << url.toString();
    return addresses;
  }
};

TEST_F(KeysTest, DeleteAsksAsTheSwipeDoesAndEnterDeletesTheCallForGood) {
  showThreeCalls();
  tabToList();
  press(Qt::Key_Down);
  press(Qt::Key_Delete);
  ASSERT_TRUE(cellAt(1)->showsDeleteConfirmation());
  EXPECT_EQ(editButtonTitle(), "完成");
  press(Qt::Key_Return);
  EXPECT_EQ(firstLines(), QStringList({"13600000002", "13600000000"}));
  EXPECT_EQ(storedCallers(), QStringList({"13600000002", "13600000000"}));
  EXPECT_EQ(editButtonTitle(), "编辑");
  // The service reports the deleted call again: it stays deleted.
  platform::Dispatch::performInBackground([screen = screen_] { screen->requestLoadData(QStringLiteral("first")); });
  ASSERT_TRUE(waitForDownloads(2));
  EXPECT_EQ(firstLines(), QStringList({"13600000002", "13600000000"}));
}

TEST_F(KeysTest, EnterOnTheListCallsTheSelectedCallerBack) {
  showThreeCalls();
  tabToList();
  press(Qt::Key_Down);
  press(Qt::Key_Return);
  EXPECT_EQ(opened(), QStringList({"tel:13600000001"}));
}

TEST_F(KeysTest, ControlFPutsTheKeyboardInTheSearchFieldAndEscapeThereClearsIt) {
  showThreeCalls();
  press(Qt::Key_F, Qt::ControlModifier);
  ui::TextField* field = screen_->searchBar()->textField();
  ASSERT_TRUE(field->isFirstResponder());
  EXPECT_EQ(table()->contentOffset().y(), -screen_->searchBar()->frame().height()) << "the field is in sight";
  QTest::keyClicks(field->editor(), QStringLiteral("13600000001"));
  EXPECT_EQ(firstLines(), QStringList({"13600000001"}));
  press(Qt::Key_Escape);
  EXPECT_FALSE(field->isFirstResponder());
  EXPECT_EQ(field->text(), QString());
  EXPECT_EQ(firstLines(), QStringList({"13600000002", "13600000001", "13600000000"}));
}

// A refresh key and the modifiers it needs.
struct RefreshCase {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
};

class RefreshKeyTest : public KeysTest, public ::testing::WithParamInterface<RefreshCase> {};

TEST_P(RefreshKeyTest, AsksForTheFirstPageAgainAsAPullDoes) {
  showThreeCalls();
  press(GetParam().key, GetParam().modifiers);
  EXPECT_EQ(refreshTitle(), "正在刷新中");
  ASSERT_TRUE(waitForDownloads(2));
  EXPECT_EQ(requestedPages(), std::vector<int>({1, 1}));
}

const RefreshCase kRefreshKeys[] = {{"F5", Qt::Key_F5, Qt::NoModifier}, {"ControlR", Qt::Key_R, Qt::ControlModifier}};

INSTANTIATE_TEST_SUITE_P(Keys, RefreshKeyTest, ::testing::ValuesIn(kRefreshKeys),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace records_screens_test
