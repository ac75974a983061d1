// The table's keys: selection by the arrows and the page keys, the delete button by Delete.
#include <QKeyEvent>
#include <QPointer>
#include <algorithm>

#include "Button.h"
#include "KeyboardFocus.h"
#include "TableView.h"
#include "TableViewCell.h"
#include "TableViewDelegate.h"

namespace ui {
namespace {

struct Step {
  Qt::Key key;
  int rows;  // kPage: a screenful; kEnd: to the first or last row
};
constexpr int kPage = 1000;
constexpr int kEnd = 1000000;
constexpr Step kSteps[] = {{Qt::Key_Up, -1},          {Qt::Key_Down, 1},     {Qt::Key_PageUp, -kPage},
                           {Qt::Key_PageDown, kPage}, {Qt::Key_Home, -kEnd}, {Qt::Key_End, kEnd}};

}  // namespace

void TableView::selectRowAtIndexPath(const IndexPath& indexPath, bool animated) {
  if (indexPath.section < 0 || indexPath.section >= numberOfSections() || indexPath.row < 0 ||
      indexPath.row >= numberOfRowsInSection(indexPath.section))
    return;
  if (selected_ && selected_ != indexPath) {
    if (TableViewCell* old = cellForRowAtIndexPath(*selected_)) old->setSelected(false, animated);
  }
  selected_ = indexPath;
  const QRectF row = rectForRow(indexPath);
  double y = contentOffset().y();
  if (row.top() < y) y = row.top();
  if (row.bottom() > y + frame().height()) y = row.bottom() - frame().height();
  y = std::clamp(y, std::min(0.0, minOffsetY()), std::max(0.0, maxOffsetY()));
  if (y != contentOffset().y()) setContentOffset(QPointF(contentOffset().x(), y), animated);
  if (TableViewCell* cell = cellForRowAtIndexPath(indexPath)) cell->setSelected(true, animated);
  KeyboardFocus::focusedPartChanged();
}

void TableView::selectRowForFocus() {
  if (selected_ && selected_->section < numberOfSections() &&
      selected_->row < numberOfRowsInSection(selected_->section)) {
    selectRowAtIndexPath(*selected_, false);
    return;
  }
  const std::optional<IndexPath> top = indexPathForRowAtPoint(QPointF(1, std::max(0.0, contentOffset().y()) + 1));
  if (top) {
    selectRowAtIndexPath(*top, false);
  } else if (const std::optional<IndexPath> first = rowSteppedBy(-kEnd)) {
    selectRowAtIndexPath(*first, false);
  }
}

void TableView::chooseSelectedRow() {
  if (!selected_ || !delegate_) return;
  const IndexPath chosen = *selected_;
  QPointer<TableView> self(this);
  delegate_->didSelectRowAtIndexPath(this, chosen);
  // The keyboard's row stays where it was when the delegate deselects it after a tap.
  if (self && !selected_) selectRowAtIndexPath(chosen, false);
}

std::optional<IndexPath> TableView::rowSteppedBy(int steps) const {
  std::vector<IndexPath> rows;
  for (int section = 0; section < numberOfSections(); ++section) {
    for (int row = 0; row < numberOfRowsInSection(section); ++row) rows.push_back({section, row});
  }
  if (rows.empty()) return std::nullopt;
  const auto at = selected_ ? std::find(rows.begin(), rows.end(), *selected_) : rows.end();
  if (at == rows.end()) return steps == kEnd || (steps < 0 && steps != -kEnd) ? rows.back() : rows.front();
  if (std::abs(steps) == kPage) {
    const double rowHeight = std::max(1.0, rectForRow(*at).height());
    steps = (steps > 0 ? 1 : -1) * std::max(1, int(frame().height() / rowHeight) - 1);
  }
  const long index = std::clamp(long(at - rows.begin()) + steps, 0L, long(rows.size()) - 1);
  return rows[size_t(index)];
}

void TableView::confirmDeletionByKey() {
  if (!selected_ || editing_ || !rowIsDeletable(*selected_)) return;
  TableViewCell* cell = cellForRowAtIndexPath(*selected_);
  if (!cell) return;
  hideConfirmation(false);
  // As a swipe reveals it: the delegate hears of the button now and when it goes.
  confirming_ = selected_;
  confirmingBySwipe_ = true;
  if (delegate_) delegate_->willBeginEditingRowAtIndexPath(this, *selected_);
  cell->setDeleteReveal(cell->deleteButtonWidth(), true);
  KeyboardFocus::focusByKeyboard(cell->deleteButton());
}

void TableView::keepFocusAfterDeletion(const IndexPath& deleted) {
  if (deleted.section < numberOfSections() && numberOfRowsInSection(deleted.section) > 0) {
    selectRowAtIndexPath({deleted.section, std::min(deleted.row, numberOfRowsInSection(deleted.section) - 1)}, false);
  }
  KeyboardFocus::focusByKeyboard(this);
}

void TableView::keyPressEvent(QKeyEvent* event) {
  if (!KeyboardFocus::isInFront(this)) {
    ScrollView::keyPressEvent(event);
    return;
  }
  if (event->key() == Qt::Key_Escape && confirming_) {
    hideConfirmation(true);
    KeyboardFocus::focusByKeyboard(this);
    event->accept();
    return;
  }
  // The keys below are the table's own, not those its rows' controls pass on.
  if (hasFocus() && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    if (event->matches(QKeySequence::Delete)) {
      confirmDeletionByKey();
      event->accept();
      return;
    }
    for (const Step& step : kSteps) {
      if (event->key() != step.key) continue;
      if (const std::optional<IndexPath> row = rowSteppedBy(step.rows)) selectRowAtIndexPath(*row, true);
      event->accept();
      return;
    }
  }
  ScrollView::keyPressEvent(event);
}

}  // namespace ui
