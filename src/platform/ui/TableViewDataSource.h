#pragma once

#include "TableTypes.h"

namespace ui {

class TableView;
class TableViewCell;

// What a table shows. Cells come from the table's reuse pool (dequeueReusableCell) or are
// made new; the table owns every cell it is given.
class TableViewDataSource {
 public:
  virtual ~TableViewDataSource() = default;
  virtual int numberOfSectionsInTableView(TableView*) { return 1; }
  virtual int numberOfRowsInSection(TableView* tableView, int section) = 0;
  virtual TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) = 0;
  // Rows that may be deleted (edit mode, swipe). Rows cannot be moved in this kit.
  virtual bool canEditRowAtIndexPath(TableView*, const IndexPath&) { return false; }
  // The user confirmed a deletion: update the data, then deleteRows() or reloadData().
  virtual void commitEditingStyle(TableView*, EditingStyle, const IndexPath&) {}
};

}  // namespace ui
