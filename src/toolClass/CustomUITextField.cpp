#include "CustomUITextField.h"

#include <QPainter>

#include "platform/ui/Font.h"
#include "platform/ui/SystemVersion.h"

namespace {

// Kept free on the right of the text while editing.
constexpr double kEditingRightInset = 22;
const QColor kPlaceholderColor(186, 212, 241);
constexpr double kPlaceholderFontSize = 18;

}  // namespace

CustomUITextField::CustomUITextField(const QRectF& frame) : ui::TextField(frame) {}

QRectF CustomUITextField::textRectForBounds(const QRectF& bounds) const {
  return QRectF(0, bounds.y(), bounds.width(), bounds.height());
}

QRectF CustomUITextField::editingRectForBounds(const QRectF& bounds) const {
  return QRectF(0, bounds.y(), bounds.width() - kEditingRightInset, bounds.height());
}

QRectF CustomUITextField::placeholderRectForBounds(const QRectF& bounds) const {
  return QRectF(0, ui::SystemVersion::atLeast(7) ? 5 : 0, bounds.width(), bounds.height());
}

void CustomUITextField::drawPlaceholderInRect(QPainter& painter, const QRectF& rect) {
  painter.setPen(kPlaceholderColor);
  painter.setFont(ui::Font::system(kPlaceholderFontSize));
  painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, placeholder());
}
