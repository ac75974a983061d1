#pragma once

namespace ui {

class ScrollView;

// Optional callbacks of a scroll view (all default to nothing).
class ScrollViewDelegate {
 public:
  virtual ~ScrollViewDelegate() = default;
  virtual void scrollViewDidScroll(ScrollView*) {}
  virtual void scrollViewWillBeginDragging(ScrollView*) {}
  virtual void scrollViewDidEndDragging(ScrollView*, bool /*willDecelerate*/) {}
  // The content came to rest after the finger left it (a fling, a bounce back or a page
  // snap); also after a mouse wheel stops.
  virtual void scrollViewDidEndDecelerating(ScrollView*) {}
};

}  // namespace ui
