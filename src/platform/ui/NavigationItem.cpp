#include "NavigationItem.h"

#include "BarButtonItem.h"
#include "View.h"

namespace ui {

NavigationItem::~NavigationItem() { delete titleView_.data(); }

BarButtonItem* NavigationItem::leftBarButtonItem() const { return left_; }

BarButtonItem* NavigationItem::rightBarButtonItem() const { return right_; }

void NavigationItem::setTitle(const QString& title) {
  title_ = title;
  emit changed();
}

void NavigationItem::setTitleView(View* view) {
  if (view == titleView_) return;
  delete titleView_.data();
  titleView_ = view;
  emit changed();
}

void NavigationItem::adopt(BarButtonItem* item) {
  if (!item) return;
  item->setParent(this);
  connect(item, &BarButtonItem::changed, this, &NavigationItem::changed);
}

void NavigationItem::setLeftBarButtonItem(BarButtonItem* item) {
  if (item == left_) return;
  delete left_.data();
  left_ = item;
  adopt(item);
  emit changed();
}

void NavigationItem::setRightBarButtonItem(BarButtonItem* item) {
  if (item == right_) return;
  delete right_.data();
  right_ = item;
  adopt(item);
  emit changed();
}

void NavigationItem::setHidesBackButton(bool hides) {
  hidesBackButton_ = hides;
  emit changed();
}

}  // namespace ui
