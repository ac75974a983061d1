#include "TextField.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include "Font.h"
#include "accessibility/AccessibilityEvents.h"

namespace ui {
namespace {

bool isKeyEvent(const QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
    case QEvent::ShortcutOverride:
      return true;
    default:
      return false;
  }
}

}  // namespace

// The Qt editor inside a field. Qt passes a key event that the editor leaves unaccepted
// (Return, Escape, keys it has no use for) on to the editor's parent, the field; the editor
// notes that event so the field takes it as its own instead of handing it back, which
// would send it round between the two until the stack is gone.
class FieldEditor : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

  // Whether `event` reaches the field from the editor, which declined it just now.
  bool declined(const QEvent* event) const { return event == declined_; }
  void forgetDeclined() { declined_ = nullptr; }

  // An event sent to the field itself: the editor has it first, outside Qt's propagation
  // (the field goes on with it if the editor leaves it). True when the editor accepted it.
  bool take(QEvent* event) {
    const bool handled = QLineEdit::event(event);
    declined_ = nullptr;
    return handled && event->isAccepted();
  }

 protected:
  bool event(QEvent* event) override {
    const bool handled = QLineEdit::event(event);
    if (isKeyEvent(event)) declined_ = event->isAccepted() ? nullptr : event;
    return handled;
  }

 private:
  const QEvent* declined_ = nullptr;  // never dereferenced: it may be gone
};

TextField::TextField(const QRectF& frame) : Control(frame), font_(Font::system(17)) {
  // Until the editor is made, the keyboard (a tap, Tab) comes to the field, which makes it.
  // Click, not Tab, focus: Tab's stops are the kit's (KeyboardFocus), and Qt hands a window
  // coming to the front to its first Tab-focus widget, which may be a field out of sight
  // (the records list's search field above the first row).
  setFocusPolicy(Qt::ClickFocus);
}

FieldEditor& TextField::madeEditor() const {
  if (editor_) return *editor_;
  auto* self = const_cast<TextField*>(this);
  editor_ = new FieldEditor(self);
  editor_->setFrame(false);
  editor_->setAttribute(Qt::WA_MacShowFocusRect, false);
  QPalette palette = editor_->palette();
  palette.setColor(QPalette::Base, Qt::transparent);
  palette.setColor(QPalette::Text, textColor_);
  editor_->setPalette(palette);
  editor_->setFont(font_);
  editor_->setAlignment(alignment_);
  editor_->installEventFilter(self);
  editor_->setFocusPolicy(Qt::ClickFocus);
  // In this order: a field's policy, once it has a proxy, would be given to the editor too.
  self->setFocusPolicy(Qt::NoFocus);
  self->setFocusProxy(editor_);
  connect(editor_, &QLineEdit::textChanged, self, [self] {
    self->update();
    self->sendActions(Event::EditingChanged);
  });
  editor_->show();
  self->placeEditor();
  return *editor_;
}

QLineEdit* TextField::editor() const { return &madeEditor(); }

QString TextField::text() const { return editor_ ? editor_->text() : QString(); }

void TextField::setText(const QString& text) {
  if (editor_ || !text.isEmpty()) madeEditor().setText(text);
}

void TextField::setPlaceholder(const QString& placeholder) {
  placeholder_ = placeholder;
  update();
  accessibility::nameChanged(this);
}

void TextField::setFont(const QFont& font) {
  font_ = font;
  if (editor_) editor_->setFont(font);
  update();
}

void TextField::setTextColor(const QColor& color) {
  textColor_ = color;
  if (!editor_) return;
  QPalette palette = editor_->palette();
  palette.setColor(QPalette::Text, color);
  editor_->setPalette(palette);
}

void TextField::setTextAlignment(TextAlignment alignment) {
  alignment_ = horizontalAlignment(alignment) | Qt::AlignVCenter;
  if (editor_) editor_->setAlignment(alignment_);
  update();
}

bool TextField::becomeFirstResponder() {
  madeEditor().setFocus(Qt::OtherFocusReason);
  placeEditor();
  return true;
}

bool TextField::resignFirstResponder() {
  if (editor_) editor_->clearFocus();
  placeEditor();
  return true;
}

bool TextField::isFirstResponder() const { return editor_ && editor_->window()->focusWidget() == editor_; }

void TextField::placeEditor() {
  if (editor_) {
    const QRectF bounds(QPointF(0, 0), frame().size());
    const QRectF rect = isFirstResponder() ? editingRectForBounds(bounds) : textRectForBounds(bounds);
    editor_->setGeometry(rect.toAlignedRect());
  }
  update();
}

void TextField::layoutSubviews() { placeEditor(); }

void TextField::drawPlaceholderInRect(QPainter& painter, const QRectF& rect) {
  painter.setFont(font_);
  painter.setPen(QColor(199, 199, 205));
  painter.drawText(rect, alignment_ | Qt::TextSingleLine, placeholder_);
}

void TextField::draw(QPainter& painter, const QRectF& rect) {
  if (!text().isEmpty() || placeholder_.isEmpty()) return;
  painter.save();
  drawPlaceholderInRect(painter, placeholderRectForBounds(rect));
  painter.restore();
}

bool TextField::event(QEvent* event) {
  if (!isKeyEvent(event)) return Control::event(event);
  FieldEditor& editor = madeEditor();
  if (editor.declined(event)) {
    editor.forgetDeclined();
    return Control::event(event);
  }
  return editor.take(event) || Control::event(event);
}

void TextField::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      event->accept();
      sendActions(Event::EditingDidEndOnExit);
      return;
    case Qt::Key_Escape:
      event->accept();
      resignFirstResponder();
      return;
    default:
      // Not the control's Enter and Space: in a field they are typing.
      View::keyPressEvent(event);
  }
}

void TextField::focusInEvent(QFocusEvent* event) {
  Control::focusInEvent(event);
  madeEditor().setFocus(event->reason());
}

bool TextField::eventFilter(QObject* watched, QEvent* event) {
  if (watched == editor_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
    placeEditor();
    // Its window going to the back, or a menu over it, leaves the field's editing as it is.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
      sendActions(event->type() == QEvent::FocusIn ? Event::EditingDidBegin : Event::EditingDidEnd);
  }
  return Control::eventFilter(watched, event);
}

void TextField::showEvent(QShowEvent* event) {
  Control::showEvent(event);
  placeEditor();
}

void TextField::mousePressEvent(QMouseEvent* event) {
  becomeFirstResponder();
  Control::mousePressEvent(event);
}

}  // namespace ui
