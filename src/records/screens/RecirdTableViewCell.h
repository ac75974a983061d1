#pragma once

#include "platform/store/ManagedObject.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

class RecirdTableViewCellDelegate;

// A row of the records screen, 60 points high: the caller's name or number over the call
// time text, and a call button and a message button at the right edge.
// REQUIRES: main thread.
class RecirdTableViewCell : public ui::TableViewCell {
  Q_OBJECT

 public:
  static const QString reuseIdentifier;  // "RecirdTableViewCell"
  static constexpr double kHeight = 60;

  explicit RecirdTableViewCell(const QString& reuseIdentifier = RecirdTableViewCell::reuseIdentifier);

  // For a launch whose first frame shows rows: reads the buttons' pictures, and the
  // calendar and number data that the time texts' formatter loads once per process, on
  // threads of their own while the screens are built. Safe from any thread.
  static void prepareAhead();

  ui::Label* titleFirst() const { return titleFirst_; }
  ui::Label* titleSecond() const { return titleSecond_; }
  ui::Button* phoneButton() const { return phoneButton_; }
  ui::Button* smsButton() const { return smsButton_; }

  // The record the row shows; set by the screen for every row.
  const platform::ObjectRef& object() const { return object_; }
  void setObject(platform::ObjectRef object) { object_ = std::move(object); }

  // Not retained: the screen that owns the table outlives its cells.
  RecirdTableViewCellDelegate* RecirdDelegate() const { return delegate_; }
  void setRecirdDelegate(RecirdTableViewCellDelegate* delegate) { delegate_ = delegate; }

  // The buttons' actions: hand the tap to the delegate with this cell.
  void buttonPhone();
  void buttonSMS();

 private:
  ui::Label* titleFirst_ = nullptr;
  ui::Label* titleSecond_ = nullptr;
  ui::Button* phoneButton_ = nullptr;
  ui::Button* smsButton_ = nullptr;
  platform::ObjectRef object_;
  RecirdTableViewCellDelegate* delegate_ = nullptr;
};
