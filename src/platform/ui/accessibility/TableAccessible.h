#pragma once

#include "ViewAccessible.h"

namespace ui {

class TableView;
class TableViewCell;

namespace accessibility {

// A table: a list of the rows in sight (and the section headers among them).
class TableAccessible : public ViewAccessible {
 public:
  explicit TableAccessible(TableView* table);
  bool presentsItself() const override { return true; }
  // While the table has the keyboard, its selected row.
  QAccessibleInterface* focusChild() const override;
};

// A row: a list item named by what it shows (focused while selected in a table that has
// the keyboard) (its labels' texts, "张伟, 今天 09:12"), whose
// nodes are the controls in it. Its actions: the press of a tap on the row, then each
// named button in it (a row's "回拨", "发短信"), and "删除" where the row can be deleted.
class CellAccessible : public ViewAccessible {
 public:
  static const QString kDeleteAction;  // "删除"

  explicit CellAccessible(TableViewCell* cell);
  TableViewCell* cell() const;
  bool presentsItself() const override { return true; }
  QAccessible::State state() const override;
  QStringList actionNames() const override;
  void doAction(const QString& actionName) override;
  QStringList keyBindingsForAction(const QString& actionName) const override;

 private:
  bool deletable() const;
};

}  // namespace accessibility
}  // namespace ui
