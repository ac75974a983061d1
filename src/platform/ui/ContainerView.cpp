#include "ContainerView.h"

#include "Screen.h"

namespace ui {

ContainerView::ContainerView(std::function<void()> layout) : View(Screen::bounds()), layout_(std::move(layout)) {
  setAutoresizingMask(FlexibleWidth | FlexibleHeight);
}

void ContainerView::layoutSubviews() {
  if (layout_) layout_();
}

void ContainerView::statusBarDidChange() { layoutSubviews(); }

void ContainerView::showEvent(QShowEvent* event) {
  View::showEvent(event);
  layoutSubviews();
}

}  // namespace ui
