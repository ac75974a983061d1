#pragma once

class RecirdTableViewCell;

// Receives the taps on a records row's two buttons. Both are optional: a delegate that
// does not override one ignores that button.
class RecirdTableViewCellDelegate {
 public:
  virtual ~RecirdTableViewCellDelegate() = default;
  virtual void buttonPhoneClick(RecirdTableViewCell* /*cell*/) {}
  virtual void buttonSMSClick(RecirdTableViewCell* /*cell*/) {}
};
