#include "TableViewController.h"

#include "RefreshControl.h"
#include "Screen.h"
#include "TableView.h"

namespace ui {

TableViewController::TableViewController(QObject* parent) : ViewController(parent) {}

void TableViewController::loadView() {
  auto* table = new TableView(Screen::bounds());
  table->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
  table->setDataSource(this);
  table->setDelegate(this);
  setView(table);
}

TableView* TableViewController::tableView() { return qobject_cast<TableView*>(view()); }

RefreshControl* TableViewController::refreshControl() { return tableView()->refreshControl(); }

void TableViewController::setRefreshControl(RefreshControl* control) { tableView()->setRefreshControl(control); }

void TableViewController::setEditing(bool editing, bool animated) {
  ViewController::setEditing(editing, animated);
  tableView()->setEditing(editing, animated);
}

}  // namespace ui
