#include "StatusBarView.h"

#include <QLinearGradient>
#include <QPainter>

#include "Font.h"
#include "StatusBar.h"
#include "platform/env/Environment.h"

namespace ui {

StatusBarView::StatusBarView() : View(QRectF(0, 0, 320, StatusBar::kHeight)) {
  setUserInteractionEnabled(false);
  clock_.setInterval(30 * 1000);
  connect(&clock_, &QTimer::timeout, this, [this] { update(); });
  clock_.start();
}

void StatusBarView::draw(QPainter& painter, const QRectF& rect) {
  const bool light = StatusBar::style() == StatusBar::Style::LightContent;
  QColor ink = light ? Qt::white : Qt::black;
  if (!StatusBar::overlaysContent()) {
    // Before 7 the bar is opaque: black for light content, the grey gradient otherwise.
    if (light) {
      painter.fillRect(rect, Qt::black);
    } else {
      QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
      gradient.setColorAt(0, QColor(226, 226, 226));
      gradient.setColorAt(1, QColor(180, 180, 180));
      painter.fillRect(rect, gradient);
    }
  }
  painter.setPen(Qt::NoPen);
  painter.setBrush(ink);
  for (int i = 0; i < 5; ++i) painter.drawEllipse(QRectF(6 + i * 6.5, 7, 5.5, 5.5));
  painter.setPen(ink);
  painter.setFont(Font::system(12));
  painter.drawText(QRectF(42, 0, 80, rect.height()), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("中国移动"));
  painter.setFont(Font::boldSystem(12));
  const QString time = platform::Environment::current().now().toLocalTime().toString(QStringLiteral("HH:mm"));
  painter.drawText(rect, Qt::AlignCenter, time);
  const QRectF battery(rect.width() - 32, 6, 24, 10);
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(battery, 2, 2);
  painter.setPen(Qt::NoPen);
  painter.setBrush(ink);
  painter.drawRect(battery.adjusted(2, 2, -2, -2));
  painter.drawRect(QRectF(battery.right() + 1, 9, 1.5, 4));
  painter.setPen(ink);
  painter.setFont(Font::system(12));
  painter.drawText(QRectF(rect.width() - 80, 0, 45, rect.height()), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("100%"));
}

}  // namespace ui
