// A table used by keys: the rows are one stop of Tab, the arrows select and scroll, Enter
// chooses, Delete reveals the row's delete button as a swipe does.
#include <QApplication>
#include <QTest>

#include "platform/ui/Button.h"
#include "platform/ui/FocusRingPicture.h"
#include "platform/ui/KitTest.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableRows.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace {

using ui::IndexPath;

// The shared rows, each with a button as its accessory, deselected after a tap if asked.
class ButtonRows : public table_test::Rows {
 public:
  using Rows::Rows;
  ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* table, const IndexPath& indexPath) override {
    ui::TableViewCell* cell = Rows::cellForRowAtIndexPath(table, indexPath);
    if (!cell->accessoryView()) {
      auto* call = new ui::Button(QRectF(0, 0, 40, 40));
      call->setTitle(QStringLiteral("call"));
      cell->setAccessoryView(call);
    }
    return cell;
  }
  void didSelectRowAtIndexPath(ui::TableView* table, const IndexPath& indexPath) override {
    Rows::didSelectRowAtIndexPath(table, indexPath);
    // As the screens do after a tap.
    if (deselectOnSelect) table->deselectRowAtIndexPath(indexPath, true);
  }

  bool deselectOnSelect = false;
};

class TableKeyboardTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    data = std::make_unique<ButtonRows>(30);
    table = new ui::TableView(QRectF(0, 20, 320, 548));
    table->registerCellClass<ui::TableViewCell>(QStringLiteral("Row"));
    table->setDataSource(data.get());
    table->setDelegate(data.get());
    window->addSubview(table);
    table->reloadData();
  }
  void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target ? target : window, key, modifiers);
  }
  int selectedRow() const {
    const auto selected = table->indexPathForSelectedRow();
    return selected ? selected->row : -1;
  }
  // The selected row lies wholly within the table's frame.
  bool selectedRowInSight() const {
    const QRectF row = table->rectForRow({0, selectedRow()});
    const double top = table->contentOffset().y();
    return row.top() >= top && row.bottom() <= top + table->frame().height();
  }
  QRectF cellInWindow(int row) const {
    ui::TableViewCell* cell = table->cellForRowAtIndexPath({0, row});
    return cell ? QRectF(cell->convertPointTo(QPointF(0, 0), window), cell->frame().size()) : QRectF();
  }

  std::unique_ptr<ButtonRows> data;
  ui::TableView* table = nullptr;
};

TEST_F(TableKeyboardTest, TabSelectsTheFirstRowInSightWithTheRingOnIt) {
  table->setContentOffset(QPointF(0, 600));
  press(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), table);
  EXPECT_EQ(selectedRow(), 10);
  EXPECT_TRUE(ringDrawnRound(window, cellInWindow(10)));
  EXPECT_TRUE(data->log.isEmpty()) << "a selection by keys is not a tap";
}

TEST_F(TableKeyboardTest, TheSelectedRowsControlsFollowTheRowsAndThenTabLeavesTheTable) {
  press(Qt::Key_Tab);
  press(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), table->cellForRowAtIndexPath({0, 0})->accessoryView());
  press(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), table) << "one stop for the rows, then round again";
}

// A key on the focused table: the row selected after it, from row 5 of 30 (9 in sight).
struct MoveCase {
  const char* name;
  Qt::Key key;
  int selected;
};

const MoveCase kMoves[] = {
    {"Down", Qt::Key_Down, 6},     {"Up", Qt::Key_Up, 4},     {"PageDown", Qt::Key_PageDown, 13},
    {"PageUp", Qt::Key_PageUp, 0}, {"Home", Qt::Key_Home, 0}, {"End", Qt::Key_End, 29},
};

class TableMoveTest : public TableKeyboardTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(TableMoveTest, SelectsTheRowAndScrollsItIntoSight) {
  press(Qt::Key_Tab);
  for (int i = 0; i < 5; ++i) press(Qt::Key_Down);
  ASSERT_EQ(selectedRow(), 5);
  press(GetParam().key);
  EXPECT_EQ(selectedRow(), GetParam().selected);
  EXPECT_TRUE(selectedRowInSight());
  EXPECT_TRUE(ringDrawnRound(window, cellInWindow(GetParam().selected)));
  EXPECT_TRUE(table->cellForRowAtIndexPath({0, GetParam().selected})->isSelected());
}

INSTANTIATE_TEST_SUITE_P(Keys, TableMoveTest, ::testing::ValuesIn(kMoves),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TableKeyboardTest, EnterChoosesTheSelectedRowAsATapDoes) {
  press(Qt::Key_Tab);
  press(Qt::Key_Down);
  press(Qt::Key_Return);
  EXPECT_EQ(data->log, QStringList({"select 1"}));
}

TEST_F(TableKeyboardTest, TheRowChosenByEnterStaysTheKeyboardsRowWhenTheScreenDeselectsIt) {
  data->deselectOnSelect = true;
  press(Qt::Key_Tab);
  press(Qt::Key_Down);
  press(Qt::Key_Return);
  EXPECT_EQ(selectedRow(), 1);
  press(Qt::Key_Down);
  EXPECT_EQ(selectedRow(), 2);
}

TEST_F(TableKeyboardTest, DeleteRevealsTheDeleteButtonAndEnterOnItDeletesTheRow) {
  press(Qt::Key_Tab);
  press(Qt::Key_Down);
  press(Qt::Key_Delete);
  ui::TableViewCell* cell = table->cellForRowAtIndexPath({0, 1});
  ASSERT_TRUE(cell->showsDeleteConfirmation());
  EXPECT_EQ(QApplication::focusWidget(), cell->deleteButton());
  press(Qt::Key_Return);
  EXPECT_EQ(data->log, QStringList({"willBegin 1", "commit 1", "didEnd 1"}));
  EXPECT_EQ(QApplication::focusWidget(), table) << "the keyboard stays in the list";
  EXPECT_EQ(selectedRow(), 1);
  EXPECT_EQ(table->cellForRowAtIndexPath({0, 1})->textLabel()->text(), QStringLiteral("row 2"));
}

TEST_F(TableKeyboardTest, EscapeHidesTheDeleteButtonAgain) {
  press(Qt::Key_Tab);
  press(Qt::Key_Delete);
  press(Qt::Key_Escape);
  EXPECT_FALSE(table->cellForRowAtIndexPath({0, 0})->showsDeleteConfirmation());
  EXPECT_EQ(data->log, QStringList({"willBegin 0", "didEnd 0"}));
  EXPECT_EQ(QApplication::focusWidget(), table);
}

}  // namespace
