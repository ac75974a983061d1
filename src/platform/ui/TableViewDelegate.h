#pragma once

#include "ScrollViewDelegate.h"
#include "TableTypes.h"

namespace ui {

class TableView;
class TableViewCell;
class View;

// How a table lays out and what it reports. Heights default to the table's own settings.
class TableViewDelegate : public ScrollViewDelegate {
 public:
  virtual double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath);
  virtual double heightForHeaderInSection(TableView* tableView, int section);
  virtual double heightForFooterInSection(TableView* tableView, int section);
  // A new view each time the section comes into sight; the table owns it.
  virtual View* viewForHeaderInSection(TableView*, int) { return nullptr; }
  virtual View* viewForFooterInSection(TableView*, int) { return nullptr; }
  virtual EditingStyle editingStyleForRowAtIndexPath(TableView*, const IndexPath&) { return EditingStyle::Delete; }
  virtual void willDisplayCell(TableView*, TableViewCell*, const IndexPath&) {}
  virtual void didSelectRowAtIndexPath(TableView*, const IndexPath&) {}
  // A swipe revealed the row's delete button / the button went away again.
  virtual void willBeginEditingRowAtIndexPath(TableView*, const IndexPath&) {}
  virtual void didEndEditingRowAtIndexPath(TableView*, const IndexPath&) {}
};

}  // namespace ui
