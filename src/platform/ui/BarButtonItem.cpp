#include "BarButtonItem.h"

#include "View.h"

namespace ui {

BarButtonItem::BarButtonItem(const QString& title, Style style, Action action)
    : title_(title), style_(style), action_(std::move(action)) {}

BarButtonItem::BarButtonItem(View* customView) : customView_(customView) {}

BarButtonItem::~BarButtonItem() { delete customView_.data(); }

void BarButtonItem::setTitle(const QString& title) {
  title_ = title;
  emit changed();
}

void BarButtonItem::setStyle(Style style) {
  style_ = style;
  emit changed();
}

void BarButtonItem::setTintColor(const QColor& color) {
  tint_ = color;
  emit changed();
}

void BarButtonItem::setEnabled(bool enabled) {
  enabled_ = enabled;
  emit changed();
}

void BarButtonItem::trigger() {
  if (enabled_ && action_) action_(this);
}

}  // namespace ui
