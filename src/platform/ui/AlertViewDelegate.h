#pragma once

namespace ui {

class AlertView;

// Callbacks of an alert, in this order for one tap: clicked, will dismiss, did dismiss.
class AlertViewDelegate {
 public:
  virtual ~AlertViewDelegate() = default;
  virtual void alertViewClickedButtonAtIndex(AlertView*, int /*buttonIndex*/) {}
  virtual void alertViewWillDismissWithButtonIndex(AlertView*, int /*buttonIndex*/) {}
  virtual void alertViewDidDismissWithButtonIndex(AlertView*, int /*buttonIndex*/) {}
};

}  // namespace ui
