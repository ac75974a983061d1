#pragma once

#include "platform/ui/TextField.h"

// The registration screen's number field: text from the left edge, 22 points kept free on
// the right while editing, and a placeholder in the application's light blue at 18 points
// (5 points lower from system version 7 on), whatever the field's own font.
class CustomUITextField : public ui::TextField {
  Q_OBJECT

 public:
  explicit CustomUITextField(const QRectF& frame = QRectF());

  QRectF textRectForBounds(const QRectF& bounds) const override;
  QRectF editingRectForBounds(const QRectF& bounds) const override;
  QRectF placeholderRectForBounds(const QRectF& bounds) const override;
  void drawPlaceholderInRect(QPainter& painter, const QRectF& rect) override;
};
