// The tab bar's item images, 30 x 30 points: outlined in slate when normal, filled in the
// brand blue when selected.
#include <QPainter>
#include <QPainterPath>

#include "Glyphs.h"
#include "Palette.h"
#include "Registry.h"

namespace {

const QSizeF kIconSize(30, 30);
constexpr double kStroke = 1.8;

void callList(QPainter& p, bool selected) {
  const QColor ink = selected ? palette::kBlue : palette::kSlate;
  const QRectF sheet(4, 3.5, 22, 23);
  if (selected) {
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRoundedRect(sheet, 4, 4);
  } else {
    p.setPen(QPen(ink, kStroke));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(sheet.adjusted(0.9, 0.9, -0.9, -0.9), 3.5, 3.5);
  }
  const QColor line = selected ? QColor(Qt::white) : ink;
  for (int i = 0; i < 3; ++i) {
    const double y = 10 + i * 5.5;
    p.setPen(Qt::NoPen);
    p.setBrush(i == 0 && !selected ? palette::kRed : line);
    p.drawEllipse(QPointF(9.5, y), 1.6, 1.6);
    p.setPen(QPen(line, kStroke, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(13, y), QPointF(i == 2 ? 18 : 21, y));
  }
}

void settings(QPainter& p, bool selected) {
  const QColor ink = selected ? palette::kBlue : palette::kSlate;
  const QPainterPath gear = glyphs::gear(QRectF(3.5, 3.5, 23, 23), selected ? 0.3 : 0.34);
  if (selected) {
    p.fillPath(gear, ink);
  } else {
    p.strokePath(gear, QPen(ink, kStroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  }
}

void info(QPainter& p, bool selected) {
  const QColor ink = selected ? palette::kBlue : palette::kSlate;
  const QRectF circle(3.5, 3.5, 23, 23);
  QColor mark = ink;
  if (selected) {
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(circle);
    mark = Qt::white;
  } else {
    p.setPen(QPen(ink, kStroke));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(circle.adjusted(0.9, 0.9, -0.9, -0.9));
  }
  p.setPen(Qt::NoPen);
  p.setBrush(mark);
  p.drawEllipse(QPointF(15, 9.8), 1.7, 1.7);
  p.drawRoundedRect(QRectF(13.6, 13, 2.8, 9.5), 1.2, 1.2);
}

void add(Registry& registry, const QString& name, void (*draw)(QPainter&, bool), bool selected) {
  registry[name] = {kIconSize, [draw, selected](QPainter& p, const QSizeF&) { draw(p, selected); }};
}

}  // namespace

void addTabIcons(Registry& registry) {
  add(registry, QStringLiteral("btn_calllist_nor"), callList, false);
  add(registry, QStringLiteral("btn_calllist_sel"), callList, true);
  add(registry, QStringLiteral("btn_set_nor"), settings, false);
  add(registry, QStringLiteral("btn_set_sel"), settings, true);
  add(registry, QStringLiteral("btn_inf_nor"), info, false);
  add(registry, QStringLiteral("btn_inf_sel"), info, true);
}
