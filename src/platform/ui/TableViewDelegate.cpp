#include "TableViewDelegate.h"

#include "TableView.h"

namespace ui {

double TableViewDelegate::heightForRowAtIndexPath(TableView* tableView, const IndexPath&) {
  return tableView->rowHeight();
}

double TableViewDelegate::heightForHeaderInSection(TableView* tableView, int) {
  return tableView->sectionHeaderHeight();
}

double TableViewDelegate::heightForFooterInSection(TableView* tableView, int) {
  return tableView->sectionFooterHeight();
}

}  // namespace ui
