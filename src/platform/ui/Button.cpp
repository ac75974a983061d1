#include "Button.h"

#include <QPainter>

#include "Font.h"

namespace ui {
namespace {

bool hasText(const QString& text) { return !text.isNull(); }
bool hasColor(const QColor& color) { return color.isValid(); }
bool hasImage(const QImage& image) { return !image.isNull(); }

// The image darkened (pressed) or paled (disabled) where it is opaque.
QImage adjusted(const QImage& image, bool pressed) {
  QImage result = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&result);
  if (pressed) {
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(QRectF(QPointF(0, 0), result.deviceIndependentSize()), QColor(0, 0, 0, 80));
  } else {
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.fillRect(QRectF(QPointF(0, 0), result.deviceIndependentSize()), QColor(0, 0, 0, 110));
  }
  return result;
}

}  // namespace

Button::Button(const QRectF& frame) : Control(frame), font_(Font::system(15)) {
  titleColors_.insert(State::Normal, Qt::white);
}

Button::State Button::state() const {
  if (!isEnabled()) return State::Disabled;
  if (isHighlighted()) return State::Highlighted;
  if (isSelected()) return State::Selected;
  return State::Normal;
}

template <typename T>
T Button::lookup(const QMap<State, T>& table, bool (*present)(const T&)) const {
  const T value = table.value(state());
  if (present(value)) return value;
  return table.value(State::Normal);
}

void Button::setTitle(const QString& title, State state) {
  titles_.insert(state, title);
  update();
}

QString Button::title(State state) const { return titles_.value(state); }

QString Button::currentTitle() const { return lookup(titles_, hasText); }

void Button::setTitleColor(const QColor& color, State state) {
  titleColors_.insert(state, color);
  update();
}

QColor Button::titleColor(State state) const { return titleColors_.value(state); }

void Button::setImage(const QImage& image, State state) {
  images_.insert(state, image);
  update();
}

QImage Button::image(State state) const { return images_.value(state); }

void Button::setBackgroundImage(const QImage& image, State state) {
  backgrounds_.insert(state, image);
  update();
}

QImage Button::backgroundImage(State state) const { return backgrounds_.value(state); }

void Button::setTitleFont(const QFont& font) {
  font_ = font;
  update();
}

void Button::draw(QPainter& painter, const QRectF& rect) {
  const State current = state();
  const bool adjust = current == State::Highlighted || current == State::Disabled;
  auto pick = [&](const QMap<State, QImage>& table) {
    if (hasImage(table.value(current))) return table.value(current);
    const QImage normal = table.value(State::Normal);
    if (normal.isNull() || !adjust) return normal;
    return adjusted(normal, current == State::Highlighted);
  };
  const QImage background = pick(backgrounds_);
  if (!background.isNull()) painter.drawImage(rect, background);

  const QImage image = pick(images_);
  const QString title = currentTitle();
  QSizeF imageSize = image.isNull() ? QSizeF() : image.deviceIndependentSize();
  QSizeF titleSize = title.isEmpty() ? QSizeF() : Font::measure(title, font_, QSizeF(), false);
  titleSize.setWidth(std::min(titleSize.width(), rect.width() - imageSize.width()));
  const double width = imageSize.width() + titleSize.width();
  double x = rect.left() + (rect.width() - width) / 2;
  if (!image.isNull()) {
    painter.drawImage(QRectF(QPointF(x, rect.top() + (rect.height() - imageSize.height()) / 2), imageSize), image);
    x += imageSize.width();
  }
  if (!title.isEmpty()) {
    QColor color = lookup(titleColors_, hasColor);
    if (current == State::Highlighted && !titleColors_.contains(State::Highlighted))
      color.setAlphaF(color.alphaF() * 0.5);
    if (current == State::Disabled && !titleColors_.contains(State::Disabled)) color.setAlphaF(color.alphaF() * 0.45);
    painter.setFont(font_);
    painter.setPen(color);
    painter.drawText(QRectF(x, rect.top(), titleSize.width(), rect.height()), Qt::AlignCenter | Qt::TextSingleLine,
                     title);
  }
}

}  // namespace ui
