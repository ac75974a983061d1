#pragma once

#include <QHash>
#include <QPointer>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "ScrollView.h"
#include "TableLayout.h"
#include "TableTypes.h"

namespace ui {

class RefreshControl;
class TableViewCell;
class TableViewDataSource;
class TableViewDelegate;

// A plain table: sections of rows with their heights, header and footer views, cells
// created for the rows in sight only and reused by identifier, so a table of any length
// scrolls alike. Tap selects a row; a leftward swipe on a deletable row reveals its delete
// button; edit mode gives every deletable row a minus control that reveals the button.
// Headers scroll with the rows (they do not stay pinned at the top); rows cannot be moved.
// A table header view lies above the first section, out of sight until the list is
// scrolled (or pulled) down to it, where it may then stay; row positions do not count it.
// With the keyboard focus, the arrows, Home, End, Page Up and Page Down select a row and
// scroll it into sight; Delete reveals the selected row's delete button with the focus on
// it, as a swipe does (Escape hides it again). REQUIRES: main thread.
class TableView : public ScrollView {
  Q_OBJECT

 public:
  enum class SeparatorStyle { None, SingleLine };
  using CellFactory = std::function<TableViewCell*(const QString& reuseIdentifier)>;

  explicit TableView(const QRectF& frame = QRectF());
  ~TableView() override;

  TableViewDataSource* dataSource() const { return dataSource_; }
  void setDataSource(TableViewDataSource* dataSource) { dataSource_ = dataSource; }  // not owned
  TableViewDelegate* delegate() const { return delegate_; }
  void setDelegate(TableViewDelegate* delegate);  // not owned; also the scroll delegate

  double rowHeight() const { return rowHeight_; }
  void setRowHeight(double height) { rowHeight_ = height; }
  double sectionHeaderHeight() const { return headerHeight_; }
  void setSectionHeaderHeight(double height) { headerHeight_ = height; }
  double sectionFooterHeight() const { return footerHeight_; }
  void setSectionFooterHeight(double height) { footerHeight_ = height; }
  SeparatorStyle separatorStyle() const { return separatorStyle_; }
  void setSeparatorStyle(SeparatorStyle style);
  void setSeparatorColor(const QColor& color);
  QString deleteConfirmationTitle() const { return deleteTitle_; }
  void setDeleteConfirmationTitle(const QString& title) { deleteTitle_ = title; }

  // A cell class for an identifier: dequeueReusableCell makes one when the pool is empty.
  void registerCell(const QString& reuseIdentifier, CellFactory factory);
  template <typename Cell>
  void registerCellClass(const QString& reuseIdentifier) {
    registerCell(reuseIdentifier, [](const QString& id) { return new Cell(id); });
  }
  // A cell from the pool or the registered class; nullptr when neither has one.
  TableViewCell* dequeueReusableCell(const QString& reuseIdentifier);

  void reloadData();
  int numberOfSections() const { return layout_.sectionCount(); }
  int numberOfRowsInSection(int section) const { return layout_.rowCount(section); }
  QRectF rectForRow(const IndexPath& indexPath) const;
  TableViewCell* cellForRowAtIndexPath(const IndexPath& indexPath) const;  // rows in sight only
  std::optional<IndexPath> indexPathForCell(const TableViewCell* cell) const;
  std::optional<IndexPath> indexPathForRowAtPoint(const QPointF& contentPoint) const;
  QList<TableViewCell*> visibleCells() const;

  std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }
  // What a tap on the row does: selects it and tells the delegate.
  void selectRowAtIndexPath(const IndexPath& indexPath);
  void deselectRowAtIndexPath(const IndexPath& indexPath, bool animated);
  // Selects the row and scrolls it into sight; the delegate is not told (a tap tells it).
  void selectRowAtIndexPath(const IndexPath& indexPath, bool animated);
  // Kit plumbing for the keyboard: a table taking the focus selects its first row in sight
  // when none is; Enter chooses the selected row, as a tap on it does.
  void selectRowForFocus();
  void chooseSelectedRow();

  bool isEditing() const { return editing_; }
  void setEditing(bool editing, bool animated);
  // The data source has already dropped the rows; the rows below move up.
  void deleteRowsAtIndexPaths(const QList<IndexPath>& indexPaths, RowAnimation animation);

  // The view above every section (a search field): as wide as the table, as high as its
  // frame. Takes ownership; replaces (and deletes) the old one.
  View* tableHeaderView() const { return tableHeader_; }
  void setTableHeaderView(View* view);

  RefreshControl* refreshControl() const;
  void setRefreshControl(RefreshControl* control);  // takes ownership

  // Kit plumbing: whether the view is the header of a section in sight.
  bool isSectionHeaderView(const View* view) const {
    for (const auto& [section, header] : headers_) {
      if (header == view) return true;
    }
    return false;
  }
  // Kit plumbing: the cells' editing controls.
  void editingControlTapped(TableViewCell* cell);
  void deleteButtonTapped(TableViewCell* cell);

 protected:
  void layoutSubviews() override;
  double minOffsetY() const override;
  void contentOffsetDidChange() override;
  void touchDidBegin(const QPointF& contentPoint) override;
  bool beginSwipe(const QPointF& contentPoint, const QPointF& delta) override;
  bool takesSwipes() const override { return !editing_; }
  void swipeMoved(double dx) override;
  void swipeEnded(double dx, double velocityX) override;
  void tapped(const QPointF& contentPoint) override;
  // The first time the table is shown it loads its data, unless reloadData() came first.
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool rowIsDeletable(const IndexPath& indexPath);
  void rebuildLayout();
  void layoutVisibleRows();
  void placeCell(TableViewCell* cell, const IndexPath& indexPath);
  void recycle(TableViewCell* cell);
  void showConfirmation(const IndexPath& indexPath, bool animated);
  // Hides a revealed delete button; a swipe's end is reported to the delegate.
  void hideConfirmation(bool animated);
  void refreshingChanged(bool refreshing);
  void placeSectionViews(double top, double bottom);
  double tableHeaderHeight() const;
  // The table header and the refresh control above it.
  void placeTopViews();
  // The row `steps` rows on from the selected one (across sections), kept within the table.
  std::optional<IndexPath> rowSteppedBy(int steps) const;
  void confirmDeletionByKey();
  // After the focused delete button's row went, the focus stays in the table.
  void keepFocusAfterDeletion(const IndexPath& deleted);

  TableViewDataSource* dataSource_ = nullptr;
  TableViewDelegate* delegate_ = nullptr;
  double rowHeight_ = 44;
  double headerHeight_ = 0;
  double footerHeight_ = 0;
  SeparatorStyle separatorStyle_ = SeparatorStyle::SingleLine;
  QColor separatorColor_ = QColor(200, 199, 204);
  QString deleteTitle_ = QStringLiteral("删除");

  TableLayout layout_;
  std::map<IndexPath, TableViewCell*> visible_;
  QHash<QString, std::vector<TableViewCell*>> pool_;  // parked children of the table
  QHash<QString, CellFactory> factories_;
  std::map<int, QPointer<View>> headers_;
  std::map<int, QPointer<View>> footers_;
  std::optional<IndexPath> selected_;
  bool editing_ = false;
  // The row whose delete button shows, and whether a swipe (not edit mode) revealed it.
  std::optional<IndexPath> confirming_;
  bool confirmingBySwipe_ = false;
  bool touchEndedConfirmation_ = false;
  QPointer<RefreshControl> refreshControl_;
  QPointer<View> tableHeader_;
  bool inLayout_ = false;
  bool loaded_ = false;
};

}  // namespace ui
