#pragma once

#include <QAccessibleWidget>

#include "ViewAccessible.h"

class QLineEdit;

namespace ui {

class ImageView;
class Label;

namespace accessibility {

// A label: static text read as its text (a heading when it is a navigation bar's title);
// an empty label is no node.
class LabelAccessible : public ViewAccessible {
 public:
  explicit LabelAccessible(Label* label);
  bool presentsItself() const override;
  QAccessible::Role role() const override;

 protected:
  QString ownName() const override;
};

// A picture: a graphic when the screen gives it a meaning (an accessibility label), else a
// decoration that is no node.
class ImageAccessible : public ViewAccessible {
 public:
  explicit ImageAccessible(ImageView* image);
};

// A text field is read through its editor (below), which has the keyboard and reports every
// change of its text itself; the field adds no node of its own.
class FieldAccessible : public ViewAccessible {
 public:
  explicit FieldAccessible(View* field);
  bool presentsItself() const override { return false; }
};

// The page of a web view: a document whose text a reader reads line by line (read only).
class PageAccessible : public ViewAccessible, public QAccessibleTextInterface {
 public:
  explicit PageAccessible(View* page);

  bool presentsItself() const override { return true; }
  void* interface_cast(QAccessible::InterfaceType t) override;
  QAccessible::State state() const override;

  void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(QAccessible::Text t) const override { return ViewAccessible::text(t); }
  QString text(int startOffset, int endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int) const override { return QRect(); }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

 private:
  QString plainText() const;
};

// The editor of a text field: editable text named by the field's accessibility label, else
// its placeholder, with its text, cursor and selection.
class FieldEditorAccessible : public QAccessibleWidget,
                              public QAccessibleTextInterface,
                              public QAccessibleEditableTextInterface {
 public:
  explicit FieldEditorAccessible(QLineEdit* editor);

  QLineEdit* editor() const;
  void* interface_cast(QAccessible::InterfaceType t) override;
  QAccessibleInterface* parent() const override;
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text t) const override;
  QAccessible::State state() const override;

  // QAccessibleTextInterface
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  void addSelection(int startOffset, int endOffset) override;
  void removeSelection(int selectionIndex) override;
  void setSelection(int selectionIndex, int startOffset, int endOffset) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QString text(int startOffset, int endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int startIndex, int endIndex) override;
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

  // QAccessibleEditableTextInterface
  void deleteText(int startOffset, int endOffset) override;
  void insertText(int offset, const QString& text) override;
  void replaceText(int startOffset, int endOffset, const QString& text) override;
};

}  // namespace accessibility
}  // namespace ui
