#include "TextField.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPainter>

#include "Font.h"

namespace ui {

TextField::TextField(const QRectF& frame) : Control(frame), font_(Font::system(17)) {
  editor_ = new QLineEdit(this);
  editor_->setFrame(false);
  editor_->setAttribute(Qt::WA_MacShowFocusRect, false);
  QPalette palette = editor_->palette();
  palette.setColor(QPalette::Base, Qt::transparent);
  palette.setColor(QPalette::Text, textColor_);
  editor_->setPalette(palette);
  editor_->setFont(font_);
  editor_->installEventFilter(this);
  setFocusProxy(editor_);
  connect(editor_, &QLineEdit::textChanged, this, [this] {
    update();
    sendActions(Event::EditingChanged);
  });
  placeEditor();
}

QString TextField::text() const { return editor_->text(); }

void TextField::setText(const QString& text) { editor_->setText(text); }

void TextField::setPlaceholder(const QString& placeholder) {
  placeholder_ = placeholder;
  update();
}

void TextField::setFont(const QFont& font) {
  font_ = font;
  editor_->setFont(font);
  update();
}

void TextField::setTextColor(const QColor& color) {
  textColor_ = color;
  QPalette palette = editor_->palette();
  palette.setColor(QPalette::Text, color);
  editor_->setPalette(palette);
}

void TextField::setTextAlignment(TextAlignment alignment) {
  editor_->setAlignment(horizontalAlignment(alignment) | Qt::AlignVCenter);
}

bool TextField::becomeFirstResponder() {
  editor_->setFocus(Qt::OtherFocusReason);
  placeEditor();
  return true;
}

bool TextField::resignFirstResponder() {
  editor_->clearFocus();
  placeEditor();
  return true;
}

bool TextField::isFirstResponder() const { return editor_->window()->focusWidget() == editor_; }

void TextField::placeEditor() {
  const QRectF bounds(QPointF(0, 0), frame().size());
  const QRectF rect = isFirstResponder() ? editingRectForBounds(bounds) : textRectForBounds(bounds);
  editor_->setGeometry(rect.toAlignedRect());
  update();
}

void TextField::layoutSubviews() { placeEditor(); }

void TextField::drawPlaceholderInRect(QPainter& painter, const QRectF& rect) {
  painter.setFont(font_);
  painter.setPen(QColor(199, 199, 205));
  painter.drawText(rect, editor_->alignment() | Qt::TextSingleLine, placeholder_);
}

void TextField::draw(QPainter& painter, const QRectF& rect) {
  if (!text().isEmpty() || placeholder_.isEmpty()) return;
  painter.save();
  drawPlaceholderInRect(painter, placeholderRectForBounds(rect));
  painter.restore();
}

bool TextField::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
    case QEvent::ShortcutOverride:
      return QCoreApplication::sendEvent(editor_, event);
    default:
      return Control::event(event);
  }
}

bool TextField::eventFilter(QObject* watched, QEvent* event) {
  if (watched == editor_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) placeEditor();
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
