#include <QPointer>
#include <QStringList>

#include "platform/ui/Button.h"
#include "platform/ui/EditingDeleteControl.h"
#include "platform/ui/KitTest.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/TableRows.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/Touch.h"

namespace {

using table_test::Rows;
using ui::IndexPath;

int cellsMade = 0;

class RowCell : public ui::TableViewCell {
 public:
  explicit RowCell(const QString& id) : ui::TableViewCell(id) { ++cellsMade; }
};

class TableViewTest : public KitTest {
 protected:
  void show(int rows) {
    data = std::make_unique<Rows>(rows);
    table = new ui::TableView(QRectF(0, 0, 320, 568));
    table->registerCellClass<RowCell>(QStringLiteral("Row"));
    table->setDataSource(data.get());
    table->setDelegate(data.get());
    window->addSubview(table);
    table->reloadData();
  }
  QPointF rowCentre(int row) const { return table->rectForRow(IndexPath{0, row}).center(); }
  QString shownText(int row) const {
    ui::TableViewCell* cell = table->cellForRowAtIndexPath(IndexPath{0, row});
    return cell ? cell->textLabel()->text() : QString();
  }
  void swipeLeft(int row) {
    const QPointF centre = rowCentre(row);
    touch::drag(table, QPointF(300, centre.y()), QPointF(150, centre.y()), 10, 16, 200);
  }

  std::unique_ptr<Rows> data;
  ui::TableView* table = nullptr;
};

TEST_F(TableViewTest, MakesCellsOnlyForTheRowsInSightOfAHundredThousand) {
  cellsMade = 0;
  show(100000);
  EXPECT_EQ(table->contentSize().height(), 6000000);
  EXPECT_EQ(table->visibleCells().size(), 10);
  table->setContentOffset(QPointF(0, 3000000));
  table->setContentOffset(QPointF(0, 5999432));
  EXPECT_EQ(shownText(99999), QStringLiteral("row 99999"));
  EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath{0, 50000}), nullptr);
  EXPECT_LE(cellsMade, 11);
}

TEST_F(TableViewTest, DragMovesTheRowsAndKeepsTheRightTexts) {
  show(100);
  touch::drag(table, QPointF(160, 500), QPointF(160, 200), 10, 16, 300);
  const double offset = table->contentOffset().y();
  EXPECT_GT(offset, 250);
  EXPECT_EQ(data->rests, 0);  // the finger stopped before lifting: nothing flies on
  const int first = int(offset / 60);
  EXPECT_EQ(shownText(first), QStringLiteral("row %1").arg(first));
  EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath{0, first})->convertPointTo(QPointF(0, 0), window).y(),
            first * 60 - offset);
}

TEST_F(TableViewTest, TapSelectsTheRowUnderTheFinger) {
  show(20);
  touch::tap(table, rowCentre(3));
  EXPECT_EQ(data->log, QStringList({"select 3"}));
  ASSERT_TRUE(table->indexPathForSelectedRow());
  EXPECT_EQ(table->indexPathForSelectedRow()->row, 3);
  EXPECT_TRUE(table->cellForRowAtIndexPath(IndexPath{0, 3})->isSelected());
  table->deselectRowAtIndexPath(IndexPath{0, 3}, true);
  EXPECT_FALSE(table->cellForRowAtIndexPath(IndexPath{0, 3})->isSelected());
}

TEST_F(TableViewTest, PullingFarEnoughStartsOneRefresh) {
  show(20);
  auto* refresh = new ui::RefreshControl;
  int fired = 0;
  refresh->addAction(ui::Control::Event::ValueChanged, [&](ui::Control*) { ++fired; });
  table->setRefreshControl(refresh);
  touch::drag(table, QPointF(160, 100), QPointF(160, 400), 10, 16, 300);
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(refresh->isRefreshing());
  EXPECT_EQ(table->contentOffset(), QPointF(0, -ui::RefreshControl::kHeight));
  refresh->endRefreshing();
  EXPECT_EQ(table->contentOffset(), QPointF(0, 0));
}

// The header lies above the first row, out of sight at first; pulled down to, it stays in
// sight; a refresh opens its control above it.
TEST_F(TableViewTest, ATableHeaderWaitsAboveTheRowsWithTheRefreshControlAboveIt) {
  show(20);
  auto* header = new ui::View(QRectF(0, 0, 100, 44));
  table->setTableHeaderView(header);
  auto* refresh = new ui::RefreshControl;
  table->setRefreshControl(refresh);
  EXPECT_EQ(table->contentOffset(), QPointF(0, 0));
  EXPECT_EQ(header->frame(), QRectF(0, -44, 320, 44));
  EXPECT_EQ(refresh->frame(), QRectF(0, -44 - ui::RefreshControl::kHeight, 320, ui::RefreshControl::kHeight));
  EXPECT_EQ(table->rectForRow(IndexPath{0, 0}), QRectF(0, 0, 320, 60));

  touch::drag(table, QPointF(160, 100), QPointF(160, 190), 10, 16, 300);
  EXPECT_FALSE(refresh->isRefreshing());
  EXPECT_EQ(table->contentOffset(), QPointF(0, -44));

  touch::drag(table, QPointF(160, 100), QPointF(160, 400), 10, 16, 300);
  EXPECT_TRUE(refresh->isRefreshing());
  EXPECT_EQ(table->contentOffset(), QPointF(0, -44 - ui::RefreshControl::kHeight));
  refresh->endRefreshing();
  EXPECT_EQ(table->contentOffset(), QPointF(0, -44));
  // Scrolled away, it goes out of sight with the rows.
  table->setContentOffset(QPointF(0, 300));
  EXPECT_EQ(header->convertPointTo(QPointF(0, 0), window).y(), -344);
}

// As when the answer comes at once: the refresh is over before the finger lifts.
TEST_F(TableViewTest, ARefreshThatEndsDuringThePullStartsNoOtherUntilTheNextTouch) {
  show(20);
  auto* refresh = new ui::RefreshControl;
  int fired = 0;
  refresh->addAction(ui::Control::Event::ValueChanged, [&](ui::Control* sender) {
    ++fired;
    static_cast<ui::RefreshControl*>(sender)->endRefreshing();
  });
  table->setRefreshControl(refresh);
  touch::drag(table, QPointF(160, 100), QPointF(160, 500), 20, 16, 300);
  EXPECT_EQ(fired, 1);
  touch::drag(table, QPointF(160, 100), QPointF(160, 500), 20, 16, 300);
  EXPECT_EQ(fired, 2);
}

TEST_F(TableViewTest, ShortPullDoesNotRefresh) {
  show(20);
  auto* refresh = new ui::RefreshControl;
  int fired = 0;
  refresh->addAction(ui::Control::Event::ValueChanged, [&](ui::Control*) { ++fired; });
  table->setRefreshControl(refresh);
  touch::drag(table, QPointF(160, 100), QPointF(160, 220), 6, 16, 300);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(table->contentOffset(), QPointF(0, 0));
}

TEST_F(TableViewTest, FlickComesToRestExactlyAtTheEnd) {
  show(100);
  const double end = table->contentSize().height() - table->frame().height();
  table->setContentOffset(QPointF(0, end - 100));
  // Points are in the table's bounds, which start at the content offset.
  const QPointF top = table->contentOffset();
  touch::drag(table, top + QPointF(160, 400), top + QPointF(160, 250), 6, 16);
  EXPECT_EQ(data->rests, 1);
  EXPECT_EQ(table->contentOffset().y(), end);
}

TEST_F(TableViewTest, ListShorterThanTheTableRestsAfterEveryFlick) {
  show(3);
  touch::drag(table, QPointF(160, 400), QPointF(160, 250), 6, 16);
  touch::drag(table, table->contentOffset() + QPointF(160, 250), table->contentOffset() + QPointF(160, 400), 6, 16);
  EXPECT_EQ(data->rests, 2);
  EXPECT_EQ(table->contentOffset().y(), 0);
}

struct DeleteCase {
  const char* name;
  bool editMode;
  QStringList expectedLog;
  bool stillEditing;
};

class TableDeleteTest : public TableViewTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(TableDeleteTest, DeleteButtonCommitsTheRightRow) {
  show(10);
  const int row = 2;
  if (GetParam().editMode) {
    table->setEditing(true, true);
    touch::tap(table->cellForRowAtIndexPath(IndexPath{0, row})->editingControl());
  } else {
    swipeLeft(row);
  }
  ui::TableViewCell* cell = table->cellForRowAtIndexPath(IndexPath{0, row});
  ASSERT_TRUE(cell->showsDeleteConfirmation());
  EXPECT_EQ(cell->deleteButton()->currentTitle(), QStringLiteral("删除"));
  touch::tap(cell->deleteButton());
  settle();
  EXPECT_EQ(data->log, GetParam().expectedLog);
  EXPECT_EQ(table->numberOfRowsInSection(0), 9);
  EXPECT_EQ(shownText(row), QStringLiteral("row 3"));
  EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath{0, row})->frame().top(), row * 60);
  EXPECT_EQ(table->isEditing(), GetParam().stillEditing);
}

INSTANTIATE_TEST_SUITE_P(Ways, TableDeleteTest,
                         ::testing::Values(DeleteCase{"Swipe", false, {"willBegin 2", "commit 2", "didEnd 2"}, false},
                                           DeleteCase{"EditMode", true, {"commit 2"}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TableViewTest, TouchElsewhereClosesTheSwipedButtonWithoutSelecting) {
  show(10);
  swipeLeft(2);
  touch::tap(table, rowCentre(5));
  EXPECT_EQ(data->log, QStringList({"willBegin 2", "didEnd 2"}));
  EXPECT_FALSE(table->cellForRowAtIndexPath(IndexPath{0, 2})->showsDeleteConfirmation());
}

TEST_F(TableViewTest, LeavingEditModeClosesTheSwipedButtonToo) {
  show(10);
  swipeLeft(2);
  table->setEditing(false, false);
  EXPECT_EQ(data->log, QStringList({"willBegin 2", "didEnd 2"}));
  EXPECT_FALSE(table->cellForRowAtIndexPath(IndexPath{0, 2})->showsDeleteConfirmation());
}

TEST_F(TableViewTest, ShortSwipeSnapsBack) {
  show(10);
  const QPointF centre = rowCentre(4);
  touch::drag(table, QPointF(300, centre.y()), QPointF(280, centre.y()), 4, 16, 300);
  EXPECT_EQ(data->log, QStringList({"willBegin 4", "didEnd 4"}));
}

TEST_F(TableViewTest, DeletingTheOnlyRowEmptiesTheTable) {
  show(1);
  swipeLeft(0);
  touch::tap(table->cellForRowAtIndexPath(IndexPath{0, 0})->deleteButton());
  EXPECT_EQ(table->numberOfRowsInSection(0), 0);
  EXPECT_TRUE(table->visibleCells().isEmpty());
  EXPECT_EQ(data->log, QStringList({"willBegin 0", "commit 0", "didEnd 0"}));
}

TEST_F(TableViewTest, EditModeGivesEveryDeletableRowItsMinus) {
  show(5);
  table->setEditing(true, false);
  for (ui::TableViewCell* cell : table->visibleCells()) {
    EXPECT_FALSE(cell->editingControl()->hidden());
    EXPECT_EQ(cell->contentView()->frame().left(), ui::EditingDeleteControl::kWidth);
  }
  table->setEditing(false, false);
  for (ui::TableViewCell* cell : table->visibleCells()) EXPECT_TRUE(cell->editingControl()->hidden());
}

// Two sections with header heights 100 and 20, a header view for the first only.
class Sections : public Rows {
 public:
  Sections() : Rows(3) {}
  int numberOfSectionsInTableView(ui::TableView*) override { return 2; }
  double heightForRowAtIndexPath(ui::TableView*, const IndexPath&) override { return 50; }
  double heightForHeaderInSection(ui::TableView*, int section) override { return section == 0 ? 100 : 20; }
  ui::View* viewForHeaderInSection(ui::TableView*, int section) override {
    if (section != 0) return nullptr;
    auto* header = new ui::View;
    header->setTag(500);
    return header;
  }
};

TEST_F(TableViewTest, SectionsStackHeadersAndRows) {
  Sections sections;
  table = new ui::TableView(QRectF(0, 0, 320, 568));
  table->registerCellClass<RowCell>(QStringLiteral("Row"));
  table->setDataSource(&sections);
  table->setDelegate(&sections);
  window->addSubview(table);
  table->reloadData();
  EXPECT_EQ(table->rectForRow(IndexPath{0, 0}), QRectF(0, 100, 320, 50));
  EXPECT_EQ(table->rectForRow(IndexPath{1, 0}), QRectF(0, 100 + 150 + 20, 320, 50));
  ASSERT_NE(window->viewWithTag(500), nullptr);
  EXPECT_EQ(window->viewWithTag(500)->frame(), QRectF(0, 0, 320, 100));
  EXPECT_EQ(table->contentSize().height(), 100 + 150 + 20 + 150);
  delete table;
}

}  // namespace
