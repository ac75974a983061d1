#pragma once

#include <QFont>

#include "View.h"

namespace ui {

enum class TextAlignment { Left, Center, Right };

// A text label: one line by default (cut with "…" at the end), or several lines wrapped at
// word boundaries (numberOfLines 0: as many as fit). The text is centred vertically. Takes
// no touches unless told to.
class Label : public View {
  Q_OBJECT

 public:
  enum class LineBreak { TruncatingTail, Clip };

  explicit Label(const QRectF& frame = QRectF());

  QString text() const { return text_; }
  void setText(const QString& text);
  QFont font() const { return font_; }
  void setFont(const QFont& font);
  QColor textColor() const { return textColor_; }
  void setTextColor(const QColor& color);
  TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(TextAlignment alignment);
  int numberOfLines() const { return numberOfLines_; }
  void setNumberOfLines(int lines);
  LineBreak lineBreakMode() const { return lineBreak_; }
  void setLineBreakMode(LineBreak mode);

  QSizeF sizeThatFits(const QSizeF& size) const override;

 protected:
  void draw(QPainter& painter, const QRectF& rect) override;

 private:
  QString text_;
  QFont font_;
  QColor textColor_ = Qt::black;
  TextAlignment alignment_ = TextAlignment::Left;
  int numberOfLines_ = 1;
  LineBreak lineBreak_ = LineBreak::TruncatingTail;
};

// Qt's horizontal alignment flag for a text alignment.
Qt::Alignment horizontalAlignment(TextAlignment alignment);

}  // namespace ui
