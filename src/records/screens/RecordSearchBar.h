#pragma once

#include "platform/ui/View.h"

namespace ui {
class Control;
class TextField;
}  // namespace ui

// The search field at the top of the records list, in the table's header (it scrolls with
// the rows): a rounded field with a magnifier and the placeholder "搜索姓名或号码" on a
// grey bar, and a button that clears the text while there is one. Return takes the
// keyboard away and keeps the text, so the list stays filtered; Escape clears the text and
// takes the keyboard away.
// REQUIRES: main thread.
class RecordSearchBar : public ui::View {
  Q_OBJECT

 public:
  static constexpr double kHeight = 44;
  static const QString placeholder;

  explicit RecordSearchBar(double width);

  ui::TextField* textField() const { return field_; }
  QString text() const;
  ui::Control* clearButton() const { return clearButton_; }

 signals:
  // Whenever the text changes: typed, deleted or cleared.
  void textChanged(const QString& text);
  // As the field gains and loses the keyboard.
  void editingDidBegin();
  void editingDidEnd();

 protected:
  void layoutSubviews() override;

 private:
  ui::TextField* field_ = nullptr;
  ui::Control* clearButton_ = nullptr;
};
