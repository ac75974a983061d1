#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

// Shared drawing steps of the application's images.
namespace drawing {

void verticalGradient(QPainter& painter, const QRectF& rect, const QColor& top, const QColor& bottom);
// The brand background: the blue gradient with faint signal rings.
void brandBackground(QPainter& painter, const QSizeF& size);
// A white (or tinted) rounded card with a soft shadow.
void card(QPainter& painter, const QRectF& rect, double radius, const QColor& fill, const QColor& border = QColor());
// Text in a rectangle; returns the height the text used.
double text(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, const QColor& color,
            int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
// The application's icon: the blue tile with the white handset and the red missed-call dot.
void appIcon(QPainter& painter, const QRectF& rect, bool rounded);
// A round badge with a short text (a step number).
void badge(QPainter& painter, const QPointF& centre, double radius, const QColor& fill, const QString& label);

}  // namespace drawing
