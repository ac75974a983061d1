#include "platform/env/Dispatch.h"
#include "platform/ui/Button.h"
#include "platform/ui/EditingDeleteControl.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Touch.h"
#include "records/screens/RecirdTableViewCell.h"
#include "records/screens/RecordsScreenTest.h"

namespace records_screens_test {
namespace {

class EditingTest : public RecordsScreenTest {
 protected:
  void tapEditButton() { touch::tap(navigation_->navigationBar()->rightButton()); }
  void tapDelete(int row) { touch::tap(cellAt(row)->deleteButton()); }
};

TEST_F(EditingTest, ASwipeShowsDoneAndDeletingTheRowReturnsToEdit) {
  showThreeCalls();
  swipeRowLeft(1);
  EXPECT_TRUE(screen_->slidingDelete());
  EXPECT_TRUE(cellAt(1)->showsDeleteConfirmation());
  EXPECT_EQ(editButtonTitle(), "完成");
  EXPECT_TRUE(editButtonIsDone());

  tapDelete(1);
  EXPECT_EQ(firstLines(), QStringList({"13600000002", "13600000000"}));
  EXPECT_EQ(storedCallers(), QStringList({"13600000002", "13600000000"}));
  EXPECT_FALSE(screen_->slidingDelete());
  EXPECT_FALSE(table()->isEditing());
  EXPECT_EQ(editButtonTitle(), "编辑");
  EXPECT_FALSE(editButtonIsDone());

  // The service reports the deleted call again: it stays deleted.
  platform::Dispatch::performInBackground([screen = screen_] { screen->requestLoadData(QStringLiteral("first")); });
  ASSERT_TRUE(waitForDownloads(2));
  EXPECT_EQ(handled_.last(), true);
  EXPECT_EQ(firstLines(), QStringList({"13600000002", "13600000000"}));
}

TEST_F(EditingTest, ASwipeThatIsTakenBackReturnsToEdit) {
  showThreeCalls();
  swipeRowLeft(0);
  ASSERT_EQ(editButtonTitle(), "完成");
  touch::tap(cellAt(2));  // a touch elsewhere closes the delete button
  EXPECT_FALSE(cellAt(0)->showsDeleteConfirmation());
  EXPECT_FALSE(screen_->slidingDelete());
  EXPECT_EQ(editButtonTitle(), "编辑");
  EXPECT_EQ(table()->numberOfRowsInSection(0), 3);
}

TEST_F(EditingTest, DoneAfterASwipeClosesTheDeleteButton) {
  showThreeCalls();
  swipeRowLeft(0);
  tapEditButton();
  EXPECT_FALSE(cellAt(0)->showsDeleteConfirmation());
  EXPECT_FALSE(screen_->slidingDelete());
  EXPECT_FALSE(table()->isEditing());
  EXPECT_EQ(editButtonTitle(), "编辑");
  EXPECT_FALSE(editButtonIsDone());
}

TEST_F(EditingTest, DeletingInEditModeKeepsEditModeAndDone) {
  showThreeCalls();
  tapEditButton();
  EXPECT_TRUE(table()->isEditing());
  EXPECT_EQ(editButtonTitle(), "完成");
  EXPECT_TRUE(editButtonIsDone());

  touch::tap(cellAt(0)->editingControl());
  ASSERT_TRUE(cellAt(0)->showsDeleteConfirmation());
  tapDelete(0);
  EXPECT_EQ(firstLines(), QStringList({"13600000001", "13600000000"}));
  EXPECT_EQ(storedCallers(), QStringList({"13600000001", "13600000000"}));
  EXPECT_TRUE(table()->isEditing());
  EXPECT_EQ(editButtonTitle(), "完成");
  EXPECT_TRUE(editButtonIsDone());

  tapEditButton();
  EXPECT_FALSE(table()->isEditing());
  EXPECT_FALSE(screen_->isEditing());
  EXPECT_EQ(editButtonTitle(), "编辑");
  EXPECT_FALSE(editButtonIsDone());
}

TEST_F(EditingTest, DeletingTheOnlyRowEmptiesTheTable) {
  addServiceCalls({{"13600000000", "2014/10/20 09:00:00"}});
  showScreen();
  swipeRowLeft(0);
  tapDelete(0);
  EXPECT_EQ(table()->numberOfRowsInSection(0), 0);
  EXPECT_TRUE(screen_->listViewArray().empty());
  EXPECT_TRUE(table()->visibleCells().isEmpty());
  EXPECT_EQ(storedCallers(), QStringList());
  EXPECT_EQ(editButtonTitle(), "编辑");
}

TEST_F(EditingTest, ComingBackToTheScreenLeavesSwipeAndEditMode) {
  showThreeCalls();
  for (bool bySwipe : {true, false}) {
    SCOPED_TRACE(bySwipe ? "after a swipe" : "in edit mode");
    if (bySwipe) {
      swipeRowLeft(1);
    } else {
      tapEditButton();
    }
    ASSERT_EQ(editButtonTitle(), "完成");
    // Another screen covers this one, then goes away again.
    auto* other = new ui::ViewController;
    navigation_->pushViewController(other, false);
    navigation_->popViewControllerAnimated(false);
    settle();
    EXPECT_FALSE(table()->isEditing());
    EXPECT_FALSE(screen_->slidingDelete());
    EXPECT_FALSE(cellAt(1)->showsDeleteConfirmation());
    EXPECT_EQ(editButtonTitle(), "编辑");
    EXPECT_FALSE(editButtonIsDone());
  }
}

TEST_F(EditingTest, SelectingARowDoesNothingButStopTheRefreshIndicator) {
  showThreeCalls();
  screen_->refreshControl()->beginRefreshing();
  touch::tap(cellAt(1), QPointF(60, 30));
  EXPECT_FALSE(screen_->refreshControl()->isRefreshing());
  EXPECT_FALSE(table()->indexPathForSelectedRow().has_value());
  EXPECT_EQ(screen_->presentedViewController(), nullptr);
  EXPECT_EQ(table()->numberOfRowsInSection(0), 3);
}

}  // namespace
}  // namespace records_screens_test
