#include "TextAccessible.h"

#include <QFontMetrics>
#include <QLineEdit>

#include "platform/ui/AlertView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/TextField.h"
#include "platform/ui/WebTextView.h"

namespace ui::accessibility {

LabelAccessible::LabelAccessible(Label* label) : ViewAccessible(label, QAccessible::StaticText) {}

bool LabelAccessible::presentsItself() const {
  if (readsLabels(nodeAbove(widget()))) return false;
  for (QWidget* above = widget()->parentWidget(); above; above = above->parentWidget()) {
    if (auto* alert = qobject_cast<AlertView*>(above)) {
      if (alert->titleLabel() == widget() || alert->messageLabel() == widget()) return false;
      break;
    }
  }
  return ViewAccessible::presentsItself() || !static_cast<Label*>(widget())->text().trimmed().isEmpty();
}

QAccessible::Role LabelAccessible::role() const {
  if (qobject_cast<NavigationBar*>(widget()->parentWidget())) return QAccessible::Heading;
  return ViewAccessible::role();
}

QString LabelAccessible::ownName() const { return static_cast<Label*>(widget())->text().simplified(); }

ImageAccessible::ImageAccessible(ImageView* image) : ViewAccessible(image, QAccessible::Graphic) {}

FieldAccessible::FieldAccessible(View* field) : ViewAccessible(field, QAccessible::EditableText) {}

PageAccessible::PageAccessible(View* page) : ViewAccessible(page, QAccessible::Document) {}

QString PageAccessible::plainText() const { return static_cast<WebTextView*>(widget())->document()->toPlainText(); }

void* PageAccessible::interface_cast(QAccessible::InterfaceType t) {
  if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  return ViewAccessible::interface_cast(t);
}

QAccessible::State PageAccessible::state() const {
  QAccessible::State state = ViewAccessible::state();
  state.readOnly = true;
  state.multiLine = true;
  return state;
}

QString PageAccessible::text(int startOffset, int endOffset) const {
  return plainText().mid(startOffset, endOffset - startOffset);
}

int PageAccessible::characterCount() const { return int(plainText().size()); }

QString PageAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = offset;
  return QString();
}

FieldEditorAccessible::FieldEditorAccessible(QLineEdit* editor)
    : QAccessibleWidget(editor, QAccessible::EditableText) {}

QLineEdit* FieldEditorAccessible::editor() const { return static_cast<QLineEdit*>(widget()); }

void* FieldEditorAccessible::interface_cast(QAccessible::InterfaceType t) {
  if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  if (t == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
  return QAccessibleWidget::interface_cast(t);
}

QAccessibleInterface* FieldEditorAccessible::parent() const { return nodeAbove(widget()); }

QString FieldEditorAccessible::text(QAccessible::Text t) const {
  auto* field = qobject_cast<TextField*>(widget()->parentWidget());
  switch (t) {
    case QAccessible::Name:
      if (!field) return QString();
      return field->accessibilityLabel().isEmpty() ? field->placeholder() : field->accessibilityLabel();
    case QAccessible::Value:
      return editor()->text();
    default:
      return QAccessibleWidget::text(t);
  }
}

QAccessible::State FieldEditorAccessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  state.editable = !editor()->isReadOnly();
  state.readOnly = editor()->isReadOnly();
  state.selectableText = true;
  return state;
}

void FieldEditorAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = 0;
  if (selectionIndex != 0 || !editor()->hasSelectedText()) return;
  *startOffset = editor()->selectionStart();
  *endOffset = *startOffset + editor()->selectionLength();
}

int FieldEditorAccessible::selectionCount() const { return editor()->hasSelectedText() ? 1 : 0; }

void FieldEditorAccessible::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

void FieldEditorAccessible::removeSelection(int selectionIndex) {
  if (selectionIndex == 0) editor()->deselect();
}

void FieldEditorAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
  if (selectionIndex == 0) editor()->setSelection(startOffset, endOffset - startOffset);
}

int FieldEditorAccessible::cursorPosition() const { return editor()->cursorPosition(); }

void FieldEditorAccessible::setCursorPosition(int position) { editor()->setCursorPosition(position); }

QString FieldEditorAccessible::text(int startOffset, int endOffset) const {
  return editor()->text().mid(startOffset, endOffset - startOffset);
}

int FieldEditorAccessible::characterCount() const { return int(editor()->text().size()); }

// The editor scrolls a long text and aligns it as the field says; measured from its left
// edge, a character's place is near enough for a reader's magnifier to follow.
QRect FieldEditorAccessible::characterRect(int offset) const {
  const QString text = editor()->text();
  if (offset < 0 || offset >= text.size()) return QRect();
  const QFontMetrics metrics(editor()->font());
  const QRect inside = editor()->contentsRect();
  const int left = inside.left() + metrics.horizontalAdvance(text.left(offset));
  const QRect local(left, inside.top(), metrics.horizontalAdvance(text.at(offset)), inside.height());
  return QRect(editor()->mapToGlobal(local.topLeft()), local.size());
}

int FieldEditorAccessible::offsetAtPoint(const QPoint& point) const {
  return editor()->cursorPositionAt(editor()->mapFromGlobal(point));
}

void FieldEditorAccessible::scrollToSubstring(int, int endIndex) { editor()->setCursorPosition(endIndex); }

QString FieldEditorAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = offset;
  return QString();
}

void FieldEditorAccessible::deleteText(int startOffset, int endOffset) {
  replaceText(startOffset, endOffset, QString());
}

void FieldEditorAccessible::insertText(int offset, const QString& text) { replaceText(offset, offset, text); }

// Through the editor's own editing, so the field hears of the change as of typing.
void FieldEditorAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
  if (editor()->isReadOnly()) return;
  if (endOffset > startOffset) {
    editor()->setSelection(startOffset, endOffset - startOffset);
  } else {
    editor()->setCursorPosition(startOffset);
  }
  editor()->insert(text);
}

}  // namespace ui::accessibility
