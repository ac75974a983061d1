#pragma once

#include "TableViewDataSource.h"
#include "TableViewDelegate.h"
#include "ViewController.h"

namespace ui {

class RefreshControl;
class TableView;

// A screen whose view is one table, with itself as the table's data source and delegate.
// Subclasses override the data source and delegate operations they need.
class TableViewController : public ViewController, public TableViewDataSource, public TableViewDelegate {
  Q_OBJECT

 public:
  explicit TableViewController(QObject* parent = nullptr);

  TableView* tableView();
  RefreshControl* refreshControl();
  void setRefreshControl(RefreshControl* control);  // the table takes ownership
  void setEditing(bool editing, bool animated) override;

  int numberOfRowsInSection(TableView*, int) override { return 0; }
  TableViewCell* cellForRowAtIndexPath(TableView*, const IndexPath&) override { return nullptr; }

 protected:
  void loadView() override;
};

}  // namespace ui
