#include "TableView.h"

#include <QSet>
#include <algorithm>

#include "Animation.h"
#include "Button.h"
#include "RefreshControl.h"
#include "TableViewCell.h"
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"
#include "accessibility/AccessibilityEvents.h"
#include "platform/env/Log.h"

namespace ui {
namespace {

constexpr double kRowMoveDuration = 0.3;
constexpr double kRowFadeDuration = 0.25;
// A swipe released faster than this (points per millisecond, leftwards) keeps the button.
constexpr double kSwipeFlickSpeed = 0.3;

}  // namespace

TableView::TableView(const QRectF& frame) : ScrollView(frame) {
  setAlwaysBounceVertical(true);
  setBackgroundColor(Qt::white);
}

TableView::~TableView() = default;

void TableView::setDelegate(TableViewDelegate* delegate) {
  delegate_ = delegate;
  ScrollView::setDelegate(delegate);
}

void TableView::setSeparatorStyle(SeparatorStyle style) {
  separatorStyle_ = style;
  for (auto& [indexPath, cell] : visible_) cell->setSeparator(style == SeparatorStyle::SingleLine, 15, separatorColor_);
}

void TableView::setSeparatorColor(const QColor& color) {
  separatorColor_ = color;
  setSeparatorStyle(separatorStyle_);
}

void TableView::registerCell(const QString& reuseIdentifier, CellFactory factory) {
  factories_.insert(reuseIdentifier, std::move(factory));
}

TableViewCell* TableView::dequeueReusableCell(const QString& reuseIdentifier) {
  auto found = pool_.find(reuseIdentifier);
  if (found != pool_.end() && !found->empty()) {
    TableViewCell* cell = found->back();
    found->pop_back();
    cell->resetForReuse();
    return cell;
  }
  auto factory = factories_.constFind(reuseIdentifier);
  if (factory != factories_.constEnd()) return (*factory)(reuseIdentifier);
  return nullptr;
}

void TableView::recycle(TableViewCell* cell) {
  cell->setParked(true);
  if (cell->reuseIdentifier().isEmpty()) {
    cell->deleteLater();
    return;
  }
  pool_[cell->reuseIdentifier()].push_back(cell);
}

void TableView::rebuildLayout() {
  TableLayout::Heights heights;
  heights.sections = [this] { return dataSource_ ? dataSource_->numberOfSectionsInTableView(this) : 0; };
  heights.rows = [this](int section) { return dataSource_->numberOfRowsInSection(this, section); };
  heights.header = [this](int section) {
    return delegate_ ? delegate_->heightForHeaderInSection(this, section) : headerHeight_;
  };
  heights.footer = [this](int section) {
    return delegate_ ? delegate_->heightForFooterInSection(this, section) : footerHeight_;
  };
  heights.row = [this](const IndexPath& indexPath) {
    return delegate_ ? delegate_->heightForRowAtIndexPath(this, indexPath) : rowHeight_;
  };
  layout_.rebuild(heights);
  setContentSize(QSizeF(frame().width(), layout_.contentHeight()));
}

void TableView::showEvent(QShowEvent* event) {
  ScrollView::showEvent(event);
  if (!loaded_) reloadData();
}

void TableView::reloadData() {
  if (inLayout_) return;
  loaded_ = true;
  hideConfirmation(false);
  selected_.reset();
  for (auto& [indexPath, cell] : visible_) recycle(cell);
  visible_.clear();
  for (auto* views : {&headers_, &footers_}) {
    for (auto& [section, view] : *views) {
      if (view) view->removeFromSuperview();
    }
    views->clear();
  }
  rebuildLayout();
  if (!isDragging() && contentOffset().y() > maxOffsetY()) {
    setContentOffset(QPointF(contentOffset().x(), maxOffsetY()));
  }
  layoutVisibleRows();
  accessibility::rowsChanged(this);
}

QRectF TableView::rectForRow(const IndexPath& indexPath) const {
  const auto [top, height] = layout_.row(indexPath);
  return QRectF(0, top, frame().width(), height);
}

TableViewCell* TableView::cellForRowAtIndexPath(const IndexPath& indexPath) const {
  auto found = visible_.find(indexPath);
  return found == visible_.end() ? nullptr : found->second;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) const {
  for (const auto& [indexPath, shown] : visible_) {
    if (shown == cell) return indexPath;
  }
  return std::nullopt;
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(const QPointF& contentPoint) const {
  IndexPath found;
  if (!layout_.rowAt(contentPoint.y(), &found)) return std::nullopt;
  return found;
}

QList<TableViewCell*> TableView::visibleCells() const {
  QList<TableViewCell*> cells;
  for (const auto& [indexPath, cell] : visible_) cells.append(cell);
  return cells;
}

bool TableView::rowIsDeletable(const IndexPath& indexPath) {
  if (!dataSource_ || !dataSource_->canEditRowAtIndexPath(this, indexPath)) return false;
  const EditingStyle style =
      delegate_ ? delegate_->editingStyleForRowAtIndexPath(this, indexPath) : EditingStyle::Delete;
  return style == EditingStyle::Delete;
}

void TableView::placeCell(TableViewCell* cell, const IndexPath& indexPath) { cell->setFrame(rectForRow(indexPath)); }

void TableView::layoutVisibleRows() {
  if (inLayout_ || !dataSource_) return;
  inLayout_ = true;
  const double top = contentOffset().y();
  const double bottom = top + frame().height();
  const std::vector<IndexPath> needed = layout_.rowsBetween(top, bottom);
  for (auto it = visible_.begin(); it != visible_.end();) {
    if (std::binary_search(needed.begin(), needed.end(), it->first)) {
      ++it;
      continue;
    }
    recycle(it->second);
    it = visible_.erase(it);
  }
  for (const IndexPath& indexPath : needed) {
    if (TableViewCell* shown = cellForRowAtIndexPath(indexPath)) {
      placeCell(shown, indexPath);
      continue;
    }
    TableViewCell* cell = dataSource_->cellForRowAtIndexPath(this, indexPath);
    if (!cell) {
      platform::log(
          QStringLiteral("TableView: no cell for row %1 of section %2").arg(indexPath.row).arg(indexPath.section));
      continue;
    }
    visible_[indexPath] = cell;
    cell->setParked(false);
    placeCell(cell, indexPath);
    if (cell->parentWidget() != this) addSubview(cell);
    cell->setDeleteTitle(deleteTitle_);
    cell->setSeparator(separatorStyle_ == SeparatorStyle::SingleLine, 15, separatorColor_);
    cell->setEditing(editing_, editing_ && rowIsDeletable(indexPath), false);
    cell->setDeleteReveal(confirming_ == indexPath ? cell->deleteButtonWidth() : 0, false);
    cell->setSelected(selected_ == indexPath, false);
    if (delegate_) delegate_->willDisplayCell(this, cell, indexPath);
    cell->setNeedsLayout();
  }
  placeSectionViews(top, bottom);
  inLayout_ = false;
}

void TableView::placeSectionViews(double top, double bottom) {
  for (int section = 0; section < layout_.sectionCount(); ++section) {
    for (bool header : {true, false}) {
      auto& views = header ? headers_ : footers_;
      const auto [y, height] = header ? layout_.header(section) : layout_.footer(section);
      const bool inSight = height > 0 && y < bottom && y + height > top;
      auto found = views.find(section);
      if (!inSight) {
        if (found != views.end()) {
          if (found->second) found->second->removeFromSuperview();
          views.erase(found);
        }
        continue;
      }
      if (found == views.end()) {
        View* view = nullptr;
        if (delegate_)
          view = header ? delegate_->viewForHeaderInSection(this, section)
                        : delegate_->viewForFooterInSection(this, section);
        if (view) addSubview(view);
        found = views.emplace(section, view).first;
      }
      if (found->second) found->second->setFrame(QRectF(0, y, frame().width(), height));
    }
  }
}

void TableView::layoutSubviews() {
  ScrollView::layoutSubviews();
  setContentSize(QSizeF(frame().width(), layout_.contentHeight()));
  placeTopViews();
  layoutVisibleRows();
}

double TableView::tableHeaderHeight() const { return tableHeader_ ? tableHeader_->frame().height() : 0; }

double TableView::minOffsetY() const { return std::min(ScrollView::minOffsetY(), -tableHeaderHeight()); }

void TableView::placeTopViews() {
  const double headerHeight = tableHeaderHeight();
  if (tableHeader_) tableHeader_->setFrame(QRectF(0, -headerHeight, frame().width(), headerHeight));
  if (refreshControl_) {
    refreshControl_->setFrame(
        QRectF(0, -headerHeight - RefreshControl::kHeight, frame().width(), RefreshControl::kHeight));
  }
}

void TableView::setTableHeaderView(View* view) {
  if (view == tableHeader_) return;
  delete tableHeader_.data();
  tableHeader_ = view;
  if (view) addSubview(view);
  placeTopViews();
}

void TableView::contentOffsetDidChange() {
  layoutVisibleRows();
  if (!refreshControl_) return;
  // Counted from the first row: bringing the table header into sight is part of the pull.
  const double pulled = std::max(0.0, -contentOffset().y());
  refreshControl_->setPullDistance(pulled);
  if (isDragging() && pulled >= RefreshControl::kThreshold) refreshControl_->pulledPastThreshold();
}

RefreshControl* TableView::refreshControl() const { return refreshControl_; }

void TableView::setRefreshControl(RefreshControl* control) {
  if (control == refreshControl_) return;
  delete refreshControl_.data();
  refreshControl_ = control;
  if (!control) return;
  addSubview(control);
  control->lower();
  placeTopViews();
  connect(control, &RefreshControl::refreshingChanged, this,
          [this](bool refreshing) { refreshingChanged(refreshing); });
}

void TableView::refreshingChanged(bool refreshing) {
  QMarginsF inset = contentInset();
  // While refreshing, the control stays open above the table header.
  inset.setTop(refreshing ? RefreshControl::kHeight + tableHeaderHeight() : 0);
  setContentInset(inset);
}

void TableView::deselectRowAtIndexPath(const IndexPath& indexPath, bool animated) {
  if (selected_ != indexPath) return;
  selected_.reset();
  if (TableViewCell* cell = cellForRowAtIndexPath(indexPath)) cell->setSelected(false, animated);
}

void TableView::setEditing(bool editing, bool animated) {
  // Also when the mode stays: a swipe-revealed delete button is closed either way.
  hideConfirmation(animated);
  if (editing == editing_) return;
  editing_ = editing;
  for (auto& [indexPath, cell] : visible_) cell->setEditing(editing, editing && rowIsDeletable(indexPath), animated);
}

void TableView::showConfirmation(const IndexPath& indexPath, bool animated) {
  hideConfirmation(animated);
  TableViewCell* cell = cellForRowAtIndexPath(indexPath);
  if (!cell) return;
  confirming_ = indexPath;
  confirmingBySwipe_ = false;
  cell->setDeleteReveal(cell->deleteButtonWidth(), animated);
}

void TableView::hideConfirmation(bool animated) {
  if (!confirming_) return;
  const IndexPath indexPath = *confirming_;
  const bool bySwipe = confirmingBySwipe_;
  confirming_.reset();
  confirmingBySwipe_ = false;
  if (TableViewCell* cell = cellForRowAtIndexPath(indexPath)) cell->setDeleteReveal(0, animated);
  if (bySwipe && delegate_) delegate_->didEndEditingRowAtIndexPath(this, indexPath);
}

void TableView::editingControlTapped(TableViewCell* cell) {
  const std::optional<IndexPath> indexPath = indexPathForCell(cell);
  if (!indexPath) return;
  if (confirming_ == indexPath) {
    hideConfirmation(true);
  } else {
    showConfirmation(*indexPath, true);
  }
}

void TableView::deleteButtonTapped(TableViewCell* cell) {
  const std::optional<IndexPath> indexPath = indexPathForCell(cell);
  if (!indexPath || !dataSource_) return;
  const bool bySwipe = confirmingBySwipe_ && confirming_ == indexPath;
  confirming_.reset();
  confirmingBySwipe_ = false;
  QPointer<TableViewCell> tapped(cell);
  QPointer<TableView> self(this);
  const bool keyboardHadIt = cell->deleteButton()->hasFocus();
  dataSource_->commitEditingStyle(this, EditingStyle::Delete, *indexPath);
  if (!self) return;
  if (keyboardHadIt) keepFocusAfterDeletion(*indexPath);
  // A row the data source kept closes its button again.
  if (tapped && indexPathForCell(tapped)) tapped->setDeleteReveal(0, true);
  if (bySwipe && delegate_) delegate_->didEndEditingRowAtIndexPath(this, *indexPath);
}

void TableView::deleteRowsAtIndexPaths(const QList<IndexPath>& indexPaths, RowAnimation animation) {
  if (indexPaths.isEmpty() || !dataSource_) return;
  std::vector<IndexPath> deleted(indexPaths.begin(), indexPaths.end());
  std::sort(deleted.begin(), deleted.end());
  deleted.erase(std::unique(deleted.begin(), deleted.end()), deleted.end());

  bool consistent = dataSource_->numberOfSectionsInTableView(this) == layout_.sectionCount();
  for (int section = 0; consistent && section < layout_.sectionCount(); ++section) {
    const auto removed = std::count_if(deleted.begin(), deleted.end(), [&](const IndexPath& p) {
      return p.section == section && p.row >= 0 && p.row < layout_.rowCount(section);
    });
    consistent = dataSource_->numberOfRowsInSection(this, section) == layout_.rowCount(section) - int(removed);
  }
  if (!consistent) {
    platform::log(QStringLiteral("TableView: row counts after a deletion do not match the deleted rows; reloading"));
    reloadData();
    return;
  }

  auto shifted = [&](const IndexPath& p) -> std::optional<IndexPath> {
    if (std::binary_search(deleted.begin(), deleted.end(), p)) return std::nullopt;
    const auto before = std::count_if(deleted.begin(), deleted.end(),
                                      [&](const IndexPath& d) { return d.section == p.section && d.row < p.row; });
    return IndexPath{p.section, p.row - int(before)};
  };
  if (selected_) selected_ = shifted(*selected_);
  if (confirming_) {
    confirming_ = shifted(*confirming_);
    if (!confirming_) confirmingBySwipe_ = false;
  }

  std::map<IndexPath, TableViewCell*> moved;
  std::vector<TableViewCell*> dying;
  for (auto& [indexPath, cell] : visible_) {
    if (auto next = shifted(indexPath)) {
      moved[*next] = cell;
    } else {
      dying.push_back(cell);
    }
  }
  visible_ = std::move(moved);
  rebuildLayout();

  const bool animate = animation != RowAnimation::None && Animation::enabled();
  QPointer<TableView> self(this);
  for (TableViewCell* cell : dying) {
    if (!animate) {
      recycle(cell);
      continue;
    }
    QPointer<TableViewCell> fading(cell);
    Animation::animate(
        kRowFadeDuration, [cell] { cell->setAlpha(0); },
        [self, fading](bool) {
          if (self && fading) self->recycle(fading);
        });
  }
  Animation::animate(animate ? kRowMoveDuration : 0, [this] {
    for (auto& [indexPath, cell] : visible_) placeCell(cell, indexPath);
  });
  if (!isDragging() && contentOffset().y() > maxOffsetY()) {
    setContentOffset(QPointF(contentOffset().x(), maxOffsetY()), animate);
  }
  layoutVisibleRows();
  accessibility::rowsChanged(this);
}

void TableView::touchDidBegin(const QPointF&) {
  if (refreshControl_) refreshControl_->touchBegan();
  touchEndedConfirmation_ = confirming_.has_value();
  hideConfirmation(true);
}

bool TableView::beginSwipe(const QPointF& contentPoint, const QPointF& delta) {
  if (editing_ || delta.x() >= 0) return false;
  const std::optional<IndexPath> indexPath = indexPathForRowAtPoint(contentPoint);
  if (!indexPath || !rowIsDeletable(*indexPath) || !cellForRowAtIndexPath(*indexPath)) return false;
  confirming_ = indexPath;
  confirmingBySwipe_ = true;
  if (delegate_) delegate_->willBeginEditingRowAtIndexPath(this, *indexPath);
  return true;
}

void TableView::swipeMoved(double dx) {
  if (!confirming_) return;
  TableViewCell* cell = cellForRowAtIndexPath(*confirming_);
  if (!cell) return;
  const double full = cell->deleteButtonWidth();
  double reveal = std::max(0.0, -dx);
  if (reveal > full) reveal = full + (reveal - full) / 3;
  cell->setDeleteReveal(reveal, false);
}

void TableView::swipeEnded(double dx, double velocityX) {
  if (!confirming_) return;
  TableViewCell* cell = cellForRowAtIndexPath(*confirming_);
  if (cell && (-dx > cell->deleteButtonWidth() / 2 || velocityX < -kSwipeFlickSpeed)) {
    cell->setDeleteReveal(cell->deleteButtonWidth(), true);
    return;
  }
  hideConfirmation(true);
}

void TableView::tapped(const QPointF& contentPoint) {
  if (touchEndedConfirmation_ || editing_) return;
  if (const std::optional<IndexPath> indexPath = indexPathForRowAtPoint(contentPoint)) selectRowAtIndexPath(*indexPath);
}

void TableView::selectRowAtIndexPath(const IndexPath& indexPath) {
  if (selected_ && selected_ != indexPath) {
    if (TableViewCell* old = cellForRowAtIndexPath(*selected_)) old->setSelected(false, false);
  }
  selected_ = indexPath;
  if (TableViewCell* cell = cellForRowAtIndexPath(indexPath)) cell->setSelected(true, false);
  if (delegate_) delegate_->didSelectRowAtIndexPath(this, indexPath);
}

}  // namespace ui
