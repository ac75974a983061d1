#include "Label.h"

#include <QFontMetricsF>
#include <QPainter>

#include "Font.h"
#include "accessibility/AccessibilityEvents.h"

namespace ui {

Qt::Alignment horizontalAlignment(TextAlignment alignment) {
  switch (alignment) {
    case TextAlignment::Center:
      return Qt::AlignHCenter;
    case TextAlignment::Right:
      return Qt::AlignRight;
    case TextAlignment::Left:
      break;
  }
  return Qt::AlignLeft;
}

Label::Label(const QRectF& frame) : View(frame), font_(Font::system(17)) { setUserInteractionEnabled(false); }

void Label::setText(const QString& text) {
  const bool changed = text != text_;
  text_ = text;
  update();
  if (changed) accessibility::textChanged(this);
}

void Label::setFont(const QFont& font) {
  font_ = font;
  update();
}

void Label::setTextColor(const QColor& color) {
  textColor_ = color;
  update();
}

void Label::setTextAlignment(TextAlignment alignment) {
  alignment_ = alignment;
  update();
}

void Label::setNumberOfLines(int lines) {
  numberOfLines_ = lines;
  update();
}

void Label::setLineBreakMode(LineBreak mode) {
  lineBreak_ = mode;
  update();
}

QSizeF Label::sizeThatFits(const QSizeF& size) const {
  if (numberOfLines_ == 1) return Font::measure(text_, font_, QSizeF(), false);
  QSizeF fitted = Font::measure(text_, font_, QSizeF(size.width(), 0), true);
  if (numberOfLines_ > 1)
    fitted.setHeight(std::min(fitted.height(), numberOfLines_ * QFontMetricsF(font_).lineSpacing()));
  return fitted;
}

void Label::draw(QPainter& painter, const QRectF& rect) {
  if (text_.isEmpty()) return;
  painter.setFont(font_);
  painter.setPen(textColor_);
  const Qt::Alignment align = horizontalAlignment(alignment_) | Qt::AlignVCenter;
  const QFontMetricsF metrics(font_);
  if (numberOfLines_ == 1) {
    QString shown = text_;
    shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (lineBreak_ == LineBreak::TruncatingTail) shown = metrics.elidedText(shown, Qt::ElideRight, rect.width());
    painter.drawText(rect, int(align) | Qt::TextSingleLine, shown);
    return;
  }
  QRectF box = rect;
  const QSizeF used = Font::measure(text_, font_, QSizeF(rect.width(), 0), true);
  double height = used.height();
  if (numberOfLines_ > 1) height = std::min(height, numberOfLines_ * metrics.lineSpacing());
  height = std::min(height, rect.height());
  box.setTop(rect.top() + (rect.height() - height) / 2);
  box.setHeight(height);
  painter.save();
  painter.setClipRect(box);
  painter.drawText(QRectF(box.left(), box.top(), box.width(), used.height()),
                   int(horizontalAlignment(alignment_)) | Qt::AlignTop | Qt::TextWordWrap, text_);
  painter.restore();
}

}  // namespace ui
